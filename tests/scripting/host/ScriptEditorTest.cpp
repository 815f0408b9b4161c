// The script editor driven as a user would: typing, Run, Stop, Save, Close.
#include "EditControl.h"
#include "FileHelpers.h"
#include "LocalHttpServer.h"
#include "Macros.h"
#include "ResStrings.h"
#include "ScriptEditorText.h"
#include "ScriptHostFixture.h"
#include "ScriptTools.h"
#include "SplitPanel.h"
#include "frmInterpreter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cerrno>

// Each test opens its own script file in the main window's script editor; ed is that editor and
// code its editing control. TearDown closes the editor without a save question and deletes the
// file.
class ScriptEditor : public ScriptHostFixture
{
protected:
    void SetUp() override
    {
        ScriptHostFixture::SetUp();
        // The test's name makes the file name unique per test, so a file left by one test cannot
        // change another's start.
        name = QStringLiteral("editor test %1.svm").arg(QString::fromLatin1(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        path = QDir(Macros::Folder()).filePath(name);
        TestEnv::writeFile(path, "Sub Main\r\nEnd Sub\r\n");
        ed = w->scriptTools().Editor();
        ASSERT_TRUE(ed->OpenScript(name));
        code = ed->CodeMax1;
    }
    void TearDown() override
    {
        if (ed) {
            // Clearing the modified flag before closing keeps close from asking about unsaved
            // changes, which no queued answer would satisfy.
            ed->CodeMax1->setModified(false);
            ed->close();
        }
        QFile::remove(path);
        ScriptHostFixture::TearDown();
    }
    QAction *button(const char *key) const { return ed->Toolbar1->findChild<QAction *>(QLatin1String(key)); }
    // Reads the marker mask of a zero-based line and tests bit 3, the marker these tests call a
    // divider.
    bool divider(int line) const { return code->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line) & (1 << 3); }
    // Types into the editing control as the keyboard does.
    void type(const QString &keys) { QTest::keyClicks(code, keys); }

    QString name, path;
    frmInterpreter *ed = nullptr;
    EditControl *code = nullptr;
};

TEST_F(ScriptEditor, LayoutAndItsParts)
{
    EXPECT_TRUE(ed->isVisible());
    EXPECT_FALSE(ed->isModal());
    EXPECT_EQ(ed->FileName(), name);
    EXPECT_EQ(code->Language(), QStringLiteral("Visual Basic"));
    EXPECT_EQ(code->Color(29), 0u);
    EXPECT_EQ(code->Color(28), 0x808080u);
    EXPECT_EQ(ed->SplitMain->Control1(), code);
    EXPECT_EQ(ed->SplitMain->Control2(), ed->lstDebug);
    // The editing control is the first pane with 70 percent of the space, and the debug list the
    // second.
    EXPECT_EQ(ed->SplitMain->SplitPercent(), 70);
    EXPECT_TRUE(ed->SplitMain->HorizontalSplit());
    EXPECT_EQ(ed->gosub1->placeholderText(), ResString(596));
    QStringList texts;
    for (const char *key : {"Run", "Stop", "Save", "Close"})
        texts << button(key)->text();
    EXPECT_EQ(texts, (QStringList{"&Run", "&Stop", "Save", "&Close"})); // the buttons show them without "&"
    auto *run = ed->findChild<QAction *>(QStringLiteral("menRun"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(run->text(), ResString(590));
    EXPECT_EQ(ed->findChild<QAction *>(QStringLiteral("menStop"))->text(), ResString(591));
    EXPECT_EQ(ed->windowTitle(), ResString(504));
}

TEST_F(ScriptEditor, RunWritesIntoTheActiveDocumentAndDrawsDividers)
{
    code->SetText(QStringLiteral("Sub Main\n  Helper\nEnd Sub\nSub Helper\n  SetText \"from the editor\"\n  End Sub\n"));
    // Triggering Run executes the script to its end before returning, which is why the document
    // can be checked next.
    button("Run")->trigger();
    EXPECT_EQ(edit()->Text(), QStringLiteral("from the editor"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(ed->lstDebug->count() == 0);
    EXPECT_TRUE(divider(2));
    EXPECT_FALSE(divider(5)); // indented: not exactly "End Sub"
    EXPECT_FALSE(divider(0));
    // F5 from the editing control runs too.
    code->SetText(QStringLiteral("Sub Main\n  SetText \"by key\"\nEnd Sub"));
    code->setFocus();
    // The F5 shortcut of menRun also fires while the editing control has focus.
    QTest::keyClick(code, Qt::Key_F5);
    EXPECT_EQ(edit()->Text(), QStringLiteral("by key"));
}

// Stop ends an endless loop, and a wait for a web address that never answers.
TEST_F(ScriptEditor, StopEndsAnEndlessLoopAndAWaitForAWebAddress)
{
    LocalHttpServer server;
    server.routes["/silent"] = {200, "text/plain", {}, true};
    // within is the most milliseconds allowed between pressing Stop and Run returning: 200 for the
    // loop, 1000 for the pending download.
    const struct { QString body; qint64 within; } cases[] = {
        {QStringLiteral("Do\n    n = n + 1\n  Loop"), 200},
        {QStringLiteral("x = GetWebFileContents(\"%1\")").arg(server.url("/silent")), 1000},
    };
    for (const auto &c : cases) {
        code->SetText(QStringLiteral("Sub Main\n  %1\n  SetText \"after\"\nEnd Sub").arg(c.body));
        edit()->SetText(QStringLiteral("kept"));
        QElapsedTimer clock;
        qint64 stoppedAt = -1;
        // The timer can fire only because a running script keeps the event loop turning; if it
        // never fired, stoppedAt stays -1 and the ASSERT below fails.
        QTimer::singleShot(150, ed, [&] {
            stoppedAt = clock.elapsed();
            button("Stop")->trigger();
        });
        clock.start();
        button("Run")->trigger();
        ASSERT_GE(stoppedAt, 0);
        // Measured from Stop, not from Run: Stop at 150 ms and Run returning at 260 ms gives 110,
        // inside the loop's 200.
        EXPECT_LT(clock.elapsed() - stoppedAt, c.within) << c.body.toStdString();
        EXPECT_FALSE(w->Scripts().isRunning());
        // A stopped run is no failure, and it does not go on.
        EXPECT_TRUE(prompts.messages.isEmpty());
        EXPECT_EQ(ed->lstDebug->count(), 0);
        // "kept" shows that the SetText "after" line never ran.
        EXPECT_EQ(edit()->Text(), QStringLiteral("kept"));
    }
    // The editor runs again afterwards.
    code->SetText(QStringLiteral("Sub Main\n SetText \"again\"\nEnd Sub"));
    // Calling Run directly checks that a stopped run leaves nothing that blocks the next one.
    ed->Run();
    EXPECT_EQ(edit()->Text(), QStringLiteral("again"));
}

TEST_F(ScriptEditor, AFailureShowsTheScriptErrorAndItsLineInTheList)
{
    code->SetText(QStringLiteral("Sub Main\n  x = 1\n  y = \"a\" * 2\nEnd Sub"));
    ed->Run();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Script Error"));
    EXPECT_TRUE(prompts.messages[0].text.endsWith(QStringLiteral("(ID 13)")));
    ASSERT_EQ(ed->lstDebug->count(), 1);
    const QString entry = ed->lstDebug->item(0)->text();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("Line 3, Col "))) << entry.toStdString();
    // The message and the list say the same error at the same place.
    EXPECT_TRUE(entry.endsWith(QStringLiteral("Type mismatch (ID 13)"))) << entry.toStdString();
    EXPECT_TRUE(prompts.messages[0].text.endsWith(ResStringFormat(981, "3", "3") + QStringLiteral("Type mismatch (ID 13)")))
        << prompts.messages[0].text.toStdString();
    emit ed->lstDebug->itemActivated(ed->lstDebug->item(0));
    EXPECT_EQ(code->GetSel(true).StartLineNo, 2);
    // A syntax error too; the next good run empties the list.
    code->SetText(QStringLiteral("Sub Main\n  If Then\nEnd Sub"));
    // A syntax error yields one list entry too.
    ed->Run();
    EXPECT_EQ(ed->lstDebug->count(), 1);
    code->SetText(QStringLiteral("Sub Main\nEnd Sub"));
    ed->Run();
    EXPECT_EQ(ed->lstDebug->count(), 0);
}

TEST_F(ScriptEditor, DebugOutputGoesIntoTheList)
{
    code->SetText(QStringLiteral("Sub Main\n  Debug.Write \"a\" : Debug.Write \"b\", 1\n  Debug.WriteLine \"c\"\n"
                                 "  Debug.WriteLine\n  Debug.WriteLine \"two\" & vbLf & \"lines\"\n"
                                 "  Debug.Write \"open\"\n  x = 1 / 0\nEnd Sub"));
    button("Run")->trigger();
    QStringList entries;
    for (int i = 0; i < ed->lstDebug->count(); ++i)
        entries << ed->lstDebug->item(i)->text();
    ASSERT_EQ(entries.size(), 6) << entries.join('|').toStdString();
    EXPECT_EQ(entries.mid(0, 5), (QStringList{"ab1c", "", "two", "lines", "open"}));
    EXPECT_TRUE(entries[5].startsWith(QStringLiteral("Line 7, Col "))) << entries[5].toStdString();
    // A macro run from elsewhere writes there too, on a line of its own after the failure.
    EXPECT_TRUE(run(QStringLiteral("Sub Main : Debug.Write \"menu\" : End Sub")));
    ASSERT_EQ(ed->lstDebug->count(), 7);
    EXPECT_EQ(ed->lstDebug->item(6)->text(), QStringLiteral("menu"));
    // The next run from the editor starts with an empty list.
    code->SetText(QStringLiteral("Sub Main\nEnd Sub"));
    ed->Run();
    EXPECT_EQ(ed->lstDebug->count(), 0);
}

TEST_F(ScriptEditor, SaveWritesTheFileUnderItsName)
{
    code->SetText(QStringLiteral("Sub Main\r\n  SetText \"saved\"\r\nEnd Sub\r\n"));
    EXPECT_TRUE(ed->Changed());
    button("Save")->trigger();
    EXPECT_FALSE(ed->Changed());
    // The saved bytes match the editor text, CRLF line ends included.
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("Sub Main\r\n  SetText \"saved\"\r\nEnd Sub\r\n"));
    // Ctrl+S saves the script, not the main window's document.
    code->SetText(QStringLiteral("Sub Main\r\n  SetText \"keyed\"\r\nEnd Sub\r\n"));
    edit()->SetText(QStringLiteral("document text"));
    // Sent to the editing control, Ctrl+S reaches the editor's save, not the main window's.
    QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(ed->Changed());
    EXPECT_TRUE(doc()->Changed());
    EXPECT_EQ(prompts.saveAsked, 0);
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("Sub Main\r\n  SetText \"keyed\"\r\nEnd Sub\r\n"));
    // The macros menu runs what was saved.
    w->scriptTools().RunMacro(name.chopped(4));
    EXPECT_EQ(edit()->Text(), QStringLiteral("keyed"));
}

TEST_F(ScriptEditor, SaveAsksBeforeOverwritingAFileAnotherProgramChanged)
{
    code->SetText(QStringLiteral("mine"));
    // The file now differs on disk from what the editor last read or wrote, so each Save below
    // first asks.
    TestEnv::writeFile(path, "theirs, longer than before");
    struct Case { int answer; bool saved; QByteArray file; QString text; };
    // Choice 0 overwrites and Save returns true. Choice 1 reloads the disk text into the editor
    // and choice 2 cancels; both return false and leave the file as it was.
    const Case cases[] = {
        {2, false, "theirs, longer than before", "mine"},         // cancel
        {1, false, "theirs, longer than before", "theirs, longer than before"}, // reload
        {0, true, "mine", "mine"},                                // overwrite
    };
    for (const Case &c : cases) {
        code->SetText(QStringLiteral("mine"));
        prompts.messages.clear();
        prompts.choiceAnswers = {c.answer};
        EXPECT_EQ(ed->Save(), c.saved) << c.answer;
        ASSERT_EQ(prompts.messages.size(), 1) << c.answer;
        // The question names the file's full path.
        EXPECT_TRUE(prompts.messages[0].text.contains(path)) << c.answer;
        EXPECT_EQ(TestEnv::readFile(path), c.file) << c.answer;
        EXPECT_EQ(code->Text(), c.text) << c.answer;
        if (!c.saved)
            TestEnv::writeFile(path, "theirs, longer than before"); // still theirs after a reload
    }
    // Saved here: the next save asks nothing.
    code->SetText(QStringLiteral("mine again"));
    prompts.messages.clear();
    EXPECT_TRUE(ed->Save());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ScriptEditor, AFailedSaveSaysSoAndKeepsTheFileAndTheChanges)
{
    code->SetText(QStringLiteral("changed"));
    // The next writes fail with ENOSPC, no space left on the device.
    FailNextWritesForTesting(ENOSPC);
    EXPECT_FALSE(ed->Save());
    EXPECT_TRUE(ed->Changed());
    // The file keeps the text written in SetUp.
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("Sub Main\r\nEnd Sub\r\n"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].style, MsgStyle::Critical);
    EXPECT_TRUE(prompts.messages[0].text.contains(name));
    // Closing after it still asks.
    prompts.choiceAnswers = {2};
    ed->close();
    EXPECT_TRUE(ed->isVisible());
}

