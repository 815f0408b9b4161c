/*
 * Builds a modal dialog listing the recovery files that BackupFiles reports, each item showing its
 * entry text and carrying the file's path as user data. The first press of the recover button runs
 * RecoverDocuments. It reads each file and, through Documents, opens a programming document with
 * the recovered text marked as changed. After that, the same button closes the dialog with accept.
 * Unreadable files and partly restored documents are handed to BackupFiles::KeepUnreadable and
 * reported together in one message. Cancel asks first and rejects only on Yes.
 */
#include "frmRecover.h"

#include "BackupFiles.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileStream.h"
#include "Prompts.h"
#include "Forms.h"
#include "ResStrings.h"
#include "frmProgramming.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// docs may be null: recovery then still reads every file and keeps the unreadable ones aside, but
// opens no document and counts none as restored.
frmRecover::frmRecover(QWidget *parent, Documents *docs) : QDialog(parent), m_docs(docs)
{
    setObjectName(QStringLiteral("frmRecover"));
    setProperty(UiTag::Tag, QStringLiteral("330"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setProperty(UiTag::Tag, QStringLiteral("331"));
    lblStatus->setWordWrap(true);
    auto *label2 = new QLabel(this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setProperty(UiTag::Tag, QStringLiteral("332"));
    lstRecoverableFiles = new QListWidget(this);
    lstRecoverableFiles->setObjectName(QStringLiteral("lstRecoverableFiles"));
    lstRecoverableFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setValue(0);
    cmdRecover = new QPushButton(this);
    cmdRecover->setObjectName(QStringLiteral("cmdRecover"));
    cmdRecover->setProperty(UiTag::Tag, QStringLiteral("333"));
    cmdRecover->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty(UiTag::Tag, QStringLiteral("821"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRecover);
    buttons->addWidget(cmdCancel);
    layout->addWidget(lblStatus);
    layout->addWidget(label2);
    layout->addWidget(lstRecoverableFiles, 1);
    layout->addWidget(pbProgress);
    layout->addLayout(buttons);
    resize(460, 360);
    CenterOnOwner(this);

    ApplyInterfaceStrings(this);
    for (const BackupFiles::RecoveryFile &f : BackupFiles::RecoverableFiles()) {
        auto *item = new QListWidgetItem(f.entry, lstRecoverableFiles);
        // The path travels in the item's user data, so the shown entry text can differ from the
        // file RecoverDocuments reads back.
        item->setData(Qt::UserRole, f.path);
    }
    lstRecoverableFiles->selectAll();

    // One button, two roles chosen by m_recovered: the first click recovers, any later click
    // accepts. Recovery runs at most once per dialog, since m_recovered is never cleared.
    connect(cmdRecover, &QPushButton::clicked, this, [this] {
        if (m_recovered)
            accept();
        else
            RecoverDocuments();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmRecover::onCancel);
}

void frmRecover::RecoverDocuments()
{
    const int n = lstRecoverableFiles->count();
    // Ten steps per file, set after each file: with 3 files the maximum is 30 and the bar reads
    // 10, 20, 30.
    pbProgress->setMaximum(10 * n);
    // Off while the loop runs; re-enabled at the end with its second role.
    cmdRecover->setEnabled(false);
    QStringList unreadable, partial;
    int restored = 0;
    for (int i = 0; i < n; ++i) {
        const QString entry = lstRecoverableFiles->item(i)->text();
        const QString path = lstRecoverableFiles->item(i)->data(Qt::UserRole).toString();
        const auto r = BackupFiles::ReadRecoveryFile(path);
        // An empty result means the file gave no text at all.
        if (!r) {
            // Nothing to restore: say so, and keep the file where no exit deletes it.
            unreadable.append(entry);
            BackupFiles::KeepUnreadable(path);
        } else if (m_docs) {
            // The recovery file's language picks the document type; its stored path and text
            // follow.
            frmProgramming *doc = m_docs->LoadNewProgrammingDoc(r->language);
            doc->SetCurFilename(r->filePath);
            doc->txtText->SetText(r->text);
            // The file is written back as it was read: same encoding, byte-order mark and line ends.
            if (r->encoding)
                doc->txtText->SetEncoding(*r->encoding);
            if (r->lineEnd)
                doc->txtText->SetLineEnd(*r->lineEnd);
            doc->SetCaption(entry);
            // Marked as changed so the restored text counts as unsaved, not as the file on disk.
            doc->SetChanged(true);
            ++restored;
            // A cut text still opens and counts as restored; it is only also reported and its file
            // kept.
            if (!r->complete) {
                // The restored window rewrites a file of this name: the cut one is moved aside.
                partial.append(entry);
                BackupFiles::KeepUnreadable(path);
            }
        }
        pbProgress->setValue(10 * (i + 1));
    }
    m_recovered = true;
    cmdRecover->setText(ResStringOr(711, QStringLiteral("Fertig stellen")));
    // Cancel is disabled from here on, so the dialog can only close through the finishing button.
    cmdCancel->setEnabled(false);
    cmdRecover->setEnabled(true);
    // Which status text appears depends only on whether any document opened: if every file was
    // unreadable, restored stays 0.
    lblStatus->setText(restored > 0 ? ResString(335) : ResString(339));
    if (!unreadable.isEmpty() || !partial.isEmpty()) {
        // One value per text; inserted once, so a "%s" in an entry's name stays as it is.
        auto format = [](QString s, const QString &value) {
            // Resource texts write a line break as the two characters backslash and n. They become
            // line feeds before the value goes in, so a backslash-n inside an entry name is left
            // alone.
            s.replace(QLatin1String("\\n"), QLatin1String("\n"));
            return s.replace(QLatin1String("%s"), value);
        };
        // Each entry goes on its own line, indented four spaces: {"a", "b"} gives "\n    a\n
        // b".
        auto list = [](const QStringList &entries) { return QStringLiteral("\n    ") + entries.join(QStringLiteral("\n    ")); };
        QStringList paragraphs;
        if (!unreadable.isEmpty())
            paragraphs.append(format(ResString(336), list(unreadable)));
        if (!partial.isEmpty())
            paragraphs.append(format(ResString(337), list(partial)));
        // The folder paragraph is added whenever anything was reported, after the lists.
        paragraphs.append(format(ResString(338), QDir::toNativeSeparators(BackupFiles::UnreadableFolder())));
        const QString text = paragraphs.join(QStringLiteral("\n\n"));
        Prompts::instance().message(this, text, MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
    }
}

void frmRecover::onCancel()
{
    QString text = ResString(334);
    // Unlike format above, the line breaks become CR LF here.
    text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    const int answer = Prompts::instance().message(this, text,
                                                   MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2,
                                                   QStringLiteral("Scrivolant"));
    // Any answer other than Yes leaves the dialog open.
    if (answer == MsgResult::Yes)
        reject();
}
