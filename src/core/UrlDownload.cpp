/*
 * Downloads one http or https address into memory through Qt's network manager, with a size limit,
 * a transfer timeout and cancellation. Start resets the results and sends the request. The
 * progress handler aborts once the limit is passed. onFinished turns the reply into either the
 * bytes and content type or a message in m_why, then emits finished. Wait runs a local event loop
 * until that signal, asking the caller's callback every 50 ms whether to cancel.
 */
#include "UrlDownload.h"

#include "ResStrings.h"

#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

UrlDownload::UrlDownload(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

UrlDownload::~UrlDownload()
{
    // Disconnecting first keeps the finished signal that abort emits from reaching onFinished
    // while this object is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool UrlDownload::Start(const QString &address, int timeoutMs, qint64 limitBytes)
{
    // Each Start clears the previous outcome, so the same object can be used for another download.
    m_ok = m_cancelled = m_tooLarge = false;
    m_bytes.clear();
    m_contentType.clear();
    m_why.clear();
    m_limit = limitBytes;
    m_timeoutMs = timeoutMs;
    // fromUserInput also accepts addresses without a scheme. Anything that ends up with a scheme
    // other than http or https, such as a local file, is refused before any request is made.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        m_why = ResString(974);
        return false;
    }
    QNetworkRequest request(url);
    // Redirects are followed up to 20 times, except a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(20);
    // The transfer timeout ends a transfer only when no data arrives for that long, not a transfer
    // that is merely long.
    request.setTransferTimeout(timeoutMs);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // A declared total above the limit aborts before the body arrives. Without a declared
        // size, total is -1, so only the bytes received so far count.
        if (received > m_limit || total > m_limit) {
            m_tooLarge = true;
            m_reply->abort();
            return;
        }
        emit Progress(received, total);
    });
    connect(m_reply, &QNetworkReply::finished, this, &UrlDownload::onFinished);
    return true;
}

void UrlDownload::Cancel()
{
    if (m_reply) {
        m_cancelled = true;
        m_reply->abort();
    }
}

bool UrlDownload::Wait(const std::function<bool()> &keepWaiting)
{
    QEventLoop loop;
    connect(this, &UrlDownload::finished, &loop, &QEventLoop::quit);
    QTimer ask;
    connect(&ask, &QTimer::timeout, this, [&] {
        if (keepWaiting && !keepWaiting())
            Cancel();
    });
    ask.start(50);
    // If the download has already ended, its finished signal was emitted before the loop connected
    // to it, so starting the loop would wait forever.
    if (Running())
        loop.exec();
    return m_ok;
}

void UrlDownload::onFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // The reply is deleted later, not now, because this runs inside the reply's own finished
    // signal.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order matters: going over the limit and a caller's cancel both end in abort, so their
    // flags are checked before the reply's error code.
    if (m_tooLarge) {
        m_why = ResStringFormat(975, QLocale().formattedDataSize(m_limit, 0));
    } else if (m_cancelled) {
        m_why = reply->errorString();
    } else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        // Nobody cancelled it: the transfer timeout ended it, as the server stopped sending.
        m_why = ResStringFormat(976, QString::number(m_timeoutMs / 1000.0));
    } else if (reply->error() != QNetworkReply::NoError) {
        // HTTP errors name the status; the rest (host not found, time-out, refused) say Qt's why.
        m_why = status >= 400 ? QStringLiteral("HTTP %1 %2")
                                    .arg(status)
                                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                              : reply->errorString();
    } else {
        m_ok = true;
        m_bytes = reply->readAll();
        m_contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    }
    emit finished();
}
