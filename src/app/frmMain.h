#pragma once
#include "DocumentHost.h"
#include "ScriptServices.h"
#include "Services.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class Documents;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;

// The main window: a multiple-document frame whose caption is "Scrivolant". It owns the start-up
// steps that need the window (position, language menu, recent files, recovery, start-up actions,
// command-line files), the shutdown order (session, close the child windows, store window and
// print settings, clear the recovery folder), the menus, toolbars, status bar and window tabs,
// and routes commands to the active child window.
class frmMain : public QMainWindow, public DocumentHost, public ScriptServices, public FrameService
{
    Q_OBJECT
public:
    explicit frmMain(const QString &commandLine, QWidget *parent = nullptr);
    // Started with file names already split (the program's arguments): each is one name, whole.
    explicit frmMain(const QStringList &files, QWidget *parent = nullptr);
    ~frmMain() override;

    // The load steps, in order. Runs once, after the window is shown.
    void Load();
    QMdiArea *mdiArea() const { return m_mdi; }
    Documents &docs() override { return *m_docs; }
    // Pixels to twips and back at the screen's logical dpi.
    double twipsPerPixel() const;
    // How files named on the command line are opened; the documents layer by default, tests may
    // replace it.
    static std::function<bool(const QString &)> OpenFileHook;
    // True after the close order ended the program.
    bool Ended() const { return m_ended; }
    // The active child window (document or browser), or nullptr.
    QWidget *ActiveChild() const override;
    // The status-bar sections that show the active document's encoding and line ends.
    QString EncodingSectionText() const;
    QString LineEndSectionText() const;
    // The active document window, or nullptr when the active child is none or not a document.
    frmProgramming *ActiveDocument() const override;
    QList<QWidget *> ChildWindows() const override;
    CommandRegistration &Commands() override;
    QMenu *menuNamed(const QString &name) const;
    QAction *actionNamed(const QString &name) const;
    bool DocumentCommandsOn() const { return m_docCommandsOn; }
    QTabBar *tabs() const { return m_tabs; }
    QString StatusPanelText(int panel) const;

    // DocumentHost
    void AddChildWindow(QWidget *child) override;
    void ActivateChild(QWidget *child) override;
    void RefreshTabs() override;
    void SetStatusPanel(int panel, const QString &text) override;
    void TimedStatusMsg(const QString &text, int picture) override;
    void PopupMenu(const QString &menuName, const QPoint &globalPos) override;
    void DocumentActivated(frmProgramming *doc) override;
    void DocumentDeactivated(frmProgramming *doc) override;
    void DocumentClosed(frmProgramming *doc) override;
    void LanguageChanged(frmProgramming *doc) override;
    bool ShowHiddenChars() const override;
    QWidget *DialogParent() override { return this; }

    // Menu commands that tests and scripts drive directly.
    void FileOpen();
    void SaveAll();
    void CloseActive();
    void CloseAll();
    void RecoverLastSession();
    // Opens the first file of dropped data; true when it was a file.
    bool OpenDropped(const class QMimeData *data);
    void ToggleHiddenChars();
    void ChooseLanguage(const QString &caption);
    void SetDocumentCommands(bool on);
    void SetMenuRecentFiles();
    // The tip box with a headline, a text and an optional help topic, for ten seconds.
    void ShowTip(const QString &headline, const QString &text, int helpId = 0) override;
    class frmTooltip *TipBox() const { return m_tip; }
    // Opens each file as a document, in order; a failure on one name does not stop the others.
    void OpenFiles(const QStringList &names);

