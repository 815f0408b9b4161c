#include "SymbolScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <csignal>

QString CtagsProgram()
{
    const QString own = qEnvironmentVariable("SCRIVOLANT_CTAGS");
    if (!own.isEmpty())
        return own;
    return QStandardPaths::findExecutable(QStringLiteral("ctags"));
}

SymbolScanResult ScanSymbols(const QByteArray &utf8, const QString &language, int timeLimitMs, const ScanProcess &running)
{
    QElapsedTimer clock;
    clock.start();
    SymbolScanResult r;
    const QString ctagsLanguage = SymbolList::CtagsLanguage(language);
    if (ctagsLanguage.isEmpty())
        return r;
    const QString program = CtagsProgram();
    if (program.isEmpty()) {
        r.status = SymbolScanResult::NoProgram;
        return r;
    }
    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/scrivolant-symbols-XXXXXX"));
    if (!file.open() || file.write(utf8) != utf8.size() || !file.flush()) {
        r.status = SymbolScanResult::Failed;
        r.detail = file.errorString();
        return r;
    }
    QProcess ctags;
    ctags.setProgram(program);
    ctags.setArguments(SymbolList::CtagsArguments(ctagsLanguage, file.fileName()));
    ctags.setStandardInputFile(QProcess::nullDevice());
    // No child-process hook (a parent-death signal, say): with one QProcess forks instead of
    // vforking, and copying the editor's page tables stalled the window thread for tens of ms.
    ctags.start();
    if (!ctags.waitForStarted(10000)) {
        r.status = SymbolScanResult::NoProgram;
        return r;
    }
    if (running)
        running->store(ctags.processId());
    // A tags program that hangs on some text is given up on rather than waited for.
    const bool finished = ctags.waitForFinished(timeLimitMs);
    if (running)
        running->store(0);
    if (!finished) {
        ctags.kill();
        ctags.waitForFinished(1000);
        r.status = SymbolScanResult::TimedOut;
        r.elapsedMs = clock.elapsed();
        return r;
    }
    const QByteArray out = ctags.readAllStandardOutput();
    if (ctags.exitStatus() != QProcess::NormalExit || ctags.exitCode() != 0) {
        r.status = SymbolScanResult::Failed;
        r.detail = QString::fromLocal8Bit(ctags.readAllStandardError()).trimmed();
        return r;
    }
    r.symbols = SymbolList::ParseCtagsJson(out, ctagsLanguage);
    r.status = r.symbols.isEmpty() ? SymbolScanResult::NoSymbols : SymbolScanResult::Listed;
    r.elapsedMs = clock.elapsed();
    return r;
}

void StopScan(const ScanProcess &running)
{
    if (const qint64 pid = running ? running->exchange(0) : 0)
        ::kill(pid_t(pid), SIGKILL);
}
