#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class EditControl;
class QLineEdit;
class QWidget;
class frmFind;
class frmProgramming;
class frmProps;
class frmSymbols;

// What the editing commands need of the main window.
struct CommandContext
{
    // The active document window; nullptr when no child window is active or it is a browser.
    std::function<frmProgramming *()> activeDocument;
    // Owner of the dialogs.
    QWidget *owner = nullptr;
    // Opens the built-in help at a topic; may be empty while there is no help.
    std::function<void(const QString &)> showHelpTopic;
    // Opens a file as a new document (and records it).
    std::function<void(const QString &)> openFile;
    // Shows a web address in a browser window.
    std::function<void(const QString &)> showUrl;
    // A short message in the main window's status bar; may be empty.
    std::function<void(const QString &)> statusMessage;
};

// The editing commands of the Edit, Search, Tools and File menus that act on the active
// document window, and the dialogs they open. The main window creates one and wires its menus
// to it; every command does nothing when no document window is active.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    DocumentCommands(CommandContext context, QObject *parent);
    ~DocumentCommands() override;

    frmProgramming *ActiveDocument() const;
    CommandContext &context() { return m_ctx; }

    // --- Selection ---------------------------------------------------------------------------
    void UpperCase();
    void LowerCase();
    // Puts the selection (or the word at the caret) in double quotes.
    void Quote();
    // The clipboard's text followed directly by the selection.
    void AppendToClipboard();
    void DeleteSelection();
    // Two prompts (text before, text after), then the document's AddToLine.
    void AddTextToLines();
    // Encodes or decodes the whole text with a key the user types.
    void Encode();
    void Decode();

    // --- Insert ------------------------------------------------------------------------------
    void InsertDate();
    void InsertTime();
    // The date and time window (modal).
    void InsertDateTime();
    // The special-characters window (modal, stays open for several characters).
    void ShowSpecialCharacters();
    void InsertFileName();
    void InsertFileContent();

    // --- Search ------------------------------------------------------------------------------
    // The find dialog, created on first use and kept for the rest of the run.
    frmFind *FindDialog();
    // Shows the find dialog at a page (0 find, 1 replace, 2 go to); the find and replace pages
    // take the document's selected text.
    void ShowFind(int page);
    // F3 / Shift+F3 with the find page's text and options.
    void FindNext(bool backwards);
    // Asks for a text and reports how often it occurs (overlapping ones included).
    void CountMatches(bool caseSensitive);
    void ToggleBookmark();
    void NextBookmark();
    void PreviousBookmark();
    void ClearBookmarks();
    // Opens the file (or web address) whose name is selected.
    void JumpToSelFile();

    // --- Quick search ------------------------------------------------------------------------
    // Creates the quick search box `txtQuicksearch` (its text at start: interface string 218).
    QLineEdit *CreateQuickSearchBox(QWidget *parent);
    QLineEdit *QuickSearchBox() const;
    // Ctrl+I: empties the box and gives it the focus.
    void IncrementalSearch();
    void QuickSearchChanged(const QString &text);
    void QuickSearchEnter();

    // --- Properties --------------------------------------------------------------------------
    // File > Properties and Tools > Statistics: the properties window, without blocking.
    void ShowProperties();
    frmProps *PropertiesWindow() const;

    // Document commands on / off: the find dialog's controls and the quick search box follow.
    void SetDocumentCommands(bool on);

private:
    void code(bool encode);
    void insertFromDialog(bool content, int caption);

    CommandContext m_ctx;
    QPointer<frmFind> m_find;
    QPointer<frmProps> m_props;
    QPointer<QLineEdit> m_quick;
    bool m_docCommandsOn = true;
};
