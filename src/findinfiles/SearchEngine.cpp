/*
 * Runs searches off the GUI thread. SearchEngine owns a QThread hosting a RipgrepRunner; Start
 * checks the options and posts Run with a fresh generation number. The runner searches open
 * documents from their text, then runs rg, splits its output into lines for RipgrepParser and
 * sends collected files every 40 ms. Batch and Done return over queued connections; onBatch and
 * onDone drop any generation that is not current, so a stopped or replaced search never reaches
 * the next. finish stamps totals and time and emits Finished.
 */
#include "SearchEngine.h"

#include "RegexSearch.h"
#include "ResStrings.h"
#include "RipgrepParser.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

// Lives on the engine's thread: runs rg, parses its output and posts batches.
class RipgrepRunner : public QObject
{
    Q_OBJECT
public:
    void Run(quint64 generation, const FindInFilesOptions &o, const QList<OpenText> &open, const QString &program);
    void Kill();

signals:
    void Batch(quint64 generation, const QList<FileHit> &batch);
    void Done(quint64 generation, const QStringList &errors, int errorCount, const QString &failure);

private:
    void read();
    void flush();
    void add(FileHit &&f);
    void ended(const QString &failure);

    QProcess *m_process = nullptr;
    QTimer *m_timer = nullptr;
    quint64 m_generation = 0;
    RipgrepParser m_parser;
    QByteArray m_pending;
    QByteArray m_stderr;
    QList<FileHit> m_batch;
    QSet<QString> m_skip;
};

namespace {
constexpr int kFlushMs = 40;
constexpr int kMaxErrors = 20;

// Example: folder "/p" becomes "/p/"; "/p/a/b.c" passes only with subfolders, since "a/b.c" holds
// a '/'; "/pq/x" fails the prefix test.
bool underFolder(const QString &path, const FindInFilesOptions &o)
{
    const QString folder = QDir::cleanPath(o.folder) + QLatin1Char('/');
    if (!path.startsWith(folder))
        return false;
    return o.subfolders || !path.mid(folder.size()).contains(QLatin1Char('/'));
}
} // namespace

