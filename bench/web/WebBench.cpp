// Browser windows through the real main window on the offscreen platform: the first window (the
// engine starts) and every further one until the page has loaded, and the preview of a 5 MB HTML
// document. The waits keep the event loop running as the program's own loop does.
#include "BenchEnvironment.h"
#include "AppFolder.h"
#include "BrowserControl.h"
#include "Documents.h"
#include "EditControl.h"
#include "Forms.h"
#include "Services.h"
#include "Settings.h"
#include "Startup.h"
#include "WaitUntil.h"
#include "WebEngineLoader.h"
#include "frmBrowser.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QTemporaryDir *g_dir = nullptr;
frmMain *g_main = nullptr;

bool shown(frmBrowser *b, const QUrl &url)
{
    return b && b->Control()
           && WaitUntil([&] { return !b->Control()->Busy() && b->Control()->LocationURL() == url; }, 30000);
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

// UpdatePreview of a document of 5 MB, each time with a new heading as after an edit; the second
// and later previews reuse the bound window. "Shown" ends when the window shows the new page (the
// engine paints the top while it goes on parsing); "Loaded" ends when the engine reports the
// whole page loaded.
namespace {
frmProgramming *bigDocument()
{
    static frmProgramming *doc = nullptr;
    if (doc)
        return doc;
    QDir().mkpath(g_dir->path() + "/site");
    const QString path = g_dir->path() + "/site/big.html";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("<html><head><title>Big</title></head><body>\n");
    f.close();
    doc = g_main->docs().OpenNewFile(path);
    return doc;
}

bool blank(const QImage &image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

void setBigText(frmProgramming *doc, int round)
{
    QString body = QStringLiteral("<html><head><title>Big</title></head><body><h1>Round %1</h1>\n").arg(round);
    const QString row = "<p>Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit, sed do eiusmod.</p>\n";
    while (body.size() < 5 * 1024 * 1024)
        body += row;
    body += "</body></html>\n";
    doc->txtText->SetText(body);
}

void preview(benchmark::State &state, bool wholePage)
{
    frmProgramming *doc = bigDocument();
    const QUrl url = QUrl::fromLocalFile(g_dir->path() + "/site/_sv_temp.htm");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setBigText(doc, ++round);
        g_main->ActivateChild(doc);
        auto *b = qobject_cast<frmBrowser *>(FormByHwnd(doc->BoundBrowserhWnd));
        const int before = b ? b->LoadsFinished() : 0;
        // What the window shows now: the last preview, or nothing yet.
        QImage old = b ? b->Control()->Widget()->grab().toImage() : QImage();
        state.ResumeTiming();

        doc->UpdatePreview(doc->BoundBrowserhWnd);
        b = qobject_cast<frmBrowser *>(FormByHwnd(doc->BoundBrowserhWnd));
        bool ok = b && b->Control();
        if (ok && wholePage) {
            ok = WaitUntil([&] { return b->LoadsFinished() > before; }, 30000) && b->Control()->LocationURL() == url;
        } else if (ok) {
            // The pages differ only in their heading ("Round n"): the first picture that is not
            // the old one is the new page painted; a new window is painted once it is not blank.
            // Looked at every 10 ms.
            QElapsedTimer sinceLook;
            ok = WaitUntil([&] {
                if (sinceLook.isValid() && sinceLook.elapsed() < 10)
                    return false;
                sinceLook.start();
                const QImage now = b->Control()->Widget()->grab().toImage();
                if (old.isNull())
                    return !blank(now);
                return now.size() == old.size() && now != old;
            }, 30000);
        }
        if (!ok) {
            state.SkipWithError("the preview did not show");
            break;
        }

        // The next round starts from a settled window, as after a pause to edit: the page has
        // loaded and the engine has finished laying it out (it answers a script again).
        state.PauseTiming();
        if (b) {
            WaitUntil([&] { return b->LoadsFinished() > before; }, 30000);
            bool answered = false;
            b->Control()->RunJavaScript(QStringLiteral("1"), [&](const QString &) { answered = true; });
            WaitUntil([&] { return answered; }, 30000);
        }
        state.ResumeTiming();
    }
}
}

static void BM_Preview5MBShown(benchmark::State &state) { preview(state, false); }
BENCHMARK(BM_Preview5MBShown)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_Preview5MBLoaded(benchmark::State &state) { preview(state, true); }
BENCHMARK(BM_Preview5MBLoaded)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    BenchEnvironment::BeforeApplication(dir.path());
    qunsetenv("DISPLAY");
    QApplication app(argc, argv);
    BenchEnvironment::AfterApplication(dir.path());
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
