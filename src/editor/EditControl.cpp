#include "EditControl.h"

#include "FileHelpers.h"
#include "Forms.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "StartupTrace.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFile>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <cstring>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QThread>
#include <QToolTip>
#include <atomic>
#include <string>

// Scintilla's document loader (its ILoader interface): fills a new document without
// notifications, so big files load in one linear pass.
class SciLoader
{
public:
    virtual int Release() = 0;
    virtual int AddData(const char *data, ptrdiff_t length) = 0;
    virtual void *ConvertToDocument() = 0;
};

namespace {
constexpr int kBookmarkMarker = 1;
constexpr int kHighlightMarker = 2;
constexpr int kDividerMarker = 3;
constexpr int kFirstImageMarker = 8;
constexpr int kMaxImages = 16;
constexpr int kUserListId = 1;
// The piece a big file is read in: small enough that reading, checking and handing it to the
// document happen in the processor's cache.
constexpr qint64 kChunk = 256 << 10;

int shiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Default colours (0x00BBGGRR): dark text on white, the classic highlighting colours.
constexpr std::array<quint32, ColorSlot::Count> kDefaultColors = {
    0xFFFFFF, 0xF0F0F0, 0, 0,          // window, left margin, (2, 3 unused)
    0x000000, 0xFFFFFF,                // normal
    0x000000, 0xFFFFFF,                // number
    0xFF0000, 0xFFFFFF,                // keyword
    0x0000FF, 0xFFFFFF,                // operator
    0xFF0000, 0xFFFFFF,                // scope
    0x008000, 0xFFFFFF,                // comment
    0x800080, 0xFFFFFF,                // string
    0x000000, 0xFFFFFF,                // tag
    0x0000FF, 0xFFFFFF,                // tag entity
    0x000080, 0xFFFFFF,                // tag element
    0xFF0000, 0xFFFFFF,                // tag attribute
    0x808080, 0xF0F0F0,                // line numbers
    0, 0,                              // 28, 29 unused
    0xFFF8F0,                          // highlighted line
};

// Slot -> (style, is background); style -1 for slots handled elsewhere.
struct SlotTarget { int style; bool background; };
SlotTarget slotTarget(int slot)
{
    if (slot >= 4 && slot <= 25) {
        static const int styles[] = {TokenStyle::Normal, TokenStyle::Number, TokenStyle::Keyword, TokenStyle::Operator,
                                     TokenStyle::Scope, TokenStyle::Comment, TokenStyle::String, TokenStyle::Tag,
                                     TokenStyle::TagEntity, TokenStyle::TagElement, TokenStyle::TagAttribute};
        return {styles[(slot - 4) / 2], (slot % 2) == 1};
    }
    return {-1, false};
}
// Which fg/bg slots a token style reads.
int fgSlotOf(int style)
{
    for (int s = 4; s <= 24; s += 2)
        if (slotTarget(s).style == style) return s;
    return ColorSlot::NormalText;
}
}

int VirtualKeyCode(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Plus: case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

// QScintilla's accessibility object counts the characters from the start of the text on every
// caret move and edit: a second per keystroke at the end of a 100 MB file. Unless assistive
// technology is running, the control gets a plain accessible object instead.
static QAccessibleInterface *plainAccessible(const QString &, QObject *object)
{
    if (QAccessible::isActive()) return nullptr;
    if (auto *w = qobject_cast<EditControl *>(object)) return new QAccessibleWidget(w, QAccessible::EditableText);
    return nullptr;
}

EditControl::EditControl(QWidget *parent) : QsciScintilla(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(plainAccessible), true);
    Q_UNUSED(factoryInstalled);
    m_colors = kDefaultColors;
    m_fontName = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    applyDocumentSettings();
    // Changes are seen through the "before" notifications only: the widget's own handling of
    // the insert/delete notifications counts characters from the start of the text on every
    // edit, which makes typing at the end of a 100 MB file take a second. Styling raises none.
    // The insert check lets a line too long to lay out quickly be cut for display as it comes.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_INSERTCHECK);
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(0);
    connect(&m_changeTimer, &QTimer::timeout, this, &EditControl::flushChange);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    setupCarets();
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    SendScintilla(SCI_AUTOCSETSEPARATOR, '\n');
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, 0x1E);
    SendScintilla(SCI_AUTOCSETORDER, SC_ORDER_CUSTOM);
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1);
    // Margin 0: line numbers; margin 1: bookmarks and pictures.
    SendScintilla(SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
    SendScintilla(SCI_SETMARGINMASKN, 0, 0L);
    SendScintilla(SCI_SETMARGINTYPEN, 1, SC_MARGIN_COLOUR);
    long mask = 1L << kBookmarkMarker;
    for (int i = 0; i < kMaxImages; ++i) mask |= 1L << (kFirstImageMarker + i);
    SendScintilla(SCI_SETMARGINMASKN, 1, mask);
    SendScintilla(SCI_SETMARGINSENSITIVEN, 1, 1L);
    for (int m = 2; m < 5; ++m) SendScintilla(SCI_SETMARGINWIDTHN, m, 0L);
    SendScintilla(SCI_MARKERDEFINE, kBookmarkMarker, SC_MARK_BOOKMARK);
    SendScintilla(SCI_MARKERSETFORE, kBookmarkMarker, 0x804000L);
    SendScintilla(SCI_MARKERSETBACK, kBookmarkMarker, 0xE0A040L);
    SendScintilla(SCI_MARKERDEFINE, kHighlightMarker, SC_MARK_BACKGROUND);
    SendScintilla(SCI_MARKERDEFINE, kDividerMarker, SC_MARK_UNDERLINE);
    SendScintilla(SCI_MARKERSETBACK, kDividerMarker, 0x808080L);
    applyStyles();
    updateLeftMarginWidth();
    SetLineNumbering(true);
    applyFolding();

    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &EditControl::onStyleNeeded);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &EditControl::onCharAdded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &EditControl::onUpdateUi);
    connect(this, qOverload<const char *, int>(&QsciScintillaBase::SCN_USERLISTSELECTION), this,
            &EditControl::onUserListSelection);
    connect(this, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this, &EditControl::onListSelectionChange);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
                onModified(position, type, text, length);
            });
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &EditControl::onScrollbarMoved);
    restrictKeyMap();
}

