#pragma once
#include <QFrame>

class QLabel;
class QTimer;

// The tip box: a headline in bold, a text and the product name, shown without taking the focus
// for ten seconds near the bottom left of the main window.
class frmTooltip : public QFrame
{
    Q_OBJECT
public:
    explicit frmTooltip(QWidget *parent = nullptr);
    void ShowTip(const QString &headline, const QString &text, int helpId);
    QString Headline() const;
    QString Text() const;
    int HelpId() const { return m_helpId; }

private:
    QLabel *m_headline;
    QLabel *m_text;
    QLabel *m_product;
    QTimer *m_hide;
    int m_helpId = 0;
};
