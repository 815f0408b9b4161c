#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The whole file as text (UTF-8, or Windows-1252 when the bytes are not valid UTF-8); empty for
// an empty file; empty optional when the file cannot be opened.
std::optional<QString> ReadWholeFile(const QString &path);
std::optional<QByteArray> ReadWholeFileBytes(const QString &path);
// Writes `bytes` atomically (temporary file, then rename), keeping an existing file's
// permissions. Returns false, and sets `error` when given, if anything failed; the old file then
// stays whole.
bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Makes the file writable (clearReadOnly) and deletes it. A hidden attribute does not exist here:
// `clearHidden` has nothing to do. True only if no step failed; never throws.
bool DeleteFileForced(const QString &path, bool clearReadOnly, bool clearHidden);
