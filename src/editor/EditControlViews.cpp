// A second view of a document: the same text (the component's document is shared, not
// copied), the same undo history, styling, fold levels and markers; its own caret and scroll.
#include "EditControl.h"

#include <algorithm>

void EditControl::ShowDocumentOf(const EditControl &other)
{
    auto *source = const_cast<EditControl *>(&other);
    void *doc = reinterpret_cast<void *>(source->SendScintilla(SCI_GETDOCPOINTER));
    if (reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER)) != doc) {
        // The widget's own first document is kept alive (and handed back on destruction).
        if (!m_originalDoc) {
            m_originalDoc = reinterpret_cast<void *>(SendScintilla(SCI_GETDOCPOINTER));
            SendScintilla(SCI_ADDREFDOCUMENT, 0UL, m_originalDoc);
        }
        m_loading = true;
        SendScintilla(SCI_SETDOCPOINTER, 0UL, doc);
        m_loading = false;
    }
    m_breaks = other.m_breaks;
    m_encoding = other.m_encoding;
    m_lineEnding = other.m_lineEnding;
    m_tabSize = other.m_tabSize;
    m_expandTabs = other.m_expandTabs;
    m_colors = other.m_colors;
    m_fontStyles = other.m_fontStyles;
    m_normalizeCase = other.m_normalizeCase;
    m_autoIndent = other.m_autoIndent;
    m_lineToolTips = other.m_lineToolTips;
    m_folding = other.m_folding;
    applyDocumentSettings();
    SetFont(other.m_fontName, other.m_fontSize);
    SetSelBounds(other.m_selBounds);
    SetMarginImages(other.m_marginImages);
    SetDisplayLeftMargin(other.m_leftMargin);
    SetLineNumbering(other.m_lineNumbers);
    if (m_showHidden != other.m_showHidden) runCommand(other.m_showHidden ? 238 : 239, QVariant());
    // This view's lexer styles what this view shows; styles, line states and fold levels live
    // in the shared document, so nothing is styled again.
    makeLexer(other.m_language);
    SendScintilla(SCI_SETLEXER, m_lexer ? SCLEX_CONTAINER : SCLEX_NULL);
    updateLineNumberWidth();
    updateLineNumberMargin();
}

int EditControl::TopLine() const
{
    auto *self = const_cast<EditControl *>(this);
    const long docLine = self->SendScintilla(SCI_DOCLINEFROMVISIBLE, self->SendScintilla(SCI_GETFIRSTVISIBLELINE));
    return textLineOf(lineStart(int(docLine)));
}

void EditControl::SetTopLine(int line)
{
    const int docLine = firstPieceOf(std::clamp(line, 0, std::max(0, LineCount() - 1)));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, SendScintilla(SCI_VISIBLEFROMDOCLINE, docLine));
}
