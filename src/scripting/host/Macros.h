#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The stored macros: files ending in ".svm" (exact case) in the folder "Scripts".
namespace Macros {
// The folder of the stored scripts, with a trailing separator.
QString Folder();
// Names of the macros without the extension, in the folder's order; one empty name when there
// is none. Empty (no entry at all) when the folder is missing.
QStringList Names(const QString &folder = Folder());
// The folder of the stored scripts; when it is missing the user is warned (it may have been
// deleted by mistake) and it is made again.
QString EnsureFolder(QWidget *parent);
// A macro's name as the menu shows it: `name` without a trailing ".svm".
QString WithoutExtension(const QString &name);
// The text of a stored macro; "" when it cannot be read.
QString Text(const QString &name, const QString &folder = Folder());
} // namespace Macros