EditControl::~EditControl()
{
    cancelBackgroundLoad();
    // Hand the widget back the document it was created with, which it releases itself.
    if (m_originalDoc) {
        SendScintilla(SCI_SETDOCPOINTER, 0UL, m_originalDoc);
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, m_originalDoc);
    }
}

void EditControl::applyDocumentSettings()
{
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETTABWIDTH, m_tabSize);
    SendScintilla(SCI_SETUSETABS, m_expandTabs ? 0L : 1L);
    SetLineEnd(m_lineEnding);
}

void EditControl::flushChange()
{
    if (!m_changePending) return;
    m_changePending = false;
    m_changeTimer.stop();
    updateLineNumberWidth();
    updateLineNumberMargin();
    emit Change();
}

// ---- positions ---------------------------------------------------------------------------

long EditControl::docLength() const { return const_cast<EditControl *>(this)->SendScintilla(SCI_GETLENGTH); }
long EditControl::lineStart(int line) const
{
    return const_cast<EditControl *>(this)->SendScintilla(SCI_POSITIONFROMLINE, line);
}
long EditControl::lineEndPos(int line) const
{
    return const_cast<EditControl *>(this)->SendScintilla(SCI_GETLINEENDPOSITION, line);
}

QByteArray EditControl::range(long from, long to) const
{
    if (to <= from) return QByteArray();
    auto *self = const_cast<EditControl *>(this);
    const char *p = reinterpret_cast<const char *>(self->SendScintilla(SCI_GETRANGEPOINTER, from, to - from));
    return QByteArray(p, to - from);
}

void EditControl::replaceRange(long from, long to, const QByteArray &utf8)
{
    SendScintilla(SCI_SETTARGETSTART, from);
    SendScintilla(SCI_SETTARGETEND, to);
    m_incoming = utf8;
    SendScintilla(SCI_REPLACETARGET, utf8.size(), utf8.constData());
    m_incoming.clear();
}

// ---- text and selection ------------------------------------------------------------------

QString EditControl::Text() const
{
    return QString::fromUtf8(fileText());
}

void EditControl::SetText(const QString &text)
{
    replaceRange(0, docLength(), text.toUtf8());
    flushChange();
}

QString EditControl::SelText() const
{
    auto *self = const_cast<EditControl *>(this);
    if (self->SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        // SCI_GETSELTEXT joins the rectangle's rows with line ends.
        const long n = self->SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<const char *>(nullptr));
        QByteArray buf(n + 1, '\0');
        self->SendScintilla(SCI_GETSELTEXT, 0UL, buf.data());
        buf.truncate(int(qstrnlen(buf.constData(), buf.size())));
        return QString::fromUtf8(buf);
    }
    return QString::fromUtf8(textRange(self->SendScintilla(SCI_GETSELECTIONSTART), self->SendScintilla(SCI_GETSELECTIONEND)));
}

void EditControl::SetSelText(const QString &text)
{
    const QByteArray b = text.toUtf8();
    m_incoming = b;
    SendScintilla(SCI_REPLACESEL, 0UL, b.constData());
    m_incoming.clear();
    flushChange();
}

int EditControl::SelStart() const
{
    return int(charIndexOf(const_cast<EditControl *>(this)->SendScintilla(SCI_GETSELECTIONSTART)));
}

void EditControl::SetSelStart(int offset)
{
    const long pos = positionOfCharIndex(offset);
    SendScintilla(SCI_SETEMPTYSELECTION, pos);
}

int EditControl::SelLength() const
{
    auto *self = const_cast<EditControl *>(this);
    const long a = self->SendScintilla(SCI_GETSELECTIONSTART), b = self->SendScintilla(SCI_GETSELECTIONEND);
    return a == b ? 0 : int(charIndexOf(b) - charIndexOf(a));
}

void EditControl::SetSelLength(int length)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = positionOfCharIndex(charIndexOf(start) + qMax(0, length), false);
    SendScintilla(SCI_SETSEL, start, end);
}

int EditControl::LineCount() const
{
    return int(const_cast<EditControl *>(this)->SendScintilla(SCI_GETLINECOUNT)) - int(m_breaks.size());
}

QString EditControl::CurrentWord() const
{
    auto *self = const_cast<EditControl *>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    const long a = self->SendScintilla(SCI_WORDSTARTPOSITION, pos, 1L);
    const long b = self->SendScintilla(SCI_WORDENDPOSITION, pos, 1L);
    return QString::fromUtf8(range(a, b));
}

int EditControl::CharacterCode() const
{
    auto *self = const_cast<EditControl *>(this);
    long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    if (m_breaks.isBreak(pos)) ++pos;
    const long next = self->SendScintilla(SCI_POSITIONAFTER, pos);
    const QString s = QString::fromUtf8(range(pos, next));
    return s.isEmpty() ? 0 : int(s.toUcs4().value(0));
}

SelRange EditControl::GetSel(bool normalized) const
{
    auto *self = const_cast<EditControl *>(this);
    const int main = int(self->SendScintilla(SCI_GETMAINSELECTION));
    const long anchor = self->SendScintilla(SCI_GETSELECTIONNANCHOR, main);
    const long caret = self->SendScintilla(SCI_GETSELECTIONNCARET, main);
    const int av = int(self->SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main));
    const int cv = int(self->SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
    SelRange r;
    r.StartLineNo = textLineOf(anchor);
    r.StartColNo = columnOf(anchor) + av;
    r.EndLineNo = textLineOf(caret);
    r.EndColNo = columnOf(caret) + cv;
    if (normalized && (r.StartLineNo > r.EndLineNo || (r.StartLineNo == r.EndLineNo && r.StartColNo > r.EndColNo))) {
        std::swap(r.StartLineNo, r.EndLineNo);
        std::swap(r.StartColNo, r.EndColNo);
    }
    return r;
}

