/*
 * Finds regular-expression matches one line at a time. next, previous and all walk the lines with
 * lineStartOf, lineEndOf and nextLineStart and hand each line to eachInLine, which passes accepted
 * matches to a callback that decides whether to go on. Every loop checks expired(), which marks
 * the object timed out once its deadline passes.
 */
#include "RegexSearch.h"

namespace {
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

qsizetype lineStartOf(QStringView text, qsizetype pos)
{
    for (qsizetype i = pos; i > 0; --i)
        if (text[i - 1] == u'\n' || text[i - 1] == u'\r')
            return i;
    return 0;
}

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
    // CR LF counts as one break: for "a\r\nb" with end 1, the next line starts at 3, not at the
    // LF.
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

// The deadline is set at construction and the flag never resets, so the time limit covers all
// searches made with one object, and after it passes each later search stops at once.
bool RegexSearch::expired()
{
    if (m_deadline.hasExpired())
        m_timedOut = true;
    return m_timedOut;
}

template <typename F>
void RegexSearch::eachInLine(QStringView text, qsizetype lineStart, qsizetype lineEnd, qsizetype offset,
                             qsizetype limit, F &&take)
{
    if (offset > lineEnd - lineStart)
        return;
    const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
    // One iterator per line: the engine checks the line once, not once per match.
    QRegularExpressionMatchIterator it = m_re.globalMatch(line, offset);
    while (it.hasNext() && !expired()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype s = m.capturedStart(), e = m.capturedEnd();
        // Global matches come left to right without overlap, so once one ends past `limit`, every
        // later one does too.
        if (e > limit)
            return;
        // A whole-word match must not be empty and must not touch a letter, digit or underscore on
        // either side; a rejected match is skipped, not retried one character on.
        if (m_wholeWord
            && (s == e || (s > 0 && isWordChar(line[s - 1])) || (e < line.size() && isWordChar(line[e]))))
            continue;
        Match r;
        r.start = lineStart + s;
        r.length = e - s;
        for (int g = 0; g <= m_re.captureCount(); ++g)
            r.groups << m.captured(g);
        if (!take(r))
            return;
    }
}

RegexSearch::Match RegexSearch::next(QStringView text, qsizetype from, qsizetype to)
{
    if (!isValid())
        return {};
    from = qBound<qsizetype>(0, from, text.size());
    to = qBound<qsizetype>(from, to, text.size());
    // The first line is searched from `from`, later lines from their start. In "ab\ncd" with from
    // 1 and to 5, [0,2) is searched from 1, then [3,5) with limit 2.
    qsizetype start = lineStartOf(text, from);
    Match found;
    while (start <= to && !expired()) {
        const qsizetype end = lineEndOf(text, start);
        eachInLine(text, start, end, qMax<qsizetype>(0, from - start), to - start, [&](const Match &m) {
            found = m;
            return false;
        });
        if (found.found() || end >= to)
            break;
        start = nextLineStart(text, end);
    }
    return found;
}

RegexSearch::Match RegexSearch::previous(QStringView text, qsizetype before, qsizetype from)
{
    if (!isValid())
        return {};
    before = qBound<qsizetype>(0, before, text.size());
    from = qBound<qsizetype>(0, from, before);
    qsizetype start = lineStartOf(text, before);
    for (;;) {
        const qsizetype end = lineEndOf(text, start);
        // The last match of the line that starts before `before` and at or after `from`.
        Match best;
        eachInLine(text, start, end, qMax<qsizetype>(0, from - start), end - start, [&](const Match &m) {
            // Matches come in order of start, so the first at or past `before` ends this line. The
            // limit is the line end, so a kept match may still run past `before`.
            if (m.start >= before)
                return false;
            best = m;
            return true;
        });
        if (best.found() || start <= from || start == 0 || expired())
            return best;
        // The line before: step over its line end.
        qsizetype prevEnd = start - 1;
        // For "ab\r\ncd" with start 4, prevEnd 3 is the LF; stepping back to the CR at 2 makes
        // lineStartOf return 0 instead of an empty line at 3.
        if (prevEnd > 0 && text[prevEnd] == u'\n' && text[prevEnd - 1] == u'\r')
            --prevEnd;
        start = lineStartOf(text, prevEnd);
    }
}

QList<RegexSearch::Match> RegexSearch::all(QStringView text, qsizetype from, qsizetype to)
{
    QList<Match> list;
    if (!isValid())
        return list;
    from = qBound<qsizetype>(0, from, text.size());
    to = qBound<qsizetype>(from, to, text.size());
    qsizetype start = lineStartOf(text, from);
    qsizetype offset = from - start;
    // When time runs out, the matches gathered so far are returned, and timedOut() reports it.
    while (start <= to && !expired()) {
        const qsizetype end = lineEndOf(text, start);
        eachInLine(text, start, end, offset, to - start, [&](const Match &m) {
            list.append(m);
            return true;
        });
        if (end >= to)
            break;
        start = nextLineStart(text, end);
        offset = 0;
    }
    return list;
}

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
        // Only one digit is read: "\12" is group 1 followed by "2", and a group number beyond the
        // match's groups adds nothing.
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
