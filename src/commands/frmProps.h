#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class frmProgramming;

// The properties window of the active document: its file's name, folder, size, time stamps,
// attributes and icon, and the text's words, characters and lines. Not modal; Refresh reads the
// then active document again.
class frmProps : public QDialog
{
    Q_OBJECT
public:
    frmProps(std::function<frmProgramming *()> activeDocument, QWidget *owner = nullptr);

    // Fills the window from the active document (on opening and on Refresh).
    void Fill();
    QString dFileName;

    QLabel *Picture1 = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *lblLocation = nullptr;
    QLabel *lblSize = nullptr;
    QLabel *lblDate[3] = {};
    QCheckBox *chkAttrib[4] = {};
    QLabel *lblCount[3] = {};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillFile();
    void setFileFieldsEnabled(bool on);

    std::function<frmProgramming *()> m_activeDocument;
    QList<QWidget *> m_fileFields;
    QWidget *m_close = nullptr;
};
