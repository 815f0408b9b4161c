#pragma once
#include <QString>
#include <QStringList>

class frmMain;

// The start routine: prepares the program-wide state before any window exists, then creates and
// shows the main window. `commandLine` is the text after the executable's name. Returns the
// main window (owned by the caller), already shown.
frmMain *Main(const QString &commandLine);
// The same with the file names already split, as the program's arguments come: each one is
// opened whole, whatever quotes or blanks it holds.
frmMain *Main(const QStringList &files);

// The program's arguments: the file names, made absolute against the folder the program was
// started in, and the one option "--new-instance" (starts a copy beside a running one). An
// argument "--" ends the options: everything after it is a file name.
struct ProgramArguments {
    QStringList files;
    bool newInstance = false;
};
ProgramArguments ParseProgramArguments(const QStringList &arguments, const QString &workingDir);

// The program as started from the command line: unless "--new-instance" is given, a running copy
// takes the file names and this start ends (nullptr). Otherwise this copy claims its recovery
// folder, serves later starts (when it is the first one) and runs Main.
frmMain *StartProgram(const QStringList &arguments, const QString &workingDir);
