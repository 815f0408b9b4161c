/*
 * Tests the settings store and the loader that fills the Vars globals from it. Each fixture test
 * begins with the T and E store files removed under the executable name "scrivolant", so reads
 * fall back to their defaults until a test writes a key. The tests cover lenient and strict value
 * forms, which stores follow the executable name, how LoadSettings counts rows and stops at the
 * first strict failure, writes from several processes at once, and decimals carried across
 * locales.
 */
#include "LoadSettings.h"
#include "Settings.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Each test starts from an empty store.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name is set before the files are removed because the E store's path follows the
        // executable name, while the T and F paths stay the same after a rename.
        SetExecutableNameForSettings("scrivolant");
        QFile::remove(SettingsFilePath(AppName::T));
        QFile::remove(SettingsFilePath(AppName::E));
    }
    // Resets the name after each test, so the rename to myeditor in one test does not carry into
    // the next.
    void TearDown() override { SetExecutableNameForSettings(QString()); }
};
}

TEST_F(SettingsTest, ReadsDefaultAndWrittenValues)
{
    // A key that is absent returns the default given as the last argument.
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Language", "English"), "English");
    SaveSetting(AppName::T, "Konfig", "Language", "Deutsch");
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Language", "English"), "Deutsch");
    // Section and key names with spaces, and texts with commas and equals signs, survive.
    SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "3");
    // The F store keeps a value with a comma and an equals sign unchanged, and the same holds for
    // section and key names that contain spaces.
    SaveSetting(AppName::F, "RecentFiles", "1", "/home/u/a, b=c.txt");
    EXPECT_EQ(GetSetting(AppName::E, "Start Daten", "Anzahl Starts"), "3");
    EXPECT_EQ(GetSetting(AppName::F, "RecentFiles", "1"), "/home/u/a, b=c.txt");
}

TEST_F(SettingsTest, RenamedExecutableKeepsItsOwnStoreForKeysByExecutable)
{
    SaveSetting(AppName::E, "Konfig", "Language", "Deutsch");
    SaveSetting(AppName::T, "Konfig", "Pfad", "/home/u/");
    // After the rename, E reads from myeditor.ini and no longer finds Deutsch. T keeps its value
    // because its path does not follow the executable name.
    SetExecutableNameForSettings("myeditor");
    EXPECT_EQ(GetSetting(AppName::E, "Konfig", "Language", "English"), "English");
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Pfad"), "/home/u/");
    EXPECT_TRUE(SettingsFilePath(AppName::E).endsWith("/Scrivolant/myeditor.ini"));
    EXPECT_TRUE(SettingsFilePath(AppName::F).endsWith("/Scrivolant/scrivolant.ini"));
}

TEST(SettingForms, LenientAndStrictReadings)
{
    using namespace SettingForm;
    // LenientInt reads a leading number and ignores the rest. Text without digits gives 0.
    EXPECT_EQ(LenientInt("12abc"), 12);
    EXPECT_EQ(LenientInt("  -3"), -3);
    EXPECT_EQ(LenientInt("abc"), 0);
    EXPECT_EQ(LenientInt(""), 0);
    EXPECT_EQ(LenientInt("2.5"), 2); // half to even
    EXPECT_EQ(StrictInt("42"), 42);
    EXPECT_EQ(StrictInt(" -7 "), -7);
    EXPECT_EQ(StrictInt("x"), std::nullopt);
    // StrictInt accepts only a number with surrounding blanks. Trailing letters, empty text and a
    // value too large for an int give nullopt.
    EXPECT_EQ(StrictInt("12abc"), std::nullopt);
    EXPECT_EQ(StrictInt(""), std::nullopt);
    EXPECT_EQ(StrictInt("99999999999"), std::nullopt);
    EXPECT_EQ(StrictBool("True"), true);
    EXPECT_EQ(StrictBool("false"), false);
    EXPECT_EQ(StrictBool("0"), false);
    // StrictBool takes true or false in any case, and any nonzero number as true.
    EXPECT_EQ(StrictBool("-1"), true);
    EXPECT_EQ(StrictBool("2"), true);
    EXPECT_EQ(StrictBool("yes"), std::nullopt);
    EXPECT_EQ(Colour("-2147483643"), qint32(0x80000005u));
    // 2147483653 − 4294967296 = −2147483643, so the unsigned and signed texts give the same 32-bit
    // colour 0x80000005.
    EXPECT_EQ(Colour("2147483653"), qint32(0x80000005u)); // written unsigned by hand
    EXPECT_EQ(Colour("16711680"), 0xFF0000);
    ASSERT_TRUE(StrictDecimal(DecimalText(1234.5)).has_value());
    EXPECT_FLOAT_EQ(*StrictDecimal(DecimalText(1234.5)), 1234.5f);
    EXPECT_EQ(StrictDecimal("abc"), std::nullopt);
}

