#pragma once
#include "SessionSaving.h"

#include <QList>
#include <optional>

class Documents;
class QWidget;

// The session of the main window's children: a document with its file, folded blocks and split
// view, a browser window with its address. Other windows are not part of a session.
namespace SessionWindows {
std::optional<SessionSaving::Entry> EntryOf(QWidget *window);
// Writes the windows to `path`, `active` first; nothing when it is not part of a session.
void Save(QWidget *active, const QList<QWidget *> &windows, const QString &path);
// Opens what `path` lists, documents through `docs`, browser windows through the web service;
// returns the window that was active when the session was written (null when none opened).
QWidget *Open(const QString &path, Documents &docs);
}
