/*
 * Keeps the found files as a flat list and shows them as a two-level tree. internalId 0 marks a
 * file row; a line row carries its file's row plus one, so parent() and Location() find the file
 * without pointers. Append adds batches at the end under the stored-match cap; Clear empties
 * everything with a model reset.
 */
#include "ResultsModel.h"

#include <QPoint>
#include <QVariantList>

void ResultsModel::Clear()
{
    beginResetModel();
    m_files.clear();
    m_stored = 0;
    m_limitReached = false;
    endResetModel();
}

// Example: with room 2 and lines of one span each, the loop keeps the first two lines, drops the
// third and sets the limit flag. A line is kept whole, so a line with several spans can take
// m_stored past the cap.
void ResultsModel::Append(const QList<FileHit> &batch)
{
    QList<FileHit> taken;
    for (const FileHit &f : batch) {
        // Once the cap is hit, this file and the rest of the batch are dropped.
        if (m_stored >= kMaxStoredMatches) {
            m_limitReached = true;
            break;
        }
        FileHit kept = f;
        // Lines beyond the limit are counted by the engine, not kept here.
        qint64 room = kMaxStoredMatches - m_stored;
        qsizetype n = 0;
        for (; n < kept.lines.size() && room > 0; ++n)
            room -= kept.lines[n].spans.size();
        if (n < kept.lines.size()) {
            kept.lines.resize(n);
            m_limitReached = true;
        }
        m_stored += kept.matchCount();
        taken.append(std::move(kept));
    }
    if (taken.isEmpty())
        return;
    // One insert notification covers the whole batch appended at the end.
    beginInsertRows({}, int(m_files.size()), int(m_files.size() + taken.size() - 1));
    m_files.append(std::move(taken));
    endInsertRows();
}

bool ResultsModel::Location(const QModelIndex &index, int *file, int *line) const
{
    if (!index.isValid())
        return false;
    if (index.internalId() == 0) {
        *file = index.row();
        *line = 0;
    } else {
        *file = int(index.internalId() - 1);
        *line = index.row();
    }
    // The bounds check makes an index to a row that no longer exists fail rather than read past
    // the list.
    return *file < m_files.size() && *line < m_files[*file].lines.size();
}

QModelIndex ResultsModel::LineIndex(int file, int line) const
{
    return index(line, 0, index(file, 0));
}

// Each line gives "path:line:text\n", e.g. "src/a.c:12:foo bar". Rows are not deduplicated: a
// selected file row together with one of its lines gives that line twice.
QString ResultsModel::CopyText(const QModelIndexList &rows) const
{
    QString out;
    auto add = [&](int f, int l) {
        const FileHit &fh = m_files[f];
        out += fh.path + QLatin1Char(':') + QString::number(fh.lines[l].line) + QLatin1Char(':') + fh.lines[l].text
               + QLatin1Char('\n');
    };
    for (const QModelIndex &i : rows) {
        int f = 0, l = 0;
        if (!Location(i, &f, &l))
            continue;
        if (i.internalId() == 0)
            for (int k = 0; k < m_files[f].lines.size(); ++k)
                add(f, k);
        else
            add(f, l);
    }
    return out;
}

// Children of line rows and any column but 0 are invalid, so the tree has exactly two levels.
QModelIndex ResultsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0)
        return {};
    if (!parent.isValid())
        return row < m_files.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= m_files.size())
        return {};
    return row < m_files[parent.row()].lines.size() ? createIndex(row, 0, quintptr(parent.row() + 1)) : QModelIndex();
}

QModelIndex ResultsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Rebuilds the file row from the child's id minus one.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_files.size());
    if (parent.internalId() == 0 && parent.row() < m_files.size())
        return int(m_files[parent.row()].lines.size());
    return 0;
}

int ResultsModel::columnCount(const QModelIndex &) const { return 1; }

// SpansRole packs each span as QPoint(start, length) for the delegate; LineTextRole lets it find
// where the line text starts in the display text.
QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    int f = 0, l = 0;
    if (!Location(index, &f, &l))
        return {};
    const FileHit &fh = m_files[f];
    if (index.internalId() == 0) {
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1 (%2)").arg(fh.path).arg(fh.matchCount());
        if (role == Qt::ToolTipRole)
            return fh.path;
        return {};
    }
    const LineHit &lh = fh.lines[l];
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("%1: %2").arg(lh.line).arg(lh.text);
    case LineTextRole:
        return lh.text;
    case SpansRole: {
        QVariantList spans;
        for (const LineHit::Span &s : lh.spans)
            spans.append(QPoint(s.start, s.length));
        return spans;
    }
    default:
        return {};
    }
}
