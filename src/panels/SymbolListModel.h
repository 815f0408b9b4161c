#pragma once
#include "SymbolList.h"

#include <QAbstractTableModel>

// The symbols of one document as the sheet and the Go to Symbol list show them: name (with its
// scope), kind and line; filtered and ordered by SymbolList. A new list or filter resets the
// model in one step (never row by row), so even tens of thousands of entries cost the window
// little.
class SymbolListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, KindColumn, LineColumn, ColumnCount };
    static constexpr int LineRole = Qt::UserRole + 1;
    using QAbstractTableModel::QAbstractTableModel;

    // A new list. `sameDocument`: a fresh read of the text shown so far, so views keep their
    // place (KeepsPlace). When only line numbers moved, as typing mostly does, the rows stay
    // and only their data changes; otherwise the model resets in one step.
    void SetSymbols(const QList<SymbolEntry> &symbols, bool sameDocument = false);
    const QList<SymbolEntry> &Symbols() const { return m_all; }
    // During a reset: whether views should keep the entry they showed (a new read of the same
    // text, a new filter or order) rather than start at the top (another document).
    bool KeepsPlace() const { return m_keepPlace; }
    // The entry of a shown row (nullptr for none), and the row of the shown entry most like
    // `e` (same name, kind and scope, nearest line), -1 for none.
    const SymbolEntry *EntryAt(int row) const;
    int RowOf(const SymbolEntry &e) const;
    void SetFilter(const QString &filter);
    QString Filter() const { return m_filter; }
    void SetSortedByName(bool sorted);
    bool SortedByName() const { return m_sorted; }
    // The line (from 1) of the shown row, 0 for none.
    int LineAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refilter();
    QList<SymbolEntry> m_all;
    QList<int> m_shown;
    QString m_filter;
    bool m_sorted = false;
    bool m_keepPlace = true;
};
