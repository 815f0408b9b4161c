/*
 * Checks how SplitPanel divides its area between two child widgets. The Panel helper builds a
 * 400×300 panel, sets the orientation and, optionally, the percentage, attaches a tree and a list,
 * and shows it. The tests then compare child geometries with (size − splitter thickness) ×
 * percent, truncated to int. In a horizontal split the first pane sits on top; in a vertical split
 * it sits on the left.
 */
#include "SplitPanel.h"

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
struct Panel {
    SplitPanel p;
    QWidget *a = new QTreeWidget;
    QWidget *b = new QListWidget;
    // A negative percent leaves the panel's own default, which the first test expects to be 50.
    explicit Panel(bool horizontal, int percent = -1)
    {
        p.resize(400, 300);
        p.SetHorizontalSplit(horizontal);
        if (percent >= 0)
            p.SetSplitPercent(percent);
        p.SetControl1(a);
        p.SetControl2(b);
        p.show();
    }
};
} // namespace

TEST(SplitPanel, DefaultsAndLayoutBothWays)
{
    SplitPanel fresh;
    EXPECT_FALSE(fresh.HorizontalSplit());
    EXPECT_EQ(fresh.SplitPercent(), 50);
    EXPECT_EQ(fresh.MinSplitPercent(), 10);
    EXPECT_EQ(fresh.MaxSplitPercent(), 90);

    Panel h(true, 70);
    const int t = h.p.SplitterThickness();
    // With a thickness of 4 the top pane is int(296 × 0.7) = 207 high, and the splitter starts at
    // y = 207.
    EXPECT_EQ(h.a->geometry(), QRect(0, 0, 400, int((300 - t) * 0.7)));
    EXPECT_EQ(h.p.Splitter()->geometry(), QRect(0, int((300 - t) * 0.7), 400, t));
    EXPECT_EQ(h.b->y(), int((300 - t) * 0.7) + t);
    EXPECT_EQ(h.b->width(), 400);

    Panel v(false);
    EXPECT_EQ(v.a->geometry(), QRect(0, 0, int((400 - t) * 0.5), 300));
    EXPECT_EQ(v.b->x(), int((400 - t) * 0.5) + t);
    // Changing the percentage lays out at once; the limits do not.
    v.p.SetSplitPercent(25);
    EXPECT_EQ(v.a->width(), int((400 - t) * 0.25));
    v.p.SetMinSplitPercent(30);
    // The width is still 25 % even though it is now below the new minimum of 30.
    EXPECT_EQ(v.a->width(), int((400 - t) * 0.25));
}

// Dragging to the very top or bottom gives 10 % or 90 % when the button is released.
TEST(SplitPanel, DragIsClampedOnRelease)
{
    // 0 and 299 are the top and bottom rows of the 300-high panel, past both limits.
    for (int target : {0, 299}) {
        Panel h(true);
        QWidget *s = h.p.Splitter();
        const int before = h.a->height();
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(5, 1));
        // The target row is converted to splitter-local coordinates, because the event is sent to
        // the splitter itself.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, target - s->y()), s->mapToGlobal(QPointF(5, target - s->y())),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(s, &move);
        EXPECT_EQ(h.a->height(), before); // panes wait for the release
        QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(5, 1));
        const int t = h.p.SplitterThickness();
        EXPECT_EQ(h.p.SplitPercent(), target == 0 ? 10 : 90);
        EXPECT_EQ(h.a->height(), int((300 - t) * (target == 0 ? 0.1 : 0.9)));
    }
}
