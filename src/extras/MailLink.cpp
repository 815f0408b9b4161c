/*
 * Builds mailto: links from a subject and a body, and decides how a text too long for one link is
 * sent. The body is first brought to CR LF line ends and then percent-encoded. Make tries the
 * whole body first. When the caller can attach, it falls back to a link without a body plus an
 * attachment; otherwise it keeps as many whole characters as fit. AttachmentName turns the subject
 * into the file name of that attachment.
 */
#include "MailLink.h"

#include <QFileInfo>
#include <QUrl>

namespace MailLink {

namespace {
// Each lone CR, lone LF or CR LF becomes one CR LF: "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd".
QString crlf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray link(const QString &subject, const QByteArray &encodedBody)
{
    QByteArray l = "mailto:?subject=" + QUrl::toPercentEncoding(subject);
    // An empty body adds no body parameter, so an attachment link carries only the subject.
    if (!encodedBody.isEmpty())
        l += "&body=" + encodedBody;
    return l;
}
}

QByteArray Build(const QString &subject, const QString &body)
{
    return link(subject, QUrl::toPercentEncoding(crlf(body)));
}

Plan Make(const QString &subject, const QString &body, bool canAttach, int maxLength)
{
    Plan p;
    const QString text = crlf(body);
    const QByteArray encoded = QUrl::toPercentEncoding(text);
    p.link = link(subject, encoded);
    p.bodyLength = int(text.size());
    // Length counts encoded bytes: a space costs 3, and a two-byte UTF-8 letter costs 6.
    if (p.link.size() <= maxLength)
        return p;
    if (canAttach) {
        p.attach = true;
        p.link = link(subject, QByteArray());
        p.bodyLength = 0;
        return p;
    }
    // As much of the body as fits, cut between characters: never inside a surrogate pair or a
    // CR LF.
    p.shortened = true;
    // This is the room for the encoded body. With maxLength 2000 and a 100-byte link without a
    // body, it is 2000 − 100 − 6 for "&body=", which is 1894.
    const qsizetype room = maxLength - link(subject, QByteArray()).size() - qsizetype(sizeof("&body=") - 1);
    QByteArray kept;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype n = 1;
        // A high surrogate at the very end has no partner and is taken alone.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            n = 2;
        else if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            n = 2;
        const QByteArray piece = QUrl::toPercentEncoding(text.mid(i, n));
        if (kept.size() + piece.size() > room)
            break;
        kept += piece;
        i += n;
    }
    p.link = link(subject, kept);
    // bodyLength counts UTF-16 units of the CR LF text, so each kept CR LF counts as two.
    p.bodyLength = int(i);
    return p;
}

QString AttachmentName(const QString &subject)
{
    QString name;
    for (QChar c : subject.trimmed())
        name += (c == QLatin1Char('/') || c == QChar(0) || c.category() == QChar::Other_Control) ? QLatin1Char('_') : c;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("document");
    // An extension already in the subject is kept, so "notes.md" stays as it is, while "Report"
    // becomes "Report.txt".
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".txt");
    return name;
}

} // namespace MailLink
