#pragma once
#include <QString>
#include <optional>

// The reference lookup: entries of the "help" section of a language definition and the small
// page that shows one.
namespace ReferenceHelp {

struct Entry {
    QString title;
    QString explanation;
    QString syntax;
    QString see;
};

// The first entry of the "help" child of the definition's root whose attribute "lookup" equals
// `word` (case-sensitive); its children "title", "explanation", "syntax" and "see" are HTML used
// as they are (a missing child is empty). nullopt when the word is empty, the file is missing or
// not XML, it has no "help" section, or no entry matches.
std::optional<Entry> Find(const QString &definitionPath, const QString &word);

// The language definition of a language name: Proglanguages/<name>.xml; nullopt for an empty
// name or one that could leave the folder.
std::optional<QString> DefinitionPath(const QString &language);

// The page, one line without closing body and html tags; `seeAlso` is the label before the
// see-also text.
QString Page(const Entry &entry, const QString &seeAlso);

// temphelp.htm in the application folder.
QString PagePath();

} // namespace ReferenceHelp
