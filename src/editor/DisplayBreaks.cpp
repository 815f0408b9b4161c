/*
 * Keeps m_pos, the sorted document positions of inserted line feeds, and converts positions by
 * counting the breaks below them with binary search. beforeDelete removes the breaks inside a
 * deleted range and stores their offsets as a Record. beforeInsert shifts later breaks and may pop
 * a matching Record to put its breaks back. A user insertion that needs breaks is announced
 * through expectInsertion, with offsets from withBreaks, so the next matching beforeInsert places
 * them. Nothing is tracked while there are no breaks, records or expectation.
 */
#include "DisplayBreaks.h"

#include <algorithm>
#include <cstring>

void DisplayBreaks::reset(std::vector<int64_t> positions)
{
    m_pos = std::move(positions);
    m_undoSide.clear();
    m_redoSide.clear();
    m_hasExpected = false;
}

int64_t DisplayBreaks::before(int64_t pos) const
{
    // lower_bound counts the breaks strictly below pos: with m_pos {5, 12}, before(12) is 1 and
    // before(13) is 2.
    return std::lower_bound(m_pos.begin(), m_pos.end(), pos) - m_pos.begin();
}

bool DisplayBreaks::isBreak(int64_t pos) const
{
    return std::binary_search(m_pos.begin(), m_pos.end(), pos);
}

int64_t DisplayBreaks::toDoc(int64_t textPos, bool afterBreaks) const
{
    // Break i stands at text position m_pos[i] - i, a sequence that never falls.
    int64_t lo = 0, hi = int64_t(m_pos.size());
    while (lo < hi) {
        const int64_t mid = (lo + hi) / 2;
        const int64_t t = m_pos[size_t(mid)] - mid;
        if (t < textPos || (afterBreaks && t == textPos)) lo = mid + 1;
        else hi = mid;
    }
    return textPos + lo;
}

QByteArray DisplayBreaks::strip(const char *doc, int64_t from, int64_t to) const
{
    QByteArray out;
    if (to <= from) return out;
    out.reserve(qsizetype(to - from));
    // doc starts at `from`, so every copy offset subtracts from. With a break at 4 in [0, 10),
    // bytes 0 to 3 and 5 to 9 are copied: 9 bytes.
    auto it = std::lower_bound(m_pos.begin(), m_pos.end(), from);
    int64_t cur = from;
    for (; it != m_pos.end() && *it < to; ++it) {
        out.append(doc + (cur - from), qsizetype(*it - cur));
        cur = *it + 1;
    }
    out.append(doc + (cur - from), qsizetype(to - cur));
    return out;
}

void DisplayBreaks::insertAt(int64_t pos, const std::vector<int64_t> &offsets)
{
    if (offsets.empty()) return;
    // The offsets must ascend, and later breaks must already have been shifted by the insertion's
    // length, or m_pos would lose its order.
    auto it = std::lower_bound(m_pos.begin(), m_pos.end(), pos);
    std::vector<int64_t> add;
    add.reserve(offsets.size());
    for (int64_t o : offsets) add.push_back(pos + o);
    m_pos.insert(it, add.begin(), add.end());
}

void DisplayBreaks::beforeInsert(int64_t pos, int64_t len, const char *text, Source source)
{
    if (len <= 0) return;
    const bool any = recording() || m_hasExpected;
    if (!any) return;
    // Breaks at or after pos move by len, so a break exactly at pos ends up behind the new text.
    for (auto it = std::lower_bound(m_pos.begin(), m_pos.end(), pos); it != m_pos.end(); ++it) *it += len;
    if (source == Source::User) {
        // New text: what redo could bring back is gone.
        m_redoSide.clear();
        // The expectation applies only when both pos and len match; any other user insertion drops
        // it.
        if (m_hasExpected && m_expected.pos == pos && m_expected.len == len) insertAt(pos, m_expected.offsets);
        m_hasExpected = false;
        return;
    }
    // Undo brings back a deletion, redo an insertion: the breaks it held come back with it.
    std::vector<Record> &side = source == Source::Undo ? m_undoSide : m_redoSide;
    // Only the newest record is tried; a mismatch leaves it on its stack.
    if (side.empty() || side.back().pos != pos || side.back().len != len) return;
    const Record r = std::move(side.back());
    side.pop_back();
    // The record is already popped, so a failed check drops it for good; with no text, its offsets
    // are restored unchecked.
    if (text)
        for (int64_t o : r.offsets)
            if (o >= len || text[o] != '\n') return; // not the text it was: keep the line feeds
    insertAt(pos, r.offsets);
}

void DisplayBreaks::beforeDelete(int64_t pos, int64_t len, Source source)
{
    if (len <= 0 || !recording()) return;
    const auto first = std::lower_bound(m_pos.begin(), m_pos.end(), pos);
    auto last = first;
    Record r;
    r.pos = pos;
    r.len = len;
    while (last != m_pos.end() && *last < pos + len) r.offsets.push_back(*last++ - pos);
    const auto next = m_pos.erase(first, last);
    for (auto it = next; it != m_pos.end(); ++it) *it -= len;
    // Every deletion is remembered while breaks are about: undo and redo run in the reverse
    // order of the changes, so the last record is always the one the next restore needs.
    if (source == Source::Undo) {
        // An undo that deletes removes an insertion, which redo can bring back.
        m_redoSide.push_back(std::move(r));
    } else {
        if (source == Source::User) m_redoSide.clear();
        m_undoSide.push_back(std::move(r));
    }
}

void DisplayBreaks::expectInsertion(int64_t pos, int64_t len, std::vector<int64_t> offsets)
{
    m_expected = Record{pos, len, std::move(offsets)};
    // Empty offsets leave no expectation, so the next user insertion takes no breaks.
    m_hasExpected = !m_expected.offsets.empty();
}

QByteArray DisplayBreaks::withBreaks(const char *text, int64_t len, int64_t runBefore, int64_t runAfter, int64_t limit,
                                     int64_t piece, std::vector<int64_t> *offsets)
{
    offsets->clear();
    // Fast exit: runBefore 100, len 50, runAfter 30 and limit 200 give 180, so no line can grow
    // too long.
    if (runBefore + len + runAfter <= limit) return QByteArray();
    // The longest line the insertion makes, by line feeds alone (a CR only makes lines shorter).
    int64_t longest = 0;
    {
        const char *p = text, *end = text + len;
        int64_t run = runBefore;
        while (p < end) {
            const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            const char *stop = nl ? nl : end;
            run += stop - p;
            if (nl) {
                longest = std::max(longest, run);
                run = 0;
                p = nl + 1;
            } else {
                p = end;
            }
        }
        // The text after the last line feed joins the line that continues behind the insertion
        // point.
        longest = std::max(longest, run + runAfter);
    }
    if (longest <= limit) return QByteArray();
    QByteArray out;
    out.reserve(qsizetype(len + len / piece + 2));
    int64_t run = runBefore;
    int64_t start = 0;
    for (int64_t i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            run = 0;
            continue;
        }
        // Continuation bytes (10xxxxxx) never take a break. With piece 4, runBefore 0 and
        // "abcdef", the result is "abcd\nef" with offsets {4}.
        if (run >= piece && (c & 0xC0) != 0x80) {
            out.append(text + start, qsizetype(i - start));
            offsets->push_back(out.size());
            out.append('\n');
            start = i;
            run = 0;
        }
        ++run;
    }
    // If no run reached piece, nothing changed and the result is empty, as at the fast exits.
    if (offsets->empty()) return QByteArray();
    out.append(text + start, qsizetype(len - start));
    return out;
}
