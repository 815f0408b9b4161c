#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// How a text file's bytes map to the editor's text (always UTF-8 inside the editing control)
// and back. Every supported encoding maps back to the very bytes it was read from, so an
// unchanged document saves byte for byte as it was opened.

// New members go at the end: the numbers may be stored.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp1252, Latin1, Utf32LE, Utf32BE };
enum class LineEnding { CrLf, Lf, Cr };

QString EncodingName(TextEncoding e);
// Every encoding a document can be reopened or saved with, in menu order.
QList<TextEncoding> AllTextEncodings();
QString LineEndingName(LineEnding e);
// The bytes of one line end.
QByteArray LineEndingBytes(LineEnding e);

// Length of the longest prefix of complete, valid UTF-8 sequences (no overlong forms, no
// surrogates, nothing above U+10FFFF). `invalid` tells whether scanning stopped at a bad byte
// (rather than at a sequence cut off by the end of the buffer).
qsizetype Utf8ValidPrefix(const char *p, qsizetype n, bool *invalid);
bool IsUtf8(const char *p, qsizetype n);

// Windows-1252 in both directions; all 256 bytes have a character, so decoding is lossless.
QByteArray Cp1252ToUtf8(const char *p, qsizetype n);
// Empty optional when the text holds a character Windows-1252 cannot hold.
std::optional<QByteArray> Utf8ToCp1252(const char *p, qsizetype n);

// The style of the first line end in the text; `fallback` when it has none.
LineEnding DetectLineEnding(const char *p, qsizetype n, LineEnding fallback);

// Detection order: a byte-order mark (UTF-8, UTF-16 LE/BE), then valid UTF-8, else
// Windows-1252. UTF-16 that would not convert back to the same bytes (odd length, lone
// surrogates) is read as Windows-1252 instead, so nothing is ever lost.
TextEncoding DetectEncoding(const QByteArray &bytes);
struct DecodedText {
    QByteArray utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};
DecodedText DecodeFileBytes(const QByteArray &bytes);
// The bytes read as `encoding`, whatever detection would say (reopening with a chosen encoding).
// A byte-order mark of that encoding is dropped; bytes that are not valid in it become U+FFFD.
QByteArray DecodeFileBytesAs(const QByteArray &bytes, TextEncoding encoding);
// The file's bytes for `utf8` text in `encoding`; empty optional when a character does not fit
// (only possible for the single-byte encodings, Windows-1252 and Latin-1). UTF-16 and UTF-32
// begin with a byte-order mark.
std::optional<QByteArray> EncodeFileBytes(const QByteArray &utf8, TextEncoding encoding);

// Any text file's bytes as UTF-8 (the program's own data files: XML, colour sets).
QByteArray ToUtf8Text(const QByteArray &bytes);
