/*
 * A fixed-size dialog for a project member's title, path and description. The constructor builds
 * the fields and a four-row grid. ShowProps fills the fields before Run shows the dialog or hands
 * it to ExecHook, and callers read Title, Path and Description afterwards. The two text getters
 * substitute resource placeholders for empty text.
 */
#include "frmProjectProps.h"

#include "Prompts.h"
#include "ResStrings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmProjectProps::frmProjectProps(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectProps"));
    setWindowTitle(ResString(881));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setReadOnly(true);
    cmdBrowse = new QPushButton(ResString(885), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the box instead of typing a tab, so the keyboard can still reach OK
    // and Cancel.
    txtDescription->setTabChangesFocus(true);
    cmdOK = new QPushButton(ResString(820), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is triggered by Enter in the single-line fields.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(ResString(821), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grid = new QGridLayout(this);
    // Each label is the buddy of its field, so a mnemonic in the label text focuses that field.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(ResString(882), txtTitle), 0, 0);
    grid->addWidget(txtTitle, 0, 1, 1, 2);
    grid->addWidget(label(ResString(883), txtPath), 1, 0);
    grid->addWidget(txtPath, 1, 1);
    grid->addWidget(cmdBrowse, 1, 2);
    // Top-aligned so the label stays beside the first line of the tall description box.
    grid->addWidget(label(ResString(884), txtDescription), 2, 0, Qt::AlignTop);
    grid->addWidget(txtDescription, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(460, 260);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        // The file dialog's caption is the Browse text with "..." removed, and the dialog starts
        // from the current path.
        const QStringList chosen = Prompts::instance().openFiles(this, ResString(885).remove(QStringLiteral("...")),
                                                                 txtPath->text(), ResString(837) + QStringLiteral(" (*)"), false);
        if (!chosen.isEmpty()) // cancelled: the path stays
            txtPath->setText(chosen.first());
    });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmProjectProps::ShowProps(const QString &title, const QString &path, const QString &description)
{
    txtTitle->setText(title);
    txtPath->setText(path);
    txtDescription->setPlainText(description);
}

QString frmProjectProps::Title() const
{
    // Only a truly empty title gets the placeholder; a title made of spaces is returned as typed.
    return txtTitle->text().isEmpty() ? ResString(927) : txtTitle->text();
}

QString frmProjectProps::Path() const
{
    return txtPath->text();
}

QString frmProjectProps::Description() const
{
    const QString d = txtDescription->toPlainText();
    return d.isEmpty() ? ResString(878) : d;
}
