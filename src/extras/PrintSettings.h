#pragma once
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>
#include <optional>

// The print settings as the settings store holds them ("PSchrift" and "Druckeinstellungen"),
// read each time something is printed, so the values the options dialog stored are in effect.
struct PrintSettings {
    QString fontName = QStringLiteral("MS Sans Serif");
    double fontSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint32 colour = 0;     // 0x00BBGGRR
    int scale = 1;         // unit of the margins: 1 cm, 2 mm, 3 printer pixels, 4 twips
    double stops[4] = {2, 2, 2, 2}; // left, top, right (off the width), bottom (off the height)
    int quality = 2;
    int orientation = 1;   // 1 portrait, 2 landscape

    static PrintSettings Load();

    QFont Font() const;
    // The text colour as Qt's RGB.
    QRgb Rgb() const;
    // Millimetres per unit of `scale` on a printer of `dpi` dots per inch. Any other scale keeps
    // the printer's own unit, its dots.
    static double MillimetresPerUnit(int scale, int dpi);
    // The margins in millimetres.
    QMarginsF MarginsMm(int dpi) const;
    // The margins a page set-up chose, in the unit of `scale` (rounded to the stored whole
    // units); when whole units would move a margin by more than a tenth of a millimetre they are
    // given in millimetres instead and `scale` becomes 2.
    static void MarginsFromMm(const QMarginsF &mm, int dpi, int *scale, double stops[4]);
    // The resolution PrQuality asks for: dots per inch for values from 72 on, the four quality
    // levels for -1 (draft) to -4 (high); none for other values.
    std::optional<int> Resolution() const;
};
