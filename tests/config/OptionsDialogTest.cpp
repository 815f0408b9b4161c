/*
 * Tests the options dialog together with the running program's Configuration object. OK and Apply
 * write each control to the stored settings, read the variables back and push them into every open
 * document. Cancel stores nothing, though opening the dialog rewrites the start-up keys. Further
 * tests cover the tab-width check, page cycling and help topics, the program list and its
 * open-with menu, and unreadable or oversized data files. They also cover desktop registration,
 * colour sets, the scripts folder and the start-up macro. The fixture empties Programs.xml before
 * each test and restores filetypes.xml byte for byte afterwards.
 */
#include "Configuration.h"
#include "Documents.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "ExternalPrograms.h"
#include "ShellWords.h"
#include "FileTypes.h"
#include "LoadSettings.h"
#include "RunningProgram.h"
#include "WaitUntil.h"
#include "XmlElement.h"
#include "Services.h"
#include "Forms.h"
#include "Macros.h"
#include "frmColorSet.h"
#include "frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <iostream>

namespace {
// "<absent>" as the default lets a test tell a missing key from one stored as an empty string.
QString setting(AppName by, const char *section, const char *key)
{
    return GetSetting(by, QLatin1String(section), QLatin1String(key), QStringLiteral("<absent>"));
}

// A failed ASSERT here ends only this helper, not the calling test. The row is made both current
// and selected because the dialog's lists may read either.
void choose(QListWidget *list, const QString &text)
{
    const auto hits = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(hits.isEmpty()) << text.toStdString();
    list->setCurrentItem(hits.first());
    hits.first()->setSelected(true);
}

class HelpRecorder : public HelpService
{
public:
    void ShowHelpTopic(const QString &topic, QWidget *browser, bool external) override
    {
        // Each requested topic is kept in order so the test can compare the whole sequence.
        topics.append(topic);
        // Shown where the modal dialog does not block it: the desktop's browser.
        EXPECT_TRUE(external && !browser) << topic.toStdString();
    }
    QStringList topics;
};

class OptionsDialog : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        // Reset to an empty list so programs added in one test never show up in the next.
        QFile::remove(TestEnv::appDir() + QStringLiteral("Programs.xml"));
        TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("Programs.xml"), "<third-party-programs/>");
        // Kept for TearDown, since several tests add rows to the file or break it.
        m_fileTypes = TestEnv::readFile(TestEnv::appDir() + QStringLiteral("filetypes.xml"));
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("filetypes.xml"), m_fileTypes);
        // Reads the settings variables again once the program is gone, so the next test starts
        // from stored values.
        LoadSettings();
    }
    // Looked up as a child of the main window; null if none was made.
    Configuration *config() const { return w->findChild<Configuration *>(); }
    QByteArray m_fileTypes;
};
} // namespace

