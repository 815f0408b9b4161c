#pragma once
#include <QString>
#include <QTemporaryDir>

// Every test process gets its own application folder (a copy of the shipped data) and its own
// settings and data folders, so no test ever touches the real home folder.
namespace TestEnv {
// The private application folder of this test process (with a trailing "/").
QString appDir();
// The private settings folder ($XDG_CONFIG_HOME).
QString configDir();
// The source tree (to scan sources in tests).
QString sourceDir();
// A fixture file under tests/fixtures.
QString fixture(const QString &relative);
// Writes bytes to a file, creating folders; returns the path.
QString writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Sets up the folders; called once by the test main before anything else.
void setUp();

// A small tmpfs mounted for one test, to fill it up for real (needs root; CI runs as root).
// When it cannot be mounted, `why` says so and the test skips with that reason.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool ok() const { return m_mounted; }
    QString why() const { return m_why; }
    // The mount point, with a trailing "/".
    QString path() const { return m_dir + QLatin1Char('/'); }
    // Writes a filler file until the disk is full; true when it is.
    bool fill() const;

private:
    QString m_dir;
    QString m_why;
    bool m_mounted = false;
};
}

#include <ostream>
// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
