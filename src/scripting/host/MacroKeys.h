#pragma once
#include <QString>
#include <QStringList>

// The editing control's keyboard commands by the names macros use: caret moves (MoveCaret
// "WordLeft", 2, True) and editing keys (EditKey "Backspace", 3). The numbers are the control's
// message numbers, which its macro recording reports and which replay sends back.
namespace MacroKeys {

struct Move {
    QString unit;
    bool extend = false;
};

// The move a message makes, or an empty unit when it is no caret move.
Move MoveOf(int message);
// The message of a move; 0 for an unknown unit (any case).
int MoveMessage(const QString &unit, bool extend);
// The editing key a message is, or "" when it is none.
QString KeyOf(int message);
// The message of an editing key; 0 for an unknown name (any case).
int KeyMessage(const QString &name);
// Every unit and key name, for the manual and the completion list.
QStringList Units();
QStringList Keys();

} // namespace MacroKeys
