/*
 * Builds View > Folding, Edit > Carets and the split entries of View through the command registry.
 * Each entry is a name, a caption number, an optional shortcut and an action on an EditControl.
 * addEntries wraps that action so it runs on the active document's view and is enabled only while
 * a document is active. The code folding toggle differs: it is always enabled, flips a remembered
 * global setting and applies it to every open document.
 */
#include "NavigationMenus.h"

#include "CommandRegistration.h"
#include "EditControl.h"
#include "LoadSettings.h"
#include "ResStrings.h"
#include "Services.h"
#include "Settings.h"
#include "frmProgramming.h"

#include <QAction>
#include <QMenu>

namespace {

struct Entry
{
    const char *name;
    int caption;
    // An empty sequence means no shortcut is registered.
    QKeySequence keys;
    std::function<void(EditControl *)> run;
};

// Entries that act on the view of the active document that has (or last had) the focus.
void addEntries(FrameService &frame, const char *menu, std::initializer_list<Entry> entries)
{
    for (const Entry &e : entries) {
        CommandInfo info;
        info.name = QLatin1String(e.name);
        info.caption = e.caption;
        if (!e.keys.isEmpty())
            info.keys = {e.keys};
        info.enabled = EnabledWhen::DocumentActive;
        info.menu = QLatin1String(menu);
        // The frame is captured by reference, so it must outlive the registered commands; without
        // an active document the command does nothing.
        info.run = [&frame, run = e.run] {
            if (frmProgramming *d = frame.ActiveDocument())
                run(d->ActiveView());
        };
        frame.Commands().Register(info);
    }
}

// Creates an empty submenu under `parent`, inserted before the action named `before`, or at the
// end when `before` is null. Its own entry follows the DocumentActive rule, like the commands it
// holds.
QMenu *submenu(CommandRegistration &reg, const char *parent, const char *name, int caption, const char *before)
{
    QMenu *p = reg.Menu(QLatin1String(parent));
    auto *m = new QMenu(QString::number(caption), p);
    m->setObjectName(QLatin1String(name));
    p->insertMenu(before ? reg.Action(QLatin1String(before)) : nullptr, m);
    reg.SetRule(m->menuAction(), EnabledWhen::DocumentActive);
    return m;
}

// Folding on or off for every open document and the ones opened later (remembered). Off: no
// margin, no levels computed, nothing folded.
void setCodeFolding(FrameService &frame, bool on)
{
    Vars::CodeFolding = on;
    if (QAction *a = frame.Commands().Action(QStringLiteral("mnuViewCodeFolding"))) a->setChecked(on);
    // Stored as "1" or "0" under Editor/CodeFolding; child windows that are not documents are
    // skipped below.
    SaveSetting(AppName::T, QStringLiteral("Editor"), QStringLiteral("CodeFolding"), QLatin1String(on ? "1" : "0"));
    for (QWidget *w : frame.ChildWindows()) {
        auto *d = qobject_cast<frmProgramming *>(w);
        if (!d) continue;
        // Both views of a split document follow the setting.
        d->txtText->SetFolding(on);
        if (d->SecondView()) d->SecondView()->SetFolding(on);
    }
}

void codeFoldingEntry(FrameService &frame, QMenu *menu)
{
    CommandInfo info;
    info.name = QStringLiteral("mnuViewCodeFolding");
    info.caption = 70;
    // Always enabled because the setting also covers documents opened later, so it can be changed
    // with none open.
    info.enabled = EnabledWhen::Always;
    info.menu = QStringLiteral("mnuViewFolding");
    info.run = [&frame] { setCodeFolding(frame, !Vars::CodeFolding); };
    QAction *toggle = frame.Commands().Register(info);
    toggle->setCheckable(true);
    toggle->setChecked(Vars::CodeFolding);
    // The settings may be read after the menus are built.
    QObject::connect(menu, &QMenu::aboutToShow, toggle, [toggle] { toggle->setChecked(Vars::CodeFolding); });
}

void foldingEntries(FrameService &frame)
{
    QMenu *menu = submenu(frame.Commands(), "mnuView", "mnuViewFolding", 50, "mnuShowHiddenChars");
    addEntries(frame, "mnuViewFolding", {
        {"mnuViewFoldBlock", 51, QKeySequence(Qt::ALT | Qt::Key_Minus), [](EditControl *c) { c->FoldBlock(true); }},
        {"mnuViewUnfoldBlock", 52, QKeySequence(Qt::ALT | Qt::Key_Equal), [](EditControl *c) { c->FoldBlock(false); }},
        {"mnuViewFoldAll", 53, QKeySequence(Qt::ALT | Qt::Key_0), [](EditControl *c) { c->FoldAll(true); }},
        {"mnuViewUnfoldAll", 54, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0), [](EditControl *c) { c->FoldAll(false); }},
    });
    // The level entries follow the fixed ones. Level 3 is mnuViewFoldLevel3 with caption 57 and
    // Alt+3, since Key_1 to Key_5 follow Key_0 in order.
    for (int level = 1; level <= 5; ++level) {
        const QByteArray name = "mnuViewFoldLevel" + QByteArray::number(level);
        // `name` lives through this call, which registers the entry before it returns.
        addEntries(frame, "mnuViewFolding", {{name.constData(), 54 + level, QKeySequence(Qt::ALT | (Qt::Key_0 + level)),
                                              [level](EditControl *c) { c->FoldToLevel(level); }}});
    }
    menu->addSeparator();
    codeFoldingEntry(frame, menu);
}