QList<LineHit> SearchText(const QString &text, const FindInFilesOptions &options)
{
    QList<LineHit> out;
    RegexSearch re(DocumentPattern(options), options.matchCase, options.wholeWord, QDeadlineTimer::Forever);
    if (!re.isValid())
        return out;
    qsizetype lineStart = 0;
    int number = 1;
    const QStringView all(text);
    // <= lets text ending in a line break yield its empty last line.
    while (lineStart <= all.size()) {
        qsizetype end = lineStart;
        while (end < all.size() && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = all.mid(lineStart, end - lineStart);
        const QList<RegexSearch::Match> found = re.all(line, 0, line.size());
        if (!found.isEmpty()) {
            LineHit hit;
            hit.line = number;
            hit.text = line.left(kMaxLineText).toString();
            for (const RegexSearch::Match &m : found)
                if (m.length > 0)
                    hit.spans.append({int(m.start), int(m.length)});
            if (!hit.spans.isEmpty())
                out.append(hit);
        }
        if (end >= all.size())
            break;
        lineStart = end + ((all[end] == QLatin1Char('\r') && end + 1 < all.size() && all[end + 1] == QLatin1Char('\n')) ? 2 : 1);
        ++number;
    }
    return out;
}

void RipgrepRunner::Run(quint64 generation, const FindInFilesOptions &o, const QList<OpenText> &open,
                        const QString &program)
{
    // Kills any earlier rg and resets all per-run state before the new generation starts.
    Kill();
    m_generation = generation;
    m_parser = RipgrepParser();
    m_pending.clear();
    m_stderr.clear();
    m_batch.clear();
    m_skip.clear();
    if (!m_timer) {
        // Created on first Run, so the timer belongs to the worker thread the runner lives on.
        m_timer = new QTimer(this);
        m_timer->setInterval(kFlushMs);
        connect(m_timer, &QTimer::timeout, this, &RipgrepRunner::flush);
    }
    // The open documents first, from their text; rg then leaves their files out.
    for (const OpenText &t : open) {
        // Every open document with a path goes into m_skip, searched or not, so add() drops rg's
        // hits for that file; the editor text stands in for it.
        const QString path = t.path.isEmpty() ? QString() : QDir::cleanPath(t.path);
        if (!path.isEmpty())
            m_skip.insert(path);
        // Untitled documents, which have no path, are searched only in the open-documents scope
        // and are reported under their name.
        if (!o.openDocumentsOnly && (path.isEmpty() || !underFolder(path, o)))
            continue;
        if (!FileNameMatches(QFileInfo(t.name).fileName(), SplitFilePatterns(o.filePatterns)))
            continue;
        FileHit f;
        f.path = path.isEmpty() ? t.name : path;
        f.openDocument = true;
        f.lines = SearchText(t.text, o);
        if (!f.lines.isEmpty())
            m_batch.append(std::move(f));
    }
    // The open-documents scope ends here without rg: the batch is flushed, then Done is sent.
    if (o.openDocumentsOnly) {
        flush();
        emit Done(m_generation, {}, 0, {});
        return;
    }
    m_process = new QProcess(this);
    m_process->setProgram(program);
    FindInFilesOptions cleaned = o;
    // An absolute, cleaned folder makes the paths rg prints comparable with the cleaned paths in
    // m_skip.
    cleaned.folder = QDir::cleanPath(QDir(o.folder).absolutePath());
    m_process->setArguments(RipgrepArguments(cleaned));
    m_process->setStandardInputFile(QProcess::nullDevice());
    QProcess *p = m_process;
    connect(p, &QProcess::readyReadStandardOutput, this, &RipgrepRunner::read);
    connect(p, &QProcess::readyReadStandardError, this, [this, p] { m_stderr += p->readAllStandardError(); });
    // The p == m_process checks ignore late signals from a process that has since been replaced.
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && p == m_process)
            ended(ResStringFormatOrBuiltIn(14, p->program()));
    });
    connect(p, &QProcess::finished, this, [this, p](int, QProcess::ExitStatus status) {
        if (p != m_process)
            return;
        // Reads what is left on stdout before ending, so the last files are not lost.
        read();
        m_stderr += p->readAllStandardError();
        // rg ends with 2 for files it could not read as well: those are told as errors, the
        // results stand. Only a crash is a failure.
        ended(status == QProcess::CrashExit ? p->errorString() : QString());
    });
    m_timer->start();
    p->start();
}

void RipgrepRunner::read()
{
    if (!m_process)
        return;
    // Only complete lines are fed; a partial line stays in m_pending until the next read completes
    // it.
    m_pending += m_process->readAllStandardOutput();
    qsizetype from = 0;
    for (;;) {
        const qsizetype nl = m_pending.indexOf('\n', from);
        if (nl < 0)
            break;
        if (std::optional<FileHit> f = m_parser.Feed(m_pending.mid(from, nl - from)))
            add(std::move(*f));
        from = nl + 1;
    }
    m_pending.remove(0, from);
}

void RipgrepRunner::add(FileHit &&f)
{
    // The cleaned path is what is tested against m_skip; size and modification time are then read
    // from the file system.
    f.path = QDir::cleanPath(f.path);
    if (m_skip.contains(f.path))
        return;
    const QFileInfo info(f.path);
    f.size = info.size();
    f.modified = info.lastModified();
    m_batch.append(std::move(f));
}

void RipgrepRunner::flush()
{
    if (m_batch.isEmpty())
        return;
    emit Batch(m_generation, m_batch);
    m_batch.clear();
}

