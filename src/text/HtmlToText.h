#pragma once
#include <QString>
#include <QStringList>

// Plain, readable text from an HTML page in one linear pass: the body's text, block tags as
// line breaks, list items as dashes, quoted blocks prefixed with "> ", entities decoded, link
// addresses noted after the link text. Never fails on malformed markup; lines end in CR LF.
// In `imageTemplate` "%imgalt" and "%imgsrc" stand for an image's alternative text and
// source; with an empty template images are left out.
QString HtmlToText(const QString &page, const QString &imageTemplate = QString());
// The body's text on one line, to search and quote from: entities decoded, the end of every
// block (paragraph, heading, table cell, list item, line break) a single space, inline tags and
// link addresses left out, runs of white space one space.
QString HtmlToSearchText(const QString &page);

// The pieces between separators; a separator inside the first double-quoted value of a piece
// does not split. Two separators in a row give an empty piece; a trailing separator does not.
QStringList SplitAttributes(QStringView text, QStringView separator);

// Every occurrence of `search`, matched ignoring case (in lower-cased copies, character by
// character: "ſ" does not match "S"), replaced; the search goes on after the inserted text, so a
// replacement containing `search` is not replaced again.
QString ReplaceNoCase(QStringView text, QStringView search, QStringView replacement);

// `value` without one leading and one trailing double quote.
QString StripQuotes(QStringView value);
