#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// A language's highlighting data as read from its definition file. List properties hold their
// entries joined by line feeds.
class LanguageScheme
{
public:
    enum Style { Ordinary = 0, Sgml = 1 };

    bool IsCaseSensitive = false;
    QString KeywordList;
    QString OperatorList;
    QString LineCommentMarkers;
    QString BlockCommentStarts;
    QString BlockCommentEnds;
    QString ScopeOpeners;
    QString ScopeClosers;
    QString StringDelimiters;
    QString EscapeCharacter;
    QString StatementTerminator;
    QString TagElementNameList;
    QString TagAttributeNameList;
    QString TagEntityList;
    int SchemeStyle = Ordinary;

    // Folding (the optional <folding> element): how blocks are found, and the markers that open,
    // close, close-and-reopen or are to be passed over; "^" before an entry ties it to the
    // line's start, "$" after it to the line's end. FoldComments folds runs of comment lines
    // and block comments over several lines.
    enum FoldKind { FoldNone = 0, FoldMarkers = 1, FoldIndentation = 2, FoldTags = 3 };
    int FoldBy = FoldNone;
    QString FoldStarts;
    QString FoldEnds;
    QString FoldMiddles;
    QString FoldSkips;
    bool FoldComments = false;

    // A list property split into its entries.
    static QStringList entries(const QString &list);
};

using SchemePtr = std::shared_ptr<const LanguageScheme>;

// The schemes of the process by name, shared by every editing control.
class EditControlGlobals
{
public:
    static void RegisterScheme(const QString &name, const LanguageScheme &scheme);
    // nullptr when no scheme has that name.
    static SchemePtr SchemeByName(const QString &name);
    static QStringList SchemeNames();
    static void Clear();
};

// Builds the scheme of one definition file and registers it under the root's "name". Returns
// false, registering nothing, when the file is unreadable, not XML or lacks a required element.
bool RegisterLanguageFile(const QString &path);
// The definition files of the folder "Proglanguages", every file, sorted by name.
QStringList LanguageFiles();
// Registers the files in that order; the first failing file ends the registration (it and all
// files after it stay unregistered). Returns how many were registered.
int RegisterLanguages();
// The entries of the language menu and box: "plain text" (interface string 831) first, then the
// "name" of every definition file in registration order (empty for a file without one).
QStringList LoadLanguageMenu();
