/*
 * Each call maps a script property onto the Qt widget the control wraps, found by qobject_cast in
 * a fixed order. A widget of another type, or one already destroyed, makes a call do nothing or
 * return 0, -1 or an empty string. Geometry goes between twips and pixels through the form's
 * twipsPerPixel. Timers have no widget: their Enabled and Interval act on a QTimer the control
 * owns.
 */
#include "ScriptControl.h"
#include "ScriptForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>

// At 96 dpi a pixel is 15 twips, so 200 twips rounds to 13 px and reads back as 195 twips; a value
// can change between set and get.
static int toPx(int twips) { return int(std::lround(twips / ScriptForm::twipsPerPixel())); }
static int toTwips(int px) { return int(std::lround(px * ScriptForm::twipsPerPixel())); }

ScriptControl::ScriptControl(int kind, int index, QWidget *widget, QObject *parent)
    : QObject(parent), m_kind(kind), m_index(index), m_widget(widget)
{
    // Interval 0 keeps SetEnabled from starting the timer, so a timer runs only once a script sets
    // Interval above 0 and then Enabled.
    if (kind == ScriptForm::kTimer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(0);
    }
}

// If the widget was destroyed first, for example as a child of the form, the QPointer is null and
// the delete does nothing.
ScriptControl::~ScriptControl() { delete m_widget.data(); }

// Controls without a widget, timers among them, report 0 for all four geometry values and ignore
// writes.
int ScriptControl::Left() const { return m_widget ? toTwips(m_widget->x()) : 0; }
void ScriptControl::SetLeft(int t) { if (m_widget) m_widget->move(toPx(t), m_widget->y()); }
int ScriptControl::Top() const { return m_widget ? toTwips(m_widget->y()) : 0; }
void ScriptControl::SetTop(int t) { if (m_widget) m_widget->move(m_widget->x(), toPx(t)); }
int ScriptControl::Width() const { return m_widget ? toTwips(m_widget->width()) : 0; }
void ScriptControl::SetWidth(int t) { if (m_widget) m_widget->resize(std::max(0, toPx(t)), m_widget->height()); }
int ScriptControl::Height() const { return m_widget ? toTwips(m_widget->height()) : 0; }
void ScriptControl::SetHeight(int t) { if (m_widget) m_widget->resize(m_widget->width(), std::max(0, toPx(t))); }

QString ScriptControl::Text() const
{
    QWidget *w = m_widget;
    // QAbstractButton matches both push buttons and check boxes, so it is tested first; a list box
    // gives its current row's text.
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w)) return p->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    if (auto *l = qobject_cast<QListWidget *>(w)) return l->currentItem() ? l->currentItem()->text() : QString();
    return QString();
}

void ScriptControl::SetText(const QString &text)
{
    QWidget *w = m_widget;
    // Writing to a list box changes nothing, and a combo box gets only its edit text, not a new
    // item.
    if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w)) l->setText(text);
    else if (auto *e = qobject_cast<QLineEdit *>(w)) e->setText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) p->setPlainText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w)) c->setEditText(text);
}

// Visible reports the last value set, not the widget's state, so it stays true while the whole
// form is hidden; timers always say false.
bool ScriptControl::Visible() const { return m_timer ? false : m_visible; }
void ScriptControl::SetVisible(bool on)
{
    m_visible = on;
    if (m_widget) m_widget->setVisible(on);
}
bool ScriptControl::Enabled() const { return m_timer ? m_timer->isActive() : (m_widget && m_widget->isEnabled()); }
void ScriptControl::SetEnabled(bool on)
{
    if (m_timer) {
        // Enabling a timer whose interval is 0 stops it instead of starting it.
        if (on && m_timer->interval() > 0) m_timer->start();
        else m_timer->stop();
    } else if (m_widget) {
        m_widget->setEnabled(on);
    }
}

int ScriptControl::ListIndex() const
{
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) return l->currentRow();
    if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) return c->currentIndex();
    return -1;
}
void ScriptControl::SetListIndex(int i)
{
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) l->setCurrentRow(i);
    else if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) c->setCurrentIndex(i);
}
int ScriptControl::ListCount() const
{
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) return l->count();
    if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) return c->count();
    return 0;
}
void ScriptControl::AddItem(const QString &item, const QVariant &index)
{
    // Without an index the item goes at the end, after ListCount entries.
    const int at = index.isValid() ? index.toInt() : ListCount();
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) l->insertItem(at, item);
    else if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) c->insertItem(at, item);
}
void ScriptControl::RemoveItem(int index)
{
    // takeItem hands the item over, so it is deleted here; an out-of-range index yields null and
    // nothing is removed.
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) delete l->takeItem(index);
    else if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) c->removeItem(index);
}
void ScriptControl::Clear()
{
    // Lists lose their items and text boxes their text; buttons, labels and check boxes keep
    // theirs.
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) l->clear();
    else if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) c->clear();
    else if (auto *e = qobject_cast<QLineEdit *>(m_widget.data())) e->clear();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(m_widget.data())) p->clear();
}
QString ScriptControl::List(int index) const
{
    if (auto *l = qobject_cast<QListWidget *>(m_widget.data())) return l->item(index) ? l->item(index)->text() : QString();
    if (auto *c = qobject_cast<QComboBox *>(m_widget.data())) return c->itemText(index);
    return QString();
}
int ScriptControl::Value() const
{
    // Only check boxes have a value: 1 when checked, else 0; SetValue treats any nonzero as
    // checked.
    if (auto *c = qobject_cast<QCheckBox *>(m_widget.data())) return c->isChecked() ? 1 : 0;
    return 0;
}
void ScriptControl::SetValue(int v)
{
    if (auto *c = qobject_cast<QCheckBox *>(m_widget.data())) c->setChecked(v != 0);
}
int ScriptControl::Interval() const { return m_timer ? m_timer->interval() : 0; }
void ScriptControl::SetInterval(int ms)
{
    if (m_timer) m_timer->setInterval(std::max(0, ms));
}
void ScriptControl::SetFocus() { if (m_widget) m_widget->setFocus(); }
