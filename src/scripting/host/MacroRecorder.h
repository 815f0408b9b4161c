#pragma once
#include "MacroScript.h"
#include "Services.h"

#include <QObject>
#include <QPointer>

class EditControl;
class ScriptServices;

// Records what the user does into a MacroScript: typed text, caret moves and editing keys of
// the active document (the editing control's macro notifications), every menu command by menu,
// key or toolbar (the frame's WatchCommands), the find dialog's searches with their options
// (RecordCommand) and selections made with the mouse.
//
// The control also reports the messages a command sends it; those are not the user's. So its
// notifications wait until the next key or mouse event begins, or the event loop turns (then
// they are the user's), and a command that runs meanwhile discards them.
class MacroRecorder : public QObject, public MacroRecording
{
    Q_OBJECT
public:
    MacroRecorder(ScriptServices *services, QObject *parent);
    ~MacroRecorder() override;

    void Start();
    // Ends recording; returns the macro's text ("" when nothing was recorded).
    QString Stop();
    bool IsRecording() const override { return m_recording; }
    void RecordCommand(const QString &name, const QVariantList &args) override;
    // Commands of the recorder itself, never recorded.
    static bool IsOwnCommand(const QString &name);
    const MacroScript &Script() const { return m_script; }

signals:
    void recordingChanged(bool recording);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Note {
        int message;
        QString text;
    };
    void follow(EditControl *editor);
    void flush();
    void recordSelection();

    ScriptServices *m_services;
    bool m_recording = false;
    MacroScript m_script;
    QList<Note> m_pending;
    QPointer<EditControl> m_editor;
    QMetaObject::Connection m_notes;
    // A left click or drag ended in the text: its caret and selection are recorded once the
    // control has handled the release (a click into a selection moves the caret only then).
    bool m_mouseSelection = false;
    // Flushes once control returns to the event loop: a command started without an input event
    // (from a timer, a script) must not take the user's last keys with it.
    class QTimer *m_flushSoon = nullptr;
};
