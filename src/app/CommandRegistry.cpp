#include "CommandRegistry.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

CommandRegistry::CommandRegistry(QMainWindow *frame) : QObject(frame), m_frame(frame) {}

QAction *CommandRegistry::Register(const CommandSpec &spec)
{
    auto *menu = m_frame->findChild<QMenu *>(spec.menu);
    if (!menu)
        return nullptr;
    // The caption is a number until the interface strings are applied; the key text that a
    // handler of its own serves goes after a tab, as the menus show it.
    auto *a = new QAction(QString::number(spec.caption), menu);
    a->setObjectName(spec.name);
    a->setShortcuts(spec.keys);
    // Keys reach the frame's commands from its tool windows (the find dialog) too.
    a->setShortcutContext(Qt::ApplicationShortcut);
    if (!spec.icon.isNull())
        a->setIcon(spec.icon);
    if (spec.run)
        connect(a, &QAction::triggered, this, [run = spec.run] { run(); });
    QAction *before = nullptr;
    if (!spec.before.isEmpty())
        for (QAction *x : menu->actions())
            if (x->objectName() == spec.before)
                before = x;
    menu->insertAction(before, a);

    QAction *button = nullptr;
    if (auto *bar = spec.toolbar.isEmpty() ? nullptr : m_frame->findChild<QToolBar *>(spec.toolbar)) {
        button = bar->addAction(spec.icon, QString());
        button->setObjectName(spec.toolbar + QLatin1Char('_') + spec.name);
        button->setProperty("Tag", QString::number(spec.caption));
        connect(button, &QAction::triggered, a, &QAction::trigger);
    }
    m_entries.append({a, button, spec.enabled, spec.keyText});
    return a;
}

void CommandRegistry::AddKeys(const QString &name, const QList<QKeySequence> &keys)
{
    if (auto *a = m_frame->findChild<QAction *>(name)) {
        QList<QKeySequence> all = a->shortcuts();
        for (const QKeySequence &k : keys)
            if (!all.contains(k))
                all.append(k);
        a->setShortcuts(all);
    }
}

void CommandRegistry::ReachFromToolWindows()
{
    // A tool window's own keys still win: its text boxes claim their editing keys first, and
    // it has no shortcut of its own that one of these repeats.
    for (QAction *a : m_frame->findChildren<QAction *>())
        if (!a->shortcuts().isEmpty())
            a->setShortcutContext(Qt::ApplicationShortcut);
}

void CommandRegistry::ShowKeyTexts()
{
    for (const Entry &e : m_entries)
        if (!e.keyText.isEmpty() && !e.action->text().contains(QLatin1Char('\t')))
            e.action->setText(e.action->text() + QLatin1Char('\t') + e.keyText);
}

void CommandRegistry::Update(bool documentActive, bool anyChild)
{
    for (const Entry &e : m_entries) {
        const bool on = e.rule == EnabledWhen::Always || (e.rule == EnabledWhen::DocumentActive && documentActive)
                        || (e.rule == EnabledWhen::AnyChild && anyChild);
        e.action->setEnabled(on);
        if (e.button)
            e.button->setEnabled(on);
    }
}
