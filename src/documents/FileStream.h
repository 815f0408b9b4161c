#pragma once
#include <QString>
#include <optional>

// Small file helpers shared by opening, saving, recovery and the insertion commands.

// The whole file as text, or nullopt when it cannot be read (missing, a folder, no access).
std::optional<QString> ReadFile(const QString &path);
// Creates or replaces the file with `text` in UTF-8, atomically. False (with `error` set) when
// the file cannot be written; the old file then stays whole.
bool WriteTextFile(const QString &path, const QString &text, QString *error = nullptr);
// The file's lines (ends CR LF, LF or CR), each preceded by CR LF, so the result starts with
// CR LF; "" for an empty file; nullopt when it cannot be read.
std::optional<QString> ReadTextFile(const QString &path);
// Number of files directly in the folder; nullopt when the folder is missing.
std::optional<int> CountFolderFiles(const QString &folder);
QString StripAsterisks(const QString &text);
