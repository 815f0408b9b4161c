// Selection, coding, insertion and properties commands on the active document window.
#include "DocumentCommands.h"

#include "AppFolder.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileHelpers.h"
#include "FileStream.h"
#include "InsertionText.h"
#include "KeyCoding.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "frmDate.h"
#include "frmFind.h"
#include "frmProgramming.h"
#include "frmProps.h"
#include "frmSymbols.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>

// The context's callbacks are the commands' only way to reach the main window.
DocumentCommands::DocumentCommands(CommandContext context, QObject *parent)
    : QObject(parent), m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("DocumentCommands"));
}

DocumentCommands::~DocumentCommands() = default;

frmProgramming *DocumentCommands::ActiveDocument() const
{
    // An unset callback counts as no active document.
    return m_ctx.activeDocument ? m_ctx.activeDocument() : nullptr;
}

// --- Selection ---------------------------------------------------------------------------

void DocumentCommands::UpperCase()
{
    // With no selection the document runs command 100, otherwise 125; LowerCase picks 106 or 147
    // the same way.
    if (frmProgramming *d = ActiveDocument())
        d->ExecuteCmd(d->txtText->SelLength() == 0 ? 100 : 125);
}

void DocumentCommands::LowerCase()
{
    if (frmProgramming *d = ActiveDocument())
        d->ExecuteCmd(d->txtText->SelLength() == 0 ? 106 : 147);
}

void DocumentCommands::Quote()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    // Commands 104 and 107 select the text to quote when nothing is selected (the word at the
    // caret, as the header says).
    if (d->txtText->SelLength() == 0) {
        d->ExecuteCmd(104);
        d->ExecuteCmd(107);
    }
    // A selection abc becomes "abc".
    d->txtText->SetSelText(QLatin1Char('"') + d->txtText->SelText() + QLatin1Char('"'));
}

void DocumentCommands::AppendToClipboard()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    QClipboard *cb = QApplication::clipboard();
    // No separator is added; an empty clipboard ends up holding just the selection.
    cb->setText(cb->text() + d->txtText->SelText());
}

void DocumentCommands::DeleteSelection()
{
    if (frmProgramming *d = ActiveDocument())
        d->txtText->SetSelText(QString());
}

void DocumentCommands::AddTextToLines()
{
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    // A cancelled prompt counts as an empty answer.
    Prompts &p = Prompts::instance();
    const QString before = p.input(m_ctx.owner, ResString(290), QStringLiteral("Scrivolant"), QString(), nullptr);
    const QString after = p.input(m_ctx.owner, ResString(291), QStringLiteral("Scrivolant"), QString(), nullptr);
    // The prompts may have run other events: the document can be gone.
    if (frmProgramming *still = ActiveDocument(); still == d)
        d->AddToLine(before, after);
}

void DocumentCommands::Encode() { code(true); }
void DocumentCommands::Decode() { code(false); }

void DocumentCommands::code(bool encode)
{
    const QString key = Prompts::instance().input(m_ctx.owner, ResString(257), QStringLiteral("Scrivolant"),
                                                  QString(), nullptr);
    // An empty key, also from a cancelled prompt, does nothing; the prompt comes before the
    // document check.
    if (key.isEmpty())
        return;
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    const QString text = d->txtText->Text();
    // The whole text is replaced in one SetText.
    d->txtText->SetText(encode ? KeyCoding::EncodeText(text, key) : KeyCoding::DecodeText(text, key));
}

// --- Insert --------------------------------------------------------------------------------

void DocumentCommands::InsertDate()
{
    if (frmProgramming *d = ActiveDocument())
        d->txtText->SetSelText(FormatDatePattern(QDateTime::currentDateTime(), ResString(263)));
}

void DocumentCommands::InsertTime()
{
    if (frmProgramming *d = ActiveDocument())
        d->txtText->SetSelText(TimeText(QDateTime::currentDateTime()));
}

