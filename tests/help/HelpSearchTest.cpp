// The help search: the results page, the excerpt rule, literal matching and cancelling.
#include "FileStream.h"
#include "HelpSearch.h"
#include "HtmlToText.h"
#include "ResStrings.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Writes pages into Help/English under a temporary folder and calls the search directly. The
// results pages are compared against English wording, so the English string table must load first;
// it is cleared after each test.
class HelpSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int errorLine = 0;
        ASSERT_TRUE(LoadStringTableQuiet(TestEnv::appDir() + "Languages/English.svl", &errorLine));
        folder = dir.path() + "/Help/English/";
    }
    void TearDown() override { ClearStringTable(); }
    QString write(const QString &name, const QByteArray &bytes) { return TestEnv::writeFile(folder + name, bytes); }
    QString search(const QString &term, bool matchCase = false, bool wholeWord = false)
    {
        // A cancelled search returns no value; turning that into the text "cancelled" lets every
        // test compare strings.
        return HelpSearch::SearchHelp(folder, term, matchCase, wholeWord).value_or("cancelled");
    }
    // The href form the results page is expected to use: a file URL, fully percent-encoded.
    QString link(const QString &name) { return QUrl::fromLocalFile(folder + name).toString(QUrl::FullyEncoded); }

    QTemporaryDir dir;
    QString folder;
};

// The fixed start of every results page, each line ended by CRLF; the search heading comes right
// after it.
const char *const kHead =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n"
    "<head>\r\n"
    "<title>Search Results</title>\r\n"
    "<link href=\"main.css\" rel=\"stylesheet\" type=\"text/css\" />\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<div class=\"header\">\r\n"
    "<h1>Scrivolant Help</h1>\r\n";
} // namespace

// Without match case, a.html holds "Alpha" and "alpha", giving Hits: 2, and c.txt holds "ALPHA",
// giving Hits: 1. b.html has no hit and is not listed, so the count reads 2 pages. Only text equal
// to the typed term is wrapped in strong, so "Alpha" stays plain and c.txt's excerpt has no
// emphasis. A .txt file is searched like a page.
TEST_F(HelpSearchTest, ResultsPageIsExact)
{
    write("a.html", "<html><head><title>A</title></head><body><p>Alpha beta alpha</p></body></html>");
    write("b.html", "<html><body><p>Nothing here.</p></body></html>");
    write("c.txt", "ALPHA in capitals only");
    const QString page = search("alpha");
    // Each excerpt is built from the same text conversion the search uses, so only the layout
    // around it is fixed here; c.txt is shorter than the window, and left(100) keeps all of it.
    const QString expected = QString::fromUtf8(kHead)
        + "<h2>Search for <em>alpha</em></h2>\r\n"
          "</div>\r\n"
          "<div class=\"content\">\r\n"
          "<p>2 pages contain <em>alpha</em>.</p>\r\n"
          "<h2>Search Results</h2>\r\n"
          "<dl>\r\n"
          "<dt><a href=\"" + link("a.html") + "\">Page: a.html</a></dt>\r\n"
          "<dd><p>Hits: 2</p>\r\n"
          "<p>..." + HtmlToSearchText(*ReadTextFile(folder + "a.html")).toHtmlEscaped().replace("alpha", "<strong>alpha</strong>")
        + "...</p></dd>\r\n"
          "<dt><a href=\"" + link("c.txt") + "\">Page: c.txt</a></dt>\r\n"
          "<dd><p>Hits: 1</p>\r\n"
          "<p>..." + HtmlToSearchText(*ReadTextFile(folder + "c.txt")).left(100) + "...</p></dd>\r\n"
          "\r\n</dl></body></html>";
    EXPECT_EQ(page, expected);
}

// Whole word puts a blank on each side of the term. The blanks show inside the emphasis in the
// heading, the count and the no-hits line.
TEST_F(HelpSearchTest, NoHitsSaysSoAndWholeWordKeepsTheBlanksInTheEmphasis)
{
    write("a.html", "<p>nothing</p>");
    const QString page = search("zebra", false, true);
    EXPECT_TRUE(page.startsWith(QString::fromUtf8(kHead) + "<h2>Search for <em> zebra </em></h2>\r\n"));
    EXPECT_TRUE(page.contains("<p>0 pages contain <em> zebra </em>.</p>\r\n"));
    EXPECT_TRUE(page.endsWith("<dl>\r\n<dd>No page contains <em> zebra </em>.</dd>\r\n</dl></body></html>"));
}

