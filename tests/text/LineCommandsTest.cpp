/*
 * Checks the line tools on plain strings: line and block comments, the check for commented lines,
 * sorting by locale without regard to case, trimming trailing spaces, wrapping each line, case
 * changes and quoting, tab and space conversion, and indenting. Lines go in as a list and come
 * back joined with "\n".
 */
#include "LineCommands.h"

#include <gtest/gtest.h>

using namespace TextManipulation;

TEST(Comment, LineTokenAtColumnZeroOfEveryLine)
{
    // Only the text before the first line break is used as the token.
    const QString token = FirstToken(u"//\n#");
    EXPECT_EQ(token, u"//");
    // Empty lines get the token too, and indentation stays after it.
    EXPECT_EQ(CommentLines({"int a;", "    b();", ""}, token), u"//int a;\n//    b();\n//");
    EXPECT_EQ(FirstToken(u""), u"");
}

TEST(Uncomment, OnlyExactTokenAtColumnZero)
{
    // The token is removed only when it matches exactly, with the same case, at column 0, and only
    // one copy is removed.
    EXPECT_EQ(UncommentLines({"//a", " //b", "REM c", "rem d", "////e"}, u"//"),
              u"a\n //b\nREM c\nrem d\n//e");
    EXPECT_EQ(UncommentLines({"REM c", "rem d"}, u"REM"), u" c\nrem d");
    EXPECT_EQ(UncommentLines({"x"}, u""), u"x");
    // Comment then uncomment gives the lines back.
    const QStringList lines{"  a", "", "b  "};
    EXPECT_EQ(UncommentLines(CommentLines(lines, u"#").split(u'\n'), u"#"), lines.join(u'\n'));
}

TEST(Comment, LinesCountAsCommentedWhenEveryLineWithTextBeginsWithTheToken)
{
    EXPECT_TRUE(TextManipulation::LinesCommented({"//a", "//  b"}, u"//"));
    // Empty lines and lines of only spaces are skipped when checking.
    EXPECT_TRUE(TextManipulation::LinesCommented({"//a", "", "  ", "//b"}, u"//"));
    EXPECT_FALSE(TextManipulation::LinesCommented({"//a", "  //b"}, u"//")); // not at column 0
    // When no line has text, the lines do not count as commented.
    EXPECT_FALSE(TextManipulation::LinesCommented({"", "  "}, u"//"));
    EXPECT_FALSE(TextManipulation::LinesCommented({"//a"}, u""));
}

TEST(BlockComment, WrapAndUnwrap)
{
    EXPECT_EQ(CommentBlock(u"x = 1;", u"/*", u"*/"), u"/*x = 1;*/");
    struct Case { const char16_t *sel, *expected; };
    const Case cases[] = {
        {u"/*x*/", u"x"}, {u"/**/", u""}, {u"/*x", u"/*x"}, {u"x*/", u"x*/"},
        {u"/*/", u"/*/"}, // shorter than both tokens together
        {u" /*x*/", u" /*x*/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UncommentBlock(c.sel, u"/*", u"*/"), QStringView(c.expected));
    EXPECT_EQ(UncommentBlock(u"<!--a-->", u"<!--", u"-->"), u"a");
}

TEST(SortLines, CaseInsensitiveStableAndKeepsDuplicates)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // The sort is stable: "b" stays before "B" because that is their order in the input.
    EXPECT_EQ(SortLines(u"b\nB\na", en), u"a\nb\nB");
    EXPECT_EQ(SortLines(u"B\nb\na", en), u"a\nB\nb");
    EXPECT_EQ(SortLines(u"pear\napple\npear", en), u"apple\npear\npear");
    EXPECT_EQ(SortLines(u"b\r\na\r\nc", en), u"a\nb\nc"); // CR goes with the line break
    EXPECT_EQ(SortLines(u"single", en), u"single");
    EXPECT_EQ(SortLines(u"", en), u"");
    // An empty line sorts before any text.
    EXPECT_EQ(SortLines(u"b\n\na", en), u"\na\nb");
    // The final line end is not followed by a line: it stays at the end.
    EXPECT_EQ(SortLines(u"b\na\n", en), u"a\nb\n");
    EXPECT_EQ(SortLines(u"b\r\na\r\n", en), u"a\nb\n");
    EXPECT_EQ(SortLines(u"b\n\na\n", en), u"\na\nb\n");
    EXPECT_EQ(SortLines(u"\n", en), u"\n");
    EXPECT_EQ(SortLines(u"b\na\n\n", en), u"\na\nb\n"); // a real empty line still sorts
}

TEST(SortLines, IgnoresCaseAlsoInTheCLocale)
{
    const QLocale c(QLocale::C);
    EXPECT_EQ(SortLines(u"b\nB\na\nZ", c), u"a\nb\nB\nZ");
}

TEST(SortLines, LocaleAware)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(SortLines(QString::fromUtf8("Zebra\nÄpfel\nabc"), de),
              QString::fromUtf8("abc\nÄpfel\nZebra"));
}

TEST(StripBlankFromLineEnd, OnlySpaces)
{
    EXPECT_EQ(StripBlankFromLineEnd({"x  ", "y\t", "  ", "z \t "}), u"x\ny\t\n\nz \t");
}

TEST(AddToLine, BeforeAndAfterEveryLine)
{
    EXPECT_EQ(AddToLine({"a", "", "c"}, u"<li>", u"</li>"), u"<li>a</li>\n<li></li>\n<li>c</li>");
    EXPECT_EQ(AddToLine({"a"}, u"", u""), u"a");
}

TEST(CaseAndQuote, Basics)
{
    EXPECT_EQ(UpperCase(QString::fromUtf8("größe")), QString::fromUtf8("GRÖSSE"));
    EXPECT_EQ(LowerCase(QString::fromUtf8("ÄBC")), QString::fromUtf8("äbc"));
    EXPECT_EQ(Quote(u"word"), u"\"word\"");
    EXPECT_EQ(Quote(u""), u"\"\"");
}

TEST(Whitespace, TabsToSpacesByColumn)
{
    // A tab moves to the next column that is a multiple of 4. " ab" ends at column 3, so the tab
    // becomes one space.
    EXPECT_EQ(TabsToSpaces(u"\tx\n ab\tc", 4), u"    x\n ab c");
    EXPECT_EQ(TabsToSpaces(u"a\tb", 4, 2), u"a b");
    // Even a width of 0 turns a tab into one space.
    EXPECT_EQ(TabsToSpaces(u"\t", 0), u" ");
}

TEST(Whitespace, SpacesToTabsInIndentation)
{
    // Eight leading spaces become two tabs. Six become one tab plus two spaces. Spaces after the
    // text stay as they are.
    EXPECT_EQ(SpacesToTabs(u"        x  y\n      z\r\n\t  w", 4), u"\t\tx  y\n\t  z\r\n\t  w");
    EXPECT_EQ(SpacesToTabs(u"", 4), u"");
}

TEST(Whitespace, IndentAndOutdent)
{
    // Empty lines stay empty when indented.
    EXPECT_EQ(IndentLines({"a", "", "  b"}, 4, 4, false), u"    a\n\n      b");
    EXPECT_EQ(IndentLines({"\ta"}, 4, 4, true), u"\t\ta");
    // Outdent removes up to 4 spaces, or one tab, from each line.
    EXPECT_EQ(OutdentLines({"      a", "  b", "c", "\tx"}, 4, 4, false), u"  a\nb\nc\nx");
    EXPECT_EQ(OutdentLines({"\t\ta"}, 4, 4, true), u"\ta");
}
