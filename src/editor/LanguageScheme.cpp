/*
 * Loads language definition files into a process-wide registry of shared, immutable schemes keyed
 * by name. RegisterLanguageFile parses one file's highlighting, attributes and optional folding
 * sections into a LanguageScheme and registers it. RegisterLanguages does the same for the
 * Proglanguages folder's files in name order and stops at the first failure. Lists are stored as
 * their children's contents joined by newlines, which entries() splits again.
 */
#include "LanguageScheme.h"

#include "AppFolder.h"
#include "ResStrings.h"
#include "XmlElement.h"

#include <QDir>

namespace {
QHash<QString, SchemePtr> &registry()
{
    // A function-local static created on first use, shared by every EditControlGlobals scheme
    // call.
    static QHash<QString, SchemePtr> r;
    return r;
}

// Joins the children's contents; empty optional when the list element is missing.
std::optional<QString> readList(const XmlElement &parent, const char *tag, bool *hasEntries)
{
    const XmlElement list = parent.FindChild(QString::fromLatin1(tag));
    if (list.isNull()) return std::nullopt;
    QStringList parts;
    for (const XmlElement &e : list.Children())
        parts << e.Content();
    *hasEntries = !parts.isEmpty();
    // A list element with no children yields an empty string and *hasEntries false, so callers can
    // keep the field as it was.
    return parts.join(QLatin1Char('\n'));
}

// The optional folding rules; a definition without them does not fold.
void readFolding(const XmlElement &folding, LanguageScheme &s)
{
    if (folding.isNull())
        return;
    const QString by = folding.FindChild(QStringLiteral("foldby")).Content().trimmed().toLower();
    // Any foldby text other than "indentation" or "tags" selects marker folding.
    s.FoldBy = by == QLatin1String("indentation") ? LanguageScheme::FoldIndentation
               : by == QLatin1String("tags")      ? LanguageScheme::FoldTags
                                                  : LanguageScheme::FoldMarkers;
    const struct { const char *tag; QString *target; } lists[] = {
        {"foldstartlist", &s.FoldStarts}, {"foldendlist", &s.FoldEnds},
        {"foldmiddlelist", &s.FoldMiddles}, {"foldskiplist", &s.FoldSkips},
    };
    for (const auto &l : lists) {
        bool has = false;
        // A missing or empty list leaves the field as it was.
        if (const auto list = readList(folding, l.tag, &has); list && has)
            *l.target = *list;
    }
    const QString comments = folding.FindChild(QStringLiteral("foldcomments")).Content().trimmed().toLower();
    // Only "yes" or "true", ignoring case and surrounding blanks, turn on comment folding.
    s.FoldComments = comments == QLatin1String("yes") || comments == QLatin1String("true");
}
}

QStringList LanguageScheme::entries(const QString &list)
{
    // An empty text gives no entries rather than the single empty entry split would return.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char('\n'));
}

void EditControlGlobals::RegisterScheme(const QString &name, const LanguageScheme &scheme)
{
    // Registering a name again replaces its entry; holders of the earlier SchemePtr keep the old
    // scheme.
    registry().insert(name, std::make_shared<const LanguageScheme>(scheme));
}

SchemePtr EditControlGlobals::SchemeByName(const QString &name) { return registry().value(name); }

QStringList EditControlGlobals::SchemeNames()
{
    QStringList names = registry().keys();
    // Sorted, because QHash returns its keys in no fixed order.
    names.sort();
    return names;
}

void EditControlGlobals::Clear() { registry().clear(); }

bool RegisterLanguageFile(const QString &path)
{
    XmlElement root;
    if (!root.LoadFile(path)) return false;
    const XmlElement hl = root.FindChild("highlighting");
    const XmlElement attrs = root.FindChild("attributes");
    if (hl.isNull() || attrs.isNull()) return false;
    const XmlElement scope = hl.FindChild("scopelist");
    const XmlElement comments = hl.FindChild("comments");
    const XmlElement multi = comments.FindChild("multiline");
    // A file missing any of these sections is rejected before anything is registered.
    if (scope.isNull() || comments.isNull() || multi.isNull()) return false;

    LanguageScheme s;
    struct Item { const XmlElement *parent; const char *tag; QString *target; };
    const Item items[] = {
        {&hl, "keywordlist", &s.KeywordList},
        {&scope, "scopeinlist", &s.ScopeOpeners},
        {&scope, "scopeoutlist", &s.ScopeClosers},
        {&hl, "operatorlist", &s.OperatorList},
        {&comments, "singleline", &s.LineCommentMarkers},
        {&multi, "multilinein", &s.BlockCommentStarts},
        {&multi, "multilineout", &s.BlockCommentEnds},
        {&hl, "tagelementnamelist", &s.TagElementNameList},
        {&hl, "tagattributenamelist", &s.TagAttributeNameList},
        {&hl, "tagentitylist", &s.TagEntityList},
        {&attrs, "stringdelimlist", &s.StringDelimiters},
    };
    for (const Item &it : items) {
        bool has = false;
        const auto list = readList(*it.parent, it.tag, &has);
        // A missing list element rejects the whole file; a present but empty one leaves the field
        // as constructed.
        if (!list) return false;
        if (has) *it.target = *list;
    }
    const XmlElement esc = attrs.FindChild("escapechar");
    const XmlElement term = attrs.FindChild("terminatorchar");
    const XmlElement cs = attrs.FindChild("casesensitive");
    const XmlElement style = attrs.FindChild("style");
    if (esc.isNull() || term.isNull() || cs.isNull() || style.isNull()) return false;
    s.EscapeCharacter = esc.Content();
    s.StatementTerminator = term.Content();
    // Case sensitivity is on only for the exact text "casesensitive"; "SGML" selects the markup
    // style and any other text selects Ordinary.
    s.IsCaseSensitive = cs.Content() == QLatin1String("casesensitive");
    s.SchemeStyle = style.Content() == QLatin1String("SGML") ? LanguageScheme::Sgml : LanguageScheme::Ordinary;
    readFolding(hl.FindChild(QStringLiteral("folding")), s);
    // Registered under the root's name attribute, replacing any scheme already registered under
    // that name.
    EditControlGlobals::RegisterScheme(root.AttributeValue("name"), s);
    return true;
}

QStringList LanguageFiles()
{
    const QString folder = AppFolder(QStringLiteral("Proglanguages"));
    QDir dir(folder);
    QStringList files;
    // Hidden files are included, and the list is sorted by name, which fixes the order of
    // registration.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files << dir.filePath(name);
    return files;
}

int RegisterLanguages()
{
    int n = 0;
    for (const QString &file : LanguageFiles()) {
        // Stops at the first file that fails, so the count covers only the files before it in name
        // order; later files are not tried.
        if (!RegisterLanguageFile(file)) break;
        ++n;
    }
    return n;
}

QStringList LoadLanguageMenu()
{
    // The first entry is a resource string, followed by each file's name attribute; whether a file
    // loads is not checked here.
    QStringList names{ResString(831)};
    for (const QString &file : LanguageFiles()) {
        XmlElement root;
        root.LoadFile(file);
        names << root.AttributeValue("name");
    }
    return names;
}