TEST_F(OptionsDialog, OkStoresEveryKindOfControlAndAppliesToAllOpenDocuments)
{
    start();
    frmProgramming *first = documents().value(0);
    ASSERT_TRUE(first);
    frmProgramming *second = w->docs().LoadNewProgrammingDoc(QStringLiteral("C++"));

    frmOptions d(w.get());
    // General: check boxes, a combo box with the plain-text entry first.
    d.chkStartupActions[0]->setChecked(false);
    // As the stored keys below show, index 0 is stored as LoadNewDocument and index 1 as
    // RestorePrevSession.
    d.chkStartupActions[1]->setChecked(true);
    d.cmbStartProglang->setCurrentText(QStringLiteral("Python"));
    d.chkAutoSave->setChecked(true);
    d.chkBackupFiles->setChecked(true);
    // Colours and fonts: what the font dialog and the colour picker leave behind.
    d.lblFont[0]->setText(QStringLiteral("DejaVu Sans Mono"));
    // The labels hold what the font dialog would leave: the name in the first label and the size
    // in this one.
    d.lblFont[1]->setText(QStringLiteral("13"));
    choose(d.lstColors, ResString(753)); // comment
    // The flag selects the background. The foreground 0x0000FF is stored below as decimal 255, and
    // the background 0x00FFFF as 65535.
    d.SetChosenColor(false, 0x0000FF);
    d.SetChosenColor(true, 0x00FFFF);
    // The window element has no background of its own, so its background picker is hidden.
    choose(d.lstColors, ResString(751)); // window: no background of its own
    EXPECT_FALSE(d.clpBG->isVisibleTo(&d));
    d.SetChosenColor(false, 0x202020);
    // Editor: check boxes, option buttons, the tab width.
    d.chkLineNumbering->setChecked(false);
    d.chkVirtualSpace->setChecked(false);
    d.chkPrettyListing->setChecked(true);
    d.chkSpacesTabs->setChecked(true);
    // The first option button is stored as ScopeMode 0 and shows up as auto-indent mode 2 in the
    // editors.
    d.Option1[0]->setChecked(true);
    d.txtTabWidth->setText(QStringLiteral("6"));
    // Interface language and a program.
    choose(d.lstLanguages, QStringLiteral("Deutsch"));
    // A program row is added with a title, a command and HTML chosen in the applies-to list.
    d.txtTitle->setText(QStringLiteral("Browser"));
    d.txtCmd->setText(QStringLiteral("firefox \"%s\""));
    choose(d.lstAppliesTo, QStringLiteral("HTML"));
    d.cmdProgAdd->click();
    // A file type row.
    d.txtSelItemExts->setText(QStringLiteral("zz;zzz"));
    d.txtSelItemDescr->setText(QStringLiteral("Zed"));
    d.txtSelItemLang->setCurrentText(QStringLiteral("Python"));
    // One file-type row with two extensions, stored as a single semicolon-separated extensions
    // element.
    d.cmdAddFileHandler->click();

    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    EXPECT_EQ(setting(AppName::E, "StartupActions", "LoadNewDocument"), "0");
    EXPECT_EQ(setting(AppName::E, "StartupActions", "RestorePrevSession"), "1");
    EXPECT_EQ(setting(AppName::E, "Konfig", "DefaultLanguage"), "Python");
    EXPECT_EQ(setting(AppName::E, "Konfig", "Language"), "Deutsch");
    EXPECT_EQ(setting(AppName::T, "Autosave", "Autosave"), "True");
    EXPECT_EQ(setting(AppName::T, "Autosave", "Interval"), "60000");
    EXPECT_TRUE(Vars::Autosave);
    EXPECT_EQ(Vars::Interval, 60000);
    EXPECT_EQ(setting(AppName::T, "Save", "CreateBackupFiles"), "1");
    EXPECT_EQ(setting(AppName::T, "Editor", "FontName"), "DejaVu Sans Mono");
    EXPECT_EQ(setting(AppName::T, "Editor", "FontSize"), "13");
    EXPECT_EQ(setting(AppName::T, "Editor", "ShowLineNumbers"), "0");
    EXPECT_EQ(setting(AppName::T, "Editor", "VirtualSpace"), "0");
    EXPECT_EQ(setting(AppName::T, "Editor", "PrettyListing"), "1");
    EXPECT_EQ(setting(AppName::T, "Programmierung", "UseAutoTab"), "True");
    EXPECT_EQ(setting(AppName::T, "Programmierung", "ScopeMode"), "0");
    EXPECT_EQ(setting(AppName::T, "Programmierung", "SpacesAsTabs"), "1");
    EXPECT_EQ(setting(AppName::T, "Programmierung", "TabWidth"), "6");
    EXPECT_EQ(setting(AppName::E, "Farben", "CommentColor"), "255");
    EXPECT_EQ(setting(AppName::E, "Farben", "CommentColorBG"), QString::number(0x00FFFF));
    EXPECT_EQ(setting(AppName::E, "Farben", "WindowColor"), QString::number(0x202020));
    EXPECT_EQ(Vars::CommentColor, 0x0000FF);
    EXPECT_FALSE(Vars::ShowLineNumbers);
    // The variables were read back the same way a new start reads them.
    EXPECT_EQ(LoadSettings(), SettingsRowCount());

    // The C++ document opened before the dialog gets the new values as well as the first one.
    for (frmProgramming *doc : {first, second}) {
        EXPECT_EQ(doc->txtText->TabSize(), 6);
        EXPECT_TRUE(doc->txtText->ExpandTabs());
        EXPECT_FALSE(doc->txtText->LineNumbering());
        EXPECT_TRUE(doc->txtText->SelBounds());
        EXPECT_EQ(doc->txtText->AutoIndentMode(), 2);
        EXPECT_EQ(doc->txtText->FontName(), "DejaVu Sans Mono");
        // The comment colour is read through its element's foreground slot in the editor.
        EXPECT_EQ(doc->txtText->Color(ColorElements()[size_t(ColorElementIndex(QStringLiteral("Comment")))].fgSlot),
                  0x0000FFu);
    }
    const QByteArray programs = TestEnv::readFile(TestEnv::appDir() + QStringLiteral("Programs.xml"));
    EXPECT_TRUE(programs.contains("<title>Browser</title>"));
    EXPECT_TRUE(programs.contains("<appliesto>HTML</appliesto>"));
    EXPECT_TRUE(TestEnv::readFile(TestEnv::appDir() + QStringLiteral("filetypes.xml")).contains("<extensions>zz;zzz</extensions>"));
    // The menu of external programs was rebuilt at once.
    QAction *entry = w->findChild<QAction *>(QStringLiteral("mnuOpenWith0"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "Browser");
}

TEST_F(OptionsDialog, OpeningShowsTheStoredValuesAndCancelKeepsThemExceptTheStartupKeys)
{
    // Values the dialog cannot show are stored before start: a macro with no file, "True" where 1
    // is stored, an unknown language, an out-of-range tab width and a colour that is not a number.
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"), QStringLiteral("Gone away"));
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("RestorePrevSession"), QStringLiteral("True"));
    SaveSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("DefaultLanguage"), QStringLiteral("No such language"));
    SaveSetting(AppName::T, QStringLiteral("Programmierung"), QStringLiteral("TabWidth"), QStringLiteral("99999999999"));
    SaveSetting(AppName::E, QStringLiteral("Farben"), QStringLiteral("KeywordColor"), QStringLiteral("garbage"));
    start();
    {
        frmOptions d(w.get());
        // The third start-up box is checked because a macro name is stored, even though that name
        // is not listed.
        EXPECT_TRUE(d.chkStartupActions[2]->isChecked());
        EXPECT_EQ(d.cmbScriptList->currentIndex(), -1) << "a macro no longer in the folder is not chosen";
        EXPECT_EQ(d.cmbStartProglang->currentIndex(), -1);
        // The stored 99999999999 is out of range, so the field shows the fallback 4.
        EXPECT_EQ(d.txtTabWidth->text(), "4");
        // No page is chosen in the list, and the general page is shown.
        EXPECT_EQ(d.lstPages->currentRow(), -1);
        EXPECT_EQ(d.pages->currentWidget(), d.picGeneral);
        d.chkLineNumbering->setChecked(false);
        d.txtTabWidth->setText(QStringLiteral("7"));
        // Cancel drops both of these changes; the checks below show neither was stored.
        d.cmdCancel->click();
    }
    // Opening rewrote the start-up keys as shown; nothing else changed.
    EXPECT_EQ(setting(AppName::E, "StartupActions", "StartupMacro"), "");
    EXPECT_EQ(setting(AppName::E, "StartupActions", "RestorePrevSession"), "1");
    // The raw out-of-range width stays stored because cancel wrote nothing.
    EXPECT_EQ(setting(AppName::T, "Programmierung", "TabWidth"), "99999999999");
    EXPECT_EQ(setting(AppName::T, "Editor", "ShowLineNumbers"), "<absent>");
    EXPECT_TRUE(documents().value(0)->txtText->LineNumbering());

    // Applying now stores an empty default language (none was chosen) and a valid tab width.
    frmOptions d(w.get());
    d.cmdApply->click();
    EXPECT_EQ(setting(AppName::E, "Konfig", "DefaultLanguage"), "");
    EXPECT_EQ(setting(AppName::T, "Programmierung", "TabWidth"), "4");
    // The unreadable keyword colour is stored as 0.
    EXPECT_EQ(setting(AppName::E, "Farben", "KeywordColor"), "0");
}

