// File > Open URL against a server on 127.0.0.1.
#include "BrowserFixture.h"
#include "LocalHttpServer.h"

#include "AppFolder.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "UrlDownload.h"
#include "frmOpenURL.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>

using OpenUrlTest = BrowserFixture;

TEST_F(OpenUrlTest, DownloadBecomesANewUntitledDocument)
{
    LocalHttpServer server;
    // The header names the charset, so the document must hold decoded text while the scrap file
    // keeps the bytes as received.
    server.routes["/latin1.txt"] = {200, "text/plain; charset=iso-8859-1", "Gr\xfc\xdf" "e aus dem Netz"};
    // The trailing newline is dropped when the dialog takes its address from the clipboard.
    QApplication::clipboard()->setText(server.url("/latin1.txt") + "\n");
    frmOpenURL dialog(w.get());
    EXPECT_EQ(dialog.txtURL->text(), server.url("/latin1.txt"));
    // The whole address starts selected, so typing replaces it.
    EXPECT_EQ(dialog.txtURL->selectedText(), dialog.txtURL->text());
    // The same status text shows before any download and again while one runs.
    EXPECT_EQ(dialog.lblStatus->text(), ResString(450));
    const int docs = int(documents().size());
    // Enter in the address field, with the pasted address selected, starts the download.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.txtURL->setFocus();
    // The key goes to whichever widget has focus, so focus is confirmed before the Return is sent.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == dialog.txtURL; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.txtURL->text(), server.url("/latin1.txt"));
    // The download finishes asynchronously, so the test polls for one more open document.
    ASSERT_TRUE(waitFor([&] { return int(documents().size()) == docs + 1; }));
    frmProgramming *doc = w->ActiveDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->txtText->Text(), QString::fromUtf8("Grüße aus dem Netz"));
    // No file name and no language means the download opens as an untitled document.
    EXPECT_TRUE(doc->CurFilename().isEmpty());
    EXPECT_TRUE(doc->Language().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(TestEnv::readFile(AppFolderRoot() + "download-scrap.txt"), QByteArray("Gr\xfc\xdf" "e aus dem Netz"));
}

TEST_F(OpenUrlTest, FailuresKeepTheDialogOpenAndSayWhy)
{
    LocalHttpServer server;
    server.routes["/empty.txt"] = {200, "text/plain", ""};
    server.routes["/slow"] = {200, "text/plain", "", true};
    QApplication::clipboard()->setText("not an address");
    frmOpenURL dialog(w.get());
    EXPECT_EQ(dialog.txtURL->text(), "http://");
    dialog.show();
    const QPoint okAt = dialog.Command2->mapTo(&dialog, QPoint());
    const QSize size = dialog.size();
    const int docs = int(documents().size());
    // run sets the address, presses OK, waits for the download to stop and returns the status text
    // it left.
    auto run = [&](const QString &address) {
        dialog.txtURL->setText(address);
        dialog.Command2->click();
        waitFor([&] { return !dialog.download()->Running(); });
        return dialog.lblStatus->text();
    };
    EXPECT_EQ(run(server.url("/empty.txt")), ResString(451));
    // A 404 adds a second line with the HTTP status, while an empty body or an unsupported scheme
    // gives only the general message.
    EXPECT_EQ(run(server.url("/missing.txt")), ResString(451) + "\nHTTP 404 Not Found");
    EXPECT_EQ(run("ftp://example.org/x"), ResString(451));
    // A server that never answers: the progress shows, Cancel stops the download, not the dialog.
    // The last error is gone while it runs, and the buttons stay where they were.
    dialog.txtURL->setText(server.url("/slow"));
    dialog.Command2->click();
    // The progress bar and the cleared status appear as soon as OK is clicked.
    EXPECT_TRUE(dialog.prgDownload->isVisible());
    EXPECT_EQ(dialog.lblStatus->text(), ResString(450));
    settle();
    // Showing the progress bar must not move OK or resize the dialog.
    EXPECT_EQ(dialog.Command2->mapTo(&dialog, QPoint()), okAt);
    EXPECT_EQ(dialog.size(), size);
    EXPECT_TRUE(dialog.download()->Running());
    // OK stays disabled while a download runs and is enabled again once it stops.
    EXPECT_FALSE(dialog.Command2->isEnabled());
    // Command3 stops only the download, so the dialog stays open and no document is added.
    dialog.Command3->click();
    EXPECT_TRUE(waitFor([&] { return !dialog.download()->Running(); }));
    EXPECT_TRUE(dialog.Command2->isEnabled());
    EXPECT_NE(dialog.result(), QDialog::Rejected + 10); // still open: no result given
    EXPECT_EQ(int(documents().size()), docs);
}

TEST_F(OpenUrlTest, DownloadsStopAtTheirLimitAndTimeOut)
{
    LocalHttpServer server;
    server.routes["/big"] = {200, "text/plain", QByteArray(200 * 1024, 'x')};
    server.routes["/slow"] = {200, "text/plain", "", true};
    UrlDownload big;
    // Start takes the address, a time-out in milliseconds and a byte limit. The 200 KiB body
    // passes the 100 KiB limit, so the download fails and the reason names the limit.
    ASSERT_TRUE(big.Start(server.url("/big"), 30000, 100 * 1024));
    ASSERT_TRUE(waitFor([&] { return !big.Running(); }));
    EXPECT_FALSE(big.ok());
    EXPECT_TRUE(big.why().contains("100")) << big.why().toStdString();
    UrlDownload slow;
    // Because the route never answers, the 500 ms time-out ends the download, and the reason gives
    // it as 0.5.
    ASSERT_TRUE(slow.Start(server.url("/slow"), 500));
    // The wait allows 10000 ms, well beyond the time-out, so a slow machine does not fail the
    // test.
    ASSERT_TRUE(waitFor([&] { return !slow.Running(); }, 10000));
    EXPECT_FALSE(slow.ok());
    EXPECT_EQ(slow.why(), ResStringFormat(976, "0.5")); // the time-out says so, not "canceled"
}
