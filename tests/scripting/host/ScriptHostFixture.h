#pragma once
// The real program with a document, and a helper that runs script text through its host.
#include "EditControl.h"
#include "RunningProgram.h"
#include "ScriptHost.h"

class ScriptHostFixture : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        start();
    }
    bool run(const QString &script, const QString &proc = QStringLiteral("Main"), bool closeWindow = true)
    {
        return w->Scripts().ExecuteScript(script, proc, closeWindow);
    }
    frmProgramming *doc() const { return w->ActiveDocument(); }
    EditControl *edit() const { return doc()->txtText; }
    QString lastMessage() const { return prompts.messages.isEmpty() ? QString() : prompts.messages.last().text; }
};
