#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace {
QString g_exeOverride;

QString configRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Scrivolant");
}

QString storedText(const QVariant &v)
{
    // An INI value with an unquoted comma reads back as a list: give the text as written.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

qint32 roundToInt32(double d, bool *ok)
{
    if (!std::isfinite(d) || d > 2147483647.5 || d < -2147483648.5) {
        if (ok) *ok = false;
        return d < 0 ? INT32_MIN : INT32_MAX;
    }
    if (ok) *ok = true;
    return static_cast<qint32>(std::nearbyint(d)); // default rounding mode: half to even
}
}

QString AppNameText(AppName by)
{
    switch (by) {
    case AppName::E: {
        if (!g_exeOverride.isEmpty())
            return g_exeOverride;
        const QString exe = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                                         : QString();
        return exe.isEmpty() ? QStringLiteral("Scrivolant") : exe;
    }
    case AppName::T:
    case AppName::F:
    default:
        return QStringLiteral("Scrivolant");
    }
}

void SetExecutableNameForSettings(const QString &name) { g_exeOverride = name; }

QString SettingsFilePath(AppName by)
{
    return configRoot() + QLatin1Char('/') + AppNameText(by).toLower() + QStringLiteral(".ini");
}

QString GetSetting(AppName by, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s(SettingsFilePath(by), QSettings::IniFormat);
    s.beginGroup(section);
    const QVariant v = s.value(key);
    return v.isValid() ? storedText(v) : defaultValue;
}

void SaveSetting(AppName by, const QString &section, const QString &key, const QString &value)
{
    SaveSettings(by, section, {{key, value}});
}

void SaveSettings(AppName by, const QString &section, const QList<std::pair<QString, QString>> &values)
{
    QDir().mkpath(configRoot());
    QSettings s(SettingsFilePath(by), QSettings::IniFormat);
    s.beginGroup(section);
    for (const auto &[key, value] : values)
        s.setValue(key, value);
    s.endGroup();
    s.sync(); // QSettings merges with the file on disk under a lock and replaces it atomically
}

namespace SettingForm {

double LenientNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
    }
    if (i == digitsStart || (i == digitsStart + 1 && text[digitsStart] == QLatin1Char('.')))
        return 0;
    return text.mid(start, i - start).toDouble();
}

qint32 LenientInt(const QString &text)
{
    return roundToInt32(LenientNumber(text), nullptr);
}

std::optional<qint32> StrictInt(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        const double l = QLocale().toDouble(t, &ok);
        if (!ok)
            return std::nullopt;
        return StrictInt(QString::number(l, 'g', 17));
    }
    bool inRange = false;
    const qint32 v = roundToInt32(d, &inRange);
    if (!inRange)
        return std::nullopt;
    return v;
}

std::optional<float> StrictDecimal(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return static_cast<float>(d);
}

std::optional<bool> StrictBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return d != 0.0;
}

qint32 Colour(const QString &text)
{
    const double d = LenientNumber(text);
    // Colours outside the signed range (0x80000005 written unsigned) wrap like a 32-bit value.
    if (d >= 2147483648.0 && d <= 4294967295.0)
        return static_cast<qint32>(static_cast<quint32>(d));
    return LenientInt(text);
}

QString DecimalText(double v)
{
    return QLocale().toString(v, 'g', 9);
}

}
