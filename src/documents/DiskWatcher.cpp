#include "DiskWatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <sys/stat.h>

DiskWatcher &DiskWatcher::instance()
{
    // Owned by the application, so it goes before the event machinery it uses.
    static QPointer<DiskWatcher> watcher;
    if (!watcher)
        watcher = new DiskWatcher;
    return *watcher;
}

DiskWatcher::DiskWatcher() : QObject(QCoreApplication::instance())
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::onFileChanged);
}

DiskWatcher::FileId DiskWatcher::idOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

void DiskWatcher::onFileChanged(const QString &path)
{
    // Names of one file (a link and its target, hard links) share one system watch, and the
    // change is reported under one of them only: every name of that file hears of it.
    const FileId was = m_ids.value(path);
    QStringList names{path};
    if (was != FileId{})
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
            if (it.key() != path && it.value() == was)
                names.append(it.key());
    for (const QString &name : names) {
        // A replaced or deleted file took the shared watch with it, whichever name it was
        // reported under: set the watch again for the file the name now stands for.
        if (names.size() > 1 && idOf(name) != was) {
            m_watcher.removePath(name);
            m_ids.remove(name);
        }
        rewatch(name);
    }
    for (const QString &name : names)
        emit changed(name);
}

void DiskWatcher::watch(const QString &path)
{
    if (path.isEmpty())
        return;
    ++m_count[path];
    rewatch(path);
}

void DiskWatcher::unwatch(const QString &path)
{
    auto it = m_count.find(path);
    if (it == m_count.end())
        return;
    if (--it.value() <= 0) {
        m_count.erase(it);
        m_ids.remove(path);
        m_watcher.removePath(path);
    }
}

void DiskWatcher::rewatch(const QString &path)
{
    if (m_count.value(path) > 0 && !m_watcher.files().contains(path) && QFileInfo::exists(path)
        && m_watcher.addPath(path))
        m_ids.insert(path, idOf(path));
}
