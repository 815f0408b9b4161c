// In-process timings of the comparison workloads, plus compiling a large script.
#include "Engine.h"
#include "Interp.h"
#include "Objects.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// WScript.Echo that discards its output, so the workloads run unchanged.
class Sink : public vbs::NativeObject
{
public:
    QString typeName() const override { return QStringLiteral("Object"); }
    // Lists a single member, echo with id 1; invoke ignores the id and every argument and returns
    // an empty Value, so Echo calls print nothing.
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"echo", 1}};
        return m;
    }
    vbs::Value invoke(vbs::Interp &, int, int, vbs::Value *, int) override { return vbs::Value(); }
};

QString load(const char *name)
{
    QFile f(QStringLiteral(BENCH_DIR "/") + QString::fromLatin1(name));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

void runScript(benchmark::State &state, const char *name)
{
    const QString code = load(name);
    // A fresh engine per iteration, so no state from one run reaches the next; the timed work
    // includes creating it and registering WScript as well as addCode.
    for (auto _ : state) {
        vbs::Engine e;
        e.addObject(QStringLiteral("WScript"), new Sink, false);
        if (!e.addCode(code)) state.SkipWithError(e.error().description.toUtf8().constData());
    }
}

void compileLarge(benchmark::State &state)
{
    QString code;
    // 5,000 distinct two-argument functions, each with a one-line If/Else; the code is built once,
    // outside the timed loop.
    for (int i = 0; i < 5000; ++i)
        code += QStringLiteral("Function F%1(a, b)\n  If a > b Then F%1 = a - b Else F%1 = b - a & \"x\"\nEnd Function\n").arg(i);
    for (auto _ : state) {
        vbs::Engine e;
        e.addCode(code);
    }
    // code.size() counts UTF-16 units, so the reported byte rate is really characters per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * code.size());
}

} // namespace

// Each capture registers a variant such as runScript/loop; its file is read once, before that
// benchmark's timed loop.
BENCHMARK_CAPTURE(runScript, loop, "loop.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runScript, fib, "fib.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runScript, concat, "concat.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runScript, split, "split.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runScript, dict, "dict.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runScript, dictnum, "dictnum.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runScript, regex, "regex.vbs")->Unit(benchmark::kMillisecond);
BENCHMARK(compileLarge)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
