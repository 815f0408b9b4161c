#pragma once
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

// When a registered command can be used.
enum class EnabledWhen {
    Always,         // whatever is open
    DocumentActive, // a document window is the active child window
    AnyChild,       // at least one child window is open
};

// One command that a subsystem adds to the main window.
struct CommandInfo {
    QString name;            // the action's object name, for example "mnuEditToggleComment"
    int caption = 0;         // interface string number of the menu entry
    QList<QKeySequence> keys; // the first one is shown in the menu
    EnabledWhen enabled = EnabledWhen::Always;
    std::function<void()> run;
    QString menu;            // object name of the menu that gets the entry
    QString before;          // the entry it goes in front of; empty: at the end of the menu
    QString toolbar;         // object name of a toolbar that gets a button; empty: none
    QIcon icon;
    QString keyText;         // keys the menu shows but a key handler of its own serves
};

// What a subsystem (scripting, panels, web, configuration, extras) sees of the main window's
// menus: it adds its entries, keys and buttons here and never reaches into the frame's classes.
class CommandRegistration
{
public:
    virtual ~CommandRegistration() = default;
    // Creates the menu entry (and button); the menu must exist. Returns the entry's action, or
    // nullptr when the menu does not exist.
    virtual QAction *Register(const CommandInfo &info) = 0;
    // More keys for an entry that exists already (the first key stays the one shown).
    virtual void AddKeys(const QString &name, const QList<QKeySequence> &keys) = 0;
    // A menu of the frame by object name, for a subsystem that fills a submenu of its own.
    virtual QMenu *Menu(const QString &name) const = 0;
    // An entry or toolbar button of the frame by object name, or nullptr.
    virtual QAction *Action(const QString &name) const = 0;
    // A toolbar of the frame by object name, or nullptr.
    virtual QToolBar *ToolBar(const QString &name) const = 0;
    // A new band in the frame's toolbar area, after the others.
    virtual QToolBar *AddToolBar(const QString &name, const QString &title) = 0;
    // Switches an entry, a submenu's entry or a button that the subsystem placed itself on and
    // off by `rule`, as the frame's state changes.
    virtual void SetRule(QAction *action, EnabledWhen rule) = 0;
    // A permanent section of the status bar at `index` among the permanent sections.
    virtual void AddStatusSection(QWidget *section, int index) = 0;
    // Calls `hook` with the stable name (CommandNames) of every entry of the frame's menus as it
    // runs, by menu, key or toolbar button; an empty hook stops that. For the macro recorder.
    virtual void WatchCommands(std::function<void(const QString &name)> hook) { Q_UNUSED(hook); }
    // Every named entry of the frame's menus: (stable name, action), in menu order. For macros
    // that run commands by name.
    virtual QList<QPair<QString, QAction *>> NamedActions() const { return {}; }
};