TEST_F(SettingsTest, EmptyStoreGivesTheDefaults)
{
    // LoadSettings returns how many rows it read. On an empty store it reads all 54, and every
    // variable takes its default.
    EXPECT_EQ(LoadSettings(), SettingsRowCount());
    EXPECT_EQ(SettingsRowCount(), 54);
    EXPECT_EQ(Vars::PFont, "MS Sans Serif");
    EXPECT_EQ(Vars::PSize, 8);
    EXPECT_FALSE(Vars::Autosave);
    EXPECT_EQ(Vars::Interval, 1);
    EXPECT_EQ(Vars::PrScale1, 1);
    EXPECT_EQ(Vars::PrQuality, 2);
    EXPECT_EQ(Vars::ScopeColor, 0xFF0000);
    // The value is cast to quint32 because 0x80000005 has its high bit set and is negative as a
    // qint32.
    EXPECT_EQ(quint32(Vars::WindowColor), 0x80000005u);
    EXPECT_EQ(Vars::HighlightedLineColor, 0xFFF8F0);
    EXPECT_EQ(Vars::StringColor, 0x800080);
    EXPECT_EQ(Vars::TagElementColor, 0x000080);
    EXPECT_EQ(quint32(Vars::LineNumberingColorBG), 0x8000000Fu);
    EXPECT_TRUE(Vars::ShowLineTooltips);
    EXPECT_TRUE(Vars::ShowLineNumbers);
    EXPECT_TRUE(Vars::CodeFolding);
    EXPECT_TRUE(Vars::UseAutoTab);
    EXPECT_EQ(Vars::ScopeMode, 1);
    EXPECT_TRUE(Vars::HighlightActiveLine);
    EXPECT_EQ(Vars::FontName, "");
    EXPECT_EQ(Vars::FontSize, 10);
    EXPECT_TRUE(Vars::CloseXMLTags);
    EXPECT_FALSE(Vars::PrettyListing);
    EXPECT_TRUE(Vars::NormalizeCase);
    EXPECT_TRUE(Vars::VirtualSpace);
}

TEST_F(SettingsTest, FirstStrictFailureLeavesThatRowAndLaterOnesZero)
{
    SaveSetting(AppName::T, "PSchrift", "PFont", "DejaVu Sans");
    SaveSetting(AppName::T, "PSchrift", "PSize", "11");
    SaveSetting(AppName::T, "Autosave", "Autosave", "yes");
    // "yes" is not a StrictBool form, so reading stops at the Autosave row and 6 is returned. Each
    // variable from that row on holds zero rather than its default; Interval, for example, is 0
    // rather than 1.
    EXPECT_EQ(LoadSettings(), 6);
    EXPECT_EQ(Vars::PFont, "DejaVu Sans");
    EXPECT_EQ(Vars::PSize, 11);
    EXPECT_FALSE(Vars::Autosave);
    EXPECT_EQ(Vars::Interval, 0);
    EXPECT_EQ(Vars::PrQuality, 0);
    EXPECT_EQ(Vars::PrScale1, 0);
    EXPECT_EQ(Vars::WindowColor, 0);
    EXPECT_EQ(Vars::ScopeColor, 0);
    EXPECT_FALSE(Vars::ShowLineNumbers);
    EXPECT_EQ(Vars::FontSize, 0);
}

TEST_F(SettingsTest, FlagFormsReadOneAsOnAndNonzeroAsOn)
{
    struct Case { const char *lineNumbers; const char *highlight; bool numbersOn; bool highlightOn; int rows; };
    // ShowLineNumbers is read strictly but is on only for exactly 1. HighlightActiveLine is on for
    // any nonzero number. In the last case, "x" stops the load before HighlightActiveLine is
    // reached, so that flag is zeroed even though it holds "1".
    const Case cases[] = {
        {"-1", "-1", false, true, 54},
        {"2", "2", false, true, 54},
        {"1", "0", true, false, 54},
        {"x", "1", false, false, 43}, // 'x' stops the reading at ShowLineNumbers (row 44)
    };
    for (const Case &c : cases) {
        SaveSetting(AppName::T, "Editor", "ShowLineNumbers", c.lineNumbers);
        SaveSetting(AppName::T, "Programmierung", "HighlightActiveLine", c.highlight);
        EXPECT_EQ(LoadSettings(), c.rows) << c.lineNumbers;
        EXPECT_EQ(Vars::ShowLineNumbers, c.numbersOn) << c.lineNumbers;
        EXPECT_EQ(Vars::HighlightActiveLine, c.highlightOn) << c.highlight;
    }
    // Puts back a valid ShowLineNumbers after the "x" case, so the load goes on to the later
    // Editor rows.
    SaveSetting(AppName::T, "Editor", "ShowLineNumbers", "1");
    SaveSetting(AppName::T, "Editor", "CloseXMLTags", "2"); // lenient flag: only 1 is on
    // Lenient reading takes the leading 1 of "1abc", so PrettyListing is on.
    SaveSetting(AppName::T, "Editor", "PrettyListing", "1abc");
    LoadSettings();
    EXPECT_FALSE(Vars::CloseXMLTags);
    EXPECT_TRUE(Vars::PrettyListing);
}

