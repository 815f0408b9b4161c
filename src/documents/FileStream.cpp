/*
 * Thin wrappers over the shared file helpers. Raw reads and atomic UTF-8 writes are handed on to
 * them, ReadTextFile rebuilds the text with CR LF before each line, and the folder count and
 * asterisk stripping work on their own.
 */
#include "FileStream.h"

#include "Cp1252.h"
#include "FileHelpers.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> ReadFile(const QString &path)
{
    return ReadWholeFile(path);
}

bool WriteTextFile(const QString &path, const QString &text, QString *error)
{
    return WriteFileAtomic(path, text.toUtf8(), error);
}

std::optional<QString> ReadTextFile(const QString &path)
{
    const auto text = ReadWholeFile(path);
    if (!text)
        return std::nullopt;
    QString out;
    // Leaves room for the text plus one added CR LF per 40 characters, so a file with many short
    // lines may still grow the buffer.
    out.reserve(text->size() + text->size() / 20 + 2);
    const QString &t = *text;
    qsizetype start = 0;
    const qsizetype n = t.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && t[i] != QLatin1Char('\r') && t[i] != QLatin1Char('\n'))
            ++i;
        // The break goes before the line, not after it. "a\nb" becomes "\r\na\r\nb", and a final
        // line end adds nothing, so "a\n" gives "\r\na".
        out += QLatin1String("\r\n");
        out += QStringView(t).sliced(start, i - start);
        // CR LF counts as one line end, and a lone CR or a lone LF counts as one each.
        if (i < n && t[i] == QLatin1Char('\r') && i + 1 < n && t[i + 1] == QLatin1Char('\n'))
            i += 2;
        else if (i < n)
            ++i;
        start = i;
    }
    return out;
}

std::optional<int> CountFolderFiles(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return std::nullopt;
    return int(dir.entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}

QString StripAsterisks(const QString &text)
{
    return QString(text).remove(QLatin1Char('*'));
}
