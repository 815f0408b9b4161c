/*
 * Serves canned HTTP replies from the loopback interface on a port the system picks. Each accepted
 * socket feeds its bytes to answer(), which collects them until the headers end and then looks up
 * the request path in the public routes table. Depending on the Route found, it sends a complete
 * reply and closes the socket, stays silent, or keeps streaming filler. Tests fill routes before
 * making requests and can read requests afterwards.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the tests: each path answers with a fixed status, type
// and body, never answers at all, or sends a body without end (bounded, so a test that forgets
// to stop reading still ends).
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class LocalHttpServer : public QTcpServer
{
public:
    struct Route {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        bool hang = false;
        bool endless = false;
    };
    // The most filler bytes one endless reply sends: 2^30, which is 1 GiB.
    static constexpr qint64 kEndlessBound = qint64(1) << 30;
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port, and url() reads it back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them all.
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                m_sockets.append(s);
            }
        });
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    QHash<QByteArray, Route> routes;
    // Counts every complete header block, including ones for hanging and unknown paths.
    int requests = 0;

private:
    void answer(QTcpSocket *s)
    {
        // A request can arrive over several readyRead calls, so each socket keeps its own buffer.
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        ++requests;
        // "GET /x HTTP/1.1" split on spaces gives "/x" at index 1. If that piece is missing,
        // value() returns an empty path.
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        const Route r = routes.value(path, Route{404, "text/plain", "not here"});
        // The socket stays open with nothing written, so the client waits until its own timeout.
        if (r.hang)
            return;
        if (r.endless) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: " + r.contentType + "\r\nConnection: close\r\n\r\n");
            // Every bytesWritten call runs a copy of the lambda, and the shared counter lets them
            // all add to one total.
            auto sent = std::make_shared<qint64>(0);
            auto more = [s, sent] {
                const QByteArray chunk(64 * 1024, 'x');
                // No more than four chunks (256 KiB) wait in the socket at once; bytesWritten
                // refills the queue as data drains.
                while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * chunk.size()
                       && *sent < kEndlessBound)
                    *sent += s->write(chunk);
            };
            connect(s, &QTcpSocket::bytesWritten, s, more);
            more();
            return;
        }
        // Any status other than 200 gets the reason "Not Found".
        s->write("HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Not Found")
                 + "\r\nContent-Type: " + r.contentType + "\r\nContent-Length: " + QByteArray::number(r.body.size())
                 + "\r\nConnection: close\r\n\r\n" + r.body);
        s->disconnectFromHost();
    }
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QTcpSocket *> m_sockets;
};
