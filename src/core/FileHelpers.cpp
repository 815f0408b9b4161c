/*
 * Opens and reads files only when they are regular files or /dev/null, checking the kind with stat
 * before the open and with fstat after it, so pipes, sockets and devices are refused without
 * blocking. ReadWholeFileBytes builds on OpenRegularFile and ReadWholeFile adds decoding through
 * DecodeText; DeleteFileForced grants owner write permission before removing a file.
 */
#include "FileHelpers.h"

#include "Cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("FileHelpers", text); }

bool isDevNull(const struct stat &st)
{
    struct stat null {};
    // /dev/null is recognised by comparing device numbers with a fresh stat of /dev/null; other
    // character devices fall through to the device message.
    return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

// Empty when a file of this kind may be read as a document.
QString kindProblem(const struct stat &st)
{
    if (S_ISREG(st.st_mode) || isDevNull(st))
        return QString();
    if (S_ISDIR(st.st_mode))
        return tr("It is a folder.");
    if (S_ISFIFO(st.st_mode))
        return tr("It is a named pipe, not a file; only files can be opened.");
    if (S_ISSOCK(st.st_mode))
        return tr("It is a socket, not a file; only files can be opened.");
    return tr("It is a device, not a file; only files can be opened.");
}
}

bool OpenRegularFile(QFile &file, const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // An empty encoded name is reported as "no such file" instead of being passed to stat.
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0) {
        if (error) *error = qt_error_string(native.isEmpty() ? ENOENT : errno);
        return false;
    }
    if (QString why = kindProblem(st); !why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    // Non-blocking, so a file swapped for a pipe between the check and the open cannot hang us.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = qt_error_string(errno);
        return false;
    }
    struct stat opened {};
    // The check is repeated on the opened descriptor, so a path swapped for another kind of file
    // between stat and open is still refused.
    QString why = ::fstat(fd, &opened) != 0 ? qt_error_string(errno) : kindProblem(opened);
    if (!why.isEmpty()) {
        ::close(fd);
        if (error) *error = why;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile closes the descriptor when it is closed or destroyed.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

QString NotRegularFileReason(const QString &path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // A path that cannot be examined gives an empty reason, the same as a readable file.
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return QString();
    return kindProblem(st);
}

std::optional<QByteArray> ReadWholeFileBytes(const QString &path, QString *error)
{
    QFile f;
    if (!OpenRegularFile(f, path, error))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    // readAll has no failure result of its own, so the device's error state is checked after it.
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> ReadWholeFile(const QString &path)
{
    auto bytes = ReadWholeFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return DecodeText(*bytes);
}

bool DeleteFileForced(const QString &path, bool clearReadOnly, bool /*clearHidden*/)
{
    bool ok = true;
    if (clearReadOnly && QFileInfo::exists(path))
        ok = QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner) && ok;
    ok = QFile::remove(path) && ok;
    return ok;
}