// With match case on, each term is found as plain text: "a.*b" is found and "a.b" is not, so a dot
// matches only a dot. The page's &lt; and &amp; are read as < and &, which is why "a < b && c" is
// found. Every term is shown escaped in the heading, so the script term never appears as markup.
TEST_F(HelpSearchTest, TermsAreMatchedLiterallyAndShownEscaped)
{
    write("code.html", "<p>if (a &lt; b &amp;&amp; c) { x = \"y\"; } a.*b [x] $1 %s %f</p>");
    const struct { const char *term; bool found; const char *shown; } cases[] = {
        {"a < b && c", true, "<em>a &lt; b &amp;&amp; c</em>"},
        {"\"y\"", true, "<em>&quot;y&quot;</em>"},
        {"a.*b", true, "<em>a.*b</em>"},
        {"[x]", true, "<em>[x]</em>"},
        {"$1", true, "<em>$1</em>"},
        {"%s", true, "<em>%s</em>"},
        {"a.b", false, "<em>a.b</em>"},
        {"<script>alert(1)</script>", false, "<em>&lt;script&gt;alert(1)&lt;/script&gt;</em>"},
    };
    for (const auto &c : cases) {
        const QString page = search(QString::fromUtf8(c.term), true);
        EXPECT_EQ(page.contains("Page: code.html"), c.found) << c.term;
        EXPECT_TRUE(page.contains(QStringLiteral("<h2>Search for %1</h2>").arg(QString::fromUtf8(c.shown)))) << c.term;
        EXPECT_FALSE(page.contains("<script>")) << c.term;
    }
    // The page's own "%s" and "%f" stay as they are in the excerpt.
    const QString page = search("x = ", true);
    EXPECT_TRUE(page.contains("$1 %s %f")) << page.toStdString();
}

// Heading, paragraph, cell and list item are each joined by one blank, &nbsp; becomes a plain
// blank and the CRLF between blocks collapses. The bold word inside the link runs on with no
// break. The href target is left out, and "macros." followed by the closing "..." gives four dots.
TEST_F(HelpSearchTest, ExcerptsPartWordsAtBlockEndsAndLeaveOutLinkTargets)
{
    write("keys.html", "<html><body><h1>Find and replace</h1><p>Find text.</p>\r\n<table><tr><td>Ctrl+G</td>"
                       "<td>Go&nbsp;to line</td></tr></table><ul><li>one</li><li>two</li></ul>"
                       "<p>See <a href=\"macros.html\">the <b>macros</b></a>.</p></body></html>");
    const QString page = search("Ctrl+G");
    EXPECT_TRUE(page.contains("<p>...Find and replace Find text. <strong>Ctrl+G</strong> Go to line one two See the "
                              "macros....</p>"))
        << page.toStdString();
    EXPECT_FALSE(page.contains("macros.html]"));
    // A whole word at a block's end is found.
    EXPECT_TRUE(search("replace", false, true).contains("Hits: 1"));
}

// Entities are decoded to search the text and escaped again for the excerpt, so the image tag
// reaches the results page only as text.
TEST_F(HelpSearchTest, PageTextIsEscapedInTheExcerpt)
{
    write("a.html", "<p>&lt;img src=x onerror=alert(1)&gt; search me</p>");
    const QString page = search("search");
    EXPECT_TRUE(page.contains("&lt;img src=x onerror=alert(1)&gt; <strong>search</strong> me"));
    EXPECT_FALSE(page.contains("<img"));
}

// With match case "word" hits once; without it, three times, yet strong wraps only the lowercase
// one. "aaaa" holds "aa" starting at 0, 1 and 2, so the count is 3: each position is tried, not
// only those after the previous hit.
TEST_F(HelpSearchTest, MatchCaseCountsAndExcerptsOnlyExactHits)
{
    write("a.html", "<p>Word word WORD</p>");
    EXPECT_TRUE(search("word", true).contains("Hits: 1"));
    const QString any = search("word", false);
    EXPECT_TRUE(any.contains("Hits: 3"));
    EXPECT_TRUE(any.contains("<strong>word</strong>"));
    EXPECT_FALSE(any.contains("<strong>Word</strong>"));
    EXPECT_TRUE(search("aaa", true).contains("No page contains")) << "needs the text to hold it";
    write("b.html", "<p>aaaa</p>");
    EXPECT_TRUE(search("aa", true).contains("Hits: 3")) << "overlapping hits count";
}

