#pragma once
#include "SymbolList.h"

#include <atomic>
#include <memory>

// What reading a text's symbols gave: the entries, or why there are none.
struct SymbolScanResult {
    enum Status { Listed, NoSymbols, Unsupported, NoProgram, Failed, TimedOut };
    Status status = Unsupported;
    QList<SymbolEntry> symbols;
    QString detail; // for Failed: what the tags program said
    qint64 elapsedMs = 0;
};

// Reads the symbols of `utf8` (a document's current text, saved or not) in `language` (one of
// ours) with Universal Ctags. Blocking: call it off the window thread. The text goes to a
// private temporary file (owner-only) that is removed at once; the program runs with an
// argument list, never through a shell. A run that takes longer than `timeLimitMs` is killed
// (TimedOut). While ctags runs, `running` (when given) holds its process id, else 0.
using ScanProcess = std::shared_ptr<std::atomic<qint64>>;
SymbolScanResult ScanSymbols(const QByteArray &utf8, const QString &language, int timeLimitMs = 30000,
                             const ScanProcess &running = {});
// Kills the ctags of a read still running (its owner is going away: nothing waits for it).
void StopScan(const ScanProcess &running);

// The tags program to run: $SCRIVOLANT_CTAGS when set (tests), else "ctags" on the PATH.
QString CtagsProgram();