TEST_F(OptionsDialog, TabWidthIsCheckedWhenTheFieldIsLeftNotPerKey)
{
    start();
    frmOptions d(w.get());
    d.show();
    QApplication::setActiveWindow(&d);
    // Page 2 holds the tab-width field.
    d.ShowPage(2);
    // Only 2, 10 and 12 are kept. 1 and 13 lie outside the range, and anything but plain digits
    // without a leading zero is refused; each refused entry is replaced by 4.
    const struct { const char *typed, *kept; } cases[] = {
        {"12", "12"}, {"10", "10"}, {"2", "2"}, {"13", "4"}, {"1", "4"}, {"x", "4"}, {"", "4"},
        {"-1", "4"}, {"99999999999", "4"}, {" 6", "4"}, {"6.5", "4"}, {"07", "4"},
    };
    for (const auto &c : cases) {
        d.txtTabWidth->setFocus();
        // Waits until the field really has focus, since the key clicks below go to the focus
        // widget.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == d.txtTabWidth; }, 10000));
        // Ctrl+A then Delete empties the field before each case.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
        // While typing, the field keeps every key.
        EXPECT_EQ(d.txtTabWidth->text(), QString::fromUtf8(c.typed));
        // Tab moves focus away, which is when the width is checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), d.txtTabWidth);
        EXPECT_EQ(d.txtTabWidth->text(), QString::fromUtf8(c.kept)) << '"' << c.typed << '"';
        // The up-down control holds the width negated: a kept 12 gives -12, and a fallback 4 gives
        // -4.
        EXPECT_EQ(d.UpDown1->value(), -QString::fromUtf8(c.kept).toInt());
    }
    // Apply checks a width still being typed, and stores the checked one.
    d.txtTabWidth->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11"));
    // Apply checks text still being typed in the focused field: 11 is kept and stored, and 1 is
    // replaced by 4.
    d.Apply();
    EXPECT_EQ(setting(AppName::T, "Programmierung", "TabWidth"), "11");
    d.txtTabWidth->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    d.Apply();
    EXPECT_EQ(d.txtTabWidth->text(), "4");
    EXPECT_EQ(setting(AppName::T, "Programmierung", "TabWidth"), "4");
    // The up-down buttons step within the range.
    d.txtTabWidth->setText(QStringLiteral("12"));
    // Because the value is negated, Sub from -12 has nowhere lower to go and leaves 12, while Add
    // moves to -11 and shows 11.
    d.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(d.txtTabWidth->text(), "12");
    d.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d.txtTabWidth->text(), "11");
}

