#pragma once
#include <QStringList>
#include <QUrl>
#include <QWidget>

class BrowserControl;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;
class WebWindows;

// A browser window: a child window of the main window like a document, showing web pages, local
// HTML files, previews and help pages. The toolbar navigates, the address box lists the visited
// addresses (latest first, each once), the caption follows the page, and the help search bar
// searches the help and shows the results page.
class frmBrowser : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString LocationURL READ LocationURL)
    Q_PROPERTY(QString StartingAddress READ StartingAddress WRITE SetStartingAddress)
public:
    explicit frmBrowser(WebWindows *windows, QWidget *parent = nullptr);
    ~frmBrowser() override;

    static constexpr const char *kName = "frmBrowser";
    // The caption while a page loads.
    static QString BusyCaption();

    QString StartingAddress() const { return m_startingAddress; }
    void SetStartingAddress(const QString &address) { m_startingAddress = address; }
    // The load steps: strings, the starting address, the search bar. Runs once when shown.
    void Load();

    // The address shown (empty before the first page).
    QString LocationURL() const;
    void Navigate(const QUrl &url);
    // The address box's action for a text: "Vorschau" opens temp.htm of the application folder,
    // anything else the address as typed. False when the address is refused.
    bool NavigateTyped(const QString &text);
    QStringList Addresses() const;
    // Pages loaded so far (the same address loaded again counts again).
    int LoadsFinished() const { return m_loadsFinished; }
    BrowserControl *Control() const { return m_control; }
    // Why the browser control is missing (the engine could not be loaded); empty when it is there.
    QString EngineError() const { return m_engineError; }

    // The help search bar.
    void ShowSearchBar(bool show);
    bool SearchBarShown() const;
    void StartSearch();

    QToolBar *tbToolBar = nullptr;
    QComboBox *cboAddress = nullptr;
    QToolBar *tbSearchHelp = nullptr;
    QWidget *picAddress = nullptr;
    QWidget *picSearch = nullptr;
    QLineEdit *txtSearchTerm = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QPushButton *cmdStartSearch = nullptr;
    QPushButton *cmdCloseSearch = nullptr;
    QTimer *timTimer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAddressStrip();
    void buildSearchBar();
    void createControl();
    void onTick();
    void onLoadFinished();
    bool onNavigation(const QUrl &url, bool mainFrame, bool typed);
    void updateCaption();
    QString locationName() const;
    int twips(int value) const;

    WebWindows *m_windows;
    BrowserControl *m_control = nullptr;
    QString m_engineError;
    QString m_startingAddress;
    QAction *m_searchToggle = nullptr;
    bool m_loaded = false;
    bool m_suppress = false;
    int m_loadsFinished = 0;
};
