// The main window's part of macros: the tools menu entries, the services scripts use, the
// start-up macro. The host itself lives in the scripting library.
#include "frmMain.h"

#include "Documents.h"
#include "Macros.h"
#include "MacrosMenu.h"
#include "ScriptHost.h"
#include "Settings.h"
#include "frmProgramming.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

void frmMain::buildScriptCommands(QMenu *tools)
{
    m_scripts = new ScriptHost(this, this);
    MacrosMenu::Build(tools, [this](const QString &name) { RunMacro(name); });
    auto *evaluate = addAction(tools, "mnuToolsEvaluateLine", 659, QKeySequence(Qt::CTRL | Qt::Key_F5));
    connect(evaluate, &QAction::triggered, this, [this] {
        if (frmProgramming *d = ActiveDocument())
            m_scripts->EvaluateLine(d);
    });
    m_docOnlyActions << evaluate;
}

void frmMain::RunMacro(const QString &name)
{
    m_scripts->ExecuteScript(Macros::Text(name + QStringLiteral(".svm")), QStringLiteral("Main"), true);
}

void frmMain::runStartupMacro()
{
    const QString name = GetSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"));
    if (!name.isEmpty())
        m_scripts->ExecuteScript(Macros::Text(name), QStringLiteral("Main"), true);
}

bool frmMain::stopScriptForClose()
{
    if (!m_scripts || !m_scripts->isRunning())
        return false;
    m_scripts->ResetScriptEngine();
    QTimer::singleShot(0, this, &QWidget::close);
    return true;
}

int frmMain::ScriptDocumentCount() const { return m_docs->OpenCount(); }

frmProgramming *frmMain::ScriptNewDocument(const QString &language)
{
    return language.isEmpty() ? m_docs->LoadNewDoc() : m_docs->LoadNewProgrammingDoc(language);
}

void frmMain::ScriptOpenDocument(const QString &path)
{
    if (path.isEmpty())
        FileOpen();
    else
        m_docs->OpenNewFile(path);
}
