#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The file-type table "filetypes.xml" of the application folder: extensions, a description and
// a language scheme per type, in the order the types are offered and searched.

struct FileType {
    QString extensions;  // without dots, ";"-separated, as stored
    QString description;
    QString language;    // scheme name, empty for plain text
};

// The open/save dialog filter in the classic syntax: "All files (*.*)|*.*|HTML files
// (htm;html)|*.htm; *.html". Built once at start by BuildFileFilter.
extern QString FileDialogFilter;
// Fills FileDialogFilter; false (and the filter left empty) when a type lacks "extensions" or
// "description". A missing table gives only the all-files entry.
bool BuildFileFilter();
// The same text converted to Qt's file-dialog syntax: "All files (*)" first, then
// "HTML files (*.htm *.html)", entries separated by ";;".
QString QtFileDialogFilter(const QString &classicFilter);
// The scheme name for a file: the first type one of whose extensions equals the file's
// extension exactly (case-sensitive). Empty optional when none does, when the table is missing,
// or when a type before the match lacks "extensions". Reads the table anew on every call.
std::optional<QString> LanguageForFile(const QString &path);
// The first extension of the first type whose language is `language` (or of the first type that
// has no language element); "" when none.
QString DefaultExtensionOf(const QString &language);
// The table as stored (types without an "extensions" or "description" child get empty texts).
QList<FileType> ReadFileTypes();
// Writes the table, replacing filetypes.xml atomically.
bool WriteFileTypes(const QList<FileType> &types);
QString FileTypesPath();