TEST_F(SettingsTest, SystemColourStaysNegativeInTheStore)
{
    SaveSetting(AppName::E, "Farben", "WindowColor", "-2147483643");
    LoadSettings();
    EXPECT_EQ(quint32(Vars::WindowColor), 0x80000005u);
    // Loading does not rewrite the stored text, so it keeps its signed form.
    EXPECT_EQ(GetSetting(AppName::E, "Farben", "WindowColor"), "-2147483643");
}

TEST_F(SettingsTest, GarbageFileDoesNotCrash)
{
    // Holds an unclosed section header, control bytes, a line with no key and an unclosed quote.
    // The test only checks that loading returns.
    TestEnv::writeFile(SettingsFilePath(AppName::T),
                       QByteArray("[Editor\nFontSize=\x01\x02\xff\n=nokey\n[Farben]\nScopeColor=\"unterminated\n"));
    LoadSettings();
    SUCCEED();
}

// Several processes writing different keys at once: every key must survive.
TEST_F(SettingsTest, ConcurrentWritersFromSeveralProcessesLoseNothing)
{
    // The helper program is expected next to the test binary.
    const QString writer = QCoreApplication::applicationDirPath() + "/settings_writer";
    ASSERT_TRUE(QFile::exists(writer));
    QList<QProcess *> procs;
    for (int i = 0; i < 4; ++i) {
        auto *p = new QProcess;
        // Arguments are the writer index and the key count. Writer i saves keys w<i>k0 to w<i>k24,
        // each with its own k as the value.
        p->start(writer, {QString::number(i), "25"});
        procs.append(p);
    }
    for (QProcess *p : procs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
        delete p;
    }
    // All 100 keys from the four writers must be found once every process has finished.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 25; ++k)
            EXPECT_EQ(GetSetting(AppName::F, "Writers", QString("w%1k%2").arg(i).arg(k)), QString::number(k))
                << i << "/" << k;
}

// A store written under one locale and read under another keeps its numbers; group separators
// that earlier versions wrote are never taken for a decimal point.
TEST_F(SettingsTest, DecimalsKeepTheirValueAcrossLocales)
{
    // Holds the default locale so it can be restored at the end.
    const QLocale previous;
    const double values[] = {15000, 4695, 4.695, -1234.5, 0.25, 123456789, 1309.09091};
    const char *pairs[][2] = {{"en_US", "de_DE"}, {"de_DE", "en_US"}};
    for (const auto &pair : pairs)
        for (double v : values) {
            // Each value is written under the first locale of the pair and read back under the
            // second.
            QLocale::setDefault(QLocale(pair[0]));
            const QString text = SettingForm::DecimalText(v);
            EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString(); // plain form, never grouped
            SaveSetting(AppName::T, "Settings", "MainWidth", text);
            QLocale::setDefault(QLocale(pair[1]));
            const auto back = SettingForm::StrictDecimal(GetSetting(AppName::T, "Settings", "MainWidth"));
            ASSERT_TRUE(back.has_value()) << pair[0] << " " << text.toStdString();
            EXPECT_FLOAT_EQ(*back, float(v)) << pair[0] << " to " << pair[1] << ": " << text.toStdString();
        }
    struct Old { const char *locale; const char *text; float value; };
    // Texts in older forms. Under both locales, "15,000" and "4.695" read as whole numbers, while
    // "4.5" reads as 4.5 and a German "4,5" also gives 4.5.
    const Old old[] = {
        {"en_US", "15,000", 15000}, {"de_DE", "15,000", 15000}, {"en_US", "4.695", 4695},
        {"de_DE", "4.695", 4695},   {"de_DE", "4,5", 4.5f},     {"en_US", "4.5", 4.5f},
        {"de_DE", "4.5", 4.5f},     {"en_US", "1,234,567", 1234567}, {"de_DE", "-1.234", -1234},
    };
    for (const Old &o : old) {
        QLocale::setDefault(QLocale(o.locale));
        const auto read = SettingForm::StrictDecimal(o.text);
        ASSERT_TRUE(read.has_value()) << o.locale << " " << o.text;
        EXPECT_FLOAT_EQ(*read, o.value) << o.locale << " " << o.text;
        // StrictInt is checked only for whole values: 15000 is checked, while 4.5 is skipped.
        if (o.value == float(qRound(o.value)))
            EXPECT_EQ(SettingForm::StrictInt(o.text), qRound(o.value)) << o.locale << " " << o.text;
    }
    QLocale::setDefault(previous);
}
