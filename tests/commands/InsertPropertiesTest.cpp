// Insertion commands, the date and special-character windows, and the properties window.
#include "AppFolder.h"
#include "CommandWindow.h"
#include "InsertionText.h"
#include "frmDate.h"
#include "frmProps.h"
#include "frmSymbols.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

TEST_F(CommandWindowTest, InsertDateAndTimeReplaceTheSelection)
{
    setText("[xx]");
    select(0, 1, 0, 3);
    // The current time is read before and after the command, so a minute that turns over while the
    // date is inserted still matches one of the two formatted dates.
    const QDateTime before = QDateTime::currentDateTime();
    trigger("mnuSpecialsDate");
    const QDateTime after = QDateTime::currentDateTime();
    // With 1..3 of "[xx]" selected, the date replaces "xx" and the brackets stay; mid(1, size - 2)
    // strips them and leaves only the date.
    const QString date = text().mid(1, text().size() - 2);
    EXPECT_TRUE(date == FormatDatePattern(before, ResString(263)) || date == FormatDatePattern(after, ResString(263)))
        << date.toStdString();
    setText("");
    trigger("mnuSpecialsTime");
    // The hour may have one digit (0 to 23), while minutes and seconds always have two.
    EXPECT_TRUE(QRegularExpression("^([0-9]|1[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$").match(text()).hasMatch())
        << text().toStdString();
}

TEST_F(CommandWindowTest, DateWindowInsertsTheChosenRowOrNothing)
{
    setText("a-b");
    select(0, 1, 0, 2);
    // onModal sets up the callback that runs on the modal window the next trigger opens, so it
    // must come before trigger; each later dialog needs its own onModal.
    onModal([](QWidget *m) {
        auto *list = m->findChild<QListWidget *>("List1");
        ASSERT_EQ(list->count(), 13);
        EXPECT_EQ(m->windowTitle(), ResString(501));
        list->setCurrentRow(10);
        m->findChild<QPushButton *>("Command1")->click();
    });
    trigger("mnuInsertDateTime");
    // Row 10 gives two digits, a dot and two digits, which replace the selected "-" between a and
    // b.
    EXPECT_TRUE(QRegularExpression("^a\\d\\d\\.\\d\\db$").match(text()).hasMatch()) << text().toStdString();

    // OK without a selected row replaces the selection with nothing; Cancel inserts nothing.
    setText("a-b");
    select(0, 1, 0, 2);
    onModal([](QWidget *m) { m->findChild<QPushButton *>("Command2")->click(); });
    trigger("mnuInsertDateTime");
    EXPECT_EQ(text(), "a-b");
    // OK with no row returns an empty text, which still replaces the selected "-": "a-b" becomes
    // "ab".
    onModal([](QWidget *m) {
        m->findChild<QListWidget *>("List1")->clearSelection();
        m->findChild<QPushButton *>("Command1")->click();
    });
    trigger("mnuInsertDateTime");
    EXPECT_EQ(text(), "ab");
}

TEST_F(CommandWindowTest, DateWindowRowsAtNineOhFive)
{
    // The words of the spoken time come from the interface language; German when the string
    // file has none.
    const struct { const char *file; const char *row12; const char *row13; } cases[] = {
        {"English", "09 h 05", "09 h and 05 minutes"},
        {"Deutsch", "09 Uhr 05", "09 Uhr und 05 Minuten"},
        {nullptr, "09 Uhr 05", "09 Uhr und 05 Minuten"},
    };
    for (const auto &c : cases) {
        // The table is emptied on every pass, so one language's strings never carry over into the
        // next case; the nullptr case then runs with no table loaded at all.
        ClearStringTable();
        if (c.file)
            ASSERT_TRUE(LoadStringTable(AppFolder("Languages") + c.file + ".svl"));
        // A fixed moment of 5 March 2024, 09:05:07, makes every row predictable; row 0 shows
        // day.month.year with leading zeros.
        frmDate dialog(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)));
        EXPECT_EQ(dialog.List1->item(0)->text(), "05.03.2024");
        EXPECT_EQ(dialog.List1->item(11)->text(), c.row12) << (c.file ? c.file : "no file");
        EXPECT_EQ(dialog.List1->item(12)->text(), c.row13) << (c.file ? c.file : "no file");
        // Before any row is chosen, the dialog offers nothing to insert.
        EXPECT_EQ(dialog.ChosenText(), "");
    }
}

