/*
 * Checks the date and time rows offered for insertion against one fixed moment, the token pattern
 * formatter, the time text and the table of special characters.
 */
#include "InsertionText.h"

#include <gtest/gtest.h>

namespace {
// The hour and minute are below 10, so the tests can show whether leading zeros appear.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(9, 5, 7)); // a Sunday
QString S(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(DateTimeRows, GermanLocale)
{
    const QStringList expected = {
        "13.12.2026", "13. Dez. 2026", "13. Dezember 2026", "So., Dezember 2026",
        "Sonntag, 13. Dezember 2026", "Dezember 2026", "Sonntag", "13. Dez. '26",
        "09:05", "09:05:07", "09.05", "09 Uhr 05", "09 Uhr und 05 Minuten"};
    // Thirteen rows in a fixed order, with day and month names taken from the locale.
    EXPECT_EQ(DateTimeRows(kWhen, QLocale(QLocale::German, QLocale::Germany)), expected);
}

TEST(DateTimeRows, NamesFollowTheLocale)
{
    const QStringList rows = DateTimeRows(kWhen, QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[1], u"13. Dec. 2026");
    EXPECT_EQ(rows[4], u"Sunday, 13. December 2026");
    // Row 11 keeps the German word "Uhr" even with an English locale.
    EXPECT_EQ(rows[11], u"09 Uhr 05");
}

TEST(FormatDatePattern, Tokens)
{
    const QLocale c = QLocale::c();
    struct Case { const char16_t *pattern, *text; };
    const Case cases[] = {
        {u"d.m.yy", u"13.12.26"}, {u"DD.MM.YYYY", u"13.12.2026"}, {u"h:mm:ss", u"9:05:07"},
        {u"hh:nn", u"09:05"}, {u"mm:ss", u"12:07"}, // mm not after an hour is the month
        {u"h m", u"9 5"}, {u"Uhr", u"U9r"}, {u"", u""}, {u"[x]", u"[x]"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(FormatDatePattern(kWhen, k.pattern, c), QStringView(k.text))
            << QStringView(k.pattern).toString().toStdString();
}

TEST(TimeText, HourWithoutLeadingZero)
{
    EXPECT_EQ(TimeText(kWhen), u"9:05:07");
    EXPECT_EQ(TimeText(QDateTime(QDate(2026, 1, 1), QTime(14, 0, 0))), u"14:00:00");
}

TEST(SpecialCharacters, Codes160To255)
{
    const QStringList chars = SpecialCharacters();
    // Codes 160 to 255 inclusive make 96 characters.
    ASSERT_EQ(chars.size(), 96);
    EXPECT_EQ(chars.first(), QString(QChar(0xA0)));
    EXPECT_EQ(chars[4], S("¤"));
    EXPECT_EQ(chars.last(), S("ÿ"));
}
