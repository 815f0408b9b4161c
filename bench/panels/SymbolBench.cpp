// The symbol list on a 100,000-line C file: reading it with the tags program (off the window
// thread), the whole refresh in the running program after typing pauses together with the
// longest the window went without handling events meanwhile, and filtering the list.
#include "AppFolder.h"
#include "EditControl.h"
#include "PanelFrame.h"
#include "Settings.h"
#include "Startup.h"
#include "SymbolListModel.h"
#include "SymbolScan.h"
#include "SymbolSheet.h"
#include "SymbolTracker.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

namespace {
// About one function and one struct per nine lines, like ordinary C.
QByteArray cFile(int lines)
{
    QByteArray out;
    int n = 0;
    for (int i = 0; n < lines; ++i) {
        const QByteArray k = QByteArray::number(i);
        for (const QByteArray &l : {"/* block " + k + " */", "static int func_" + k + "(int a, int b)", QByteArray("{"),
                                    QByteArray("    int c = a + b;"), "    if (c > " + k + ") return c;",
                                    QByteArray("    return a - b;"), QByteArray("}"),
                                    "struct s_" + k + " { int x; char y; };", QByteArray()}) {
            if (n++ == lines)
                break;
            out += l + '\n';
        }
    }
    return out;
}

// The window thread's processor time for the slowest single event handled (TimedApp).
double g_slowestEventCpuMs = 0;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double childCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}
} // namespace

static void BM_ReadSymbols100kLines(benchmark::State &state)
{
    const QByteArray text = cFile(100000);
    qsizetype count = 0;
    // The tags program's own processor time, which the machine's load does not stretch.
    const double before = childCpuMs();
    for (auto _ : state) {
        const SymbolScanResult r = ScanSymbols(text, QStringLiteral("C"));
        count = r.symbols.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["symbols"] = double(count);
    state.counters["ctags_cpu_ms"] = (childCpuMs() - before) / double(state.iterations());
}
BENCHMARK(BM_ReadSymbols100kLines)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the end of the typing pause to the updated list in the shown sheet; "stall_ms" is the
// longest turn of the window's event loop meanwhile (wall time), "stall_cpu_ms" the same as the
// window thread's processor time, "event_cpu_ms" the slowest single event handled (processor
// time). /0 is the same edit without the sheet (300 ms of events).
static void BM_RefreshSheet100kLines(benchmark::State &state)
{
    frmMain *w = Main(QString());
    QApplication::processEvents();
    frmProgramming *doc = w->ActiveDocument();
    doc->SetLanguage(QStringLiteral("C"));
    doc->txtText->SetText(QString::fromLatin1(cFile(100000)));
    auto *tracker = w->findChild<SymbolTracker *>(QStringLiteral("symbolTracker"));
    SymbolTracker::PauseMs = 0;
    // Argument 0: the same edits with the sheet never shown (no reads), for the editor's own share.
    const bool shown = state.range(0) != 0;
    w->findChild<PanelFrame *>()->ShowSheet(shown ? SymbolTracker::kSheet : 0);
    // The longest turn of the event loop, as wall time and as the window thread's own processor
    // time (which a loaded machine does not stretch).
    double stall = 0, stallCpu = 0;
    QElapsedTimer round;
    auto waitRead = [&](int before) {
        QElapsedTimer tick;
        round.start();
        for (;;) {
            const bool done = shown ? tracker->ReadsDone() != before : round.elapsed() > 300;
            tick.start();
            const double cpu = threadCpuMs();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            stall = std::max(stall, double(tick.elapsed()));
            stallCpu = std::max(stallCpu, threadCpuMs() - cpu);
            if (done)
                break;
        }
    };
    waitRead(0);
    stall = stallCpu = g_slowestEventCpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int before = tracker->ReadsDone();
        doc->txtText->append(QStringLiteral("\n"));
        state.ResumeTiming();
        waitRead(before);
    }
    state.counters["stall_ms"] = stall;
    state.counters["stall_cpu_ms"] = stallCpu;
    state.counters["event_cpu_ms"] = g_slowestEventCpuMs;
    state.counters["symbols"] = double(tracker->Model()->Symbols().size());
    doc->SetChanged(false);
    w->close();
    delete w;
    QApplication::processEvents();
}
BENCHMARK(BM_RefreshSheet100kLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// Typing into the filter box: one new filter over every symbol of the file.
static void BM_FilterSymbols(benchmark::State &state)
{
    SymbolListModel model;
    model.SetSymbols(ScanSymbols(cFile(100000), QStringLiteral("C")).symbols);
    int i = 0;
    for (auto _ : state) {
        model.SetFilter(i++ % 2 ? QStringLiteral("func_12") : QStringLiteral("s_9"));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FilterSymbols)->Unit(benchmark::kMillisecond);

// Measures every event the window thread handles, so the slowest single one can be named.
struct TimedApp : QApplication {
    using QApplication::QApplication;
    bool notify(QObject *o, QEvent *e) override
    {
        const double t0 = threadCpuMs();
        const bool r = QApplication::notify(o, e);
        g_slowestEventCpuMs = std::max(g_slowestEventCpuMs, threadCpuMs() - t0);
        return r;
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    TimedApp app(argc, argv);
    SeedFolder(QStringLiteral(SCRIVOLANT_SOURCE_DATA), dir.path() + "/app");
    qputenv("SCRIVOLANT_APPDIR", (dir.path() + "/app").toUtf8());
    InitAppFolder(QString(), QString());
    SetExecutableNameForSettings(QStringLiteral("scrivolant"));
    // A returning user: no welcome page in a browser window.
    SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("1"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
