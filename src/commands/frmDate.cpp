/*
 * Builds a fixed-size dialog that lists the date and time texts DateTimeRows makes for one moment.
 * OK, Enter on the default button or a double click accepts it, and the caller then reads
 * ChosenText. The list is sized for 13 rows and widened so the bold window title fits.
 */
#include "frmDate.h"

#include "InsertionText.h"
#include "ResStrings.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmDate::frmDate(const QDateTime &when, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDate"));
    setWindowTitle(QStringLiteral("Datum/Zeit einfügen"));
    setProperty(UiTag::Tag, QStringLiteral("501"));
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(DateTimeRows(when));
    // The height shows 13 rows plus both frame edges and 4 pixels. With 20-pixel rows and a
    // 1-pixel frame this is 260 + 2 + 4 = 266.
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
    // The window is as wide as its list, which is narrow: leave room for the whole title and
    // the desktop's buttons beside it (title bars use a bold font).
    QFont titleFont = font();
    titleFont.setBold(true);
    // The title width is scaled by 5/4, and 120 is added for the window buttons. A 160-pixel title
    // gives 320, so with 9-pixel side margins the list gets at least 302.
    const int titleRoom = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 5 / 4 + 120;
    const QMargins m = layout->contentsMargins();
    List1->setMinimumWidth(std::max(List1->minimumWidth(), titleRoom - m.left() - m.right()));
}

QString frmDate::ChosenText() const
{
    const QListWidgetItem *item = List1->currentItem();
    // A current row that is not selected counts as no choice and gives the empty text.
    return item && item->isSelected() ? item->text() : QString();
}
