// Downloaded text decoded by its character set: header, then the page's meta, then detection.
#include "DownloadedText.h"
#include "frmOpenURL.h"

#include <gtest/gtest.h>

// Each case gives raw bytes, a Content-Type header and a piece of text the decoded result must
// contain, so one loop covers every step of the precedence.
TEST(DownloadedText, CharsetOrder)
{
    // The page says iso-8859-1, yet the case without a header charset expects a euro sign for its
    // last byte, so that label is read as Windows-1252.
    const QByteArray latin1Page = "<html><head><meta charset=\"iso-8859-1\"></head><body>Gr\xfc\xdf" "e \x80</body></html>";
    // Here the charset sits inside an http-equiv content value rather than in its own charset
    // attribute, so the page scan has to look there too.
    const QByteArray utf8Page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                                "</head><body>Gr\xc3\xbc\xc3\x9f" "e</body></html>";
    // The check uses contains, so the markup around the text need not be spelled out; a wrong
    // label shows as mojibake such as "GrÃ¼" or as a replacement character.
    const struct { QByteArray bytes; QByteArray header; QString contains; } cases[] = {
        // The header wins over the page's meta.
        {latin1Page, "text/html; charset=utf-8", QString::fromUtf8("Gr\xEF\xBF\xBD")},
        {latin1Page, "text/html", QString::fromUtf8("Grüße €")},
        {utf8Page, "text/html", QString::fromUtf8("Grüße")},
        {utf8Page, "text/html; charset=\"windows-1252\"", QString::fromUtf8("GrÃ¼")},
        // No label: valid UTF-8, else Windows-1252.
        {"plain Gr\xc3\xbc\xc3\x9f" "e", "text/plain", QString::fromUtf8("plain Grüße")},
        {"plain Gr\xfc\xdf" "e", "text/plain", QString::fromUtf8("plain Grüße")},
        // A byte-order mark outranks the labels.
        {"\xEF\xBB\xBFGr\xc3\xbc\xc3\x9f" "e", "text/plain; charset=iso-8859-1", QString::fromUtf8("Grüße")},
        // An unknown label falls through to detection.
        {"Gr\xc3\xbc\xc3\x9f" "e", "text/plain; charset=x-unknown-thing", QString::fromUtf8("Grüße")},
        {"abc", "text/plain; charset=utf-16le", QString::fromUtf8("\xe6\x89\xa1")},
    };
    for (const auto &c : cases) {
        const QString text = DownloadedText::Decode(c.bytes, c.header);
        // The message prints the bytes, the header and the result, so a failing case can be told
        // apart from the others in the loop.
        EXPECT_TRUE(text.contains(c.contains)) << c.bytes.toStdString() << " / " << c.header.toStdString()
                                               << " gave " << text.toStdString();
        // This holds for every case, including the one that starts with a byte-order mark, so the
        // mark is consumed rather than decoded into the text.
        EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
    }
    // Upper-case names, single quotes and content before http-equiv are all accepted, and the
    // charset comes back in lower case.
    EXPECT_EQ(DownloadedText::CharsetOfPage("<META CONTENT='text/html; charset=Shift_JIS' http-equiv=x>"), "shift_jis");
    // An empty result means no charset was found, because "charset=" outside a meta tag does not
    // count.
    EXPECT_EQ(DownloadedText::CharsetOfPage("<p>charset=utf-8 in the text is no meta</p>"), "");
}

TEST(OpenUrl, ClipboardRule)
{
    EXPECT_EQ(frmOpenURL::InitialAddress("http://example.org/a.txt"), "http://example.org/a.txt");
    // Only the first line of the clipboard is kept.
    EXPECT_EQ(frmOpenURL::InitialAddress("https://example.org/a.txt\r\nmore"), "https://example.org/a.txt");
    EXPECT_EQ(frmOpenURL::InitialAddress("ftp://example.org/"), "http://");
    EXPECT_EQ(frmOpenURL::InitialAddress(" http://example.org/"), "http://");
    EXPECT_EQ(frmOpenURL::InitialAddress(""), "http://");
}
