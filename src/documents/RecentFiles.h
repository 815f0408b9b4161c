#pragma once
#include <QString>
#include <QStringList>

// The last four files opened as documents; place 1 is the newest, an empty place is "".
namespace RecentFiles {
constexpr int kPlaces = 4;
// The four places from the store.
QStringList List();
// Puts `path` first: the old places 1 to 3 move down (place 4 drops out), then a repeat of the
// path among places 2 to 4 is removed and the places after it move up.
void AddToRecentList(const QString &path);
// The same for each path in order, written to the store once.
void AddToRecentList(const QStringList &paths);
// What a menu entry or start-page link shows: the path itself up to 40 characters, otherwise
// its first 3 characters, ".../" and the file name.
QString DisplayText(const QString &path);
// The menu caption of place `i` (1 to 4): "&i " and the display text.
QString MenuCaption(int i, const QString &path);
}
