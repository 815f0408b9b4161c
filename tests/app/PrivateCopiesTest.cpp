// The copies the program keeps of the user's text: backups beside a document have the
// document's rights; recovery files and sessions are the user's alone.
#include "BackupFiles.h"
#include "Documents.h"
#include "EditControl.h"
#include "RunningProgram.h"
#include "SessionSaving.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Checks the access rights of the copies the program writes of a document, with a program started
// fresh for each test. The helpers read a path's mode, owner and group with lstat, so a link is
// examined itself rather than its target. One test saves three files of different modes and owners
// with backups on and compares each ".BAK1" with its document. The other loosens an older recovery
// file, the session file and their folders to 0644 and 0755, then expects 0600 and 0700 after an
// autosave and after the window closes.
struct stat statOf(const QString &path)
{
    // Zero-initialised, so a path that lstat cannot read yields mode, owner and group zero.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The mask drops the file-type bits: a regular file's 0100640 becomes 0640.
int modeOf(const QString &path) { return int(statOf(path).st_mode & 07777); }

class PrivateCopiesTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        start();
    }
};
}

TEST_F(PrivateCopiesTest, BackupsTakeTheDocumentsModeOwnerAndGroup)
{
    SaveSetting(AppName::T, "Save", "CreateBackupFiles", "1");
    // Only root may hand a file to another user, so only then do team.txt's owner and group become
    // 65534; otherwise it stays the tester's.
    const bool root = ::geteuid() == 0;
    const struct {
        const char *name;
        mode_t mode;
        uid_t owner; // root gives the backup another user's file's owner and group
    } cases[] = {
        {"secret.txt", 0600, ::geteuid()},
        {"team.txt", 0640, root ? 65534 : ::geteuid()},
        {"public.txt", 0644, ::geteuid()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name, "old\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        // Files kept by the tester take its effective group; the 65534 case uses that number as
        // the group too.
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.owner, c.owner == ::geteuid() ? ::getegid() : c.owner), 0);
        frmProgramming *doc = w->docs().OpenNewFile(path);
        doc->txtText->SetText("new\n");
        ASSERT_TRUE(doc->Save());
        const struct stat backup = statOf(path + ".BAK1");
        EXPECT_EQ(TestEnv::readFile(path + ".BAK1"), "new\n");
        EXPECT_EQ(backup.st_mode & 07777, c.mode);
        EXPECT_EQ(backup.st_uid, statOf(path).st_uid);
        EXPECT_EQ(backup.st_gid, statOf(path).st_gid);
    }
}

TEST_F(PrivateCopiesTest, RecoveryFilesAndSessionsAreTheUsersAlone)
{
    // Folders and files of an earlier version, open to everyone: tightened when next written.
    const QString recovery = BackupFiles::RecoveryFolder();
    QDir().mkpath(recovery);
    ::chmod(QFile::encodeName(recovery).constData(), 0755);
    // Named as the recovery copy of Report.txt, so the autosave below writes into this file and
    // must tighten its mode.
    const QString olderFile = TestEnv::writeFile(recovery + "Report.txt.xml", "older");
    ::chmod(QFile::encodeName(olderFile).constData(), 0644);
    const QString session = SessionSaving::AutosavePath();
    TestEnv::writeFile(session, "<session/>");
    ::chmod(QFile::encodeName(session).constData(), 0644);
    ::chmod(QFile::encodeName(QFileInfo(session).absolutePath()).constData(), 0755);

    frmProgramming *doc = w->docs().OpenNewFile(file("Report.txt", "old"));
    doc->txtText->SetText("unsaved text");
    doc->AutosaveDocument();
    EXPECT_EQ(doc->txtText->Text(), "unsaved text");
    EXPECT_TRUE(TestEnv::readFile(olderFile).contains("unsaved text"));
    EXPECT_EQ(modeOf(olderFile), 0600);
    EXPECT_EQ(modeOf(recovery), 0700);

    // The session is written as the program ends.
    doc->SetChanged(false);
    w->close();
    EXPECT_TRUE(TestEnv::readFile(session).contains("Report.txt"));
    EXPECT_EQ(modeOf(session), 0600);
    EXPECT_EQ(modeOf(QFileInfo(session).absolutePath()), 0700);
}
