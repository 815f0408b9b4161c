/*
 * Converts between the editor's UTF-8 text and the supported file encodings, and detects the
 * encoding and line ending of file bytes. DecodeFileBytes guesses in a fixed order: UTF-8 with
 * BOM, UTF-16 with BOM, plain UTF-8, and otherwise Windows-1252, which accepts any bytes.
 * DecodeFileBytesAs decodes with an encoding the user chose. EncodeFileBytes converts back and
 * returns nullopt when the text cannot be written in the target. The Windows-1252 conversions use
 * two lookup tables built once from Cp1252Char, and Utf8ValidPrefix is the validator behind IsUtf8
 * and detection.
 */
#include "TextCodec.h"

#include "Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>

namespace {
struct Cp1252Tables {
    // Each entry holds up to three UTF-8 bytes in [0..2] and their count in [3]. Three bytes are
    // enough because Cp1252Char yields a 16-bit code.
    std::array<std::array<char, 4>, 256> utf8{}; // length in [3], bytes in [0..2]
    // Only code points below 0x2200 have an entry; any character at or above it has no
    // Windows-1252 byte.
    std::array<int, 0x2200> toByte{};           // code point -> byte, -1 none
    Cp1252Tables()
    {
        toByte.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char16_t cp = Cp1252Char(b).unicode();
            auto &e = utf8[b];
            if (cp < 0x80) { e[0] = char(cp); e[3] = 1; }
            else if (cp < 0x800) { e[0] = char(0xC0 | (cp >> 6)); e[1] = char(0x80 | (cp & 0x3F)); e[3] = 2; }
            else { e[0] = char(0xE0 | (cp >> 12)); e[1] = char(0x80 | ((cp >> 6) & 0x3F)); e[2] = char(0x80 | (cp & 0x3F)); e[3] = 3; }
            if (cp < toByte.size()) toByte[cp] = b;
        }
    }
};
const Cp1252Tables &tables()
{
    // Built once on first use. Initialising a function-local static is thread-safe in C++11 and
    // later.
    static const Cp1252Tables t;
    return t;
}

// Decodes one UTF-8 sequence at p (already known valid); returns the code point.
char32_t decodeAt(const unsigned char *p, int *len)
{
    const unsigned char c = p[0];
    if (c < 0x80) { *len = 1; return c; }
    if (c < 0xE0) { *len = 2; return char32_t((c & 0x1F) << 6 | (p[1] & 0x3F)); }
    if (c < 0xF0) { *len = 3; return char32_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)); }
    *len = 4;
    return char32_t((c & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F));
}
}

QString EncodingName(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 with BOM");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Cp1252: return QStringLiteral("Windows-1252");
    case TextEncoding::Latin1: return QStringLiteral("ISO-8859-1 (Latin-1)");
    case TextEncoding::Utf32LE: return QStringLiteral("UTF-32 LE");
    case TextEncoding::Utf32BE: return QStringLiteral("UTF-32 BE");
    }
    return QString();
}

QList<TextEncoding> AllTextEncodings()
{
    return {TextEncoding::Utf8,    TextEncoding::Utf8Bom, TextEncoding::Utf16LE, TextEncoding::Utf16BE,
            TextEncoding::Utf32LE, TextEncoding::Utf32BE, TextEncoding::Cp1252,  TextEncoding::Latin1};
}

QString LineEndingName(LineEnding e)
{
    switch (e) {
    case LineEnding::CrLf: return QStringLiteral("CR LF");
    case LineEnding::Lf: return QStringLiteral("LF");
    case LineEnding::Cr: return QStringLiteral("CR");
    }
    return QString();
}

QByteArray LineEndingBytes(LineEnding e)
{
    return e == LineEnding::CrLf ? QByteArray("\r\n") : e == LineEnding::Cr ? QByteArray("\r") : QByteArray("\n");
}

