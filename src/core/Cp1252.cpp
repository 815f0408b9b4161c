/*
 * Converts between Windows-1252 bytes and Qt characters through the 32-entry table for codes
 * 0x80..0x9F, with every other code mapping to the Unicode character of the same number.
 * DecodeText chooses between UTF-8 and this decoding by running IsValidUtf8 over the whole input
 * first, so bytes that are not well-formed UTF-8 still give one character per byte.
 */
#include "Cp1252.h"

#include <QStringDecoder>

namespace {
// Codes 0x80..0x9F; 0 marks a code Windows-1252 leaves undefined.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

QChar Cp1252Char(int code)
{
    // Only the low byte counts, so a sign-extended char can be passed as it is: -128 becomes 0x80.
    code &= 0xFF;
    if (code >= 0x80 && code <= 0x9F && kHigh[code - 0x80] != 0)
        return QChar(kHigh[code - 0x80]);
    return QChar(code);
}

int Cp1252Code(QChar c)
{
    const char16_t u = c.unicode();
    // Codes 0..0x7F and 0xA0..0xFF are the same in both sets, so no table lookup is needed; U+00E9
    // gives 0xE9.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
        if (kHigh[i] == 0 && u == 0x80 + i)
            return u; // undefined codes round-trip as their C1 control
    }
    return -1;
}

QString DecodeCp1252(const QByteArray &bytes)
{
    QString out;
    // Each byte becomes exactly one UTF-16 unit, so the string is sized once and filled in place.
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = Cp1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray EncodeCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = Cp1252Code(c);
        out.append(code < 0 ? '?' : static_cast<char>(code));
    }
    return out;
}

bool IsValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) { ++i; continue; }
        int len;
        unsigned min;
        unsigned cp;
        // The lead byte sets the sequence length, the payload bits it carries and the smallest
        // code point that length may encode; a stray continuation byte (10xxxxxx) or 0xF8 and
        // above fails here.
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        else return false;
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past
        // U+10FFFF and UTF-16 surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

QString DecodeText(const QByteArray &bytes)
{
    if (IsValidUtf8(bytes)) {
        QByteArrayView view(bytes);
        // The BOM is dropped only on the UTF-8 path; Windows-1252 input keeps those bytes as
        // characters.
        if (view.startsWith("\xEF\xBB\xBF"))
            view = view.sliced(3);
        return QString::fromUtf8(view);
    }
    return DecodeCp1252(bytes);
}
