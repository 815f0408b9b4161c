/*
 * Tests the main window as a user meets it: documents are opened, changed, saved, closed and
 * restored from the last session, recovery files are offered after a crash, and failing disks, odd
 * files and the settings store report what went wrong. Each test calls start() to run the program,
 * drives it through the window w, and calls settle() so that queued work finishes before checking.
 * Dialogs do not block: answers queued in prompts.saveAnswers, choiceAnswers and inputAnswers are
 * used in order, and every message shown lands in prompts.messages. A crash is played by
 * w.release(), which gives up the window without closing it. The next start() then meets the
 * recovery dialog, which a zero-delay timer queued just before it clicks through.
 */
#include "BackupFiles.h"
#include "CodeList.h"
#include "LoadSettings.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileHelpers.h"
#include "RecentFiles.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "ScriptedPrompts.h"
#include "SessionSaving.h"
#include "Settings.h"
#include "Startup.h"
#include "TestEnv.h"
#include "XmlElement.h"
#include "frmMain.h"
#include "frmProgramming.h"
#include "frmRecover.h"
#include "frmTooltip.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QLocalServer>
#include <gtest/gtest.h>
#include <memory>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Fixture that adds docsDir, a docs folder under the test application folder. file() writes the
// tests' files there, as the paths checked later show, and the stored folder setting is compared
// against it.
class MainWindowTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        // The trailing slash matters: paths are built by plain concatenation, and the folder
        // setting "Pfad" is expected to equal this string, slash included.
        docsDir = TestEnv::appDir() + "docs/";
        // mkpath also creates missing parents and succeeds when the folder already exists.
        QDir().mkpath(docsDir);
    }

    QString docsDir;
};
}

TEST_F(MainWindowTest, FirstStartOpensOneNewDocumentAndCountsOnAcrossCloses)
{
    // With the "Anzahl Starts" setting at "0", start() runs as a first start, and this test
    // expects that to open the welcome browser window beside the document.
    SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "0");
    start();
    ASSERT_EQ(documents().size(), 1);
    // The first start greets with the welcome page in a browser window beside the document.
    ASSERT_EQ(w->ChildWindows().size(), 2);
    ASSERT_NE(Services::web, nullptr);
    EXPECT_TRUE(Services::web->IsBrowserWindow(w->ActiveChild()));
    w->ActivateChild(documents().first());
    frmProgramming *first = documents().first();
    // A new document's caption is the resource string followed by a counter, so the first one ends
    // in 1.
    EXPECT_EQ(first->Caption(), ResString(260) + "1");
    EXPECT_TRUE(w->DocumentCommandsOn());
    w->docs().LoadNewDoc();
    ASSERT_EQ(documents().size(), 2);
    // The closes finish through the event loop, so settle() must run before the checks.
    w->CloseAll();
    settle();
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_FALSE(w->DocumentCommandsOn());
    EXPECT_FALSE(w->menuNamed("mnuEdit")->menuAction()->isVisible());
    EXPECT_FALSE(w->tabs()->isVisible());
    // Numbers are not reused: documents 1 and 2 were closed, yet the next new one is 3.
    EXPECT_EQ(w->docs().LoadNewDoc()->Caption(), ResString(260) + "3");
    EXPECT_TRUE(w->menuNamed("mnuEdit")->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ChangedMarkerInTheCaption)
{
    start();
    frmProgramming *doc = documents().first();
    const QString base = doc->Caption();
    // Setting the flag twice must still give a single "*", not "**", and clearing it twice must
    // remove it only once.
    doc->SetChanged(true);
    doc->SetChanged(true);
    EXPECT_EQ(doc->Caption(), base + "*");
    doc->SetChanged(false);
    doc->SetChanged(false);
    EXPECT_EQ(doc->Caption(), base);
    // A real keystroke marks the document changed, and the first tab's text follows the caption.
    QTest::keyClicks(doc->txtText, "x");
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(w->tabs()->tabText(0), base + "*");
}

TEST_F(MainWindowTest, OpeningRecordsTheFileAndFailuresSayWhy)
{
    start();
    const QString a = file("a.txt", "hello\n");
    frmProgramming *doc = w->docs().OpenNewFile(a);
    EXPECT_EQ(doc->Caption(), "a.txt");
    EXPECT_EQ(doc->CurFilename(), a);
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(doc->txtText->Text(), "hello\n");
    EXPECT_EQ(RecentFiles::List().first(), a);
    // Opening records the file's folder, here docsDir, in the "Pfad" setting.
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Pfad"), docsDir);
    EXPECT_EQ(w->actionNamed("mnuRecent1")->text(), RecentFiles::MenuCaption(1, a));

    const QString missing = docsDir + "missing.txt";
    prompts.messages.clear();
    // A missing file still yields a document, an empty unnamed one. Exactly one message names the
    // path, and the recent list keeps its old first entry.
    frmProgramming *empty = w->docs().OpenNewFile(missing);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(missing));
    EXPECT_TRUE(empty->CurFilename().isEmpty());
    EXPECT_TRUE(empty->Caption().startsWith(ResString(260)));
    EXPECT_EQ(RecentFiles::List().first(), a);

    const QString ro = file("ro.txt", "r");
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadUser);
    // A root user can write any file, so the read-only caption, the name with ResString(259)
    // appended, is checked only when the file really cannot be written.
    if (!QFileInfo(ro).isWritable()) // root may write anything
        EXPECT_EQ(w->docs().OpenNewFile(ro)->Caption(), "ro.txt" + ResString(259));
}

