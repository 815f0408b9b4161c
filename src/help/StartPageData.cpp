/*
 * Reads tips and web-service entries from files and builds search addresses. Tips are split into
 * their non-blank lines, and the next tip is drawn among those that differ from the one shown. Web
 * services come from an XML file, and a search term is filled into a service's URL. The functions
 * keep no state between calls.
 */
#include "StartPageData.h"

#include "FileHelpers.h"
#include "XmlElement.h"

#include <QRegularExpression>
#include <QUrl>

namespace StartPageData {

std::optional<QStringList> LoadTips(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QString> text = ReadWholeFile(path);
    if (!text)
        return std::nullopt;
    // CR LF is tried before the single characters, so a Windows line end does not leave an empty
    // piece between CR and LF. Blank pieces are dropped anyway, and kept lines are not trimmed.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList tips;
    for (const QString &line : text->split(lineEnd))
        if (!line.trimmed().isEmpty())
            tips.append(line);
    return tips;
}

bool HasOtherTip(const QStringList &tips, const QString &current)
{
    for (const QString &t : tips)
        if (t != current)
            return true;
    return false;
}

QString NextTip(const QStringList &tips, const QString &current, const std::function<int(int)> &random)
{
    QList<qsizetype> others;
    for (qsizetype i = 0; i < tips.size(); ++i)
        if (tips[i] != current)
            others.append(i);
    if (others.isEmpty())
        return tips.isEmpty() ? QString() : tips.first();
    const int n = int(others.size());
    // Without a random function, the first differing tip is taken. qBound keeps an out-of-range
    // draw inside the list: with three other tips, a draw of 5 picks the third.
    const int drawn = random ? random(n) : 0;
    return tips[others[qBound(0, drawn, n - 1)]];
}

QList<WebService> ReadWebServices(const QString &path)
{
    QList<WebService> services;
    XmlElement root;
    if (!root.LoadFile(path))
        return services;
    const XmlElement list = root.FindChild(QStringLiteral("webservices"));
    for (const XmlElement &e : list.Children()) {
        WebService s;
        s.url = e.AttributeValue(QStringLiteral("url")).trimmed();
        s.title = e.AttributeValue(QStringLiteral("title")).trimmed();
        if (s.url.isEmpty())
            continue;
        if (s.title.isEmpty())
            s.title = s.url;
        services.append(s);
    }
    return services;
}

QString WebServiceUrl(const QString &address, const QString &term)
{
    QString url = address;
    // replace works on the local copy, so the caller's address is left as it is.
    return url.replace(QLatin1String("$s$"), QString::fromLatin1(QUrl::toPercentEncoding(term)));
}

} // namespace StartPageData
