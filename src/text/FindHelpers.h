#pragma once
#include <QString>

// Checks of the find dialog that need no window.

// What the number of the go-to page means.
enum class GotoWhat { Line = 0, Column = 1, Character = 2 };

// The text the go-to box must hold after the user typed `text`: for a line, a whole number
// from 1 to `maximum` stays, anything else becomes `currentLine` (counted from 1); for a
// column, a number below 1 or no number becomes "1"; characters are not checked.
QString CheckedGotoText(const QString &text, GotoWhat what, int maximum, int currentLine);
