/*
 * Checks the include graph of a source tree against a table of floors read from a markdown
 * document. ReadFloors turns the table rows into a map from folder to floor. Check walks every .h
 * and .cpp file, maps each header's file name to the folder that holds it, and for each quoted
 * include records an edge between two folders, plus a violation when the included folder's floor
 * is not lower. The edges then feed a depth-first search that reports cycles of folders.
 * Report::text gives one line for each unplaced folder, violation and cycle.
 */
#include "IncludeLayers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace IncludeLayers {

Floors ReadFloors(const QString &markdown, QString *error)
{
    Floors floors;
    // A row's first cell must be a whole number, so the header and separator rows of a table are
    // skipped; e.g. "| 3 | `panels`, `help` | siblings |" places both folders on floor 3.
    static const QRegularExpression row(QStringLiteral(R"(^\|\s*(\d+)\s*\|([^|]*)\|)"));
    // Only lower-case letters, digits, '_' and '/' count as a folder name inside backquotes.
    static const QRegularExpression name(QStringLiteral("`([a-z0-9_/]+)`"));
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        const auto m = row.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        const int floor = m.captured(1).toInt();
        auto it = name.globalMatch(m.captured(2));
        while (it.hasNext()) {
            const QString folder = it.next().captured(1);
            // A folder named twice ends the read with an empty map, but only when the caller
            // passed an error; with a null error the later floor replaces the earlier one.
            if (floors.contains(folder) && error) {
                *error = QStringLiteral("folder %1 is on two floors").arg(folder);
                return {};
            }
            floors.insert(folder, floor);
        }
    }
    // Callers take an empty map as failure; the message is set only when an error pointer is
    // given.
    if (floors.isEmpty() && error)
        *error = QStringLiteral("no table of floors (| number | `folder` ... |) found");
    return floors;
}

// The placed folder a path under the source root belongs to: the longest folder name that is a
// prefix of it. Unplaced paths give their first component.
static QString FolderOf(const QString &relPath, const Floors &floors)
{
    QString best;
    for (auto it = floors.cbegin(); it != floors.cend(); ++it) {
        const QString &f = it.key();
        // The '/' appended to each folder keeps "core" from matching a path such as "core2/X.h",
        // and the size test picks "scripting/host" over "scripting" for "scripting/host/X.cpp".
        if (relPath.startsWith(f + QLatin1Char('/')) && f.size() > best.size())
            best = f;
    }
    // With no placed prefix, the first path component is returned, e.g. "plugins" for
    // "plugins/Plugin.cpp", so that Check can report it as unplaced.
    return best.isEmpty() ? relPath.section(QLatin1Char('/'), 0, 0) : best;
}

Report Check(const QString &srcRoot, const Floors &floors)
{
    Report report;
    const QDir root(srcRoot);
    QStringList files;
    QHash<QString, QString> headerFolder; // header file name -> folder
    QDirIterator walk(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString rel = root.relativeFilePath(walk.next());
        files << rel;
        // Headers are keyed by file name alone, so two headers with the same name in different
        // folders share one entry: the one walked last.
        if (rel.endsWith(QLatin1String(".h")))
            headerFolder.insert(rel.section(QLatin1Char('/'), -1), FolderOf(rel, floors));
    }
    // Sorting makes the order of violations independent of the order of the walk.
    files.sort();

    // Only quoted includes match, so angle-bracket ones such as <QString> never reach the lookup;
    // the multiline option lets ^ anchor at every line, and spaces are allowed around '#'.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QMap<QString, QSet<QString>> edges;
    QSet<QString> unplaced;
    for (const QString &rel : files) {
        // Each file's folder is checked, so a folder with sources but no floor is reported even
        // when it includes nothing.
        const QString from = FolderOf(rel, floors);
        if (!floors.contains(from))
            unplaced.insert(from);
        // A file that cannot be opened is skipped, after its folder has been noted.
        QFile f(root.filePath(rel));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto it = include.globalMatch(text);
        while (it.hasNext()) {
            const QString header = it.next().captured(1);
            // Only the last component of the include is looked up, so "../text/Lines.h" still maps
            // to the folder that holds Lines.h.
            const QString to = headerFolder.value(header.section(QLatin1Char('/'), -1));
            if (to.isEmpty() || to == from)
                continue; // a system, generated or own-folder header
            edges[from].insert(to);
            // Edges are kept for unplaced folders too, so they take part in the cycle search; a
            // violation needs both folders placed and a target floor equal to or above the
            // source's. The file is named with a "src/" prefix whatever srcRoot is.
            if (floors.contains(from) && floors.contains(to) && floors.value(to) >= floors.value(from))
                report.violations.append({QStringLiteral("src/") + rel, header, from, to});
        }
    }
    report.unplacedFolders = QStringList(unplaced.cbegin(), unplaced.cend());
    report.unplacedFolders.sort();

    // Cycles by depth-first search; each is reported once, from its smallest folder.
    QSet<QString> seen;
    QStringList path;
    // path holds the folders of the current descent; an edge back to one of them closes a cycle
    // made of the path from that folder on.
    std::function<void(const QString &)> visit = [&](const QString &node) {
        path << node;
        for (const QString &next : edges.value(node)) {
            const qsizetype at = path.indexOf(next);
            if (at >= 0) {
                QStringList cycle = path.mid(at);
                // A cycle is kept only when its first folder sorts smallest; e.g. the path [core,
                // text, editor] with an edge back to core gives "core -> text -> editor -> core".
                if (*std::min_element(cycle.cbegin(), cycle.cend()) == cycle.first())
                    report.cycles << (cycle + QStringList{next}).join(QLatin1String(" -> "));
            } else if (!seen.contains(next)) {
                visit(next);
            }
        }
        // A folder is marked seen only after all its edges are explored, so later starting points
        // do not walk into it again.
        path.removeLast();
        seen.insert(node);
    };
    // QMap iterates its keys in sorted order, so the search starts from the alphabetically first
    // folder that has edges.
    for (auto it = edges.cbegin(); it != edges.cend(); ++it)
        if (!seen.contains(it.key()))
            visit(it.key());
    report.cycles.removeDuplicates();
    return report;
}

// Unplaced folders come first, then violations, then cycles; a report that is ok gives an empty
// string.
QString Report::text() const
{
    QStringList lines;
    for (const QString &f : unplacedFolders)
        lines << QStringLiteral("folder src/%1 has no floor in docs/architecture.md").arg(f);
    for (const Include &i : violations)
        lines << QStringLiteral("%1 includes \"%2\": %3 may not use %4 (same floor or above)")
                     .arg(i.file, i.header, i.from, i.to);
    for (const QString &c : cycles)
        lines << QStringLiteral("cycle of folders: %1").arg(c);
    return lines.join(QLatin1Char('\n'));
}

} // namespace IncludeLayers
