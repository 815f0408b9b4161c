#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What a word-processor file is, judged by its own bytes rather than by its name.
enum class WordFormat {
    Unknown,
    OfficeOpenXml,    // .docx: a zip with [Content_Types].xml and the word/ parts
    OpenDocumentText, // .odt: a zip with mimetype and content.xml
    CompoundFile,     // .doc: the compound-file signature D0 CF 11 E0 A1 B1 1A E1
    Rtf,              // .rtf: starts with "{\rtf"
};

WordFormat WordFormatOf(QByteArrayView bytes);
// The names of the members a zip's central directory lists; empty when the bytes are not a
// whole zip (a cut-off one has no directory).
QStringList ZipMemberNames(QByteArrayView bytes);
// Whether the file's bytes can be the document its extension promises. Files often carry the
// wrong one of these extensions (an RTF saved as ".doc"), so any of the formats above passes for
// .doc, .docx, .odt and .rtf; other extensions are left to the converter.
bool WordSignatureFits(const QString &fileName, QByteArrayView bytes);
// The same for a file on disk (false when it cannot be read).
bool FileHasWordSignature(const QString &path);