TEST_F(OptionsDialog, PagesTurnWithCtrlTabAndHelpShowsEachPagesTopic)
{
    start();
    HelpRecorder help;
    // The recorder is a local object, so the global is set back to null before the test ends.
    Services::help = &help;
    frmOptions d(w.get());
    d.show();
    QApplication::setActiveWindow(&d);
    // Focus sits in a child field, so the Ctrl+Tab checks below show the key still reaches the
    // dialog.
    d.txtTabWidth->setFocus();
    QStringList expected;
    // For each of the six pages, help is asked for that page's topic and then Ctrl+Tab moves on.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d.CurrentPage(), i);
        d.cmdHelp->click();
        expected.append(frmOptions::HelpTopic(i));
        QTest::keyClick(&d, Qt::Key_Tab, Qt::ControlModifier);
    }
    EXPECT_EQ(d.CurrentPage(), 0) << "from the last page back to the first";
    Services::help = nullptr;
    // All six topics went through the recorder in page order.
    EXPECT_EQ(help.topics, (QStringList{"dialogue-options-general", "dialogue-options-coloursandfonts", "dialogue-options-editor",
                                        "dialogue-options", "dialogue-options-language", "dialogue-options-extprogs"}));
    // Without a help service the button does nothing.
    d.cmdHelp->click();
    d.reject();
}

TEST_F(OptionsDialog, ProgramListEditingAndBadRows)
{
    start();
    frmOptions d(w.get());
    // Fills in the title and command, then clicks Add; a row needs both texts.
    auto add = [&](const char *title, const char *cmd) {
        d.txtTitle->setText(QString::fromUtf8(title));
        d.txtCmd->setText(QString::fromUtf8(cmd));
        d.cmdProgAdd->click();
    };
    add("A", "a %s");
    add("B", "b %s");
    add("", "nothing");   // needs both texts
    add("C", "c %s");
    ASSERT_EQ(d.Programs().size(), 3);
    // Row 2 is C; moving it up twice brings it to the top.
    d.lvwProgs->setCurrentItem(d.lvwProgs->topLevelItem(2));
    d.imgMove[0]->click();
    d.imgMove[0]->click();
    d.imgMove[0]->click(); // at the top: nothing
    EXPECT_EQ(d.Programs().value(0).title, "C");
    EXPECT_EQ(d.lvwProgs->currentItem()->text(0), "C");
    d.lvwProgs->setFocus();
    // Delete on the focused list removes the current row, which is C.
    QTest::keyClick(d.lvwProgs, Qt::Key_Delete);
    EXPECT_EQ(d.Programs().size(), 2);
    // Choosing a row shows it; the applies-to list follows.
    d.lvwProgs->topLevelItem(0)->setText(2, QStringLiteral("HTML;XML"));
    d.lvwProgs->setCurrentItem(d.lvwProgs->topLevelItem(1));
    d.lvwProgs->setCurrentItem(d.lvwProgs->topLevelItem(0));
    EXPECT_EQ(d.txtTitle->text(), "A");
    EXPECT_EQ(d.lstAppliesTo->selectedItems().size(), 2);

    // An executable chosen by file, and a desktop entry's command.
    d.TakeExecutable(QStringLiteral("/opt/My \"Viewer\"/$x`\\view"));
    // The title is the last path segment. The command quotes the path so that shell-word splitting
    // returns it whole, followed by %s.
    EXPECT_EQ(d.txtTitle->text(), "$x`\\view");
    EXPECT_EQ(SplitShellWords(d.txtCmd->text()), (QStringList{"/opt/My \"Viewer\"/$x`\\view", "%s"}));

    // File type rows without an extension or with "*" are refused with a message.
    const int rows = d.FileTypeRows().size();
    // No extension, a lone asterisk, an empty piece after a semicolon and a pattern inside the
    // list are each refused. Each gives one message and adds no row.
    for (const char *ext : {"", "*", "txt;", "a;*.b"}) {
        d.txtSelItemExts->setText(QString::fromUtf8(ext));
        d.txtSelItemDescr->setText(QStringLiteral("Bad"));
        d.cmdAddFileHandler->click();
    }
    EXPECT_EQ(d.FileTypeRows().size(), rows);
    EXPECT_EQ(prompts.messages.size(), 4);
    d.reject();
}

