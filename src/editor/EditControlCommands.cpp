// The numbered commands of the editing control, find and replace, bookmarks.
#include "EditControl.h"

#include "Prompts.h"
#include "RegexSearch.h"
#include "TextHelpers.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {
// Marker number used for bookmarks; mask-based calls below use the bit 1 << kBookmarkMarker.
constexpr int kBookmarkMarker = 1;

// UTF-8 length of UTF-16 text, to map regex matches back to document positions.
long utf8Length(QStringView t)
{
    // Counts bytes per UTF-16 unit: "aé€" gives 1+2+3=6, and a surrogate pair gives 4 and is
    // stepped over as one character.
    long n = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u < 0x80) n += 1;
        else if (u < 0x800) n += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode())) { n += 4; ++i; }
        else n += 3;
    }
    return n;
}

// Regex matches in [from, to) of `hay`, left to right, with their groups when asked. Scintilla's
// std::regex recurses per character and overflows the stack on long lines, and backtracks
// without end on some patterns: PCRE2 with a time limit instead. Whole lines are handed over,
// so "^" and "$" mean the line's start and end even when the range does not.
std::vector<std::pair<long, long>> regexIn(const char *hay, long n, long from, long to, const QByteArray &what,
                                           bool matchCase, bool wholeWord, std::vector<QStringList> *groups)
{
    // An invalid pattern or an empty range returns no matches rather than failing.
    std::vector<std::pair<long, long>> out;
    RegexSearch rx(QString::fromUtf8(what), matchCase, wholeWord);
    if (!rx.isValid() || to <= from)
        return out;
    // lo and hi grow to the start and end of the lines around [from, to), stopping at either kind
    // of line end.
    long lo = from;
    while (lo > 0 && hay[lo - 1] != '\n' && hay[lo - 1] != '\r') --lo;
    long hi = to;
    while (hi < n && hay[hi] != '\n' && hay[hi] != '\r') ++hi;
    const QString text = QString::fromUtf8(hay + lo, hi - lo);
    const qsizetype charFrom = QString::fromUtf8(hay + lo, from - lo).size();
    // The range ends are turned into UTF-16 offsets within the widened text, so only matches
    // inside the requested range are returned.
    const qsizetype charTo = text.size() - QString::fromUtf8(hay + to, hi - to).size();
    // Byte and character positions advance together from the previous match end, which relies on
    // matches coming in order and not overlapping.
    long bytePos = lo;
    qsizetype charPos = 0;
    for (const RegexSearch::Match &m : rx.all(text, charFrom, charTo)) {
        bytePos += utf8Length(QStringView(text).sliced(charPos, m.start - charPos));
        const long start = bytePos;
        const long end = start + utf8Length(QStringView(text).sliced(m.start, m.length));
        out.emplace_back(start, end);
        if (groups)
            groups->push_back(m.groups);
        bytePos = end;
        charPos = m.end();
    }
    return out;
}

