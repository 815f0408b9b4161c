#include "WordImport.h"
#include "WordSignature.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <unistd.h>

WordConverter::WordConverter(QObject *parent) : QObject(parent), program(FindOffice()) {}

WordConverter::~WordConverter()
{
    Cancel();
}

QString WordConverter::FindOffice()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

namespace {
// The converter's own explanation: its "Error:" line, else its last line of output.
QString converterMessage(const QByteArray &output)
{
    QString last;
    for (const QByteArray &raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("Warning:")) || line.startsWith(QLatin1String("convert ")))
            continue;
        if (line.startsWith(QLatin1String("Error")))
            return line;
        last = line;
    }
    return last;
}

// LibreOffice starts helpers of its own (the launcher, then soffice.bin): the whole process
// group goes, not only the process we started.
void killGroup(QProcess *p)
{
    const qint64 pid = p->processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    p->kill();
    p->waitForFinished(3000);
}
}

WordConverter::Result WordConverter::Convert(const QString &path)
{
    Result r;
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        r.error = QStringLiteral("LibreOffice was not found.");
        return r;
    }
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/scrivolant-import-XXXXXX"));
    if (!work.isValid()) {
        r.error = work.errorString();
        return r;
    }
    const QString dir = work.path();
    QDir(dir).mkpath(QStringLiteral("out"));
    // A copy under a plain name: names with spaces, quotes or a leading "-" never reach the
    // converter's command line, and its lock file lands here rather than beside the user's file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString input = dir + QStringLiteral("/document") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    QFile source(path);
    if (!QFileInfo(path).isFile()) {
        r.error = QStringLiteral("%1: not a readable file.").arg(path);
        return r;
    }
    // The converter reads nearly anything as some text: bytes that are not the document their
    // name promises would come back as junk.
    if (!FileHasWordSignature(path)) {
        r.unreadable = true;
        return r;
    }
    if (!source.copy(input)) {
        r.error = source.errorString();
        return r;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                          QStringLiteral("--nolockcheck"), QStringLiteral("--nodefault"), QStringLiteral("--nologo"),
                          QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                          QStringLiteral("--outdir"), dir + QStringLiteral("/out"), input});
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, [&] {
        r.timedOut = true;
        loop.quit();
    });
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    m_cancelled = false;
    m_process = &process;
    process.start();
    limit.start(timeoutMs);
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec();
    m_process = nullptr;

    if (process.error() == QProcess::FailedToStart) {
        r.error = process.errorString();
        return r;
    }
    if (process.state() != QProcess::NotRunning)
        killGroup(&process);
    if (m_cancelled) {
        r.cancelled = true;
        return r;
    }
    if (r.timedOut)
        return r;
    const QByteArray output = process.readAll();
    QFile result(dir + QStringLiteral("/out/document.txt"));
    // Even an empty document gives a line end: no result, an empty one or a failed converter
    // means the document could not be read.
    const bool failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
    if (failed || !result.open(QIODevice::ReadOnly) || result.size() == 0) {
        r.unreadable = true;
        r.error = converterMessage(output);
        if (r.error.isEmpty())
            r.error = QStringLiteral("LibreOffice wrote no text (exit code %1).").arg(process.exitCode());
        return r;
    }
    r.text = QString::fromUtf8(result.readAll());
    r.ok = true;
    return r;
}

void WordConverter::Cancel()
{
    if (!m_process)
        return;
    m_cancelled = true;
    if (m_process->state() != QProcess::NotRunning) {
        const qint64 pid = m_process->processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
    }
}

QString WordConverter::DocumentText(const QString &converted, LineEnding eol)
{
    QString text = converted;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The last paragraph mark ends the document, not a line of it.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    const QString to = QString::fromLatin1(LineEndingBytes(eol));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += to;
        } else if (c == QLatin1Char('\n')) {
            out += to;
        } else {
            out += c;
        }
    }
    return out;
}

QString WordConverter::ImportedName(const QString &path)
{
    const QFileInfo fi(path);
    QString base = fi.completeBaseName();
    if (base.isEmpty())
        base = fi.fileName();
    return base + QStringLiteral(".txt");
}
