/*
 * Exercises the writing and reading helpers when things fail. The tests cover a full device
 * (/dev/full), a small disk that TestEnv::SmallDisk fills up, errors injected through
 * FailNextWritesForTesting, and files owned by other users. Each failing write checked here must
 * leave the old bytes whole and report the system's own error text. It must also leave no extra
 * names in the target folder or in SavingAsideFolder. Hard-linked files and files the writer may
 * not replace are written in place, so their inode, owner and group stay the same. The tests that
 * act as a second user need root, and they switch effective ids through asNobody.
 */
#include "FileHelpers.h"
#include "Settings.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Qt's exact message for ENOSPC; errors are compared with it to show that the system's reason is
// passed on unchanged.
const QString kDiskFull = qt_error_string(ENOSPC);

struct stat statOf(const QString &path)
{
    // lstat rather than stat, so a symbolic link is described itself and not its target.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList namesIn(const QString &dir)
{
    // Hidden and system entries are included so that leftover files with hidden names would also
    // be counted.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder every user may write, for the tests that act as another user.
QString sharedFolder()
{
    // mkdtemp replaces the XXXXXX in place, which is why tmpl is a writable array and why the
    // chmod below can reuse the same buffer.
    char tmpl[] = "/tmp/scrivolant-shared-XXXXXX";
    const QString dir = QString::fromLocal8Bit(::mkdtemp(tmpl));
    ::chmod(tmpl, 0777);
    return dir + QLatin1Char('/');
}

// Runs `body` with the rights of the user "nobody" (the process stays root underneath).
template <typename F> void asNobody(F body)
{
    // The group is dropped before the user, because once the effective user is no longer root,
    // switching to group 65534 is refused. On the way back the user is restored first for the same
    // reason.
    ASSERT_EQ(::setegid(65534), 0);
    ASSERT_EQ(::seteuid(65534), 0);
    body();
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(::setegid(0), 0);
}
}

TEST(AtomicWrite, FlushIsCheckedSoAFullDeviceIsReported)
{
    // /dev/full opens normally but fails every write with ENOSPC.
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QString error;
    // A few bytes stay in Qt's buffer; only the flush meets the full disk.
    EXPECT_FALSE(WriteAllChecked(full, "short text", &error));
    EXPECT_EQ(error, kDiskFull);
}

TEST(AtomicWrite, FullDiskKeepsTheOldFileWholeAndSaysWhy)
{
    // A 256 KiB file system; the test is skipped, with SmallDisk's reason, wherever one cannot be
    // made.
    TestEnv::SmallDisk disk(256 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why().toStdString();
    const QString doc = TestEnv::writeFile(disk.path() + "doc.txt", "the old text, every character of it\n");
    const QString linked = TestEnv::writeFile(disk.path() + "linked.txt", "linked old\n");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(disk.path() + "link2").constData()), 0);
    // After the fill no space is left, so each write below must fail. The listing taken next is
    // the baseline showing that no temporary file stays behind.
    ASSERT_TRUE(disk.fill());
    const QStringList before = namesIn(disk.path());

    struct Case { QString path; QByteArray old; QByteArray bytes; };
    // One text small enough to stay in Qt's buffer and one of 64 KiB, so that a failure found at
    // the flush and one found while writing are both reported.
    const Case cases[] = {
        {doc, "the old text, every character of it\n", "a new text, small enough for Qt's write buffer\n"},
        {doc, "the old text, every character of it\n", QByteArray(64 * 1024, 'x')},
        // Written in place (two hard links): the space is claimed before a byte is overwritten.
        {linked, "linked old\n", QByteArray(64 * 1024, 'y')},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomic(c.path, c.bytes, &error)) << c.bytes.size();
        EXPECT_EQ(error, kDiskFull) << c.bytes.size();
        EXPECT_EQ(TestEnv::readFile(c.path), c.old) << c.bytes.size();
        EXPECT_EQ(namesIn(disk.path()), before) << "no temporary file is left behind";
    }
    // Copies made aside for the in-place case must be removed again after the failure.
    EXPECT_TRUE(namesIn(SavingAsideFolder()).isEmpty());
}

