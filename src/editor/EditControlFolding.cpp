// Folding: levels from the language's rules as lines are styled, the fold margin, and the fold
// commands. The component hides and shows the lines; this file only feeds it levels.
#include "EditControl.h"

#include <QScrollBar>
#include <algorithm>

namespace {
constexpr int kFoldMargin = 2;

// The control's lines for the fold rules. Styles come from the buffer just lexed; positions,
// states and the text of the lexed lines are looked up once per line, since folding the whole
// of a big text asks for millions of them.
class ControlLines : public FoldSource
{
    using B = QsciScintillaBase;

public:
    ControlLines(EditControl *c, const unsigned char *styles, long from, long to, int first = 0, int last = -1)
        : m_c(c), m_styles(styles), m_from(from), m_to(to), m_first(first - 1)
    {
        m_count = int(c->SendScintilla(B::SCI_GETLINECOUNT));
        if (styles && to > from) m_text = reinterpret_cast<const char *>(c->SendScintilla(B::SCI_GETRANGEPOINTER, from, to - from));
        const size_t span = last >= first ? size_t(last - first + 4) : 0;
        m_starts.assign(span, -1);
        m_states.assign(span, -1);
    }
    int lineCount() const override { return m_count; }
    std::string_view line(int n) const override
    {
        const long a = start(n);
        long b = n + 1 < m_count ? start(n + 1) : long(m_c->SendScintilla(B::SCI_GETLENGTH));
        const char *p = m_text && a >= m_from && b <= m_to ? m_text + (a - m_from) : nullptr;
        if (!p) {
            b = m_c->SendScintilla(B::SCI_GETLINEENDPOSITION, n);
            if (b <= a) return {};
            p = reinterpret_cast<const char *>(m_c->SendScintilla(B::SCI_GETRANGEPOINTER, a, b - a));
            return std::string_view(p, size_t(b - a));
        }
        while (b > a && (p[b - a - 1] == '\n' || p[b - a - 1] == '\r')) --b;
        return std::string_view(p, size_t(b - a));
    }
    const unsigned char *styles(int n) const override
    {
        const long a = start(n);
        return m_styles && a >= m_from && a < m_to ? m_styles + (a - m_from) : nullptr;
    }
    int startState(int n) const override
    {
        if (n <= 0) return 0;
        return int(cached(m_states, n, [&] { return long(m_c->SendScintilla(B::SCI_GETLINESTATE, n - 1)); }));
    }
    int level(int n) const override
    {
        return n == m_lastSet ? m_lastLevel : int(m_c->SendScintilla(B::SCI_GETFOLDLEVEL, n));
    }
    void setLevel(int n, int level) override
    {
        m_c->SendScintilla(B::SCI_SETFOLDLEVEL, n, long(level));
        m_lastSet = n;
        m_lastLevel = level;
    }

private:
    long start(int n) const
    {
        return cached(m_starts, n, [&] { return long(m_c->SendScintilla(B::SCI_POSITIONFROMLINE, n)); });
    }
    template <typename F>
    long cached(std::vector<long> &cache, int n, F get) const
    {
        const size_t k = size_t(n - m_first);
        if (n < m_first || k >= cache.size()) return get();
        if (cache[k] < 0) cache[k] = get();
        return cache[k];
    }
    EditControl *m_c;
    const unsigned char *m_styles;
    long m_from, m_to;
    int m_first;
    int m_count = 0;
    const char *m_text = nullptr;
    mutable std::vector<long> m_starts, m_states;
    int m_lastSet = -1, m_lastLevel = 0;
};

// Holds back repaints and the scroll bars' signals while many lines are hidden or shown: each
// call of the component asks for a repaint and sets the scroll bars (on a big text this about
// halves the time spent hiding lines). Afterwards one repaint, and the scroll position set again.
class ManyFoldChanges
{
public:
    explicit ManyFoldChanges(EditControl *c) : m_c(c)
    {
        c->setUpdatesEnabled(false);
        c->verticalScrollBar()->blockSignals(true);
        c->horizontalScrollBar()->blockSignals(true);
    }
    ~ManyFoldChanges()
    {
        m_c->verticalScrollBar()->blockSignals(false);
        m_c->horizontalScrollBar()->blockSignals(false);
        m_c->setUpdatesEnabled(true);
        using B = QsciScintillaBase;
        m_c->SendScintilla(B::SCI_SETFIRSTVISIBLELINE, m_c->SendScintilla(B::SCI_GETFIRSTVISIBLELINE));
        m_c->viewport()->update();
    }

private:
    EditControl *m_c;
};

// The header of the block that holds line n, or -1.
int parentOf(const std::vector<int> &levels, int n)
{
    const int number = FoldLevel::number(levels[size_t(n)]);
    for (int k = n - 1; k >= 0; --k)
        if ((levels[size_t(k)] & FoldLevel::kHeader) && FoldLevel::number(levels[size_t(k)]) < number) return k;
    return -1;
}

// A caret that folding hid goes to the first line of the outermost block that hides it (the
// levels of lines not yet styled are only in `levels`).
void caretOutOfFolds(EditControl *c, const std::vector<int> &levels)
{
    using B = QsciScintillaBase;
    const int caretLine = int(c->SendScintilla(B::SCI_LINEFROMPOSITION, c->SendScintilla(B::SCI_GETCURRENTPOS)));
    int line = caretLine;
    while (line >= 0 && line < int(levels.size()) && !c->SendScintilla(B::SCI_GETLINEVISIBLE, line)) line = parentOf(levels, line);
    if (line >= 0 && line != caretLine)
        c->SendScintilla(B::SCI_GOTOPOS, c->SendScintilla(B::SCI_GETLINEINDENTPOSITION, line));
}
}

