#pragma once
#include "UrlDownload.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Befehle;
class ScriptClipboard;
class ScriptForm;
class ScriptServices;
class frmProgramming;
namespace vbs { class Engine; }

// A failure the "Skriptfehler" message reported: the engine's text and number, and where in the
// script it happened (line and column from 1; 0 when not known).
struct ScriptFailure {
    QString description;
    int number = 0;
    int line = 0;
    int column = 0;
};

// Runs macros in the editor: one engine for the program, reset before every run, with the
// named objects "Clipboard", "Scrivolant" (a new command object) and "ScriptWindow". Runs happen
// on the user-interface thread; while a script loops, window events are processed a few times a
// second so that Stop and closing the program work.
class ScriptHost : public QObject
{
    Q_OBJECT
public:
    explicit ScriptHost(ScriptServices *services, QObject *parent = nullptr);
    ~ScriptHost() override;

    // Runs `procedure` of `script`; a failure shows the "Skriptfehler" message. True when the run
    // ended without failure (also false when Stop or a newer run ended it).
    bool ExecuteScript(const QString &script, const QString &procedure, bool closeScriptWindow,
                       const QString &language = QStringLiteral("VBScript"));
    // ExecuteScript for a script with a name (a stored macro, the script editor's file): the
    // status bar and error messages name it.
    bool ExecuteNamed(const QString &name, const QString &script, const QString &procedure, bool closeScriptWindow);
    // The name of the outermost run while one runs ("" for an unnamed script).
    QString runningName() const { return m_runningName; }
    // A document a run changes: all its changes of the run become one undo step.
    void groupUndo(frmProgramming *doc);
    // Closes the script window and discards the engine's code and objects; a running script
    // stops at its next step.
    void ResetScriptEngine();
    // Evaluates the caret line of the document as an expression and writes the result on a new
    // line below it (an empty line when it cannot be evaluated).
    void EvaluateLine(frmProgramming *doc);

    ScriptForm *scriptForm() const;
    ScriptServices *services() const { return m_services; }
    vbs::Engine &engine() { return *m_engine; }
    // Counts resets: a command object created for an older run no longer acts.
    quint64 generation() const { return m_generation; }
    bool isRunning() const;
    // The last failure reported, and how many were reported so far.
    const ScriptFailure &lastFailure() const { return m_lastFailure; }
    quint64 failureCount() const { return m_failures; }
    // Hourglass pointer for the rest of the run.
    void showHourglass();
    // Called when a run starts (the script library closes).
    std::function<void()> BeforeRun;
    // Where scripts' Debug.Write and Debug.WriteLine go (the script editor's output list; the
    // text of WriteLine ends in "\n"); nowhere while unset.
    std::function<void(const QString &text)> DebugOutput;
    // GetWebFileContents stops after this long without data, and at this size.
    int webTimeoutMs = UrlDownload::kIdleTimeout;
    qint64 webLimitBytes = UrlDownload::kLimit;
    // How often a looping script lets window events run (milliseconds).
    static constexpr int kPollInterval = 40;

signals:
    // The outermost run started (true) or ended (false).
    void runningChanged(bool running);

private:
    void addNamedObjects(bool all);
    void restorePointer();
    void startTicker();
    void stopTicker();
    void poll();
    void report(const QString &name, const QString &description, int number, int line, int column);
    void endUndoGroups();

    ScriptServices *m_services;
    std::unique_ptr<vbs::Engine> m_engine;
    QPointer<ScriptForm> m_form;
    ScriptClipboard *m_clipboard = nullptr;
    QPointer<Befehle> m_befehle;
    quint64 m_generation = 0;
    ScriptFailure m_lastFailure;
    quint64 m_failures = 0;
    int m_hourglass = 0;
    int m_depth = 0;
    int m_polling = 0;
    QString m_runningName;
    QString m_nextName;
    QList<QPointer<frmProgramming>> m_undoGroups;
    struct Ticker;
    std::unique_ptr<Ticker> m_ticker;
};
