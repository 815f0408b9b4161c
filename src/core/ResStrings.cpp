/*
 * Loads numbered interface texts from language files into one global table of kStringTableSize
 * entries, and relabels windows whose widgets carry those numbers. A string file is parsed line by
 * line by treatLine, and the built-in English file is parsed the same way and used to fill gaps.
 * ApplyInterfaceStrings walks a window's widgets and actions, and each widget kind reads its
 * numbers from its own dynamic properties. Captions and tooltips keep their first, designed text
 * in a property, so relabelling can be repeated. The lookup functions all read the table that
 * LoadStringTableQuiet fills.
 */
#include "ResStrings.h"

#include "AppFolder.h"
#include "FileHelpers.h"
#include "Prompts.h"
#include "Settings.h"
#include "TextHelpers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <array>

// The text of the built-in English string file, parsed only when builtIn() is first called.
extern const char kBuiltInEnglishStrings[];

namespace {
using StringTable = std::array<QString, kStringTableSize>;
// The live table read by every ResString variant. Loads write into it without clearing, so a
// second file overlays the first; only ClearStringTable empties it.
StringTable g_table;

// A whole text that is an integer.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Whole-text test: " 12 " gives 12, while "12a" and "" give an empty optional.
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return n;
}

// The number at the start of a text (0 when there is none).
int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    qsizetype j = i;
    // Only ASCII digits are read, at most 9 so the value fits an int. For example, "  42 Files"
    // gives 42 and "abc" gives 0.
    while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128 && j - i < 9)
        ++j;
    return text.mid(i, j - i).toInt();
}

// Treats one line; false on a format error.
bool treatLine(QString line, StringTable &table)
{
    // A leading '>' is dropped before the line is read.
    if (line.startsWith(QLatin1Char('>')))
        line.remove(0, 1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    const auto first = FirstParameter(line);
    if (!first)
        return false;
    // A first parameter made only of digits is a table index. One that cannot convert or lies
    // outside 0..kStringTableSize-1 is a format error, as is a missing second parameter.
    if (!first->isEmpty() && std::all_of(first->begin(), first->end(),
                                         [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; })) {
        bool ok = false;
        const int n = first->toInt(&ok);
        if (!ok || n < 0 || n >= kStringTableSize)
            return false;
        auto text = GetParameter(line, 1);
        if (!text)
            return false;
        // NUL characters are stripped from the stored text.
        text->remove(QChar(0));
        table[n] = *text;
        return true;
    }
    // "@" lines must carry a second parameter, which is then discarded. Any other first parameter
    // is accepted and ignored.
    if (*first == QLatin1String("@"))
        return GetParameter(line, 1).has_value();
    return true;
}

// Keeps the designed value in `prop` the first time, and returns it.
QString designed(QObject *o, const char *prop, const QString &current)
{
    // The first call stores the current text, such as "120", as the designed number. Later calls
    // return "120" even after the text has become table[120], so a second relabelling finds the
    // number again.
    const QVariant v = o->property(prop);
    if (v.isValid())
        return v.toString();
    o->setProperty(prop, current);
    return current;
}

QStringList designedList(QObject *o, const char *prop) { return o->property(prop).toStringList(); }

// Needs the whole text to be a number. An empty table entry is still applied and blanks the
// target.
void applyWhole(const QString &number, const std::function<void(const QString &)> &set)
{
    if (const auto n = wholeNumber(number))
        if (const auto s = ResStringChecked(*n))
            set(*s);
}

// Uses only the leading number, so "12 extra" applies text 12. Text without a number gives 0,
// which is skipped.
void applyLeading(const QString &number, const std::function<void(const QString &)> &set)
{
    const int n = leadingNumber(number);
    if (n > 0)
        if (const auto s = ResStringChecked(n))
            set(*s);
}

void applyAction(QAction *a)
{
    if (a->isSeparator())
        return;
    const QString cap = designed(a, UiTag::Caption, a->text());
    applyWhole(cap, [a](const QString &s) { a->setText(s); });
    // Action tooltips are only read from the property, never designed from the current tooltip.
    const QVariant tip = a->property(UiTag::ToolTipTag);
    if (tip.isValid())
        applyWhole(tip.toString(), [a](const QString &s) { a->setToolTip(s); });
}

void applyMenu(QMenu *m)
{
    const QString cap = designed(m, UiTag::Caption, m->title());
    applyWhole(cap, [m](const QString &s) { m->setTitle(s); });
    // Submenus recurse, so nested menus of any depth are relabelled.
    for (QAction *a : m->actions()) {
        if (a->menu())
            applyMenu(a->menu());
        else
            applyAction(a);
    }
}

void applyToolbar(QToolBar *bar)
{
    for (QAction *a : bar->actions()) {
        const QVariant tag = a->property(UiTag::Tag);
        if (!tag.isValid())
            continue;
        // A toolbar action's Tag sets its tooltip. Its caption changes only when the action has a
        // true "ShowCaption" property.
        applyWhole(tag.toString(), [a](const QString &s) {
            a->setToolTip(s);
            if (a->property("ShowCaption").toBool())
                a->setText(s);
        });
    }
}

void applyHeaders(QWidget *w)
{
    // Header numbers come only from the property. Columns beyond the list, or beyond the column
    // count, keep their text.
    const QStringList tags = designedList(w, UiTag::HeaderTags);
    if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        for (int i = 0; i < tags.size() && i < tree->columnCount(); ++i)
            applyWhole(tags[i], [tree, i](const QString &s) { tree->headerItem()->setText(i, s); });
    } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
        for (int i = 0; i < tags.size() && i < table->columnCount(); ++i)
            applyWhole(tags[i], [table, i](const QString &s) {
                auto *item = table->horizontalHeaderItem(i);
                if (!item) {
                    // A column without a header item gets a new one, owned by the table, so the
                    // text has somewhere to go.
                    item = new QTableWidgetItem;
                    table->setHorizontalHeaderItem(i, item);
                }
                item->setText(s);
            });
    }
}

