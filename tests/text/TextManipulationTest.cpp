/*
 * Table-driven tests for the string helpers in TextManipulation: replacing from a start position a
 * limited number of times, splitting into distinct pieces, counting ASCII words, counting
 * overlapping occurrences with a stop callback, a position-by-position similarity ratio, taking
 * text from a column, and stripping markup characters. Inputs and expectations are built from
 * UTF-8 literals through S, so the umlaut, Greek and supplementary-plane cases exercise real
 * UTF-16 content.
 */
#include "TextManipulation.h"

#include <gtest/gtest.h>

using namespace TextManipulation;

namespace {
// Converts a UTF-8 literal, which plain const char* to QString conversion could not be relied on
// to handle for non-ASCII text.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(FastReplace, Cases)
{
    // start is 1-based: "abab" from 3 replaces only the second "ab". A count of 2147483647
    // (INT_MAX) leaves the number of replacements unlimited in practice.
    struct Case {
        const char *text, *search, *repl;
        qsizetype start, count;
        bool ignoreCase;
        const char *expected;
    };
    // "aaaa" with "aa" gives "bb" because scanning resumes after each match. In "ΣΊΣΥΦΟΣ" every Σ,
    // including the final one, matches σ, since comparison uses lower-cased copies.
    const Case cases[] = {
        {"abab", "ab", "xyz", 3, 1, false, "abxyz"},       // from start 3, once
        {"xAbx", "AB", "-", 1, 2147483647, true, "x-x"},   // ignoring case
        {"xAbx", "AB", "-", 1, 2147483647, false, "xAbx"}, // case-sensitive: no match
        {"aaaa", "aa", "b", 1, 2147483647, false, "bb"},   // matches do not overlap
        {"a.b.c.d", ".", "--", 1, 2, false, "a--b--c.d"},  // at most count, longer
        {"a..b..c", "..", ",", 1, 2147483647, false, "a,b,c"}, // shorter
        {"abcabc", "abc", "xyz", 2, 2147483647, false, "abcxyz"}, // same length, in place
        {"abc", "", "x", 1, 2147483647, false, "abc"},     // empty search
        {"abc", "c", "x", 4, 2147483647, false, "abc"},    // start past the end
        {"abc", "a", "x", 0, 2147483647, false, "xbc"},    // start below 1 counts as 1
        {"abc", "a", "x", 1, 0, false, "abc"},             // count 0
        {"Ärger ärger", "ä", "ae", 1, 2147483647, true, "aerger aerger"},
        {"abc", "abcd", "x", 1, 2147483647, false, "abc"},
        // Lower-cased copies, not case folding: the long s and the micro sign match only
        // themselves and their own lower case.
        {"SOS", "ſ", "x", 1, 2147483647, true, "SOS"},
        {"ſoſ", "S", "x", 1, 2147483647, true, "ſoſ"},
        {"ſoſ", "ſ", "x", 1, 2147483647, true, "xox"},
        {"1 ΜΜ", "µ", "u", 1, 2147483647, true, "1 ΜΜ"},
        {"1 µm", "Μ", "u", 1, 2147483647, true, "1 µm"},
        {"ΣΊΣΥΦΟΣ", "σ", "s", 1, 2147483647, true, "sΊsΥΦΟs"},
        {"𐐀𐐨", "𐐨", "d", 1, 2147483647, true, "dd"}, // outside the basic plane
        // "İ" lowers to "i", one letter for one, as the script language's LCase has it
        {"İstanbul istanbul", "ISTANBUL", "x", 1, 2147483647, true, "x x"},
        {"İstanbul istanbul", "İ", "I", 1, 2147483647, true, "Istanbul Istanbul"},
        {"İstanbul", "i", "I", 1, 2147483647, false, "İstanbul"},
    };
    // On failure the message names the text and search term of the case.
    for (const Case &c : cases)
        EXPECT_EQ(FastReplace(S(c.text), S(c.search), S(c.repl), c.start, c.count, c.ignoreCase),
                  S(c.expected))
            << c.text << " / " << c.search;
}

TEST(DistinctPieces, Cases)
{
    struct Case { const char *text, *sep; QStringList pieces; };
    // Each separator ends a piece, so in "a  b" the second space starts the next piece " b".
    // Duplicates are compared exactly, so "Ab" and "ab" both stay.
    const Case cases[] = {
        {"a b a c b", " ", {"a", "b", "c"}},
        {"a  b", " ", {"a", " b"}},          // the second separator leads the next piece
        {"a b ", " ", {"a", "b"}},           // trailing separator
        {" a", " ", {" a"}},                 // a piece is never empty
        {"", " ", {}},
        {"one", " ", {"one"}},
        {"x::y::x", "::", {"x", "y"}},
        {"foobar bar", " ", {"foobar", "bar"}}, // found inside an earlier piece: still new
        {"Ab ab", " ", {"Ab", "ab"}},        // case-sensitive
    };
    for (const Case &c : cases)
        EXPECT_EQ(DistinctPieces(S(c.text), S(c.sep)), c.pieces) << c.text;
}

TEST(CountWords, OnlyAsciiLettersMakeWords)
{
    struct Case { const char *text; const char *count; };
    // Counts come back as strings. Non-ASCII letters split words: "Größe ist 3x so" gives Gr, e,
    // ist, x, so, which is 5.
    const Case cases[] = {
        {"Größe ist 3x so", "5"}, {"Straße", "2"}, {"Hallo Welt", "2"}, {"", "0"},
        {"123 456", "0"}, {"a1b2c", "3"}, {"  word\r\nnext\t", "2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CountWords(S(c.text)), S(c.count)) << c.text;
}

TEST(CountOccurrences, OverlappingAndCase)
{
    // Matches may overlap, unlike FastReplace: "aaaa" holds "aa" three times. A third argument of
    // 1 matches case and 0 ignores it; with 2, "ÄÖ" and "äö" both match.
    EXPECT_EQ(CountOccurrences(u"aaa", u"aa", 1), 2);
    EXPECT_EQ(CountOccurrences(u"aaaa", u"aa", 1), 3);
    EXPECT_EQ(CountOccurrences(u"Aa aA", u"aa", 1), 0);
    EXPECT_EQ(CountOccurrences(u"Aa aA", u"aa", 0), 2);
    EXPECT_EQ(CountOccurrences(S("ÄÖ äö"), S("äö"), 2), 2);
    EXPECT_EQ(CountOccurrences(u"abc", u"", 1), 0);
    EXPECT_EQ(CountOccurrences(u"ab", u"abc", 1), 0);
    EXPECT_EQ(CountOccurrences(u"x\nx\n", u"\n", 1), 2);
}

TEST(CountOccurrences, CountsPastSixteenBitsAndCanStop)
{
    const QString text(100000, u'a');
    // 100000 is above 65535, so a 16-bit counter would fail here.
    EXPECT_EQ(CountOccurrences(text, u"a", 1), 100000);

    // 3<<20 is 3,145,728 characters. The callback returns false on its second call, so counting
    // stops part way and n lies strictly between 0 and the size.
    const QString big(3 << 20, u'a');
    int calls = 0;
    const qint64 n = CountOccurrences(big, u"a", 1, [&] { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_LT(n, big.size());
    EXPECT_GT(n, 0);
}

TEST(SimilarityRatio, Cases)
{
    // Characters are compared at equal positions, ignoring case, and divided by the longer length:
    // "abc" against "ABD" gives 2/3, "ab" against "abcd" gives 2/4, and "xabc" against "abc" gives
    // 0 because every position is shifted.
    EXPECT_FLOAT_EQ(SimilarityRatio(u"abc", u"ABD"), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(SimilarityRatio(u"", u""), 1.0f);
    EXPECT_FLOAT_EQ(SimilarityRatio(u"Hello", u"hELLO"), 1.0f);
    EXPECT_FLOAT_EQ(SimilarityRatio(u"ab", u"abcd"), 0.5f);
    EXPECT_FLOAT_EQ(SimilarityRatio(u"abc", u""), 0.0f);
    EXPECT_FLOAT_EQ(SimilarityRatio(u"xabc", u"abc"), 0.0f); // positions, not alignment
    const QString longA(40000, u'a');
    QString longB = longA;
    longB[39999] = u'b';
    EXPECT_FLOAT_EQ(SimilarityRatio(longA, longB), 39999.0f / 40000.0f);
}

TEST(TextFromColumn, RestOfLine)
{
    // The first 4 characters are skipped, so "abcd" leaves nothing and "abcde" leaves "e".
    EXPECT_EQ(TextFromColumn(u"abcdefgh", 4), u"efgh");
    EXPECT_EQ(TextFromColumn(u"abc", 4), u"");
    EXPECT_EQ(TextFromColumn(u"abcd", 4), u"");
    EXPECT_EQ(TextFromColumn(u"abcde", 4), u"e");
    EXPECT_EQ(TextFromColumn(u"abc", 0), u"abc");
    EXPECT_EQ(TextFromColumn(u"", 0), u"");
}

TEST(StripTagChars, RemovesMarkupCharsAndOuterSpaces)
{
    // Angle brackets go wherever they stand and the outer spaces are trimmed. The tab before
    // "bold" goes too, while newlines at the ends stay, as the third case shows.
    EXPECT_EQ(StripTagChars(u"  <b>\tbold</b>  "), u"bbold/b");
    EXPECT_EQ(StripTagChars(u"<> a b <>"), u"a b");
    EXPECT_EQ(StripTagChars(u"\n x \n"), u"\n x \n"); // only spaces are trimmed
    EXPECT_EQ(StripTagChars(u""), u"");
}
