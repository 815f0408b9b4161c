// Split views: a second editing control showing the first one's document. The text exists
// once; an edit in either view is in the other at once, and undo is shared.
#include "frmProgramming.h"

#include "DocumentHost.h"
#include "EditControl.h"
#include "SpellCheckView.h"

#include <QLayout>
#include <QPointer>
#include <QSplitter>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What one view shows of the shared text: its carets and selections and where it is scrolled.
struct ViewState {
    std::vector<std::pair<long, long>> selections; // caret, anchor
    long main = 0;
    long firstLine = 0;
    long xOffset = 0;

    static ViewState Of(EditControl &v)
    {
        ViewState s;
        const long n = v.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS);
        for (long i = 0; i < n; ++i)
            s.selections.emplace_back(v.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARET, i),
                                      v.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNANCHOR, i));
        s.main = v.SendScintilla(QsciScintillaBase::SCI_GETMAINSELECTION);
        s.firstLine = v.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        s.xOffset = v.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
        return s;
    }
    bool SameSelections(const ViewState &o) const { return selections == o.selections && main == o.main; }
    void SelectIn(EditControl &v) const
    {
        if (selections.empty())
            return;
        // Positions taken before an edit may lie past the end now.
        const long length = v.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        auto clamp = [length](long p) { return std::min(p, length); };
        v.SendScintilla(QsciScintillaBase::SCI_SETSELECTION, clamp(selections[0].first), clamp(selections[0].second));
        for (size_t i = 1; i < selections.size(); ++i)
            v.SendScintilla(QsciScintillaBase::SCI_ADDSELECTION, clamp(selections[i].first), clamp(selections[i].second));
        if (main < long(selections.size()))
            v.SendScintilla(QsciScintillaBase::SCI_SETMAINSELECTION, main);
    }
    void ScrollIn(EditControl &v) const
    {
        v.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstLine);
        v.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, xOffset);
    }
};

} // namespace

EditControl *frmProgramming::ActiveView() const
{
    return m_second && focusWidget() == m_second ? m_second : txtText;
}

QList<EditControl *> frmProgramming::Views() const
{
    if (m_second)
        return {txtText, m_second};
    return {txtText};
}

void frmProgramming::RunOnActiveView(const std::function<void()> &command)
{
    if (!m_second || ActiveView() != m_second || m_onActiveView) {
        command();
        return;
    }
    m_onActiveView = true;
    QPointer<frmProgramming> self(this);
    QPointer<EditControl> second(m_second);
    const ViewState own = ViewState::Of(*txtText);
    const ViewState focused = ViewState::Of(*second);
    focused.SelectIn(*txtText);
    const ViewState given = ViewState::Of(*txtText);
    command();
    if (!self)
        return; // the command closed the document
    m_onActiveView = false;
    if (second && second == m_second) {
        // A command that works on the focused view itself (folding, carets, find, scrolling)
        // has moved its selection already; for the others, the second view takes the
        // selection txtText ended with and shows its caret.
        const ViewState result = ViewState::Of(*txtText);
        if (ViewState::Of(*second).SameSelections(focused) && !result.SameSelections(given)) {
            result.SelectIn(*second);
            second->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        }
        // Commands that end by focusing txtText meant the view they worked in.
        if (focusWidget() == txtText)
            second->setFocus();
    }
    own.SelectIn(*txtText);
    own.ScrollIn(*txtText);
}