void applyOther(QWidget *w)
{
    const QVariant tag = w->property(UiTag::Tag);
    if (tag.isValid())
        applyLeading(tag.toString(), [w](const QString &s) {
            // The widget's caption, whatever its kind calls it.
            if (w->metaObject()->indexOfProperty("text") >= 0)
                w->setProperty("text", s);
            else if (w->metaObject()->indexOfProperty("title") >= 0)
                w->setProperty("title", s);
        });
    // An empty tooltip has leading number 0, so the widget keeps its tooltip.
    const QString tip = designed(w, UiTag::ToolTipTag, w->toolTip());
    applyLeading(tip, [w](const QString &s) { w->setToolTip(s); });
}

void applyWidget(QWidget *w)
{
    // Widget kinds are tested in this order, and each returns, so a widget is treated by one
    // branch only. Anything unmatched falls to applyOther.
    if (auto *label = qobject_cast<QLabel *>(w)) {
        applyWhole(label->property(UiTag::Tag).toString(), [label](const QString &s) { label->setText(s); });
        return;
    }
    if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        const QStringList tags = designedList(tabs, UiTag::TabTags);
        const QStringList tips = designedList(tabs, UiTag::TabToolTipTags);
        for (int i = 0; i < tabs->count(); ++i) {
            if (i < tags.size())
                applyWhole(tags[i], [tabs, i](const QString &s) { tabs->setTabText(i, s); });
            if (i < tips.size())
                applyWhole(tips[i], [tabs, i](const QString &s) { tabs->setTabToolTip(i, s); });
        }
        return;
    }
    if (auto *bar = qobject_cast<QToolBar *>(w)) {
        applyToolbar(bar);
        return;
    }
    if (qobject_cast<QTreeWidget *>(w) || qobject_cast<QTableWidget *>(w)) {
        applyHeaders(w);
        return;
    }
    if (auto *list = qobject_cast<QListWidget *>(w)) {
        // A list's Tag does not relabel anything. It selects the item whose text matches table
        // text exactly.
        applyWhole(list->property(UiTag::Tag).toString(), [list](const QString &s) {
            const auto hits = list->findItems(s, Qt::MatchExactly);
            if (!hits.isEmpty())
                list->setCurrentItem(hits.first());
        });
        return;
    }
    if (auto *status = qobject_cast<QStatusBar *>(w)) {
        // Sections are the status bar's direct child widgets, in the order they carry tags.
        const QStringList tips = designedList(status, UiTag::PanelToolTipTags);
        const auto panels = status->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *p : panels) {
            // A direct child with a "StatusPanel" index takes that entry of the tooltip list.
            // Children without one, or with an index out of range, are left as they are.
            if (p->property("StatusPanel").isValid()) {
                const int i = p->property("StatusPanel").toInt();
                if (i >= 0 && i < tips.size())
                    applyWhole(tips[i], [p](const QString &s) { p->setToolTip(s); });
            }
        }
        return;
    }
    if (auto *menu = qobject_cast<QMenu *>(w)) {
        applyMenu(menu);
        return;
    }
    applyOther(w);
}