TEST(AtomicWrite, SettingsFileOnAFullDiskStaysAsItWas)
{
    TestEnv::SmallDisk disk(256 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why().toStdString();
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    // Pointing XDG_CONFIG_HOME into the small disk puts the settings file there; the old value is
    // restored at the end.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path() + "config"));
    SetExecutableNameForSettings("scrivolant");
    // Twenty keys give the settings file some size, so rewriting it after the fill needs space
    // that is not there.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(SaveSetting(AppName::T, "Fill", QString("Key%1").arg(i), QString("value %1").arg(i)));
    const QByteArray before = TestEnv::readFile(SettingsFilePath(AppName::T));
    ASSERT_TRUE(disk.fill());
    QString error;
    EXPECT_FALSE(SaveSetting(AppName::T, "Settings", "MainWidth", "15000", &error));
    EXPECT_EQ(error, kDiskFull);
    EXPECT_EQ(TestEnv::readFile(SettingsFilePath(AppName::T)), before);
    // A key written before the fill still reads back.
    EXPECT_EQ(GetSetting(AppName::T, "Fill", "Key19"), "value 19");
    qputenv("XDG_CONFIG_HOME", home);
}

TEST(AtomicWrite, AFailureReportedByTheSystemKeepsEveryWriterWhole)
{
    const QString dir = TestEnv::appDir() + "faults/";
    const QString doc = TestEnv::writeFile(dir + "doc.txt", "old");
    const QString linked = TestEnv::writeFile(dir + "linked.txt", "linked old");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(dir + "other-name").constData()), 0);
    SetExecutableNameForSettings("scrivolant");
    ASSERT_TRUE(SaveSetting(AppName::T, "Konfig", "Language", "Deutsch"));
    const QByteArray settings = TestEnv::readFile(SettingsFilePath(AppName::T));

    QString error;
    // The next writes fail with the given errno, so the error path runs without needing a full
    // disk.
    FailNextWritesForTesting(ENOSPC);
    EXPECT_FALSE(WriteFileAtomic(doc, "new", &error));
    EXPECT_EQ(error, kDiskFull);
    EXPECT_EQ(TestEnv::readFile(doc), "old");

    FailNextWritesForTesting(EIO);
    EXPECT_FALSE(SaveSetting(AppName::T, "Konfig", "Language", "English", &error));
    // The reported text follows the injected errno, here EIO rather than ENOSPC.
    EXPECT_EQ(error, qt_error_string(EIO));
    EXPECT_EQ(TestEnv::readFile(SettingsFilePath(AppName::T)), settings);

    // In place: the copy aside succeeds, the write stops half-way, the old content comes back.
    FailNextWritesForTesting(ENOSPC, 1, 1);
    EXPECT_FALSE(WriteFileAtomic(linked, "a much longer new text than before", &error));
    EXPECT_EQ(error, kDiskFull);
    EXPECT_EQ(TestEnv::readFile(linked), "linked old");
    EXPECT_TRUE(namesIn(SavingAsideFolder()).isEmpty());
    // The copies aside are the user's text: their folder is the user's alone.
    EXPECT_EQ(statOf(SavingAsideFolder()).st_mode & 0777, 0700u);
    // And when even the copy aside cannot be written, the file is not touched at all.
    FailNextWritesForTesting(ENOSPC);
    EXPECT_FALSE(WriteFileAtomic(linked, "new", &error));
    // Checked with contains rather than equality, because when the copy aside fails the message
    // holds more than the bare system text.
    EXPECT_TRUE(error.contains(kDiskFull)) << error.toStdString();
    EXPECT_EQ(TestEnv::readFile(linked), "linked old");
    FailNextWritesForTesting(0, 0);
}

// A store that is there but cannot be read is not replaced by one holding only the new key.
TEST(AtomicWrite, SettingsThatCannotBeReadAreNotReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a user who may write but not read the file";
    const QString dir = sharedFolder();
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir));
    SetExecutableNameForSettings("scrivolant");
    const QString path = SettingsFilePath(AppName::T);
    ASSERT_TRUE(SaveSetting(AppName::T, "Konfig", "Language", "Deutsch"));
    ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0777);
    ::chmod(QFile::encodeName(path).constData(), 0200);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const QByteArray before = TestEnv::readFile(path);
    bool saved = true;
    // The save must fail because the existing settings cannot be read, and the file must keep its
    // old bytes.
    asNobody([&] { saved = SaveSetting(AppName::T, "Konfig", "Pfad", "/tmp/"); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(TestEnv::readFile(path), before);
    qputenv("XDG_CONFIG_HOME", home);
    QDir(dir).removeRecursively();
}

TEST(AtomicWrite, SavingKeepsTheFilesIdentity)
{
    const QString dir = TestEnv::appDir() + "identity/";
    // Hard links: both names see the new text, still one file.
    const QString a = TestEnv::writeFile(dir + "a.txt", "old");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(dir + "b.txt").constData()), 0);
    // The inode and link count show the file was overwritten, not swapped for a new file under the
    // same name.
    const ino_t inode = statOf(a).st_ino;
    ASSERT_TRUE(WriteFileAtomic(a, "new"));
    EXPECT_EQ(TestEnv::readFile(dir + "b.txt"), "new");
    EXPECT_EQ(statOf(a).st_ino, inode);
    EXPECT_EQ(statOf(a).st_nlink, 2u);
    EXPECT_TRUE(namesIn(SavingAsideFolder()).isEmpty());

    // A symbolic link stays a link; its target gets the text.
    const QString target = TestEnv::writeFile(dir + "target.txt", "old");
    // QFile::link makes a symbolic link on Unix.
    ASSERT_TRUE(QFile::link(target, dir + "link.txt"));
    ASSERT_TRUE(WriteFileAtomic(dir + "link.txt", "via link"));
    EXPECT_TRUE(QFileInfo(dir + "link.txt").isSymLink());
    EXPECT_EQ(TestEnv::readFile(target), "via link");

    // Mode, and where the rights allow it owner and group.
    const QString shared = TestEnv::writeFile(dir + "shared.txt", "old");
    ::chmod(QFile::encodeName(shared).constData(), 02664);
    const bool root = ::geteuid() == 0;
    // Changing the owner needs root; without root, owner and group are already the writer's own,
    // so only the mode comparison tells anything.
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 4242, 4343), 0);
    const struct stat before = statOf(shared);
    ASSERT_TRUE(WriteFileAtomic(shared, "new"));
    const struct stat after = statOf(shared);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(TestEnv::readFile(shared), "new");
}

