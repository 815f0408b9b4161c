#pragma once
#include <QString>

// The application folder holds the shipped data (Languages/, Proglanguages/, filetypes.xml ...)
// and the program's own files (Sessions/, AutoRecover/ ...). Its root is, in this order:
//  1. $SCRIVOLANT_APPDIR when set;
//  2. the executable's folder when it holds the shipped data (build tree, portable install);
//  3. $XDG_DATA_HOME/Scrivolant, seeded from the installed data without overwriting anything.

// Finds the root once; `exeDir` is the executable's folder, `installedData` the installed data
// folder (share/scrivolant). Safe to call again (tests); the last call wins.
void InitAppFolder(const QString &exeDir, const QString &installedData);
// The root, with a trailing "/". Initialises from the running executable when needed.
QString AppFolderRoot();
// The named sub-folder of the application folder, with a trailing "/".
QString AppFolder(const QString &name);
// Copies every file of `from` that is missing under `to`; returns how many were copied.
int SeedFolder(const QString &from, const QString &to);