TEST_F(ScriptEditor, CloseAsksAboutUnsavedChanges)
{
    // Unchanged: closes without a question.
    button("Close")->trigger();
    EXPECT_FALSE(ed->isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty());

    struct Case { int answer; bool staysOpen; QByteArray file; };
    const Case cases[] = {
        {2, true, "Sub Main\r\nEnd Sub\r\n"},  // cancel
        {1, false, "Sub Main\r\nEnd Sub\r\n"}, // do not save
        {0, false, "changed"},                 // save
    };
    for (const Case &c : cases) {
        // Reopened each round, since the first Close or the previous round closed the editor.
        ASSERT_TRUE(ed->OpenScript(name));
        code->SetText(QStringLiteral("changed"));
        prompts.messages.clear();
        prompts.choiceAnswers = {c.answer};
        button("Close")->trigger();
        ASSERT_EQ(prompts.messages.size(), 1) << c.answer;
        EXPECT_TRUE(prompts.messages[0].text.contains(name)) << prompts.messages[0].text.toStdString();
        EXPECT_EQ(ed->isVisible(), c.staysOpen) << c.answer;
        EXPECT_EQ(TestEnv::readFile(path), c.file) << c.answer;
        if (c.staysOpen) {
            EXPECT_EQ(code->Text(), QStringLiteral("changed"));
            // Clearing the flag lets this close end the round without another question.
            code->setModified(false);
            ed->close();
        }
    }
}

