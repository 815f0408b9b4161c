/*
 * Exercises the non-widget helpers behind a file explorer: formatting sizes, turning a mount table
 * into a volume list, listing files and subfolders of real folders, and natural sorting of names.
 * Each test calls ExplorerLogic functions directly with in-memory data or a temporary folder it
 * builds itself. The listing test relies on a POSIX file system, using symbolic links, a name that
 * is not valid UTF-8 and permission bits, and it restores what it changes so the temporary folder
 * can be removed.
 */
#include "ExplorerLogic.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ExplorerLogic;

TEST(ExplorerLogic, SizesInTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Sizes are always in KB, bytes divided by 1024 and rounded to at most two decimals with the
    // locale's decimal mark: 1536 gives 1.5, 1000 gives 0.977, rounded to 0.98, and 5 gives 0.005,
    // shown as 0; trailing zeros are dropped, as in "1 KB".
    const struct {
        qint64 bytes;
        const char *de, *en;
    } cases[] = {
        {0, "0 KB", "0 KB"},
        {1536, "1,5 KB", "1.5 KB"},
        {1024, "1 KB", "1 KB"},
        {1048576, "1024 KB", "1024 KB"}, // no group separator
        {1000, "0,98 KB", "0.98 KB"},    // rounded to two decimals
        {5, "0 KB", "0 KB"},
        {10 * 1048576LL + 512, "10240,5 KB", "10240.5 KB"},
        {5LL * 1024 * 1024 * 1024, "5242880 KB", "5242880 KB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileSizeText(c.bytes, german), QString::fromUtf8(c.de)) << c.bytes;
        EXPECT_EQ(FileSizeText(c.bytes, english), QString::fromUtf8(c.en)) << c.bytes;
    }
}

TEST(ExplorerLogic, VolumesFromTheMountTable)
{
    // The sysfs, proc, tmpfs, cgroup2 and overlay lines and the /boot/efi partition must not
    // appear among the volumes; the malformed line and the blank line are ignored.
    const QByteArray table = "sysfs /sys sysfs rw 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "/dev/sda2 / ext4 rw 0 0\n"
                             "tmpfs /run tmpfs rw 0 0\n"
                             "/dev/sda1 /boot/efi vfat rw 0 0\n"
                             "server:/export /mnt/nfs nfs4 rw 0 0\n"
                             "/dev/sdb1 /media/me/USB\\040Stick vfat rw 0 0\n"
                             "/dev/sr0 /media/me/DVD iso9660 ro 0 0\n"
                             "/dev/sdc1 /run/media/me/Backup ext4 rw 0 0\n"
                             "/dev/sda3 /data ext4 rw 0 0\n"
                             "//host/share /mnt/share cifs rw 0 0\n"
                             "user@host: /mnt/ssh fuse.sshfs rw 0 0\n"
                             "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                             "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n"
                             "garbage\n\n";
    // The home folder comes first and the root second; local mounts then keep their table order,
    // and network mounts (nfs4, cifs, fuse.sshfs) follow, even though nfs4 comes earlier in the
    // table. The \040 escape decodes to a space.
    const QList<Volume> v = VolumesFromMountTable(table, QStringLiteral("/home/me"));
    QStringList paths;
    for (const Volume &x : v)
        paths << x.path;
    EXPECT_EQ(paths, (QStringList{"/home/me", "/", "/media/me/USB Stick", "/media/me/DVD", "/run/media/me/Backup",
                                  "/data", "/mnt/nfs", "/mnt/share", "/mnt/ssh"}));
    // vfat under /media is Removable, iso9660 is Optical, ext4 at /data is Fixed and nfs4 is
    // Network.
    EXPECT_EQ(v[2].kind, Volume::Removable);
    EXPECT_EQ(v[3].kind, Volume::Optical);
    EXPECT_EQ(v[5].kind, Volume::Fixed);
    EXPECT_EQ(v[6].kind, Volume::Network);

    // An empty or unreadable table still gives the home folder and the root.
    const QList<Volume> none = VolumesFromMountTable({}, QStringLiteral("/home/me"));
    // Even with no mounts at all, the home folder and the root are returned.
    ASSERT_EQ(none.size(), 2);
    EXPECT_EQ(none[1].path, "/");
}

// Odd names are listed, hidden files and broken links are not, and a folder that cannot be
// read says why instead of listing nothing.
TEST(ExplorerLogic, ListingsOfOddFolders)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    // A name at the usual 255-byte limit for one path component.
    const QString longName = QString(255, QLatin1Char('x'));
    for (const QString &name : {QStringLiteral("b.txt"), QStringLiteral("A.txt"), QStringLiteral("file10"),
                                QStringLiteral("file9"), QStringLiteral("line\nbreak"), QStringLiteral(".hidden"), longName})
        TestEnv::writeFile(base + name, "x");
    QDir().mkdir(base + QStringLiteral("sub"));
    QDir().mkdir(base + QStringLiteral(".hiddendir"));
    QDir().mkpath(base + QStringLiteral("deep/er"));
    // A link whose target does not exist.
    QFile::link(base + QStringLiteral("nowhere"), base + QStringLiteral("broken"));
    QFile::link(base + QStringLiteral("loop"), base + QStringLiteral("loop")); // a link to itself
    // A name that is not UTF-8.
    const QByteArray latin1 = QFile::encodeName(base) + "caf\xe9";
    // fopen takes raw bytes, so the file gets a name containing the byte 0xE9, which is not valid
    // UTF-8 on its own.
    FILE *f = fopen(latin1.constData(), "w");
    ASSERT_TRUE(f);
    fclose(f);

    const FileListing files = ListFiles(base);
    ASSERT_EQ(files.status, ReadStatus::Ok);
    // A name that cannot be decoded cannot be opened by its name either: it is left out.
    EXPECT_EQ(files.names.size(), 6) << files.names.join('|').toStdString();
    // Case does not split the order, so A.txt comes before b.txt.
    EXPECT_EQ(files.names.mid(0, 2), (QStringList{"A.txt", "b.txt"}));
    EXPECT_LT(files.names.indexOf("file9"), files.names.indexOf("file10"));
    EXPECT_TRUE(files.names.contains("line\nbreak"));
    EXPECT_TRUE(files.names.contains(longName));
    EXPECT_FALSE(files.names.contains(".hidden"));
    EXPECT_FALSE(files.names.contains("broken"));
    const QVector<qint64> sizes = FileSizes(base, files.names, 0, 100);
    EXPECT_EQ(sizes.size(), files.names.size());
    // Sizes line up with names: sizes[0] belongs to A.txt, which holds one byte.
    EXPECT_EQ(sizes[0], 1);

    const FolderRead folders = ReadSubFolders(base);
    ASSERT_EQ(folders.status, ReadStatus::Ok);
    // Only deep and sub count, since .hiddendir is hidden and er is nested; hasSubFolders tells
    // whether a folder has children to expand.
    ASSERT_EQ(folders.folders.size(), 2);
    EXPECT_EQ(folders.folders[0].name, "deep");
    EXPECT_TRUE(folders.folders[0].hasSubFolders);
    EXPECT_EQ(folders.folders[1].name, "sub");
    EXPECT_FALSE(folders.folders[1].hasSubFolders);

    // Both a missing path and a path that is a file report Missing.
    EXPECT_EQ(ListFiles(base + "gone").status, ReadStatus::Missing);
    EXPECT_EQ(ReadSubFolders(base + "b.txt").status, ReadStatus::Missing);
    if (geteuid() != 0) { // root reads everything
        // Owner write alone removes read and search rights, so listing and probing report Denied;
        // full owner rights are restored so the temporary folder can be deleted.
        QFile::setPermissions(base + "sub", QFileDevice::WriteOwner);
        EXPECT_EQ(ListFiles(base + "sub").status, ReadStatus::Denied);
        EXPECT_EQ(ProbeFolder(base + "sub"), ReadStatus::Denied);
        QFile::setPermissions(base + "sub", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ::unlink(latin1.constData()); // the temporary folder's clean-up cannot name it
}

TEST(ExplorerLogic, NamesSortLikeTheDesktopShowsThem)
{
    QStringList names{"file10.txt", "File2.txt", "file1.txt", "b", "A", "a", "x007", "x7", "x08", "img12b", "img12a", "z"};
    SortNames(names);
    // Case is ignored except that "A" precedes "a", and digit runs compare by value, so file1,
    // File2, file10; x007 and x7 have equal values and x007 comes first, both before x08.
    EXPECT_EQ(names, (QStringList{"A", "a", "b", "file1.txt", "File2.txt", "file10.txt", "img12a", "img12b", "x007", "x7",
                                  "x08", "z"}));
    // NaturalLess must agree with SortNames: no later name may be less than an earlier one.
    for (int i = 0; i + 1 < names.size(); ++i)
        EXPECT_FALSE(NaturalLess(names[i + 1], names[i])) << names[i].toStdString();
}
