/*
 * Formats dates and times with a small pattern language of letter runs: d for day, m for month or
 * minute, y for year, h for hour, n for minute and s for second. Letter case in the pattern is
 * ignored. FormatDatePattern is the single formatter. DateTimeRows and TimeText feed it fixed
 * patterns, and DateTimeRows adds resource words for the spoken-style time rows. SpecialCharacters
 * lists code points 160 to 255 as Cp1252Char maps them.
 */
#include "InsertionText.h"

#include "Cp1252.h"
#include "ResStrings.h"

namespace {
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Short names without a trailing dot, so patterns such as "ddd., " do not double it.
QString shortName(QString name)
{
    if (name.endsWith(u'.'))
        name.chop(1);
    return name;
}
} // namespace

QString FormatDatePattern(const QDateTime &when, QStringView pattern, const QLocale &locale)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        // Characters other than the six pattern letters are copied as they are, so ".", ", ", ":"
        // and "'" pass through.
        if (!QStringView(u"dmyhns").contains(c)) {
            out.append(pattern[i++]);
            continue;
        }
        // The whole run of one letter is measured first, and its length picks the format. Example:
        // "d" gives 5, "dd" gives 05, "ddd" gives the short day name and "dddd" or more gives the
        // full one.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        i += run;
        switch (c.unicode()) {
        case u'd':
            if (run <= 2)
                out += run == 1 ? QString::number(date.day()) : twoDigits(date.day());
            else if (run == 3)
                out += shortName(locale.standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat));
            else
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case u'm':
            // Literal characters do not reset afterHour, so "m" or "mm" reads as minutes after an
            // hour run. "hh:mm" gives minutes and "dd.mm" gives the month.
            if (run <= 2 && afterHour)
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (run <= 2)
                out += run == 1 ? QString::number(date.month()) : twoDigits(date.month());
            else if (run == 3)
                out += shortName(locale.standaloneMonthName(date.month(), QLocale::ShortFormat));
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case u'y':
            // Two or fewer y give the year modulo 100 as two digits. Any longer run gives the full
            // year.
            out += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            break;
        case u'h':
            out += run == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            break;
        case u'n':
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case u's':
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        }
        afterHour = c == u'h';
    }
    return out;
}

QStringList DateTimeRows(const QDateTime &when, const QLocale &locale)
{
    QStringList rows;
    for (const char16_t *p : {u"dd.mm.yyyy", u"dd. mmm. yyyy", u"dd. mmmm yyyy",
                              u"ddd., mmmm yyyy", u"dddd, dd. mmmm yyyy", u"mmmm yyyy", u"dddd",
                              u"dd. mmm. 'yy", u"hh:mm", u"hh:mm:ss", u"hh.mm"})
        rows << FormatDatePattern(when, p, locale);
    const QString hour = FormatDatePattern(when, u"hh ", locale);
    // Texts 712 to 714 come from the resources, with the shown words used as fallbacks. Example:
    // 14:05 gives "14 Uhr 05" and "14 Uhr und 05 Minuten".
    const QString hours = ResStringOr(712, QStringLiteral("Uhr")) + QLatin1Char(' ');
    rows << hour + hours + FormatDatePattern(when, u"nn", locale);
    rows << hour + hours + ResStringOr(713, QStringLiteral("und")) + QLatin1Char(' ')
                + FormatDatePattern(when, u"nn ", locale) + ResStringOr(714, QStringLiteral("Minuten"));
    return rows;
}

QString TimeText(const QDateTime &when)
{
    // The pattern uses only numbers, so the default locale has no effect. Example: 9:05:03 gives
    // "9:05:03".
    return FormatDatePattern(when, u"h:mm:ss");
}

QStringList SpecialCharacters()
{
    QStringList chars;
    // Gives 96 one-character strings, one for each code from 160 to 255.
    for (int code = 160; code <= 255; ++code)
        chars << QString(Cp1252Char(code));
    return chars;
}
