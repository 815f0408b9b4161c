/*
 * Keeps an INI file as its raw lines grouped by section, so SetValue rewrites only the lines it
 * touches and ToBytes gives every other byte back as read, comments, blank lines and line ends
 * included. Parse splits the bytes into logical lines with scanLine; each line keeps its raw bytes
 * and, for an entry, the unescaped key and the still-escaped value, which Value unescapes on each
 * read. Escaping follows the QSettings INI format: keys use percent codes and a backslash for "/",
 * values use C-style escapes, quotes, commas for lists and "@" prefixes.
 */
#include "IniFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Letters are folded to lower case by setting bit 0x20, so 'B' and 'b' both give 11; only
// meaningful for characters isHex accepted.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool isOct(char c) { return c >= '0' && c <= '7'; }
const char kHex[] = "0123456789ABCDEF";

// Blanks are removed only past `limit`, so blanks that came from an escape or a quoted part before
// that index stay.
void chopTrailingBlanks(QString &s, qsizetype limit)
{
    while (s.size() > limit && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('\t')))
        s.chop(1);
}

// One logical line of the file: where its content ends (before a comment or the line end),
// where the next line starts, and the first "=" outside quotes.
struct Span {
    // -1 until a comment is found; otherwise set to where scanning stopped.
    qsizetype contentEnd;
    qsizetype next;
    // -1 when the line has no "=" outside quotes; only the first one counts, so "a=b=c" gives key
    // "a" and value "b=c".
    qsizetype equals;
};

Span scanLine(const QByteArray &d, qsizetype from)
{
    const qsizetype n = d.size();
    qsizetype i = from;
    while (i < n && (d[i] == ' ' || d[i] == '\t'))
        ++i;
    const qsizetype first = i;
    Span s{-1, n, -1};
    bool inQuotes = false;
    while (i < n) {
        const char c = d[i];
        // A backslash skips itself and the next byte, so an escaped quote, ";" or line break
        // neither toggles quoting nor ends the line; before CRLF or LFCR both bytes are skipped,
        // joining the next physical line to this logical one.
        if (c == '\\') {
            i += 2;
            if (i < n && i - 1 < n && ((d[i - 1] == '\n' && d[i] == '\r') || (d[i - 1] == '\r' && d[i] == '\n')))
                ++i;
            continue;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '=' && !inQuotes && s.equals < 0) {
            s.equals = i;
        } else if ((c == '\n' || c == '\r') && !inQuotes) {
            break;
        } else if (c == ';' && (!inQuotes || i == first)) {
            // A comment runs to the end of the physical line.
            s.contentEnd = i;
            while (i < n && d[i] != '\n' && d[i] != '\r')
                ++i;
            break;
        }
        ++i;
    }
    if (s.contentEnd < 0)
        s.contentEnd = qMin(i, n);
    // CR, LF or CRLF ends a line; LF followed by CR counts as two line ends, giving an empty line
    // next.
    if (i < n && d[i] == '\r')
        ++i;
    if (i < n && d[i] == '\n')
        ++i;
    s.next = i;
    return s;
}

QString sectionName(QByteArray header)
{
    // An unnamed section is written as "[General]", and a real section called General as
    // "[%General]"; so "[General]" reads as "", "[%General]" as "General", and other names are
    // percent-decoded.
    header = header.trimmed();
    if (header.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (header.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(header.mid(1));
    return IniFile::UnescapeKey(header);
}

QByteArray sectionHeader(const QString &name)
{
    if (name.isEmpty())
        return "[General]";
    if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return "[%General]";
    return '[' + IniFile::EscapeKey(name) + ']';
}
}

IniFile IniFile::Parse(const QByteArray &input)
{
    IniFile ini;
    // The first, unnamed section holds everything before the first header: the BOM, comments and
    // keys outside any section.
    ini.m_sections.append(Section{});
    QByteArray d = input;
    qsizetype pos = d.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The BOM is kept as a raw-only line so ToBytes writes it back.
    if (pos)
        ini.m_sections.back().lines.append(Line{d.left(3), {}, false, {}});
    while (pos < d.size()) {
        const Span s = scanLine(d, pos);
        Line line{d.mid(pos, s.next - pos), {}, false, {}};
        const QByteArray content = d.mid(pos, s.contentEnd - pos).trimmed();
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            // The section is appended before the line is stored, so a header line becomes the
            // first line of its own section; without "]" the rest of the content is the name.
            ini.m_sections.append(Section{sectionName(content.mid(1, close < 0 ? -1 : close - 1)), {}});
        } else if (s.equals >= 0 && s.equals < s.contentEnd) {
            line.entry = true;
            line.key = UnescapeKey(d.mid(pos, s.equals - pos).trimmed());
            // The value keeps its escapes, quotes and surrounding blanks; UnescapeValue deals with
            // them on reading.
            line.value = d.mid(s.equals + 1, s.contentEnd - s.equals - 1);
        }
        ini.m_sections.back().lines.append(line);
        pos = s.next;
    }
    return ini;
}

