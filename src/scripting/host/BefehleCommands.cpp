// The command object's members for the program's commands, the caret and the selection.
#include "Befehle.h"

#include "EditControl.h"
#include "Engine.h"
#include "MacroKeys.h"
#include "ScriptHost.h"
#include "ScriptServices.h"
#include "Services.h"
#include "frmProgramming.h"

#include <cmath>

namespace {
constexpr int kBadArgument = 5;

// A whole number from 1 (lines, columns, counts); raises 5 for anything else.
bool positive(const QVariant &v, long *out, long least = 1)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Rejects non-numbers, infinities, values that round below least and anything above 2e9, which
    // keeps the rounded value inside a 32-bit long. With least 1, 0.4 fails and 0.6 becomes 1.
    if (!ok || !std::isfinite(d) || std::nearbyint(d) < least || d > 2e9) {
        vbs::Engine::raiseError(kBadArgument, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    *out = long(std::nearbyint(d));
    return true;
}

long send(EditControl *e, unsigned msg, unsigned long w = 0, long l = 0) { return e->SendScintilla(msg, w, l); }
} // namespace

void Befehle::RunCommand(const QString &name, const QVariant &a1, const QVariant &a2, const QVariant &a3,
                         const QVariant &a4)
{
    if (!alive())
        return;
    if (!Services::commands) {
        vbs::Engine::raiseError(438, QStringLiteral("Commands are not available here"));
        return;
    }
    QVariantList args;
    // Only the arguments a script actually passed are kept, in order. A skipped middle argument
    // shifts the later ones down, so a1 and a3 arrive as the first and second.
    for (const QVariant *a : {&a1, &a2, &a3, &a4})
        if (a->isValid())
            args << *a;
    // Unlike document(), a missing document is not an error here; the runner decides whether a
    // command needs one.
    if (frmProgramming *d = m_host->services()->ScriptActiveDocument())
        m_host->groupUndo(d);
    QString why;
    // A nonzero result is an error number and is raised with the reason the runner wrote.
    if (const int error = Services::commands->RunCommand(name, args, &why))
        vbs::Engine::raiseError(error, why);
}

QStringList Befehle::CommandNames()
{
    if (!alive() || !Services::commands)
        return {};
    return Services::commands->CommandNames();
}

QVariant Befehle::lineOf(bool anchor)
{
    frmProgramming *d = document();
    if (!d)
        return QVariant();
    EditControl *e = d->txtText;
    const long pos = send(e, anchor ? QsciScintillaBase::SCI_GETANCHOR : QsciScintillaBase::SCI_GETCURRENTPOS);
    // Lines come back counted from 1, while the control counts from 0.
    return QVariant(int(send(e, QsciScintillaBase::SCI_LINEFROMPOSITION, pos)) + 1);
}

QVariant Befehle::columnOf(bool anchor)
{
    frmProgramming *d = document();
    if (!d)
        return QVariant();
    EditControl *e = d->txtText;
    const long pos = send(e, anchor ? QsciScintillaBase::SCI_GETANCHOR : QsciScintillaBase::SCI_GETCURRENTPOS);
    const long start = send(e, QsciScintillaBase::SCI_POSITIONFROMLINE, send(e, QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
    // The column counts characters, not bytes, from the line start, so a multi-byte character
    // before the caret adds only one.
    return QVariant(int(send(e, QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos)) + 1);
}

QVariant Befehle::CaretLine() { return lineOf(false); }
QVariant Befehle::CaretColumn() { return columnOf(false); }
QVariant Befehle::AnchorLine() { return lineOf(true); }
QVariant Befehle::AnchorColumn() { return columnOf(true); }

long Befehle::positionOf(frmProgramming *d, const QVariant &line, const QVariant &column, bool *ok)
{
    long l = 0, c = 0;
    *ok = positive(line, &l) && positive(column, &c);
    if (!*ok)
        return 0;
    EditControl *e = d->txtText;
    // Past the last line is the last line; past a line's end is its end.
    l = std::min(l - 1, send(e, QsciScintillaBase::SCI_GETLINECOUNT) - 1);
    const long start = send(e, QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    const long end = send(e, QsciScintillaBase::SCI_GETLINEENDPOSITION, l);
    // A line never holds more characters than bytes, so a column beyond the byte length is past
    // the end without asking the control.
    if (c - 1 > end - start)
        return end;
    const long pos = send(e, QsciScintillaBase::SCI_POSITIONRELATIVE, start, c - 1);
    // POSITIONRELATIVE returns 0 when the count runs out of the document, which for a column above
    // 1 means past the end. The min keeps a count that crosses the line end on this line.
    return pos == 0 && c > 1 ? end : std::min(pos, end);
}

void Befehle::SetSelection(const QVariant &anchorLine, const QVariant &anchorColumn, const QVariant &caretLine,
                           const QVariant &caretColumn)
{
    frmProgramming *d = document();
    if (!d)
        return;
    bool ok = false;
    const long anchor = positionOf(d, anchorLine, anchorColumn, &ok);
    if (!ok)
        return;
    const long caret = positionOf(d, caretLine, caretColumn, &ok);
    // The anchor is validated first, so a bad anchor raises one error and the caret arguments are
    // never examined. SCI_SETSELECTION takes the caret first and the anchor second.
    if (ok) // without scrolling: the host scrolls once when the run ends
        send(d->txtText, QsciScintillaBase::SCI_SETSELECTION, caret, anchor);
}

void Befehle::SetCaret(const QVariant &line, const QVariant &column) { SetSelection(line, column, line, column); }

void Befehle::SetCaretLine(const QVariant &line)
{
    // The current column is kept, then clamped to the new line's length. Without a document,
    // CaretColumn has already raised the error and returns an empty value.
    const QVariant column = CaretColumn();
    if (column.isValid())
        SetCaret(line, column);
}

void Befehle::SetCaretColumn(const QVariant &column)
{
    const QVariant line = CaretLine();
    if (line.isValid())
        SetCaret(line, column);
}

void Befehle::repeat(int message, const QVariant &count)
{
    frmProgramming *d = document();
    long n = 0;
    // Counts start at 0 here, so a count of 0 is accepted and does nothing.
    if (!d || !positive(count, &n, 0))
        return;
    for (long i = 0; i < n; ++i)
        send(d->txtText, unsigned(message));
}

void Befehle::MoveCaret(const QString &unit, const QVariant &count, const QVariant &extend)
{
    const int message = MacroKeys::MoveMessage(unit, extend.toBool());
    if (!message) {
        // The unknown-name error is raised only while the run is alive; otherwise alive() itself
        // has raised the stop error.
        if (alive())
            vbs::Engine::raiseError(kBadArgument, QStringLiteral("Unknown caret move \"%1\"").arg(unit));
        return;
    }
    repeat(message, count);
}

void Befehle::EditKey(const QString &name, const QVariant &count)
{
    const int message = MacroKeys::KeyMessage(name);
    if (!message) {
        if (alive())
            vbs::Engine::raiseError(kBadArgument, QStringLiteral("Unknown editing key \"%1\"").arg(name));
        return;
    }
    repeat(message, count);
}
