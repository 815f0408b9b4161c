// The help folder per interface language, the contents of Help.xml and topic ids as pages.
#include "AppFolder.h"
#include "HelpContents.h"
#include "HelpFolder.h"
#include "Settings.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// With no language setting the folder is English. Once the setting names Deutsch, the folder
// follows it.
TEST(HelpFolder, FollowsTheInterfaceLanguageAndNeverLeavesTheHelpFolder)
{
    const QString help = AppFolder(QStringLiteral("Help"));
    EXPECT_EQ(HelpFolder::Current(), help + "English/");
    SaveSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("Language"), QStringLiteral("Deutsch"));
    EXPECT_EQ(HelpFolder::Current(), help + "Deutsch/");
    // Every name that is empty, is a dot step, or holds a forward or backward separator falls back
    // to English rather than naming another folder.
    for (const char *bad : {"", ".", "..", "../Scripts", "a/b", "..\\x"})
        EXPECT_EQ(HelpFolder::ForLanguage(QString::fromUtf8(bad)), help + "English/") << bad;
}

// A topic only has to be a plain name. A page that does not exist is allowed, while parent steps,
// separators, a leading dot, absolute paths, line breaks and the empty topic are refused.
TEST(HelpFolder, TopicIdsNameOnlyPagesInsideTheFolder)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/Help/English/";
    TestEnv::writeFile(folder + "intro.html", "<p>x</p>");
    TestEnv::writeFile(root.path() + "/secret.html", "secret");
    // escape.html lies inside the folder but points at a file above it, so it is judged by where
    // the link leads, not by where it lies.
    ASSERT_TRUE(QFile::link(root.path() + "/secret.html", folder + "escape.html"));
    ASSERT_TRUE(QFile::link(folder + "intro.html", folder + "alias.html"));

    const struct { const char *topic; bool allowed; } cases[] = {
        {"intro", true},
        {"missing-page", true}, // the browser says it is missing
        {"alias", true},        // a link that stays inside
        {"escape", false},      // a link out of the folder
        {"../secret", false},
        {"..", false},
        {".hidden", false},
        {"/etc/passwd", false},
        {"sub/page", false},
        {"a\\b", false},
        {"", false},
        {"line\nbreak", false},
    };
    for (const auto &c : cases) {
        const auto page = HelpFolder::TopicPath(folder, QString::fromUtf8(c.topic));
        EXPECT_EQ(page.has_value(), c.allowed) << c.topic;
        if (page)
            EXPECT_EQ(*page, QDir::cleanPath(folder) + "/" + QString::fromUtf8(c.topic) + ".html");
    }
}

// Only elements under toc count, and a section needs a name or a homepage-id. "nameless" takes its
// homepage as its name, while the last section has neither and is dropped, leaving three. An entry
// needs a topic-id and takes it as its title when display-title is missing; other element names
// are skipped.
TEST(HelpContents, ReadsSectionsAndEntriesInFileOrderAndSkipsWhatOpensNothing)
{
    QTemporaryDir dir;
    const QString path = TestEnv::writeFile(dir.path() + "/Help.xml", R"(<?xml version="1.0"?>
<anything>
  <other><section name="not in toc" homepage-id="x"/></other>
  <toc>
    <section name="First" homepage-id="first">
      <section-entry display-title="One" topic-id="one"/>
      <note display-title="skipped" topic-id="skipped"/>
      <section-entry topic-id="untitled"/>
      <section-entry display-title="No id"/>
    </section>
    <chapter name="skipped" homepage-id="skipped"/>
    <section homepage-id="nameless"/>
    <section name="No page"><section-entry display-title="Two" topic-id="two"/></section>
    <section><section-entry display-title="Lost" topic-id="lost"/></section>
  </toc>
</anything>)");
    const QList<HelpSection> s = ReadHelpContents(path);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].name, "First");
    EXPECT_EQ(s[0].homepage, "first");
    ASSERT_EQ(s[0].entries.size(), 2);
    EXPECT_EQ(s[0].entries[0].title, "One");
    EXPECT_EQ(s[0].entries[0].topic, "one");
    EXPECT_EQ(s[0].entries[1].title, "untitled");
    EXPECT_EQ(s[1].name, "nameless");
    EXPECT_TRUE(s[1].entries.isEmpty());
    EXPECT_EQ(s[2].name, "No page");
    EXPECT_EQ(s[2].homepage, "");
    ASSERT_EQ(s[2].entries.size(), 1);
}

// Each unreadable case, and a path with no file at all, gives an empty list rather than an error.
TEST(HelpContents, BrokenFilesGiveAnEmptyTree)
{
    QTemporaryDir dir;
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"empty", ""},
        {"not xml", "this is not XML <toc"},
        {"no toc", "<help><section name='a' homepage-id='a'/></help>"},
        {"binary", QByteArray("\x00\x01\xff\xfe<toc>", 9)},
    };
    for (const auto &c : cases) {
        const QString path = TestEnv::writeFile(dir.path() + "/" + c.name + ".xml", c.bytes);
        EXPECT_TRUE(ReadHelpContents(path).isEmpty()) << c.name;
    }
    EXPECT_TRUE(ReadHelpContents(dir.path() + "/missing.xml").isEmpty());
}
