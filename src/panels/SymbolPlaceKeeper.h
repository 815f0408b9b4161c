#pragma once
#include "SymbolList.h"

#include <QObject>

class QAbstractItemView;
class SymbolListModel;

// Keeps a symbol view's place across the model's resets: the current entry stays current and
// the entry at the top stays at the top when the list is read again or filtered (the rows
// found again by name, kind and scope, so lines that moved do not matter). After a reset for
// another document the view starts at the top.
class SymbolPlaceKeeper : public QObject
{
    Q_OBJECT
public:
    SymbolPlaceKeeper(QAbstractItemView *view, SymbolListModel *model);

private:
    void remember();
    void restore();
    QAbstractItemView *m_view;
    SymbolListModel *m_model;
    SymbolEntry m_current, m_top;
    bool m_hadCurrent = false, m_hadTop = false;
    QString m_filter;
    bool m_sorted = false;
};
