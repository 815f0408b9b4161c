#pragma once
#include <QFrame>

class QLineEdit;
class QListView;
class SymbolListModel;

// Go to Symbol: a small box over the document with a filter line and the matching symbols.
// Typing filters, Up/Down pick, Enter goes to the picked (at first the first) symbol and
// closes; Escape or the focus moving elsewhere closes it.
class GoToSymbolPopup : public QFrame
{
    Q_OBJECT
public:
    explicit GoToSymbolPopup(QWidget *parent);
    SymbolListModel *Model() const { return m_model; }
    QLineEdit *FilterLine() const { return m_filter; }
    QListView *List() const { return m_list; }
    // Shows it at the top of `over` (inside the parent), empty filter, focus in the filter line.
    void Open(QWidget *over);
    // A message in place of the list (reading, no symbols); empty shows the list.
    void SetMessage(const QString &text);

signals:
    void GoToLine(int line);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void pickFirst();
    void go(int row);
    SymbolListModel *m_model;
    QLineEdit *m_filter;
    QListView *m_list;
    class QLabel *m_message;
};
