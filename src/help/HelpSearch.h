#pragma once
#include <QString>
#include <functional>
#include <optional>

// The full-text search over a help folder, as an XHTML results page.
namespace HelpSearch {

// Told how many of `total` files are done; returning false cancels the search.
using Progress = std::function<bool(int done, int total)>;

// Searches every file of `folder` (in name order; SearchResults.html of an earlier search
// included), each read once and turned into plain text by HtmlToText, for `term`: matched
// literally, case-sensitively with `matchCase`, with a blank on each side with `wholeWord`.
// Returns the results page (CR LF line ends), or nullopt when `progress` cancelled.
// The page lists each file with hits (link, name, count, an excerpt of about 100 characters
// around the first hit with every hit in bold) and the counts in interface strings 308 to 314.
// The term, file names and excerpts are escaped for HTML, and only the interface strings'
// own "%f" and "%s" are filled, so nothing a page or a term holds becomes markup.
std::optional<QString> SearchHelp(const QString &folder, const QString &term, bool matchCase, bool wholeWord,
                                  const Progress &progress = {});

// The excerpt rule on one page's text: the first 100 characters when the first case-sensitive
// hit starts within the first 50, otherwise 100 characters from 50 before it (and a line break),
// or the last 100 when only a hit at the very end exists. Plain text, not escaped.
QString Excerpt(const QString &text, const QString &term);

// The file the search results are written to, in the help folder.
inline QString ResultsFileName() { return QStringLiteral("SearchResults.html"); }

} // namespace HelpSearch
