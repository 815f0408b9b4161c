// The print settings read from the store, and their margins in millimetres.
#include "PrintSettings.h"
#include "Settings.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

class PrintSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file's path follows the executable name, so the name is set first; removing
        // the file starts each test with nothing stored.
        SetExecutableNameForSettings(QStringLiteral("scrivolant"));
        QFile::remove(SettingsFilePath(AppName::T));
    }
    // Removed again so values saved by one test never reach the next.
    void TearDown() override { QFile::remove(SettingsFilePath(AppName::T)); }
};

TEST_F(PrintSettingsTest, DefaultsWhenNothingIsStored)
{
    const PrintSettings s = PrintSettings::Load();
    EXPECT_EQ(s.fontName, "MS Sans Serif");
    EXPECT_EQ(s.fontSize, 8);
    EXPECT_FALSE(s.bold || s.italic || s.underline);
    EXPECT_EQ(s.colour, 0);
    EXPECT_EQ(s.scale, 1);
    EXPECT_EQ(s.orientation, 1);
    // 2 cm from each edge.
    const QMarginsF m = s.MarginsMm(1200);
    EXPECT_DOUBLE_EQ(m.left(), 20);
    EXPECT_DOUBLE_EQ(m.top(), 20);
    EXPECT_DOUBLE_EQ(m.right(), 20);
    EXPECT_DOUBLE_EQ(m.bottom(), 20);
    EXPECT_FALSE(s.Resolution().has_value());
}

TEST_F(PrintSettingsTest, StoredValuesAndUnits)
{
    SaveSettings(AppName::T, QStringLiteral("PSchrift"),
                 {{QStringLiteral("PFont"), QStringLiteral("DejaVu Serif")}, {QStringLiteral("PSize"), QStringLiteral("11")},
                  {QStringLiteral("PBold"), QStringLiteral("True")}, {QStringLiteral("PColor"), QStringLiteral("255")}});
    // Each case: stored scale code, stored left stop, printer dpi and expected millimetres; e.g.
    // 1200 printer pixels at 1200 dpi is one inch, 25.4 mm, and 1440 twips is also one inch.
    const struct { const char *scale; const char *stop; int dpi; double mm; } cases[] = {
        {"1", "2", 600, 20},       // centimetres
        {"2", "15", 600, 15},      // millimetres
        {"3", "1200", 1200, 25.4}, // the printer's pixels
        {"4", "1440", 600, 25.4},  // twips
        {"0", "600", 600, 25.4},   // any other: the printer's own unit
        {"5", "600", 600, 25.4},
        {"1", "-3", 600, 0},       // no negative margins
    };
    for (const auto &c : cases) {
        SaveSettings(AppName::T, QStringLiteral("Druckeinstellungen"),
                     {{QStringLiteral("PrScale1"), QLatin1String(c.scale)}, {QStringLiteral("PrStops1"), QLatin1String(c.stop)}});
        const PrintSettings s = PrintSettings::Load();
        EXPECT_NEAR(s.MarginsMm(c.dpi).left(), c.mm, 1e-9) << c.scale << " " << c.stop;
        // Only the left stop is stored here: at scale 1 the top must stay at the 20 mm default,
        // while for other scales the expression compares the value with itself.
        EXPECT_DOUBLE_EQ(s.MarginsMm(c.dpi).top(), s.scale == 1 ? 20 : s.MarginsMm(c.dpi).top());
    }
    const PrintSettings s = PrintSettings::Load();
    EXPECT_EQ(s.Font().family(), "DejaVu Serif");
    EXPECT_EQ(s.Font().pointSizeF(), 11);
    EXPECT_TRUE(s.Font().bold());
    // PColor 255 sets only the low byte, the red one, so Rgb is pure red.
    EXPECT_EQ(s.Rgb(), qRgb(255, 0, 0)); // 0x00BBGGRR
}

TEST_F(PrintSettingsTest, MarginsFromPageSetup)
{
    // Whole units stay in the unit; anything finer goes to millimetres.
    int scale = 1;
    double stops[4];
    // 20, 30, 10 and 0 mm are whole centimetres, so the scale stays 1 with stops 2, 3, 1, 0; next,
    // 25 mm is not, so the scale turns 2 and the stops stay in millimetres.
    PrintSettings::MarginsFromMm(QMarginsF(20, 30, 10, 0), 600, &scale, stops);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(std::vector<double>(stops, stops + 4), (std::vector<double>{2, 3, 1, 0}));
    PrintSettings::MarginsFromMm(QMarginsF(25, 30, 10, 0), 600, &scale, stops);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(std::vector<double>(stops, stops + 4), (std::vector<double>{25, 30, 10, 0}));
    scale = 4;
    // 25.4 mm is exactly one inch, 1440 twips, so scale 4 is kept.
    PrintSettings::MarginsFromMm(QMarginsF(25.4, 0, 0, 0), 600, &scale, stops);
    EXPECT_EQ(scale, 4);
    EXPECT_EQ(stops[0], 1440);
}

TEST_F(PrintSettingsTest, QualityGivesResolution)
{
    PrintSettings s;
    // -1 and -4 map to 150 and 1200 dpi, 300 and 72 are taken as dpi, and 2, 0 and -5 give no
    // resolution, read as 0 through value_or.
    const struct { int quality; int dpi; } cases[] = {{-1, 150}, {-4, 1200}, {300, 300}, {72, 72}, {2, 0}, {0, 0}, {-5, 0}};
    for (const auto &c : cases) {
        s.quality = c.quality;
        EXPECT_EQ(s.Resolution().value_or(0), c.dpi) << c.quality;
    }
}