// Folds only A-Z, so it serves as both hash and equality for an ASCII case-insensitive search.
inline unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// True when an ASCII search for "i" or "k" must also find the two letters outside ASCII that
// lower to them, "İ" (U+0130) and the Kelvin sign (U+212A), because the text holds one.
bool hasLetterLoweringToAscii(const QByteArray &what, const char *p, long n)
{
    // Checks both cases of each letter because a case-insensitive search for either must also find
    // the non-ASCII letter.
    const bool i = what.contains('i') || what.contains('I'), k = what.contains('k') || what.contains('K');
    const std::string_view text(p, size_t(n));
    return (i && text.find("\xC4\xB0") != std::string_view::npos) || (k && text.find("\xE2\x84\xAA") != std::string_view::npos);
}
// Bytes of 0x80 and above count as word bytes, so multi-byte letters are never treated as word
// boundaries.
inline bool isWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Plain-text matches of `what` in [p, p + n), without overlaps: a searcher over the raw
// bytes, many times faster than asking the control match by match (whose case folding misses
// letters outside ASCII).
std::optional<std::vector<std::pair<long, long>>> plainMatches(const char *p, long n, const QByteArray &what,
                                                               bool matchCase, bool wholeWord)
{
    // A needle made only of ASCII bytes can be folded byte by byte; with a non-ASCII needle, or a
    // text where a non-ASCII letter folds to ASCII, the UTF-16 path is used.
    bool ascii = std::all_of(what.begin(), what.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && !matchCase && hasLetterLoweringToAscii(what, p, n))
        ascii = false;
    std::vector<std::pair<long, long>> out;
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    if (!matchCase && !ascii) {
        // Lower-cased copies, one character for one (as the script language's LCase: "İ" is
        // "i"); offsets mapped back to bytes as we go.
        const QString hay = LowerCaseKeepingPositions(QString::fromUtf8(p, n));
        const QString needle = LowerCaseKeepingPositions(QString::fromUtf8(what));
        // Running counts: unit is a position in the lowered UTF-16 text and byte the matching
        // offset in the UTF-8 source.
        qsizetype unit = 0;
        long byte = 0;
        // Only moves forward, which holds because match offsets grow; a lead byte of 0xF0 or more
        // is a four-byte sequence and stands for two UTF-16 units, as a surrogate pair does.
        auto advanceTo = [&](qsizetype target) {
            while (unit < target && byte < n) {
                const unsigned char c = b[byte];
                unit += c >= 0xF0 ? 2 : 1;
                ++byte;
                while (byte < n && (b[byte] & 0xC0) == 0x80) ++byte;
            }
            return byte;
        };
        qsizetype i = 0;
        while ((i = hay.indexOf(needle, i)) >= 0) {
            const long start = advanceTo(i);
            const long end = advanceTo(i + needle.size());
            // The boundary test checks the byte before and after only when the needle itself
            // starts or ends with a word byte, so "-x" can still match right after a letter.
            const bool boundary = !wholeWord
                || ((start == 0 || !isWordByte(b[start - 1]) || !isWordByte(static_cast<unsigned char>(what[0])))
                    && (end >= n || !isWordByte(b[end]) || !isWordByte(static_cast<unsigned char>(what.back()))));
            if (boundary) {
                out.emplace_back(start, end);
                i += needle.size();
            } else {
                // A match rejected at a word boundary is retried one unit later, so an accepted
                // match can still start inside it.
                ++i;
            }
        }
        return out;
    }
    const auto *nb = reinterpret_cast<const unsigned char *>(what.constData());
    const size_t m = size_t(what.size());
    // The same whole-word rule as the UTF-16 path, applied to raw bytes.
    auto accept = [&](long at) {
        if (!wholeWord) return true;
        if (at > 0 && isWordByte(b[at - 1]) && isWordByte(nb[0])) return false;
        if (at + long(m) < n && isWordByte(b[at + m]) && isWordByte(nb[m - 1])) return false;
        return true;
    };
    // Non-overlapping: after a match the search resumes past it, so "aa" in "aaa" is found once,
    // at 0; a rejected hit resumes one byte later.
    auto run = [&](auto searcher) {
        const unsigned char *cur = b;
        while (true) {
            const unsigned char *hit = std::search(cur, b + n, searcher);
            if (hit == b + n) break;
            const long at = long(hit - b);
            if (accept(at)) {
                out.emplace_back(at, at + long(m));
                cur = hit + m;
            } else {
                cur = hit + 1;
            }
        }
    };
    if (matchCase) {
        run(std::boyer_moore_horspool_searcher(nb, nb + m));
    } else {
        // The hash and the equality must fold alike, so letters equal under Eq fall into the same
        // bucket of the searcher.
        struct Hash { size_t operator()(unsigned char c) const { return foldAscii(c); } };
        struct Eq { bool operator()(unsigned char a, unsigned char c) const { return foldAscii(a) == foldAscii(c); } };
        run(std::boyer_moore_horspool_searcher(nb, nb + m, Hash(), Eq()));
    }
    // Both paths return a vector, so callers dereference the result directly.
    return out;
}
}

void EditControl::Undo()
{
    SendScintilla(SCI_UNDO);
    // An undo or redo changes the text without passing through replaceRange, so the pending change
    // is reported here.
    flushChange();
}

void EditControl::Redo()
{
    SendScintilla(SCI_REDO);
    flushChange();
}

