#pragma once
#include <QString>
#include <functional>

class QAction;
class QMenu;

// The Tools menu's Macros submenu: one entry per stored macro, read again each time the Tools
// menu opens, so macros added or removed in the folder show at once. Choosing an entry hands
// its name to `run`. The submenu goes in front of `before` (at the end when null). While
// `running` says a macro runs, the submenu begins with an entry that calls `stop`.
namespace MacrosMenu {
QMenu *Build(QMenu *tools, QAction *before, std::function<void(const QString &name)> run,
             std::function<bool()> running = {}, std::function<void()> stop = {});
// Fills the submenu from the folder; entry 0 keeps its caption when the folder is missing.
void Rebuild(QMenu *macros);
} // namespace MacrosMenu
