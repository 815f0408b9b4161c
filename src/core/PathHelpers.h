#pragma once
#include <QString>

// Path helpers. Paths are POSIX paths with "/" as the separator; folders carry a trailing "/".

// `path` with "/" appended unless it already ends with one; "" becomes "/".
QString AddBackslash(const QString &path);
// The text up to and including the last "/", or "" when there is none.
QString FolderOf(const QString &path);
// The text after the last "/", or the whole text when there is none.
QString FileNameOf(const QString &path);
// Scanning back from the end: the characters after the nearest "." or "/"; the whole text if
// neither occurs. A trailing NUL is dropped. Empty for a path ending in ".".
QString FileExtension(const QString &path);
// The name of the file as the desktop shows it (the file name itself here).
QString FileTitle(const QString &path);
// Short size text: "512 bytes", "1.5 KB", "23.4 MB" ...
QString FormatByteSize(qint64 bytes);
// An existing file or a web address named by `text`, resolved against the folder of
// `currentFile`; "" when nothing fits. Never fails.
QString ResolveFileReference(const QString &text, const QString &currentFile);
