#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a document's symbol list: a function, class, method or heading.
struct SymbolEntry {
    QString name;
    QString kind;  // as the tags program names it: "function", "class", "chapter" ...
    QString scope; // the enclosing class, namespace or heading; empty at the top
    int line = 0;  // counted from 1
    bool operator==(const SymbolEntry &) const = default;
    // "Scope::name" (".", for headings " / "), as the list shows it and the filter sees it.
    QString qualifiedName() const;
};

// The symbol list's logic: which tags-program language a document's language is, the program's
// arguments, reading its JSON lines, and the filter and order of the list.
namespace SymbolList {
// The language name Universal Ctags knows for one of ours ("Shell" -> "Sh"); empty when the
// language has no symbols worth listing (plain text, JSON, XML).
QString CtagsLanguage(const QString &language);
// Arguments for ctags reading `file` as `ctagsLanguage`: JSON lines on standard output, the
// user's own ctags options left out so the output is what this reader expects. `file` must be
// an absolute path (ctags takes no "--"), so it can never be read as an option.
QStringList CtagsArguments(const QString &ctagsLanguage, const QString &file);
// The listed entries of ctags' JSON output (one object per line), in source order. Variables,
// fields, parameters and the like are left out; lines that are not tags are skipped.
QList<SymbolEntry> ParseCtagsJson(const QByteArray &output, const QString &ctagsLanguage);
// Whether two lists hold the same entries in the same order, line numbers aside (the text
// above them grew or shrank).
bool SameApartFromLines(const QList<SymbolEntry> &a, const QList<SymbolEntry> &b);
// Whether an entry of that kind belongs in the list.
bool IsListedKind(const QString &ctagsLanguage, const QString &kind);
// The indices of the entries that match `filter` (every blank-separated word occurs in the
// qualified name, ignoring case), in source order or sorted by name (then line).
QList<int> Filtered(const QList<SymbolEntry> &entries, const QString &filter, bool sortedByName);
} // namespace SymbolList
