/*
 * Downloads a URL with UrlDownload, writes the bytes over a scrap file in the application folder
 * with WriteFileAtomic, then reads them back through ReadWholeFile, so the text is decoded as
 * UTF-8 or Windows-1252 like any file that is opened.
 */
#include "Download.h"

#include "AppFolder.h"
#include "FileHelpers.h"
#include "UrlDownload.h"

FetchedText FetchText(const QString &url, int timeoutMs, qint64 limitBytes, const std::function<bool()> &keepWaiting)
{
    FetchedText r;
    UrlDownload download;
    if (download.Start(url, timeoutMs, limitBytes))
        download.Wait(keepWaiting);
    if (!download.ok()) {
        // A cancelled download leaves `why` empty, which tells it apart from a failure.
        r.why = download.Cancelled() ? QString() : download.why();
        return r;
    }
    const QString scrap = AppFolderRoot() + QLatin1String("download-scrap.txt");
    QString error;
    if (!WriteFileAtomic(scrap, download.Bytes(), &error)) {
        r.why = error;
        return r;
    }
    const auto text = ReadWholeFile(scrap);
    r.ok = text.has_value();
    r.text = text.value_or(QString());
    // A failed read reports the scrap file's path as the reason.
    if (!r.ok)
        r.why = scrap;
    return r;
}

QString DownloadText(const QString &url, int timeoutMs)
{
    return FetchText(url, timeoutMs, UrlDownload::kLimit).text;
}
