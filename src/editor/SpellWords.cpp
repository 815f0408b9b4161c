/*
 * Finds which words of a UTF-8 text are worth checking and returns them as byte ranges.
 * SpellScopeOf maps a document's language to a scope, and SpellStyleChecked decides per lexer
 * style whether a byte takes part. SpellWords decodes the text leniently. It cuts the text into
 * pieces at whitespace and at bytes of unchecked styles, and hands each piece to wordsOfPiece,
 * which applies the word rules and records start and length in bytes of the original text.
 */
#include "SpellWords.h"

#include "LanguageScheme.h"
#include "SchemeLexer.h"

#include <QChar>

SpellScope SpellScopeOf(const QString &language)
{
    // An empty or unregistered language name is plain text, where everything is checked.
    const SchemePtr scheme = language.isEmpty() ? nullptr : EditControlGlobals::SchemeByName(language);
    if (!scheme)
        return SpellScope::AllText;
    return scheme->SchemeStyle == LanguageScheme::Sgml ? SpellScope::MarkupText : SpellScope::CommentsAndStrings;
}

bool SpellStyleChecked(SpellScope scope, unsigned char style)
{
    switch (scope) {
    case SpellScope::AllText:
        return true;
    case SpellScope::MarkupText:
        // Text content may hold what the lexer takes for numbers or keywords; tags, their
        // attributes and values, and entities are markup.
        return style == TokenStyle::Normal || style == TokenStyle::Comment || style == TokenStyle::Number
            || style == TokenStyle::Keyword || style == TokenStyle::Operator;
    case SpellScope::CommentsAndStrings:
        return style == TokenStyle::Comment || style == TokenStyle::String;
    }
    return false;
}

namespace {
// One decoded character and its bytes.
struct Char {
    char32_t code;
    qsizetype at;
    int size;
};

Char decodeAt(std::string_view s, qsizetype i)
{
    const auto b = static_cast<unsigned char>(s[size_t(i)]);
    // The lead byte decides the length. A stray continuation byte, an invalid lead byte or a
    // sequence cut off at the end is read as one byte whose code is the raw byte value.
    int size = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + size > qsizetype(s.size()))
        size = 1;
    char32_t code = size == 1 ? b : size == 2 ? (b & 0x1F) : size == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < size; ++k) {
        const auto c = static_cast<unsigned char>(s[size_t(i + k)]);
        // A bad continuation byte yields U+FFFD for one byte only, so decoding starts again at the
        // very next byte.
        if ((c & 0xC0) != 0x80)
            return {0xFFFD, i, 1};
        code = (code << 6) | (c & 0x3F);
    }
    return {code, i, size};
}

bool isLetter(char32_t c) { return QChar::isLetter(c) || QChar::isMark(c); }
bool isApostrophe(char32_t c) { return c == '\'' || c == 0x2019; }
bool joinsWord(char32_t c) { return QChar::isDigit(c) || c == '_'; }

// The words of one piece of text without blanks.
void wordsOfPiece(const std::vector<Char> &piece, std::vector<SpellWord> &out)
{
    std::u32string codes;
    for (const Char &c : piece)
        codes += c.code;
    for (const char *marker : {"://", "@", "www."}) {
        std::u32string m;
        for (const char *p = marker; *p; ++p)
            m += char32_t(*p);
        if (codes.find(m) != std::u32string::npos)
            return;
    }
    const size_t n = piece.size();
    size_t i = 0;
    while (i < n) {
        if (!isLetter(piece[i].code)) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // An apostrophe stays inside a word only when a letter follows it. "don't" is one word,
        // while "dogs'" ends before the apostrophe.
        while (j < n && (isLetter(piece[j].code) || (isApostrophe(piece[j].code) && j + 1 < n && isLetter(piece[j + 1].code))))
            ++j;
        // In "mp3" the letters are followed by the digit '3', so the word is skipped. A single
        // letter is skipped as well.
        bool skip = (i > 0 && joinsWord(piece[i - 1].code)) || (j < n && joinsWord(piece[j].code)) || j - i < 2;
        for (size_t k = i + 1; k < j && !skip; ++k)
            skip = QChar::isUpper(piece[k].code);
        // The length runs from the first character's first byte to the last character's last byte,
        // so multi-byte letters are counted in bytes.
        if (!skip)
            out.push_back({piece[i].at, piece[j - 1].at + piece[j - 1].size - piece[i].at});
        i = j;
    }
}
} // namespace

std::vector<SpellWord> SpellWords(std::string_view utf8, const unsigned char *styles, SpellScope scope)
{
    std::vector<SpellWord> words;
    std::vector<Char> piece;
    const auto n = qsizetype(utf8.size());
    for (qsizetype i = 0; i < n;) {
        const Char c = decodeAt(utf8, i);
        // Styles are indexed by byte. Only the style of a character's first byte decides whether
        // the whole character is checked.
        const bool checked = !styles || SpellStyleChecked(scope, styles[i]);
        if (!checked || QChar::isSpace(c.code)) {
            if (!piece.empty())
                wordsOfPiece(piece, words);
            piece.clear();
        } else {
            piece.push_back(c);
        }
        i += c.size;
    }
    if (!piece.empty())
        wordsOfPiece(piece, words);
    return words;
}
