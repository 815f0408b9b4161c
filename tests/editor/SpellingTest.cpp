// Spelling without windows: which words are checked, where dictionaries are found, which one a
// document starts with, and the checker with a small dictionary made here (also one in an
// 8-bit encoding), the personal word list and the ignored words.
#include "LanguageScheme.h"
#include "Print.h"
#include "SchemeLexer.h"
#include "SpellChecker.h"
#include "SpellWords.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QStringList wordsOf(const QByteArray &text, const unsigned char *styles, SpellScope scope)
{
    QStringList out;
    for (const SpellWord &w : SpellWords(std::string_view(text.constData(), size_t(text.size())), styles, scope))
        out << QString::fromUtf8(text.mid(w.start, w.length));
    return out;
}

// The words of a text as the registered language's lexer styles it.
QStringList wordsIn(const QString &language, const QByteArray &text)
{
    const SchemePtr scheme = EditControlGlobals::SchemeByName(language);
    EXPECT_TRUE(scheme) << language.toStdString();
    if (!scheme)
        return {};
    const SchemeLexer lexer(*scheme);
    std::vector<unsigned char> styles(size_t(text.size()));
    lexer.lex(text.constData(), text.size(), 0, styles.data());
    return wordsOf(text, styles.data(), SpellScopeOf(language));
}

// A dictionary of a few words, as Hunspell reads them.
void writeDictionary(const QString &folder, const QString &name, const QStringList &words,
                     const char *encoding = "UTF-8")
{
    QStringEncoder enc(encoding);
    TestEnv::writeFile(folder + "/" + name + ".aff",
                       enc(QStringLiteral("SET %1\nTRY esianrtolcdugmphbyfvkwzäöüß'\n").arg(QLatin1String(encoding))));
    QByteArray dic = QByteArray::number(words.size()) + "\n";
    for (const QString &w : words)
        dic += QByteArray(enc(w)) + "\n";
    TestEnv::writeFile(folder + "/" + name + ".dic", dic);
}
} // namespace

TEST(SpellWords, SplitsProseAndSkipsWhatIsNoWord)
{
    const struct { const char *text; QStringList words; } cases[] = {
        {"Hello wrold, it's fine.", {"Hello", "wrold", "it's", "fine"}},
        {"don\xe2\x80\x99t 'quoted' end'", {"don\xe2\x80\x99t", "quoted", "end"}},
        {"Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln", {"Gr\xc3\xbc\xc3\x9f" "e", "aus", "K\xc3\xb6ln"}},
        // Identifiers, acronyms, numbers with letters, single letters.
        {"QString camelCase HTML mp3 x_y abc1 a I", {}},
        // Every word of a piece holding an address is left alone.
        {"see https://exmaple.org/pathx and mail@hostt.de or www.sitte.com now", {"see", "and", "or", "now"}},
        {"line one\r\nline-two\ttabbed", {"line", "one", "line", "two", "tabbed"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wordsOf(QByteArray(c.text), nullptr, SpellScope::AllText), c.words) << c.text;
}

TEST(SpellWords, ByteOffsetsCountUtf8)
{
    const QByteArray text("\xc3\xa4\xc3\xa4 Stra\xc3\x9f" "e");
    const auto words = SpellWords(std::string_view(text.constData(), size_t(text.size())), nullptr, SpellScope::AllText);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], (SpellWord{0, 4}));
    EXPECT_EQ(words[1], (SpellWord{5, 7}));
}

TEST(SpellWords, CodeChecksCommentsAndStringsMarkupItsText)
{
    ASSERT_GT(RegisterLanguages(), 0);
    // Source code: comments and strings only, never the code between them.
    EXPECT_EQ(wordsIn("C++", "int misspeld = 1; // a commnet here\nputs(\"strng value\"); /* blok */"),
              QStringList({"commnet", "here", "strng", "value", "blok"}));
    EXPECT_EQ(wordsIn("Python", "def functon(): # coment\n    return 'texxt'"), QStringList({"coment", "texxt"}));
    // Markup: text content and comments, not tags, attributes or their values.
    EXPECT_EQ(wordsIn("HTML", "<p class=\"wrongclas\" titel=\"x\">Somee text &amp; more</p><!-- a commment -->"),
              QStringList({"Somee", "text", "more", "commment"}));
    EXPECT_EQ(wordsIn("XML", "<item nam=\"vlaue\">Contant</item>"), QStringList({"Contant"}));
    // Plain text and unknown languages: everything.
    EXPECT_EQ(SpellScopeOf(""), SpellScope::AllText);
    EXPECT_EQ(SpellScopeOf("No such language"), SpellScope::AllText);
}

TEST(SpellDictionaries, FoundInFoldersFirstOneWins)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a", b = dir.path() + "/b";
    writeDictionary(a, "en_US", {"first"});
    // Hyphenation patterns share the extension but have no affix file.
    TestEnv::writeFile(a + "/hyph_de_DE.dic", "ISO8859-1\n");
    writeDictionary(b, "en_US", {"second"});
    writeDictionary(b, "fr_FR", {"mot"});
    const QList<SpellDictionary> found = FindSpellDictionaries({a, dir.path() + "/missing", b});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "en_US");
    EXPECT_EQ(found[0].dic, a + "/en_US.dic");
    EXPECT_EQ(found[0].aff, a + "/en_US.aff");
    EXPECT_EQ(found[1].name, "fr_FR");

    qputenv("DICPATH", (a + ":" + b).toUtf8());
    const QStringList folders = SpellDictionaryFolders();
    qunsetenv("DICPATH");
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders.mid(0, 2), QStringList({a, b}));
    EXPECT_TRUE(folders.contains("/usr/share/hunspell"));
    EXPECT_TRUE(folders.contains("/usr/share/myspell/dicts"));
}