TEST_F(ScriptEditor, OpeningAnotherScriptOrClosingTheProgramAsksFirst)
{
    code->SetText(QStringLiteral("unsaved work"));
    const QString other = QDir(Macros::Folder()).filePath(QStringLiteral("editor other.svm"));
    TestEnv::writeFile(other, "Sub Main\r\nEnd Sub\r\n");
    prompts.choiceAnswers = {2};
    w->scriptTools().EditScript(QStringLiteral("editor other.svm"));
    EXPECT_EQ(code->Text(), QStringLiteral("unsaved work"));
    EXPECT_EQ(ed->FileName(), name);
    // Closing the program: Cancel keeps it and the script.
    prompts.choiceAnswers = {2};
    // Closing the main window asks about the script too, and Cancel keeps the program running.
    w->close();
    EXPECT_FALSE(w->Ended());
    EXPECT_TRUE(ed->isVisible());
    // Answer 1 discards the unsaved work, so the other script opens unchanged.
    prompts.choiceAnswers = {1};
    w->scriptTools().EditScript(QStringLiteral("editor other.svm"));
    EXPECT_EQ(ed->FileName(), QStringLiteral("editor other.svm"));
    EXPECT_FALSE(ed->Changed());
    QFile::remove(other);
}

TEST_F(ScriptEditor, EditingKeysActOnTheScriptNotOnTheDocument)
{
    edit()->SetText(QStringLiteral("document"));
    code->SetText(QString());
    code->setFocus();
    type(QStringLiteral("abc"));
    // Ctrl+A selects in the script and leaves the document's selection empty.
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(code->SelText(), QStringLiteral("abc"));
    EXPECT_EQ(edit()->SelText(), QString());
    QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(code, Qt::Key_End);
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code->Text(), QStringLiteral("abcabc"));
    // Undo reverts only the paste, back to the typed abc, and the document is never touched.
    QTest::keyClick(code, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(code->Text(), QStringLiteral("abc"));
    EXPECT_EQ(edit()->Text(), QStringLiteral("document"));
}

