/*
 * Maps the program's menu commands to stable dotted names for macros, and reads and writes the
 * search-option words that macros pass. A constant row table in menu order is turned once into the
 * Entry list of Table. Find and NameOf each build their own lookup hash from that list on first
 * use, keyed by lower-cased name and by object name. NameOf derives Category.Rest for object names
 * the table lacks and gives no name to entries built from data. FormatSearchOptions and
 * ParseSearchOptions share the four option words, so a formatted string parses back to the same
 * options.
 */
#include "CommandNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace CommandNames {

namespace {
// A short alias that keeps the rows readable; D marks an entry that acts on the active document.
constexpr unsigned D = NeedsDocument;

// Plain C strings let the table be a constant aggregate; Table turns each row into an Entry with
// QString fields, and an empty object marks a row with no menu item.
struct Row { const char *object; const char *name; unsigned flags; const char *arguments; };

// Menu order. The names stay as they are once published: macros use them.
const Row kRows[] = {
    {"mnuFileNewText", "File.New", 0, ""},
    {"mnuFileNewFurther", "File.NewFromTemplate", 0, ""},
    {"mnuFileOpen", "File.Open", 0, ""},
    {"mnuFileOpenURL", "File.OpenURL", 0, ""},
    {"mnuFileClose", "File.Close", 0, ""},
    {"mnuFileCloseAll", "File.CloseAll", 0, ""},
    {"mnuFileSaveAll", "File.SaveAll", 0, ""},
    {"mnuFileRecoverLastSession", "File.RecoverLastSession", 0, ""},
    {"mnuFileSave", "File.Save", D, ""},
    {"mnuFileSaveAs", "File.SaveAs", D, ""},
    {"mnuSaveAsTemplate", "File.SaveAsTemplate", D, ""},
    {"mnuFileReopenEncoding", "File.ReopenWithEncoding", D | ArgumentsOnly, "encoding"},
    {"mnuFileSaveEncoding", "File.SaveWithEncoding", D | ArgumentsOnly, "encoding"},
    {"mnuFileProperties", "File.Properties", D, ""},
    {"mnuFilePageSetup", "File.PageSetup", 0, ""},
    {"mnuFilePrintPreview", "File.PrintPreview", D, ""},
    {"mnuFilePrint", "File.Print", D, ""},
    {"mnuFileSend", "File.Send", D, ""},
    {"mnuFileWordDocument", "File.ImportWordDocument", 0, ""},
    {"mnuFileExit", "File.Exit", 0, ""},
    {"mnuEditUndo", "Edit.Undo", D, ""},
    {"cmdRedo", "Edit.Redo", D, ""},
    {"mnuEditCut", "Edit.Cut", D, ""},
    {"mnuEditCopy", "Edit.Copy", D, ""},
    {"mnuEditPaste", "Edit.Paste", D, ""},
    {"mnuEditAppendToCB", "Edit.AppendToClipboard", D, ""},
    {"mnuEditDelete", "Edit.Delete", D, ""},
    {"mnuEditSelectAll", "Edit.SelectAll", D, ""},
    {"mnuEditSelLine", "Edit.SelectLine", D, ""},
    {"mnuEditSelWord", "Edit.SelectWord", D, ""},
    {"mnuEditNoSelect", "Edit.SelectNone", D, ""},
    {"mnuEditSelectFromHere", "Edit.SelectFromHere", D, ""},
    {"mnuEditSelectToHere", "Edit.SelectToHere", D, ""},
    {"mnuEditMatchBrace", "Edit.MatchBrace", D, ""},
    {"mnuProgToggleComment", "Edit.ToggleComment", D, ""},
    {"mnuProgComment", "Edit.Comment", D, ""},
    {"mnuProgUncomment", "Edit.Uncomment", D, ""},
    {"mnuEditQuote", "Edit.Quote", D, ""},
    {"mnuUCase", "Edit.UpperCase", D, ""},
    {"mnuLCase", "Edit.LowerCase", D, ""},
    {"mnuEditAddToLine", "Edit.AddTextToLines", D, "text before[, text after]"},
    {"mnuEditSortLines", "Edit.SortLines", D, ""},
    {"mnuEditWhitespaceTabsToSpaces", "Edit.TabsToSpaces", D, ""},
    {"mnuEditWhitespaceSpacesToTabs", "Edit.SpacesToTabs", D, ""},
    {"mnuEditWhitespaceIndentBlock", "Edit.Indent", D, ""},
    {"mnuWhitespaceOutdentBlock", "Edit.Outdent", D, ""},
    {"mnuEditWhitespaceRemoveBlankSpace", "Edit.RemoveTrailingBlanks", D, ""},
    {"mnuEditLineEnds0", "Edit.LineEndsCrLf", D, ""},
    {"mnuEditLineEnds1", "Edit.LineEndsLf", D, ""},
    {"mnuEditLineEnds2", "Edit.LineEndsCr", D, ""},
    {"mnuEditSpecialChar", "Edit.InsertSpecialCharacter", D, ""},
    {"mnuEditPasteSpecial", "Edit.InsertFileContent", D, "file path"},
    {"mnuEditInsertFilename", "Edit.InsertFileName", D, ""},
    {"mnuSpecialsDate", "Edit.InsertDate", D, ""},
    {"mnuSpecialsTime", "Edit.InsertTime", D, ""},
    {"mnuInsertDateTime", "Edit.InsertDateTime", D, ""},
    {"mnuEditInsertRestOfPrevLine", "Edit.InsertRestOfPreviousLine", D, ""},
    {"mnuInsertPhrase", "Edit.InsertPhrase", D, ""},
    {"", "Edit.InsertText", D | ArgumentsOnly, "text"},
    {"mnuEditJumpToSelFile", "Edit.OpenSelectedFile", D, ""},
    {"mnuEditDelLine", "Edit.DeleteLine", D, ""},
    {"mnuEditFind", "Search.Find", D | ReportsItself, "text[, options]"},
    {"mnuEditFindNext0", "Search.FindNext", D | ReportsItself, "text[, options]"},
    {"mnuEditFindNext1", "Search.FindPrevious", D | ReportsItself, "text[, options]"},
    {"mnuEditReplace", "Search.Replace", D | ReportsItself, "text, replacement[, options]"},
    {"", "Search.ReplaceAll", D | ArgumentsOnly, "text, replacement[, options]"},
    {"mnuIncremental", "Search.QuickSearch", D, ""},
    {"mnuGotoLine", "Search.GoToLine", D | ReportsItself, "line"},
    {"mnuEditMatchCase", "Search.CountMatchesMatchCase", D, ""},
    {"mnuEditMatchNormal", "Search.CountMatches", D, ""},
    {"mnuToggleBookmark", "Search.ToggleBookmark", D, ""},
    {"mnuSearchNextMark", "Search.NextBookmark", D, ""},
    {"mnuSearchPreviousMark", "Search.PreviousBookmark", D, ""},
    {"mnuClearMarks", "Search.ClearBookmarks", D, ""},
    {"mnuViewToolbar", "View.ToggleToolbar", 0, ""},
    {"mnuViewStatusBar", "View.ToggleStatusBar", 0, ""},
    {"mnuShowHiddenChars", "View.ToggleHiddenCharacters", 0, ""},
    {"mnuViewPanelToggle0", "View.PanelLeft", 0, ""},
    {"mnuViewPanelToggle1", "View.PanelRight", 0, ""},
    {"mnuViewPanelToggle2", "View.HidePanel", 0, ""},
    {"mnuViewFocusEditor", "View.FocusEditor", D, ""},
    {"mnuViewScrollLineUp", "View.ScrollLineUp", D, ""},
    {"mnuViewScrollLineDown", "View.ScrollLineDown", D, ""},
    {"mnuViewScrollPageUp", "View.ScrollPageUp", D, ""},
    {"mnuViewScrollPageDown", "View.ScrollPageDown", D, ""},
    {"mnuViewScrollBegin", "View.ScrollToStart", D, ""},
    {"mnuViewScrollEnd", "View.ScrollToEnd", D, ""},
    {"mnuViewScrollCenter", "View.ScrollCaretToCentre", D, ""},
    {"mnuViewZoomIn", "View.ZoomIn", D, ""},
    {"mnuViewZoomOut", "View.ZoomOut", D, ""},
    {"mnuViewZoomReset", "View.ZoomReset", D, ""},
    {"mnuViewBrowser", "File.NewBrowserWindow", 0, ""},
    {"mnuViewScrivolantOnTop", "View.ToggleAlwaysOnTop", 0, ""},
    {"mnuViewScrivolantTransparent", "View.ToggleTransparent", 0, ""},
    {"mnuViewOptions", "Tools.Options", 0, ""},
    {"mnuToolsScript", "Tools.ScriptLibrary", 0, ""},
    {"mnuToolsMacrosStop", "Tools.StopMacro", 0, ""},
    {"mnuToolsEvaluateLine", "Tools.EvaluateLine", D, ""},
    {"mnuToolsRecordMacro", "Tools.RecordMacro", 0, ""},
    {"mnuToolsPlayRecordedMacro", "Tools.PlayRecordedMacro", D, ""},
    {"mnuToolsPlayRecordedMacroTimes", "Tools.PlayRecordedMacroRepeatedly", D, ""},
    {"mnuToolRepeatCmd", "Tools.RepeatNextKey", D, ""},
    {"mnuToolsStatistics", "Tools.Statistics", D, ""},
    {"Encode", "Tools.Encode", D, ""},
    {"Decode", "Tools.Decode", D, ""},
    {"mnuToolsOpenInDefault", "Tools.OpenInDefaultProgram", D, ""},
    {"mnuToolsEditProgs", "Tools.EditExternalPrograms", 0, ""},
    {"mnuSpecialsForDevelopers", "Tools.Preview", D, ""},
    {"mnuWindowFunctions0", "Window.Maximize", 0, ""},
    {"mnuWindowFunctions1", "Window.Restore", 0, ""},
    {"mnuWindowCascade", "Window.Cascade", 0, ""},
    {"mnuWindowTileHorizontal", "Window.TileSideBySide", 0, ""},
    {"mnuWindowTileVertical", "Window.TileStacked", 0, ""},
    {"mnuWindowArrange", "Window.Arrange", 0, ""},
    {"mnuWindowNewWindow", "Window.NewWindow", D, ""},
    {"mnuWindowLastUsed", "Window.LastUsed", 0, ""},
    {"mnuWindowNextTab", "Window.NextTab", 0, ""},
    {"mnuWindowPreviousTab", "Window.PreviousTab", 0, ""},
    {"mnuHelpCmd0", "Help.Contents", 0, ""},
    {"mnuHelpCmd1", "Help.Search", 0, ""},
    {"mnuHelpCmd2", "Help.Index", 0, ""},
    {"mnuHelpCmd4", "Help.ReportBug", 0, ""},
    {"mnuHelpCmd5", "Help.HomePage", 0, ""},
    {"mnuHelpCmd6", "Help.WelcomePage", 0, ""},
    {"mnuHelpCmd8", "Help.About", 0, ""},
};

// Maps a top menu's object name to the category word of derived names; NameOf uses "Other" for any
// top menu not listed. mnuSpecials maps to Tools, so for it NameOf strips either Tools or Specials
// from the object name.
const QHash<QString, QString> &categories()
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("mnuFile"), QStringLiteral("File")},         {QStringLiteral("mnuEdit"), QStringLiteral("Edit")},
        {QStringLiteral("mnuSearch"), QStringLiteral("Search")},     {QStringLiteral("mnuView"), QStringLiteral("View")},
        {QStringLiteral("mnuSpecials"), QStringLiteral("Tools")},    {QStringLiteral("mnuDeveloper"), QStringLiteral("Developer")},
        {QStringLiteral("mnuWindow"), QStringLiteral("Window")},     {QStringLiteral("mnuHelp"), QStringLiteral("Help")},
    };
    return map;
}

