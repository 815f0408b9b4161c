#pragma once
#include "Wildcard.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QVector>

// The explorer's file list: name and size in KB in the user's locale, and the pattern box's
// marking (matching names bold and black, the others grey) while a pattern applies. The names
// come first, all at once; the sizes follow in pieces from the worker that reads them.
class ExplorerListModel : public QAbstractTableModel
{
public:
    explicit ExplorerListModel(QObject *parent = nullptr);

    // A new folder: its sorted file names, sizes not yet known. The marking is switched off.
    void Reset(const QString &folder, const QStringList &names);
    // Sizes of rows from `first` on, for the listing `generation` (older ones are dropped).
    void SetSizes(int first, const QVector<qint64> &sizes);
    QString Folder() const { return m_folder; }
    QString FilePath(int row) const;
    QString Name(int row) const { return row >= 0 && row < m_names.size() ? m_names[row] : QString(); }
    qint64 Size(int row) const { return row >= 0 && row < m_sizes.size() ? m_sizes[row] : -1; }
    const QStringList &Names() const { return m_names; }

    // `on` false: every item in the normal style. The view paints again; only the rows on
    // screen are asked, so marking costs nothing for a large folder.
    void SetPattern(const QString &pattern, bool on);
    bool PatternOn() const { return m_on; }
    bool Marked(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString m_folder;
    QStringList m_names;
    QVector<qint64> m_sizes;
    Wildcard m_pattern;
    bool m_on = false;
    QIcon m_icon;
};
