/*
 * The file operations behind the script library: listing a folder's ".svm" files, formatting their
 * sizes, checking a new name, and creating or deleting one script.
 */
#include "ScriptLibrary.h"

#include "FileHelpers.h"
#include "FileStream.h"

#include <QDir>
#include <QFileInfo>

namespace ScriptLibrary {

QList<Entry> List(const QString &folder)
{
    QList<Entry> entries;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.svm")}, QDir::Files | QDir::Hidden,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files)
        entries.append({f.fileName(), f.size()});
    return entries;
}

// Example: 1536 bytes give "1.50", then "1.5" once trailing zeros are chopped. 2048 bytes give
// "2.00", then "2" once the bare separator is chopped. Larger values never get a group separator.
QString SizeText(qint64 bytes, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = l.toString(double(bytes) / 1024.0, 'f', 2);
    const QString point = l.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(l.zeroDigit()))
            text.chop(l.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// fileName is filled before the checks, so callers can show the full name for Invalid and Exists
// too. A symbolic link counts as existing even when its target is missing.
NewName CheckNewName(const QString &folder, const QString &answer, QString *fileName)
{
    if (answer.isEmpty())
        return NewName::Empty;
    QString name = answer;
    if (!name.endsWith(QLatin1String(".svm")))
        name += QLatin1String(".svm");
    if (fileName)
        *fileName = name;
    // A name is one file inside the folder: no separators, no way up or out of it.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return NewName::Invalid;
    if (QFileInfo::exists(QDir(folder).filePath(name)) || QFileInfo(QDir(folder).filePath(name)).isSymLink())
        return NewName::Exists;
    return NewName::Ok;
}

bool Create(const QString &folder, const QString &fileName, QString *error)
{
    QDir().mkpath(folder);
    return WriteTextFile(QDir(folder).filePath(fileName), QString(), error);
}

// Success is judged by the file being gone afterwards, not by what the delete call returns.
bool Remove(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    DeleteFileForced(path, true, true);
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

} // namespace ScriptLibrary
