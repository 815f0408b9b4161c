#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Every modal question the program asks goes through this interface, so tests can script the
// answers. Styles and results use the classic message-box numbers.
namespace MsgStyle {
enum : int {
    OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton2 = 256, DefaultButton3 = 512,
};
}
namespace MsgResult {
enum : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

class Prompts
{
public:
    virtual ~Prompts() = default;
    // A message box; returns a MsgResult value.
    virtual int message(QWidget *parent, const QString &text, int style, const QString &title) = 0;
    // A message box with three custom buttons; returns the 0-based index of the button chosen,
    // or -1 when the box was closed.
    virtual int choice(QWidget *parent, const QString &text, const QString &title, const QStringList &buttons,
                       int defaultButton) = 0;
    // An input box; `ok` is false when cancelled.
    virtual QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &value,
                          bool *ok) = 0;
    // Open dialog: chosen files (empty when cancelled).
    virtual QStringList openFiles(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                                  bool multiple) = 0;
    // Save dialog: chosen file ("" when cancelled).
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter) = 0;

    // The prompts in use; the desktop's dialogs unless a test installed others.
    static Prompts &instance();
    // Installs `p` (not owned); nullptr restores the desktop dialogs.
    static void setInstance(Prompts *p);
};

// The desktop's own dialogs.
class DesktopPrompts : public Prompts
{
public:
    int message(QWidget *parent, const QString &text, int style, const QString &title) override;
    int choice(QWidget *parent, const QString &text, const QString &title, const QStringList &buttons,
               int defaultButton) override;
    QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &value,
                  bool *ok) override;
    QStringList openFiles(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                          bool multiple) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter) override;
};

// Shorthand for Prompts::instance().message(nullptr, ...).
int MsgBox(const QString &text, int style = MsgStyle::OkOnly, const QString &title = QString());
