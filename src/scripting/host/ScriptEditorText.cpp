/*
 * Text checks that the script editor calls for completion, the procedure box, dividers and debug
 * output. They hold no state between calls except the open-line flag SplitDebugOutput returns
 * through its caller.
 */
#include "ScriptEditorText.h"

#include "CommandNames.h"
#include "ResStrings.h"
#include "Services.h"

#include <QRegularExpression>
#include <optional>

namespace ScriptEditorText {

QList<Completion> CompletionEntries()
{
    // The tips follow the interface language; the names are the commands' own.
    static const struct { const char *name; int tip; } table[] = {
        {"Wait", 899}, {"Beep", 919}, {"OpenDoc", 920}, {"NewDoc", 921}, {"Hourglass", 922},
        {"MainhWnd", 923}, {"CurrentFilehWnd", 924}, {"GetWindowCount", 925}, {"CloseCurrent", 926},
        {"FindInFiles", 46},
    };
    QList<Completion> entries;
    for (const auto &t : table)
        entries.append({QLatin1String(t.name), ResStringOrBuiltIn(t.tip)});
    return entries;
}

bool OffersCompletion(const QString &wordBefore)
{
    // Contains, not equals, in any case: both "Scrivolant" and "myScrivolant" qualify.
    return wordBefore.contains(QLatin1String("scrivolant"), Qt::CaseInsensitive);
}

bool OffersCommandNames(const QString &lineBefore)
{
    // Matches RunCommand as a whole word at the end of the line, with optional spaces and one
    // optional "(" after it, as in "Scrivolant.RunCommand(".
    static const QRegularExpression opening(QStringLiteral("\\bRunCommand\\s*\\(?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return opening.match(lineBefore).hasMatch();
}

QStringList CommandNameEntries()
{
    if (Services::commands)
        return Services::commands->CommandNames();
    // Sorted without regard to case before duplicates go; removeDuplicates compares exactly, so
    // names differing only in case both stay.
    QStringList names; // without the program's menus: the named table
    for (const CommandNames::Entry &e : CommandNames::Table())
        names << e.name;
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

namespace {
// The name of a "sub name(" line; nothing when the line opens no procedure.
std::optional<QString> procedureOf(const QString &line)
{
    const QString lower = line.toLower();
    if (!lower.startsWith(QLatin1String("sub ")))
        return std::nullopt;
    const qsizetype paren = lower.indexOf(QLatin1Char('('));
    if (paren < 0)
        return std::nullopt;
    // For "Sub Main()" the lower-case line has "(" at 8, so mid(4, 4) gives "main"; a line with
    // spaces before "sub" is no match.
    return lower.mid(4, paren - 4).trimmed();
}
} // namespace

QStringList ProcedureNames(const QStringList &lines)
{
    QStringList names;
    for (const QString &line : lines) {
        if (const auto name = procedureOf(line))
            names << *name;
    }
    return names;
}

int ProcedureLine(const QStringList &lines, const QString &chosen)
{
    // Lower-cased because procedureOf returns lower-case names.
    const QString wanted = chosen.trimmed().toLower();
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = procedureOf(lines[i]);
        if (name && *name == wanted)
            return i;
    }
    return -1;
}

bool NeedsEndSub(const QString &caretLine, const QString &text)
{
    // The "End Sub" test is case-sensitive, so text holding only "end sub" still counts as missing
    // one.
    return caretLine.trimmed().toLower() == QLatin1String("sub main()") && !text.contains(QLatin1String("End Sub"));
}

bool RunDivider(const QString &line) { return line == QLatin1String("End Sub"); }

bool ProcedureDivider(const QString &line)
{
    const QString t = line.trimmed().toLower();
    return t == QLatin1String("end sub") || t == QLatin1String("end function");
}

DebugEntries SplitDebugOutput(const QString &text, bool &open)
{
    // Empty text adds nothing and leaves `open` as it was.
    if (text.isEmpty())
        return {};
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
    QStringList pieces = text.split(ends);
    // A trailing line end leaves an empty last piece: "a\nb\n" splits to a, b and "", giving
    // entries a and b with open false; "abc" gives one entry and open true.
    const bool endsLine = pieces.size() > 1 && pieces.back().isEmpty();
    if (endsLine)
        pieces.removeLast();
    DebugEntries result{open, pieces};
    open = !endsLine;
    return result;
}

} // namespace ScriptEditorText
