// The one way the program writes a file: checked at every step, keeping the file's identity.
#include "FileHelpers.h"
#include "OwnFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int g_faultErrno = 0;
int g_faultSkip = 0;
int g_faultCount = 0;

QString tr(const char *text) { return QCoreApplication::translate("FileHelpers", text); }

bool injectedFault(int *err)
{
    if (g_faultCount <= 0)
        return false;
    if (g_faultSkip > 0) {
        --g_faultSkip;
        return false;
    }
    --g_faultCount;
    *err = g_faultErrno;
    return true;
}

// fsync is not offered by every file system or device; only a real failure counts.
bool syncFailed(int fd, int *err)
{
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS)
        return false;
    *err = errno;
    return true;
}

// The file a save really writes: symbolic links are followed, so they stay links.
QString finalTarget(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            break;
        p = info.symLinkTarget();
    }
    return p;
}

bool isDevNull(const struct stat &st)
{
    struct stat null {};
    return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

// Writes `bytes` over the open file from its start and cuts it to their length.
int overwrite(int fd, const QByteArray &bytes, qint64 oldSize)
{
    // Reserve the space first where the file system can: a full disk then fails before a byte
    // of the old content is touched.
    if (bytes.size() > oldSize && ::fallocate(fd, 0, 0, bytes.size()) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        return errno;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    if (::ftruncate(fd, bytes.size()) != 0)
        return errno;
    int err = 0;
    return syncFailed(fd, &err) ? err : 0;
}

QString asidePath(const QString &target)
{
    return SavingAsideFolder() + QStringLiteral("%1-%2-%3")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QDateTime::currentMSecsSinceEpoch())
                                     .arg(QFileInfo(target).fileName());
}

// For a file whose identity a rename would change: the old content goes to the cache folder
// first, then the file is rewritten where it is; a failed write puts the old content back.
bool writeInPlace(const QString &target, const struct stat &st, const QByteArray &bytes, QString *error)
{
    const QByteArray native = QFile::encodeName(target);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = qt_error_string(errno);
        return false;
    }
    QByteArray old;
    {
        QFile in;
        if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            if (error) *error = in.errorString();
            ::close(fd);
            return false;
        }
        old = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            if (error) *error = in.errorString();
            ::close(fd);
            return false;
        }
    }
    const QString aside = asidePath(target);
    QString why;
    // The copy is the user's text: private, whatever the file's own rights.
    if (!WritePrivateFile(aside, old, &why)) {
        if (error)
            *error = tr("The old content could not be copied aside to %1 before rewriting the file: %2")
                         .arg(QDir::toNativeSeparators(SavingAsideFolder()), why);
        ::close(fd);
        return false;
    }
    int err = 0;
    if (injectedFault(&err)) {
        // As a disk that fills up half-way through the write.
        overwrite(fd, bytes.left(bytes.size() / 2), qint64(st.st_size));
    } else {
        err = overwrite(fd, bytes, qint64(st.st_size));
    }
    if (err == 0) {
        ::close(fd); // written and synced: nothing of it can fail any more
        QFile::remove(aside);
        return true;
    }
    const bool restored = overwrite(fd, old, qint64(bytes.size())) == 0;
    ::close(fd);
    if (restored)
        QFile::remove(aside);
    if (error) {
        *error = qt_error_string(err);
        if (!restored)
            *error += QLatin1Char('\n') + tr("The previous content is kept in %1.").arg(QDir::toNativeSeparators(aside));
    }
    return false;
}

bool writeAndCommit(QSaveFile &f, const QByteArray &bytes, QString *error)
{
    if (!WriteAllChecked(f, bytes, error)) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool folderWritable(const QString &target)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(target).absolutePath());
    return ::access(dir.constData(), W_OK | X_OK) == 0;
}
}

void FailNextWritesForTesting(int err, int count, int skip)
{
    g_faultErrno = err;
    g_faultSkip = skip;
    g_faultCount = count;
}

QString SavingAsideFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Scrivolant/saving/");
}

bool WriteAllChecked(QFileDevice &device, const QByteArray &bytes, QString *error)
{
    int err = 0;
    if (device.write(bytes) != bytes.size() || !device.flush() || device.error() != QFileDevice::NoError) {
        if (error) *error = device.errorString();
        return false;
    }
    if (injectedFault(&err) || (device.handle() >= 0 && syncFailed(device.handle(), &err))) {
        if (error) *error = qt_error_string(err);
        return false;
    }
    return true;
}

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString target = finalTarget(path);
    const QByteArray native = QFile::encodeName(target);
    struct stat st {};
    const bool existed = ::stat(native.constData(), &st) == 0;
    if (existed && isDevNull(st))
        return true; // what goes to /dev/null is gone anyway
    if (existed && S_ISDIR(st.st_mode)) {
        if (error) *error = tr("It is a folder.");
        return false;
    }
    if (existed && !S_ISREG(st.st_mode)) {
        if (error) *error = tr("It is a device, a pipe or a socket, not a file.");
        return false;
    }
    if (existed && (st.st_nlink > 1 || !folderWritable(target)))
        return writeInPlace(target, st, bytes, error);

    QSaveFile f(target);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        if (existed && errno == EACCES)
            return writeInPlace(target, st, bytes, error);
        if (error) *error = f.errorString();
        return false;
    }
    if (existed) {
        // The new file takes the old one's owner, group and mode; where this user cannot give
        // them, a rename would change who may use the file: rewrite it in place instead.
        // (A file system that cannot store a mode refuses the fchmod: in place keeps it too.)
        if (::fchown(f.handle(), st.st_uid, st.st_gid) != 0 || ::fchmod(f.handle(), st.st_mode & 07777) != 0) {
            f.cancelWriting();
            return writeInPlace(target, st, bytes, error);
        }
    }
    return writeAndCommit(f, bytes, error);
}

bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *error)
{
    MakePrivateFolder(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // A file system without modes refuses this; the copy is still better written than lost.
    ::fchmod(f.handle(), 0600);
    return writeAndCommit(f, bytes, error);
}
