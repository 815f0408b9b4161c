#pragma once
#include <QString>

// Closing-tag completion and the one-line tidier of the document window.

// The end tag for the start tag that stands between the last "<" before the caret (0-based
// column) and the caret, such as "</table>" for "<table border=1"; empty for end tags, for
// empty-element tags, for text holding "<" or ">" and when nothing stands between "<" and the
// caret. Element names are not checked: "<br" gives "</br>".
QString ClosingTagFor(QStringView line, int caretColumn);

// The line with a space after every comma that lacks one, outside double-quoted strings and
// before the comment, which is kept as it is and set off by a space. `commentToken` is the
// first line-comment token of the document's language; empty (no language, or a language
// without one) leaves the line unchanged, as does an odd number of quotes before the comment.
QString PrettyLine(QStringView line, QStringView commentToken);