void frmProgramming::Split(Qt::Orientation orientation)
{
    if (m_splitter) {
        m_splitter->setOrientation(orientation);
        return;
    }
    m_splitter = new QSplitter(orientation, this);
    m_splitter->setObjectName(QStringLiteral("splitViews"));
    m_splitter->setChildrenCollapsible(false);
    layout()->replaceWidget(txtText, m_splitter);
    m_splitter->addWidget(txtText);
    m_second = new EditControl(m_splitter);
    m_second->setObjectName(QStringLiteral("txtSecondView"));
    m_splitter->addWidget(m_second);
    m_second->ShowDocumentOf(*txtText);
    m_second->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, txtText->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    m_second->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                            txtText->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    // The same context menu as the first view; a file loaded into the first view is shown too.
    connect(m_second, &EditControl::RightClick, this, [this](const QPoint &pos, bool *handled) {
        onRightClick(m_second, pos, handled);
    });
    // Misspelled words are marked in the shared text, also where only this view shows them.
    if (SpellCheckView *spelling = SpellCheckView::Of(txtText))
        spelling->AddView(m_second);
    connect(m_second, &EditControl::SelChange, this, [this] {
        if (m_host && m_host->ActiveDocument() == this)
            showCaretInStatus();
    });
    // The window's own keys, completion and tag closing act in this view as in the first.
    connect(m_second, &EditControl::KeyDown, this, [this](int keyCode, int shift, bool *cancel) {
        RunOnActiveView([&] { onKeyDown(keyCode, shift, cancel); });
    });
    connect(m_second, &EditControl::KeyPress, this, [this](const QString &character, bool *cancel) {
        RunOnActiveView([&] { onKeyPress(character, cancel); });
    });
    connect(m_second, &EditControl::CodeListRequest, this, &frmProgramming::onCodeListRequest);
    connect(m_second, &EditControl::CodeListChosen, this, [this](CodeList *list, bool *handled) {
        RunOnActiveView([&] { onCodeListChosen(list, handled); });
    });
    connect(m_second, &EditControl::FindWrapped, txtText, &EditControl::FindWrapped);
    // Alt+click switches this view's column selection, as it does in the first.
    connect(m_second, &EditControl::MouseDown, this, [this](int, int shift, int, int) {
        if (shift == 4)
            m_second->SetColumnSelect(!m_second->ColumnSelect());
    });
    connect(txtText, &EditControl::FileFormatChanged, m_second, [this] { m_second->ShowDocumentOf(*txtText); });
    const int half = (orientation == Qt::Vertical ? m_splitter->height() : m_splitter->width()) / 2;
    m_splitter->setSizes({half, half});
    m_second->setFocus();
}

void frmProgramming::CloseSplit()
{
    if (!m_splitter)
        return;
    const bool focused = m_second->hasFocus();
    delete m_second;
    m_second = nullptr;
    layout()->replaceWidget(m_splitter, txtText);
    delete m_splitter;
    m_splitter = nullptr;
    txtText->show();
    if (focused)
        txtText->setFocus();
}

SessionSaving::SplitView frmProgramming::SplitState() const
{
    SessionSaving::SplitView s;
    if (!m_second)
        return s;
    s.where = m_splitter->orientation() == Qt::Vertical ? SessionSaving::SplitView::Below
                                                        : SessionSaving::SplitView::Beside;
    s.topLine = m_second->TopLine();
    const SelRange caret = m_second->GetSel(false);
    s.caretLine = caret.EndLineNo;
    s.caretColumn = caret.EndColNo;
    return s;
}

void frmProgramming::RestoreSplit(const SessionSaving::SplitView &split)
{
    if (split.where == SessionSaving::SplitView::None)
        return;
    if (Loading()) {
        // A large file arrives after the window shows: split once its text is there.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(txtText, &EditControl::FileLoaded, this, [this, split, once](bool ok) {
            disconnect(*once);
            if (ok)
                RestoreSplit(split);
        });
        return;
    }
    Split(split.where == SessionSaving::SplitView::Below ? Qt::Vertical : Qt::Horizontal);
    // The file may have changed since the session was written.
    const int line = std::clamp(split.caretLine, 0, std::max(0, m_second->LineCount() - 1));
    const int column = std::clamp(split.caretColumn, 0, int(m_second->GetLine(line).size()));
    m_second->SetSel({line, column, line, column}, false);
    m_second->SetTopLine(split.topLine);
}
