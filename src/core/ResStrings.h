#pragma once
#include <QString>
#include <optional>

class QWidget;

// The interface strings: texts 0 to 999 of the chosen interface language, loaded once at start
// from Languages/<language>.svl. Windows are designed with numbers where texts belong and are
// relabelled by ApplyInterfaceStrings.
// 0 to 850 are the classic texts; 900 and above hold the texts added since.

constexpr int kStringTableSize = 1000;

// Reads an interface string file into the table. A missing file loads nothing silently and
// returns false. A malformed line stops the loading with the message "An error was found in the
// language file <path> in line <n>" (strings before it stay) and returns false.
bool LoadStringTable(const QString &path);
// Same, without the message box: returns the failing line number (0 when none) in `errorLine`.
bool LoadStringTableQuiet(const QString &path, int *errorLine);
// Empties the table (tests).
void ClearStringTable();
// The start-up load: reads the file like LoadStringTable. When the file is missing, unreadable,
// empty or broken, every text it did not define comes from the built-in English strings, and
// the user is told once. True when the file loaded completely.
bool LoadInterfaceStrings(const QString &path);
// Text n of the built-in English strings ("" outside the table).
QString ResStringBuiltIn(int n);
// Text n, or the built-in English text when the table has none: for labels a prompt cannot do
// without (button captions).
QString ResStringOrBuiltIn(int n);
// ResStringFormat on ResStringOrBuiltIn(n).
QString ResStringFormatOrBuiltIn(int n, const QString &s1 = QString(), const QString &s2 = QString());
// Text n; an empty optional for n outside the table.
std::optional<QString> ResStringChecked(int n);
// Text n, "" outside the table (for callers that ignore the failure).
QString ResString(int n);
// Text n, or `fallback` when the table has none (texts that older string files lack).
QString ResStringOr(int n, const QString &fallback);
// ResString(n) with "\n" replaced by a line break and "%s" (or "%s1", "%s2") by the values.
QString ResStringFormat(int n, const QString &s1 = QString(), const QString &s2 = QString());

// The dynamic properties that carry a widget's designed numbers. "Tag" holds a number (labels,
// windows, toolbar actions, any widget); menus and actions keep their designed caption in
// "Caption" and tooltips in "ToolTipTag"; tab bars, list-view headers and status bars keep one
// number per tab, column or section in the string-list properties "TabTags",
// "TabToolTipTags", "HeaderTags" and "PanelToolTipTags".
namespace UiTag {
inline constexpr const char *Tag = "Tag";
inline constexpr const char *Caption = "Caption";
inline constexpr const char *ToolTipTag = "ToolTipTag";
inline constexpr const char *TabTags = "TabTags";
inline constexpr const char *TabToolTipTags = "TabToolTipTags";
inline constexpr const char *HeaderTags = "HeaderTags";
inline constexpr const char *PanelToolTipTags = "PanelToolTipTags";
}

// Rewrites the texts of `window` and all its child widgets, menus and actions from the numbers
// they carry. Designed numbers are kept, so a window can be relabelled again.
void ApplyInterfaceStrings(QWidget *window);

// The interface language ("Konfig" / "Language", default "English").
QString InterfaceLanguage();
// The interface languages installed: the names of Languages/*.svl without extension. When the
// folder is missing, warns and creates it.
QStringList InterfaceLanguages();
