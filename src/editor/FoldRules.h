#pragma once
#include "LanguageScheme.h"
#include "SchemeLexer.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Fold levels as the editing component keeps them: the low 12 bits are the line's depth from
// kBase, kHeader marks a line that opens a block, kWhite a blank line. The upper 16 bits carry
// the depth the next line starts at, so folding can restart at any line, like the lexer's state.
namespace FoldLevel {
constexpr int kBase = 0x400;
constexpr int kNumberMask = 0x0FFF;
constexpr int kWhite = 0x1000;
constexpr int kHeader = 0x2000;
inline int number(int level) { return level & kNumberMask; }
inline int next(int level) { return (level >> 16) ? (level >> 16) & kNumberMask : number(level); }
}

// The lines folding reads: text without the line end, the lexer's styles for lines being
// styled (null for lines looked at ahead), the lexer state at the line's start, and the levels.
class FoldSource
{
public:
    virtual ~FoldSource() = default;
    virtual int lineCount() const = 0;
    virtual std::string_view line(int n) const = 0;
    virtual const unsigned char *styles(int n) const = 0;
    virtual int startState(int n) const = 0;
    virtual int level(int n) const = 0;
    virtual void setLevel(int n, int level) = 0;
};

// A language's folding rules (the <folding> element of its definition), applied one line at a
// time so that only the lines being styled are looked at.
class FoldRules
{
public:
    FoldRules(const LanguageScheme &scheme, const SchemeLexer &lexer);
    bool active() const { return m_by != LanguageScheme::FoldNone; }
    bool indentation() const { return m_by == LanguageScheme::FoldIndentation; }
    // How many lines before the first restyled one must be computed again, because a change
    // below them can alter them (comment runs and indentation look ahead).
    int lookBehind(const FoldSource &src, int firstLine) const;
    // Sets the levels of lines [first, last]; their styles must be known.
    void compute(FoldSource &src, int first, int last, int tabWidth) const;
    // The levels of the lines of `text`, which begins at a line start in lexer state `state`,
    // from a pass of the lexer and the rules alone (styles are thrown away, piece by piece of
    // about `piece` bytes). `above` is the level of the line before the text, or -1 for the
    // text's start; then the text's first line is that line again, and only looked at. Calls
    // set(k, level) for its k-th line from the first one computed, in order.
    void levelsOf(std::string_view text, int state, int above, int tabWidth,
                  const std::function<void(int, int)> &set, size_t piece = size_t(8) << 20) const;

    // Nesting change over one line of code (added to *delta, which may hold a change before
    // the line's code) and the lowest point before an opening, both relative to the line's start.
    void markerDelta(std::string_view line, const unsigned char *styles, int *delta, int *lowest) const;
    bool commentOnly(std::string_view line, int startState) const;

private:
    struct Marker {
        std::string text; // folded when the language ignores case
        int open = 0, close = 0; // a middle marker closes and opens
        bool atStart = false, atEnd = false;
    };
    int matchAt(std::string_view line, const unsigned char *styles, size_t i, size_t *len) const;
    void tagDelta(std::string_view line, const unsigned char *styles, int *delta, int *lowest) const;
    int indentLevel(const FoldSource &src, int n, int tabWidth, bool *blank) const;
    int levelAfterBlank(const FoldSource &src, int n, int tabWidth) const;

    const SchemeLexer &m_lexer;
    int m_by = LanguageScheme::FoldNone;
    bool m_comments = false;
    bool m_caseSensitive = false;
    std::vector<Marker> m_markers; // longest first
    std::array<bool, 256> m_first{};
    std::vector<std::string> m_lineComments;
    std::vector<std::string> m_skips; // tag mode: elements that never close
};

// The fold levels of a whole text, lexed from its start: for tests and measurements.
std::vector<int> FoldLevelsOf(const LanguageScheme &scheme, std::string_view text, int tabWidth = 8,
                              size_t piece = size_t(8) << 20);

// The last line of the block that line n heads, as the component finds it (n: not a block).
int LastChildOf(const std::vector<int> &levels, int n);
