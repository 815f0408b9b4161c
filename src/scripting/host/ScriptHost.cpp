/*
 * Runs scripts on the user-interface thread through one engine that each run resets. ExecuteScript
 * increments a generation counter, registers the named objects and runs the procedure, then
 * compares the counter, so a run that Stop or a newer run replaced ends quietly with false. A
 * depth counter marks the outermost run. Only that run starts the polling thread, sends
 * runningChanged and closes the undo groups. Runs nested inside it by script-window clicks,
 * handled while the engine polls, do none of these.
 */
#include "ScriptHost.h"
#include "ResStrings.h"
#include "Befehle.h"
#include "Engine.h"
#include "Interp.h"
#include "ScriptClipboard.h"
#include "ScriptForm.h"
#include "ScriptServices.h"

#include "EditControl.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QCursor>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// Asks the engine for a turn of the event loop every kPollInterval ms while a script runs. The
// engine only reads a flag on loop turns and calls, so a script that never loops pays nothing.
struct ScriptHost::Ticker {
    // The thread sleeps on the condition variable for kPollInterval ms at a time. A timeout sets
    // the engine's poll request, and a wake with done set ends the loop. requestPoll is the only
    // engine call made from this thread.
    explicit Ticker(vbs::Engine *engine)
        : thread([this, engine] {
              std::unique_lock<std::mutex> lock(mutex);
              while (!done) {
                  if (cv.wait_for(lock, std::chrono::milliseconds(kPollInterval), [this] { return done; }))
                      break;
                  engine->requestPoll();
              }
          })
    {
    }
    // Setting done under the mutex before notifying means the wake cannot be missed. join then
    // blocks until the loop has ended, so no poll request follows the destructor.
    ~Ticker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        cv.notify_all();
        thread.join();
    }
    // These are declared before thread, so they exist by the time the thread's lambda uses them.
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::thread thread;
};

ScriptHost::ScriptHost(ScriptServices *services, QObject *parent)
    : QObject(parent), m_services(services), m_engine(std::make_unique<vbs::Engine>())
{
    m_form = new ScriptForm(services ? services->ScriptMainWindow() : nullptr);
    // A click in the script window runs the element's procedure in whatever script the window
    // holds, without unloading it. During a run, this nests inside that run.
    m_form->Clicked = [this](const QString &procedure) {
        ExecuteScript(m_form->AssignedScript(), procedure, false);
    };
    m_clipboard = new ScriptClipboard(this);
    vbs::Hooks &h = m_engine->hooks();
    h.poll = [this] { poll(); };
    h.debugOutput = [this](const QString &text) {
        if (DebugOutput)
            DebugOutput(text);
    };
    h.msgBox = [this](const QString &prompt, int buttons, const QString &title) {
        return Prompts::instance().message(m_services ? m_services->ScriptMainWindow() : nullptr, prompt, buttons,
                                           title.isEmpty() ? QStringLiteral("Scrivolant") : title);
    };
    // Cancel gives an empty answer with cancelled set. In both prompts, an empty title becomes the
    // program name.
    h.inputBox = [this](const QString &prompt, const QString &title, const QString &def, bool &cancelled) {
        bool ok = false;
        const QString answer = Prompts::instance().input(m_services ? m_services->ScriptMainWindow() : nullptr,
                                                         prompt, title.isEmpty() ? QStringLiteral("Scrivolant") : title,
                                                         def, &ok);
        cancelled = !ok;
        return ok ? answer : QString();
    };
}

// The ticker goes first, so its thread is joined while the engine it calls still exists. The
// form's parent is the main window, not the host, so it is deleted here.
ScriptHost::~ScriptHost()
{
    m_ticker.reset();
    delete m_form;
}

bool ScriptHost::isRunning() const { return m_engine->isRunning(); }

ScriptForm *ScriptHost::scriptForm() const { return m_form.data(); }

// Each call replaces the command object with a new one and deletes the previous one if it still
// lives. With all false, only "Scrivolant" is registered.
void ScriptHost::addNamedObjects(bool all)
{
    delete m_befehle.data();
    m_befehle = new Befehle(this);
    if (all)
        m_engine->addObject(QStringLiteral("Clipboard"), m_clipboard, false);
    m_engine->addObject(QStringLiteral("Scrivolant"), m_befehle.data(), true);
    if (all)
        m_engine->addObject(QStringLiteral("ScriptWindow"), m_form, true);
}

bool ScriptHost::ExecuteNamed(const QString &name, const QString &script, const QString &procedure,
                              bool closeScriptWindow)
{
    m_nextName = name;
    return ExecuteScript(script, procedure, closeScriptWindow);
}

