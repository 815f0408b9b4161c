// Find and replace on the editing control with large documents: plain replace all through the
// control, regular expressions through RegexSearch.
#include "ControlSearch.h"
#include "EditControl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
// 50 MB of lines, `matches` of them holding the word "abc".
QString document(qsizetype size, qsizetype matches)
{
    const QString plain = QStringLiteral("lorem ipsum dolor sit amet consectetur adipisci elit\n");
    const QString hit = QStringLiteral("lorem ipsum abc sit amet consectetur adipisci elitx\n");
    QString s;
    s.reserve(size + hit.size());
    const qsizetype lines = size / plain.size();
    const qsizetype every = qMax<qsizetype>(1, lines / qMax<qsizetype>(1, matches));
    for (qsizetype i = 0; s.size() < size; ++i)
        s += i % every == 0 ? hit : plain;
    return s;
}

void replaceAll(benchmark::State &state, bool regex)
{
    const QString text = document(50 * 1000 * 1000, 1000000);
    EditControl c;
    for (auto _ : state) {
        state.PauseTiming();
        c.SetText(text);
        c.FindText = regex ? QStringLiteral("\\ba(b)c\\b") : QStringLiteral("abc");
        c.ReplText = regex ? QStringLiteral("xy\\1yx") : QStringLiteral("xybyx");
        c.SearchRegExp = regex;
        state.ResumeTiming();
        RunSearchCommand(&c, 171, nullptr, true);
    }
    // One undo step takes it all back.
    c.Undo();
    if (c.Text() != text)
        state.SkipWithError("undo did not restore the text");
}

void BM_ReplaceAllPlain50MB(benchmark::State &state) { replaceAll(state, false); }
void BM_ReplaceAllRegex50MB(benchmark::State &state) { replaceAll(state, true); }

// A regular expression that matches nowhere: every line of 50 MB is searched once.
void BM_RegexFindNothing50MB(benchmark::State &state)
{
    EditControl c;
    c.SetText(document(50 * 1000 * 1000, 0));
    c.FindText = QStringLiteral("q[0-9]+z");
    c.SearchRegExp = true;
    for (auto _ : state)
        RunSearchCommand(&c, 176, nullptr, true);
}
} // namespace

BENCHMARK(BM_ReplaceAllPlain50MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReplaceAllRegex50MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RegexFindNothing50MB)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