// Every non-blank stderr line is counted, but only the first 20 are kept: 25 lines give a count of
// 25 and 20 texts. A failure sends neither.
void RipgrepRunner::ended(const QString &failure)
{
    if (m_timer)
        m_timer->stop();
    flush();
    QStringList errors;
    int count = 0;
    for (const QByteArray &l : m_stderr.split('\n')) {
        if (l.trimmed().isEmpty())
            continue;
        ++count;
        if (errors.size() < kMaxErrors)
            errors.append(QString::fromUtf8(l));
    }
    if (m_process) {
        // Disconnecting before deleteLater keeps this process from reporting again.
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    emit Done(m_generation, failure.isEmpty() ? errors : QStringList(), failure.isEmpty() ? count : 0, failure);
}

void RipgrepRunner::Kill()
{
    if (m_timer)
        m_timer->stop();
    if (!m_process)
        return;
    // Disconnecting first keeps the kill from reaching the finished handler and sending Done for a
    // run that was abandoned.
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(2000); // a killed rg ends at once; this only reaps it
    m_process->deleteLater();
    m_process = nullptr;
}

SearchEngine::SearchEngine(QObject *parent) : QObject(parent)
{
    // The registration lets QList<FileHit> pass through the queued Batch connection.
    qRegisterMetaType<QList<FileHit>>();
    // The runner has no parent so it can be moved to the thread; it is deleted when the thread
    // finishes.
    m_runner = new RipgrepRunner;
    m_runner->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_runner, &QObject::deleteLater);
    connect(m_runner, &RipgrepRunner::Batch, this, &SearchEngine::onBatch, Qt::QueuedConnection);
    connect(m_runner, &RipgrepRunner::Done, this, &SearchEngine::onDone, Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("FindInFiles"));
    m_thread.start();
}

SearchEngine::~SearchEngine()
{
    Stop();
    // The blocking call kills rg on the worker thread before that thread is told to quit.
    QMetaObject::invokeMethod(m_runner, [r = m_runner] { r->Kill(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString &SearchEngine::Program()
{
    // One program name shared by every engine, returned by reference so callers can set it.
    static QString program = QStringLiteral("rg");
    return program;
}

void SearchEngine::Start(const FindInFilesOptions &options, const QList<OpenText> &open)
{
    // Stops any running search first, so a new generation, counters and clock belong to this
    // search alone.
    Stop();
    ++m_generation;
    m_running = true;
    m_matches = m_files = 0;
    m_clock.start();
    // Each early exit calls finish synchronously, so Finished is emitted before Start returns.
    if (options.pattern.isEmpty()) { // rg would list every line of every file
        finish(SearchSummary());
        return;
    }
    if (options.regex) {
        const QRegularExpression re(options.pattern);
        if (!re.isValid()) {
            SearchSummary s;
            s.failure = ResStringFormatOrBuiltIn(431, re.errorString());
            finish(s);
            return;
        }
    }
    QString program = Program();
    // The open-documents scope never runs rg, so only the other scope needs the program, found on
    // PATH or given as an executable path.
    if (!options.openDocumentsOnly && QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable()) {
        SearchSummary s;
        s.failure = ResStringFormatOrBuiltIn(14, program);
        finish(s);
        return;
    }
    const quint64 g = m_generation;
    // The lambda holds copies of the options and documents, so the worker thread does not read the
    // caller's objects.
    QMetaObject::invokeMethod(m_runner, [r = m_runner, g, options, open, program] { r->Run(g, options, open, program); },
                              Qt::QueuedConnection);
}

void SearchEngine::Stop()
{
    if (!m_running)
        return;
    // Stop reports at once instead of waiting for rg; the runner's later Batch and Done fail the
    // generation check.
    ++m_generation; // whatever the thread still sends belongs to no search now
    QMetaObject::invokeMethod(m_runner, [r = m_runner] { r->Kill(); }, Qt::QueuedConnection);
    SearchSummary s;
    s.stopped = true;
    finish(s);
}

void SearchEngine::onBatch(quint64 generation, const QList<FileHit> &batch)
{
    if (generation != m_generation || !m_running)
        return;
    // These totals cover every batch, including matches the model drops beyond its cap.
    for (const FileHit &f : batch)
        m_matches += f.matchCount();
    m_files += batch.size();
    emit Found(batch);
}

void SearchEngine::onDone(quint64 generation, const QStringList &errors, int errorCount, const QString &failure)
{
    if (generation != m_generation || !m_running)
        return;
    SearchSummary s;
    s.errors = errors;
    s.errorCount = errorCount;
    s.failure = failure;
    finish(s);
}

void SearchEngine::finish(SearchSummary s)
{
    // Clearing m_running first makes later messages from the runner fail the check in onBatch and
    // onDone.
    m_running = false;
    s.matches = m_matches;
    s.files = m_files;
    s.seconds = m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0;
    emit Finished(s);
}

#include "SearchEngine.moc"
