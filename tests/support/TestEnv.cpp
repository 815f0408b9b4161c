#include "TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> root;

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + "/" + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
    }
}
}

namespace TestEnv {

void setUp()
{
    root = std::make_unique<QTemporaryDir>();
    const QString base = root->path();
    copyTree(QStringLiteral(SCRIVOLANT_SOURCE_DATA), base + "/app");
    QDir().mkpath(base + "/config");
    QDir().mkpath(base + "/share");
    QDir().mkpath(base + "/home");
    qputenv("SCRIVOLANT_APPDIR", (base + "/app").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "/share").toUtf8());
    qputenv("HOME", (base + "/home").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toUtf8());
    QDir().mkpath(base + "/runtime");
    QFile::setPermissions(base + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Headless: no display, no session bus left behind.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

QString sourceDir() { return QStringLiteral(SCRIVOLANT_SOURCE_DIR); }

QString appDir() { return root->path() + "/app/"; }
QString configDir() { return root->path() + "/config"; }

QString fixture(const QString &relative)
{
    return QStringLiteral(SCRIVOLANT_SOURCE_FIXTURES) + "/" + relative;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}