void EditControl::SetSel(const SelRange &r, bool makeVisible)
{
    int av = 0, cv = 0;
    const long anchor = positionOf(r.StartLineNo, r.StartColNo, &av);
    const long caret = positionOf(r.EndLineNo, r.EndColNo, &cv);
    SendScintilla(SCI_SETSELECTION, caret, anchor);
    if (!m_selBounds) {
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, long(av));
        SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, long(cv));
    }
    if (makeVisible) {
        SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, docLineOf(caret));
        SendScintilla(SCI_SCROLLCARET);
    }
}

QString EditControl::GetLine(int line) const
{
    if (line < 0 || line >= LineCount()) return QString();
    return QString::fromUtf8(textRange(textLineStart(line), textLineEnd(line)));
}

void EditControl::InsertText(const QString &text, int line, int column)
{
    int v = 0;
    const long pos = positionOf(line, column, &v);
    QByteArray b = text.toUtf8();
    if (v > 0) b.prepend(QByteArray(v, ' ')); // a column in virtual space becomes real
    m_incoming = b;
    SendScintilla(SCI_INSERTTEXT, pos, b.constData());
    m_incoming.clear();
    flushChange();
}

void EditControl::InsertLine(int line, const QString &text)
{
    const QByteArray eol = LineEndingBytes(m_lineEnding);
    if (line >= LineCount()) {
        m_incoming = eol + text.toUtf8();
        SendScintilla(SCI_APPENDTEXT, m_incoming.size(), QByteArray(m_incoming).constData());
    } else {
        m_incoming = text.toUtf8() + eol;
        SendScintilla(SCI_INSERTTEXT, textLineStart(qMax(0, line)), QByteArray(m_incoming).constData());
    }
    m_incoming.clear();
    flushChange();
}

void EditControl::SelectLine(int line, bool makeVisible)
{
    line = qBound(0, line, LineCount() - 1);
    SendScintilla(SCI_SETSEL, textLineStart(line), textLineEnd(line));
    if (makeVisible) {
        SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, lastPieceOf(line));
        SendScintilla(SCI_SCROLLCARET);
    }
}

void EditControl::SetLineDivider(int line, bool on)
{
    if (line < 0 || line >= LineCount()) return;
    line = lastPieceOf(line); // the rule goes under the whole line
    if (on) {
        if (!(SendScintilla(SCI_MARKERGET, line) & (1 << kDividerMarker)))
            SendScintilla(SCI_MARKERADD, line, kDividerMarker);
    } else {
        SendScintilla(SCI_MARKERDELETE, line, kDividerMarker);
    }
}

void EditControl::ReplaceSel(const QString &text)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    SetSelText(text);
    SendScintilla(SCI_SETEMPTYSELECTION, start);
}

// ---- files ---------------------------------------------------------------------------------

namespace {
// Feeds a loader, counting line lengths and, in display-break mode, putting a line feed into
// every line after kDisplayPiece bytes (at a character boundary, after a blank when one is
// near) and noting where.
struct LoaderFeed {
    SciLoader *loader = nullptr;
    bool displayBreaks = false;
    bool ok = true;
    qint64 added = 0;
    qint64 run = 0;      // bytes since the last line end
    qint64 longest = 0;
    QByteArray firstBytes;
    QList<qint64> breaks;

    void add(const char *p, qsizetype n)
    {
        if (firstBytes.size() < 65536) firstBytes.append(p, qMin<qsizetype>(n, 65536 - firstBytes.size()));
        if (!displayBreaks) {
            // Line lengths from line feeds alone (fast); a run that looks too long is looked at
            // byte by byte, since its lines may end in CR.
            const char *q = p, *end = p + n;
            while (q < end) {
                const char *nl = static_cast<const char *>(std::memchr(q, '\n', size_t(end - q)));
                const char *stop = nl ? nl : end;
                if (run + (stop - q) > EditControl::kLongLine) {
                    for (const char *r = q; r < stop; ++r)
                        if (*r == '\r') run = 0;
                        else if (++run > longest) longest = run;
                } else {
                    run += stop - q;
                    longest = qMax(longest, run);
                }
                if (nl) run = 0;
                q = nl ? nl + 1 : end;
            }
            put(p, n);
            return;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == '\n' || c == '\r') {
                run = 0;
                continue;
            }
            if (++run > longest) longest = run;
            if (displayBreaks && run >= EditControl::kDisplayPiece && (static_cast<unsigned char>(c) & 0xC0) != 0x80
                && (i + 1 >= n || (static_cast<unsigned char>(p[i + 1]) & 0xC0) != 0x80)) {
                put(p + start, i + 1 - start);
                breaks << added;
                put("\n", 1);
                start = i + 1;
                run = 0;
            }
        }
        put(p + start, n - start);
    }
    void put(const char *p, qsizetype n)
    {
        if (n <= 0 || !ok) return;
        if (loader->AddData(p, n) != 0) ok = false;
        added += n;
    }
};
}

// One file read into Scintilla's loader, chunk by chunk, with the UTF-8 check on the way; only a
// bad byte makes it start again as Windows-1252, and only a line too long to lay out quickly makes
// it start again with display breaks. A pass touches no widget: it may run on a worker thread.
struct EditControl::FileLoad {
    struct Pass {
        bool displayBreaks = false;
        bool forceCp1252 = false;
    };
    QFile f;
    // What the file was when opened: a preload is only taken over while it still is.
    QString path;
    qint64 openedSize = -1;
    QDateTime openedModified;
    std::optional<TextEncoding> chosen;
    TextEncoding encoding = TextEncoding::Utf8;
    LoaderFeed feed;
    QByteArray readBuffer;
    Pass pass;
    bool ok = false;
    std::atomic<bool> cancel{false};
    QThread *thread = nullptr;

