/*
 * Looks up reference entries in a language definition's XML and renders one as a small HTML page.
 * InbuiltHelp finds the entry, writes the page to PagePath and shows it.
 */
#include "ReferenceHelp.h"

#include "AppFolder.h"
#include "XmlElement.h"

namespace ReferenceHelp {

std::optional<Entry> Find(const QString &definitionPath, const QString &word)
{
    if (word.isEmpty())
        return std::nullopt;
    XmlElement root;
    // A file that fails to load yields no entry, the same as a word that is not found.
    if (!root.LoadFile(definitionPath))
        return std::nullopt;
    const XmlElement help = root.FindChild(QStringLiteral("help"));
    // Children are scanned in order and the first match wins.
    for (const XmlElement &e : help.Children()) {
        if (e.AttributeValue(QStringLiteral("lookup")) != word)
            continue;
        return Entry{e.ChildContent(QStringLiteral("title")), e.ChildContent(QStringLiteral("explanation")),
                     e.ChildContent(QStringLiteral("syntax")), e.ChildContent(QStringLiteral("see"))};
    }
    return std::nullopt;
}

std::optional<QString> DefinitionPath(const QString &language)
{
    // Rejecting a leading dot and any slash or backslash keeps the name to one file directly
    // inside Proglanguages; for example, "../x" gives nullopt.
    if (language.isEmpty() || language.startsWith(QLatin1Char('.')) || language.contains(QLatin1Char('/'))
        || language.contains(QLatin1Char('\\')))
        return std::nullopt;
    return AppFolder(QStringLiteral("Proglanguages")) + language + QStringLiteral(".xml");
}

QString Page(const Entry &entry, const QString &seeAlso)
{
    // The entry's fields and the label are concatenated into the markup unescaped, so their HTML
    // is used as written.
    return QStringLiteral("<html><head><style>h1 {font-family: Arial, Helvetica, sans-serif;font-size:16pt}")
        + QStringLiteral(" .syntax { background: #DCDCDC; border: 1px solid Gray; padding: 5px 5px 5px 5px; "
                         "font-family: Arial, Helvetica, sans-serif; font-size: x-small;}")
        + QStringLiteral("</style></head><body style=\"font-family: Arial,Helvetica,sans-serif;font-size: 11pt\"><h1>")
        + entry.title + QStringLiteral("</h1>") + entry.explanation
        + QStringLiteral("<p class=\"syntax\">") + entry.syntax
        + QStringLiteral("</p><p style=\"font-size:10pt\"><i>") + seeAlso + QStringLiteral("</i> ") + entry.see
        + QStringLiteral("</p>");
}

QString PagePath()
{
    return AppFolderRoot() + QStringLiteral("temphelp.htm");
}

} // namespace ReferenceHelp
