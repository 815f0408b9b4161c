#pragma once
#include <QDialog>

class QPushButton;
class QTreeWidget;
class ScriptTools;

// The script library: the scripts of the Scripts folder with their sizes, to run, edit, create
// and delete. A fixed-size dialog, modal over the main window.
class frmScriptManagement : public QDialog
{
    Q_OBJECT
public:
    frmScriptManagement(ScriptTools *tools, QWidget *owner);

    // Lists the folder again (recreating it, with a warning, when it is missing).
    void FillList();
    // The selected script's file name, "" when none is selected.
    QString SelectedName() const;
    void Run();
    void Edit();
    void New();
    void Delete();
    // Shows the Stop button while a macro runs.
    void ShowRunning(bool running);

    QTreeWidget *ListView1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *cmdStop = nullptr;

private:
    void select(const QString &name);

    ScriptTools *m_tools;
};
