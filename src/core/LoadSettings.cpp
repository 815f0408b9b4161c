/*
 * Fills the Vars settings from a fixed table of rows, each naming a section, a key, the store
 * passed to GetSetting, a conversion form, a default text and the variable to fill. LoadSettings
 * first resets every variable to its zero value, then walks the table in order, fetching each text
 * (the default when the key is absent) and converting it with store. Lenient forms always succeed.
 * A strict form that rejects its text stops the walk, so the table's order decides which variables
 * are still zero after a failure.
 */
#include "LoadSettings.h"

#include "Settings.h"

#include <variant>

namespace {
// Each form needs a certain pointer type in Row::var: Text a QString, Number, Integer and Colour a
// qint32, and the rest a bool. On a mismatch, std::get throws std::bad_variant_access.
enum class Form { Text, Number, Integer, Boolean, Flag, StrictFlag, Nonzero, Colour };

// One setting to read; defaultText is passed to GetSetting and is the text that gets converted
// when the key is absent.
struct Row {
    const char *section;
    const char *key;
    AppName by;
    Form form;
    const char *defaultText;
    std::variant<QString *, qint32 *, bool *> var;
};

// Aliases so the table rows stay short.
constexpr AppName T = AppName::T;
constexpr AppName E = AppName::E;

// Colour defaults as the store holds them (system colours are negative).
#define SYS_WINDOW "-2147483643"  // 0x80000005
#define SYS_BUTTON "-2147483633"  // 0x8000000F

// Read in this order: a row placed before a strict-form row that fails is still read, and one
// placed after it is left at zero.
const Row kRows[] = {
    {"PSchrift", "PFont", T, Form::Text, "MS Sans Serif", &Vars::PFont},
    {"PSchrift", "PSize", T, Form::Number, "8", &Vars::PSize},
    {"PSchrift", "PBold", T, Form::Boolean, "False", &Vars::PBold},
    {"PSchrift", "PItalic", T, Form::Boolean, "False", &Vars::PItalic},
    {"PSchrift", "PUnderline", T, Form::Boolean, "False", &Vars::PUnderline},
    {"PSchrift", "PColor", T, Form::Number, "0", &Vars::PColor},
    {"Autosave", "Autosave", T, Form::Boolean, "False", &Vars::Autosave},
    {"Autosave", "Interval", T, Form::Number, "1", &Vars::Interval},
    {"Druckeinstellungen", "PrScale1", T, Form::Integer, "1", &Vars::PrScale1},
    {"Druckeinstellungen", "PrOrientation", T, Form::Integer, "1", &Vars::PrOrientation},
    {"Druckeinstellungen", "PrStops1", T, Form::Number, "2", &Vars::PrStops1},
    {"Druckeinstellungen", "PrStops2", T, Form::Number, "2", &Vars::PrStops2},
    {"Druckeinstellungen", "PrStops3", T, Form::Number, "2", &Vars::PrStops3},
    {"Druckeinstellungen", "PrStops4", T, Form::Number, "2", &Vars::PrStops4},
    {"Druckeinstellungen", "PrQuality", T, Form::Number, "2", &Vars::PrQuality},
    {"Farben", "ScopeColor", E, Form::Colour, "16711680", &Vars::ScopeColor},
    {"Farben", "WindowColor", E, Form::Colour, SYS_WINDOW, &Vars::WindowColor},
    {"Farben", "HighlightedLineColor", E, Form::Colour, "16775408", &Vars::HighlightedLineColor},
    {"Farben", "CommentColor", E, Form::Colour, "32768", &Vars::CommentColor},
    {"Farben", "NormalColor", E, Form::Colour, "0", &Vars::NormalColor},
    {"Farben", "OperatorColor", E, Form::Colour, "255", &Vars::OperatorColor},
    {"Farben", "KeywordColor", E, Form::Colour, "16711680", &Vars::KeywordColor},
    {"Farben", "TagColor", E, Form::Colour, "0", &Vars::TagColor},
    {"Farben", "TagAttributeColor", E, Form::Colour, "16711680", &Vars::TagAttributeColor},
    {"Farben", "TagEntityColor", E, Form::Colour, "255", &Vars::TagEntityColor},
    {"Farben", "TagElementColor", E, Form::Colour, "128", &Vars::TagElementColor},
    {"Farben", "NumberColor", E, Form::Colour, "0", &Vars::NumberColor},
    {"Farben", "StringColor", E, Form::Colour, "8388736", &Vars::StringColor},
    {"Farben", "LineNumberingColor", E, Form::Colour, "0", &Vars::LineNumberingColor},
    {"Farben", "ScopeColorBG", E, Form::Colour, SYS_WINDOW, &Vars::ScopeColorBG},
    {"Farben", "CommentColorBG", E, Form::Colour, SYS_WINDOW, &Vars::CommentColorBG},
    {"Farben", "NormalColorBG", E, Form::Colour, SYS_WINDOW, &Vars::NormalColorBG},
    {"Farben", "OperatorColorBG", E, Form::Colour, SYS_WINDOW, &Vars::OperatorColorBG},
    {"Farben", "KeywordColorBG", E, Form::Colour, SYS_WINDOW, &Vars::KeywordColorBG},
    {"Farben", "TagColorBG", E, Form::Colour, SYS_WINDOW, &Vars::TagColorBG},
    {"Farben", "TagAttributeColorBG", E, Form::Colour, SYS_WINDOW, &Vars::TagAttributeColorBG},
    {"Farben", "TagEntityColorBG", E, Form::Colour, SYS_WINDOW, &Vars::TagEntityColorBG},
    {"Farben", "TagElementColorBG", E, Form::Colour, SYS_WINDOW, &Vars::TagElementColorBG},
    {"Farben", "NumberColorBG", E, Form::Colour, SYS_WINDOW, &Vars::NumberColorBG},
    {"Farben", "StringColorBG", E, Form::Colour, SYS_WINDOW, &Vars::StringColorBG},
    {"Farben", "LineNumberingColorBG", E, Form::Colour, SYS_BUTTON, &Vars::LineNumberingColorBG},
    {"Programmierung", "ShowLeftMargin", T, Form::Boolean, "False", &Vars::ShowLeftMargin},
    {"Editor", "ShowLineTooltips", T, Form::StrictFlag, "1", &Vars::ShowLineTooltips},
    {"Editor", "ShowLineNumbers", T, Form::StrictFlag, "1", &Vars::ShowLineNumbers},
    {"Editor", "CodeFolding", T, Form::StrictFlag, "1", &Vars::CodeFolding},
    {"Programmierung", "UseAutoTab", T, Form::Boolean, "True", &Vars::UseAutoTab},
    {"Programmierung", "ScopeMode", T, Form::Number, "1", &Vars::ScopeMode},
    {"Programmierung", "HighlightActiveLine", T, Form::Nonzero, "True", &Vars::HighlightActiveLine},
    {"Editor", "FontName", T, Form::Text, "", &Vars::FontName},
    {"Editor", "FontSize", T, Form::Integer, "10", &Vars::FontSize},
    {"Editor", "CloseXMLTags", T, Form::Flag, "1", &Vars::CloseXMLTags},
    {"Editor", "PrettyListing", T, Form::Flag, "0", &Vars::PrettyListing},
    {"Editor", "NormalizeCase", T, Form::Flag, "1", &Vars::NormalizeCase},
    {"Editor", "VirtualSpace", T, Form::Flag, "1", &Vars::VirtualSpace},
};

// Sets the pointed-to variable to its value-initialized state (empty QString, 0 or false),
// whatever type the variant holds.
void zero(const Row &row)
{
    std::visit([](auto *p) { *p = std::remove_pointer_t<decltype(p)>{}; }, row.var);
}

// Converts `text` by the row's form into its variable; false on a strict-form failure.
bool store(const Row &row, const QString &text)
{
    using namespace SettingForm;
    // Example: "2" gives Flag false, because only a value of exactly 1 counts; StrictFlag also
    // gives false for "2" but stops loading on text that StrictInt rejects.
    switch (row.form) {
    case Form::Text: *std::get<QString *>(row.var) = text; return true;
    case Form::Number: *std::get<qint32 *>(row.var) = LenientInt(text); return true;
    case Form::Colour: *std::get<qint32 *>(row.var) = Colour(text); return true;
    case Form::Flag: *std::get<bool *>(row.var) = LenientNumber(text) == 1.0; return true;
    // Returns before assigning, so the variable keeps the zero set by zero().
    case Form::Integer: {
        const auto v = StrictInt(text);
        if (!v) return false;
        *std::get<qint32 *>(row.var) = *v;
        return true;
    }
    case Form::StrictFlag: {
        const auto v = StrictInt(text);
        if (!v) return false;
        *std::get<bool *>(row.var) = *v == 1;
        return true;
    }
    // Boolean and Nonzero are converted the same way here.
    case Form::Boolean:
    case Form::Nonzero: {
        const auto v = StrictBool(text);
        if (!v) return false;
        *std::get<bool *>(row.var) = *v;
        return true;
    }
    }
    // Reached only for a value outside the enum, which then ends loading like a strict failure.
    return false;
}
}

// Comparing this with the result of LoadSettings tells whether every row was read.
int SettingsRowCount() { return int(std::size(kRows)); }

int LoadSettings()
{
    // Zeroing everything first gives the rows after a failure zero values instead of whatever an
    // earlier call left in them.
    for (const Row &row : kRows)
        zero(row);
    int done = 0;
    for (const Row &row : kRows) {
        const QString text = GetSetting(row.by, QLatin1String(row.section), QLatin1String(row.key),
                                        QLatin1String(row.defaultText));
        // Example: if the stored PrScale1 text is one that StrictInt rejects, the eight rows
        // before it have been read, so 8 is returned and PrScale1 and every later variable stay
        // zero.
        if (!store(row, text))
            break;
        ++done;
    }
    return done;
}
