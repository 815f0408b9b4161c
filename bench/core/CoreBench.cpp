// Splitting and token reading on large texts: all of them must stay linear.
#include "ResStrings.h"
#include "TextHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_SplitText(benchmark::State &state)
{
    // state.range(0) fields of ~100 characters each: 1,000,000 fields is a 100 MB text.
    const qsizetype fields = state.range(0);
    // 99 x characters plus the ';' make 100 characters per field, and the text ends with a
    // trailing ';'.
    const QString field = QString(99, QLatin1Char('x'));
    QString text;
    text.reserve(fields * 100);
    for (qsizetype i = 0; i < fields; ++i) {
        text += field;
        text += QLatin1Char(';');
    }
    for (auto _ : state) {
        const QStringList parts = SplitText(text, u";");
        benchmark::DoNotOptimize(parts.size());
    }
    // text.size() counts UTF-16 units of two bytes each. For example, 10,000 fields are 1,000,000
    // units, or 2,000,000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
    state.SetComplexityN(fields);
}
// Complexity() fits the times against the N set by SetComplexityN, to show whether growth stays
// linear.
BENCHMARK(BM_SplitText)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

static void BM_LoadStringTable(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/big.svl";
    // Two header lines are followed by range(0) lines, each a number and a quoted text, all ending
    // in CRLF.
    QByteArray bytes = "header\r\nheader\r\n";
    for (int i = 0; i < state.range(0); ++i)
        bytes += QByteArray::number(i % 851) + " \"Some interface text number " + QByteArray::number(i) + "\"\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStringTableQuiet(path, nullptr));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadStringTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
