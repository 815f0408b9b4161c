/*
 * Creates and removes the program's own files through POSIX calls, so a file is never opened
 * through a link or over an existing name. A file is removed only while its name still leads to
 * the same device and inode. CreateNewFile records that identity from the opened descriptor, and
 * RemoveOwnFile compares it again just before unlinking.
 */
#include "OwnFiles.h"

#include "FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileId idOf(const struct stat &st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }

// The rights of a copy of `like`: its owner and group where this user may give them.
void takeRightsOf(int fd, const struct stat &like)
{
    // Only the permission bits are kept; example: an original of 0664 whose group cannot be given
    // yields 0604.
    mode_t mode = like.st_mode & 0777;
    // A failed owner change is retried with the group alone (uid -1 leaves the owner unchanged).
    if (::fchown(fd, like.st_uid, like.st_gid) != 0 && ::fchown(fd, uid_t(-1), like.st_gid) != 0)
        mode &= ~mode_t(0070); // the copy's group is another than the original's
    ::fchmod(fd, mode);
}
}

std::optional<FileId> CreateNewFile(const QString &path, const QByteArray &bytes, const struct stat *like, QString *error,
                                    int *errnoOut)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL with O_NOFOLLOW fails on any existing name, a link included; 0600 keeps others out
    // until the rights are set.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errnoOut) *errnoOut = errno;
        if (error) *error = qt_error_string(errno);
        return std::nullopt;
    }
    struct stat st {};
    ::fstat(fd, &st);
    // Taken from the open descriptor, so the identity is that of the file created here, even if
    // the name is swapped later.
    const FileId id = idOf(st);
    if (like)
        takeRightsOf(fd, *like);
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (!ok && error)
        *error = out.errorString();
    ok = ok && WriteAllChecked(out, bytes, error);
    if (ok) {
        out.close();
        if (errnoOut) *errnoOut = 0;
        return id;
    }
    // Once QFile owns the descriptor it closes it; otherwise it is closed here, so it is closed
    // exactly once.
    if (out.isOpen())
        out.close();
    else
        ::close(fd);
    RemoveOwnFile(path, id);
    if (errnoOut) *errnoOut = EIO;
    return std::nullopt;
}

bool IsOwnPlainFile(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

std::optional<FileId> ReplaceOwnFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat judges a link under the name as the link itself, not its target; a missing name goes
    // straight to creation.
    if (::lstat(native.constData(), &st) == 0) {
        if (!IsOwnPlainFile(st)) {
            if (error) *error = qt_error_string(EEXIST);
            return std::nullopt;
        }
        // Unlinking never follows a link, so whatever took the name meanwhile stays untouched;
        // the exclusive create below then refuses it.
        if (!RemoveOwnFile(path, idOf(st))) {
            if (error) *error = qt_error_string(errno);
            return std::nullopt;
        }
    }
    return CreateNewFile(path, bytes, nullptr, error);
}

bool RemoveOwnFile(const QString &path, const FileId &id)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    // Another file now under the name is left in place and reported as not removed.
    if (idOf(st) != id)
        return false;
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

bool MakePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    struct stat st {};
    // Any entry under the name gives true; only a folder owned by this user is narrowed to 0700.
    if (::lstat(native.constData(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0700)
        ::chmod(native.constData(), 0700);
    return true;
}
