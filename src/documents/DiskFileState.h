#pragma once
#include <QString>
#include <QtGlobal>

// What the program knows of a file on disk: enough to tell that another program changed,
// replaced or deleted it (size, modification time to the nanosecond, inode and device).
struct DiskFileState
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    // The state of the file `path` names now (links followed).
    static DiskFileState Of(const QString &path);
    bool operator==(const DiskFileState &) const = default;
};
