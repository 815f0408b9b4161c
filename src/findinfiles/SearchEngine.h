#pragma once
#include "FindOptions.h"
#include "SearchResults.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

// The text of an open document: it is searched instead of the file on disk.
struct OpenText {
    QString path; // empty for a document that was never saved
    QString name; // what the results show for it: the path, or the caption of an unsaved one
    QString text;
};

// How a search ended.
struct SearchSummary {
    qint64 matches = 0;
    qint64 files = 0;
    double seconds = 0;
    bool stopped = false;
    QString failure;     // the search could not run at all (no rg, a bad pattern)
    QStringList errors;  // files and folders that could not be read (the first few)
    int errorCount = 0;
};

class RipgrepRunner;

// Searches a folder tree with ripgrep (`rg --json`) on a thread of its own and the open documents'
// texts with the same PCRE2 dialect; results stream to the window thread in batches. One search
// at a time: Start ends the one before; Stop ends it at once (rg is killed, nothing more arrives).
class SearchEngine : public QObject
{
    Q_OBJECT
public:
    explicit SearchEngine(QObject *parent = nullptr);
    ~SearchEngine() override;

    void Start(const FindInFilesOptions &options, const QList<OpenText> &open);
    void Stop();
    bool Running() const { return m_running; }
    // The program that searches; tests point it elsewhere to see the message for a missing one.
    static QString &Program();

signals:
    void Found(const QList<FileHit> &batch);
    void Finished(const SearchSummary &summary);

private:
    void onBatch(quint64 generation, const QList<FileHit> &batch);
    void onDone(quint64 generation, const QStringList &errors, int errorCount, const QString &failure);
    void finish(SearchSummary s);

    QThread m_thread;
    RipgrepRunner *m_runner = nullptr;
    quint64 m_generation = 0;
    bool m_running = false;
    qint64 m_matches = 0;
    qint64 m_files = 0;
    QElapsedTimer m_clock;
};

// The matches of one text, line by line, as LineHits (the open documents' search).
QList<LineHit> SearchText(const QString &text, const FindInFilesOptions &options);
