#pragma once
#include "DiskFileState.h"
#include "EditorConfig.h"
#include "SessionSaving.h"
#include "TextCodec.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class DocumentHost;
class CodeList;
class EditControl;
class QLabel;
class QTimer;

// A document window: one text in the editing control `txtText`. Its caption is the file name
// (or the new-document caption with a running number) with a trailing "*" while it has unsaved
// changes. Opens maximised in the main window; asks before closing with unsaved changes.
class frmProgramming : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Changed READ Changed WRITE SetChanged)
    Q_PROPERTY(QString CurFilename READ CurFilename WRITE SetCurFilename)
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)
public:
    explicit frmProgramming(DocumentHost *host, QWidget *parent = nullptr);
    ~frmProgramming() override;

    EditControl *txtText = nullptr;
    // Shown while the text has lines too long to show in one piece.
    QLabel *lblLongLines = nullptr;

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed);
    QString CurFilename() const { return m_curFilename; }
    void SetCurFilename(const QString &path);
    QString Language() const;
    void SetLanguage(const QString &name);
    qint64 BoundBrowserhWnd = 0;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption);

    // Passes the command to the control, then gives it the keyboard focus.
    void ExecuteCmd(int command, const QVariant &data = QVariant());
    void Undo();
    void Redo();
    void Zoom(bool zoomOut = false);
    void ResetZoom();
    void GotoCol(int column);
    void SetCursor(const QString &marker);
    void ScrollToCenter(bool setSelection = false);
    // Shows the text as a web page in the browser window with that handle, or in a new one that
    // becomes BoundBrowserhWnd. Does nothing without browser windows.
    void UpdatePreview(qint64 browserHwnd);

    // Line and block commands (frmProgrammingCommands.cpp); each one is a single undo step.
    void Comment();
    void Uncomment();
    // Uncomments when every selected line is commented (or the selection is one comment
    // block), else comments.
    void ToggleComment();
    void SortLines();
    void StripBlankFromLineEnd();
    void AddToLine(const QString &before, const QString &after);
    void CompleteLine();
    void SelectFirstLineEntirely();
    // Split views (frmProgrammingSplit.cpp): a second view of the same text below
    // (Qt::Vertical) or beside (Qt::Horizontal) txtText. txtText stays the first view; the
    // view commands act on ActiveView(), the one that has or last had the focus.
    void Split(Qt::Orientation orientation);
    void CloseSplit();
    EditControl *SecondView() const { return m_second; }
    EditControl *ActiveView() const;
    // txtText, and the second view while there is one.
    QList<EditControl *> Views() const;
    // Runs a command written for txtText on the focused view: while the second view has the
    // focus, txtText takes its carets and selections for the command, the second view takes
    // the result, and txtText gets its own back.
    void RunOnActiveView(const std::function<void()> &command);
    // The split as the session keeps it, and making it again (after the text has arrived).
    SessionSaving::SplitView SplitState() const;
    void RestoreSplit(const SessionSaving::SplitView &split);

    // Saves under CurFilename, or asks for a name. Returns true when the text was written.
    bool Save(bool setFocusIfUnsaved = false);
    // Asks for a name and saves; `initDir` is the dialog's first folder.
    bool SaveAs(const QString &initDir = QString());

    // Compares the file on disk with the state of the last load or save. Changed by another
    // program: an unchanged document reloads quietly (the caret stays), a changed one asks
    // whether to reload or keep this version. Deleted: says so and marks the document changed,
    // so that it is saved (which writes the file again). Called by the file watcher, when the
    // main window gets the focus, and before every save.
    void CheckDiskFile();
    // Reads the file again (as `encoding` when given), keeping the caret. False, with a message,
    // when it cannot be read; the text then stays as it was.
    bool ReloadFromDisk(std::optional<TextEncoding> encoding = std::nullopt);
    // Reopens the file with the bytes read as `encoding` (asks first when that drops changes).
    void ReopenWithEncoding(TextEncoding encoding);
    // Saves in `encoding`; the document keeps its old encoding when the save does not happen.
    bool SaveWithEncoding(TextEncoding encoding);
    // Converts every line end of the text (one undo step) and types new ones that way.
    void ConvertLineEnds(LineEnding ending);
    // The last close was refused because the save chosen in the close prompt did not happen:
    // asking again at once would only repeat the prompt.
    bool SaveFailedOnClose() const { return m_saveFailedOnClose; }

    // The recovery timer's action: writes the recovery file while the text has unsaved changes.
    // Each window keeps its own file, also beside another window with the same caption.
    void AutosaveDocument();
    // Loads the file into the control: Changed false, caption and CurFilename set. False, with
    // the reason in `error`, when the file cannot be read.
    // From kBackgroundLoadSize bytes on, the text is read on a worker thread and arrives after
    // the window shows (Loading() until then; saving refuses meanwhile).
    bool LoadFile(const QString &path, QString *error = nullptr);
    bool Loading() const;
    // Returns once a background read has ended (the text is there, or the read failed or the
    // window went); user input waits meanwhile. At once when nothing is being read.
    void WaitUntilLoaded();
    static constexpr qint64 kBackgroundLoadSize = qint64(4) << 20;
    // Files about to be opened (the command line's): the first one that LoadFile will read in
    // the background starts being read now, while the main window is still being built.
    static void PreloadFiles(const QStringList &paths);

    // What the .editorconfig files above the file ask of it (frmProgrammingEditorConfig.cpp):
    // read when the file is loaded and when a new document is first saved.
    const EditorConfigRules &EditorRules() const { return m_rules; }

    // Applies the editor settings (colours, fonts, tabs, margins) to the control.
    void ApplySettings();
    // Called by the main window when the document becomes active / loses the activation.
    void Activate();
    void Deactivate();

    static constexpr const char *kName = "frmProgramming";

