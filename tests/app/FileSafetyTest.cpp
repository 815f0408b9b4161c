// Files changed or deleted on disk by other programs, failed and declined saves, the close
// prompt without a usable string file, encodings and line ends, the first folder of the dialogs.
#include "Documents.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "Settings.h"
#include "TestEnv.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
class FileSafetyTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        docsDir = TestEnv::appDir() + "docs/";
        QDir().mkpath(docsDir);
    }
    // Another program writes the file the way editors do: a new file renamed over the old one.
    static void replaceAtomically(const QString &path, const QByteArray &bytes)
    {
        const QString temp = path + ".tmp";
        TestEnv::writeFile(temp, bytes);
        ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData());
    }
    frmProgramming *open(const QString &name, const QByteArray &bytes)
    {
        frmProgramming *doc = w->docs().OpenNewFile(file(name, bytes));
        settle();
        return doc;
    }
    // Waits for the file watcher (and the short settling delay after it).
    static void waitForWatcher() { QTest::qWait(600); }

    QString docsDir;
};
}

TEST_F(FileSafetyTest, UnchangedDocumentReloadsQuietlyKeepingTheCaret)
{
    start();
    frmProgramming *doc = open("quiet.txt", "line one\nline two\nline three\n");
    doc->txtText->SetSel({1, 5, 1, 5}, false);
    replaceAtomically(doc->CurFilename(), "line one\nline 2 changed\nline three\nfour\n");
    prompts.messages.clear();
    doc->CheckDiskFile();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(doc->txtText->Text(), "line one\nline 2 changed\nline three\nfour\n");
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(doc->txtText->GetSel(false), SelRange({1, 5, 1, 5}));
}

TEST_F(FileSafetyTest, ChangedDocumentAsksReloadOrKeepAndKeepingOverwritesWithoutAskingAgain)
{
    start();
    frmProgramming *doc = open("ask.txt", "original\n");
    const QString path = doc->CurFilename();
    doc->txtText->SetText("mine\n");

    // Reload: the disk's version replaces the text.
    replaceAtomically(path, "theirs\n");
    prompts.messages.clear();
    prompts.choiceAnswers = {0};
    doc->CheckDiskFile();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(path));
    EXPECT_EQ(prompts.choiceButtons.last(), QStringList({ResString(552), ResString(553)}));
    EXPECT_EQ(doc->txtText->Text(), "theirs\n");
    EXPECT_FALSE(doc->Changed());

    // Keep this version: asked once; the save then overwrites without a second question.
    doc->txtText->SetText("mine again\n");
    replaceAtomically(path, "theirs, second\n");
    prompts.messages.clear();
    prompts.choiceAnswers = {1};
    doc->CheckDiskFile();
    doc->CheckDiskFile();
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(doc->txtText->Text(), "mine again\n");
    EXPECT_TRUE(doc->Changed());
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(TestEnv::readFile(path), "mine again\n");
}

TEST_F(FileSafetyTest, SaveChecksTheDiskFirstAndCancelKeepsTheOtherProgramsVersion)
{
    start();
    frmProgramming *doc = open("check.txt", "original\n");
    const QString path = doc->CurFilename();
    doc->txtText->SetText("mine\n");
    // Same size, same second: only the finer time and the file's identity tell.
    replaceAtomically(path, "theirs..\n");
    const struct { int answer; QByteArray onDisk; bool saved; QString text; } steps[] = {
        {2, "theirs..\n", false, "mine\n"},      // cancel
        {-1, "theirs..\n", false, "mine\n"},     // Escape
        {1, "theirs..\n", false, "theirs..\n"},  // reload
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.answer);
        prompts.messages.clear();
        prompts.choiceAnswers = {s.answer};
        EXPECT_EQ(doc->Save(), s.saved);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.choiceButtons.last(), QStringList({ResString(556), ResString(552), ResString(821)}));
        EXPECT_EQ(TestEnv::readFile(path), s.onDisk);
        EXPECT_EQ(doc->txtText->Text(), s.text);
    }
    doc->txtText->SetText("mine\n");
    replaceAtomically(path, "theirs, later\n");
    prompts.choiceAnswers = {0}; // overwrite
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(TestEnv::readFile(path), "mine\n");
}

TEST_F(FileSafetyTest, DeletedOnDiskIsReportedAndSavingWritesItAgain)
{
    start();
    frmProgramming *doc = open("gone.txt", "keep me\n");
    const QString path = doc->CurFilename();
    QFile::remove(path);
    prompts.messages.clear();
    doc->CheckDiskFile();
    doc->CheckDiskFile();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(path));
    EXPECT_TRUE(doc->Changed()); // closing now asks before the text is lost
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(TestEnv::readFile(path), "keep me\n");
    EXPECT_FALSE(doc->Changed());
}