    ~FileLoad()
    {
        if (feed.loader) feed.loader->Release();
    }
    bool open(const QString &path, QString *error)
    {
        if (!OpenRegularFile(f, path, error)) return false;
        this->path = path;
        const QFileInfo info(path);
        openedSize = f.size();
        openedModified = info.lastModified();
        if (f.size() > kMaxFileSize) {
            *error = tr("The file is too large to open: %1 bytes (the limit is %2 bytes).").arg(f.size()).arg(kMaxFileSize);
            return false;
        }
        readBuffer = QByteArray(f.size() > kChunk ? kChunk + 4 : 0, Qt::Uninitialized); // + a cut sequence
        return true;
    }
    qint64 loaderSize() const { return f.size() + f.size() / kDisplayPiece + 16; }
    // The pass after this one, if any: as Windows-1252 after a bad byte, with display breaks
    // after a too long line.
    std::optional<Pass> next() const
    {
        if (cancel) return std::nullopt;
        if (!ok && feed.ok && encoding == TextEncoding::Cp1252 && !pass.forceCp1252 && !pass.displayBreaks)
            return Pass{false, true};
        if (ok && !pass.displayBreaks && feed.longest > kLongLine)
            return Pass{true, encoding == TextEncoding::Cp1252};
        return std::nullopt;
    }
    // Released before the next pass makes its loader: two documents of the file at once would
    // double the peak.
    void dropLoader()
    {
        if (feed.loader) feed.loader->Release();
        feed.loader = nullptr;
    }
    // Reads the file, starting again as long as the last pass asks for another one.
    void readAll(QsciScintillaBase &maker)
    {
        for (;;) {
            SciLoader *loader = EditControl::createLoader(maker, loaderSize());
            StartupTrace::Mark("    (reading) document allocated");
            run(loader);
            StartupTrace::Mark("    (reading) text read into the document");
            const auto again = next();
            if (!again) break;
            pass = *again;
            dropLoader();
        }
    }
    // One pass into a new loader (which it owns from now on).
    void run(SciLoader *loader)
    {
        dropLoader();
        feed = LoaderFeed();
        feed.displayBreaks = pass.displayBreaks;
        feed.loader = loader;
        ok = loader && read();
    }
    QString error() const
    {
        return f.errorString().isEmpty() || f.error() == QFile::NoError ? tr("The file could not be read completely.")
                                                                         : f.errorString();
    }

private:
    static QString tr(const char *text) { return EditControl::tr(text); }
    // UTF-16 with its byte-order mark, a chunk at a time into UTF-8: the file's bytes are never
    // held whole. Accepted as the whole-file decoder does: an even length and every surrogate
    // paired; anything else is read again as Windows-1252.
    bool readUtf16(bool littleEndian)
    {
        encoding = littleEndian ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        if (f.size() % 2 != 0) {
            encoding = TextEncoding::Cp1252;
            return false;
        }
        f.seek(2);
        const auto *buf = reinterpret_cast<const unsigned char *>(readBuffer.constData());
        std::u16string units;
        char16_t carried = 0; // a high surrogate that ended the last chunk
        while (feed.ok && !f.atEnd()) {
            if (cancel) return false;
            const qint64 got = f.read(readBuffer.data(), kChunk);
            if (got <= 0 || got % 2 != 0) return feed.ok = false;
            units.assign(carried ? 1 : 0, carried);
            carried = 0;
            for (qint64 i = 0; i < got; i += 2)
                units.push_back(littleEndian ? char16_t(buf[i] | buf[i + 1] << 8) : char16_t(buf[i] << 8 | buf[i + 1]));
            size_t n = units.size();
            for (size_t i = 0; i < n; ++i) {
                if (QChar::isHighSurrogate(units[i])) {
                    if (i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
                        ++i;
                    } else if (i + 1 == n && !f.atEnd()) {
                        carried = units[i];
                        --n;
                    } else {
                        encoding = TextEncoding::Cp1252;
                        return false;
                    }
                } else if (QChar::isLowSurrogate(units[i])) {
                    encoding = TextEncoding::Cp1252;
                    return false;
                }
            }
            const QByteArray u = QStringView(units.data(), qsizetype(n)).toUtf8();
            feed.add(u.constData(), u.size());
        }
        return feed.ok;
    }
    bool read()
    {
        f.seek(0);
        const QByteArray head = f.peek(4);
        const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
        if (chosen || f.size() <= kChunk) {
            const QByteArray all = f.readAll();
            if (all.size() != f.size()) return feed.ok = false;
            const DecodedText d = chosen ? DecodedText{DecodeFileBytesAs(all, *chosen), *chosen} : DecodeFileBytes(all);
            encoding = d.encoding;
            feed.add(d.utf8.constData(), d.utf8.size());
            return feed.ok;
        }
        // One read buffer for the whole file: a new one per chunk costs fresh pages each time.
        char *buf = readBuffer.data();
        if (pass.forceCp1252) {
            encoding = TextEncoding::Cp1252;
            while (feed.ok && !f.atEnd()) {
                if (cancel) return false;
                const qint64 got = f.read(buf, kChunk);
                if (got <= 0) return feed.ok = false;
                const QByteArray u = Cp1252ToUtf8(buf, got);
                feed.add(u.constData(), u.size());
            }
            return feed.ok;
        }
        if (utf16)
            return readUtf16(head.startsWith("\xFF\xFE"));
        encoding = head.startsWith("\xEF\xBB\xBF") ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        if (encoding == TextEncoding::Utf8Bom) f.read(3);
        qsizetype carried = 0; // the start of a sequence cut at the end of the last chunk
        while (feed.ok && !f.atEnd()) {
            if (cancel) return false;
            const qint64 got = f.read(buf + carried, kChunk);
            if (got <= 0) return feed.ok = false;
            const qsizetype n = carried + got;
            bool invalid = false;
            const qsizetype valid = Utf8ValidPrefix(buf, n, &invalid);
            if (invalid || (f.atEnd() && valid < n)) {
                encoding = TextEncoding::Cp1252;
                return false;
            }
            feed.add(buf, valid);
            carried = n - valid;
            std::memmove(buf, buf + valid, size_t(carried));
        }
        return feed.ok;
    }
};

SciLoader *EditControl::createLoader(QsciScintillaBase &maker, qint64 size)
{
    return reinterpret_cast<SciLoader *>(maker.SendScintilla(SCI_CREATELOADER, static_cast<unsigned long>(size), 0L));
}

namespace {
// The read started before the window: its thread, and the hidden control that makes its
// documents (a document is made through a control but belongs to none).
struct Preload {
    std::shared_ptr<void> load; // EditControl::FileLoad
    QPointer<QsciScintillaBase> maker;
};
Preload &preload()
{
    static Preload p;
    return p;
}
} // namespace