signals:
    // The encoding or the line-end style changed (the status bar shows them).
    void FileFormatChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onSelChange();
    // The context menu of either view: spelling at the clicked word, then the Edit menu.
    void onRightClick(EditControl *view, const QPoint &pos, bool *handled);
    void showCaretInStatus();
    void updateLongLineBar();
    void onBackgroundLoaded(bool ok);
    void onKeyDown(int keyCode, int shift, bool *cancel);
    void onKeyPress(const QString &character, bool *cancel);
    void prettyListCurrentLine();
    void onCodeListRequest(CodeList *list, bool *show);
    void onCodeListChosen(CodeList *list, bool *handled);
    bool writeTo(const QString &path);
    // Marks the text changed or not, as the control's save point says (or always changed after
    // a change outside the text).
    void setChangedMark(bool changed);
    void setWatchedPath(const QString &path);
    // Deletes the recovery file this window wrote: its text is saved, reloaded or given up.
    void dropRecoveryFile();
    // Reads the rules for `path` and applies indentation, tabs, typed line ends and (for a new
    // file or one without a byte-order mark or telling bytes) the encoding, except what the user
    // set in this document by hand. A malformed .editorconfig is named once per session.
    void applyEditorConfig(const QString &path, bool newFile);
    // Before a save: trailing blanks, the final line end and the line-end style as the rules
    // ask, as one undo step; a conversion of line ends is said in the status bar.
    void applySaveRules();
    // Asks whether to overwrite a file another program changed since the last load or save.
    bool confirmOverwrite();
    // Asks about a read-only target: save under another name, make it writable, or stop.
    enum class ReadOnlyAnswer { Write, OtherName, Stop };
    ReadOnlyAnswer checkReadOnly(const QString &path);

    DocumentHost *m_host;
    EditControl *m_second = nullptr;
    class QSplitter *m_splitter = nullptr;
    bool m_onActiveView = false; // RunOnActiveView is running a command
    QTimer *timAutoSave = nullptr;
    QString m_curFilename;
    QString m_watchedPath;
    QString m_titleBeforeLoad; // the caption to go back to when a background read fails
    bool m_changed = false;
    // Changed for a reason the text's undo history does not know (marked by a caller, or the
    // file was deleted on disk): undoing back to the saved text keeps the mark.
    bool m_changedBeyondText = false;
    bool m_saveFailedOnClose = false;
    bool m_saving = false;
    DiskFileState m_disk;
    EditorConfigRules m_rules;
    // Set by hand in this document: the rules do not change them any more.
    bool m_handLineEnd = false;
    bool m_handEncoding = false;
    QString m_recoveryFile;
    QTimer *m_diskTimer = nullptr;
};
