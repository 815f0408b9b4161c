/*
 * Reads the templates folder from disk: its sub-folders become categories, the text files in a
 * category become templates, and the document types come from the file names in the language
 * definition folder. Nothing is cached, so every call lists the folder again.
 */
#include "Templates.h"

#include "AppFolder.h"
#include "FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString TemplatesFolder()
{
    return AppFolder(QStringLiteral("Templates"));
}

QList<TemplateCategory> TemplateCategories(const QString &folder)
{
    QList<TemplateCategory> list;
    const QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        list.append({fi.fileName(), fi.absoluteFilePath() + QLatin1Char('/')});
    return list;
}

// Only a NUL byte marks data as binary; an empty head, as read from an empty file, counts as text.
bool LooksLikeText(const QByteArray &head)
{
    return !head.contains('\0');
}

QList<TemplateFile> TemplateFiles(const QString &categoryPath)
{
    QList<TemplateFile> list;
    const QDir dir(categoryPath);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Only regular files: a pipe or device named like a template must not block the dialog.
        QFile f(fi.absoluteFilePath());
        // Only the first 4096 bytes are checked, so a file with a NUL byte further in is still
        // offered.
        if (!OpenRegularFile(f, fi.absoluteFilePath()) || !LooksLikeText(f.read(4096)))
            continue;
        QString caption = fi.fileName();
        // A tab or line break in a file name becomes a space, so the caption stays on its own
        // icon.
        for (QChar &c : caption)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
        list.append({caption, fi.absoluteFilePath()});
    }
    return list;
}

QString DocumentIconKey(const QString &caption)
{
    static const struct { const char *caption, *key; } keys[] = {
        {"Visual Basic", "BASFile"}, {"C++", "CPPFile"}, {"Pascal", "PASFile"},
        {"Java", "JAVFile"}, {"HTML", "HTMLFile"}, {"XML", "XMLFile"},
    };
    // The caption must match exactly, case included; any other language gets "langfile".
    for (const auto &k : keys)
        if (caption == QLatin1String(k.caption))
            return QLatin1String(k.key);
    return QStringLiteral("langfile");
}

QStringList DocumentTypeNames()
{
    QStringList names;
    const QDir dir(AppFolder(QStringLiteral("Proglanguages")));
    for (const QString &f : dir.entryList(QDir::Files, QDir::Name)) {
        // Drops the last four characters whatever they are, so "Java.xml" gives "Java"; names of
        // four characters or fewer are skipped.
        if (f.size() > 4)
            names.append(f.left(f.size() - 4));
    }
    return names;
}
