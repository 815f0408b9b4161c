#pragma once
#include <QString>
#include <string_view>
#include <vector>

// Which parts of a text spelling looks at: all of plain text, the text content (and comments)
// of markup, only the comments and strings of source code.
enum class SpellScope { AllText, MarkupText, CommentsAndStrings };

// The scope of a registered language ("" and unknown names are plain text).
SpellScope SpellScopeOf(const QString &language);
// Whether text of that lexer style (TokenStyle) is checked in the scope.
bool SpellStyleChecked(SpellScope scope, unsigned char style);

// One word to check: byte offset and length in the UTF-8 text.
struct SpellWord {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const SpellWord &) const = default;
};

// The words of UTF-8 text worth checking, left to right. `styles` holds one lexer style per
// byte (nullptr: everything is checked). A word is a run of letters, with apostrophes inside;
// skipped are words touching digits or underscores (identifiers, "mp3"), words with capitals
// after the first letter ("QString", "HTML"), single letters, and every word of a piece of text
// that holds an address ("https://", "name@host", "www.").
std::vector<SpellWord> SpellWords(std::string_view utf8, const unsigned char *styles, SpellScope scope);
