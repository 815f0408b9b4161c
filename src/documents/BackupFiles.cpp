#include "BackupFiles.h"

#include "AppFolder.h"
#include "FileHelpers.h"
#include "FileStream.h"
#include "PathHelpers.h"

#include <QDir>

namespace BackupFiles {

QString NextBackupName(const QString &path)
{
    const QString folder = FolderOf(path);
    const QString prefix = FileNameOf(path) + QStringLiteral(".BAK");
    qint64 highest = 0;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Every name is compared as text: a name filter would read "[", "*" or "?" in the
    // document's own name as a pattern.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (!name.startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
            continue;
        bool ok = false;
        const qint64 n = rest.toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return path + QStringLiteral(".BAK") + QString::number(highest + 1);
}

namespace {
QString escape(const QString &s) { return s.toHtmlEscaped(); }

QString unescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

std::optional<QString> element(const QString &text, const QString &name, qsizetype from = 0)
{
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype a = text.indexOf(open, from);
    if (a < 0)
        return std::nullopt;
    const qsizetype b = text.indexOf(close, a + open.size());
    if (b < 0)
        return std::nullopt;
    return text.mid(a + open.size(), b - a - open.size());
}
}

QString RecoveryText(const Recovery &r)
{
    const QString crlf = QStringLiteral("\r\n");
    // A text holding "]]>" is split over two character-data sections so the file stays XML.
    QString body = r.text;
    body.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + crlf
         + QStringLiteral("<autorecover><parameters>") + crlf
         + QStringLiteral("<caption>") + escape(r.caption) + QStringLiteral("</caption>") + crlf
         + QStringLiteral("<filepath>") + escape(r.filePath) + QStringLiteral("</filepath>") + crlf
         + QStringLiteral("<language>") + escape(r.language) + QStringLiteral("</language>") + crlf
         + QStringLiteral("</parameters>") + crlf
         + QStringLiteral("<content><![CDATA[") + crlf + body + crlf + QStringLiteral("]]>") + crlf
         + QStringLiteral("</content></autorecover>");
}

std::optional<Recovery> ParseRecovery(const QString &fileText)
{
    const auto params = element(fileText, QStringLiteral("parameters"));
    if (!params)
        return std::nullopt;
    const qsizetype contentAt = fileText.indexOf(QLatin1String("<content>"));
    const qsizetype contentEnd = fileText.lastIndexOf(QLatin1String("</content>"));
    if (contentAt < 0 || contentEnd < contentAt)
        return std::nullopt;
    Recovery r;
    r.caption = unescape(element(*params, QStringLiteral("caption")).value_or(QString()));
    r.filePath = unescape(element(*params, QStringLiteral("filepath")).value_or(QString()));
    r.language = unescape(element(*params, QStringLiteral("language")).value_or(QString()));

    // The content is one or more character-data sections; the line breaks written after the
    // first opening and before the last closing are not part of the text.
    QStringView content = QStringView(fileText).sliced(contentAt + 9, contentEnd - contentAt - 9);
    const QLatin1String open("<![CDATA["), close("]]>");
    qsizetype p = content.indexOf(open);
    if (p < 0) {
        r.text = unescape(content.toString());
        return r;
    }
    const qsizetype last = content.lastIndexOf(close);
    if (last < p)
        return std::nullopt;
    // Everything up to the last closing belongs to the text, so older files whose text held an
    // unsplit "]]>" still read whole; the joints of split sections are dropped.
    QString text = content.sliced(p + open.size(), last - p - open.size()).toString();
    text.replace(QLatin1String("]]><![CDATA["), QString());
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    r.text = text;
    return r;
}

QString RecoveryFileName(const QString &caption)
{
    return StripAsterisks(caption) + QStringLiteral(".xml");
}

QString RecoveryFolder()
{
    return AppFolder(QStringLiteral("AutoRecover"));
}

bool HasRecoveryFiles()
{
    return CountFolderFiles(RecoveryFolder()).value_or(0) > 0;
}

QStringList RecoveryEntries()
{
    QStringList entries;
    for (const QString &name : QDir(RecoveryFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        entries.append(name.left(name.size() - 4));
    return entries;
}

void ClearRecoveryFiles()
{
    const QString folder = RecoveryFolder();
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        DeleteFileForced(folder + name, true, true);
}

}
