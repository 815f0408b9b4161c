/*
 * Builds the side panel that stands beside the main window's document area. It holds a gripper
 * strip with a collapse toggle, a caption button and a selector arrow that both open a menu of
 * sheets, and kSheets sheet pages of which only the active one shows. The constructor wraps the
 * main window's central widget in a holder with a horizontal layout; place() puts the panel left
 * or right of the documents, applyWidth() turns the width in twips into the size hint the layout
 * follows, and layoutFrame() positions every child in twips. Each page except sheet 2 is filled by
 * a factory that runs the first time it is shown. ReadSettings and StoreSettings keep the width,
 * side, state and active sheet.
 */
#include "PanelFrame.h"

#include "CommandRegistration.h"
#include "ExplorerSheet.h"
#include "ProjectSheet.h"
#include "ResStrings.h"
#include "Settings.h"
#include "Twips.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

namespace {
const QString kSection = QStringLiteral("Settings");
const QString kProgram = QStringLiteral("Scrivolant");

// The gripper strip with its border line 120 twips from its outer side.
class GripperStrip : public QWidget
{
public:
    using QWidget::QWidget;
    bool mirrored = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(172, 168, 153));
        // The line sits 120 twips from the strip's outer side; when mirrored (docked left, with
        // the gripper as the right edge) it is measured from the right.
        const int x = Twips::ToPx(120, this);
        const int lx = mirrored ? width() - 1 - x : x;
        p.drawLine(lx, 0, lx, height());
    }
};

// A page that another subsystem fills: without a layout of its own, each child widget put into
// it is made to fill it, now and whenever the sheet is resized.
class SheetPageWidget : public QWidget
{
public:
    using QWidget::QWidget;
    // Called as the page is first really shown (its sheet in front in a visible panel).
    std::function<void()> FirstShown;

protected:
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
            // Deferred to the event loop so that the fill runs after the code that added the child
            // has finished setting it up.
            QTimer::singleShot(0, this, [this] { fill(); });
            break;
        case QEvent::Show:
            if (FirstShown)
                std::exchange(FirstShown, nullptr)();
            fill();
            break;
        case QEvent::ChildPolished:
        case QEvent::Resize:
            fill();
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }

private:
    void fill()
    {
        // A page that has been given a layout arranges its children itself.
        if (layout())
            return;
        for (QWidget *c : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->isWindow())
                c->setGeometry(rect());
    }
};
} // namespace

