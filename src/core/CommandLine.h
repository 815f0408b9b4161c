#pragma once
#include <QString>
#include <QStringList>

// Splits a command line into file names: quoted names first, in the order found, then the
// unquoted words. There are no switches.
QStringList ParseCommandLine(const QString &text);
// Joins already-split arguments back into one command line, quoting each argument that holds a
// space, so ParseCommandLine gives back what the user typed.
QString JoinArguments(const QStringList &args);
