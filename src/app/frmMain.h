#pragma once
#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QAction;

// The main window: a multiple-document frame whose caption is "Scrivolant". It owns the start-up
// steps that need the window (position, start counter, start-up actions, command-line files) and
// the shutdown order (close the child windows, then store window and print settings).
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(const QString &commandLine, QWidget *parent = nullptr);

    // The load steps, in order. Runs once, after the window is shown.
    void Load();
    QMdiArea *mdiArea() const { return m_mdi; }
    // Pixels to twips and back at the screen's logical dpi.
    double twipsPerPixel() const;
    // How files named on the command line are opened; installed by the document layer.
    static std::function<bool(const QString &)> OpenFileHook;
    // True after the close order stored the settings and ended the program.
    bool Ended() const { return m_ended; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void restorePosition();
    void storeSettings();
    bool closeChildren();

    QString m_commandLine;
    QMdiArea *m_mdi = nullptr;
    QLabel *m_panels[6] = {};
    QString m_lastFolder;
    bool m_loaded = false;
    bool m_ended = false;
};
