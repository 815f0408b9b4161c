// The commands of the output extras and where they sit in the main window.
#include "OutputExtras.h"

#include "CommandRegistration.h"
#include "DocumentPrinter.h"
#include "MailCopies.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "Services.h"
#include "WindowAppearance.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace {
// Moves `action` in front of the separator that precedes the entry `anchor`, so it ends the
// group before that separator (or in front of the anchor when no separator is there).
void placeBeforeGroupOf(QMenu *menu, QAction *action, const QString &anchor)
{
    // Only the first entry named anchor counts. Without such an entry, the menu stays as it is.
    if (!menu || !action)
        return;
    const QList<QAction *> all = menu->actions();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i]->objectName() != anchor)
            continue;
        // For example, in File [Save, Properties, separator, mnuRecent1] the action goes before
        // the separator and so ends Save's group.
        QAction *before = (i > 0 && all[i - 1]->isSeparator()) ? all[i - 1] : all[i];
        // An action is never inserted before itself.
        if (before == action)
            return;
        menu->removeAction(action);
        menu->insertAction(before, action);
        return;
    }
}
}

OutputExtras::OutputExtras(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("OutputExtras"));
    // The selection choice is offered only when the editor has a selection. Printing only the
    // current page is never offered.
    ChoosePrinter = [this](QPrinter *printer, bool hasSelection) {
        QPrintDialog dialog(printer, parentWindow());
        dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    };
    ChoosePage = [this](QPrinter *printer) {
        QPageSetupDialog dialog(printer, parentWindow());
        return dialog.exec() == QDialog::Accepted;
    };
    ShowPreview = [](QPrintPreviewDialog *dialog) { dialog->exec(); };
    OpenMailLink = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    // This is empty when xdg-email is not on the path; Send then never attaches.
    mailProgram = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    StartMailProgram = [this](const QStringList &args) { return RunMailProgram(args); };
    // Copies handed to the mail program by runs that have ended.
    MailCopies::RemoveLeftovers();
    registerCommands();
}

OutputExtras::~OutputExtras()
{
    // Failures are ignored here: RemoveFolder refuses links and folders of other users.
    for (const QString &folder : std::as_const(m_mailFolders))
        MailCopies::RemoveFolder(folder);
    // A mail program still running (some stay until the mail is sent) is not ended with us.
    for (QProcess *p : findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Disconnecting first keeps a finished signal from calling back into this object while it
        // is being destroyed.
        p->disconnect(this);
        // A process still running is detached, so QObject's deletion of its children does not take
        // it down. Finished processes go with this object.
        if (p->state() != QProcess::NotRunning)
            p->setParent(nullptr);
    }
}

