/*
 * Runs SchemeLexer with three small LanguageScheme builds: a case-sensitive C-like one, a
 * case-insensitive one whose markers are words, and an SGML-style markup one. render lexes a byte
 * string into one style byte per input byte and turns each style into a letter, so the expected
 * styles read as strings aligned with the text. Other tests pass the end state of one lex as the
 * start state of the next. This checks that comments, strings and open tags carry across lines.
 * The last test feeds random bytes and a scheme with mismatched comment lists.
 */
#include "Print.h"
#include "SchemeLexer.h"

#include <gtest/gtest.h>

namespace {
// One letter per byte: Normal, Keyword, Scope, Comment, Operator, #number, Quoted string, Tag,
// Element, Attribute, entitY.
std::string render(const SchemeLexer &lx, const std::string &text, int state = 0, int *endState = nullptr)
{
    std::vector<unsigned char> st(text.size());
    // The returned end state is what a later call takes as its start state to continue after this
    // text.
    const int end = lx.lex(text.data(), qsizetype(text.size()), state, st.data());
    if (endState) *endState = end;
    std::string out;
    // Each style value indexes the eleven letters, from 0 for N up to 10 for Y.
    for (unsigned char s : st) out += "NKSCO#QTEAY"[s];
    return out;
}

LanguageScheme cLike()
{
    LanguageScheme s;
    s.IsCaseSensitive = true;
    // The lists are newline-separated. A keyword may start with a non-letter, so "#include" is
    // styled K as a whole.
    s.KeywordList = "int\nreturn\n#include";
    s.ScopeOpeners = "{";
    s.ScopeClosers = "}";
    s.OperatorList = "+\n=\n;\n(\n)";
    s.LineCommentMarkers = "//";
    s.BlockCommentStarts = "/*";
    s.BlockCommentEnds = "*/";
    s.StringDelimiters = "\"\n'";
    s.EscapeCharacter = "\\";
    return s;
}

LanguageScheme basicLike()
{
    LanguageScheme s;
    s.KeywordList = "Dim\nAs\nString";
    s.ScopeOpeners = "If\nSub";
    // A closer may hold a space: "end if" renders "SSSNSS", with both words styled S and the space
    // between them N.
    s.ScopeClosers = "End If\nEnd Sub";
    // The word marker "Rem" starts a comment in "rem note" but not inside "Remove".
    s.LineCommentMarkers = "'\nRem";
    s.StringDelimiters = "\"";
    s.OperatorList = "=\n&";
    return s;
}

LanguageScheme markup()
{
    LanguageScheme s;
    s.SchemeStyle = LanguageScheme::Sgml;
    s.TagElementNameList = "p\ntable";
    s.TagAttributeNameList = "class";
    s.TagEntityList = "&amp;";
    s.BlockCommentStarts = "<!--";
    s.BlockCommentEnds = "-->";
    s.StringDelimiters = "\"\n'";
    return s;
}
}

TEST(SchemeLexer, ProceduralTokens)
{
    const SchemeLexer c(cLike());
    struct Case { std::string text, styles; };
    // In "int x = 42;", int is K, x and the spaces are N, = and ; are O and 42 is #. "integer
    // returns" is all N because keywords match only whole words.
    const Case cases[] = {
        {"int x = 42;", "KKKNNNON##O"},
        {"return \"a\\\"b\";", "KKKKKKNQQQQQQO"},
        {"{ x; } // done", "SNNONSNCCCCCCC"},
        {"a /* b */ 0x1F", "NNCCCCCCCN####"},
        {"#include <x>", "KKKKKKKKNNNN"},
        {"integer returns", "NNNNNNNNNNNNNNN"},
        {"'c' 1.5e3", "QQQN#####"},
    };
    for (const Case &k : cases) EXPECT_EQ(render(c, k.text), k.styles) << k.text;
}

TEST(SchemeLexer, CaseInsensitiveWordsAndWordMarkers)
{
    const SchemeLexer b(basicLike());
    // With case sensitivity off, "dim" and "STRING" match "Dim" and "String".
    EXPECT_EQ(render(b, "dim s as STRING"), "KKKNNNKKNKKKKKK");
    EXPECT_EQ(render(b, "Remove = 1 ' note"), "NNNNNNNON#NCCCCCC");
    EXPECT_EQ(render(b, "rem note"), "CCCCCCCC");
    EXPECT_EQ(render(b, "end if"), "SSSNSS");
    // listedSpelling returns the list's own spelling of a word matched without case, and an empty
    // array when the word is not listed.
    EXPECT_EQ(b.listedSpelling("dIM"), QByteArray("Dim"));
    EXPECT_EQ(b.listedSpelling("string"), QByteArray("String"));
    EXPECT_TRUE(b.listedSpelling("nothing").isEmpty());
    bool closer = false;
    // An opener gives +1 and a closer -1, with closer set to true. Markers inside a comment count
    // 0.
    EXPECT_EQ(b.scopeBalance("If a Then", &closer), 1);
    EXPECT_FALSE(closer);
    EXPECT_EQ(b.scopeBalance("  End If", &closer), -1);
    EXPECT_TRUE(closer);
    EXPECT_EQ(b.scopeBalance("' If in a comment", &closer), 0);
}

