// Line and block commands on the document window, reached through the Edit menu.
#include "CommandWindow.h"

#include <QClipboard>

namespace {
struct Case
{
    const char *name;
    const char *language;
    const char *action;
    QString before;
    SelRange sel;
    QString after;
};
} // namespace

TEST_F(CommandWindowTest, LineCommandsFromTheEditMenu)
{
    const Case cases[] = {
        // The first line token at column 0 of every line, also before indentation, on an
        // empty line and on a last line the selection reaches only at column 0.
        {"comment", "TestC", "mnuProgComment", "a\n    b\n\nc\nd", {0, 1, 3, 0}, "//a\n//    b\n//\n//c\nd"},
        {"uncomment", "TestC", "mnuProgUncomment", "//a\n //b\n#c\n//d", {0, 0, 3, 1}, "a\n //b\n#c\nd"},
        {"uncomment is case-sensitive", "TestBasic", "mnuProgUncomment", "REM x\nrem y", {0, 0, 1, 2}, " x\nrem y"},
        {"no language: nothing", "", "mnuProgComment", "a\nb", {0, 0, 1, 1}, "a\nb"},
        {"block comment of the lines", "TestBlock", "mnuProgComment", "one\ntwo\nthree", {0, 0, 1, 1}, "<!--one\ntwo-->\nthree"},
        {"block uncomment", "TestBlock", "mnuProgUncomment", "<!--x-->y", {0, 0, 0, 8}, "xy"},
        {"block uncomment without end token", "TestBlock", "mnuProgUncomment", "<!--x->y", {0, 0, 0, 7}, "<!--x->y"},
        {"block uncomment shorter than both tokens", "TestBlock", "mnuProgUncomment", "<!-->", {0, 0, 0, 5}, "<!-->"},
        {"sort ignores case, keeps duplicates", "", "mnuEditSortLines", "b\nB\na\nb\nz", {0, 0, 3, 1}, "a\nb\nB\nb\nz"},
        {"trailing spaces go, tabs stay", "", "mnuEditWhitespaceRemoveBlankSpace", "x  \ny\t\nz ", {0, 0, 1, 0}, "x\ny\t\nz "},
        {"trailing spaces of the caret's line", "", "mnuEditWhitespaceRemoveBlankSpace", "a \nb  ", {1, 1, 1, 1}, "a \nb"},
        {"rest of previous line", "", "mnuEditInsertRestOfPrevLine", "abcdefgh\nwxyz", {1, 4, 1, 4}, "abcdefgh\nwxyzefgh"},
        {"previous line too short", "", "mnuEditInsertRestOfPrevLine", "abc\nwxyz", {1, 4, 1, 4}, "abc\nwxyz"},
        {"first line: the selection goes", "", "mnuEditInsertRestOfPrevLine", "abcd", {0, 1, 0, 3}, "ad"},
        {"upper case of the word at the caret", "", "mnuUCase", "one two", {0, 5, 0, 5}, "one TWO"},
        {"upper case of the selection", "", "mnuUCase", "one two", {0, 1, 0, 5}, "oNE Two"},
        {"lower case of the word at the caret", "", "mnuLCase", "ONE TWO", {0, 1, 0, 1}, "one TWO"},
        {"quote the word at the caret", "", "mnuEditQuote", "say hello now", {0, 6, 0, 6}, "say \"hello\" now"},
        {"quote the selection", "", "mnuEditQuote", "say hello now", {0, 0, 0, 3}, "\"say\" hello now"},
        {"delete the selection", "", "mnuEditDelete", "abcdef", {0, 1, 0, 4}, "aef"},
        {"indent", "", "mnuEditWhitespaceIndentBlock", "a\nb", {0, 0, 1, 1}, "\ta\n\tb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doc->SetLanguage(QLatin1String(c.language));
        setText(c.before);
        select(c.sel.StartLineNo, c.sel.StartColNo, c.sel.EndLineNo, c.sel.EndColNo);
        trigger(c.action);
        EXPECT_EQ(text(), c.after);
        // Every command is one undo step.
        if (c.before != c.after) {
            doc->Undo();
            EXPECT_EQ(text(), c.before);
        }
    }
}

TEST_F(CommandWindowTest, CommentSelectsTheWholeLinesAndKeepsCrLf)
{
    doc = w->docs().OpenNewFile(file("crlf.c", "int a;\r\n  b();\r\nc\r\n"));
    ASSERT_NE(doc, nullptr);
    doc->SetLanguage("TestC");
    select(0, 2, 2, 1);
    trigger("mnuProgComment");
    EXPECT_EQ(text(), "//int a;\r\n//  b();\r\n//c\r\n");
    EXPECT_EQ(selected(), "//int a;\r\n//  b();\r\n//c");
    trigger("mnuProgUncomment");
    EXPECT_EQ(text(), "int a;\r\n  b();\r\nc\r\n");
    trigger("mnuEditSortLines");
    EXPECT_EQ(text(), "  b();\r\nc\r\nint a;\r\n");
}

// Toggle comment uncomments when every selected line is commented, else comments; a language
// with block comments only wraps and unwraps the selection.
TEST_F(CommandWindowTest, ToggleCommentCommentsOrUncommentsTheSelectedLines)
{
    const struct { const char *language; const char *text; int l1, c1, l2, c2; const char *toggled; } cases[] = {
        {"TestC", "a\n  b\nc\n", 0, 0, 1, 1, "//a\n//  b\nc\n"},
        {"TestC", "//a\n//  b\nc\n", 0, 1, 1, 1, "a\n  b\nc\n"},
        {"TestC", "//a\nb\n", 0, 0, 1, 1, "////a\n//b\n"},          // one plain line: comment all
        {"TestC", "//a\n\n//b\n", 0, 0, 2, 1, "a\n\nb\n"},         // blank lines do not count
        {"TestBlock", "x <b> y", 0, 2, 0, 5, "x <!--<b> y-->"},     // on to the line's end
        {"TestBlock", "x <!--<b> y--> z", 0, 2, 0, 14, "x <b> y z"},
        {"", "a\n", 0, 0, 0, 1, "a\n"},                               // plain text has no comments
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        doc->SetLanguage(c.language);
        setText(c.text);
        select(c.l1, c.c1, c.l2, c.c2);
        trigger("mnuProgToggleComment");
        EXPECT_EQ(text(), c.toggled);
    }
}

TEST_F(CommandWindowTest, SortingTheWholeTextKeepsTheFinalLineEndInPlace)
{
    // Select All ends after the last line end, on the empty rest that is no line.
    doc = w->docs().OpenNewFile(file("names.txt", "pear\r\napple\r\nfig\r\n"));
    ASSERT_NE(doc, nullptr);
    doc->txtText->selectAll();
    trigger("mnuEditSortLines");
    EXPECT_EQ(text(), "apple\r\nfig\r\npear\r\n");
}

TEST_F(CommandWindowTest, AddTextToLinesAsksTwiceAndTakesACancelAsEmpty)
{
    setText("one\ntwo\nthree");
    select(0, 1, 1, 1);
    prompts.inputAnswers = {QStringLiteral("<li>"), QStringLiteral("</li>")};
    trigger("mnuEditAddToLine");
    EXPECT_EQ(text(), "<li>one</li>\n<li>two</li>\nthree");
    ASSERT_GE(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, ResString(290));
    EXPECT_EQ(prompts.messages[1].text, ResString(291));

    select(2, 0, 2, 0);
    prompts.inputAnswers = {QString(), QStringLiteral(";")}; // the first prompt cancelled
    trigger("mnuEditAddToLine");
    EXPECT_EQ(text(), "<li>one</li>\n<li>two</li>\nthree;");
}

TEST_F(CommandWindowTest, AppendToClipboardAddsTheSelectionWithoutSeparator)
{
    QApplication::clipboard()->setText(QStringLiteral("A"));
    setText("xBy");
    select(0, 1, 0, 2);
    trigger("mnuEditAppendToCB");
    EXPECT_EQ(QApplication::clipboard()->text(), "AB");
}

TEST_F(CommandWindowTest, EncodeAndDecodeTheWholeText)
{
    setText("AB");
    prompts.inputAnswers = {QStringLiteral("A")};
    trigger("Encode");
    EXPECT_EQ(text(), QString::fromUtf16(u"\u201A\u0192")); // codes 130 and 131 of Windows-1252
    prompts.inputAnswers = {QStringLiteral("A")};
    trigger("Decode");
    EXPECT_EQ(text(), "AB");

    // An empty key or a cancelled prompt leaves the document untouched.
    doc->SetChanged(false);
    prompts.inputAnswers = {QStringLiteral(""), QString()};
    trigger("Encode");
    trigger("Decode");
    EXPECT_EQ(text(), "AB");
    EXPECT_FALSE(doc->Changed());

    // Every code of Windows-1252 survives encoding and decoding through the control, also
    // the ones that encode to control characters, NUL and lone line breaks.
    QString all;
    for (int code = 0; code < 256; ++code)
        all += QString::fromLatin1(QByteArray(1, char(code)), 1);
    all.replace(QChar(0x80), QChar(0x20AC)); // what Windows-1252 puts at 128 and the like
    doc->txtText->SetText(all);
    const QString stored = text();
    prompts.inputAnswers = {QStringLiteral("k\u00FF!"), QStringLiteral("k\u00FF!")};
    trigger("Encode");
    EXPECT_NE(text(), stored);
    trigger("Decode");
    EXPECT_EQ(text(), stored);
}
