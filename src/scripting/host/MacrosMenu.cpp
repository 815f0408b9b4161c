/*
 * Builds the Tools menu's macros submenu and keeps it current. Macro entries are recognised by
 * object names that start with "mnuToolsMacrosItem". Item 0 is created once and renamed, while the
 * rest are deleted and added again by Rebuild whenever the Tools menu or the submenu opens. A
 * single triggered handler runs the chosen entry's caption as a macro name. The optional Stop
 * entry and its separator are visible only while running returns true.
 */
#include "MacrosMenu.h"

#include "Macros.h"
#include "ResStrings.h"

#include <QAction>
#include <QMenu>

namespace MacrosMenu {

QMenu *Build(QMenu *tools, QAction *before, std::function<void(const QString &)> run, std::function<bool()> running,
             std::function<void()> stop)
{
    auto *macros = new QMenu(QStringLiteral("672"), tools);
    tools->insertMenu(before, macros);
    macros->setObjectName(QStringLiteral("mnuToolsMacros"));
    QAction *stopEntry = nullptr;
    QAction *divider = nullptr;
    // The Stop entry exists only when both callbacks are given; otherwise stopEntry and divider
    // stay null and update skips them.
    if (running && stop) {
        stopEntry = macros->addAction(ResStringOrBuiltIn(984));
        stopEntry->setObjectName(QStringLiteral("mnuToolsMacrosStop"));
        QObject::connect(stopEntry, &QAction::triggered, macros, std::move(stop));
        divider = macros->addSeparator();
    }
    auto *first = macros->addAction(QStringLiteral("(Macros)"));
    first->setObjectName(QStringLiteral("mnuToolsMacrosItem0"));
    // The handler checks the object name, so the Stop entry never runs a macro.
    QObject::connect(macros, &QMenu::triggered, macros, [run = std::move(run)](QAction *a) {
        if (a->objectName().startsWith(QLatin1String("mnuToolsMacrosItem")))
            run(a->text());
    });
    auto update = [macros, stopEntry, divider, running = std::move(running)] {
        Rebuild(macros);
        if (stopEntry) {
            stopEntry->setText(ResStringOrBuiltIn(984));
            stopEntry->setVisible(running());
            divider->setVisible(running());
        }
    };
    QObject::connect(tools, &QMenu::aboutToShow, macros, update);
    QObject::connect(macros, &QMenu::aboutToShow, macros, update);
    // Called once now so the entries and the Stop entry's visibility are set before the menu first
    // opens.
    update();
    return macros;
}

void Rebuild(QMenu *macros)
{
    QAction *first = nullptr;
    const QList<QAction *> items = macros->actions();
    // items is a copy of the list, so deleting entries while walking it does not disturb the loop.
    for (QAction *a : items) {
        if (a->objectName() == QLatin1String("mnuToolsMacrosItem0"))
            first = a;
        else if (a->objectName().startsWith(QLatin1String("mnuToolsMacrosItem")))
            delete a;
    }
    const QStringList names = Macros::Names();
    if (names.isEmpty() || !first) // the folder is missing: element 0 keeps its caption
        return;
    // With no macro stored, names holds one empty string, so item 0 gets an empty caption and
    // nothing more is added.
    first->setText(names.first());
    // Further names take indexes from 1: names "a" and "b" give item 0 "a" and item 1 "b".
    for (int i = 1; i < names.size(); ++i)
        macros->addAction(names[i])->setObjectName(QStringLiteral("mnuToolsMacrosItem") + QString::number(i));
}

} // namespace MacrosMenu
