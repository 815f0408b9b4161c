// The macro recorder driven by real key and mouse events: what it records replays to the same
// text, and it reads as VBScript.
#include "Documents.h"
#include "MacroRecorder.h"
#include "MacroScript.h"
#include "RecordedMacros.h"
#include "ResStrings.h"
#include "ScriptHostFixture.h"
#include "ScriptTools.h"
#include "WaitUntil.h"
#include "frmFind.h"
#include "frmInterpreter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class MacroRecorderTest : public ScriptHostFixture
{
protected:
    void SetUp() override
    {
        ScriptHostFixture::SetUp();
        // A language with line comments that keeps the case of what is typed.
        w->docs().LoadNewProgrammingDoc(QStringLiteral("C++"));
        settle();
    }
    // The recorder and its last macro are reached through the window's ScriptTools child.
    RecordedMacros &recorded() { return *w->findChild<ScriptTools *>()->Recorded(); }
    void focusDocument()
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        edit()->setFocus();
        // Waits up to 5 s for the editor to take focus, since the key helpers send their events to
        // whichever widget has it.
        ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == edit(); }, 5000));
    }
    // A key to the focused window, as the user presses it.
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    // Sends each character as its own key press to the focused widget.
    static void type(const char *text) { QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text)); }
    void clickAt(int line, int column)
    {
        // line and column are 0-based Scintilla values; the click point is moved 1 pixel right and
        // 3 down from that position so it lands inside the line at that character.
        const long pos = edit()->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
        const QPoint at(int(edit()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                        int(edit()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3);
        QTest::mouseClick(edit()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void startOver(const QString &text)
    {
        edit()->SetText(text);
        // Puts the caret at the document start, so a replay begins where the recording did.
        edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
        focusDocument();
    }
    // Stops by its key; the recorded macro opens in the script editor, which is put aside.
    QString stop()
    {
        // The same key that starts recording also stops it.
        key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(recorded().Recorder().IsRecording());
        frmInterpreter *editor = w->findChild<ScriptTools *>()->Editor();
        EXPECT_TRUE(editor->isVisible());
        const QString script = editor->CodeMax1->Text();
        // Marked unmodified so the recorded text does not count as an unsaved edit in the script
        // editor.
        editor->CodeMax1->setModified(false);
        editor->hide();
        return script;
    }
};

TEST_F(MacroRecorderTest, EverydayEditsReplayToTheSameText)
{
    const QString start = QStringLiteral("int alpha = 1;\nint beta = 2;\nint gamma = 3;\nreturn alpha;\n");
    startOver(start);
    // Ctrl+Shift+R starts recording and shows the recording label.
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(recorded().Recorder().IsRecording());
    EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("lblRecording"))->isVisible());

    type("// start");                                          // typing
    key(Qt::Key_Return);
    key(Qt::Key_End);                                          // Home / End
    // Two word moves in a row are recorded as one MoveCaret "WordLeft", 2.
    key(Qt::Key_Left, Qt::ControlModifier);                    // word moves
    key(Qt::Key_Left, Qt::ControlModifier);
    // Shift makes the move extend the selection, which is recorded with True.
    key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    type("x");                                                 // replaces the selected word
    key(Qt::Key_Down);
    key(Qt::Key_D, Qt::ControlModifier);                       // Edit.DeleteLine
    key(Qt::Key_Slash, Qt::ControlModifier);                   // Edit.ToggleComment
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    // A menu entry without a key: a user reaches it after the event loop has turned.
    settle();
    // Triggered directly, as a menu click would trigger it, and recorded as Edit.UpperCase.
    w->findChild<QAction *>(QStringLiteral("mnuUCase"))->trigger();
    clickAt(2, 3);                                             // the mouse places the caret
    type("_y");
    // Together with the Backspace above, this is recorded as one EditKey "Backspace", 2.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    key(Qt::Key_Tab);

    // Replace all through the dialog, with its options.
    key(Qt::Key_H, Qt::ControlModifier);
    auto *find = w->findChild<frmFind *>();
    ASSERT_TRUE(find && find->isVisible());
    find->findChild<QComboBox *>(QStringLiteral("cmbFindReplace"))->setCurrentText(QStringLiteral("alpha"));
    find->findChild<QComboBox *>(QStringLiteral("cboReplace"))->setCurrentText(QStringLiteral("omega"));
    // Replace All is recorded as a Search.ReplaceAll command carrying the find text and the
    // replacement.
    QTest::mouseClick(find->findChild<QPushButton *>(QStringLiteral("cmdReplAll")), Qt::LeftButton);
    find->hide();
    // Gives the focus back to the editor so that the next keys reach the document and not the
    // dialog.
    focusDocument();
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_F, Qt::ControlModifier);                       // the find page, Find Next
    ASSERT_TRUE(find->isVisible());
    find->findChild<QComboBox *>(QStringLiteral("cboFind"))->setCurrentText(QStringLiteral("omega"));
    // Recorded as Search.FindNext with "omega".
    QTest::mouseClick(find->findChild<QPushButton *>(QStringLiteral("cmdFind")), Qt::LeftButton);
    find->hide();
    focusDocument();
    // F3 searches again with the text last given on the find page.
    key(Qt::Key_F3);                                           // again with the find page's text
    type("!");
    const QString after = edit()->Text();
    // Makes sure the edits changed the text, so an empty replay could not pass.
    ASSERT_NE(after, start);

    const QString script = stop();
    // Each statement is checked as a substring, so neither their order nor any extra lines are
    // checked.
    for (const char *line : {"Sub Main", "Scrivolant.SetSelText \"// start\"", "Scrivolant.EditKey \"Enter\"",
                             "Scrivolant.MoveCaret \"WordLeft\", 2", "Scrivolant.MoveCaret \"WordRight\", 1, True",
                             "Scrivolant.RunCommand \"Edit.DeleteLine\"", "Scrivolant.RunCommand \"Edit.ToggleComment\"",
                             "Scrivolant.RunCommand \"Edit.UpperCase\"", "Scrivolant.SetCaret 3, 4",
                             "Scrivolant.EditKey \"Backspace\", 2",
                             "Scrivolant.RunCommand \"Search.ReplaceAll\", \"alpha\", \"omega\"",
                             "Scrivolant.MoveCaret \"DocumentStart\"", "Scrivolant.RunCommand \"Search.FindNext\", \"omega\"",
                             "End Sub"})
        EXPECT_TRUE(script.contains(QLatin1String(line))) << line << "\n" << script.toStdString();
    // Opening the dialog by its key must not leave a Search.Replace command in the script; only
    // the Replace All action appears.
    EXPECT_FALSE(script.contains(QLatin1String("Search.Replace\"")));

    // Played back by its key on the same start text.
    startOver(start);
    // Ctrl+Shift+P plays the last recorded macro on the restored start text, which must give the
    // same text without any message.
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit()->Text(), after) << script.toStdString();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.value(0).text.toStdString();
}

