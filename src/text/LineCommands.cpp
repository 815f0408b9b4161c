/*
 * Builds the replacement text for the line, block, case and whitespace commands; each function
 * returns a new string and leaves its input alone. Line-list commands go through joinMapped, which
 * appends each line through a callback with one line feed between lines. The indentation commands
 * measure leading blanks in columns with indentWidth and write a column count back with
 * writeIndent. Each entry point that takes a tab width raises it to at least 1 before anything
 * divides by it.
 */
#include "LineCommands.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <vector>

namespace TextManipulation {

namespace {
// Reserves one extra character per line as room for the separators. An empty list gives an empty
// string, and a one-line list gets no line feed.
template <typename F>
QString joinMapped(const QStringList &lines, F f)
{
    QString out;
    qsizetype size = lines.size();
    for (const QString &l : lines)
        size += l.size();
    out.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out.append(u'\n');
        f(out, QStringView(lines[i]));
    }
    return out;
}

// A tab moves to the next multiple of tabWidth, which must be at least 1. With tabWidth 4, " \t x"
// reaches column 1, then 4, then 5, and *blankEnd becomes 3, the index of the x.
int indentWidth(QStringView line, int tabWidth, qsizetype *blankEnd)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < line.size(); ++i) {
        if (line[i] == u' ')
            ++col;
        else if (line[i] == u'\t')
            col = (col / tabWidth + 1) * tabWidth;
        else
            break;
    }
    *blankEnd = i;
    return col;
}

// With tabs, whole tab stops become tabs and only the remainder becomes spaces: width 10 at
// tabWidth 4 gives two tabs and two spaces. Width must not be negative.
void writeIndent(QString &out, int width, int tabWidth, bool useTabs)
{
    if (useTabs) {
        out.append(QString(width / tabWidth, u'\t'));
        width %= tabWidth;
    }
    out.append(QString(width, u' '));
}

// Each line's indentation is measured and written again at width + delta, so any mix of tabs and
// spaces in it comes out in the style useTabs picks.
QString reindent(const QStringList &lines, int delta, int tabWidth, bool useTabs)
{
    tabWidth = std::max(tabWidth, 1);
    return joinMapped(lines, [&](QString &out, QStringView l) {
        // Only lines with no characters at all stay untouched when indenting; a line of only
        // blanks is measured like any other and gets the new width.
        if (delta > 0 && l.isEmpty())
            return;
        qsizetype blankEnd = 0;
        const int width = indentWidth(l, tabWidth, &blankEnd);
        // Outdenting past the left edge stops at column 0: width 2 with delta -4 writes no indent.
        writeIndent(out, std::max(0, width + delta), tabWidth, useTabs);
        out.append(l.sliced(blankEnd));
    });
}
} // namespace

QString FirstToken(QStringView tokenList)
{
    const qsizetype lf = tokenList.indexOf(u'\n');
    return (lf < 0 ? tokenList : tokenList.first(lf)).toString();
}

QString CommentLines(const QStringList &lines, QStringView token)
{
    return joinMapped(lines, [&](QString &out, QStringView l) {
        out.append(token);
        out.append(l);
    });
}

QString UncommentLines(const QStringList &lines, QStringView token)
{
    return joinMapped(lines, [&](QString &out, QStringView l) {
        // Only one token at column 0 is removed: "////x" with "//" becomes "//x", an indented "
        // //x" stays as it is, and an empty token changes nothing.
        if (!token.isEmpty() && l.startsWith(token))
            l = l.sliced(token.size());
        out.append(l);
    });
}

bool LinesCommented(const QStringList &lines, QStringView token)
{
    if (token.isEmpty())
        return false;
    // The token is looked for at column 0 of the untrimmed line, so "  //x" counts as not
    // commented. An empty list, or one of blank lines only, gives false.
    bool any = false;
    for (const QString &l : lines) {
        if (l.trimmed().isEmpty())
            continue;
        if (!l.startsWith(token))
            return false;
        any = true;
    }
    return any;
}

QString CommentBlock(QStringView selected, QStringView start, QStringView end)
{
    return start.toString() + selected.toString() + end.toString();
}

QString UncommentBlock(QStringView selected, QStringView start, QStringView end)
{
    if (start.isEmpty() || selected.size() < start.size() + end.size()
        || !selected.startsWith(start) || !selected.endsWith(end))
        return selected.toString();
    return selected.sliced(start.size(), selected.size() - start.size() - end.size()).toString();
}

