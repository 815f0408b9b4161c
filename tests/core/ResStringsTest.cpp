/*
 * Exercises the global string table loaded from .svl language files: two header lines, then
 * numbered entries. LoadStringTable parses a file, and on a format error it reports the line
 * number once through the prompts, whose messages ScriptedPrompts lets the tests read. ResString
 * and its variants read the table, and ApplyInterfaceStrings relabels widgets that carry designed
 * numbers. LoadInterfaceStrings falls back to built-in English for unusable files, and
 * InstallQtTranslations picks Qt's own translations from the language name. The fixture clears the
 * table before each test.
 */
#include "QtTranslations.h"
#include "ResStrings.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string_view>

using namespace std::literals;

namespace {
QString writeSvl(const QByteArray &body, const QByteArray &eol = "\r\n")
{
    QByteArray bytes = "Header one" + eol + "Header two" + eol + body;
    return TestEnv::writeFile(TestEnv::appDir() + "Languages/Test.svl", bytes);
}

class ResStringsTest : public ::testing::Test
{
protected:
    // The table is shared across tests, so each test starts empty.
    void SetUp() override { ClearStringTable(); }
};
}

TEST_F(ResStringsTest, LineGrammar)
{
    ScriptedPrompts prompts;
    const std::string_view body = "# Datei menu\r\n"
                            ">105 &Open\r\n"
                            "200 New\r\n"
                            "201 \"Save as\"\r\n"
                            "202 Save$spaceas\r\n"
                            "203 Save as\r\n"
                            " 204 Text\r\n"
                            "Title Text\r\n"
                            "\r\n"
                            "@ ignored\r\n"
                            "300 X\r\n"
                            "301 a\0b\r\n"
                            "302 first\r\n"
                            "302 second\r\n"
                            "303 \"Gr\xc3\xb6\xc3\x9f""e $space \"\r\n"sv;
    // Building from data and size carries the NUL byte into the file.
    ASSERT_TRUE(LoadStringTable(writeSvl(QByteArray(body.data(), qsizetype(body.size())))));
    EXPECT_TRUE(prompts.messages.isEmpty());
    // A leading '>' before the number is accepted and does not become part of the text.
    EXPECT_EQ(ResString(105), "&Open");
    EXPECT_EQ(ResString(200), "New");
    EXPECT_EQ(ResString(201), "Save as");
    EXPECT_EQ(ResString(202), "Save$spaceas");
    // Unquoted text stops at the first space (203) and keeps $space as written (202). Inside
    // quotes spaces survive and $space becomes a space, so 303 ends in three spaces.
    EXPECT_EQ(ResString(203), "Save");
    // A line that starts with a space defines nothing. Like the title, blank and @ lines above, it
    // raises no message.
    EXPECT_EQ(ResString(204), "");
    EXPECT_EQ(ResString(300), "X");
    // The NUL byte is dropped. For 302 the later line wins over the earlier one.
    EXPECT_EQ(ResString(301), "ab");
    EXPECT_EQ(ResString(302), "second");
    EXPECT_EQ(ResString(303), QString::fromUtf8("Größe   "));
}

TEST_F(ResStringsTest, FormatErrorsStopLoadingWithTheLineNumber)
{
    struct Case { QByteArray body; int line; };
    const Case cases[] = {
        {"100 ok\r\n# comment\r\n205\r\n101 never\r\n", 5},
        {"1000 Text\r\n", 3},
        {"99999999999 Text\r\n", 3},
        {"@\r\n", 3},
    };
    for (const Case &c : cases) {
        ClearStringTable();
        ScriptedPrompts prompts;
        const QString path = writeSvl(c.body);
        EXPECT_FALSE(LoadStringTable(path));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text,
                  "An error was found in the language file " + path + " in line " + QString::number(c.line));
        EXPECT_EQ(prompts.messages[0].title, "Language File Error");
        // 101 comes after the bad line, so loading stopped before reaching it.
        EXPECT_EQ(ResString(101), "");
    }
    EXPECT_EQ(ResString(100), ""); // cleared by the later cases
}

TEST_F(ResStringsTest, StringsBeforeTheErrorStay)
{
    ScriptedPrompts prompts;
    // Loading stops at the bad line but keeps the entries read before it.
    LoadStringTable(writeSvl("100 ok\r\n205\r\n101 never\r\n"));
    EXPECT_EQ(ResString(100), "ok");
    EXPECT_EQ(ResString(101), "");
}