TEST_F(MainWindowTest, SaveWritesTheFileKeepsItsFormAndMakesNumberedBackups)
{
    start();
    // The file uses CR LF line ends, and the saved bytes keep them.
    const QString a = file("crlf.txt", "one\r\ntwo\r\n");
    frmProgramming *doc = w->docs().OpenNewFile(a);
    // Backups are turned on only after opening, so the first save makes .BAK1.
    SaveSetting(AppName::T, "Save", "CreateBackupFiles", "1");
    doc->txtText->SetText("one\r\ntwo\r\nthree\r\n");
    EXPECT_TRUE(doc->Changed());
    ASSERT_TRUE(doc->Save());
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(doc->Caption(), "crlf.txt");
    EXPECT_EQ(TestEnv::readFile(a), "one\r\ntwo\r\nthree\r\n");
    // The backup holds the text just written, not the earlier text on disk.
    EXPECT_EQ(TestEnv::readFile(a + ".BAK1"), "one\r\ntwo\r\nthree\r\n");
    // Each save makes the next number, .BAK1 and then .BAK2, even when nothing changed.
    ASSERT_TRUE(doc->Save()); // an unchanged document is written again, with a new backup
    EXPECT_TRUE(QFile::exists(a + ".BAK2"));
}

TEST_F(MainWindowTest, SaveAsSuggestsCaptionAndExtensionAndCancelChangesNothing)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("text");
    // An empty answer plays a cancelled save dialog: Save returns false and the document keeps its
    // changes and stays unnamed.
    prompts.saveAnswers = {""};
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->Changed());
    EXPECT_TRUE(doc->CurFilename().isEmpty());

    const QString target = docsDir + "saved.txt";
    // The chosen path names the document, its file name becomes the caption, and its folder is
    // recorded in "Pfad".
    prompts.saveAnswers = {target};
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(doc->CurFilename(), target);
    EXPECT_EQ(doc->Caption(), "saved.txt");
    EXPECT_EQ(TestEnv::readFile(target), "text");
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Pfad"), docsDir);
}

TEST_F(MainWindowTest, FailedWriteKeepsTheDocumentChangedAndSaysWhy)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("precious");
    // The folder does not exist, so the write fails and the document keeps no name.
    prompts.saveAnswers = {docsDir + "no/such/folder/x.txt"};
    prompts.messages.clear();
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->Changed());
    EXPECT_TRUE(doc->CurFilename().isEmpty());
    EXPECT_FALSE(prompts.messages.isEmpty());
}

TEST_F(MainWindowTest, ClosePromptCancelKeepsSaveCancelledKeepsDontSaveCloses)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("unsaved");

    // The choice answers index the close prompt's buttons: 0 saves, 1 discards, 2 cancels.
    prompts.choiceAnswers = {2}; // cancel
    w->CloseActive();
    settle();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_TRUE(doc->Caption().endsWith("*"));
    // The prompt's title is the program name, and its text names the document by its caption.
    EXPECT_EQ(prompts.messages.last().title, "Scrivolant");
    EXPECT_TRUE(prompts.messages.last().text.contains(ResString(260) + "1"));

    // Save, then cancel the save dialog: the text must not be lost.
    prompts.choiceAnswers = {0};
    // Choosing save and then cancelling the save dialog must abort the close as well.
    prompts.saveAnswers = {""};
    w->CloseActive();
    settle();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(doc->txtText->Text(), "unsaved");

    prompts.choiceAnswers = {1}; // do not save
    w->CloseActive();
    settle();
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(MainWindowTest, SaveAllAsksForEachNeverSavedDocumentWithItActive)
{
    start();
    frmProgramming *first = documents().first();
    frmProgramming *second = w->docs().LoadNewDoc();
    first->txtText->SetText("1");
    second->txtText->SetText("2");
    // One answer per unnamed document, taken in document order; the list being empty afterwards
    // shows that two save dialogs were shown.
    prompts.saveAnswers = {docsDir + "one.txt", docsDir + "two.txt"};
    w->SaveAll();
    EXPECT_EQ(TestEnv::readFile(docsDir + "one.txt"), "1");
    EXPECT_EQ(TestEnv::readFile(docsDir + "two.txt"), "2");
    EXPECT_TRUE(prompts.saveAnswers.isEmpty());
}

TEST_F(MainWindowTest, SessionIsWrittenAtCloseActiveFirstAndRestored)
{
    start();
    const QString a = file("a.txt", "a"), b = file("b.txt", "b");
    w->CloseAll();
    settle();
    w->docs().OpenNewFile(a);
    frmProgramming *docB = w->docs().OpenNewFile(b);
    // A third document with no file is written to the session as an entry with empty content.
    w->docs().LoadNewDoc();
    w->ActivateChild(docB);
    settle();
    w->close();
    settle();
    XmlElement root;
    ASSERT_TRUE(root.LoadFile(SessionSaving::AutosavePath()));
    EXPECT_EQ(root.Tag(), "session");
    // Three entries with the active document b first, marked current="true", then a, then the
    // unnamed one.
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.ChildAt(0).Content(), b);
    EXPECT_EQ(root.ChildAt(0).AttributeValue("current"), "true");
    EXPECT_EQ(root.ChildAt(1).Content(), a);
    EXPECT_EQ(root.ChildAt(2).Content(), "");
    EXPECT_FALSE(root.ChildAt(1).HasAttribute("current"));

    SaveSetting(AppName::E, "StartupActions", "RestorePrevSession", "1");
    SaveSetting(AppName::E, "StartupActions", "LoadNewDocument", "0");
    start();
    QStringList names;
    for (frmProgramming *d : documents())
        names << d->CurFilename();
    // Only the two named files come back; the empty entry opens nothing, and LoadNewDocument "0"
    // adds no new document.
    EXPECT_EQ(names, QStringList({b, a}));
    // The document marked current is the active one again, not the last one opened.
    EXPECT_EQ(w->ActiveDocument()->CurFilename(), b);

    // Closing with no window open leaves the session as it was.
    w->CloseAll();
    settle();
    // With no windows left, the close must not overwrite the session, so it still has three
    // entries.
    w->close();
    XmlElement again;
    again.LoadFile(SessionSaving::AutosavePath());
    EXPECT_EQ(again.ChildCount(), 3);
}