PanelFrame::PanelFrame(QMainWindow *main) : QWidget(main), m_main(main)
{
    setObjectName(QStringLiteral("picPanels"));
    build();

    // The panel stands beside the main window's own area (tabs and documents), below the
    // toolbars and above the status bar.
    QWidget *old = main->takeCentralWidget();
    m_holder = new QWidget(main);
    m_holder->setObjectName(QStringLiteral("panelHolder"));
    auto *h = new QHBoxLayout(m_holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    if (old)
        h->addWidget(old, 1);
    h->addWidget(this);
    main->setCentralWidget(m_holder);
    // Resizes of the main window reach eventFilter, which recomputes the width cap.
    main->installEventFilter(this);

    // The View menu commands exist only when a frame service is present; without them
    // m_viewEntries stay null and every later use checks for that.
    if (Services::frame)
        registerViewCommands();
    ReadSettings();
    Services::panels = this;
}

PanelFrame::~PanelFrame()
{
    if (Services::panels == this)
        Services::panels = nullptr;
}

void PanelFrame::build()
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Its width is a wish, never a minimum the main window would have to keep.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    auto *gripper = new GripperStrip(this);
    m_gripper = gripper;
    m_gripper->setObjectName(QStringLiteral("picGripper"));
    m_gripper->setCursor(Qt::SizeHorCursor);
    m_gripper->installEventFilter(this);

    m_toggle = new QWidget(m_gripper);
    m_toggle->setObjectName(QStringLiteral("picNarrowToggle"));
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setAutoFillBackground(true);
    m_toggle->setBackgroundRole(QPalette::Button);
    m_toggle->setAttribute(Qt::WA_Hover);
    m_toggle->installEventFilter(this);
    m_arrow = new QLabel(QStringLiteral(">"), m_toggle);
    m_arrow->setObjectName(QStringLiteral("lblCollapseArrow"));
    m_arrow->setAlignment(Qt::AlignCenter);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on it is a click on the toggle

    m_caption = new QPushButton(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px; font-weight: bold;"));
    connect(m_caption, &QPushButton::clicked, this, &PanelFrame::openSelector);

    m_selector = new QLabel(this);
    m_selector->setObjectName(QStringLiteral("picSelector"));
    m_selector->setCursor(Qt::PointingHandCursor);
    m_selector->installEventFilter(this);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuSelect"));
    // Captions: sheet i below 7 takes string 230 + 2i (sheet 0 → 230, sheet 6 → 242); every later
    // sheet takes 340.
    for (int i = 0; i < kSheets; ++i) {
        // The Symbols sheet came after the seven numbered ones.
        m_entries[i] = m_menu->addAction(ResString(i < 7 ? 230 + 2 * i : 340));
        m_entries[i]->setObjectName(QStringLiteral("mnuPanel%1").arg(i));
        m_entries[i]->setCheckable(true);
        connect(m_entries[i], &QAction::triggered, this, [this, i] { SelectPanel(i); });
    }

    auto *blocks = new QTreeWidget(this);
    blocks->setObjectName(QStringLiteral("lbTextblocks"));
    blocks->setHeaderHidden(true);
    // Sheet 2 is a plain tree made now. Every other sheet gets a SheetPageWidget whose first show
    // runs BuildSheet.
    m_sheets[2] = blocks;
    for (int i = 0; i < kSheets; ++i) {
        if (m_sheets[i])
            continue;
        auto *page = new SheetPageWidget(this);
        page->FirstShown = [this, i] { BuildSheet(i); };
        m_sheets[i] = page;
    }
    // The explorer reads the folders and the projects sheet its project only once shown.
    m_factories[0] = [this](QWidget *page) { m_explorer = new ExplorerSheet(page); };
    m_factories[1] = [this](QWidget *page) { m_projects = new ProjectSheet(page); };
    for (int i = 0; i < kSheets; ++i) {
        if (i != 2) // the tree keeps its own name
            m_sheets[i]->setObjectName(QStringLiteral("picSheet%1").arg(i));
        m_sheets[i]->setProperty("SheetIndex", i);
        m_sheets[i]->hide();
    }
}

void PanelFrame::registerViewCommands()
{
    CommandRegistration &reg = Services::frame->Commands();
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    // Three exclusive entries: 0 docks left, 1 docks right, 2 hides the panel (see
    // ViewPanelToggle).
    for (int i = 0; i < 3; ++i) {
        CommandInfo c;
        c.name = QStringLiteral("mnuViewPanelToggle%1").arg(i);
        c.caption = 666 + i;
        c.menu = QStringLiteral("mnuView");
        c.before = QStringLiteral("mnuViewFocusEditor");
        c.run = [this, i] { ViewPanelToggle(i); };
        if (QAction *a = reg.Register(c)) {
            a->setCheckable(true);
            m_viewGroup->addAction(a);
            m_viewEntries[i] = a;
        }
    }
    // After the status-bar entry, apart from the scrolling commands.
    if (QMenu *view = reg.Menu(QStringLiteral("mnuView"))) {
        QAction *after = nullptr;
        const QList<QAction *> all = view->actions();
        // Finds the action that follows the status-bar entry (the last such match if there are
        // several). A separator goes before that action, the three entries are moved in front of
        // it, and a second separator goes before the first entry, so the entries stand framed by
        // separators.
        for (int k = 0; k < all.size(); ++k)
            if (all[k]->objectName() == QLatin1String("mnuViewStatusBar") && k + 1 < all.size())
                after = all[k + 1];
        if (after && m_viewEntries[0]) {
            QAction *sep = view->insertSeparator(after);
            for (QAction *a : m_viewEntries)
                if (a) {
                    view->removeAction(a);
                    view->insertAction(sep, a);
                }
            view->insertSeparator(m_viewEntries[0]);
        }
    }
}

QWidget *PanelFrame::SheetPage(int index)
{
    return index >= 0 && index < kSheets ? m_sheets[index] : nullptr;
}

void PanelFrame::SetSheetFactory(int index, std::function<void(QWidget *page)> build)
{
    if (index < 0 || index >= kSheets)
        return;
    m_factories[index] = std::move(build);
    // A page already on screen is built at once; otherwise its first show builds it.
    if (m_sheets[index]->isVisible())
        BuildSheet(index);
}

void PanelFrame::BuildSheet(int index)
{
    if (index < 0 || index >= kSheets || !m_factories[index])
        return;
    // Taken first: whatever the factory does, it runs once.
    const auto build = std::exchange(m_factories[index], nullptr);
    QWidget *page = m_sheets[index];
    build(page);
    // Widgets made inside a page already shown stay hidden unless shown.
    for (QWidget *c : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->isWindow() && !c->testAttribute(Qt::WA_WState_ExplicitShowHide))
            c->show();
}

bool PanelFrame::SheetBuilt(int index) const
{
    // Built means the factory slot is empty, which also holds for sheet 2 and for any page that
    // never had a factory.
    return index >= 0 && index < kSheets && !m_factories[index];
}

void PanelFrame::ShowSheet(int index)
{
    if (index < 0 || index >= kSheets)
        return;
    BuildSheet(index);
    // Showing a sheet also brings back a hidden panel and checks the View entry for its current
    // side.
    if (m_hidden) {
        m_hidden = false;
        place();
        if (m_viewEntries[m_align == AlignLeft ? 0 : 1])
            m_viewEntries[m_align == AlignLeft ? 0 : 1]->setChecked(true);
    }
    // A collapsed panel is expanded so the sheet can be seen.
    if (m_state != 1)
        SetPanelState(1);
    SelectPanel(index);
}

void PanelFrame::SetPanelState(int state)
{
    const bool right = m_align == AlignRight;
    // State 2 is narrow and state 1 expanded; the arrow for the same state flips with the side.
    // Any other value is ignored and leaves m_state as it was.
    if (state == 2)
        m_arrow->setText(right ? QStringLiteral("<") : QStringLiteral(">"));
    else if (state == 1)
        m_arrow->setText(right ? QStringLiteral(">") : QStringLiteral("<"));
    else
        return;
    m_state = state;
    applyWidth();
}

void PanelFrame::SelectPanel(int index)
{
    if (index < 0 || index >= kSheets)
        return;
    // '&' mnemonic markers are removed from the menu text before it is used as the caption.
    m_caption->setText(m_entries[index]->text().remove(QLatin1Char('&')));
    for (int i = 0; i < kSheets; ++i) {
        m_sheets[i]->setVisible(i == index);
        m_entries[i]->setChecked(i == index);
    }
    m_sheets[index]->raise();
    m_active = index;
}

void PanelFrame::ViewPanelToggle(int entry)
{
    if (entry == 0 || entry == 1) {
        m_align = entry == 0 ? AlignLeft : AlignRight;
        m_hidden = false;
        // Re-applying the current state rewrites the arrow for the new side and re-applies the
        // width.
        SetPanelState(m_state); // the arrows follow the side
    } else if (entry == 2) {
        // Hiding keeps the side, so showing again returns the panel to where it was.
        m_hidden = true;
    } else {
        return;
    }
    place();
    if (m_viewEntries[entry])
        m_viewEntries[entry]->setChecked(true);
}

void PanelFrame::place()
{
    // Removing and reinserting puts the panel at index 0 (left of the documents) or at the end
    // (right).
    auto *h = static_cast<QHBoxLayout *>(m_holder->layout());
    h->removeWidget(this);
    if (m_align == AlignLeft)
        h->insertWidget(0, this);
    else
        h->addWidget(this);
    // Mirrored when docked left, because the gripper is then the right edge and its line is
    // measured from the right.
    static_cast<GripperStrip *>(m_gripper)->mirrored = m_align == AlignLeft;
    setVisible(!m_hidden);
    layoutFrame();
}

void PanelFrame::applyWidth()
{
    const int grip = Twips::ToPx(kGripperTwips, this);
    int px = grip;
    // Expanded, the stored width is clamped between the gripper's width and the main window's
    // width less 3000 twips. If ToPx maps 15 twips to a pixel, 3825 twips give 255 px, and an 800
    // px window caps the panel at 600 px.
    if (m_state == 1) {
        // Whatever was stored, the documents keep 3000 twips of the main window.
        const int most = std::max(grip, m_main->width() - Twips::ToPx(3000, this));
        px = std::clamp(Twips::ToPx(m_widthTwips, this), grip, most);
    }
    // updateGeometry only on a change, so that the layout asks for sizeHint again.
    if (m_px != px) {
        m_px = px;
        updateGeometry();
    }
    layoutFrame();
}

QSize PanelFrame::sizeHint() const
{
    return {m_px, 100};
}

QSize PanelFrame::minimumSizeHint() const
{
    // The gripper's width is the least the layout may give, so even the narrow state is never
    // squeezed out.
    return {Twips::ToPx(kGripperTwips, this), 0};
}

void PanelFrame::DragGripper(int x)
{
    // Dragging works only when the panel is docked right and visible. `x` is in gripper
    // coordinates, and 50 twips is the grab offset: with m_px 300, a 3 px offset and x = -47, the
    // width becomes 300 - (-50) = 350, so dragging left widens the panel.
    if (m_align != AlignRight || m_hidden)
        return;
    const int grip = Twips::ToPx(kGripperTwips, this);
    const int most = std::max(grip, m_main->width() - Twips::ToPx(3000, this));
    const int px = std::clamp(m_px - (x - Twips::ToPx(50, this)), grip, most);
    // The stored twips are clamped again, and state 1 expands the panel and applies the new width.
    m_widthTwips = std::clamp(Twips::FromPx(px, this), kGripperTwips, 32767);
    SetPanelState(1);
}

void PanelFrame::ToggleClicked()
{
    // The hover look is reset, because the toggle can move out from under the pointer when the
    // width changes.
    m_toggle->setBackgroundRole(QPalette::Button);
    m_toggle->setPalette(QPalette());
    m_hover = false;
    SetPanelState(m_state == 1 ? 2 : 1);
    setStatus(kProgram);
}

void PanelFrame::setStatus(const QString &text)
{
    // Nothing happens when the main window has no label with that name.
    if (auto *pane = m_main->findChild<QLabel *>(QStringLiteral("sbPanel1")))
        pane->setText(text);
}

void PanelFrame::openSelector()
{
    // The menu opens at the mouse pointer, whichever of the caption or the selector opened it.
    m_menu->popup(QCursor::pos());
}

void PanelFrame::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutFrame();
}