bool ScriptHost::ExecuteScript(const QString &script, const QString &procedure, bool closeScriptWindow,
                               const QString &)
{
    // Takes the name that ExecuteNamed left and clears it, so the next plain ExecuteScript runs
    // unnamed.
    const QString name = std::exchange(m_nextName, QString());
    if (BeforeRun)
        BeforeRun();
    ++m_generation;
    m_engine->reset();
    if (closeScriptWindow)
        m_form->Unload();
    // Captured after the increment. A nested run or ResetScriptEngine during this run increments
    // m_generation again, and the mismatch below makes this run return false without a message.
    const quint64 run = m_generation;
    // The objects come before the code, so that a script's top-level statements may use them.
    addNamedObjects(true);
    m_form->SetAssignedScript(script);
    // Example: a macro starts at depth 0 and is outermost. A click handled while it polls enters
    // at depth 1, shares the ticker and sends no runningChanged.
    const bool outermost = m_depth++ == 0;
    if (outermost) {
        m_ticker = std::make_unique<Ticker>(m_engine.get());
        m_runningName = name;
        emit runningChanged(true);
    }
    bool ok = m_engine->addCode(script) && m_engine->run(procedure);
    const vbs::ScriptError error = m_engine->error();
    if (--m_depth == 0) {
        m_ticker.reset();
        endUndoGroups();
        m_runningName.clear();
        emit runningChanged(false);
    }
    restorePointer();
    if (frmProgramming *d = m_services ? m_services->ScriptActiveDocument() : nullptr)
        d->txtText->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    // A run ended by Stop or by a newer run says nothing.
    if (!ok && run == m_generation && !error.stopped)
        report(name, error.description, error.number, error.line, error.column);
    return ok && run == m_generation;
}

// The failure is stored and counted before the message blocks, so a caller comparing failureCount
// sees it. The text is the description with its number. It is prefixed by the position when the
// line is known, and by the script's name on its own line when the script is named.
void ScriptHost::report(const QString &name, const QString &description, int number, int line, int column)
{
    m_lastFailure = {description, number, line, column};
    ++m_failures;
    QString text = description + QStringLiteral(" (ID ") + QString::number(number) + QLatin1Char(')');
    if (line > 0)
        text = ResStringFormatOrBuiltIn(981, QString::number(line), QString::number(column)) + text;
    if (!name.isEmpty())
        text = ResStringFormatOrBuiltIn(980, name) + QLatin1Char('\n') + text;
    Prompts::instance().message(m_services ? m_services->ScriptMainWindow() : nullptr, text,
                                MsgStyle::OkOnly | MsgStyle::Exclamation, ResStringOrBuiltIn(898));
}

// Outside a run nothing is grouped. Within one, each document opens one undo action only once, and
// endUndoGroups closes it when the outermost run ends.
void ScriptHost::groupUndo(frmProgramming *doc)
{
    if (!doc || m_depth == 0)
        return;
    for (const QPointer<frmProgramming> &d : std::as_const(m_undoGroups))
        if (d == doc)
            return;
    doc->txtText->beginUndoAction();
    m_undoGroups << doc;
}

void ScriptHost::endUndoGroups()
{
    for (const QPointer<frmProgramming> &d : std::as_const(m_undoGroups))
        if (d)
            d->txtText->endUndoAction();
    m_undoGroups.clear();
}

// Incrementing the generation makes the run in progress, if any, return false without reporting
// its error.
void ScriptHost::ResetScriptEngine()
{
    m_form->Unload();
    ++m_generation;
    m_engine->reset();
}

void ScriptHost::showHourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++m_hourglass;
}

void ScriptHost::restorePointer()
{
    for (; m_hourglass > 0; --m_hourglass)
        QApplication::restoreOverrideCursor();
}

void ScriptHost::poll()
{
    // Nested runs (a click during a loop) poll too, but not without bound.
    if (m_polling > 8)
        return;
    // The guard above lets nine polls nest. Each processEvents call handles events for at most 20
    // ms.
    ++m_polling;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    --m_polling;
}

// Evaluates in a freshly reset engine that holds only the command object. This unloads the script
// window and stops a running script, as ResetScriptEngine does. A failed evaluation writes an
// empty result, and no runningChanged is sent.
void ScriptHost::EvaluateLine(frmProgramming *doc)
{
    if (!doc)
        return;
    EditControl *e = doc->txtText;
    const QString line = e->GetLine(e->GetSel(false).EndLineNo);
    e->ExecuteCmd(229);
    e->ExecuteCmd(155);
    ResetScriptEngine();
    addNamedObjects(false);
    QString result;
    if (m_depth++ == 0)
        m_ticker = std::make_unique<Ticker>(m_engine.get());
    if (!m_engine->evalToString(line, &result))
        result.clear();
    if (--m_depth == 0) {
        m_ticker.reset();
        endUndoGroups();
    }
    restorePointer();
    e->SetSelText(QString::fromLatin1(LineEndingBytes(e->LineEnd())) + result);
    e->ExecuteCmd(157);
    e->ExecuteCmd(184);
}
