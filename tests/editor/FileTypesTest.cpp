/*
 * Checks the file-type table at FileTypesPath(), from which the editor builds the open-dialog
 * filter, finds the language for a file and picks a default extension per language. Each test
 * rewrites that table through table() and item() and reads it back through the functions under
 * test. SetUp keeps the bytes that were there, and TearDown writes them back, so every test starts
 * from the shipped table. SetUp also loads a tiny string table, so the resource texts inside the
 * filter are known in advance.
 */
#include "Print.h"
#include "AppFolder.h"
#include "FileTypes.h"
#include "LanguageScheme.h"
#include "ResStrings.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Replaces filetypes.xml for one test and restores the shipped one afterwards.
class FileTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before any test rewrites the file; the last test relies on getting the shipped
        // table back intact.
        m_saved = TestEnv::readFile(FileTypesPath());
        // Strings 835 and 837 get one-letter texts, so the expected filters below do not depend on
        // the shipped interface strings.
        const QString svl = TestEnv::writeFile(TestEnv::appDir() + "t.svl",
                                               "Scrivolant interface strings\r\nTest\r\n835 \"B\"\r\n837 \"A\"\r\n");
        LoadStringTable(svl);
    }
    void TearDown() override
    {
        TestEnv::writeFile(FileTypesPath(), m_saved);
        ClearStringTable();
    }
    // Overwrites the whole table, so every call drops whatever the previous call wrote.
    void table(const QString &items) { TestEnv::writeFile(FileTypesPath(), ("<filetypes>" + items + "</filetypes>").toUtf8()); }
    static QString item(const QString &ext, const QString &desc, const QString &lang)
    {
        return "<item><extensions>" + ext + "</extensions><description>" + desc + "</description><proglanguage>" + lang
            + "</proglanguage></item>";
    }
    QByteArray m_saved;
};
}

TEST_F(FileTypesTest, FilterTextAndItsQtForm)
{
    table(item("htm;html", "HTML", "HTML"));
    ASSERT_TRUE(BuildFileFilter());
    // Traced: the all-files entry "A (*.*)|*.*" comes first, then description + string 835 + the
    // raw list in parentheses, then each extension as "*.ext" joined by "; ".
    EXPECT_EQ(FileDialogFilter, "A (*.*)|*.*|HTMLB (htm;html)|*.htm; *.html");
    // The Qt form joins label and patterns as "label (patterns)" with ";;" between entries, turns
    // "*.*" into "*" and separates patterns with spaces.
    EXPECT_EQ(QtFileDialogFilter(FileDialogFilter), "A (*);;HTMLB (*.htm *.html)");
    table(item("htm; html", "Spaced", "HTML"));
    ASSERT_TRUE(BuildFileFilter());
    // Spaces inside the extension list are kept as they are, giving the pattern "*. html".
    EXPECT_EQ(FileDialogFilter, "A (*.*)|*.*|SpacedB (htm; html)|*.htm; *. html");
    TestEnv::writeFile(FileTypesPath(), "not xml");
    // An unparsable table still counts as success and leaves only the all-files entry.
    ASSERT_TRUE(BuildFileFilter());
    EXPECT_EQ(FileDialogFilter, "A (*.*)|*.*");
    table(item("c", "C", "C") + "<item><description>no extensions</description></item>");
    // One item without extensions makes the whole build fail, and the filter is left empty rather
    // than partly filled.
    EXPECT_FALSE(BuildFileFilter());
    EXPECT_EQ(FileDialogFilter, "");
}

