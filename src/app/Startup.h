#pragma once
#include <QString>
#include <QStringList>

class frmMain;

// The start routine: prepares the program-wide state before any window exists, then creates and
// shows the main window. `commandLine` is the text after the executable's name. Returns the
// main window (owned by the caller), already shown.
frmMain *Main(const QString &commandLine);
