#pragma once
#include <QObject>
#include <QPointer>

class CommandRegistration;
class MacroRecorder;
class QAction;
class QWidget;
class ScriptTools;

// Tools > Record Macro (and its toolbar button), the status-bar section that shows recording
// with a Stop button, and Tools > Play Recorded Macro, once or repeatedly. Stop opens the
// recorded macro in the script editor.
class RecordedMacros : public QObject
{
public:
    RecordedMacros(ScriptTools &tools, CommandRegistration &commands, QWidget *mainWindow);

    MacroRecorder &Recorder() { return *m_recorder; }
    void Start();
    // Ends recording and shows the macro in the script editor.
    void Stop();
    // The last recorded macro's text; "" before the first.
    QString Last() const { return m_last; }
    // Runs the last macro `times` times; 0: again and again while it moves the caret on, until
    // the end of the document. Stops at a failure. Returns how often it ran.
    int Play(int times);

private:
    void registerCommands(CommandRegistration &commands);
    void update();

    ScriptTools &m_tools;
    QWidget *m_main;
    MacroRecorder *m_recorder;
    QString m_last;
    QPointer<QWidget> m_status;
    QPointer<QAction> m_record;
    QPointer<QAction> m_play;
    QPointer<QAction> m_playTimes;
};
