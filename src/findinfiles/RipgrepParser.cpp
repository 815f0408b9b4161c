/*
 * Turns the JSON lines of rg into FileHit records. Feed recognises match and end messages by their
 * prefix. ParseMatch decodes a match's path, text and submatch byte offsets into UTF-16 columns.
 * Lines of one path collect in m_file until the end message hands the file over; m_matches counts
 * spans as they arrive.
 */
#include "RipgrepParser.h"

#include "TextCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// rg writes text as {"text": "..."} or, when it is not UTF-8, as {"bytes": "<base64>"}.
QByteArray dataBytes(const QJsonObject &o)
{
    // The text form is re-encoded to UTF-8 bytes; the bytes form is base64-decoded; with neither,
    // the result is empty.
    if (o.contains(QLatin1String("text")))
        return o.value(QLatin1String("text")).toString().toUtf8();
    return QByteArray::fromBase64(o.value(QLatin1String("bytes")).toString().toLatin1());
}

QString decode(const QByteArray &b, bool utf8)
{
    return utf8 ? QString::fromUtf8(b) : QString::fromUtf8(Cp1252ToUtf8(b.constData(), b.size()));
}
} // namespace

std::optional<LineHit> RipgrepParser::ParseMatch(const QByteArray &line, QString *path)
{
    const QJsonObject data = QJsonDocument::fromJson(line).object().value(QLatin1String("data")).toObject();
    if (path)
        *path = QString::fromUtf8(dataBytes(data.value(QLatin1String("path")).toObject()));
    QByteArray bytes = dataBytes(data.value(QLatin1String("lines")).toObject());
    const bool utf8 = IsUtf8(bytes.constData(), bytes.size());
    // Trailing CR and LF are cut so neither the text nor the clamped offsets include the
    // terminator.
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r'))
        --end;
    bytes.truncate(end);
    LineHit hit;
    hit.line = data.value(QLatin1String("line_number")).toInt();
    const QString text = decode(bytes, utf8);
    hit.text = text.left(kMaxLineText);
    for (const QJsonValue &v : data.value(QLatin1String("submatches")).toArray()) {
        const QJsonObject m = v.toObject();
        const qsizetype s = std::min<qsizetype>(m.value(QLatin1String("start")).toInteger(), bytes.size());
        const qsizetype e = std::min<qsizetype>(m.value(QLatin1String("end")).toInteger(), bytes.size());
        // Byte offsets to columns: the length of the decoded text before them.
        const int start = int(utf8 ? QString::fromUtf8(bytes.constData(), s).size() : s);
        const int stop = int(utf8 ? QString::fromUtf8(bytes.constData(), e).size() : e);
        hit.spans.append({start, std::max(0, stop - start)});
    }
    return hit;
}

std::optional<FileHit> RipgrepParser::Feed(const QByteArray &line)
{
    // The type is near the start; a cheap look avoids parsing the summary and context lines.
    if (line.startsWith("{\"type\":\"match\"")) {
        QString path;
        std::optional<LineHit> hit = ParseMatch(line, &path);
        if (!hit)
            return std::nullopt;
        // A new path starts a new file; the begin message itself is never parsed.
        if (!m_file || m_file->path != path) {
            m_file = FileHit();
            m_file->path = path;
        }
        m_matches += hit->spans.size();
        m_file->lines.append(std::move(*hit));
        return std::nullopt;
    }
    // An end with no open file (a file without matches) returns nothing.
    if (line.startsWith("{\"type\":\"end\"") && m_file) {
        std::optional<FileHit> done = std::move(m_file);
        m_file.reset();
        return done;
    }
    return std::nullopt;
}
