/*
 * Checks DownloadText against a local HTTP server built on QTcpServer. A successful fetch returns
 * the body decoded as UTF-8 and leaves the raw bytes in download-scrap.txt under the app folder
 * root. An error status, a refused connection, a non-HTTP scheme or a malformed address all give
 * empty text.
 */
#include "AppFolder.h"
#include "Download.h"
#include "TestEnv.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {
// A one-page HTTP server on 127.0.0.1 that answers every request with `body` (and status).
class TinyServer : public QTcpServer
{
public:
    QByteArray status = "200 OK";
    QByteArray body;
    TinyServer()
    {
        // Port 0 lets the system choose a free port, which url() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // The reply waits until the blank line that ends the request headers shows up in
                // the data read.
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        });
    }
    QString url() const { return QString("http://127.0.0.1:%1/page.txt").arg(serverPort()); }
};
}

TEST(DownloadText, FetchesIntoTheScrapFile)
{
    TinyServer server;
    server.body = "Hello \xc3\xa4 world\r\n";
    EXPECT_EQ(DownloadText(server.url(), 10000), QString::fromUtf8("Hello ä world\r\n"));
    EXPECT_EQ(TestEnv::readFile(AppFolderRoot() + "download-scrap.txt"), server.body);
}

TEST(DownloadText, FailuresGiveEmptyText)
{
    TinyServer server;
    server.status = "404 Not Found";
    server.body = "missing";
    EXPECT_EQ(DownloadText(server.url(), 10000), "");
    EXPECT_EQ(DownloadText("http://127.0.0.1:1/none", 5000), "");
    EXPECT_EQ(DownloadText("file:///etc/passwd", 5000), "");
    EXPECT_EQ(DownloadText("not a url", 5000), "");
}
