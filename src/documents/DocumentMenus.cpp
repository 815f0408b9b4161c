/*
 * Registers the menu commands that act on the active document window through the frame's command
 * registration. The Entries helper holds the frame and the registration and builds every command.
 * It wraps an action so that it runs only while a document window is active, registers it with
 * caption, keys, enable rule and target menu, and inserts submenus before a named action. The
 * Edit, Search, View and Specials entries come first, then the navigation menus, then Window > New
 * Window, placed before the entry named mnuWindowFunctions0.
 */
#include "DocumentMenus.h"

#include "CommandRegistration.h"
#include "Documents.h"
#include "EditControl.h"
#include "NavigationMenus.h"
#include "Services.h"
#include "frmProgramming.h"

#include <QMenu>

#include <functional>

namespace {

// Holds references to the frame and the registration. It is a short-lived builder; the closures it
// makes do not keep it.
struct Entries
{
    FrameService &frame;
    CommandRegistration &reg;

    // Runs `f` on the active document window when there is one.
    std::function<void()> onDocument(std::function<void(frmProgramming *)> f) const
    {
        // Binds the FrameService itself rather than this Entries, so the closure stays valid after
        // the builder is gone, as long as the frame lives. The active document is looked up each
        // time the command runs, not when it is registered.
        return [&frame = frame, f = std::move(f)] {
            if (frmProgramming *d = frame.ActiveDocument())
                f(d);
        };
    }
    // The document window's own commands (the control's numbers, through the window).
    std::function<void()> commands(std::initializer_list<int> list) const
    {
        // The list is copied into a QList because an initializer_list's array does not outlive
        // this call. The commands then run in the given order; for example, {229, 104, 107}
        // executes three commands on the window one after another.
        const QList<int> all(list);
        return onDocument([all](frmProgramming *d) {
            for (int c : all)
                d->ExecuteCmd(c);
        });
    }
    // An empty key sequence leaves the command's keys unset, and a null `before` leaves its
    // position unset. The registration decides where the action goes and returns it.
    QAction *add(const char *menu, const char *name, int caption, std::function<void()> run,
                 const QKeySequence &keys = {}, EnabledWhen rule = EnabledWhen::Always,
                 const char *before = nullptr) const
    {
        CommandInfo info;
        info.name = QLatin1String(name);
        info.caption = caption;
        if (!keys.isEmpty())
            info.keys = {keys};
        info.enabled = rule;
        info.run = std::move(run);
        info.menu = QLatin1String(menu);
        if (before)
            info.before = QLatin1String(before);
        return reg.Register(info);
    }
    QMenu *submenu(const char *parent, const char *name, int caption, const char *before = nullptr) const
    {
        QMenu *p = reg.Menu(QLatin1String(parent));
        // The submenu's title is the caption number as text.
        auto *m = new QMenu(QString::number(caption), p);
        m->setObjectName(QLatin1String(name));
        // When `at` is null, insertMenu appends the submenu at the end of the parent menu.
        QAction *at = before ? reg.Action(QLatin1String(before)) : nullptr;
        p->insertMenu(at, m);
        return m;
    }
    void separator(const char *menu) const { reg.Menu(QLatin1String(menu))->addSeparator(); }
};

void editEntries(const Entries &e)
{
    // Redo and the selection entries given this rule are disabled without a document. The others
    // use the default Always and simply do nothing when no window is active.
    const EnabledWhen doc = EnabledWhen::DocumentActive;
    e.add("mnuEdit", "mnuEditUndo", 119, e.onDocument([](frmProgramming *d) { d->Undo(); }), QKeySequence::Undo);
    e.add("mnuEdit", "cmdRedo", 120, e.onDocument([](frmProgramming *d) { d->Redo(); }),
          QKeySequence(Qt::CTRL | Qt::Key_Y), doc);
    e.separator("mnuEdit");
    // Cut, copy and paste go to the control directly; the control keeps the focus it has.
    auto control = [&e](int command) {
        return e.onDocument([command](frmProgramming *d) { d->txtText->ExecuteCmd(command); });
    };
    e.add("mnuEdit", "mnuEditCut", 121, control(197), QKeySequence::Cut);
    e.add("mnuEdit", "mnuEditCopy", 122, control(198), QKeySequence::Copy);
    e.add("mnuEdit", "mnuEditPaste", 123, control(140), QKeySequence::Paste);
    // Delete replaces the selection with empty text instead of running a control command.
    e.add("mnuEdit", "mnuEditDelete", 124, e.onDocument([](frmProgramming *d) { d->txtText->SetSelText(QString()); }));
    e.separator("mnuEdit");
    e.submenu("mnuEdit", "mnuEditSmartSelect", 194);
    e.add("mnuEditSmartSelect", "mnuEditSelectAll", 125, e.commands({137}), QKeySequence::SelectAll);
    e.add("mnuEditSmartSelect", "mnuEditNoSelect", 128, e.commands({229}), {}, doc);
    e.add("mnuEditSmartSelect", "mnuEditSelectFromHere", 126, e.commands({190}), {}, doc);
    e.add("mnuEditSmartSelect", "mnuEditSelectToHere", 127, e.commands({188}), {}, doc);
    e.add("mnuEditSmartSelect", "mnuEditSelWord", 678, e.commands({229, 104, 107}));
    e.add("mnuEditSmartSelect", "mnuEditSelLine", 679, e.commands({136}));
    e.separator("mnuEdit");
    e.add("mnuEdit", "mnuEditDelLine", 651, e.commands({160}), QKeySequence(Qt::CTRL | Qt::Key_D));
    e.add("mnuEdit", "mnuEditMatchBrace", 652, e.commands({166}), QKeySequence(Qt::CTRL | Qt::Key_M));

    e.add("mnuSearch", "mnuToggleBookmark", 653, e.commands({204}), QKeySequence(Qt::Key_F6));
    e.add("mnuSearch", "mnuSearchNextMark", 654, e.commands({206}), QKeySequence(Qt::CTRL | Qt::Key_F6));
    e.add("mnuSearch", "mnuSearchPreviousMark", 655, e.commands({205}), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    e.add("mnuSearch", "mnuClearMarks", 656, e.commands({207}), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
}

void viewEntries(const Entries &e)
{
    const char *hidden = "mnuShowHiddenChars";
    // The scroll submenu goes just before the "show hidden characters" entry, which must already
    // exist in View.
    QMenu *scroll = e.submenu("mnuView", "mnuViewScroll", 680, hidden);
    // The rule sits on the submenu's own action, so the whole submenu is disabled without a
    // document, while its entries keep the default rule.
    e.reg.SetRule(scroll->menuAction(), EnabledWhen::DocumentActive);
    const struct { const char *name; int caption; int command; } scrolls[] = {
        {"mnuViewScrollPageUp", 681, 144}, {"mnuViewScrollPageDown", 682, 146}, {"mnuViewScrollLineUp", 683, 149},
        {"mnuViewScrollLineDown", 684, 157}, {"mnuViewScrollBegin", 685, 189}, {"mnuViewScrollEnd", 686, 191},
    };
    // They scroll the view that has the focus (either one of a split document).
    for (const auto &s : scrolls)
        e.add("mnuViewScroll", s.name, s.caption,
              e.onDocument([command = s.command](frmProgramming *d) { d->ActiveView()->ExecuteCmd(command); }));
    e.add("mnuViewScroll", "mnuViewScrollCenter", 687, e.onDocument([](frmProgramming *d) { d->ScrollToCenter(); }));
    e.add("mnuView", "mnuViewFocusEditor", 688, e.onDocument([](frmProgramming *d) { d->txtText->setFocus(); }),
          QKeySequence(Qt::Key_F9), EnabledWhen::Always, hidden);
    e.separator("mnuView");
    e.add("mnuView", "mnuViewZoomIn", 697, e.onDocument([](frmProgramming *d) { d->Zoom(false); }), QKeySequence::ZoomIn);
    e.add("mnuView", "mnuViewZoomOut", 698, e.onDocument([](frmProgramming *d) { d->Zoom(true); }), QKeySequence::ZoomOut);
    e.add("mnuView", "mnuViewZoomReset", 699, e.onDocument([](frmProgramming *d) { d->ResetZoom(); }));

    // Focus moves to the main control before command 187 runs on it.
    e.add("mnuSpecials", "mnuToolRepeatCmd", 664, e.onDocument([](frmProgramming *d) {
              d->txtText->setFocus();
              d->txtText->ExecuteCmd(187);
          }),
          QKeySequence(Qt::CTRL | Qt::Key_R), EnabledWhen::DocumentActive);
}

// Window > New Window: a new document with the active one's text, language, encoding and line
// ends.
void newWindow(FrameService &frame)
{
    // Without an active document the command does nothing; no empty window is created.
    frmProgramming *doc = frame.ActiveDocument();
    if (!doc)
        return;
    // The text is taken before the copy exists, because creating the copy makes it the active
    // window.
    const QString text = doc->txtText->Text();
    frmProgramming *copy = frame.docs().LoadNewProgrammingDoc(doc->Language());
    // The copy writes its text as the original does: a line typed into a copy of a CR LF
    // document ends with CR LF too, and saving it keeps the original's encoding.
    copy->txtText->SetLineEnd(doc->txtText->LineEnd());
    copy->txtText->SetEncoding(doc->txtText->Encoding());
    // The text is set only after the line end and the encoding, so it is taken in with the
    // original's format.
    copy->txtText->SetText(text);
    // The copy has text but no file, so it is flagged as changed.
    copy->SetChanged(true);
}

} // namespace

void RegisterDocumentMenus(FrameService &frame)
{
    // The Entries lives only during registration; none of the commands capture it.
    const Entries e{frame, frame.Commands()};
    editEntries(e);
    viewEntries(e);
    RegisterNavigationMenus(frame);
    // This lambda captures the frame by reference, so the frame must outlive the command.
    e.add("mnuWindow", "mnuWindowNewWindow", 176, [&frame] { newWindow(frame); }, {}, EnabledWhen::Always,
          "mnuWindowFunctions0");
}
