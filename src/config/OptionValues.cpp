/*
 * Translates between the stored settings, the settings variables in Vars and the plain
 * OptionValues the options dialog edits. ReadOptionValues takes some values from Vars and the rest
 * from the store through GetSetting, fixing up scope mode and tab width on the way.
 * StoreOptionValues puts the values back into Vars and writes each store section with one
 * SaveSettings call, so a value must go in the key list of the write for its section. The helpers
 * in the unnamed namespace read a key with a default and write booleans as "1" or "0".
 */
#include "OptionValues.h"

#include "LoadSettings.h"
#include "Settings.h"

namespace {
// Wraps GetSetting for the char literals this file uses for sections, keys and defaults.
QString get(AppName by, const char *section, const char *key, const char *def)
{
    return GetSetting(by, QLatin1String(section), QLatin1String(key), QLatin1String(def));
}

// Text that StrictBool cannot read as a boolean counts as off, whatever the default string says.
bool storedOn(AppName by, const char *section, const char *key, const char *def)
{
    return SettingForm::StrictBool(get(by, section, key, def)).value_or(false);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Keeps only the plain spelling of a number from 2 to 12. "12" is kept, while "13", "1", "08" and
// "+5" all become "4"; the last two fail because QString::number gives back "8" and "5", not the
// text itself.
QString CheckedTabWidth(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 2 && n <= 12 && text == QString::number(n) ? text : QStringLiteral("4");
}

OptionValues ReadOptionValues()
{
    OptionValues v;
    // Read as the start-up reads them (any nonzero number or "True" is on), so opening the
    // dialog never turns a start-up action off behind the user's back.
    v.loadNewDocument = storedOn(AppName::E, "StartupActions", "LoadNewDocument", "1");
    v.restorePrevSession = storedOn(AppName::E, "StartupActions", "RestorePrevSession", "0");
    v.startupMacro = get(AppName::E, "StartupActions", "StartupMacro", "");
    v.defaultLanguage = get(AppName::E, "Konfig", "DefaultLanguage", "");
    // Values the start-up has already loaded into Vars are taken from there, not read again from
    // the store.
    v.autosave = Vars::Autosave;
    v.backupFiles = storedOn(AppName::T, "Save", "CreateBackupFiles", "0");
    v.fontName = Vars::FontName;
    v.fontSize = Vars::FontSize;
    v.colors = EditorColorsFromSettings();
    v.showLineNumbers = Vars::ShowLineNumbers;
    v.showLineTooltips = Vars::ShowLineTooltips;
    v.highlightActiveLine = Vars::HighlightActiveLine;
    v.virtualSpace = Vars::VirtualSpace;
    v.closeXmlTags = Vars::CloseXMLTags;
    v.prettyListing = Vars::PrettyListing;
    v.normalizeCase = Vars::NormalizeCase;
    v.useAutoTab = Vars::UseAutoTab;
    // Any nonzero stored scope mode becomes 1, so one of the dialog's two radio buttons always
    // matches the value.
    v.scopeMode = Vars::ScopeMode == 0 ? 0 : 1;
    v.spacesAsTabs = storedOn(AppName::T, "Programmierung", "SpacesAsTabs", "0");
    // A stored width outside 2..12, or one not written plainly, becomes "4" here, before the
    // dialog sees it.
    v.tabWidth = CheckedTabWidth(get(AppName::T, "Programmierung", "TabWidth", "4"));
    v.interfaceLanguage = GetSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("Language"),
                                     QStringLiteral("English"));
    return v;
}

bool StoreOptionValues(const OptionValues &v)
{
    // Every write is tried even after one fails, and ok ends false if any single write failed. The
    // variables are set whatever the writes do.
    bool ok = true;
    // 1. Editor font.
    Vars::FontName = v.fontName;
    Vars::FontSize = v.fontSize;
    // 4. Editor settings (the font shares their section and goes in the same write).
    Vars::ShowLineNumbers = v.showLineNumbers;
    Vars::ShowLineTooltips = v.showLineTooltips;
    Vars::VirtualSpace = v.virtualSpace;
    Vars::CloseXMLTags = v.closeXmlTags;
    Vars::PrettyListing = v.prettyListing;
    Vars::NormalizeCase = v.normalizeCase;
    // One write for the whole Editor section: the font size goes in as decimal text and the
    // switches as "1" or "0".
    ok &= SaveSettings(AppName::T, QStringLiteral("Editor"),
                       {{QStringLiteral("FontName"), v.fontName},
                        {QStringLiteral("FontSize"), QString::number(v.fontSize)},
                        {QStringLiteral("ShowLineNumbers"), flag(v.showLineNumbers)},
                        {QStringLiteral("ShowLineTooltips"), flag(v.showLineTooltips)},
                        {QStringLiteral("VirtualSpace"), flag(v.virtualSpace)},
                        {QStringLiteral("CloseXMLTags"), flag(v.closeXmlTags)},
                        {QStringLiteral("PrettyListing"), flag(v.prettyListing)},
                        {QStringLiteral("NormalizeCase"), flag(v.normalizeCase)}});
    // 2. Autosave: switched on it always saves every minute.
    Vars::Autosave = v.autosave;
    // When autosave is off, only the switch is written; the stored interval and Vars::Interval
    // stay as they were.
    if (v.autosave) {
        Vars::Interval = 60000;
        ok &= SaveSettings(AppName::T, QStringLiteral("Autosave"),
                           {{QStringLiteral("Autosave"), QStringLiteral("True")}, {QStringLiteral("Interval"), QStringLiteral("60000")}});
    } else {
        ok &= SaveSetting(AppName::T, QStringLiteral("Autosave"), QStringLiteral("Autosave"), QStringLiteral("False"));
    }
    // 3. Start-up options and languages.
    ok &= SaveSettings(AppName::E, QStringLiteral("StartupActions"),
                       {{QStringLiteral("LoadNewDocument"), flag(v.loadNewDocument)},
                        {QStringLiteral("RestorePrevSession"), flag(v.restorePrevSession)},
                        {QStringLiteral("StartupMacro"), v.startupMacro}});
    ok &= SaveSettings(AppName::E, QStringLiteral("Konfig"),
                       {{QStringLiteral("Language"), v.interfaceLanguage},
                        {QStringLiteral("DefaultLanguage"), v.defaultLanguage}});
    Vars::HighlightActiveLine = v.highlightActiveLine;
    Vars::UseAutoTab = v.useAutoTab;
    Vars::ScopeMode = v.scopeMode;
    // ScopeMode is stored as its number. UseAutoTab and ShowLeftMargin are written in
    // SettingForm::BoolText's form rather than "1"/"0". ShowLeftMargin is taken from its variable,
    // since OptionValues has no field for it.
    ok &= SaveSettings(AppName::T, QStringLiteral("Programmierung"),
                       {{QStringLiteral("HighlightActiveLine"), flag(v.highlightActiveLine)},
                        {QStringLiteral("ShowLeftMargin"), SettingForm::BoolText(Vars::ShowLeftMargin)},
                        {QStringLiteral("UseAutoTab"), SettingForm::BoolText(v.useAutoTab)},
                        {QStringLiteral("ScopeMode"), QString::number(v.scopeMode)},
                        {QStringLiteral("SpacesAsTabs"), flag(v.spacesAsTabs)},
                        {QStringLiteral("TabWidth"), v.tabWidth}});
    ok &= SaveSetting(AppName::T, QStringLiteral("Save"), QStringLiteral("CreateBackupFiles"), flag(v.backupFiles));
    // 5. Colours.
    EditorColorsToSettings(v.colors, false);
    // The list holds one foreground key for each element and a background key only for elements
    // that have one, each colour as its decimal number. For example, three elements, one of them
    // without bgKey, give five entries.
    QList<std::pair<QString, QString>> colours;
    for (int i = 0; i < kColorElementCount; ++i) {
        const ColorElement &e = ColorElements()[size_t(i)];
        colours.append({QLatin1String(e.fgKey), QString::number(v.colors.fg[size_t(i)])});
        if (e.bgKey)
            colours.append({QLatin1String(e.bgKey), QString::number(v.colors.bg[size_t(i)])});
    }
    ok &= SaveSettings(AppName::E, QStringLiteral("Farben"), colours);
    return ok;
}
