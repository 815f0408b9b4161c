/*
 * Turns a LanguageScheme into lookup tables once, in the constructor, and then styles UTF-8 text
 * byte by byte with them. The lexer state is an int whose low byte is a Kind and whose higher bits
 * hold the index of the block comment start or string delimiter that opened it. lex can therefore
 * stop at a line end and resume later from that number alone. lex handles comments, strings,
 * numbers, words and symbols itself. In markup schemes it hands every byte outside block comments
 * and strings to lexSgml, which moves the state through tag name, tag body and tag string.
 * scopeBalance reruns lex on one line to count scope openers and closers.
 */
#include "SchemeLexer.h"

#include <algorithm>
#include <cstring>

namespace {
// Lexer states held in the low byte of the state int. Default must stay 0 and Block 1, because 0
// is the state at the start of text and those are the values isCodeState and isBlockCommentState
// test.
enum Kind { Default = 0, Block = 1, Str = 2, TagName = 3, InTag = 4, TagStr = 5 };
// Packs a state with the kind in the low byte and the marker index above it. For example,
// mk(Block, 2) is 1 + 2*256 = 513, and lex recovers kind 1 and index 2 with & 0xFF and >> 8.
constexpr int mk(int kind, int idx) { return kind | (idx << 8); }

// Lowers ASCII letters only. Bytes of multi-byte UTF-8 sequences pass through unchanged, so case
// folding covers A to Z alone.
inline unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 maps 'A'..'Z' onto 'a'..'z', so one range test covers both cases, and no other
// byte lands in that range.
inline bool isAlpha(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool isNewline(unsigned char c) { return c == '\n' || c == '\r'; }

// Gives the key form of a word: lowered when the language ignores case, unchanged otherwise, so
// that word set keys and lookups agree.
std::string folded(std::string_view s, bool caseSensitive)
{
    std::string r(s);
    if (!caseSensitive)
        for (char &c : r) c = char(lower(static_cast<unsigned char>(c)));
    return r;
}

// Compares m.size() bytes at p with m, so the caller must make sure that many bytes remain. With
// fold set, ASCII letters match regardless of case.
bool equalAt(const char *p, std::string_view m, bool fold)
{
    if (!fold) return std::memcmp(p, m.data(), m.size()) == 0;
    for (size_t k = 0; k < m.size(); ++k)
        if (lower(static_cast<unsigned char>(p[k])) != lower(static_cast<unsigned char>(m[k]))) return false;
    return true;
}

// Returns the non-empty entries of a line-feed list as UTF-8 strings.
std::vector<std::string> utf8Entries(const QString &list)
{
    std::vector<std::string> out;
    for (const QString &e : LanguageScheme::entries(list))
        if (!e.isEmpty()) out.push_back(e.toStdString());
    return out;
}

// Splits one entry at spaces and tabs, so an entry may list several words. Runs of blanks and
// blanks at either end give no empty words.
std::vector<std::string> words(const std::string &entry)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < entry.size()) {
        while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
        size_t j = i;
        while (j < entry.size() && entry[j] != ' ' && entry[j] != '\t') ++j;
        if (j > i) out.push_back(entry.substr(i, j - i));
        i = j;
    }
    return out;
}
}

