/*
 * Does the explorer's work that needs no widgets: formatting sizes, turning a mount table into an
 * ordered list of volumes without duplicates, reading a folder's sub-folders and files, and
 * sorting names in natural order. Listings go through statusOf first, so a missing or unreadable
 * folder yields a status and no names. Names are then sorted by SortNames, which folds case once
 * per name and compares with foldedLess.
 */
#include "ExplorerLogic.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace ExplorerLogic {

QString FileSizeText(qint64 bytes, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Rounding to hundredths comes before formatting, and the shortest form drops trailing zeros.
    // For example, 1000 bytes is 0.9765625 KB; times 100 that is 97.66, rounded to 98, giving
    // "0.98 KB". 1536 bytes gives "1.5 KB".
    const double kb = std::round(double(bytes) / 1024.0 * 100.0) / 100.0;
    return l.toString(kb, 'f', QLocale::FloatingPointShortest) + QStringLiteral(" KB");
}

namespace {
// Octal escapes of the mount table ("\040" for a space).
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7') {
            // Three octal digits make one byte: in "my\040disk" the escape gives 4 × 8 = 32, so
            // the field reads "my disk".
            out.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QFile::decodeName(out);
}

bool isNetwork(const QByteArray &type)
{
    static const QSet<QByteArray> net = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                          "fuse.sshfs", "fuse.rclone", "davfs", "fuse.davfs2", "glusterfs",
                                          "ceph", "fuse.ceph", "lustre"};
    return net.contains(type);
}

bool isSystem(const QByteArray &type, const QString &dir)
{
    static const QSet<QByteArray> sys = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "securityfs", "cgroup", "cgroup2", "pstore", "bpf",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc", "rpc_pipefs",
        "efivarfs", "nsfs", "ramfs", "overlay", "squashfs", "fuse.portal", "fuse.gvfsd-fuse", "selinuxfs",
        "rootfs", "shm"};
    // A system type is enough to leave a mount out. Otherwise the mount point decides, and
    // anything under /run/media/ is kept even though it starts with /run/.
    if (sys.contains(type))
        return true;
    // Container and system mount points are not places users keep files.
    for (const char *prefix : {"/proc", "/sys", "/dev", "/run/", "/boot", "/snap/", "/var/lib/"})
        if (dir.startsWith(QLatin1String(prefix)) && !dir.startsWith(QLatin1String("/run/media/")))
            return true;
    return false;
}
} // namespace

QList<Volume> VolumesFromMountTable(const QByteArray &mounts, const QString &home)
{
    QList<Volume> list;
    QSet<QString> seen;
    // add keeps only the first entry for each path. A home folder that is also a mount point, or a
    // path mounted twice, therefore shows once, in its earliest place.
    auto add = [&](const QString &path, const QString &text, Volume::Kind kind) {
        if (path.isEmpty() || seen.contains(path))
            return;
        seen.insert(path);
        list.append({path, text, kind});
    };
    const QString homePath = QDir::cleanPath(home);
    if (!home.isEmpty())
        add(homePath, homePath, Volume::Fixed);

    QList<Volume> removable, other, network;
    bool root = false;
    for (const QByteArray &line : mounts.split('\n')) {
        // simplified turns runs of blanks into single spaces, so the fields split cleanly. A line
        // with fewer than three fields, such as the empty one after the last newline, is skipped.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 3)
            continue;
        const QString device = unescapeMountField(f[0]);
        const QString dir = unescapeMountField(f[1]);
        const QByteArray type = f[2];
        if (dir == QLatin1String("/")) {
            root = true;
            continue;
        }
        // Network types are checked before the system test, so a network mount under a system
        // prefix is still listed.
        if (isNetwork(type)) {
            network.append({dir, dir, Volume::Network});
            continue;
        }
        if (isSystem(type, dir))
            continue;
        if (type == "iso9660" || type == "udf") {
            removable.append({dir, dir, Volume::Optical});
            continue;
        }
        // A mount outside /media and /run/media whose device is not a path is not listed at all.
        if (dir.startsWith(QLatin1String("/media/")) || dir.startsWith(QLatin1String("/run/media/")))
            removable.append({dir, dir, Volume::Removable});
        else if (device.startsWith(QLatin1Char('/')))
            other.append({dir, dir, Volume::Fixed});
    }
    Q_UNUSED(root);
    // The root file system is always there, whether or not the table names it.
    add(QStringLiteral("/"), QStringLiteral("/"), Volume::Fixed);
    // The groups are added in order, so removable media come before other disks and network mounts
    // come last.
    for (const QList<Volume> *group : {&removable, &other, &network})
        for (const Volume &v : *group)
            add(v.path, v.text, v.kind);
    return list;
}

QList<Volume> Volumes()
{
    QFile f(QStringLiteral("/proc/self/mounts"));
    QByteArray table;
    if (f.open(QIODevice::ReadOnly))
        table = f.readAll(); // a kernel file: never blocks on the mounts themselves
    return VolumesFromMountTable(table, QDir::homePath());
}

