/*
 * Standalone string helpers for replacing, splitting into distinct pieces, counting words and
 * occurrences, comparing and trimming. None keeps state or calls another. Positions are UTF-16
 * units, and the case-ignoring replace relies on a lower-casing that keeps every position.
 */
#include "TextManipulation.h"

#include "TextHelpers.h"

#include <QSet>
#include <QStringMatcher>
#include <algorithm>

namespace TextManipulation {

QString FastReplace(const QString &text, const QString &search, const QString &replacement,
                    qsizetype start, qsizetype count, bool ignoreCase)
{
    // An empty search or a count of zero or less returns the text untouched, so each loop below
    // replaces at least once.
    if (search.isEmpty() || count <= 0)
        return text;
    // Start is 1-based, and anything below 1 means the beginning: start 0 or 1 gives from 0, and
    // start 3 gives from 2.
    const qsizetype from = std::max<qsizetype>(start, 1) - 1;
    if (from >= text.size())
        return text;
    // Ignoring case, the search runs over lower-cased copies; lower-casing keeps every position,
    // so a hit in the copy is the same position in the text.
    const QString lowerText = ignoreCase ? LowerCaseKeepingPositions(text) : QString();
    const QString &haystack = ignoreCase ? lowerText : text;
    const QStringMatcher matcher(ignoreCase ? LowerCaseKeepingPositions(search) : search);
    qsizetype hit = matcher.indexIn(haystack, from);
    if (hit < 0)
        return text;
    const qsizetype len = search.size();

    // A replacement as long as the match moves nothing, so the copy is patched in place while the
    // search keeps running over the unchanged haystack: "abab" with "b" replaced by "c" gives
    // "acac".
    if (replacement.size() == len) {
        QString out = text;
        QChar *d = out.data();
        for (;;) {
            std::copy(replacement.cbegin(), replacement.cend(), d + hit);
            if (--count == 0)
                break;
            hit = matcher.indexIn(haystack, hit + len);
            if (hit < 0)
                break;
        }
        return out;
    }

    // Otherwise the result is built piece by piece: "abcabc" with "bc" replaced by "X" appends
    // "a", "X", "a", "X" and the empty rest, giving "aXaX".
    QString out;
    out.reserve(text.size() + std::max<qsizetype>(0, replacement.size() - len));
    const QStringView src(text);
    qsizetype done = 0;
    for (;;) {
        out.append(src.sliced(done, hit - done));
        out.append(replacement);
        done = hit + len;
        if (--count == 0)
            break;
        hit = matcher.indexIn(haystack, done);
        if (hit < 0)
            break;
    }
    out.append(src.sliced(done));
    return out;
}

QStringList DistinctPieces(const QString &text, const QString &separator)
{
    QStringList result;
    if (text.isEmpty())
        return result;
    // A hash of the pieces seen: linear, and a piece that also occurs inside an earlier,
    // longer piece still counts as new.
    QSet<QStringView> seen;
    const QStringView src(text);
    const qsizetype n = src.size();
    qsizetype pos = 0;
    while (pos < n) {
        // Searching from pos + 1 keeps every piece non-empty: "a,,b" with "," gives "a" and ",b".
        // An empty separator leaves the whole text as one piece.
        const qsizetype sep = separator.isEmpty() ? -1 : src.indexOf(separator, pos + 1);
        const QStringView piece = sep < 0 ? src.sliced(pos) : src.sliced(pos, sep - pos);
        if (!seen.contains(piece)) {
            seen.insert(piece);
            result.append(piece.toString());
        }
        if (sep < 0)
            break;
        pos = sep + separator.size();
    }
    return result;
}

namespace {
inline bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
}

QString CountWords(QStringView text)
{
    qint64 words = 0;
    bool inWord = false;
    for (QChar ch : text) {
        // Only ASCII letters form words: "Straße 12x" counts "Stra", "e" and "x", three words.
        const bool letter = isAsciiLetter(ch.unicode());
        if (letter && !inWord)
            ++words;
        inWord = letter;
    }
    return QString::number(words);
}

qint64 CountOccurrences(QStringView text, QStringView search, int mode, const KeepGoing &keepGoing)
{
    if (search.isEmpty() || search.size() > text.size())
        return 0;
    const QStringMatcher matcher(search, mode == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // keepGoing is asked only after a hit carries the search past the next mark, and the marks lie
    // kStep (1,048,576) units apart.
    constexpr qsizetype kStep = 1 << 20;
    qint64 count = 0;
    qsizetype from = 0;
    qsizetype nextCheck = kStep;
    for (;;) {
        const qsizetype hit = matcher.indexIn(text, from);
        if (hit < 0)
            break;
        ++count;
        from = hit + 1; // overlapping occurrences count
        if (keepGoing && from >= nextCheck) {
            nextCheck = from + kStep;
            if (!keepGoing())
                break;
        }
    }
    return count;
}

float SimilarityRatio(QStringView a, QStringView b)
{
    // Measured on the longer string, surplus characters count as mismatches: "ab" against "abcd"
    // gives 2 of 4, that is 0.5.
    const qsizetype n = std::max(a.size(), b.size());
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype same = 0;
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i].toUpper() == b[i].toUpper())
            ++same;
    }
    if (same == n) // also two empty strings
        return 1.0f;
    return static_cast<float>(static_cast<double>(same) / static_cast<double>(n));
}

QString TextFromColumn(QStringView line, qsizetype column)
{
    column = std::max<qsizetype>(column, 0);
    // A column at or past the end gives an empty string: "abc" gives "bc" for column 1 and "" for
    // column 3.
    if (line.size() < column + 1)
        return QString();
    return line.sliced(column).toString();
}

QString StripTagChars(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch != u'<' && ch != u'>' && ch != u'\t')
            out.append(ch);
    }
    // Only plain spaces are trimmed, after the tag characters are gone: " <b>x</b> " becomes
    // "bx/b".
    qsizetype b = 0, e = out.size();
    while (b < e && out[b] == u' ')
        ++b;
    while (e > b && out[e - 1] == u' ')
        --e;
    return out.sliced(b, e - b);
}

} // namespace TextManipulation