// Appends the entries, then orders items longest first so that a longer marker wins over one that
// is its prefix. Entries of equal length keep their listed order.
void SchemeLexer::Markers::set(const QStringList &entries)
{
    for (const QString &e : entries)
        if (!e.isEmpty()) items.push_back(e.toStdString());
    std::stable_sort(items.begin(), items.end(), [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &m : items) {
        const auto c = static_cast<unsigned char>(m[0]);
        // first is a one-byte prefilter. The first byte of each marker is flagged in both cases,
        // so match can reject most positions before looping, whether or not fold is used.
        first[c] = true;
        first[lower(c)] = true;
        if (c >= 'a' && c <= 'z') first[c - 32] = true;
    }
}

// Tries the entries longest first and returns the first one that fits before end and passes the
// word-boundary tests against the given word table. textStart keeps the look-behind from reading
// before the text.
int SchemeLexer::Markers::match(const char *p, const char *end, bool fold, const std::array<bool, 256> &word,
                                const char *textStart) const
{
    if (!first[static_cast<unsigned char>(*p)]) return -1;
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string &m = items[k];
        if (size_t(end - p) < m.size() || !equalAt(p, m, fold)) continue;
        // A marker made of letters must stand as a word of its own ("Rem" but not "Remove").
        if (word[static_cast<unsigned char>(m.front())] && p > textStart && word[static_cast<unsigned char>(p[-1])]) continue;
        // Applies the same test at the right edge: a marker ending in a word character must not
        // run on into another word character.
        if (word[static_cast<unsigned char>(m.back())] && p + m.size() < end && word[static_cast<unsigned char>(p[m.size()])]) continue;
        return int(k);
    }
    return -1;
}

// Starts the word tables with ASCII letters, '_' and bytes 0x80 and above, so UTF-8 letters join
// words, and lets digits continue a word. The keyword, scope and tag lists then widen these
// tables.
SchemeLexer::SchemeLexer(const LanguageScheme &s)
{
    m_caseSensitive = s.IsCaseSensitive;
    m_sgml = s.SchemeStyle == LanguageScheme::Sgml;
    const QByteArray esc = s.EscapeCharacter.toUtf8();
    // Uses only the first UTF-8 byte of the escape setting. An empty setting leaves 0, which turns
    // escapes off in lex.
    m_escape = esc.isEmpty() ? 0 : esc[0];
    for (int c = 0; c < 256; ++c) {
        const bool w = isAlpha(c) || c == '_' || c >= 0x80;
        m_wordStart[c] = w;
        m_wordChar[c] = w || isDigit(c);
    }
    // Keys are folded for case-insensitive languages and map to the spelling as listed. emplace
    // keeps the first spelling when two words fold to the same key.
    auto addWords = [&](const QString &list, WordSet &set) {
        for (const std::string &entry : utf8Entries(list))
            for (const std::string &w : words(entry)) {
                // Characters that keywords contain ("#include", "font-size") belong to words.
                for (char ch : w) m_wordChar[static_cast<unsigned char>(ch)] = true;
                const auto f = static_cast<unsigned char>(w[0]);
                // A keyword that begins with a digit does not make digits word starts; lex reaches
                // its number test before the word test anyway.
                if (!isDigit(f)) m_wordStart[f] = true;
                set.words.emplace(folded(w, m_caseSensitive), w);
                set.maxLen = std::max(set.maxLen, w.size());
            }
    };
    addWords(s.KeywordList, m_keywords);
    QStringList scopeSymbols;
    // Scope entries containing a letter or digit become scope words, which are styled through word
    // lookup; the rest become symbol markers. Both kinds are also kept trimmed and folded in
    // m_openers and m_closers, which scopeBalance matches against.
    for (const QString *list : {&s.ScopeOpeners, &s.ScopeClosers}) {
        for (const QString &e : LanguageScheme::entries(*list)) {
            if (e.trimmed().isEmpty()) continue;
            const bool wordy = std::any_of(e.begin(), e.end(), [](QChar ch) { return ch.isLetterOrNumber(); });
            if (wordy) addWords(e, m_scopeWords);
            else scopeSymbols << e.trimmed();
            (list == &s.ScopeOpeners ? m_openers : m_closers).push_back(folded(e.trimmed().toStdString(), m_caseSensitive));
        }
    }
    m_scopeSymbols.set(scopeSymbols);
    // Every non-blank character of any operator entry becomes an operator byte, so operators are
    // styled one byte at a time rather than as whole entries.
    for (const std::string &op : utf8Entries(s.OperatorList))
        for (char ch : op)
            if (ch != ' ' && ch != '\t') m_operatorChar[static_cast<unsigned char>(ch)] = true;
    m_lineComment.set(LanguageScheme::entries(s.LineCommentMarkers));
    // Block comment starts and ends pair up by position; keep the pairs together when sorting.
    const QStringList starts = LanguageScheme::entries(s.BlockCommentStarts);
    const QStringList ends = LanguageScheme::entries(s.BlockCommentEnds);
    m_blockStart.set(starts);
    // Sorting reordered the starts, so each sorted start looks up its position in the original
    // list to find its end. A start beyond the length of the end list takes the last end. Example:
    // starts "{", "(*" and ends "}", "*)" give items "(*", "{" and m_blockEnd "*)", "}".
    for (const std::string &st : m_blockStart.items) {
        const int idx = starts.indexOf(QString::fromStdString(st));
        QString e = idx < ends.size() ? ends[idx] : (ends.isEmpty() ? QString() : ends.last());
        // A start without an end closes itself.
        m_blockEnd.push_back(e.isEmpty() ? st : e.toStdString());
    }
    m_strings.set(LanguageScheme::entries(s.StringDelimiters));
    addWords(s.TagElementNameList, m_elements);
    addWords(s.TagAttributeNameList, m_attributes);
    // Entities may be listed as "&amp;" or "amp", since the '&' and ';' are stripped. Their keys
    // are never folded, so entity names always match case-sensitively.
    for (const std::string &e : utf8Entries(s.TagEntityList)) {
        std::string name = e;
        if (!name.empty() && name.front() == '&') name.erase(0, 1);
        if (!name.empty() && name.back() == ';') name.pop_back();
        m_entities.words.emplace(name, name);
    }
    if (m_sgml) {
        // Tag and attribute names may carry these; they are not operators in markup.
        for (unsigned char ch : {'-', ':', '.'}) m_wordChar[ch] = true;
    }
}

