/*
 * Text helpers whose exact splitting rules callers rely on: delimiter splitting, a 1-based
 * backward search, space-separated tokens with double-quote grouping, CR LF line taking, cyclic
 * 1-based indexing and lower-casing that keeps positions. GetParameter hands text without double
 * quotes to GetParameterQuick. FirstParameter reuses GetParameter by putting a dummy token in
 * front.
 */
#include "TextHelpers.h"

#include <algorithm>

QStringList SplitText(QStringView text, QStringView delimiter)
{
    QStringList fields;
    // An empty delimiter gives no fields at all, rather than splitting between characters.
    if (delimiter.isEmpty() || text.isEmpty())
        return fields;
    qsizetype p = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(delimiter, p);
        if (hit < 0)
            break;
        fields.append(text.sliced(p, hit - p).toString());
        p = hit + delimiter.size();
    }
    // When the text ends with the delimiter, p equals the size here, so no empty last field is
    // added.
    if (p < text.size())
        fields.append(text.sliced(p).toString());
    return fields;
}

qsizetype FindLast(const QString &text, const QString &find, qsizetype before)
{
    if (find.isEmpty() || text.isEmpty())
        return 0;
    if (before == -1)
        before = text.size();
    // 1-based start s must satisfy s < before, i.e. 0-based start <= before - 2. A position
    // beyond the end allows every occurrence; lastIndexOf itself finds nothing from there.
    const qsizetype last = std::min(before - 2, text.size() - find.size());
    // Example: text "abab", find "ab", before 4 gives last = min(2, 2) = 2; lastIndexOf finds 2,
    // and the result is 3. With before 3, last is 1, the search finds 0, and the result is 1.
    if (last < 0)
        return 0;
    const qsizetype hit = text.lastIndexOf(find, last);
    return hit < 0 ? 0 : hit + 1;
}

std::optional<QString> GetParameterQuick(const QString &text, int index)
{
    if (index < 0)
        return std::nullopt;
    // Walk the fields without building the whole list.
    const QStringView view(text);
    qsizetype p = 0;
    for (int k = 0;; ++k) {
        if (p >= view.size())
            return std::nullopt; // no field starts here (trailing delimiter or empty text)
        const qsizetype hit = view.indexOf(QLatin1Char(' '), p);
        // Example: "a b c" with index 1. At k=0 the space at 1 is found and p becomes 2; at k=1
        // the space at 3 is found, and "b" is returned.
        if (k == index)
            return (hit < 0 ? view.sliced(p) : view.sliced(p, hit - p)).toString();
        if (hit < 0)
            return std::nullopt;
        p = hit + 1;
    }
}

std::optional<QString> GetParameter(const QString &text, int index)
{
    if (!text.contains(QLatin1Char('"')))
        return GetParameterQuick(text, index);
    if (index < 0)
        return std::nullopt;

    // The appended space lets the last token end at a space like every other token, so `found`
    // stays false only when a quote is left open before the end.
    const QString work = text + QLatin1Char(' ');
    qsizetype start = 0;
    for (int k = 0;; ++k) {
        // Find the first space with an even number of quotes before it (counted from `start`);
        // spaces inside quotes become "$space" in the token.
        int quotes = 0;
        // Quotes are counted from `start` for each token, so the count starts at zero every time.
        // For 'a "b c" d', token 1 is built as "b$spacec" with its quotes, then stripped and
        // turned into b c.
        QString token;
        qsizetype i = start;
        bool found = false;
        for (; i < work.size(); ++i) {
            const QChar c = work[i];
            if (c == QLatin1Char('"')) {
                ++quotes;
            } else if (c == QLatin1Char(' ')) {
                if (quotes % 2 == 0) {
                    found = true;
                    break;
                }
                if (k == index) {
                    token += QLatin1String("$space");
                    continue;
                }
            }
            if (k == index)
                token += c;
        }
        if (!found)
            return std::nullopt;
        if (k == index) {
            // Only a token that starts with a quote loses its first and last character; a token
            // such as x"y z" keeps its quote characters.
            if (token.startsWith(QLatin1Char('"'))) {
                token.remove(0, 1);
                token.chop(1);
            }
            token.replace(QLatin1String("$space"), QLatin1String(" "));
            return token;
        }
        start = i + 1;
    }
}

std::optional<QString> FirstParameter(const QString &line)
{
    // The dummy "this " fills index 0, so index 1 is the first token of `line`, read with the same
    // quote handling.
    return GetParameter(QLatin1String("this ") + line, 1);
}

QString TakeLine(QString &buffer)
{
    const qsizetype hit = buffer.indexOf(QLatin1String("\r\n"));
    if (hit < 0) {
        QString all;
        // swap hands the buffer's text to the result without a copy and leaves `buffer` empty.
        all.swap(buffer);
        return all;
    }
    QString line = buffer.left(hit);
    buffer.remove(0, hit + 2);
    return line;
}

QStringView LineReader::next()
{
    // The reader holds only a view, so the text it was built on must stay alive and unchanged
    // while the reader and the lines it returns are in use.
    const qsizetype hit = m_text.indexOf(QLatin1String("\r\n"), m_pos);
    QStringView line;
    if (hit < 0) {
        line = m_text.sliced(m_pos);
        // A last line without CR LF moves m_pos to the end. Text that ends in CR LF reaches atEnd
        // right after its last line, so no empty final line is returned.
        m_pos = m_text.size();
    } else {
        line = m_text.sliced(m_pos, hit - m_pos);
        m_pos = hit + 2;
    }
    return line;
}

qsizetype CyclicIndex(qsizetype i, qsizetype n)
{
    if (n <= 0)
        return 0;
    // Example with n=3: i=0 gives (-1) % 3 = -1 in C++, plus 3 gives 2, the last element; i=4
    // gives 0 again.
    qsizetype r = (i - 1) % n;
    if (r < 0)
        r += n;
    return r;
}

QString LowerCaseKeepingPositions(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    // The uninitialised copy is filled through its raw buffer, and every branch writes exactly the
    // positions it consumes, so the copy has the same length as `text`.
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // ASCII characters are lowered by arithmetic, without a table lookup.
        if (c < 0x80) {
            d[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            // A surrogate pair is lowered as one code point. If its lower case would not need two
            // positions, the pair is copied unchanged so that positions still line up.
            if (QChar::requiresSurrogates(lower)) {
                d[i] = QChar::highSurrogate(lower);
                d[i + 1] = QChar::lowSurrogate(lower);
            } else {
                d[i] = c;
                d[i + 1] = text[i + 1].unicode();
            }
            ++i;
        } else if (c == 0x130) {
            // "İ": Qt keeps it as it is, since its full lower case is two characters; the
            // simple mapping (and the script language's LCase) make it "i"
            d[i] = u'i';
        } else {
            const char32_t lower = QChar::toLower(char32_t(c));
            // A character whose lower case would need a surrogate pair stays as it is, so one
            // position still maps to one position.
            d[i] = lower <= 0xFFFF ? char16_t(lower) : c;
        }
    }
    return out;
}
