/*
 * Finds Hunspell dictionaries on disk, picks one for new documents and turns a dictionary name
 * into a readable title. SpellDictionaryFolders builds an ordered search list from $DICPATH and
 * the standard data folders. FindSpellDictionaries turns those folders into name-sorted entries of
 * paired .aff and .dic files. DefaultSpellDictionary ranks the found names against the interface
 * language and the system locale. The functions keep no state of their own.
 */
#include "SpellDictionaries.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

QStringList SpellDictionaryFolders()
{
    // DICPATH is split at colons with empty entries dropped, so "a::b" gives the folders "a" and
    // "b".
    QStringList folders = qEnvironmentVariable("DICPATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &d : data)
        folders << d + QStringLiteral("/hunspell") << d + QStringLiteral("/myspell") << d + QStringLiteral("/myspell/dicts");
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell")
            << QStringLiteral("/usr/share/myspell/dicts") << QStringLiteral("/usr/local/share/hunspell");
    // removeDuplicates keeps the first occurrence, so the search order is preserved.
    folders.removeDuplicates();
    return folders;
}

QList<SpellDictionary> FindSpellDictionaries(const QStringList &folders)
{
    QList<SpellDictionary> found;
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable);
        for (const QFileInfo &dic : files) {
            const QString aff = dic.absolutePath() + QLatin1Char('/') + dic.completeBaseName() + QStringLiteral(".aff");
            // Hyphenation patterns share the extension but have no affix file.
            if (!QFileInfo(aff).isReadable() || names.contains(dic.completeBaseName()))
                continue;
            names.insert(dic.completeBaseName());
            found.append({dic.completeBaseName(), aff, dic.absoluteFilePath()});
        }
    }
    // Sorting happens after the duplicates are removed, so the folder order decides which files a
    // name gets, and the name alone decides its position.
    std::sort(found.begin(), found.end(), [](const SpellDictionary &a, const SpellDictionary &b) { return a.name < b.name; });
    return found;
}

namespace {
QString languageCode(const QString &name)
{
    // "en_US" gives "en", "pt-BR" gives "pt" and "de_DE.UTF-8" gives "de".
    return name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

// The code of an interface language named in its own language or in English.
QString interfaceCode(const QString &interfaceLanguage)
{
    if (interfaceLanguage.isEmpty())
        return QString();
    // Every locale is scanned in turn and the first one whose native or English language name
    // matches wins; "Deutsch" yields "de".
    const auto all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &l : all) {
        if (l.nativeLanguageName().compare(interfaceLanguage, Qt::CaseInsensitive) == 0
            || QLocale::languageToString(l.language()).compare(interfaceLanguage, Qt::CaseInsensitive) == 0)
            return languageCode(l.name());
    }
    return QString();
}

} // namespace

QString DefaultSpellDictionary(const QStringList &names, const QString &interfaceLanguage, const QString &localeName)
{
    if (names.isEmpty())
        return QString();
    const QString ui = interfaceCode(interfaceLanguage);
    // The codeset is dropped: "de_DE.UTF-8" becomes "de_DE".
    const QString locale = localeName.section(QLatin1Char('.'), 0, 0);
    QStringList wanted;
    if (!ui.isEmpty()) {
        // The locale goes before the interface code when both share a language. Interface
        // "Deutsch" with locale "de_AT" therefore wants "de_AT" first, then "de".
        if (languageCode(locale) == ui)
            wanted << locale;
        wanted << ui;
    }
    // The locale is also wished for on its own. The C and POSIX locales name no language, so they
    // are left out. A wish that repeats an earlier one only repeats the search.
    if (!locale.isEmpty() && locale != QLatin1String("C") && locale != QLatin1String("POSIX"))
        wanted << locale;
    // For each wish in turn: the exact name, the language's home region ("de" -> "de_DE"),
    // then any region of the language.
    for (const QString &w : wanted) {
        const QString code = languageCode(w);
        // "de" gives "de_DE". For a full wish such as "de_AT" the home region is still "de_DE".
        // Where no such name exists, the search goes on to any region of the language.
        const QString home = code + QLatin1Char('_') + code.toUpper();
        // Example: names {de_CH, de_DE, en_US}, interface "Deutsch", locale "en_US". The wishes
        // are [de, en_US]; "de" has no exact match, but "de_DE" does, so de_DE is chosen.
        for (const QString &candidate : {w, home}) {
            for (const QString &n : names)
                if (n.compare(candidate, Qt::CaseInsensitive) == 0)
                    return n;
        }
        for (const QString &n : names)
            if (languageCode(n) == code)
                return n;
    }
    // When no wish matches, the alphabetically first dictionary is used.
    return names.first();
}

QString SpellDictionaryTitle(const QString &name)
{
    const QLocale l(name);
    // A name Qt does not recognise becomes the C locale, or a locale of another language. Either
    // way the raw name is shown.
    if (l.language() == QLocale::C || languageCode(l.name()) != languageCode(name))
        return name;
    // "de_DE" gives "Deutsch (Deutschland)" and a bare "de" gives "Deutsch".
    return name.contains(QLatin1Char('_')) ? QStringLiteral("%1 (%2)").arg(l.nativeLanguageName(), l.nativeTerritoryName())
                                           : l.nativeLanguageName();
}
