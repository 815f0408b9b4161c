/*
 * Fixture for the command tests. It starts the program with three comment schemes registered, then
 * takes the first open document and the DocumentCommands object found among the frame's children.
 * Its helpers trigger menu actions by name, set the text and the selection, and act on a modal
 * dialog once it opens. Each trigger settles the queued events before it returns, so a test can
 * check the result at once.
 */
#pragma once
// The real program started offscreen, with one document window and scripted prompts, for the
// tests of the editing commands.
#include "DocumentCommands.h"
#include "Documents.h"
#include "PathHelpers.h"
#include "ResStrings.h"
#include "EditControl.h"
#include "LanguageScheme.h"
#include "RunningProgram.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "Startup.h"
#include "TestEnv.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class CommandWindowTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        // The schemes are registered after the base SetUp and before start, so they are in place
        // before any document is opened.
        RunningProgram::SetUp();
        registerTestLanguages();
        start();
        ASSERT_FALSE(documents().isEmpty());
        // The helpers act on the first document the start opened; tests may point doc at another
        // one.
        doc = documents().first();
        // Found by type among the frame's children; if there is none, the test stops here.
        cmds = w->findChild<DocumentCommands *>();
        ASSERT_NE(cmds, nullptr);
    }
    static void registerTestLanguages()
    {
        LanguageScheme c;
        // Marker lists are separated by newlines, so TestC has two line-comment markers.
        c.LineCommentMarkers = QStringLiteral("//\n#");
        c.BlockCommentStarts = QStringLiteral("/*");
        c.BlockCommentEnds = QStringLiteral("*/");
        EditControlGlobals::RegisterScheme(QStringLiteral("TestC"), c);
        LanguageScheme basic;
        basic.LineCommentMarkers = QStringLiteral("REM");
        EditControlGlobals::RegisterScheme(QStringLiteral("TestBasic"), basic);
        LanguageScheme block;
        // TestBlock has two block-comment starts and two ends, and no line-comment marker.
        block.BlockCommentStarts = QStringLiteral("<!--\n{");
        block.BlockCommentEnds = QStringLiteral("-->\n}");
        EditControlGlobals::RegisterScheme(QStringLiteral("TestBlock"), block);
    }
    void trigger(const char *action)
    {
        QAction *a = w->actionNamed(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        // settle lets the events that the action queued run before the test checks the result.
        a->trigger();
        settle();
    }
    // Text with an empty undo history and a selection from (l1, c1) to (l2, c2).
    void setText(const QString &text)
    {
        doc->txtText->SetText(text);
        // Emptying the undo history means a later Undo reverts only what the test's command did.
        doc->txtText->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    void select(int l1, int c1, int l2, int c2) { doc->txtText->SetSel({l1, c1, l2, c2}, false); }
    QString text() const { return doc->txtText->Text(); }
    QString selected() const { return doc->txtText->SelText(); }
    // Runs `f` on the modal dialog that the next call opens.
    static void onModal(std::function<void(QWidget *)> f)
    {
        // The timer fires once the dialog's own event loop runs, so onModal must be called before
        // the call that opens the dialog; an ASSERT inside the lambda leaves only the lambda.
        QTimer::singleShot(20, [f] {
            QWidget *m = QApplication::activeModalWidget();
            ASSERT_NE(m, nullptr);
            f(m);
        });
    }
    frmProgramming *doc = nullptr;
    DocumentCommands *cmds = nullptr;
};