TEST_F(MainWindowTest, RecoveryFilesAreOfferedAtTheNextStart)
{
    start();
    frmProgramming *saved = w->docs().OpenNewFile(file("Report.txt", "old"));
    frmProgramming *unchanged = w->docs().LoadNewDoc();
    saved->txtText->SetText("new text");
    // Only the changed document leaves a recovery file; the unchanged new one adds no entry.
    saved->AutosaveDocument();
    unchanged->AutosaveDocument();
    EXPECT_EQ(BackupFiles::RecoveryEntries(), QStringList({"Report.txt"}));
    // The program dies here: the recovery file stays.
    w.release();

    // Queued before start(), this runs once the recovery dialog's own event loop is turning during
    // start-up.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Over the middle of the main window, also when the desktop places that window late.
        QWidget *owner = dialog->parentWidget()->window();
        // Centred means the two centres are at most 2 pixels apart, measured as the Manhattan
        // distance.
        auto centred = [&] { return (dialog->frameGeometry().center() - owner->geometry().center()).manhattanLength() <= 2; };
        EXPECT_TRUE(centred());
        // Moves the owner by 140 and 70 pixels and grows it by 60 and 30, and the dialog must
        // follow.
        owner->setGeometry(owner->geometry().translated(140, 70).adjusted(0, 0, 60, 30));
        QApplication::processEvents();
        EXPECT_TRUE(centred());
        EXPECT_EQ(dialog->lstRecoverableFiles->count(), 1);
        // The first click recovers and fills the progress bar to 10 of 10; the second click, on
        // "Finish", closes the dialog.
        dialog->cmdRecover->click();
        EXPECT_EQ(dialog->pbProgress->maximum(), 10);
        EXPECT_EQ(dialog->pbProgress->value(), 10);
        EXPECT_EQ(dialog->cmdRecover->text(), "Finish");
        dialog->cmdRecover->click();
    });
    // The command-line file does not exist; it is tried after the dialog and opens as the second,
    // empty document.
    start("/nonexistent/command-line-file.txt");
    QList<frmProgramming *> docs = documents();
    ASSERT_GE(docs.size(), 1);
    // The recovered text differs from the file on disk, so the caption carries the changed mark.
    EXPECT_EQ(docs[0]->Caption(), "Report.txt*");
    EXPECT_EQ(docs[0]->txtText->Text(), "new text");
    EXPECT_TRUE(docs[0]->CurFilename().endsWith("docs/Report.txt"));
    // No new document was created; the command-line file was tried after the dialog.
    EXPECT_EQ(docs.size(), 2);
    // Clearing the mark lets the close ask nothing, and a normal close removes every recovery
    // file.
    docs[0]->SetChanged(false);
    w->close();
    EXPECT_FALSE(BackupFiles::HasRecoveryFiles());
}

// Two documents with the same caption each keep a recovery file of their own, and both are
// offered after a crash.
TEST_F(MainWindowTest, DocumentsWithTheSameCaptionAreBothRecovered)
{
    start();
    const QString a = file("site/index.html", "old a");
    const QString b = file("backup/index.html", "old b");
    frmProgramming *first = w->docs().OpenNewFile(a);
    frmProgramming *second = w->docs().OpenNewFile(b);
    ASSERT_EQ(first->Caption(), second->Caption());
    first->txtText->SetText("text of a");
    second->txtText->SetText("text of b");
    first->AutosaveDocument();
    second->AutosaveDocument();
    // Each window keeps rewriting its own file.
    first->txtText->SetText("newer text of a");
    first->AutosaveDocument();
    second->AutosaveDocument();
    QStringList entries = BackupFiles::RecoveryEntries();
    entries.sort();
    // The second document with the same caption gets " (2)" added, so neither file overwrites the
    // other.
    EXPECT_EQ(entries, QStringList({"index.html", "index.html (2)"}));
    // The first document's file, index.html.xml, holds its newest autosave.
    EXPECT_TRUE(TestEnv::readFile(BackupFiles::RecoveryFolder() + "index.html.xml").contains("newer text of a"));
    w.release(); // the program dies here

    int listed = 0;
    QTimer::singleShot(0, [&listed] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        listed = dialog->lstRecoverableFiles->count();
        // Two clicks: recover, then finish.
        dialog->cmdRecover->click();
        dialog->cmdRecover->click();
    });
    start();
    EXPECT_EQ(listed, 2);
    QMap<QString, QString> recovered;
    for (frmProgramming *d : documents())
        if (!d->CurFilename().isEmpty())
            recovered[d->CurFilename()] = d->txtText->Text();
    // Each path gets the text of its own window, so the two files were not swapped.
    EXPECT_EQ(recovered.value(a), "newer text of a");
    EXPECT_EQ(recovered.value(b), "text of b");
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    w->close();
    EXPECT_FALSE(BackupFiles::HasRecoveryFiles());
}