void EditControl::applyFolding()
{
    const bool on = CanFold();
    SendScintilla(SCI_SETMARGINTYPEN, kFoldMargin, SC_MARGIN_SYMBOL);
    SendScintilla(SCI_SETMARGINMASKN, kFoldMargin, long(SC_MASK_FOLDERS));
    SendScintilla(SCI_SETMARGINSENSITIVEN, kFoldMargin, 1L);
    const long width = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, "99");
    SendScintilla(SCI_SETMARGINWIDTHN, kFoldMargin, on ? std::max(14L, width) : 0L);
    // The component folds on a click (Ctrl: with every block inside), shows lines a change
    // or a caret move needs, and unfolds a block whose first line stops opening it.
    SendScintilla(SCI_SETAUTOMATICFOLD, long(SC_AUTOMATICFOLD_SHOW | SC_AUTOMATICFOLD_CLICK | SC_AUTOMATICFOLD_CHANGE));
    SendScintilla(SCI_SETFOLDFLAGS, long(SC_FOLDFLAG_LINEAFTER_CONTRACTED));
    const struct { int marker, symbol; } box[] = {
        {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS}, {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
        {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE}, {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
        {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED}, {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
        {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER},
    };
    const long back = long(Color(ColorSlot::LineNumberBG));
    const long fore = long(Color(ColorSlot::LineNumber));
    for (const auto &b : box) {
        SendScintilla(SCI_MARKERDEFINE, b.marker, b.symbol);
        SendScintilla(SCI_MARKERSETFORE, b.marker, back);
        SendScintilla(SCI_MARKERSETBACK, b.marker, fore);
    }
    SendScintilla(SCI_SETFOLDMARGINCOLOUR, 1L, back);
    SendScintilla(SCI_SETFOLDMARGINHICOLOUR, 1L, back);
    // Folding switched off, or a language without folding: every line shows, no block stays
    // marked folded.
    if (!on && SendScintilla(SCI_CONTRACTEDFOLDNEXT, 0L) >= 0) expandAllFolds();
}

void EditControl::expandAllFolds()
{
    ManyFoldChanges many(this);
    // The component's own unfold-all styles the whole text first; only folded blocks change.
    SendScintilla(SCI_SHOWLINES, 0L, SendScintilla(SCI_GETLINECOUNT) - 1);
    for (long n = SendScintilla(SCI_CONTRACTEDFOLDNEXT, 0L); n >= 0; n = SendScintilla(SCI_CONTRACTEDFOLDNEXT, n + 1))
        SendScintilla(SCI_SETFOLDEXPANDED, n, 1L);
}

void EditControl::SetFolding(bool on)
{
    if (m_folding == on) return;
    m_folding = on;
    applyFolding();
    restyleAll();
}

int EditControl::foldLookBehind(int firstLine)
{
    return m_foldRules->lookBehind(ControlLines(this, nullptr, 0, 0), firstLine);
}

void EditControl::updateFoldLevels(int firstLine, int lastLine, long start)
{
    ControlLines lines(this, m_styleBuf.data(), start, start + long(m_styleBuf.size()), firstLine, lastLine);
    m_foldRules->compute(lines, firstLine, lastLine, m_tabSize);
}

void EditControl::FoldBlock(bool fold)
{
    if (!CanFold()) return;
    const int line = docLineOf(SendScintilla(SCI_GETCURRENTPOS));
    const bool header = SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG;
    const bool expanded = SendScintilla(SCI_GETFOLDEXPANDED, line);
    int target = header && (!fold || expanded) ? line : int(SendScintilla(SCI_GETFOLDPARENT, line));
    if (target < 0) return;
    SendScintilla(SCI_FOLDLINE, target, long(fold ? SC_FOLDACTION_CONTRACT : SC_FOLDACTION_EXPAND));
    if (fold && target != line) SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETLINEINDENTPOSITION, target));
}

