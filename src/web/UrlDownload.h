#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QNetworkReply>

class QNetworkAccessManager;
class QTimer;

// One download of an http or https address, without blocking the window: redirects followed,
// stopped after `timeoutMs` without data and at `limitBytes`. Tells its progress and ends with
// finished(); then ok(), the bytes, the Content-Type and, on failure, why.
class UrlDownload : public QObject
{
    Q_OBJECT
public:
    explicit UrlDownload(QObject *parent = nullptr);
    ~UrlDownload() override;
    static constexpr qint64 kLimit = 50LL * 1024 * 1024;

    // False (with why()) when the address is not an http or https address.
    bool Start(const QString &address, int timeoutMs = 30000, qint64 limitBytes = kLimit);
    void Cancel();
    bool Running() const { return m_reply != nullptr; }
    bool ok() const { return m_ok; }
    bool Cancelled() const { return m_cancelled; }
    QByteArray Bytes() const { return m_bytes; }
    QByteArray ContentType() const { return m_contentType; }
    QString why() const { return m_why; }

signals:
    void Progress(qint64 received, qint64 total);
    void finished();

private:
    void onFinished();
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_bytes;
    QByteArray m_contentType;
    QString m_why;
    qint64 m_limit = kLimit;
    int m_timeoutMs = 30000;
    bool m_ok = false;
    bool m_cancelled = false;
    bool m_tooLarge = false;
};
