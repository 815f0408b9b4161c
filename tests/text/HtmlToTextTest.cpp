/*
 * Checks HtmlToText: how body text, line breaks, lists, entities, broken markup, script and pre
 * sections, quoted blocks, link notes and image templates turn into plain text. It also checks a
 * time limit on large broken input, and the helpers SplitAttributes, ReplaceNoCase and
 * StripQuotes.
 */
#include "HtmlToText.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
// Builds a QString from UTF-8 literals, since several cases hold non-ASCII characters.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(HtmlToText, Conversions)
{
    struct Case { const char *page, *text; };
    // Each case pairs a page with the text expected from it; runs of whitespace inside normal text
    // become one space.
    const Case cases[] = {
        {"", ""},
        // without <body> the head is text too
        {"<html><head><title>T</title><style>p{}</style></head>x</html>", "Tp{}x"},
        {"<title>T</title><BODY class=x>Hi</Body>tail", "Hi"},
        {"<p>One</p><p>Two</p>", "One\r\n\r\nTwo"},
        {"a\r\nb  c\nd", "a b c d"},
        {"a \r\n b\r\n\r\nc", "a b c"},
        {"a<br>\r\n  b", "a\r\nb"},
        {"a\tb", "a\tb"},
        {"<ul><li>a<li>b</ul>", "- a\r\n   - b"},
        {"<div>a</div></div>b", "a\r\nb"},
        {"a<BR>b<br/>c<Ol>d", "a\r\nbc\r\nd"},
        {"a<hr>b", "a\r\n----------------------------------------------------------------------\r\nb"},
        {"a<sigboundary>b", "a\r\n-- \r\nb"},
        {"a<!-- note -->b<b>c</b>", "abc"},
        // entities
        {"&auml; &Auml; &AUML; &#228;", "ä Ä &AUML; &#228;"},
        {"AT&T rocks; yes", "AT&T rocks; yes"},
        {"&brvbar;&shy;&nbsp;x&yuml;&iexcl;&amp;lt;", "|&shy; xÿ¡&lt;"},
        {"a & b &", "a & b &"},
        {"&lt;b&gt; &quot;q&quot;", "<b> \"q\""},
        // malformed markup
        {"a<b", "ab"},
        {"abc<div", "abcdiv"},
        {"<a href=\"x>y\">t</a>", "y\">t [x]"},
        // script and pre
        {"a<script>if (a<b) x='<p>';</script>b", "ab"},
        {"a<SCRIPT>x", "ax"},
        {"x<pre>  a &amp; <b>\r\n  b</PRE>y", "x\r\n  a &amp; <b>\r\n  b\r\ny"},
        {"x<pre>a  b", "x\r\n\r\na b"},
        // quoted blocks
        {"<blockquote>a<br>b<p>c<li>d</blockquote>e<br>f",
         "a\r\n> b\r\n\r\n> c\r\n   - de\r\nf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HtmlToText(S(c.page)), S(c.text)) << c.page;
}

TEST(HtmlToText, LinkNotes)
{
    struct Case { const char *page, *text; };
    // A link whose text matches its target (a "mailto:" target is compared without its prefix)
    // gets no note. Any other link gets " [target]" after its text.
    const Case cases[] = {
        {"<a href=\"http://x.org/a\">http://x.org/a</a>", "http://x.org/a"},
        {"<a href=\"http://x.org\">X.ORG</a>", "X.ORG"},
        {"see <a href=\"page.htm\">Page</a>.", "see Page [page.htm]."},
        {"<a class=\"c d\" HREF='p.htm'>P</a>", "P ['p.htm']"},
        {"<a href=\"mailto:me@x.org\">write</a>", "write [me@x.org]"},
        {"<a href=\"mailto:me@x.org\">me@x.org </a>", "me@x.org"},
        {"<a name=top>Top</a>", "Top"},
        {"<a \r\nhref=\"n.htm\"\r\n>N</a>", "N [n.htm]"},
        {"<a\r\nhref=\"n.htm\">N</a>", "N"}, // the name ends at a space only
    };
    for (const Case &c : cases)
        EXPECT_EQ(HtmlToText(S(c.page)), S(c.text)) << c.page;
}

TEST(HtmlToText, ImagesFromTemplate)
{
    const QString page = S("A<img src=\"l.gif\" alt=\"Logo\">B<img alt=Map>C<img src=\"a.gif\">D");
    // %imgalt takes the alt text, or "Image" plus the file name when there is no alt. With no
    // template, images leave nothing behind.
    EXPECT_EQ(HtmlToText(page, "[%imgalt]"), S("A [Logo] B [Map] C [Image a.gif] D"));
    // Placeholders match whatever their case. An image with no src leaves %imgsrc empty, as in
    // "Map=".
    EXPECT_EQ(HtmlToText(page, "%IMGALT=%imgsrc"), S("A Logo=l.gif B Map= C Image a.gif=a.gif D"));
    EXPECT_EQ(HtmlToText(page), S("ABCD"));
}

TEST(HtmlToText, LargeMalformedInputStaysFast)
{
    // Many "&" without ";" and many "<" without ">" must not rescan the rest each time.
    QString page;
    // 200,000 copies of the 5-character piece make 1,000,000 characters to scan.
    for (int i = 0; i < 200000; ++i)
        page += u"&x<a ";
    page += u";";
    QElapsedTimer t;
    t.start();
    const QString text = HtmlToText(page);
    EXPECT_LT(t.elapsed(), 2000);
    // Each "<" that is never closed is dropped, and "&x" stays as written, so "&x<a " becomes "&xa
    // ".
    EXPECT_TRUE(text.startsWith(u"&xa &xa "));
}

TEST(SplitAttributes, Cases)
{
    struct Case { const char *text; QStringList pieces; };
    // A double separator yields an empty piece, while a trailing separator yields none.
    const Case cases[] = {
        {"href=\"a b\" class=x", {"href=\"a b\"", "class=x"}},
        {"x=\"1 2\" y=\"3 4\"", {"x=\"1 2\"", "y=\"3 4\""}},
        {"a  b", {"a", "", "b"}},
        {"a b ", {"a", "b"}},
        {"x=\"1 2", {"x=\"1", "2"}},   // an unclosed quote protects nothing
        {"a=\"1\"b=\"2 3\"", {"a=\"1\"b=\"2", "3\""}}, // only the first quoted value counts
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitAttributes(S(c.text), u" "), c.pieces) << c.text;
}

TEST(ReplaceNoCase, Cases)
{
    EXPECT_EQ(ReplaceNoCase(u"aXa", u"x", u"xx"), u"axxa");
    EXPECT_EQ(ReplaceNoCase(u"ABab", u"ab", u"-"), u"--");
    EXPECT_EQ(ReplaceNoCase(u"a\r\nb\r\n", u"\r\n", u""), u"ab");
    EXPECT_EQ(ReplaceNoCase(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(ReplaceNoCase(u"abc", u"d", u"x"), u"abc");
    // Lower-cased copies, not case folding.
    EXPECT_EQ(ReplaceNoCase(u"%IMGSRC ſ", u"%imgsrc", u"a"), u"a ſ");
    // The long s "ſ" stays as it is, since lowercasing it does not give "s".
    EXPECT_EQ(ReplaceNoCase(u"S ſ", u"s", u"x"), u"x ſ");
    EXPECT_EQ(ReplaceNoCase(u"µ Μ μ", u"Μ", u"m"), u"µ m m");
}

TEST(StripQuotes, OneQuoteEachEnd)
{
    struct Case { const char *value, *result; };
    // Only double quotes are removed, and at most one from each end; single quotes stay.
    const Case cases[] = {
        {"\"a\"", "a"}, {"\"a", "a"}, {"a\"", "a"}, {"'a'", "'a'"},
        {"\"", ""}, {"\"\"", ""}, {"\"\"a\"\"", "\"a\""}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripQuotes(S(c.value)), S(c.result)) << c.value;
}