// The date window is wide enough for its whole title and offers no minimise or maximise.
TEST_F(CommandWindowTest, DateWindowShowsItsWholeTitle)
{
    for (const char *language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        // Both languages are checked because the title, and so the width it needs, comes from
        // ResString(501) of the loaded table.
        ASSERT_TRUE(LoadStringTable(AppFolder("Languages") + language + ".svl"));
        frmDate dialog(QDateTime::currentDateTime(), w.get());
        dialog.show();
        settle();
        EXPECT_EQ(dialog.windowTitle(), ResString(501));
        QFont bold = dialog.font();
        bold.setBold(true);
        // The window must be at least the title's bold text width plus 120 pixels.
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 120);
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

// The window offers codes 0xA0 to 0xFF, 96 buttons, so button 9 is 0xA9 and button 95 is 0xFF.
TEST_F(CommandWindowTest, SpecialCharactersStayOpenForSeveralCharacters)
{
    setText("");
    onModal([](QWidget *m) {
        auto *symbols = qobject_cast<frmSymbols *>(m);
        ASSERT_NE(symbols, nullptr);
        const QList<QPushButton *> buttons = symbols->Buttons();
        ASSERT_EQ(buttons.size(), 96);
        EXPECT_EQ(buttons.first()->text(), QString(QChar(0xA0)));
        EXPECT_EQ(buttons.last()->text(), QString(QChar(0xFF)));
        // Six rows of sixteen, codes ascending left to right, top to bottom.
        EXPECT_EQ(buttons[16]->y(), buttons[0]->y() + buttons[0]->height());
        EXPECT_EQ(buttons[16]->x(), buttons[0]->x());
        EXPECT_GT(buttons[1]->x(), buttons[0]->x());
        EXPECT_TRUE(symbols->windowFlags() & Qt::WindowStaysOnTopHint);
        buttons[9]->click();  // ©
        buttons[95]->click(); // ÿ
        // Clicking a character leaves the window open; only closing it ends the modal call and
        // lets trigger return.
        EXPECT_TRUE(symbols->isVisible());
        symbols->close();
    });
    trigger("mnuEditSpecialChar");
    // Both clicks were inserted, in click order.
    EXPECT_EQ(text(), QString::fromUtf8("©ÿ"));
}

TEST_F(CommandWindowTest, InsertFileNameOrContent)
{
    // The file holds CRLF line ends, so the test shows that pasted content is rewritten to the
    // document's own line-end mode.
    const QString path = file("insert me.txt", "one\r\ntwo");
    setText("[]");
    select(0, 1, 0, 1);
    // Each inner list answers one open-file prompt, taken in order.
    prompts.openAnswers = {{path}};
    trigger("mnuEditInsertFilename");
    EXPECT_EQ(text(), "[" + path + "]");
    setText("[]");
    select(0, 1, 0, 1);
    prompts.openAnswers = {{path}};
    trigger("mnuEditPasteSpecial");
    // The content begins with a line break, written as the document writes its line ends.
    const QString eol = doc->txtText->eolMode() == QsciScintilla::EolWindows ? "\r\n"
                        : doc->txtText->eolMode() == QsciScintilla::EolMac   ? "\r"
                                                                             : "\n";
    EXPECT_EQ(text(), "[" + eol + "one" + eol + "two]");
    // A cancelled dialog or an unreadable file changes nothing.
    setText("[]");
    doc->SetChanged(false);
    // The first answer is empty (a cancelled dialog) for Insert Filename; the second, a missing
    // file, goes to Paste Special.
    prompts.openAnswers = {{}, {TestEnv::appDir() + "docs/missing.txt"}};
    trigger("mnuEditInsertFilename");
    trigger("mnuEditPasteSpecial");
    EXPECT_EQ(text(), "[]");
    EXPECT_FALSE(doc->Changed());
    // A device would be read without end: refused at once, saying why.
    prompts.messages.clear();
    // /dev/zero never ends when read, so the command must refuse it before reading.
    prompts.openAnswers = {{"/dev/zero"}};
    trigger("mnuEditPasteSpecial");
    EXPECT_EQ(text(), "[]");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains("/dev/zero"));
    EXPECT_TRUE(prompts.messages[0].text.contains("device")) << prompts.messages[0].text.toStdString();
}