std::vector<int> EditControl::allFoldLevels()
{
    const int count = int(SendScintilla(SCI_GETLINECOUNT));
    int first = docLineOf(SendScintilla(SCI_GETENDSTYLED));
    first = std::max(0, first - foldLookBehind(first));
    std::vector<int> levels(size_t(count), FoldLevel::kBase);
    for (int n = 0; n < first && n < count; ++n) levels[size_t(n)] = int(SendScintilla(SCI_GETFOLDLEVEL, n));
    if (first >= count) return levels;
    // The line above the first one is lexed again, to look back at it.
    const int from = std::max(0, first - 1);
    const int state = from > 0 ? int(SendScintilla(SCI_GETLINESTATE, from - 1)) : 0;
    const long start = lineStart(from);
    const long length = docLength() - start;
    const char *p = length > 0 ? reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, length)) : "";
    m_foldRules->levelsOf(std::string_view(p, size_t(std::max(0L, length))), state, first > 0 ? levels[size_t(first - 1)] : -1,
                          m_tabSize, [&](int k, int level) {
                              if (first + k < count) levels[size_t(first + k)] = level;
                          });
    // The component keeps only what it must: which lines head blocks, or headed them before, so
    // that it neither unfolds a folded block when styling reaches it nor keeps a stale header.
    // The other lines get theirs when they are styled; the component styles what it looks at
    // further down (a block's end) first. Each stored level costs a notification, and with
    // automatic folding a look at the block below: off meanwhile.
    const long automatic = SendScintilla(SCI_GETAUTOMATICFOLD);
    SendScintilla(SCI_SETAUTOMATICFOLD, 0L);
    for (int n = first; n < count; ++n) {
        const int level = levels[size_t(n)];
        if ((level & FoldLevel::kHeader) || (SendScintilla(SCI_GETFOLDLEVEL, n) & FoldLevel::kHeader))
            SendScintilla(SCI_SETFOLDLEVEL, n, long(level));
    }
    SendScintilla(SCI_SETAUTOMATICFOLD, automatic);
    return levels;
}

void EditControl::FoldAll(bool fold)
{
    if (fold) {
        FoldToLevel(1); // every block, the inner ones too
        return;
    }
    if (CanFold()) expandAllFolds();
}