TEST_F(FileTypesTest, LanguageForFileIsExactAndFirstMatchWins)
{
    // "html" appears in two items with different languages, to show which one wins.
    table(item("htm;html", "HTML", "HTML") + item("txt", "Text", "") + item("html;xhtml", "XHTML", "XML"));
    struct Case { const char *path; std::optional<QString> lang; };
    const Case cases[] = {
        {"/tmp/index.html", QString("HTML")}, {"/tmp/INDEX.HTM", std::nullopt}, {"/tmp/page.xhtml", QString("XML")},
        {"/tmp/read.me/README", std::nullopt}, {"/tmp/notes.txt", QString("")}, {"/tmp/a.b/file", std::nullopt},
    };
    // Matching is case-sensitive and uses only the final name, so a dot in a folder name is no
    // extension; a type with an empty language gives "" rather than nullopt.
    for (const Case &c : cases) EXPECT_EQ(LanguageForFile(c.path), c.lang) << c.path;
    table(item("htm; html", "HTML", "HTML"));
    EXPECT_EQ(LanguageForFile("/x/a.html"), std::nullopt); // " html" never matches
    // An item without extensions ahead of the match makes the lookup give up, even though "c" is
    // listed later.
    table("<item><description>bad</description></item>" + item("c", "C", "C"));
    EXPECT_EQ(LanguageForFile("/x/a.c"), std::nullopt);
    // Read anew on every call.
    table(item("c", "C", "C"));
    EXPECT_EQ(LanguageForFile("/x/a.c"), QString("C"));
}

TEST_F(FileTypesTest, DefaultExtension)
{
    table(item("htm;html", "HTML", "HTML") + item("cpp;h", "C++", "C++"));
    // The first extension of the first item with that language; an unknown language gives "".
    EXPECT_EQ(DefaultExtensionOf("C++"), "cpp");
    EXPECT_EQ(DefaultExtensionOf("Cobol"), "");
    table(item("htm;html", "HTML", "HTML") + "<item><extensions>txt</extensions><description>x</description></item>"
          + item("cpp", "C++", "C++"));
    EXPECT_EQ(DefaultExtensionOf("C++"), "txt"); // a type without a language stops the search
    // Without the table file there is no default extension and no language.
    QFile::remove(FileTypesPath());
    EXPECT_EQ(DefaultExtensionOf("C++"), "");
    EXPECT_EQ(LanguageForFile("/x/a.cpp"), std::nullopt);
}

TEST_F(FileTypesTest, RoundTripsThroughTheWriter)
{
    // The ampersand must come back unchanged after the writer escapes it and the reader unescapes
    // it.
    const QList<FileType> types = {{"a;b", "Alpha & Beta", "C"}, {"z", "Zed", ""}};
    ASSERT_TRUE(WriteFileTypes(types));
    const QList<FileType> back = ReadFileTypes();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].description, "Alpha & Beta");
    EXPECT_EQ(back[1].extensions, "z");
}

// The shipped table names only shipped languages and covers the usual extensions.
TEST_F(FileTypesTest, ShippedTableMatchesShippedLanguages)
{
    // Starting from an empty registry means SchemeByName below can only find languages from the
    // shipped definitions.
    EditControlGlobals::Clear();
    RegisterLanguages();
    ASSERT_TRUE(BuildFileFilter());
    for (const FileType &t : ReadFileTypes())
        if (!t.language.isEmpty())
            EXPECT_TRUE(EditControlGlobals::SchemeByName(t.language)) << t.language.toStdString();
    // "/src/Makefile" has no extension yet is expected to map to Makefile, and "a.txt" is listed
    // with an empty language.
    const std::pair<const char *, const char *> cases[] = {
        {"a.cpp", "C++"}, {"a.h", "C++"}, {"a.c", "C"}, {"a.cs", "C#"}, {"a.java", "Java"}, {"a.js", "JavaScript"},
        {"a.ts", "TypeScript"}, {"a.py", "Python"}, {"a.php", "PHP"}, {"a.pl", "Perl"}, {"a.rb", "Ruby"},
        {"a.go", "Go"}, {"a.rs", "Rust"}, {"a.pas", "Pascal"}, {"a.bas", "Visual Basic"}, {"a.vbs", "VBScript"},
        {"a.sql", "SQL"}, {"a.sh", "Shell"}, {"a.css", "CSS"}, {"a.html", "HTML"}, {"a.xml", "XML"},
        {"a.json", "JSON"}, {"a.md", "Markdown"}, {"a.ini", "INI"}, {"/src/Makefile", "Makefile"}, {"a.txt", ""},
        {"a.yaml", "YAML"}, {"a.yml", "YAML"}};
    for (const auto &[file, lang] : cases) EXPECT_EQ(LanguageForFile(file), QString(lang)) << file;
}