TEST(SpellDictionaries, DefaultFollowsInterfaceLanguageThenLocale)
{
    const struct { QStringList names; const char *ui; const char *locale; const char *expected; } cases[] = {
        {{"de_DE", "en_US"}, "Deutsch", "en_US.UTF-8", "de_DE"},
        {{"de_AT", "de_DE", "en_US"}, "Deutsch", "de_AT.UTF-8", "de_AT"},
        {{"de_BE", "de_DE", "de_LU", "en_US"}, "Deutsch", "C", "de_DE"},
        {{"de_BE", "en_US"}, "Deutsch", "C", "de_BE"},
        {{"de_DE", "en_GB"}, "English", "fr_FR", "en_GB"},
        {{"de_DE", "en_US"}, "Klingon", "de_CH.UTF-8", "de_DE"},
        {{"fr_FR"}, "English", "C", "fr_FR"},
        {{}, "English", "en_US", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultSpellDictionary(c.names, c.ui, c.locale), c.expected) << c.ui << " " << c.locale;
    EXPECT_EQ(SpellDictionaryTitle("de_DE"), "Deutsch (Deutschland)");
    EXPECT_EQ(SpellDictionaryTitle("xx_nonsense"), "xx_nonsense");
}

class SpellCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeDictionary(dir.path(), "en_XX", {"hello", "world", "the", "word", "colour", "it's"});
        writeDictionary(dir.path(), "de_XX", {"Grüße", "Straße", "aus"}, "ISO8859-1");
        Spelling::instance().SetFolders({dir.path()});
        Spelling::instance().Reset();
        QFile::remove(Spelling::PersonalListPath());
    }
    void TearDown() override
    {
        Spelling::instance().SetFolders({});
        Spelling::instance().Reset();
        QFile::remove(Spelling::PersonalListPath());
    }
    QTemporaryDir dir;
};

TEST_F(SpellCheckerTest, ChecksAndSuggests)
{
    Spelling &s = Spelling::instance();
    EXPECT_EQ(s.DictionaryNames(), QStringList({"de_XX", "en_XX"}));
    for (const char *right : {"hello", "Hello", "world", "it's", "it\xe2\x80\x99s"})
        EXPECT_TRUE(s.IsCorrect("en_XX", QString::fromUtf8(right))) << right;
    for (const char *wrong : {"wrold", "helo", "color", "Grüße"})
        EXPECT_FALSE(s.IsCorrect("en_XX", QString::fromUtf8(wrong))) << wrong;
    EXPECT_TRUE(s.Suggest("en_XX", "wrold").contains("world"));
    // An 8-bit dictionary: words and suggestions pass through its encoding.
    EXPECT_TRUE(s.IsCorrect("de_XX", QString::fromUtf8("Grüße")));
    EXPECT_FALSE(s.IsCorrect("de_XX", QString::fromUtf8("Grüsse")));
    EXPECT_TRUE(s.Suggest("de_XX", QString::fromUtf8("Strase")).contains(QString::fromUtf8("Straße")));
    // A dictionary that is not there checks nothing and suggests nothing.
    EXPECT_TRUE(s.IsCorrect("zz_ZZ", "anything"));
    EXPECT_TRUE(s.Suggest("zz_ZZ", "anything").isEmpty());
}

TEST_F(SpellCheckerTest, PersonalListIsAFileIgnoredWordsLastTheRun)
{
    Spelling &s = Spelling::instance();
    ASSERT_FALSE(s.IsCorrect("en_XX", "scrivolant"));
    QString error;
    ASSERT_TRUE(s.AddToPersonal("scrivolant", &error)) << error.toStdString();
    // A word another window added meanwhile is kept.
    QFile f(Spelling::PersonalListPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Köln\n");
    f.close();
    ASSERT_TRUE(s.AddToPersonal(QString::fromUtf8("naïve")));
    EXPECT_EQ(TestEnv::readFile(Spelling::PersonalListPath()), QString::fromUtf8("Köln\nnaïve\nscrivolant\n").toUtf8());
    s.Reset();
    EXPECT_TRUE(s.IsCorrect("en_XX", "scrivolant"));
    // At the start of a sentence too.
    EXPECT_TRUE(s.IsCorrect("en_XX", "Scrivolant"));
    EXPECT_TRUE(s.IsCorrect("de_XX", QString::fromUtf8("Köln")));

    s.Ignore("qwertz");
    EXPECT_TRUE(s.IsCorrect("en_XX", "qwertz"));
    s.Reset();
    EXPECT_FALSE(s.IsCorrect("en_XX", "qwertz"));
    EXPECT_TRUE(s.IsCorrect("en_XX", "scrivolant"));
}

TEST_F(SpellCheckerTest, PersonalListThatCannotBeWrittenSaysWhy)
{
    // The list's place is taken by a folder.
    QDir().mkpath(Spelling::PersonalListPath());
    QString error;
    EXPECT_FALSE(Spelling::instance().AddToPersonal("anyword", &error));
    EXPECT_FALSE(error.isEmpty());
    // The word still counts until the program ends.
    EXPECT_TRUE(Spelling::instance().IsCorrect("en_XX", "anyword"));
    QDir(Spelling::PersonalListPath()).removeRecursively();
}