void PanelFrame::layoutFrame()
{
    auto tw = [this](double t) { return Twips::ToPx(t, this); };
    const int W = width(), H = height();
    const bool right = m_align == AlignRight;
    const int grip = tw(kGripperTwips);
    // Docked left, the gripper is the right edge and the rest moves 80 twips to the left.
    const int shift = right ? 0 : -tw(80);
    m_gripper->setGeometry(right ? 0 : W - grip, 0, grip, H);
    const int toggleH = tw(2295);
    // The toggle is a child of the gripper, 120 twips wide, at its outer side. Its bottom sits at
    // the panel's vertical middle, and its top is clamped at 0 for short panels.
    m_toggle->setGeometry(right ? 0 : grip - tw(120), std::max(0, H / 2 - toggleH), tw(120), toggleH);
    m_arrow->setGeometry(m_toggle->rect());

    // The caption width is what remains after a 240-twip margin, a 20-twip gap, the 240-twip
    // selector and 385 twips on the right; a 3825-twip panel leaves 2940 twips.
    const int capW = std::max(0, W - tw(240 + 20 + 240 + 385));
    m_caption->setGeometry(tw(240) + shift, tw(50), capW, tw(365));
    const int sel = tw(240);
    m_selector->setGeometry(m_caption->x() + capW + tw(20), tw(60), sel, sel);
    // The arrow pixmap is made again only when the selector's size changes.
    if (m_selector->pixmap().isNull() || m_selector->pixmap().width() != sel)
        m_selector->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(sel, sel));
    const bool narrow = m_state == 2;
    m_caption->setVisible(!narrow);
    m_selector->setVisible(!narrow);
    for (int i = 0; i < kSheets; ++i) {
        // Every sheet sits 240 twips in and 480 down, and is 400 twips narrower and 700 shorter
        // than the panel.
        m_sheets[i]->setGeometry(tw(240) + shift, tw(480), std::max(0, W - tw(400)), std::max(0, H - tw(700)));
        // In the narrow state every sheet is hidden, the active one included.
        m_sheets[i]->setVisible(i == m_active && !narrow);
    }
    // The gripper is kept above the other children and repainted, because its line depends on the
    // side.
    m_gripper->raise();
    m_gripper->update();
}

