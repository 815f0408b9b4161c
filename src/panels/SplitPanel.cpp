/*
 * Lays two child widgets out on either side of a splitter strip and lets a left-button drag on the
 * strip move the split. The setters store the orientation, share or controls and then call
 * layoutPanes, which places both panes and the strip from m_split; resizes do the same. During a
 * drag the event filter moves only the strip and updates m_split, and the release lays the panes
 * out again at that share.
 */
#include "SplitPanel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

SplitPanel::SplitPanel(QWidget *parent) : QWidget(parent), m_splitter(new QWidget(this))
{
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setAutoFillBackground(true);
    m_splitter->setBackgroundRole(QPalette::Button);
    m_splitter->setCursor(Qt::SizeHorCursor);
    m_splitter->installEventFilter(this);
}

// 80 twips is 80/1440 inch, so at 96 dpi this gives 5.33, rounded to 5 pixels, and at 144 dpi it
// gives 8. It falls back to the primary screen and to 96 dpi when no screen or dpi is known, and
// it never returns less than 1.
int SplitPanel::SplitterThickness() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpi = s && s->logicalDotsPerInch() > 0 ? s->logicalDotsPerInch() : 96.0;
    return std::max(1, int(std::lround(80.0 * dpi / 1440.0)));
}

void SplitPanel::SetHorizontalSplit(bool on)
{
    m_horizontal = on;
    m_splitter->setCursor(on ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    layoutPanes();
}

void SplitPanel::SetSplitPercent(int p)
{
    m_split = p / 100.0;
    layoutPanes();
}

void SplitPanel::SetControl1(QWidget *w)
{
    m_c1 = w;
    // Reparenting hides a widget in Qt, so it is shown again once it belongs to the panel.
    if (w && w->parentWidget() != this)
        w->setParent(this), w->show();
    layoutPanes();
}

void SplitPanel::SetControl2(QWidget *w)
{
    m_c2 = w;
    if (w && w->parentWidget() != this)
        w->setParent(this), w->show();
    layoutPanes();
}

void SplitPanel::resizeEvent(QResizeEvent *) { layoutPanes(); }

// The strip's thickness comes off first and m_split divides the rest: a width of 405, thickness 5
// and share 0.5 give a first pane 200 wide, the strip at 200..204 and the second pane from 205,
// also 200 wide.
void SplitPanel::layoutPanes()
{
    const int t = SplitterThickness();
    const int W = width(), H = height();
    if (m_horizontal) {
        const int first = int((H - t) * m_split);
        const int second = int((H - t) * (1 - m_split));
        if (m_c1) m_c1->setGeometry(0, 0, W, std::max(0, first));
        m_splitter->setGeometry(0, first, W, t);
        if (m_c2) m_c2->setGeometry(0, first + t, W, std::max(0, second));
    } else {
        const int first = int((W - t) * m_split);
        const int second = int((W - t) * (1 - m_split));
        if (m_c1) m_c1->setGeometry(0, 0, std::max(0, first), H);
        m_splitter->setGeometry(first, 0, t, H);
        if (m_c2) m_c2->setGeometry(first + t, 0, std::max(0, second), H);
    }
}

bool SplitPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched != m_splitter)
        return QWidget::eventFilter(watched, e);
    auto *me = static_cast<QMouseEvent *>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton) {
            m_dragging = true;
            m_splitter->setBackgroundRole(QPalette::WindowText);
            m_splitter->raise();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging && (me->buttons() & Qt::LeftButton)) {
            // The splitter follows the pointer; the panes move when the button is released.
            const QPoint p = me->position().toPoint();
            const int t = SplitterThickness();
            if (m_horizontal) {
                const int top = m_splitter->y() - (t - p.y());
                m_split = height() > 0 ? double(top) / height() : m_split;
                m_splitter->move(0, top);
            } else {
                const int left = m_splitter->x() - (t - p.x());
                m_split = width() > 0 ? double(left) / width() : m_split;
                m_splitter->move(left, 0);
            }
            // The upper bound is raised to the lower one when the maximum is below the minimum,
            // because std::clamp needs its low bound not to exceed its high bound.
            m_split = std::clamp(m_split, m_min, std::max(m_min, m_max));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging && me->button() == Qt::LeftButton) {
            m_dragging = false;
            m_splitter->setBackgroundRole(QPalette::Button);
            layoutPanes();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}
