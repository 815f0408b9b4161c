#pragma once
#include <QList>
#include <QMargins>
#include <QRect>

// Where a restored window goes: exactly the stored place when the window and its frame lie
// wholly on the screens' available areas (one screen or several side by side); otherwise moved,
// and shrunk where it is larger, onto the screen it overlaps most (the first screen when it
// overlaps none), so its title bar can always be reached. `wanted` is the inner geometry (without frame); `frame` the frame's widths around
// it, as far as they are known. No screens: `wanted` as it is.
QRect PlaceOnScreen(const QRect &wanted, const QList<QRect> &available, const QMargins &frame);
