/*
 * Builds a private environment for each test process and gives access to its files. setUp()
 * creates a temporary root, copies the shipped data into its app folder and points the home, XDG
 * and application-folder variables at subfolders of that root. appDir() and configDir() build
 * their paths from the same root, so setUp() must run before either of them. SmallDisk mounts a
 * size-limited tmpfs in a fresh /tmp folder, fill() writes to it until the disk runs out of space,
 * and the destructor unmounts the tmpfs and removes the folder.
 */
#include "TestEnv.h"

#include "AppFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Owns the temporary folder. When the pointer is destroyed at exit, the folder is removed along
// with it.
std::unique_ptr<QTemporaryDir> root;
}

namespace TestEnv {

void setUp()
{
    // Calling setUp() a second time replaces the root, which deletes the previous folder.
    root = std::make_unique<QTemporaryDir>();
    const QString base = root->path();
    SeedFolder(QStringLiteral(SCRIVOLANT_SOURCE_DATA), base + "/app");
    QDir().mkpath(base + "/config");
    QDir().mkpath(base + "/share");
    QDir().mkpath(base + "/home");
    qputenv("SCRIVOLANT_APPDIR", (base + "/app").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (base + "/cache").toUtf8());
    qputenv("HOME", (base + "/home").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toUtf8());
    QDir().mkpath(base + "/runtime");
    // Qt expects the runtime folder to be readable only by its owner, so its permissions are 0700.
    QFile::setPermissions(base + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Headless: no display, no session bus left behind.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

QString sourceDir() { return QStringLiteral(SCRIVOLANT_SOURCE_DIR); }

QString appDir() { return root->path() + "/app/"; }
QString configDir() { return root->path() + "/config"; }

QString fixture(const QString &relative)
{
    return QStringLiteral(SCRIVOLANT_SOURCE_FIXTURES) + "/" + relative;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    // Mounting needs an effective user id of 0; otherwise m_why holds the reason to skip.
    if (::geteuid() != 0) {
        m_why = QStringLiteral("needs root to mount a small tmpfs (CI runs as root)");
        return;
    }
    // mkdtemp replaces the XXXXXX in place, so tmpl then holds the real folder path.
    char tmpl[] = "/tmp/scrivolant-disk-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        m_why = QStringLiteral("no mount point: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_dir = QString::fromLocal8Bit(tmpl);
    // For 65536 bytes the options read "size=65536,mode=0777", which lets users other than root
    // write to the mount.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", tmpl, "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("tmpfs could not be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    const QByteArray dir = QFile::encodeName(m_dir);
    // MNT_DETACH unmounts even when files on the disk are still open.
    if (m_mounted)
        ::umount2(dir.constData(), MNT_DETACH);
    // m_dir is empty only when mkdtemp failed, and then there is no folder to remove.
    if (!m_dir.isEmpty())
        ::rmdir(dir.constData());
}

bool SmallDisk::fill() const
{
    const QByteArray filler = QFile::encodeName(path() + QStringLiteral("filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(512, 'f');
    int err = 0;
    // At most 1,000,000 blocks of 512 bytes (about 512 MB). The loop stops at the first failed
    // write.
    for (int i = 0; i < 1000000 && err == 0; ++i)
        if (::write(fd, block.constData(), size_t(block.size())) < 0)
            err = errno;
    // Byte by byte into the last partly used page.
    while (err == ENOSPC && ::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
    // True only when the disk really ran out of space. Any other error, or reaching the cap first,
    // gives false.
    return err == ENOSPC;
}

}