bool PanelFrame::eventFilter(QObject *watched, QEvent *e)
{
    // The main window's own events always go on (false); only its resizes are acted on here.
    if (watched == m_main) {
        if (e->type() == QEvent::Resize)
            applyWidth();
        return false;
    }
    if (watched == m_toggle) {
        switch (e->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter: {
            if (!m_hover) {
                m_hover = true;
                QPalette p = m_toggle->palette();
                p.setColor(QPalette::Button, QColor(249, 248, 243));
                m_toggle->setPalette(p);
                setStatus(ResString(282));
            }
            break;
        }
        case QEvent::Leave:
        case QEvent::HoverLeave:
            if (m_hover) {
                m_hover = false;
                m_toggle->setPalette(QPalette());
                setStatus(kProgram);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton
                && m_toggle->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint())) {
                ToggleClicked();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            // Eaten so that they do not reach the gripper, the toggle's parent, as a drag.
            return true; // not a drag of the gripper
        default:
            break;
        }
        return false;
    }
    if (watched == m_gripper && e->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->buttons() & Qt::LeftButton)
            DragGripper(int(me->position().x()));
        // Every move over the gripper is eaten; it resizes only while the left button is held.
        return true;
    }
    if (watched == m_selector && e->type() == QEvent::MouseButtonRelease) {
        openSelector();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void PanelFrame::ReadSettings()
{
    auto read = [](const char *key, const char *def) {
        return GetSetting(AppName::T, kSection, QLatin1String(key), QLatin1String(def));
    };
    const auto width = SettingForm::StrictInt(read("PanelsWidth", "3825"));
    // A missing, non-numeric or out-of-range width falls back to 3825 twips.
    m_widthTwips = width && *width >= kGripperTwips && *width <= 32767 ? *width : 3825;
    const auto align = SettingForm::StrictInt(read("PanelsAlign", "4"));
    // Any value other than AlignLeft's docks the panel to the right.
    m_align = align && *align == AlignLeft ? AlignLeft : AlignRight;
    const auto active = SettingForm::StrictInt(read("ActivePanel", "6"));
    const auto state = SettingForm::StrictInt(read("PanelsState", "1"));
    m_hidden = false; // the panel is visible at every start
    // An active sheet outside 0 to kSheets - 1 falls back to sheet 6.
    SelectPanel(active && *active >= 0 && *active < kSheets ? *active : 6);
    SetPanelState(state && *state == 2 ? 2 : 1);
    place();
    // Checked only when the View entries exist. The hide entry is never checked at start, because
    // the panel always starts visible.
    if (m_viewEntries[0])
        m_viewEntries[m_align == AlignLeft ? 0 : 1]->setChecked(true);
}

void PanelFrame::StoreSettings() const
{
    // Whether the panel is hidden is not stored; the side is written as its integer value.
    SaveSettings(AppName::T, kSection,
                 {{QStringLiteral("ActivePanel"), QString::number(m_active)},
                  {QStringLiteral("PanelsWidth"), QString::number(m_widthTwips)},
                  {QStringLiteral("PanelsState"), QString::number(m_state)},
                  {QStringLiteral("PanelsAlign"), QString::number(int(m_align))}});
}
