/*
 * Owns the main window's scripting parts. The host and its Stop control are made on the first call
 * to Host, the script editor on its first use, and the library window again after each close. The
 * host's BeforeRun and runningChanged keep an open library in step with runs. The Tools menu
 * entries are registered once, at construction, when a frame exists.
 */
#include "ScriptTools.h"

#include "CommandRegistration.h"
#include "Macros.h"
#include "MacroStop.h"
#include "MacrosMenu.h"
#include "RecordedMacros.h"
#include "ScriptHost.h"
#include "ScriptServices.h"
#include "Services.h"
#include "Settings.h"
#include "frmInterpreter.h"
#include "frmScriptManagement.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

ScriptTools::ScriptTools(ScriptServices *services, QWidget *mainWindow)
    : QObject(mainWindow), m_services(services), m_main(mainWindow)
{
    if (Services::frame)
        registerCommands(Services::frame->Commands());
}

ScriptHost &ScriptTools::Host()
{
    // Made at the first use (a macro, the script window, the interpreter): a start that runs no
    // script builds no engine.
    if (!m_host) {
        m_host = new ScriptHost(m_services, this);
        // Starting any run closes an open library window.
        m_host->BeforeRun = [this] {
            if (m_library)
                m_library->close();
        };
        m_stop = new MacroStop(m_host, m_main);
        connect(m_host, &ScriptHost::runningChanged, this, [this](bool running) {
            if (m_library)
                m_library->ShowRunning(running);
        });
    }
    return *m_host;
}

// The library and editor are deleted before the host; QPointer makes any already deleted null.
ScriptTools::~ScriptTools()
{
    delete m_library.data();
    delete m_editor.data();
    delete m_host;
}

void ScriptTools::registerCommands(CommandRegistration &commands)
{
    // The scripting entries head the Tools menu.
    const QString tools = QStringLiteral("mnuSpecials");
    QMenu *menu = commands.Menu(tools);
    if (!menu)
        return;
    // Every entry is inserted before the menu's original first action, so the library entry, the
    // Macros submenu and Evaluate line head the menu in that order. An empty menu gets them
    // appended.
    const QString before = menu->actions().isEmpty() ? QString() : menu->actions().first()->objectName();

    CommandInfo library;
    library.name = QStringLiteral("mnuToolsScript");
    library.caption = 190;
    library.run = [this] { ShowLibrary(); };
    library.menu = tools;
    library.before = before;
    commands.Register(library);

    QAction *next = nullptr;
    for (QAction *a : menu->actions())
        if (!before.isEmpty() && a->objectName() == before)
            next = a;
    // The running predicate never creates the host; without one it answers false.
    MacrosMenu::Build(
        menu, next, [this](const QString &name) { RunMacro(name); }, [this] { return m_host && m_host->isRunning(); },
        [this] { StopMacro(); });

    CommandInfo evaluate;
    evaluate.name = QStringLiteral("mnuToolsEvaluateLine");
    evaluate.caption = 659;
    evaluate.keys = {QKeySequence(Qt::CTRL | Qt::Key_F5)};
    evaluate.enabled = EnabledWhen::DocumentActive;
    evaluate.run = [this] {
        if (frmProgramming *d = m_services ? m_services->ScriptActiveDocument() : nullptr)
            Host().EvaluateLine(d);
    };
    evaluate.menu = tools;
    evaluate.before = before;
    commands.Register(evaluate);
    m_recorded = new RecordedMacros(*this, commands, m_main);
}

frmScriptManagement *ScriptTools::ShowLibrary()
{
    if (m_library && !m_library->isVisible())
        m_library = nullptr; // closed: it deletes itself
    if (!m_library) {
        m_library = new frmScriptManagement(this, m_main);
        m_library->setAttribute(Qt::WA_DeleteOnClose);
        m_library->setWindowModality(Qt::ApplicationModal);
    }
    m_library->show();
    m_library->raise();
    m_library->activateWindow();
    return m_library;
}

frmScriptManagement *ScriptTools::Library() const
{
    // A library that is still referenced but hidden counts as closed.
    return m_library && m_library->isVisible() ? m_library.data() : nullptr;
}

void ScriptTools::RefreshLibrary()
{
    if (m_library)
        m_library->FillList();
}

frmInterpreter *ScriptTools::Editor()
{
    if (!m_editor)
        m_editor = new frmInterpreter(this, m_main);
    return m_editor;
}

void ScriptTools::EditScript(const QString &name)
{
    frmInterpreter *editor = Editor();
    // Cancel in the editor's save question leaves both windows as they are.
    if (!editor->MayReplace())
        return;
    if (m_library) {
        m_library->hide();
        m_library->close();
    }
    editor->Load(name);
}

void ScriptTools::RunMacro(const QString &name)
{
    // The stored file is the name plus ".svm". Its Main procedure runs, and the script window is
    // unloaded first.
    Host().ExecuteNamed(name, Macros::Text(name + QStringLiteral(".svm")), QStringLiteral("Main"), true);
}

void ScriptTools::RunStartupMacro()
{
    // Stored with or without the extension: the options store the name as the Macros menu shows it.
    const QString name = Macros::WithoutExtension(
        GetSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro")));
    if (!name.isEmpty())
        RunMacro(name);
}

void ScriptTools::StopMacro()
{
    if (m_stop)
        m_stop->Stop();
}

bool ScriptTools::HoldsClose(QWidget *frame)
{
    // A running script is reset and the close is queued for the next event-loop turn, where this
    // check runs again. Otherwise, only a visible editor whose save question is cancelled keeps
    // the window open.
    if (m_host && m_host->isRunning()) {
        m_host->ResetScriptEngine();
        QTimer::singleShot(0, frame, &QWidget::close);
        return true;
    }
    return m_editor && m_editor->isVisible() && !m_editor->close();
}
