/*
 * Tests the text codec. DecodeFileBytes picks an encoding and returns UTF-8, and EncodeFileBytes
 * turns UTF-8 back into file bytes, giving no value when the target encoding cannot hold a
 * character. Further tests cover UTF-8 prefix validation, Windows-1252 conversion, first-found
 * line-ending detection, and the explicit decoder used with each offered encoding. The corpus test
 * requires decode then encode to reproduce every fixture byte for byte. So whatever detection
 * decides, BOMs, line ends and odd bytes must survive the round trip.
 */
#include "Print.h"
#include "TestEnv.h"
#include "TextCodec.h"

#include <QDir>
#include <gtest/gtest.h>

// The round-trip corpus: every file decodes to the expected encoding and encodes back to the
// very same bytes.
TEST(TextCodec, CorpusRoundTripsByteForByte)
{
    // Invalid UTF-8, odd-length UTF-16, a BOM followed by invalid UTF-8 and overlong or surrogate
    // forms are all expected to fall back to Cp1252.
    const QMap<QString, TextEncoding> expected = {
        {"utf8-lf.txt", TextEncoding::Utf8},
        {"utf8-bom-crlf.txt", TextEncoding::Utf8Bom},
        {"utf16le-bom.txt", TextEncoding::Utf16LE},
        {"utf16be-bom.txt", TextEncoding::Utf16BE},
        {"cp1252-high.txt", TextEncoding::Cp1252},
        {"cr-only.txt", TextEncoding::Utf8},
        {"mixed-eol.txt", TextEncoding::Utf8},
        {"nul-bytes.txt", TextEncoding::Utf8},
        {"no-final-eol.txt", TextEncoding::Utf8},
        {"empty.txt", TextEncoding::Utf8},
        {"invalid-utf8.txt", TextEncoding::Cp1252},
        {"utf16-odd.txt", TextEncoding::Cp1252},
        {"utf8-bom-invalid.txt", TextEncoding::Cp1252},
        {"overlong-surrogate.txt", TextEncoding::Cp1252},
    };
    const QDir dir(TestEnv::fixture("editor/roundtrip"));
    const QStringList files = dir.entryList(QDir::Files);
    // A fixture added without an entry here fails this count, since value() would otherwise give a
    // default encoding.
    ASSERT_EQ(files.size(), expected.size());
    for (const QString &name : files) {
        const QByteArray bytes = TestEnv::readFile(dir.filePath(name));
        const DecodedText d = DecodeFileBytes(bytes);
        EXPECT_EQ(int(d.encoding), int(expected.value(name))) << name.toStdString();
        // Whatever the file's encoding, the decoded buffer must be valid UTF-8.
        EXPECT_TRUE(IsUtf8(d.utf8.constData(), d.utf8.size())) << name.toStdString();
        const auto back = EncodeFileBytes(d.utf8, d.encoding);
        ASSERT_TRUE(back.has_value()) << name.toStdString();
        EXPECT_EQ(*back, bytes) << name.toStdString();
    }
}

TEST(TextCodec, Utf8ValidationTellsBadFromCutOff)
{
    // prefix is the number of leading bytes that form complete, valid UTF-8. invalid tells a bad
    // sequence apart from one that is only cut off at the end.
    struct Case { QByteArray bytes; qsizetype prefix; bool invalid; };
    const Case cases[] = {
        {"plain ascii text, long enough for words", 39, false},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", 9, false},
        {"ab\xE2\x82", 2, false},          // cut off: not invalid
        {"ab\xC0\xAF", 2, true},           // overlong
        {"ab\xED\xA0\x80", 2, true},       // surrogate
        {"ab\xF4\x90\x80\x80", 2, true},   // above U+10FFFF
        {"ab\x80", 2, true},               // stray continuation byte
        {"12345678\xFF", 8, true},
    };
    for (const Case &c : cases) {
        bool invalid = false;
        EXPECT_EQ(Utf8ValidPrefix(c.bytes.constData(), c.bytes.size(), &invalid), c.prefix) << c.bytes.toHex().constData();
        EXPECT_EQ(invalid, c.invalid) << c.bytes.toHex().constData();
    }
}

