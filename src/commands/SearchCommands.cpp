// Search menu commands, bookmarks, the quick search box and the jump to a selected file name.
#include "DocumentCommands.h"

#include "ControlSearch.h"
#include "EditControl.h"
#include "PathHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "TextManipulation.h"
#include "frmFind.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

frmFind *DocumentCommands::FindDialog()
{
    if (!m_find) {
        m_find = new frmFind(this, m_ctx.owner);
        m_find->ChangeControlStates(m_docCommandsOn);
    }
    return m_find;
}

void DocumentCommands::ShowFind(int page)
{
    frmFind *f = FindDialog();
    if (page != 2) {
        if (frmProgramming *d = ActiveDocument())
            f->SetFindText(d->ActiveView()->SelText());
    }
    f->SelectPage(page);
    f->show();
    f->raise();
    f->activateWindow();
}

void DocumentCommands::FindNext(bool backwards)
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    // In a split document the search goes on from the caret of the view that has the focus.
    EditControl *view = d->ActiveView();
    FindDialog()->ApplyOptions(view, frmFind::FindPage);
    const bool ran = RunSearchCommand(view, backwards ? 174 : 176, m_ctx.owner);
    FindDialog()->RecordSearch(backwards ? QStringLiteral("Search.FindPrevious") : QStringLiteral("Search.FindNext"), frmFind::FindPage);
    if (!ran)
        return;
    if (view->SelLength() > 0)
        view->setFocus();
    else
        Prompts::instance().message(m_ctx.owner, ResString(430), MsgStyle::Information, QStringLiteral("Scrivolant"));
}

void DocumentCommands::CountMatches(bool caseSensitive)
{
    if (!ActiveDocument())
        return;
    const QString what = Prompts::instance().input(m_ctx.owner, ResString(250), QStringLiteral("Scrivolant"),
                                                   QString(), nullptr);
    frmProgramming *d = ActiveDocument();
    if (what.isEmpty() || !d)
        return;
    // The window stays responsive during a long count.
    QElapsedTimer clock;
    clock.start();
    const qint64 n = TextManipulation::CountOccurrences(d->txtText->Text(), what, caseSensitive ? 1 : 0, [&clock] {
        if (clock.elapsed() > 50) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            clock.restart();
        }
        return true;
    });
    Prompts::instance().message(m_ctx.owner, ResString(251) + QString::number(n) + ResString(252),
                                MsgStyle::Information, QStringLiteral("Scrivolant"));
}

void DocumentCommands::ToggleBookmark()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    d->ExecuteCmd(204);
    // The bookmark must be seen, in every view.
    for (EditControl *view : d->Views())
        if (!view->DisplayLeftMargin())
            view->SetDisplayLeftMargin(true);
}

void DocumentCommands::NextBookmark()
{
    if (frmProgramming *d = ActiveDocument())
        d->ExecuteCmd(206);
}

void DocumentCommands::PreviousBookmark()
{
    if (frmProgramming *d = ActiveDocument())
        d->txtText->ExecuteCmd(205);
}

void DocumentCommands::ClearBookmarks()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    d->ExecuteCmd(207);
    // Hidden also when the settings show the margin: nothing is left to see in it.
    for (EditControl *view : d->Views())
        if (view->DisplayLeftMargin())
            view->SetDisplayLeftMargin(false);
}

void DocumentCommands::JumpToSelFile()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    const QString target = ResolveFileReference(d->ActiveView()->SelText().trimmed(), d->CurFilename());
    if (target.isEmpty())
        return;
    if (target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://"))) {
        if (m_ctx.showUrl)
            m_ctx.showUrl(target);
    } else if (m_ctx.openFile) {
        m_ctx.openFile(target);
    }
}

// --- Quick search ----------------------------------------------------------------------------

QLineEdit *DocumentCommands::CreateQuickSearchBox(QWidget *parent)
{
    m_quick = new QLineEdit(parent);
    m_quick->setObjectName(QStringLiteral("txtQuicksearch"));
    m_quick->setProperty(UiTag::Tag, QStringLiteral("218"));
    m_quick->setText(ResString(218));
    m_quick->setClearButtonEnabled(true);
    m_quick->setEnabled(m_docCommandsOn);
    connect(m_quick, &QLineEdit::textChanged, this, &DocumentCommands::QuickSearchChanged);
    connect(m_quick, &QLineEdit::returnPressed, this, &DocumentCommands::QuickSearchEnter);
    return m_quick;
}

void DocumentCommands::IncrementalSearch()
{
    if (!m_quick)
        return;
    m_quick->clear();
    m_quick->setFocus();
}

void DocumentCommands::QuickSearchChanged(const QString &text)
{
    frmProgramming *d = ActiveDocument();
    if (!d || text == ResString(218))
        return;
    EditControl *c = d->ActiveView();
    // Whole word and case follow the find page; the regular-expression flag stays as it is.
    frmFind *f = FindDialog();
    c->SearchWholeWord = f->Option(frmFind::FindPage, frmFind::WholeWord);
    c->SearchCaseSensitive = f->Option(frmFind::FindPage, frmFind::MatchCase);
    c->FindText = text;
    // The match stays at the earliest occurrence at or after the previous match while the
    // user types on: search forward from the start of the current match.
    c->SetSelStart(c->SelStart());
    RunSearchCommand(c, 176, nullptr, true); // quiet: a pattern may be half typed
}

void DocumentCommands::QuickSearchEnter()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    RunSearchCommand(d->ActiveView(), 176, nullptr, true);
}
