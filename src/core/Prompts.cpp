/*
 * Routes every modal question through a Prompts object: instance() returns the one installed by
 * setInstance, or else a single DesktopPrompts built on first use. DesktopPrompts maps the classic
 * style numbers onto QMessageBox icons, buttons and default button, then maps the clicked button
 * back to a MsgResult. Its other methods wrap Qt's input and file dialogs.
 */
#include "Prompts.h"
#include "WholeNameFileDialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
Prompts *g_installed = nullptr;

QMessageBox::Icon iconFor(int style)
{
    // The icon values 16 to 64 all lie in the bits this mask keeps; any other value gives no icon.
    switch (style & 0x70) {
    case MsgStyle::Critical: return QMessageBox::Critical;
    case MsgStyle::Question: return QMessageBox::Question;
    case MsgStyle::Exclamation: return QMessageBox::Warning;
    case MsgStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
}

Prompts &Prompts::instance()
{
    static DesktopPrompts desktop;
    return g_installed ? *g_installed : desktop;
}

void Prompts::setInstance(Prompts *p) { g_installed = p; }

int DesktopPrompts::message(QWidget *parent, const QString &text, int style, const QString &title)
{
    QMessageBox box(iconFor(style), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::NoButton, parent);
    struct B { QMessageBox::StandardButton button; int result; };
    QList<B> buttons;
    // The low bits choose the buttons; values outside the listed styles get a single Ok.
    switch (style & 0x7) {
    case MsgStyle::OkCancel: buttons = {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}}; break;
    case MsgStyle::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, MsgResult::Abort}, {QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Ignore, MsgResult::Ignore}};
        break;
    case MsgStyle::YesNoCancel:
        buttons = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}, {QMessageBox::Cancel, MsgResult::Cancel}};
        break;
    case MsgStyle::YesNo: buttons = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}}; break;
    case MsgStyle::RetryCancel: buttons = {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, MsgResult::Ok}}; break;
    }
    for (const B &b : buttons)
        box.addButton(b.button);
    // DefaultButton3 wins when both bits are set. A default beyond the buttons is not set:
    // DefaultButton3 with OkCancel gives index 2 of two buttons and leaves the choice to Qt.
    const int def = (style & MsgStyle::DefaultButton3) ? 2 : (style & MsgStyle::DefaultButton2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].button);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B &b : buttons)
        if (b.button == clicked)
            return b.result;
    // When no listed button matched, a box with several buttons reads as Cancel and a lone Ok box
    // as Ok.
    return buttons.size() > 1 ? MsgResult::Cancel : MsgResult::Ok;
}

int DesktopPrompts::choice(QWidget *parent, const QString &text, const QString &title, const QStringList &buttons,
                           int defaultButton)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> made;
    for (int i = 0; i < buttons.size(); ++i) {
        // The last button is the rejecting one and also the escape button, so Escape returns its
        // index.
        const auto role = i == buttons.size() - 1 ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made.append(box.addButton(buttons[i], role));
    }
    if (defaultButton >= 0 && defaultButton < made.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(made[defaultButton]));
    if (!made.isEmpty())
        box.setEscapeButton(made.last());
    box.exec();
    // indexOf gives -1 when no button was clicked.
    return made.indexOf(box.clickedButton());
}

QString DesktopPrompts::input(QWidget *parent, const QString &prompt, const QString &title, const QString &value,
                              bool *ok)
{
    return QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, ok);
}

QStringList DesktopPrompts::openFiles(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filter, bool multiple)
{
    WholeNameFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The dialog's result is not checked; the answer comes from chosenFiles alone.
    dialog.exec();
    return dialog.chosenFiles();
}

QString DesktopPrompts::saveFile(QWidget *parent, const QString &title, const QString &suggested,
                                 const QString &filter)
{
    WholeNameFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.exec();
    // value(0) gives "" when nothing was chosen.
    return dialog.chosenFiles().value(0);
}

int MsgBox(const QString &text, int style, const QString &title)
{
    return Prompts::instance().message(nullptr, text, style, title);
}
