// Lines, columns and offsets of the text where the control shows long lines in pieces: the
// control's lines are display pieces, the program's lines are the text's own.
#include "EditControl.h"

#include <QMimeData>
#include <QTimer>
#include <utility>

namespace {
// UTF-16 units of UTF-8 bytes.
int utf16Units(const char *p, long n)
{
    int units = 0;
    for (long i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}
}

int EditControl::docLineOf(long pos) const
{
    return int(const_cast<EditControl *>(this)->SendScintilla(SCI_LINEFROMPOSITION, pos));
}

int EditControl::textLineOf(long pos) const
{
    return docLineOf(pos) - int(m_breaks.before(pos));
}

int EditControl::firstPieceOf(int textLine) const
{
    if (m_breaks.empty()) return textLine;
    // Break i ends the control's line L(i); the text line that line belongs to is L(i) - i,
    // a sequence that never falls. Text line R starts after the breaks of the lines before it.
    const auto &b = m_breaks.positions();
    size_t lo = 0, hi = b.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (docLineOf(long(b[mid])) - long(mid) < textLine) lo = mid + 1;
        else hi = mid;
    }
    return textLine + int(lo);
}

int EditControl::lastPieceOf(int textLine) const
{
    if (m_breaks.empty()) return textLine;
    const auto &b = m_breaks.positions();
    size_t lo = 0, hi = b.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (docLineOf(long(b[mid])) - long(mid) <= textLine) lo = mid + 1;
        else hi = mid;
    }
    return textLine + int(lo);
}

int EditControl::pieceColumnOf(long pos) const
{
    auto *self = const_cast<EditControl *>(this);
    const long start = lineStart(docLineOf(pos));
    const char *p = reinterpret_cast<const char *>(self->SendScintilla(SCI_GETRANGEPOINTER, start, pos - start));
    return utf16Units(p, pos - start);
}

int EditControl::columnOf(long pos) const
{
    if (m_breaks.empty()) return pieceColumnOf(pos);
    const int first = firstPieceOf(textLineOf(pos));
    const int piece = docLineOf(pos);
    if (piece == first) return pieceColumnOf(pos);
    const long start = lineStart(first);
    return int(docCharIndexOf(pos) - docCharIndexOf(start) - (m_breaks.before(pos) - m_breaks.before(start)));
}

long EditControl::piecePositionOf(int docLine, int column, int *virtualSpace) const
{
    auto *self = const_cast<EditControl *>(this);
    const long start = lineStart(docLine);
    const long end = lineEndPos(docLine);
    const char *p = reinterpret_cast<const char *>(self->SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    long i = 0;
    int units = 0;
    column = qMax(0, column);
    while (i < end - start && units < column) {
        const auto c = static_cast<unsigned char>(p[i]);
        units += c >= 0xF0 ? 2 : 1;
        ++i;
        while (i < end - start && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80) ++i;
    }
    if (virtualSpace) *virtualSpace = column - units > 0 ? column - units : 0;
    return start + i;
}

long EditControl::positionOf(int line, int column, int *virtualSpace) const
{
    line = qBound(0, line, LineCount() - 1);
    const int first = firstPieceOf(line);
    const int last = lastPieceOf(line);
    if (first == last) return piecePositionOf(first, column, virtualSpace);
    // The piece the column falls in: columns before piece d are its start's offset from the
    // line's start less the breaks in between.
    const long base = docCharIndexOf(lineStart(first));
    auto unitsBefore = [&](int d) { return docCharIndexOf(lineStart(d)) - base - (d - first); };
    int lo = first, hi = last;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (unitsBefore(mid) <= column) lo = mid;
        else hi = mid - 1;
    }
    const long pos = piecePositionOf(lo, int(column - unitsBefore(lo)), virtualSpace);
    if (virtualSpace && lo != last) *virtualSpace = 0;
    return pos;
}

long EditControl::docCharIndexOf(long pos) const
{
    auto *self = const_cast<EditControl *>(this);
    if (!m_charIndexAllocated) {
        self->SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
        self->m_charIndexAllocated = true;
    }
    return self->SendScintilla(SCI_INDEXPOSITIONFROMLINE, docLineOf(pos), SC_LINECHARACTERINDEX_UTF16) + pieceColumnOf(pos);
}

