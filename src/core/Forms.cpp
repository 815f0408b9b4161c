/*
 * Gives widgets numeric handles kept in a dynamic property, maps desktop colour indices onto the
 * application palette, and attaches helper event filters: one keeps a dialog centred on its owner
 * window until the dialog hides, another selects a line edit's text when it gets the focus.
 * Handles come from a process-wide counter starting at 0x10000, and a lookup by handle scans every
 * widget.
 */
#include "Forms.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
const char *kHwnd = "scrivolantHwnd";
// Next handle to give out; it only grows, so no handle is reused within the process.
qint64 g_next = 0x10000;

quint32 toBgr(const QColor &c)
{
    // Red goes into the low byte and blue into the third: pure red gives 0x0000FF.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}
}

qint64 HwndOf(QWidget *window)
{
    if (!window)
        return 0;
    const QVariant v = window->property(kHwnd);
    if (v.isValid())
        return v.toLongLong();
    // The first request assigns the handle; later calls read the property back, so the number
    // stays with the widget.
    const qint64 id = g_next++;
    window->setProperty(kHwnd, id);
    return id;
}

QWidget *FormByHwnd(qint64 handle)
{
    if (handle == 0)
        return nullptr;
    // Linear scan of every widget of the application; handle 0 was answered above without a scan.
    for (QWidget *w : QApplication::allWidgets()) {
        const QVariant v = w->property(kHwnd);
        if (v.isValid() && v.toLongLong() == handle)
            return w;
    }
    return nullptr;
}

bool CheckStateToBool(int qtCheckState) { return qtCheckState == Qt::Checked; }

quint32 ResolveColor(qint64 colour)
{
    const quint32 c = quint32(colour & 0xFFFFFFFF);
    // Colours with any high byte other than 0x80 pass through unchanged, so 0x00FF0000 stays blue;
    // 0x80000005 selects index 5.
    if ((c >> 24) != 0x80)
        return c;
    const QPalette pal = QApplication::palette();
    QColor q;
    switch (c & 0xFF) {
    case 5: q = pal.color(QPalette::Base); break;                      // window background
    case 8: q = pal.color(QPalette::Text); break;                      // window text
    case 13: q = pal.color(QPalette::Highlight); break;
    case 14: q = pal.color(QPalette::HighlightedText); break;
    case 15: q = pal.color(QPalette::Button); break;                   // button face
    case 17: q = pal.color(QPalette::Disabled, QPalette::Text); break; // grey text
    case 18: q = pal.color(QPalette::ButtonText); break;
    case 23: q = pal.color(QPalette::ToolTipText); break;
    case 24: q = pal.color(QPalette::ToolTipBase); break;
    case 4: q = pal.color(QPalette::Window); break;                    // menu background
    case 7: q = pal.color(QPalette::WindowText); break;                // menu text
    case 16: q = pal.color(QPalette::Dark); break;                     // button shadow
    case 20: q = pal.color(QPalette::Light); break;                    // button highlight
    // Indices not listed fall back to the window colour.
    default: q = pal.color(QPalette::Window); break;
    }
    return toBgr(q);
}

namespace {
// A QObject child of the dialog that watches both the dialog and the owner window; it recentres
// when the owner moves or resizes and when the dialog is shown or laid out again, and deletes
// itself once the dialog hides, which ends the watching.
class OwnerFollower : public QObject
{
public:
    OwnerFollower(QWidget *dialog, QWidget *owner) : QObject(dialog), m_dialog(dialog), m_owner(owner)
    {
        owner->installEventFilter(this);
        dialog->installEventFilter(this);
    }
    void center()
    {
        const QRect o = m_owner->geometry();
        QRect d = m_dialog->frameGeometry();
        d.moveCenter(o.center());
        // The frame the desktop draws lies outside geometry(): move() places that frame.
        m_dialog->move(d.topLeft());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_owner && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            center();
        else if (watched == m_dialog && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
            center();
        else if (watched == m_dialog && event->type() == QEvent::Hide)
            deleteLater();
        // Returning false leaves every event to its normal handling.
        return false;
    }

private:
    QWidget *m_dialog;
    QWidget *m_owner;
};
} // namespace

void CenterOnOwner(QWidget *dialog)
{
    // The owner is the top-level window of the dialog's parent; a dialog without a parent is left
    // where it is.
    QWidget *owner = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner)
        return;
    (new OwnerFollower(dialog, owner))->center();
}

namespace {
class SelectAllFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the event: a mouse press that gave the focus places the caret afterwards.
            QPointer<QLineEdit> edit = qobject_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, edit, [edit] {
                // The focus may have moved on before the zero-delay timer runs; then nothing is
                // selected.
                if (edit && edit->hasFocus())
                    edit->selectAll();
            });
        }
        return false;
    }
};
}

void SelectAllOnFocus(QLineEdit *edit)
{
    // The filter is a child of the edit, so it is destroyed with the edit.
    if (edit)
        edit->installEventFilter(new SelectAllFilter(edit));
}
