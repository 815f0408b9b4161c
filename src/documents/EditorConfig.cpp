/*
 * Turns the EditorConfig library's answer for one file into EditorConfigRules and offers
 * byte-level helpers for trailing blanks and line-end styles. Read parses with the library, keeps
 * every name and value pair, and applies the known ones. It also lists the .editorconfig files
 * found walking up from the file's folder until one declares root. A parse error ends Read early,
 * with only the broken file and line set.
 */
#include "EditorConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <editorconfig/editorconfig.h>
#include <algorithm>
#include <memory>

namespace {
std::optional<bool> boolValue(const QString &v)
{
    if (v == QLatin1String("true"))
        return true;
    if (v == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<int> sizeValue(const QString &v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    // Only whole numbers from 1 to 64 count. For example, "4" gives 4, while "0", "100", "tab" and
    // "unset" give nothing.
    return ok && n > 0 && n <= 64 ? std::optional<int>(n) : std::nullopt;
}

// Applies one property; values are compared in lower case, as the library hands them over.
void apply(EditorConfigRules &r, const QString &name, const QString &value)
{
    if (name == QLatin1String("indent_style")) {
        if (value == QLatin1String("tab"))
            r.indentWithTabs = true;
        else if (value == QLatin1String("space"))
            r.indentWithTabs = false;
    } else if (name == QLatin1String("indent_size")) {
        r.indentSize = sizeValue(value); // "tab" means the tab width, which the library also sets
    } else if (name == QLatin1String("tab_width")) {
        r.tabWidth = sizeValue(value);
    } else if (name == QLatin1String("end_of_line")) {
        if (value == QLatin1String("lf"))
            r.endOfLine = LineEnding::Lf;
        else if (value == QLatin1String("crlf"))
            r.endOfLine = LineEnding::CrLf;
        else if (value == QLatin1String("cr"))
            r.endOfLine = LineEnding::Cr;
    } else if (name == QLatin1String("charset")) {
        // A charset not in this table leaves charset unchanged.
        static const std::pair<const char *, TextEncoding> sets[] = {
            {"utf-8", TextEncoding::Utf8},       {"utf-8-bom", TextEncoding::Utf8Bom},
            {"latin1", TextEncoding::Latin1},    {"utf-16le", TextEncoding::Utf16LE},
            {"utf-16be", TextEncoding::Utf16BE}};
        for (const auto &[n, e] : sets)
            if (value == QLatin1String(n))
                r.charset = e;
    } else if (name == QLatin1String("trim_trailing_whitespace")) {
        r.trimTrailingWhitespace = boolValue(value);
    } else if (name == QLatin1String("insert_final_newline")) {
        r.insertFinalNewline = boolValue(value);
    }
}

bool declaresRoot(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the preamble (before the first section) can say it.
    while (!f.atEnd()) {
        // A line is read at most 4096 bytes at a time and trimmed before it is checked.
        const QByteArray line = f.readLine(4096).trimmed();
        if (line.startsWith('['))
            return false;
        const qsizetype eq = line.indexOf('=');
        // eq > 0 needs a non-empty key, and both key and value are compared in lower case, so
        // "Root = TRUE" counts as a root.
        if (eq > 0 && line.left(eq).trimmed().toLower() == "root")
            return line.mid(eq + 1).trimmed().toLower() == "true";
    }
    return false;
}
} // namespace

QStringList EditorConfig::SourcesOf(const QString &path)
{
    QStringList found;
    QDir dir = QFileInfo(path).absoluteDir();
    // The walk ends when cdUp fails at the top of the file system, or after the first file that
    // declares root. That root file is kept in the list.
    for (;;) {
        const QString candidate = dir.filePath(QStringLiteral(".editorconfig"));
        if (QFileInfo(candidate).isFile()) {
            found << candidate;
            if (declaresRoot(candidate))
                break;
        }
        if (!dir.cdUp())
            break;
    }
    return found;
}

EditorConfigRules EditorConfig::Read(const QString &path)
{
    EditorConfigRules r;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.isEmpty())
        return r;
    // The handle is destroyed by the library's own function on every return path.
    const std::unique_ptr<void, int (*)(editorconfig_handle)> handle(editorconfig_handle_init(),
                                                                      editorconfig_handle_destroy);
    if (!handle)
        return r;
    const int err = editorconfig_parse(QFile::encodeName(absolute).constData(), handle.get());
    if (err != 0) {
        const char *file = editorconfig_handle_get_err_file(handle.get());
        r.brokenFile = file ? QFile::decodeName(file) : QString();
        // A positive result is taken as the broken line; any other error gives 0.
        r.brokenLine = err > 0 ? err : 0;
        // When the library names no file, the file that was asked about is reported.
        if (r.brokenFile.isEmpty())
            r.brokenFile = absolute;
        return r;
    }
    // Sources are listed only after a successful parse.
    r.sources = SourcesOf(absolute);
    const int count = editorconfig_handle_get_name_value_count(handle.get());
    for (int i = 0; i < count; ++i) {
        const char *name = nullptr;
        const char *value = nullptr;
        editorconfig_handle_get_name_value(handle.get(), i, &name, &value);
        if (!name || !value)
            continue;
        const QString n = QString::fromUtf8(name);
        const QString v = QString::fromUtf8(value);
        r.properties << n + QStringLiteral(" = ") + v;
        // The shown property keeps the library's text; only the copy given to apply is
        // lower-cased.
        apply(r, n, v.toLower());
    }
    return r;
}

QList<std::pair<qsizetype, qsizetype>> EditorConfig::TrailingBlanks(const char *text, qsizetype size)
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    auto blanksBefore = [text](qsizetype end) {
        qsizetype start = end;
        while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
            --start;
        return start;
    };
    // The extra pass at i == size treats the end of the text as a line end.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != '\n' && text[i] != '\r')
            continue;
        // For example, "a \r\n" gives the range [1, 2) at the CR and nothing at its LF.
        if (i < size && text[i] == '\n' && i > 0 && text[i - 1] == '\r')
            continue; // the LF of a CR LF: its CR ended the line
        const qsizetype start = blanksBefore(i);
        if (start < i)
            ranges.append({start, i});
    }
    // Later ranges come first, so deleting them in order never shifts the offsets of the ranges
    // still to delete.
    std::reverse(ranges.begin(), ranges.end());
    return ranges;
}

bool EditorConfig::HasOtherLineEnds(const char *text, qsizetype size, LineEnding ending)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == '\r') {
            const bool crlf = i + 1 < size && text[i + 1] == '\n';
            // For example, with Lf expected, "\r\n" is seen as CrLf and returns true at once.
            if (ending != (crlf ? LineEnding::CrLf : LineEnding::Cr))
                return true;
            if (crlf)
                ++i;
        } else if (text[i] == '\n' && ending != LineEnding::Lf) {
            return true;
        }
    }
    return false;
}