// The watcher notices changes by itself, also after another program replaced the file (which
// ends the system's watch of the old file); the program's own saves never ask.
TEST_F(FileSafetyTest, WatcherNoticesRepeatedReplacesButNotOwnSaves)
{
    start();
    frmProgramming *doc = open("watched.txt", "v1\n");
    const QString path = doc->CurFilename();
    prompts.messages.clear();
    doc->txtText->SetText("own\n");
    ASSERT_TRUE(doc->Save());
    ASSERT_TRUE(doc->Save());
    waitForWatcher();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(doc->txtText->Text(), "own\n");

    // Only the watcher is there to notice: a busy machine may take a while.
    auto shows = [doc](const QString &text) {
        return QTest::qWaitFor([&] { return doc->txtText->Text() == text; }, 10000);
    };
    replaceAtomically(path, "v2\n");
    EXPECT_TRUE(shows("v2\n"));
    replaceAtomically(path, "v3\n");
    EXPECT_TRUE(shows("v3\n"));
    TestEnv::writeFile(path, "v4 in place\n");
    EXPECT_TRUE(shows("v4 in place\n"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(doc->Changed());
}

// Two names for one file (a symbolic link and its target, two hard links): the system keeps one
// watch for the file and reports it under one of the names only; both documents must follow.
TEST_F(FileSafetyTest, WatcherNoticesChangesUnderEveryNameOfTheFile)
{
    start();
    struct Alias {
        const char *name;
        bool symbolic;
    };
    for (const Alias &alias : {Alias{"by-link.txt", true}, Alias{"by-hard-link.txt", false}}) {
        SCOPED_TRACE(alias.name);
        const QString target = file(QStringLiteral("target-%1").arg(alias.name), "v1\n");
        const QString other = docsDir + alias.name;
        QFile::remove(other);
        if (alias.symbolic)
            ASSERT_TRUE(QFile::link(target, other));
        else
            ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
        frmProgramming *byTarget = w->docs().OpenNewFile(target);
        frmProgramming *byOther = w->docs().OpenNewFile(other);
        settle();
        prompts.messages.clear();
        auto bothShow = [&](const QString &text) {
            return QTest::qWaitFor([&] { return byTarget->txtText->Text() == text && byOther->txtText->Text() == text; },
                                   10000);
        };
        TestEnv::writeFile(target, "v2 in place\n");
        EXPECT_TRUE(bothShow("v2 in place\n"));
        TestEnv::writeFile(target, "v3 in place\n");
        EXPECT_TRUE(bothShow("v3 in place\n"));
        if (alias.symbolic) {
            // A replace ends the watch of the old file for every name.
            replaceAtomically(target, "v4 replaced\n");
            EXPECT_TRUE(bothShow("v4 replaced\n"));
            TestEnv::writeFile(target, "v5 in place\n");
            EXPECT_TRUE(bothShow("v5 in place\n"));
        }
        EXPECT_TRUE(prompts.messages.isEmpty());
    }
}

TEST_F(FileSafetyTest, MainWindowGettingTheFocusLooksAtTheFiles)
{
    start();
    frmProgramming *doc = open("focus.txt", "before\n");
    replaceAtomically(doc->CurFilename(), "after\n");
    QEvent activation(QEvent::ActivationChange);
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    QApplication::sendEvent(w.get(), &activation);
    if (!w->isActiveWindow())
        GTEST_SKIP() << "this platform plugin does not activate windows";
    settle();
    EXPECT_EQ(doc->txtText->Text(), "after\n");
}

// A Windows-1252 file that gains an Omega: asked before writing; cancelled, the file and the
// changed mark stay; accepted, the file is UTF-8.
TEST_F(FileSafetyTest, CharacterOutsideTheEncodingAsksFirst)
{
    start();
    frmProgramming *doc = open("cp.txt", "caf\xE9\r\n");
    const QString path = doc->CurFilename();
    doc->txtText->SetSel({0, 4, 0, 4}, false);
    doc->txtText->SetSelText(QString::fromUtf8(" \xCE\xA9"));
    prompts.messages.clear();
    prompts.choiceAnswers = {1};
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(prompts.messages.size(), 1); // the question only: no failure message after it
    EXPECT_EQ(prompts.choiceButtons.last(), QStringList({ResString(558), ResString(821)}));
    EXPECT_EQ(TestEnv::readFile(path), "caf\xE9\r\n");
    EXPECT_TRUE(doc->Changed());
    prompts.choiceAnswers = {0};
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(TestEnv::readFile(path), "caf\xC3\xA9 \xCE\xA9\r\n");
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(w->EncodingSectionText(), "UTF-8");
}

TEST_F(FileSafetyTest, FailedSaveSaysItCouldNotBeSavedAndWhy)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("precious");
    const QString target = docsDir + "no/such/folder/x.txt";
    prompts.saveAnswers = {target};
    prompts.messages.clear();
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString text = prompts.messages[0].text;
    EXPECT_TRUE(text.startsWith(ResStringFormat(550, target, QString()).section('\n', 0, 0))) << text.toStdString();
    EXPECT_FALSE(text.contains(ResStringFormat(274, target).section('\n', 0, 0)));
    EXPECT_TRUE(text.contains("No such file or directory")) << text.toStdString();
    EXPECT_TRUE(doc->Changed());
}

// Save chosen in the close prompt, then the save dialog cancelled (or the write failed): the
// program stays open and the prompt is not shown a second time.
TEST_F(FileSafetyTest, ClosePromptIsNotRepeatedAfterAFailedOrCancelledSave)
{
    start();
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("unsaved");
    for (const QString &answer : {QString(""), docsDir + "no/such/folder/x.txt"}) {
        SCOPED_TRACE(answer.toStdString());
        prompts.messages.clear();
        prompts.choiceButtons.clear();
        prompts.choiceAnswers = {0, 0, 0};
        prompts.saveAnswers = {answer, answer};
        w->close();
        settle();
        EXPECT_FALSE(w->Ended());
        EXPECT_EQ(prompts.choiceButtons.size(), 1);
        ASSERT_EQ(documents().size(), 1);
        EXPECT_EQ(doc->txtText->Text(), "unsaved");
    }
}

// Without a usable string file the close prompt still has its three buttons, in English, and
// Escape cancels; the user was told once at start.
TEST_F(FileSafetyTest, ClosePromptWorksWithABrokenStringFile)
{
    const QString svl = TestEnv::appDir() + "Languages/English.svl";
    const QByteArray good = TestEnv::readFile(svl);
    struct Restore {
        QString path;
        QByteArray bytes;
        ~Restore() { TestEnv::writeFile(path, bytes); }
    } restore{svl, good};
    TestEnv::writeFile(svl, "only\r\nheaders\r\n");
    start();
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.messages.first().text.contains("English.svl"));
    EXPECT_EQ(prompts.messages.size(), 1);
    frmProgramming *doc = documents().first();
    doc->txtText->SetText("unsaved");
    prompts.choiceAnswers = {-1};
    w->CloseActive();
    settle();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(prompts.choiceButtons.last(), QStringList({"&Save", "Do&n't Save", "&Cancel"}));
    EXPECT_TRUE(prompts.messages.last().text.contains("Save changes to"));
    EXPECT_TRUE(prompts.saveAnswers.isEmpty());
    prompts.choiceAnswers = {1};
    w->CloseActive();
    settle();
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(FileSafetyTest, StatusBarShowsEncodingAndLineEndsAndConvertsThem)
{
    start();
    frmProgramming *doc = open("wide.txt", QByteArray("\xFF\xFE" "a\0\r\0\n\0" "b\0", 10));
    EXPECT_EQ(w->EncodingSectionText(), "UTF-16 LE");
    EXPECT_EQ(w->LineEndSectionText(), "CR LF");
    // A copy in a new window writes as the original does, and says so.
    w->actionNamed("mnuWindowNewWindow")->trigger();
    settle();
    ASSERT_NE(w->ActiveDocument(), doc);
    EXPECT_EQ(w->EncodingSectionText(), "UTF-16 LE");
    EXPECT_EQ(w->LineEndSectionText(), "CR LF");
    w->ActiveDocument()->SetChanged(false);
    w->CloseActive();
    settle();
    w->ActivateChild(doc);
    settle();
    auto *section = w->findChild<QToolButton *>("sbLineEnds");
    ASSERT_TRUE(section && section->menu());
    EXPECT_EQ(section->menu(), w->menuNamed("mnuEditLineEnds"));

    w->actionNamed(QString("mnuEditLineEnds%1").arg(int(LineEnding::Lf)))->trigger();
    EXPECT_EQ(w->LineEndSectionText(), "LF");
    EXPECT_EQ(doc->txtText->Text(), "a\nb");
    EXPECT_TRUE(doc->Changed());
    w->actionNamed(QString("mnuFileSaveEncoding%1").arg(int(TextEncoding::Utf8Bom)))->trigger();
    EXPECT_EQ(TestEnv::readFile(doc->CurFilename()), "\xEF\xBB\xBF" "a\nb");
    EXPECT_EQ(w->EncodingSectionText(), "UTF-8 with BOM");
    EXPECT_FALSE(doc->Changed());

    // Reopen as Windows-1252: the three bytes of the mark become characters of their own.
    w->actionNamed(QString("mnuFileReopenEncoding%1").arg(int(TextEncoding::Cp1252)))->trigger();
    EXPECT_EQ(w->EncodingSectionText(), "Windows-1252");
    EXPECT_EQ(doc->txtText->Text(), QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF" "a\nb"));
    EXPECT_FALSE(doc->Changed());

    // No document, no sections.
    w->CloseAll();
    settle();
    EXPECT_EQ(w->EncodingSectionText(), "");
}

TEST_F(FileSafetyTest, SaveWithAnEncodingThatFailsKeepsTheOldOneAndReopenAsksBeforeDroppingChanges)
{
    start();
    frmProgramming *doc = open("keep.txt", "caf\xC3\xA9\n");
    doc->txtText->SetText(QString::fromUtf8("\xCE\xA9\n"));
    prompts.choiceAnswers = {1}; // do not fall back to UTF-8
    EXPECT_FALSE(doc->SaveWithEncoding(TextEncoding::Latin1));
    EXPECT_EQ(int(doc->txtText->Encoding()), int(TextEncoding::Utf8));
    EXPECT_EQ(TestEnv::readFile(doc->CurFilename()), "caf\xC3\xA9\n");

    prompts.messageAnswers = {MsgResult::No};
    doc->ReopenWithEncoding(TextEncoding::Latin1);
    EXPECT_EQ(doc->txtText->Text(), QString::fromUtf8("\xCE\xA9\n"));
    prompts.messageAnswers = {MsgResult::Yes};
    doc->ReopenWithEncoding(TextEncoding::Latin1);
    EXPECT_EQ(doc->txtText->Text(), QString::fromUtf8("caf\xC3\x83\xC2\xA9\n"));
}

TEST_F(FileSafetyTest, UndoBackToTheSavedTextClearsTheChangedMark)
{
    start();
    frmProgramming *doc = open("undo.txt", "abc\n");
    doc->txtText->SetSel({0, 3, 0, 3}, false);
    QTest::keyClicks(doc->txtText, "xy");
    settle();
    EXPECT_TRUE(doc->Changed());
    EXPECT_TRUE(doc->Caption().endsWith("*"));
    doc->Undo();
    settle();
    EXPECT_EQ(doc->txtText->Text(), "abc\n");
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(doc->Caption(), "undo.txt");
    doc->Redo();
    settle();
    EXPECT_TRUE(doc->Changed());
    // After a save, the save point moves with it.
    ASSERT_TRUE(doc->Save());
    doc->Undo();
    settle();
    EXPECT_TRUE(doc->Changed());
    doc->Redo();
    settle();
    EXPECT_FALSE(doc->Changed());
}

TEST_F(FileSafetyTest, FirstSaveDialogOpensInTheDocumentsFolder)
{
    const QString documentsFolder = QDir::homePath() + "/Documents";
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists);
        if (exists)
            QDir().mkpath(documentsFolder);
        else
            QDir(documentsFolder).removeRecursively();
        QFile::remove(SettingsFilePath(AppName::T));
        start();
        frmProgramming *doc = documents().first();
        doc->txtText->SetText("x");
        prompts.saveSuggested.clear();
        prompts.saveAnswers = {""};
        EXPECT_FALSE(doc->Save());
        ASSERT_EQ(prompts.saveSuggested.size(), 1);
        const QString folder = exists ? documentsFolder : QDir::homePath();
        EXPECT_EQ(QFileInfo(prompts.saveSuggested[0]).absolutePath(), folder);
        EXPECT_FALSE(prompts.saveSuggested[0].startsWith(TestEnv::appDir()));
        doc->SetChanged(false);
        w->close();
        w.reset();
    }
}

