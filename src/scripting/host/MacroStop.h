#pragma once
#include <QObject>
#include <QPointer>

class QLabel;
class QMainWindow;
class QToolButton;
class QWidget;
class ScriptHost;

// What shows that a macro runs and stops it from where it was started: a section of the main
// window's status bar naming the macro with a Stop button, and Escape in the main window.
class MacroStop : public QObject
{
    Q_OBJECT
public:
    MacroStop(ScriptHost *host, QWidget *mainWindow);
    ~MacroStop() override;

    // Stops the running macro (nothing when none runs).
    void Stop();
    // The status bar section; hidden while no macro runs.
    QWidget *Section() const { return m_section; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onRunning(bool running);

    ScriptHost *m_host;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_section;
    QLabel *m_label = nullptr;
    QToolButton *m_button = nullptr;
};
