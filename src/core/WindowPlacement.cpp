#include "WindowPlacement.h"

#include <algorithm>

namespace {
qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}
}

QRect PlaceOnScreen(const QRect &wanted, const QList<QRect> &available, const QMargins &frame)
{
    if (available.isEmpty() || wanted.isEmpty())
        return wanted;
    const QRect outer = wanted.marginsAdded(frame);
    // Screens side by side do not overlap: the window is wholly visible when the pieces on each
    // screen add up to all of it (a window may span two screens).
    qint64 visible = 0;
    for (const QRect &a : available)
        visible += overlap(a, outer);
    if (visible >= qint64(outer.width()) * outer.height())
        return wanted;
    QRect screen = available.first();
    qint64 best = 0;
    for (const QRect &a : available) {
        if (overlap(a, outer) > best) {
            best = overlap(a, outer);
            screen = a;
        }
    }
    const QRect room = screen.marginsRemoved(frame);
    QRect placed = wanted;
    placed.setWidth(std::min(wanted.width(), std::max(1, room.width())));
    placed.setHeight(std::min(wanted.height(), std::max(1, room.height())));
    placed.moveLeft(std::clamp(wanted.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(wanted.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    return placed;
}
