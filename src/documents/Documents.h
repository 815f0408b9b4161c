#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class DocumentHost;
class frmProgramming;

// Creating and opening documents. One instance belongs to the main window; it keeps the running
// document number (it numbers new documents' captions and is never lowered) and the count of
// open document windows.
class Documents
{
public:
    explicit Documents(DocumentHost *host) : m_host(host) {}

    // A new empty document with the default language ("Konfig" / "DefaultLanguage").
    frmProgramming *LoadNewDoc();
    // A new empty document window with that language, shown and active.
    frmProgramming *LoadNewProgrammingDoc(const QString &language);
    // Opens the file as a new document and records it (last-used folder, recent files). A file
    // that cannot be read leaves the new, empty window open and says why; inside a batch the
    // files that failed are told in one message at its end. Returns the window.
    frmProgramming *OpenNewFile(const QString &path);
    // Loads the file into a new document window without recording anything; on failure the
    // window stays (empty) and `error` says why.
    frmProgramming *OpenProgDoc(const QString &path, QString *error = nullptr);
    // The files of the open dialog, in the dialog's order.
    void OpenFiles(const QStringList &paths);
    // Between these calls (they nest) opened files are recorded in the settings store (last-used
    // folder, recent files) once, at the end, as if one after the other: opening many files at
    // once writes the store twice instead of twice per file.
    void BeginBatch() { ++m_batch; }
    void EndBatch();

    // The message for a file that could not be opened: one refused for what it is (not a file,
    // too large) says just that; another failure asks to check that it exists and may be read.
    static QString OpenFailureText(const QString &path, const QString &reason);

    // The folder the open and save dialogs start in: the last one used ("Konfig" / "Pfad"), or
    // the user's documents folder (or home) when none was used yet or it is gone.
    static QString LastFolder();

    int RunningNumber() const { return m_running; }
    int OpenCount() const { return m_open; }
    // Called when a document window really closes.
    void DocumentClosed() { if (m_open > 0) --m_open; }
    // Called after the recent-file list changed (the main window rebuilds its menu).
    std::function<void()> RecentChanged;

private:
    DocumentHost *m_host;
    int m_running = 0;
    int m_open = 0;
    int m_batch = 0;
    QString m_batchFolder;       // last-used folder to record at the end of the batch
    QStringList m_batchRecent;   // files to put into the recent list, in opening order
    QList<std::pair<QString, QString>> m_batchFailed; // files that could not be opened, and why
    void tellFailures(const QList<std::pair<QString, QString>> &failed);
};
