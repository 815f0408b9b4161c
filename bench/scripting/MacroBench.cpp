// Macros and the recorder in the real main window (offscreen): replaying a recorded macro of
// 10,000 actions, and what recording costs typing, measured side by side (each round types with
// the recorder off and then on, so a burst of load on a shared machine meets both).
#include "BenchEnvironment.h"
#include "AppFolder.h"
#include "Documents.h"
#include "EditControl.h"
#include "MacroRecorder.h"
#include "MacroScript.h"
#include "RecordedMacros.h"
#include "ScriptHost.h"
#include "ScriptTools.h"
#include "Settings.h"
#include "Startup.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
frmMain *g_w = nullptr;

QString startText()
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1 with some words abc in it\n").arg(i);
    return text;
}

// The kinds of statement a recording holds, in turn, so that none merges with the one before.
MacroScript recordedMacro(int actions)
{
    MacroScript m;
    for (int i = 0; m.Count() < actions; ++i) {
        switch (i % 8) {
        case 0: m.Type(QStringLiteral("typed ")); break;
        case 1: m.Move(QStringLiteral("WordLeft"), false); break;
        case 2: m.Move(QStringLiteral("WordRight"), true); break;
        case 3: m.Command(QStringLiteral("Edit.UpperCase")); break;
        case 4: m.Key(QStringLiteral("Enter")); break;
        case 5: m.Select(i % 2000 + 1, 3, i % 2000 + 1, 7); break;
        case 6: m.Command(QStringLiteral("Search.FindNext"), {QStringLiteral("abc"), QStringLiteral("MatchCase")}); break;
        case 7: m.Move(QStringLiteral("Down"), false); break;
        }
    }
    return m;
}

void BM_ReplayRecordedMacro(benchmark::State &state)
{
    const QString script = recordedMacro(int(state.range(0))).Text();
    frmProgramming *d = g_w->ActiveDocument();
    const QString text = startText();
    for (auto _ : state) {
        state.PauseTiming();
        d->txtText->SetText(text);
        state.ResumeTiming();
        if (!g_w->Scripts().ExecuteScript(script, QStringLiteral("Main"), true))
            state.SkipWithError("the macro failed");
    }
}
BENCHMARK(BM_ReplayRecordedMacro)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void typeKeys(QWidget *target, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString ch(QChar('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, ch);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        if (i % 50 == 49) { // a new line now and then, as people type
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(target, &enter);
        }
    }
    QApplication::processEvents();
}

// Per round: 400 keys with the recorder off, then 400 with it on; the counters are the
// milliseconds per key of each, summed over the rounds.
void BM_TypingRecorderOffThenOn(benchmark::State &state)
{
    frmProgramming *d = g_w->ActiveDocument();
    MacroRecorder &recorder = g_w->findChild<ScriptTools *>()->Recorded()->Recorder();
    const int keys = 400;
    double off = 0, on = 0;
    int rounds = 0;
    for (auto _ : state) {
        d->txtText->SetText(startText());
        d->txtText->setFocus();
        QElapsedTimer t;
        t.start();
        typeKeys(d->txtText, keys);
        off += t.nsecsElapsed() / 1e6 / keys;
        recorder.Start();
        t.restart();
        typeKeys(d->txtText, keys);
        on += t.nsecsElapsed() / 1e6 / keys;
        recorder.Stop();
        ++rounds;
    }
    state.counters["off_ms_per_key"] = off / rounds;
    state.counters["on_ms_per_key"] = on / rounds;
    state.counters["on_over_off"] = on / off;
}
BENCHMARK(BM_TypingRecorderOffThenOn)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    BenchEnvironment::BeforeApplication(dir.path());
    QApplication app(argc, argv);
    BenchEnvironment::AfterApplication(dir.path());
    g_w = Main(QString());
    QApplication::processEvents();
    if (!g_w->ActiveDocument())
        g_w->docs().LoadNewDoc();
    g_w->show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_w->close();
    delete g_w;
    return 0;
}
