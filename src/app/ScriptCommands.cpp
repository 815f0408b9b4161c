// What scripts reach of the main window; the scripting library adds its own menu entries.
#include "frmMain.h"

#include "Documents.h"
#include "ScriptTools.h"
#include "frmProgramming.h"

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
    // A script goes on with the text it opened: it waits for a large file's background read.
    if (frmProgramming *doc = m_docs->OpenNewFile(path))
        doc->WaitUntilLoaded();
}
