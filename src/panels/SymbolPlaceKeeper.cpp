#include "SymbolPlaceKeeper.h"

#include "SymbolListModel.h"

#include <QAbstractItemView>

SymbolPlaceKeeper::SymbolPlaceKeeper(QAbstractItemView *view, SymbolListModel *model)
    : QObject(view), m_view(view), m_model(model)
{
    // Connected after the view's own: the view has taken the new rows when restore runs.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &SymbolPlaceKeeper::remember);
    connect(model, &QAbstractItemModel::modelReset, this, &SymbolPlaceKeeper::restore);
}

void SymbolPlaceKeeper::remember()
{
    const SymbolEntry *current = m_model->EntryAt(m_view->currentIndex().row());
    const SymbolEntry *top = m_model->EntryAt(m_view->indexAt(QPoint(1, 1)).row());
    m_hadCurrent = current;
    m_hadTop = top;
    if (current)
        m_current = *current;
    if (top)
        m_top = *top;
    m_filter = m_model->Filter();
    m_sorted = m_model->SortedByName();
}

void SymbolPlaceKeeper::restore()
{
    if (!m_model->KeepsPlace()) {
        m_view->scrollToTop();
        return;
    }
    // The scroll range must be that of the new rows before anything is scrolled to.
    m_view->doItemsLayout();
    const int current = m_hadCurrent ? m_model->RowOf(m_current) : -1;
    if (current >= 0)
        m_view->setCurrentIndex(m_model->index(current, 0));
    const bool sameRows = m_filter == m_model->Filter() && m_sorted == m_model->SortedByName();
    const int top = m_hadTop ? m_model->RowOf(m_top) : -1;
    // A fresh read keeps what was in view; a new filter or order brings the current entry into it.
    if (sameRows && top >= 0)
        m_view->scrollTo(m_model->index(top, 0), QAbstractItemView::PositionAtTop);
    else if (current >= 0)
        m_view->scrollTo(m_model->index(current, 0));
}
