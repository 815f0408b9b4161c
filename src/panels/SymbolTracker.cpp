#include "SymbolTracker.h"

#include "CommandRegistration.h"
#include "EditControl.h"
#include "GoToSymbolPopup.h"
#include "ResStrings.h"
#include "Services.h"
#include "SymbolListModel.h"
#include "SymbolSheet.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

SymbolTracker::SymbolTracker(QMainWindow *main) : QObject(main), m_main(main), m_model(new SymbolListModel(this))
{
    setObjectName(QStringLiteral("symbolTracker"));
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &SymbolTracker::startRead);
    if (QWidget *page = Services::panels ? Services::panels->SheetPage(kSheet) : nullptr)
        page->installEventFilter(this);
    // The active document changes with the MDI area's activation; focus moves cover the rest.
    if (auto *mdi = main->findChild<QMdiArea *>())
        connect(mdi, &QMdiArea::subWindowActivated, this,
                [this] { QMetaObject::invokeMethod(this, &SymbolTracker::followActiveDocument, Qt::QueuedConnection); });
    connect(qApp, &QApplication::focusChanged, this, [this] { followActiveDocument(); });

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

bool SymbolTracker::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Show && Services::panels && watched == Services::panels->SheetPage(kSheet)) {
        if (!m_sheet)
            buildSheet();
        followActiveDocument();
        if (m_stale)
            scheduleRead();
    }
    return QObject::eventFilter(watched, e);
}

void SymbolTracker::buildSheet()
{
    QWidget *page = Services::panels->SheetPage(kSheet);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new SymbolSheet(m_model, page);
    layout->addWidget(m_sheet);
    connect(m_sheet, &SymbolSheet::GoToLine, this, &SymbolTracker::goToLine);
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
    m_popup->Model()->SetSymbols(m_stale ? QList<SymbolEntry>() : m_model->Symbols());
    m_popup->SetMessage(m_stale ? ResString(350) : QString());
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
        setMessage(ResString(348));
        m_stale = false;
        return;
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
    m_worker.Run<SymbolScanResult>([text, language] { return ScanSymbols(text, language); },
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
    m_model->SetSymbols(r.symbols);
    if (m_popup && m_popup->isVisible())
        m_popup->Model()->SetSymbols(r.symbols);
    setMessage(messageFor(r));
}

QString SymbolTracker::messageFor(const SymbolScanResult &r) const
{
    switch (r.status) {
    case SymbolScanResult::Listed: return QString();
    case SymbolScanResult::NoSymbols: return ResString(349);
    case SymbolScanResult::Unsupported: return ResString(347);
    case SymbolScanResult::NoProgram: return ResString(351);
    case SymbolScanResult::Failed: return ResStringFormat(352, r.detail);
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
