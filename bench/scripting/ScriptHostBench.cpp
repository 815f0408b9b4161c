// What it costs that a looping script lets the program process its events: the same loop-heavy
// scripts run by the bare engine (nobody asks it to poll) and through the script host (a ticker
// asks for a turn of the event loop every ScriptHost::kPollInterval ms, so Stop and closing the
// program work). The ratio of the two is the polling overhead.
#include "Engine.h"
#include "ScriptHost.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const char *const kScripts[] = {
    // arithmetic in a counted loop
    "Sub Main\n Dim i, s\n s = 0\n For i = 1 To 15000000\n  s = s + i * 2 - (i Mod 7)\n Next\nEnd Sub\n",
    // a conditional loop calling a function: every call is a poll point too
    "Function Twice(x)\n Twice = x + x\nEnd Function\n"
    "Sub Main\n Dim i, s\n i = 0\n Do While i < 5000000\n  s = s + Twice(i)\n  i = i + 1\n Loop\nEnd Sub\n",
    // string building with nested loops
    "Sub Main\n Dim i, j, t\n For i = 1 To 10000\n  t = \"\"\n  For j = 1 To 300\n   t = t & Chr(65 + j Mod 26)\n  Next\n Next\nEnd Sub\n",
};

void bareEngine(benchmark::State &state)
{
    const QString code = QString::fromLatin1(kScripts[state.range(0)]);
    for (auto _ : state) {
        vbs::Engine e;
        if (!e.addCode(code) || !e.run(QStringLiteral("Main")))
            state.SkipWithError(e.error().description.toUtf8().constData());
    }
}

void throughHost(benchmark::State &state)
{
    const QString code = QString::fromLatin1(kScripts[state.range(0)]);
    ScriptHost host(nullptr);
    for (auto _ : state)
        if (!host.ExecuteScript(code, QStringLiteral("Main"), true))
            state.SkipWithError("the script failed");
}

} // namespace

// On a shared machine the fastest of several repetitions is the steadiest figure: run with
// --benchmark_repetitions=10 and compare the "_min" rows.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(bareEngine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", fastest);
BENCHMARK(throughHost)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", fastest);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    qputenv("SCRIVOLANT_APPDIR", (dir.path() + "/app").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
