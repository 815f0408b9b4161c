// Mail links: subject and body arrive exactly as written, and long bodies follow the rule.
#include "MailLink.h"
#include "TestEnv.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
// The subject and body a mail program reads from the link.
std::pair<QString, QString> readBack(const QByteArray &link)
{
    // Strict parsing makes a malformed percent-escape or a character not allowed in a URL fail
    // isValid, so a link only a lenient reader would accept fails here instead of being quietly
    // decoded.
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << link.constData();
    EXPECT_EQ(url.scheme(), "mailto");
    const QUrlQuery query(url);
    // FullyDecoded turns every percent-escape back into its character, so the test compares
    // against the exact text the caller gave.
    return {query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)};
}
}

TEST(MailLink, SubjectAndBodyArriveWhole)
{
    QString allPunctuation;
    // Codes 0x21 to 0x7E are the printable ASCII characters without the space; dropping letters
    // and digits leaves every punctuation mark, sent through both subject and body at once.
    for (char c = 0x21; c < 0x7F; ++c)
        if (!QChar(c).isLetterOrNumber())
            allPunctuation += QLatin1Char(c);
    // expectedBody differs from body only in the "lines" case: a lone LF, a CR LF and a lone CR
    // each come back as CR LF, so "three\rfour\n" reads "three\r\nfour\r\n".
    const struct { QString subject, body, expectedBody; } cases[] = {
        {QStringLiteral("notes.txt"), QStringLiteral("Tom & Jerry"), QStringLiteral("Tom & Jerry")},
        {QStringLiteral("a&b=c.txt"), QStringLiteral("x&body=y&subject=z"), QStringLiteral("x&body=y&subject=z")},
        {QStringLiteral("#1 issue?"), QStringLiteral("see #anchor ? and % 100%"), QStringLiteral("see #anchor ? and % 100%")},
        {QStringLiteral("with  spaces "), QStringLiteral("  leading and trailing  "), QStringLiteral("  leading and trailing  ")},
        {QStringLiteral("Grüße.txt"), QStringLiteral("Straße, Ελληνικά, 日本語, 😀"), QStringLiteral("Straße, Ελληνικά, 日本語, 😀")},
        {QStringLiteral("lines"), QStringLiteral("one\ntwo\r\nthree\rfour\n"), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n")},
        {allPunctuation, allPunctuation, allPunctuation},
        {QStringLiteral("plus+sign"), QStringLiteral("1+1=2"), QStringLiteral("1+1=2")},
    };
    for (const auto &c : cases) {
        const QByteArray link = MailLink::Build(c.subject, c.body);
        const auto [subject, body] = readBack(link);
        EXPECT_EQ(subject, c.subject) << link.constData();
        EXPECT_EQ(body, c.expectedBody) << link.constData();
        // Only the separators of the link itself stay unencoded.
        EXPECT_EQ(link.count('&'), 1) << link.constData();
        EXPECT_EQ(link.count('?'), 1) << link.constData();
        // A raw '#' would begin a fragment and spaces and newlines are not allowed in a URL; '+'
        // must be escaped too, and the plus case checks it arrives as '+'.
        EXPECT_FALSE(link.contains('#') || link.contains(' ') || link.contains('\n') || link.contains('+'))
            << link.constData();
    }
    // Pins the exact form: no address before '?', a space as %20 rather than '+', '&' as %26 and
    // the newline as %0D%0A.
    EXPECT_EQ(MailLink::Build(QStringLiteral("a b"), QStringLiteral("Tom & Jerry\n")),
              "mailto:?subject=a%20b&body=Tom%20%26%20Jerry%0D%0A");
}

TEST(MailLink, LongBodies)
{
    const QString shortBody(100, QLatin1Char('x'));
    // 3000 letters plus a newline and non-ASCII letters, which grow several times once
    // percent-encoded; 100 letters stay well within the limit.
    const QString longBody = QString(1500, QLatin1Char('a')) + QStringLiteral("\nä & ö ") + QString(1500, QLatin1Char('b'));

    // Short: everything in the link.
    MailLink::Plan p = MailLink::Make(QStringLiteral("s"), shortBody, true);
    EXPECT_FALSE(p.attach);
    EXPECT_FALSE(p.shortened);
    EXPECT_EQ(readBack(p.link).second, shortBody);

    // Long, with a program that attaches: the link carries only the subject.
    p = MailLink::Make(QStringLiteral("s"), longBody, true);
    // With the third argument true, a body too long is left out of the link entirely and attach
    // asks for it to travel as a file.
    EXPECT_TRUE(p.attach);
    EXPECT_FALSE(p.shortened);
    EXPECT_EQ(readBack(p.link), std::make_pair(QStringLiteral("s"), QString()));

    // Long, without: the body is the longest start of the text that fits.
    p = MailLink::Make(QStringLiteral("s"), longBody, false);
    EXPECT_FALSE(p.attach);
    EXPECT_TRUE(p.shortened);
    EXPECT_LE(p.link.size(), MailLink::kMaxLinkLength);
    // Landing within 10 bytes of kMaxLinkLength shows the cut keeps as much text as fits, not a
    // coarse fraction.
    EXPECT_GT(p.link.size(), MailLink::kMaxLinkLength - 10);
    const QString body = readBack(p.link).second;
    EXPECT_EQ(body.size(), p.bodyLength);
    // The link carries line ends as CR LF, so the kept body must be a start of the text in that
    // form.
    EXPECT_TRUE(QString(longBody).replace(QLatin1Char('\n'), QLatin1String("\r\n")).startsWith(body));

    // A cut never splits a character made of two UTF-16 units, nor a CR LF.
    QString emoji(600, QLatin1Char('y'));
    for (int i = 0; i < 400; ++i)
        emoji += QString::fromUtf8("😀");
    // 600 ASCII letters and then emoji of two UTF-16 units each; stepping the limit one by one
    // through 1800 to 1899 (the fourth argument) places some cuts inside an emoji's encoding,
    // where a trailing high surrogate would mean half a character.
    for (int limit = 1800; limit < 1900; ++limit) {
        p = MailLink::Make(QStringLiteral("s"), emoji, false, limit);
        const QString cut = readBack(p.link).second;
        EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate()) << limit;
    }
    const QString lines = QString(300, QLatin1Char('\n'));
    // Each newline becomes CR LF in the link; a cut between the two would leave a trailing '\r'.
    for (int limit = 100; limit < 120; ++limit) {
        p = MailLink::Make(QStringLiteral("s"), lines, false, limit);
        EXPECT_FALSE(readBack(p.link).second.endsWith(QLatin1Char('\r'))) << limit;
    }
}

TEST(MailLink, AttachmentName)
{
    // A name with an extension keeps it; one without gets ".txt", slashes and newlines become
    // underscores, and ".." becomes "document.txt".
    EXPECT_EQ(MailLink::AttachmentName(QStringLiteral("notes.md")), "notes.md");
    EXPECT_EQ(MailLink::AttachmentName(QStringLiteral("Untitled1")), "Untitled1.txt");
    EXPECT_EQ(MailLink::AttachmentName(QStringLiteral("a/b\nc")), "a_b_c.txt");
    EXPECT_EQ(MailLink::AttachmentName(QStringLiteral("..")), "document.txt");
}
