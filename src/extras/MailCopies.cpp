#include "MailCopies.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace MailCopies {
namespace {
const QLatin1String kPrefix("scrivolant-mail-");

// The process that made the folder, from its name; 0 for a name without one.
qint64 makerOf(const QString &name)
{
    const QString rest = name.mid(kPrefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    bool ok = false;
    const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&ok) : 0;
    return ok && pid > 0 ? pid : 0;
}

bool running(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
}

QString MakeFolder(const QString &tempRoot)
{
    QTemporaryDir folder(tempRoot + QLatin1Char('/') + kPrefix + QString::number(QCoreApplication::applicationPid())
                         + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        return QString();
    // The mail program reads the file after the hand-over: the folder stays until the end.
    folder.setAutoRemove(false);
    return folder.path();
}

bool RemoveFolder(const QString &folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return errno == ENOENT;
    // A name in a shared temporary folder may have been put there by anyone.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return QDir(folder).removeRecursively();
}

int RemoveLeftovers(const QString &tempRoot)
{
    int removed = 0;
    const QStringList names = QDir(tempRoot).entryList({kPrefix + QLatin1Char('*')},
                                                       QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const qint64 maker = makerOf(name);
        if (maker != 0 && running(maker))
            continue; // a copy of the program still running, this one included
        if (RemoveFolder(tempRoot + QLatin1Char('/') + name))
            ++removed;
    }
    return removed;
}

} // namespace MailCopies
