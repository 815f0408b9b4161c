#include "FileHelpers.h"

#include "Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> ReadWholeFileBytes(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<QString> ReadWholeFile(const QString &path)
{
    auto bytes = ReadWholeFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return DecodeText(*bytes);
}

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    const bool existed = QFileInfo::exists(path);
    const QFile::Permissions perms = existed ? QFile::permissions(path) : QFile::Permissions();
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    if (existed)
        QFile::setPermissions(path, perms);
    return true;
}

bool DeleteFileForced(const QString &path, bool clearReadOnly, bool /*clearHidden*/)
{
    bool ok = true;
    if (clearReadOnly && QFileInfo::exists(path))
        ok = QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner) && ok;
    ok = QFile::remove(path) && ok;
    return ok;
}
