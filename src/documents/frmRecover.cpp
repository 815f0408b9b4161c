#include "frmRecover.h"

#include "BackupFiles.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileStream.h"
#include "Prompts.h"
#include "Forms.h"
#include "ResStrings.h"
#include "frmProgramming.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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
    lstRecoverableFiles->addItems(BackupFiles::RecoveryEntries());
    lstRecoverableFiles->selectAll();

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
    pbProgress->setMaximum(10 * n);
    cmdRecover->setEnabled(false);
    for (int i = 0; i < n; ++i) {
        const QString entry = lstRecoverableFiles->item(i)->text();
        const auto text = ReadFile(BackupFiles::RecoveryFolder() + entry + QStringLiteral(".xml"));
        const auto r = text ? BackupFiles::ParseRecovery(*text) : std::nullopt;
        // An entry whose file holds no recovery data opens no window.
        if (r && m_docs) {
            frmProgramming *doc = m_docs->LoadNewProgrammingDoc(r->language);
            doc->SetCurFilename(r->filePath);
            doc->txtText->SetText(r->text);
            doc->SetCaption(entry);
            doc->SetChanged(true);
        }
        pbProgress->setValue(10 * (i + 1));
    }
    m_recovered = true;
    cmdRecover->setText(ResStringOr(711, QStringLiteral("Fertig stellen")));
    cmdCancel->setEnabled(false);
    cmdRecover->setEnabled(true);
    lblStatus->setText(ResString(335));
}

void frmRecover::onCancel()
{
    QString text = ResString(334);
    text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    const int answer = Prompts::instance().message(this, text,
                                                   MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2,
                                                   QStringLiteral("Scrivolant"));
    if (answer == MsgResult::Yes)
        reject();
}