qsizetype Utf8ValidPrefix(const char *s, qsizetype n, bool *invalid)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    qsizetype i = 0;
    *invalid = false;
    while (i < n) {
        // Plain ASCII 32 and then eight bytes at a time: the common case for source files.
        if (i + 32 <= n) {
            quint64 w[4];
            std::memcpy(w, p + i, 32);
            // Fast path: OR-ing the four words and testing every high bit skips 32 ASCII bytes at
            // once. Any non-ASCII byte drops to the 8-byte test and then to per-byte decoding.
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) == 0) { i += 32; continue; }
        }
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) { i += 8; continue; }
        }
        const unsigned char c = p[i];
        if (c < 0x80) { ++i; continue; }
        int len;
        // C0 and C1 could only start overlong forms, and F5 to FF lie beyond Unicode, so these
        // leads are invalid.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) len = 3;
        else if (c >= 0xF0 && c <= 0xF4) len = 4;
        else { *invalid = true; return i; }
        // Check each continuation byte that is present; a cut-off sequence is "incomplete".
        for (int k = 1; k < len; ++k) {
            // A sequence cut off by the end of the buffer returns its start with `invalid` still
            // false. For example, a buffer ending in E2 82 returns the offset of E2, so a caller
            // can tell an incomplete tail from bad bytes.
            if (i + k >= n) return i;
            const unsigned char d = p[i + k];
            unsigned lo = 0x80, hi = 0xBF;
            if (k == 1) {
                // The ranges narrow only the second byte. E0 80 to E0 9F would be overlong, and ED
                // A0 to ED BF would encode surrogates.
                if (c == 0xE0) lo = 0xA0;        // overlong
                else if (c == 0xED) hi = 0x9F;   // surrogates
                else if (c == 0xF0) lo = 0x90;   // overlong
                else if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
            }
            if (d < lo || d > hi) { *invalid = true; return i; }
        }
        i += len;
    }
    return i;
}

bool IsUtf8(const char *p, qsizetype n)
{
    bool invalid = false;
    // Only a fully valid buffer counts; an incomplete tail makes it not UTF-8.
    return Utf8ValidPrefix(p, n, &invalid) == n;
}

QByteArray Cp1252ToUtf8(const char *p, qsizetype n)
{
    const auto &t = tables();
    QByteArray out;
    // Each input byte yields at most three output bytes. The buffer is sized for that worst case
    // and shrunk at the end.
    out.resize(n * 3);
    char *o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto &e = t.utf8[static_cast<unsigned char>(p[i])];
        o[0] = e[0];
        o[1] = e[1];
        o[2] = e[2];
        // All three bytes are always written but the pointer moves only by the real length. The
        // surplus is overwritten next or cut by the final resize.
        o += e[3];
    }
    out.resize(o - out.data());
    return out;
}

std::optional<QByteArray> Utf8ToCp1252(const char *s, qsizetype n)
{
    const auto &t = tables();
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    QByteArray out;
    out.resize(n);
    char *o = out.data();
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) { *o++ = char(p[i++]); continue; }
        int len;
        const char32_t cp = decodeAt(p + i, &len);
        // Any character without a Windows-1252 byte makes the whole conversion fail, so the caller
        // can refuse to save rather than lose characters.
        if (i + len > n || cp >= t.toByte.size() || t.toByte[cp] < 0)
            return std::nullopt;
        *o++ = char(t.toByte[cp]);
        i += len;
    }
    out.resize(o - out.data());
    return out;
}

LineEnding DetectLineEnding(const char *p, qsizetype n, LineEnding fallback)
{
    const void *lf = std::memchr(p, '\n', size_t(n));
    // Only the first line break is examined. The CR search stops at the first LF, so "a\r\nb"
    // gives CrLf and "a\nb\r\n" gives Lf; text with no break gives the fallback.
    const void *cr = std::memchr(p, '\r', lf ? size_t(static_cast<const char *>(lf) - p) : size_t(n));
    if (cr) {
        const char *c = static_cast<const char *>(cr);
        return (c + 1 < p + n && c[1] == '\n') ? LineEnding::CrLf : LineEnding::Cr;
    }
    return lf ? LineEnding::Lf : fallback;
}

static bool hasPrefix(const QByteArray &b, const char *prefix, int len)
{
    return b.size() >= len && std::memcmp(b.constData(), prefix, size_t(len)) == 0;
}

static std::optional<QByteArray> utf16ToUtf8(const QByteArray &bytes, bool littleEndian)
{
    // Only when converting back gives the very same bytes.
    if ((bytes.size() - 2) % 2 != 0) return std::nullopt;
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i)
        d[i] = littleEndian ? char16_t(p[2 * i] | p[2 * i + 1] << 8) : char16_t(p[2 * i] << 8 | p[2 * i + 1]);
    // An unpaired surrogate rejects the whole file, so detection goes on to the next guess.
    for (qsizetype i = 0; i < units; ++i) {
        if (QChar::isHighSurrogate(d[i])) {
            if (i + 1 < units && QChar::isLowSurrogate(d[i + 1])) { ++i; continue; }
            return std::nullopt;
        }
        if (QChar::isLowSurrogate(d[i])) return std::nullopt;
    }
    return text.toUtf8();
}

TextEncoding DetectEncoding(const QByteArray &bytes)
{
    return DecodeFileBytes(bytes).encoding;
}

