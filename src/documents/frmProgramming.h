#pragma once
#include <QPointer>
#include <QWidget>

class DocumentHost;
class CodeList;
class EditControl;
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

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed);
    QString CurFilename() const { return m_curFilename; }
    void SetCurFilename(const QString &path) { m_curFilename = path; }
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

    // Saves under CurFilename, or asks for a name. Returns true when the text was written.
    bool Save(bool setFocusIfUnsaved = false);
    // Asks for a name and saves; `initDir` is the dialog's first folder.
    bool SaveAs(const QString &initDir = QString());

    // The recovery timer's action: writes the recovery file while the text has unsaved changes.
    void AutosaveDocument();
    // Loads the file into the control: Changed false, caption and CurFilename set. False, with
    // the reason in `error`, when the file cannot be read.
    bool LoadFile(const QString &path, QString *error = nullptr);

    // Applies the editor settings (colours, fonts, tabs, margins) to the control.
    void ApplySettings();
    // Called by the main window when the document becomes active / loses the activation.
    void Activate();
    void Deactivate();

    static constexpr const char *kName = "frmProgramming";

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onSelChange();
    void showCaretInStatus();
    void onKeyDown(int keyCode, int shift, bool *cancel);
    void onKeyPress(const QString &character, bool *cancel);
    void prettyListCurrentLine();
    void onCodeListRequest(CodeList *list, bool *show);
    void onCodeListChosen(CodeList *list, bool *handled);
    bool writeTo(const QString &path);
    // Asks about a read-only target: save under another name, make it writable, or stop.
    enum class ReadOnlyAnswer { Write, OtherName, Stop };
    ReadOnlyAnswer checkReadOnly(const QString &path);

    DocumentHost *m_host;
    QTimer *timAutoSave = nullptr;
    QString m_curFilename;
    bool m_changed = false;
};
