// Whether a file is the word-processor document its name promises, from its own bytes.
#include "TestEnv.h"
#include "WordSignature.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Writes v little-endian into size bytes. Bytes beyond the fourth are zero, so put(out, 0, 20)
// writes twenty zero bytes, and size 2 keeps the low 16 bits.
void put(QByteArray &out, quint32 v, int size)
{
    for (int i = 0; i < size; ++i)
        out += char(i < 4 ? (v >> (8 * i)) & 0xFF : 0);
}

// A zip with empty stored members of these names, as a zip library writes it.
QByteArray zipOf(const QStringList &names, const QByteArray &comment = {})
{
    // Local headers and central directory entries are built side by side. offset records where
    // each local header begins, so its directory entry can point back to it.
    QByteArray local, directory;
    for (const QString &n : names) {
        const QByteArray name = n.toUtf8();
        const quint32 offset = quint32(local.size());
        local += QByteArray("PK\x03\x04", 4);
        put(local, 20, 2);
        put(local, 0, 20); // flags, method, time, date, crc, sizes
        put(local, quint32(name.size()), 2);
        put(local, 0, 2);
        local += name;
        directory += QByteArray("PK\x01\x02", 4);
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, 0, 20);
        put(directory, quint32(name.size()), 2);
        put(directory, 0, 12); // extra, comment, disk, attributes
        put(directory, offset, 4);
        directory += name;
    }
    // The directory follows the local headers directly, so its offset in the end record is
    // local.size().
    QByteArray out = local + directory;
    // The end record holds the disk numbers as zeros, the entry count twice, the directory size
    // and offset, and then the comment length.
    out += QByteArray("PK\x05\x06", 4);
    put(out, 0, 4);
    put(out, quint32(names.size()), 2);
    put(out, quint32(names.size()), 2);
    put(out, quint32(directory.size()), 4);
    put(out, quint32(local.size()), 4);
    put(out, quint32(comment.size()), 2);
    // A comment after the end record means a reader cannot assume the record is the file's last 22
    // bytes; the "with a zip comment" case checks this.
    return out + comment;
}

QByteArray randomBytes(int size)
{
    // A fixed seed gives the same bytes on every run, so a failing case repeats exactly, and every
    // call starts with the same sequence.
    QRandomGenerator random(22);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(random.bounded(256));
    return out;
}
}

TEST(WordSignature, FormatsByTheirOwnBytes)
{
    // The members are empty, so docx and odt can only be told apart by the names of their members.
    const QByteArray docx = zipOf({"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml"});
    const QByteArray odt = zipOf({"mimetype", "META-INF/manifest.xml", "content.xml", "styles.xml"});
    // A zip is recognised by its directory and member names, not by its first bytes. A cut-off
    // docx, a zip signature followed by noise, and a docx whose last six bytes (the directory
    // offset and comment length) are overwritten to point past the data all give Unknown. "{\RTF1"
    // in capitals is not accepted either.
    const struct { const char *what; QByteArray bytes; WordFormat format; } cases[] = {
        {"docx", docx, WordFormat::OfficeOpenXml},
        {"docx with a zip comment", zipOf({"[Content_Types].xml", "word/document.xml"}, "made by a test"), WordFormat::OfficeOpenXml},
        {"odt", odt, WordFormat::OpenDocumentText},
        {"doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + randomBytes(500), WordFormat::CompoundFile},
        {"rtf", "{\\rtf1\\ansi Hello}", WordFormat::Rtf},
        {"a zip of something else", zipOf({"[Content_Types].xml", "xl/workbook.xml"}), WordFormat::Unknown},
        {"a cut-off docx", docx.left(docx.size() / 2), WordFormat::Unknown},
        {"a directory pointing past its end", docx.left(docx.size() - 6) + QByteArray("\xff\xff\xff\x00\x00\x00", 6), WordFormat::Unknown},
        {"random bytes", randomBytes(5000), WordFormat::Unknown},
        {"random bytes after a zip header", QByteArray("PK\x03\x04", 4) + randomBytes(5000), WordFormat::Unknown},
        {"plain text", "just text\r\nsecond line\r\n", WordFormat::Unknown},
        {"rtf in capitals", "{\\RTF1 Hello}", WordFormat::Unknown},
        {"nothing", QByteArray(), WordFormat::Unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(WordFormatOf(c.bytes)), int(c.format)) << c.what;
}

// Names ending in .docx, .odt, .doc or .rtf, in any case, need content that is recognised as one
// of the formats. Any recognised format is accepted, even one that differs from the suffix, and an
// empty file under .rtf does not fit.
TEST(WordSignature, NamesThatPromiseADocumentNeedOne)
{
    const QByteArray rtf = "{\\rtf1 Hello}";
    const QByteArray junk = randomBytes(5000);
    EXPECT_FALSE(WordSignatureFits("random.docx", junk));
    EXPECT_FALSE(WordSignatureFits("Random.ODT", junk));
    EXPECT_FALSE(WordSignatureFits("text.doc", "just text\r\n"));
    EXPECT_FALSE(WordSignatureFits("empty.rtf", {}));
    // A document under another of these names is still a document: the converter reads it.
    EXPECT_TRUE(WordSignatureFits("saved as.doc", rtf));
    EXPECT_TRUE(WordSignatureFits("letter.rtf", rtf));
    // Other names are left to the converter.
    EXPECT_TRUE(WordSignatureFits("page.wpd", junk));

    QTemporaryDir tmp;
    // FileHasWordSignature reads the file from disk; writeFile returns the path it wrote.
    EXPECT_FALSE(FileHasWordSignature(TestEnv::writeFile(tmp.filePath("random.docx"), junk)));
    EXPECT_TRUE(FileHasWordSignature(TestEnv::writeFile(tmp.filePath("letter.docx"),
                                                        zipOf({"[Content_Types].xml", "word/document.xml"}))));
    // A file that does not exist gives false.
    EXPECT_FALSE(FileHasWordSignature(tmp.filePath("missing.docx")));
}