// Once the text is saved, reloaded or given up, the window's recovery file goes: a later crash
// must not offer the older text. Files the window did not write stay.
TEST_F(MainWindowTest, RecoveryFileGoesWhenTheTextIsSavedReloadedOrClosed)
{
    start();
    // A recovery file this program did not write must outlive every case below.
    const QString foreign = TestEnv::writeFile(BackupFiles::RecoveryFolder() + "Other.txt.xml", "not ours");
    enum class Then { Save, SaveAs, Reload, CloseDiscarding, CloseSaving };
    const struct { Then then; const char *name; } cases[] = {
        {Then::Save, "saved.txt"},       {Then::SaveAs, "saved-as.txt"},       {Then::Reload, "reloaded.txt"},
        {Then::CloseDiscarding, "discarded.txt"}, {Then::CloseSaving, "closed-saving.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The SaveAs case starts from an unnamed new document, and its path is created only by the
        // save.
        const QString path = c.then == Then::SaveAs ? docsDir + c.name : file(c.name, "on disk");
        frmProgramming *doc = c.then == Then::SaveAs ? w->docs().LoadNewDoc() : w->docs().OpenNewFile(path);
        doc->txtText->SetText("changed");
        doc->AutosaveDocument();
        // The recovery file's name is derived from the caption.
        const QString recovery = BackupFiles::RecoveryFolder() + BackupFiles::RecoveryFileName(doc->Caption());
        ASSERT_TRUE(QFile::exists(recovery));
        switch (c.then) {
        case Then::Save: ASSERT_TRUE(doc->Save()); break;
        case Then::SaveAs:
            prompts.saveAnswers = {path};
            ASSERT_TRUE(doc->SaveAs());
            break;
        case Then::Reload: ASSERT_TRUE(doc->ReloadFromDisk()); break;
        case Then::CloseDiscarding:
            // Choice 1 discards the changes on close, choice 0 saves them.
            prompts.choiceAnswers = {1};
            doc->parentWidget()->close();
            settle();
            break;
        case Then::CloseSaving:
            prompts.choiceAnswers = {0};
            doc->parentWidget()->close();
            settle();
            break;
        }
        EXPECT_FALSE(QFile::exists(recovery));
        EXPECT_TRUE(QFile::exists(foreign));
    }
    // Only the foreign file is left once all five cases are done.
    EXPECT_EQ(BackupFiles::RecoveryEntries(), QStringList({"Other.txt"}));
}

TEST_F(MainWindowTest, LanguageMenuBoxAndHiddenCharacters)
{
    start();
    frmProgramming *doc = documents().first();
    const QStringList names = LoadLanguageMenu();
    ASSERT_GT(names.size(), 1);
    // Prefers HTML, and falls back to the second name in the list.
    const QString html = names.contains("HTML") ? "HTML" : names[1];
    w->ChooseLanguage(html);
    EXPECT_EQ(doc->Language(), html);
    // A file opened with a language shows it in the box at once.
    frmProgramming *xml = w->docs().OpenNewFile(file("x.xml", "<a/>"));
    EXPECT_EQ(xml->Language(), "XML");
    EXPECT_EQ(w->findChild<QComboBox *>("cmbLanguage")->currentText(), "XML");
    w->ActivateChild(doc);
    // This entry chooses no language, so Language() becomes empty.
    w->ChooseLanguage(ResString(831));
    EXPECT_EQ(doc->Language(), "");

    // The switch holds for documents already open and for later ones, and a second trigger turns
    // it off in both.
    w->actionNamed("mnuShowHiddenChars")->trigger();
    EXPECT_TRUE(doc->txtText->HiddenCharsShown());
    frmProgramming *later = w->docs().LoadNewDoc();
    EXPECT_TRUE(later->txtText->HiddenCharsShown());
    w->actionNamed("mnuShowHiddenChars")->trigger();
    EXPECT_FALSE(doc->txtText->HiddenCharsShown());
    EXPECT_FALSE(later->txtText->HiddenCharsShown());
}

TEST_F(MainWindowTest, TypingGreaterThanClosesHtmlTags)
{
    start();
    frmProgramming *doc = documents().first();
    doc->SetLanguage("HTML");
    doc->txtText->setFocus();
    // Typing ">" after an opening tag adds the closing tag behind the caret. The self-closing
    // <br/> gets none.
    QTest::keyClicks(doc->txtText, "<p class=\"x\">");
    EXPECT_EQ(doc->txtText->Text(), "<p class=\"x\"></p>");
    QTest::keyClicks(doc->txtText, "a<br/>");
    EXPECT_EQ(doc->txtText->Text(), "<p class=\"x\">a<br/></p>");
    // Under the lower-case name "html" no tag is closed.
    doc->SetLanguage("html");
    doc->txtText->SetText("");
    QTest::keyClicks(doc->txtText, "<b>");
    EXPECT_EQ(doc->txtText->Text(), "<b>");
}

TEST_F(MainWindowTest, ZoomStepsAndCursorMarker)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetFontSize(7);
    // Zoom(true) takes 2 off the size, but never below 4. From 7 it gives 5, and 5 stays because 3
    // would be too small. From 6 it gives 4, which stays, and Zoom(false) adds the 2 back.
    doc->Zoom(true);
    EXPECT_EQ(doc->txtText->FontSize(), 5);
    doc->Zoom(true);
    EXPECT_EQ(doc->txtText->FontSize(), 5);
    doc->txtText->SetFontSize(6);
    doc->Zoom(true);
    doc->Zoom(true);
    EXPECT_EQ(doc->txtText->FontSize(), 4);
    doc->Zoom(false);
    EXPECT_EQ(doc->txtText->FontSize(), 6);

    doc->txtText->SetText("<html>\n<body>{|}</body>\n</html>");
    doc->SetCursor("{|}");
    EXPECT_EQ(doc->txtText->Text(), "<html>\n<body></body>\n</html>");
    EXPECT_EQ(doc->txtText->GetSel(true), (SelRange{1, 6, 1, 6}));
    QString big;
    // With a marker on each of 1002 lines, SetCursor leaves the text unchanged, markers included.
    for (int i = 0; i < 1002; ++i)
        big += "line{|}\n";
    big.chop(1);
    doc->txtText->SetText(big);
    doc->SetCursor("{|}");
    EXPECT_EQ(doc->txtText->Text(), big);
}

TEST_F(MainWindowTest, TabsFollowTheWindowsAndRightClickCloses)
{
    start();
    w->docs().LoadNewDoc();
    settle();
    ASSERT_EQ(w->tabs()->count(), 2);
    // The new document's tab is the current one.
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    w->tabs()->setCurrentIndex(0);
    EXPECT_EQ(w->ActiveDocument(), documents().first());
    const QPoint centre = w->tabs()->tabRect(1).center();
    // A right click on the second tab closes that document; it is unchanged, so no prompt appears.
    QTest::mouseClick(w->tabs(), Qt::RightButton, {}, centre);
    settle();
    EXPECT_EQ(w->tabs()->count(), 1);
    EXPECT_EQ(documents().size(), 1);
}

