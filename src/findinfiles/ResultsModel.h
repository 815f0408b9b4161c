#pragma once
#include "SearchResults.h"

#include <QAbstractItemModel>

// The results as a tree: a row per file ("path (count)") with a row per matching line below it.
// Rows are appended as batches arrive; at most kMaxStoredMatches matches are kept (a line of
// text each), so a search with millions of matches stays within memory: the rest is counted,
// not listed, and LimitReached() says so.
class ResultsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxStoredMatches = 200000;
    // The spans of a match row (QList<LineHit::Span> as a QVariant list of QPoint(start, length)).
    static constexpr int SpansRole = Qt::UserRole + 1;
    static constexpr int LineTextRole = Qt::UserRole + 2;

    using QAbstractItemModel::QAbstractItemModel;

    void Clear();
    void Append(const QList<FileHit> &batch);
    bool LimitReached() const { return m_limitReached; }
    const QList<FileHit> &Files() const { return m_files; }
    qint64 StoredMatches() const { return m_stored; }

    // The file and line of a row (a file row: its first line); false for an invalid index.
    bool Location(const QModelIndex &index, int *file, int *line) const;
    QModelIndex LineIndex(int file, int line) const;
    // The rows as "file:line:text", one a line (a file row: all its lines).
    QString CopyText(const QModelIndexList &rows) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<FileHit> m_files;
    qint64 m_stored = 0;
    bool m_limitReached = false;
};
