#pragma once
#include <QList>
#include <QString>
#include <functional>

// The list of open windows written when the program closes and read back on request.
namespace SessionSaving {
// A document's second view: below or beside the first one, the text line at its top and its
// caret (lines and columns from 0). None in older files.
struct SplitView {
    enum Where { None, Below, Beside } where = None;
    int topLine = 0;
    int caretLine = 0;
    int caretColumn = 0;
    bool operator==(const SplitView &) const = default;
};
struct Entry {
    enum Kind { Editor, Browser } kind;
    QString value; // a document's file (empty when never saved) or a browser's address
    QList<int> folds; // a document's folded blocks (their first lines, from 0)
    SplitView split = {};
};
// The automatic session's path (Sessions/Autosave.svs of the application folder).
QString AutosavePath();
QString NamedSessionPath(const QString &name);
// Writes the windows, the active one first (it carries current="true"). Nothing is written,
// and an existing file stays, when `active` is null (no child window open).
bool SaveSession(const Entry *active, const QList<Entry> &others, const QString &path);
// Calls `open` with every "editor" entry's path, in file order, and whether the entry is the
// one that was active (current="true"); `openBrowser`, when given, likewise with every "browser"
// entry's address. A missing or broken file opens nothing.
void RestoreSession(const QString &path, const std::function<void(const QString &, bool current)> &open,
                    const std::function<void(const QString &, bool current)> &openBrowser = {});
// The same with whole entries (a document's folded blocks and split view too; none in older
// files).
void RestoreSessionEntries(const QString &path, const std::function<void(const Entry &, bool current)> &open);
}
