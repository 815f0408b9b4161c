#pragma once
#include "TextCodec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What the .editorconfig files up the folder tree ask of one file, read through the EditorConfig
// library. Properties a file does not set (or sets to "unset" or an unknown value) stay empty.
struct EditorConfigRules {
    std::optional<bool> indentWithTabs;
    std::optional<int> indentSize; // columns of one indentation step
    std::optional<int> tabWidth;
    std::optional<LineEnding> endOfLine;
    std::optional<TextEncoding> charset;
    std::optional<bool> trimTrailingWhitespace;
    std::optional<bool> insertFinalNewline;
    // Every property the library returned, as "name = value", in its order.
    QStringList properties;
    // The .editorconfig files that were looked at, nearest first, up to the one with root = true.
    QStringList sources;
    // A malformed .editorconfig: its path and the line (0: unknown); then no property applies.
    QString brokenFile;
    int brokenLine = 0;

    bool any() const { return !properties.isEmpty(); }
};

namespace EditorConfig {
// The rules for the file at `path` (absolute; it need not exist yet).
EditorConfigRules Read(const QString &path);
// The .editorconfig files above `path`'s folder, nearest first, ending at the first one whose
// preamble says root = true.
QStringList SourcesOf(const QString &path);
// Byte ranges [start, end) of blanks (spaces, tabs) before each line end and at the end of the
// text, last first, so they can be deleted in that order.
QList<std::pair<qsizetype, qsizetype>> TrailingBlanks(const char *text, qsizetype size);
// Whether the text has a line end of another style than `ending`.
bool HasOtherLineEnds(const char *text, qsizetype size, LineEnding ending);
} // namespace EditorConfig
