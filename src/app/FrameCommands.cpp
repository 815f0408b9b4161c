#include "FrameCommands.h"

#include "CommandRegistry.h"
#include "WindowSwitcher.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QTabBar>

namespace {
// The tab `step` places away from the current one, round the ends.
void moveTab(frmMain *frame, int step)
{
    QTabBar *tabs = frame->tabs();
    const int n = tabs->count();
    if (n < 2)
        return;
    tabs->setCurrentIndex(((tabs->currentIndex() + step) % n + n) % n);
}
} // namespace

void RegisterFrameCommands(frmMain *frame, CommandRegistry &registry, WindowSwitcher *switcher)
{
    // Keys for entries that have none yet. Zoom in keeps Ctrl++ first; Ctrl+= is the same key
    // without Shift on most layouts. Exit keeps Ctrl+F4 in its menu entry.
    registry.AddKeys(QStringLiteral("mnuFileClose"), {QKeySequence(Qt::CTRL | Qt::Key_W)});
    registry.AddKeys(QStringLiteral("mnuFileExit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    registry.AddKeys(QStringLiteral("mnuViewZoomReset"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    registry.AddKeys(QStringLiteral("mnuViewZoomIn"), {QKeySequence(Qt::CTRL | Qt::Key_Equal)});

    CommandInfo toggle;
    toggle.name = QStringLiteral("mnuProgToggleComment");
    toggle.caption = 715;
    toggle.keys = {QKeySequence(Qt::CTRL | Qt::Key_Slash)};
    toggle.enabled = EnabledWhen::DocumentActive;
    toggle.run = [frame] {
        if (frmProgramming *d = frame->ActiveDocument())
            d->ToggleComment();
    };
    toggle.menu = QStringLiteral("mnuEditSelection");
    toggle.before = QStringLiteral("mnuEditQuote");
    registry.Register(toggle);

    CommandInfo previous;
    previous.name = QStringLiteral("mnuWindowPreviousTab");
    previous.caption = 716;
    previous.keys = {QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
    previous.enabled = EnabledWhen::AnyChild;
    previous.run = [frame] { moveTab(frame, -1); };
    previous.menu = QStringLiteral("mnuWindow");
    previous.before = QStringLiteral("mnuWindowCascade");
    registry.Register(previous);

    CommandInfo next = previous;
    next.name = QStringLiteral("mnuWindowNextTab");
    next.caption = 717;
    next.keys = {QKeySequence(Qt::CTRL | Qt::Key_PageDown)};
    next.run = [frame] { moveTab(frame, 1); };
    registry.Register(next);

    // Ctrl+Tab itself goes to the switcher, which keeps switching while Ctrl is held.
    CommandInfo recent = previous;
    recent.name = QStringLiteral("mnuWindowLastUsed");
    recent.caption = 718;
    recent.keys = {};
    recent.keyText = QKeySequence(Qt::CTRL | Qt::Key_Tab).toString(QKeySequence::NativeText);
    recent.run = [switcher] {
        switcher->Step(1);
        switcher->Finish();
    };
    registry.Register(recent);
}
