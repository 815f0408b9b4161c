#include "CommandRegistry.h"
#include "CommandNames.h"
#include "Services.h"
#include "frmProgramming.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

CommandRegistry::CommandRegistry(QMainWindow *frame) : QObject(frame), m_frame(frame) {}

QAction *CommandRegistry::Register(const CommandInfo &info)
{
    auto *menu = m_frame->findChild<QMenu *>(info.menu);
    if (!menu)
        return nullptr;
    // The caption is a number until the interface strings are applied; the key text that a
    // handler of its own serves goes after a tab, as the menus show it.
    auto *a = new QAction(QString::number(info.caption), menu);
    a->setObjectName(info.name);
    a->setShortcuts(info.keys);
    // Keys reach the frame's commands from its tool windows (the find dialog) too.
    a->setShortcutContext(Qt::ApplicationShortcut);
    if (!info.icon.isNull())
        a->setIcon(info.icon);
    if (info.run)
        // A command acts on the view that has the focus when the document is split.
        connect(a, &QAction::triggered, this, [run = info.run] {
            if (frmProgramming *doc = Services::frame ? Services::frame->ActiveDocument() : nullptr)
                doc->RunOnActiveView(run);
            else
                run();
        });
    QAction *before = nullptr;
    if (!info.before.isEmpty())
        for (QAction *x : menu->actions())
            if (x->objectName() == info.before)
                before = x;
    menu->insertAction(before, a);

    QAction *button = nullptr;
    if (auto *bar = info.toolbar.isEmpty() ? nullptr : m_frame->findChild<QToolBar *>(info.toolbar)) {
        button = bar->addAction(info.icon, QString());
        button->setObjectName(info.toolbar + QLatin1Char('_') + info.name);
        button->setProperty("Tag", QString::number(info.caption));
        connect(button, &QAction::triggered, a, &QAction::trigger);
    }
    m_entries.append({a, button, info.enabled, info.keyText});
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

QMenu *CommandRegistry::Menu(const QString &name) const
{
    return m_frame->findChild<QMenu *>(name);
}

QAction *CommandRegistry::Action(const QString &name) const
{
    return m_frame->findChild<QAction *>(name);
}

QToolBar *CommandRegistry::ToolBar(const QString &name) const
{
    return m_frame->findChild<QToolBar *>(name);
}

QToolBar *CommandRegistry::AddToolBar(const QString &name, const QString &title)
{
    QToolBar *bar = m_frame->addToolBar(title);
    bar->setObjectName(name);
    return bar;
}

void CommandRegistry::SetRule(QAction *action, EnabledWhen rule)
{
    if (action)
        m_entries.append({action, nullptr, rule, QString()});
}

void CommandRegistry::AddStatusSection(QWidget *section, int index)
{
    m_frame->statusBar()->insertPermanentWidget(index, section);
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

namespace {
void collect(const QMenu *menu, const QString &top, QList<QPair<QString, QAction *>> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (const QMenu *sub = a->menu())
            collect(sub, top, out);
        else if (const QString name = CommandNames::NameOf(a->objectName(), top); !name.isEmpty())
            out.append({name, a});
    }
}
} // namespace

QList<QPair<QString, QAction *>> CommandRegistry::NamedActions() const
{
    QList<QPair<QString, QAction *>> out;
    for (QAction *top : m_frame->menuBar()->actions())
        if (const QMenu *m = top->menu())
            collect(m, m->objectName(), out);
    return out;
}

void CommandRegistry::WatchCommands(std::function<void(const QString &name)> hook)
{
    for (const QMetaObject::Connection &c : std::as_const(m_watching))
        disconnect(c);
    m_watching.clear();
    if (!hook)
        return;
    // Connected while recording only, so the menus cost nothing more the rest of the time.
    for (const auto &[name, action] : NamedActions())
        m_watching.append(connect(action, &QAction::triggered, this, [hook, name = name] { hook(name); }));
}
