/*
 * Keeps the four recent places as keys "1" to "4" of the RecentFiles section, reads them back with
 * "" for empty ones, and formats them for menus.
 */
#include "RecentFiles.h"

#include "PathHelpers.h"
#include "Settings.h"

namespace {
const QString kSection = QStringLiteral("RecentFiles");
}

namespace RecentFiles {

QStringList List()
{
    QStringList places;
    for (int i = 1; i <= kPlaces; ++i)
        places.append(GetSetting(AppName::F, kSection, QString::number(i), QString()));
    return places;
}

void AddToRecentList(const QString &path)
{
    AddToRecentList(QStringList{path});
}

void AddToRecentList(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QStringList places = List();
    for (const QString &path : paths) {
        // Example: [A,B,C,D] plus C gives [C,A,B,C]; the repeat at index 3 is then removed and ""
        // appended, giving [C,A,B,""], so there are always four places.
        places = QStringList{path, places[0], places[1], places[2]};
        for (int i = 1; i < kPlaces; ++i) {
            if (places[i] == path) {
                places.removeAt(i);
                places.append(QString());
                break;
            }
        }
    }
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < kPlaces; ++i)
        values.append({QString::number(i + 1), places[i]});
    SaveSettings(AppName::F, kSection, values);
}

QString DisplayText(const QString &path)
{
    if (path.size() <= 40)
        return path;
    // A long path such as C:/projects/src/long/folder/names/here/main.cpp shows as
    // "C:/.../main.cpp".
    return path.left(3) + QStringLiteral(".../") + FileNameOf(path);
}

QString MenuCaption(int i, const QString &path)
{
    // The & makes the digit the entry's keyboard mnemonic, e.g. "&2 C:/a.txt".
    return QLatin1Char('&') + QString::number(i) + QLatin1Char(' ') + DisplayText(path);
}

}
