#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Numbered backups next to a document and the recovery files of unsaved documents.
namespace BackupFiles {
// The next backup of `path`: path + ".BAK" + (highest existing number + 1). Gaps are not filled;
// names whose rest after ".BAK" is empty or not a number are ignored.
QString NextBackupName(const QString &path);

// What a recovery file holds.
struct Recovery {
    QString caption;
    QString filePath;
    QString language;
    QString text;
};
// The recovery file's text for a document.
QString RecoveryText(const Recovery &r);
// Reads a recovery file's text back; also the files of older versions, which wrote the values
// and the text without any escaping. nullopt when the parameters or the content are missing.
std::optional<Recovery> ParseRecovery(const QString &fileText);
// The recovery file of a document with that caption (every "*" removed, then ".xml").
QString RecoveryFileName(const QString &caption);

// The recovery folder (the application folder's AutoRecover/).
QString RecoveryFolder();
// True when the recovery folder holds at least one file of any name.
bool HasRecoveryFiles();
// The entries the recovery dialog lists: every file name without its last four characters.
QStringList RecoveryEntries();
// Deletes every file in the recovery folder; files that cannot be deleted are left.
void ClearRecoveryFiles();
}
