// The keys the control handles itself. Everything else with Ctrl or Alt belongs to the windows
// around it (menus, the document window): the control neither binds nor types it.
#include "EditControl.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QKeyEvent>
#include <algorithm>
#include <array>

namespace {
constexpr int kCtrl = int(Qt::ControlModifier);
constexpr int kShift = int(Qt::ShiftModifier);
constexpr int kAlt = int(Qt::AltModifier);
constexpr int kMeta = int(Qt::MetaModifier);

// Combinations with Ctrl or Alt the control keeps: caret and selection movement, deleting
// words, the clipboard and undo keys (the menus show the same keys for the same commands; select
// all is the menu's alone, it leaves the caret at the end), and
// Alt+Shift with the arrows for a rectangular selection. Keys without Ctrl or Alt (arrows, Home,
// Delete, Enter, Tab, Escape, Insert ...) always stay.
constexpr std::array kKeptKeys = {
    kCtrl | Qt::Key_Home, kCtrl | Qt::Key_End, kCtrl | kShift | Qt::Key_Home, kCtrl | kShift | Qt::Key_End,
    kCtrl | Qt::Key_Left, kCtrl | Qt::Key_Right, kCtrl | kShift | Qt::Key_Left, kCtrl | kShift | Qt::Key_Right,
    kCtrl | Qt::Key_Up, kCtrl | Qt::Key_Down,
    kCtrl | Qt::Key_Backspace, kCtrl | Qt::Key_Delete,
    kCtrl | Qt::Key_Z, kCtrl | Qt::Key_Y, kCtrl | kShift | Qt::Key_Z,
    kCtrl | Qt::Key_X, kCtrl | Qt::Key_C, kCtrl | Qt::Key_V, kCtrl | Qt::Key_Insert,
    kAlt | kShift | Qt::Key_Up, kAlt | kShift | Qt::Key_Down, kAlt | kShift | Qt::Key_Left,
    kAlt | kShift | Qt::Key_Right, kAlt | kShift | Qt::Key_Home, kAlt | kShift | Qt::Key_End,
    kAlt | kShift | Qt::Key_PageUp, kAlt | kShift | Qt::Key_PageDown,
};

bool kept(int key)
{
    if (key == 0 || !(key & (kCtrl | kAlt | kMeta)))
        return true;
    return std::find(kKeptKeys.begin(), kKeptKeys.end(), key) != kKeptKeys.end();
}
} // namespace

void EditControl::restrictKeyMap()
{
    for (QsciCommand *c : standardCommands()->commands()) {
        if (!kept(c->key()))
            c->setKey(0);
        if (!kept(c->alternateKey()))
            c->setAlternateKey(0);
    }
}

bool EditControl::BindsKey(int key) const
{
    return key != 0 && const_cast<EditControl *>(this)->standardCommands()->boundTo(key) != nullptr;
}

bool EditControl::typesText(const QKeyEvent *e)
{
    // Ctrl or Alt with a key never types: Ctrl+1 or Ctrl+comma would otherwise insert the digit
    // or the comma. (Characters from AltGr come without these modifiers here.)
    const Qt::KeyboardModifiers mods = e->modifiers();
    return !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