TEST(TextCodec, Windows1252RefusesCharactersItCannotHold)
{
    // The euro sign U+20AC becomes 0x80 and ä becomes 0xE4.
    EXPECT_EQ(*Utf8ToCp1252("\xE2\x82\xAC\xC3\xA4", 5), QByteArray("\x80\xE4"));
    EXPECT_FALSE(Utf8ToCp1252("\xCE\xA9", 2).has_value()); // Greek Omega
    // A four-byte emoji has no Cp1252 byte, so the whole encode gives no value, not a partial
    // result.
    EXPECT_FALSE(EncodeFileBytes("a\xF0\x9F\x98\x80", TextEncoding::Cp1252).has_value());
}

TEST(TextCodec, LineEndingIsTheFirstOneFound)
{
    struct Case { QByteArray text; LineEnding expected; };
    // The first line break decides, so "a\nb\r\n" gives Lf and "a\rb\r\n" gives Cr. Text with no
    // break, like "abc", gives Lf, the value passed as the third argument.
    const Case cases[] = {{"a\r\nb\nc", LineEnding::CrLf}, {"a\nb\r\n", LineEnding::Lf}, {"a\rb\r\n", LineEnding::Cr},
                          {"abc\r", LineEnding::Cr}, {"abc", LineEnding::Lf}};
    for (const Case &c : cases)
        EXPECT_EQ(int(DetectLineEnding(c.text.constData(), c.text.size(), LineEnding::Lf)), int(c.expected)) << c.text.constData();
}

// Every encoding offered in the menus writes what it reads: text through the encoder and back
// through the chosen decoder comes out the same, and the single-byte ones refuse what they
// cannot hold.
TEST(TextCodec, EveryOfferedEncodingRoundTripsAndRefusesWhatItCannotHold)
{
    // The first sample holds only characters every offered encoding can hold, CRLF included. The
    // second holds Omega and a four-byte emoji, which the single-byte encodings cannot hold.
    const QByteArray latin = "Gr\xC3\xBC\xC3\x9F""e\r\n";           // Grüße
    const QByteArray greek = "\xCE\xA9 \xF0\x9F\x98\x80";          // Omega and an emoji
    for (TextEncoding e : AllTextEncodings()) {
        SCOPED_TRACE(EncodingName(e).toStdString());
        const auto bytes = EncodeFileBytes(latin, e);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(DecodeFileBytesAs(*bytes, e), latin);
        // Only Cp1252 and Latin1 are expected to refuse the second sample.
        const bool singleByte = e == TextEncoding::Cp1252 || e == TextEncoding::Latin1;
        const auto wide = EncodeFileBytes(greek, e);
        EXPECT_EQ(wide.has_value(), !singleByte);
        if (wide)
            EXPECT_EQ(DecodeFileBytesAs(*wide, e), greek);
    }
    EXPECT_EQ(*EncodeFileBytes("\xC3\xBC", TextEncoding::Latin1), QByteArray("\xFC"));
    // UTF-32 output starts with a BOM: FF FE 00 00 and then 61 00 00 00 for little-endian, and the
    // byte order reversed for big-endian.
    EXPECT_EQ(*EncodeFileBytes("a", TextEncoding::Utf32LE), QByteArray("\xFF\xFE\0\0a\0\0\0", 8));
    EXPECT_EQ(*EncodeFileBytes("a", TextEncoding::Utf32BE), QByteArray("\0\0\xFE\xFF\0\0\0a", 8));
    // Latin-1 keeps 0x80 as the control character U+0080; Windows-1252 reads it as the euro sign.
    EXPECT_EQ(DecodeFileBytesAs("\x80", TextEncoding::Latin1), QByteArray("\xC2\x80"));
    EXPECT_EQ(DecodeFileBytesAs("\x80", TextEncoding::Cp1252), QByteArray("\xE2\x82\xAC"));
    // Decoding as Utf8 drops a leading UTF-8 BOM.
    EXPECT_EQ(DecodeFileBytesAs("\xEF\xBB\xBFx", TextEncoding::Utf8), QByteArray("x"));
}
