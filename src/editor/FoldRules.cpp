/*
 * Computes the editing component's fold levels for a language scheme in one of three modes:
 * indentation, marker words (start, end, middle and skip lists) or markup tags. compute works line
 * by line over a FoldSource and takes each line's starting depth from the previous line's packed
 * next level, so any line can be recomputed from the one above it. markerDelta and tagDelta give
 * the nesting change within a line, while commentOnly and the lexer's block-comment states let
 * comment runs fold. levelsOf lexes raw text piece by piece through a private TextSource, and
 * LastChildOf reads a block's extent back out of a level list.
 */
#include "FoldRules.h"

#include <algorithm>

namespace {
// ASCII-only lower-casing; every other byte, including those of UTF-8 sequences, passes unchanged.
inline unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline bool blank(char c) { return c == ' ' || c == '\t'; }
// With no styles (lines only looked ahead at), every position counts as code.
inline bool codeStyle(const unsigned char *st, size_t i)
{
    return !st || (st[i] != TokenStyle::Comment && st[i] != TokenStyle::String);
}
// Keeps a level between kBase and the largest number the 12-bit field holds, so surplus closers
// never take the depth below the base.
int clampLevel(int level) { return std::clamp(level, FoldLevel::kBase, FoldLevel::kNumberMask - 1); }

bool whitespaceOnly(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return blank(c) || c == '\r' || c == '\n'; });
}
}

FoldRules::FoldRules(const LanguageScheme &s, const SchemeLexer &lexer) : m_lexer(lexer)
{
    m_by = s.FoldBy;
    m_comments = s.FoldComments;
    m_caseSensitive = s.IsCaseSensitive;
    auto add = [this](const QString &list, int open, int close) {
        for (QString e : LanguageScheme::entries(list)) {
            e = e.trimmed();
            Marker m;
            m.open = open;
            m.close = close;
            // A leading '^' ties the marker to the line's start (only blanks before it) and a
            // trailing '$' ties it to the line's end. A lone "$" stays a literal marker, because
            // the check needs more than one character.
            if (e.startsWith(QLatin1Char('^'))) { m.atStart = true; e.remove(0, 1); }
            if (e.size() > 1 && e.endsWith(QLatin1Char('$'))) { m.atEnd = true; e.chop(1); }
            if (e.isEmpty()) continue;
            // simplified() turns inner whitespace runs into single spaces, which matchAt reads as
            // "one or more blanks".
            m.text = e.simplified().toStdString();
            if (!m_caseSensitive)
                for (char &c : m.text) c = char(lower(static_cast<unsigned char>(c)));
            const auto f = static_cast<unsigned char>(m.text[0]);
            // m_first is a quick filter on a line's bytes. For a lower-case first letter the
            // upper-case byte is flagged too, because lines are lower-cased only while comparing.
            m_first[f] = true;
            if (f >= 'a' && f <= 'z') m_first[f - 32] = true;
            m_markers.push_back(std::move(m));
        }
    };
    add(s.FoldStarts, 1, 0);
    add(s.FoldEnds, 0, 1);
    add(s.FoldMiddles, 1, 1);
    // Skip entries match without changing depth, so they use up text in which a shorter marker
    // would otherwise be found.
    add(s.FoldSkips, 0, 0);
    // Longest first, and stable so that equal lengths keep list order. matchAt returns the first
    // hit, so "end if" wins over "end" at the same position.
    std::stable_sort(m_markers.begin(), m_markers.end(),
                     [](const Marker &a, const Marker &b) { return a.text.size() > b.text.size(); });
    for (const QString &c : LanguageScheme::entries(s.LineCommentMarkers))
        if (!c.trimmed().isEmpty()) m_lineComments.push_back(c.trimmed().toStdString());
    for (const QString &e : LanguageScheme::entries(s.FoldSkips))
        m_skips.push_back(e.trimmed().toLower().toStdString());
}

