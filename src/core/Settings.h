#pragma once
#include <QString>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

// The per-user settings store: text values by application name, section and key, kept in INI
// files under $XDG_CONFIG_HOME/Scrivolant/, one per application name (lower-cased). Writes are
// atomic and merged under a lock, so two processes writing at once lose nothing.

// How a key names its application: T the program's title, E the running executable's base
// name, F the fixed name. With the executable "scrivolant" all three are one store.
enum class AppName { T, E, F };

QString AppNameText(AppName by);
QString SettingsFilePath(AppName by);
QString GetSetting(AppName by, const QString &section, const QString &key, const QString &defaultValue = QString());
// False, with the reason, when the store could not be written; it then stays as it was.
bool SaveSetting(AppName by, const QString &section, const QString &key, const QString &value, QString *error = nullptr);
// Writes several keys of one section in one atomic update of the store.
bool SaveSettings(AppName by, const QString &section, const QList<std::pair<QString, QString>> &values,
                  QString *error = nullptr);
// Called once per run, with the store's path and the reason, when a write of the store fails
// for the first time: most writes happen in passing (recent files, folders), and the user should
// hear about a store that cannot be written without being asked at every one of them.
void SetSettingsFailureHandler(std::function<void(const QString &path, const QString &why)> handler);
// Overrides the executable name used for E (tests; "" restores the real one).
void SetExecutableNameForSettings(const QString &name);

// The stored forms and their readings. Strict forms give an empty optional for text they cannot
// convert; lenient forms never fail.
namespace SettingForm {
// Leading number of the text (optional blanks, sign, digits, fraction), 0 if none.
double LenientNumber(const QString &text);
// The lenient number as an integer (rounded half to even, clamped to 32 bits).
qint32 LenientInt(const QString &text);
// Whole text is a number in the 32-bit range (a fraction is rounded half to even).
std::optional<qint32> StrictInt(const QString &text);
// A decimal number plainly written ("4.5") or in the locale's form without group separators
// ("4,5" under German rules); a whole number with group separators ("15,000", "4.695") as
// earlier versions wrote it is read as that whole number under every locale.
std::optional<float> StrictDecimal(const QString &text);
// "True", "False" (any case) or a number: 0 false, anything else true.
std::optional<bool> StrictBool(const QString &text);
// A colour stored as a signed 32-bit number (system colours are negative).
qint32 Colour(const QString &text);
// How a Boolean is written.
inline QString BoolText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
// How a decimal is written: plainly, without group separators, the same under every locale.
QString DecimalText(double v);
}