namespace {
bool hasSubFolder(const QString &path)
{
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

ReadStatus statusOf(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isDir())
        return ReadStatus::Missing;
    // Listing needs both read and execute permission on the folder; if either is missing the
    // result is Denied.
    if (!fi.isReadable() || !fi.isExecutable())
        return ReadStatus::Denied;
    return ReadStatus::Ok;
}
} // namespace

namespace {
// Natural order of two case-folded names.
bool foldedLess(const QString &a, const QString &b)
{
    const QChar *pa = a.constData(), *pb = b.constData();
    const qsizetype na = a.size(), nb = b.size();
    // Most names share a long beginning: skip it, back to the start of a run of digits.
    qsizetype k = 0;
    const qsizetype n = std::min(na, nb);
    while (k < n && pa[k] == pb[k])
        ++k;
    // Backing up keeps a shared digit prefix inside its number. For "x19" and "x100" the scan
    // stops after "x1", backs up to the 1 and compares 19 with 100 (true). Starting at the 9, it
    // would instead compare 9 with 00.
    while (k > 0 && pa[k - 1].isDigit())
        --k;
    qsizetype i = k, j = k;
    while (i < na && j < nb) {
        if (pa[i].isDigit() && pb[j].isDigit()) {
            // Runs of digits compare by value: leading zeros dropped, then length, then digits.
            qsizetype ei = i, ej = j;
            while (ei < na && pa[ei].isDigit()) ++ei;
            while (ej < nb && pb[ej].isDigit()) ++ej;
            qsizetype si = i, sj = j;
            while (si < ei - 1 && pa[si] == u'0') ++si;
            while (sj < ej - 1 && pb[sj] == u'0') ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            for (qsizetype d = 0; d < ei - si; ++d)
                if (pa[si + d] != pb[sj + d])
                    return pa[si + d] < pb[sj + d];
            i = ei, j = ej;
            continue;
        }
        if (pa[i] != pb[j])
            return pa[i] < pb[j];
        ++i, ++j;
    }
    // When one name runs out, the shorter rest sorts first, so "file" comes before "file2". Two
    // names that are equal to the end give false.
    return na - i < nb - j;
}
} // namespace

bool NaturalLess(const QString &a, const QString &b)
{
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    if (foldedLess(fa, fb))
        return true;
    if (foldedLess(fb, fa))
        return false;
    return a < b; // equal but for case or zeros: a fixed order all the same
}

void SortNames(QStringList &names)
{
    // Each name folded once, not at every comparison.
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(names[i].toCaseFolded(), i);
    // std::sort is not stable, so ties on the folded key are broken by the unfolded names, as in
    // NaturalLess, and the order comes out the same every time.
    std::sort(keys.begin(), keys.end(), [&names](const auto &x, const auto &y) {
        if (foldedLess(x.first, y.first))
            return true;
        if (foldedLess(y.first, x.first))
            return false;
        return names[x.second] < names[y.second];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto &k : keys)
        sorted.append(std::move(names[k.second]));
    names = std::move(sorted);
}

FolderRead ReadSubFolders(const QString &path)
{
    FolderRead r;
    r.status = statusOf(path);
    if (r.status != ReadStatus::Ok)
        return r;
    // Hidden folders are left out as the file list leaves out hidden files.
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList names;
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    SortNames(names);
    const QString base = FolderKey(path);
    r.folders.reserve(names.size());
    for (const QString &n : names)
        r.folders.append({n, hasSubFolder(base + n)});
    return r;
}

ReadStatus ProbeFolder(const QString &path)
{
    const ReadStatus s = statusOf(path);
    if (s == ReadStatus::Ok) {
        // The mode may allow it while the device does not answer: one real read tells.
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // The result of hasNext is not used; the status returned is the one statusOf gave.
        it.hasNext();
    }
    return s;
}

FileListing ListFiles(const QString &folder)
{
    FileListing r;
    r.status = statusOf(folder);
    if (r.status != ReadStatus::Ok)
        return r;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        r.names.append(it.fileName());
    }
    SortNames(r.names);
    return r;
}

QVector<qint64> FileSizes(const QString &folder, const QStringList &names, int first, int count)
{
    QVector<qint64> sizes;
    const QString base = FolderKey(folder);
    // end is clamped to the list: with 4500 names, first 4000 and count 2000, end is 4500 and 500
    // sizes are read. A first at or past the end gives none.
    const int end = std::min(int(names.size()), first + count);
    sizes.reserve(std::max(0, end - first));
    for (int i = first; i < end; ++i)
        sizes.append(QFileInfo(base + names[i]).size());
    return sizes;
}

QString FolderKey(const QString &path)
{
    QString p = QDir::cleanPath(path);
    // cleanPath drops a trailing slash except on "/", so "/home/u/../x/" gives "/home/x/" and "/"
    // stays "/".
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
}
