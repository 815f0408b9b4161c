/*
 * Window presentation helpers that always act on the top-level window of the widget passed in, and
 * ignore a null pointer. Opacity is given as 0 to 255 and stored as Qt's 0.0 to 1.0. Topmost
 * changes only the stay-on-top flag. Column and header helpers handle only tree and table views.
 */
#include "WindowAppearance.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace WindowAppearance {

void SetOpacity(QWidget *window, int value)
{
    if (!window)
        return;
    // Values are clamped before scaling: 128 becomes about 0.502, and 300 is clamped to 255 and
    // becomes 1.0.
    window->window()->setWindowOpacity(std::clamp(value, 0, 255) / 255.0);
}

void RemoveLayered(QWidget *window)
{
    if (window)
        window->window()->setWindowOpacity(1.0);
}

int Opacity(const QWidget *window)
{
    // Rounding makes the round trip exact: 0.502 × 255 ≈ 128.0, which rounds to 128. A null window
    // counts as fully opaque (255).
    return window ? int(std::lround(window->window()->windowOpacity() * 255.0)) : 255;
}

void SetTopmost(QWidget *window, bool on)
{
    if (!window)
        return;
    QWidget *w = window->window();
    Qt::WindowFlags flags = w->windowFlags();
    // The flags are left untouched when the hint already matches the request.
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow *native = w->windowHandle()) {
        // QWidget::setWindowFlags would re-create and hide a shown window; the native window
        // takes the hint as it stands, and the widget only records it.
        w->overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        w->setWindowFlags(flags);
    }
}

bool IsTopmost(const QWidget *window)
{
    return window && window->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void FlatBorders(QWidget *)
{
}

void AutoSizeColumns(QAbstractItemView *view)
{
    // Both views take the wider of the header's size hint and the contents.
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        // The loop runs over the header's section count, which is the view's column count.
        for (int c = 0; c < tree->header()->count(); ++c)
            tree->resizeColumnToContents(c);
    } else if (auto *table = qobject_cast<QTableView *>(view)) {
        for (int c = 0; c < table->horizontalHeader()->count(); ++c)
            table->resizeColumnToContents(c);
    }
}

void HeaderStyle(QAbstractItemView *view)
{
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    if (header)
        header->setSectionsClickable(!header->sectionsClickable());
}

} // namespace WindowAppearance
