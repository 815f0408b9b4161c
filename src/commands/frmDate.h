#pragma once
#include <QDateTime>
#include <QDialog>

class QListWidget;

// The date and time window: 13 ready-made date and time texts of one moment. OK or a double
// click chooses the selected row; with no row selected the choice is an empty text.
class frmDate : public QDialog
{
    Q_OBJECT
public:
    explicit frmDate(const QDateTime &when, QWidget *owner = nullptr);
    // The selected row's text, "" when no row is selected.
    QString ChosenText() const;
    QListWidget *List1 = nullptr;
};
