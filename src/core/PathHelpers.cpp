/*
 * String helpers for "/"-separated paths, plus ResolveFileReference, which turns a link text in a
 * document into an existing local file or a web address.
 */
#include "PathHelpers.h"

#include <QFileInfo>
#include <QLocale>

QString AddBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString FolderOf(const QString &path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

QString FileNameOf(const QString &path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? path : path.mid(i + 1);
}

QString FileExtension(const QString &path)
{
    // Example: "/a/b.tar.gz" stops at the last "." and gives "gz"; "/a/README" stops at "/" and
    // gives "README".
    qsizetype i = path.size() - 1;
    while (i >= 0 && path[i] != QLatin1Char('.') && path[i] != QLatin1Char('/'))
        --i;
    QString ext = path.mid(i + 1);
    if (ext.endsWith(QChar(0)))
        ext.chop(1);
    return ext;
}

QString FileTitle(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString FormatByteSize(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

QString ResolveFileReference(const QString &text, const QString &currentFile)
{
    if (text.isEmpty())
        return {};
    // Backslashes in a relative reference become "/"; example: "img\a.png" in "/doc/page.html"
    // gives "/doc/img/a.png". A current file without "/" has the folder "", which AddBackslash
    // turns into "/".
    QString candidate;
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("http://"))
        || text.startsWith(QLatin1String("https://")))
        candidate = text;
    else if (text.contains(QLatin1String("www.")))
        candidate = QLatin1String("http://") + text;
    else if (currentFile.isEmpty())
        return {};
    else
        candidate = AddBackslash(FolderOf(currentFile)) + QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));

    // Web addresses are returned without any check; local ones only when they name an existing
    // regular file.
    if (candidate.startsWith(QLatin1String("http://")) || candidate.startsWith(QLatin1String("https://")))
        return candidate;
    const QFileInfo info(candidate);
    return info.isFile() ? candidate : QString();
}