// The marker matching at line[i] (whole words, a space in an entry matching any run of blanks):
// its index and length, or -1.
int FoldRules::matchAt(std::string_view line, const unsigned char *st, size_t i, size_t *len) const
{
    auto word = [this](char c) { return m_lexer.isWordChar(static_cast<unsigned char>(c)); };
    for (size_t k = 0; k < m_markers.size(); ++k) {
        const Marker &m = m_markers[k];
        size_t j = i;
        bool ok = true;
        for (size_t t = 0; t < m.text.size() && ok; ++t) {
            // A space needs at least one blank in the line and consumes the whole run, so the
            // marker "end if" matches "end   if".
            if (m.text[t] == ' ') {
                ok = j < line.size() && blank(line[j]);
                while (j < line.size() && blank(line[j])) ++j;
            } else {
                // Past the line's end c is 0 and ok becomes false, so a marker never matches
                // beyond the text.
                const auto c = static_cast<unsigned char>(j < line.size() ? line[j] : 0);
                ok = j < line.size() && (m_caseSensitive ? c : lower(c)) == static_cast<unsigned char>(m.text[t]);
                ++j;
            }
        }
        if (!ok) continue;
        // The word-boundary checks apply only at a marker end that is a word character. "if" is
        // rejected inside "elif" when 'l' is a word character, but "{" still matches inside "a{b".
        if (word(m.text.front()) && i > 0 && word(line[i - 1])) continue;
        if (word(m.text.back()) && j < line.size() && word(line[j])) continue;
        if (m.atStart && !std::all_of(line.begin(), line.begin() + qsizetype(i), blank)) continue;
        // Only blanks, '\r' or comment-styled text may follow the marker; without styles only
        // blanks and '\r' pass.
        if (m.atEnd) {
            bool rest = true;
            for (size_t r = j; r < line.size() && rest; ++r)
                rest = blank(line[r]) || line[r] == '\r' || (st && st[r] == TokenStyle::Comment);
            if (!rest) continue;
        }
        *len = j - i;
        return int(k);
    }
    return -1;
}

void FoldRules::markerDelta(std::string_view line, const unsigned char *st, int *delta, int *lowest) const
{
    if (m_by == LanguageScheme::FoldTags) {
        tagDelta(line, st, delta, lowest);
        return;
    }
    // d starts from the caller's *delta, which may already hold a block comment's close.
    int d = *delta, low = 0;
    size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Bytes that can't begin a marker, and positions styled as comment or string, are stepped
        // over one at a time.
        if (!m_first[c] || !codeStyle(st, i)) { ++i; continue; }
        size_t len = 0;
        const int k = matchAt(line, st, i, &len);
        if (k < 0) { ++i; continue; }
        const Marker &m = m_markers[size_t(k)];
        // A closing line stays in its block; one that opens again ("} else {") heads a new one.
        d -= m.close;
        // low is the depth just before an opening, relative to the line's start. For "} else {"
        // starting at 0: the close gives -1, low becomes -1, the open brings it back to 0, so the
        // line sits one level out and still heads a block.
        if (m.open) low = std::min(low, d);
        d += m.open;
        i += len;
    }
    *delta = d;
    *lowest = low;
}

// Markup: an element's start tag opens, its end tag or "/>" closes; comments, declarations and
// the elements listed as skipped (which never close) do neither.
void FoldRules::tagDelta(std::string_view line, const unsigned char *st, int *delta, int *lowest) const
{
    int d = *delta, low = 0;
    bool counted = true; // the tag being read was counted as opening
    for (size_t i = 0; i < line.size(); ++i) {
        // With styles, only tag-styled characters are read; without them, every character is.
        if (!codeStyle(st, i) || (st && st[i] != TokenStyle::Tag)) continue;
        // "/>" closes only a tag that was counted as opening. counted starts true, so a "/>"
        // ending a tag begun on an earlier line closes it, while "<br/>" with br skipped changes
        // nothing.
        if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '>') {
            if (counted) --d;
            counted = true;
            ++i;
            continue;
        }
        if (line[i] != '<' || i + 1 >= line.size()) continue;
        const bool closing = line[i + 1] == '/';
        size_t j = i + (closing ? 2 : 1), k = j;
        while (k < line.size() && !blank(line[k]) && line[k] != '>' && line[k] != '/') ++k;
        // Empty names, "<!" and "<?" (comments, declarations) change nothing, and a "/>" ending
        // them is not subtracted.
        if (k == j || line[j] == '!' || line[j] == '?') { counted = false; continue; }
        std::string name(line.substr(j, k - j));
        for (char &c : name) c = char(lower(static_cast<unsigned char>(c)));
        const bool skipped = std::find(m_skips.begin(), m_skips.end(), name) != m_skips.end();
        counted = !closing && !skipped;
        if (skipped) continue;
        if (closing) {
            --d;
        } else {
            // As in markerDelta, low is the depth before an opening: "</a><b>" from 0 gives low -1
            // and delta 0.
            low = std::min(low, d);
            ++d;
        }
    }
    *delta = d;
    *lowest = low;
}