TEST_F(MainWindowTest, OddFilesOpenOrSayWhy)
{
    start();
    // A 0-byte file and a binary file open as text; NUL bytes survive a save unchanged.
    EXPECT_EQ(w->docs().OpenNewFile(file("empty.txt", ""))->txtText->Text(), "");
    // 12 bytes including NULs; the length is given because the literal holds \x00. A save must
    // write the same bytes back.
    const QByteArray binary("\x7f" "ELF\x00\x01\x02\xff\xfe\x00zz", 12);
    frmProgramming *bin = w->docs().OpenNewFile(file("prog.bin", binary));
    EXPECT_EQ(bin->Caption(), "prog.bin");
    ASSERT_TRUE(bin->Save());
    EXPECT_EQ(TestEnv::readFile(docsDir + "prog.bin"), binary);

    prompts.messages.clear();
    // A folder path gives one message and an unnamed document.
    frmProgramming *folder = w->docs().OpenNewFile(docsDir);
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(folder->CurFilename().isEmpty());
}

TEST_F(MainWindowTest, SavingOntoAFolderOrIntoAVanishedFolderKeepsEverything)
{
    start();
    const QString a = file("keep/a.txt", "old");
    frmProgramming *doc = w->docs().OpenNewFile(a);
    doc->txtText->SetText("new");
    // The folder vanishes after the open, so the save fails. The document keeps its name and
    // changes and shows one message.
    QDir(docsDir + "keep").removeRecursively();
    prompts.messages.clear();
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->CurFilename(), a);
    EXPECT_EQ(prompts.messages.size(), 1);

    QDir().mkpath(docsDir + "adir");
    // Saving onto a directory fails and leaves the directory in place.
    prompts.saveAnswers = {docsDir + "adir"};
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->CurFilename(), a);
    EXPECT_TRUE(QFileInfo(docsDir + "adir").isDir());
}

// A full disk fails inside the write buffer: the file must stay whole, the document changed.
TEST_F(MainWindowTest, SavingOntoAFullDiskKeepsTheFileAndTheChangesAndSaysWhy)
{
    // A 256 KiB disk; the test is skipped when the environment cannot make one.
    TestEnv::SmallDisk disk(256 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why().toStdString();
    start();
    const QString path = TestEnv::writeFile(disk.path() + "letter.txt", "Dear all,\nthe old text.\n");
    frmProgramming *doc = w->docs().OpenNewFile(path);
    doc->txtText->SetText("Dear all,\nthe new text.\n");
    // Once the disk is full the save fails: the old bytes stay whole, and one message names the
    // path and the ENOSPC reason.
    ASSERT_TRUE(disk.fill());
    prompts.messages.clear();
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->Caption(), "letter.txt*");
    EXPECT_EQ(TestEnv::readFile(path), "Dear all,\nthe old text.\n");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(path));
    EXPECT_TRUE(prompts.messages[0].text.contains(qt_error_string(ENOSPC))) << prompts.messages[0].text.toStdString();
}

TEST_F(MainWindowTest, AFailedWriteKeepsTheFileAndTheChangesAndSaysWhy)
{
    start();
    const QString path = file("report.txt", "old");
    frmProgramming *doc = w->docs().OpenNewFile(path);
    doc->txtText->SetText("new");
    prompts.messages.clear();
    // The next write fails with ENOSPC.
    FailNextWritesForTesting(ENOSPC);
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(doc->Caption(), "report.txt*");
    EXPECT_EQ(TestEnv::readFile(path), "old");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(qt_error_string(ENOSPC)));
    // The recovery file keeps its last good state and the status bar says why.
    doc->AutosaveDocument();
    const QString recovery = BackupFiles::RecoveryFolder() + BackupFiles::RecoveryFileName(doc->Caption());
    const QByteArray good = TestEnv::readFile(recovery);
    ASSERT_FALSE(good.isEmpty());
    doc->txtText->SetText("newer");
    FailNextWritesForTesting(ENOSPC);
    // The failing autosave leaves the last good recovery bytes, and the sbPanel1 status label
    // shows the reason.
    doc->AutosaveDocument();
    EXPECT_EQ(TestEnv::readFile(recovery), good);
    auto *status = w->findChild<QLabel *>("sbPanel1");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(qt_error_string(ENOSPC))) << status->text().toStdString();

    // The failing write has been used up, so this save succeeds and writes "newer".
    ASSERT_TRUE(doc->Save()); // once there is room again
    EXPECT_EQ(TestEnv::readFile(path), "newer");
}

// A settings store that cannot be written is said once, with the reason, and the store stays
// as it was; the many passing writes after it ask nothing more.
TEST_F(MainWindowTest, AnUnwritableSettingsStoreIsSaidOnce)
{
    start();
    ASSERT_TRUE(SaveSetting(AppName::T, "Konfig", "Probe", "kept"));
    const QByteArray before = TestEnv::readFile(SettingsFilePath(AppName::T));
    prompts.messages.clear();
    // Two failing writes: both SaveSetting calls return false, the file's bytes stay as before,
    // and "Probe" reads "kept".
    FailNextWritesForTesting(ENOSPC, 2);
    EXPECT_FALSE(SaveSetting(AppName::T, "Konfig", "Probe", "lost"));
    EXPECT_FALSE(SaveSetting(AppName::T, "Konfig", "Other", "lost"));
    EXPECT_EQ(TestEnv::readFile(SettingsFilePath(AppName::T)), before);
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Probe"), "kept");
    const QString path = file("a.txt", "a");
    // Ten more failures cover the open's settings writes; a count of 0 then turns failing off.
    FailNextWritesForTesting(ENOSPC, 10);
    EXPECT_NE(w->docs().OpenNewFile(path), nullptr); // records the recent file and the folder
    FailNextWritesForTesting(ENOSPC, 0);
    // Across all failures exactly one message appears, naming the settings file and the reason.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(qt_error_string(ENOSPC)));
    EXPECT_TRUE(prompts.messages[0].text.contains(SettingsFilePath(AppName::T)));
}

