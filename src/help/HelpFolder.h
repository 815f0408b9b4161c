#pragma once
#include <QString>
#include <optional>

// Where the manual of an interface language lives and how a topic id becomes one of its pages.
namespace HelpFolder {

// The help folder of `language` with a trailing "/": AppFolder("Help") + the language. A name
// that could leave the Help folder (empty, "." or "..", or holding a slash) means "English".
QString ForLanguage(const QString &language);
// The help folder of the interface language of the settings ("Konfig" / "Language").
QString Current();

// The page of a topic id inside `folder`: folder + topic + ".html". Refused (nullopt) when the
// id is empty, holds a slash, a backslash or a control character, begins with "." or is an
// absolute path, or when the page (following symbolic links) lies outside the folder. A page
// that does not exist is returned all the same: the browser shows it as missing.
std::optional<QString> TopicPath(const QString &folder, const QString &topic);

} // namespace HelpFolder
