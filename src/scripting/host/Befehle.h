#pragma once
#include <QObject>
#include <QVariant>

class ScriptHost;
class frmProgramming;

// The command object a script sees as "Scrivolant" (its members also without the name). One is
// made for every run and holds no state; once its run was reset it refuses to act.
class Befehle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant WindowCount READ WindowCount)
    Q_PROPERTY(QVariant CurrentFilehWnd READ CurrentFilehWnd)
    Q_PROPERTY(QVariant MainhWnd READ MainhWnd)
    // The caret and the selection's other end (the anchor): line and column from 1, columns in
    // characters. Setting the caret's line or column empties the selection.
    Q_PROPERTY(QVariant CaretLine READ CaretLine WRITE SetCaretLine)
    Q_PROPERTY(QVariant CaretColumn READ CaretColumn WRITE SetCaretColumn)
    Q_PROPERTY(QVariant AnchorLine READ AnchorLine)
    Q_PROPERTY(QVariant AnchorColumn READ AnchorColumn)
public:
    explicit Befehle(ScriptHost *host);

    Q_INVOKABLE void Wait(const QVariant &seconds);
    Q_INVOKABLE void SetText(const QString &text);
    Q_INVOKABLE QString GetText();
    Q_INVOKABLE void SetSelText(const QString &text);
    Q_INVOKABLE QString GetSelText();
    Q_INVOKABLE QString ReadInFile(const QString &path);
    Q_INVOKABLE void WriteToFile(const QString &path, const QString &text);
    Q_INVOKABLE void LoadButton(const QVariant &index, const QString &procedure);
    Q_INVOKABLE void LoadLabel(const QVariant &index, const QString &caption, const QString &procedure);
    Q_INVOKABLE void LoadTextbox(const QVariant &index, const QString &procedure);
    Q_INVOKABLE void LoadEditbox(const QVariant &index, const QString &procedure);
    Q_INVOKABLE void LoadCombobox(const QVariant &index, const QString &procedure);
    Q_INVOKABLE void LoadListbox(const QVariant &index, const QString &procedure);
    Q_INVOKABLE QVariant GetWindowCount();
    Q_INVOKABLE QVariant GetFilename();
    Q_INVOKABLE void NewDoc(const QString &language = QString(), const QString &defaultText = QString());
    Q_INVOKABLE void OpenDoc(const QString &fileName = QString());
    Q_INVOKABLE QVariant CloseCurrent();
    QVariant WindowCount();
    QVariant CurrentFilehWnd();
    QVariant MainhWnd();
    Q_INVOKABLE void Beep();
    Q_INVOKABLE void Hourglass();
    Q_INVOKABLE void ShowTipBox(const QString &text, const QString &headline);
    Q_INVOKABLE QString GetWebFileContents(const QVariant &url);
    // The interface language's name ("English", "Deutsch"), so macros can speak it.
    Q_INVOKABLE QString GetInterfaceLanguage();
    // Find in Files: searches the folder tree, fills the results panel and returns the number of
    // matches (-1 when the search could not run). `options`: letters R C W H B G N O (see the manual).
    Q_INVOKABLE QVariant FindInFiles(const QString &folder, const QString &pattern,
                                     const QString &filePatterns = QString(), const QString &options = QString());

    // Any command of the menus by its stable name (Edit.DeleteLine), with the arguments some
    // take (Search.Find "text", "MatchCase"); CommandNames lists them all (BefehleCommands.cpp).
    Q_INVOKABLE void RunCommand(const QString &name, const QVariant &a1 = QVariant(), const QVariant &a2 = QVariant(),
                                const QVariant &a3 = QVariant(), const QVariant &a4 = QVariant());
    Q_INVOKABLE QStringList CommandNames();
    QVariant CaretLine();
    QVariant CaretColumn();
    QVariant AnchorLine();
    QVariant AnchorColumn();
    void SetCaretLine(const QVariant &line);
    void SetCaretColumn(const QVariant &column);
    Q_INVOKABLE void SetCaret(const QVariant &line, const QVariant &column);
    Q_INVOKABLE void SetSelection(const QVariant &anchorLine, const QVariant &anchorColumn, const QVariant &caretLine,
                                  const QVariant &caretColumn);
    // Moves the caret `count` units ("Left", "WordRight", "Home", "PageDown", "DocumentEnd" …),
    // extending the selection when `extend` is True, as the keys do.
    Q_INVOKABLE void MoveCaret(const QString &unit, const QVariant &count = 1, const QVariant &extend = false);
    // An editing key `count` times ("Backspace", "Delete", "Enter", "Tab", "LineDelete" …).
    Q_INVOKABLE void EditKey(const QString &name, const QVariant &count = 1);

    // Largest file ReadInFile reads; larger ones (and endless devices) read as "".
    static constexpr qint64 kMaxReadSize = qint64(256) << 20;

private:
    bool alive() const;
    frmProgramming *document();
    // A position of the document from a line and column from 1 (clamped to the line).
    long positionOf(frmProgramming *d, const QVariant &line, const QVariant &column, bool *ok);
    QVariant lineOf(bool anchor);
    QVariant columnOf(bool anchor);
    void repeat(int message, const QVariant &count);
    void load(int kind, const QVariant &index, const QString &caption, const QString &procedure);

    ScriptHost *m_host;
    quint64 m_generation;
};
