#pragma once
#include "LanguageScheme.h"

#include <QByteArray>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The token classes the lexer gives each byte; they are the editing control's style numbers.
namespace TokenStyle {
enum : unsigned char {
    Normal = 0, Keyword = 1, Scope = 2, Comment = 3, Operator = 4, Number = 5, String = 6,
    Tag = 7, TagElement = 8, TagAttribute = 9, TagEntity = 10, Count = 11
};
}

// A data-driven lexer for one LanguageScheme, working on UTF-8 bytes. The state at each line
// start is a plain int, so a caller can restart at any line whose previous line's end state it
// kept (block comments, strings and tags may span lines).
class SchemeLexer
{
public:
    explicit SchemeLexer(const LanguageScheme &scheme);

    // Styles bytes [0, n) starting in `state` (0 = start of text); writes one style per byte.
    // After each line end calls lineEnd(offset just after it, state at the next line's start).
    // Returns the state at the end.
    using LineEndFn = std::function<void(qsizetype, int)>;
    int lex(const char *text, qsizetype n, int state, unsigned char *styles, const LineEndFn &lineEnd = {}) const;

    bool isWordChar(unsigned char c) const { return m_wordChar[c]; }
    // What a line-start state says: outside comments, strings and tags; inside a block comment.
    static bool isCodeState(int state) { return (state & 0xFF) == 0; }
    static bool isBlockCommentState(int state) { return (state & 0xFF) == 1; }
    bool isCaseSensitive() const { return m_caseSensitive; }
    // The listed spelling of a keyword or scope word (matched without regard to case when the
    // language ignores case); empty when the word is not listed.
    QByteArray listedSpelling(std::string_view word) const;
    // Scope-word counts of one line of code for auto-indent: openers minus closers, and whether
    // the line begins with a closer.
    int scopeBalance(std::string_view line, bool *startsWithCloser) const;

private:
    struct Markers {
        std::vector<std::string> items; // longest first
        std::array<bool, 256> first{};
        void set(const QStringList &entries);
        // Index of the entry that matches at p, or -1.
        int match(const char *p, const char *end, bool fold, const std::array<bool, 256> &word,
                  const char *textStart) const;
    };
    struct WordSet {
        std::unordered_map<std::string, std::string> words; // key (folded when needed) -> spelling
        size_t maxLen = 0;
    };
    bool lookup(const WordSet &set, const char *p, qsizetype len) const;

    qsizetype lexSgml(const char *p, qsizetype i, qsizetype n, int &state, unsigned char *st) const;

    bool m_caseSensitive = false;
    bool m_sgml = false;
    char m_escape = 0;
    std::array<bool, 256> m_wordChar{};
    std::array<bool, 256> m_wordStart{};
    std::array<bool, 256> m_operatorChar{};
    Markers m_lineComment, m_blockStart, m_strings, m_scopeSymbols;
    std::vector<std::string> m_blockEnd;
    WordSet m_keywords, m_scopeWords, m_elements, m_attributes, m_entities;
    std::vector<std::string> m_openers, m_closers; // folded when needed
};