void caretEntries(FrameService &frame)
{
    // Placed before mnuEditDelLine in the Edit menu; mnuEditSingleCaret has no shortcut.
    submenu(frame.Commands(), "mnuEdit", "mnuEditCarets", 60, "mnuEditDelLine");
    addEntries(frame, "mnuEditCarets", {
        {"mnuEditCaretAbove", 61, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), [](EditControl *c) { c->AddCaret(false); }},
        {"mnuEditCaretBelow", 62, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), [](EditControl *c) { c->AddCaret(true); }},
        {"mnuEditSelectNext", 63, QKeySequence(Qt::ALT | Qt::Key_J), [](EditControl *c) { c->SelectNextOccurrence(); }},
        {"mnuEditSelectEvery", 64, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_J), [](EditControl *c) { c->SelectAllOccurrences(); }},
        {"mnuEditSingleCaret", 65, {}, [](EditControl *c) { c->SingleCaret(); }},
    });
}

void splitEntries(FrameService &frame)
{
    // `how` picks the action: 1 splits with Qt::Vertical, 2 with Qt::Horizontal, and 0 closes the
    // second view.
    const struct { const char *name; int caption; int how; } entries[] = {
        {"mnuViewSplitHorizontally", 67, 1}, {"mnuViewSplitVertically", 68, 2}, {"mnuViewSplitClose", 69, 0},
    };
    for (const auto &e : entries) {
        CommandInfo info;
        info.name = QLatin1String(e.name);
        info.caption = e.caption;
        info.enabled = EnabledWhen::DocumentActive;
        info.menu = QStringLiteral("mnuView");
        info.before = QStringLiteral("mnuShowHiddenChars");
        info.run = [&frame, how = e.how] {
            if (frmProgramming *d = frame.ActiveDocument()) {
                if (how == 0) d->CloseSplit();
                else d->Split(how == 1 ? Qt::Vertical : Qt::Horizontal);
            }
        };
        frame.Commands().Register(info);
    }
}

} // namespace

// The submenus are inserted into the View and Edit menus found by name, so those menus must exist
// before this runs.
void RegisterNavigationMenus(FrameService &frame)
{
    foldingEntries(frame);
    caretEntries(frame);
    splitEntries(frame);
}

bool RefuseSeveralSelections(FrameService &frame, EditControl *control)
{
    // No control, or a single selection, lets the command go ahead (false).
    if (!control || control->SelectionCount() < 2)
        return false;
    frame.TimedStatusMsg(ResString(66), 0);
    return true;
}
