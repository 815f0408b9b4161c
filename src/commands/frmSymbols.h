#pragma once
#include <QDialog>

class QPushButton;

// The special-characters window: 96 buttons `cmdUpChar` with the characters of codes 160 to
// 255, six rows of sixteen. A click inserts the character and the window stays open.
class frmSymbols : public QDialog
{
    Q_OBJECT
public:
    explicit frmSymbols(QWidget *owner = nullptr);
    QList<QPushButton *> Buttons() const { return m_buttons; }

signals:
    void CharacterChosen(const QString &character);

private:
    QList<QPushButton *> m_buttons;
};
