/*
 * Decides what a browser window does with an address, and puts help addresses and typed text into
 * the form the control needs. The program's two own prefixes are matched as written before any URL
 * parsing. Every other address goes by its lower-cased scheme.
 */
#include "LinkRules.h"

#include <QDir>

namespace LinkRules {

namespace {
const QString kHelp = QStringLiteral("kx-help://");
const QString kFunc = QStringLiteral("svfunc://");
}

QString HelpTopic(const QString &address)
{
    QString topic = address.mid(kHelp.size());
    if (topic.endsWith(QLatin1Char('/')))
        topic.chop(1);
    return QUrl::fromPercentEncoding(topic.toUtf8());
}

QString TopicAsFiled(const QString &folder, const QString &topic)
{
    if (topic.isEmpty() || topic.contains(QLatin1Char('/')))
        return topic;
    const QString wanted = topic + QStringLiteral(".html");
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    // An exact name wins over one that differs only in case. Otherwise "findtext" becomes
    // "FindText" when "FindText.html" lies in the folder.
    for (const QString &name : names)
        if (name == wanted)
            return topic;
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name.chopped(5);
    return topic;
}

Decision Classify(const QString &address, bool mainFrame)
{
    // The program's own schemes are compared as written, case and all.
    if (address.startsWith(kHelp))
        return {Action::HelpTopic, HelpTopic(address)};
    if (address.startsWith(kFunc))
        return {Action::AppCommand, address.mid(kFunc.size())};
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file")
        || scheme == QLatin1String("about"))
        return {Action::Navigate, {}};
    if (scheme == QLatin1String("mailto"))
        return {Action::Mail, {}};
    // Pages build frames from data and blobs; the window itself never shows one.
    if (!mainFrame && (scheme == QLatin1String("data") || scheme == QLatin1String("blob")))
        return {Action::Navigate, {}};
    return {Action::Refuse, {}};
}

QUrl TypedAddress(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // fromUserInput would turn "kx-help://a b/" into something else: the own schemes stay as typed.
    if (t.startsWith(kHelp) || t.startsWith(kFunc))
        return QUrl(t);
    // Other input follows Qt's user-input rules, with ambiguous text taken as a local file.
    return QUrl::fromUserInput(t, QString(), QUrl::AssumeLocalFile);
}

}