// Reads the lines of a string file's text into `table`; the failing line number (0 when none).
int loadLines(const QString &text, StringTable &table)
{
    LineReader reader(text);
    // The first two lines are skipped. The counter starts at 2 so the returned number counts them:
    // a failure on the fourth line returns 4.
    reader.next();
    reader.next();
    int counter = 2;
    while (!reader.atEnd()) {
        const QString line = reader.next().toString();
        ++counter;
        if (!treatLine(line, table))
            return counter;
    }
    return 0;
}

const StringTable &builtIn()
{
    // Built once, on first use, by a static local initialiser. Its load result is ignored, so a
    // bad built-in line leaves the texts after it empty.
    static const StringTable table = [] {
        StringTable t;
        // The build may have changed the file's CR LF line ends; the reader needs them.
        QString text = QString::fromUtf8(kBuiltInEnglishStrings);
        text.remove(QLatin1Char('\r'));
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        loadLines(text, t);
        return t;
    }();
    return table;
}
}

bool LoadStringTableQuiet(const QString &path, int *errorLine)
{
    if (errorLine)
        *errorLine = 0;
    const auto text = ReadWholeFile(path);
    if (!text)
        return false;
    const int failed = loadLines(*text, g_table);
    if (errorLine)
        *errorLine = failed;
    return failed == 0;
}

bool LoadStringTable(const QString &path)
{
    int errorLine = 0;
    const bool ok = LoadStringTableQuiet(path, &errorLine);
    // Only a bad line raises the message; a missing or unreadable file returns false silently.
    if (errorLine > 0)
        MsgBox(QStringLiteral("An error was found in the language file ") + path + QStringLiteral(" in line ")
                   + QString::number(errorLine),
               MsgStyle::Critical, QStringLiteral("Language File Error"));
    return ok;
}

bool LoadInterfaceStrings(const QString &path)
{
    // Cleared first, so the emptiness test below sees only what this file gave.
    ClearStringTable();
    int errorLine = 0;
    const bool ok = LoadStringTableQuiet(path, &errorLine);
    // A file that parsed but set no text at all counts as a failure too.
    const bool empty = std::all_of(g_table.begin(), g_table.end(), [](const QString &s) { return s.isEmpty(); });
    if (ok && !empty)
        return true;
    // Without its texts every prompt would show blank buttons: English stands in for whatever
    // the file did not give.
    const StringTable &english = builtIn();
    // Only gaps are filled: texts the file did give, even before a bad line, are kept.
    for (int n = 0; n < kStringTableSize; ++n)
        if (g_table[n].isEmpty())
            g_table[n] = english[n];
    QString why;
    // The reasons are checked in this order, so a parse error wins over the other causes.
    if (errorLine > 0)
        why = QStringLiteral("An error was found in the language file %1 in line %2.").arg(path).arg(errorLine);
    else if (!QFileInfo::exists(path))
        why = QStringLiteral("The language file %1 is missing.").arg(path);
    else if (!ok)
        why = QStringLiteral("The language file %1 could not be read.").arg(path);
    else
        why = QStringLiteral("The language file %1 holds no interface texts.").arg(path);
    MsgBox(why + QStringLiteral("\n\nThe built-in English texts are used instead."), MsgStyle::Exclamation,
           QStringLiteral("Language File Error"));
    return false;
}

