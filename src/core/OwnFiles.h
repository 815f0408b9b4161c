#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct stat;

// Files the program makes for itself (previews, backups, copies for other programs): created
// exclusively, never through a symbolic link and never into a file that was there before, and
// removed only while the name still holds the very file that was created.

// Which file a name held when it was created: device and inode.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId &) const = default;
};

// Creates `path` (it must not exist, not even as a link), writes `bytes`, syncs, and returns the
// new file's identity. The file is 0600, or, with `like`, takes that file's mode (without the
// special bits) and its owner and group where this user may give them; a group it cannot give
// gets no rights, so the copy is never open to more people than the original. On failure
// nothing is left behind and `error` says why; `errnoOut` is EEXIST when the name was taken.
std::optional<FileId> CreateNewFile(const QString &path, const QByteArray &bytes, const struct stat *like = nullptr,
                                    QString *error = nullptr, int *errnoOut = nullptr);

// True for a file this user may treat as one the program left: a regular file (not a link),
// owned by this user, with a single name.
bool IsOwnPlainFile(const struct stat &st);

// Writes a file the program reuses under one name (the preview beside a document): a leftover
// of its own (IsOwnPlainFile) is removed first, anything else under the name is left alone and
// the write fails. Returns the identity of the file written.
std::optional<FileId> ReplaceOwnFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Removes `path` only while it is still the file `id`; true when it was removed or is gone.
bool RemoveOwnFile(const QString &path, const FileId &id);

// Makes the folder (and its parents) and restricts it to this user (0700); a folder of another
// owner or a link is left as it is. False when it does not exist afterwards.
bool MakePrivateFolder(const QString &path);

// The program's private files (recovery files, sessions, copies kept aside): written atomically
// like WriteFileAtomic, as mode 0600 (also an older file under the name) in a folder made
// private.
bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
