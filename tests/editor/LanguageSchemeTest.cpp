/*
 * Checks how language definition files become LanguageScheme objects in the global
 * EditControlGlobals registry. A single file is added through RegisterLanguageFile, and the whole
 * Proglanguages folder in the app directory through RegisterLanguages, which LoadLanguageMenu also
 * lists. Test definitions are produced by LangDef::xml() and written under defs/ in the app
 * directory. The registry is not cleared between tests, so schemes from earlier tests stay visible
 * unless a test calls EditControlGlobals::Clear() first. Any test that moves the shipped folder
 * aside puts it back, because later tests read it.
 */
#include "Print.h"
#include "AppFolder.h"
#include "LanguageScheme.h"
#include "LanguageTestFiles.h"
#include "ResStrings.h"
#include "TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Returns the written path for RegisterLanguageFile; reusing a file name overwrites the earlier
// definition.
QString writeDef(const QString &file, const QString &xml)
{
    return TestEnv::writeFile(TestEnv::appDir() + "defs/" + file, xml.toUtf8());
}
}

TEST(LanguageScheme, ReadsListsAndFlagsAsStored)
{
    LangDef d;
    d.name = "Basicish";
    d.keywords = {"If", "Then", "Else"};
    d.lineComments = {"'"};
    d.blockStarts = {"/*"};
    d.blockEnds = {"*/"};
    d.operators = {};
    ASSERT_TRUE(RegisterLanguageFile(writeDef("b.xml", d.xml())));
    const SchemePtr s = EditControlGlobals::SchemeByName("Basicish");
    ASSERT_TRUE(s);
    // List entries are stored joined by newlines, in the order given.
    EXPECT_EQ(s->KeywordList, "If\nThen\nElse");
    EXPECT_EQ(s->LineCommentMarkers, "'");
    EXPECT_EQ(s->BlockCommentStarts, "/*");
    // The default is expected to be empty here, not a built-in operator set.
    EXPECT_EQ(s->OperatorList, ""); // an empty list leaves the default
    // Expected to be a backslash and a semicolon, even though d sets neither.
    EXPECT_EQ(s->EscapeCharacter, "\\");
    EXPECT_EQ(s->StatementTerminator, ";");
}

TEST(LanguageScheme, CaseAndStyleNeedTheirExactWords)
{
    struct Case { QString caseText, styleText; bool caseSensitive; int style; };
    // Only the exact word "casesensitive" turns case sensitivity on, and only "SGML" selects Sgml;
    // a different case, "true", "1" or a trailing space all fall back to the defaults.
    const Case cases[] = {
        {"casesensitive", "SGML", true, LanguageScheme::Sgml},
        {"true", "sgml", false, LanguageScheme::Ordinary},
        {"1", "", false, LanguageScheme::Ordinary},
        {"CaseSensitive", "SGML ", false, LanguageScheme::Ordinary},
    };
    for (const Case &c : cases) {
        LangDef d;
        d.name = "Flags";
        d.caseSensitive = c.caseText;
        d.style = c.styleText;
        // The same file and name are registered again on each pass, so the new scheme has to
        // replace the previous "Flags" for the checks to hold.
        ASSERT_TRUE(RegisterLanguageFile(writeDef("f.xml", d.xml())));
        const SchemePtr s = EditControlGlobals::SchemeByName("Flags");
        EXPECT_EQ(s->IsCaseSensitive, c.caseSensitive) << c.caseText.toStdString();
        EXPECT_EQ(s->SchemeStyle, c.style) << c.styleText.toStdString();
    }
}

TEST(LanguageScheme, BrokenFilesRegisterNothing)
{
    LangDef d;
    d.name = "Broken";
    QString noAttributes = d.xml();
    // The regular expression strips the whole attributes element, which alone is enough to make
    // registration fail.
    noAttributes.replace(QRegularExpression("<attributes>.*</attributes>"), "");
    EXPECT_FALSE(RegisterLanguageFile(writeDef("x1.xml", noAttributes)));
    EXPECT_FALSE(RegisterLanguageFile(writeDef("x2.xml", "this is a read-me, not XML")));
    EXPECT_FALSE(RegisterLanguageFile(TestEnv::appDir() + "defs/none.xml"));
    // None of the failed files may leave a partly built scheme behind.
    EXPECT_FALSE(EditControlGlobals::SchemeByName("Broken"));
    // Without a name the scheme is registered under the empty name.
    LangDef unnamed;
    unnamed.name = "";
    QString xml = unnamed.xml();
    // With the name attribute removed the scheme still registers, under "".
    xml.replace(" name=\"\"", "");
    EXPECT_TRUE(RegisterLanguageFile(writeDef("x3.xml", xml)));
    EXPECT_TRUE(EditControlGlobals::SchemeByName(""));
}

