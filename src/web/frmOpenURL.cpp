#include "frmOpenURL.h"

#include "AppFolder.h"
#include "Documents.h"
#include "DownloadedText.h"
#include "EditControl.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "ResStrings.h"
#include "Services.h"
#include "UrlDownload.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QString frmOpenURL::InitialAddress(const QString &clipboard)
{
    if (clipboard.startsWith(QLatin1String("http://")) || clipboard.startsWith(QLatin1String("https://")))
        return clipboard;
    return QStringLiteral("http://\n");
}

frmOpenURL::frmOpenURL(QWidget *parent) : QDialog(parent), m_download(new UrlDownload(this))
{
    setObjectName(QStringLiteral("frmOpenURL"));
    setProperty(UiTag::Tag, QStringLiteral("505"));
    setWindowTitle(QStringLiteral("505"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral("450"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setProperty(UiTag::Tag, QStringLiteral("450"));
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);
    auto *label1 = new QLabel(QStringLiteral("&URL:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);
    txtURL = new QPlainTextEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setTabChangesFocus(true);
    txtURL->setFixedHeight(txtURL->fontMetrics().lineSpacing() * 3 + 12);
    label1->setBuddy(txtURL);
    layout->addWidget(txtURL);
    prgDownload = new QProgressBar(this);
    prgDownload->setObjectName(QStringLiteral("prgDownload"));
    prgDownload->hide();
    layout->addWidget(prgDownload);
    auto *buttons = new QDialogButtonBox(this);
    Command2 = buttons->addButton(QStringLiteral("820"), QDialogButtonBox::AcceptRole);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setProperty(UiTag::Tag, QStringLiteral("820"));
    Command2->setDefault(true);
    Command3 = buttons->addButton(QStringLiteral("821"), QDialogButtonBox::RejectRole);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setProperty(UiTag::Tag, QStringLiteral("821"));
    layout->addWidget(buttons);
    resize(460, sizeHint().height());

    ApplyInterfaceStrings(this);
    txtURL->setPlainText(InitialAddress(QApplication::clipboard()->text()));
    txtURL->selectAll();

    connect(Command2, &QPushButton::clicked, this, &frmOpenURL::startDownload);
    // Cancel stops a running download first; a second press closes.
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (m_download->Running())
            m_download->Cancel();
        else
            reject();
    });
    connect(m_download, &UrlDownload::Progress, this, [this](qint64 received, qint64 total) {
        prgDownload->setMaximum(total > 0 ? 1000 : 0);
        if (total > 0)
            prgDownload->setValue(int(received * 1000 / total));
    });
    connect(m_download, &UrlDownload::finished, this, &frmOpenURL::onFinished);
}

void frmOpenURL::setBusy(bool busy)
{
    Command2->setEnabled(!busy);
    txtURL->setReadOnly(busy);
    prgDownload->setVisible(busy);
    prgDownload->setRange(0, 0);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmOpenURL::startDownload()
{
    if (m_download->Running())
        return;
    // The box holds a line break from the start: an address never ends with one.
    const QString address = txtURL->toPlainText().trimmed();
    if (!m_download->Start(address)) {
        lblStatus->setText(ResString(451));
        return;
    }
    setBusy(true);
}

void frmOpenURL::onFinished()
{
    setBusy(false);
    if (m_download->Cancelled())
        return;
    QString text;
    if (m_download->ok()) {
        // The scrap file is kept, as the program always did.
        WriteFileAtomic(AppFolderRoot() + QStringLiteral("download-scrap.txt"), m_download->Bytes());
        text = DownloadedText::Decode(m_download->Bytes(), m_download->ContentType());
    }
    if (text.isEmpty()) {
        const QString why = m_download->why();
        lblStatus->setText(why.isEmpty() ? ResString(451) : ResString(451) + QStringLiteral("\n") + why);
        return;
    }
    if (Services::frame)
        if (frmProgramming *doc = Services::frame->docs().LoadNewProgrammingDoc(QString()))
            doc->txtText->SetText(text);
    accept();
}