QString ResStringBuiltIn(int n)
{
    return n >= 0 && n < kStringTableSize ? builtIn()[n] : QString();
}

QString ResStringOrBuiltIn(int n)
{
    const QString s = ResString(n);
    return s.isEmpty() ? ResStringBuiltIn(n) : s;
}

void ClearStringTable()
{
    for (QString &s : g_table)
        s.clear();
}

std::optional<QString> ResStringChecked(int n)
{
    if (n < 0 || n >= kStringTableSize)
        return std::nullopt;
    return g_table[n];
}

QString ResString(int n) { return ResStringChecked(n).value_or(QString()); }

QString ResStringOr(int n, const QString &fallback)
{
    const QString s = ResString(n);
    return s.isEmpty() ? fallback : s;
}

namespace {
QString formatted(QString s, const QString &s1, const QString &s2)
{
    // "%s1" and "%s2" are replaced before the bare "%s"; otherwise "%s1" would become s1 followed
    // by "1". For example, "%s1 of %s2" with "3" and "5" gives "3 of 5". The "\n" here is a
    // literal backslash-n in the table text.
    s.replace(QLatin1String("\\n"), QLatin1String("\n"));
    s.replace(QLatin1String("%s1"), s1);
    s.replace(QLatin1String("%s2"), s2);
    s.replace(QLatin1String("%s"), s1);
    return s;
}
}

QString ResStringFormat(int n, const QString &s1, const QString &s2) { return formatted(ResString(n), s1, s2); }

QString ResStringFormatOrBuiltIn(int n, const QString &s1, const QString &s2)
{
    return formatted(ResStringOrBuiltIn(n), s1, s2);
}

void ApplyInterfaceStrings(QWidget *window)
{
    if (!window)
        return;
    // The window title comes from the window's own Tag, as a whole number.
    applyWhole(window->property(UiTag::Tag).toString(), [window](const QString &s) { window->setWindowTitle(s); });
    // findChildren searches recursively, so every descendant widget is visited, popup menus
    // included.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children)
        applyWidget(w);
    // Menus of a menu bar and actions outside menus (shortcuts, toolbars) carry designed numbers too.
    for (QAction *a : window->findChildren<QAction *>()) {
        if (a->menu())
            continue;
        if (a->property(UiTag::Caption).isValid() || wholeNumber(a->text()))
            applyAction(a);
    }
}

QString InterfaceLanguage()
{
    // Read from the store named by the executable (AppName::E).
    return GetSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("Language"), QStringLiteral("English"));
}

QStringList InterfaceLanguages()
{
    const QString folder = AppFolder(QStringLiteral("Languages"));
    QDir dir(folder);
    if (!dir.exists()) {
        // Texts 890 and 889 are taken with the built-in fallback, so this warning has text even
        // when no string file has loaded.
        MsgBox(ResStringFormatOrBuiltIn(890, QStringLiteral("Languages")), MsgStyle::Exclamation,
               ResStringOrBuiltIn(889));
        QDir().mkpath(folder);
        return {};
    }
    QStringList names;
    for (const QString &f : dir.entryList({QStringLiteral("*.svl")}, QDir::Files, QDir::Name))
        names.append(f.left(f.size() - 4));
    return names;
}
