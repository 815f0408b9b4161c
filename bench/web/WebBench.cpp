// Browser windows through the real main window on the offscreen platform: the first window (the
// engine starts), every further one, and the preview of a 5 MB HTML document, each until the
// page has loaded.
#include "AppFolder.h"
#include "BrowserControl.h"
#include "Documents.h"
#include "EditControl.h"
#include "Forms.h"
#include "Services.h"
#include "Settings.h"
#include "Startup.h"
#include "WebEngineLoader.h"
#include "frmBrowser.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {
QTemporaryDir *g_dir = nullptr;
frmMain *g_main = nullptr;

bool shown(frmBrowser *b, const QUrl &url)
{
    return b && b->Control()
           && QTest::qWaitFor([&] { return !b->Control()->Busy() && b->Control()->LocationURL() == url; }, 30000);
}

QUrl smallPage()
{
    const QString path = g_dir->path() + "/small.html";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("<html><head><title>Small</title></head><body><h1>Hello</h1></body></html>");
    return QUrl::fromLocalFile(path);
}
}

static void BM_FirstBrowserWindow(benchmark::State &state)
{
    const QUrl url = smallPage();
    for (auto _ : state) {
        if (WebEngineLoader::Loaded()) {
            state.SkipWithError("the engine was already loaded");
            break;
        }
        auto *b = qobject_cast<frmBrowser *>(Services::web->NewBrowserWindow(url.toString()));
        if (!shown(b, url))
            state.SkipWithError("the page did not load");
    }
}
BENCHMARK(BM_FirstBrowserWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_NextBrowserWindow(benchmark::State &state)
{
    const QUrl url = smallPage();
    for (auto _ : state) {
        auto *b = qobject_cast<frmBrowser *>(Services::web->NewBrowserWindow(url.toString()));
        if (!shown(b, url))
            state.SkipWithError("the page did not load");
    }
}
BENCHMARK(BM_NextBrowserWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// UpdatePreview of a document of 5 MB until the bound browser window has loaded it; the second
// and later previews reuse the window.
static void BM_Preview5MB(benchmark::State &state)
{
    QDir().mkpath(g_dir->path() + "/site");
    const QString path = g_dir->path() + "/site/big.html";
    QByteArray body = "<html><head><title>Big</title></head><body>\n";
    const QByteArray row = "<p>Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit, sed do eiusmod.</p>\n";
    while (body.size() < 5 * 1024 * 1024)
        body += row;
    body += "</body></html>\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body);
    f.close();
    frmProgramming *doc = g_main->docs().OpenNewFile(path);
    const QUrl preview = QUrl::fromLocalFile(g_dir->path() + "/site/_sv_temp.htm");
    int loads = 0;
    for (auto _ : state) {
        g_main->ActivateChild(doc);
        doc->UpdatePreview(doc->BoundBrowserhWnd);
        auto *b = qobject_cast<frmBrowser *>(FormByHwnd(doc->BoundBrowserhWnd));
        const int before = loads;
        if (!b || !QTest::qWaitFor([&] { return b->LoadsFinished() > before; }, 30000)
            || b->Control()->LocationURL() != preview)
            state.SkipWithError("the preview did not load");
        loads = b ? b->LoadsFinished() : 0;
    }
}
BENCHMARK(BM_Preview5MB)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    SeedFolder(QStringLiteral(SCRIVOLANT_SOURCE_DATA), dir.path() + "/app");
    qputenv("SCRIVOLANT_APPDIR", (dir.path() + "/app").toUtf8());
    InitAppFolder(QString(), QString());
    SetExecutableNameForSettings(QStringLiteral("scrivolant"));
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("LoadNewDocument"), QStringLiteral("0"));
    // Not the first start: the welcome page would open the first browser window itself.
    SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("1"));
    g_main = Main(QString());
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_main->close();
    delete g_main;
    return 0;
}
