#pragma once
#include "Services.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ExplorerSheet;
class ProjectSheet;
class QAction;
class QActionGroup;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;

// The side panel `picPanels`: docked at the main window's right or left edge, or hidden; eight
// sheets of which one is in front, picked from the menu of the caption button; a gripper along
// the inner edge to drag the width (docked right) with a toggle that narrows the panel to the
// gripper and widens it again. Its four settings are read when it is built and stored by
// StoreSettings at close.
class PanelFrame : public QWidget, public PanelService
{
    Q_OBJECT
    Q_PROPERTY(int PanelState READ PanelState WRITE SetPanelState)
public:
    enum Align { AlignLeft = 3, AlignRight = 4 };
    static constexpr int kSheets = 8;
    static constexpr int kGripperTwips = 140;

    // Puts the panel beside the central widget of `main` and reads its settings. When the frame
    // service is there, adds the View menu entries and becomes the panel service.
    explicit PanelFrame(QMainWindow *main);
    ~PanelFrame() override;

    // PanelService
    QWidget *SheetPage(int index) override;
    void ShowSheet(int index) override;
    void SetSheetFactory(int index, std::function<void(QWidget *page)> build) override;
    void BuildSheet(int index) override;
    // Whether the sheet was built (its factory ran); sheets without a factory count as built.
    bool SheetBuilt(int index) const;

    int PanelState() const { return m_state; }
    void SetPanelState(int state);
    int ActivePanelIndex() const { return m_active; }
    // Brings sheet i to the front (the selector menu's entries).
    void SelectPanel(int index);
    Align Alignment() const { return m_align; }
    bool PanelHidden() const { return m_hidden; }
    // The View menu's three entries: 0 left, 1 right, 2 hidden.
    void ViewPanelToggle(int entry);
    int RememberedWidthTwips() const { return m_widthTwips; }
    // A drag of the gripper to x (pixels, within the gripper); bounded to sensible widths.
    void DragGripper(int x);
    void ToggleClicked();
    void StoreSettings() const;
    void ReadSettings();

    // Null until the sheet is first shown (or built with BuildSheet).
    ExplorerSheet *Explorer() const { return m_explorer; }
    ProjectSheet *Projects() const { return m_projects; }
    QMenu *SelectorMenu() const { return m_menu; }
    QPushButton *CaptionButton() const { return m_caption; }
    QLabel *CollapseArrow() const { return m_arrow; }
    QWidget *Toggle() const { return m_toggle; }
    QWidget *Gripper() const { return m_gripper; }
    QAction *ViewEntry(int i) const { return m_viewEntries[i]; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void build();
    void registerViewCommands();
    void place();          // docking side and visibility in the main window
    void applyWidth();     // the width for the state, within the main window
    void layoutFrame();
    void setStatus(const QString &text);
    void openSelector();

    QMainWindow *m_main;
    QWidget *m_holder = nullptr; // the main window's area beside the panel
    QWidget *m_gripper = nullptr;
    QWidget *m_toggle = nullptr;
    QLabel *m_arrow = nullptr;
    QPushButton *m_caption = nullptr;
    QLabel *m_selector = nullptr;
    QWidget *m_sheets[kSheets] = {};
    std::function<void(QWidget *)> m_factories[kSheets];
    QMenu *m_menu = nullptr;
    QAction *m_entries[kSheets] = {};
    QAction *m_viewEntries[3] = {};
    QActionGroup *m_viewGroup = nullptr;
    ExplorerSheet *m_explorer = nullptr;
    ProjectSheet *m_projects = nullptr;
    int m_state = 1;
    int m_active = 6;
    int m_widthTwips = 3825;
    Align m_align = AlignRight;
    bool m_hidden = false;
    bool m_hover = false;
    int m_px = 255; // the width asked of the layout
};