TEST_F(OptionsDialog, UnreadableProgramsAndFileTypesAreSaidAndKept)
{
    // Both XML texts break off inside an element, so neither can be parsed.
    const QByteArray broken("<third-party-programs><program><title>Half");
    const QByteArray brokenTypes("<filetypes><item><extensions>txt</exten");
    TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("Programs.xml"), broken);
    // filetypes.xml is broken only after start, so the program started with the good file.
    start();
    TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("filetypes.xml"), brokenTypes);
    {
        frmOptions d(w.get());
        // Opening the dialog reports each unreadable file once, Programs.xml first.
        ASSERT_EQ(prompts.messages.size(), 2);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("Programs.xml")));
        EXPECT_TRUE(prompts.messages[1].text.contains(QStringLiteral("filetypes.xml")));
        d.cmdOK->click();
    }
    // OK with nothing edited writes neither file back, so the broken bytes stay as they were.
    EXPECT_EQ(TestEnv::readFile(TestEnv::appDir() + QStringLiteral("Programs.xml")), broken);
    EXPECT_EQ(TestEnv::readFile(TestEnv::appDir() + QStringLiteral("filetypes.xml")), brokenTypes);
    // Once the user builds a new list, it replaces the broken file.
    frmOptions d(w.get());
    d.txtTitle->setText(QStringLiteral("New"));
    d.txtCmd->setText(QStringLiteral("new %s"));
    d.cmdProgAdd->click();
    d.cmdOK->click();
    // ReadPrograms returns a value only for a file it can parse.
    EXPECT_TRUE(ReadPrograms(TestEnv::appDir() + QStringLiteral("Programs.xml")).has_value());
}

// Data files of 100 MB are refused at once: the window appears, each file is named once with its
// size, and the options dialog says why it cannot show them and leaves them as they are.
TEST_F(OptionsDialog, HugeProgramsAndFileTypesAreRefusedAndTheWindowStillAppears)
{
    // 100 << 20 is 104857600 bytes, that is 100 times 1048576.
    const qint64 size = qint64(100) << 20;
    const QStringList paths = {ProgramsPath(), FileTypesPath()};
    for (const QString &path : paths) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<third-party-programs>");
        // Growing the file past the written text extends it without writing the rest.
        ASSERT_TRUE(f.resize(size)); // sparse: nothing is written
    }
    QElapsedTimer clock;
    // Timed from before start(), so the 10 s bound covers start-up and both messages.
    clock.start();
    start();
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() >= 2; }, 10000));
    EXPECT_LT(clock.elapsed(), 10000);
    QStringList said;
    for (const auto &m : prompts.messages)
        said << m.text;
    // Message 970 names the file and its size with one decimal; each file must be named exactly
    // once.
    for (const QString &path : paths)
        EXPECT_EQ(said.count(ResStringFormat(970, path, QLocale().formattedDataSize(size, 1))), 1) << said.join('\n').toStdString();
    EXPECT_EQ(said.size(), 2);
    // Opening a document asks for the file types again: nothing more is said.
    w->docs().LoadNewProgrammingDoc(QStringLiteral("C++"));
    // Lets queued work run, so a late message would already have arrived.
    settle();
    EXPECT_EQ(prompts.messages.size(), 2);

    // Cleared so the dialog's own messages are counted from zero.
    prompts.messages.clear();
    {
        frmOptions d(w.get());
        ASSERT_EQ(prompts.messages.size(), 2);
        // The reason gives the file's size and XmlElement::kMaxFileSize, the latter without
        // decimals; message 936 carries the path and this reason.
        const QString why = ResStringFormat(971, QLocale().formattedDataSize(size, 1),
                                            QLocale().formattedDataSize(XmlElement::kMaxFileSize, 0));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(prompts.messages[i].text, ResStringFormatOrBuiltIn(936, paths[i], why));
        d.cmdOK->click();
    }
    // OK left both files at their full size.
    for (const QString &path : paths)
        EXPECT_EQ(QFileInfo(path).size(), size);
    for (const QString &path : paths)
        QFile::remove(path);
}

