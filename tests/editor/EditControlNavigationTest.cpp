// Folding and several carets in the editing control, driven by real mouse and key events.
#include "Print.h"
#include "EditControl.h"
#include "LanguageScheme.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using SB = QsciScintillaBase;

const char *kNested = "int f() {\n"     // 0
                      "  if (x) {\n"    // 1
                      "    a();\n"      // 2
                      "  }\n"           // 3
                      "}\n"             // 4
                      "int g() {\n"     // 5
                      "  b();\n"        // 6
                      "}\n";            // 7

// Each test gets a shown, focused control set to C, so the fold margin exists and events land on
// it; the helpers turn line and column numbers into widget points from the control's own geometry,
// so clicks follow whatever margin widths and font are in force.
class Navigation : public ::testing::Test
{
protected:
    // Languages are registered once for the suite, before any SetUp asks for "C" by name.
    static void SetUpTestSuite() { RegisterLanguages(); }
    void SetUp() override
    {
        c.resize(600, 400);
        c.SetLanguage(QStringLiteral("C"));
        c.show();
        // Clicks need the real on-screen geometry, so the window must be exposed first; a fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
        // The key helpers send to QApplication::focusWidget(), so the control must hold focus.
        c.setFocus();
    }
    void setText(const char *text)
    {
        c.SetText(QString::fromUtf8(text));
        // Emptying the undo buffer makes the loaded text the base state, so an Undo in a test
        // takes back only that test's edits; colourising to the end (-1) sets the fold levels
        // before anything reads or clicks them.
        c.SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
        c.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    }
    bool visible(int line) { return c.SendScintilla(SB::SCI_GETLINEVISIBLE, line) != 0; }
    bool expanded(int line) { return c.SendScintilla(SB::SCI_GETFOLDEXPANDED, line) != 0; }
    // The middle of `line` in the fold margin (or at `column` of the text).
    QPoint marginPoint(int line)
    {
        // Margins 0 and 1 lie left of margin 2, the fold margin: summing their widths and adding
        // half of margin 2 gives its middle, e.g. widths 40, 16 and 16 give x = 64.
        int x = 0;
        for (int m = 0; m < 2; ++m) x += int(c.SendScintilla(SB::SCI_GETMARGINWIDTHN, m));
        x += int(c.SendScintilla(SB::SCI_GETMARGINWIDTHN, 2)) / 2;
        return {x, lineY(line)};
    }
    int lineY(int line)
    {
        // The y of a line's first position is the top of its row; adding half the text height aims
        // at the row's middle, so a click cannot fall into a neighbouring line.
        const long pos = c.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
        return int(c.SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, pos)) + int(c.SendScintilla(SB::SCI_TEXTHEIGHT, line)) / 2;
    }
    QPoint textPoint(int line, int column)
    {
        // SCI_FINDCOLUMN turns the column into a position; the +1 puts the point just right of the
        // boundary before that character, so the click resolves to that column.
        const long pos = c.SendScintilla(SB::SCI_FINDCOLUMN, line, column);
        return {int(c.SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1, lineY(line)};
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sending to the focus widget rather than to c reaches whichever widget holds keyboard
        // focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
    void type(const QString &s) { QTest::keyClicks(QApplication::focusWidget(), s); }
    EditControl c;
};
}

TEST_F(Navigation, MarginClickFoldsAndCtrlClickFoldsEveryInnerBlock)
{
    setText(kNested);
    ASSERT_GT(c.SendScintilla(SB::SCI_GETMARGINWIDTHN, 2), 0);
    // The fold may be applied only after the event is processed, so the check polls with WaitUntil
    // rather than reading visibility at once.
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, marginPoint(0));
    ASSERT_TRUE(WaitUntil([&] { return !visible(1); }, 5000));
    EXPECT_FALSE(visible(4));
    EXPECT_TRUE(visible(5));
    EXPECT_TRUE(expanded(1)) << "a plain click leaves the inner block as it was";
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, marginPoint(0));
    ASSERT_TRUE(WaitUntil([&] { return visible(1); }, 5000));

    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::ControlModifier, marginPoint(0));
    ASSERT_TRUE(WaitUntil([&] { return !visible(1); }, 5000));
    EXPECT_FALSE(expanded(1)) << "Ctrl+click folds the inner blocks too";
    // A Ctrl+click in the text adds a caret (see the multi-caret test), so this checks that the
    // margin click does not.
    EXPECT_EQ(c.SelectionCount(), 1) << "a click in the margin adds no caret";
}

