/*
 * A file dialog that takes a typed name holding double quotes as one whole path where it can only
 * mean one file, instead of letting the base dialog split it into several names. WholeTypedName
 * makes that decision for three callers: the text-change handler, the Enter handler and accept.
 * When it returns a path, accept stores it in m_whole and closes through QDialog::accept.
 * chosenFiles then returns that path, or the base dialog's selectedFiles when m_whole is empty, so
 * it is only meaningful after the dialog has been accepted.
 */
#include "WholeNameFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

WholeNameFileDialog::WholeNameFileDialog(QWidget *parent, const QString &caption, const QString &start,
                                         const QString &filter)
    : QFileDialog(parent, caption, start, filter)
{
    // Connected after the dialog's own check, which switches the button off for such a name.
    if (auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
        // keepOkButtonOn only ever turns the button on; for other names it leaves whatever state
        // the dialog's own check chose.
        connect(edit, &QLineEdit::textChanged, this, &WholeNameFileDialog::keepOkButtonOn);
        // Enter takes such a name even while the dialog's own check holds the button off, and
        // also when it only closed the completion list.
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            // The folder is read when Enter is pressed, so a relative name resolves against the
            // folder shown at that moment.
            if (isVisible() && WholeTypedName(edit->text(), directory().absolutePath(), acceptMode() == AcceptSave))
                accept();
        });
    }
}

std::optional<QString> WholeNameFileDialog::WholeTypedName(const QString &typed, const QString &folder, bool saving)
{
    // Without any quote the base dialog's own parsing applies unchanged.
    if (!typed.contains(QLatin1Char('"')))
        return std::nullopt;
    const QFileInfo info(QDir(folder), typed);
    // An existing file is taken whole in both modes: with folder /d holding a"b.txt, typing
    // a"b.txt gives /d/a"b.txt.
    if (info.isFile())
        return info.absoluteFilePath();
    // When opening, a name that is not an existing file falls back; a folder never counts as a
    // file to save.
    if (!saving || info.isDir())
        return std::nullopt;
    // "name" alone is the quoted form of a plain name.
    const bool oneQuotedName = typed.size() >= 2 && typed.startsWith(QLatin1Char('"'))
                               && typed.endsWith(QLatin1Char('"')) && typed.count(QLatin1Char('"')) == 2;
    // "notes.txt" (two quotes, one at each end) stays the dialog's quoted plain name, while say
    // "hi".txt becomes a new path to save.
    if (oneQuotedName)
        return std::nullopt;
    return info.absoluteFilePath();
}

void WholeNameFileDialog::keepOkButtonOn()
{
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *box = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!edit || !box)
        return;
    if (WholeTypedName(edit->text(), directory().absolutePath(), acceptMode() == AcceptSave))
        if (QPushButton *ok = box->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open))
            ok->setEnabled(true);
}

void WholeNameFileDialog::accept()
{
    // Cleared first, so a name kept from an earlier accept cannot outlive a later one that takes
    // the normal path.
    m_whole.clear();
    const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const bool saving = acceptMode() == AcceptSave;
    const auto whole = edit ? WholeTypedName(edit->text(), directory().absolutePath(), saving) : std::nullopt;
    if (!whole) {
        QFileDialog::accept();
        return;
    }
    // QDialog::accept below skips QFileDialog's checks, so the overwrite question is asked here
    // and follows DontConfirmOverwrite.
    if (saving && QFileInfo::exists(*whole) && !testOption(DontConfirmOverwrite)) {
        const auto answer = QMessageBox::warning(
            this, windowTitle(),
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(*whole).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // On No the dialog stays open and m_whole stays empty.
        if (answer != QMessageBox::Yes)
            return;
    }
    m_whole = *whole;
    QDialog::accept();
}

QStringList WholeNameFileDialog::chosenFiles() const
{
    // A rejected or cancelled dialog yields an empty list even if a name was stored.
    if (result() != Accepted)
        return {};
    return m_whole.isEmpty() ? selectedFiles() : QStringList{m_whole};
}
