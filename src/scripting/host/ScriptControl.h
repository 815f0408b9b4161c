/*
 * Declares the script-facing wrapper for one control of a ScriptForm, exposing its properties
 * through Qt's meta-object system so scripts reach them by name. Caption and Text share one getter
 * and setter, and Text is the default member.
 */
#pragma once
#include <QObject>
#include <QPointer>
#include <QVariant>

class QTimer;
class QWidget;

// One element of a script window's control array as scripts see it: position and size in
// twips, caption or text, list members for list and combo boxes, Interval for timers.
class ScriptControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Caption READ Text WRITE SetText)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE SetListIndex)
    Q_PROPERTY(int ListCount READ ListCount)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Index READ Index)
    Q_CLASSINFO("DefaultMember", "Text")
public:
    // `widget` is owned by the form; a timer has none.
    ScriptControl(int kind, int index, QWidget *widget, QObject *parent);
    // Deletes the wrapped widget along with the control.
    ~ScriptControl() override;

    int Left() const; void SetLeft(int twips);
    int Top() const; void SetTop(int twips);
    int Width() const; void SetWidth(int twips);
    int Height() const; void SetHeight(int twips);
    QString Text() const; void SetText(const QString &text);
    bool Visible() const; void SetVisible(bool on);
    bool Enabled() const; void SetEnabled(bool on);
    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }
    int ListIndex() const; void SetListIndex(int i);
    int ListCount() const;
    int Value() const; void SetValue(int v);
    int Interval() const; void SetInterval(int ms);
    // The element's key in its control array, fixed at construction; 0 is the form's hidden
    // template.
    int Index() const { return m_index; }
    Q_INVOKABLE void AddItem(const QString &item, const QVariant &index = QVariant());
    Q_INVOKABLE void RemoveItem(int index);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE QString List(int index) const;
    Q_INVOKABLE void SetFocus();

    QWidget *widget() const { return m_widget; }
    int kind() const { return m_kind; }

signals:
    // Emitted for left clicks on loaded labels; the form routes it to the same deferred click
    // handler as buttons.
    void clicked();

private:
    int m_kind;
    int m_index;
    // Guarded so calls after the widget is destroyed see null rather than a dangling pointer.
    QPointer<QWidget> m_widget;
    // Created only for timer controls; its presence is what the methods test to treat a control as
    // a timer.
    QTimer *m_timer = nullptr;
    QString m_tag;
    // The script's Visible setting, kept apart from the widget's own state.
    bool m_visible = false;
};