TEST_F(Navigation, FoldCommandsAndFoldedLinesRoundTrip)
{
    setText(kNested);
    // FoldAll(true) contracts every header, so FoldedLines lists all three: 0, 1 and 5.
    c.FoldAll(true);
    EXPECT_FALSE(visible(2));
    EXPECT_FALSE(visible(6));
    EXPECT_EQ(c.FoldedLines(), (QList<int>{0, 1, 5}));
    c.FoldAll(false);
    EXPECT_TRUE(visible(2) && visible(6));
    EXPECT_TRUE(c.FoldedLines().isEmpty());

    c.FoldToLevel(2); // the functions stay open, the block inside folds
    EXPECT_TRUE(visible(1));
    EXPECT_FALSE(visible(2));
    EXPECT_TRUE(visible(6));
    EXPECT_EQ(c.FoldedLines(), QList<int>{1});

    c.FoldAll(false);
    c.SetSel({2, 2, 2, 2}, false);
    c.FoldBlock(true); // the caret's block
    EXPECT_FALSE(visible(2));
    EXPECT_TRUE(visible(1));
    c.FoldBlock(true); // again: the block around it
    EXPECT_FALSE(visible(1));
    c.FoldBlock(false);
    EXPECT_TRUE(visible(1));

    // Another control with the same text folds the same blocks.
    EditControl other;
    other.resize(600, 400);
    other.SetLanguage(QStringLiteral("C"));
    other.SetText(QString::fromUtf8(kNested));
    other.SetFoldedLines({1, 5, 99});
    EXPECT_EQ(other.FoldedLines(), (QList<int>{1, 5}));
}

// Fold All and Fold to Level on a text the styling has not reached (or reached half-way) fold
// the same blocks as on a text styled to its end, without styling it.
TEST_F(Navigation, FoldingAllNeedsNoStyling)
{
    // Each unit holds text that must not open blocks, such as braces inside comments and strings,
    // a blank line inside a block, and a triple-quoted string indented less than its block; 400
    // copies make a text long enough to be styled only in part.
    struct Case { const char *language; std::string unit; };
    const Case cases[] = {
        {"C", "// a\n// b\nint f() {\n  /* x\n  } */\n  if (x) {\n    a(\"{\");\n  }\n}\n"},
        {"Python", "# c\ndef f():\n    if x:\n\n        y()\n    s = \"\"\"\n  z\n\"\"\"\n"},
    };
    for (const Case &k : cases) {
        std::string text;
        for (int i = 0; i < 400; ++i) text += k.unit;
        const QString language = QString::fromLatin1(k.language);
        // A fresh control per call, styled up to styledTo, then folded; the change in
        // SCI_GETENDSTYLED across FoldToLevel shows whether folding styled anything itself.
        auto folded = [&](long styledTo, int depth, long *endStyled) {
            EditControl e;
            e.SetLanguage(language);
            e.SetText(QString::fromStdString(text));
            e.SendScintilla(SB::SCI_COLOURISE, 0L, styledTo);
            const long before = e.SendScintilla(SB::SCI_GETENDSTYLED);
            e.FoldToLevel(depth);
            *endStyled = e.SendScintilla(SB::SCI_GETENDSTYLED) - before;
            QList<int> hidden;
            for (int n = 0; n < e.LineCount(); ++n)
                if (!e.SendScintilla(SB::SCI_GETLINEVISIBLE, n)) hidden << n;
            return std::make_pair(e.FoldedLines(), hidden);
        };
        for (int depth : {1, 2}) {
            long styled = 0;
            const auto whole = folded(-1, depth, &styled);
            ASSERT_FALSE(whole.first.isEmpty()) << k.language;
            // Text size / 2 falls on the boundary after copy 200 of the 400 units; seven bytes on
            // lands inside a unit, so styling stops mid-line.
            for (long upTo : {0L, long(text.size() / 2), long(text.size() / 2 + 7)}) {
                const auto part = folded(upTo, depth, &styled);
                EXPECT_EQ(part.first, whole.first) << k.language << " styled to " << upTo << ", depth " << depth;
                EXPECT_EQ(part.second, whole.second) << k.language << " styled to " << upTo << ", depth " << depth;
                EXPECT_EQ(styled, 0) << "folding styled the text";
            }
        }
    }
}

// Levels follow typing: a block typed in folds, and one broken up unfolds what it hid.
TEST_F(Navigation, TypingKeepsTheLevels)
{
    setText("x\n");
    // Column 1 is after "x"; typing " {" there, two Returns and "}" leaves "x {" as a block header
    // over "y;".
    c.SetSel({0, 1, 0, 1}, false);
    type(" {");
    key(Qt::Key_Return);
    type("y;");
    key(Qt::Key_Return);
    type("}");
    c.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    EXPECT_TRUE(c.SendScintilla(SB::SCI_GETFOLDLEVEL, 0L) & SB::SC_FOLDLEVELHEADERFLAG) << c.Text().toStdString();
    c.FoldAll(true);
    EXPECT_FALSE(visible(1));
    c.SetSel({0, 3, 0, 3}, false);
    // Column 3 is just after "{" in "x {", so Backspace removes the brace; recolouring then drops
    // the header flag, and the line it hid shows again.
    key(Qt::Key_Backspace); // removes "{": the first line no longer opens a block
    c.SendScintilla(SB::SCI_COLOURISE, 0L, -1L);
    EXPECT_TRUE(visible(1));
}

