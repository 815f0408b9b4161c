/*
 * Maps an interface language to its help folder and a topic id to a page path. Names that could
 * reach outside the folder are refused or replaced.
 */
#include "HelpFolder.h"

#include "AppFolder.h"
#include "ResStrings.h"

#include <QDir>
#include <QFileInfo>

namespace HelpFolder {

QString ForLanguage(const QString &language)
{
    const bool unsafe = language.isEmpty() || language == QLatin1String(".") || language == QLatin1String("..")
        || language.contains(QLatin1Char('/')) || language.contains(QLatin1Char('\\'));
    // The result always ends in "/", so callers can append a file name directly.
    return AppFolder(QStringLiteral("Help")) + (unsafe ? QStringLiteral("English") : language) + QLatin1Char('/');
}

QString Current()
{
    return ForLanguage(InterfaceLanguage());
}

namespace {
bool insideFolder(const QString &path, const QString &folder)
{
    // The added slash keeps "/help/en" from matching "/help/english/x". The size test makes the
    // folder itself not count as inside.
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    return path.startsWith(base) && path.size() > base.size();
}
} // namespace

std::optional<QString> TopicPath(const QString &folder, const QString &topic)
{
    // A leading "." covers "." and ".." as well as hidden names.
    if (topic.isEmpty() || topic.startsWith(QLatin1Char('.')) || topic.contains(QLatin1Char('/'))
        || topic.contains(QLatin1Char('\\')))
        return std::nullopt;
    for (const QChar c : topic)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    const QString page = QDir::cleanPath(folder) + QLatin1Char('/') + topic + QStringLiteral(".html");
    // A link in the folder may point anywhere: the real file must lie inside the real folder.
    const QFileInfo info(page);
    // Only a page that exists, or that is a link even when dangling, is resolved. A dangling link
    // has no canonical path and is refused, while a missing plain page is returned without this
    // check.
    if (info.exists() || info.isSymLink()) {
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        const QString realPage = info.canonicalFilePath();
        if (realFolder.isEmpty() || realPage.isEmpty() || !insideFolder(realPage, realFolder))
            return std::nullopt;
    }
    return page;
}

} // namespace HelpFolder