TEST_F(OptionsDialog, OpenWithMenuShowsOnlyTheProgramsOfTheActiveLanguage)
{
    // An empty applies-to field puts a program in every language; the other two are limited to the
    // languages they list.
    WritePrograms(TestEnv::appDir() + QStringLiteral("Programs.xml"),
                  {{QStringLiteral("Everywhere"), QStringLiteral("e %s"), QString()},
                   {QStringLiteral("Web"), QStringLiteral("w %s"), QStringLiteral("HTML;XML")},
                   {QStringLiteral("Compiler"), QStringLiteral("c %s"), QStringLiteral("C++")}});
    start();
    // Loaded again so the menu is built from the file just written.
    config()->LoadExternalProgs();
    QMenu *menu = config()->ProgramsMenu();
    ASSERT_TRUE(menu);
    auto visible = [menu] {
        QStringList v;
        for (QAction *a : menu->actions())
            if (a->isVisible())
                v.append(a->text());
        return v;
    };
    struct Case { const char *language; QStringList shown; };
    // Each case opens a new document in one language, activates it and updates the menu. Plain
    // text, with an empty language, shows only the program for every language.
    for (const Case &c : {Case{"HTML", {"Everywhere", "Web"}}, Case{"", {"Everywhere"}}, Case{"C++", {"Everywhere", "Compiler"}},
                          Case{"XML", {"Everywhere", "Web"}}}) {
        frmProgramming *doc = w->docs().LoadNewProgrammingDoc(QString::fromUtf8(c.language));
        w->ActivateChild(doc);
        config()->UpdateOpenWithMenu();
        EXPECT_EQ(visible(), c.shown) << c.language;
    }
    // Removing every program keeps the first entry as it was until the next start.
    WritePrograms(TestEnv::appDir() + QStringLiteral("Programs.xml"), {});
    // With an empty list, the menu keeps one action that is still titled Everywhere.
    config()->LoadExternalProgs();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), "Everywhere");
}

TEST_F(OptionsDialog, RunningAProgramThatIsMissingSaysWhy)
{
    // The command's program path is quoted and names no existing file.
    WritePrograms(TestEnv::appDir() + QStringLiteral("Programs.xml"),
                  {{QStringLiteral("Gone"), QStringLiteral("\"/no/such/viewer\" \"%s\""), QString()}});
    start();
    config()->LoadExternalProgs();
    ASSERT_TRUE(documents().value(0));
    // Index 0 is the first program; running it fails and gives exactly one message.
    EXPECT_FALSE(config()->RunProgram(0));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("/no/such/viewer")));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("does not exist")));
}

TEST_F(OptionsDialog, OpensWithinItsTimeWithManyLanguagesAndFileTypes)
{
    QList<FileType> many;
    // A hundred file types, e0 to e99, all for C++.
    for (int i = 0; i < 100; ++i)
        many.append({QStringLiteral("e%1").arg(i), QStringLiteral("Type %1").arg(i), QStringLiteral("C++")});
    ASSERT_TRUE(WriteFileTypes(many));
    start();
    QElapsedTimer t;
    t.start();
    frmOptions d(w.get());
    const qint64 opening = t.elapsed();
    EXPECT_EQ(d.FileTypeRows().size(), 100);
    EXPECT_GE(d.cmbStartProglang->count(), 25);
    // 48 more documents, so that Apply has to push the settings into many editors.
    for (int i = 0; i < 48; ++i)
        w->docs().LoadNewDoc();
    t.restart();
    d.Apply();
    const qint64 applying = t.elapsed();
    // Timings are stored as test properties and printed, so they are visible even when the bounds
    // pass.
    RecordProperty("open_ms", int(opening));
    RecordProperty("apply_50_documents_ms", int(applying));
    std::cout << "options: open " << opening << " ms, apply with " << documents().size() << " documents " << applying << " ms\n";
    EXPECT_LT(opening, 1500) << "generous bound for a loaded test machine; the benchmark measures the real figure";
    EXPECT_LT(applying, 3000);
    d.reject();
}