void EditControl::PreloadFile(const QString &path)
{
    DropPreload();
    auto load = std::make_shared<FileLoad>();
    QString error;
    if (!load->open(path, &error))
        return; // opening the window reads it again and reports why
    Preload &p = preload();
    if (!p.maker) {
        // Made once, kept hidden; the application deletes it with its other windows.
        p.maker = new QsciScintillaBase;
        p.maker->setAttribute(Qt::WA_DontShowOnScreen);
        // A preload nobody took ends with the program, before the control goes.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { DropPreload(); });
    }
    QsciScintillaBase *maker = p.maker;
    load->thread = QThread::create([load, maker] { load->readAll(*maker); });
    load->thread->start();
    p.load = load;
}

void EditControl::DropPreload()
{
    auto load = std::static_pointer_cast<FileLoad>(std::exchange(preload().load, nullptr));
    if (!load) return;
    load->cancel = true;
    load->thread->wait();
    delete load->thread;
    load->thread = nullptr;
}

std::shared_ptr<EditControl::FileLoad> EditControl::takePreload(const QString &path)
{
    auto load = std::static_pointer_cast<FileLoad>(preload().load);
    if (!load || load->path != path) return nullptr;
    // Changed since the read began: its text may be of the old file or a mix; read it again.
    const QFileInfo now(path);
    if (now.size() != load->openedSize || now.lastModified() != load->openedModified) {
        DropPreload();
        return nullptr;
    }
    preload().load.reset();
    return load;
}

bool EditControl::OpenFile(const QString &path, std::optional<TextEncoding> chosen)
{
    cancelBackgroundLoad();
    m_lastError.clear();
    FileLoad load;
    load.chosen = chosen;
    if (!load.open(path, &m_lastError))
        return false;
    load.readAll(*this);
    return attachLoaded(load);
}

bool EditControl::OpenFileInBackground(const QString &path)
{
    cancelBackgroundLoad();
    m_lastError.clear();
    if (std::shared_ptr<FileLoad> early = takePreload(path)) {
        startBackgroundLoad(early);
        return true;
    }
    auto load = std::make_shared<FileLoad>();
    if (!load->open(path, &m_lastError))
        return false;
    // Every pass runs on the thread, its loader included: SCI_CREATELOADER only makes a new
    // document, apart from the control's state, and its allocation (text and style bytes, filled
    // with zeros) is a good part of the time for a big file.
    load->thread = QThread::create([this, load] { load->readAll(*this); });
    startBackgroundLoad(load);
    load->thread->start();
    return true;
}

void EditControl::startBackgroundLoad(const std::shared_ptr<FileLoad> &load)
{
    m_background = load;
    // Until the text is there the control is empty and takes no typing; saving refuses.
    SendScintilla(SCI_SETREADONLY, 1L);
    auto done = [this, load] {
        if (m_background != load) return; // given up (cancelBackgroundLoad cleaned up), or done
        load->thread->deleteLater();
        load->thread = nullptr;
        m_background.reset();
        SendScintilla(SCI_SETREADONLY, 0L);
        const bool ok = attachLoaded(*load);
        StartupTrace::Mark("    (reading) text shown");
        emit FileLoaded(ok);
    };
    connect(load->thread, &QThread::finished, this, done);
    // A preload may have ended before anyone listened.
    if (load->thread->isFinished())
        QMetaObject::invokeMethod(this, done, Qt::QueuedConnection);
}

void EditControl::cancelBackgroundLoad()
{
    if (!m_background) return;
    const std::shared_ptr<FileLoad> load = std::exchange(m_background, nullptr);
    load->cancel = true;
    if (load->thread) {
        load->thread->wait();
        delete load->thread;
        load->thread = nullptr;
    }
    SendScintilla(SCI_SETREADONLY, 0L);
}

bool EditControl::attachLoaded(FileLoad &load)
{
    LoaderFeed &feed = load.feed;
    if (!load.ok) {
        m_lastError = load.error();
        return false;
    }
    void *doc = std::exchange(feed.loader, nullptr)->ConvertToDocument();
    // The widget's own first document is kept alive (and handed back on destruction).
    if (!m_originalDoc) {
        m_originalDoc = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
        SendScintilla(SCI_ADDREFDOCUMENT, 0UL, m_originalDoc);
    }
    m_loading = true;
    SendScintilla(SCI_SETDOCPOINTER, 0UL, doc);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, doc);
    m_encoding = load.encoding;
    m_lineEnding = DetectLineEnding(feed.firstBytes.constData(), feed.firstBytes.size(), LineEnding::Lf);
    m_breaks.reset(std::vector<int64_t>(feed.breaks.begin(), feed.breaks.end()));
    m_charIndexAllocated = false;
    m_highlightedLine = -1;
    applyDocumentSettings();
    restyleAll();
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L); // a loaded document starts without it
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0L);
    m_loading = false;
    m_changePending = false;
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
    updateLineNumberMargin();
    emit FileFormatChanged();
    return true;
}

QByteArray EditControl::fileText() const
{
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const long len = docLength();
    if (m_breaks.empty()) return QByteArray::fromRawData(p, len);
    return m_breaks.strip(p, 0, len);
}

bool EditControl::SaveToFile(const QString &path, bool unicode)
{
    m_lastError.clear();
    m_saveDeclined = false;
    if (IsLoading()) {
        // Half a text must never replace a whole file.
        m_lastError = tr("The file is still being read: it can be saved once its whole text is shown.");
        return false;
    }
    const QByteArray utf8 = fileText();
    TextEncoding enc = unicode ? TextEncoding::Utf16LE : m_encoding;
    std::optional<QByteArray> bytes = EncodeFileBytes(utf8, enc);
    if (!bytes) {
        // Asked before anything is written: the file keeps its old content when declined.
        const int answer = Prompts::instance().choice(
            this, ResStringFormatOrBuiltIn(557, EncodingName(enc), path), QStringLiteral("Scrivolant"),
            {ResStringOrBuiltIn(558), ResStringOrBuiltIn(821)}, 0);
        if (answer != 0) {
            m_saveDeclined = true;
            return false;
        }
        enc = TextEncoding::Utf8;
        bytes = utf8;
    }
    QString error;
    if (!WriteFileAtomic(path, *bytes, &error)) {
        m_lastError = error;
        return false;
    }
    SendScintilla(SCI_SETSAVEPOINT);
    if (enc != m_encoding) {
        m_encoding = enc;
        emit FileFormatChanged();
    }
    return true;
}