bool EditControl::ExecuteCmd(int command, const QVariant &data)
{
    if (command == 187) {
        // The next command (or key) runs this many times; without a count the control asks.
        if (data.isValid()) {
            // A count given in data wins; negative counts become 0.
            m_repeat = qMax(0, data.toInt());
        } else {
            bool ok = false;
            const QString answer = Prompts::instance().input(this, QStringLiteral("Repeat the next command or key how many times?"),
                                                             QStringLiteral("Scrivolant"), QStringLiteral("2"), &ok);
            // A cancelled prompt clears the count; the answer is held to 0 to 100000.
            m_repeat = ok ? qBound(0, answer.trimmed().toInt(), 100000) : 0;
        }
        return true;
    }
    // Counts of 0 and 1 both run the command once, and the count is used up by this single command
    // whether it runs or not.
    const int times = m_repeat > 1 ? m_repeat : 1;
    m_repeat = 0;
    bool known = true;
    // An unknown command stops after the first try and makes the whole call return false.
    for (int i = 0; i < times && known; ++i) known = runCommand(command, data);
    flushChange();
    return known;
}

// Runs one numbered command once; returns false only for numbers not listed, which ExecuteCmd
// reports to its caller.
bool EditControl::runCommand(int command, const QVariant &data)
{
    switch (command) {
    case 100: wordAtCaretCase(true); break;
    case 102: SendScintilla(SCI_WORDRIGHTEXTEND); break;
    case 103: SendScintilla(SCI_WORDRIGHT); break;
    case 104: SendScintilla(SCI_WORDRIGHTEND); break;
    case 106: wordAtCaretCase(false); break;
    case 107: SendScintilla(SCI_WORDLEFTEXTEND); break;
    case 108: SendScintilla(SCI_WORDLEFT); break;
    case 125:
        // With display breaks a whole-document case change would also touch the inserted breaks,
        // so changeCaseKeepingBreaks is used instead.
        if (HasDisplayBreaks()) changeCaseKeepingBreaks(true);
        else SendScintilla(SCI_UPPERCASE);
        break;
    case 126: convertTabs(true); break;
    case 127: indentLines(-1); break;
    case 130: convertTabs(false); break;
    case 136: selectWholeLineText(); break;
    case 137: SendScintilla(SCI_SETSEL, 0L, docLength()); break;
    case 140:
        // Falls back to an ordinary paste when the clipboard cannot be split one line per caret.
        if (!pasteLinePerCaret()) SendScintilla(SCI_PASTE);
        break;
    case 144: SendScintilla(SCI_PAGEUP); break;
    case 146: SendScintilla(SCI_PAGEDOWN); break;
    case 147:
        if (HasDisplayBreaks()) changeCaseKeepingBreaks(false);
        else SendScintilla(SCI_LOWERCASE);
        break;
    case 149: SendScintilla(SCI_LINEUP); break;
    case 154: SendScintilla(SCI_LINEENDEXTEND); break;
    case 155: SendScintilla(SCI_LINEEND); break;
    case 157: SendScintilla(SCI_LINEDOWN); break;
    case 160:
        // Several carets, then a folded block, take the delete first; only when neither applies is
        // the current line deleted.
        if (deleteCaretLines() || deleteFoldedBlock()) break;
        if (HasDisplayBreaks()) {
            // The whole line with its line end, however many pieces it is shown in.
            const int line = textLineOf(SendScintilla(SCI_GETCURRENTPOS));
            const long from = textLineStart(line);
            const long to = line + 1 < LineCount() ? textLineStart(line + 1) : docLength();
            replaceRange(from, to, QByteArray());
        } else {
            SendScintilla(SCI_LINEDELETE);
        }
        break;
    case 163: indentLines(+1); break;
    case 164: SendScintilla(SCI_HOMEEXTEND); break;
    case 166: {
        long pos = SendScintilla(SCI_GETCURRENTPOS);
        // The brace right after the caret is tried first, then the one before it, so the match is
        // found with the caret on either side of a brace.
        long match = SendScintilla(SCI_BRACEMATCH, pos, 0L);
        if (match < 0 && pos > 0) match = SendScintilla(SCI_BRACEMATCH, pos - 1, 0L);
        if (match >= 0) SendScintilla(SCI_GOTOPOS, match);
        break;
    }
    case 168: {
        // The requested line is held to the document's text lines and moved to its first piece
        // before folds are opened and the caret placed.
        const int line = firstPieceOf(qBound(0, data.toInt(), LineCount() - 1));
        SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
        SendScintilla(SCI_GOTOLINE, line);
        break;
    }
    case 171: LastReplaceCount = ReplaceAll(false); break;
    case 172: LastReplaceCount = ReplaceAll(true); break;
    case 174: FindNext(true); break;
    case 176: FindNext(false); break;
    case 177: bookmarkMatches(); break;
    case 184: SendScintilla(SCI_LINEDOWN); SendScintilla(SCI_LINEEND); break;
    case 188: SendScintilla(SCI_DOCUMENTSTARTEXTEND); break;
    case 189: SendScintilla(SCI_DOCUMENTSTART); break;
    case 190: SendScintilla(SCI_DOCUMENTENDEXTEND); break;
    case 191: SendScintilla(SCI_DOCUMENTEND); break;
    case 197: SendScintilla(SCI_CUT); break;
    case 198: SendScintilla(SCI_COPY); break;
    case 201: SendScintilla(SCI_CHARRIGHT); break;
    case 204: {
        const int line = textLineOf(SendScintilla(SCI_GETCURRENTPOS));
        // A bookmark may sit on any piece of the line, so removal clears every piece while adding
        // marks only the first.
        if (HasBookmark(line)) {
            for (int d = firstPieceOf(line), last = lastPieceOf(line); d <= last; ++d)
                SendScintilla(SCI_MARKERDELETE, d, kBookmarkMarker);
        } else {
            SendScintilla(SCI_MARKERADD, firstPieceOf(line), kBookmarkMarker);
        }
        break;
    }
    case 205: gotoBookmark(false); break;
    case 206: gotoBookmark(true); break;
    case 207: SendScintilla(SCI_MARKERDELETEALL, kBookmarkMarker); break;
    case 229: SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS)); break;
    case 238:
    case 239:
        // 238 shows spaces, tabs and line ends, 239 hides them, and m_showHidden keeps the choice.
        m_showHidden = command == 238;
        SendScintilla(SCI_SETVIEWWS, m_showHidden ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
        SendScintilla(SCI_SETVIEWEOL, m_showHidden ? 1L : 0L);
        break;
    case 242: showCodeList(); break;
    default: return false;
    }
    return true;
}