TEST(LanguageScheme, RegistrationStopsAtTheFirstBrokenFile)
{
    const QString app = TestEnv::appDir();
    // The shipped folder is moved aside, so RegisterLanguages sees only the three files written
    // below.
    const QString saved = app + "Proglanguages.shipped";
    QDir().rename(app + "Proglanguages", saved);
    LangDef a, c;
    a.name = "A";
    c.name = "C";
    TestEnv::writeFile(app + "Proglanguages/A.xml", a.xml().toUtf8());
    TestEnv::writeFile(app + "Proglanguages/B.xml", "broken");
    TestEnv::writeFile(app + "Proglanguages/C.xml", c.xml().toUtf8());
    EditControlGlobals::Clear();
    // The count is 1: A registers, then the broken B.xml ends the run before C.xml is read.
    EXPECT_EQ(RegisterLanguages(), 1);
    EXPECT_TRUE(EditControlGlobals::SchemeByName("A"));
    EXPECT_FALSE(EditControlGlobals::SchemeByName("C"));
    const QStringList menu = LoadLanguageMenu();
    // The menu still lists C, so it reads the folder on its own and does not consult the registry;
    // it starts with string 831 and has an empty entry where B.xml stands.
    EXPECT_EQ(menu, (QStringList{ResString(831), "A", "", "C"}));
    QDir(app + "Proglanguages").removeRecursively();
    QDir().rename(saved, app + "Proglanguages");
    // A missing folder registers nothing.
    QDir().rename(app + "Proglanguages", saved);
    EditControlGlobals::Clear();
    // A missing folder gives a count of 0 rather than an error.
    EXPECT_EQ(RegisterLanguages(), 0);
    QDir().rename(saved, app + "Proglanguages");
}

// Every shipped definition registers under the name of its file, with sensible contents.
TEST(LanguageScheme, ShippedDefinitionsAreComplete)
{
    // Cleared so that the count returned below covers exactly the shipped files.
    EditControlGlobals::Clear();
    const QStringList files = LanguageFiles();
    ASSERT_GE(files.size(), 25);
    EXPECT_EQ(RegisterLanguages(), files.size());
    for (const QString &f : files) {
        // The scheme name is expected to equal the file name without its final extension, spaces
        // included.
        const QString name = QFileInfo(f).completeBaseName();
        const SchemePtr s = EditControlGlobals::SchemeByName(name);
        ASSERT_TRUE(s) << f.toStdString();
        // Every other language must list keywords or tag names; Markdown and JSON may have
        // neither.
        if (name != "Markdown" && name != "JSON")
            EXPECT_FALSE(s->KeywordList.isEmpty() && s->TagElementNameList.isEmpty()) << name.toStdString();
    }
    // A nullptr field skips that check; cs and style are compared every time.
    struct Expect { const char *lang; const char *keyword; const char *lineComment; const char *blockStart; bool cs; int style; };
    const Expect expects[] = {
        {"C++", "namespace", "//", "/*", true, 0},   {"C", "typedef", "//", "/*", true, 0},
        {"C#", "foreach", "//", "/*", true, 0},      {"Java", "extends", "//", "/*", true, 0},
        {"JavaScript", "function", "//", "/*", true, 0}, {"TypeScript", "interface", "//", "/*", true, 0},
        {"Python", "def", "#", nullptr, true, 0},     {"PHP", "function", "//", "/*", false, 0},
        {"Perl", "sub", "#", nullptr, true, 0},       {"Ruby", "def", "#", "=begin", true, 0},
        {"Go", "func", "//", "/*", true, 0},          {"Rust", "impl", "//", "/*", true, 0},
        {"Pascal", "begin", "//", "{", false, 0},     {"Visual Basic", "Dim", "'", nullptr, false, 0},
        {"VBScript", "Dim", "'", nullptr, false, 0},  {"SQL", "SELECT", "--", "/*", false, 0},
        {"Shell", "then", "#", nullptr, true, 0},     {"CSS", "color", nullptr, "/*", false, 0},
        {"HTML", nullptr, nullptr, "<!--", false, 1}, {"XML", nullptr, nullptr, "<!--", true, 1},
        {"INI", nullptr, ";", nullptr, false, 0},     {"Makefile", "ifeq", "#", nullptr, true, 0},
        {"YAML", "null", "#", nullptr, true, 0},
    };
    for (const Expect &e : expects) {
        const SchemePtr s = EditControlGlobals::SchemeByName(e.lang);
        ASSERT_TRUE(s) << e.lang;
        if (e.keyword) EXPECT_TRUE(LanguageScheme::entries(s->KeywordList).contains(e.keyword)) << e.lang;
        if (e.lineComment) EXPECT_TRUE(LanguageScheme::entries(s->LineCommentMarkers).contains(e.lineComment)) << e.lang;
        if (e.blockStart) EXPECT_TRUE(LanguageScheme::entries(s->BlockCommentStarts).contains(e.blockStart)) << e.lang;
        // Block comment starts and ends must come in equal numbers for every listed language.
        EXPECT_EQ(LanguageScheme::entries(s->BlockCommentStarts).size(), LanguageScheme::entries(s->BlockCommentEnds).size()) << e.lang;
        EXPECT_EQ(s->IsCaseSensitive, e.cs) << e.lang;
        EXPECT_EQ(s->SchemeStyle, e.style) << e.lang;
    }
    // The tag name list is split the same way as keywords, and HTML's must include "table".
    EXPECT_TRUE(LanguageScheme::entries(EditControlGlobals::SchemeByName("HTML")->TagElementNameList).contains("table"));
}
