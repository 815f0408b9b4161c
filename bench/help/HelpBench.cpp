// The help search over the shipped manual plus 1,000 generated pages of 20 KB, and the start-up
// step that fills the help tree, the tips and the web services.
#include "HelpSearch.h"
#include "HelpSheets.h"
#include "InbuiltHelp.h"
#include "StartPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *g_home = nullptr;

// The manual of the source tree plus 1,000 pages of about 20 KB of HTML.
QString searchFolder()
{
    static const QString folder = [] {
        const QString f = g_home->path() + QStringLiteral("/Help/English/");
        QDir().mkpath(f);
        const QDir manual(QStringLiteral(SCRIVOLANT_SOURCE_DATA "/Help/English"));
        for (const QString &name : manual.entryList(QDir::Files))
            QFile::copy(manual.filePath(name), f + name);
        const QByteArray chunk = "<h2>Section</h2>\r\n<p>Some text about editing, with &amp; entities, "
                                 "<a href=\"other.html\">a link</a> and a bookmark now and then.</p>\r\n"
                                 "<ul><li>first item</li><li>second item</li></ul>\r\n";
        for (int i = 0; i < 1000; ++i) {
            QByteArray page = "<html><head><title>Generated</title></head><body>\r\n";
            while (page.size() < 20 * 1024)
                page += chunk;
            page += "</body></html>\r\n";
            QFile out(f + QStringLiteral("generated-%1.html").arg(i, 4, 10, QLatin1Char('0')));
            if (out.open(QIODevice::WriteOnly))
                out.write(page);
        }
        return f;
    }();
    return folder;
}

void BM_HelpSearchManualPlus1000Pages(benchmark::State &state)
{
    const QString folder = searchFolder();
    const bool matchCase = state.range(0) != 0;
    int reports = 0;
    for (auto _ : state) {
        auto page = HelpSearch::SearchHelp(folder, QStringLiteral("bookmark"), matchCase, false,
                                           [&reports](int, int) {
                                               ++reports;
                                               return true;
                                           });
        benchmark::DoNotOptimize(page);
    }
    state.counters["files"] = double(QDir(folder).entryList(QDir::Files).size());
}
BENCHMARK(BM_HelpSearchManualPlus1000Pages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the main window's start-up adds: the sheets built and filled from user.xml, Help.xml and
// Tips.txt of the shipped data.
void BM_StartUpHelpTreeTipsAndServices(benchmark::State &state)
{
    for (auto _ : state) {
        InbuiltHelp help;
        help.StartUp();
    }
}
BENCHMARK(BM_StartUpHelpTreeTipsAndServices)->Unit(benchmark::kMillisecond);

// Only the filling, into sheets that exist: Help.xml into the tree, Tips.txt into the start page.
void BM_FillHelpTreeAndTips(benchmark::State &state)
{
    HelpTreeSheet tree;
    StartPage start;
    const QString folder = QStringLiteral(SCRIVOLANT_SOURCE_DATA "/Help/English/");
    for (auto _ : state) {
        tree.Fill(ReadHelpContents(folder + QStringLiteral("Help.xml")));
        start.SetTips(StartPageData::LoadTips(folder + QStringLiteral("Tips.txt")));
    }
}
BENCHMARK(BM_FillHelpTreeAndTips)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_home = &home;
    qputenv("SCRIVOLANT_APPDIR", SCRIVOLANT_SOURCE_DATA);
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