TEST_F(ScriptEditor, TypingSubMainAddsEndSubOnce)
{
    code->SetText(QString());
    code->setFocus();
    // End Sub appears on the next line as soon as the header is typed; line ends are normalised
    // because the control may hold CRLF.
    type(QStringLiteral("sub main()"));
    EXPECT_EQ(code->Text().replace(QLatin1String("\r\n"), QLatin1String("\n")), QStringLiteral("sub main()\nEnd Sub"));
    // Return opens a line between the header and End Sub, so the second header is typed right
    // above that End Sub.
    QTest::keyClick(code, Qt::Key_Return);
    type(QStringLiteral("sub main()"));
    // The line after the second header is already End Sub, so nothing is added and the text holds
    // a single End Sub.
    EXPECT_EQ(code->Text().count(QStringLiteral("End Sub")), 1);
}

TEST_F(ScriptEditor, CompletionAfterTheCommandObjectsName)
{
    QStringList offered;
    // Records the items the editor offers each time it fills the completion list.
    QObject::connect(code, &EditControl::CodeListRequest, ed, [&](CodeList *list, bool *) { offered = list->items(); });
    code->SetText(QStringLiteral("\nnext line"));
    code->SetSelStart(0);
    // A dot after any other name offers nothing.
    type(QStringLiteral("x."));
    EXPECT_FALSE(code->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
    EXPECT_TRUE(offered.isEmpty());
    // The command object's name typed in lower case still opens the list of its members.
    type(QStringLiteral(" scrivolant."));
    ASSERT_TRUE(code->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
    EXPECT_EQ(offered, (QStringList{"Wait", "Beep", "OpenDoc", "NewDoc", "Hourglass", "MainhWnd", "CurrentFilehWnd",
                                    "GetWindowCount", "CloseCurrent", "FindInFiles"}));
    QString tip;
    // Index 4 in the offered list is Hourglass, whose tip the handler fills in.
    emit code->CodeListTip(nullptr, 4, &tip);
    EXPECT_EQ(tip, QStringLiteral("Shows an hourglass as the mouse pointer while the macro runs."));
    // Choosing an entry at the end of a line keeps the line break.
    code->SendScintilla(QsciScintillaBase::SCI_AUTOCSELECT, 0UL, "GetWindowCount");
    code->SendScintilla(QsciScintillaBase::SCI_AUTOCCOMPLETE);
    EXPECT_EQ(code->Text(), QStringLiteral("x. scrivolant.GetWindowCount\nnext line"));
    // The caret ends after the inserted name, before the kept line break: 2 + 1 + 11 + 14 = 28
    // characters.
    EXPECT_EQ(code->SelStart(), 28);
    // Typed letters while the list is open are replaced by the whole name.
    code->SetText(QString());
    // The Wa typed after the dot is part of what the chosen name replaces.
    type(QStringLiteral("Scrivolant.Wa"));
    code->SendScintilla(QsciScintillaBase::SCI_AUTOCSELECT, 0UL, "Wait");
    code->SendScintilla(QsciScintillaBase::SCI_AUTOCCOMPLETE);
    EXPECT_EQ(code->Text(), QStringLiteral("Scrivolant.Wait"));
}

TEST_F(ScriptEditor, CommandNamesAfterRunCommandsQuote)
{
    QStringList offered;
    QObject::connect(code, &EditControl::CodeListRequest, ed, [&](CodeList *list, bool *) { offered = list->items(); });
    code->SetText(QStringLiteral("\n"));
    code->SetSelStart(0);
    type(QStringLiteral("x = \"")); // a quote elsewhere offers nothing
    EXPECT_TRUE(offered.isEmpty());
    code->SetText(QStringLiteral("\n"));
    // Inside the quote after RunCommand the list offers command names, and it is not narrowed by
    // the typed prefix, since Search.ReplaceAll is offered too.
    type(QStringLiteral("  Scrivolant.RunCommand \"Edit.Del"));
    ASSERT_TRUE(code->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
    EXPECT_TRUE(offered.contains(QStringLiteral("Edit.DeleteLine")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Search.ReplaceAll")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Wait")));
    // While the list is open, no closing quote has been added.
    EXPECT_EQ(code->Text(), QStringLiteral("  Scrivolant.RunCommand \"Edit.Del\n"));
    code->SendScintilla(QsciScintillaBase::SCI_AUTOCSELECT, 0UL, "Edit.DeleteLine");
    code->SendScintilla(QsciScintillaBase::SCI_AUTOCCOMPLETE);
    // Completing adds the closing quote after the command name.
    EXPECT_EQ(code->Text(), QStringLiteral("  Scrivolant.RunCommand \"Edit.DeleteLine\"\n"));
    // The members' list comes back after a dot.
    code->SetText(QString());
    type(QStringLiteral("Scrivolant."));
    EXPECT_TRUE(offered.contains(QStringLiteral("Wait")));
}

TEST_F(ScriptEditor, ProcedureBoxFollowsTheTextAndFindsTheChosenProcedure)
{
    // main comes from the first header and go from "sub  Go (x)", both lowercased; "  Sub
    // Indented()" is left out because of its leading spaces.
    code->SetText(QStringLiteral("Sub Main()\n  Go\nEnd Sub\n\nsub  Go (x)\nEnd Function\n  Sub Indented()\n"));
    // Filled after a short pause, without being asked.
    QTRY_COMPARE_WITH_TIMEOUT(ed->gosub1->count(), 2, 2000);
    EXPECT_EQ(ed->gosub1->itemText(0), QStringLiteral("main"));
    EXPECT_EQ(ed->gosub1->itemText(1), QStringLiteral("go"));
    EXPECT_EQ(ed->gosub1->currentIndex(), -1);
    EXPECT_TRUE(divider(2));
    EXPECT_TRUE(divider(5));
    ed->gosub1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test emits it to act as a user's choice.
    emit ed->gosub1->activated(1);
    const SelRange r = code->GetSel(true);
    EXPECT_EQ(r.StartLineNo, 4);
    EXPECT_TRUE(code->SelText().startsWith(QStringLiteral("sub  Go (x)")));
}

// The text rules on their own.
TEST(ScriptEditorText, ProceduresAndEndSub)
{
    using namespace ScriptEditorText;
    const QStringList lines = {"SUB Alpha(a)", "sub beta ()", "sub (x)", "subroutine()", " sub gamma()", "sub delta"};
    // A header must start the line, name a procedure and carry parentheses. SUB Alpha(a) gives
    // alpha, sub beta () gives beta and sub (x) gives an empty name. subroutine(), " sub gamma()"
    // and sub delta give none.
    EXPECT_EQ(ProcedureNames(lines), (QStringList{"alpha", "beta", ""}));
    // The searched name is trimmed and matched regardless of case; gamma is not among the names,
    // so -1.
    EXPECT_EQ(ProcedureLine(lines, QStringLiteral(" BETA ")), 1);
    EXPECT_EQ(ProcedureLine(lines, QStringLiteral("gamma")), -1);
    // The header is trimmed before the test, and the next line x is not End Sub.
    EXPECT_TRUE(NeedsEndSub(QStringLiteral("  Sub Main()  "), QStringLiteral("x")));
    EXPECT_FALSE(NeedsEndSub(QStringLiteral("sub main()"), QStringLiteral("End Sub")));
    EXPECT_TRUE(NeedsEndSub(QStringLiteral("sub main()"), QStringLiteral("end sub"))); // exact case only
    // A header with parameters gets no End Sub here.
    EXPECT_FALSE(NeedsEndSub(QStringLiteral("sub main(x)"), QString()));
}
