// Opens one file the way a document window does (language from the file types, colours, the
// file loaded into an editing control), shows it and prints the time from process start to the
// first painted screen and the peak memory. With --edit it then types a character at the end
// and reports how long the edit and its re-styling took.
#include "AppFolder.h"
#include "EditControl.h"
#include "FileTypes.h"
#include "LanguageScheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
// Milliseconds since the process started, from /proc.
double msSinceProcessStart()
{
    QFile stat("/proc/self/stat");
    stat.open(QIODevice::ReadOnly);
    const QList<QByteArray> f = stat.readAll().split(' ');
    const double startTicks = f.value(21).toDouble();
    QFile up("/proc/uptime");
    up.open(QIODevice::ReadOnly);
    const double uptime = up.readAll().split(' ').value(0).toDouble();
    return (uptime - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

QByteArray statusField(const char *name)
{
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed();
    return {};
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("SCRIVOLANT_APPDIR")) qputenv("SCRIVOLANT_APPDIR", SCRIVOLANT_SOURCE_DIR "/data");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.value(1);
    const bool edit = args.contains("--edit");
    RegisterLanguages();
    EditControl c;
    c.resize(1000, 700);
    if (!path.isEmpty()) {
        c.SetLanguage(LanguageForFile(path).value_or(QString()));
        QElapsedTimer load;
        load.start();
        if (!c.OpenFile(path)) {
            std::fprintf(stderr, "cannot open: %s\n", qPrintable(c.LastError()));
            return 1;
        }
        std::printf("loaded in %.0f ms (%.0f ms after process start); VmHWM %s\n", load.nsecsElapsed() / 1e6,
                    msSinceProcessStart(), statusField("VmHWM:").constData());
    }
    bool painted = false;
    QObject::connect(&c, &QsciScintillaBase::SCN_PAINTED, [&] {
        if (painted) return;
        painted = true;
        std::printf("first screen %.0f ms after process start; VmHWM %s; language \"%s\"\n", msSinceProcessStart(),
                    statusField("VmHWM:").constData(), qPrintable(c.Language()));
        std::fflush(stdout);
        QTimer::singleShot(0, [&] {
            if (edit) {
                c.ExecuteCmd(191);
                c.repaint();
                QElapsedTimer t;
                double worst = 0, total = 0;
                for (int i = 0; i < 50; ++i) {
                    t.start();
                    c.SetSelText("x");
                    const double editMs = t.nsecsElapsed() / 1e6;
                    c.repaint(); // the edit, its re-styling and the paint
                    if (i < 3) std::printf("  edit %.2f ms, with paint %.2f ms\n", editMs, t.nsecsElapsed() / 1e6);
                    const double ms = t.nsecsElapsed() / 1e6;
                    worst = qMax(worst, ms);
                    total += ms;
                }
                std::printf("keystroke at the end: %.2f ms average, %.2f ms worst (edit, restyle, repaint)\n", total / 50, worst);
            }
            std::printf("done %.0f ms after process start; VmHWM %s\n", msSinceProcessStart(), statusField("VmHWM:").constData());
            app.quit();
        });
    });
    c.show();
    return app.exec();
}
