#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user: a later start hands its file names to the running copy over a
// local socket in the user's runtime folder and ends. The socket's name also carries the
// settings store and the application folder, so copies with private folders (tests, portable
// installs) never meet each other.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        HandedOver, // a running copy took the names: this start ends here
        Serving,    // no copy was running: this one now takes the names of later starts
        Alone,      // neither worked (no runtime folder, a copy that does not answer)
    };
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's full path.
    static QString ServerName();
    // Hands `names` to a running copy, or becomes the copy that later starts hand theirs to. A
    // socket left behind by a copy that crashed is removed and taken over.
    Outcome Start(const QStringList &names, int timeoutMs = 5000);
    bool IsServing() const;

    // What one hand-over may hold. A longer one is refused: the later start then opens its
    // names in a window of its own.
    static constexpr qsizetype kMaxMessageBytes = qsizetype(1) << 20;
    static constexpr quint32 kMaxNames = 10000;
    // A hand-over as it arrives: incomplete (wait for more), done (`names` set) or malformed.
    enum class Message { Incomplete, Done, Malformed };
    static Message ParseMessage(const QByteArray &bytes, QStringList *names);

signals:
    // A later start handed these names over (possibly none: it only wants the window raised).
    void FilesReceived(const QStringList &names);

private:
    // HandedOver, Alone when a copy answered but did not take them, Serving when none answered.
    static Outcome handOver(const QString &name, const QStringList &names, int timeoutMs);
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending; // what each connection sent so far
};
