/*
 * Dialog that downloads a typed address with UrlDownload and opens the decoded text in a new
 * programming document. The constructor builds the widgets, prefills the address from the
 * clipboard and wires the buttons and the download's signals. startDownload starts the transfer
 * and switches the dialog to busy; onFinished switches it back, then either reports the failure in
 * the status label and stays open, or saves the raw bytes, opens the text and accepts.
 */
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
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QString frmOpenURL::InitialAddress(const QString &clipboard)
{
    if (clipboard.startsWith(QLatin1String("http://")) || clipboard.startsWith(QLatin1String("https://")))
        return clipboard.section(QLatin1Char('\n'), 0, 0).trimmed();
    return QStringLiteral("http://");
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
    // One line: Enter presses the default button, which starts the download.
    txtURL = new QLineEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    label1->setBuddy(txtURL);
    layout->addWidget(txtURL);
    prgDownload = new QProgressBar(this);
    prgDownload->setObjectName(QStringLiteral("prgDownload"));
    // The bar keeps its room while hidden, so the buttons never move.
    QSizePolicy keep = prgDownload->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    prgDownload->setSizePolicy(keep);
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
    // The status keeps room for two lines of an error, so the dialog keeps its size.
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().lineSpacing() * 3);
    // The height comes from the finished layout, including the three-line status minimum, and is
    // then fixed; only the width can change.
    resize(460, sizeHint().height());
    setFixedHeight(height());

    ApplyInterfaceStrings(this);
    // The clipboard is read once, at construction, after the interface strings are applied.
    txtURL->setText(InitialAddress(QApplication::clipboard()->text()));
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
        // An unknown total (zero or less) turns the bar into a busy indicator; a known one is
        // scaled to thousandths, e.g. 512 of 2048 bytes gives 250.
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
    // The range is reset on every switch, so a new attempt starts as a busy indicator until its
    // first progress report with a known total.
    prgDownload->setRange(0, 0);
    // The override cursor is pushed here and popped by setBusy(false) in onFinished; setBusy(true)
    // runs only after Start succeeded.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmOpenURL::startDownload()
{
    // Enter triggers the default button, which is disabled while busy; this guard also ignores a
    // second start while a transfer runs.
    if (m_download->Running())
        return;
    const QString address = txtURL->text().trimmed();
    // The last attempt's error goes: the status says what happens now.
    lblStatus->setText(ResString(450));
    // A refused address leaves the dialog idle and shows string 451 without a reason.
    if (!m_download->Start(address)) {
        lblStatus->setText(ResString(451));
        return;
    }
    setBusy(true);
}

void frmOpenURL::onFinished()
{
    setBusy(false);
    // After a cancel the dialog stays open and idle, with the status left unchanged.
    if (m_download->Cancelled())
        return;
    QString text;
    if (m_download->ok()) {
        // The scrap file is kept, as the program always did.
        WriteFileAtomic(AppFolderRoot() + QStringLiteral("download-scrap.txt"), m_download->Bytes());
        text = DownloadedText::Decode(m_download->Bytes(), m_download->ContentType());
    }
    // An empty decoded text is reported as a failure too, even when the download itself succeeded.
    if (text.isEmpty()) {
        const QString why = m_download->why();
        lblStatus->setText(why.isEmpty() ? ResString(451) : ResString(451) + QStringLiteral("\n") + why);
        return;
    }
    // Without a frame, or when no document is created, the text is dropped, but the dialog still
    // closes as accepted.
    if (Services::frame)
        if (frmProgramming *doc = Services::frame->docs().LoadNewProgrammingDoc(QString()))
            doc->txtText->SetText(text);
    accept();
}
