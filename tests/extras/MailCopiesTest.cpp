// The folders of copies handed to mail programs: made private, and at start only the leftovers
// of ended runs of this user go.
#include "MailCopies.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(MailCopies, LeftoversOfEndedRunsGoAndNothingElse)
{
    QTemporaryDir temp;
    const QString root = temp.path() + QLatin1Char('/');
    const QString own = MailCopies::MakeFolder(temp.path());
    ASSERT_FALSE(own.isEmpty());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // No process has this number: its run has ended.
    const QString ended = TestEnv::writeFile(root + "scrivolant-mail-999999999-AbCdEf/notes.txt", "old copy");
    const QString olderVersion = TestEnv::writeFile(root + "scrivolant-mail-Xy12Zw/notes.txt", "old copy");
    const QString running = TestEnv::writeFile(own + "/notes.txt", "being sent");
    // Someone else's name for it: a link to a folder of the user's.
    const QString kept = TestEnv::writeFile(root + "elsewhere/keep.txt", "keep");
    ASSERT_TRUE(QFile::link(root + "elsewhere", root + "scrivolant-mail-999999998-Linked"));
    const QString unrelated = TestEnv::writeFile(root + "other-program/file.txt", "other");

    EXPECT_EQ(MailCopies::RemoveLeftovers(temp.path()), 2);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(ended).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(olderVersion).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(unrelated));

    // Another user's folder under the name is not this user's to remove.
    if (::geteuid() == 0) {
        const QString theirs = TestEnv::writeFile(root + "scrivolant-mail-999999997-Theirs/x.txt", "x");
        ASSERT_EQ(::chown(QFile::encodeName(QFileInfo(theirs).absolutePath()).constData(), 65534, 65534), 0);
        EXPECT_EQ(MailCopies::RemoveLeftovers(temp.path()), 0);
        EXPECT_TRUE(QFileInfo::exists(theirs));
    }
    EXPECT_TRUE(MailCopies::RemoveFolder(own));
    EXPECT_FALSE(QFileInfo::exists(own));
}