// Block comments and strings carry over line ends through the state, so styling can restart at
// any line from the state stored for the line before it.
TEST(SchemeLexer, StateSpansLines)
{
    const SchemeLexer c(cLike());
    std::vector<std::pair<qsizetype, int>> lineEnds;
    // The lines take 9, 9, 3 and 5 bytes, so line two starts at offset 9 and line four at offset
    // 21, which the substr calls below rely on.
    const std::string text = "a /* one\ntwo */ b\n\"s\nt\" c\n";
    std::vector<unsigned char> st(text.size());
    // The callback gets the offset and state at each line end, once per newline, so four times
    // here.
    c.lex(text.data(), qsizetype(text.size()), 0, st.data(), [&](qsizetype off, int s) { lineEnds.emplace_back(off, s); });
    ASSERT_EQ(lineEnds.size(), 4u);
    EXPECT_NE(lineEnds[0].second, 0); // inside the comment
    EXPECT_EQ(lineEnds[1].second, 0);
    EXPECT_NE(lineEnds[2].second, 0); // inside the string
    EXPECT_EQ(lineEnds[3].second, 0);
    // Restarting at line 2 from the stored state gives the same styles as one pass.
    std::string whole;
    for (unsigned char s : st) whole += "NKSCO#QTEAY"[s];
    // Lexing line two alone from the state left after line one must give the bytes at offsets 9 to
    // 17 of the single pass.
    EXPECT_EQ(render(c, "two */ b\n", lineEnds[0].second), whole.substr(9, 9));
    EXPECT_EQ(render(c, "t\" c\n", lineEnds[2].second), whole.substr(21));
}

TEST(SchemeLexer, MarkupTagsAttributesAndEntities)
{
    const SchemeLexer m(markup());
    struct Case { std::string text, styles; };
    const Case cases[] = {
        {"<p class=\"x\">a &amp; b</p>", "TETAAAAATQQQTNNYYYYYNNTTET"},
        {"<div id='1'/>", "TTTTTTTTQQQTT"},
        {"<!-- c --><TABLE>", "CCCCCCCCCCTEEEEET"},
        {"a &bogus; &#160;", "NNNNNNNNNNYYYYYY"},
        {"x < y", "NNNNN"},
    };
    for (const Case &k : cases) EXPECT_EQ(render(m, k.text), k.styles) << k.text;
    int state = 0;
    // "<p\n" ends inside an open tag. Its end state makes "class" on the next line style as an
    // attribute, not as text.
    render(m, "<p\n", 0, &state);
    EXPECT_EQ(render(m, "class=\"a\">", state), "AAAAATQQQT");
}

TEST(SchemeLexer, SurvivesHostileSchemesAndInput)
{
    LanguageScheme s;
    // Two empty entries and one 300-character word in the keyword list.
    s.KeywordList = "\n\n" + QString(300, 'k');
    s.StringDelimiters = "\"";
    s.BlockCommentStarts = "(*\n{";
    s.BlockCommentEnds = "*)"; // fewer ends than starts
    s.LineCommentMarkers = "";
    const SchemeLexer lx(s);
    std::string junk;
    // Because 7919 is odd, each run of 256 values of i gives every byte value once, so the 4096
    // bytes hold each value 16 times, NUL and bytes above 0x7F included.
    for (int i = 0; i < 4096; ++i) junk += char((i * 7919) & 0xFF);
    // The 0xEE fill means any byte that lex leaves unwritten fails the check below.
    std::vector<unsigned char> st(junk.size(), 0xEE);
    lx.lex(junk.data(), qsizetype(junk.size()), 0, st.data());
    for (unsigned char v : st) ASSERT_LT(v, TokenStyle::Count);
    // "{" is a start with no matching end, so it closes only with "*)". "}" closes nothing, and
    // the whole line stays a comment.
    EXPECT_EQ(render(lx, "{ a } b"), "CCCCCCC"); // a start without an end closes with the last end
    EXPECT_EQ(render(lx, "(* a *) b"), "CCCCCCCNN");
}
