// The main window's part of macros: the tools menu entries, the services scripts use, the
// start-up macro. The host itself lives in the scripting library.
#include "frmMain.h"

#include "Documents.h"
#include "Macros.h"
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
    auto *macros = tools->addMenu(QStringLiteral("672"));
    macros->setObjectName(QStringLiteral("mnuToolsMacros"));
    auto *first = macros->addAction(QStringLiteral("(Macros)"));
    first->setObjectName(QStringLiteral("mnuToolsMacrosItem0"));
    connect(macros, &QMenu::triggered, this, [this](QAction *a) {
        if (a->objectName().startsWith(QLatin1String("mnuToolsMacrosItem")))
            RunMacro(a->text());
    });
    connect(tools, &QMenu::aboutToShow, this, &frmMain::RebuildMacrosMenu);
    auto *evaluate = addAction(tools, "mnuToolsEvaluateLine", 659, QKeySequence(Qt::CTRL | Qt::Key_F5));
    connect(evaluate, &QAction::triggered, this, [this] {
        if (frmProgramming *d = ActiveDocument())
            m_scripts->EvaluateLine(d);
    });
    m_docOnlyActions << evaluate;
}

void frmMain::RebuildMacrosMenu()
{
    QMenu *macros = menuNamed(QStringLiteral("mnuToolsMacros"));
    if (!macros)
        return;
    const QList<QAction *> items = macros->actions();
    for (QAction *a : items)
        if (a->objectName() != QLatin1String("mnuToolsMacrosItem0"))
            delete a;
    const QStringList names = Macros::Names();
    if (names.isEmpty()) // the folder is missing: element 0 keeps its caption
        return;
    items.first()->setText(names.first());
    for (int i = 1; i < names.size(); ++i)
        macros->addAction(names[i])->setObjectName(QStringLiteral("mnuToolsMacrosItem") + QString::number(i));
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
