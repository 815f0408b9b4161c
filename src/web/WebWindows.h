#pragma once
#include "OwnFiles.h"
#include "Services.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class frmBrowser;
class frmProgramming;

// The browser windows of the program: opening them, the preview of documents, the program's
// link schemes, the help search, and the web commands of the main window's menus. Sets
// Services::web while it exists.
class BrowserControl;

class WebWindows : public QObject, public WebService
{
    Q_OBJECT
public:
    explicit WebWindows(QObject *parent = nullptr);
    ~WebWindows() override;

    // The menu entries: File > New > Browser, File > Open URL, Tools > Preview.
    void RegisterCommands();

    // WebService
    QWidget *ShowURLInBrowser(const QString &url) override;
    QWidget *NewBrowserWindow(const QString &url) override;
    bool IsBrowserWindow(const QWidget *w) const override;
    bool StartURL(const QString &target) override;
    bool Navigate(QWidget *browser, const QString &url) override;
    void ShowSearchBar(QWidget *browser, bool show) override;
    void SetHelpSearch(HelpSearchFunction search) override { m_search = std::move(search); }
    void UpdatePreview(frmProgramming *doc, qint64 browserHwnd) override;
    QWidget *RestoreBrowserWindow(const QString &address) override;
    bool ShowInArea(QWidget *area, const QString &url) override;
    // The browser control ShowInArea made inside that area; nullptr before the first page.
    BrowserControl *AreaControl(QWidget *area) const { return m_areas.value(area); }

    // The product's home page (Home button, File > New > Browser).
    static QString HomePage();
    // The help folder of the interface language, with a trailing "/".
    static QString HelpFolder();
    // The results page for the search bar: the help's search function when it gave one, else a
    // plain search over the help folder (the pages holding the term, most hits first).
    QString SearchHelp(const QString &term, bool matchCase, bool wholeWord) const;
    // Where the preview of a document is written: "_sv_temp.htm" beside its file, or in a
    // private folder for a document never saved or one whose folder cannot be written. The
    // preview goes to the private folder too when the name beside the file holds anything but
    // a file this user left there (a link, another user's file).
    QString PreviewPath(const frmProgramming *doc);

    // What browser windows do with the program's links.
    void OpenHelpTopic(const QString &topic);
    void RunAppCommand(const QString &command);
    void OpenMail(const QUrl &address);
    // Hands mail addresses and other targets to the desktop; tests replace it.
    std::function<bool(const QUrl &)> OpenExternal;

private:
    HelpSearchFunction m_search;
    QHash<QWidget *, BrowserControl *> m_areas; // the browser controls inside sheets
    frmBrowser *createBrowser(const QString &url);
    QString privatePreviewPath(const frmProgramming *doc);
    void forgetPreview(QObject *gone);

    std::unique_ptr<QTemporaryDir> m_private;
    struct Preview {
        QPointer<QObject> doc;
        QPointer<QObject> browser;
        QString path;
        FileId file; // what was written: only that file is ever removed
    };
    QList<Preview> m_previews;
};
