/*
 * Builds the figures and date texts for the properties window. Words come from
 * TextManipulation::CountWords. Characters and lines are counted together in one pass over the
 * text.
 */
#include "DocumentStatistics.h"

#include "TextManipulation.h"

TextStatistics CountTextStatistics(QStringView text)
{
    TextStatistics s;
    s.words = TextManipulation::CountWords(text).toLongLong();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is consumed as one break. Example: "a\r\nb" gives 4 characters and 2
            // lines.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            s.characters += 2;
            ++s.lines;
        } else if (!c.isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate()) {
            ++s.characters; // a surrogate pair is one character
        }
    }
    return s;
}

QString FileTimeText(const QDateTime &stamp)
{
    return stamp.toUTC().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString AccessDateText(const QDate &date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}
