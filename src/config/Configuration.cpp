/*
 * Adds the configuration commands to the main window's menus. It builds an external-programs
 * submenu under "mnuSpecials" and registers the commands for opening in the default program,
 * editing programs, options (F12), the further new-document dialog and Save as template. The
 * submenu's first action is made here and never removed, and each action keeps its program's tag
 * (command line, CR LF, applies-to list) in the "Tag" property. UpdateOpenWithMenu,
 * PopupProgramsMenu and RunProgram all read that property, and RunProgram finds a program by its
 * index among the menu's actions. s_instance points to the most recently built instance.
 */
#include "Configuration.h"

#include "CommandRegistration.h"
#include "ExternalPrograms.h"
#include "Prompts.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "Services.h"
#include "Templates.h"
#include "frmNewDoc.h"
#include "frmOptions.h"
#include "frmProgramming.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

namespace {
// Property name that links each programs-menu action to its tag; LoadExternalProgs writes it and
// the three menu methods read it.
const char *kTag = "Tag";
}

Configuration::Configuration(FrameService &frame, QObject *parent) : QObject(parent), m_frame(frame)
{
    // Set unconditionally, so a later instance replaces an earlier one as Instance(); the
    // destructor clears it only while it still points here.
    s_instance = this;
    CommandRegistration &commands = frame.Commands();
    // Without an "mnuSpecials" menu, m_menu stays null and every programs-menu method returns at
    // once.
    if (QMenu *tools = commands.Menu(QStringLiteral("mnuSpecials"))) {
        m_menu = new QMenu(QStringLiteral("665"), tools);
        m_menu->setObjectName(QStringLiteral("mnuToolsExternalPrograms"));
        m_menu->menuAction()->setObjectName(QStringLiteral("mnuToolsExternalPrograms"));
        tools->addSeparator();
        tools->addMenu(m_menu);
        // Entry 0 is permanent: LoadExternalProgs reuses it for the first program, so this
        // RunProgram(0) connection stays valid. Its empty tag has no CR LF, so it is visible for
        // every language, but its blank command line makes RunProgram(0) return false until a
        // programs file fills it.
        QAction *first = m_menu->addAction(QStringLiteral("(Programs)"));
        first->setObjectName(QStringLiteral("mnuOpenWith0"));
        first->setProperty(kTag, QString());
        connect(first, &QAction::triggered, this, [this] { RunProgram(0); });
        // F5 in a document pops the menu up on its own.
        connect(m_menu, &QMenu::aboutToShow, this, &Configuration::UpdateOpenWithMenu);
        // The menu shows the key that pops it up in a document window.
        connect(tools, &QMenu::aboutToShow, this, [this] {
            // The tab check keeps "\tF5" from being appended again each time the Tools menu opens;
            // Qt shows text after a tab as the shortcut column.
            QAction *a = m_menu->menuAction();
            if (!a->text().contains(QLatin1Char('\t')))
                a->setText(a->text() + QStringLiteral("\tF5"));
            // Visibility is also refreshed when the parent menu opens, so the submenu's state
            // matches the active document before it is hovered.
            UpdateOpenWithMenu();
        });
    }

    CommandInfo openDefault;
    openDefault.name = QStringLiteral("mnuToolsOpenInDefault");
    openDefault.caption = 658;
    openDefault.enabled = EnabledWhen::DocumentActive;
    openDefault.run = [this] { OpenInDefaultProgram(); };
    openDefault.menu = QStringLiteral("mnuSpecials");
    commands.Register(openDefault);

    CommandInfo editProgs;
    editProgs.name = QStringLiteral("mnuToolsEditProgs");
    editProgs.caption = 671;
    // ShowPage(5) is called before exec, so the dialog opens directly on that page.
    editProgs.run = [this] { ShowOptions(5); };
    editProgs.menu = QStringLiteral("mnuSpecials");
    commands.Register(editProgs);

    CommandInfo options;
    options.name = QStringLiteral("mnuViewOptions");
    options.caption = 161;
    options.keys = {QKeySequence(Qt::Key_F12)};
    options.run = [this] { ShowOptions(); };
    options.menu = QStringLiteral("mnuSpecials");
    if (QMenu *tools = commands.Menu(QStringLiteral("mnuSpecials")))
        tools->addSeparator();
    commands.Register(options);

    CommandInfo further;
    further.name = QStringLiteral("mnuFileNewFurther");
    further.caption = 104;
    further.run = [this] { ShowNewDocument(); };
    further.menu = QStringLiteral("mnuFileNew");
    commands.Register(further);

    CommandInfo asTemplate;
    asTemplate.name = QStringLiteral("mnuSaveAsTemplate");
    asTemplate.caption = 669;
    asTemplate.enabled = EnabledWhen::DocumentActive;
    asTemplate.run = [this] { SaveAsTemplate(); };
    asTemplate.menu = QStringLiteral("mnuFile");
    // Register returns the created action, or null. Only in the non-null case is the action moved.
    if (QAction *a = commands.Register(asTemplate)) {
        // Right after Save As, among the saving commands.
        if (QMenu *file = commands.Menu(QStringLiteral("mnuFile"))) {
            const QList<QAction *> entries = file->actions();
            // The bound i + 1 < size guarantees that entries[i + 1] exists. Removing the action
            // and inserting it before the entry that follows Save As places it directly after Save
            // As. If Save As is missing or last, the action stays where Register put it.
            for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
                if (entries[i]->objectName() == QLatin1String("mnuFileSaveAs")) {
                    file->removeAction(a);
                    file->insertAction(entries[i + 1], a);
                    break;
                }
            }
        }
    }

    // This needs m_menu built above; with no readable file, only the placeholder entry is present.
    LoadExternalProgs();
}

