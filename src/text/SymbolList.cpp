/*
 * Builds the symbol list from ctags. CtagsLanguage maps an editor language to a ctags language,
 * CtagsArguments builds the command line for one file, and ParseCtagsJson turns the JSON output
 * into entries sorted by line, keeping the kinds IsListedKind accepts. Filtered picks entry
 * indexes by words and can order them by name. SameApartFromLines compares two lists while
 * ignoring line numbers.
 */
#include "SymbolList.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace {
bool isHeading(const QString &kind)
{
    // Section and heading kinds: they are always listed and are qualified with " / " instead of
    // "::".
    static const QSet<QString> headings = {
        QStringLiteral("chapter"), QStringLiteral("section"), QStringLiteral("subsection"),
        QStringLiteral("subsubsection"), QStringLiteral("l4subsection"), QStringLiteral("l5subsection"),
        QStringLiteral("heading1"), QStringLiteral("heading2"), QStringLiteral("heading3"),
        QStringLiteral("heading4"), QStringLiteral("heading5"), QStringLiteral("heading6")};
    return headings.contains(kind);
}
} // namespace

QString SymbolEntry::qualifiedName() const
{
    // Scope "Intro" with the section "Setup" gives "Intro / Setup"; scope "ns" with the function
    // "f" gives "ns::f". A language missing from the CtagsLanguage table gives an empty string.
    if (scope.isEmpty())
        return name;
    if (isHeading(kind))
        return scope + QStringLiteral(" / ") + name;
    return scope + QStringLiteral("::") + name;
}

QString SymbolList::CtagsLanguage(const QString &language)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("C"), QStringLiteral("C")},
        {QStringLiteral("C++"), QStringLiteral("C++")},
        {QStringLiteral("C#"), QStringLiteral("C#")},
        {QStringLiteral("CSS"), QStringLiteral("CSS")},
        {QStringLiteral("Go"), QStringLiteral("Go")},
        {QStringLiteral("HTML"), QStringLiteral("HTML")},
        {QStringLiteral("INI"), QStringLiteral("Iniconf")},
        {QStringLiteral("Java"), QStringLiteral("Java")},
        {QStringLiteral("JavaScript"), QStringLiteral("JavaScript")},
        {QStringLiteral("Makefile"), QStringLiteral("Make")},
        {QStringLiteral("Markdown"), QStringLiteral("Markdown")},
        {QStringLiteral("PHP"), QStringLiteral("PHP")},
        {QStringLiteral("Pascal"), QStringLiteral("Pascal")},
        {QStringLiteral("Perl"), QStringLiteral("Perl")},
        {QStringLiteral("Python"), QStringLiteral("Python")},
        {QStringLiteral("Ruby"), QStringLiteral("Ruby")},
        {QStringLiteral("Rust"), QStringLiteral("Rust")},
        {QStringLiteral("SQL"), QStringLiteral("SQL")},
        {QStringLiteral("Shell"), QStringLiteral("Sh")},
        {QStringLiteral("TypeScript"), QStringLiteral("TypeScript")},
        {QStringLiteral("VBScript"), QStringLiteral("Basic")},
        {QStringLiteral("Visual Basic"), QStringLiteral("Basic")},
    };
    return names.value(language);
}

// Each argument is its own list entry, so the file name needs no quoting. --options=NONE keeps
// ctags option files from changing the output.
QStringList SymbolList::CtagsArguments(const QString &ctagsLanguage, const QString &file)
{
    // Only the fields the list shows (name, line, long kind, scope): the search pattern, the
    // file name and the signature made ctags' output three times as long, and reading it cost
    // more than ctags itself.
    QStringList args = {QStringLiteral("--options=NONE"), QStringLiteral("--quiet=yes"),
                        QStringLiteral("--output-format=json"), QStringLiteral("--fields=NnKs"),
                        QStringLiteral("--sort=no"), QStringLiteral("--language-force=") + ctagsLanguage};
    // In the C family the members, variables, macros and enumerators the list leaves out are
    // most of the tags; ctags need not write them at all.
    static const QHash<QString, QString> kinds = {{QStringLiteral("C"), QStringLiteral("fgsu")},
                                                  {QStringLiteral("C++"), QStringLiteral("cfgnsu")}};
    // Only C and C++ get a kinds option; for other languages ctags writes every kind and
    // IsListedKind filters them.
    if (const QString k = kinds.value(ctagsLanguage); !k.isEmpty())
        args << QStringLiteral("--kinds-%1=%2").arg(ctagsLanguage, k);
    // "-f -" writes the tags to standard output; the file name comes last.
    return args << QStringLiteral("-f") << QStringLiteral("-") << file;
}

