#pragma once
#include <QObject>
#include <QMenu>
#include <QPointer>

class FrameService;
class QAction;

// The configuration subsystem in the main window: the options dialog (Tools > Options, F12),
// the external programs (their Tools submenu, running one on the active document, opening the
// document in the desktop's program), the new-document dialog and Save as template.
class Configuration : public QObject
{
    Q_OBJECT
public:
    // Registers the commands with the frame and loads the external programs.
    explicit Configuration(FrameService &frame, QObject *parent = nullptr);

    // Opens the options dialog on a page; returns its result.
    int ShowOptions(int page = -1);
    // Rebuilds the external-programs menu from Programs.xml; the first entry always stays.
    void LoadExternalProgs();
    // Shows only the entries that apply to the active document's language.
    void UpdateOpenWithMenu();
    // F5 in a document: the menu of the programs that apply to it, or a message saying there
    // are none and where they are set up.
    void PopupProgramsMenu(const QPoint &globalPos);
    // Runs program k on the active document; false (and said) when it could not be started.
    bool RunProgram(int k);
    void OpenInDefaultProgram();
    int ShowNewDocument();
    void SaveAsTemplate();
    QMenu *ProgramsMenu() const { return m_menu; }
    // The one in the main window (the options dialog rebuilds its menu); nullptr when none.
    static Configuration *Instance() { return s_instance; }
    ~Configuration() override;

private:
    FrameService &m_frame;
    QPointer<QMenu> m_menu;
    static inline Configuration *s_instance = nullptr;
};
