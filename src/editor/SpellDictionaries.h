#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A Hunspell dictionary: its name ("en_US") and its two files.
struct SpellDictionary {
    QString name;
    QString aff;
    QString dic;
};

// Where dictionaries are looked for, first wins: the folders of $DICPATH, then hunspell/ and
// myspell/ under the user's and the system's data folders, then the classic system folders.
QStringList SpellDictionaryFolders();
// The dictionaries in those folders (a .dic beside an .aff of the same name), sorted by name;
// a name found twice keeps the first folder's.
QList<SpellDictionary> FindSpellDictionaries(const QStringList &folders);
// The dictionary a new document starts with: the interface language's (named as in its
// .svl file, "English", "Deutsch"), in the user's region when the locale has the same language,
// else the locale's, else the first. Empty when `names` is.
QString DefaultSpellDictionary(const QStringList &names, const QString &interfaceLanguage, const QString &localeName);
// "Deutsch (Deutschland)" for "de_DE", in the dictionary's own language.
QString SpellDictionaryTitle(const QString &name);
