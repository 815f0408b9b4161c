// Start-up with files on the command line or from a session, and shutdown with many open
// documents, through the real main window on the offscreen platform, with a private application
// and settings folder.
#include "BenchEnvironment.h"
#include "AppFolder.h"
#include "CommandLine.h"
#include "SessionSaving.h"
#include "Settings.h"
#include "Startup.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Points at the temporary folder that main owns for the whole run; makeFiles writes under it, so
// main must set it before any benchmark runs.
QTemporaryDir *g_dir = nullptr;

// Writes count files of exactly bytes bytes each and returns their paths in order. For example,
// (20, 2048) gives docs20x2048/file0.cpp to file19.cpp, and calling it again with the same pair
// rewrites the same files.
QStringList makeFiles(int count, int bytes)
{
    QStringList paths;
    QByteArray line = "    for (int i = 0; i < count; ++i) { total += values[i] * 2; } // comment\n";
    QByteArray body;
    // The line is repeated until the body reaches at least bytes, and truncate then cuts it to the
    // exact size, so the last line may be partial.
    while (body.size() < bytes)
        body += line;
    body.truncate(bytes);
    // One folder per (count, bytes) pair keeps the file sets of different argument pairs apart.
    const QString folder = g_dir->path() + QStringLiteral("/docs%1x%2/").arg(count).arg(bytes);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString p = folder + QStringLiteral("file%1.cpp").arg(i);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(body);
        paths << p;
    }
    return paths;
}

// Closing before deleting lets the window's own closing run. The events that closing and deletion
// post are then processed here, so they do not spill into the next iteration's timed part.
void closeAndDelete(frmMain *w)
{
    w->close();
    delete w;
    QApplication::processEvents();
}

// Stored as "1" or "0". BM_StartWithSession turns it on for its own run and off afterwards, so the
// other benchmarks start without restoring a session.
void setRestoreSession(bool on)
{
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("RestorePrevSession"),
                on ? QStringLiteral("1") : QStringLiteral("0"));
}
}

// Until every window is shown: the events the opening posted have run.
static void BM_StartWithFiles(benchmark::State &state)
{
    // The files are created once, outside the timed loop: range(0) files of range(1) bytes each.
    const QStringList files = makeFiles(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        frmMain *w = Main(JoinArguments(files));
        // The timed part ends after one pass of pending events.
        QApplication::processEvents();
        state.PauseTiming();
        // The check runs while timing is paused, so it costs nothing in the result. SkipWithError
        // marks the whole run as failed.
        if (w->ChildWindows().size() != files.size())
            state.SkipWithError("not every file opened");
        closeAndDelete(w);
        state.ResumeTiming();
    }
}
// Runs 20 files of 1 MB, then 20, 100 and 300 files of 2 KB, with three iterations each.
BENCHMARK(BM_StartWithFiles)->Args({20, 1 << 20})->Args({20, 2048})->Args({100, 2048})->Args({300, 2048})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_StartWithSession(benchmark::State &state)
{
    const QStringList files = makeFiles(int(state.range(0)), 2048);
    // The first file becomes the current entry and the rest become the others, so a restored
    // session should show all 300 files.
    SessionSaving::Entry current{SessionSaving::Entry::Editor, files.first()};
    QList<SessionSaving::Entry> others;
    for (const QString &f : files.mid(1))
        others.append({SessionSaving::Entry::Editor, f});
    setRestoreSession(true);
    for (auto _ : state) {
        state.PauseTiming();
        // Closing writes the session of that moment: write the one to restore each time.
        SessionSaving::SaveSession(&current, others, SessionSaving::AutosavePath());
        state.ResumeTiming();
        // With an empty command line, the only windows come from the restored session.
        frmMain *w = Main(QString());
        QApplication::processEvents();
        state.PauseTiming();
        if (w->ChildWindows().size() != files.size())
            state.SkipWithError("not every file opened");
        closeAndDelete(w);
        state.ResumeTiming();
    }
    setRestoreSession(false);
}
BENCHMARK(BM_StartWithSession)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_CloseWithDocuments(benchmark::State &state)
{
    const QStringList files = makeFiles(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        // Opening is paused, and so are deleting and the events that follow it: only close() is
        // timed.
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
BENCHMARK(BM_CloseWithDocuments)->Args({50, 64 << 10})->Args({300, 2048})->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The folder lives until main returns, past every benchmark.
    QTemporaryDir dir;
    g_dir = &dir;
    // Must come before QApplication, because the platform is chosen when the application object is
    // made.
    BenchEnvironment::BeforeApplication(dir.path());
    QApplication app(argc, argv);
    // A private copy of the shipped data: the session and recovery files land there.
    BenchEnvironment::AfterApplication(dir.path());
    // Turned off so that the child-window counts the benchmarks check can equal the number of
    // files.
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("LoadNewDocument"), QStringLiteral("0"));
    // Runs after QApplication has taken its own arguments from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