bool FoldRules::commentOnly(std::string_view line, int startState) const
{
    // A line that starts inside a string or a block comment is not treated as a line comment.
    if (!SchemeLexer::isCodeState(startState)) return false;
    size_t i = 0;
    while (i < line.size() && blank(line[i])) ++i;
    const std::string_view rest = line.substr(i);
    for (const std::string &c : m_lineComments) {
        if (rest.size() < c.size()) continue;
        bool eq = true;
        for (size_t k = 0; k < c.size() && eq; ++k)
            eq = lower(static_cast<unsigned char>(rest[k])) == lower(static_cast<unsigned char>(c[k]));
        // The marker must not run into a word: if both its last character and the one after it are
        // word characters, the line does not count.
        if (eq && (rest.size() == c.size() || !m_lexer.isWordChar(static_cast<unsigned char>(c.back()))
                   || !m_lexer.isWordChar(static_cast<unsigned char>(rest[c.size()]))))
            return true;
    }
    return false;
}

// Indentation in columns, or -1 for a line that does not count (blank, comment only, or inside
// a string or comment that began above).
int FoldRules::indentLevel(const FoldSource &src, int n, int tabWidth, bool *isBlank) const
{
    const std::string_view line = src.line(n);
    const int state = src.startState(n);
    *isBlank = whitespaceOnly(line) || !SchemeLexer::isCodeState(state) || commentOnly(line, state);
    if (*isBlank) return -1;
    int col = 0;
    for (char c : line) {
        if (c == ' ') ++col;
        else if (c == '\t') col += tabWidth - col % tabWidth;
        else break;
    }
    // Capped so that kBase plus the column stays inside the 12-bit field: 0x0FFF - 0x400 - 2 =
    // 3069 columns.
    return std::min(col, FoldLevel::kNumberMask - FoldLevel::kBase - 2);
}

// Blank lines belong to the block of the line after them.
int FoldRules::levelAfterBlank(const FoldSource &src, int n, int tabWidth) const
{
    // Looks at most 2000 lines ahead; past that, or at the text's end, the blank lines fall back
    // to kBase.
    const int limit = std::min(src.lineCount(), n + 2000);
    for (int k = n; k < limit; ++k) {
        bool b = false;
        const int col = indentLevel(src, k, tabWidth, &b);
        if (!b) return FoldLevel::kBase + col;
    }
    return FoldLevel::kBase;
}

int FoldRules::lookBehind(const FoldSource &src, int firstLine) const
{
    if (!active() || firstLine <= 0) return 0;
    // In marker or tag mode with comment folding, one line is redone, because a comment line's
    // header flag depends on the line after it.
    if (!indentation()) return m_comments ? 1 : 0;
    // In indentation mode, the line before plus the blank lines above it are redone, since they
    // take their level from the first non-blank line below. Width 8 suffices because only
    // blankness is asked.
    int back = 1;
    while (firstLine - back > 0 && back < 2000) {
        bool b = false;
        indentLevel(src, firstLine - back, 8, &b);
        if (!b) break;
        ++back;
    }
    return back;
}

