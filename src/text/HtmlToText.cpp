/*
 * Turns HTML into plain text in one forward pass. bodyOf cuts out the body. Converter then walks
 * it one character at a time: it collapses spaces and source line breaks, hands "<" to tag() and
 * "&" to entity(), and finish() trims the result. Forward searches go through NextFinder objects,
 * which cache their last hit. Tags write through put(), which adds "> " after line ends inside a
 * blockquote. An <a> tag's href is remembered and noted at </a>. In search mode, tags only add
 * word-separating spaces. SplitAttributes, ReplaceNoCase and StripQuotes pull the image and link
 * attributes out of tag text.
 */
#include "HtmlToText.h"

#include "TextHelpers.h"

#include <QHash>
#include <QStringMatcher>

namespace {

constexpr QStringView kCrLf = u"\r\n";

// Finds the next occurrence of a needle at or after a position, for positions that only grow.
// Remembering the last answer keeps a whole pass linear even when the needle is far away or
// missing (a page full of "&" without ";" must not rescan the rest for every "&").
class NextFinder
{
public:
    NextFinder(QStringView text, QStringView needle, Qt::CaseSensitivity cs = Qt::CaseSensitive)
        : m_text(text), m_matcher(needle.toString(), cs) {}
    // Position of the next occurrence at or after `from`, or the text's length when none.
    qsizetype at(qsizetype from)
    {
        // A cached hit at or after `from` is still the next one, because the earlier search found
        // nothing between its start and that hit. Example in "a;b;c": at(0) searches and gives 1,
        // at(1) reuses 1, at(2) searches again and gives 3. A miss caches the length, which is
        // never below any later `from`, so a missing needle is searched for only once.
        if (m_cached < from) {
            const qsizetype hit = m_matcher.indexIn(m_text, from);
            m_cached = hit < 0 ? m_text.size() : hit;
        }
        return m_cached;
    }

private:
    QStringView m_text;
    QStringMatcher m_matcher;
    qsizetype m_cached = -1;
};

QStringView trimSpaces(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.sliced(b, e - b);
}

// Latin-1 entity names of U+00A1 to U+00FF; the soft hyphen is deliberately missing.
const QHash<QString, QChar> &latin1Entities()
{
    static const QHash<QString, QChar> table = [] {
        static const char *const names[] = {
            "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
            "laquo", "not", nullptr, "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute",
            "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig",
            "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
            "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
            "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute",
            "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc",
            "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute",
            "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml",
            "yacute", "thorn", "yuml"};
        // The assertion ties the table to the 95 code points from 0xA1 to 0xFF. Entry i maps to
        // 0xA1 + i, and the null entry leaves that code point without a name.
        static_assert(std::size(names) == 0xFF - 0xA1 + 1);
        QHash<QString, QChar> t;
        for (int i = 0; i < int(std::size(names)); ++i) {
            if (names[i])
                t.insert(QString::fromLatin1(names[i]), QChar(0xA1 + i));
        }
        // This insert replaces the loop's entry for "brvbar", so "&brvbar;" decodes as "|".
        t.insert(QStringLiteral("brvbar"), u'|');
        t.insert(QStringLiteral("amp"), u'&');
        t.insert(QStringLiteral("quot"), u'"');
        t.insert(QStringLiteral("lt"), u'<');
        t.insert(QStringLiteral("gt"), u'>');
        t.insert(QStringLiteral("nbsp"), u' ');
        return t;
    }();
    return table;
}

// Builds an image's text by filling `tmpl` with its alt and src values. Scanning stops once both
// are found. A missing or blank alt becomes "Image " plus the source. Example: src="p.png" with
// template "[%imgalt]" gives " [Image p.png] ".
QString imageText(QStringView attributes, const QString &tmpl)
{
    QString alt, src;
    bool haveAlt = false, haveSrc = false;
    for (const QString &piece : SplitAttributes(attributes, u" ")) {
        if (haveAlt && haveSrc)
            break;
        if (piece.startsWith(u"src=", Qt::CaseInsensitive)) {
            src = StripQuotes(QStringView(piece).sliced(4));
            haveSrc = true;
        } else if (piece.startsWith(u"alt=", Qt::CaseInsensitive)) {
            alt = StripQuotes(QStringView(piece).sliced(4));
            haveAlt = true;
        }
    }
    if (trimSpaces(alt).isEmpty())
        alt = QStringLiteral("Image ") + src;
    const QString text = ReplaceNoCase(ReplaceNoCase(tmpl, u"%imgalt", alt), u"%imgsrc", src);
    return u' ' + text + u' ';
}

QString linkAddress(QStringView attributes)
{
    for (const QString &piece : SplitAttributes(attributes, u" ")) {
        if (piece.startsWith(u"href=", Qt::CaseInsensitive))
            return StripQuotes(QStringView(piece).sliced(5));
    }
    return QString();
}

class Converter
{
public:
    Converter(QStringView in, const QString &tmpl, bool searchText = false)
        : m_in(in), m_tmpl(tmpl), m_searchText(searchText), m_semicolon(in, u";"), m_space(in, u" "),
          m_scriptEnd(in, u"</script>", Qt::CaseInsensitive),
          m_preEnd(in, u"</pre>", Qt::CaseInsensitive)
    {
        m_out.reserve(in.size());
        // The last ">" of the input lets tag() tell in constant time whether any ">" still
        // follows.
        m_lastGt = in.lastIndexOf(u'>');
    }