std::optional<QString> IniFile::Value(const QString &section, const QString &key) const
{
    const Line *found = nullptr;
    // Section names may repeat; the loops keep the last matching entry over all of them.
    for (const Section &s : m_sections)
        if (s.name == section)
            for (const Line &l : s.lines)
                if (l.entry && l.key == key)
                    found = &l;
    if (!found)
        return std::nullopt;
    // "@Invalid()" gives an empty optional, just like a missing key.
    return UnescapeValue(found->value);
}

void IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray escaped = EscapeValue(value);
    qsizetype foundSection = -1, foundLine = -1;
    Section *last = nullptr;
    // Finds the last entry with the key and the last section with the name; the latter receives a
    // new entry.
    for (qsizetype si = 0; si < m_sections.size(); ++si) {
        Section &s = m_sections[si];
        if (s.name != section)
            continue;
        last = &s;
        for (qsizetype li = 0; li < s.lines.size(); ++li)
            if (s.lines[li].entry && s.lines[li].key == key) {
                foundSection = si;
                foundLine = li;
            }
    }
    if (foundSection >= 0) {
        Line &l = m_sections[foundSection].lines[foundLine];
        // The rewritten line keeps CRLF if the old one had it and gets LF otherwise, also when the
        // old line was the file's last without a line end.
        const QByteArray end = l.raw.endsWith("\r\n") ? "\r\n" : "\n";
        l.raw = EscapeKey(key) + '=' + escaped + end;
        l.value = escaped;
        // Earlier copies of the key would be read by nobody; QSettings drops them too.
        for (qsizetype si = foundSection; si >= 0; --si) {
            Section &s = m_sections[si];
            if (s.name != section)
                continue;
            for (qsizetype li = (si == foundSection ? foundLine : s.lines.size()) - 1; li >= 0; --li)
                if (s.lines[li].entry && s.lines[li].key == key)
                    s.lines.removeAt(li);
        }
        return;
    }
    // New lines end as the file's lines do.
    QByteArray eol = "\n";
    // A single CRLF line anywhere makes the new lines CRLF.
    for (const Section &s : m_sections)
        for (const Line &l : s.lines)
            if (l.raw.endsWith("\r\n"))
                eol = "\r\n";
    Line line{EscapeKey(key) + '=' + escaped + eol, key, true, escaped};
    // A last line without a line end gets one, so the appended line starts on a line of its own.
    auto endLine = [&eol](QList<Line> &lines) {
        if (!lines.isEmpty() && !lines.back().raw.endsWith('\n') && !lines.back().raw.endsWith('\r'))
            lines.back().raw += eol;
    };
    if (last) {
        qsizetype at = last->lines.size();
        // The new entry goes before trailing blank lines but never in front of the section's first
        // line, normally its header.
        while (at > 1 && !last->lines[at - 1].entry && last->lines[at - 1].raw.trimmed().isEmpty())
            --at; // before the blank lines that part it from the next section
        // Only when inserting at the very end can the line before lack a line end.
        if (at == last->lines.size())
            endLine(last->lines);
        last->lines.insert(at, line);
        return;
    }
    // True when the file holds only blank lines; then the new section gets no blank line in front.
    bool empty = true;
    for (const Section &s : m_sections)
        for (const Line &l : s.lines)
            empty = empty && l.raw.trimmed().isEmpty();
    if (section.isEmpty()) {
        // Keys outside any section belong before the first one.
        endLine(m_sections.front().lines);
        m_sections.front().lines.append(line);
        return;
    }
    if (!empty) {
        endLine(m_sections.back().lines);
        // A blank line parts the new section from what is above, unless the last line is already
        // blank.
        if (!m_sections.back().lines.back().raw.trimmed().isEmpty())
            m_sections.back().lines.append(Line{eol, {}, false, {}});
    }
    m_sections.append(Section{section, {Line{sectionHeader(section) + eol, {}, false, {}}, line}});
}

QByteArray IniFile::ToBytes() const
{
    QByteArray out;
    // Raw lines concatenated; a file parsed and not changed comes back byte for byte.
    for (const Section &s : m_sections)
        for (const Line &l : s.lines)
            out += l.raw;
    return out;
}