QString SortLines(QStringView selected, const QLocale &locale)
{
    // After a final line end comes no line: it keeps its place at the end instead of being
    // sorted as an empty line to the top.
    const bool finalLineEnd = selected.endsWith(u'\n');
    if (finalLineEnd)
        selected.chop(selected.endsWith(u"\r\n") ? 2 : 1);
    std::vector<QStringView> lines;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lf = selected.indexOf(u'\n', pos);
        QStringView line = lf < 0 ? selected.sliced(pos) : selected.sliced(pos, lf - pos);
        if (lf >= 0 && line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
        if (lf < 0)
            break;
        pos = lf + 1;
    }

    // Sort keys once per line: comparing keys is far cheaper than collating every pair.
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines.size());
    // The C locale's sort keys are the bytes of the text whatever the case setting: fold the
    // case first there, so "B" does not come before "a".
    const bool plainBytes = locale.language() == QLocale::C;
    for (QStringView l : lines)
        keys.push_back(collator.sortKey(plainBytes ? l.toString().toCaseFolded() : l.toString()));
    std::vector<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // The indexes are sorted stably, so lines with equal keys keep their first order: "b", "A",
    // "a" gives "A", "a", "b".
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[a].compare(keys[b]) < 0;
    });

    QString out;
    out.reserve(selected.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            out.append(u'\n');
        out.append(lines[order[i]]);
    }
    if (finalLineEnd)
        out.append(u'\n');
    return out;
}

QString StripBlankFromLineEnd(const QStringList &lines)
{
    return joinMapped(lines, [](QString &out, QStringView l) {
        qsizetype e = l.size();
        // Only U+0020 is stripped: "x \t " becomes "x \t".
        while (e > 0 && l[e - 1] == u' ')
            --e;
        out.append(l.first(e));
    });
}

QString AddToLine(const QStringList &lines, QStringView before, QStringView after)
{
    return joinMapped(lines, [&](QString &out, QStringView l) {
        out.append(before);
        out.append(l);
        out.append(after);
    });
}

QString UpperCase(const QString &text)
{
    return text.toUpper();
}

QString LowerCase(const QString &text)
{
    return text.toLower();
}

QString Quote(QStringView text)
{
    return QStringLiteral("\"") + text.toString() + u'"';
}

QString TabsToSpaces(QStringView text, int tabWidth, int firstColumn)
{
    tabWidth = std::max(tabWidth, 1);
    QString out;
    out.reserve(text.size());
    // A negative first column counts as 0, and columns restart after every line feed or carriage
    // return. With tabWidth 4 and firstColumn 2, "\tx" becomes two spaces and x.
    int col = std::max(firstColumn, 0);
    for (QChar ch : text) {
        if (ch == u'\t') {
            const int next = (col / tabWidth + 1) * tabWidth;
            out.append(QString(next - col, u' '));
            col = next;
        } else {
            out.append(ch);
            col = (ch == u'\n' || ch == u'\r') ? 0 : col + 1;
        }
    }
    return out;
}

QString SpacesToTabs(QStringView text, int tabWidth)
{
    tabWidth = std::max(tabWidth, 1);
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    // The test is <= so that the empty rest after a final line break still passes through once. CR
    // and LF each end a line, so a CR LF yields an empty line between them, which writes nothing.
    while (pos <= text.size()) {
        qsizetype eol = pos;
        while (eol < text.size() && text[eol] != u'\n' && text[eol] != u'\r')
            ++eol;
        const QStringView line = text.sliced(pos, eol - pos);
        qsizetype blankEnd = 0;
        const int width = indentWidth(line, tabWidth, &blankEnd);
        // With tabWidth 4, six leading spaces become one tab and two spaces.
        writeIndent(out, width, tabWidth, true);
        out.append(line.sliced(blankEnd));
        if (eol == text.size())
            break;
        out.append(text[eol]);
        pos = eol + 1;
    }
    return out;
}

QString IndentLines(const QStringList &lines, int indentSize, int tabWidth, bool useTabs)
{
    // An indent size of 0 or less still moves one column, here and in OutdentLines.
    return reindent(lines, std::max(indentSize, 1), tabWidth, useTabs);
}

QString OutdentLines(const QStringList &lines, int indentSize, int tabWidth, bool useTabs)
{
    return reindent(lines, -std::max(indentSize, 1), tabWidth, useTabs);
}

} // namespace TextManipulation
