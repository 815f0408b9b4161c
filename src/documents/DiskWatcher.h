#pragma once
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>

// One file watcher for all open documents (each watcher costs an inotify instance, and their
// number per user is small). Counts how many documents watch a path.
class DiskWatcher : public QObject
{
    Q_OBJECT
public:
    static DiskWatcher &instance();
    void watch(const QString &path);
    void unwatch(const QString &path);
    // Watches `path` again if it is wanted and exists: an atomic replace by another program
    // (new file renamed over the old one) or a deletion ends the system's watch.
    void rewatch(const QString &path);

signals:
    void changed(const QString &path);

private:
    // The file a name stood for when its watch was set (device and inode, links followed).
    struct FileId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId &) const = default;
    };
    static FileId idOf(const QString &path);
    void onFileChanged(const QString &path);

    DiskWatcher();
    QFileSystemWatcher m_watcher;
    QHash<QString, int> m_count;
    QHash<QString, FileId> m_ids;
};