TEST_F(OptionsDialog, RegisteringARowMakesThisProgramTheDesktopsDefault)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (scripts/install-deps installs it)";
    // Unset so xdg-mime does not depend on the machine's desktop.
    qunsetenv("XDG_CURRENT_DESKTOP");
    start();
    frmOptions d(w.get());
    d.txtSelItemExts->setText(QStringLiteral("qzv;qzw"));
    d.txtSelItemDescr->setText(QStringLiteral("Qz"));
    d.cmdAddFileHandler->click();
    // The row just added is the last one; it is made current and selected for the register button.
    QTreeWidgetItem *row = d.lvwFiles->topLevelItem(d.lvwFiles->topLevelItemCount() - 1);
    d.lvwFiles->setCurrentItem(row);
    row->setSelected(true);

    // The question is answered No, which gives one message and leaves the type out of
    // mimeapps.list.
    prompts.messageAnswers = {MsgResult::No};
    d.cmdRegisterFiletype->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "Do you really want Qz files to open with Scrivolant? These extensions will be "
                                        "assigned to Scrivolant: qzv;qzw.");
    const QString mimeapps = TestEnv::configDir() + QStringLiteral("/mimeapps.list");
    // The file may not exist; if it does, it must not mention the type.
    EXPECT_FALSE(QFile::exists(mimeapps) && TestEnv::readFile(mimeapps).contains("x-scrivolant-qz"));

    prompts.messageAnswers = {MsgResult::Yes};
    d.cmdRegisterFiletype->click();
    // Yes brings up the question again as message 2, then the confirmation as message 3.
    ASSERT_EQ(prompts.messages.size(), 3) << "the question, then the confirmation";
    EXPECT_EQ(prompts.messages[2].text, "Files ending in qzv;qzw now open with Scrivolant.");
    EXPECT_EQ(prompts.messages[2].style, MsgStyle::Information);
    // The type's name is the same in every interface language; the desktop shows "Qz file".
    const QString package = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                            + "/mime/packages/x-scrivolant-qz.xml";
    // The package lies under the generic data location, where the desktop's type database reads
    // own type definitions.
    EXPECT_TRUE(TestEnv::readFile(package).contains("<comment>Qz file</comment>")) << TestEnv::readFile(package).constData();
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                           QStringLiteral("application/x-scrivolant-qz")});
    xdg.waitForFinished(20000);
    EXPECT_EQ(QString::fromUtf8(xdg.readAllStandardOutput()).trimmed(), "scrivolant-open.desktop");
    d.reject();
}