// A large file is read off the window thread: its window and caption are there at once, the
// text follows whole; saving before that refuses and leaves the file as it was.
TEST_F(FileSafetyTest, ALargeFileShowsAtOnceAndCannotBeSavedHalfRead)
{
    start();
    QByteArray bytes;
    while (bytes.size() < frmProgramming::kBackgroundLoadSize + (1 << 20))
        bytes += "Zeile mit \xC3\xA4\r\n";
    const QString path = file("large.txt", bytes);
    frmProgramming *doc = w->docs().OpenNewFile(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->Loading());
    EXPECT_EQ(doc->windowTitle(), "large.txt");
    EXPECT_EQ(doc->CurFilename(), path);
    prompts.messages.clear();
    EXPECT_FALSE(doc->Save());
    EXPECT_FALSE(prompts.messages.isEmpty()) << "the refusal is said";
    EXPECT_EQ(TestEnv::readFile(path), bytes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doc->Loading(); }, 60000));
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(doc->windowTitle(), "large.txt");
    EXPECT_EQ(int(doc->txtText->LineEnd()), int(LineEnding::CrLf));
    doc->txtText->SetSel({0, 0, 0, 0}, false);
    doc->txtText->SetSelText("x");
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(TestEnv::readFile(path), "x" + bytes);
}
