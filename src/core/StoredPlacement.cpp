/*
 * Saves and restores the main window's inner geometry and its minimised or maximised state in the
 * Settings section of the settings store. Coordinates are stored in twips at the screen's logical
 * dpi. Store writes the four geometry values only when the window is not minimised, and always
 * writes WindowState. Restore converts the stored twips back to pixels and passes the rectangle
 * through PlaceOnScreen with the screens' available areas before applying the state.
 */
#include "StoredPlacement.h"

#include "Settings.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace StoredPlacement {

namespace {
const QString kSettings = QStringLiteral("Settings");

void restoreGeometry(QWidget *window)
{
    // The values are the inner geometry, as stored: the frame the window manager adds is not
    // counted twice, so a window comes back exactly where it was.
    const double tpp = TwipsPerPixel(window);
    const QRect now = window->geometry();
    bool stored = false;
    // Each key falls back to the current value when it is absent or not a strict decimal, and
    // `stored` records whether any key was read. At 96 dpi (15 twips per pixel), MainLeft 1500
    // gives x 100.
    auto read = [&](const char *key, int current) {
        const auto v = SettingForm::StrictDecimal(GetSetting(AppName::T, kSettings, QLatin1String(key)));
        stored = stored || v;
        return v ? qRound(*v / tpp) : current;
    };
    const int width = read("MainWidth", now.width());
    const int height = read("MainHeight", now.height());
    // A width or height of zero or less keeps the current size, so a bad stored value cannot
    // shrink the window to nothing.
    const QRect wanted(read("MainLeft", now.x()), read("MainTop", now.y()), width > 0 ? width : now.width(),
                       height > 0 ? height : now.height());
    if (!stored)
        return;
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    const QRect frame = window->frameGeometry();
    // This is the frame's extra size on each side, measured from the difference between the inner
    // and the framed rectangles, and it is handed to PlaceOnScreen along with the wanted inner
    // rectangle.
    const QMargins margins(now.left() - frame.left(), now.top() - frame.top(), frame.right() - now.right(),
                           frame.bottom() - now.bottom());
    window->setGeometry(PlaceOnScreen(wanted, screens, margins));
}
} // namespace

double TwipsPerPixel(const QWidget *window)
{
    const QScreen *s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    // There are 1440 twips in an inch. A missing screen or a dpi that is not positive counts as
    // 96, which gives 15.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

void Restore(QWidget *window)
{
    // A minimised window's geometry is left as it is. The state is applied after the geometry, so
    // a window shown maximised already has its stored normal geometry underneath. A WindowState
    // other than 1 or 2 changes nothing.
    if (!window->isMinimized())
        restoreGeometry(window);
    const auto state = SettingForm::StrictInt(GetSetting(AppName::T, kSettings, QStringLiteral("WindowState")));
    if (state) {
        if (*state == 1)
            window->showMinimized();
        else if (*state == 2)
            window->showMaximized();
    }
}

void Store(const QWidget *window)
{
    const double tpp = TwipsPerPixel(window);
    QList<std::pair<QString, QString>> values;
    if (!window->isMinimized()) {
        // normalGeometry is the place the window returns to when it is unmaximised, so that is
        // what a later Restore sets before maximising again.
        const QRect g = window->isMaximized() ? window->normalGeometry() : window->geometry();
        values = {{QStringLiteral("MainLeft"), SettingForm::DecimalText(g.x() * tpp)},
                  {QStringLiteral("MainTop"), SettingForm::DecimalText(g.y() * tpp)},
                  {QStringLiteral("MainWidth"), SettingForm::DecimalText(g.width() * tpp)},
                  {QStringLiteral("MainHeight"), SettingForm::DecimalText(g.height() * tpp)}};
    }
    // WindowState is written even for a minimised window: 1 for minimised, 2 for maximised, 0
    // otherwise.
    values.append({QStringLiteral("WindowState"),
                   QString::number(window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0)});
    SaveSettings(AppName::T, kSettings, values);
}

} // namespace StoredPlacement
