#include "RecordedMacros.h"

#include "CommandRegistration.h"
#include "EditControl.h"
#include "MacroRecorder.h"
#include "Macros.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "ScriptHost.h"
#include "ScriptServices.h"
#include "ScriptTools.h"
#include "Services.h"
#include "frmInterpreter.h"
#include "frmProgramming.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {
// Safety net for "to the end of the document": a macro that keeps moving on a very long text.
constexpr int kMaxRepeats = 1000000;

QString freeName()
{
    const QDir folder(Macros::Folder());
    for (int i = 1;; ++i) {
        const QString name = QStringLiteral("Recorded%1.svm").arg(i);
        if (!folder.exists(name))
            return name;
    }
}
} // namespace

RecordedMacros::RecordedMacros(ScriptTools &tools, CommandRegistration &commands, QWidget *mainWindow)
    : QObject(&tools), m_tools(tools), m_main(mainWindow),
      m_recorder(new MacroRecorder(tools.scriptServices(), this))
{
    registerCommands(commands);
    connect(m_recorder, &MacroRecorder::recordingChanged, this, [this] { update(); });
    update();
}

void RecordedMacros::registerCommands(CommandRegistration &commands)
{
    const QString tools = QStringLiteral("mnuSpecials");
    CommandInfo record;
    record.name = QStringLiteral("mnuToolsRecordMacro");
    record.caption = 370;
    record.keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)};
    record.run = [this] { m_recorder->IsRecording() ? Stop() : Start(); };
    record.menu = tools;
    record.toolbar = QStringLiteral("btToolbar");
    record.icon = QIcon::fromTheme(QStringLiteral("media-record"),
                                   QApplication::style()->standardIcon(QStyle::SP_DialogYesButton));
    m_record = commands.Register(record);
    if (QToolBar *bar = commands.ToolBar(record.toolbar))
        for (QAction *b : bar->actions())
            if (b->objectName() == record.toolbar + QLatin1Char('_') + record.name)
                b->setProperty("Tag", QStringLiteral("378")); // the button's tip names its key

    CommandInfo play;
    play.name = QStringLiteral("mnuToolsPlayRecordedMacro");
    play.caption = 372;
    play.keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)};
    play.run = [this] { Play(1); };
    play.menu = tools;
    m_play = commands.Register(play);

    CommandInfo times;
    times.name = QStringLiteral("mnuToolsPlayRecordedMacroTimes");
    times.caption = 373;
    times.run = [this] {
        bool ok = false;
        const QString answer =
            Prompts::instance().input(m_main, ResStringOrBuiltIn(376), QStringLiteral("Scrivolant"), QStringLiteral("1"), &ok);
        const int n = answer.trimmed().toInt(&ok);
        if (ok && n >= 0)
            Play(n);
    };
    times.menu = tools;
    m_playTimes = commands.Register(times);

    // The status bar's section: "Recording a macro" and Stop, only while recording.
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("picRecording"));
    auto *layout = new QHBoxLayout(section);
    layout->setContentsMargins(2, 0, 2, 0);
    auto *label = new QLabel(ResStringOrBuiltIn(374), section);
    label->setObjectName(QStringLiteral("lblRecording"));
    label->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    auto *stop = new QToolButton(section);
    stop->setObjectName(QStringLiteral("cmdStopRecording"));
    stop->setText(ResStringOrBuiltIn(375));
    connect(stop, &QToolButton::clicked, this, &RecordedMacros::Stop);
    layout->addWidget(label);
    layout->addWidget(stop);
    // Beside the status message, where the running macro's Stop shows too.
    if (auto *frame = qobject_cast<QMainWindow *>(m_main))
        frame->statusBar()->addWidget(section);
    m_status = section;
}

void RecordedMacros::update()
{
    const bool on = m_recorder->IsRecording();
    if (m_status) {
        m_status->setVisible(on);
        // The interface language may have changed since.
        m_status->findChild<QLabel *>()->setText(ResStringOrBuiltIn(374));
        m_status->findChild<QToolButton *>()->setText(ResStringOrBuiltIn(375));
    }
    if (m_record) {
        m_record->setText(ResStringOrBuiltIn(on ? 371 : 370));
        m_record->setCheckable(true);
        m_record->setChecked(on);
    }
    // Playing stays on while nothing is recorded yet (the frame's rules switch it back on anyway):
    // it then says how to record one.
    for (QAction *a : {m_play.data(), m_playTimes.data()})
        if (a)
            a->setEnabled(!on);
}

void RecordedMacros::Start()
{
    m_recorder->Start();
}

void RecordedMacros::Stop()
{
    const QString text = m_recorder->Stop();
    if (text.isEmpty()) { // said in passing: nothing to confirm
        if (Services::frame)
            Services::frame->TimedStatusMsg(ResStringOrBuiltIn(377), 0);
        return;
    }
    m_last = text;
    update();
    frmInterpreter *editor = m_tools.Editor();
    if (editor->MayReplace())
        editor->ShowText(freeName(), text);
}

int RecordedMacros::Play(int times)
{
    ScriptHost &host = m_tools.Host();
    // Not from inside a macro (RunCommand "Tools.PlayRecordedMacro"): one run at a time.
    if (m_last.isEmpty() && !m_recorder->IsRecording() && !host.isRunning() && Services::frame)
        Services::frame->TimedStatusMsg(ResStringOrBuiltIn(379), 0); // the key is never silent
    if (m_last.isEmpty() || m_recorder->IsRecording() || host.isRunning())
        return 0;
    const int limit = times > 0 ? times : kMaxRepeats;
    int runs = 0;
    while (runs < limit) {
        frmProgramming *d = host.services()->ScriptActiveDocument();
        const long before = d ? d->txtText->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) : 0;
        if (!host.ExecuteNamed(QStringLiteral("Recorded macro"), m_last, QStringLiteral("Main"), true))
            break;
        ++runs;
        if (times > 0)
            continue;
        // To the end: on while each run moves the caret forward, and not once it ends at the end
        // or on the last line without having gone down a line.
        d = host.services()->ScriptActiveDocument();
        if (!d)
            break;
        EditControl *e = d->txtText;
        const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long line = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
        const bool lastLine = line == e->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
        if (pos <= before || pos >= e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)
            || (lastLine && line == e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, before)))
            break;
    }
    return runs;
}
