/*
 * Turns what the user does into a MacroScript while recording. The editing control's macro
 * notifications are held as Notes in m_pending, and only flush turns them into steps. flush runs
 * when the application-wide event filter sees a new key or mouse event, or when a zero-interval
 * timer fires after the event loop turns. A command seen through the frame's WatchCommands hook,
 * or passed to RecordCommand, discards that buffer first. Start must come before the rest. Stop
 * flushes, detaches from the control and the frame, and returns the text.
 */
#include "MacroRecorder.h"

#include "CommandNames.h"
#include "CommandRegistration.h"
#include "EditControl.h"
#include "MacroKeys.h"
#include "ScriptServices.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace {
constexpr int kReplaceSel = 2170; // typed text

// Line and column from 1 of a position, columns in characters.
QPair<int, int> lineColumn(EditControl *e, long pos)
{
    // SCI_COUNTCHARACTERS counts characters rather than bytes from the line start, so a multi-byte
    // character counts once; both values get 1 added. Example: the first position of the third
    // line gives {3, 1}.
    const long line = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long start = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return {int(line) + 1, int(e->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos)) + 1};
}
} // namespace

MacroRecorder::MacroRecorder(ScriptServices *services, QObject *parent)
    : QObject(parent), m_services(services), m_flushSoon(new QTimer(this))
{
    // Single-shot with interval 0: it fires once after the events already queued are handled.
    m_flushSoon->setSingleShot(true);
    m_flushSoon->setInterval(0);
    connect(m_flushSoon, &QTimer::timeout, this, &MacroRecorder::flush);
}

MacroRecorder::~MacroRecorder()
{
    // Ends recording so the application event filter and the frame's command watcher do not
    // outlive this object.
    if (m_recording)
        Stop();
}

bool MacroRecorder::IsOwnCommand(const QString &name)
{
    return name.startsWith(QLatin1String("Tools.RecordMacro")) || name.startsWith(QLatin1String("Tools.PlayRecordedMacro"));
}

void MacroRecorder::Start()
{
    if (m_recording)
        return;
    m_script.Clear();
    m_pending.clear();
    m_mouseSelection = false;
    m_recording = true;
    // Services::recording points at this recorder while it records; Stop clears it only if it
    // still points here.
    Services::recording = this;
    qApp->installEventFilter(this);
    if (Services::frame)
        Services::frame->Commands().WatchCommands([this](const QString &name) {
            const CommandNames::Entry *e = CommandNames::Find(name);
            if (!IsOwnCommand(name) && !(e && (e->flags & CommandNames::ReportsItself)))
                RecordCommand(name, {});
        });
    follow(m_services->ScriptActiveDocument() ? m_services->ScriptActiveDocument()->txtText : nullptr);
    emit recordingChanged(true);
}

QString MacroRecorder::Stop()
{
    if (!m_recording)
        return QString();
    // Flushes before detaching so notes still waiting become steps.
    flush();
    follow(nullptr);
    qApp->removeEventFilter(this);
    if (Services::frame)
        Services::frame->Commands().WatchCommands({});
    if (Services::recording == this)
        Services::recording = nullptr;
    m_recording = false;
    emit recordingChanged(false);
    // A recording with no steps gives "" rather than an empty Sub Main.
    return m_script.IsEmpty() ? QString() : m_script.Text();
}

void MacroRecorder::follow(EditControl *editor)
{
    // The same control keeps its connection and its running recording.
    if (editor == m_editor)
        return;
    if (m_editor) {
        // The old control stops reporting and its connection is dropped before the new one is
        // attached.
        m_editor->SendScintilla(QsciScintillaBase::SCI_STOPRECORD);
        disconnect(m_notes);
    }
    m_editor = editor;
    if (!editor)
        return;
    m_notes = connect(editor, &QsciScintillaBase::SCN_MACRORECORD, this,
                      [this](unsigned int message, unsigned long, void *text) {
                          // Only the typed-text message carries text; it is read as UTF-8 from the
                          // pointer the control passes, and other notes get an empty text.
                          m_pending.append({int(message), message == kReplaceSel && text
                                                                  ? QString::fromUtf8(static_cast<const char *>(text))
                                                                  : QString()});
                          // The timer is started only when idle, so a burst of notifications does
                          // not keep postponing the flush.
                          if (!m_flushSoon->isActive())
                              m_flushSoon->start();
                      });
    editor->SendScintilla(QsciScintillaBase::SCI_STARTRECORD);
}

void MacroRecorder::flush()
{
    for (const Note &n : std::as_const(m_pending)) {
        if (n.message == kReplaceSel && (n.text == QLatin1String("\n") || n.text == QLatin1String("\r\n")
                                         || n.text == QLatin1String("\r"))) {
            // Enter: replayed as the key, so the line end and its indentation follow the document.
            m_script.Key(QStringLiteral("Enter"));
        } else if (n.message == kReplaceSel) {
            m_script.Type(n.text);
        } else if (const MacroKeys::Move move = MacroKeys::MoveOf(n.message); !move.unit.isEmpty()) {
            m_script.Move(move.unit, move.extend);
        } else if (const QString key = MacroKeys::KeyOf(n.message); !key.isEmpty()) {
            // Escape is known but never recorded.
            if (key != QLatin1String("Escape"))
                m_script.Key(key);
        }
        // Other messages (searches of the control, scrolling to a line) are the program's own.
    }
    m_pending.clear();
    // The mouse selection is written after the notes, so it shows the caret after the control has
    // handled the release.
    if (m_mouseSelection) {
        m_mouseSelection = false;
        recordSelection();
    }
}

void MacroRecorder::RecordCommand(const QString &name, const QVariantList &args)
{
    if (!m_recording)
        return;
    m_pending.clear(); // what the command sent the control is not the user's
    m_mouseSelection = false;
    m_script.Command(name, args);
}

void MacroRecorder::recordSelection()
{
    EditControl *e = m_editor;
    if (!e)
        return;
    // Anchor and caret are converted separately; when they are equal the step is written as
    // SetCaret.
    const auto anchor = lineColumn(e, e->SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
    const auto caret = lineColumn(e, e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    m_script.Select(anchor.first, anchor.second, caret.first, caret.second);
}

bool MacroRecorder::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        // A new input event: what the control reported before it was the user's.
        flush();
        frmProgramming *doc = m_services->ScriptActiveDocument();
        // The active document may have changed since the last event, so each input event
        // re-attaches to its control.
        follow(doc ? doc->txtText : nullptr);
        // Only a left-button release on the followed control's viewport marks a mouse selection;
        // the timer records it after the release has been handled.
        if (event->type() == QEvent::MouseButtonRelease && m_editor && watched == m_editor->viewport()
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_mouseSelection = true;
            m_flushSoon->start();
        }
        break;
    }
    default:
        break;
    }
    // The recorder only observes: the base filter does not consume the event.
    return QObject::eventFilter(watched, event);
}
