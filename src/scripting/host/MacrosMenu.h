#pragma once
#include <QString>
#include <functional>

class QMenu;

// The Tools menu's Macros submenu: one entry per stored macro, read again each time the Tools
// menu opens, so macros added or removed in the folder show at once. Choosing an entry hands
// its name to `run`.
namespace MacrosMenu {
QMenu *Build(QMenu *tools, std::function<void(const QString &name)> run);
// Fills the submenu from the folder; entry 0 keeps its caption when the folder is missing.
void Rebuild(QMenu *macros);
} // namespace MacrosMenu
