#pragma once
#include <QString>

class QPoint;
class QWidget;
class frmProgramming;

// What a document window needs from the main window. The main window implements it; tests may
// use a small stand-in. Child windows never include the main window itself.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    // Puts a new child window into the frame (maximised) and makes it active.
    virtual void AddChildWindow(QWidget *child) = 0;
    // Makes a child window the active one.
    virtual void ActivateChild(QWidget *child) = 0;
    // Re-reads the child windows and their captions into the window tabs.
    virtual void RefreshTabs() = 0;
    // The active document window, or nullptr.
    virtual frmProgramming *ActiveDocument() const = 0;
    // Status bar panel 1 to 6.
    virtual void SetStatusPanel(int panel, const QString &text) = 0;
    // A status message with picture `picture` (0: none) for five seconds.
    virtual void TimedStatusMsg(const QString &text, int picture) = 0;
    // Pops up the main window's menu of that object name ("mnuEdit", "mnuWindowOpenWindows",
    // "mnuToolsExternalPrograms") at a global position.
    virtual void PopupMenu(const QString &menuName, const QPoint &globalPos) = 0;
    // A document window became active / lost the activation / closes.
    virtual void DocumentActivated(frmProgramming *doc) = 0;
    virtual void DocumentDeactivated(frmProgramming *doc) = 0;
    virtual void DocumentClosed(frmProgramming *doc) = 0;
    // A document's language changed (the language menu and box follow the active one).
    virtual void LanguageChanged(frmProgramming *doc) = 0;
    // The program-wide show-hidden-characters state.
    virtual bool ShowHiddenChars() const = 0;
    // The window that owns dialogs.
    virtual QWidget *DialogParent() = 0;
};