TEST_F(ResStringsTest, MissingFileOrOnlyHeadersOrLfLinesLoadNothingSilently)
{
    ScriptedPrompts prompts;
    // A missing file returns false without a message. A header-only file and a file whose lines
    // end in LF alone both succeed but define nothing.
    EXPECT_FALSE(LoadStringTable(TestEnv::appDir() + "Languages/Nope.svl"));
    EXPECT_TRUE(LoadStringTable(writeSvl("")));
    EXPECT_TRUE(LoadStringTable(writeSvl("100 lf\n101 only\n", "\n")));
    EXPECT_EQ(ResString(100), "");
    EXPECT_EQ(ResString(101), "");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ResStringsTest, LookupOutsideTheTableFails)
{
    // Valid numbers run from 0 to kStringTableSize - 1. Outside that range ResStringChecked gives
    // no value and ResString gives empty text.
    EXPECT_FALSE(ResStringChecked(-1).has_value());
    EXPECT_FALSE(ResStringChecked(kStringTableSize).has_value());
    EXPECT_TRUE(ResStringChecked(kStringTableSize - 1).has_value());
    EXPECT_EQ(ResString(kStringTableSize), "");
}

TEST_F(ResStringsTest, FormatFillsPlaceholdersAndLineBreaks)
{
    // In the file \n is written as a backslash and n, and ResStringFormat turns it into a real
    // line break. A single argument fills %s, and two fill %s1 and %s2 in order.
    LoadStringTable(writeSvl("10 \"Cannot open %s.\\nTry again.\"\r\n11 \"Copy %s1 to %s2\"\r\n"));
    EXPECT_EQ(ResStringFormat(10, "a.txt"), "Cannot open a.txt.\nTry again.");
    EXPECT_EQ(ResStringFormat(11, "a", "b"), "Copy a to b");
}

TEST_F(ResStringsTest, ApplyRelabelsEveryKindOfControlAndKeepsTheDesignedNumbers)
{
    LoadStringTable(writeSvl("1 \"Main title\"\r\n2 Label\r\n3 File\r\n4 Open\r\n5 Tab\r\n6 TabTip\r\n"
                             "7 ToolTip\r\n8 Column\r\n9 PanelTip\r\n10 Button\r\n11 ButtonTip\r\n"));
    QMainWindow w;
    // Numbers sit in the UiTag::Tag property, or for menus and actions in the text itself. The
    // list properties give one number per tab, header column or status panel.
    w.setProperty(UiTag::Tag, "1");
    auto *label = new QLabel("designed", &w);
    label->setProperty(UiTag::Tag, "2");
    auto *menu = w.menuBar()->addMenu("3");
    auto *open = menu->addAction("4");
    auto *sep = menu->addSeparator();
    auto *plain = menu->addAction("Not a number");
    auto *tabs = new QTabBar(&w);
    tabs->addTab("t");
    tabs->setProperty(UiTag::TabTags, QStringList{"5"});
    tabs->setProperty(UiTag::TabToolTipTags, QStringList{"6"});
    auto *bar = w.addToolBar("bar");
    auto *tool = bar->addAction("icon");
    tool->setProperty(UiTag::Tag, "7");
    auto *tree = new QTreeWidget(&w);
    tree->setColumnCount(1);
    tree->setProperty(UiTag::HeaderTags, QStringList{"8"});
    auto *panel = new QLabel(w.statusBar());
    // Panel index 0 picks the first entry of the status bar's PanelToolTipTags list.
    panel->setProperty("StatusPanel", 0);
    w.statusBar()->addWidget(panel);
    w.statusBar()->setProperty(UiTag::PanelToolTipTags, QStringList{"9"});
    auto *button = new QPushButton("x", &w);
    // Only the tag's leading number is used. The tooltip text "11" is itself a number and is
    // relabelled as well.
    button->setProperty(UiTag::Tag, "10 with words");
    button->setToolTip("11");
    auto *zero = new QPushButton("kept", &w);
    // Tag 0 leaves the designed text in place.
    zero->setProperty(UiTag::Tag, "0");

    // A second pass must give the same texts, so the numbers have to survive the first
    // relabelling. This holds even for menus and actions whose number was their text.
    for (int round = 0; round < 2; ++round) {
        ApplyInterfaceStrings(&w);
        EXPECT_EQ(w.windowTitle(), "Main title");
        EXPECT_EQ(label->text(), "Label");
        EXPECT_EQ(menu->title(), "File");
        EXPECT_EQ(open->text(), "Open");
        EXPECT_TRUE(sep->isSeparator());
        EXPECT_EQ(plain->text(), "Not a number");
        EXPECT_EQ(tabs->tabText(0), "Tab");
        EXPECT_EQ(tabs->tabToolTip(0), "TabTip");
        EXPECT_EQ(tool->toolTip(), "ToolTip");
        EXPECT_EQ(tree->headerItem()->text(0), "Column");
        EXPECT_EQ(panel->toolTip(), "PanelTip");
        EXPECT_EQ(button->text(), "Button");
        EXPECT_EQ(button->toolTip(), "ButtonTip");
        EXPECT_EQ(zero->text(), "kept");
    }
}

