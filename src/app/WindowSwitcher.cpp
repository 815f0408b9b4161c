#include "WindowSwitcher.h"

#include "frmMain.h"

#include <QApplication>
#include <QKeyEvent>

WindowSwitcher::WindowSwitcher(frmMain *frame) : QObject(frame), m_frame(frame)
{
    // The application sees the keys before any widget: the editing control and the window area
    // have Ctrl+Tab handling of their own.
    qApp->installEventFilter(this);
}

void WindowSwitcher::Activated(QWidget *child)
{
    if (m_switching || !child)
        return;
    m_recent.removeAll(child);
    m_recent.prepend(child);
}

QList<QWidget *> WindowSwitcher::RecentOrder() const
{
    QList<QWidget *> order;
    const QList<QWidget *> open = m_frame->ChildWindows();
    for (const QPointer<QWidget> &w : m_recent)
        if (w && open.contains(w.data()))
            order.append(w.data());
    for (QWidget *w : open)
        if (!order.contains(w))
            order.append(w);
    return order;
}

void WindowSwitcher::Step(int direction)
{
    if (!m_switching) {
        m_cycle.clear();
        for (QWidget *w : RecentOrder())
            m_cycle.append(w);
        // The window in use comes first even when it was never reported.
        if (QWidget *active = m_frame->ActiveChild(); active && m_cycle.indexOf(active) > 0) {
            m_cycle.removeAll(active);
            m_cycle.prepend(active);
        }
        m_pos = 0;
        m_switching = true;
    }
    const int n = int(m_cycle.size());
    if (n < 2)
        return;
    // Windows closed during the switch are passed over.
    for (int tries = 0; tries < n; ++tries) {
        m_pos = ((m_pos + direction) % n + n) % n;
        if (QWidget *w = m_cycle[m_pos]) {
            m_frame->ActivateChild(w);
            return;
        }
    }
}

void WindowSwitcher::Finish()
{
    if (!m_switching)
        return;
    m_switching = false;
    m_cycle.clear();
    Activated(m_frame->ActiveChild());
}

bool WindowSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        if (m_switching && (k->key() == Qt::Key_Control || !(k->modifiers() & Qt::ControlModifier)))
            Finish();
        return false;
    }
    // Only keys for the frame itself: in the find dialog Ctrl+Tab turns its pages.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != m_frame || QApplication::activeModalWidget())
        return false;
    const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    if (!tab || !(k->modifiers() & Qt::ControlModifier)) {
        if (m_switching && !(k->modifiers() & Qt::ControlModifier))
            Finish();
        return false;
    }
    const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    Step(back ? -1 : 1);
    return true;
}
