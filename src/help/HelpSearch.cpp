/*
 * Builds the help search results page. Each file that canonically lies inside the folder is read,
 * turned into search text and counted for the term. Each file with hits adds a definition-list
 * entry with a link, the count and a marked excerpt. The title, headings and empty-result line are
 * interface strings filled by filled(). Progress is reported before the first file and after each
 * one, and a false answer abandons the whole page.
 */
#include "HelpSearch.h"

#include "FileStream.h"
#include "HtmlToText.h"
#include "ResStrings.h"
#include "TextHelpers.h"
#include "TextManipulation.h"

#include <QDir>
#include <QFileInfo>
#include <QStringMatcher>
#include <QUrl>

namespace HelpSearch {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// An interface string with its "%f" (files with hits) and "%s" (the term, emphasised) filled.
QString filled(int n, qsizetype files, const QString &escapedTerm)
{
    // The string is escaped before the term goes in, and the term arrives already escaped, so the
    // em tags are the only markup added.
    QString s = ResString(n).toHtmlEscaped();
    s.replace(QLatin1String("%f"), QString::number(files));
    s.replace(QLatin1String("%s"), QStringLiteral("<em>") + escapedTerm + QStringLiteral("</em>"));
    return s;
}

// The excerpt escaped, with every case-sensitive occurrence of the term in bold.
QString markedExcerpt(const QString &excerpt, const QString &term)
{
    QString out;
    // Only exact-case occurrences are bolded, so with matchCase off a hit in another case is
    // counted but not emphasised.
    const QStringMatcher matcher(term, Qt::CaseSensitive);
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = matcher.indexIn(excerpt, from);
        if (hit < 0)
            break;
        out += excerpt.mid(from, hit - from).toHtmlEscaped();
        out += QStringLiteral("<strong>") + term.toHtmlEscaped() + QStringLiteral("</strong>");
        // The search resumes after the whole term, so overlapping occurrences are not marked
        // twice. The text between hits is escaped piece by piece.
        from = hit + term.size();
    }
    out += excerpt.mid(from).toHtmlEscaped();
    return out;
}
} // namespace

QString Excerpt(const QString &text, const QString &term)
{
    // An empty term, or one that is not found, gives p = 0 and so the first 100 characters.
    const qsizetype p = term.isEmpty() ? 0 : text.indexOf(term, 0, Qt::CaseSensitive) + 1; // 1-based, 0: none
    if (p <= 50)
        return text.left(100);
    // For example, a first hit at index 120 gives p = 121. When FindLast is at least 50, the
    // excerpt is mid(70, 100): the 50 characters before the hit, the hit and what follows.
    if (FindLast(text, term) >= 50)
        return text.mid(p - 51, 100) + kCrLf;
    return text.right(100);
}

std::optional<QString> SearchHelp(const QString &folder, const QString &term, bool matchCase, bool wholeWord,
                                  const Progress &progress)
{
    // With wholeWord the two blanks become part of the term, so they are counted, excerpted and
    // bolded along with it.
    const QString searched = wholeWord ? QLatin1Char(' ') + term + QLatin1Char(' ') : term;
    const QString escapedTerm = searched.toHtmlEscaped();

    const QDir dir(folder);
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // Hidden files are searched, but subfolders are not.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const int total = int(names.size());
    if (progress && !progress(0, total))
        return std::nullopt;

    QString list;
    qsizetype files = 0;
    for (int i = 0; i < total; ++i) {
        const QString path = dir.absoluteFilePath(names[i]);
        // A link to a file outside the folder is not part of the manual.
        const QString real = QFileInfo(path).canonicalFilePath();
        // If the folder has no canonical path, every file counts as outside and the list stays
        // empty.
        const bool inside = !realFolder.isEmpty() && real.startsWith(realFolder + QLatin1Char('/'));
        const std::optional<QString> page = inside ? ReadTextFile(path) : std::nullopt;
        // An empty term reads no page, but it still steps the progress through every file and
        // yields a page without hits.
        if (page && !searched.isEmpty()) {
            const QString text = HtmlToSearchText(*page);
            const qint64 count = TextManipulation::CountOccurrences(text, searched, matchCase ? 1 : 0);
            if (count > 0) {
                ++files;
                // The link target is the file URL, fully percent-encoded and then HTML-escaped for
                // use inside the attribute.
                list += QStringLiteral("<dt><a href=\"")
                    + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped() + QStringLiteral("\">")
                    + ResString(312).toHtmlEscaped() + names[i].toHtmlEscaped() + QStringLiteral("</a></dt>") + kCrLf;
                list += QStringLiteral("<dd><p>") + ResString(313).toHtmlEscaped() + QString::number(count)
                    + QStringLiteral("</p>") + kCrLf;
                list += QStringLiteral("<p>...") + markedExcerpt(Excerpt(text, searched), searched)
                    + QStringLiteral("...</p></dd>") + kCrLf;
            }
        }
        if (progress && !progress(i + 1, total))
            return std::nullopt;
    }

    QString out;
    out.reserve(list.size() + 1024);
    out += QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">") + kCrLf;
    out += QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">") + kCrLf;
    out += QStringLiteral("<head>") + kCrLf;
    out += QStringLiteral("<title>") + filled(311, files, escapedTerm) + QStringLiteral("</title>") + kCrLf;
    out += QStringLiteral("<link href=\"main.css\" rel=\"stylesheet\" type=\"text/css\" />") + kCrLf;
    // The page is written in UTF-8, so it says so.
    out += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />") + kCrLf;
    out += QStringLiteral("</head>") + kCrLf;
    out += QStringLiteral("<body>") + kCrLf;
    out += QStringLiteral("<div class=\"header\">") + kCrLf;
    out += QStringLiteral("<h1>") + filled(308, files, escapedTerm) + QStringLiteral("</h1>") + kCrLf;
    out += QStringLiteral("<h2>") + filled(309, files, escapedTerm) + QStringLiteral("</h2>") + kCrLf;
    out += QStringLiteral("</div>") + kCrLf;
    out += QStringLiteral("<div class=\"content\">") + kCrLf;
    out += QStringLiteral("<p>") + filled(310, files, escapedTerm) + QStringLiteral("</p>") + kCrLf;
    out += QStringLiteral("<h2>") + filled(311, files, escapedTerm) + QStringLiteral("</h2>") + kCrLf;
    out += QStringLiteral("<dl>") + kCrLf;
    out += list;
    // With no file found, string 314 stands in the list as its only entry.
    if (files == 0)
        out += QStringLiteral("<dd>") + filled(314, files, escapedTerm) + QStringLiteral("</dd>");
    out += kCrLf + QStringLiteral("</dl></body></html>");
    return out;
}

} // namespace HelpSearch
