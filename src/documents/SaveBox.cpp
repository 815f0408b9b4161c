#include "SaveBox.h"

#include "Prompts.h"
#include "ResStrings.h"

int SaveBox(QWidget *owner, const QString &text, const QString &title)
{
    const QString l1 = ResString(828), l2 = ResString(829), l3 = ResString(821);
    // With labels missing the box shrinks to what it can say, as the labels allow.
    if (l2.isEmpty() && l3.isEmpty()) {
        Prompts::instance().choice(owner, text, title, {l1.isEmpty() ? QStringLiteral("OK") : l1}, 0);
        return MsgResult::Yes;
    }
    QStringList buttons{l1, l2};
    if (!l3.isEmpty())
        buttons.append(l3);
    const int chosen = Prompts::instance().choice(owner, text, title, buttons, 0);
    if (chosen == 0)
        return MsgResult::Yes;
    if (chosen == 1)
        return MsgResult::No;
    return MsgResult::Cancel;
}