TEST(AtomicWrite, AnotherUsersFileOrAnUnwritableFolderIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    const QString dir = sharedFolder();
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    // The cache location is moved into the shared folder that is removed at the end, and it is
    // restored afterwards.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir + "cache"));
    // Group-shared: owned by someone else, writable for everyone.
    const QString others = TestEnv::writeFile(dir + "others.txt", "old");
    ::chmod(QFile::encodeName(others).constData(), 0666);
    ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 4242, 4343), 0);
    // A writable file in a folder this user may not write.
    QDir().mkpath(dir + "locked");
    const QString inLocked = TestEnv::writeFile(dir + "locked/doc.txt", "old");
    ASSERT_EQ(::chown(QFile::encodeName(inLocked).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(dir + "locked").constData(), 0755);
    const ino_t othersInode = statOf(others).st_ino;

    bool wroteOthers = false, wroteLocked = false;
    QString error;
    // Both writes run as the second user; the file owned by 4242 is writable for it only through
    // its 0666 mode.
    asNobody([&] {
        wroteOthers = WriteFileAtomic(others, "new for all", &error);
        wroteLocked = WriteFileAtomic(inLocked, "new in place", &error);
    });
    EXPECT_TRUE(wroteOthers) << error.toStdString();
    EXPECT_TRUE(wroteLocked) << error.toStdString();
    EXPECT_EQ(TestEnv::readFile(others), "new for all");
    EXPECT_EQ(statOf(others).st_uid, 4242u);
    EXPECT_EQ(statOf(others).st_gid, 4343u);
    // The same inode and owner prove the write happened in place, and the locked folder still
    // holds only doc.txt.
    EXPECT_EQ(statOf(others).st_ino, othersInode);
    EXPECT_EQ(TestEnv::readFile(inLocked), "new in place");
    EXPECT_EQ(namesIn(dir + "locked"), QStringList{"doc.txt"});
    EXPECT_TRUE(namesIn(SavingAsideFolder()).isEmpty());
    qputenv("XDG_CACHE_HOME", cache);
    QDir(dir).removeRecursively();
}

// Devices, pipes and sockets are refused at once, with the reason; /dev/null reads as empty.
TEST(AtomicWrite, OnlyRegularFilesAreReadAndNothingBlocks)
{
    const QString dir = TestEnv::appDir() + "special/";
    QDir().mkpath(dir);
    const QString fifo = dir + "pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QLocalServer server;
    ASSERT_TRUE(server.listen(dir + "socket"));

    struct Case { QString path; const char *reason; };
    const Case cases[] = {
        {fifo, "named pipe"},          {dir + "socket", "socket"}, {"/dev/zero", "device"},
        {"/dev/urandom", "device"},    {dir, "folder"},
    };
    for (const Case &c : cases) {
        // Timing each read shows that a pipe, socket or device is refused without waiting for a
        // writer or reading endlessly.
        const auto started = std::chrono::steady_clock::now();
        QString error;
        EXPECT_FALSE(ReadWholeFileBytes(c.path, &error).has_value()) << c.path.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        // NotRegularFileReason gives the same text as the failed read, and an empty string for
        // readable files and for missing ones.
        EXPECT_EQ(NotRegularFileReason(c.path), error);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.path.toStdString();
    }
    // /dev/null is a device too, yet it is accepted and reads as empty.
    EXPECT_EQ(ReadWholeFileBytes("/dev/null"), QByteArray());
    EXPECT_EQ(NotRegularFileReason("/dev/null"), "");
    EXPECT_EQ(NotRegularFileReason(dir + "missing"), "");
}
