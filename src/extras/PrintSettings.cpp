/*
 * Reads the print font, colour, margin and quality settings, and converts between their stored
 * units and what a printer takes. Load fills a PrintSettings from two sections and falls back to
 * fixed defaults for anything missing. MarginsMm and MarginsFromMm convert margins in both
 * directions through MillimetresPerUnit. Resolution turns the stored quality into dots per inch.
 */
#include "PrintSettings.h"

#include "Settings.h"

#include <cmath>

namespace {
QString get(const char *section, const char *key, const char *def)
{
    return GetSetting(AppName::T, QLatin1String(section), QLatin1String(key), QLatin1String(def));
}
bool flag(const char *key)
{
    // Only a value StrictBool accepts counts; anything else reads as false.
    return SettingForm::StrictBool(get("PSchrift", key, "False")).value_or(false);
}
double number(const char *section, const char *key, double def)
{
    const QString text = get(section, key, "");
    // A blank value takes the default, and anything else goes through LenientNumber.
    return text.trimmed().isEmpty() ? def : SettingForm::LenientNumber(text);
}
}

PrintSettings PrintSettings::Load()
{
    PrintSettings s;
    const QString font = get("PSchrift", "PFont", "MS Sans Serif");
    if (!font.trimmed().isEmpty())
        s.fontName = font;
    const double size = number("PSchrift", "PSize", 8);
    // A zero or negative size falls back to 8 points.
    s.fontSize = size > 0 ? size : 8;
    s.bold = flag("PBold");
    s.italic = flag("PItalic");
    s.underline = flag("PUnderline");
    s.colour = SettingForm::Colour(get("PSchrift", "PColor", "0"));
    s.scale = int(number("Druckeinstellungen", "PrScale1", 1));
    const char *keys[4] = {"PrStops1", "PrStops2", "PrStops3", "PrStops4"};
    for (int i = 0; i < 4; ++i)
        s.stops[i] = number("Druckeinstellungen", keys[i], 2);
    s.quality = int(number("Druckeinstellungen", "PrQuality", 2));
    s.orientation = int(number("Druckeinstellungen", "PrOrientation", 1));
    return s;
}

QFont PrintSettings::Font() const
{
    QFont f(fontName);
    f.setPointSizeF(fontSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QRgb PrintSettings::Rgb() const
{
    // A system colour (high byte set) has no meaning on paper: its low bytes are taken as they are.
    const quint32 c = quint32(colour);
    // Red sits in the low byte: 0x0000FF gives red 255, and 0xFF0000 gives blue 255.
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

double PrintSettings::MillimetresPerUnit(int scale, int dpi)
{
    switch (scale) {
    // Scale 1 counts centimetres, 2 millimetres and 4 twips (1/1440 inch). Any other scale counts
    // printer pixels, e.g. 25.4/600 mm each at 600 dpi.
    case 1: return 10.0;
    case 2: return 1.0;
    case 4: return 25.4 / 1440.0;
    default: return 25.4 / std::max(dpi, 1); // pixels of the printer, its own unit
    }
}

QMarginsF PrintSettings::MarginsMm(int dpi) const
{
    // With the defaults, scale 1 and stops of 2, every margin is 20 mm. Negative stops become 0.
    const double k = MillimetresPerUnit(scale, dpi);
    return QMarginsF(std::max(0.0, stops[0] * k), std::max(0.0, stops[1] * k), std::max(0.0, stops[2] * k),
                     std::max(0.0, stops[3] * k));
}

void PrintSettings::MarginsFromMm(const QMarginsF &mm, int dpi, int *scale, double stops[4])
{
    const double values[4] = {mm.left(), mm.top(), mm.right(), mm.bottom()};
    const double k = MillimetresPerUnit(*scale, dpi);
    // The current unit is kept only if every margin converts back within 0.1 mm. For example, 25
    // mm at scale 1 is 2.5, which rounds to 3 (30 mm) and misses by 5, so all four margins go to
    // whole millimetres with scale 2.
    bool whole = true;
    for (int i = 0; i < 4; ++i) {
        stops[i] = std::round(values[i] / k);
        if (std::abs(stops[i] * k - values[i]) > 0.1)
            whole = false;
    }
    if (whole)
        return;
    *scale = 2;
    for (int i = 0; i < 4; ++i)
        stops[i] = std::round(values[i]);
}

std::optional<int> PrintSettings::Resolution() const
{
    // A value of 72 or more is taken as dpi directly. -1 to -4 are quality levels, and anything
    // else, the default 2 included, gives no resolution.
    if (quality >= 72)
        return quality;
    switch (quality) {
    case -1: return 150;
    case -2: return 300;
    case -3: return 600;
    case -4: return 1200;
    default: return std::nullopt;
    }
}
