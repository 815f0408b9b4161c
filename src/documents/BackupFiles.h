#pragma once
#include "TextCodec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Numbered backups next to a document and the recovery files of unsaved documents.
namespace BackupFiles {
// The next backup of `path`: path + ".BAK" + (highest existing number + 1). Gaps are not filled;
// names whose rest after ".BAK" is empty or not a number are ignored.
QString NextBackupName(const QString &path);
// Writes the next backup of `document` with these bytes and returns its name (empty, with
// `error`, when it failed). The backup is a new file, never one that was there under the name
// (a name taken meanwhile moves on to the next number), and it takes the document's mode, owner
// and group as far as this user may give them.
QString WriteBackup(const QString &document, const QByteArray &bytes, QString *error = nullptr);

// What a recovery file holds.
struct Recovery {
    QString caption;
    QString filePath;
    QString language;
    QString text;
    // How the document's file is written; absent in files of earlier versions.
    std::optional<TextEncoding> encoding;
    std::optional<LineEnding> lineEnd;
    // False when the file was cut off: `text` is then the text up to the cut.
    bool complete = true;
};
// The recovery file's text for a document.
QString RecoveryText(const Recovery &r);
// Reads a recovery file's text back; also the files of older versions, which wrote the values
// and the text without any escaping, and files cut off inside the text (complete = false).
// nullopt when the parameters or the start of the content are missing.
std::optional<Recovery> ParseRecovery(const QString &fileText);
// Reads and parses a recovery file; a file cut inside a UTF-8 sequence still reads up to the cut.
std::optional<Recovery> ReadRecoveryFile(const QString &path);
// The recovery file of a document with that caption (every "*" removed, then ".xml"). Later
// documents with the same caption take `number` 2, 3, ...: "index.html (2).xml".
QString RecoveryFileName(const QString &caption, int number = 1);

// The recovery root (the application folder's AutoRecover/). The copy of the program that owns
// it writes there; a copy started beside it writes to a private sub-folder of it.
QString RecoveryRoot();
// The folder this copy of the program writes its recovery files to.
QString RecoveryFolder();
// Claims the folder this copy writes to, with a lock that shows the copy is alive: the root,
// unless `separate` is set or another running copy holds the root; then a new sub-folder.
// Without a claim (tests that build the window alone) the root is used unlocked.
void ClaimRecoveryFolder(bool separate);
// Gives up the claim and the folders taken over from ended copies.
void ReleaseRecoveryFolder();
// Takes over the sub-folders of copies that are no longer running (crashed), so their files are
// offered and later cleared by this copy. Called once at start.
void AdoptOrphanedFolders();

struct RecoveryFile {
    QString entry; // the name without its last four characters
    QString path;
};
// The files offered for recovery: this copy's folder and the folders taken over.
QList<RecoveryFile> RecoverableFiles();
// True when there is at least one file to offer.
bool HasRecoveryFiles();
// The entries the recovery dialog lists: every file name without its last four characters.
QStringList RecoveryEntries();
// Deletes every file this copy owns or took over; files that cannot be deleted are left.
void ClearRecoveryFiles();
// Where recovery files that could not be read whole are kept.
QString UnreadableFolder();
// Moves a recovery file that could not be read whole out of the way (into UnreadableFolder), so
// no exit deletes it and the restored document cannot overwrite it. Returns the new path, or
// the old one when it could not be moved.
QString KeepUnreadable(const QString &path);
}
