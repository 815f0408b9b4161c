#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class CommandRegistration;
class Documents;
class QWidget;
class frmProgramming;

// The frame as the subsystems beside it see it: its child windows, the documents, dialogs and
// the status bar. The main window implements it; tests may use a small stand-in.
class FrameService
{
public:
    virtual ~FrameService() = default;
    // The active child window (document or browser), or nullptr.
    virtual QWidget *ActiveChild() const = 0;
    // The active document window, or nullptr when the active child is none or not a document.
    virtual frmProgramming *ActiveDocument() const = 0;
    virtual QList<QWidget *> ChildWindows() const = 0;
    // Puts a new child window into the frame (maximised) and makes it active.
    virtual void AddChildWindow(QWidget *child) = 0;
    virtual void ActivateChild(QWidget *child) = 0;
    // Opening and creating documents.
    virtual Documents &docs() = 0;
    // A status message with picture `picture` (0: none) for five seconds.
    virtual void TimedStatusMsg(const QString &text, int picture) = 0;
    // The window that owns dialogs.
    virtual QWidget *DialogParent() = 0;
    // Where subsystems add their menu entries, keys and buttons.
    virtual CommandRegistration &Commands() = 0;
    // The tip box with a headline and a text for ten seconds (help id 0: no help link). A frame
    // without one shows the headline as a status message.
    virtual void ShowTip(const QString &headline, const QString &text, int helpId = 0)
    {
        Q_UNUSED(text);
        Q_UNUSED(helpId);
        TimedStatusMsg(headline, 0);
    }
};

// Browser windows: pages, previews and help open in them.
class WebService
{
public:
    virtual ~WebService() = default;
    // Navigates the active browser window to the address, or opens a new one when the active
    // child is not a browser window. Returns the browser window.
    virtual QWidget *ShowURLInBrowser(const QString &url) = 0;
    // Always a new browser window showing the address.
    virtual QWidget *NewBrowserWindow(const QString &url) = 0;
    virtual bool IsBrowserWindow(const QWidget *w) const = 0;
    // Hands an address or file to the desktop's default program. False when that failed.
    virtual bool StartURL(const QString &target) = 0;
    // The rest have harmless defaults, so small stand-ins in tests need not repeat them.
    // Navigates that browser window; false when it is none.
    virtual bool Navigate(QWidget *, const QString &) { return false; }
    // Opens or closes the help search bar of that browser window.
    virtual void ShowSearchBar(QWidget *, bool) {}
    // The help search behind the search bar: term, match case, surround with blanks -> the
    // results page (HTML). Until one is set, a plain search over the help folder answers.
    using HelpSearchFunction = std::function<QString(const QString &, bool, bool)>;
    virtual void SetHelpSearch(HelpSearchFunction) {}
    // Writes the document's text to its preview file and shows it in the browser window with
    // that handle, or in a new one that the document then keeps (BoundBrowserhWnd).
    virtual void UpdatePreview(frmProgramming *, qint64) {}
    // A browser window of a restored session; nullptr when the address is not reopened (a
    // preview file, a refused scheme).
    virtual QWidget *RestoreBrowserWindow(const QString &) { return nullptr; }
    // Shows the address in a browser control of its own that fills `area` (a sheet's empty
    // widget), made there at the first call. False when no browser engine can be loaded.
    virtual bool ShowInArea(QWidget *, const QString &) { return false; }
};

// The built-in help.
class HelpService
{
public:
    virtual ~HelpService() = default;
    // Shows the page of a topic id: in `browser` when given, else in a new browser window; with
    // `external`, in the desktop's browser.
    virtual void ShowHelpTopic(const QString &topic, QWidget *browser = nullptr, bool external = false) = 0;
    // Searches the manual for `term` (literally; `matchCase`; `wholeWord`: with a blank on each
    // side) off the user-interface thread with a cancellable progress window, writes the results
    // page SearchResults.html into the help folder and shows it in `browser` (a browser window),
    // or in a new browser window when none is given. False when this help has no such search
    // (the caller then searches itself).
    // (term, matchCase, wholeWord, browser)
    virtual bool RunHelpSearch(const QString &, bool, bool, QWidget * = nullptr) { return false; }
};

// The side panel.
class PanelService
{
public:
    virtual ~PanelService() = default;
    // The page widget of sheet `index` (0-6), which its subsystem fills; nullptr if none.
    virtual QWidget *SheetPage(int index) = 0;
    // Shows the panel with that sheet in front.
    virtual void ShowSheet(int index) = 0;
    // Builds sheet `index` into its page the first time the sheet is shown (at once if it is in
    // front already), so a sheet nobody looks at costs nothing at start.
    virtual void SetSheetFactory(int index, std::function<void(QWidget *page)> build) = 0;
    // Builds the sheet now if it was not yet (a caller about to use what it holds).
    virtual void BuildSheet(int index) = 0;
};

// Find in Files, for the explorer's context menu and for macros.
class SearchService
{
public:
    virtual ~SearchService() = default;
    // Opens the Find in Files dialog with that folder.
    virtual void FindInFolder(const QString &folder) = 0;
    // Runs a search to its end, fills the results panel and returns the number of matches
    // (-1 when the search could not run). `options`: the letters of OptionsFromLetters.
    virtual qint64 RunFindInFiles(const QString &folder, const QString &pattern, const QString &filePatterns,
                                  const QString &options) = 0;
};

// Every command of the menus, keys and toolbars by its stable English name (Edit.DeleteLine),
// for macros. The main window implements it through its command registry.
class CommandService
{
public:
    virtual ~CommandService() = default;
    // Runs the command with optional arguments. 0 when it ran; otherwise a script error number
    // (5: bad argument, 91: it needs a document and none is active, 438: no such name) and
    // `why` says what failed.
    virtual int RunCommand(const QString &name, const QVariantList &args, QString *why) = 0;
    // Every name RunCommand takes, sorted.
    virtual QStringList CommandNames() const = 0;
};

// The macro recorder while it records: commands that run outside the registry's menu entries
// (the find dialog's buttons, the quick search) report themselves with their arguments.
class MacroRecording
{
public:
    virtual ~MacroRecording() = default;
    virtual bool IsRecording() const = 0;
    // A command by its stable name with the arguments that repeat it exactly.
    virtual void RecordCommand(const QString &name, const QVariantList &args) = 0;
};

// The one implementation of each service, set by the main window as it builds itself. A service
// whose subsystem is not there (a test without windows) stays null: callers check.
struct Services {
    static inline FrameService *frame = nullptr;
    static inline WebService *web = nullptr;
    static inline HelpService *help = nullptr;
    static inline PanelService *panels = nullptr;
    static inline SearchService *search = nullptr;
    static inline CommandService *commands = nullptr;
    static inline MacroRecording *recording = nullptr;
};