void EditControl::selectWholeLineText()
{
    const int line = textLineOf(SendScintilla(SCI_GETCURRENTPOS));
    // Selects the line's text without its line end.
    SendScintilla(SCI_SETSEL, textLineStart(line), textLineEnd(line));
}

void EditControl::wordAtCaretCase(bool upper)
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    // Both ends are found with only word characters counting; a caret outside any word gives a >=
    // b and nothing changes.
    const long a = SendScintilla(SCI_WORDSTARTPOSITION, pos, 1L);
    const long b = SendScintilla(SCI_WORDENDPOSITION, pos, 1L);
    if (a >= b) return;
    const QString word = QString::fromUtf8(range(a, b));
    const QString changed = upper ? word.toUpper() : word.toLower();
    // An unchanged word is not replaced, which keeps the undo history free of empty steps.
    if (changed == word) return;
    replaceRange(a, b, changed.toUtf8());
    // The caret stays where it was unless the word got shorter, in which case it goes to the new
    // word's end.
    SendScintilla(SCI_GOTOPOS, qMin(pos, a + long(changed.toUtf8().size())));
}

// The lines a line command works on: those the selection touches, without a last line that
// the selection only reaches at its start.
static void selectedLines(EditControl *c, int *first, int *last)
{
    const SelRange r = c->GetSel(true);
    *first = r.StartLineNo;
    *last = r.EndLineNo;
    if (*last > *first && r.EndColNo == 0) --*last;
}

void EditControl::indentLines(int delta)
{
    int first, last;
    selectedLines(this, &first, &last);
    // The indent width is used when set; an indent of 0 falls back to the tab size.
    const int step = int(SendScintilla(SCI_GETINDENT)) > 0 ? int(SendScintilla(SCI_GETINDENT)) : m_tabSize;
    // Taken before any edit, to restore the selection's direction afterwards.
    const long anchorLine = textLineOf(SendScintilla(SCI_GETANCHOR));
    const bool whole = first != last;
    SendScintilla(SCI_BEGINUNDOACTION);
    for (int line = first; line <= last; ++line) {
        // The indentation stands in a line's first piece.
        const int piece = firstPieceOf(line);
        const int indent = int(SendScintilla(SCI_GETLINEINDENTATION, piece));
        // Only when indenting several lines; a single empty line with the caret on it is still
        // indented.
        if (delta > 0 && textLineStart(line) == textLineEnd(line) && whole) continue; // blank lines stay blank
        // Outdenting past column 0 stops at 0.
        const int target = qMax(0, indent + delta * step);
        SendScintilla(SCI_SETLINEINDENTATION, piece, long(target));
    }
    SendScintilla(SCI_ENDUNDOACTION);
    if (whole) {
        // An anchor on or above the first line keeps the anchor at the top and the caret below;
        // otherwise the reverse.
        const bool forward = anchorLine <= first;
        // The reselected range covers whole lines with their line end, or to the document end on
        // the last line.
        const long a = textLineStart(first), b = last + 1 < LineCount() ? textLineStart(last + 1) : docLength();
        SendScintilla(SCI_SETSEL, forward ? a : b, forward ? b : a);
    }
}

