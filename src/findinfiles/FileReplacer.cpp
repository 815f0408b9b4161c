/*
 * Applies a replacement to the matches a search recorded, after checking that each line and match
 * still stands where the search found it. ReplaceInText works on a whole text and serves both open
 * buffers and closed files. ReplaceInFile wraps it with the size and time checks, decoding and
 * re-encoding in the file's own encoding, an optional backup and the atomic write.
 */
#include "FileReplacer.h"

#include "FileHelpers.h"
#include "BackupFiles.h"
#include "RegexSearch.h"
#include "ResStrings.h"
#include "TextCodec.h"

#include <QFileInfo>
#include <algorithm>

namespace FileReplacer {

std::optional<QString> ReplaceInText(const QString &text, const QList<LineHit> &lines, const FindInFilesOptions &o,
                                     const QString &replacement, int *count, QString *why)
{
    QList<LineHit> sorted = lines;
    // The text is copied forward in one pass, so hits must come in line order.
    std::sort(sorted.begin(), sorted.end(), [](const LineHit &a, const LineHit &b) { return a.line < b.line; });
    RegexSearch re(DocumentPattern(o), o.matchCase, o.wholeWord, QDeadlineTimer::Forever);
    if (!re.isValid()) {
        *why = ResStringFormatOrBuiltIn(431, re.errorString());
        return std::nullopt;
    }
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0; // start of the current line
    int number = 1;
    int replaced = 0;
    for (const LineHit &hit : sorted) {
        // Copy whole lines up to the one of this hit.
        while (number < hit.line) {
            qsizetype end = pos;
            while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
                ++end;
            if (end >= text.size()) {
                *why = ResStringOrBuiltIn(40);
                return std::nullopt;
            }
            // A CR LF pair counts as one line end of two characters, a lone CR or LF as one. After
            // a replaced line, pos sits on that line's end, so the first pass here copies only the
            // line end and moves on to the next line.
            end += (text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n')) ? 2 : 1;
            out += QStringView(text).mid(pos, end - pos);
            pos = end;
            ++number;
        }
        qsizetype end = pos;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        QString line = text.mid(pos, end - pos);
        // The hit keeps at most kMaxLineText characters of its line, so only that much is
        // compared.
        if (line.left(kMaxLineText) != hit.text) {
            *why = ResStringOrBuiltIn(40);
            return std::nullopt;
        }
        QList<LineHit::Span> spans = hit.spans;
        // Replacing from the rightmost span leftwards keeps the starts of earlier spans valid:
        // with spans at 2 and 10, a longer text put in at 10 does not move the one at 2.
        std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) { return a.start > b.start; });
        for (const LineHit::Span &s : spans) {
            // The match must begin exactly at the recorded start and have the recorded length;
            // anything else refuses the whole text.
            const RegexSearch::Match m = re.next(line, s.start, line.size());
            if (m.start != s.start || m.length != s.length) {
                *why = ResStringOrBuiltIn(41);
                return std::nullopt;
            }
            line.replace(m.start, m.length, o.regex ? RegexSearch::Substitute(replacement, m) : replacement);
            ++replaced;
        }
        out += line;
        pos = end;
    }
    out += QStringView(text).mid(pos);
    *count = replaced;
    return out;
}

Outcome ReplaceInFile(const FileHit &file, const FindInFilesOptions &o, const QString &replacement, bool backup)
{
    Outcome r;
    r.path = file.path;
    const QFileInfo info(file.path);
    if (!info.exists() || info.size() != file.size || info.lastModified() != file.modified) {
        r.failure = ResStringOrBuiltIn(40);
        return r;
    }
    QString error;
    const std::optional<QByteArray> bytes = ReadWholeFileBytes(file.path, &error);
    // A size that differs from the search's counts as a changed file even when the read itself
    // worked.
    if (!bytes || bytes->size() != file.size) {
        r.failure = bytes ? ResStringOrBuiltIn(40) : error;
        return r;
    }
    const DecodedText decoded = DecodeFileBytes(*bytes);
    int count = 0;
    const std::optional<QString> text =
        ReplaceInText(QString::fromUtf8(decoded.utf8), file.lines, o, replacement, &count, &r.failure);
    if (!text)
        return r;
    // The replaced text goes back into the encoding the file was read with; when it cannot be
    // encoded there, the file is left alone.
    const std::optional<QByteArray> encoded = EncodeFileBytes(text->toUtf8(), decoded.encoding);
    if (!encoded) {
        r.failure = ResStringFormatOrBuiltIn(47, EncodingName(decoded.encoding));
        return r;
    }
    // Identical bytes mean nothing to write: the outcome has no failure and zero replaced.
    if (*encoded == *bytes)
        return r;
    // An empty name from WriteBackup counts as failure, and the file is then not rewritten.
    if (backup && BackupFiles::WriteBackup(file.path, *bytes, &error).isEmpty()) {
        r.failure = error;
        return r;
    }
    if (!WriteFileAtomic(file.path, *encoded, &error)) {
        r.failure = error;
        return r;
    }
    // The count is reported only once the write has succeeded.
    r.replaced = count;
    return r;
}

} // namespace FileReplacer