    // Macros: the script host, its editor, library and menu entries.
    class ScriptHost &Scripts();
    class ScriptTools &scriptTools() { return *m_scripting; }
    QWidget *ScriptActiveChild() const override { return ActiveChild(); }
    frmProgramming *ScriptActiveDocument() const override { return ActiveDocument(); }
    int ScriptDocumentCount() const override;
    frmProgramming *ScriptNewDocument(const QString &language) override;
    void ScriptOpenDocument(const QString &path) override;
    void ScriptCloseActiveChild() override { CloseActive(); }
    QWidget *ScriptMainWindow() override { return this; }
    void ScriptShowTip(const QString &headline, const QString &text) override { ShowTip(headline, text); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildFileMenu();
    void buildEditMenus();
    void buildViewMenu();
    void buildWindowMenu();
    void buildToolbars();
    void buildScripting();
    void buildStatusBar();
    // Status panel 5: insert or overwrite, as the active document types.
    void showInsertMode();
    // The encoding and line-end sections follow the active document.
    void updateFileFormatPanels();
    void buildTabs();
    void storeSettings();
    void saveSession();
    // `again`: the second asking after a refusal.
    bool closeChildren(bool again = false);
    void onSubWindowActivated(QMdiSubWindow *window);
    // The document commands, window tab and title follow the active child window.
    void followActiveChild();
    void updateTitle();
    // Close and Close All are on while there is a child window of any kind.
    void updateCloseCommands();
    // Window tabs, one per child window in creation order, kept one change at a time: laying
    // out every tab again on each open made opening many files slow.
    int tabIndexOf(const QWidget *child) const;
    void addTab(QWidget *child);
    void removeTab(const QWidget *child);
    void updateTab(QWidget *child);
    void dropClosedTabs();
    // While several windows open or close at once (they nest), the activation of each one, the
    // showing of the tab bar and the recording of opened files wait for the end and happen
    // once, for the window active then.
    void beginBatch();
    void endBatch();
    class BatchScope;
    QAction *addAction(QMenu *menu, const char *name, int caption, const QKeySequence &keys = {});
    // Runs `f` on the active document window when there is one (guarded commands).
    void onDocument(const std::function<void(frmProgramming *)> &f);

    QStringList m_startFiles;       // opened at the end of Load
    bool m_startedWithFiles = false; // a command line was given: no start-up actions
    Documents *m_docs = nullptr;
    QMdiArea *m_mdi = nullptr;
    QTabBar *m_tabs = nullptr;
    QLabel *m_panels[6] = {};
    class FileFormatCommands *m_fileFormat = nullptr;
    class SpellingCommands *m_spelling = nullptr;
    QTimer *timBlink = nullptr;
    QTimer *m_clock = nullptr;
    QToolBar *btToolbar = nullptr;
    QToolBar *btView = nullptr;
    class LanguageMenu *m_languages = nullptr;
    QAction *m_hiddenCharsButton = nullptr;
    QList<QAction *> m_recent;
    QList<QAction *> m_docOnlyActions;
    QPointer<frmProgramming> m_activeDoc;
    class frmTooltip *m_tip = nullptr;
    class ScriptTools *m_scripting = nullptr;
    QString m_lastFolder;
    class QStyle *m_childStyle = nullptr;
    bool m_loaded = false;
    bool m_ended = false;
    bool m_docCommandsOn = true;
    bool m_refreshingTabs = false;
    bool m_childrenMaximized = false; // the active child window is maximised, and so are those it leaves
    QPointer<class QMdiSubWindow> m_lastActiveSub;
    class CommandRegistry *m_commands = nullptr;
    class PanelFrame *m_panel = nullptr;
    class WindowSwitcher *m_switcher = nullptr;
    class InbuiltHelp *m_help = nullptr;
    QList<QWidget *> m_tabWindows; // the child window of each tab, in tab order; null: closed
    mutable QHash<QString, QPointer<QAction>> m_actionsByName;
    mutable QHash<QString, QPointer<QMenu>> m_menusByName;
    int m_batch = 0;
    bool m_destroying = false;
};

class frmMain::BatchScope
{
public:
    explicit BatchScope(frmMain *w) : m_w(w) { m_w->beginBatch(); }
    ~BatchScope() { m_w->endBatch(); }
    BatchScope(const BatchScope &) = delete;
    BatchScope &operator=(const BatchScope &) = delete;

private:
    frmMain *m_w;
};