void FoldRules::compute(FoldSource &src, int first, int last, int tabWidth) const
{
    using namespace FoldLevel;
    const int count = src.lineCount();
    for (int n = first; n <= last && n < count; ++n) {
        const std::string_view line = src.line(n);
        if (indentation()) {
            bool b = false;
            const int col = indentLevel(src, n, tabWidth, &b);
            if (b) {
                // A blank line takes the level of the next non-blank line, flagged kWhite, with
                // the same value as its next level.
                const int lvl = levelAfterBlank(src, n + 1, tabWidth);
                src.setLevel(n, lvl | kWhite | (lvl << 16));
                continue;
            }
            const int lvl = kBase + col;
            // A line heads a block when the next non-blank line is deeper: a line at column 4
            // followed by blanks and then a line at column 8 gets kHeader.
            const bool header = levelAfterBlank(src, n + 1, tabWidth) > lvl;
            src.setLevel(n, lvl | (header ? kHeader : 0) | (lvl << 16));
            continue;
        }
        // In marker and tag modes, each line starts at the previous line's packed next level,
        // which is why lines above must already be set.
        const int base = n > 0 ? next(src.level(n - 1)) : kBase;
        const int state = src.startState(n);
        if (m_comments && commentOnly(line, state)) {
            const bool prev = n > 0 && commentOnly(src.line(n - 1), src.startState(n - 1));
            const bool after = n + 1 < count && commentOnly(src.line(n + 1), src.startState(n + 1));
            // In a comment run, the first line stays at base and heads the run when another
            // comment follows; each later line sits one deeper. The next level stays base, so the
            // run leaves the depth of the code after it unchanged.
            const int lvl = prev ? clampLevel(base + 1) : base;
            src.setLevel(n, lvl | (!prev && after ? kHeader : 0) | (base << 16));
            continue;
        }
        // A block comment over several lines folds too: it closes before anything else on its
        // last line and opens after everything on its first.
        const bool inside = SchemeLexer::isBlockCommentState(state);
        const bool insideAfter = n + 1 < count && SchemeLexer::isBlockCommentState(src.startState(n + 1));
        // On the last line of a multi-line block comment, the close is applied first, as the
        // starting delta.
        int delta = m_comments && inside && !insideAfter ? -1 : 0, lowest = 0;
        markerDelta(line, src.styles(n), &delta, &lowest);
        if (m_comments && !inside && insideAfter) {
            // On a block comment's first line the opening comes after the line's markers, so
            // lowest is lowered only to the depth those markers reached.
            lowest = std::min(lowest, delta);
            ++delta;
        }
        // The line's own level is its lowest point, the next line starts at base + delta, and the
        // line is a header when that is deeper: "if x {" from 0x400 gives 0x400, next 0x401, with
        // kHeader.
        const int lvl = clampLevel(base + lowest);
        const int nextLvl = clampLevel(base + delta);
        src.setLevel(n, lvl | (nextLvl > lvl ? kHeader : 0) | (nextLvl << 16));
    }
}

namespace {
// Lines of a piece of text lexed on its own.
class TextSource : public FoldSource
{
public:
    std::string_view text;
    std::vector<size_t> starts, ends;
    std::vector<int> states;
    std::vector<unsigned char> st;
    std::vector<int> levels;
    int lineCount() const override { return int(starts.size()); }
    std::string_view line(int n) const override { return text.substr(starts[size_t(n)], ends[size_t(n)] - starts[size_t(n)]); }
    const unsigned char *styles(int n) const override { return st.data() + starts[size_t(n)]; }
    int startState(int n) const override { return states[size_t(n)]; }
    int level(int n) const override { return levels[size_t(n)]; }
    void setLevel(int n, int level) override { levels[size_t(n)] = level; }

