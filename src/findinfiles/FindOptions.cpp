/*
 * Turns the Find in Files options into what each consumer needs: ripgrep's arguments, the pattern
 * for searching open documents, the file-name filter, and options parsed from a string of letters.
 * It also keeps the last ten entries of each search history in the settings under numbered keys.
 */
#include "FindOptions.h"

#include "Settings.h"

#include <QRegularExpression>

QStringList SplitFilePatterns(const QString &patterns)
{
    QStringList out;
    // Patterns are split at semicolons and commas and trimmed, and "*" and "*.*" are dropped as
    // they filter nothing: "*.cpp; *.h,*" gives "*.cpp" and "*.h".
    for (QString p : patterns.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (!p.isEmpty() && p != QLatin1String("*") && p != QLatin1String("*.*"))
            out.append(p);
    }
    return out;
}

bool FileNameMatches(const QString &fileName, const QStringList &patterns)
{
    // A name matching any exclusion ("!" prefix) is out, whatever the order; otherwise it is in
    // when it matches an inclusion or when there is none. With "*.cpp" and "!main*", a.cpp is in,
    // main.cpp and a.h are out.
    bool anyInclusion = false, included = false;
    for (const QString &p : patterns) {
        const bool exclusion = p.startsWith(QLatin1Char('!'));
        const QString glob = exclusion ? p.mid(1) : p;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(glob));
        const bool hit = re.match(fileName).hasMatch();
        if (exclusion && hit)
            return false;
        if (!exclusion) {
            anyInclusion = true;
            included = included || hit;
        }
    }
    return !anyInclusion || included;
}

QStringList RipgrepArguments(const FindInFilesOptions &o)
{
    // No user configuration file: its options (colours, other output) would change the output.
    QStringList a{QStringLiteral("--json"), QStringLiteral("--no-config")};
    // -P uses ripgrep's PCRE2 engine for regular expressions and -F searches the pattern
    // literally; -s and -i make case count or not.
    a << (o.regex ? QStringLiteral("-P") : QStringLiteral("-F"));
    a << (o.matchCase ? QStringLiteral("-s") : QStringLiteral("-i"));
    if (o.wholeWord)
        a << QStringLiteral("-w");
    if (o.hidden)
        a << QStringLiteral("--hidden");
    else
        a << QStringLiteral("--glob") << QStringLiteral("!.*"); // rg lets a file type bring hidden files back
    if (!o.gitignore)
        a << QStringLiteral("--no-ignore");
    else
        a << QStringLiteral("--no-require-git"); // a .gitignore counts outside repositories too
    // Depth 1 keeps the search to the folder's own entries.
    if (!o.subfolders)
        a << QStringLiteral("--max-depth") << QStringLiteral("1");
    if (!o.skipBinary)
        a << QStringLiteral("--text");
    // File patterns as file types: a --glob would override the hidden and .gitignore rules,
    // a type only narrows what those rules let through.
    bool inclusions = false, exclusions = false;
    for (const QString &p : SplitFilePatterns(o.filePatterns)) {
        const bool exclude = p.startsWith(QLatin1Char('!'));
        // Each pattern joins one of two file types, which are then selected: "*.cpp;!*.min.js"
        // gives --type-add fifin:*.cpp --type-add fifout:*.min.js -t fifin -T fifout.
        a << QStringLiteral("--type-add") << (exclude ? QStringLiteral("fifout:") + p.mid(1) : QStringLiteral("fifin:") + p);
        (exclude ? exclusions : inclusions) = true;
    }
    if (inclusions)
        a << QStringLiteral("-t") << QStringLiteral("fifin");
    if (exclusions)
        a << QStringLiteral("-T") << QStringLiteral("fifout");
    // -e keeps a pattern that starts with "-" a pattern; "--" does the same for the folder.
    a << QStringLiteral("-e") << o.pattern << QStringLiteral("--") << o.folder;
    return a;
}

QString DocumentPattern(const FindInFilesOptions &o)
{
    // Literal patterns are escaped so RegexSearch matches them as plain text, as ripgrep's -F
    // does.
    return o.regex ? o.pattern : QRegularExpression::escape(o.pattern);
}

FindInFilesOptions OptionsFromLetters(const QString &folder, const QString &pattern, const QString &filePatterns,
                                      const QString &letters)
{
    FindInFilesOptions o;
    o.folder = folder;
    o.pattern = pattern;
    o.filePatterns = filePatterns;
    // Letters count in either case; R, C, W, H and O switch an option on, while B, G and N switch
    // a default off: "rn" gives a regular expression searched in the folder alone, skipping
    // binaries and honouring .gitignore.
    const QString l = letters.toUpper();
    o.regex = l.contains(QLatin1Char('R'));
    o.matchCase = l.contains(QLatin1Char('C'));
    o.wholeWord = l.contains(QLatin1Char('W'));
    o.hidden = l.contains(QLatin1Char('H'));
    o.skipBinary = !l.contains(QLatin1Char('B'));
    o.gitignore = !l.contains(QLatin1Char('G'));
    o.subfolders = !l.contains(QLatin1Char('N'));
    o.openDocumentsOnly = l.contains(QLatin1Char('O'));
    return o;
}

namespace {
const QString kSection = QStringLiteral("FindInFiles");
constexpr int kHistory = 10;
}

QStringList History(const QString &key)
{
    QStringList out;
    for (int i = 0; i < kHistory; ++i) {
        // Keys run from key0 to key9; empty slots are skipped, so the list can hold fewer than
        // ten.
        const QString v = GetSetting(AppName::F, kSection, key + QString::number(i));
        if (!v.isEmpty())
            out.append(v);
    }
    return out;
}

void AddToHistory(const QString &key, const QString &entry)
{
    if (entry.isEmpty())
        return;
    QStringList list = History(key);
    // The entry moves to the front and appears only once.
    list.removeAll(entry);
    list.prepend(entry);
    QList<std::pair<QString, QString>> values;
    // All ten slots are written, empty beyond the list, so an entry pushed past the tenth is
    // dropped and no stale one lingers.
    for (int i = 0; i < kHistory; ++i)
        values.append({key + QString::number(i), i < list.size() ? list[i] : QString()});
    SaveSettings(AppName::F, kSection, values);
}
