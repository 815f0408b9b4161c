#include "SaveBox.h"

#include "Prompts.h"
#include "ResStrings.h"

int SaveBox(QWidget *owner, const QString &text, const QString &title)
{
    // Always the three choices: a label missing from the string file takes its built-in English
    // text, so the user can still discard or cancel. Closing the box (Escape) cancels.
    const QStringList buttons{ResStringOrBuiltIn(828), ResStringOrBuiltIn(829), ResStringOrBuiltIn(821)};
    const int chosen = Prompts::instance().choice(owner, text, title, buttons, 0);
    if (chosen == 0)
        return MsgResult::Yes;
    if (chosen == 1)
        return MsgResult::No;
    return MsgResult::Cancel;
}