Configuration::~Configuration()
{
    if (s_instance == this)
        s_instance = nullptr;
}

int Configuration::ShowOptions(int page)
{
    frmOptions dialog(m_frame.DialogParent());
    // The default -1 skips ShowPage and leaves the dialog on its own starting page.
    if (page >= 0)
        dialog.ShowPage(page);
    return dialog.exec();
}

void Configuration::LoadExternalProgs()
{
    if (!m_menu)
        return;
    // An empty optional stands for a missing or unparsable file; see ReadPrograms.
    const auto programs = ReadPrograms(ProgramsPath());
    if (!programs)
        return; // a missing or broken file leaves the menu as it was
    const QList<QAction *> entries = m_menu->actions();
    // Everything from index 1 is removed, and entry 0 is kept. deleteLater defers destruction to
    // the event loop, so an action whose signal is still being handled is not destroyed beneath
    // it.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        m_menu->removeAction(entries[i]);
        entries[i]->deleteLater();
    }
    // With an empty program list, entry 0 keeps its previous text and tag. With three programs,
    // entry 0 is reused and mnuOpenWith1 and mnuOpenWith2 are added, bound to RunProgram(1) and
    // RunProgram(2). These indices match their positions in m_menu->actions().
    for (qsizetype i = 0; i < programs->size(); ++i) {
        const ExternalProgram &p = (*programs)[i];
        QAction *a = i == 0 ? entries.first() : m_menu->addAction(QString());
        if (i > 0) {
            a->setObjectName(QStringLiteral("mnuOpenWith%1").arg(i));
            // The index is captured by value, so each action keeps its own number.
            const int k = int(i);
            connect(a, &QAction::triggered, this, [this, k] { RunProgram(k); });
        }
        a->setText(p.title);
        a->setProperty(UiTag::Caption, p.title);
        a->setProperty(kTag, ProgramTag(p));
    }
}

void Configuration::UpdateOpenWithMenu()
{
    if (!m_menu)
        return;
    const frmProgramming *doc = m_frame.ActiveDocument();
    for (QAction *a : m_menu->actions()) {
        // With no active document, every entry is shown.
        if (!doc) {
            a->setVisible(true);
            continue;
        }
        // Tag "gcc %s\r\nC;C++" with language "C++" is shown; with "c++" it is hidden, because the
        // match is exact.
        a->setVisible(ProgramAppliesTo(a->property(kTag).toString(), doc->Language()));
    }
}

void Configuration::PopupProgramsMenu(const QPoint &globalPos)
{
    if (!m_menu)
        return;
    // Visibility is refreshed first, so the check below reflects the current document.
    UpdateOpenWithMenu();
    // The menu pops up only if at least one visible entry has a non-blank command line; otherwise
    // resource message 851 is shown instead.
    for (const QAction *a : m_menu->actions())
        if (a->isVisible() && !TagCommandLine(a->property(kTag).toString()).trimmed().isEmpty()) {
            m_menu->popup(globalPos);
            return;
        }
    Prompts::instance().message(m_frame.DialogParent(), ResString(851), MsgStyle::Information,
                                QStringLiteral("Scrivolant"));
}

bool Configuration::RunProgram(int k)
{
    frmProgramming *doc = m_frame.ActiveDocument();
    if (!doc || !m_menu)
        return false;
    const QList<QAction *> entries = m_menu->actions();
    // k indexes m_menu->actions(), whose order LoadExternalProgs sets.
    if (k < 0 || k >= entries.size())
        return false;
    const QString cmdline = TagCommandLine(entries[k]->property(kTag).toString());
    // A blank command line, such as the unfilled entry 0, fails silently without a message.
    if (cmdline.trimmed().isEmpty())
        return false;
    QString why;
    // An unsaved document passes an empty file name, so "%s" expands to nothing.
    if (RunExternalProgram(cmdline, doc->CurFilename(), &why))
        return true;
    // Each start failure is shown together with the command line and the reason from
    // RunExternalProgram.
    Prompts::instance().message(m_frame.DialogParent(), ResStringFormatOrBuiltIn(935, cmdline, why),
                                MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
    return false;
}

void Configuration::OpenInDefaultProgram()
{
    frmProgramming *doc = m_frame.ActiveDocument();
    // An unsaved document (empty file name) has nothing to open, so the call does nothing.
    if (!doc || doc->CurFilename().isEmpty())
        return;
    // Services::web is preferred when it is set; otherwise Qt opens the local file URL with the
    // desktop's handler.
    if (Services::web)
        Services::web->StartURL(doc->CurFilename());
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(doc->CurFilename()));
}

int Configuration::ShowNewDocument()
{
    frmNewDoc dialog(m_frame, m_frame.DialogParent());
    return dialog.exec();
}

void Configuration::SaveAsTemplate()
{
    frmProgramming *doc = m_frame.ActiveDocument();
    if (!doc)
        return;
    doc->SaveAs(TemplatesFolder());
    // The tip appears when the saved text lacks kCursorMarker.
    if (!doc->txtText->Text().contains(QLatin1String(kCursorMarker)))
        m_frame.ShowTip(ResString(886), ResString(887), 0);
}
