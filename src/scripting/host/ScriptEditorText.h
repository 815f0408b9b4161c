#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What the script editor reads from a script's text: its procedures, where the dividers go,
// when "End Sub" is added, and the completion entries after the command object's name.
namespace ScriptEditorText {

struct Completion {
    QString name;
    QString tip;
};
// The entries offered after "Scrivolant.", in the order shown.
QList<Completion> CompletionEntries();
// True when the word before a typed "." names the command object.
bool OffersCompletion(const QString &wordBefore);
// True when a '"' typed after `lineBefore` (the line up to the caret) opens the name of
// RunCommand: `RunCommand "`, `Scrivolant.RunCommand("`.
bool OffersCommandNames(const QString &lineBefore);
// The names offered there: the program's commands, sorted.
QStringList CommandNameEntries();

// The procedure box's entries: for every line that, in lower case, begins with "sub " and
// holds "(", the lower-case text between "sub " and the first "(", trimmed, in line order.
QStringList ProcedureNames(const QStringList &lines);
// The first line whose procedure name matches `chosen` (trimmed, any case); -1 when none.
int ProcedureLine(const QStringList &lines, const QString &chosen);

// After a change: true when the caret line opens "sub main()" and the text has no "End Sub".
bool NeedsEndSub(const QString &caretLine, const QString &text);
// Dividers drawn by Run: below every line that is exactly "End Sub".
bool RunDivider(const QString &line);
// Dividers drawn while the procedure box is filled: "end sub" or "end function", any case.
bool ProcedureDivider(const QString &line);

// Debug output as entries of the output list: the pieces of `text` between its line ends. The
// first piece continues the last entry when the output before did not end its line (`open`,
// which is updated).
struct DebugEntries {
    bool continueLast = false;
    QStringList entries;
};
DebugEntries SplitDebugOutput(const QString &text, bool &open);

} // namespace ScriptEditorText