    void lex(const SchemeLexer &lexer, std::string_view piece, int state)
    {
        text = piece;
        st.resize(piece.size() + 1);
        starts.assign(1, 0);
        states.assign(1, state);
        // The lexer reports each new line's offset and start state; the first line begins at
        // offset 0 in the given state.
        lexer.lex(piece.data(), qsizetype(piece.size()), state, st.data(), [&](qsizetype at, int s) {
            starts.push_back(size_t(at));
            states.push_back(s);
        });
        ends.clear();
        for (size_t k = 0; k < starts.size(); ++k) {
            size_t e = k + 1 < starts.size() ? starts[k + 1] : piece.size();
            while (e > starts[k] && (piece[e - 1] == '\n' || piece[e - 1] == '\r')) --e;
            ends.push_back(e);
        }
        levels.assign(starts.size(), FoldLevel::kBase);
    }
};

// The end of the line that holds text[at] (after its line end), or the text's end.
size_t lineEndAfter(std::string_view text, size_t at)
{
    if (at >= text.size()) return text.size();
    const size_t nl = text.find('\n', at);
    return nl == std::string_view::npos ? text.size() : nl + 1;
}
}

void FoldRules::levelsOf(std::string_view text, int state, int above, int tabWidth,
                         const std::function<void(int, int)> &set, size_t piece) const
{
    // A line's level depends on lines after it (the next one's start state; for indentation
    // the next line that is not blank; for comment runs whether the next line is a comment):
    // each piece is lexed that far beyond the lines it sets, its last line being cut short.
    const int ahead = indentation() ? 2002 : 2;
    TextSource src;
    size_t pos = 0;
    int k = 0;
    bool hasAbove = above >= 0;
    for (size_t want = std::max<size_t>(piece, 1);;) {
        // A piece always ends at a line end at or beyond pos + want, so no line is split across
        // pieces.
        const size_t end = lineEndAfter(text, std::min(text.size(), pos + want));
        src.lex(m_lexer, text.substr(pos, end - pos), state);
        const int first = hasAbove ? 1 : 0;
        // The piece's first line repeats the last line already set. Its level is restored from
        // `above` so the next line's base comes from it, and it is not passed to set again.
        if (hasAbove) src.levels[0] = above;
        const bool last = end >= text.size();
        const int to = last ? src.lineCount() - 1 : src.lineCount() - 1 - ahead;
        // A piece with too few lines for the look-ahead is lexed again from the same place with
        // twice the size; the final piece needs no look-ahead.
        if (to < 1 && !last) {
            want *= 2; // too few lines in the piece to look ahead
            continue;
        }
        if (active()) compute(src, first, to, tabWidth);
        for (int n = first; n <= to; ++n) set(k++, src.levels[size_t(n)]);
        if (last) return;
        // The next piece starts with the last line set, to look back at it.
        pos += src.starts[size_t(to)];
        state = src.states[size_t(to)];
        above = src.levels[size_t(to)];
        hasAbove = true;
        want = std::max<size_t>(piece, 1);
    }
}

int LastChildOf(const std::vector<int> &levels, int n)
{
    using namespace FoldLevel;
    const int count = int(levels.size());
    const int start = number(levels[size_t(n)]);
    // A line belongs to the block if it is blank or deeper than the header's own number.
    auto inside = [&](int k) { return (levels[size_t(k)] & kWhite) || start < number(levels[size_t(k)]); };
    int last = n;
    while (last + 1 < count && inside(last + 1)) ++last;
    // Blank lines after the block that belong to the one around it stay out.
    const int after = last + 1 < count ? number(levels[size_t(last + 1)]) : kBase;
    // When the line after the block is shallower than the header, a blank line ending the block is
    // left out. For example, a header at 0x401, a child at 0x402, a blank line and then a line at
    // 0x400 make the child the last line.
    if (last > n && start > after && (levels[size_t(last)] & kWhite)) --last;
    return last;
}

std::vector<int> FoldLevelsOf(const LanguageScheme &scheme, std::string_view text, int tabWidth, size_t piece)
{
    const SchemeLexer lexer(scheme);
    const FoldRules rules(scheme, lexer);
    std::vector<int> levels;
    // Starts in state 0 with no line above, so every line of the text receives a level, in order.
    rules.levelsOf(text, 0, -1, tabWidth, [&](int, int level) { levels.push_back(level); }, piece);
    return levels;
}
