/*
 * Maps an interface language name to a Qt language code and installs Qt's own translation for it,
 * keeping at most one translator of its own installed.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

QString QtLanguageCode(const QString &interfaceLanguage)
{
    const QString name = interfaceLanguage.trimmed();
    if (name.isEmpty())
        return {};
    // The first language whose native or English name matches, ignoring case, wins; example:
    // "deutsch" matches German's "Deutsch" and gives "de".
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        const QLocale locale(language);
        if (locale.language() != language)
            continue; // a language Qt names but has no locale data for
        if (name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0
            || name.compare(QLocale::languageToString(language), Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(language);
    }
    return {};
}

bool InstallQtTranslations(const QString &interfaceLanguage)
{
    static QPointer<QTranslator> installed;
    const QString code = QtLanguageCode(interfaceLanguage);
    if (code.isEmpty() || !QCoreApplication::instance())
        return false;
    // Parented to the application, so it is deleted along with it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // The old translator is removed only after the new one has loaded, so a failed load leaves the
    // old one in place.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
