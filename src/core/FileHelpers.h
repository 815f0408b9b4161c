#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

class QFile;
class QFileDevice;

// Opens a file for reading only when it is a regular file (or /dev/null, which reads as empty).
// Devices, pipes and sockets are refused without blocking: the kind is checked before the open,
// and the open itself does not wait. False, with the reason in `error`, otherwise.
bool OpenRegularFile(QFile &file, const QString &path, QString *error = nullptr);
// Why `path` cannot be opened as a document ("" when it can, or when it does not exist).
QString NotRegularFileReason(const QString &path);

// The whole file as text (UTF-8, or Windows-1252 when the bytes are not valid UTF-8); empty for
// an empty file; empty optional when the file cannot be opened or is not a regular file.
std::optional<QString> ReadWholeFile(const QString &path);
std::optional<QByteArray> ReadWholeFileBytes(const QString &path, QString *error = nullptr);

// Writes `bytes` safely and returns false, with the system's reason in `error`, if anything
// failed; the old file then stays whole. A symbolic link stays a link (its target is written).
// Normally a temporary file is written, flushed, synced and renamed over the old one, taking
// the old file's owner, group and mode. Where a rename would change the file's identity (several
// hard links, an owner or group this user cannot give, a folder this user cannot write), the
// file is rewritten in place, after its old content has been copied to the cache folder; that
// copy is removed once the write succeeded (or the old content was put back).
bool WriteFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Writes all of `bytes` to an open device, flushes Qt's buffer and syncs the file, checking
// each step: a full disk often shows only at the flush.
bool WriteAllChecked(QFileDevice &device, const QByteArray &bytes, QString *error = nullptr);
// Folder for the copies of old content kept while a file is rewritten in place.
QString SavingAsideFolder();
// Tests: after `skip` good writes, the next `count` writes fail as if the system had answered
// `err` (ENOSPC ...); a write in place then fails half-way through.
void FailNextWritesForTesting(int err, int count = 1, int skip = 0);

// Makes the file writable (clearReadOnly) and deletes it. A hidden attribute does not exist here:
// `clearHidden` has nothing to do. True only if no step failed; never throws.
bool DeleteFileForced(const QString &path, bool clearReadOnly, bool clearHidden);