TEST_F(OptionsDialog, MenuEntryRunsItsProgramOnTheActiveDocumentsFile)
{
    // The space in this folder name ends up inside the directory passed for %p.
    const QString dir = TestEnv::appDir() + QStringLiteral("menu run/");
    QDir(dir).removeRecursively();
    // The script writes each argument followed by a NUL byte to a temporary file, then renames it,
    // so the .out file appears only once it is complete.
    const QString recorder = TestEnv::writeFile(dir + QStringLiteral("rec"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; "
                                                                             "done > \"$0.out.tmp\"; mv \"$0.out.tmp\" \"$0.out\"\n");
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // %s is quoted in the template and %p is not; each must still arrive as exactly one argument.
    WritePrograms(TestEnv::appDir() + QStringLiteral("Programs.xml"),
                  {{QStringLiteral("Record"), QLatin1Char('"') + recorder + QStringLiteral("\" --file \"%s\" --dir %p"), QString()}});
    // The file name holds a leading dash, a semicolon, spaces, a $( ) group and double quotes.
    const QString file = TestEnv::writeFile(dir + QStringLiteral("docs/-x; touch PWNED $(touch PWNED2) \"q\".txt"), "text");
    start();
    w->docs().OpenNewFile(file);
    QAction *entry = w->findChild<QAction *>(QStringLiteral("mnuOpenWith0"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "Record");
    entry->trigger();
    QElapsedTimer t;
    t.start();
    // Polls for up to 10 s until the renamed output file appears.
    while (!QFile::exists(recorder + QStringLiteral(".out")) && t.elapsed() < 10000)
        QTest::qWait(20);
    QStringList args = QString::fromUtf8(TestEnv::readFile(recorder + QStringLiteral(".out"))).split(QChar(0));
    // Splitting on NUL leaves an empty piece after the last terminator, which is dropped here.
    args.removeLast();
    // The file name arrives as one argument, and %p becomes the document's folder with a trailing
    // slash.
    EXPECT_EQ(args, (QStringList{QStringLiteral("--file"), file, QStringLiteral("--dir"), dir + QStringLiteral("docs/")}));
    // Neither file exists, so no part of the file name was run as a command.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("docs/PWNED")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("docs/PWNED2")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(OptionsDialog, F5WithoutAProgramForTheDocumentSaysSo)
{
    WritePrograms(TestEnv::appDir() + QStringLiteral("Programs.xml"),
                  {{QStringLiteral("Browser"), QStringLiteral("true %s"), QStringLiteral("HTML")}});
    start();
    frmProgramming *doc = documents().value(0);
    ASSERT_TRUE(doc);
    // The window is made active and the editor focused so that F5 reaches the program's handler.
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    doc->txtText->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // The only program is for HTML, so the plain document gets message 851 as information and no
    // menu.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, ResString(851));
    EXPECT_EQ(prompts.messages[0].style, MsgStyle::Information);
    QMenu *menu = Configuration::Instance()->ProgramsMenu();
    EXPECT_FALSE(menu->isVisible());

    // With a program for its language the menu pops up instead.
    w->docs().LoadNewProgrammingDoc(QStringLiteral("HTML"))->txtText->setFocus();
    // The new HTML document has a matching program, so F5 opens the menu and adds no message.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 10000));
    menu->close();
}

TEST_F(OptionsDialog, ColourSetWindowChangesOnlyTheWorkingColoursUntilApplied)
{
    start();
    frmOptions d(w.get());
    const EditorColors before = d.Working;
    // Runs once the colour-set window's modal loop has started. A failed ASSERT here returns only
    // from this lambda.
    QTimer::singleShot(0, [] {
        auto *sets = qobject_cast<frmColorSet *>(QApplication::activeModalWidget());
        ASSERT_TRUE(sets);
        const auto hits = sets->File1->findItems(QStringLiteral("Dark.clr"), Qt::MatchExactly);
        ASSERT_FALSE(hits.isEmpty());
        sets->File1->setCurrentItem(hits.first());
        sets->accept();
    });
    d.cmdChooseColorSet->click();
    // The chosen set changed the dialog's working colours straight away.
    EXPECT_NE(d.Working.fg, before.fg);
    // The stored window colour stays the old one until Apply.
    EXPECT_EQ(Vars::WindowColor, before.fg[size_t(ColorElementIndex(QStringLiteral("Window")))]) << "not applied yet";
    d.cmdApply->click();
    EXPECT_EQ(Vars::WindowColor, d.Working.fg[size_t(ColorElementIndex(QStringLiteral("Window")))]);
    // After Apply, the editor's window slot holds the resolved form of the stored colour.
    EXPECT_EQ(documents().value(0)->txtText->Color(ColorElements()[size_t(ColorElementIndex(QStringLiteral("Window")))].fgSlot),
              ResolveColor(Vars::WindowColor));
    d.reject();
}

TEST_F(OptionsDialog, MissingScriptsFolderIsSaidAndMadeAgain)
{
    start();
    const QString scripts = Macros::Folder();
    // The Scripts folder is moved aside and put back at the end, since other tests use it.
    const QString aside = TestEnv::appDir() + QStringLiteral("Scripts.aside");
    QDir(aside).removeRecursively();
    ASSERT_TRUE(QDir().rename(scripts, aside));
    {
        frmOptions d(w.get());
        // One warning names the missing folder in typographic quotes, and the script list is
        // empty.
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].title, "Warning");
        EXPECT_TRUE(prompts.messages[0].text.contains(QString::fromUtf8("“Scripts”")));
        EXPECT_EQ(d.cmbScriptList->count(), 0);
        d.reject();
    }
    // Opening the dialog made the folder again; it is removed so the folder set aside can go back.
    EXPECT_TRUE(QDir(scripts).exists());
    QDir(scripts).removeRecursively();
    ASSERT_TRUE(QDir().rename(aside, scripts));
}

// The start-up macro chosen in the dialog runs at the next start; a name stored with the
// extension (as earlier versions and hand edits have it) is shown and runs as well.
TEST_F(OptionsDialog, StartupMacroChosenHereRunsAtTheNextStart)
{
    // The macro sets the active document's text, which the check after the second start reads.
    TestEnv::writeFile(Macros::Folder() + QStringLiteral("WaitLoop.svm"),
                       "Sub Main\r\n SetText \"started by \" & \"WaitLoop\"\r\nEnd Sub\r\n");
    // Stored empty, the macro is chosen in the dialog. Stored with its extension, the dialog must
    // show it without the extension and keep it chosen.
    for (const char *stored : {"", "WaitLoop.svm"}) {
        SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"), QLatin1String(stored));
        start();
        {
            frmOptions d(w.get());
            if (*stored) {
                EXPECT_TRUE(d.chkStartupActions[2]->isChecked()) << stored;
                EXPECT_EQ(d.cmbScriptList->currentText(), "WaitLoop") << stored;
            } else {
                d.chkStartupActions[2]->setChecked(true);
                d.cmbScriptList->setCurrentIndex(d.cmbScriptList->findText(QStringLiteral("WaitLoop")));
            }
            d.cmdOK->click();
        }
        for (frmProgramming *doc : documents())
            doc->SetChanged(false);
        // Documents were marked unchanged just before this, so closing asks no questions.
        w->close();
        // Cleared so that only messages from the second start are left; each of them fails the
        // test.
        prompts.messages.clear();
        start();
        ASSERT_FALSE(documents().isEmpty()) << stored;
        EXPECT_EQ(w->ActiveDocument()->txtText->Text(), "started by WaitLoop") << stored;
        for (const auto &m : prompts.messages)
            ADD_FAILURE() << stored << ": " << m.text.toStdString();
    }
    QFile::remove(Macros::Folder() + QStringLiteral("WaitLoop.svm"));
}
