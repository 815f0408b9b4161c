#pragma once
#include <QDialog>

class Documents;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// Offered at start when the recovery folder holds files: the last run did not end normally.
// Reopens every listed document with the text of its last recovery file.
class frmRecover : public QDialog
{
    Q_OBJECT
public:
    frmRecover(QWidget *parent, Documents *docs);

    // Reopens every entry of the list, selected or not.
    void RecoverDocuments();
    bool Recovered() const { return m_recovered; }

    QListWidget *lstRecoverableFiles = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *cmdRecover = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblStatus = nullptr;

private:
    void onCancel();
    Documents *m_docs;
    bool m_recovered = false;
};
