// What a browser window does with an address, and the environment the engine gets.
#include "LinkRules.h"
#include "TestEnv.h"
#include "WebEngineLoader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using LinkRules::Action;

// The value is filled only for help topics and app commands. A topic is the host with escapes
// decoded and no trailing slash, as in "a%20b/" becoming "a b". A command keeps everything after
// "//", including its trailing slash.
TEST(LinkRules, SchemeTable)
{
    // mainFrame matters for data: and blob: addresses, which are refused as the top page but
    // loaded inside a frame. javascript: is refused either way, and web schemes match in any case,
    // as in "HTTPS".
    const struct { const char *address; bool mainFrame; Action action; const char *value; } cases[] = {
        {"http://example.org/", true, Action::Navigate, ""},
        {"HTTPS://example.org/a b", true, Action::Navigate, ""},
        {"file:///tmp/page.html", true, Action::Navigate, ""},
        {"about:blank", true, Action::Navigate, ""},
        {"kx-help://Scrivolant-main/", true, Action::HelpTopic, "Scrivolant-main"},
        {"kx-help://dialogue-options", true, Action::HelpTopic, "dialogue-options"},
        // Passed on as written: the help confines topics to its folder.
        {"kx-help://../../etc/passwd/", true, Action::HelpTopic, "../../etc/passwd"},
        {"kx-help://a%20b/", true, Action::HelpTopic, "a b"},
        {"svfunc://createNew/", true, Action::AppCommand, "createNew/"},
        {"svfunc://open/", true, Action::AppCommand, "open/"},
        {"svfunc://format-disk/", true, Action::AppCommand, "format-disk/"},
        // The program's schemes are compared case and all.
        {"KX-HELP://topic/", true, Action::Refuse, ""},
        {"SvFunc://open/", true, Action::Refuse, ""},
        {"mailto:someone@example.org?subject=Hi", true, Action::Mail, ""},
        {"javascript:alert(1)", true, Action::Refuse, ""},
        {"data:text/html,<b>x</b>", true, Action::Refuse, ""},
        {"data:text/html,<b>x</b>", false, Action::Navigate, ""},
        {"blob:https://example.org/1234", false, Action::Navigate, ""},
        {"javascript:alert(1)", false, Action::Refuse, ""},
        {"ftp://example.org/file", true, Action::Refuse, ""},
        {"vnc://host", false, Action::Refuse, ""},
        {"", true, Action::Refuse, ""},
    };
    for (const auto &c : cases) {
        // Classify gets the text as written, including spaces and capitals, not a parsed URL.
        const auto d = LinkRules::Classify(QString::fromUtf8(c.address), c.mainFrame);
        // Both actions are cast to int so that a mismatch prints as numbers.
        EXPECT_EQ(int(d.action), int(c.action)) << c.address << " main frame " << c.mainFrame;
        EXPECT_EQ(d.value, QString::fromUtf8(c.value)) << c.address;
    }
}

// TopicAsFiled matches the topic against the page file names in the folder without regard to case,
// and returns the topic spelled as that file is named.
TEST(LinkRules, TopicTakesTheCaseOfItsPage)
{
    QTemporaryDir folder;
    TestEnv::writeFile(folder.path() + "/Scrivolant-main.html", "x");
    TestEnv::writeFile(folder.path() + "/welcomepage.html", "x");
    TestEnv::writeFile(folder.path() + "/WelcomePage.html", "x");
    EXPECT_EQ(LinkRules::TopicAsFiled(folder.path(), "scrivolant-main"), "Scrivolant-main");
    // When two files differ only in case, the one whose name equals the topic exactly is chosen
    // over WelcomePage.html.
    EXPECT_EQ(LinkRules::TopicAsFiled(folder.path(), "welcomepage"), "welcomepage"); // the exact one first
    // A topic with no page, like one with a path part in it, comes back unchanged.
    EXPECT_EQ(LinkRules::TopicAsFiled(folder.path(), "missing"), "missing");
    EXPECT_EQ(LinkRules::TopicAsFiled(folder.path(), "../scrivolant-main"), "../scrivolant-main");
}

TEST(LinkRules, TypedAddressesAreEncodedAndCompleted)
{
    EXPECT_EQ(LinkRules::TypedAddress("example.org").toString(), "http://example.org");
    EXPECT_EQ(LinkRules::TypedAddress("  https://example.org/a b\n").toString(QUrl::FullyEncoded),
              "https://example.org/a%20b");
    EXPECT_EQ(LinkRules::TypedAddress("https://example.org/Grüße").toString(QUrl::FullyEncoded),
              "https://example.org/Gr%C3%BC%C3%9Fe");
    EXPECT_EQ(LinkRules::TypedAddress("/tmp/a page.html").toString(QUrl::FullyEncoded), "file:///tmp/a%20page.html");
    EXPECT_EQ(LinkRules::TypedAddress("kx-help://topic/").toString(), "kx-help://topic/");
    EXPECT_FALSE(LinkRules::TypedAddress("   ").isValid());
    // Typed scripts are addresses of a refused scheme, never run.
    EXPECT_EQ(int(LinkRules::Classify(LinkRules::TypedAddress("javascript:alert(1)").toString()).action),
              int(Action::Refuse));
}

// The arguments are whether the process runs as root, the platform name, and the current sandbox
// and Chromium-flags values. The result lists only the variables that still have to be set.
TEST(WebEngineEnvironment, SandboxOffOnlyForRoot)
{
    using Env = QList<QPair<QByteArray, QByteArray>>;
    // A normal user's run is left alone, whatever the platform.
    EXPECT_EQ(WebEngineLoader::EngineEnvironment(false, "xcb", "", ""), Env{});
    // For a normal user nothing is added, not even the GPU flag on offscreen.
    EXPECT_EQ(WebEngineLoader::EngineEnvironment(false, "offscreen", "", ""), Env{});
    // Root on a real display only needs the sandbox turned off.
    EXPECT_EQ(WebEngineLoader::EngineEnvironment(true, "xcb", "", ""), (Env{{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}));
    // Offscreen appends --disable-gpu to the flags already set, keeping "--lang=de" first.
    EXPECT_EQ(WebEngineLoader::EngineEnvironment(true, "offscreen", "", "--lang=de"),
              (Env{{"QTWEBENGINE_DISABLE_SANDBOX", "1"}, {"QTWEBENGINE_CHROMIUM_FLAGS", "--lang=de --disable-gpu"}}));
    // What the caller set stays.
    EXPECT_EQ(WebEngineLoader::EngineEnvironment(true, "offscreen", "0", "--disable-gpu"), Env{});
}
