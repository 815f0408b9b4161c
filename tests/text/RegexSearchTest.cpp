/*
 * Checks RegexSearch. Matches stay within one line whatever the line ending. The tests cover
 * forward and backward search, finding all matches, case-insensitive and whole-word modes, group
 * substitution, broken patterns, and speed on very long lines and on patterns that backtrack
 * without end. The last test checks CheckedGotoText, which replaces numbers outside the allowed
 * range.
 */
#include "FindHelpers.h"
#include "RegexSearch.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
QString found(RegexSearch::Match m, const QString &text)
{
    return m.found() ? text.mid(m.start, m.length) : QStringLiteral("<none>");
}
} // namespace

TEST(RegexSearch, MatchesStayInsideOneLine)
{
    // The text uses all three line endings: CRLF, LF and a lone CR.
    const QString text = QStringLiteral("ab\r\ncd\nef\rgh");
    const struct { const char *pattern; qsizetype from; const char *expected; } cases[] = {
        {"b\\s+c", 0, "<none>"}, // no match across a line end
        {"^c", 0, "c"},
        {"^\\w", 3, "c"},
        {"b$", 0, "b"},
        {"[^x]+", 2, "cd"},
        {"^g", 0, "g"},   // a lone CR ends a line too
        {"f$", 0, "f"},
        {"", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        RegexSearch re(QString::fromLatin1(c.pattern), true, false);
        ASSERT_TRUE(re.isValid());
        EXPECT_EQ(found(re.next(text, c.from, text.size()), text), QString::fromLatin1(c.expected));
    }
}

TEST(RegexSearch, NextPreviousAllAndWholeWords)
{
    const QString text = QStringLiteral("cat scatter cat\nCat cat");
    RegexSearch re(QStringLiteral("cat"), false, true);
    // The search starts at 1 and skips "scatter" because whole words are on, so it finds 12.
    EXPECT_EQ(re.next(text, 1, text.size()).start, 12);
    EXPECT_EQ(re.previous(text, 12).start, 0);
    EXPECT_EQ(re.previous(text, text.size()).start, 20);
    EXPECT_FALSE(re.previous(text, 0).found());
    QList<qsizetype> starts;
    for (const auto &m : re.all(text, 0, text.size()))
        starts << m.start;
    // "Cat" at 16 matches because case is ignored.
    EXPECT_EQ(starts, (QList<qsizetype>{0, 12, 16, 20}));
    // A match must end inside the range.
    EXPECT_FALSE(RegexSearch(QStringLiteral("cat"), true, false).next(text, 13, 14).found());
    // Empty matches step on.
    EXPECT_EQ(RegexSearch(QStringLiteral("x*"), true, false).all(u"ab", 0, 2).size(), 3);
}

TEST(RegexSearch, SubstituteTakesGroupsAndEscapes)
{
    RegexSearch re(QStringLiteral("(\\w+)@(\\w+)"), true, false);
    const auto m = re.next(u"mail anna@host now", 0, 18);
    ASSERT_TRUE(m.found());
    EXPECT_EQ(RegexSearch::Substitute(u"\\2:\\1 [\\0] \\\\ \\t\\9$1", m), "host:anna [anna@host] \\ \t$1");
}

TEST(RegexSearch, LongLinesAndRunawayPatternsEndQuickly)
{
    // std::regex recurses once per character and overflows the stack on lines like these.
    const QString longLine = QString(1000000, QLatin1Char('a'));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(RegexSearch(QStringLiteral("a*c"), true, false).next(longLine, 0, longLine.size()).found());
    EXPECT_EQ(RegexSearch(QStringLiteral("a+$"), true, false).next(longLine, 0, longLine.size()).length, 1000000);
    // Too deep for the engine's limits on this line: no match there, but no crash either.
    RegexSearch(QStringLiteral("(a|b)*$"), true, false).next(longLine, 0, longLine.size());
    EXPECT_LT(t.elapsed(), 10000);

    // Many matches on one long line: each line is walked once.
    t.restart();
    EXPECT_EQ(RegexSearch(QStringLiteral("a"), true, false).all(QStringView(longLine).first(500000), 0, 500000).size(),
              500000);
    EXPECT_LT(t.elapsed(), 10000);

    // Exponential backtracking on many lines: the time limit stops the search.
    QString lines;
    for (int i = 0; i < 2000; ++i)
        lines += QString(30, QLatin1Char('a')) + QStringLiteral("!\n");
    t.restart();
    // The 500 ms deadline is the time limit that stops the search.
    RegexSearch runaway(QStringLiteral("^(a+)+$"), true, false, QDeadlineTimer(500));
    EXPECT_FALSE(runaway.next(lines, 0, lines.size()).found());
    EXPECT_TRUE(runaway.timedOut());
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(RegexSearch, BrokenPatternsSayWhy)
{
    for (const char *p : {"(", "a[b", "x{2,1}", "*a", "\\"}) {
        RegexSearch re(QString::fromLatin1(p), true, false);
        EXPECT_FALSE(re.isValid()) << p;
        EXPECT_FALSE(re.errorString().isEmpty());
        EXPECT_FALSE(re.next(u"abc", 0, 3).found());
    }
}

TEST(CheckedGotoText, KeepsTheBoxValid)
{
    const struct { const char *text; GotoWhat what; const char *expected; } cases[] = {
        {"3", GotoWhat::Line, "3"},       {"10", GotoWhat::Line, "10"},  {"11", GotoWhat::Line, "4"},
        {"0", GotoWhat::Line, "4"},       {"-1", GotoWhat::Line, "4"},   {"x", GotoWhat::Line, "4"},
        {"", GotoWhat::Line, "4"},        {"0", GotoWhat::Column, "1"},  {"abc", GotoWhat::Column, "1"},
        {"99999", GotoWhat::Column, "99999"}, {"zz", GotoWhat::Character, "zz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckedGotoText(QString::fromLatin1(c.text), c.what, 10, 4), QString::fromLatin1(c.expected))
            << c.text;
}
