#include "ExplorerSheet.h"
#include "PanelTestSupport.h"
#include "ProjectSheet.h"
#include "ResStrings.h"
#include "Settings.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace {
class PanelFrameTest : public PanelProgram
{
protected:
    QString stored(const char *key) const
    {
        return GetSetting(AppName::T, QStringLiteral("Settings"), QLatin1String(key));
    }
    void storeSetting(const char *key, const QString &value)
    {
        SaveSetting(AppName::T, QStringLiteral("Settings"), QLatin1String(key), value);
    }
    bool dockedRight() const
    {
        return panel()->mapTo(w.get(), QPoint()).x() > w->mdiArea()->mapTo(w.get(), QPoint()).x();
    }
    QString status() const { return w->StatusPanelText(1); }
    // A drag of the gripper to x pixels within it, the left button held.
    void drag(int x)
    {
        QWidget *g = panel()->Gripper();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), g->mapToGlobal(QPointF(x, 20)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(g, &move);
        settle();
    }
    void restart()
    {
        w->close();
        ASSERT_TRUE(w->Ended());
        w.reset();
        start();
    }
};
} // namespace

TEST_F(PanelFrameTest, FirstStartShowsTheStartPageOnTheRight)
{
    start();
    PanelFrame *p = panel();
    ASSERT_TRUE(p);
    EXPECT_EQ(Services::panels, p);
    EXPECT_EQ(p->ActivePanelIndex(), 6);
    EXPECT_EQ(p->PanelState(), 1);
    EXPECT_EQ(p->RememberedWidthTwips(), 3825);
    EXPECT_EQ(p->width(), px(3825));
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(dockedRight());
    EXPECT_EQ(p->CaptionButton()->text(), ResString(242));
    EXPECT_TRUE(p->SheetPage(6)->isVisible());
    EXPECT_FALSE(p->SheetPage(0)->isVisible());
    EXPECT_TRUE(action("mnuViewPanelToggle1")->isChecked());
    EXPECT_EQ(action("mnuViewPanelToggle0")->text(), ResString(666));
}

TEST_F(PanelFrameTest, SelectorMenuBringsOneSheetToTheFront)
{
    start();
    PanelFrame *p = panel();
    QMenu *menu = p->SelectorMenu();
    for (int i : {0, 3, 1}) {
        menu->actions()[i]->trigger();
        EXPECT_EQ(p->ActivePanelIndex(), i);
        EXPECT_EQ(p->CaptionButton()->text(), ResString(230 + 2 * i));
        for (int k = 0; k < PanelFrame::kSheets; ++k) {
            EXPECT_EQ(p->SheetPage(k)->isVisible(), k == i) << i << " " << k;
            EXPECT_EQ(menu->actions()[k]->isChecked(), k == i) << i << " " << k;
        }
    }
}

// Collapsing points the arrow the way the next click moves the inner edge, on either side.
TEST_F(PanelFrameTest, CollapseAndExpandOnBothSides)
{
    start();
    PanelFrame *p = panel();
    const struct { int entry; const char *narrow, *wide; } sides[] = {{1, "<", ">"}, {0, ">", "<"}};
    for (const auto &side : sides) {
        action(QStringLiteral("mnuViewPanelToggle%1").arg(side.entry))->trigger();
        settle();
        QTest::mouseClick(p->Toggle(), Qt::LeftButton, {}, QPoint(3, 10));
        settle();
        EXPECT_EQ(p->PanelState(), 2);
        EXPECT_EQ(p->width(), px(PanelFrame::kGripperTwips));
        EXPECT_EQ(p->CollapseArrow()->text(), side.narrow);
        EXPECT_FALSE(p->CaptionButton()->isVisible());
        EXPECT_EQ(status(), "Scrivolant");
        p->SetPanelState(7); // ignored
        EXPECT_EQ(p->PanelState(), 2);
        QTest::mouseClick(p->Toggle(), Qt::LeftButton, {}, QPoint(3, 10));
        settle();
        EXPECT_EQ(p->PanelState(), 1);
        EXPECT_EQ(p->width(), px(3825));
        EXPECT_EQ(p->CollapseArrow()->text(), side.wide);
        EXPECT_TRUE(p->SheetPage(6)->isVisible());
    }
    // Hover: the toggle lights up and explains itself in the status bar.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(p->Toggle(), &enter);
    EXPECT_EQ(status(), ResString(282));
    EXPECT_EQ(p->Toggle()->palette().color(QPalette::Button), QColor(249, 248, 243));
    QApplication::sendEvent(p->Toggle(), &leave);
    EXPECT_EQ(status(), "Scrivolant");
    EXPECT_NE(p->Toggle()->palette().color(QPalette::Button), QColor(249, 248, 243));
}