// Devices, pipes and sockets would hang or exhaust the memory: refused at once with the reason.
TEST_F(MainWindowTest, DevicesPipesAndSocketsAreRefusedAtOnceAndDevNullOpensEmpty)
{
    start();
    const QString fifo = docsDir + "pipe";
    // A named pipe; opening it for reading with no writer could block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // Should the open wait for a writer after all, one comes after a while, so the test ends.
    std::atomic<bool> finished{false};
    // Waits up to 80 times 50 ms, 4 seconds, then opens the pipe read-write without blocking, so a
    // blocked open would return and the test ends.
    std::thread rescue([fifo, &finished] {
        for (int i = 0; i < 80 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (finished)
            return;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    QLocalServer server;
    ASSERT_TRUE(server.listen(docsDir + "socket"));
    struct Case { QString path; const char *reason; };
    const Case cases[] = {{fifo, "pipe"}, {docsDir + "socket", "socket"}, {"/dev/zero", "device"},
                          {"/dev/urandom", "device"}};
    for (const Case &c : cases) {
        prompts.messages.clear();
        const auto started = std::chrono::steady_clock::now();
        frmProgramming *doc = w->docs().OpenNewFile(c.path);
        // Each refusal comes within 2 seconds with one message that holds the path and the reason
        // word.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.path.toStdString();
        ASSERT_EQ(prompts.messages.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(prompts.messages[0].text.contains(c.path));
        EXPECT_TRUE(prompts.messages[0].text.contains(c.reason)) << prompts.messages[0].text.toStdString();
        EXPECT_TRUE(doc->CurFilename().isEmpty());
    }
    finished = true;
    rescue.join();
    prompts.messages.clear();
    // /dev/null opens as an empty file under its own name, with no message.
    frmProgramming *null = w->docs().OpenNewFile("/dev/null");
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(null->CurFilename(), "/dev/null");
    EXPECT_EQ(null->txtText->Text(), "");
}

TEST_F(MainWindowTest, DroppingFilesOpensOnlyTheFirst)
{
    start();
    const int before = int(documents().size());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("d1.txt", "1")), QUrl::fromLocalFile(file("d2.txt", "2"))});
    // Only the first of the two URLs is opened; dropping a folder returns false.
    EXPECT_TRUE(w->OpenDropped(&data));
    ASSERT_EQ(documents().size(), before + 1);
    EXPECT_EQ(documents().last()->Caption(), "d1.txt");
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(docsDir)});
    EXPECT_FALSE(w->OpenDropped(&folder));
}

TEST_F(MainWindowTest, TitleNamesTheActiveDocumentAndTheTipBoxShows)
{
    start();
    frmProgramming *doc = w->docs().OpenNewFile(file("Report.txt", "r"));
    settle();
    EXPECT_EQ(w->windowTitle(), "Report.txt \u2014 Scrivolant");
    doc->SetChanged(true);
    EXPECT_EQ(w->windowTitle(), "Report.txt* \u2014 Scrivolant");
    w->ShowTip("Headline", "Some text", 48);
    ASSERT_NE(w->TipBox(), nullptr);
    EXPECT_TRUE(w->TipBox()->isVisible());
    EXPECT_EQ(w->TipBox()->HelpId(), 48);
    // 4575 x 1335 twips, and taller rather than clipped for a long text.
    const double dpi = w->TipBox()->logicalDpiY() > 0 ? w->TipBox()->logicalDpiY() : 96.0;
    // Twips are 1/1440 inch, so at 96 dpi 4575 by 1335 twips is 305 by 89 pixels.
    EXPECT_EQ(w->TipBox()->size(), QSize(qRound(4575 * dpi / 1440), qRound(1335 * dpi / 1440)));
    w->ShowTip("Headline", QString("Many words in a long tip. ").repeated(20), 0);
    EXPECT_EQ(w->TipBox()->width(), qRound(4575 * dpi / 1440));
    // A long text keeps the width and grows the height.
    EXPECT_GT(w->TipBox()->height(), qRound(1335 * dpi / 1440));
    settle();
    auto *text = w->TipBox()->findChild<QLabel *>("lblText");
    ASSERT_TRUE(text);
    // The label is at least as tall as its wrapped text needs.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
}

TEST_F(MainWindowTest, CtrlApostropheLeavesTheCaretWhereItIs)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("alpha beta gamma");
    doc->txtText->SetSelStart(0);
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    doc->txtText->setFocus();
    // Keys go to the focus widget, so the test waits up to 10 s until the editor really has the
    // focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == doc->txtText; }, 10000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(doc->txtText->SelStart(), 0);
    EXPECT_EQ(doc->txtText->Text(), "alpha beta gamma");
    // Ctrl+Right still moves a word.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right lands at 6, the start of "beta".
    EXPECT_EQ(doc->txtText->SelStart(), 6);
}

TEST_F(MainWindowTest, CompletionListHoldsTheDocumentsOwnWordsOnce)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("alpha beta(gamma) 12 ab alpha\r\ndelta.epsilon 3.5 x<y>zeta");
    CodeList list;
    bool show = false;
    emit doc->txtText->CodeListRequest(&list, &show);
    EXPECT_TRUE(show);
    // "12", "3.5", "ab", "x" and "y" are left out, and the second "alpha" appears once. The rest
    // follow the order of first appearance.
    EXPECT_EQ(list.items(), QStringList({"alpha", "beta", "gamma", "delta", "epsilon", "zeta"}));
    EXPECT_EQ(list.SelectedIndex, 0);

    // Choosing an entry replaces the partial word before the caret and leaves the caret after it.
    doc->txtText->SetText("call eps");
    doc->txtText->SetSel({0, 8, 0, 8}, true);
    // Index 4 is "epsilon": it replaces "eps" before the caret at column 8 and leaves the caret at
    // column 12.
    list.SelectedIndex = 4;
    bool handled = false;
    emit doc->txtText->CodeListChosen(&list, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(doc->txtText->Text(), "call epsilon");
    EXPECT_EQ(doc->txtText->GetSel(true), (SelRange{0, 12, 0, 12}));
}

