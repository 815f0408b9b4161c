#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class frmMain;

// Ctrl+Tab: the child windows, most recently used first. Each Tab while Ctrl is held moves on
// one window (Shift+Tab back); releasing Ctrl settles on the window reached, which becomes the
// most recent. A single Ctrl+Tab so switches between the two last used windows.
class WindowSwitcher : public QObject
{
public:
    explicit WindowSwitcher(frmMain *frame);

    // The frame reports every activation; while switching the order stays as it was.
    void Activated(QWidget *child);
    // One step through the windows from the one in use (+1 the next less recent, -1 back).
    void Step(int direction);
    // Ends a switch: the window reached becomes the most recent.
    void Finish();
    bool Switching() const { return m_switching; }
    // Most recent first; windows never activated follow in the order they were opened.
    QList<QWidget *> RecentOrder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain *m_frame;
    QList<QPointer<QWidget>> m_recent;
    QList<QPointer<QWidget>> m_cycle;
    int m_pos = 0;
    bool m_switching = false;
};
