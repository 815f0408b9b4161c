#include "DiskWatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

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
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        rewatch(path);
        emit changed(path);
    });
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
        m_watcher.removePath(path);
    }
}

void DiskWatcher::rewatch(const QString &path)
{
    if (m_count.value(path) > 0 && !m_watcher.files().contains(path) && QFileInfo::exists(path))
        m_watcher.addPath(path);
}
