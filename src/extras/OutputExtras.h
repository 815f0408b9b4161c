#pragma once
#include "WordImport.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class DocumentPrinter;
class QAction;
class QProcess;
class QPrintPreviewDialog;
class QPrinter;
class QUrl;
class QWidget;

// Printing, page set-up and print preview, always on top and the transparent window, sending a
// document by mail and importing word-processor documents: their commands in the main window's
// menus and toolbar, registered through the frame service. The frame creates one and owns it.
class OutputExtras : public QObject
{
    Q_OBJECT
public:
    // Registers the commands with Services::frame (which must be set).
    explicit OutputExtras(QObject *parent = nullptr);
    ~OutputExtras() override;

    // The commands.
    void Print();
    void PrintPreview();
    void PageSetup();
    void SetOnTop(bool on);
    void SetTransparent(bool on);
    void Send();
    void ImportWordDocument();

    // The printer of this session: it keeps the page size, orientation and printer chosen.
    DocumentPrinter &Printer();

    // The desktop's dialogs and programs; tests put their own in place.
    std::function<bool(QPrinter *, bool hasSelection)> ChoosePrinter;
    std::function<bool(QPrinter *)> ChoosePage;
    std::function<void(QPrintPreviewDialog *)> ShowPreview;
    std::function<bool(const QUrl &)> OpenMailLink;
    std::function<bool(const QStringList &)> StartMailProgram; // xdg-email with these arguments
    QString mailProgram;                                     // xdg-email, or empty
    // Starts the mail program with these arguments; false when it cannot start. When it ends
    // with an error later, the user is told that no mail program could be started.
    bool RunMailProgram(const QStringList &args);
    WordConverter converter;

private:
    QWidget *parentWindow() const;
    void registerCommands();
    // Puts the settings into the printer; false (after saying why) when they do not fit.
    bool preparePrinter();
    void sayPrintFailed(const QString &why);

    std::unique_ptr<DocumentPrinter> m_printer;
    QPointer<QAction> m_onTop;
    QPointer<QAction> m_transparent;
    bool m_importing = false;
    QStringList m_mailFolders; // the attachment copies of this run, removed at the end
};
