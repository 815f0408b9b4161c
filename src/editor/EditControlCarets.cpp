// Several carets and selections: the component types, deletes and moves on every caret; this
// file adds carets above and below, occurrences, Escape back to one caret, and paste that hands
// each caret its own line of the clipboard.
#include "EditControl.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>

void EditControl::setupCarets()
{
    // The options here hold for the whole control, so this runs once, before any of the
    // multi-caret methods below rely on several selections existing.
    SendScintilla(SCI_SETMULTIPLESELECTION, 1L);        // Ctrl+click adds a caret
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1L); // typing goes to every caret
    // SC_MULTIPASTE_EACH makes an ordinary paste go into every selection; pasteLinePerCaret takes
    // over only when the clipboard has exactly one line per caret.
    SendScintilla(SCI_SETMULTIPASTE, long(SC_MULTIPASTE_EACH));
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, long(SCMOD_ALT)); // Alt+drag: a column
    SendScintilla(SCI_SETADDITIONALCARETSVISIBLE, 1L);
    SendScintilla(SCI_SETADDITIONALCARETSBLINK, 1L);
}

int EditControl::SelectionCount() const
{
    return int(const_cast<EditControl *>(this)->SendScintilla(SCI_GETSELECTIONS));
}

// Adds one caret a visual line above or below the top-most or bottom-most caret, keeping the
// column; repeated calls grow the column of carets one line at a time.
void EditControl::AddCaret(bool below)
{
    const int count = SelectionCount();
    long extreme = SendScintilla(SCI_GETSELECTIONNCARET, 0UL);
    // Start with selection 0 and keep the largest caret position when going below and the smallest
    // when going up, so the new caret lands past the outermost one rather than next to the main
    // caret.
    for (int i = 1; i < count; ++i) {
        const long c = SendScintilla(SCI_GETSELECTIONNCARET, i);
        extreme = below ? std::max(extreme, c) : std::min(extreme, c);
    }
    // Lines hidden in a fold are passed over, as the arrow keys do.
    const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, SendScintilla(SCI_LINEFROMPOSITION, extreme));
    const long target = visible + (below ? 1 : -1);
    if (target < 0 || target >= SendScintilla(SCI_GETLINECOUNT)) return;
    const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, target);
    // With wrapped lines one document line spans several visual lines; when the next visual line
    // still belongs to the same document line, no caret is added.
    if (line == SendScintilla(SCI_LINEFROMPOSITION, extreme)) return;
    // GETCOLUMN counts tabs expanded, and FINDCOLUMN stops at the line end; a caret at column 12
    // above a 5-character line therefore lands at that line's end.
    const long pos = SendScintilla(SCI_FINDCOLUMN, line, SendScintilla(SCI_GETCOLUMN, extreme));
    SendScintilla(SCI_ADDSELECTION, pos, pos);
    SendScintilla(SCI_SCROLLCARET);
}

// An empty selection takes the word at the caret; a selection that is a whole word looks for
// that whole word, with its case.
static void prepareOccurrenceSearch(EditControl *c)
{
    using B = QsciScintillaBase;
    // ADDNEXT and ADDEACH search the target range; setting it to the whole document lets the
    // search run past the caret and wrap to the top.
    c->SendScintilla(B::SCI_TARGETWHOLEDOCUMENT);
    if (c->SendScintilla(B::SCI_GETSELECTIONEMPTY)) {
        // On an empty selection ADDNEXT first selects the word around the caret, so matches are
        // whole words with their case.
        c->SendScintilla(B::SCI_SETSEARCHFLAGS, long(B::SCFIND_MATCHCASE | B::SCFIND_WHOLEWORD));
        c->SendScintilla(B::SCI_MULTIPLESELECTADDNEXT);
        return;
    }
    const long main = c->SendScintilla(B::SCI_GETMAINSELECTION);
    const long from = c->SendScintilla(B::SCI_GETSELECTIONNSTART, main);
    const long to = c->SendScintilla(B::SCI_GETSELECTIONNEND, main);
    // The selection counts as a word only when both word ends line up with it: "foo" selected in
    // "foo bar" searches whole words, while "oo" inside "foo" matches inside other words too.
    const bool word = c->SendScintilla(B::SCI_WORDSTARTPOSITION, to, 1L) == from
                      && c->SendScintilla(B::SCI_WORDENDPOSITION, from, 1L) == to;
    c->SendScintilla(B::SCI_SETSEARCHFLAGS, long(B::SCFIND_MATCHCASE | (word ? B::SCFIND_WHOLEWORD : 0)));
}

void EditControl::SelectNextOccurrence()
{
    // Read before prepareOccurrenceSearch, which may already have selected the word at the caret;
    // that first press then only selects the word, and each later press adds the next match.
    const bool empty = SendScintilla(SCI_GETSELECTIONEMPTY);
    prepareOccurrenceSearch(this);
    if (!empty) SendScintilla(SCI_MULTIPLESELECTADDNEXT);
    // The main selection is the one just added, so the view follows the newest occurrence.
    const long main = SendScintilla(SCI_GETSELECTIONNCARET, SendScintilla(SCI_GETMAINSELECTION));
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, SendScintilla(SCI_LINEFROMPOSITION, main));
    SendScintilla(SCI_SCROLLCARET);
}

void EditControl::SelectAllOccurrences()
{
    prepareOccurrenceSearch(this);
    // Still empty after preparing means ADDNEXT found no word at the caret, so there is nothing to
    // search for.
    if (SendScintilla(SCI_GETSELECTIONEMPTY)) return; // no word at the caret
    SendScintilla(SCI_MULTIPLESELECTADDEACH);
}

