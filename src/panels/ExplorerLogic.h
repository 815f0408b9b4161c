#pragma once
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

// The explorer's work that needs no window: size texts, the list of volumes, reading folders.
namespace ExplorerLogic {

// The size column: bytes / 1024 rounded to two decimals in the locale's number form without
// group separators and without trailing zeros, then " KB" ("1,5 KB" under German rules).
QString FileSizeText(qint64 bytes, const QLocale &locale = QLocale());

// One top-level node of the folder tree.
struct Volume {
    enum Kind { Fixed, Removable, Optical, Network };
    QString path;  // the mount point ("/", "/media/stick") or the home folder
    QString text;  // what the node shows
    Kind kind = Fixed;
};

// The volumes of a mount table (the text of /proc/self/mounts): the home folder first, then the
// root file system, then removable media under /media and /run/media, other real file systems
// and network mounts. System file systems (proc, sysfs, cgroups, tmpfs ...) are left out. Reads
// nothing but the text: a network mount that hangs cannot stop it.
QList<Volume> VolumesFromMountTable(const QByteArray &mounts, const QString &home);
// The same from this system's mount table.
QList<Volume> Volumes();

// One sub-folder of a folder.
struct SubFolder {
    QString name;
    bool hasSubFolders = false;
};
// Why a folder could not be read: gone (a medium removed, a volume unmounted) or not allowed.
enum class ReadStatus { Ok, Missing, Denied };
struct FolderRead {
    ReadStatus status = ReadStatus::Missing;
    QList<SubFolder> folders; // alphabetical; hidden folders left out
};
// The functions below read the disk and may block on a device that does not answer: call them
// away from the window thread.
// The sub-folders of `path`.
FolderRead ReadSubFolders(const QString &path);
// Whether `path` is a folder that can be listed.
ReadStatus ProbeFolder(const QString &path);
// The files of a folder (hidden files and broken links left out), alphabetical.
struct FileListing {
    ReadStatus status = ReadStatus::Missing;
    QStringList names;
};
FileListing ListFiles(const QString &folder);
// The sizes of names[first .. first + count) in `folder`; 0 for a file that went away.
QVector<qint64> FileSizes(const QString &folder, const QStringList &names, int first, int count);
// The order the lists show: letters regardless of case, runs of digits by their value.
bool NaturalLess(const QString &a, const QString &b);
void SortNames(QStringList &names);

// A folder path as the explorer keys it: absolute, with a trailing "/".
QString FolderKey(const QString &path);
}
