#pragma once
#include <QString>
#include <functional>

// What a download for a script gives: the text, or why there is none.
struct FetchedText {
    bool ok = false;
    QString text;
    QString why; // empty when `keepWaiting` stopped it
};

// Downloads `url` (http or https, redirects followed, at most `limitBytes`, stopped after
// `timeoutMs` without data) into "download-scrap.txt" in the application folder, replacing it,
// and returns its text. The scrap file is left in place. Window events run while it waits, and
// the download stops as soon as `keepWaiting` says no.
FetchedText FetchText(const QString &url, int timeoutMs, qint64 limitBytes,
                      const std::function<bool()> &keepWaiting = {});
// The same with the usual limits; "" when the download fails.
QString DownloadText(const QString &url, int timeoutMs = 30000);