long EditControl::docPositionOfCharIndex(long index) const
{
    auto *self = const_cast<EditControl *>(this);
    docCharIndexOf(0);
    index = qMax(0L, index);
    const int line = int(self->SendScintilla(SCI_LINEFROMINDEXPOSITION, index, SC_LINECHARACTERINDEX_UTF16));
    const long lineIndex = self->SendScintilla(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    // Offsets inside a line break count as characters of it.
    const long pos = piecePositionOf(line, int(index - lineIndex), nullptr);
    const int extra = int(index - lineIndex) - pieceColumnOf(pos);
    const long next = line + 1 < int(self->SendScintilla(SCI_GETLINECOUNT)) ? lineStart(line + 1) : docLength();
    return qMin(pos + qMax(0, extra), next);
}

long EditControl::charIndexOf(long pos) const
{
    return docCharIndexOf(pos) - long(m_breaks.before(pos));
}

long EditControl::positionOfCharIndex(long index, bool afterBreaks) const
{
    if (m_breaks.empty()) return docPositionOfCharIndex(index);
    // Break i stands at offset docCharIndexOf(b[i]) - i of the text, a sequence that never falls.
    const auto &b = m_breaks.positions();
    index = qMax(0L, index);
    size_t lo = 0, hi = b.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const long t = docCharIndexOf(long(b[mid])) - long(mid);
        if (t < index || (afterBreaks && t == index)) lo = mid + 1;
        else hi = mid;
    }
    return docPositionOfCharIndex(index + long(lo));
}

QByteArray EditControl::textRange(long from, long to) const
{
    if (m_breaks.empty()) return range(from, to);
    if (to <= from) return QByteArray();
    auto *self = const_cast<EditControl *>(this);
    const char *p = reinterpret_cast<const char *>(self->SendScintilla(SCI_GETRANGEPOINTER, from, to - from));
    return m_breaks.strip(p, from, to);
}

// ---- changes -------------------------------------------------------------------------------

void EditControl::onModified(int position, int type, const char *text, int length)
{
    if (m_loading) return;
    if (type & SC_MOD_INSERTCHECK) {
        checkInsertion(position, text, length);
        return;
    }
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
    const auto source = type & SC_PERFORMED_UNDO   ? DisplayBreaks::Source::Undo
                        : type & SC_PERFORMED_REDO ? DisplayBreaks::Source::Redo
                                                   : DisplayBreaks::Source::User;
    if (type & SC_MOD_BEFOREINSERT) m_breaks.beforeInsert(position, length, text, source);
    else m_breaks.beforeDelete(position, length, source);
    if (m_changePending) return;
    m_changePending = true;
    m_changeTimer.start();
}

void EditControl::checkInsertion(int position, const char *text, int length)
{
    // Text that would make a line too long to lay out quickly is cut for display as it comes
    // in; where the document is already cut, its pieces stay short.
    const QByteArray incoming = std::exchange(m_incoming, QByteArray());
    const int line = docLineOf(position);
    const long runBefore = position - lineStart(line);
    const long runAfter = lineEndPos(line) - position;
    const qint64 limit = m_breaks.empty() ? kLongLine : 2 * kDisplayPiece;
    if (runBefore + length + runAfter <= limit) return;
    // The widget passes no text with this notification: long text comes through the calls
    // that note it first (typing never makes a line that long at once).
    if (!text) {
        if (incoming.size() != length) return;
        text = incoming.constData();
    }
    std::vector<int64_t> offsets;
    const QByteArray broken = DisplayBreaks::withBreaks(text, length, runBefore, runAfter, limit, kDisplayPiece, &offsets);
    if (broken.isEmpty()) return;
    SendScintilla(SCI_CHANGEINSERTION, broken.size(), broken.constData());
    m_breaks.expectInsertion(position, broken.size(), std::move(offsets));
}

// ---- display -------------------------------------------------------------------------------

void EditControl::updateLineNumberMargin()
{
    // The control numbers its own lines; where they are pieces, the margin shows the text's
    // line numbers instead, set for the lines in view.
    const bool text = m_lineNumbers && !m_breaks.empty();
    if (text != m_marginText) {
        m_marginText = text;
        SendScintilla(SCI_SETMARGINTYPEN, 0, text ? SC_MARGIN_RTEXT : SC_MARGIN_NUMBER);
        if (!text) SendScintilla(SCI_MARGINTEXTCLEARALL);
    }
    if (text) refreshMarginNumbers();
}

void EditControl::refreshMarginNumbers()
{
    if (!m_marginText) return;
    const int lines = int(SendScintilla(SCI_GETLINECOUNT));
    const int first = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const int shown = int(SendScintilla(SCI_LINESONSCREEN));
    const int from = qMax(0, first - 2), to = qMin(lines - 1, first + 2 * shown + 10);
    bool changed = false;
    for (int d = from; d <= to; ++d) {
        const long start = lineStart(d);
        // A piece that continues a line carries no number.
        const bool continues = d > 0 && m_breaks.isBreak(start - 1);
        const QByteArray number = continues ? QByteArray() : QByteArray::number(d - m_breaks.before(start) + 1);
        // Only changes: each one makes the control repaint.
        const int length = int(SendScintilla(SCI_MARGINGETTEXT, d, static_cast<char *>(nullptr)));
        QByteArray shown(length + 1, '\0');
        if (length > 0) SendScintilla(SCI_MARGINGETTEXT, d, shown.data());
        shown.truncate(length);
        if (shown == number) continue;
        SendScintilla(SCI_MARGINSETTEXT, d, number.constData());
        SendScintilla(SCI_MARGINSETSTYLE, d, long(STYLE_LINENUMBER));
        changed = true;
    }
    // Called while the control paints (its update notification), where it does not redraw
    // the margin for the texts just set: the old numbers would stay on the screen, pieces of
    // them after undo moves the lines. The margin is painted again once this paint is done.
    if (changed)
        QTimer::singleShot(0, viewport(), qOverload<>(&QWidget::update));
}