void EditControl::convertTabs(bool toSpaces)
{
    int first, last;
    selectedLines(this, &first, &last);
    SendScintilla(SCI_BEGINUNDOACTION);
    for (int line = first; line <= last; ++line) {
        const QString text = GetLine(line);
        QString out;
        if (toSpaces) {
            // Every tab becomes the spaces up to the next tab stop.
            int col = 0;
            for (QChar ch : text) {
                if (ch == QLatin1Char('\t')) {
                    // Tab size 4, "a\tb": the tab at column 1 becomes 3 spaces, giving "a   b".
                    const int n = m_tabSize - col % m_tabSize;
                    out += QString(n, QLatin1Char(' '));
                    col += n;
                } else {
                    out += ch;
                    ++col;
                }
            }
        } else {
            // The indentation is rebuilt from tabs (and spaces for the rest); text after it
            // keeps its spaces, so strings are not changed.
            int i = 0, col = 0;
            while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) {
                // Spaces add one column and a tab jumps to the next stop: tab size 4 and "  \t  x"
                // reach column 6, which is rebuilt as one tab, two spaces and "x".
                col = text[i] == QLatin1Char('\t') ? (col / m_tabSize + 1) * m_tabSize : col + 1;
                ++i;
            }
            out = QString(col / m_tabSize, QLatin1Char('\t')) + QString(col % m_tabSize, QLatin1Char(' ')) + text.mid(i);
        }
        // Unchanged lines are not replaced, so they add nothing to the undo step.
        if (out != text) replaceRange(textLineStart(line), textLineEnd(line), out.toUtf8());
    }
    SendScintilla(SCI_ENDUNDOACTION);
}

int EditControl::searchFlags() const
{
    int flags = 0;
    if (SearchCaseSensitive) flags |= SCFIND_MATCHCASE;
    if (SearchWholeWord) flags |= SCFIND_WHOLEWORD;
    return flags;
}

std::vector<std::pair<long, long>> EditControl::regexMatches(long from, long to, const QByteArray &what,
                                                             std::vector<QStringList> *groups)
{
    // Without display breaks the control's text buffer is searched in place, with no copy.
    if (m_breaks.empty()) {
        const char *doc = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
        // The case and whole-word options are those of the find dialog, read on each call.
        return regexIn(doc, docLength(), from, to, what, SearchCaseSensitive, SearchWholeWord, groups);
    }
    // Matches may cross a display break: search the text without them.
    const QByteArray text = fileText();
    auto out = regexIn(text.constData(), text.size(), toText(from), toText(to), what, SearchCaseSensitive,
                       SearchWholeWord, groups);
    // Matches found in the break-free text are moved back to document positions.
    for (auto &m : out) m = toDocRange(m);
    return out;
}

std::vector<std::pair<long, long>> EditControl::plainDocMatches(long from, long to, const QByteArray &what)
{
    std::vector<std::pair<long, long>> out;
    if (m_breaks.empty()) {
        // GETRANGEPOINTER gives the range as one contiguous buffer, so offsets found in it are
        // relative to from.
        const char *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, from, to - from));
        out = *plainMatches(text, to - from, what, SearchCaseSensitive, SearchWholeWord);
        for (auto &m : out) m = {m.first + from, m.second + from};
        return out;
    }
    const long textFrom = toText(from);
    const QByteArray text = textRange(from, to);
    out = *plainMatches(text.constData(), text.size(), what, SearchCaseSensitive, SearchWholeWord);
    // textRange returns break-free text, so offsets are added to the text position of from before
    // mapping back.
    for (auto &m : out) m = toDocRange({m.first + textFrom, m.second + textFrom});
    return out;
}