    QString run()
    {
        const qsizetype n = m_in.size();
        while (m_pos < n) {
            const QChar c = m_in[m_pos++];
            switch (c.unicode()) {
            // A space is written once and the spaces after it are skipped, so a run of spaces
            // becomes one.
            case u' ':
                m_out.append(u' ');
                skipSpaces();
                break;
            case u'\r':
            case u'\n':
                // A source line break reads as a word gap. It adds one space, or nothing when the
                // output already ends in a space or in a line break from a tag.
                if (!m_out.endsWith(u' ') && !m_out.endsWith(kCrLf))
                    m_out.append(u' ');
                if (c == u'\r' && m_pos < n && m_in[m_pos] == u'\n')
                    ++m_pos;
                skipSpaces();
                break;
            case u'<':
                tag();
                break;
            case u'&':
                entity();
                break;
            default:
                m_out.append(c);
            }
        }
        return finish();
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_in.size() && m_in[m_pos] == u' ')
            ++m_pos;
    }

    // Appends a piece; inside a quoted block a piece that ends a line starts the next with "> ".
    void put(QStringView piece)
    {
        m_out.append(piece);
        if (m_quote && piece.endsWith(kCrLf))
            m_out.append(u"> ");
    }

    void tag()
    {
        if (m_lastGt < m_pos)
            return; // no ">" follows: the "<" is dropped
        const qsizetype gt = m_in.indexOf(u'>', m_pos);
        // The tag text runs up to the next ">". Its name is the part before the first space,
        // lower-cased, and keeps a leading "/" for end tags. Tags not listed below add nothing.
        const QStringView text = m_in.sliced(m_pos, gt - m_pos);
        m_pos = gt + 1;
        const qsizetype sp = text.indexOf(u' ');
        const QString name = (sp < 0 ? text : text.first(sp)).toString().toLower();
        const auto attributes = [&] {
            if (sp < 0)
                return QString();
            // Attributes are computed only for img and a. CR LF pairs inside the tag are dropped
            // so that attribute values split cleanly.
            return trimSpaces(ReplaceNoCase(text.sliced(sp + 1), kCrLf, u"")).toString();
        };

        // Script tags are still handled in search mode, so script code never reaches the search
        // text.
        if (m_searchText && name != u"script") {
            // Text to search and quote from: a block's end parts words, nothing else is added.
            if (!isInline(name) && !m_out.isEmpty() && !m_out.endsWith(u' '))
                m_out.append(u' ');
            return;
        }
        if (name == u"p") {
            if (!m_out.endsWith(u"\r\n\r\n"))
                put(u"\r\n\r\n");
        } else if (name == u"/div") {
            if (!m_out.endsWith(kCrLf))
                put(kCrLf);
        } else if (name == u"br" || name == u"ul" || name == u"/ul" || name == u"ol"
                   || name == u"/ol") {
            put(kCrLf);
        } else if (name == u"li") {
            put(u"\r\n   - ");
        } else if (name == u"blockquote") {
            m_quote = true;
        } else if (name == u"/blockquote") {
            m_quote = false;
        } else if (name == u"img") {
            if (!m_tmpl.isEmpty())
                put(imageText(attributes(), m_tmpl));
        } else if (name == u"a") {
            m_link = linkAddress(attributes());
        } else if (name == u"/a") {
            linkNote();
        } else if (name == u"hr") {
            put(QStringLiteral("\r\n") + QString(70, u'-') + QStringLiteral("\r\n"));
        } else if (name == u"sigboundary") {
            put(u"\r\n-- \r\n");
        } else if (name == u"script") {
            // m_pos is left on "</script>", which the next loop turn reads as the tag "/script".
            // Without a closing tag, the script's content is read as ordinary text.
            const qsizetype end = m_scriptEnd.at(m_pos);
            if (end < m_in.size())
                m_pos = end; // the closing tag itself adds nothing
        } else if (name == u"pre") {
            // The preformatted content is copied verbatim between line breaks, so its entities and
            // tags are not interpreted. Without "</pre>" the tag only adds a blank line.
            const qsizetype end = m_preEnd.at(m_pos);
            if (end < m_in.size()) {
                put(QStringLiteral("\r\n") + m_in.sliced(m_pos, end - m_pos).toString()
                    + QStringLiteral("\r\n"));
                m_pos = end;
            } else {
                put(u"\r\n\r\n");
            }
        }
    }