// Words longer than any listed one cannot match and are rejected before any copy is made. The cap
// of 120 keeps the lowered copy inside buf. A case-insensitive lookup lowers the word into buf,
// which gives the same form that folded() gave the keys.
bool SchemeLexer::lookup(const WordSet &set, const char *p, qsizetype len) const
{
    if (set.words.empty() || size_t(len) > set.maxLen || len > 120) return false;
    char buf[128];
    if (m_caseSensitive) return set.words.count(std::string(p, size_t(len))) > 0;
    for (qsizetype k = 0; k < len; ++k) buf[k] = char(lower(static_cast<unsigned char>(p[k])));
    return set.words.count(std::string(buf, size_t(len))) > 0;
}

// Searches keywords before scope words and returns the spelling kept for the folded key, which is
// the first one listed.
QByteArray SchemeLexer::listedSpelling(std::string_view word) const
{
    const std::string key = folded(word, m_caseSensitive);
    for (const WordSet *set : {&m_keywords, &m_scopeWords}) {
        auto it = set->words.find(key);
        if (it != set->words.end()) return QByteArray::fromStdString(it->second);
    }
    return QByteArray();
}

// Lexes the line on its own from state 0, so its styles show which bytes are scope tokens outside
// comments and strings. Only those runs are matched against the opener and closer lists.
int SchemeLexer::scopeBalance(std::string_view line, bool *startsWithCloser) const
{
    *startsWithCloser = false;
    if (m_openers.empty() && m_closers.empty()) return 0;
    std::vector<unsigned char> st(line.size());
    lex(line.data(), qsizetype(line.size()), 0, st.data());
    const bool fold = !m_caseSensitive;
    int balance = 0;
    // first stays true until a non-blank byte or a scope token is seen, so only a closer that is
    // the line's first token sets *startsWithCloser.
    bool first = true;
    size_t i = 0;
    while (i < line.size()) {
        if (st[i] != TokenStyle::Scope) {
            if (line[i] != ' ' && line[i] != '\t') first = false;
            ++i;
            continue;
        }
        size_t len = 0;
        int delta = 0;
        // Keeps the longest entry that matches at i and either ends the line, ends in a non-word
        // character or is followed by one. Closers are tried first and an opener must be strictly
        // longer to replace one, so on equal length the closer counts.
        auto tryList = [&](const std::vector<std::string> &list, int d) {
            for (const std::string &m : list)
                if (m.size() > len && m.size() <= line.size() - i && equalAt(line.data() + i, m, fold)
                    && (i + m.size() == line.size() || !m_wordChar[static_cast<unsigned char>(m.back())]
                        || !m_wordChar[static_cast<unsigned char>(line[i + m.size()])])) {
                    len = m.size();
                    delta = d;
                }
        };
        tryList(m_closers, -1);
        tryList(m_openers, +1);
        // A scope-styled run that begins no listed entry is skipped whole and counts nothing. One
        // example is a single word of a multi-word entry such as "end if" standing alone.
        if (len == 0) {
            while (i < line.size() && st[i] == TokenStyle::Scope) ++i;
            first = false;
            continue;
        }
        // Example: with opener "{" and closer "}", the line "} else {" sets *startsWithCloser and
        // returns -1 + 1 = 0.
        if (first && delta < 0) *startsWithCloser = true;
        first = false;
        balance += delta;
        i += len;
    }
    return balance;
}