void EditControl::FoldToLevel(int depth)
{
    if (!CanFold()) return;
    depth = std::max(1, depth);
    std::vector<int> levels;
    {
        ManyFoldChanges many(this);
        // Levels without styling the text (the component's fold-all styles all of it first).
        levels = allFoldLevels();
        const int count = int(levels.size());
        SendScintilla(SCI_SHOWLINES, 0L, long(count - 1));
        std::vector<int> open; // level numbers of the enclosing blocks
        for (int n = 0; n < count; ++n) {
            const int level = levels[size_t(n)];
            if (!(level & SC_FOLDLEVELHEADERFLAG)) continue;
            const int number = FoldLevel::number(level);
            while (!open.empty() && open.back() >= number) open.pop_back();
            open.push_back(number);
            // Shallower blocks open; deeper ones folded, so that unfolding the outer one shows
            // them folded.
            const bool folded = int(open.size()) >= depth;
            if (bool(SendScintilla(SCI_GETFOLDEXPANDED, n)) == folded) SendScintilla(SCI_SETFOLDEXPANDED, n, long(!folded));
            if (int(open.size()) != depth) continue;
            // One call per block at the depth, for all of its lines.
            const int last = LastChildOf(levels, n);
            if (last > n) SendScintilla(SCI_HIDELINES, n + 1, last);
        }
    }
    caretOutOfFolds(this, levels);
}

QList<int> EditControl::FoldedLines() const
{
    auto *self = const_cast<EditControl *>(this);
    QList<int> lines;
    for (long n = self->SendScintilla(SCI_CONTRACTEDFOLDNEXT, 0L); n >= 0;
         n = self->SendScintilla(SCI_CONTRACTEDFOLDNEXT, n + 1))
        if (self->SendScintilla(SCI_GETFOLDLEVEL, n) & SC_FOLDLEVELHEADERFLAG)
            lines << textLineOf(lineStart(int(n)));
    return lines;
}

void EditControl::SetFoldedLines(const QList<int> &lines)
{
    int last = -1;
    for (int line : lines)
        if (line < LineCount()) last = std::max(last, line);
    if (!CanFold() || last < 0) return;
    // Levels are known only for styled lines: style down to the last folded block's end.
    const int lastDoc = lastPieceOf(last);
    const long until = lastDoc + 1 < SendScintilla(SCI_GETLINECOUNT) ? lineStart(lastDoc + 1) : docLength();
    SendScintilla(SCI_COLOURISE, SendScintilla(SCI_GETENDSTYLED), until);
    for (int line : lines) {
        if (line < 0 || line >= LineCount()) continue;
        const int n = firstPieceOf(line);
        if (!(SendScintilla(SCI_GETFOLDLEVEL, n) & SC_FOLDLEVELHEADERFLAG)) continue;
        // The component styles the block's lines as it looks for its end.
        const int last = int(SendScintilla(SCI_GETLASTCHILD, n, -1L));
        if (last > n) {
            SendScintilla(SCI_SETFOLDEXPANDED, n, 0L);
            SendScintilla(SCI_HIDELINES, n + 1, last);
        }
    }
}

void EditControl::SelectFoldedBlocks()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const bool forward = caret >= anchor;
    const long end = std::max(caret, anchor);
    const int line = docLineOf(end);
    if (!(SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) || SendScintilla(SCI_GETFOLDEXPANDED, line))
        return;
    const int last = int(SendScintilla(SCI_GETLASTCHILD, line, -1L));
    if (last <= line) return;
    const long start = std::min(caret, anchor);
    const long blockEnd = lineEndPos(last);
    SendScintilla(SCI_SETSEL, forward ? start : blockEnd, forward ? blockEnd : start);
}

bool EditControl::deleteFoldedBlock()
{
    const int line = docLineOf(SendScintilla(SCI_GETCURRENTPOS));
    if (!(SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) || SendScintilla(SCI_GETFOLDEXPANDED, line))
        return false;
    const int last = int(SendScintilla(SCI_GETLASTCHILD, line, -1L));
    const long to = last + 1 < SendScintilla(SCI_GETLINECOUNT) ? lineStart(last + 1) : docLength();
    replaceRange(lineStart(line), to, QByteArray());
    return true;
}
