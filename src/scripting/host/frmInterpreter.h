#pragma once
#include "DiskFileState.h"

#include <QMainWindow>

class CodeList;
class EditControl;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QTimer;
class QToolBar;
class ScriptTools;
class SplitPanel;

// The script editor: one script of the Scripts folder in a VBScript editing control, with Run
// (F5), Stop, Save and Close, a procedure box, completion of the command object's members and a
// list that shows where the last run failed and what scripts wrote with Debug.Write. One window for the program, shown without blocking.
class frmInterpreter : public QMainWindow
{
    Q_OBJECT
public:
    frmInterpreter(ScriptTools *tools, QWidget *owner);

    // Loads the script `name` of the Scripts folder and shows the window. Unsaved changes of the
    // script shown are asked about first; false when the user cancelled. A file that cannot be
    // read leaves the text as it was, under the new name.
    bool OpenScript(const QString &name);
    // Asks about unsaved changes before another script replaces the text; false: keep it.
    bool MayReplace();
    // Loads the script without asking.
    void Load(const QString &name);
    // Shows `text` as a new script `name` of the Scripts folder, not yet saved (a recorded macro).
    void ShowText(const QString &name, const QString &text);
    // The edited script's file name (the status bar's text).
    QString FileName() const;
    bool Changed() const;
    // Runs the script from its "Main", with dividers below its "End Sub" lines.
    void Run();
    void Stop();
    // Writes the text to the Scripts folder under the file name; false (with a message) when
    // that failed.
    bool Save();
    // Refills the procedure box from the text now (it follows changes after a short pause).
    void FillProcedures();

    EditControl *CodeMax1 = nullptr;
    QListWidget *lstDebug = nullptr;
    QComboBox *gosub1 = nullptr;
    SplitPanel *SplitMain = nullptr;
    QToolBar *Toolbar1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asks whether to save unsaved changes; false when the user cancelled or the save failed.
    bool askToSave();
    void onChange();
    void onKeyPress(const QString &character, bool *cancel);
    void onCodeListRequest(CodeList *list, bool *show);
    void onCodeListChosen(CodeList *list, bool *handled);
    void onCodeListTip(CodeList *list, int item, QString *tip);
    void chooseProcedure(int index);
    void showFailure();
    // Debug.Write / Debug.WriteLine of a running script: appended to the list.
    void writeDebug(const QString &text);
    QStringList lines() const;

    ScriptTools *m_tools;
    QLabel *m_fileName = nullptr;
    QTimer *m_fillTimer = nullptr;
    // The open completion list offers command names (after `RunCommand "`), not members.
    bool m_listingCommands = false;
    // The file as it was when loaded or last saved here.
    DiskFileState m_disk;
    // The list's last entry waits for more of its line (Debug.Write without WriteLine).
    bool m_debugOpen = false;
};
