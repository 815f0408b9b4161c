#pragma once
#include <QtGlobal>

class QWidget;

// A stable positive 32-bit number per window, handed to scripts as its window handle. Qt's
// native ids would turn child windows into native windows, so the number is our own.
qint32 WindowHandle(QWidget *window);
