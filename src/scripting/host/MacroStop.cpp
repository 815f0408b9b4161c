/*
 * Shows that a macro runs and lets the user stop it. It follows the host's runningChanged signal.
 * When a macro starts, it fills and shows a status-bar section with the macro's name and a Stop
 * button, and it installs an application-wide filter that turns a plain Escape in the main window
 * into Stop. When running ends, the filter is removed and the section hidden. Stop resets the
 * host's script engine.
 */
#include "MacroStop.h"

#include "ResStrings.h"
#include "ScriptHost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

MacroStop::MacroStop(ScriptHost *host, QWidget *mainWindow) : QObject(host), m_host(host), m_main(mainWindow)
{
    connect(host, &ScriptHost::runningChanged, this, &MacroStop::onRunning);
    auto *frame = qobject_cast<QMainWindow *>(mainWindow);
    // Without a QMainWindow there is no status bar: m_section stays null, and Escape is the only
    // way this class stops a macro.
    if (!frame)
        return;
    m_section = new QWidget(frame->statusBar());
    m_section->setObjectName(QStringLiteral("sbMacroRunning"));
    auto *row = new QHBoxLayout(m_section);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);
    m_label = new QLabel(m_section);
    m_label->setObjectName(QStringLiteral("lblMacroRunning"));
    m_button = new QToolButton(m_section);
    m_button->setObjectName(QStringLiteral("cmdStopMacro"));
    m_button->setIcon(QIcon::fromTheme(QStringLiteral("process-stop"),
                                       QApplication::style()->standardIcon(QStyle::SP_BrowserStop)));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setAutoRaise(true);
    connect(m_button, &QToolButton::clicked, this, &MacroStop::Stop);
    row->addWidget(m_label);
    row->addWidget(m_button);
    frame->statusBar()->addWidget(m_section);
    // Hidden until a macro starts.
    m_section->hide();
}

MacroStop::~MacroStop()
{
    // Removes the filter in case this object is destroyed while a macro still runs.
    qApp->removeEventFilter(this);
}

void MacroStop::Stop()
{
    // Stopping resets the whole script engine, and only while something runs.
    if (m_host->isRunning())
        m_host->ResetScriptEngine();
}

void MacroStop::onRunning(bool running)
{
    if (running) {
        // Escape reaches the editor's own key handling first; the filter sees it before anyone.
        qApp->installEventFilter(this);
        if (m_section) {
            const QString name = m_host->runningName();
            // A macro without a name gets the generic text, otherwise its name is formatted into
            // the label; texts are set again at each start.
            m_label->setText(name.isEmpty() ? ResStringOrBuiltIn(983) : ResStringFormatOrBuiltIn(982, name));
            m_button->setText(ResStringOrBuiltIn(986));
            m_button->setToolTip(ResStringOrBuiltIn(985));
            m_section->show();
        }
    } else {
        qApp->removeEventFilter(this);
        if (m_section)
            m_section->hide();
    }
}

bool MacroStop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Both the shortcut check and the key press of a plain Escape are consumed, but only the key
    // press calls Stop, so one Escape stops once.
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // Only in the main window: dialogs and the script's own window keep their Escape.
        auto *w = qobject_cast<QWidget *>(watched);
        // window() gives the widget's top-level window, so any child of the main window qualifies.
        if (w && m_main && w->window() == m_main && m_host->isRunning()) {
            if (type == QEvent::KeyPress)
                Stop();
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