void EditControl::SetEncoding(TextEncoding e)
{
    m_encoding = e;
    emit FileFormatChanged();
}

void EditControl::SetLineEnd(LineEnding e)
{
    m_lineEnding = e;
    SendScintilla(SCI_SETEOLMODE, e == LineEnding::CrLf ? SC_EOL_CRLF : e == LineEnding::Cr ? SC_EOL_CR : SC_EOL_LF);
    emit FileFormatChanged();
}

// ---- appearance ----------------------------------------------------------------------------

void EditControl::applyStyles()
{
    const QByteArray font = m_fontName.toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, font.constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(m_fontSize * 100 + 0.5));
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, long(m_colors[ColorSlot::NormalText]));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, long(m_colors[ColorSlot::Window]));
    SendScintilla(SCI_STYLECLEARALL);
    for (int s = 0; s < TokenStyle::Count; ++s) {
        const int fg = fgSlotOf(s);
        SendScintilla(SCI_STYLESETFORE, s, long(m_colors[fg]));
        SendScintilla(SCI_STYLESETBACK, s, long(m_colors[fg + 1]));
        SendScintilla(SCI_STYLESETBOLD, s, long(m_fontStyles[s] & FontStyle::Bold ? 1 : 0));
        SendScintilla(SCI_STYLESETITALIC, s, long(m_fontStyles[s] & FontStyle::Italic ? 1 : 0));
    }
    SendScintilla(SCI_STYLESETFORE, STYLE_LINENUMBER, long(m_colors[ColorSlot::LineNumber]));
    SendScintilla(SCI_STYLESETBACK, STYLE_LINENUMBER, long(m_colors[ColorSlot::LineNumberBG]));
    SendScintilla(SCI_SETMARGINBACKN, 1, long(m_colors[ColorSlot::LeftMargin]));
    SendScintilla(SCI_MARKERSETBACK, kHighlightMarker, long(m_colors[ColorSlot::HighlightedLine]));
    SendScintilla(SCI_SETCARETFORE, long(m_colors[ColorSlot::NormalText]));
    SendScintilla(SCI_SETWHITESPACEFORE, 1, 0x808080L);
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
    applyFolding(); // the fold margin's colours and width follow the line numbers'
}

void EditControl::SetColor(int slot, qint64 colour)
{
    if (slot < 0 || slot >= ColorSlot::Count) return;
    m_colors[size_t(slot)] = ResolveColor(colour) & 0xFFFFFF;
    applyStyles();
}

quint32 EditControl::Color(int slot) const
{
    return slot >= 0 && slot < ColorSlot::Count ? m_colors[size_t(slot)] : 0;
}

void EditControl::SetFontStyle(int tokenClass, int style)
{
    if (tokenClass < 0 || tokenClass >= TokenStyle::Count) return;
    m_fontStyles[size_t(tokenClass)] = style;
    applyStyles();
}

void EditControl::SetFont(const QString &name, double size)
{
    if (!name.isEmpty()) m_fontName = name;
    if (size > 0) m_fontSize = size;
    applyStyles();
}

void EditControl::updateLineNumberWidth()
{
    if (!m_lineNumbers) {
        SendScintilla(SCI_SETMARGINWIDTHN, 0, 0L);
        return;
    }
    const int digits = qMax(3, int(QString::number(LineCount()).size()));
    if (digits == m_lineNumberDigits) return;
    m_lineNumberDigits = digits;
    const QByteArray sample = "_" + QByteArray(digits, '9');
    const long w = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, sample.constData());
    SendScintilla(SCI_SETMARGINWIDTHN, 0, w + 4);
}

void EditControl::updateLeftMarginWidth()
{
    SendScintilla(SCI_SETMARGINWIDTHN, 1, m_leftMargin ? 16L : 0L);
}

void EditControl::SetDisplayLeftMargin(bool on)
{
    m_leftMargin = on;
    updateLeftMarginWidth();
}

void EditControl::SetLineNumbering(bool on)
{
    m_lineNumbers = on;
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
    updateLineNumberMargin();
}

void EditControl::SetExpandTabs(bool on)
{
    m_expandTabs = on;
    SendScintilla(SCI_SETUSETABS, on ? 0L : 1L);
}

void EditControl::SetSelBounds(bool on)
{
    m_selBounds = on;
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, on ? SCVS_RECTANGULARSELECTION : (SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE));
}

void EditControl::SetColumnSelect(bool on)
{
    m_columnSelect = on;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    SendScintilla(SCI_SETSELECTIONMODE, on ? SC_SEL_RECTANGLE : SC_SEL_STREAM);
    if (!on) SendScintilla(SCI_SETEMPTYSELECTION, caret);
}

void EditControl::SetTabSize(int size)
{
    m_tabSize = qBound(1, size, 64);
    SendScintilla(SCI_SETTABWIDTH, m_tabSize);
}

void EditControl::SetHighlightedLine(int line)
{
    if (line == m_highlightedLine) return;
    SendScintilla(SCI_MARKERDELETEALL, kHighlightMarker);
    m_highlightedLine = line < LineCount() ? line : -1;
    if (m_highlightedLine < 0) return;
    // Every piece of a long line; a line of hundreds of megabytes only around the caret.
    int first = firstPieceOf(m_highlightedLine), last = lastPieceOf(m_highlightedLine);
    if (last - first > 4096) {
        const int caretLine = docLineOf(SendScintilla(SCI_GETCURRENTPOS));
        first = qMax(first, caretLine - 2048);
        last = qMin(last, caretLine + 2048);
    }
    for (int d = first; d <= last; ++d) SendScintilla(SCI_MARKERADD, d, kHighlightMarker);
}