// Entries the program makes from data: files, languages, macros, programs, encodings.
bool madeFromData(const QString &object)
{
    // Anchored at both ends and needing trailing digits: mnuRecent3 matches but mnuRecentClear
    // does not, so fixed entries of the same menus still get derived names.
    static const QRegularExpression families(QStringLiteral(
        "^mnu(Recent|Language|ToolsMacrosItem|OpenWith|FileReopenEncoding|FileSaveEncoding|ToolsExternalPrograms)\\d+$"));
    // An empty object name also counts as made from data, so NameOf returns an empty name for it.
    return object.isEmpty() || families.match(object).hasMatch();
}
} // namespace

const QList<Entry> &Table()
{
    // Built once on first call by an immediately invoked lambda; the static list lives for the
    // whole program, which Find relies on when it keeps pointers into it.
    static const QList<Entry> table = [] {
        QList<Entry> t;
        for (const Row &r : kRows)
            t.append({QLatin1String(r.object), QLatin1String(r.name), r.flags, QLatin1String(r.arguments)});
        return t;
    }();
    return table;
}

const Entry *Find(const QString &name)
{
    // Keys are lower-cased, so Find("edit.deleteline") and Find("EDIT.DELETELINE") both reach
    // Edit.DeleteLine; if two rows shared a lower-cased name, insert would keep only the later
    // one.
    static const QHash<QString, const Entry *> byName = [] {
        QHash<QString, const Entry *> h;
        for (const Entry &e : Table())
            h.insert(e.name.toLower(), &e);
        return h;
    }();
    // An unknown name yields the hash's default value, nullptr.
    return byName.value(name.toLower());
}

