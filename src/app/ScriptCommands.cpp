// What scripts reach of the main window; the scripting library adds its own menu entries.
#include "frmMain.h"

#include "Documents.h"
#include "EditControl.h"
#include "ScriptTools.h"
#include "frmProgramming.h"

#include <QEventLoop>

void frmMain::buildScripting() { m_scripting = new ScriptTools(this, this); }

ScriptHost &frmMain::Scripts() { return m_scripting->Host(); }

int frmMain::ScriptDocumentCount() const { return m_docs->OpenCount(); }

frmProgramming *frmMain::ScriptNewDocument(const QString &language)
{
    return language.isEmpty() ? m_docs->LoadNewDoc() : m_docs->LoadNewProgrammingDoc(language);
}

void frmMain::ScriptOpenDocument(const QString &path)
{
    if (path.isEmpty()) {
        FileOpen();
        return;
    }
    frmProgramming *doc = m_docs->OpenNewFile(path);
    if (!doc || !doc->Loading())
        return;
    // A script goes on with the text it opened: it waits for a large file's background read.
    QEventLoop wait;
    connect(doc->txtText, &EditControl::FileLoaded, &wait, &QEventLoop::quit);
    connect(doc, &QObject::destroyed, &wait, &QEventLoop::quit);
    if (doc->Loading())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
}
