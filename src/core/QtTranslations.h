#pragma once
#include <QString>

// Qt's own dialogs (file dialogs, message box buttons) speak the interface language too.

// The language code ("de", "en" ...) of an interface language named as its string file is
// ("Deutsch", "English", "Français"): by the language's own name or its English name; "" when
// no language has that name.
QString QtLanguageCode(const QString &interfaceLanguage);
// Loads Qt's translation for that language from the system's Qt translations and installs it
// in the application (replacing one installed before). False when there is none.
bool InstallQtTranslations(const QString &interfaceLanguage);