TEST_F(MacroRecorderTest, PlayedRepeatedlyToTheEndOfTheDocument)
{
    startOver(QStringLiteral("one\ntwo\nthree\nfour"));
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Home);
    // Records a move to the line start, the text "- " and a move down, so each play prefixes one
    // line and goes on to the next.
    type("- ");
    key(Qt::Key_Down);
    stop();
    // Recording also performed the edit, so line one is already prefixed.
    EXPECT_EQ(edit()->Text(), QStringLiteral("- one\ntwo\nthree\nfour"));
    focusDocument();
    // The answer to the repeat-count prompt: 2 prefixes lines two and three and leaves the caret
    // on line four.
    prompts.inputAnswers << QStringLiteral("2");
    w->findChild<QAction *>(QStringLiteral("mnuToolsPlayRecordedMacroTimes"))->trigger();
    EXPECT_EQ(edit()->Text(), QStringLiteral("- one\n- two\n- three\nfour"));
    prompts.inputAnswers << QStringLiteral("0"); // on to the end
    w->findChild<QAction *>(QStringLiteral("mnuToolsPlayRecordedMacroTimes"))->trigger();
    // A count of zero repeats until the document ends, which here is the one line that remains.
    EXPECT_EQ(edit()->Text(), QStringLiteral("- one\n- two\n- three\n- four"));
}

TEST_F(MacroRecorderTest, NothingRecordedOpensNothing)
{
    focusDocument();
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The second press stops a recording that holds nothing.
    key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(recorded().Last().isEmpty());
    // With nothing recorded, the script editor does not open.
    EXPECT_FALSE(w->findChild<ScriptTools *>()->Editor()->isVisible());
    // Its play key then says why nothing happens instead of doing nothing silently.
    edit()->SetText(QStringLiteral("kept"));
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit()->Text(), QStringLiteral("kept"));
    // The status bar's panel at index 1 shows string 379, or its built-in text.
    EXPECT_EQ(w->StatusPanelText(1), ResStringOrBuiltIn(379));
}

TEST(MacroScriptText, StatementsAreCoalescedAndLiteralsQuoted)
{
    MacroScript m;
    m.Type(QStringLiteral("say \"hi\""));
    // Consecutive Type calls are joined into one SetSelText: quotes are doubled, CR LF becomes
    // vbCrLf, the tab becomes vbTab and character 1 becomes ChrW(1).
    m.Type(QStringLiteral("\r\n\tend\x01"));
    m.Move(QStringLiteral("WordLeft"), false);
    // Equal non-extending moves merge into one with a count of 2, while the extending move stays
    // separate and gets its own comment.
    m.Move(QStringLiteral("WordLeft"), false);
    m.Move(QStringLiteral("WordLeft"), true);
    m.Key(QStringLiteral("Delete"));
    m.Select(1, 2, 1, 2);
    m.Select(1, 2, 3, 4); // a drag: the last one counts
    // Numbers are written without quotes and strings with quotes, even the empty one.
    m.Command(QStringLiteral("Search.GoToLine"), {12});
    m.Command(QStringLiteral("Search.FindNext"), {QStringLiteral(""), QStringLiteral("MatchCase")});
    // The lines end in CR LF, and statements are indented four spaces inside Sub Main().
    EXPECT_EQ(m.Text(), QStringLiteral(
        "Sub Main()\r\n"
        "    Scrivolant.SetSelText \"say \"\"hi\"\"\" & vbCrLf & vbTab & \"end\" & ChrW(1)\r\n"
        "    Scrivolant.MoveCaret \"WordLeft\", 2\r\n"
        "    Scrivolant.MoveCaret \"WordLeft\", 1, True ' extends the selection\r\n"
        "    Scrivolant.EditKey \"Delete\"\r\n"
        "    Scrivolant.SetSelection 1, 2, 3, 4 ' from line 1, column 2 to line 3, column 4\r\n"
        "    Scrivolant.RunCommand \"Search.GoToLine\", 12\r\n"
        "    Scrivolant.RunCommand \"Search.FindNext\", \"\", \"MatchCase\"\r\n"
        "End Sub\r\n"));
}
