// The options dialog in the real main window on the offscreen platform: opening it with the 24
// shipped languages and 100 file types, and applying it with 50 open documents; reading a list
// of external programs of 20,000 and 200,000 entries.
#include "BenchEnvironment.h"
#include "AppFolder.h"
#include "Documents.h"
#include "ExternalPrograms.h"
#include "FileTypes.h"
#include "LanguageScheme.h"
#include "Settings.h"
#include "Startup.h"
#include "frmMain.h"
#include "frmOptions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A single main window shared by every benchmark. main creates it before they run and deletes it
// after, so documents loaded by one benchmark are still open in the next.
frmMain *g_frame = nullptr;
}

static void BM_OpenOptions(benchmark::State &state)
{
    for (auto _ : state) {
        // Only constructing the dialog is timed; rejecting it is paused.
        frmOptions dialog(g_frame);
        benchmark::DoNotOptimize(&dialog);
        state.PauseTiming();
        dialog.reject();
        state.ResumeTiming();
    }
    // The counters are taken once, after the loop. The language count is the menu list's size less
    // one entry.
    state.counters["languages"] = double(LoadLanguageMenu().size() - 1);
    state.counters["file_types"] = double(ReadFileTypes().size());
}
BENCHMARK(BM_OpenOptions)->Unit(benchmark::kMillisecond);

static void BM_ApplyWithDocuments(benchmark::State &state)
{
    // Counts the documents already open, by object name, so that only the missing ones are loaded.
    // For example, with 3 open and range(0) at 50, the loop adds 47 C++ documents.
    int open = 0;
    for (QWidget *w : g_frame->ChildWindows())
        open += w->objectName() == QLatin1String("frmProgramming");
    while (open++ < state.range(0))
        g_frame->docs().LoadNewProgrammingDoc(QStringLiteral("C++"));
    frmOptions dialog(g_frame);
    // The dialog is built once, so only Apply is timed.
    for (auto _ : state)
        dialog.Apply();
    state.counters["documents"] = double(state.range(0));
}
BENCHMARK(BM_ApplyWithDocuments)->Arg(50)->Unit(benchmark::kMillisecond);

// Reading Programs.xml with many entries: the time per entry stays the same as the file grows.
static void BM_ReadPrograms(benchmark::State &state)
{
    // Builds the file in memory with range(0) entries. The 200,000 case shows whether the time per
    // entry holds as the file grows.
    QByteArray xml = "<third-party-programs>\n";
    for (int i = 0; i < state.range(0); ++i)
        xml += "<program><title>Program " + QByteArray::number(i) + "</title><cmdline>run%s</cmdline>"
               "<appliesto>C++</appliesto></program>\n";
    xml += "</third-party-programs>\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Programs.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    f.close();
    for (auto _ : state) {
        const auto programs = ReadPrograms(path);
        benchmark::DoNotOptimize(programs);
    }
    state.counters["entries"] = double(state.range(0));
    state.counters["MB"] = double(xml.size()) / (1 << 20);
    // Reports items per second as entries read.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPrograms)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchEnvironment::BeforeApplication(dir.path());
    QApplication app(argc, argv);
    BenchEnvironment::AfterApplication(dir.path());
    // The 100 file types are written before Main, so the options dialog finds them.
    QList<FileType> types;
    for (int i = 0; i < 100; ++i)
        types.append({QStringLiteral("x%1;y%1").arg(i), QStringLiteral("Type %1").arg(i), QStringLiteral("C++")});
    WriteFileTypes(types);
    g_frame = Main(QString());
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after every benchmark, and includes the documents BM_ApplyWithDocuments loaded, before
    // the frame is closed and deleted.
    for (QWidget *w : g_frame->ChildWindows())
        w->setProperty("Changed", false);
    g_frame->close();
    delete g_frame;
    return 0;
}