TEST_F(Navigation, DeleteLineAndGoToActOnFoldedBlocks)
{
    setText(kNested);
    c.FoldAll(true);
    c.SetSel({0, 0, 0, 0}, false);
    c.ExecuteCmd(160); // delete line on the folded function deletes the function
    EXPECT_EQ(c.Text(), QStringLiteral("int g() {\n  b();\n}\n"));
    c.Undo();
    c.FoldAll(true);
    c.ExecuteCmd(168, 2); // go to line 2, inside two folded blocks
    EXPECT_TRUE(visible(2));
    EXPECT_EQ(c.GetSel(true).StartLineNo, 2);

    c.FoldAll(true);
    c.SetSel({5, 0, 5, 0}, false);
    c.SelectFoldedBlocks();
    EXPECT_EQ(c.SelText(), QStringLiteral("int g() {\n  b();\n}"));
}

TEST_F(Navigation, CtrlClickAddsACaretAndOneUndoTakesTheEditBack)
{
    setText("alpha\nbeta\ngamma\n");
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, textPoint(0, 1));
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::ControlModifier, textPoint(2, 1));
    ASSERT_EQ(c.SelectionCount(), 2);
    type("X");
    EXPECT_EQ(c.Text(), QStringLiteral("aXlpha\nbeta\ngXamma\n"));
    key(Qt::Key_End);
    type(";");
    key(Qt::Key_Home);
    type("#");
    EXPECT_EQ(c.Text(), QStringLiteral("#aXlpha;\nbeta\n#gXamma;\n"));
    // Ctrl+Right moves each caret past its word, e.g. from after "#" to after "aXlpha", so "!"
    // lands before ";" on both lines.
    key(Qt::Key_Right, Qt::ControlModifier); // a word to the right on every line
    type("!");
    EXPECT_EQ(c.Text(), QStringLiteral("#aXlpha!;\nbeta\n#gXamma!;\n"));
    c.ExecuteCmd(160); // Delete Line: the line of every caret
    EXPECT_EQ(c.Text(), QStringLiteral("beta\n"));
    // Each Ctrl+Z takes back one grouped step: first the two-line Delete Line, then both carets'
    // typing together.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(c.Text(), QStringLiteral("#aXlpha!;\nbeta\n#gXamma!;\n")) << "one undo step for both lines";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(c.Text(), QStringLiteral("#aXlpha;\nbeta\n#gXamma;\n")) << "one undo step for both carets' typing";
    QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::ControlModifier, textPoint(1, 1));
    ASSERT_GE(c.SelectionCount(), 2);
    // Escape drops the extra carets and keeps one selection.
    key(Qt::Key_Escape);
    EXPECT_EQ(c.SelectionCount(), 1);
}

TEST_F(Navigation, AltDragMakesAColumnThatTypingFills)
{
    setText("one\ntwo\nsix\n");
    QTest::mousePress(c.viewport(), Qt::LeftButton, Qt::AltModifier, textPoint(0, 1));
    // The move is built by hand so it carries the held left button and Alt, which a rectangular
    // drag needs between the press and the release.
    QMouseEvent move(QEvent::MouseMove, textPoint(2, 1), c.viewport()->mapToGlobal(textPoint(2, 1)), Qt::NoButton,
                     Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(c.viewport(), &move);
    QTest::mouseRelease(c.viewport(), Qt::LeftButton, Qt::AltModifier, textPoint(2, 1));
    ASSERT_EQ(c.SelectionCount(), 3);
    type("-");
    EXPECT_EQ(c.Text(), QStringLiteral("o-ne\nt-wo\ns-ix\n"));
}

TEST_F(Navigation, CaretsAboveAndBelowOccurrencesAndPastePerLine)
{
    setText("ab\ncd\nef\ngh\n");
    c.SetSel({1, 1, 1, 1}, false);
    c.AddCaret(true);
    c.AddCaret(false);
    ASSERT_EQ(c.SelectionCount(), 3);
    QApplication::clipboard()->setText(QStringLiteral("1\n2\n3\n"));
    // The clipboard holds three lines for three carets, so each caret gets one line, in order; a
    // single piece of text goes to every caret.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.Text(), QStringLiteral("a1b\nc2d\ne3f\ngh\n"));
    QApplication::clipboard()->setText(QStringLiteral("z"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.Text(), QStringLiteral("a1zb\nc2zd\ne3zf\ngh\n")) << "other text goes to every caret";

    setText("foo bar foo\nfood foo\n");
    c.SetSel({0, 1, 0, 1}, false);
    // The first call only selects the word at the caret, "foo", so the count stays 1; each later
    // call adds the next match.
    c.SelectNextOccurrence(); // the word at the caret
    EXPECT_EQ(c.SelectionCount(), 1);
    c.SelectNextOccurrence();
    EXPECT_EQ(c.SelectionCount(), 2);
    c.SelectAllOccurrences();
    EXPECT_EQ(c.SelectionCount(), 3) << "whole words only: not \"food\"";
    type("x");
    EXPECT_EQ(c.Text(), QStringLiteral("x bar x\nfood x\n"));
}

