/*
 * Holds a document's full symbol list in m_all and the rows on view in m_shown, a list of indexes
 * into m_all that SymbolList::Filtered builds from the filter text and the sort flag. A change of
 * filter or order replaces m_shown inside one reset, and the view methods read entries through
 * m_shown.
 */
#include "SymbolListModel.h"

#include "ResStrings.h"

#include <cstdlib>

void SymbolListModel::SetSymbols(const QList<SymbolEntry> &symbols, bool sameDocument)
{
    QList<int> shown = SymbolList::Filtered(symbols, m_filter, m_sorted);
    // Same rows in the same order with only the lines changed: the data is swapped without a
    // reset, so views keep their selection and scroll. The range is skipped when nothing is shown,
    // since index(-1, ...) would be invalid.
    if (sameDocument && shown == m_shown && SymbolList::SameApartFromLines(symbols, m_all)) {
        m_all = symbols;
        if (!m_shown.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, ColumnCount - 1));
        return;
    }
    // Views read KeepsPlace during the reset, so it holds sameDocument only until endResetModel
    // and is then set back to true for later filter and order resets.
    m_keepPlace = sameDocument;
    beginResetModel();
    m_all = symbols;
    m_shown = std::move(shown);
    endResetModel();
    m_keepPlace = true;
}

const SymbolEntry *SymbolListModel::EntryAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? &m_all[m_shown[row]] : nullptr;
}

int SymbolListModel::RowOf(const SymbolEntry &e) const
{
    int best = -1;
    for (int row = 0; row < m_shown.size(); ++row) {
        const SymbolEntry &c = m_all[m_shown[row]];
        if (c.name == e.name && c.kind == e.kind && c.scope == e.scope
            && (best < 0 || std::abs(c.line - e.line) < std::abs(m_all[m_shown[best]].line - e.line)))
            best = row;
    }
    return best;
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
    const SymbolEntry *e = EntryAt(row);
    return e ? e->line : 0;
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
