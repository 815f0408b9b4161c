// The reference lookup in a language definition's help section, and its page.
#include "ReferenceHelp.h"
#include "AppFolder.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReferenceHelp, FindsTheFirstEntryWhoseLookupEqualsTheWord)
{
    QTemporaryDir dir;
    // The help children use different tag names to show that any element carrying a lookup
    // attribute counts as an entry.
    const QString path = TestEnv::writeFile(dir.path() + "/Lang.xml", R"(<language name="Lang">
  <help>
    <entry lookup="for"><title>for loop</title><explanation>Repeats &lt;b&gt;things&lt;/b&gt;.</explanation>
      <syntax>for x in y</syntax><see>while</see></entry>
    <keyword lookup="for"><title>second for</title></keyword>
    <anything lookup="If"><title>If</title></anything>
    <entry lookup="bare"/>
  </help>
</language>)");
    // Two children share the lookup "for"; the first in document order wins, so the title is "for
    // loop" rather than "second for".
    const auto e = ReferenceHelp::Find(path, "for");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->title, "for loop");
    // The escaped markup comes back unescaped, ready to be placed in the HTML page.
    EXPECT_EQ(e->explanation, "Repeats <b>things</b>.");
    EXPECT_EQ(e->syntax, "for x in y");
    EXPECT_EQ(e->see, "while");
    EXPECT_TRUE(ReferenceHelp::Find(path, "If").has_value());
    EXPECT_FALSE(ReferenceHelp::Find(path, "if").has_value()) << "the match is case-sensitive";
    // An empty word finds nothing.
    EXPECT_FALSE(ReferenceHelp::Find(path, "").has_value());
    const auto bare = ReferenceHelp::Find(path, "bare");
    ASSERT_TRUE(bare.has_value());
    // An entry with only a lookup is still found; its missing parts come back as empty strings.
    EXPECT_TRUE(bare->title.isEmpty() && bare->see.isEmpty());
}

TEST(ReferenceHelp, MalformedDefinitionsFindNothing)
{
    QTemporaryDir dir;
    // Each malformed file gives no entry rather than an error: no help element, unterminated XML,
    // text instead of child elements, and a child lacking lookup.
    const struct { const char *name; const char *xml; } cases[] = {
        {"no help section", "<language name='x'><highlighting/></language>"},
        {"not xml", "<language><help><entry lookup='for'>"},
        {"help is text", "<language><help>for</help></language>"},
        {"entry without lookup", "<language><help><entry><title>for</title></entry></help></language>"},
    };
    for (const auto &c : cases) {
        const QString path = TestEnv::writeFile(dir.path() + "/" + c.name + ".xml", c.xml);
        EXPECT_FALSE(ReferenceHelp::Find(path, "for").has_value()) << c.name;
    }
    // A file that does not exist behaves like a malformed one.
    EXPECT_FALSE(ReferenceHelp::Find(dir.path() + "/missing.xml", "for").has_value());
}

TEST(ReferenceHelp, DefinitionPathsStayInTheLanguageFolder)
{
    EXPECT_EQ(ReferenceHelp::DefinitionPath("C++"), AppFolder("Proglanguages") + "C++.xml");
    EXPECT_EQ(ReferenceHelp::DefinitionPath("Visual Basic"), AppFolder("Proglanguages") + "Visual Basic.xml");
    // Empty names, names climbing out with "..", names containing a separator and dot-names give
    // no path, so a language name cannot reach outside Proglanguages.
    for (const char *bad : {"", "../user", "a/b", ".hidden"})
        EXPECT_FALSE(ReferenceHelp::DefinitionPath(bad).has_value()) << bad;
}

TEST(ReferenceHelp, PageIsOneLineInTheGivenOrder)
{
    const ReferenceHelp::Entry e{"T", "<p>E</p>", "S", "A, B"};
    // The page is one string: style block, the title in h1, the explanation inserted as raw HTML,
    // the syntax in a styled paragraph, then the italic caption followed by the see-also text.
    EXPECT_EQ(ReferenceHelp::Page(e, "See also:"),
              "<html><head><style>h1 {font-family: Arial, Helvetica, sans-serif;font-size:16pt}"
              " .syntax { background: #DCDCDC; border: 1px solid Gray; padding: 5px 5px 5px 5px; font-family: Arial, "
              "Helvetica, sans-serif; font-size: x-small;}"
              "</style></head><body style=\"font-family: Arial,Helvetica,sans-serif;font-size: 11pt\"><h1>T</h1><p>E</p>"
              "<p class=\"syntax\">S</p><p style=\"font-size:10pt\"><i>See also:</i> A, B</p>");
    EXPECT_EQ(ReferenceHelp::PagePath(), AppFolderRoot() + "temphelp.htm");
}
