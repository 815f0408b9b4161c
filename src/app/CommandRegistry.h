#pragma once
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;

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

// Puts commands into the main window's menus and toolbars and switches them on and off by
// their rule, so a feature adds its commands without the main window knowing them.
class CommandRegistry : public QObject
{
public:
    explicit CommandRegistry(QMainWindow *frame);

    // Creates the menu entry (and button); the menu must exist. Returns the entry's action.
    QAction *Register(const CommandInfo &info);
    // More keys for an entry that exists already (the first key stays the one shown).
    void AddKeys(const QString &name, const QList<QKeySequence> &keys);
    // Lets every key of the frame's entries work while one of its tool windows has the focus.
    void ReachFromToolWindows();
    // After the interface strings: the entries with a key text of their own show it.
    void ShowKeyTexts();
    // Applies the rules for the frame's present state.
    void Update(bool documentActive, bool anyChild);

private:
    struct Entry { QAction *action; QAction *button; EnabledWhen rule; QString keyText; };
    QMainWindow *m_frame;
    QList<Entry> m_entries;
};
