#pragma once
#include <QDialog>

class DocumentCommands;
class EditControl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The find dialog with its three pages (find, replace, go to). Created once and then only
// hidden and shown, so what the user typed and checked stays for the run. Not modal; it sees
// every key first: Ctrl+Tab goes to the next page, Enter runs the page's main button, Escape
// hides the dialog.
class frmFind : public QDialog
{
    Q_OBJECT
public:
    enum Page { FindPage = 0, ReplacePage = 1, GotoPage = 2 };
    enum OptionBox { WholeWord = 0, MatchCase = 1, RegularExpression = 2 };

    frmFind(DocumentCommands *commands, QWidget *owner);

    void SelectPage(int page);
    int CurrentPage() const;
    // Puts the text into the find boxes of the find and replace pages.
    void SetFindText(const QString &text);
    bool Option(Page page, OptionBox box) const;
    // While a macro is recorded: the search `name` (Search.FindNext …) with this page's text,
    // the replacement when `replacing`, and the options, so that replay repeats it exactly.
    void RecordSearch(const QString &name, Page page, bool replacing = false, bool inSelection = false) const;
    // The control's search flags from the page's boxes and its find text.
    void ApplyOptions(EditControl *control, Page page) const;
    // Enables every control (the character option stays disabled) or disables all but the tab
    // strip and the page containers.
    void ChangeControlStates(bool enabled);
    // Spin maximum = the document's line count; the line option shows the range.
    void UpdateUpDown();

    // The buttons' actions.
    void Find();
    void FindAll();
    void Replace();
    void ReplaceAll();
    void Go();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;

private:
    QWidget *buildFindPage();
    QWidget *buildReplacePage();
    QWidget *buildGotoPage();
    QWidget *commonButtons(QWidget *page, int index, QWidget *mainButton, QWidget *second);
    void checkGotoText();
    void setTransparent(bool on);
    void stepGoto(int delta);
    void backToDialog();

    DocumentCommands *m_commands;
    QTabBar *tbsPages = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *cboFind = nullptr;
    QComboBox *cmbFindReplace = nullptr;
    QComboBox *cboReplace = nullptr;
    QCheckBox *m_options[2][3] = {};
    QRadioButton *optReplaceScope[2] = {};
    QRadioButton *optGotoWhat[3] = {};
    QLineEdit *txtGoto = nullptr;
    QWidget *UpDown1 = nullptr;
    int m_upDownMax = 1;
    QCheckBox *chkTransparent[3] = {};
    bool m_centred = false;
    bool m_checkingGoto = false;
};
