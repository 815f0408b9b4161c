#pragma once
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

// Window lengths are designed in twips (1/1440 inch): 15 twips per pixel at 96 dpi.
namespace Twips {
inline double Dpi(const QWidget *w)
{
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
inline int ToPx(double twips, const QWidget *w) { return int(std::lround(twips * Dpi(w) / 1440.0)); }
inline int FromPx(int px, const QWidget *w) { return int(std::lround(px * 1440.0 / Dpi(w))); }
}
