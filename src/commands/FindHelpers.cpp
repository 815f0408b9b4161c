/*
 * Checks text typed in the find dialog: a go-to number against the line or column range, and a
 * regular expression by compiling it as the edit control does.
 */
#include "FindHelpers.h"

#include <regex>

// A Line that is not a whole number in 1..maximum becomes the current line: "0" or "x" with
// currentLine 12 gives "12". A Column below 1 becomes "1". Character text comes back unchecked.
QString CheckedGotoText(const QString &text, GotoWhat what, int maximum, int currentLine)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    switch (what) {
    case GotoWhat::Line:
        return ok && n >= 1 && n <= maximum ? text : QString::number(currentLine);
    case GotoWhat::Column:
        return ok && n >= 1 ? text : QStringLiteral("1");
    case GotoWhat::Character:
        break;
    }
    return text;
}

QString RegexProblem(const QString &pattern, bool caseSensitive)
{
    // The control searches UTF-8 documents with std::wregex and these flags.
    auto flags = std::regex_constants::ECMAScript;
    if (!caseSensitive)
        flags |= std::regex_constants::icase;
    try {
        // Only a throw from the constructor matters here. A pattern that compiles gives the empty
        // text.
        std::wregex re(pattern.toStdWString(), flags);
        (void)re;
    } catch (const std::regex_error &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}