bool OutputExtras::RunMailProgram(const QStringList &args)
{
    // Parenting to this object lets the destructor find processes still alive through
    // findChildren.
    auto *p = new QProcess(this);
    // Standard input comes from the null device, so the mail program never waits on input from
    // this program.
    p->setStandardInputFile(QProcess::nullDevice());
    connect(p, &QProcess::finished, this, [this, p](int code, QProcess::ExitStatus status) {
        // The process is deleted later rather than at once, because it is still emitting this
        // signal.
        p->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            return;
        Prompts::instance().message(parentWindow(),
                                    ResStringFormatOrBuiltIn(960, QFileInfo(mailProgram).fileName(),
                                                             status == QProcess::NormalExit ? QString::number(code)
                                                                                            : p->errorString()),
                                    MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
    });
    p->start(mailProgram, args);
    // Waits up to 10 seconds for the start. True only means the program started; an error exit is
    // reported later by the handler above.
    if (p->waitForStarted(10000))
        return true;
    // A process that never started is deleted at once, and its finished handler never runs.
    delete p;
    return false;
}

QWidget *OutputExtras::parentWindow() const
{
    return Services::frame ? Services::frame->DialogParent() : nullptr;
}

DocumentPrinter &OutputExtras::Printer()
{
    // The printer is made on first use and kept, so the printer, page size and orientation chosen
    // in dialogs last for the session.
    if (!m_printer)
        m_printer = std::make_unique<DocumentPrinter>();
    return *m_printer;
}

void OutputExtras::registerCommands()
{
    // Without a frame or a File menu nothing is registered, and the View commands are missing too.
    if (!Services::frame)
        return;
    CommandRegistration &commands = Services::frame->Commands();
    QMenu *file = commands.Menu(QStringLiteral("mnuFile"));
    if (!file)
        return;

    // File: page set-up, preview, print and send end the group of save and properties.
    const struct { const char *name; int caption; void (OutputExtras::*run)(); } fileEntries[] = {
        {"mnuFilePageSetup", 113, &OutputExtras::PageSetup},
        {"mnuFilePrintPreview", 940, &OutputExtras::PrintPreview},
        {"mnuFilePrint", 115, &OutputExtras::Print},
        {"mnuFileSend", 116, &OutputExtras::Send},
    };
    // Each entry is placed in turn before the separator above mnuRecent1, so the four keep the
    // table's order there.
    for (const auto &e : fileEntries) {
        CommandInfo info;
        info.name = QLatin1String(e.name);
        info.caption = e.caption;
        info.enabled = EnabledWhen::DocumentActive;
        // The member pointer is captured by value, so each command calls its own method.
        info.run = [this, run = e.run] { (this->*run)(); };
        info.menu = QStringLiteral("mnuFile");
        // Only Print gets a shortcut, a toolbar button and an icon.
        if (e.caption == 115) {
            info.keys = {QKeySequence::Print};
            info.toolbar = QStringLiteral("btToolbar");
            info.icon = QIcon::fromTheme(QStringLiteral("document-print"),
                                         QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
        }
        QAction *a = commands.Register(info);
        placeBeforeGroupOf(file, a, QStringLiteral("mnuRecent1"));
        // A separator above Page set-up, the first of the four, opens their group.
        if (e.caption == 113 && a)
            file->insertSeparator(a);
    }
    // Toolbar: Print after Properties, in a group of its own, with its own tooltip.
    if (auto *bar = parentWindow() ? parentWindow()->findChild<QToolBar *>(QStringLiteral("btToolbar")) : nullptr) {
        auto *button = bar->findChild<QAction *>(QStringLiteral("btToolbar_mnuFilePrint"));
        const QList<QAction *> buttons = bar->actions();
        QAction *cut = nullptr;
        // If several buttons have that name, the last one counts.
        for (QAction *b : buttons)
            if (b->objectName() == QLatin1String("btToolbar_205"))
                cut = b;
        if (button && cut) {
            button->setProperty("Tag", QStringLiteral("204"));
            bar->removeAction(button);
            bar->insertAction(cut, button);
            bar->insertSeparator(cut);
        }
    }

    // File > Import > Word processor document, after "recover last session".
    auto *import = new QMenu(QStringLiteral("657"), file);
    import->setObjectName(QStringLiteral("mnuFileImport"));
    import->menuAction()->setObjectName(QStringLiteral("mnuFileImport"));
    QAction *after = nullptr;
    const QList<QAction *> entries = file->actions();
    // after is the entry following mnuFileRecoverLastSession. When that entry is last or missing,
    // after stays null and insertMenu adds the submenu at the end.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i)
        if (entries[i]->objectName() == QLatin1String("mnuFileRecoverLastSession"))
            after = entries[i + 1];
    file->insertMenu(after, import);
    CommandInfo word;
    word.name = QStringLiteral("mnuFileWordDocument");
    word.caption = 109;
    word.run = [this] { ImportWordDocument(); };
    word.menu = QStringLiteral("mnuFileImport");
    commands.Register(word);

    // View: always on top and transparent, before the zoom commands. Both start unchecked and
    // are not stored.
    QMenu *view = commands.Menu(QStringLiteral("mnuView"));
    CommandInfo onTop;
    onTop.name = QStringLiteral("mnuViewScrivolantOnTop");
    onTop.caption = 695;
    onTop.menu = QStringLiteral("mnuView");
    m_onTop = commands.Register(onTop);
    // This copies onTop's fields, so both commands go to View and differ only in name and caption.
    CommandInfo transparent = onTop;
    transparent.name = QStringLiteral("mnuViewScrivolantTransparent");
    transparent.caption = 696;
    m_transparent = commands.Register(transparent);
    // The actions are made checkable after Register, so toggled carries the new state to SetOnTop
    // and SetTransparent.
    for (QAction *a : {m_onTop.data(), m_transparent.data()}) {
        if (!a)
            continue;
        a->setCheckable(true);
        placeBeforeGroupOf(view, a, QStringLiteral("mnuViewZoomIn"));
    }
    if (m_onTop)
        connect(m_onTop, &QAction::toggled, this, &OutputExtras::SetOnTop);
    if (m_transparent)
        connect(m_transparent, &QAction::toggled, this, &OutputExtras::SetTransparent);
}

void OutputExtras::SetOnTop(bool on)
{
    WindowAppearance::SetTopmost(parentWindow(), on);
    // The check is set only when it differs. When called from toggled the state already matches,
    // so nothing runs a second time.
    if (m_onTop && m_onTop->isChecked() != on)
        m_onTop->setChecked(on);
}

void OutputExtras::SetTransparent(bool on)
{
    // Turning it off removes the layering rather than setting full opacity.
    if (on)
        WindowAppearance::SetOpacity(parentWindow(), WindowAppearance::kTransparentOpacity);
    else
        WindowAppearance::RemoveLayered(parentWindow());
    if (m_transparent && m_transparent->isChecked() != on)
        m_transparent->setChecked(on);
}