TEST_F(CommandWindowTest, PropertiesOfAnUntitledDocument)
{
    setText("Hallo Welt");
    trigger("mnuFileProperties");
    frmProps *p = cmds->PropertiesWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->isModal());
    EXPECT_EQ(p->lblName->text(), doc->Caption());
    EXPECT_FALSE(p->lblLocation->isEnabled());
    EXPECT_FALSE(p->chkAttrib[2]->isEnabled());
    EXPECT_TRUE(p->lblLocation->text().isEmpty());
    EXPECT_TRUE(p->lblCount[0]->isEnabled());
    EXPECT_EQ(p->lblCount[0]->text(), "2");
    // For "Hallo Welt" the counts are 2, 10 and 1.
    EXPECT_EQ(p->lblCount[1]->text(), "10");
    EXPECT_EQ(p->lblCount[2]->text(), "1");

    // The window stays; Statistics brings the same one, Refresh reads the text again.
    setText("Hallo Welt\r\nStraße");
    trigger("mnuToolsStatistics");
    EXPECT_EQ(cmds->PropertiesWindow(), p);
    // Bringing up the window through Statistics does not recount, so it still shows 10 until
    // Refresh is clicked.
    EXPECT_EQ(p->lblCount[1]->text(), "10");
    p->findChild<QPushButton *>("cmdRefresh")->click();
    EXPECT_EQ(p->lblCount[0]->text(), "4");
    // The 18 is 10 + 2 for the CR LF + 6 for "Straße", with ß counted as one character.
    EXPECT_EQ(p->lblCount[1]->text(), "18");
    EXPECT_EQ(p->lblCount[2]->text(), "2");
}

TEST_F(CommandWindowTest, PropertiesOfAFileAndRefreshAfterSwitching)
{
    const QString path = file("props.txt", QByteArray(3000, 'x'));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    frmProgramming *named = w->docs().OpenNewFile(path);
    settle();
    trigger("mnuFileProperties");
    frmProps *p = cmds->PropertiesWindow();
    EXPECT_EQ(p->lblName->text(), "props.txt");
    EXPECT_EQ(p->lblLocation->text(), path);
    EXPECT_EQ(p->lblSize->text(), FormatByteSize(3000));
    EXPECT_TRUE(p->lblLocation->isEnabled());
    EXPECT_TRUE(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)").match(p->lblDate[1]->text()).hasMatch())
        << p->lblDate[1]->text().toStdString();
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,2}\.\d{1,2}\.\d{4}$)").match(p->lblDate[2]->text()).hasMatch());
    EXPECT_EQ(p->chkAttrib[2]->isChecked(), !QFileInfo(path).isWritable());
    EXPECT_FALSE(p->chkAttrib[0]->isChecked());
    EXPECT_FALSE(p->Picture1->pixmap().isNull());

    // The fixture's untitled document has no file, so after Refresh the icon is empty and the name
    // is its caption.
    w->ActivateChild(doc);
    settle();
    p->findChild<QPushButton *>("cmdRefresh")->click();
    EXPECT_EQ(p->lblName->text(), doc->Caption());
    EXPECT_TRUE(p->Picture1->pixmap().isNull());
    w->ActivateChild(named);
    settle();
    // Refresh reads whichever document is active at that moment, not the one the window was opened
    // for.
    p->findChild<QPushButton *>("cmdRefresh")->click();
    EXPECT_EQ(p->lblName->text(), "props.txt");
    EXPECT_EQ(p->lblCount[1]->text(), "3000");

    // The attribute boxes only show: the keyboard focus passes on to Close.
    p->activateWindow();
    // Focus placed on a display-only box must move on to Close.
    p->chkAttrib[1]->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), p->findChild<QPushButton *>("cmdClose"));

    p->findChild<QCheckBox *>("chkTransparent")->setChecked(true);
    // Transparent sets the opacity to 128 of 255, about 0.5.
    EXPECT_NEAR(p->windowOpacity(), 128 / 255.0, 0.01);
    p->findChild<QPushButton *>("cmdClose")->click();
    settle();
    // Closing the window clears the pointer the commands keep, so the next Properties call opens a
    // new window.
    EXPECT_EQ(cmds->PropertiesWindow(), nullptr);
}

TEST_F(CommandWindowTest, PropertiesShowTheFullSizeOfAHugeFile)
{
    const QString path = file("huge.bin", "");
    QFile f(path);
    // 5 << 30 is 5,368,709,120 bytes, more than a 32-bit int holds, so the shown size must still
    // begin with 5.
    const qint64 size = qint64(5) << 30; // sparse: costs no disk space
    if (!f.resize(size))
        GTEST_SKIP() << "the file system cannot hold a 5 GiB file";
    doc->SetCurFilename(path);
    trigger("mnuFileProperties");
    EXPECT_EQ(cmds->PropertiesWindow()->lblSize->text(), FormatByteSize(size));
    EXPECT_TRUE(cmds->PropertiesWindow()->lblSize->text().startsWith("5")) << FormatByteSize(size).toStdString();
    // The file name is cleared before the file is removed, so the document no longer points at a
    // deleted file.
    doc->SetCurFilename(QString());
    QFile::remove(path);
}
