// Sending the active document by mail and importing word-processor documents.
#include "OutputExtras.h"

#include "Documents.h"
#include "EditControl.h"
#include "MailCopies.h"
#include "MailLink.h"
#include "OwnFiles.h"
#include "PathHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "Services.h"
#include "Settings.h"
#include "frmProgramming.h"

#include <QApplication>
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QUrl>

namespace {
// Every warning of these commands goes through here as an exclamation message under the program's
// title.
void warn(QWidget *parent, const QString &text)
{
    Prompts::instance().message(parent, text, MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
}
}

void OutputExtras::Send()
{
    // With no frame or no active document, Send does nothing and shows nothing.
    frmProgramming *doc = Services::frame ? Services::frame->ActiveDocument() : nullptr;
    if (!doc)
        return;
    QString subject = doc->Caption();
    // The caption ends in "*" while the document has unsaved changes. It is dropped only in that
    // case, so a saved document whose name really ends in "*" keeps it in the subject.
    if (doc->Changed() && subject.endsWith(QLatin1Char('*')))
        subject.chop(1);
    const QString body = doc->txtText->Text();
    // Attaching is offered only when xdg-email was found, since mailProgram is set in the
    // constructor. The plan chooses between the whole body in the link, an attachment, or a
    // shortened body.
    const MailLink::Plan plan = MailLink::Make(subject, body, !mailProgram.isEmpty());
    if (plan.attach) {
        // The mail program reads the attachment after we hand it over: the folder stays until
        // the program ends. The copy is the user's text: only the user may read it.
        const QString folder = MailCopies::MakeFolder();
        const QString file = folder + QLatin1Char('/') + MailLink::AttachmentName(subject);
        // This is the reason shown when MakeFolder failed, because then CreateNewFile is never
        // called.
        QString why = qt_error_string(EACCES);
        // The folder is removed at once here rather than recorded, so a failed copy leaves nothing
        // for the destructor.
        if (folder.isEmpty() || !CreateNewFile(file, body.toUtf8(), nullptr, &why)) {
            MailCopies::RemoveFolder(folder);
            warn(parentWindow(), ResStringFormatOrBuiltIn(961, why));
            return;
        }
        // The folder is recorded before the program starts, so it is removed at the end even when
        // starting fails just below.
        m_mailFolders.append(folder);
        if (StartMailProgram({QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                              QStringLiteral("--attach"), file}))
            return;
        warn(parentWindow(), ResStringOr(944, QStringLiteral("No mail program opens mail links on this desktop.")));
        return;
    }
    // The link is already percent-encoded by MailLink, so it is parsed strictly as it is and not
    // encoded again.
    if (!OpenMailLink(QUrl::fromEncoded(plan.link, QUrl::StrictMode))) {
        warn(parentWindow(), ResStringOr(944, QStringLiteral("No mail program opens mail links on this desktop.")));
        return;
    }
    // Only the link path can shorten. The message gives how many characters of the body the link
    // carries, e.g. 1800 of a 5000-character text.
    if (plan.shortened)
        Prompts::instance().message(parentWindow(), ResStringFormat(943, QString::number(plan.bodyLength)),
                                    MsgStyle::Information, QStringLiteral("Scrivolant"));
}

void OutputExtras::ImportWordDocument()
{
    // m_importing stops a second import from starting while the first one's progress dialog is
    // still up.
    if (!Services::frame || m_importing)
        return;
    QWidget *parent = parentWindow();
    const QString failed = ResStringOr(261, QStringLiteral("The document could not be imported."));
    // Without a converter program no file dialog opens, and the user gets only the plain failure
    // message.
    if (converter.program.isEmpty()) {
        warn(parent, failed);
        return;
    }
    const QString filter = ResStringOr(948, QStringLiteral("Word processor documents"))
                           + QStringLiteral(" (*.doc *.docx *.odt *.rtf *.DOC *.DOCX *.ODT *.RTF);;")
                           + ResStringOr(837, QStringLiteral("All files")) + QStringLiteral(" (*)");
    const QStringList chosen = Prompts::instance().openFiles(parent, ResStringOr(947, QStringLiteral("Import")),
                                                             Documents::LastFolder(), filter, false);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString path = chosen.first();
    // The folder is stored before converting, so it is remembered even when the import fails or is
    // cancelled.
    SaveSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), FolderOf(path));

    m_importing = true;
    // Modal while LibreOffice works: the user can cancel but not close the window under it.
    QProgressDialog progress(ResStringFormat(949, FileNameOf(path)), ResStringOr(821, QStringLiteral("Cancel")), 0, 0, parent);
    progress.setObjectName(QStringLiteral("frmImportProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Pressing Cancel during Convert reaches the converter through this connection. The result
    // then reports cancelled, and nothing more is said.
    connect(&progress, &QProgressDialog::canceled, &converter, &WordConverter::Cancel);
    progress.show();
    const WordConverter::Result result = converter.Convert(path);
    progress.hide();
    // The flag is reset before any return below, so a failed import never blocks the next one.
    m_importing = false;
    if (result.cancelled)
        return;
    if (!result.ok) {
        const QString what = result.unreadable ? ResStringFormat(972, FileNameOf(path)) : failed;
        // A timeout is reported in whole seconds: a timeoutMs of 60000 shows 60.
        const QString why = result.timedOut ? ResStringFormat(946, QString::number(converter.timeoutMs / 1000)) : result.error;
        warn(parent, why.isEmpty() ? what : what + QStringLiteral("\n\n") + why);
        return;
    }
    // A new plain document, never saved: its name ends in ".txt", so Save asks where and never
    // suggests writing plain text over the word-processor file.
    frmProgramming *doc = Services::frame->docs().LoadNewProgrammingDoc(QString());
    if (!doc)
        return;
    doc->SetCaption(WordConverter::ImportedName(path));
    // The converted text takes the new document's line ends. An empty result leaves the new, empty
    // document open under the imported caption.
    const QString text = WordConverter::DocumentText(result.text, doc->txtText->LineEnd());
    if (text.isEmpty())
        return;
    doc->txtText->SetText(text);
    // Emptying the undo buffer keeps Undo from taking the document back to blank. The document is
    // still marked changed, so closing it asks to save.
    doc->txtText->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    doc->txtText->SetSelStart(0);
    doc->SetChanged(true);
}
