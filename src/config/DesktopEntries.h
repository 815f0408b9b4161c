#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Programs of the desktop: the application entries (*.desktop) of the XDG data folders, so the
// user can pick one by its name for the external-programs list.

struct DesktopApplication {
    QString name;    // the entry's Name (localised when the entry has one for the locale)
    QString command; // its Exec line as a command line of this program ("%s" for the file)
    QString file;    // the .desktop file
    QString icon;    // its Icon: a theme name or a path
};

// Parses one desktop entry. Empty optional for an entry that is not a visible application
// (no [Desktop Entry] group, another Type, Hidden or NoDisplay, no Name or Exec).
std::optional<DesktopApplication> ParseDesktopEntry(const QString &text, const QString &locale = QString());
// Splits an Exec value into arguments by the desktop entry rules (value escapes, double quotes
// with backslash escapes inside them).
QStringList SplitExec(const QString &exec);
// The Exec value as a command line for external programs: %f, %F, %u and %U become "%s", the
// other field codes go, "%%" becomes "%"; arguments are quoted as shell words.
QString ExecToCommandLine(const QString &exec);
// The applications of $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/*/applications, sorted by
// name; an entry in an earlier folder hides one of the same file id further on.
QList<DesktopApplication> DesktopApplications();
// Folders searched by DesktopApplications, in order.
QStringList ApplicationFolders();