void EditControl::SetMarginImages(const QList<QImage> &images)
{
    m_marginImages = images.mid(0, kMaxImages);
    for (int i = 0; i < m_marginImages.size(); ++i) markerDefine(m_marginImages[i], kFirstImageMarker + i);
}

void EditControl::SetMarginImage(int line, int index)
{
    if (line < 0 || line >= LineCount()) return;
    line = firstPieceOf(line);
    for (int i = 0; i < kMaxImages; ++i) SendScintilla(SCI_MARKERDELETE, line, kFirstImageMarker + i);
    if (index >= 0 && index < m_marginImages.size()) SendScintilla(SCI_MARKERADD, line, kFirstImageMarker + index);
}

bool EditControl::HasBookmark(int line) const
{
    // A bookmark on any piece of a long line marks the line.
    const long next = const_cast<EditControl *>(this)->SendScintilla(SCI_MARKERNEXT, firstPieceOf(line), 1L << kBookmarkMarker);
    return next >= 0 && next <= lastPieceOf(line);
}

// ---- language and styling ------------------------------------------------------------------

void EditControl::SetLanguage(const QString &name)
{
    makeLexer(name);
    restyleAll();
}

void EditControl::makeLexer(const QString &name)
{
    m_language = name;
    const SchemePtr scheme = name.isEmpty() ? nullptr : EditControlGlobals::SchemeByName(name);
    m_foldRules.reset();
    m_lexer = scheme ? std::make_unique<SchemeLexer>(*scheme) : nullptr;
    if (m_lexer) m_foldRules = std::make_unique<FoldRules>(*scheme, *m_lexer);
    applyFolding();
}

void EditControl::restyleAll()
{
    if (m_lexer) {
        SendScintilla(SCI_SETLEXER, SCLEX_CONTAINER);
        // Styling starts again from the top, lazily, as the view asks for it.
        SendScintilla(SCI_STARTSTYLING, 0L, 0xFFL);
    } else {
        SendScintilla(SCI_SETLEXER, SCLEX_NULL);
        SendScintilla(SCI_CLEARDOCUMENTSTYLE);
    }
    viewport()->update();
}

void EditControl::onStyleNeeded(int position)
{
    if (!m_lexer) return;
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    int firstLine = int(SendScintilla(SCI_LINEFROMPOSITION, endStyled));
    // Folding looks ahead: a change can alter the levels of lines above it.
    if (CanFold()) firstLine -= foldLookBehind(firstLine);
    const long start = lineStart(firstLine);
    const int lastLine = int(SendScintilla(SCI_LINEFROMPOSITION, long(position)));
    const long end = lastLine + 1 < SendScintilla(SCI_GETLINECOUNT) ? lineStart(lastLine + 1) : docLength();
    if (end <= start) return;
    const int state = firstLine > 0 ? int(SendScintilla(SCI_GETLINESTATE, firstLine - 1)) : 0;
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    m_styleBuf.resize(size_t(end - start));
    int line = firstLine;
    m_lexer->lex(p, end - start, state, m_styleBuf.data(), [&](qsizetype, int st) {
        SendScintilla(SCI_SETLINESTATE, line++, long(st));
    });
    SendScintilla(SCI_STARTSTYLING, start, 0xFFL);
    SendScintilla(SCI_SETSTYLINGEX, end - start, reinterpret_cast<const char *>(m_styleBuf.data()));
    if (CanFold()) updateFoldLevels(firstLine, lastLine, start);
    if (m_styleBuf.size() > (1u << 20)) std::vector<unsigned char>().swap(m_styleBuf);
}

void EditControl::onUpdateUi(int updated)
{
    flushChange();
    // Before the margin is painted: numbers for the lines now in view.
    if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_CONTENT)) refreshMarginNumbers();
    if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)) emit SelChange();
}

void EditControl::onScrollbarMoved(int value)
{
    if (!m_lineToolTips) return;
    const long piece = SendScintilla(SCI_DOCLINEFROMVISIBLE, value);
    const long line = textLineOf(lineStart(int(piece)));
    QToolTip::showText(QCursor::pos(), tr("Line %1").arg(line + 1), this);
}

void EditControl::normalizeWordBefore(long wordEnd)
{
    // The word that ends at wordEnd takes its listed spelling (outside comments and strings).
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, wordEnd));
    const long ls = lineStart(line);
    const QByteArray text = range(ls, wordEnd);
    qsizetype k = text.size();
    while (k > 0 && m_lexer->isWordChar(static_cast<unsigned char>(text[k - 1]))) --k;
    const long wordStart = ls + long(k);
    if (wordStart >= wordEnd) return;
    const QByteArray word = text.mid(k);
    const QByteArray spelling = m_lexer->listedSpelling(std::string_view(word.constData(), size_t(word.size())));
    if (spelling.isEmpty() || spelling == word || spelling.size() != word.size()) return;
    // Style the line first: the view styles lazily and may not have reached it yet.
    SendScintilla(SCI_COLOURISE, ls, wordEnd);
    const int style = int(SendScintilla(SCI_GETSTYLEAT, wordStart));
    if (style == TokenStyle::Comment || style == TokenStyle::String) return;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    replaceRange(wordStart, wordEnd, spelling);
    SendScintilla(SCI_GOTOPOS, caret);
}

int EditControl::indentStep()
{
    const int indent = int(SendScintilla(SCI_GETINDENT));
    return indent > 0 ? indent : m_tabSize;
}