// The results page is written into the folder it searches, so the second search reads it as a
// page. a.html and SearchResults.html both hold "unique", giving 2 pages.
TEST_F(HelpSearchTest, SecondSearchFindsTheFirstResultsPage)
{
    write("a.html", "<p>unique</p>");
    const QString first = search("unique");
    ASSERT_TRUE(WriteTextFile(folder + HelpSearch::ResultsFileName(), first));
    const QString second = search("unique");
    EXPECT_TRUE(second.contains("Page: SearchResults.html"));
    EXPECT_TRUE(second.contains("<p>2 pages contain"));
}

// None of these files ends the search: unclosed tags still yield text, and the page that is not
// UTF-8 is still read and shown. The binary and empty files are only required not to stop it.
TEST_F(HelpSearchTest, PagesThatAreNotHtmlOrUtf8DoNotStopTheSearch)
{
    write("broken.html", "<html><body><p>needle <b unclosed <i>needle</p");
    write("latin1.html", "<p>needle Gr\xf6\xdf" "e</p>");
    write("binary.bin", QByteArray("\x00\x01needle\x00\xff", 11));
    write("empty.html", "");
    const QString page = search("needle");
    EXPECT_TRUE(page.contains("Page: broken.html"));
    EXPECT_TRUE(page.contains("Page: latin1.html"));
    EXPECT_TRUE(page.contains(QString::fromUtf8("Größe")));
}

// link.html points at a page above the folder. It is left out even though its target holds the
// term.
TEST_F(HelpSearchTest, FilesLinkedFromOutsideTheFolderAreNotRead)
{
    write("inside.html", "<p>needle</p>");
    TestEnv::writeFile(dir.path() + "/outside.html", "<p>needle</p>");
    ASSERT_TRUE(QFile::link(dir.path() + "/outside.html", folder + "link.html"));
    const QString page = search("needle");
    EXPECT_TRUE(page.contains("Page: inside.html"));
    EXPECT_FALSE(page.contains("link.html"));
}

// A folder that does not exist gives the ordinary no-hits page, not a cancelled search.
TEST_F(HelpSearchTest, MissingFolderGivesTheNoHitsPage)
{
    const QString page = HelpSearch::SearchHelp(dir.path() + "/nowhere/", "x", false, false).value_or("cancelled");
    EXPECT_TRUE(page.contains("<dd>No page contains <em>x</em>.</dd>"));
}

// The callback gets done before each file and once after the last, so five files give 0 to 5, each
// with total 5. Returning false stops the search: with done < 2 the call at done = 2 cancels, and
// the result has no value.
TEST_F(HelpSearchTest, ProgressCountsEveryFileAndCanCancel)
{
    for (int i = 0; i < 5; ++i)
        write(QStringLiteral("p%1.html").arg(i), "<p>x</p>");
    QList<int> seen;
    auto all = HelpSearch::SearchHelp(folder, "x", false, false, [&seen](int done, int total) {
        EXPECT_EQ(total, 5);
        seen.append(done);
        return true;
    });
    EXPECT_TRUE(all.has_value());
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 3, 4, 5}));
    auto cancelled = HelpSearch::SearchHelp(folder, "x", false, false, [](int done, int) { return done < 2; });
    EXPECT_FALSE(cancelled.has_value());
}

// The excerpt is 100 characters starting 50 before the first hit, or at the start when that would
// fall before it. A hit at character 120 is index 119, so the window is mid(69, 100). A hit at
// character 51 or later gets a CRLF after the excerpt, one at 50 or earlier does not. Text shorter
// than 100 is returned whole.
TEST(HelpSearchExcerpt, FollowsTheFirstHit)
{
    const QString filler = QString(200, QLatin1Char('.'));
    auto textWithHitAt = [&](int p) { // p counted from 1
        QString t = filler;
        t.replace(p - 1, 3, "hit");
        return t;
    };
    const struct { const char *name; QString text; QString excerpt; } cases[] = {
        {"no hit", filler, filler.left(100)},
        {"hit at 50", textWithHitAt(50), textWithHitAt(50).left(100)},
        {"hit at 51", textWithHitAt(51), textWithHitAt(51).left(100) + "\r\n"},
        {"hit at 120", textWithHitAt(120), textWithHitAt(120).mid(69, 100) + "\r\n"},
        {"short text", "x hit", "x hit"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpSearch::Excerpt(c.text, "hit"), c.excerpt) << c.name;
    // A one-character term only at the very last character: the last 100 characters.
    const QString tail = QString(150, QLatin1Char('.')) + "x";
    // With the hit as the 151st character, 50 before it would leave only 51 characters. The
    // expected excerpt is instead the last 100, with no CRLF.
    EXPECT_EQ(HelpSearch::Excerpt(tail, "x"), tail.right(100));
}