TEST_F(MainWindowTest, StatusShowsLineAndColumnFromOneAndPrettyListingOnEnter)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("ab\ncdef");
    doc->txtText->SetSel({0, 0, 1, 3}, true);
    settle();
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "2", "4"));

    // A global switch, turned back off at the end so later tests do not see it.
    Vars::PrettyListing = true;
    doc->SetLanguage("C++");
    doc->txtText->SetText("f(a,b);");
    doc->txtText->SetSel({0, 7, 0, 7}, true);
    // Return at the end of the line reformats it, here to "f(a, b);".
    QTest::keyClick(doc->txtText, Qt::Key_Return);
    EXPECT_TRUE(doc->txtText->Text().startsWith("f(a, b);")) << doc->txtText->Text().toStdString();
    // In the middle of a line nothing changes but the line break.
    doc->txtText->SetText("g(a,b);");
    doc->txtText->SetSel({0, 2, 0, 2}, true);
    QTest::keyClick(doc->txtText, Qt::Key_Return);
    EXPECT_TRUE(doc->txtText->Text().startsWith("g(")) << doc->txtText->Text().toStdString();
    EXPECT_TRUE(doc->txtText->Text().contains("a,b);"));
    Vars::PrettyListing = false;
}

TEST_F(MainWindowTest, StatusShowsTheCaretOfTheActiveDocumentOnly)
{
    start();
    frmProgramming *first = documents().first();
    first->txtText->SetText("abc");
    frmProgramming *second = w->docs().LoadNewDoc();
    settle();
    ASSERT_EQ(w->ActiveDocument(), second);
    // Side by side, every window is drawn and reports its caret.
    w->actionNamed("mnuWindowTileHorizontal")->trigger();
    settle();
    ASSERT_EQ(w->ActiveDocument(), second);
    second->txtText->SetText("x\ny\nz");
    second->txtText->SetSel({2, 1, 2, 1}, true);
    settle();
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "3", "2"));

    // A caret moving in a window in the background leaves the status alone.
    first->txtText->SetSel({0, 2, 0, 2}, true);
    settle();
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "3", "2"));
    EXPECT_EQ(w->StatusPanelText(3), QString::number(second->txtText->CharacterCode()));

    // Bringing a window to the front shows its caret at once.
    w->ActivateChild(first);
    settle();
    ASSERT_EQ(w->ActiveDocument(), first);
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "1", "3"));
    // The first document's caret is at column 2 of "abc", so the panels show "1", "3" and the code
    // of 'c'.
    EXPECT_EQ(w->StatusPanelText(3), QString::number(int('c')));
}

TEST_F(MainWindowTest, NewWindowCopyWritesLineEndsAndEncodingOfTheOriginal)
{
    start();
    // UTF-16 LE with byte order mark and CR LF: "a\r\nb\r\n".
    const QByteArray original("\xFF\xFE" "a\0\r\0\n\0" "b\0\r\0\n\0", 14);
    frmProgramming *doc = w->docs().OpenNewFile(file("wide.txt", original));
    ASSERT_TRUE(doc);
    w->ActivateChild(doc);
    settle();
    w->actionNamed("mnuWindowNewWindow")->trigger();
    settle();
    frmProgramming *copy = w->ActiveDocument();
    ASSERT_TRUE(copy && copy != doc);
    EXPECT_EQ(copy->txtText->Text(), doc->txtText->Text());

    // A line typed at the end of the copy.
    copy->txtText->SetSel({2, 0, 2, 0}, true);
    QTest::keyClick(copy->txtText, Qt::Key_Return);
    QTest::keyClicks(copy->txtText, "c");
    const QString target = docsDir + "copy.txt";
    prompts.saveAnswers = {target};
    ASSERT_TRUE(copy->Save());
    // The copy saves in UTF-16 LE with the mark and writes CR LF for the typed break: 20 bytes.
    EXPECT_EQ(TestEnv::readFile(target),
              QByteArray("\xFF\xFE" "a\0\r\0\n\0" "b\0\r\0\n\0" "\r\0\n\0" "c\0", 20));
}

TEST_F(MainWindowTest, StartWithoutDocumentHasTheDocumentCommandsOff)
{
    // With "LoadNewDocument" at "0", start() opens no document, so the document menus are hidden,
    // Save and the language box are off, Open is on, and the caret panel is empty.
    SaveSetting(AppName::E, "StartupActions", "LoadNewDocument", "0");
    start();
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_FALSE(w->DocumentCommandsOn());
    for (const char *menu : {"mnuEdit", "mnuSearch", "mnuDeveloper"})
        EXPECT_FALSE(w->menuNamed(menu)->menuAction()->isVisible()) << menu;
    EXPECT_FALSE(w->actionNamed("mnuFileSave")->isEnabled());
    EXPECT_TRUE(w->actionNamed("mnuFileOpen")->isEnabled());
    EXPECT_FALSE(w->findChild<QComboBox *>("cmbLanguage")->isEnabled());
    EXPECT_EQ(w->StatusPanelText(2), "");
}