void EditControl::onCharAdded(int ch)
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, pos));
    const bool newline = ch == '\n' || (ch == '\r' && m_lineEnding == LineEnding::Cr);
    const bool normalize = m_lexer && m_normalizeCase && !m_lexer->isCaseSensitive();
    if (newline) {
        if (line == 0) return;
        if (normalize) normalizeWordBefore(lineEndPos(line - 1));
        if (m_autoIndent == 0) return;
        int indent = int(SendScintilla(SCI_GETLINEINDENTATION, line - 1));
        if (m_autoIndent == 1 && m_lexer) {
            bool closer = false;
            const QByteArray prev = range(lineStart(line - 1), lineEndPos(line - 1));
            if (m_lexer->scopeBalance(std::string_view(prev.constData(), size_t(prev.size())), &closer) > 0)
                indent += indentStep();
        }
        SendScintilla(SCI_SETLINEINDENTATION, line, long(indent));
        SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETLINEINDENTPOSITION, line));
        return;
    }
    if (!m_lexer) return;
    if (normalize && ch < 0x80 && !m_lexer->isWordChar(static_cast<unsigned char>(ch)))
        normalizeWordBefore(SendScintilla(SCI_POSITIONBEFORE, pos));
    if (m_autoIndent == 1 && line > 0) {
        // A line that is just a scope closer moves back one level.
        const QByteArray cur = range(lineStart(line), lineEndPos(line)).trimmed();
        bool closer = false;
        if (!cur.isEmpty() && m_lexer->scopeBalance(std::string_view(cur.constData(), size_t(cur.size())), &closer) < 0 && closer) {
            int prevLine = line - 1;
            while (prevLine > 0 && range(lineStart(prevLine), lineEndPos(prevLine)).trimmed().isEmpty()) --prevLine;
            const QByteArray prev = range(lineStart(prevLine), lineEndPos(prevLine));
            bool pc = false;
            int target = int(SendScintilla(SCI_GETLINEINDENTATION, prevLine));
            if (m_lexer->scopeBalance(std::string_view(prev.constData(), size_t(prev.size())), &pc) <= 0) target -= indentStep();
            target = qMax(0, target);
            const int curIndent = int(SendScintilla(SCI_GETLINEINDENTATION, line));
            if (curIndent > target) {
                const long fromEnd = lineEndPos(line) - SendScintilla(SCI_GETCURRENTPOS);
                SendScintilla(SCI_SETLINEINDENTATION, line, long(target));
                SendScintilla(SCI_GOTOPOS, lineEndPos(line) - fromEnd);
            }
        }
    }
}

// ---- events --------------------------------------------------------------------------------

void EditControl::keyPressEvent(QKeyEvent *e)
{
    bool cancel = false;
    // A character key without a code of its own must not pass its character as the code: "'"
    // is 39, the code of the Right key, so Ctrl+' moved the caret a word to the right.
    const int vk = VirtualKeyCode(e->key());
    emit KeyDown(vk ? vk : e->key() > 0xFF ? e->key() : 0, shiftState(e->modifiers()), &cancel);
    if (cancel) {
        e->accept();
        return;
    }
    if (!typesText(e) && !BindsKey(e->key() | int(e->modifiers() & ~Qt::KeypadModifier))) {
        // An unbound Ctrl or Alt combination does nothing at all.
        e->accept();
        return;
    }
    const QString text = e->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && typesText(e);
    if (typed) {
        emit KeyPress(text, &cancel);
        if (cancel) {
            e->accept();
            return;
        }
        if (m_repeat > 1) {
            QString many;
            for (int i = 0; i < m_repeat; ++i) many += text;
            m_repeat = 0;
            SetSelText(many);
            e->accept();
            return;
        }
    }
    if (caretKey(e)) {
        flushChange();
        e->accept();
        return;
    }
    if (keyAtBreaks(e->key(), e->modifiers() & Qt::ShiftModifier)) {
        flushChange();
        e->accept();
        return;
    }
    // Other keys (arrows, Delete, Enter ...) repeat too after command 187.
    const int times = m_repeat > 1 && vk != 16 && vk != 17 && vk != 18 ? m_repeat : 1;
    const bool overwriting = overwriteMode();
    if (times > 1) {
        m_repeat = 0;
        SendScintilla(SCI_BEGINUNDOACTION);
        for (int i = 0; i < times; ++i)
            QsciScintilla::keyPressEvent(e);
        SendScintilla(SCI_ENDUNDOACTION);
    } else {
        QsciScintilla::keyPressEvent(e);
    }
    flushChange();
    if (overwriteMode() != overwriting)
        emit OverwriteChanged(overwriteMode());
}

void EditControl::mousePressEvent(QMouseEvent *e)
{
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 0;
    emit MouseDown(button, shiftState(e->modifiers()), int(e->position().x()), int(e->position().y()));
    if (addCaretAtClick(e)) return;
    QsciScintilla::mousePressEvent(e);
}

void EditControl::contextMenuEvent(QContextMenuEvent *e)
{
    bool handled = false;
    emit RightClick(e->globalPos(), &handled);
    if (handled) {
        e->accept();
        return;
    }
    QsciScintilla::contextMenuEvent(e);
}

// ---- completion list -----------------------------------------------------------------------

void EditControl::showCodeList()
{
    m_codeList = CodeList();
    bool show = false;
    emit CodeListRequest(&m_codeList, &show);
    if (!show || m_codeList.ItemCount() == 0) return;
    QByteArray items;
    for (int i = 0; i < m_codeList.ItemCount(); ++i) {
        if (i) items += '\n';
        items += m_codeList.ItemText(i).toUtf8().replace('\n', ' ');
    }
    SendScintilla(SCI_USERLISTSHOW, kUserListId, items.constData());
    // The list opens on its first entry; line-down moves the list's selection while it is open.
    const int sel = m_codeList.SelectedIndex;
    if (sel > 0 && sel < m_codeList.ItemCount())
        for (int i = 0; i < sel; ++i) SendScintilla(SCI_LINEDOWN);
}

void EditControl::onUserListSelection(const char *text, int id)
{
    if (id != kUserListId) return;
    const QString chosen = QString::fromUtf8(text);
    m_codeList.SelectedIndex = int(m_codeList.items().indexOf(chosen));
    bool handled = false;
    emit CodeListChosen(&m_codeList, &handled);
    if (handled) return;
    // Replace the partial word before the caret with the entry.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, pos, 1L);
    SendScintilla(SCI_SETSEL, start, pos);
    SetSelText(chosen);
}

void EditControl::onListSelectionChange(const char *text, int id, int)
{
    if (id != kUserListId) return;
    const int index = int(m_codeList.items().indexOf(QString::fromUtf8(text)));
    QString tip;
    emit CodeListTip(&m_codeList, index, &tip);
    if (!tip.isEmpty()) QToolTip::showText(QCursor::pos(), tip, this);
}
