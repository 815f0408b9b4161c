#include "SingleInstance.h"

#include "AppFolder.h"
#include "Settings.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace {
// Marks a hand-over, so a stray client of another program is not taken for one.
constexpr quint32 kMagic = 0x53764f70; // "SvOp"
constexpr char kAck = 'K';
// A connection that has not said everything by then is dropped.
constexpr int kMessageTimeoutMs = 30000;

quint32 bigEndian32(const char *p)
{
    return (quint32(uchar(p[0])) << 24) | (quint32(uchar(p[1])) << 16) | (quint32(uchar(p[2])) << 8) | quint32(uchar(p[3]));
}
}

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray identity = (SettingsFilePath(AppName::T) + QLatin1Char('\n') + AppFolderRoot()).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16));
    return folder + QStringLiteral("/scrivolant-%1-%2").arg(::getuid()).arg(hash);
}

bool SingleInstance::IsServing() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Outcome SingleInstance::handOver(const QString &name, const QStringList &names, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return Outcome::Serving; // nobody listens
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << names;
    }
    // Too much for one hand-over: the running copy would refuse it.
    if (message.size() > kMaxMessageBytes || quint32(names.size()) > kMaxNames)
        return Outcome::Alone;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return Outcome::Alone;
    // Only the running copy's answer says the names arrived.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return Outcome::Alone;
    char answer = 0;
    return socket.getChar(&answer) && answer == kAck ? Outcome::HandedOver : Outcome::Alone;
}

SingleInstance::Outcome SingleInstance::Start(const QStringList &names, int timeoutMs)
{
    const QString name = ServerName();
    // Two starts at the same moment must not both find nobody and both listen: the check and
    // the listen happen under one lock.
    QLockFile guard(name + QStringLiteral(".lock"));
    guard.setStaleLockTime(0);
    if (!guard.tryLock(timeoutMs))
        return Outcome::Alone;

    const Outcome sent = handOver(name, names, timeoutMs);
    if (sent != Outcome::Serving)
        return sent;
    // Nobody answers: a socket file still there was left by a copy that crashed.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return Outcome::Alone;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Outcome::Serving;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        QTimer::singleShot(kMessageTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

// The stream format of the hand-over (magic, QStringList as QDataStream writes it), read by hand:
// every length is checked against what has arrived before anything is allocated for it.
SingleInstance::Message SingleInstance::ParseMessage(const QByteArray &bytes, QStringList *names)
{
    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    if (size >= 4 && bigEndian32(p) != kMagic)
        return Message::Malformed;
    if (size < 8)
        return Message::Incomplete;
    const quint32 count = bigEndian32(p + 4);
    if (count > kMaxNames)
        return Message::Malformed;
    QStringList list;
    qsizetype at = 8;
    for (quint32 i = 0; i < count; ++i) {
        if (size - at < 4)
            return Message::Incomplete;
        const quint32 length = bigEndian32(p + at);
        at += 4;
        if (length == 0xFFFFFFFF) { // a null string
            list.append(QString());
            continue;
        }
        if (length % 2 != 0 || length > quint32(kMaxMessageBytes))
            return Message::Malformed;
        if (size - at < qsizetype(length))
            return Message::Incomplete;
        QString name(qsizetype(length / 2), Qt::Uninitialized);
        for (qsizetype c = 0; c < name.size(); ++c)
            name[c] = QChar(ushort((uchar(p[at + 2 * c]) << 8) | uchar(p[at + 2 * c + 1])));
        at += length;
        list.append(name);
    }
    if (at != size)
        return Message::Malformed;
    *names = list;
    return Message::Done;
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    QByteArray &pending = m_pending[socket];
    // Never more than one message's worth is kept, however much the client sends.
    pending += socket->read(kMaxMessageBytes + 1 - pending.size());
    QStringList names;
    const Message parsed = ParseMessage(pending, &names);
    if (parsed == Message::Incomplete && pending.size() <= kMaxMessageBytes)
        return; // the rest has not arrived yet
    m_pending.remove(socket);
    if (parsed != Message::Done) {
        socket->abort();
        return;
    }
    socket->putChar(kAck);
    socket->flush();
    socket->disconnectFromServer();
    // Opening may ask questions in modal boxes: not inside the socket's signal.
    QTimer::singleShot(0, this, [this, names] { emit FilesReceived(names); });
}
