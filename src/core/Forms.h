#pragma once
#include <QtGlobal>

class QLineEdit;
class QWidget;

// Window handles are the windows' own ids: a number given to each window the first time it is
// asked for, unique in the process.
qint64 HwndOf(QWidget *window);
// The loaded window with that id, or nullptr.
QWidget *FormByHwnd(qint64 handle);

// Puts `dialog` over the middle of its owner's window, now and while that window is still being
// placed and sized by the desktop (its first moves after start-up), until the dialog closes.
void CenterOnOwner(QWidget *dialog);

// Selects the whole text of `edit` whenever it gets the focus, so typing replaces a suggested
// text instead of adding to it.
void SelectAllOnFocus(QLineEdit *edit);

// Check-box values as the classic controls give them: 0 unchecked, 1 checked, 2 grayed.
inline bool CheckToBool(int value) { return value == 1; }
inline int CheckToFlag(int value) { return value == 1 ? 1 : 0; }
// The same for a Qt check state (Qt::Checked is 2, Qt::PartiallyChecked 1).
bool CheckStateToBool(int qtCheckState);

// A 0x00BBGGRR colour; a high byte 0x80 names a desktop colour by index (5 window background,
// 15 button face, 8 window text ...) and is resolved from the application palette each call.
quint32 ResolveColor(qint64 colour);