void EditControl::resizeEvent(QResizeEvent *e)
{
    QsciScintilla::resizeEvent(e);
    refreshMarginNumbers();
}

QByteArray EditControl::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    if (rectangular || text.size() <= kDisplayPiece) return text;
    // The widget turns the line ends into the document's before it inserts: done here first
    // (the same way), so the insert check knows the text that comes.
    auto *self = const_cast<EditControl *>(this);
    if (self->SendScintilla(SCI_GETPASTECONVERTENDINGS)) {
        const QByteArray eol = LineEndingBytes(m_lineEnding == LineEnding::CrLf ? LineEnding::CrLf
                                               : m_lineEnding == LineEnding::Cr ? LineEnding::Cr
                                                                                : LineEnding::Lf);
        text.replace("\r\n", "\n").replace('\r', '\n');
        if (eol != "\n") text.replace("\n", eol);
    }
    m_incoming = text;
    return text;
}

QMimeData *EditControl::toMimeData(const QByteArray &text, bool rectangular) const
{
    auto *self = const_cast<EditControl *>(this);
    const long a = self->SendScintilla(SCI_GETSELECTIONSTART), b = self->SendScintilla(SCI_GETSELECTIONEND);
    if (!m_breaks.empty() && !rectangular && text.size() == b - a && m_breaks.before(b) > m_breaks.before(a))
        return QsciScintilla::toMimeData(textRange(a, b), rectangular);
    return QsciScintilla::toMimeData(text, rectangular);
}

bool EditControl::keyAtBreaks(int key, bool shift)
{
    if (m_breaks.empty()) return false;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const bool empty = caret == anchor;
    long to = -1;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The control would indent every piece of a selection, in the middle of the line.
        if (SendScintilla(SCI_SELECTIONISRECTANGLE) || docLineOf(caret) == docLineOf(anchor)) return false;
        if (textLineOf(caret) != textLineOf(anchor)) indentLines(key == Qt::Key_Tab && !shift ? +1 : -1);
        else if (key == Qt::Key_Tab && !shift) SetSelText(m_expandTabs ? QString(indentStep(), QLatin1Char(' ')) : QStringLiteral("\t"));
        return true;
    case Qt::Key_Left:
        if ((empty || shift) && caret > 0 && m_breaks.isBreak(caret - 1)) to = caret - 1;
        break;
    case Qt::Key_Backspace:
        if (empty && caret > 0 && m_breaks.isBreak(caret - 1)) to = caret - 1;
        break;
    case Qt::Key_Right:
        if ((empty || shift) && m_breaks.isBreak(caret)) to = caret + 1;
        break;
    case Qt::Key_Delete:
        if (empty && m_breaks.isBreak(caret)) to = caret + 1;
        break;
    default: return false;
    }
    if (to < 0) return false;
    if (shift) SendScintilla(SCI_SETSELECTION, to, anchor);
    else SendScintilla(SCI_SETEMPTYSELECTION, to);
    return false; // the key itself acts from there
}

void EditControl::changeCaseKeepingBreaks(bool upper)
{
    // Piece by piece, so the breaks in the selection stay where they are and stay breaks.
    const long a = SendScintilla(SCI_GETSELECTIONSTART), b = SendScintilla(SCI_GETSELECTIONEND);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    std::vector<std::pair<long, long>> parts;
    long cur = a;
    for (int64_t br : m_breaks.positions()) {
        if (br < a) continue;
        if (br >= b) break;
        parts.emplace_back(cur, long(br));
        cur = long(br) + 1;
    }
    parts.emplace_back(cur, b);
    long shift = 0;
    SendScintilla(SCI_BEGINUNDOACTION);
    for (auto [from, to] : parts) {
        from += shift;
        to += shift;
        const QString piece = QString::fromUtf8(range(from, to));
        const QByteArray changed = (upper ? piece.toUpper() : piece.toLower()).toUtf8();
        if (changed == range(from, to)) continue;
        replaceRange(from, to, changed);
        shift += long(changed.size()) - (to - from);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    const long end = b + shift;
    SendScintilla(SCI_SETSEL, caret == a ? end : a, caret == a ? a : end);
}
