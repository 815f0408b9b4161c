/*
 * Links live windows to session entries. EntryOf recognises a document or a browser window by its
 * object name, Save gathers entries for the active window and for the rest in list order, and Open
 * replays a file through Documents and the web service.
 */
#include "SessionWindows.h"

#include "Documents.h"
#include "EditControl.h"
#include "Services.h"
#include "frmProgramming.h"

#include <QPointer>

std::optional<SessionSaving::Entry> SessionWindows::EntryOf(QWidget *window)
{
    if (window->objectName() == QLatin1String(frmProgramming::kName)) {
        // The cast rests on the object name alone.
        auto *doc = static_cast<frmProgramming *>(window);
        return SessionSaving::Entry{SessionSaving::Entry::Editor, doc->CurFilename(), doc->txtText->FoldedLines(),
                                    doc->SplitState()};
    }
    if (window->objectName() == QLatin1String("frmBrowser"))
        return SessionSaving::Entry{SessionSaving::Entry::Browser, window->property("LocationURL").toString(), {}};
    return std::nullopt;
}

void SessionWindows::Save(QWidget *active, const QList<QWidget *> &windows, const QString &path)
{
    const auto current = active ? EntryOf(active) : std::nullopt;
    if (!current)
        return;
    QList<SessionSaving::Entry> others;
    for (QWidget *w : windows)
        if (w != active)
            if (const auto e = EntryOf(w))
                others.append(*e);
    SessionSaving::SaveSession(&*current, others, path);
}

QWidget *SessionWindows::Open(const QString &path, Documents &docs)
{
    // Held in a QPointer, so a current window destroyed before the end yields null instead of a
    // dangling pointer; the last entry marked current wins.
    QPointer<QWidget> current;
    SessionSaving::RestoreSessionEntries(path, [&docs, &current](const SessionSaving::Entry &e, bool isCurrent) {
        QWidget *w = nullptr;
        if (e.kind == SessionSaving::Entry::Editor) {
            frmProgramming *doc = docs.OpenNewFile(e.value);
            // A document that fails to open is skipped, with no folds or split applied.
            if (doc) {
                doc->txtText->SetFoldedLines(e.folds);
                doc->RestoreSplit(e.split);
            }
            w = doc;
        } else {
            // Without a web service, browser entries open nothing.
            w = Services::web ? Services::web->RestoreBrowserWindow(e.value) : nullptr;
        }
        if (w && isCurrent)
            current = w;
    });
    return current;
}