TEST_F(MainWindowTest, GoToColumnStaysWithinReachOfTheLine)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("short\nline two");
    doc->txtText->SetSel({1, 0, 1, 0}, true);
    doc->GotoCol(3);
    EXPECT_EQ(doc->txtText->GetSel(true), (SelRange{1, 3, 1, 3}));
    doc->GotoCol(900000); // must not abort the program
    EXPECT_EQ(doc->txtText->GetSel(true).EndLineNo, 1);
    EXPECT_LE(doc->txtText->GetSel(true).EndColNo, 8 + 10000);
}

TEST_F(MainWindowTest, RepeatCommandAsksForTheCountAndRepeatsTheNextKey)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("");
    doc->txtText->setFocus();
    // The count applies to the next key: "x" is typed 3 times.
    prompts.inputAnswers = {"3"};
    w->actionNamed("mnuToolRepeatCmd")->trigger();
    QTest::keyClicks(doc->txtText, "x");
    EXPECT_EQ(doc->txtText->Text(), "xxx");
    doc->txtText->SetText("abcdef");
    doc->txtText->SetSel({0, 0, 0, 0}, true);
    prompts.inputAnswers = {"4"};
    w->actionNamed("mnuToolRepeatCmd")->trigger();
    // Four Deletes from column 0 of "abcdef" leave "ef".
    QTest::keyClick(doc->txtText, Qt::Key_Delete);
    EXPECT_EQ(doc->txtText->Text(), "ef");
    // A null string is a cancelled input dialog, so "y" is typed once, at the caret: "yef".
    prompts.inputAnswers = {QString()}; // cancelled: the next key runs once
    w->actionNamed("mnuToolRepeatCmd")->trigger();
    QTest::keyClicks(doc->txtText, "y");
    EXPECT_EQ(doc->txtText->Text(), "yef");
}

// Recovery files that cannot be read are named in a message and kept; a cut one restores its
// text up to the cut. Nothing of this is reported as a plain success.
TEST_F(MainWindowTest, UnreadableRecoveryFilesAreNamedAndKept)
{
    const QString folder = BackupFiles::RecoveryFolder();
    // The test starts from an empty recovery folder.
    QDir(folder).removeRecursively();
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    // A complete recovery file made from caption, path, an empty field and the text; the cut copy
    // below is taken from it.
    const QByteArray whole =
        BackupFiles::RecoveryText({"Cut.txt*", file("Cut.txt", "old"), "", "first line\r\nsecond line\r\nthird"}).toUtf8();
    TestEnv::writeFile(folder + "Garbage.txt.xml", "this is no recovery file at all");
    TestEnv::writeFile(folder + "Binary.dat.xml", binary);
    TestEnv::writeFile(folder + "Empty.txt.xml", "");
    // Cut three characters into "second", so the text recovers as far as "sec".
    TestEnv::writeFile(folder + "Cut.txt.xml", whole.left(whole.indexOf("second") + 3));
    TestEnv::writeFile(folder + "Whole.txt.xml", BackupFiles::RecoveryText({"Whole.txt*", "", "", "all of it"}).toUtf8());

    QString status;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cmdRecover->click();
        // Read between the two clicks, while the dialog shows the result of the recovery.
        status = dialog->lblStatus->text();
        dialog->cmdRecover->click();
    });
    start();
    QStringList captions;
    for (frmProgramming *d : documents())
        captions << d->Caption();
    // Only the cut and the whole file become documents.
    EXPECT_EQ(captions, QStringList({"Cut.txt*", "Whole.txt*"}));
    EXPECT_EQ(documents()[0]->txtText->Text(), "first line\r\nsec");
    EXPECT_EQ(status, ResString(335));

    ASSERT_EQ(prompts.messages.size(), 1);
    const QString message = prompts.messages[0].text;
    // The message has a section for partly read files, found by the first 20 characters of
    // ResString(337). The three unreadable names come before it, Cut.txt after it, and Whole.txt
    // does not appear.
    const qsizetype partPart = message.indexOf(ResString(337).left(20));
    ASSERT_GT(partPart, 0) << message.toStdString();
    for (const char *entry : {"Garbage.txt", "Binary.dat", "Empty.txt"}) {
        const qsizetype at = message.indexOf(entry);
        EXPECT_TRUE(at >= 0 && at < partPart) << entry << " in " << message.toStdString();
    }
    EXPECT_GT(message.indexOf("Cut.txt"), partPart);
    EXPECT_FALSE(message.contains("Whole.txt"));
    EXPECT_TRUE(message.contains(BackupFiles::UnreadableFolder()));

    // A normal exit clears the recovery files but keeps the four that could not be read whole.
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    w->close();
    EXPECT_FALSE(BackupFiles::HasRecoveryFiles());
    // After a normal exit the recovery folder is empty. The unreadable folder keeps 4 files, the
    // three unreadable ones and Cut.txt.xml with the bytes as written.
    const QStringList kept = QDir(BackupFiles::UnreadableFolder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 4) << kept.join(", ").toStdString();
    for (const QString &name : kept)
        EXPECT_FALSE(name.contains("Whole"));
    bool cutKept = false;
    for (const QString &name : kept)
        cutKept = cutKept || (name.endsWith("Cut.txt.xml") && TestEnv::readFile(BackupFiles::UnreadableFolder() + name) == whole.left(whole.indexOf("second") + 3));
    EXPECT_TRUE(cutKept);
}

TEST_F(MainWindowTest, NothingReadableIsNotReportedAsRestored)
{
    QDir(BackupFiles::RecoveryFolder()).removeRecursively();
    // A file cut short after its opening tags, with nothing in it that can be restored.
    TestEnv::writeFile(BackupFiles::RecoveryFolder() + "Garbage.txt.xml", "<autorecover><parameters>");
    QString status;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cmdRecover->click();
        status = dialog->lblStatus->text();
        dialog->cmdRecover->click();
    });
    start();
    EXPECT_TRUE(documents().isEmpty());
    // The status shows ResString(339), one message names the file, and no document is opened.
    EXPECT_EQ(status, ResString(339));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains("Garbage.txt"));
}
