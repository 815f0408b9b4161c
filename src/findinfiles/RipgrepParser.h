#pragma once
#include "SearchResults.h"

#include <QByteArray>
#include <optional>

// Reads the JSON lines of `rg --json` one at a time. A file's "begin" opens it, its "match" lines
// add to it, its "end" hands it over whole.
class RipgrepParser
{
public:
    // Feeds one line (without its line feed). Returns the finished file at its "end" message
    // when it had matches.
    std::optional<FileHit> Feed(const QByteArray &line);
    // Matches seen so far (all files, including the one still open).
    qint64 Matches() const { return m_matches; }

    // A match line of rg as a LineHit: its text and the byte offsets of the submatches turned
    // into UTF-16 columns. Text that is not UTF-8 comes base64-encoded and is read as
    // Windows-1252, as the editor reads such files.
    static std::optional<LineHit> ParseMatch(const QByteArray &line, QString *path);

private:
    std::optional<FileHit> m_file;
    qint64 m_matches = 0;
};
