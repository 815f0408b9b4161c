#pragma once
#include "Services.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class HelpTreeSheet;
class ReferenceSheet;
class StartPage;
class WebServicesSheet;
class QProgressDialog;
class QThread;

// The built-in help: the Help menu, the help contents, reference, web-services and start-page
// sheets of the side panel, help topics shown in browser windows and the full-text search.
class InbuiltHelp : public QObject, public HelpService
{
    Q_OBJECT
public:
    // Registers the Help menu entries through the frame (Services::frame) and becomes
    // Services::help.
    explicit InbuiltHelp(QObject *parent = nullptr);
    ~InbuiltHelp() override;

    // The start-up step: the side panel's help sheets (web services from user.xml, the help
    // tree from Help.xml, the start page with the tips, the reference) are made and read when
    // each is first shown; without a side panel, now.
    void StartUp();
    // At the first start the welcome page opens in a new browser window.
    void ShowWelcomeAtFirstStart(bool firstStart);

    // HelpService
    void ShowHelpTopic(const QString &topic, QWidget *browser = nullptr, bool external = false) override;
    bool RunHelpSearch(const QString &term, bool matchCase, bool wholeWord, QWidget *browser = nullptr) override;

    // A topic in the active browser window when that is one, otherwise in a new one.
    void ShowTopicInActiveBrowser(const QString &topic);
    // Looks up the word at the caret of the active document in its language's reference.
    void LookUpReference();
    // Writes temphelp.htm and shows it on the reference sheet.
    void ShowReferenceHelp(const QString &title, const QString &explanation, const QString &syntax,
                           const QString &see);
    bool SearchRunning() const { return m_searchThread != nullptr; }

    HelpTreeSheet *HelpTree() const;
    ReferenceSheet *Reference() const;
    WebServicesSheet *WebServices() const;
    StartPage *Start() const;

    // Hands an address to the desktop (the external help and a build without browser windows);
    // tests replace it.
    static std::function<bool(const QUrl &)> OpenExternal;

signals:
    // The results page was written (its path) or the search was cancelled (empty path).
    void SearchFinished(const QString &resultsPage);

private:
    void registerCommands();
    // Each makes its sheet and reads what it shows.
    void makeWebServices();
    void makeHelpTree();
    void makeReference();
    void makeStartPage();
    void putSheet(int index);
    void showUrl(const QString &url, QWidget *browser);
    void finishSearch();
    void status(const QString &text);

    QPointer<HelpTreeSheet> m_tree;
    QPointer<ReferenceSheet> m_reference;
    QPointer<WebServicesSheet> m_services;
    QPointer<StartPage> m_start;
    bool m_placed = false;

    QThread *m_searchThread = nullptr;
    QPointer<QProgressDialog> m_progress;
    QPointer<QWidget> m_searchBrowser;
    QString m_searchFolder;
    std::function<void()> m_cancelSearch;
};
