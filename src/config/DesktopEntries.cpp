/*
 * Lists the desktop's applications from XDG desktop entries so one can be picked as an external
 * program. DesktopApplications walks each application folder recursively and skips any file id
 * already seen. It parses each readable file with ParseDesktopEntry, which keeps only the keys of
 * the [Desktop Entry] group and rejects hidden or incomplete entries. ParseDesktopEntry then turns
 * Exec into this program's command-line form. That conversion has two layers: the value-level
 * escapes are undone first, then SplitExec applies the quoting rules, and ExecToCommandLine maps
 * field codes and re-quotes each argument as a shell word.
 */
#include "DesktopEntries.h"

#include "ExternalPrograms.h"
#include "FileHelpers.h"
#include "ShellWords.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

namespace {
// Value-level escapes of a desktop entry string.
QString unescapeValue(const QString &v)
{
    // Known escapes are translated; "\x" for any other x keeps both characters, and a lone
    // trailing backslash is copied as is. For example, "a\sb" becomes "a b".
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            const QChar c = v[++i];
            switch (c.unicode()) {
            case 's': out += QLatin1Char(' '); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case '\\': out += QLatin1Char('\\'); break;
            default: out += QLatin1Char('\\'); out += c; break;
            }
            continue;
        }
        out += v[i];
    }
    return out;
}

bool isTrue(const QString &v)
{
    // Only the exact text "true" counts: "True" and "1" are false.
    return v.trimmed() == QLatin1String("true");
}
} // namespace

QStringList SplitExec(const QString &exec)
{
    // Unescaping comes first, so a "\s" in Exec becomes a space that then separates arguments
    // outside quotes.
    const QString s = unescapeValue(exec);
    QStringList args;
    QString cur;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            // Inside quotes, a backslash escapes only ", `, $ and \. Any other backslash stays
            // literal, so "a\$b" gives a$b and "a\xb" keeps a\xb.
            if (c == QLatin1Char('\\') && i + 1 < s.size()
                && QStringLiteral("\"`$\\").contains(s[i + 1])) {
                cur += s[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Setting inArg at an opening quote makes "" produce an empty argument.
            quoted = true;
            inArg = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // Runs of spaces or tabs produce no empty arguments.
            if (inArg)
                args.append(cur);
            cur.clear();
            inArg = false;
        } else {
            cur += c;
            inArg = true;
        }
    }
    // An unterminated quote still yields its text so far as the last argument.
    if (inArg)
        args.append(cur);
    return args;
}

QString ExecToCommandLine(const QString &exec)
{
    QStringList out;
    for (const QString &arg : SplitExec(exec)) {
        QString mapped;
        bool dropped = false;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            // A "%" at the end of an argument is copied unchanged.
            if (arg[i] != QLatin1Char('%') || i + 1 >= arg.size()) {
                mapped += arg[i];
                continue;
            }
            const QChar code = arg[++i];
            // "--file=%f" becomes "--file=%s".
            if (QStringLiteral("fFuU").contains(code))
                mapped += QStringLiteral("%s");
            else if (code == QLatin1Char('%'))
                mapped += QStringLiteral("%%"); // kept for the placeholder pass, undone below
            else if (arg.size() == 2)
                dropped = true; // %i, %c, %k and the deprecated codes stand alone
        }
        if (dropped)
            continue;
        // The placeholder pass knows only %s and %p: a literal "%" stays itself.
        mapped.replace(QStringLiteral("%%"), QStringLiteral("%"));
        // Each argument is quoted as a shell word to match the shell-word split that
        // ExternalProgramArguments applies later.
        out.append(QuoteShellWord(mapped));
    }
    return out.join(QLatin1Char(' '));
}

std::optional<DesktopApplication> ParseDesktopEntry(const QString &text, const QString &locale)
{
    // inGroup changes at every header, so keys from other groups such as desktop actions are
    // ignored. seenGroup remembers that the main group appeared at all.
    bool inGroup = false, seenGroup = false;
    QHash<QString, QString> keys;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with no "=", or starting with "=", is skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first occurrence of a key wins.
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    if (!seenGroup || keys.value(QStringLiteral("Type")) != QLatin1String("Application")
        || isTrue(keys.value(QStringLiteral("Hidden"))) || isTrue(keys.value(QStringLiteral("NoDisplay"))))
        return std::nullopt;
    QString name;
    if (!locale.isEmpty()) {
        // Locale "de_DE" tries Name[de_DE], then Name[de], then the plain Name below.
        const QString lang = locale.section(QLatin1Char('_'), 0, 0);
        name = keys.value(QStringLiteral("Name[%1]").arg(locale), keys.value(QStringLiteral("Name[%1]").arg(lang)));
    }
    if (name.isEmpty())
        name = keys.value(QStringLiteral("Name"));
    const QString exec = keys.value(QStringLiteral("Exec"));
    if (name.isEmpty() || exec.isEmpty())
        return std::nullopt;
    // The file field is left empty here; DesktopApplications fills it in.
    return DesktopApplication{unescapeValue(name), ExecToCommandLine(exec), QString(),
                              unescapeValue(keys.value(QStringLiteral("Icon")))};
}

QStringList ApplicationFolders()
{
    QStringList folders;
    // Qt lists the writable data folder first, so XDG_DATA_HOME comes before the XDG_DATA_DIRS
    // entries.
    for (const QString &d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(d).filePath(QStringLiteral("applications")));
    folders.removeDuplicates();
    return folders;
}

QList<DesktopApplication> DesktopApplications()
{
    QList<DesktopApplication> apps;
    QSet<QString> ids;
    const QString locale = QLocale().name();
    for (const QString &folder : ApplicationFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The file id: the path below the folder with "/" turned into "-".
            const QString id = QDir(folder).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (ids.contains(id))
                continue;
            // The id is recorded before the file is read, so an unreadable or hidden entry in an
            // earlier folder still hides a later one with the same id.
            ids.insert(id);
            const auto text = ReadWholeFile(path);
            if (!text)
                continue;
            if (auto app = ParseDesktopEntry(*text, locale)) {
                app->file = path;
                apps.append(*app);
            }
        }
    }
    // std::sort is not stable, so applications with equal names keep no defined order.
    std::sort(apps.begin(), apps.end(), [](const DesktopApplication &a, const DesktopApplication &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return apps;
}
