#pragma once
#include <QString>

// Downloads `url` (http or https, redirects followed, `timeoutMs` at most) into
// "download-scrap.txt" in the application folder, replacing it, and returns its text; "" when
// the download fails. The scrap file is left in place. Runs a local event loop while waiting.
QString DownloadText(const QString &url, int timeoutMs = 30000);
// The same download into any file; true on success.
bool DownloadToFile(const QString &url, const QString &path, int timeoutMs = 30000);
