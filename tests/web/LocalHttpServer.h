/*
 * Serves canned HTTP answers on a free loopback port. Each accepted socket collects bytes until a
 * blank line ends the request headers, and the request path then picks a Route. A matching route's
 * status, type and body go out with Connection: close, and the socket is disconnected. An unknown
 * path gets a plain 404, and a hanging route is counted but never answered.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the tests: each path answers with a fixed status, type
// and body, or never answers at all.
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

class LocalHttpServer : public QTcpServer
{
public:
    struct Route {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        bool hang = false;
    };
    LocalHttpServer()
    {
        // Port 0 lets the system choose a free port, which url() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                m_sockets.append(s);
            }
        });
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    QHash<QByteArray, Route> routes;
    int requests = 0;

private:
    void answer(QTcpSocket *s)
    {
        // Each socket keeps its own buffer because the headers may arrive over several readyRead
        // signals.
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        ++requests;
        // The second space-separated word of the request line is the key, so "GET /slow HTTP/1.1"
        // looks up "/slow".
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        const Route r = routes.value(path, Route{404, "text/plain", "not here"});
        if (r.hang)
            return;
        // Any status other than 200 is sent with the reason "Not Found".
        s->write("HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Not Found")
                 + "\r\nContent-Type: " + r.contentType + "\r\nContent-Length: " + QByteArray::number(r.body.size())
                 + "\r\nConnection: close\r\n\r\n" + r.body);
        s->disconnectFromHost();
    }
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QTcpSocket *> m_sockets;
};
