#pragma once
#include <QList>
#include <QString>

// The stable English names by which macros run the program's commands (Edit.DeleteLine,
// Search.FindNext …). A menu entry's name comes from the table in CommandNames.cpp, or, for an
// entry the table does not know, from its menu and object name, so every entry has one.
namespace CommandNames {

enum Flag : unsigned {
    NeedsDocument = 1,  // acts on the active document: error 91 without one
    ReportsItself = 2,  // records itself with its arguments (the recorder skips its menu entry)
    ArgumentsOnly = 4,  // no menu entry: runs only with its arguments
};

struct Entry {
    QString object;    // the menu entry's object name; empty for ArgumentsOnly
    QString name;      // the stable name
    unsigned flags = 0;
    QString arguments; // what it takes, for the reference ("text, options"); empty: none
};

// Every entry of the table, in the order of the menus.
const QList<Entry> &Table();
// The table's entry of that name (any case), or nullptr.
const Entry *Find(const QString &name);
// The name of a menu entry: the table's, or `Category.Rest` from its top menu's object name
// (mnuEdit → Edit) and its own object name without "mnu" and the category. Empty for entries
// that the program makes from data (recent files, languages, stored macros, open windows).
QString NameOf(const QString &objectName, const QString &topMenu);
// A name made by that rule needs a document when its category is one of the document menus.
bool CategoryNeedsDocument(const QString &name);

// The options of a search as macros write them: words separated by blanks or commas, any case:
// "MatchCase", "WholeWord", "RegExp", "InSelection" (replace all in the selection only).
struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool regExp = false;
    bool inSelection = false;
};
QString FormatSearchOptions(const SearchOptions &o);
// False (and `bad` names the word) when a word is none of the four.
bool ParseSearchOptions(const QString &text, SearchOptions *out, QString *bad);

} // namespace CommandNames
