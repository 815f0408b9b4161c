#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The properties of one project member: title, path (changed only through Browse) and
// description. OK puts the placeholders in for an empty title or description.
class frmProjectProps : public QDialog
{
    Q_OBJECT
public:
    explicit frmProjectProps(QWidget *parent = nullptr);

    void ShowProps(const QString &title, const QString &path, const QString &description);
    QString Title() const;
    QString Path() const;
    QString Description() const;

    QLineEdit *txtTitle;
    QLineEdit *txtPath;
    QPlainTextEdit *txtDescription;
    QPushButton *cmdBrowse;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // Tests answer the dialog here instead of a person; nullptr shows it modally.
    static inline std::function<int(frmProjectProps &)> ExecHook;
    int Run() { return ExecHook ? ExecHook(*this) : exec(); }
};