std::pair<long, long> EditControl::toDocRange(std::pair<long, long> textRange) const
{
    // A match takes no break at its ends; an empty one stands after the breaks.
    const long start = toDoc(textRange.first, true);
    // An empty match maps its end to its start, so it cannot end up before its own start.
    const long end = textRange.second == textRange.first ? start : toDoc(textRange.second, false);
    return {start, end};
}

// Returns the first match start, or -1, and writes its end to matchEnd when given; a `to` before
// `from` searches backwards.
long EditControl::searchIn(long from, long to, const QByteArray &what, long *matchEnd)
{
    if (SearchRegExp) {
        const bool backwards = to < from;
        // Regex matches are all gathered over the range, and the backward search takes the last of
        // them.
        const auto matches = regexMatches(std::min(from, to), std::max(from, to), what, nullptr);
        if (matches.empty())
            return -1;
        const auto &m = backwards ? matches.back() : matches.front();
        if (matchEnd) *matchEnd = m.second;
        return m.first;
    }
    SendScintilla(SCI_SETTARGETSTART, from);
    SendScintilla(SCI_SETTARGETEND, to);
    SendScintilla(SCI_SETSEARCHFLAGS, searchFlags());
    // SEARCHINTARGET searches backwards when the target start lies after its end, which is how the
    // backward calls below work.
    const long pos = SendScintilla(SCI_SEARCHINTARGET, what.size(), what.constData());
    if (pos >= 0 && matchEnd) *matchEnd = SendScintilla(SCI_GETTARGETEND);
    return pos;
}

bool EditControl::FindNext(bool backwards)
{
    const QByteArray what = FindText.toUtf8();
    const long selStart = SendScintilla(SCI_GETSELECTIONSTART);
    const long selEnd = SendScintilla(SCI_GETSELECTIONEND);
    const long len = docLength();
    long pos = -1, end = 0;
    bool wrapped = false;
    // A non-ASCII needle searched without case, or any plain search with display breaks, goes
    // through plainDocMatches over the whole document.
    const bool unicodeFold = !SearchRegExp && !SearchCaseSensitive
        && std::any_of(what.begin(), what.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if ((unicodeFold || (HasDisplayBreaks() && !SearchRegExp)) && !what.isEmpty()) {
        // The control's own search does not fold "Ü" to "ü" and stops at display breaks:
        // search the text ourselves.
        const auto all = plainDocMatches(0, len, what);
        if (!all.empty()) {
            if (!backwards) {
                // The match equal to the current selection is passed over, so a repeated find
                // moves on instead of finding the same text again.
                auto it = std::find_if(all.begin(), all.end(), [&](const auto &m) { return m.first >= selEnd && !(m.first == selStart && m.second == selEnd); });
                wrapped = it == all.end();
                const auto &m = wrapped ? all.front() : *it;
                pos = m.first;
                end = m.second;
            } else {
                // Backwards takes the last match ending at or before the selection start, or wraps
                // to the document's last match.
                auto it = std::find_if(all.rbegin(), all.rend(), [&](const auto &m) { return m.second <= selStart; });
                wrapped = it == all.rend();
                const auto &m = wrapped ? all.back() : *it;
                pos = m.first;
                end = m.second;
            }
        }
    } else if (!what.isEmpty()) {
        if (!backwards) {
            pos = searchIn(selEnd, len, what, &end);
            // An empty match where the last one ended would be found forever.
            if (pos >= 0 && end == pos && pos == selEnd && selStart == selEnd)
                pos = selEnd < len ? searchIn(SendScintilla(SCI_POSITIONAFTER, selEnd), len, what, &end) : -1;
            if (pos < 0) {
                // No match after the selection: the search starts again from the top, up to the
                // selection end.
                pos = searchIn(0, selEnd, what, &end);
                wrapped = pos >= 0;
            }
        } else {
            pos = searchIn(selStart, 0, what, &end);
            if (pos < 0) {
                // No match before the selection: the search goes on from the document's end,
                // backwards down to the selection start.
                pos = searchIn(len, selStart, what, &end);
                wrapped = pos >= 0;
            }
        }
    }
    if (pos < 0) {
        // With no match, the selection collapses to the caret and false is returned.
        SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS));
        return false;
    }
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, SendScintilla(SCI_LINEFROMPOSITION, pos));
    SendScintilla(SCI_SETSEL, pos, end);
    // FindWrapped is emitted only when the match came from searching again from the other end.
    if (wrapped) emit FindWrapped();
    return true;
}

