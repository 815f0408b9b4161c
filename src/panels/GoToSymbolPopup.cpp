/*
 * Builds and drives the go-to-symbol box: a filter line, a list view over SymbolListModel and a
 * message label, stacked vertically. Text typed in the filter goes to the model, and then the
 * first row is picked. An event filter on the filter line turns Up/Down, Page keys, Enter and
 * Escape into list moves, a jump or closing, so the list itself never takes focus. go() reads the
 * row's line from the model, hides the box and emits GoToLine, but only for a positive line.
 * Open() clears the filter, then sizes and places the box over a given widget and focuses the
 * filter.
 */
#include "GoToSymbolPopup.h"

#include "ResStrings.h"
#include "SymbolListModel.h"
#include "SymbolPlaceKeeper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

GoToSymbolPopup::GoToSymbolPopup(QWidget *parent)
    : QFrame(parent), m_model(new SymbolListModel(this))
{
    // A child of the main window laid over the document rather than a popup window: popups
    // need a keyboard grab, which some displays refuse (then they close at once).
    setObjectName(QStringLiteral("frmGoToSymbol"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    hide();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("txtGoToSymbol"));
    m_filter->setPlaceholderText(ResString(342));
    m_filter->installEventFilter(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lvGoToSymbol"));
    m_list->setUniformItemSizes(true);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus); // the keys stay in the filter line
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblGoToSymbol"));
    m_message->setWordWrap(true);
    m_message->hide();
    v->addWidget(m_filter);
    v->addWidget(m_list, 1);
    v->addWidget(m_message);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->SetFilter(text);
        pickFirst();
    });
    // A fresh read while the list is open keeps the picked entry; typing picks the first match.
    new SymbolPlaceKeeper(m_list, m_model);
    // When a reset leaves no current row, the first row is picked so that Enter still has a
    // target.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_list->currentIndex().isValid())
            pickFirst();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &i) { go(i.row()); });
    // The focus going anywhere else closes it, as a click outside a popup would.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null `now` (focus leaving the application) does not close the box; only focus landing
        // on a widget outside it does.
        if (isVisible() && now && now != m_filter && !isAncestorOf(now))
            hide();
    });
}

void GoToSymbolPopup::Open(QWidget *over)
{
    m_filter->clear();
    // The width is at least 360 px or half of `over`, whichever is larger, but no more than `over`
    // less 20: a 1000 px `over` gives min(980, 500) = 500; a 300 px one gives min(280, 360) = 280.
    const int w = std::min(over->width() - 20, std::max(360, over->width() / 2));
    const int h = std::min(over->height() - 20, 320);
    // Centred across `over` and 10 px down, then mapped into the parent's coordinates because the
    // box is a child widget, not a window.
    const QPoint top = over->mapTo(parentWidget(), QPoint((over->width() - w) / 2, 10));
    // The 200×120 floors apply after the caps above, so over a very small widget the box can reach
    // past its edges.
    setGeometry(top.x(), top.y(), std::max(w, 200), std::max(h, 120));
    show();
    raise();
    m_filter->setFocus();
    // Needed because clear() emits textChanged only when the filter held text, so reopening with
    // an empty filter would otherwise keep the old pick.
    pickFirst();
}

void GoToSymbolPopup::SetMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void GoToSymbolPopup::pickFirst()
{
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
}

void GoToSymbolPopup::go(int row)
{
    const int line = m_model->LineAt(row);
    // A line of 0 or less leaves the box open and emits nothing.
    if (line <= 0)
        return;
    hide();
    emit GoToLine(line);
}

bool GoToSymbolPopup::eventFilter(QObject *watched, QEvent *e)
{
    if (watched != m_filter || e->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, e);
    const int rows = m_model->rowCount();
    // -1 stands for no current row.
    const int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    switch (static_cast<QKeyEvent *>(e)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (rows == 0)
            return true;
        const int step = static_cast<QKeyEvent *>(e)->key() == Qt::Key_Down ? 1 : -1;
        // Clamped to the list: from -1 both Down and Up land on row 0, and with 5 rows, Down on
        // row 4 stays on 4.
        m_list->setCurrentIndex(m_model->index(std::clamp(row + step, 0, rows - 1), 0));
        return true;
    }
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // Forwarded because the list has no focus; the list moves its own current row by a page.
        // Returning true keeps the line edit from seeing the key.
        QCoreApplication::sendEvent(m_list, e);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing picked, Enter goes to row 0; go() then decides by the line the model gives
        // for that row.
        go(row < 0 ? 0 : row);
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return QFrame::eventFilter(watched, e);
    }
}