QByteArray IniFile::EscapeKey(const QString &key)
{
    QByteArray out;
    for (QChar qc : key) {
        uint ch = qc.unicode();
        // "/" is written as a backslash, and UnescapeKey turns every backslash back into "/".
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(ch >> shift) & 0xF];
        }
    }
    return out;
}

QString IniFile::UnescapeKey(const QByteArray &key)
{
    const QString decoded = QString::fromUtf8(key);
    QString out;
    qsizetype i = 0;
    const qsizetype n = decoded.size();
    while (i < n) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        // A "%" at the very end is kept as it is.
        if (c != QLatin1Char('%') || i == n - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[first] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // Without enough characters, or with a non-hex digit among them, `ok` stays false and the
        // "%" is kept literally; "%41" gives "A", while "%4" at the end stays "%4".
        const ushort code = first + digits <= n ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

QByteArray IniFile::EscapeValue(const QString &value)
{
    // A text that begins with "@" is written with a second one, so it never reads as a typed value.
    const QString str = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (QChar qc : str) {
        const uint ch = qc.unicode();
        // ";" would start a comment, "," would split a list and "=" would be taken as the key's
        // end, so any of them quotes the whole value.
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A hex digit after "\0" or a "\x" escape would be read as part of it, so it is escaped
        // too: NUL then "7" gives "\0\x37"; the flag stays set while such digits follow.
        if (escapeNextIfDigit && ch < 128 && isHex(char(ch))) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0': out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                // Printable and non-ASCII characters go out as UTF-8.
                out += QByteArray(toUtf8(QStringView(&qc, 1)));
            }
        }
    }
    // Leading or trailing spaces would be trimmed on reading, so they are kept by quoting.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

std::optional<QString> IniFile::UnescapeValue(const QByteArray &raw)
{
    QStringList items;
    QString cur;
    QByteArray pending; // plain bytes not decoded yet
    bool isList = false;
    bool inQuotes = false;
    bool curQuoted = false;
    // Length of `cur` after the last escape or quoted part; trailing-blank trimming never cuts in
    // front of it.
    qsizetype chopLimit = 0;
    const qsizetype n = raw.size();
    qsizetype i = 0;
    auto flush = [&] {
        cur += QString::fromUtf8(pending);
        pending.clear();
    };
    auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = cur.size();
    };
    skipBlanks();
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            // Pending plain bytes are decoded before the escape's character is appended, keeping
            // the order.
            flush();
            if (++i >= n)
                break;
            const char e = raw[i++];
            static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                            {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto &code : codes)
                if (e == code[0]) {
                    cur += QLatin1Char(code[1]);
                    done = true;
                    break;
                }
            // "\x" takes every hex digit that follows, kept to 16 bits; with no digit it adds
            // nothing.
            if (!done && e == 'x') {
                if (i < n && isHex(raw[i])) {
                    ushort v = 0;
                    while (i < n && isHex(raw[i]))
                        v = ushort((v << 4) + hexValue(raw[i++]));
                    cur += QChar(v);
                }
            } else if (!done && isOct(e)) {
                ushort v = ushort(e - '0');
                while (i < n && isOct(raw[i]))
                    v = ushort((v << 3) + (raw[i++] - '0'));
                cur += QChar(v);
            } else if (!done && (e == '\n' || e == '\r')) {
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            chopLimit = cur.size();
        } else if (c == '"') {
            flush();
            ++i;
            curQuoted = true;
            // A quoted part marks the item as quoted, so its trailing blanks survive; blanks after
            // the closing quote are skipped.
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            flush();
            if (!curQuoted)
                chopTrailingBlanks(cur, chopLimit);
            isList = true;
            items.append(cur);
            cur.clear();
            curQuoted = false;
            ++i;
            skipBlanks();
        } else {
            pending += c;
            ++i;
        }
    }
    flush();
    if (!curQuoted)
        chopTrailingBlanks(cur, chopLimit);
    // A list is joined back with commas, each item losing a doubled "@"; the typed forms below
    // apply only to single values.
    if (isList) {
        items.append(cur);
        for (QString &item : items)
            if (item.startsWith(QLatin1String("@@")))
                item.remove(0, 1);
        return items.join(QLatin1Char(','));
    }
    if (cur == QLatin1String("@Invalid()"))
        return std::nullopt;
    // A doubled "@" marks a text that began with "@" (see EscapeValue), so one is dropped.
    if (cur.startsWith(QLatin1String("@@")))
        return cur.mid(1);
    // "@ByteArray(...)" gives the text between the parentheses.
    if (cur.startsWith(QLatin1String("@ByteArray(")) && cur.endsWith(QLatin1Char(')')))
        return cur.mid(11, cur.size() - 12);
    return cur;
}
