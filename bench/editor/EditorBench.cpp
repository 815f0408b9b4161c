// In-process benchmarks of the editing control's heavy paths.
#include "EditControl.h"
#include "LanguageScheme.h"
#include "SchemeLexer.h"
#include "XmlElement.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A C++-like text of about `bytes` bytes.
QByteArray cppText(qint64 bytes)
{
    // The block is appended whole until out reaches bytes. There is no truncation, so the result
    // can exceed bytes by up to one block less a byte.
    const QByteArray block =
        "// A comment line with some words in it\n"
        "static int compute(const std::vector<int> &values, int factor) {\n"
        "    int total = 0; /* running sum */\n"
        "    for (size_t i = 0; i < values.size(); ++i) total += values[i] * factor + 0x1F;\n"
        "    return total > 100 ? total : -1; // \"not enough\"\n"
        "}\n";
    QByteArray out;
    out.reserve(bytes + block.size());
    while (out.size() < bytes) out += block;
    return out;
}

// A static flag registers the two language files only once per process, so later calls only look
// up the C++ scheme.
SchemePtr cppScheme()
{
    static bool done = false;
    if (!done) {
        RegisterLanguageFile(QStringLiteral(SCRIVOLANT_SOURCE_DIR "/data/Proglanguages/C++.xml"));
        RegisterLanguageFile(QStringLiteral(SCRIVOLANT_SOURCE_DIR "/data/Proglanguages/HTML.xml"));
        done = true;
    }
    return EditControlGlobals::SchemeByName("C++");
}

void BM_LexerThroughput(benchmark::State &state)
{
    // range(0) is in megabytes, so 50 becomes 50 << 20 = 52,428,800 bytes.
    const QByteArray text = cppText(state.range(0) << 20);
    const SchemeLexer lexer(*cppScheme());
    // One style byte per text byte, allocated outside the loop so that allocation is not timed.
    std::vector<unsigned char> styles(size_t(text.size()));
    for (auto _ : state) {
        int lines = 0;
        // The callback counts its calls, and DoNotOptimize keeps that count from being optimised
        // away.
        lexer.lex(text.constData(), text.size(), 0, styles.data(), [&](qsizetype, int) { ++lines; });
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LexerThroughput)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_LexerHtml(benchmark::State &state)
{
    // Called only so that the HTML language file gets registered.
    cppScheme();
    QByteArray text;
    while (text.size() < (20 << 20))
        text += "<p class=\"note\">Some text &amp; more <a href=\"x.html\">link</a></p><!-- c -->\n";
    const SchemeLexer lexer(*EditControlGlobals::SchemeByName("HTML"));
    std::vector<unsigned char> styles(size_t(text.size()));
    for (auto _ : state) lexer.lex(text.constData(), text.size(), 0, styles.data());
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LexerHtml)->Unit(benchmark::kMillisecond);

QString writeTemp(const QByteArray &bytes)
{
    // The static folder lasts for the whole process. Files are named by size and written only if
    // they do not exist yet, so BM_StyleWholeDocument and BM_FindAndReplaceAll reuse the 50 MB
    // file from BM_OpenFile's Arg(50).
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString("f%1.cpp").arg(bytes.size()));
    QFile f(path);
    if (!QFile::exists(path) && f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// Loading: encoding check, bytes into the control, line index. Then styling the first screen.
void BM_OpenFile(benchmark::State &state)
{
    const QString path = writeTemp(cppText(state.range(0) << 20));
    cppScheme();
    for (auto _ : state) {
        // A new control each iteration makes every open start from nothing, and its construction
        // is timed with the open.
        EditControl c;
        c.resize(800, 600);
        c.SetLanguage("C++");
        if (!c.OpenFile(path)) state.SkipWithError("open failed");
        c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, c.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 60L));
    }
    // Counts the nominal range(0) << 20 bytes, not cppText's slightly longer result.
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_OpenFile)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// Styling the whole document through the control (what scrolling to the end costs).
void BM_StyleWholeDocument(benchmark::State &state)
{
    const QString path = writeTemp(cppText(50 << 20));
    cppScheme();
    EditControl c;
    // The file is opened once. Each iteration sets the language again and styles up to -1, which
    // means the end of the document.
    c.OpenFile(path);
    for (auto _ : state) {
        c.SetLanguage("C++");
        c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    }
    state.SetBytesProcessed(state.iterations() * (50 << 20));
}
BENCHMARK(BM_StyleWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindAndReplaceAll(benchmark::State &state)
{
    const QString path = writeTemp(cppText(50 << 20));
    EditControl c;
    c.OpenFile(path);
    const bool regex = state.range(0) == 1;
    for (auto _ : state) {
        c.FindText = regex ? "tot(al)" : "total";
        c.ReplText = regex ? "sum\\1" : "summe";
        c.SearchRegExp = regex;
        // The counter is overwritten each iteration with ReplaceAll's result. The paused Undo
        // restores the text, so each iteration replaces the same matches.
        const int n = c.ReplaceAll(false);
        state.counters["replacements"] = n;
        state.PauseTiming();
        c.Undo();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (50 << 20));
}
BENCHMARK(BM_FindAndReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FindNextFromTop(benchmark::State &state)
{
    QByteArray text = cppText(50 << 20);
    // The needle is appended after 50 MB of text, so a search from position 0 has to cross all of
    // it.
    text += "needle\n";
    const QString path = writeTemp(text);
    EditControl c;
    c.OpenFile(path);
    c.FindText = "needle";
    for (auto _ : state) {
        // The selection is reset to the top each iteration, so every search starts from the same
        // place.
        c.SetSel({0, 0, 0, 0}, false);
        c.ExecuteCmd(176);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_FindNextFromTop)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke at the end of a 100 MB file: the edit plus re-styling what it touched.
void BM_TypeAtEndOfBigFile(benchmark::State &state)
{
    const QString path = writeTemp(cppText(100 << 20));
    cppScheme();
    EditControl c;
    c.resize(800, 600);
    c.SetLanguage("C++");
    c.OpenFile(path);
    c.ExecuteCmd(191);
    const long len = c.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Styles from 100,000 positions before the end, so only the new edit remains unstyled when the
    // loop starts.
    c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, len - 100000, -1L); // the view at the end is styled
    for (auto _ : state) {
        c.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "x");
        const long end = c.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // Styles only from the first unstyled position to the new end.
        c.SendScintilla(QsciScintillaBase::SCI_COLOURISE, c.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), end);
    }
}
// Reported in microseconds over 200 iterations, each adding one more "x".
BENCHMARK(BM_TypeAtEndOfBigFile)->Unit(benchmark::kMicrosecond)->Iterations(200);
}

int main(int argc, char **argv)
{
    // Set before QApplication so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
