// The side panel's costs: its share of the start, listing large folders in the explorer (the
// first screenful, all sizes, and the longest stall of the window meanwhile), and marking
// names with a pattern.
#include "BenchEnvironment.h"
#include "AppFolder.h"
#include "ExplorerListModel.h"
#include "ExplorerLogic.h"
#include "ExplorerSheet.h"
#include "PanelFrame.h"
#include "Settings.h"
#include "Startup.h"
#include "Wildcard.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
QTemporaryDir *g_dir = nullptr;

QString makeFolder(int count)
{
    const QString folder = g_dir->path() + QStringLiteral("/files%1/").arg(count);
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QStringLiteral("file%1.%2").arg(i).arg(i % 3 ? "txt" : "cpp"));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(i % 5000, 'x'));
    }
    return folder;
}

QStringList names(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("source_file_%1_%2.%3").arg(i).arg(i * 7 % 13).arg(i % 3 ? "txt" : "cpp");
    return list;
}
} // namespace

// The whole start of the main window (with its panel), until its first events have run.
static void BM_StartMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        frmMain *w = Main(QString());
        QApplication::processEvents();
        state.PauseTiming();
        w->close();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The panel's share of it: the panel (volumes, sheets, settings) built into a window like the
// main window's, shown and laid out, against the same window without it.
static void BM_WindowWithPanel(benchmark::State &state)
{
    const bool panel = state.range(0) != 0;
    for (auto _ : state) {
        auto *w = new QMainWindow;
        w->setCentralWidget(new QMdiArea);
        w->resize(1000, 700);
        if (panel)
            new PanelFrame(w);
        w->show();
        QApplication::processEvents();
        state.PauseTiming();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowWithPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Clicking a folder of N files: "first" is the time until the names are in the list (the first
// screenful), "all" until every size is there, "stall" the longest the window went without
// handling its events meanwhile.
static void BM_ListFolder(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString folder = makeFolder(count);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea);
    w.resize(1000, 700);
    auto *panel = new PanelFrame(&w);
    w.show();
    panel->ShowSheet(0);
    QApplication::processEvents();
    ExplorerSheet *e = panel->Explorer();
    ExplorerListModel *m = e->ListModel();
    QTreeWidgetItem *node = new QTreeWidgetItem(e->Tree(), {folder});
    node->setData(0, Qt::UserRole, folder);
    double first = 0, all = 0, stall = 0;
    for (auto _ : state) {
        // Another folder first, so each round lists anew.
        m->Reset(QStringLiteral("/"), {});
        QElapsedTimer t, tick;
        qint64 longest = 0;
        QTimer beat;
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, tick.restart());
        });
        t.start();
        tick.start();
        beat.start();
        e->SelectFolder(node);
        qint64 shown = -1;
        while (true) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, tick.elapsed());
            if (shown < 0 && m->rowCount() == count)
                shown = t.elapsed();
            if (shown >= 0 && m->Size(count - 1) >= 0)
                break;
            if (t.elapsed() > 30000) {
                state.SkipWithError("the folder did not list");
                break;
            }
        }
        beat.stop();
        first += shown;
        all += t.elapsed();
        stall += longest;
    }
    state.counters["first_ms"] = first / state.iterations();
    state.counters["all_ms"] = all / state.iterations();
    state.counters["stall_ms"] = stall / state.iterations();
}
BENCHMARK(BM_ListFolder)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Marking 50,000 names with a pattern (what a change of the pattern box costs at most).
static void BM_MatchPattern(benchmark::State &state)
{
    const QStringList list = names(50000);
    const char *patterns[] = {"*.txt", "source_file_1*_[0-4].c??", "*#3#*.[!t]*"};
    const Wildcard w(QString::fromLatin1(patterns[state.range(0)]));
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QString &n : list)
            hits += w.Matches(n);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_MatchPattern)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Sorting 50,000 names as the list shows them (on the worker, before the first screenful).
static void BM_SortNames(benchmark::State &state)
{
    const QStringList list = names(50000);
    for (auto _ : state) {
        QStringList copy = list;
        ExplorerLogic::SortNames(copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SortNames)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    BenchEnvironment::BeforeApplication(dir.path());
    QApplication app(argc, argv);
    BenchEnvironment::AfterApplication(dir.path());
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("LoadNewDocument"), QStringLiteral("0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
