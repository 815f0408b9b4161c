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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    quint32 magic = 0;
    QStringList names;
    in >> magic >> names;
    if (!in.commitTransaction())
        return; // the rest has not arrived yet
    if (magic != kMagic) {
        socket->abort();
        return;
    }
    socket->putChar(kAck);
    socket->flush();
    socket->disconnectFromServer();
    // Opening may ask questions in modal boxes: not inside the socket's signal.
    QTimer::singleShot(0, this, [this, names] { emit FilesReceived(names); });
}
