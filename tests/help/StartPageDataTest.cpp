// Tips and web services of the start page and the web-services sheet.
#include "StartPageData.h"
#include "TestEnv.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace StartPageData;

TEST(Tips, LoadOneTipPerLineWithoutBlankLines)
{
    QTemporaryDir dir;
    // Lines split on CRLF, LF or a lone CR; empty and whitespace-only lines are dropped, leaving
    // four tips.
    const QString path = TestEnv::writeFile(dir.path() + "/Tips.txt", "First tip\r\n\r\nSecond tip\n   \nThird tip\rFourth");
    const auto tips = LoadTips(path);
    ASSERT_TRUE(tips.has_value());
    EXPECT_EQ(*tips, QStringList({"First tip", "Second tip", "Third tip", "Fourth"}));

    // An empty path, a missing file and a folder give no list, while an existing empty file gives
    // an empty one, so a caller can tell a missing tips file from a file with no tips.
    EXPECT_FALSE(LoadTips(QString()).has_value());
    EXPECT_FALSE(LoadTips(dir.path() + "/missing.txt").has_value());
    EXPECT_FALSE(LoadTips(dir.path()).has_value()); // a folder
    const auto empty = LoadTips(TestEnv::writeFile(dir.path() + "/empty.txt", ""));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

TEST(Tips, NeverTheSameTipTwiceInARow)
{
    // "a" appears twice, so choosing the second "a" while the first is shown must still count as a
    // repeat; the check compares text, not positions.
    const QStringList tips = {"a", "b", "a", "c"};
    // A fixed seed makes the 500 rounds repeatable.
    QRandomGenerator rng(7);
    // NextTip takes its randomness as a function giving an index in [0, n), which lets tests
    // control the choice.
    auto random = [&rng](int n) { return int(rng.bounded(n)); };
    QString shown;
    QSet<QString> seen;
    for (int i = 0; i < 500; ++i) {
        const QString next = NextTip(tips, shown, random);
        ASSERT_NE(next, shown) << "round " << i;
        shown = next;
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), 3); // every different tip comes up
}

TEST(Tips, FewTipsAreDecided)
{
    // Always answering index 0 makes each case's pick predictable.
    auto first = [](int) { return 0; };
    const struct {
        const char *name;
        QStringList tips;
        QString current;
        QString next;
        bool other;
    } cases[] = {
        {"no tips", {}, "", "", false},
        {"one tip, first display", {"only"}, "", "only", true},
        {"one tip, next", {"only"}, "only", "only", false},
        {"all equal", {"same", "same"}, "same", "same", false},
        {"current not a tip", {"x", "y"}, "No tips file is installed.", "x", true},
    };
    for (const auto &c : cases) {
        // With nothing shown yet, a single tip is returned and counts as another tip; once it is
        // current, NextTip gives it again and HasOtherTip is false. A current text that is not
        // among the tips leads to the first tip.
        EXPECT_EQ(NextTip(c.tips, c.current, first), c.next) << c.name;
        EXPECT_EQ(HasOtherTip(c.tips, c.current), c.other) << c.name;
    }
}

TEST(WebServices, ReadEveryServiceOfTheList)
{
    QTemporaryDir dir;
    // Children count whatever their tag; one without url is dropped, and one without title takes
    // its url as title.
    const QString path = TestEnv::writeFile(dir.path() + "/user.xml", R"(<user>
  <webservices>
    <service title="Search" url="https://example.org/?q=$s$"/>
    <anything title="Fixed" url="https://example.org/about"/>
    <service title="No address"/>
    <service url="https://example.org/untitled?q=$s$"/>
  </webservices>
</user>)");
    const QList<WebService> s = ReadWebServices(path);
    // Four children yield three services, since the one without url is left out.
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].title, "Search");
    EXPECT_EQ(s[1].url, "https://example.org/about");
    EXPECT_EQ(s[2].title, "https://example.org/untitled?q=$s$");
    EXPECT_TRUE(ReadWebServices(dir.path() + "/missing.xml").isEmpty());
    // Missing and unterminated files both give an empty list.
    EXPECT_TRUE(ReadWebServices(TestEnv::writeFile(dir.path() + "/bad.xml", "<user><webservices>")).isEmpty());
}

TEST(WebServices, TheTermIsPercentEncodedWhereverThePlaceholderStands)
{
    // Every $s$ is replaced by the UTF-8 term, percent-encoded so that &, =, #, / and quotes stay
    // inside one value: "a&b=c" becomes "a%26b%3Dc". An address without $s$ is returned unchanged,
    // and an empty term leaves nothing in its place.
    const struct { const char *address; const char *term; const char *url; } cases[] = {
        {"https://x.org/?q=$s$", "for loop", "https://x.org/?q=for%20loop"},
        {"https://x.org/?q=$s$&lang=en", "a&b=c", "https://x.org/?q=a%26b%3Dc&lang=en"},
        {"https://x.org/?q=$s$", "C# #region", "https://x.org/?q=C%23%20%23region"},
        {"https://x.org/?q=$s$", "\"><script>alert(1)</script>", "https://x.org/?q=%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E"},
        {"https://x.org/?q=$s$", "Größe", "https://x.org/?q=Gr%C3%B6%C3%9Fe"},
        {"https://x.org/$s$/$s$", "a/b", "https://x.org/a%2Fb/a%2Fb"},
        {"https://x.org/about", "anything & more", "https://x.org/about"},
        {"https://x.org/?q=$s$", "", "https://x.org/?q="},
    };
    for (const auto &c : cases) {
        const QString url = WebServiceUrl(QString::fromUtf8(c.address), QString::fromUtf8(c.term));
        EXPECT_EQ(url, QString::fromUtf8(c.url)) << c.term;
        // Strict parsing confirms that each result is a well-formed URL.
        EXPECT_TRUE(QUrl(url, QUrl::StrictMode).isValid()) << c.term;
    }
}
