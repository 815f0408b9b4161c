#pragma once
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class ScriptControl;

// The script window ("ScriptWindow"): twelve control arrays whose element 0 is a template; a
// script loads further elements by index and their clicks call the procedure in their Tag.
class ScriptForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString AssignedScript READ AssignedScript WRITE SetAssignedScript)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
public:
    enum Kind {
        kButton, kLabel, kTextBox, kEditBox, kComboBox, kListBox, kCheckBox, kPictureBox,
        kFileListBox, kDirListBox, kDriveListBox, kTimer, KindCount
    };
    explicit ScriptForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &c) { setWindowTitle(c); }
    QString AssignedScript() const { return m_script; }
    void SetAssignedScript(const QString &s) { m_script = s; }
    int Width() const;
    void SetWidth(int twips);
    int Height() const;
    void SetHeight(int twips);

    Q_INVOKABLE QObject *Buttons(const QVariant &i) { return element(kButton, i); }
    Q_INVOKABLE QObject *Labels(const QVariant &i) { return element(kLabel, i); }
    Q_INVOKABLE QObject *TextBoxes(const QVariant &i) { return element(kTextBox, i); }
    Q_INVOKABLE QObject *EditBoxes(const QVariant &i) { return element(kEditBox, i); }
    Q_INVOKABLE QObject *ComboBoxes(const QVariant &i) { return element(kComboBox, i); }
    Q_INVOKABLE QObject *ListBoxes(const QVariant &i) { return element(kListBox, i); }
    Q_INVOKABLE QObject *CheckBoxes(const QVariant &i) { return element(kCheckBox, i); }
    Q_INVOKABLE QObject *PictureBoxes(const QVariant &i) { return element(kPictureBox, i); }
    Q_INVOKABLE QObject *FileListBoxes(const QVariant &i) { return element(kFileListBox, i); }
    Q_INVOKABLE QObject *DirListBoxes(const QVariant &i) { return element(kDirListBox, i); }
    Q_INVOKABLE QObject *DriveListBoxes(const QVariant &i) { return element(kDriveListBox, i); }
    Q_INVOKABLE QObject *Timers(const QVariant &i) { return element(kTimer, i); }
    Q_INVOKABLE void Show() { show(); raise(); }
    Q_INVOKABLE void Hide() { hide(); }
    Q_INVOKABLE void Move(int left, int top, const QVariant &width = QVariant(), const QVariant &height = QVariant());

    // Loads element `index` of the array (steps of the command object's Load members); false
    // with `error` set (the language's error number) when the index is taken or out of range.
    bool Load(Kind kind, int index, const QString &caption, const QString &procedure, int *error);
    // The element, or nullptr (raising "Control array element doesn't exist" for scripts).
    QObject *element(Kind kind, const QVariant &index);
    ScriptControl *control(Kind kind, int index) const { return m_items[kind].value(index); }
    // Closes the window and unloads every loaded element (the templates stay).
    void Unload();
    // The description of an error number Load gives.
    static QString ErrorText(int number);
    // Pixels per twip at the screen's dpi.
    static double twipsPerPixel();
    // Called with the Tag when a loaded button, label or list box is clicked.
    std::function<void(const QString &procedure)> Clicked;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Moves and shrinks the window, title bar included, into the free area of its screen.
    void keepOnScreen();
    void fitLater();

    QMap<int, ScriptControl *> m_items[KindCount];
    bool m_fitting = false;
    bool m_fitPending = false;
    QString m_script;
};
