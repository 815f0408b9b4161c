/*
 * Checks the key-based text coding. Each character's Windows-1252 code is shifted by the code of
 * the matching key character, with the key reused in a cycle, and the sums wrap around. The tests
 * check the wrap, round trips for every code with every one-character key, a one-to-one mapping,
 * and that characters outside Windows-1252 pass through unchanged.
 */
#include "KeyCoding.h"

#include "Cp1252.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace KeyCoding;

TEST(KeyCoding, WrapArithmetic)
{
    // 200 + 100 = 300, which is above 255, so 255 is taken off to give 45.
    EXPECT_EQ(WrapAdd(200, 100), 45);
    EXPECT_EQ(WrapSubtract(45, 100), 200);
    EXPECT_EQ(WrapAdd(155, 100), 255);
    // 156 + 100 = 256 wraps to 1, whereas a sum of exactly 255 stays 255.
    EXPECT_EQ(WrapAdd(156, 100), 1);
    // Subtraction can give 0, a value addition never returns.
    EXPECT_EQ(WrapSubtract(100, 100), 0);
}

TEST(KeyCoding, EncodeAndDecodeWithKey)
{
    const QString encoded = EncodeText(u"AB", u"A");
    ASSERT_EQ(encoded.size(), 2);
    // 'A' (65) plus the key 'A' (65) gives 130, and 'B' (66) gives 131.
    EXPECT_EQ(Cp1252Code(encoded[0]), 130);
    EXPECT_EQ(Cp1252Code(encoded[1]), 131);
    EXPECT_EQ(encoded, QString(QChar(0x201A)) + QChar(0x0192)); // the Windows-1252 characters
    EXPECT_EQ(DecodeText(encoded, u"A"), u"AB");
    // The key is used cyclically.
    EXPECT_EQ(EncodeText(u"aaaa", u"\x01\x02"), u"bcbc");
    // An empty key leaves the text unchanged.
    EXPECT_EQ(EncodeText(u"abc", u""), u"abc");
}

TEST(KeyCoding, EveryCodeRoundTripsWithEveryKeyCode)
{
    QString all;
    for (int c = 0; c < 256; ++c)
        all.append(Cp1252Char(c));
    for (int k = 0; k < 256; ++k) {
        const QString key(Cp1252Char(k));
        const QString encoded = EncodeText(all, key);
        ASSERT_EQ(encoded.size(), 256);
        EXPECT_EQ(DecodeText(encoded, key), all) << "key code " << k;
        // Encoding stays a one-to-one map on the 256 codes.
        QSet<QChar> distinct(encoded.begin(), encoded.end());
        EXPECT_EQ(distinct.size(), 256) << "key code " << k;
    }
    // A longer key and text, including code 255 after other characters.
    const QString text = QString::fromUtf8("ÿ Grüße, €100 ÿÿ\r\n\0x", 24);
    const QString key = QString::fromUtf8("Schlüssel");
    EXPECT_EQ(DecodeText(EncodeText(text, key), key), text);
}

TEST(KeyCoding, OtherCharactersPassThrough)
{
    const QString text = QString::fromUtf8("aΩ中😀b");
    const QString encoded = EncodeText(text, u"k");
    // Ω, 中 and the emoji (two UTF-16 units) fill positions 1 to 4 and are copied unchanged.
    EXPECT_EQ(encoded.mid(1, 4), text.mid(1, 4));
    EXPECT_NE(encoded[0], text[0]);
    EXPECT_EQ(DecodeText(encoded, u"k"), text);
    // A key character outside Windows-1252 counts as "?".
    EXPECT_EQ(EncodeText(u"ab", QString::fromUtf8("Ω")), EncodeText(u"ab", u"?"));
}
