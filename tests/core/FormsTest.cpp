/*
 * Unit checks for small helpers the desktop forms share. They cover window handles that map back
 * to live widgets, colours resolved through the application palette, check-state conversions, and
 * byte-size and file-title text. They also cover PlaceOnScreen, which pulls a stored window
 * rectangle back onto the known screens.
 */
#include "Forms.h"
#include "PathHelpers.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Forms, WindowHandlesFindTheirWindowsUntilTheyAreGone)
{
    auto *a = new QWidget;
    QWidget b;
    // Each widget gets its own handle, and asking again for the same widget gives the same value.
    const qint64 ha = HwndOf(a), hb = HwndOf(&b);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(HwndOf(a), ha);
    EXPECT_EQ(FormByHwnd(ha), a);
    EXPECT_EQ(FormByHwnd(hb), &b);
    // Once the widget is deleted its handle finds nothing, and 0 finds nothing either.
    delete a;
    EXPECT_EQ(FormByHwnd(ha), nullptr);
    EXPECT_EQ(FormByHwnd(0), nullptr);
}

TEST(Forms, SystemColoursResolveFromThePaletteOthersStay)
{
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(pal);
    // The expected values are the palette colours set above, packed with red in the lowest byte:
    // (1,2,3) gives 0x030201 and (10,20,30) gives 0x1E140A. 0xFF0000 is returned unchanged.
    EXPECT_EQ(ResolveColor(qint32(0x80000005u)), 0x030201u);
    EXPECT_EQ(ResolveColor(-2147483633), 0x1E140Au); // stored form of 0x8000000F
    EXPECT_EQ(ResolveColor(0xFF0000), 0xFF0000u);
    EXPECT_TRUE(CheckToBool(1));
    EXPECT_FALSE(CheckToBool(2));
    EXPECT_EQ(CheckToFlag(2), 0);
    EXPECT_TRUE(CheckStateToBool(Qt::Checked));
}

TEST(PathHelpers, SizesAndTitlesAsTheDesktopShowsThem)
{
    EXPECT_EQ(FormatByteSize(512), "512 bytes");
    // For a kilobyte and more only the leading number is pinned, not the wording after it.
    EXPECT_TRUE(FormatByteSize(1536).startsWith("1.5")) << FormatByteSize(1536).toStdString();
    EXPECT_TRUE(FormatByteSize(3 * 1024 * 1024).startsWith("3.0"));
    EXPECT_EQ(FileTitle("/home/u/Brief.txt"), "Brief.txt");
}

TEST(WindowPlacement, StoredPlacesComeBackExactlyUnlessPartOfTheWindowIsOffTheScreens)
{
    const QList<QRect> one{QRect(0, 0, 1280, 1000)};
    const QList<QRect> two{QRect(0, 0, 1280, 1000), QRect(1280, 0, 1920, 1080)};
    const QMargins frame(2, 22, 2, 2); // a title bar 22 pixels high
    // Worked case: a window hanging off the right and bottom is moved so the frame fits, giving x
    // = 1280 - 2 - 800 = 478 and y = 1000 - 2 - 600 = 398. A window that is too large is shrunk to
    // 1276 by 976 (1280 - 4 and 1000 - 24) and set at (2, 22).
    const struct { QList<QRect> screens; QRect wanted; QRect placed; } cases[] = {
        {one, QRect(100, 120, 800, 600), QRect(100, 120, 800, 600)},
        {one, QRect(2, 22, 1276, 976), QRect(2, 22, 1276, 976)},       // fills the screen with its frame
        {one, QRect(100, -300, 800, 600), QRect(100, 22, 800, 600)},    // title bar above the screen
        {one, QRect(100, 10, 800, 600), QRect(100, 22, 800, 600)},      // title bar partly above
        {one, QRect(900, 700, 800, 600), QRect(478, 398, 800, 600)},    // hangs off right and bottom
        {one, QRect(-5000, -5000, 800, 600), QRect(2, 22, 800, 600)},   // on a screen that is gone
        {one, QRect(50, 50, 3000, 2000), QRect(2, 22, 1276, 976)},      // larger than the screen
        {two, QRect(1000, 100, 800, 600), QRect(1000, 100, 800, 600)},  // spans two screens
        {two, QRect(1500, 900, 800, 600), QRect(1500, 478, 800, 600)},  // below the smaller screen
        {{}, QRect(-5000, 0, 10, 10), QRect(-5000, 0, 10, 10)},         // no screens known
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceOnScreen(c.wanted, c.screens, frame), c.placed)
            << c.wanted.x() << "," << c.wanted.y() << " " << c.wanted.width() << "x" << c.wanted.height();
}
