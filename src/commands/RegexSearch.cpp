/*
 * Searches text with a QRegularExpression one line at a time. Each line is matched as its own
 * slice, so no match crosses a CR or LF. next scans forward between two positions and previous
 * scans backward, a line at a time. all collects successive next matches, and Substitute expands a
 * replacement text from one match's groups. Every loop checks expired(), so a search past the
 * deadline stops early and leaves the timed-out flag set for later calls.
 */
#include "RegexSearch.h"

namespace {
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The position just after the nearest CR or LF before pos, or 0 on the first line.
qsizetype lineStartOf(QStringView text, qsizetype pos)
{
    for (qsizetype i = pos; i > 0; --i)
        if (text[i - 1] == u'\n' || text[i - 1] == u'\r')
            return i;
    return 0;
}

// The index of the CR or LF that ends the line, or the text size on the last line.
qsizetype lineEndOf(QStringView text, qsizetype pos)
{
    qsizetype i = pos;
    while (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
        ++i;
    return i;
}

// The start of the line after the one ending at `end` (CR LF, LF or CR).
qsizetype nextLineStart(QStringView text, qsizetype end)
{
    // With "a\r\nb" and end 1 this gives 3. A lone CR or LF gives end + 1.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
        return end + 2;
    return end + 1;
}
} // namespace

RegexSearch::RegexSearch(const QString &pattern, bool caseSensitive, bool wholeWord, QDeadlineTimer deadline)
    : m_re(pattern, caseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption),
      m_wholeWord(wholeWord), m_deadline(deadline)
{
}

// The flag is sticky: once the deadline passes, every later check returns true even if asked
// again.
bool RegexSearch::expired()
{
    if (m_deadline.hasExpired())
        m_timedOut = true;
    return m_timedOut;
}

RegexSearch::Match RegexSearch::inLine(QStringView text, qsizetype lineStart, qsizetype lineEnd, qsizetype offset,
                                       qsizetype limit)
{
    // Offsets, limit and the captured positions below are all relative to this slice. Line anchors
    // in the pattern therefore meet this line's own ends.
    const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
    while (offset <= line.size() && !expired()) {
        const QRegularExpressionMatch m = m_re.match(line, offset);
        // limit is counted from the line start. The first match that ends past it ends the search
        // of this line.
        if (!m.hasMatch() || m.capturedEnd() > limit)
            return {};
        const qsizetype s = m.capturedStart(), e = m.capturedEnd();
        // Whole word needs a non-word character or the line edge on both sides. It also refuses
        // empty matches.
        const bool wordOk = !m_wholeWord
                            || ((s == 0 || !isWordChar(line[s - 1])) && (e == line.size() || !isWordChar(line[e]))
                                && s < e);
        if (wordOk) {
            Match r;
            r.start = lineStart + s;
            r.length = e - s;
            // Group 0 is the whole match, so groups holds captureCount() + 1 texts.
            for (int g = 0; g <= m_re.captureCount(); ++g)
                r.groups << m.captured(g);
            return r;
        }
        // A rejected match is retried one past its start: a rejection at 4 tries again from offset
        // 5.
        offset = s + 1;
    }
    return {};
}

RegexSearch::Match RegexSearch::next(QStringView text, qsizetype from, qsizetype to)
{
    if (!isValid())
        return {};
    // from is clamped to [0, size] and to to [from, size], so to is never before from.
    from = qBound<qsizetype>(0, from, text.size());
    to = qBound<qsizetype>(from, to, text.size());
    qsizetype start = lineStartOf(text, from);
    while (start <= to && !expired()) {
        const qsizetype end = lineEndOf(text, start);
        // Only the first line can start mid-line. On later lines from - start is negative and the
        // offset is 0, while to - start bounds the line that holds to.
        const Match m = inLine(text, start, end, qMax<qsizetype>(0, from - start), to - start);
        if (m.found())
            return m;
        // The line reaching to has been searched, so no later line is tried.
        if (end >= to)
            break;
        start = nextLineStart(text, end);
    }
    return {};
}

RegexSearch::Match RegexSearch::previous(QStringView text, qsizetype before, qsizetype from)
{
    if (!isValid())
        return {};
    before = qBound<qsizetype>(0, before, text.size());
    // from is clamped into [0, before], so the backward search never looks past before.
    from = qBound<qsizetype>(0, from, before);
    qsizetype start = lineStartOf(text, before);
    for (;;) {
        const qsizetype end = lineEndOf(text, start);
        // The last match of the line that starts before `before` and at or after `from`.
        Match best;
        qsizetype offset = qMax<qsizetype>(0, from - start);
        while (!expired()) {
            // Keep taking the next match in the line, and remember the last one that starts before
            // before.
            const Match m = inLine(text, start, end, offset, end - start);
            if (!m.found() || m.start >= before)
                break;
            best = m;
            // The next try starts one past this match's start, so overlapping later matches are
            // found too.
            offset = m.start - start + 1;
        }
        // Stop when this line had a match, when it reaches from or the text start, or when time
        // ran out.
        if (best.found() || start <= from || start == 0 || expired())
            return best;
        // The line before: step over its line end.
        qsizetype prevEnd = start - 1;
        // With "a\r\nb" and start 3, prevEnd 2 is the LF of a CR LF pair. It steps back to 1, and
        // lineStartOf gives 0.
        if (prevEnd > 0 && text[prevEnd] == u'\n' && text[prevEnd - 1] == u'\r')
            --prevEnd;
        start = lineStartOf(text, prevEnd);
    }
}

QList<RegexSearch::Match> RegexSearch::all(QStringView text, qsizetype from, qsizetype to)
{
    QList<Match> list;
    qsizetype pos = from;
    while (pos <= to) {
        const Match m = next(text, pos, to);
        if (!m.found())
            break;
        list.append(m);
        // An empty match moves on by one: an empty match at 7 continues from 8, so the same spot
        // is not found again forever.
        pos = m.length > 0 ? m.end() : m.end() + 1;
    }
    return list;
}

// A backslash and one digit insert that group, or nothing if the group does not exist. \n, \r and
// \t insert their controls, and any other escaped character is copied as itself. A final lone
// backslash is kept. For example, "<\1>" with groups {"ab", "a"} gives "<a>".
QString RegexSearch::Substitute(QStringView replacement, const Match &m)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c != u'\\' || i + 1 == replacement.size()) {
            out.append(c);
            continue;
        }
        const QChar n = replacement[++i];
        if (n.isDigit()) {
            const int g = n.digitValue();
            if (g < m.groups.size())
                out.append(m.groups[g]);
        } else if (n == u'n') {
            out.append(u'\n');
        } else if (n == u'r') {
            out.append(u'\r');
        } else if (n == u't') {
            out.append(u'\t');
        } else {
            out.append(n);
        }
    }
    return out;
}