DecodedText DecodeFileBytes(const QByteArray &bytes)
{
    DecodedText r;
    // A BOM followed by invalid UTF-8 is not taken as UTF-8 here. The later whole-buffer check
    // fails too, so such bytes end as Windows-1252.
    if (hasPrefix(bytes, "\xEF\xBB\xBF", 3) && IsUtf8(bytes.constData() + 3, bytes.size() - 3)) {
        r.encoding = TextEncoding::Utf8Bom;
        r.utf8 = bytes.sliced(3);
        return r;
    }
    // UTF-16 is recognised only by its BOM, and UTF-32 is never detected. The UTF-32 LE BOM starts
    // with the same FF FE, so such a file reaches this branch.
    if (hasPrefix(bytes, "\xFF\xFE", 2) || hasPrefix(bytes, "\xFE\xFF", 2)) {
        const bool le = bytes.at(0) == '\xFF';
        if (auto u = utf16ToUtf8(bytes, le)) {
            r.encoding = le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
            r.utf8 = std::move(*u);
            return r;
        }
    }
    if (IsUtf8(bytes.constData(), bytes.size())) {
        r.encoding = TextEncoding::Utf8;
        r.utf8 = bytes;
        return r;
    }
    // Windows-1252 maps every byte, so decoding always produces text.
    r.encoding = TextEncoding::Cp1252;
    r.utf8 = Cp1252ToUtf8(bytes.constData(), bytes.size());
    return r;
}

QByteArray DecodeFileBytesAs(const QByteArray &bytes, TextEncoding encoding)
{
    auto decodeWith = [&](QStringConverter::Encoding e, const char *bom, int bomLength) {
        // The BOM is removed only when present; its length is passed because the UTF-32 marks
        // contain zero bytes.
        const QByteArray body = hasPrefix(bytes, bom, bomLength) ? bytes.sliced(bomLength) : bytes;
        // Stateless, so each call decodes independently; malformed input is replaced by the
        // decoder rather than reported.
        QStringDecoder decoder(e, QStringConverter::Flag::Stateless);
        return QString(decoder(body)).toUtf8();
    };
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return decodeWith(QStringConverter::Utf8, "\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return decodeWith(QStringConverter::Utf16LE, "\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return decodeWith(QStringConverter::Utf16BE, "\xFE\xFF", 2);
    case TextEncoding::Utf32LE: return decodeWith(QStringConverter::Utf32LE, "\xFF\xFE\0\0", 4);
    case TextEncoding::Utf32BE: return decodeWith(QStringConverter::Utf32BE, "\0\0\xFE\xFF", 4);
    case TextEncoding::Cp1252: return Cp1252ToUtf8(bytes.constData(), bytes.size());
    // Every byte maps to one character, so Latin-1 decoding never fails.
    case TextEncoding::Latin1: return QString::fromLatin1(bytes).toUtf8();
    }
    return bytes;
}

std::optional<QByteArray> EncodeFileBytes(const QByteArray &utf8, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1: {
        const QString text = QString::fromUtf8(utf8);
        // Checked per UTF-16 unit, so every character above U+00FF fails, including those stored
        // as surrogate pairs.
        for (QChar c : text)
            if (c.unicode() > 0xFF)
                return std::nullopt;
        return text.toLatin1();
    }
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE: {
        QStringEncoder encoder(encoding == TextEncoding::Utf32LE ? QStringConverter::Utf32LE : QStringConverter::Utf32BE,
                               QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(QString::fromUtf8(utf8)));
    }
    case TextEncoding::Utf8: return utf8;
    case TextEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + utf8;
    case TextEncoding::Cp1252: return Utf8ToCp1252(utf8.constData(), utf8.size());
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const QString text = QString::fromUtf8(utf8);
        const bool le = encoding == TextEncoding::Utf16LE;
        QByteArray out;
        // Two bytes per UTF-16 unit plus the BOM; a surrogate pair is written as its two units.
        out.resize(2 + text.size() * 2);
        auto *o = reinterpret_cast<unsigned char *>(out.data());
        o[0] = le ? 0xFF : 0xFE;
        o[1] = le ? 0xFE : 0xFF;
        const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
        for (qsizetype i = 0; i < text.size(); ++i) {
            o[2 + 2 * i] = le ? s[i] & 0xFF : s[i] >> 8;
            o[3 + 2 * i] = le ? s[i] >> 8 : s[i] & 0xFF;
        }
        return out;
    }
    }
    return std::nullopt;
}

QByteArray ToUtf8Text(const QByteArray &bytes)
{
    // The detected encoding is dropped; only the UTF-8 text is kept.
    return DecodeFileBytes(bytes).utf8;
}
