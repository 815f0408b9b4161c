// The write layer under the preview: a user writing a file under a name in a sticky folder where
// another user has planted a link, as the victim would (not root, who may remove the link).
#include "OwnFiles.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(OwnFiles, AUserNeverWritesThroughAnotherUsersLinkOrRemovesWhatItDidNotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users (CI runs as root)";
    char tmpl[] = "/tmp/scrivolant-sticky-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    const QString dir = QString::fromLocal8Bit(tmpl) + QLatin1Char('/');
    ::chmod(tmpl, 01777);
    // The victim ("nobody") owns a file; root plants a link to it under the name the victim writes.
    const QString victim = TestEnv::writeFile(dir + "authorized_keys", "the user's key\n");
    ASSERT_EQ(::chown(QFile::encodeName(victim).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(victim).constData(), 0600);
    ASSERT_TRUE(QFile::link(victim, dir + "_sv_temp.htm"));

    std::optional<FileId> planted, own;
    bool removedOther = true;
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    planted = ReplaceOwnFile(dir + "_sv_temp.htm", "attacker's text");
    own = ReplaceOwnFile(dir + "own.htm", "preview");
    if (own) {
        // Another file takes the name: it is not the one written, so it stays.
        TestEnv::writeFile(dir + "other.htm", "other");
        ::rename(QFile::encodeName(dir + "other.htm").constData(), QFile::encodeName(dir + "own.htm").constData());
        removedOther = RemoveOwnFile(dir + "own.htm", *own);
    }
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);

    EXPECT_FALSE(planted);
    EXPECT_EQ(TestEnv::readFile(victim), "the user's key\n");
    EXPECT_TRUE(QFileInfo(dir + "_sv_temp.htm").isSymLink());
    ASSERT_TRUE(own);
    EXPECT_FALSE(removedOther);
    EXPECT_EQ(TestEnv::readFile(dir + "own.htm"), "other");
    QDir(dir).removeRecursively();
}