void DocumentCommands::InsertDateTime()
{
    if (!ActiveDocument())
        return;
    frmDate dialog(QDateTime::currentDateTime(), m_ctx.owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran its own event loop, so the document is looked up again before inserting.
    if (frmProgramming *d = ActiveDocument())
        d->txtText->SetSelText(dialog.ChosenText());
}

void DocumentCommands::ShowSpecialCharacters()
{
    if (!ActiveDocument())
        return;
    frmSymbols dialog(m_ctx.owner);
    // Each chosen character goes into whichever document is active at that moment, while the
    // dialog stays open.
    connect(&dialog, &frmSymbols::CharacterChosen, this, [this](const QString &c) {
        if (frmProgramming *d = ActiveDocument())
            d->txtText->SetSelText(c);
    });
    dialog.exec();
}

void DocumentCommands::InsertFileName() { insertFromDialog(false, 694); }
void DocumentCommands::InsertFileContent() { insertFromDialog(true, 139); }

void DocumentCommands::insertFromDialog(bool content, int caption)
{
    if (!ActiveDocument())
        return;
    // The caption drops its '&' accelerator; the dialog starts in the application folder and takes
    // a single file.
    const QStringList files = Prompts::instance().openFiles(
        m_ctx.owner, ResString(caption).remove(QLatin1Char('&')), AppFolderRoot(),
        ResString(837) + QStringLiteral(" (*)"), false);
    // A cancelled dialog gives an empty list or an empty name.
    if (files.isEmpty() || files.first().isEmpty())
        return;
    frmProgramming *d = ActiveDocument();
    if (!d)
        return;
    if (!content) {
        // The file name replaces the selection as it is.
        d->txtText->ReplaceSel(files.first());
        return;
    }
    // A device, pipe or socket would never end or never answer: refused, saying why.
    if (const QString why = NotRegularFileReason(files.first()); !why.isEmpty()) {
        QString text = Documents::OpenFailureText(files.first(), why);
        // The failure text gets CR LF line ends before it is shown.
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        Prompts::instance().message(m_ctx.owner, text, MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
        return;
    }
    // A file that cannot be read inserts nothing; nor does one larger than a document may be.
    if (QFileInfo(files.first()).size() > EditControl::kMaxFileSize)
        return;
    // An empty result means the file could not be read: nothing is inserted.
    if (auto text = ReadTextFile(files.first())) {
        // The reader ends lines with CR LF; the document keeps its own line ends.
        if (d->txtText->eolMode() == QsciScintilla::EolUnix)
            text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
        else if (d->txtText->eolMode() == QsciScintilla::EolMac)
            text->replace(QLatin1String("\r\n"), QLatin1String("\r"));
        d->txtText->ReplaceSel(*text);
    }
}

// --- Properties ----------------------------------------------------------------------------

void DocumentCommands::ShowProperties()
{
    // m_props is a QPointer and the window deletes itself on close, so after closing this branch
    // is skipped and a new window is built.
    if (m_props) {
        // Already open: to the front, contents kept.
        m_props->show();
        m_props->raise();
        m_props->activateWindow();
        return;
    }
    // The window gets a callback, not a document, so it asks for the active document each time it
    // needs one.
    m_props = new frmProps([this] { return ActiveDocument(); }, m_ctx.owner);
    m_props->setAttribute(Qt::WA_DeleteOnClose);
    m_props->Fill();
    m_props->show();
}

frmProps *DocumentCommands::PropertiesWindow() const { return m_props; }
QLineEdit *DocumentCommands::QuickSearchBox() const { return m_quick; }

void DocumentCommands::SetDocumentCommands(bool on)
{
    // The find dialog and the quick search box are updated only once they exist; the flag is kept
    // either way.
    m_docCommandsOn = on;
    if (m_find)
        m_find->ChangeControlStates(on);
    if (m_quick)
        m_quick->setEnabled(on);
}
