/*
 * Builds the Symbols sheet on the shared model. A filter line and a sort box feed the model's
 * SetFilter and SetSortedByName, and a table shows its rows. Clicking or activating a row, or
 * pressing Enter in the filter line, turns the row into a line through the model and emits
 * GoToLine; a row with no line emits nothing. A SymbolPlaceKeeper on the table keeps its place
 * when the model resets.
 */
#include "SymbolSheet.h"

#include "ResStrings.h"
#include "SymbolListModel.h"
#include "SymbolPlaceKeeper.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

SymbolSheet::SymbolSheet(SymbolListModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("symbolSheet"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("txtSymbolFilter"));
    m_filter->setPlaceholderText(ResString(342));
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    m_sort = new QCheckBox(ResString(343), this);
    m_sort->setObjectName(QStringLiteral("chkSymbolSort"));
    m_sort->setChecked(model->SortedByName());
    // A table, not a tree: a tree lays out every row when the list is replaced (tens of
    // milliseconds for a large file), a table only the rows in view.
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("lvSymbols"));
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Fixed row heights let the table size its rows without measuring their contents.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->setModel(model);
    // Made after setModel so that its reset handlers run after the table's own; the table is its
    // parent, so it lives as long as the table does.
    new SymbolPlaceKeeper(m_list, model);
    QHeaderView *header = m_list->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionResizeMode(SymbolListModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SymbolListModel::KindColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(SymbolListModel::LineColumn, QHeaderView::Interactive);
    // The kind and line columns start as wide as a sample word or six digits plus two spaces, and
    // the name column stretches over the rest.
    header->resizeSection(SymbolListModel::KindColumn, m_list->fontMetrics().horizontalAdvance(QStringLiteral("function  ")));
    header->resizeSection(SymbolListModel::LineColumn, m_list->fontMetrics().horizontalAdvance(QStringLiteral("000000  ")));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblSymbolStatus"));
    m_status->setWordWrap(true);
    v->addWidget(m_filter);
    v->addWidget(m_sort);
    v->addWidget(m_list, 1);
    v->addWidget(m_status);

    connect(m_filter, &QLineEdit::textChanged, model, &SymbolListModel::SetFilter);
    connect(m_sort, &QCheckBox::toggled, model, &SymbolListModel::SetSortedByName);
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex &i) { goToRow(i.row()); });
    connect(m_list, &QTableView::activated, this, [this](const QModelIndex &i) { goToRow(i.row()); });
}

void SymbolSheet::SetStatus(const QString &text)
{
    m_status->setText(text);
    // An empty text hides the label, so the list gets its space.
    m_status->setVisible(!text.isEmpty());
}

QString SymbolSheet::Status() const
{
    return m_status->text();
}

void SymbolSheet::goToRow(int row)
{
    // LineAt returns 0 for a row that is not shown, so an invalid index (row -1) asks for no line.
    if (const int line = m_model->LineAt(row))
        emit GoToLine(line);
}

void SymbolSheet::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    emit Shown();
}

bool SymbolSheet::eventFilter(QObject *watched, QEvent *e)
{
    // From the filter line, Down enters the list and Enter goes to the first (or current) entry.
    if (watched == m_filter && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Down && m_model->rowCount() > 0) {
            m_list->setFocus();
            // Down always lands on the first row, whatever was current before, and is left to the
            // line edit when the list is empty.
            m_list->setCurrentIndex(m_model->index(0, 0));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex cur = m_list->currentIndex();
            // Enter is taken even when the list is empty; goToRow then finds no line for row 0 and
            // nothing happens.
            goToRow(cur.isValid() ? cur.row() : 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
