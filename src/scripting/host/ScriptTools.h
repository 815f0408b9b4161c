#pragma once
#include <QObject>
#include <QPointer>

class CommandRegistration;
class MacroStop;
class RecordedMacros;
class ScriptHost;
class ScriptServices;
class QWidget;
class frmInterpreter;
class frmScriptManagement;

// Macros in the main window: the script host, the script editor, the script library and the
// Tools menu's entries for them (script library, Macros submenu, Evaluate line), which it adds
// to the frame itself.
class ScriptTools : public QObject
{
    Q_OBJECT
public:
    // `services` is what scripts reach of the main window; the menu entries go to the frame of
    // Services::frame when there is one.
    ScriptTools(ScriptServices *services, QWidget *mainWindow);
    ~ScriptTools() override;

    // The script host, made at its first use.
    ScriptHost &Host();
    // What scripts and the recorder reach of the program; there before the host is made.
    ScriptServices *scriptServices() const { return m_services; }
    // Tools > Script library: modal over the main window, without blocking the caller.
    frmScriptManagement *ShowLibrary();
    // The library while it is open, or nullptr.
    frmScriptManagement *Library() const;
    // Lists the library's folder again when the library is open.
    void RefreshLibrary();
    // The script editor, made on first use.
    frmInterpreter *Editor();
    // Opens a stored script in the editor and closes the library (unless the user kept the
    // editor's unsaved text).
    void EditScript(const QString &name);
    // Runs the stored macro `name` (without its extension).
    void RunMacro(const QString &name);
    // The start-up macro named by "StartupActions" / "StartupMacro", when one is set.
    void RunStartupMacro();
    // Stops the running macro, as the status bar's Stop button does.
    void StopMacro();
    // Closing the main window: true when it must not close now. A running script is stopped
    // and the close tried again once it has unwound; the script editor asks about its unsaved
    // changes, and Cancel keeps the program open.
    bool HoldsClose(QWidget *frame);
    // The macro recorder's entries and its last macro; nullptr without a frame.
    RecordedMacros *Recorded() const { return m_recorded; }

private:
    void registerCommands(CommandRegistration &commands);

    ScriptServices *m_services;
    QWidget *m_main;
    ScriptHost *m_host = nullptr;
    MacroStop *m_stop = nullptr;
    RecordedMacros *m_recorded = nullptr;
    QPointer<frmInterpreter> m_editor;
    QPointer<frmScriptManagement> m_library;
};
