#pragma once
#include <QDir>
#include <QString>

// The copies of documents handed to the mail program as attachments. Each lives in a private
// folder "scrivolant-mail-<process id>-XXXXXX" under the temporary folder; the program removes
// its folders when it ends, and at start those of copies of the program that no longer run.
namespace MailCopies {

// A new private folder (0700) for one attachment; empty when none could be made.
QString MakeFolder(const QString &tempRoot = QDir::tempPath());
// Removes a folder of copies: only a real folder of this user, never through a link.
bool RemoveFolder(const QString &folder);
// Removes this user's folders of ended copies of the program (and those of older versions,
// which carry no process id); returns how many went.
int RemoveLeftovers(const QString &tempRoot = QDir::tempPath());

} // namespace MailCopies
