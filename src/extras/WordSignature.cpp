/*
 * Recognises word-processor files by their leading bytes and, for zips, by the member names their
 * central directory lists. WordFormatOf checks the fixed prefixes first and hands only zips to
 * ZipMemberNames. WordSignatureFits applies the result only to the four extensions it knows, and
 * FileHasWordSignature feeds it a file mapped into memory or, when mapping fails, read whole.
 */
#include "WordSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
// Reads `size` bytes at `at` as a little-endian number, the last byte shifted in first: bytes 34
// 12 give 0x1234. The caller keeps at + size within the view.
quint32 le(QByteArrayView b, qsizetype at, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

constexpr qsizetype kEndRecord = 22;      // the end-of-central-directory record without comment
constexpr qsizetype kDirectoryEntry = 46; // a central-directory entry without its name
}

QStringList ZipMemberNames(QByteArrayView bytes)
{
    // The end record sits in the last 64 KB (its comment may follow it).
    const qsizetype n = bytes.size();
    qsizetype end = -1;
    // Scans backwards from the last place a whole record fits, at most 0xFFFF bytes further (the
    // longest comment), so the record nearest the end wins; a view shorter than the record skips
    // the loop and gives no names.
    for (qsizetype at = n - kEndRecord; at >= 0 && at >= n - kEndRecord - 0xFFFF; --at)
        if (bytes.sliced(at, 4) == QByteArrayView("PK\x05\x06", 4)) {
            end = at;
            break;
        }
    if (end < 0)
        return {};
    // Entry count, directory size and directory offset sit 10, 12 and 16 bytes into the end
    // record; a directory reaching past the record means the bytes are not one whole zip.
    const quint32 count = le(bytes, end + 10, 2);
    const quint32 size = le(bytes, end + 12, 4);
    qsizetype at = le(bytes, end + 16, 4);
    if (at + qsizetype(size) > end)
        return {};
    QStringList names;
    for (quint32 i = 0; i < count; ++i) {
        if (at + kDirectoryEntry > end || bytes.sliced(at, 4) != QByteArrayView("PK\x01\x02", 4))
            return {};
        const qsizetype nameLength = le(bytes, at + 28, 2);
        // Each entry is 46 fixed bytes followed by its name, extra field and comment, whose
        // lengths sit at 28, 30 and 32; one entry running past the end record voids the whole
        // list.
        const qsizetype skip = nameLength + le(bytes, at + 30, 2) + le(bytes, at + 32, 2);
        if (at + kDirectoryEntry + skip > end)
            return {};
        names << QString::fromUtf8(bytes.sliced(at + kDirectoryEntry, nameLength));
        at += kDirectoryEntry + skip;
    }
    return names;
}

WordFormat WordFormatOf(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return WordFormat::CompoundFile;
    if (bytes.startsWith(QByteArrayView("{\\rtf")))
        return WordFormat::Rtf;
    if (!bytes.startsWith(QByteArrayView("PK\x03\x04", 4)))
        return WordFormat::Unknown;
    const QStringList names = ZipMemberNames(bytes);
    if (names.contains(QLatin1String("[Content_Types].xml")) && names.contains(QLatin1String("word/document.xml")))
        return WordFormat::OfficeOpenXml;
    if (names.contains(QLatin1String("mimetype")) && names.contains(QLatin1String("content.xml")))
        return WordFormat::OpenDocumentText;
    return WordFormat::Unknown;
}

bool WordSignatureFits(const QString &fileName, QByteArrayView bytes)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool promised = suffix == QLatin1String("doc") || suffix == QLatin1String("docx") ||
                          suffix == QLatin1String("odt") || suffix == QLatin1String("rtf");
    return !promised || WordFormatOf(bytes) != WordFormat::Unknown;
}

bool FileHasWordSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty file is checked with no bytes, so a promised extension fails and any other passes.
    if (file.size() == 0)
        return WordSignatureFits(path, {});
    // Mapped, not read: only the head and the zip directory at the end are looked at.
    const uchar *data = file.map(0, file.size());
    if (!data)
        return WordSignatureFits(path, file.readAll());
    const bool fits = WordSignatureFits(path, QByteArrayView(reinterpret_cast<const char *>(data), file.size()));
    file.unmap(const_cast<uchar *>(data));
    return fits;
}