// Each pass styles the token at i under the current kind and moves i past it, so every byte gets a
// style. The state carries over line ends, so an unclosed block comment or string goes on into the
// next line.
int SchemeLexer::lex(const char *p, qsizetype n, int state, unsigned char *st, const LineEndFn &lineEnd) const
{
    const char *end = p + n;
    const bool fold = !m_caseSensitive;
    qsizetype i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(p[i]);
        const int kind = state & 0xFF;
        const int idx = state >> 8;
        if (isNewline(c)) {
            // A line-end byte takes the style of the construct it sits in.
            st[i] = kind == Block ? TokenStyle::Comment : (kind == Str || kind == TagStr) ? TokenStyle::String : TokenStyle::Normal;
            ++i;
            // lineEnd fires after a "\n" and after a "\r" that is not followed by "\n". A "\r\n"
            // pair therefore reports one line end, at the offset after the "\n", and a lone "\r"
            // at the end of the text also reports.
            if (c == '\n' || i >= n || p[i] != '\n')
                if (lineEnd) lineEnd(i, state);
            continue;
        }
        switch (kind) {
        case Block: {
            // The state's index selects the end paired with the start that opened the comment,
            // falling back to entry 0 when the index is out of range. The end is compared byte for
            // byte, even when the language ignores case.
            const std::string &e = m_blockEnd[size_t(idx) < m_blockEnd.size() ? idx : 0];
            while (i < n && !isNewline(static_cast<unsigned char>(p[i]))) {
                if (p[i] == e[0] && size_t(n - i) >= e.size() && std::memcmp(p + i, e.data(), e.size()) == 0) {
                    std::memset(st + i, TokenStyle::Comment, e.size());
                    i += qsizetype(e.size());
                    state = Default;
                    break;
                }
                st[i++] = TokenStyle::Comment;
            }
            // Whether the end was found or the line ended, the outer loop resumes: in Default
            // after an end, otherwise at the line-end byte still in Block.
            continue;
        }
        case Str:
        case TagStr: {
            // A string closes only on the delimiter that opened it, compared exactly. The escape
            // applies only outside tags and covers the next byte unless that byte is a line end,
            // so an escape at the end of a line does not swallow it.
            const std::string &d = m_strings.items[size_t(idx) < m_strings.items.size() ? idx : 0];
            while (i < n && !isNewline(static_cast<unsigned char>(p[i]))) {
                if (kind == Str && m_escape && p[i] == m_escape) {
                    st[i++] = TokenStyle::String;
                    if (i < n && !isNewline(static_cast<unsigned char>(p[i]))) st[i++] = TokenStyle::String;
                    continue;
                }
                if (p[i] == d[0] && size_t(n - i) >= d.size() && std::memcmp(p + i, d.data(), d.size()) == 0) {
                    std::memset(st + i, TokenStyle::String, d.size());
                    i += qsizetype(d.size());
                    // A string inside a tag returns to the tag body rather than to Default.
                    state = kind == Str ? Default : InTag;
                    break;
                }
                st[i++] = TokenStyle::String;
            }
            continue;
        }
        case TagName:
        case InTag:
            // lexSgml always either advances i or changes the state, so the loop cannot stall in a
            // tag state.
            i = lexSgml(p, i, n, state, st);
            continue;
        default:
            break;
        }
        // Default state.
        if (m_blockStart.first[c]) {
            const int k = m_blockStart.match(p + i, end, fold, m_wordChar, p);
            if (k >= 0) {
                const size_t len = m_blockStart.items[size_t(k)].size();
                std::memset(st + i, TokenStyle::Comment, len);
                i += qsizetype(len);
                state = mk(Block, k);
                continue;
            }
        }
        // In markup, every other Default byte goes to lexSgml, so line comments, strings outside
        // tags, numbers and keywords are not recognised there.
        if (m_sgml) {
            i = lexSgml(p, i, n, state, st);
            continue;
        }
        // A line comment styles the rest of the line and leaves the state at Default, so it never
        // reaches the next line.
        if (m_lineComment.first[c] && m_lineComment.match(p + i, end, fold, m_wordChar, p) >= 0) {
            while (i < n && !isNewline(static_cast<unsigned char>(p[i]))) st[i++] = TokenStyle::Comment;
            continue;
        }
        if (m_strings.first[c]) {
            // String delimiters are matched exactly, with fold false, whatever the language's case
            // rule.
            const int k = m_strings.match(p + i, end, false, m_wordChar, p);
            if (k >= 0) {
                const size_t len = m_strings.items[size_t(k)].size();
                std::memset(st + i, TokenStyle::String, len);
                i += qsizetype(len);
                state = mk(Str, k);
                continue;
            }
        }
        // A number starts at a digit, or at a '.' followed by a digit, and takes every following
        // word character and '.'. So "0x1F", "3.14" and "1.5e3" are single tokens, while "1e-5"
        // stops at '-'.
        if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(p[i + 1])))) {
            qsizetype j = i + 1;
            while (j < n && (m_wordChar[static_cast<unsigned char>(p[j])] || p[j] == '.')) ++j;
            std::memset(st + i, TokenStyle::Number, size_t(j - i));
            i = j;
            continue;
        }
        // A word spans the widest run of word characters, and a scope word takes precedence over a
        // keyword with the same spelling.
        if (m_wordStart[c]) {
            qsizetype j = i + 1;
            while (j < n && m_wordChar[static_cast<unsigned char>(p[j])]) ++j;
            unsigned char style = TokenStyle::Normal;
            if (lookup(m_scopeWords, p + i, j - i)) style = TokenStyle::Scope;
            else if (lookup(m_keywords, p + i, j - i)) style = TokenStyle::Keyword;
            std::memset(st + i, style, size_t(j - i));
            i = j;
            continue;
        }
        // Scope symbols are tried only after numbers and words, and only entries without letters
        // or digits were placed in this list.
        if (m_scopeSymbols.first[c]) {
            const int k = m_scopeSymbols.match(p + i, end, fold, m_wordChar, p);
            if (k >= 0) {
                const size_t len = m_scopeSymbols.items[size_t(k)].size();
                std::memset(st + i, TokenStyle::Scope, len);
                i += qsizetype(len);
                continue;
            }
        }
        // Any remaining byte is styled alone, as Operator when it occurs in an operator entry and
        // as Normal otherwise.
        st[i++] = m_operatorChar[c] ? TokenStyle::Operator : TokenStyle::Normal;
    }
    return state;
}