TEST_F(ResStringsTest, MissingLanguagesFolderWarnsAndIsCreated)
{
    ScriptedPrompts prompts;
    // With the folder removed, InterfaceLanguages warns once, creates the folder and returns no
    // languages. Afterwards the names come from the .svl file names, sorted.
    QDir(TestEnv::appDir() + "Languages").removeRecursively();
    EXPECT_TRUE(InterfaceLanguages().isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QString::fromUtf8("The folder “Languages” is missing from the Scrivolant folder.")))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(QDir(TestEnv::appDir() + "Languages").exists());
    TestEnv::writeFile(TestEnv::appDir() + "Languages/English.svl", "a\r\nb\r\n");
    TestEnv::writeFile(TestEnv::appDir() + "Languages/Deutsch.svl", "a\r\nb\r\n");
    EXPECT_EQ(InterfaceLanguages(), QStringList({"Deutsch", "English"}));
}

// A string file that cannot serve the interface (missing, empty, only headers, broken) leaves
// no blank texts: English stands in for every number the file did not give, and the user is
// told once. A good file is used as it is, silently.
TEST_F(ResStringsTest, UnusableFilesFallBackToBuiltInEnglishAndSaySoOnce)
{
    // Every case returns false with one message naming the file and English. Texts read before a
    // broken line stay, as 828 does here, and every other number gets its built-in English.
    const struct { const char *name; QByteArray bytes; bool write; QString kept; } cases[] = {
        {"missing", "", false, QString()},
        {"empty", "", true, QString()},
        {"headers only", "Header one\r\nHeader two\r\n", true, QString()},
        {"binary", QByteArray("\0\x01\x02\xFF\xFE garbage", 16), true, QString()},
        {"broken in line 4", "Header one\r\nHeader two\r\n828 Sichern\r\n1000 out of range\r\n829 never read\r\n", true, "Sichern"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClearStringTable();
        const QString path = TestEnv::appDir() + "Languages/Broken.svl";
        QFile::remove(path);
        if (c.write)
            TestEnv::writeFile(path, c.bytes);
        ScriptedPrompts prompts;
        EXPECT_FALSE(LoadInterfaceStrings(path));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.contains(path));
        EXPECT_TRUE(prompts.messages[0].text.contains("English"));
        EXPECT_EQ(ResString(828), c.kept.isEmpty() ? QString("&Save") : c.kept);
        EXPECT_EQ(ResString(829), "Do&n't Save");
        EXPECT_EQ(ResString(821), "&Cancel");
        EXPECT_EQ(ResString(525), "Save changes to %s before closing?");
    }
    ClearStringTable();
    ScriptedPrompts prompts;
    EXPECT_TRUE(LoadInterfaceStrings(writeSvl("828 Sichern\r\n")));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(ResString(828), "Sichern");
    EXPECT_EQ(ResString(829), ""); // a usable file keeps its gaps
    // Built-in English is still reachable per number, either as the fallback for a gap or
    // directly.
    EXPECT_EQ(ResStringOrBuiltIn(829), "Do&n't Save");
    EXPECT_EQ(ResStringBuiltIn(828), "&Save");
}

// Qt's own dialogs follow the interface language: the language file's name gives the code of
// Qt's translation.
TEST(QtTranslations, InterfaceLanguageChoosesQtsOwnTexts)
{
    // Matching ignores case and also accepts the language's English name. An unknown or empty name
    // gives an empty code.
    const struct { const char *name; const char *code; } cases[] = {
        {"Deutsch", "de"}, {"English", "en"}, {"deutsch", "de"}, {"German", "de"},
        {"Français", "fr"}, {"Klingonisch", ""}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtLanguageCode(QString::fromUtf8(c.name)), c.code) << c.name;

    // Installing a known language changes what Qt's own contexts translate to.
    ASSERT_TRUE(InstallQtTranslations("Deutsch"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), "Speichern unter");
    // Another language replaces it; an unknown one leaves what is there.
    EXPECT_FALSE(InstallQtTranslations("Klingonisch"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // English replaces the German translation, so the untranslated Qt text comes back.
    InstallQtTranslations("English");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}
