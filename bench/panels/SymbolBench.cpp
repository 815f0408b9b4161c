// The symbol list on a 100,000-line C file: reading it with the tags program (off the window
// thread); in the running program the time until the shown sheet lists every symbol after the
// document becomes active and after typing pauses, each with the longest the window went
// without handling events meanwhile; and filtering the list.
#include "BenchEnvironment.h"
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
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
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

// Ticks every 5 ms on the window thread and keeps the longest gap between two ticks: how long
// the window could not answer. Also the window thread's processor time in that gap, which a
// loaded machine does not stretch.
struct StallMeter {
    QTimer timer;
    QElapsedTimer since;
    double lastCpu = 0, longest = 0, longestCpu = 0;
    StallMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
            longestCpu = std::max(longestCpu, threadCpuMs() - lastCpu);
            restart();
        });
    }
    void restart()
    {
        since.start();
        lastCpu = threadCpuMs();
    }
    double slowestEventCpu = 0;
    // Measures until stop(); the longest gaps are kept over every start and stop.
    void start()
    {
        g_slowestEventCpuMs = 0;
        restart();
        timer.start(5);
    }
    void stop()
    {
        timer.stop();
        slowestEventCpu = std::max(slowestEventCpu, g_slowestEventCpuMs);
    }
};

// Handles events (the meter ticking) until `done`, or for `ms` when `done` is empty. The loop
// sleeps between events: spinning would take a processor from ctags and the reading thread.
void runUntil(const std::function<bool()> &done, int ms = 300)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done ? done() : t.elapsed() >= ms)
            loop.quit();
        else if (t.elapsed() > 60000)
            qFatal("the symbol list did not fill within a minute");
    });
    poll.start(1);
    loop.exec();
}

// The running program with a small C document and the 100,000-line one, the Symbols sheet
// shown (argument 1) or never shown (argument 0: the same steps' cost to the editor itself).
struct Program {
    frmMain *w = Main(QString());
    frmProgramming *small = nullptr, *big = nullptr;
    SymbolTracker *tracker = nullptr;
    bool shown;
    int bigSymbols = 0;
    explicit Program(bool withSheet) : shown(withSheet)
    {
        QApplication::processEvents();
        small = w->ActiveDocument();
        small->SetLanguage(QStringLiteral("C"));
        small->txtText->SetText(QStringLiteral("int one(void) { return 1; }\n"));
        const QByteArray text = cFile(100000);
        bigSymbols = int(ScanSymbols(text, QStringLiteral("C")).symbols.size());
        big = w->ScriptNewDocument(QStringLiteral("C"));
        big->txtText->SetText(QString::fromLatin1(text));
        tracker = w->findChild<SymbolTracker *>(QStringLiteral("symbolTracker"));
        SymbolTracker::PauseMs = 0;
        w->findChild<PanelFrame *>()->ShowSheet(shown ? SymbolTracker::kSheet : 0);
        runUntil([&] { return !shown || listed(big, bigSymbols); });
        runUntil(nullptr, 500); // the first paint and styling of the big text, in both cases
    }
    ~Program()
    {
        for (frmProgramming *d : {small, big})
            d->SetChanged(false);
        w->close();
        delete w;
        QApplication::processEvents();
    }
    void activate(frmProgramming *doc) { w->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget())); }
    // The sheet lists `count` symbols of `doc`.
    bool listed(frmProgramming *doc, int count) const
    {
        return w->ActiveDocument() == doc && tracker->Model()->rowCount() == count;
    }
    void wait(frmProgramming *doc, int count) { runUntil(shown ? std::function<bool()>([this, doc, count] { return listed(doc, count); }) : nullptr); }
};

void report(benchmark::State &state, const StallMeter &meter, int symbols)
{
    state.counters["stall_ms"] = meter.longest;
    state.counters["stall_cpu_ms"] = meter.longestCpu;
    state.counters["event_cpu_ms"] = meter.slowestEventCpu;
    state.counters["symbols"] = symbols;
}
} // namespace

// From another document becoming active to the sheet listing every symbol of the big file.
static void BM_ListOnActivation100kLines(benchmark::State &state)
{
    Program p(state.range(0) != 0);
    StallMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        p.activate(p.small);
        p.wait(p.small, 1);
        state.ResumeTiming();
        p.activate(p.big);
        // Activating the window is the editor's own business; the list's begins after it.
        meter.start();
        p.wait(p.big, p.bigSymbols);
        state.PauseTiming();
        meter.stop();
        state.ResumeTiming();
    }
    report(state, meter, int(p.tracker->Model()->rowCount()));
}
BENCHMARK(BM_ListOnActivation100kLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the end of a typing pause (a new function typed at the end) to the sheet listing it;
// the pause itself (400 ms in use) is set to nothing here.
static void BM_ListAfterTypingPause100kLines(benchmark::State &state)
{
    Program p(state.range(0) != 0);
    StallMeter meter;
    int count = p.bigSymbols;
    for (auto _ : state) {
        // The edit itself is the editor's business; the list's share begins after it.
        p.big->txtText->append(QStringLiteral("int added_%1(void) { return 0; }\n").arg(count));
        meter.start();
        p.wait(p.big, ++count);
        meter.stop();
    }
    report(state, meter, int(p.tracker->Model()->rowCount()));
}
BENCHMARK(BM_ListAfterTypingPause100kLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window thread's share of a read: the shown sheet taking a new list of every symbol of the
// file and painting it. /0: only the lines moved (text typed above); /1: one entry more.
static void BM_SheetTakesNewList(benchmark::State &state)
{
    SymbolListModel model;
    SymbolSheet sheet(&model, nullptr);
    sheet.resize(300, 600);
    sheet.show();
    QList<SymbolEntry> a = ScanSymbols(cFile(100000), QStringLiteral("C")).symbols, b = a;
    for (SymbolEntry &e : b)
        ++e.line;
    if (state.range(0))
        b.prepend({QStringLiteral("added"), QStringLiteral("function"), QString(), 1});
    model.SetSymbols(a);
    sheet.List()->scrollTo(model.index(5000, 0));
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        model.SetSymbols(i++ % 2 ? a : b, true);
        QApplication::processEvents(); // the view's layout and paint
    }
}
BENCHMARK(BM_SheetTakesNewList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    BenchEnvironment::BeforeApplication(dir.path());
    TimedApp app(argc, argv);
    BenchEnvironment::AfterApplication(dir.path());
    // A returning user: no welcome page in a browser window.
    SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("1"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
