#pragma once
#include <QByteArray>
#include <cstdint>
#include <vector>

// Display breaks: line feeds the editing control puts into lines too long to lay out quickly.
// They are not part of the text. This keeps their positions (sorted, in the control's
// document) as edits move them, and brings them back when undo or redo restores text that
// held them. The control reports every change before it happens; the text seen by the user,
// searches and files ("text positions") is the document without the breaks.
class DisplayBreaks
{
public:
    enum class Source { User, Undo, Redo };

    // After a load: the breaks of the new document; no history.
    void reset(std::vector<int64_t> positions);
    bool empty() const { return m_pos.empty(); }
    size_t size() const { return m_pos.size(); }
    const std::vector<int64_t> &positions() const { return m_pos; }
    // Breaks at positions before `pos`.
    int64_t before(int64_t pos) const;
    bool isBreak(int64_t pos) const;
    int64_t toText(int64_t docPos) const { return docPos - before(docPos); }
    // The document position of a text position; where breaks stand there, before them or
    // after them.
    int64_t toDoc(int64_t textPos, bool afterBreaks) const;
    // `doc` is the document's text from position `from`; the bytes of [from, to) without breaks.
    QByteArray strip(const char *doc, int64_t from, int64_t to) const;

    // Before `len` bytes are inserted at `pos` (for undo and redo `text` is what comes back,
    // when known).
    void beforeInsert(int64_t pos, int64_t len, const char *text, Source source);
    // Before [pos, pos + len) is deleted.
    void beforeDelete(int64_t pos, int64_t len, Source source);
    // The next user insertion at `pos` of `len` bytes holds breaks at these offsets.
    void expectInsertion(int64_t pos, int64_t len, std::vector<int64_t> offsets);

    // Where a user insertion needs breaks so that no line of the document grows longer than
    // `limit` bytes: `runBefore` and `runAfter` are the bytes of the document's line before and
    // after the insertion point. Empty when none is needed; otherwise the text with a line feed
    // put in front of every character that would stand `piece` bytes after a line's start (only
    // in front of the first byte of a character), and the offsets of those line feeds.
    static QByteArray withBreaks(const char *text, int64_t len, int64_t runBefore, int64_t runAfter, int64_t limit,
                                 int64_t piece, std::vector<int64_t> *offsets);

private:
    struct Record {
        int64_t pos = 0, len = 0;
        std::vector<int64_t> offsets;
    };
    bool recording() const { return !m_pos.empty() || !m_undoSide.empty() || !m_redoSide.empty(); }
    void insertAt(int64_t pos, const std::vector<int64_t> &offsets);

    std::vector<int64_t> m_pos;
    // Deletions that undo may bring back, and deleted insertions that redo may bring back.
    std::vector<Record> m_undoSide, m_redoSide;
    Record m_expected;
    bool m_hasExpected = false;
};
