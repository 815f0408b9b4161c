/*
 * Turns downloaded bytes into text. A byte-order mark decides first, then the charset of the
 * Content-Type header, then one named by a meta tag near the page's top, then detection. A named
 * charset that cannot be decoded here falls through to the next source.
 */
#include "DownloadedText.h"

#include "Cp1252.h"
#include "TextCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace DownloadedText {

namespace {
QByteArray charsetIn(const QString &text)
{
    // Captures the name after "charset=", with quotes and spaces allowed, and lower-cases it:
    // "text/html; Charset = 'UTF-8'" gives "utf-8".
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

// Decodes with a named charset; nullopt when the name is unknown here.
std::optional<QString> decodeAs(const QByteArray &bytes, const QByteArray &charset)
{
    // Web pages labelled Latin-1 or ASCII are Windows-1252 in practice (browsers read them so).
    if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "latin1"
        || charset == "us-ascii" || charset == "ascii")
        return DecodeCp1252(bytes);
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    // An unknown name yields no text, so Decode tries the next source instead of failing.
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
}

QByteArray CharsetOfHeader(const QByteArray &contentType) { return charsetIn(QString::fromLatin1(contentType)); }

QByteArray CharsetOfPage(const QByteArray &bytes)
{
    // Latin-1 maps each byte to one character, so any bytes can be searched. The first meta tag in
    // the first 4096 bytes that names a charset wins.
    const QString head = QString::fromLatin1(bytes.left(4096));
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = meta.globalMatch(head); it.hasNext();) {
        const QByteArray cs = charsetIn(it.next().captured(0));
        if (!cs.isEmpty())
            return cs;
    }
    return {};
}

QString Decode(const QByteArray &bytes, const QByteArray &contentType)
{
    // A byte-order mark outranks every label, as in browsers.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QString::fromUtf8(DecodeFileBytes(bytes).utf8);
    for (const QByteArray &cs : {CharsetOfHeader(contentType), CharsetOfPage(bytes)})
        if (!cs.isEmpty())
            if (const auto text = decodeAs(bytes, cs))
                return *text;
    return QString::fromUtf8(DecodeFileBytes(bytes).utf8);
}

}
