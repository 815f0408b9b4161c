/*
 * Fills a DiskFileState from stat; an empty path or a failed stat gives the default state, with
 * exists false.
 */
#include "DiskFileState.h"

#include <QFile>
#include <sys/stat.h>

DiskFileState DiskFileState::Of(const QString &path)
{
    DiskFileState s;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = qint64(st.st_size);
    // For example, 3 s and 7 ns give 3000000007.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.inode = quint64(st.st_ino);
    s.device = quint64(st.st_dev);
    return s;
}
