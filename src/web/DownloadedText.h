#pragma once
#include <QByteArray>
#include <QString>

// The text of a downloaded resource, decoded by its character set: the one the server names
// in its Content-Type header, else the one a <meta> of the page names, else detected (a
// byte-order mark, valid UTF-8, otherwise Windows-1252).
namespace DownloadedText {
QString Decode(const QByteArray &bytes, const QByteArray &contentType);
// The charset named in a Content-Type value or in the page's first 4 KB; empty when none.
QByteArray CharsetOfHeader(const QByteArray &contentType);
QByteArray CharsetOfPage(const QByteArray &bytes);
}
