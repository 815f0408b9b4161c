#pragma once
#include <QByteArray>
#include <QString>

// A document sent as a new mail: subject and body go into a mailto: link, each percent-encoded
// as UTF-8 (so "&", "#", "?", "%", spaces, line ends and any letter arrive as they are written).
// Mail programs take links of about 2,000 characters; a longer text goes as an attachment when
// the desktop can attach (xdg-email), else the body is shortened to fit and the user is told.
namespace MailLink {

inline constexpr int kMaxLinkLength = 2000;

// The link for a subject and body; line ends in the body become CR LF, as mail wants them.
QByteArray Build(const QString &subject, const QString &body);

struct Plan {
    QByteArray link;       // the mailto: link to open
    bool attach = false;   // the whole text goes as an attachment instead of in the link
    bool shortened = false; // the body was cut to fit the link
    int bodyLength = 0;    // characters of the body that the link carries
};
// What Send does with this subject and body.
Plan Make(const QString &subject, const QString &body, bool canAttach, int maxLength = kMaxLinkLength);

// A file name for the attachment: the subject without characters a file name cannot hold,
// with ".txt" when it has no extension.
QString AttachmentName(const QString &subject);

} // namespace MailLink
