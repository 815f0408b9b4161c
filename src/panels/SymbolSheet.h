#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class SymbolListModel;

// The Symbols sheet of the side panel: a filter line, "sort by name", the list and a line that
// says what the list shows. A click (or Enter) on an entry asks for its line through GoToLine.
class SymbolSheet : public QWidget
{
    Q_OBJECT
public:
    SymbolSheet(SymbolListModel *model, QWidget *parent);
    QLineEdit *FilterBox() const { return m_filter; }
    QTableView *List() const { return m_list; }
    QCheckBox *SortBox() const { return m_sort; }
    void SetStatus(const QString &text);
    QString Status() const;

signals:
    void GoToLine(int line);
    // Each time the sheet comes into view (the list is read then if the text changed).
    void Shown();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void goToRow(int row);
    SymbolListModel *m_model;
    QLineEdit *m_filter;
    QCheckBox *m_sort;
    QTableView *m_list;
    QLabel *m_status;
};
