#include "SymbolListModel.h"

#include "ResStrings.h"

void SymbolListModel::SetSymbols(const QList<SymbolEntry> &symbols)
{
    m_all = symbols;
    refilter();
}

void SymbolListModel::SetFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refilter();
}

void SymbolListModel::SetSortedByName(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    refilter();
}

void SymbolListModel::refilter()
{
    beginResetModel();
    m_shown = SymbolList::Filtered(m_all, m_filter, m_sorted);
    endResetModel();
}

int SymbolListModel::LineAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_all[m_shown[row]].line : 0;
}

int SymbolListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int SymbolListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SymbolListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const SymbolEntry &e = m_all[m_shown[index.row()]];
    if (role == LineRole)
        return e.line;
    if (role == Qt::ToolTipRole)
        return QStringLiteral("%1 (%2)").arg(e.qualifiedName(), e.kind);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn: return e.qualifiedName();
    case KindColumn: return e.kind;
    case LineColumn: return e.line;
    default: return {};
    }
}

QVariant SymbolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return ResString(344 + section);
}
