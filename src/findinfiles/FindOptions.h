#pragma once
#include <QString>
#include <QStringList>

// What one search in files looks for and where.
struct FindInFilesOptions {
    QString folder;
    QString pattern;
    QString filePatterns;      // "*.c;*.h;!*.min.js": empty or "*" is every file
    bool regex = false;        // the same PCRE2 dialect as Find
    bool matchCase = false;
    bool wholeWord = false;
    bool subfolders = true;
    bool hidden = false;
    bool skipBinary = true;
    bool gitignore = true;
    bool openDocumentsOnly = false; // the second scope: only the open documents
};

// The patterns of the box, split at ";" (and ","), blanks trimmed; "!" marks an exclusion.
QStringList SplitFilePatterns(const QString &patterns);
// True when a file name passes the patterns: it matches an inclusion (or there is none) and no
// exclusion. Patterns use "*" and "?" and apply to the name only.
bool FileNameMatches(const QString &fileName, const QStringList &patterns);

// The arguments of one `rg --json` run for these options (a list: no shell sees them).
QStringList RipgrepArguments(const FindInFilesOptions &o);

// The regular expression that finds the same text in a document (a literal pattern escaped).
QString DocumentPattern(const FindInFilesOptions &o);

// Options of a macro call: letters R (regular expression), C (match case), W (whole word),
// H (hidden files), B (search binary files too), G (ignore .gitignore), N (no subfolders),
// O (open documents only), in any order and case; anything else is ignored.
FindInFilesOptions OptionsFromLetters(const QString &folder, const QString &pattern, const QString &filePatterns,
                                      const QString &letters);

// The last ten entries of a history kept in the settings store, most recent first.
QStringList History(const QString &key);
void AddToHistory(const QString &key, const QString &entry);
