/*
 * Serves a folder's file names to a view as a two-column table model. Column 0 gives the name, an
 * icon and the full path as a tool tip, and while a pattern is on, bold or grey text. Column 1
 * gives the size text once it is known. Reset replaces everything and marks all sizes unknown
 * (-1). SetSizes fills sizes in ranges and tells the view only about column 1. SetPattern signals
 * nothing, so the caller must repaint.
 */
#include "ExplorerListModel.h"

#include "ExplorerLogic.h"
#include "ResStrings.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

ExplorerListModel::ExplorerListModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

void ExplorerListModel::Reset(const QString &folder, const QStringList &names)
{
    beginResetModel();
    m_folder = ExplorerLogic::FolderKey(folder);
    m_names = names;
    m_sizes = QVector<qint64>(names.size(), -1);
    m_on = false;
    endResetModel();
}

void ExplorerListModel::SetSizes(int first, const QVector<qint64> &sizes)
{
    if (first < 0 || first >= m_sizes.size() || sizes.isEmpty())
        return;
    // Sizes past the last row are dropped: with 5000 rows, first 4000 and 2000 sizes, n is 1000
    // and rows 4000 to 4999 change.
    const int n = std::min(int(sizes.size()), int(m_sizes.size()) - first);
    std::copy(sizes.begin(), sizes.begin() + n, m_sizes.begin() + first);
    emit dataChanged(index(first, 1), index(first + n - 1, 1), {Qt::DisplayRole});
}

QString ExplorerListModel::FilePath(int row) const
{
    return row >= 0 && row < m_names.size() ? m_folder + m_names[row] : QString();
}

void ExplorerListModel::SetPattern(const QString &pattern, bool on)
{
    m_pattern = Wildcard(pattern);
    m_on = on;
}

bool ExplorerListModel::Marked(int row) const
{
    return m_on && row >= 0 && row < m_names.size() && m_pattern.Matches(m_names[row]);
}

int ExplorerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

int ExplorerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ExplorerListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= m_names.size())
        return {};
    if (index.column() == 1) {
        if (role == Qt::DisplayRole)
            return m_sizes[row] < 0 ? QVariant() : QVariant(ExplorerLogic::FileSizeText(m_sizes[row]));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_names[row];
    case Qt::DecorationRole:
        return m_icon;
    case Qt::ToolTipRole:
        return FilePath(row);
    case Qt::FontRole:
        // While the pattern is off, no font or colour is given, so the view uses its own.
        if (m_on) {
            QFont f = QApplication::font();
            f.setBold(Marked(row));
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (m_on)
            return Marked(row) ? QColor(Qt::black) : QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QVariant ExplorerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : ResString(865);
    if (role == Qt::TextAlignmentRole && section == 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
