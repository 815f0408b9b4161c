#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vbs {

class Interp;
class Object;
struct Hooks;
struct Value;

// A failure of a script: the language's error number and text, and where it happened.
struct ScriptError {
    int number = 0;
    QString description;
    QString source;
    int line = 0;
    int column = 0;
    bool compile = false;
    bool stopped = false; // the host interrupted or reset the script
    // The number as an automation error code: 0x800A0000 + number for the language's errors.
    qint32 hresult() const { return number > 0 && number <= 0xFFFF ? qint32(0x800A0000u | unsigned(number)) : number; }
};

// The script engine the host drives: load code, hand over named objects, run procedures and
// evaluate expressions. Every failure is reported through error() with the language's number.
// Scripts run on the calling thread; interrupt() may be called from any thread.
class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Discards all code, variables and named objects. Safe while a script runs (for example from
    // an event processed inside a host call): the running script then stops at its next step.
    void reset();
    // Compiles the code and runs its top-level statements.
    bool addCode(const QString &code);
    // A QObject whose Q_PROPERTYs and Q_INVOKABLE methods the script sees under `name`; with
    // membersGlobal they are usable without the name as well. The engine does not own it.
    void addObject(const QString &name, QObject *object, bool membersGlobal = false);
    // A native object (takes a reference).
    void addObject(const QString &name, Object *object, bool membersGlobal = false);
    // Runs a procedure of the loaded code.
    bool run(const QString &procedure, const QVariantList &args = {}, QVariant *result = nullptr);
    // Evaluates an expression; false and error() on failure.
    bool eval(const QString &expression, QVariant *result);
    bool evalToString(const QString &expression, QString *result);
    bool hasProcedure(const QString &name) const;

    const ScriptError &error() const { return m_error; }
    // Stops the running script at its next loop turn, call or host call.
    void interrupt();
    // Asks the running script to call hooks().poll at its next loop turn or call; any thread.
    // Costs nothing while not asked.
    void requestPoll();
    bool isRunning() const { return m_running > 0; }

    // Dialog hooks (MsgBox, InputBox) and extra CreateObject classes.
    Hooks &hooks();
    Interp &interp();

    // For host methods: makes the current call fail with this error once the method returns.
    static void raiseError(int number, const QString &description = QString());

private:
    template <typename F> bool guarded(F &&f);
    std::shared_ptr<Interp> m_interp;
    std::vector<std::shared_ptr<Interp>> m_retired;
    std::unique_ptr<Hooks> m_hooks;
    ScriptError m_error;
    int m_running = 0;
    // Shared by every interpreter of this engine, so other threads never touch m_interp.
    std::shared_ptr<std::atomic<bool>> m_stop, m_poll, m_hard;
};

// Converts between the engine's values and Qt's.
QVariant toVariant(const Value &v);
Value fromVariant(const QVariant &v);

} // namespace vbs
