#pragma once
#include "SymbolScan.h"
#include "Worker.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class GoToSymbolPopup;
class QMainWindow;
class SymbolListModel;
class SymbolSheet;
class frmProgramming;

// The symbol list of the active document: reads it with the tags program off the window thread
// whenever someone looks (the Symbols sheet is shown or Go to Symbol is open), again when typing
// pauses, when another document becomes active and when its language changed. Nobody looking,
// nothing is read. Registers Go to Symbol and the sheet's factory: until the sheet is first
// shown (or Go to Symbol used) nothing of the list is made and no document is followed.
class SymbolTracker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSheet = 7;
    // How long typing must pause before the list is read again.
    static inline int PauseMs = 400;
    // How long one read may take before the tags program is stopped and the sheet says so.
    static inline int TimeLimitMs = 30000;
    explicit SymbolTracker(QMainWindow *main);
    ~SymbolTracker() override;

    SymbolSheet *Sheet() const { return m_sheet; }
    GoToSymbolPopup *Popup() const { return m_popup; }
    SymbolListModel *Model() const { return m_model; }
    // Opens the Go to Symbol popup over the active document.
    void GoToSymbol();
    // Reads finished since start (tests wait for a count to grow).
    int ReadsDone() const { return m_readsDone; }

private:
    void buildSheet(QWidget *page);
    void sheetShown();
    void followActiveDocument();
    bool wanted() const;
    void scheduleRead();
    void startRead();
    void showResult(const SymbolScanResult &r);
    QString messageFor(const SymbolScanResult &r) const;
    void setMessage(const QString &text);
    void goToLine(int line);

    QMainWindow *m_main;
    SymbolListModel *m_model;
    SymbolSheet *m_sheet = nullptr;
    GoToSymbolPopup *m_popup = nullptr;
    QPointer<frmProgramming> m_doc;
    QPointer<frmProgramming> m_listed; // whose symbols the model holds
    QMetaObject::Connection m_textConnection;
    QString m_readLanguage; // of the last read
    QTimer m_pause;
    Worker m_worker{this};
    ScanProcess m_running = std::make_shared<std::atomic<qint64>>(0); // the ctags of the read under way
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_stale = true; // the list does not show the active document's current text
    int m_readsDone = 0;
};
