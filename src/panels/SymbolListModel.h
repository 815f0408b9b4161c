#pragma once
#include "SymbolList.h"

#include <QAbstractTableModel>

// The symbols of one document as the sheet and the Go to Symbol list show them: name (with its
// scope), kind and line; filtered and ordered by SymbolList. A new list or filter resets the
// model in one step, so even tens of thousands of entries cost the window little.
class SymbolListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, KindColumn, LineColumn, ColumnCount };
    static constexpr int LineRole = Qt::UserRole + 1;
    using QAbstractTableModel::QAbstractTableModel;

    void SetSymbols(const QList<SymbolEntry> &symbols);
    const QList<SymbolEntry> &Symbols() const { return m_all; }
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
};