QString NameOf(const QString &objectName, const QString &topMenu)
{
    // Only rows with an object name are indexed, so ArgumentsOnly rows, whose object is empty, are
    // never found by object.
    static const QHash<QString, QString> byObject = [] {
        QHash<QString, QString> h;
        for (const Entry &e : Table())
            if (!e.object.isEmpty())
                h.insert(e.object, e.name);
        return h;
    }();
    // A table entry wins over any derived name, even when its category differs from its menu:
    // mnuViewBrowser gives File.NewBrowserWindow.
    if (const auto it = byObject.find(objectName); it != byObject.end())
        return *it;
    if (madeFromData(objectName))
        return QString();
    // Top menus missing from the map fall into Other: topMenu mnuTools gives category Other, since
    // only mnuSpecials maps to Tools.
    const QString category = categories().value(topMenu, QStringLiteral("Other"));
    QString rest = objectName;
    // Both prefixes are three letters, so mid(3) removes either; the checks run in turn on the
    // already shortened text.
    for (const char *prefix : {"mnu", "cmd"})
        if (rest.startsWith(QLatin1String(prefix)))
            rest = rest.mid(3);
    // Then strips the category word or the top menu's own word, checked in that order. Under
    // mnuEdit, mnuEditFoo becomes EditFoo, then Foo, giving Edit.Foo; under mnuSpecials,
    // mnuSpecialsBar becomes SpecialsBar, then Bar, because Tools is not a prefix, giving
    // Tools.Bar.
    for (const QString &word : {category, topMenu.mid(3)})
        if (rest.startsWith(word))
            rest = rest.mid(word.size());
    // An object name made only of its prefixes, such as mnuEdit under mnuEdit, leaves rest empty
    // and gets no name.
    return rest.isEmpty() ? QString() : category + QLatin1Char('.') + rest;
}

