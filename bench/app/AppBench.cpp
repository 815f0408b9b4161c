// Start-up with files on the command line and shutdown with many open documents, through the
// real main window on the offscreen platform, with a private application and settings folder.
#include "AppFolder.h"
#include "CommandLine.h"
#include "Settings.h"
#include "Startup.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QTemporaryDir *g_dir = nullptr;

QStringList makeFiles(int count, int bytes)
{
    QStringList paths;
    QByteArray line = "    for (int i = 0; i < count; ++i) { total += values[i] * 2; } // comment\n";
    QByteArray body;
    while (body.size() < bytes)
        body += line;
    body.truncate(bytes);
    for (int i = 0; i < count; ++i) {
        const QString p = g_dir->path() + QStringLiteral("/docs/file%1.cpp").arg(i);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(body);
        paths << p;
    }
    return paths;
}
}

static void BM_StartWithFiles(benchmark::State &state)
{
    const QStringList files = makeFiles(int(state.range(0)), 1 << 20);
    for (auto _ : state) {
        frmMain *w = Main(JoinArguments(files));
        QApplication::processEvents();
        state.PauseTiming();
        if (w->ChildWindows().size() != files.size())
            state.SkipWithError("not every file opened");
        w->close();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithFiles)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_CloseWithDocuments(benchmark::State &state)
{
    const QStringList files = makeFiles(int(state.range(0)), 64 << 10);
    for (auto _ : state) {
        state.PauseTiming();
        frmMain *w = Main(JoinArguments(files));
        QApplication::processEvents();
        state.ResumeTiming();
        w->close();
        state.PauseTiming();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseWithDocuments)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    // A private copy of the shipped data: the session and recovery files land there.
    SeedFolder(QStringLiteral(SCRIVOLANT_SOURCE_DATA), dir.path() + "/app");
    qputenv("SCRIVOLANT_APPDIR", (dir.path() + "/app").toUtf8());
    InitAppFolder(QString(), QString());
    SetExecutableNameForSettings(QStringLiteral("scrivolant"));
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("LoadNewDocument"), QStringLiteral("0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
