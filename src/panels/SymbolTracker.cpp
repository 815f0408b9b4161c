#include "SymbolTracker.h"

#include "CommandRegistration.h"
#include "EditControl.h"
#include "GoToSymbolPopup.h"
#include "ResStrings.h"
#include "Services.h"
#include "StartupTrace.h"
#include "SymbolListModel.h"
#include "SymbolSheet.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

SymbolTracker::SymbolTracker(QMainWindow *main) : QObject(main), m_main(main), m_model(new SymbolListModel(this))
{
    setObjectName(QStringLiteral("symbolTracker"));
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &SymbolTracker::startRead);
    if (Services::panels)
        Services::panels->SetSheetFactory(kSheet, [this](QWidget *page) { buildSheet(page); });
    // The active document changes with the MDI area's activation; focus moves cover the rest.
    // Before the sheet or Go to Symbol was first used there is nobody to follow it for.
    if (auto *mdi = main->findChild<QMdiArea *>())
        connect(mdi, &QMdiArea::subWindowActivated, this, [this] {
            if (m_sheet || m_popup)
                QMetaObject::invokeMethod(this, &SymbolTracker::followActiveDocument, Qt::QueuedConnection);
        });
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_sheet || m_popup)
            followActiveDocument();
    });

    if (!Services::frame)
        return;
    CommandInfo c;
    c.name = QStringLiteral("mnuGoToSymbol");
    c.caption = 341;
    c.keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)};
    c.enabled = EnabledWhen::DocumentActive;
    c.menu = QStringLiteral("mnuSearch");
    c.before = QStringLiteral("mnuEditMatch");
    c.run = [this] { GoToSymbol(); };
    Services::frame->Commands().Register(c);
}

SymbolTracker::~SymbolTracker()
{
    // The reading thread is never waited for; a ctags that hangs must not outlive the window.
    StopScan(m_running);
}

void SymbolTracker::buildSheet(QWidget *page)
{
    StartupTrace::Mark("symbol list: sheet built");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new SymbolSheet(m_model, page);
    layout->addWidget(m_sheet);
    connect(m_sheet, &SymbolSheet::GoToLine, this, &SymbolTracker::goToLine);
    connect(m_sheet, &SymbolSheet::Shown, this, &SymbolTracker::sheetShown);
    // Built for a page already in view, the sheet's first show may have passed.
    QMetaObject::invokeMethod(this, &SymbolTracker::sheetShown, Qt::QueuedConnection);
}

void SymbolTracker::sheetShown()
{
    if (!wanted())
        return;
    followActiveDocument();
    if (m_stale)
        scheduleRead();
}

void SymbolTracker::GoToSymbol()
{
    followActiveDocument();
    if (!m_doc)
        return;
    if (!m_popup) {
        m_popup = new GoToSymbolPopup(m_main);
        connect(m_popup, &GoToSymbolPopup::GoToLine, this, &SymbolTracker::goToLine);
    }
    // This document's last list at once (a fresh read follows if the text changed since).
    const bool listed = m_listed == m_doc;
    m_popup->Model()->SetSymbols(listed ? m_model->Symbols() : QList<SymbolEntry>());
    m_popup->SetMessage(listed ? QString() : ResString(350));
    m_popup->Open(m_doc);
    if (m_stale)
        startRead();
}

bool SymbolTracker::wanted() const
{
    return (m_sheet && m_sheet->isVisible()) || (m_popup && m_popup->isVisible());
}

void SymbolTracker::followActiveDocument()
{
    frmProgramming *doc = Services::frame ? Services::frame->ActiveDocument() : nullptr;
    if (doc == m_doc) {
        // Another language (the Language menu gives the focus back to the text) reads anew.
        if (doc && !m_stale && doc->Language() != m_readLanguage) {
            m_stale = true;
            if (wanted())
                scheduleRead();
        }
        return;
    }
    disconnect(m_textConnection);
    m_doc = doc;
    m_stale = true;
    if (doc)
        m_textConnection = connect(doc->txtText, &EditControl::Change, this, [this] {
            m_stale = true;
            if (wanted())
                m_pause.start(PauseMs);
        });
    if (wanted())
        scheduleRead();
}

void SymbolTracker::scheduleRead()
{
    m_pause.start(0);
}

void SymbolTracker::startRead()
{
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    if (!m_doc) {
        m_model->SetSymbols({});
        m_listed = nullptr;
        setMessage(ResString(348));
        m_stale = false;
        return;
    }
    StartupTrace::Mark("symbol list: reading the active document");
    // Another document's entries would lead to wrong lines: gone at once, not after the read.
    if (m_listed != m_doc) {
        m_model->SetSymbols({});
        m_listed = nullptr;
        setMessage(ResString(350));
    }
    // Taking the text is the only work on the window thread: a copy of the control's buffer.
    EditControl *t = m_doc->txtText;
    QByteArray text;
    if (t->HasDisplayBreaks()) {
        text = t->Text().toUtf8();
    } else {
        const auto *p = reinterpret_cast<const char *>(t->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        text = QByteArray(p, qsizetype(t->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
    }
    const QString language = m_doc->Language();
    m_readLanguage = language;
    m_reading = true;
    m_readAgain = false;
    m_stale = false;
    const QPointer<frmProgramming> doc = m_doc;
    const int limit = TimeLimitMs;
    const ScanProcess running = m_running;
    m_worker.Run<SymbolScanResult>([text, language, limit, running] { return ScanSymbols(text, language, limit, running); },
                                   [this, doc](const SymbolScanResult &r) {
                                       m_reading = false;
                                       ++m_readsDone;
                                       if (doc == m_doc && !m_readAgain) {
                                           showResult(r);
                                           return;
                                       }
                                       // The text or the document changed meanwhile.
                                       m_stale = true;
                                       if (wanted())
                                           startRead();
                                   });
}

void SymbolTracker::showResult(const SymbolScanResult &r)
{
    const bool same = m_listed == m_doc;
    setMessage(messageFor(r));
    // A tags program that failed this once leaves the document's last list in place.
    const bool failed = r.status == SymbolScanResult::Failed || r.status == SymbolScanResult::TimedOut
                        || r.status == SymbolScanResult::NoProgram;
    if (failed && same)
        return;
    m_listed = m_doc;
    m_model->SetSymbols(r.symbols, same);
    if (m_popup && m_popup->isVisible())
        m_popup->Model()->SetSymbols(r.symbols, same);
}

QString SymbolTracker::messageFor(const SymbolScanResult &r) const
{
    switch (r.status) {
    case SymbolScanResult::Listed: return QString();
    case SymbolScanResult::NoSymbols: return ResString(349);
    case SymbolScanResult::Unsupported: return ResString(347);
    case SymbolScanResult::NoProgram: return ResString(351);
    case SymbolScanResult::Failed: return ResStringFormat(352, r.detail);
    case SymbolScanResult::TimedOut: return ResStringFormat(380, QString::number((TimeLimitMs + 999) / 1000));
    }
    return QString();
}

void SymbolTracker::setMessage(const QString &text)
{
    if (m_sheet)
        m_sheet->SetStatus(text);
    if (m_popup)
        m_popup->SetMessage(text);
}

void SymbolTracker::goToLine(int line)
{
    if (m_doc)
        m_doc->ExecuteCmd(168, line - 1);
}