bool CategoryNeedsDocument(const QString &name)
{
    // section keeps the text before the first dot; a name without a dot is its own category, so
    // "Edit" alone also counts as needing a document.
    const QString category = name.section(QLatin1Char('.'), 0, 0);
    return category == QLatin1String("Edit") || category == QLatin1String("Search")
           || category == QLatin1String("Developer");
}

QString FormatSearchOptions(const SearchOptions &o)
{
    // Words come in a fixed order, joined by single spaces; all-false options give an empty
    // string, which ParseSearchOptions reads back as all false.
    QStringList words;
    if (o.matchCase)
        words << QStringLiteral("MatchCase");
    if (o.wholeWord)
        words << QStringLiteral("WholeWord");
    if (o.regExp)
        words << QStringLiteral("RegExp");
    if (o.inSelection)
        words << QStringLiteral("InSelection");
    return words.join(QLatin1Char(' '));
}

bool ParseSearchOptions(const QString &text, SearchOptions *out, QString *bad)
{
    // Any run of blanks and commas separates words, so "MatchCase, RegExp" and "matchcase regexp"
    // give the same options; the empty parts that leading or trailing separators produce are
    // dropped.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    SearchOptions o;
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        // Compared lower-cased, so any case is accepted; a repeated word only sets its flag again.
        const QString w = word.toLower();
        if (w == QLatin1String("matchcase"))
            o.matchCase = true;
        else if (w == QLatin1String("wholeword"))
            o.wholeWord = true;
        else if (w == QLatin1String("regexp"))
            o.regExp = true;
        else if (w == QLatin1String("inselection"))
            o.inSelection = true;
        else {
            // bad gets the word as written, not lower-cased, and may be null.
            if (bad)
                *bad = word;
            // On failure `out` is left untouched, because the options are gathered in a local and
            // copied only after every word has passed.
            return false;
        }
    }
    *out = o;
    return true;
}

} // namespace CommandNames
