#include "MacrosMenu.h"

#include "Macros.h"

#include <QAction>
#include <QMenu>

namespace MacrosMenu {

QMenu *Build(QMenu *tools, QAction *before, std::function<void(const QString &)> run)
{
    auto *macros = new QMenu(QStringLiteral("672"), tools);
    tools->insertMenu(before, macros);
    macros->setObjectName(QStringLiteral("mnuToolsMacros"));
    auto *first = macros->addAction(QStringLiteral("(Macros)"));
    first->setObjectName(QStringLiteral("mnuToolsMacrosItem0"));
    QObject::connect(macros, &QMenu::triggered, macros, [run = std::move(run)](QAction *a) {
        if (a->objectName().startsWith(QLatin1String("mnuToolsMacrosItem")))
            run(a->text());
    });
    QObject::connect(tools, &QMenu::aboutToShow, macros, [macros] { Rebuild(macros); });
    return macros;
}

void Rebuild(QMenu *macros)
{
    const QList<QAction *> items = macros->actions();
    for (QAction *a : items)
        if (a->objectName() != QLatin1String("mnuToolsMacrosItem0"))
            delete a;
    const QStringList names = Macros::Names();
    if (names.isEmpty()) // the folder is missing: element 0 keeps its caption
        return;
    items.first()->setText(names.first());
    for (int i = 1; i < names.size(); ++i)
        macros->addAction(names[i])->setObjectName(QStringLiteral("mnuToolsMacrosItem") + QString::number(i));
}

} // namespace MacrosMenu
