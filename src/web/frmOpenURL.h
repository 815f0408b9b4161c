#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class UrlDownload;

// File > Open URL: downloads an address into download-scrap.txt of the application folder and
// shows its text as a new untitled document. A failed download keeps the dialog open and says why.
class frmOpenURL : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpenURL(QWidget *parent = nullptr);

    QLabel *lblStatus = nullptr;
    QLineEdit *txtURL = nullptr;
    QProgressBar *prgDownload = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    UrlDownload *download() const { return m_download; }

    // The text the address box starts with: the clipboard's first line when it holds a web
    // address, else "http://".
    static QString InitialAddress(const QString &clipboard);

private:
    void startDownload();
    void onFinished();
    void setBusy(bool busy);

    UrlDownload *m_download;
};
