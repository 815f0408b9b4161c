/*
 * Tests Wildcard::Matches against a table of patterns. `*` matches any run of characters,
 * including an empty one, and `?` matches exactly one character. `#` matches one digit, and
 * `[...]` matches a set with ranges, negated by a leading `!`. Matching is case-sensitive and must
 * cover the whole name. A second test checks that a pattern with many stars fails quickly on a
 * long near-match.
 */
#include "Wildcard.h"

#include <gtest/gtest.h>

TEST(Wildcard, PatternTable)
{
    const struct {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.txt", "readme.txt", true},
        {"*.txt", "README.TXT", false}, // case-sensitive
        {"*.txt", "notes.doc", false},
        {"*.txt", "a.txt.bak", false},
        {"*.*", "Makefile", false},
        {"*.*", "a.b", true},
        {"*", "", true},
        {"*", "anything at all", true},
        {"", "", true},
        {"", "x", false},
        {"?", "a", true},
        {"?", "", false},
        {"?", "ab", false},
        {"file?.c", "file1.c", true},
        {"file#.c", "file7.c", true},
        {"file#.c", "fileX.c", false},
        {"##", "42", true},
        {"##", "4a", false},
        {"[abc]*", "banana", true},
        {"[abc]*", "dog", false},
        {"[a-f]x", "ex", true},
        {"[a-f]x", "gx", false},
        {"[!a-f]x", "gx", true},
        {"[!a-f]x", "ax", false},
        {"[!0-9]*", "9lives", false},
        {"[A-Z]*", "Zeta", true},
        {"[A-Z]*", "zeta", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*a*a*a*", "banana", true},
        {"*a*a*a*a*", "banana", false},
        {"[", "[", true},          // an unclosed bracket is an ordinary character
        {"[ab", "[ab", true},
        {"[]", "x", false},
        {"Grö?e.txt", "Größe.txt", true},
        {"name with space*", "name with space.txt", true},
    };
    // Each failure prints both strings, so the failing row can be found without counting rows in
    // the table.
    for (const auto &c : cases)
        EXPECT_EQ(Wildcard(QString::fromUtf8(c.pattern)).Matches(QString::fromUtf8(c.name)), c.match)
            << c.pattern << " vs " << c.name;
}

// Many stars against a long name that almost matches: the matcher stays linear, not exponential.
TEST(Wildcard, ManyStarsDoNotBackTrackExponentially)
{
    // The name has 5000 'a' and no 'b'. A matcher that tried every way of splitting the name among
    // the ten stars would never finish.
    const QString name = QString(5000, QLatin1Char('a'));
    Wildcard w(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_FALSE(w.Matches(name));
}
