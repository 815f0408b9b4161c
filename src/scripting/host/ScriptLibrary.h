#pragma once
#include <QList>
#include <QLocale>
#include <QString>

// The files behind the script library window: the scripts of a folder with their sizes, and
// creating and deleting one by name. No windows here.
namespace ScriptLibrary {

struct Entry {
    QString name; // the file name, with its extension
    qint64 bytes = 0;
};
// The files matching "*.svm" in any case, by name (case ignored). Empty when the folder is missing.
QList<Entry> List(const QString &folder);
// A size in kilobytes, to two decimal places with trailing zeros dropped and the locale's
// decimal separator: 1536 bytes give "1.5".
QString SizeText(qint64 bytes, const QLocale &locale = QLocale());

enum class NewName {
    Empty,   // nothing was entered: the command ends quietly
    Invalid, // the name would leave the folder or cannot be a file name
    Exists,  // a file of that name is there already
    Ok,
};
// Checks the name a user entered for a new script; `fileName` gets the name with ".svm"
// appended when it does not already end so (compared exactly).
NewName CheckNewName(const QString &folder, const QString &answer, QString *fileName);
// Creates the empty script; false with `error` when it cannot be written.
bool Create(const QString &folder, const QString &fileName, QString *error = nullptr);
// Deletes the script (made writable first). False when it is still there.
bool Remove(const QString &folder, const QString &fileName);

} // namespace ScriptLibrary
