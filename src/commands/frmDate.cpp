#include "frmDate.h"

#include "InsertionText.h"
#include "ResStrings.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmDate::frmDate(const QDateTime &when, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDate"));
    setWindowTitle(QStringLiteral("Datum/Zeit einfügen"));
    setProperty(UiTag::Tag, QStringLiteral("501"));
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(DateTimeRows(when));
    List1->setMinimumSize(300, List1->sizeHintForRow(0) * 13 + 2 * List1->frameWidth() + 4);
    layout->addWidget(List1);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = new QPushButton(QStringLiteral("&OK"), buttons);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setProperty(UiTag::Tag, QStringLiteral("820"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), buttons);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setProperty(UiTag::Tag, QStringLiteral("821"));
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    ApplyInterfaceStrings(this);
}

QString frmDate::ChosenText() const
{
    const QListWidgetItem *item = List1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}