bool SymbolList::IsListedKind(const QString &ctagsLanguage, const QString &kind)
{
    static const QSet<QString> listed = {
        QStringLiteral("function"), QStringLiteral("method"), QStringLiteral("procedure"),
        QStringLiteral("subroutine"), QStringLiteral("func"), QStringLiteral("singletonMethod"),
        QStringLiteral("generator"), QStringLiteral("class"), QStringLiteral("struct"),
        QStringLiteral("union"), QStringLiteral("enum"), QStringLiteral("interface"),
        QStringLiteral("namespace"), QStringLiteral("module"), QStringLiteral("package"),
        QStringLiteral("trait"), QStringLiteral("implementation"), QStringLiteral("record"),
        QStringLiteral("target"), QStringLiteral("table"), QStringLiteral("view"),
        QStringLiteral("trigger"), QStringLiteral("selector"), QStringLiteral("id")};
    // "id" and "class" are also in the set, so the HTML test must come before the set lookup;
    // "member" is not in the set and is listed only for Python.
    if (isHeading(kind))
        return true;
    // In Python a member is a method; in the C family it is a data field.
    if (kind == QLatin1String("member"))
        return ctagsLanguage == QLatin1String("Python");
    // HTML ids and CSS class selectors would drown the headings and rules.
    if (kind == QLatin1String("id") || kind == QLatin1String("class"))
        return ctagsLanguage != QLatin1String("HTML");
    return listed.contains(kind);
}

QList<SymbolEntry> SymbolList::ParseCtagsJson(const QByteArray &output, const QString &ctagsLanguage)
{
    QList<SymbolEntry> entries;
    qsizetype from = 0;
    // One JSON object per line; when the last line lacks a line feed, end falls back to the
    // output's size.
    while (from < output.size()) {
        qsizetype end = output.indexOf('\n', from);
        if (end < 0)
            end = output.size();
        const QByteArray line = output.mid(from, end - from);
        from = end + 1;
        // Lines that do not start an object are skipped. So are objects that fail to parse, which
        // yield an empty object, and objects whose _type is not "tag".
        if (line.isEmpty() || line.front() != '{')
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QLatin1String("_type")).toString() != QLatin1String("tag"))
            continue;
        SymbolEntry e;
        e.kind = o.value(QLatin1String("kind")).toString();
        e.line = o.value(QLatin1String("line")).toInt();
        e.name = o.value(QLatin1String("name")).toString();
        if (e.line <= 0 || e.name.isEmpty() || !IsListedKind(ctagsLanguage, e.kind))
            continue;
        // Names of anonymous blocks carry a generated "__anon…" name: they are no place to go to.
        if (e.name.startsWith(QLatin1String("__anon")))
            continue;
        e.scope = o.value(QLatin1String("scope")).toString();
        // An anonymous scope drops the scope, not the entry, so the symbol is listed under its
        // bare name.
        if (e.scope.contains(QLatin1String("__anon")))
            e.scope.clear();
        entries << e;
    }
    // The sort is stable because --sort=no keeps ctags' own order, and entries on the same line
    // stay in that order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SymbolEntry &a, const SymbolEntry &b) { return a.line < b.line; });
    return entries;
}

QList<int> SymbolList::Filtered(const QList<SymbolEntry> &entries, const QString &filter, bool sortedByName)
{
    // With no words, every index passes, since all_of over nothing is true, and no qualified name
    // is built.
    const QStringList words = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> shown;
    shown.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QString name = words.isEmpty() ? QString() : entries[i].qualifiedName();
        // Each word must occur in the qualified name, ignoring case and order: "f ns" shows
        // "ns::f".
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString &w) { return name.contains(w, Qt::CaseInsensitive); }))
            shown << i;
    }
    // Indexes start in the order of `entries`. By name they are ordered ignoring case, with the
    // line deciding ties, so two entries named "f" keep their line order.
    if (sortedByName)
        std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
            const int c = entries[a].name.compare(entries[b].name, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : entries[a].line < entries[b].line;
        });
    return shown;
}

bool SymbolList::SameApartFromLines(const QList<SymbolEntry> &a, const QList<SymbolEntry> &b)
{
    // Passing both ranges makes lists of different lengths unequal. Lines are not compared, so a
    // list whose entries only moved down after an edit above them compares equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SymbolEntry &x, const SymbolEntry &y) {
        return x.name == y.name && x.kind == y.kind && x.scope == y.scope;
    });
}
