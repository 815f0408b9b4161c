#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Small text functions shared by the editing commands, the completion list, the find dialog and
// the statistics. Positions and counts are in UTF-16 code units, like the rest of the program.
namespace TextManipulation {

// Replaces at most `count` non-overlapping occurrences of `search`, left to right, starting at
// the 1-based character position `start`; the text before `start` and after the last replaced
// occurrence stays as it is. With `ignoreCase` the search runs over lower-cased copies of the
// text and of `search`, character by character (LowerCaseKeepingPositions: "ſ" does not match
// "S", unlike case folding), and the replacement lands exactly where the match was. An empty
// `search` changes nothing.
QString FastReplace(const QString &text, const QString &search, const QString &replacement,
                    qsizetype start = 1, qsizetype count = 2147483647, bool ignoreCase = false);

// The pieces of `text` between separators, each once, in order of first appearance. A piece
// is never empty: the search for the next separator begins one character after a piece's
// start, so after two separators in a row the second one leads the next piece.
QStringList DistinctPieces(const QString &text, const QString &separator);

// Runs of the letters A-Z and a-z, as a decimal string. Every other character (digits,
// umlauts, ß) separates words.
QString CountWords(QStringView text);

// Called now and then during long counts; returning false stops the count early.
using KeepGoing = std::function<bool()>;

// Occurrences of `search` in `text`, overlapping ones included ("aa" occurs twice in "aaa").
// Mode 1 compares exactly, any other mode ignores case.
qint64 CountOccurrences(QStringView text, QStringView search, int mode,
                        const KeepGoing &keepGoing = {});

// Share (0..1) of positions at which the upper-cased strings hold the same character, measured
// on the longer string; equal strings (two empty ones included) give 1.
float SimilarityRatio(QStringView a, QStringView b);

// `line` from the 0-based `column` on; empty when the line has no character at that column.
QString TextFromColumn(QStringView line, qsizetype column);

// `text` without "<", ">" and tabs, with leading and trailing spaces removed.
QString StripTagChars(QStringView text);

} // namespace TextManipulation
