#pragma once
#include "CommandRegistration.h"

#include <QObject>

class QAction;
class QMainWindow;

// Puts commands into the main window's menus and toolbars and switches them on and off by
// their rule, so a feature adds its commands without the main window knowing them.
class CommandRegistry : public QObject, public CommandRegistration
{
public:
    explicit CommandRegistry(QMainWindow *frame);

    QAction *Register(const CommandInfo &info) override;
    void AddKeys(const QString &name, const QList<QKeySequence> &keys) override;
    QMenu *Menu(const QString &name) const override;
    QAction *Action(const QString &name) const override;
    QToolBar *ToolBar(const QString &name) const override;
    QToolBar *AddToolBar(const QString &name, const QString &title) override;
    void SetRule(QAction *action, EnabledWhen rule) override;
    void AddStatusSection(QWidget *section, int index) override;
    void WatchCommands(std::function<void(const QString &name)> hook) override;
    QList<QPair<QString, QAction *>> NamedActions() const override;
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
    QList<QMetaObject::Connection> m_watching;
};
