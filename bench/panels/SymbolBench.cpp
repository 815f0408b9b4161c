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
} // namespace

static void BM_ReadSymbols100kLines(benchmark::State &state)
{
    const QByteArray text = cFile(100000);
    qsizetype count = 0;
    for (auto _ : state) {
        const SymbolScanResult r = ScanSymbols(text, QStringLiteral("C"));
        count = r.symbols.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["symbols"] = double(count);
}
BENCHMARK(BM_ReadSymbols100kLines)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the end of the typing pause to the updated list in the shown sheet; "stall_ms" is the
// longest gap between two turns of the window's event loop meanwhile.
static void BM_RefreshSheet100kLines(benchmark::State &state)
{
    frmMain *w = Main(QString());
    QApplication::processEvents();
    frmProgramming *doc = w->ActiveDocument();
    doc->SetLanguage(QStringLiteral("C"));
    doc->txtText->SetText(QString::fromLatin1(cFile(100000)));
    auto *tracker = w->findChild<SymbolTracker *>(QStringLiteral("symbolTracker"));
    SymbolTracker::PauseMs = 0;
    w->findChild<PanelFrame *>()->ShowSheet(SymbolTracker::kSheet);
    auto waitRead = [&](int before) {
        qint64 longest = 0;
        QElapsedTimer tick;
        tick.start();
        while (tracker->ReadsDone() == before) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, tick.restart());
        }
        QApplication::processEvents();
        return std::max(longest, tick.elapsed());
    };
    waitRead(0);
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int before = tracker->ReadsDone();
        doc->txtText->append(QStringLiteral("\n"));
        state.ResumeTiming();
        stall = std::max(stall, double(waitRead(before)));
    }
    state.counters["stall_ms"] = stall;
    state.counters["symbols"] = double(tracker->Model()->Symbols().size());
    doc->SetChanged(false);
    w->close();
    delete w;
    QApplication::processEvents();
}
BENCHMARK(BM_RefreshSheet100kLines)->Unit(benchmark::kMillisecond)->Iterations(10);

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

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    SeedFolder(QStringLiteral(SCRIVOLANT_SOURCE_DATA), dir.path() + "/app");
    qputenv("SCRIVOLANT_APPDIR", (dir.path() + "/app").toUtf8());
    InitAppFolder(QString(), QString());
    SetExecutableNameForSettings(QStringLiteral("scrivolant"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
