/*
 * Runs the control's search commands: plain searches go to the control, regular expressions run
 * here with RegexSearch on a copy of the whole text. RunSearchCommand compiles the pattern, picks
 * find, replaceAll or bookmarkAll by command number and checks the time limit afterwards. Each
 * helper works on positions in that copy and then sets the selection, the replacement or the
 * bookmarks on the control.
 */
#include "ControlSearch.h"

#include "EditControl.h"
#include "Prompts.h"
#include "RegexSearch.h"
#include "ResStrings.h"

namespace {
// Shows interface string 431 with the reason filled in, as an exclamation box.
void say(QWidget *parent, const QString &reason)
{
    Prompts::instance().message(parent, ResStringFormat(431, reason), MsgStyle::Exclamation,
                                QStringLiteral("Scrivolant"));
}

// Positions are cast to int; the caret's line is made visible and scrolled to.
void selectMatch(EditControl *c, qsizetype start, qsizetype length)
{
    c->SetSelStart(int(start));
    c->SetSelLength(int(length));
    const long caret = c->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    c->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY,
                     c->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    c->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

// Find next or previous with wrap-around, as the control does it: an empty selection where
// nothing was found.
void find(EditControl *c, RegexSearch &re, const QString &text, bool backwards)
{
    // Forward searches start at the selection's end and backward ones at its start, so the match
    // selected last time is skipped. With 10..13 selected, the next search starts at 13.
    const qsizetype selStart = c->SelStart();
    const qsizetype selEnd = selStart + c->SelLength();
    RegexSearch::Match m;
    bool wrapped = false;
    if (!backwards) {
        m = re.next(text, selEnd, text.size());
        // An empty match where the caret stands would be found forever.
        if (m.found() && m.length == 0 && m.start == selEnd && selStart == selEnd)
            m = selEnd < text.size() ? re.next(text, selEnd + 1, text.size()) : RegexSearch::Match();
        if (!m.found()) {
            // Wrap: from the start of the text up to the old selection end; wrapped is set only
            // when this finds something.
            m = re.next(text, 0, selEnd);
            wrapped = m.found();
        }
    } else {
        m = re.previous(text, selStart, 0);
        if (!m.found()) {
            // Backward wrap: from the end of the text down to the selection start.
            m = re.previous(text, text.size(), selStart);
            wrapped = m.found();
        }
    }
    if (!m.found()) {
        // Not found: the selection collapses to its end.
        c->SetSelStart(int(selEnd));
        return;
    }
    selectMatch(c, m.start, m.length);
    if (wrapped)
        emit c->FindWrapped();
}

void replaceAll(EditControl *c, RegexSearch &re, const QString &text, bool inSelection)
{
    const qsizetype from = inSelection ? c->SelStart() : 0;
    const qsizetype to = inSelection ? from + c->SelLength() : text.size();
    const QList<RegexSearch::Match> matches = re.all(text, from, to);
    // Reset first, so no match or a time-out reports zero replacements.
    c->LastReplaceCount = 0;
    // After a time-out nothing is replaced, even when some matches came back.
    if (matches.isEmpty() || re.timedOut())
        return;
    c->LastReplaceCount = int(matches.size());
    // The stretch from the first to the last match, rebuilt once: one change, one undo step.
    const qsizetype spanStart = matches.first().start, spanEnd = matches.last().end();
    QString out;
    qsizetype cur = spanStart;
    for (const RegexSearch::Match &m : matches) {
        // With text "a1b22c", pattern "\d+" and replacement "#": matches at 1 and 3..5, span 1..5,
        // out = "#" + "b" + "#", and the text becomes "a#b#c".
        out += QStringView(text).sliced(cur, m.start - cur);
        out += RegexSearch::Substitute(c->ReplText, m);
        cur = m.end();
    }
    c->beginUndoAction();
    c->SetSelStart(int(spanStart));
    c->SetSelLength(int(spanEnd - spanStart));
    c->SetSelText(out);
    c->endUndoAction();
    // The selection is kept around the replaced stretch, its length changed by the growth or
    // shrink: selection 0..6 with a span of 4 replaced by 3 characters gives length 5.
    if (inSelection) {
        c->SetSelStart(int(from));
        c->SetSelLength(int(to - from + out.size() - (spanEnd - spanStart)));
    }
}

void bookmarkAll(EditControl *c, RegexSearch &re, const QString &text)
{
    const QList<RegexSearch::Match> matches = re.all(text, 0, text.size());
    if (matches.isEmpty())
        return;
    const int selStart = c->SelStart(), selLength = c->SelLength();
    // Matches come in order, so line and pos carry over and the text is scanned once in all.
    int line = 0;
    qsizetype pos = 0;
    for (const RegexSearch::Match &m : matches) {
        for (; pos < m.start; ++pos) // lines end in CR LF, LF or CR, as the control counts them
            if (text[pos] == u'\n' || (text[pos] == u'\r' && (pos + 1 >= text.size() || text[pos + 1] != u'\n')))
                ++line;
        // Command 204 runs with the caret at the line's start only on lines not yet bookmarked, so
        // several matches on one line count once.
        if (!c->HasBookmark(line)) {
            c->SetSel({line, 0, line, 0}, false);
            c->ExecuteCmd(204);
        }
    }
    // The user's selection comes back after the caret moved to each line.
    c->SetSelStart(selStart);
    c->SetSelLength(selLength);
}
} // namespace

bool RunSearchCommand(EditControl *c, int command, QWidget *parent, bool quiet)
{
    // Plain search: the command goes to the control unchanged and counts as success.
    if (!c->SearchRegExp) {
        c->ExecuteCmd(command);
        return true;
    }
    RegexSearch re(c->FindText, c->SearchCaseSensitive, c->SearchWholeWord);
    // Only an empty pattern returns true here; an invalid one is reported unless quiet, and both
    // find commands still collapse the selection to its end.
    if (c->FindText.isEmpty() || !re.isValid()) {
        if (!quiet && !c->FindText.isEmpty())
            say(parent, re.errorString());
        if (command == 174 || command == 176)
            c->SetSelStart(c->SelStart() + c->SelLength());
        return c->FindText.isEmpty();
    }
    const QString text = c->Text();
    switch (command) {
    case 174:
    case 176: find(c, re, text, command == 174); break;
    case 177: bookmarkAll(c, re, text); break;
    case 171:
    case 172: replaceAll(c, re, text, command == 172); break;
    // Other command numbers go to the control even in regular-expression mode.
    default: c->ExecuteCmd(command); break;
    }
    if (re.timedOut()) {
        if (!quiet)
            say(parent, QStringLiteral("the search took too long and was stopped"));
        return false;
    }
    return true;
}
