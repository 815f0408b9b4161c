/*
 * Finds the stored macros as files in the application's Scripts folder, lists their names and
 * reads their text; EnsureFolder warns the user and recreates the folder when it is gone.
 */
#include "Macros.h"

#include "AppFolder.h"
#include "FileStream.h"
#include "Prompts.h"
#include "ResStrings.h"

#include <QDir>

namespace Macros {

QString Folder() { return AppFolder(QStringLiteral("Scripts")); }

QString EnsureFolder(QWidget *parent)
{
    const QString folder = Folder();
    if (!QDir(folder).exists()) {
        Prompts::instance().message(parent, ResStringFormatOrBuiltIn(890, QStringLiteral("Scripts")),
                                    MsgStyle::Exclamation, ResStringOrBuiltIn(889));
        // mkpath also makes missing parent folders; it runs after the warning has been shown.
        QDir().mkpath(folder);
    }
    return folder;
}

QStringList Names(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList names;
    // Hidden files are included, and the ".svm" test is case-sensitive, so "a.SVM" is not listed.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &f : files)
        if (f.endsWith(QLatin1String(".svm"), Qt::CaseSensitive))
            names << f.chopped(4);
    names.sort(); // a stable order for the menu: the folder's own order is arbitrary here
    // An empty folder gives one empty name, which the menu puts on its first entry; an empty list
    // means the folder is missing.
    if (names.isEmpty())
        names << QString();
    return names;
}

QString WithoutExtension(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.endsWith(QLatin1String(".svm"), Qt::CaseSensitive) ? trimmed.chopped(4) : trimmed;
}

QString Text(const QString &name, const QString &folder)
{
    // A file that cannot be read gives "".
    return ReadFile(QDir(folder).filePath(name)).value_or(QString());
}

} // namespace Macros
