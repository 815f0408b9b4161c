/*
 * Decides once where the program's data folder is and keeps it in g_root for later lookups.
 * InitAppFolder takes the SCRIVOLANT_APPDIR variable, else the executable's folder when it holds
 * the shipped data, else a Scrivolant folder under the user's data location, which SeedFolder
 * first fills with the installed files it lacks. AppFolderRoot runs that choice on first use, and
 * AppFolder builds sub-folder paths from it.
 */
#include "AppFolder.h"

#include "FileHelpers.h"
#include "PathHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Empty until InitAppFolder runs; AppFolderRoot uses that emptiness to decide whether to
// initialise.
QString g_root;

// The marker that tells a folder holds the shipped data.
bool holdsShippedData(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo::exists(dir + "/Languages/English.svl");
}

QString defaultInstalledData(const QString &exeDir)
{
    // <prefix>/bin/scrivolant -> <prefix>/share/scrivolant
    return QDir::cleanPath(exeDir + "/../share/scrivolant");
}
}

int SeedFolder(const QString &from, const QString &to)
{
    int copied = 0;
    if (from.isEmpty() || !QFileInfo(from).isDir())
        return 0;
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Keeps the layout below `from`: src /usr/share/scrivolant/Languages/English.svl gives
        // <to>/Languages/English.svl.
        const QString dst = to + "/" + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (!QFileInfo::exists(dst)) {
            QDir().mkpath(QFileInfo(dst).absolutePath());
            // Through the checked writer: a full disk must not leave a truncated data file behind.
            const auto bytes = ReadWholeFileBytes(src);
            // A file that cannot be read or written is skipped and not counted, and the walk goes
            // on with the next one.
            if (bytes && WriteFileAtomic(dst, *bytes)) {
                // Installed data is read-only; the user's copy must be writable.
                QFile::setPermissions(dst, QFile::permissions(dst) | QFile::WriteOwner | QFile::ReadOwner);
                ++copied;
            }
        }
    }
    return copied;
}

void InitAppFolder(const QString &exeDir, const QString &installedData)
{
    const QString env = qEnvironmentVariable("SCRIVOLANT_APPDIR");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        g_root = AddBackslash(QDir(env).absolutePath());
        return;
    }
    if (holdsShippedData(exeDir)) {
        g_root = AddBackslash(QDir(exeDir).absolutePath());
        return;
    }
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Scrivolant";
    SeedFolder(installedData.isEmpty() ? defaultInstalledData(exeDir) : installedData, user);
    g_root = AddBackslash(user);
}

QString AppFolderRoot()
{
    if (g_root.isEmpty()) {
        // Without an application object there is no executable path, so the current folder is used
        // instead.
        const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        InitAppFolder(exeDir, QString());
    }
    return g_root;
}

QString AppFolder(const QString &name)
{
    return AddBackslash(AddBackslash(AppFolderRoot()) + name);
}
