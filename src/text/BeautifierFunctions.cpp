/*
 * Two editing helpers that work on a single line. ClosingTagFor looks back from the caret to the
 * last "<" and builds the matching end tag. PrettyLine splits the line at the first comment token,
 * adds a space after commas in the code part outside double-quoted strings, and keeps the comment
 * as written.
 */
#include "BeautifierFunctions.h"

#include <algorithm>

QString ClosingTagFor(QStringView line, int caretColumn)
{
    // A negative column counts as 0 and a column past the end counts as the line's end, so the
    // slices below stay in range.
    const qsizetype caret = std::clamp<qsizetype>(caretColumn, 0, line.size());
    if (caret == 0)
        return QString();
    // The search starts at the character just before the caret. Example: "<table border=1" with
    // caret 15 gives lt 0, text "table border=1", sp 5 and name "table".
    const qsizetype lt = line.lastIndexOf(u'<', caret - 1);
    if (lt < 0)
        return QString();
    const QStringView text = line.sliced(lt + 1, caret - lt - 1);
    if (text.isEmpty() || text.contains(u'<') || text.contains(u'>') || text.startsWith(u'/')
        || text.endsWith(u'/'))
        return QString();
    // The name ends at the first space after its first character.
    const qsizetype sp = text.indexOf(u' ', 1);
    const QStringView name = sp < 0 ? text : text.first(sp);
    return QStringLiteral("</") + name.toString() + u'>';
}

QString PrettyLine(QStringView line, QStringView commentToken)
{
    if (commentToken.isEmpty())
        return line.toString();
    const qsizetype cut = line.indexOf(commentToken);
    const QStringView code = cut < 0 ? line : line.first(cut);
    const QStringView comment = cut < 0 ? QStringView() : line.sliced(cut);
    // An odd count means the comment token sits inside an unclosed string. Splitting there would
    // mangle the line, so it is returned as it was.
    if (code.count(u'"') % 2 != 0)
        return line.toString();

    QString out;
    out.reserve(line.size() + 16);
    bool inString = false;
    // Example with token "//": 'a,b ,"x,y" // c' becomes 'a, b , "x,y" // c'. The comma inside
    // quotes and the comma already followed by a space get nothing.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        out.append(c);
        if (c == u'"')
            inString = !inString;
        else if (c == u',' && !inString && (i + 1 >= code.size() || code[i + 1] != u' '))
            out.append(u' ');
    }
    if (!comment.isEmpty()) {
        if (!out.endsWith(u' '))
            out.append(u' ');
        out.append(comment);
    }
    return out;
}