int EditControl::ReplaceAll(bool inSelection)
{
    const QByteArray what = FindText.toUtf8();
    // An empty find text replaces nothing and adds no undo step.
    if (what.isEmpty()) return 0;
    const QByteArray repl = ReplText.toUtf8();
    const long from = inSelection ? SendScintilla(SCI_GETSELECTIONSTART) : 0;
    const long to = inSelection ? SendScintilla(SCI_GETSELECTIONEND) : docLength();
    // The selection's end as a text position: display breaks may come and go with the edit.
    long textTo = toText(to);
    int count = 0;
    SendScintilla(SCI_BEGINUNDOACTION);
    // Collect the matches first, then build the new text in one piece: one change for the
    // control, however many matches there are.
    std::vector<QStringList> groups;
    // In regex mode groups gets one entry per match, which the loop below reads by index.
    const auto matches = SearchRegExp ? regexMatches(from, to, what, &groups) : plainDocMatches(from, to, what);
    if (!matches.empty()) {
        // The replacement's escapes for regular expressions: \0 the match, \1 ... \9 its
        // groups, \n \r \t, \\ a backslash.
        const QString replacement = QString::fromUtf8(repl);
        // Only the span from the first match start to the last match end is rebuilt; text outside
        // it is untouched.
        const long spanStart = matches.front().first, spanEnd = matches.back().second;
        QByteArray out;
        if (!SearchRegExp)
            out.reserve(qsizetype(spanEnd - spanStart + long(matches.size()) * (repl.size() - what.size()) + 16));
        long cur = spanStart;
        for (size_t i = 0; i < matches.size(); ++i) {
            // Copies the text between the previous match and this one, as break-free text.
            out.append(textRange(cur, matches[i].first));
            if (SearchRegExp) {
                RegexSearch::Match m;
                m.start = 0;
                m.groups = groups[i];
                out.append(RegexSearch::Substitute(replacement, m).toUtf8());
            } else {
                out.append(repl);
            }
            cur = matches[i].second;
        }
        // Three matches of "ab" replaced by "x" shrink the span by 3 bytes, so the selection's end
        // in text moves back by 3.
        textTo += long(out.size()) - (toText(spanEnd) - toText(spanStart));
        replaceRange(spanStart, spanEnd, out);
        count = int(matches.size());
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // The selection is restored over the replaced text, its end mapped back through whatever
    // breaks exist after the edit.
    if (inSelection) SendScintilla(SCI_SETSEL, from, toDoc(textTo, false));
    flushChange();
    return count;
}

void EditControl::bookmarkMatches()
{
    const QByteArray what = FindText.toUtf8();
    if (what.isEmpty()) return;
    const long len = docLength();
    // Consecutive matches on one line are checked only once, and a line that already has a
    // bookmark gets no second marker.
    int last = -1;
    for (const auto &m : SearchRegExp ? regexMatches(0, len, what, nullptr) : plainDocMatches(0, len, what)) {
        const int line = textLineOf(m.first);
        if (line != last && !HasBookmark(line)) SendScintilla(SCI_MARKERADD, firstPieceOf(line), kBookmarkMarker);
        last = line;
    }
}

void EditControl::gotoBookmark(bool next)
{
    const int line = textLineOf(SendScintilla(SCI_GETCURRENTPOS));
    // Searches start past the last piece of the current line, or before its first, so a bookmark
    // on the current line is not found again.
    const long mask = 1L << kBookmarkMarker;
    long target = next ? SendScintilla(SCI_MARKERNEXT, lastPieceOf(line) + 1, mask)
                       : SendScintilla(SCI_MARKERPREVIOUS, firstPieceOf(line) - 1, mask);
    // Nothing found in that direction: start again from the document's other end.
    if (target < 0) // wrap around
        target = next ? SendScintilla(SCI_MARKERNEXT, 0L, mask) : SendScintilla(SCI_MARKERPREVIOUS, SendScintilla(SCI_GETLINECOUNT) - 1, mask);
    // No bookmarks at all leave the caret where it is.
    if (target < 0) return;
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, target);
    SendScintilla(SCI_GOTOLINE, target);
}
