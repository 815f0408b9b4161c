// The text of an imported document and its name, from what the converter wrote.
#include "WordImport.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

// The byte order mark at the start and exactly one final line end are removed, and every CR, LF or
// CRLF becomes the chosen ending. For example, "a\r\nb\rc\nd\r\n" with Lf gives "a\nb\nc\nd".
TEST(WordImportText, LastParagraphMarkDroppedLineEndsNormalised)
{
    const QString bom(QChar(0xFEFF));
    const struct { QString converted; LineEnding eol; QString expected; } cases[] = {
        {bom + QStringLiteral("Hello\n\nSecond\n"), LineEnding::Lf, QStringLiteral("Hello\n\nSecond")},
        {bom + QStringLiteral("Hello\n\nSecond\n"), LineEnding::CrLf, QStringLiteral("Hello\r\n\r\nSecond")},
        {QStringLiteral("a\r\nb\rc\nd\r\n"), LineEnding::Lf, QStringLiteral("a\nb\nc\nd")},
        {QStringLiteral("a\r\nb\rc\nd"), LineEnding::Cr, QStringLiteral("a\rb\rc\rd")},
        // One empty paragraph: an empty document.
        {bom + QStringLiteral("\n"), LineEnding::CrLf, QString()},
        {QString(), LineEnding::Lf, QString()},
        // Only the last mark goes; empty paragraphs before it stay.
        {QStringLiteral("end\n\n\n"), LineEnding::Lf, QStringLiteral("end\n\n")},
        {QStringLiteral("Grüße & mehr\n"), LineEnding::Lf, QStringLiteral("Grüße & mehr")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordConverter::DocumentText(c.converted, c.eol), c.expected) << c.converted.toStdString();
}

// Only the last suffix is replaced, whatever its case: "My Report v2.final.odt" becomes "My Report
// v2.final.txt". A name without a suffix gains ".txt", and quotes in the name are kept as they
// are.
TEST(WordImportText, ImportedNameEndsInTxt)
{
    const struct { const char *path, *name; } cases[] = {
        {"/home/u/report.docx", "report.txt"},
        {"/home/u/My Report v2.final.odt", "My Report v2.final.txt"},
        {"/home/u/\"quoted\" 'name'.doc", "\"quoted\" 'name'.txt"},
        {"/home/u/noextension", "noextension.txt"},
        {"/home/u/letter.RTF", "letter.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WordConverter::ImportedName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}
