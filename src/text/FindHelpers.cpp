/*
 * Corrects what the user typed in the go-to box of the find dialog, depending on the kind of
 * target.
 */
#include "FindHelpers.h"


QString CheckedGotoText(const QString &text, GotoWhat what, int maximum, int currentLine)
{
    bool ok = false;
    // Surrounding spaces are accepted for the check, but the untrimmed text is what gets returned.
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