TEST_F(PanelFrameTest, ViewMenuDocksLeftRightOrHides)
{
    start();
    PanelFrame *p = panel();
    auto checked = [this] {
        QList<int> on;
        for (int i = 0; i < 3; ++i)
            if (action(QStringLiteral("mnuViewPanelToggle%1").arg(i))->isChecked())
                on << i;
        return on;
    };
    action("mnuViewPanelToggle0")->trigger();
    settle();
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(dockedRight());
    EXPECT_EQ(checked(), QList<int>{0});
    action("mnuViewPanelToggle2")->trigger();
    settle();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(checked(), QList<int>{2});
    // Another subsystem asking for a sheet shows the panel again, on its side.
    p->ShowSheet(3);
    settle();
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(dockedRight());
    EXPECT_EQ(p->ActivePanelIndex(), 3);
    EXPECT_EQ(checked(), QList<int>{0});
    action("mnuViewPanelToggle1")->trigger();
    settle();
    EXPECT_TRUE(dockedRight());
    EXPECT_EQ(checked(), QList<int>{1});
}

TEST_F(PanelFrameTest, GripperDragIsBoundedAndOnlyWorksDockedRight)
{
    start();
    w->resize(1000, 700);
    settle();
    PanelFrame *p = panel();
    const int before = p->width();
    drag(px(50) - 40); // 40 pixels outwards
    EXPECT_EQ(p->width(), before + 40);
    EXPECT_NEAR(p->RememberedWidthTwips(), Twips::FromPx(before + 40, p), 1);

    drag(-5000); // far past the main window's left edge
    EXPECT_EQ(p->width(), w->width() - px(3000));
    drag(5000); // far past the right edge
    EXPECT_EQ(p->width(), px(PanelFrame::kGripperTwips));
    EXPECT_EQ(p->PanelState(), 1);

    // A narrow panel dragged comes back expanded at the dragged width.
    drag(px(50) - 200);
    const int wide = p->width();
    p->SetPanelState(2);
    drag(px(50) - 100);
    EXPECT_EQ(p->PanelState(), 1);
    EXPECT_EQ(p->width(), px(PanelFrame::kGripperTwips) + 100);

    p->SetPanelState(1);
    action("mnuViewPanelToggle0")->trigger();
    settle();
    const int left = p->width();
    drag(-100);
    EXPECT_EQ(p->width(), left);
    Q_UNUSED(wide);
}

TEST_F(PanelFrameTest, SettingsAreStoredAtCloseAndReadAtStart)
{
    start();
    PanelFrame *p = panel();
    p->SelectorMenu()->actions()[1]->trigger();
    drag(px(50) - 60);
    const int width = p->RememberedWidthTwips();
    p->SetPanelState(2);
    action("mnuViewPanelToggle0")->trigger();
    // Nothing is written while the program runs.
    EXPECT_EQ(stored("ActivePanel"), "");
    restart();
    EXPECT_EQ(stored("ActivePanel"), "1");
    EXPECT_EQ(stored("PanelsState"), "2");
    EXPECT_EQ(stored("PanelsAlign"), "3");
    EXPECT_EQ(stored("PanelsWidth"), QString::number(width));

    p = panel();
    EXPECT_EQ(p->ActivePanelIndex(), 1);
    EXPECT_EQ(p->PanelState(), 2);
    EXPECT_EQ(p->Alignment(), PanelFrame::AlignLeft);
    EXPECT_EQ(p->RememberedWidthTwips(), width);
    EXPECT_EQ(p->CollapseArrow()->text(), ">");
    EXPECT_FALSE(dockedRight());
    EXPECT_TRUE(action("mnuViewPanelToggle0")->isChecked());

    // Hidden at close: visible at the next start, docked as it was.
    p->SetPanelState(1);
    action("mnuViewPanelToggle2")->trigger();
    restart();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(dockedRight());
}

TEST_F(PanelFrameTest, StoredValuesThatMakeNoSenseGiveTheDefaults)
{
    storeSetting("ActivePanel", "99");
    storeSetting("PanelsState", "sideways");
    storeSetting("PanelsWidth", "-300");
    storeSetting("PanelsAlign", "7");
    start();
    PanelFrame *p = panel();
    EXPECT_EQ(p->ActivePanelIndex(), 6);
    EXPECT_EQ(p->PanelState(), 1);
    EXPECT_EQ(p->RememberedWidthTwips(), 3825);
    EXPECT_EQ(p->Alignment(), PanelFrame::AlignRight);
}

// A stored width wider than the window leaves the documents their room.
TEST_F(PanelFrameTest, AStoredWidthNeverCoversTheDocuments)
{
    storeSetting("PanelsWidth", "30000");
    start();
    w->resize(800, 600);
    settle();
    EXPECT_EQ(panel()->width(), 800 - px(3000));
    EXPECT_EQ(panel()->RememberedWidthTwips(), 30000);
}

