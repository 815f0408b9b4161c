/*
 * Checks the word, character and line counts of text, and how file times and access dates are
 * written.
 */
#include "DocumentStatistics.h"

#include <QTimeZone>
#include <gtest/gtest.h>

TEST(TextStatistics, WordsCharactersLines)
{
    struct Case { const char *text; qint64 words, characters, lines; };
    const Case cases[] = {
        {"Hallo Welt", 2, 10, 1},
        {"Hallo Welt\r\n", 2, 12, 2},
        {"Hallo Welt\n", 2, 12, 2},   // any line break counts as two characters
        {"a\rb\n\nc", 3, 9, 4},
        {"Straße", 2, 6, 1},
        {"", 0, 0, 1},
        {"😀 x", 1, 3, 1},            // a surrogate pair is one character
    };
    for (const Case &c : cases) {
        const TextStatistics s = CountTextStatistics(QString::fromUtf8(c.text));
        EXPECT_EQ(s.words, c.words) << c.text;
        EXPECT_EQ(s.characters, c.characters) << c.text;
        EXPECT_EQ(s.lines, c.lines) << c.text;
    }
}

TEST(FileDates, UtcTimeAndShortDate)
{
    EXPECT_EQ(FileTimeText(QDateTime(QDate(2004, 3, 5), QTime(7, 8, 9), QTimeZone::utc())),
              u"05.03.2004 07:08:09");
    // 01:00 at UTC+2 is 23:00 UTC on the day before, so the text is always shown in UTC.
    EXPECT_EQ(FileTimeText(QDateTime(QDate(2004, 3, 5), QTime(1, 0, 0), QTimeZone(7200))),
              u"04.03.2004 23:00:00");
    // The short date has no leading zeros on day or month.
    EXPECT_EQ(AccessDateText(QDate(2004, 3, 5)), u"5.3.2004");
    EXPECT_EQ(AccessDateText(QDate(2004, 11, 25)), u"25.11.2004");
}
