// Large-input timings of the text functions: each must stay linear.
#include "HtmlToText.h"
#include "KeyCoding.h"
#include "LineCommands.h"
#include "TextManipulation.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// Counts QString units, not bytes: 10,485,760 characters, which take twice that in memory as
// UTF-16.
constexpr qsizetype kTenMB = 10 * 1024 * 1024;

// Appends whole copies of chunk until size is reached, so the result can exceed size by up to
// chunk.size() - 1 characters; the reserve covers that overshoot so the loop does not reallocate.
QString repeatTo(const QString &chunk, qsizetype size)
{
    QString s;
    s.reserve(size + chunk.size());
    while (s.size() < size)
        s += chunk;
    return s;
}

// A help-page-like document: paragraphs, lists, links, entities, a quote and a pre block.
const QString &htmlPage()
{
    // Built once on first use and then shared, so the 10 MB page is never generated inside a timed
    // loop.
    static const QString page = [] {
        const QString chunk = QStringLiteral(
            "<h2>Topic</h2>\r\n<p>Some  text with &auml;, &amp; and a <a href=\"http://x.org/p\">"
            "link</a> in it,\r\n   spread over lines.</p>\r\n<ul><li>one<li>two</ul>"
            "<blockquote>quoted<br>line</blockquote><img src=\"a.gif\" alt=\"A\">"
            "<pre>  code &lt; 1\r\n</pre><div>AT&T; &#228;</div>\r\n");
        return QStringLiteral("<html><head><title>T</title></head><body>")
            + repeatTo(chunk, kTenMB) + QStringLiteral("</body></html>");
    }();
    return page;
}

// Prose with a three-letter word every so often.
QString prose(qsizetype size, qsizetype matches)
{
    const QString word = QStringLiteral("foo");
    // Each match gets one piece of filler plus the word: for 10 MB and 200,000 matches, 10,485,760
    // / 200,000 = 52 and gap is 49, giving 10,400,000 characters, a little under size because the
    // division drops the remainder.
    const qsizetype gap = size / matches - word.size();
    // left trims repeatTo's overshoot so every piece of filler has exactly gap characters.
    const QString filler = repeatTo(QStringLiteral("lorem ipsum dolor sit amet "), gap).left(gap);
    QString s;
    s.reserve(size);
    for (qsizetype i = 0; i < matches; ++i) {
        s += filler;
        s += word;
    }
    return s;
}

void BM_HtmlToText10MB(benchmark::State &state)
{
    const QString &page = htmlPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(HtmlToText(page, QStringLiteral("[%imgalt]")));
    // Two bytes per UTF-16 unit, so the rate is in bytes of the in-memory string.
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_HtmlToText10MB)->Unit(benchmark::kMillisecond);

void BM_FastReplace50MB1MMatches(benchmark::State &state)
{
    // Same 52-character pieces as the 10 MB prose; each of the 1,000,000 replacements adds two
    // characters, so the result grows from 52,000,000 to 54,000,000.
    const QString text = prose(50 * 1024 * 1024, 1000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextManipulation::FastReplace(text, "foo", "fooba"));
}
BENCHMARK(BM_FastReplace50MB1MMatches)->Unit(benchmark::kMillisecond);

void BM_FastReplace10MBIgnoreCase(benchmark::State &state)
{
    const QString text = prose(kTenMB, 200000);
    // The pattern differs in case from every foo in the text, so any match comes only from a
    // comparison that ignores case.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TextManipulation::FastReplace(text, "FOO", "bar", 1, 2147483647, true));
}
BENCHMARK(BM_FastReplace10MBIgnoreCase)->Unit(benchmark::kMillisecond);

void BM_CountOccurrences10MB(benchmark::State &state)
{
    const QString text = prose(kTenMB, 200000);
    const int mode = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextManipulation::CountOccurrences(text, u"foo", mode));
}
BENCHMARK(BM_CountOccurrences10MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CountOccurrencesOverlapping10MB(benchmark::State &state)
{
    // A run of one character is where overlapping counts (10,485,759 for aa) and non-overlapping
    // ones (5,242,880) differ most.
    const QString text(kTenMB, u'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(TextManipulation::CountOccurrences(text, u"aa", 1));
}
BENCHMARK(BM_CountOccurrencesOverlapping10MB)->Unit(benchmark::kMillisecond);

void BM_CountWords10MB(benchmark::State &state)
{
    const QString text = prose(kTenMB, 200000);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextManipulation::CountWords(text));
}
BENCHMARK(BM_CountWords10MB)->Unit(benchmark::kMillisecond);

void BM_SortLines1M(benchmark::State &state)
{
    QStringList lines;
    auto *rng = QRandomGenerator::global();
    // Random numbers below 10,000,000 leave the lines unordered and allow duplicates; the text is
    // built once, and each iteration sorts the same const text.
    for (int i = 0; i < 1000000; ++i)
        lines << QStringLiteral("Line %1 of the list").arg(rng->bounded(10000000));
    const QString text = lines.join(u'\n');
    for (auto _ : state)
        benchmark::DoNotOptimize(TextManipulation::SortLines(text));
}
BENCHMARK(BM_SortLines1M)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EncodeText10MB(benchmark::State &state)
{
    const QString text = prose(kTenMB, 200000);
    for (auto _ : state)
        benchmark::DoNotOptimize(KeyCoding::EncodeText(text, QStringLiteral("secret")));
}
BENCHMARK(BM_EncodeText10MB)->Unit(benchmark::kMillisecond);

void BM_DistinctPieces10MB(benchmark::State &state)
{
    const QString text = prose(kTenMB, 200000);
    // The prose repeats a few words, so almost every space-separated piece is a duplicate.
    for (auto _ : state)
        benchmark::DoNotOptimize(TextManipulation::DistinctPieces(text, QStringLiteral(" ")));
}
BENCHMARK(BM_DistinctPieces10MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