void EditControl::SingleCaret()
{
    // Only the main selection survives; passing its caret and anchor in that order keeps the
    // direction it was made in.
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    const long caret = SendScintilla(SCI_GETSELECTIONNCARET, main);
    const long anchor = SendScintilla(SCI_GETSELECTIONNANCHOR, main);
    SendScintilla(SCI_SETSELECTION, caret, anchor);
}

// Returns false, leaving the caller to paste normally, when there is one caret or the clipboard
// line count differs from the caret count; true once each caret has had its line.
bool EditControl::pasteLinePerCaret()
{
    const int count = SelectionCount();
    if (count < 2) return false;
    QString clip = QApplication::clipboard()->text();
    // One trailing line end is dropped, so "a\nb\n" copied from two lines still splits into two
    // lines for two carets.
    if (clip.endsWith(QLatin1Char('\n')) || clip.endsWith(QLatin1Char('\r'))) clip.chop(clip.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    const QStringList lines = clip.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.size() != count) return false;
    std::vector<std::pair<long, long>> ranges;
    for (int i = 0; i < count; ++i)
        ranges.emplace_back(SendScintilla(SCI_GETSELECTIONNSTART, i), SendScintilla(SCI_GETSELECTIONNEND, i));
    // Sorted by start, so clipboard line i goes to the i-th selection from the top, whatever order
    // the carets were added in.
    std::sort(ranges.begin(), ranges.end());
    std::vector<long> carets(static_cast<size_t>(count), 0L);
    SendScintilla(SCI_BEGINUNDOACTION);
    // From the last selection up, so that the earlier positions stay where they are.
    long shift = 0;
    for (int i = count - 1; i >= 0; --i) {
        const QByteArray utf8 = lines[i].toUtf8();
        replaceRange(ranges[size_t(i)].first, ranges[size_t(i)].second, utf8);
        // Each caret goes just after its inserted text; positions are still those from before any
        // earlier selection was replaced.
        carets[size_t(i)] = ranges[size_t(i)].first + utf8.size();
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // Each caret is moved by the net growth of all selections above it. For example, selections
    // [2,4) and [10,10) pasted with "abc" and "d" first give carets 5 and 11; the first adds
    // 3-2=1, so the second ends at 12.
    for (int i = 0; i < count; ++i) {
        carets[size_t(i)] += shift;
        shift += long(lines[i].toUtf8().size()) - (ranges[size_t(i)].second - ranges[size_t(i)].first);
    }
    // SETSELECTION drops all other selections, then ADDSELECTION rebuilds one empty selection per
    // caret.
    SendScintilla(SCI_SETSELECTION, carets[0], carets[0]);
    for (int i = 1; i < count; ++i) SendScintilla(SCI_ADDSELECTION, carets[size_t(i)], carets[size_t(i)]);
    return true;
}

// Deletes every line that holds a caret, as one undo step; returns false with fewer than two
// carets so the single-caret line delete runs instead.
bool EditControl::deleteCaretLines()
{
    const int count = SelectionCount();
    if (count < 2) return false;
    std::vector<int> lines;
    for (int i = 0; i < count; ++i) lines.push_back(textLineOf(SendScintilla(SCI_GETSELECTIONNCARET, i)));
    std::sort(lines.begin(), lines.end());
    // Two carets on the same line delete that line once, not it and the line below.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    SendScintilla(SCI_BEGINUNDOACTION);
    // Bottom-up, so the start of each line still to be deleted is not moved by the deletions below
    // it.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // The last line has no line end after it, so it is cut to the document's end.
        const long to = *it + 1 < LineCount() ? textLineStart(*it + 1) : docLength();
        replaceRange(textLineStart(*it), to, QByteArray());
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

bool EditControl::addCaretAtClick(QMouseEvent *e)
{
    // Only these four modifiers count, so keypad or other flags do not stop a plain Ctrl+click
    // from being seen.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (e->button() != Qt::LeftButton || mods != Qt::ControlModifier) return false;
    const QPoint p = e->position().toPoint();
    long margins = 0;
    // The margins lie side by side at the left edge, so their widths summed give the x where the
    // text starts.
    for (int m = 0; m < 5; ++m) margins += SendScintilla(SCI_GETMARGINWIDTHN, m);
    if (p.x() < margins) return false; // the margins' own Ctrl+click (folding)
    const long pos = SendScintilla(SCI_POSITIONFROMPOINT, p.x(), p.y());
    SendScintilla(SCI_ADDSELECTION, pos, pos);
    // The click is accepted here and does not go through the normal mouse handling, so focus is
    // taken explicitly.
    setFocus(Qt::MouseFocusReason);
    e->accept();
    return true;
}

// Returns true when the key was used for several carets; with one caret every key is left to the
// normal handling.
bool EditControl::caretKey(QKeyEvent *e)
{
    if (SelectionCount() < 2) return false;
    // Escape with no modifier but the keypad collapses to one caret, except while an
    // autocompletion list is shown, so the first Escape closes the list.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier) && !SendScintilla(SCI_AUTOCACTIVE)) {
        SingleCaret();
        return true;
    }
    // When the clipboard does not fit the carets this returns false and the normal paste handling
    // runs.
    if (e->matches(QKeySequence::Paste)) return pasteLinePerCaret();
    return false;
}