    void linkNote()
    {
        QStringView address(m_link);
        if (trimSpaces(address).isEmpty())
            return;
        if (address.startsWith(u"mailto:", Qt::CaseInsensitive))
            address = address.sliced(7);
        const QStringView shown = trimSpaces(m_out);
        if (shown.endsWith(address, Qt::CaseInsensitive))
            return;
        if (address.startsWith(u"http://", Qt::CaseInsensitive)
            && shown.endsWith(address.sliced(7), Qt::CaseInsensitive))
            return;
        const QString piece = QStringLiteral(" [") + address.toString() + u']';
        m_link.clear();
        put(piece);
    }

    void entity()
    {
        const qsizetype semi = m_semicolon.at(m_pos);
        // The text is kept as a literal "&" when no ";" follows or a space comes before it, as in
        // "a & b;". m_pos stays put, so the following text is read normally.
        if (semi >= m_in.size() || semi > m_space.at(m_pos)) {
            m_out.append(u'&');
            return;
        }
        const QStringView name = m_in.sliced(m_pos, semi - m_pos);
        m_pos = semi + 1;
        const auto &table = latin1Entities();
        // Only the names in the table are decoded, matched case-sensitively. Unknown names,
        // including numeric references, are copied back as "&name;".
        const auto it = table.constFind(name.toString());
        if (it != table.cend()) {
            m_out.append(*it);
        } else {
            m_out.append(u'&');
            m_out.append(name);
            m_out.append(u';');
        }
    }

    QString finish()
    {
        const QStringView o(m_out);
        qsizetype b = 0, e = o.size();
        // Spaces and CR LF pairs are stripped alternately from both ends. Example: "  \r\n\r\n
        // text \r\n " becomes "text".
        auto trim = [&] {
            while (b < e && o[b] == u' ')
                ++b;
            while (e > b && o[e - 1] == u' ')
                --e;
        };
        trim();
        while (e - b >= 2 && o[b] == u'\r' && o[b + 1] == u'\n') {
            b += 2;
            trim();
        }
        while (e - b >= 2 && o[e - 2] == u'\r' && o[e - 1] == u'\n') {
            e -= 2;
            trim();
        }
        return o.sliced(b, e - b).toString();
    }

    static bool isInline(const QString &name)
    {
        static const QStringList names = {
            QStringLiteral("a"), QStringLiteral("abbr"), QStringLiteral("b"), QStringLiteral("big"),
            QStringLiteral("cite"), QStringLiteral("code"), QStringLiteral("em"), QStringLiteral("font"),
            QStringLiteral("i"), QStringLiteral("kbd"), QStringLiteral("mark"), QStringLiteral("q"),
            QStringLiteral("s"), QStringLiteral("samp"), QStringLiteral("small"), QStringLiteral("span"),
            QStringLiteral("strike"), QStringLiteral("strong"), QStringLiteral("sub"), QStringLiteral("sup"),
            QStringLiteral("tt"), QStringLiteral("u"), QStringLiteral("var"),
        };
        // A leading "/" and a trailing "/" are stripped before the lookup, so "/span" and "b/"
        // count as inline.
        const QString bare = name.startsWith(u'/') ? name.mid(1) : name;
        return names.contains(bare.endsWith(u'/') ? bare.chopped(1) : bare);
    }