// The pages other subsystems fill: what is put into one fills it and follows its size, whether
// it came with a layout of its own (the help's sheets) or was just made a child of the page.
TEST_F(PanelFrameTest, APageSizesWhatIsPutIntoIt)
{
    start();
    ASSERT_TRUE(Services::panels);
    EXPECT_EQ(Services::panels->SheetPage(PanelFrame::kSheets), nullptr);
    EXPECT_EQ(Services::panels->SheetPage(-1), nullptr);
    // The help's pages; the Symbols sheet (7) fills its own page when first shown.
    for (int i = 3; i < 7; ++i) {
        QWidget *page = Services::panels->SheetPage(i);
        ASSERT_TRUE(page);
        if (!page->layout())
            new QTextEdit(page);
        Services::panels->ShowSheet(i);
        settle();
        const auto contents = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(contents.isEmpty()) << i;
        auto filled = [&] {
            for (QWidget *c : contents)
                if (c->isVisible() && c->geometry() != page->rect())
                    return false;
            return true;
        };
        EXPECT_TRUE(filled()) << i;
        const QSize before = page->size();
        w->resize(w->width() + 50, w->height() + 80);
        drag(px(50) - 30);
        settle();
        EXPECT_NE(page->size(), before) << i;
        EXPECT_TRUE(filled()) << i;
        EXPECT_NEAR(page->width(), panel()->width() - px(400), 1) << i;
    }
}

// A page without a layout: a child put into it fills it.
TEST_F(PanelFrameTest, APageWithoutALayoutFillsItsChild)
{
    QMainWindow bare;
    bare.setCentralWidget(new QMdiArea);
    bare.resize(900, 600);
    auto *p = new PanelFrame(&bare);
    bare.show();
    QWidget *page = p->SheetPage(3);
    ASSERT_FALSE(page->layout());
    auto *content = new QTextEdit(page);
    p->ShowSheet(3);
    settle();
    EXPECT_EQ(content->geometry(), page->rect());
    bare.resize(1000, 700);
    settle();
    EXPECT_EQ(content->geometry(), page->rect());
}

// A sheet is built by its factory when it is first really shown, once: not while the panel is
// hidden or narrowed, not for a sheet behind another, and at once for the sheet in front.
TEST_F(PanelFrameTest, ASheetIsBuiltWhenFirstShown)
{
    QMainWindow bare;
    bare.setCentralWidget(new QMdiArea);
    bare.resize(900, 600);
    auto *p = new PanelFrame(&bare);
    int built[PanelFrame::kSheets] = {};
    for (int i : {0, 3, 4})
        p->SetSheetFactory(i, [&built, i](QWidget *page) {
            ++built[i];
            new QTextEdit(page);
        });
    p->SelectPanel(3);
    p->SetPanelState(2);
    bare.show();
    settle();
    EXPECT_EQ(built[3], 0) << "narrowed: nothing shown";
    p->SetPanelState(1);
    settle();
    EXPECT_EQ(built[3], 1);
    auto *content = p->SheetPage(3)->findChild<QTextEdit *>();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->geometry(), p->SheetPage(3)->rect());
    p->ViewPanelToggle(2);
    p->SelectPanel(4);
    settle();
    EXPECT_EQ(built[4], 0) << "hidden panel";
    p->ShowSheet(4); // a caller asking for the sheet
    EXPECT_EQ(built[4], 1);
    EXPECT_TRUE(p->SheetPage(4)->findChild<QTextEdit *>()->isVisible());
    p->SelectPanel(3);
    p->SelectPanel(4);
    p->BuildSheet(4);
    settle();
    EXPECT_EQ(built[3], 1);
    EXPECT_EQ(built[4], 1);
    EXPECT_EQ(built[0], 0);
    EXPECT_FALSE(p->SheetBuilt(0));
    // A factory set while its sheet is in front runs at once.
    int late = 0;
    p->SetSheetFactory(4, [&late](QWidget *) { ++late; });
    EXPECT_EQ(late, 1);
}

// The explorer and the projects sheet are built only when shown, also when the stored state
// puts one of them in front at the start.
TEST_F(PanelFrameTest, ExplorerAndProjectsAreBuiltWhenShown)
{
    start();
    EXPECT_FALSE(panel()->Explorer());
    EXPECT_FALSE(panel()->Projects());
    panel()->ShowSheet(1);
    ASSERT_TRUE(panel()->Projects());
    EXPECT_TRUE(panel()->Projects()->isVisible());
    EXPECT_FALSE(panel()->Explorer());
    restart();
    EXPECT_EQ(panel()->ActivePanelIndex(), 1);
    ASSERT_TRUE(panel()->Projects());
    EXPECT_TRUE(panel()->Projects()->isVisible());
    EXPECT_FALSE(panel()->Explorer());
    w->close();
    w.reset();
    storeSetting("ActivePanel", "0");
    start();
    ASSERT_TRUE(panel()->Explorer());
    EXPECT_TRUE(panel()->Explorer()->isVisible());
    EXPECT_EQ(panel()->Explorer()->geometry(), panel()->SheetPage(0)->rect());
}
