#pragma once
#include "FindOptions.h"
#include "SearchResults.h"

#include <QList>
#include <QString>
#include <optional>

// Replace in Files without windows: the text of a file or document with the chosen matches
// replaced, and the checked rewrite of a closed file.
namespace FileReplacer {

// What happened to one file.
struct Outcome {
    QString path;
    int replaced = 0;
    QString failure; // empty when the file was changed (or had nothing to change)
};

// `text` with the matches of `lines` replaced (only the spans listed: the user may have left some
// out). Line ends and everything else stay as they are. nullopt, with `why`, when a line no longer
// reads as it did at the search or a match is no longer where it was found.
std::optional<QString> ReplaceInText(const QString &text, const QList<LineHit> &lines, const FindInFilesOptions &o,
                                     const QString &replacement, int *count, QString *why);

// Rewrites a closed file: nothing is written when its size, time or the matched lines changed
// since the search. The file keeps its encoding, byte-order mark, line ends, owner and mode (the
// program's atomic writer); with `backup`, a numbered backup of the old content is written first.
Outcome ReplaceInFile(const FileHit &file, const FindInFilesOptions &o, const QString &replacement, bool backup);

} // namespace FileReplacer
