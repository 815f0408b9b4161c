#include "Forms.h"
#include "PathHelpers.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Forms, WindowHandlesFindTheirWindowsUntilTheyAreGone)
{
    auto *a = new QWidget;
    QWidget b;
    const qint64 ha = HwndOf(a), hb = HwndOf(&b);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(HwndOf(a), ha);
    EXPECT_EQ(FormByHwnd(ha), a);
    EXPECT_EQ(FormByHwnd(hb), &b);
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
    EXPECT_TRUE(FormatByteSize(1536).startsWith("1.5")) << FormatByteSize(1536).toStdString();
    EXPECT_TRUE(FormatByteSize(3 * 1024 * 1024).startsWith("3.0"));
    EXPECT_EQ(FileTitle("/home/u/Brief.txt"), "Brief.txt");
}