// One step of markup lexing at p[i] (never a line end); returns the next position.
qsizetype SchemeLexer::lexSgml(const char *p, qsizetype i, qsizetype n, int &state, unsigned char *st) const
{
    // The TagName and InTag states are handled in the switch; the code after it handles Default.
    const auto c = static_cast<unsigned char>(p[i]);
    auto nameChar = [&](unsigned char ch) { return m_wordChar[ch] || ch == ':' || ch == '-' || ch == '.'; };
    switch (state & 0xFF) {
    case TagName:
        // Right after '<', the bytes '/', '!' and '?' are tag punctuation and keep the state, so
        // "</", "<!" and "<?" are followed by the name as usual.
        if (c == '/' || c == '!' || c == '?') {
            st[i] = TokenStyle::Tag;
            return i + 1;
        }
        // From here on the lexer is in the tag body. When no name follows, i is returned unchanged
        // with the state now InTag, and the next call handles the same byte there.
        state = InTag;
        if (nameChar(c)) {
            qsizetype j = i + 1;
            while (j < n && nameChar(static_cast<unsigned char>(p[j]))) ++j;
            // Listed element names get TagElement and any other name plain Tag. lookup folds case
            // for case-insensitive schemes.
            std::memset(st + i, lookup(m_elements, p + i, j - i) ? TokenStyle::TagElement : TokenStyle::Tag, size_t(j - i));
            return j;
        }
        return i;
    case InTag: {
        // '>' is the only byte that ends a tag. Quotes open a tag string, and the index of its
        // delimiter is kept in the state.
        if (c == '>') {
            st[i] = TokenStyle::Tag;
            state = Default;
            return i + 1;
        }
        if (m_strings.first[c]) {
            const int k = m_strings.match(p + i, p + n, false, m_wordChar, p);
            if (k >= 0) {
                const size_t len = m_strings.items[size_t(k)].size();
                std::memset(st + i, TokenStyle::String, len);
                state = mk(TagStr, k);
                return i + qsizetype(len);
            }
        }
        // Attribute names may also start with ':'.
        if (m_wordStart[c] || c == ':') {
            qsizetype j = i + 1;
            while (j < n && nameChar(static_cast<unsigned char>(p[j]))) ++j;
            std::memset(st + i, lookup(m_attributes, p + i, j - i) ? TokenStyle::TagAttribute : TokenStyle::Tag, size_t(j - i));
            return j;
        }
        // Anything else inside a tag, such as "=", blanks or "/", is styled as tag punctuation one
        // byte at a time.
        st[i] = TokenStyle::Tag;
        return i + 1;
    }
    default:
        break;
    }
    // In Default, '<' opens a tag only when the next byte can begin a name or is '/', '!' or '?'.
    // So "a < b" and a '<' that ends the text stay Normal.
    if (c == '<' && i + 1 < n) {
        const auto d = static_cast<unsigned char>(p[i + 1]);
        if (isAlpha(d) || d == '/' || d == '!' || d == '?' || d == '_' || d >= 0x80) {
            st[i] = TokenStyle::Tag;
            state = TagName;
            return i + 1;
        }
    }
    // An entity is '&', up to 39 letters, digits or '#', then ';'. Numeric forms such as "&#38;"
    // always count as known, as does every name when the scheme lists no entities. An unknown name
    // such as "&foo;" is styled Normal from '&' through ';'. Without a closing ';', only the '&'
    // is styled.
    if (c == '&') {
        qsizetype j = i + 1;
        while (j < n && j - i < 40 && (isAlpha(static_cast<unsigned char>(p[j])) || isDigit(static_cast<unsigned char>(p[j])) || p[j] == '#')) ++j;
        if (j < n && p[j] == ';' && j > i + 1) {
            const bool known = p[i + 1] == '#' || m_entities.words.empty()
                || m_entities.words.count(std::string(p + i + 1, size_t(j - i - 1))) > 0;
            std::memset(st + i, known ? TokenStyle::TagEntity : TokenStyle::Normal, size_t(j + 1 - i));
            return j + 1;
        }
    }
    st[i] = TokenStyle::Normal;
    return i + 1;
}