    QStringView m_in;
    const QString &m_tmpl;
    const bool m_searchText;
    NextFinder m_semicolon;
    NextFinder m_space;
    NextFinder m_scriptEnd;
    NextFinder m_preEnd;
    qsizetype m_lastGt = -1;
    qsizetype m_pos = 0;
    QString m_out;
    QString m_link;
    bool m_quote = false;
};

} // namespace

// The body's part of a page (all of it when it has no body tag).
static QStringView bodyOf(const QString &page)
{
    QStringView in(page);
    const qsizetype body = in.indexOf(u"<body", 0, Qt::CaseInsensitive);
    if (body >= 0) {
        // Without a ">" after "<body", the text starts at "<body" itself.
        const qsizetype gt = in.indexOf(u'>', body);
        in = gt < 0 ? in.sliced(body) : in.sliced(gt + 1);
        const qsizetype end = in.indexOf(u"</body>", 0, Qt::CaseInsensitive);
        if (end >= 0)
            in = in.first(end);
    }
    return in;
}

QString HtmlToText(const QString &page, const QString &imageTemplate)
{
    return Converter(bodyOf(page), imageTemplate).run();
}

QString HtmlToSearchText(const QString &page)
{
    // Search mode puts no line breaks into the output. simplified() then trims it and folds any
    // remaining runs of white space to single spaces.
    return Converter(bodyOf(page), QString(), true).run().simplified();
}

QStringList SplitAttributes(QStringView text, QStringView separator)
{
    QStringList pieces;
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            pieces.append(text.toString());
        return pieces;
    }
    // Both searches only move forward, so cached answers keep this linear.
    NextFinder sepAt(text, separator);
    NextFinder quoteAt(text, u"\"");
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype sep = sepAt.at(pos);
        const qsizetype open = quoteAt.at(pos);
        // A quote opening before the separator moves the split to the first separator past the
        // closing quote. Example: with separator " ", `src="a b.png" alt=x` splits into `src="a
        // b.png"` and `alt=x`.
        if (open < sep) {
            const qsizetype close = quoteAt.at(open + 1);
            while (close < n && sep < close)
                sep = sepAt.at(sep + 1);
        }
        // When no separator remains, the rest becomes the last piece. A trailing separator leaves
        // pos equal to n, so no empty piece is added.
        if (sep >= n) {
            pieces.append(text.sliced(pos).toString());
            break;
        }
        pieces.append(text.sliced(pos, sep - pos).toString());
        pos = sep + separator.size();
    }
    return pieces;
}

QString ReplaceNoCase(QStringView text, QStringView search, QStringView replacement)
{
    if (search.isEmpty())
        return text.toString();
    // Matched in lower-cased copies, which keep every position of the text.
    const QString lower = LowerCaseKeepingPositions(text);
    const QStringMatcher matcher(LowerCaseKeepingPositions(search));
    QString out;
    qsizetype done = 0;
    for (qsizetype hit = matcher.indexIn(lower, 0); hit >= 0;
         hit = matcher.indexIn(lower, done)) {
        // The output buffer is reserved only on the first hit. With no hit, done stays 0 and the
        // text is returned as a plain copy.
        if (out.isNull())
            out.reserve(text.size());
        out.append(text.sliced(done, hit - done));
        out.append(replacement);
        // Positions found in the lower-cased copy are used directly on the original text.
        done = hit + search.size();
    }
    if (done == 0)
        return text.toString();
    out.append(text.sliced(done));
    return out;
}

QString StripQuotes(QStringView value)
{
    if (value.startsWith(u'"'))
        value = value.sliced(1);
    if (value.endsWith(u'"'))
        value = value.chopped(1);
    return value.toString();
}
