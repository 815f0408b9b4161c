#include "Settings.h"

#include "FileHelpers.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

namespace {
QString g_exeOverride;

QString configRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Scrivolant");
}

IniFile readStore(const QString &path)
{
    return IniFile::Parse(ReadWholeFileBytes(path).value_or(QByteArray()));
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
    return readStore(SettingsFilePath(by)).Value(section, key).value_or(defaultValue);
}

bool SaveSetting(AppName by, const QString &section, const QString &key, const QString &value, QString *error)
{
    return SaveSettings(by, section, {{key, value}}, error);
}

namespace {
std::function<void(const QString &, const QString &)> g_failureHandler;
bool g_failureReported = false;

bool reportFailure(const QString &path, const QString &why, QString *error)
{
    qWarning("Settings not saved to %s: %s", qPrintable(path), qPrintable(why));
    if (error)
        *error = why;
    if (g_failureHandler && !g_failureReported) {
        g_failureReported = true;
        g_failureHandler(path, why);
    }
    return false;
}
} // namespace

void SetSettingsFailureHandler(std::function<void(const QString &, const QString &)> handler)
{
    g_failureHandler = std::move(handler);
    g_failureReported = false;
}

bool SaveSettings(AppName by, const QString &section, const QList<std::pair<QString, QString>> &values, QString *error)
{
    const QString path = SettingsFilePath(by);
    QDir().mkpath(configRoot());
    // The lock QSettings takes too: two running copies write one after the other, each merging
    // its keys into what the other wrote.
    QLockFile lock(path + QStringLiteral(".lock"));
    // A lock that cannot even be created (a full disk) leaves the write to say why it fails.
    if (!lock.tryLock(10000) && lock.error() == QLockFile::LockFailedError)
        return reportFailure(path, QCoreApplication::translate("Settings", "The settings file is locked by another program."),
                             error);
    // A store that is there but cannot be read is never replaced by one holding only these keys.
    QString why;
    const auto bytes = ReadWholeFileBytes(path, &why);
    if (!bytes && QFileInfo::exists(path))
        return reportFailure(path, why, error);
    IniFile ini = IniFile::Parse(bytes.value_or(QByteArray()));
    for (const auto &[key, value] : values)
        ini.SetValue(section, key, value);
    // Written whole or not at all: a failed write (a full disk) leaves the old file as it was.
    if (!WriteFileAtomic(path, ini.ToBytes(), &why))
        return reportFailure(path, why, error);
    return true;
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

namespace {
// A whole number written with group separators ("15,000", "4.695", "1 234"), as earlier versions
// wrote decimals under English or German rules: the separator is never a decimal point.
bool isGroupedWholeNumber(const QString &t)
{
    static const QRegularExpression grouped(
        QStringLiteral("^[+-]?\\d{1,3}([.,' \\x{00A0}\\x{202F}\\x{2019}])\\d{3}(\\1\\d{3})*$"));
    return grouped.match(t).hasMatch();
}

// The plain form ("15000", "4.5") first, then the locale's own without group separators.
std::optional<double> readDecimal(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (isGroupedWholeNumber(t)) {
        QString digits = t;
        digits.remove(QRegularExpression(QStringLiteral("[^-+0-9]")));
        const double d = digits.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double d = c.toDouble(t, &ok);
    if (!ok) {
        QLocale local;
        local.setNumberOptions(QLocale::RejectGroupSeparator);
        d = local.toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}
}

std::optional<qint32> StrictInt(const QString &text)
{
    const auto d = readDecimal(text);
    if (!d)
        return std::nullopt;
    bool inRange = false;
    const qint32 v = roundToInt32(*d, &inRange);
    if (!inRange)
        return std::nullopt;
    return v;
}

std::optional<float> StrictDecimal(const QString &text)
{
    const auto d = readDecimal(text);
    if (!d)
        return std::nullopt;
    return static_cast<float>(*d);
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
    // The plain form, the same under every locale, so a store read under another one keeps its
    // numbers. A fraction of exactly three digits gets a fourth, so it never reads as grouped.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = c.toString(v, 'g', 9);
    if (isGroupedWholeNumber(text))
        text += QLatin1Char('0');
    return text;
}

}
