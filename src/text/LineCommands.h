#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

// The text side of the line and block commands of the document window. The window reads the
// lines (without their line breaks) or the selected text, calls one of these and replaces the
// selection once with the result, so every command is one edit. Blocks of lines come back
// joined by single line feeds, with none after the last line; the editing control turns them
// into the document's own line breaks.
namespace TextManipulation {

// The first entry of a comment-token list whose entries are separated by line feeds.
QString FirstToken(QStringView tokenList);

// `token` at column 0 of every line, in front of any indentation, empty lines included.
QString CommentLines(const QStringList &lines, QStringView token);
// Removes `token` from the lines that begin with it exactly (case-sensitive, column 0).
QString UncommentLines(const QStringList &lines, QStringView token);
// True when every line that holds more than blank space begins with `token` (and one does):
// toggling then uncomments them.
bool LinesCommented(const QStringList &lines, QStringView token);
// `start` + selection + `end`.
QString CommentBlock(QStringView selected, QStringView start, QStringView end);
// The selection without `start` and `end` when it begins and ends with them and is long
// enough to hold both; otherwise the selection unchanged.
QString UncommentBlock(QStringView selected, QStringView start, QStringView end);

// The lines of `selected` (split at line feeds; a carriage return before a line feed goes
// with the break) in ascending order, ignoring case by `locale`'s collation. The sort is
// stable: lines that compare equal keep their order. Duplicates are kept. A final line end
// stays at the end: the empty rest after it is not a line.
QString SortLines(QStringView selected, const QLocale &locale = QLocale());

// Every line without its trailing spaces (tabs stay).
QString StripBlankFromLineEnd(const QStringList &lines);
// `before` + line + `after` for every line.
QString AddToLine(const QStringList &lines, QStringView before, QStringView after);

QString UpperCase(const QString &text);
QString LowerCase(const QString &text);
// The text in double quotes.
QString Quote(QStringView text);

// Whitespace commands. Columns count tab stops every `tabWidth` characters from the start of
// each line; `firstColumn` is the column at which `text` begins on its first line.
QString TabsToSpaces(QStringView text, int tabWidth, int firstColumn = 0);
// Rewrites the leading blank space of every line as tabs followed by the spaces that do not
// fill a whole tab stop; the rest of the line is left alone.
QString SpacesToTabs(QStringView text, int tabWidth);
// Indentation by `indentSize` columns more (empty lines stay empty) or less (never below 0),
// written with tabs and spaces when `useTabs`, else with spaces.
QString IndentLines(const QStringList &lines, int indentSize, int tabWidth, bool useTabs);
QString OutdentLines(const QStringList &lines, int indentSize, int tabWidth, bool useTabs);

} // namespace TextManipulation
