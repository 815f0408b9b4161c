/*
 * Implements the host-facing Engine. Every entry point that runs script goes through guarded,
 * which clears the stop flags when no run is in progress, counts nested runs, turns thrown errors
 * into a ScriptError and stores it for error(). The three atomic flags are created once and handed
 * to each Interp that reset makes, so interrupt and requestPoll reach the current interpreter
 * without touching m_interp. A reset during a run parks the old interpreter in m_retired until the
 * outermost run ends.
 */
#include "Engine.h"
#include "Interp.h"
#include "Objects.h"
#include "QtBridge.h"

#include <new>

namespace vbs {

Engine::Engine()
    : m_hooks(new Hooks), m_stop(std::make_shared<std::atomic<bool>>(false)),
      m_poll(std::make_shared<std::atomic<bool>>(false)), m_hard(std::make_shared<std::atomic<bool>>(false))
{
    reset();
}

Engine::~Engine()
{
    // Retired interpreters are released before the current one.
    m_retired.clear();
    m_interp.reset();
}

Hooks &Engine::hooks() { return *m_hooks; }
Interp &Engine::interp() { return *m_interp; }

void Engine::reset()
{
    if (m_interp && m_running) {
        // the paused run unwinds when control comes back to it; its state lives until then
        m_interp->aborted = true;
        m_retired.push_back(m_interp);
    }
    m_interp = std::make_shared<Interp>();
    m_interp->hooks = m_hooks.get();
    m_interp->stopFlag = m_stop;
    m_interp->pollFlag = m_poll;
    m_interp->hardStop = m_hard;
}

void Engine::interrupt()
{
    m_hard->store(true);
    m_stop->store(true);
}

void Engine::requestPoll()
{
    m_poll->store(true);
    m_stop->store(true);
}

void Engine::raiseError(int number, const QString &description) { QtObject::setPending(number, description); }

template <typename F> bool Engine::guarded(F &&f)
{
    // Holds its own reference so that a reset inside f, which replaces m_interp, does not destroy
    // the interpreter f is running on.
    std::shared_ptr<Interp> keep = m_interp;
    // Flags are cleared only for the outermost run; clearing them on a nested call from a host
    // method would drop an interrupt meant for the outer run.
    if (m_running == 0) {
        m_hard->store(false);
        m_poll->store(false);
        m_stop->store(false);
    }
    ++m_running;
    bool ok = true;
    ScriptError err;
    try {
        f(*keep);
    } catch (const VbsError &e) {
        ok = false;
        err.number = e.number;
        err.description = e.description;
        err.source = e.source;
        err.line = e.line;
        err.column = e.column;
        err.compile = e.compile;
        err.stopped = e.abort;
    } catch (const std::bad_alloc &) {
        ok = false;
        err.number = E_OutOfMemory;
        err.description = errorText(E_OutOfMemory);
        err.source = QStringLiteral("Microsoft VBScript runtime error");
    }
    --m_running;
    // With no run left to return into them, retired interpreters can go.
    if (m_running == 0) m_retired.clear();
    // Each call replaces error(): a default ScriptError, number 0, on success.
    m_error = err;
    return ok;
}

bool Engine::addCode(const QString &code)
{
    return guarded([&](Interp &in) { in.addCode(code); });
}

void Engine::addObject(const QString &name, QObject *object, bool membersGlobal)
{
    m_interp->addObject(name, QtObject::wrap(object), membersGlobal);
}

void Engine::addObject(const QString &name, Object *object, bool membersGlobal)
{
    m_interp->addObject(name, object, membersGlobal);
}

bool Engine::run(const QString &procedure, const QVariantList &args, QVariant *result)
{
    return guarded([&](Interp &in) {
        std::vector<Value> vals;
        for (const QVariant &a : args) vals.push_back(fromVariant(a));
        Value r = in.runProc(procedure, vals.data(), int(vals.size()));
        if (result) *result = toVariant(r);
    });
}

bool Engine::eval(const QString &expression, QVariant *result)
{
    return guarded([&](Interp &in) {
        Value r = in.eval(expression);
        if (result) *result = toVariant(r);
    });
}

bool Engine::evalToString(const QString &expression, QString *result)
{
    return guarded([&](Interp &in) {
        Value r = in.eval(expression);
        QString s = r.isNull() ? QStringLiteral("Null") : toStr(r);
        if (result) *result = s;
    });
}

bool Engine::hasProcedure(const QString &name) const { return m_interp->hasProc(name); }

} // namespace vbs
