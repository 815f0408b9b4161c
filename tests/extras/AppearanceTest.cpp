// Always on top, the transparent window and the list-view helpers.
#include "ExtrasProgram.h"
#include "WindowAppearance.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QWindow>

using namespace WindowAppearance;

// Adds nothing to ExtrasProgram, which starts the main window w with the output extras.
class AppearanceTest : public ExtrasProgram
{
};

// The menu action switches the opacity between 255 and 128. Three rounds check that each switch
// lands on 128 again rather than scaling a value already reduced.
TEST_F(AppearanceTest, TransparencyIs128AndNeverAccumulates)
{
    QAction *transparent = action("mnuViewScrivolantTransparent");
    ASSERT_NE(transparent, nullptr);
    EXPECT_TRUE(transparent->isCheckable());
    EXPECT_FALSE(transparent->isChecked());
    EXPECT_EQ(Opacity(w.get()), 255);
    for (int round = 0; round < 3; ++round) {
        transparent->trigger();
        EXPECT_TRUE(transparent->isChecked());
        EXPECT_EQ(Opacity(w.get()), 128) << round;
        transparent->trigger();
        EXPECT_EQ(Opacity(w.get()), 255) << round;
    }
    // Applied twice in a row, the helper still gives 128.
    SetOpacity(w.get(), kTransparentOpacity);
    SetOpacity(w.get(), kTransparentOpacity);
    EXPECT_EQ(Opacity(w.get()), 128);
    RemoveLayered(w.get());
    EXPECT_EQ(Opacity(w.get()), 255);
}

TEST_F(AppearanceTest, AlwaysOnTopNeitherMovesNorHides)
{
    QAction *onTop = action("mnuViewScrivolantOnTop");
    ASSERT_NE(onTop, nullptr);
    EXPECT_FALSE(onTop->isChecked());
    w->showNormal();
    // The geometry is fixed and recorded, so switching always-on-top can be checked not to move,
    // resize or hide the window.
    w->setGeometry(100, 80, 900, 600);
    settle();
    const QRect before = w->geometry();
    onTop->trigger();
    settle();
    EXPECT_TRUE(IsTopmost(w.get()));
    // Both the helper's answer and Qt's flag on the native window must agree.
    EXPECT_TRUE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), before);
    onTop->trigger();
    settle();
    EXPECT_FALSE(IsTopmost(w.get()));
    EXPECT_FALSE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), before);
    // A window not shown yet takes the hint when it is.
    QWidget dialog;
    // SetTopmost is called before the widget has a native window, and the flag must still be set
    // once it is shown.
    SetTopmost(&dialog, true);
    dialog.show();
    EXPECT_TRUE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(AppearanceTest, ColumnsFitHeaderAndContents)
{
    QTreeWidget list;
    list.setColumnCount(2);
    list.setHeaderLabels({QStringLiteral("A very long column heading"), QStringLiteral("B")});
    auto *item = new QTreeWidgetItem(&list, {QStringLiteral("x"), QStringLiteral("a much longer cell text than its header")});
    list.show();
    settle();
    // Both columns are shrunk to 5 first, so AutoSizeColumns must widen them: column 0 to its
    // heading and column 1 to its cell text.
    list.setColumnWidth(0, 5);
    list.setColumnWidth(1, 5);
    AutoSizeColumns(&list);
    const QFontMetrics fm(list.font());
    EXPECT_GE(list.columnWidth(0), fm.horizontalAdvance(list.headerItem()->text(0)));
    EXPECT_GE(list.columnWidth(1), fm.horizontalAdvance(item->text(1)));

    const bool clickable = list.header()->sectionsClickable();
    // Each HeaderStyle call flips sectionsClickable, so two calls bring back the starting value.
    HeaderStyle(&list);
    EXPECT_NE(list.header()->sectionsClickable(), clickable);
    HeaderStyle(&list);
    EXPECT_EQ(list.header()->sectionsClickable(), clickable);
}
