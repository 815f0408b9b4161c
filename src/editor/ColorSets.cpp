/*
 * Moves the editor's fourteen colour elements between three forms: the settings variables in Vars,
 * an EditorColors working copy, and colour-set files read through XmlElement. kElements and
 * variables() list the elements in the same order, since index i of one is always used with index
 * i of the other. A set file becomes a ColorSet, and ApplyColorSet merges it into a working copy.
 * EditorColorsToSettings then writes that copy to the variables and, when asked, to the settings
 * store.
 */
#include "ColorSets.h"

#include "AppFolder.h"
#include "LoadSettings.h"
#include "Settings.h"
#include "XmlElement.h"

#include <QDir>

namespace {
// Window and HighlightedLine have no background key and a bgSlot of -1; every other element's
// bgSlot is its fgSlot plus one.
const std::array<ColorElement, kColorElementCount> kElements = {{
    {750, "ScopeColor", "ScopeColorBG", "ScopeKeyword", 12, 13},
    {751, "WindowColor", nullptr, "Window", 0, -1},
    {752, "HighlightedLineColor", nullptr, "HighlightedLine", 30, -1},
    {753, "CommentColor", "CommentColorBG", "Comment", 14, 15},
    {754, "NormalColor", "NormalColorBG", "NormalText", 4, 5},
    {755, "OperatorColor", "OperatorColorBG", "Operator", 10, 11},
    {756, "KeywordColor", "KeywordColorBG", "Keyword", 8, 9},
    {757, "TagColor", "TagColorBG", "Tag", 18, 19},
    {758, "TagAttributeColor", "TagAttributeColorBG", "TagAttribute", 24, 25},
    {759, "TagEntityColor", "TagEntityColorBG", "TagEntity", 20, 21},
    {760, "TagElementColor", "TagElementColorBG", "TagElement", 22, 23},
    {761, "NumberColor", "NumberColorBG", "Number", 6, 7},
    {762, "StringColor", "StringColorBG", "String", 16, 17},
    {763, "LineNumberingColor", "LineNumberingColorBG", "LineNumbering", 26, 27},
}};

// The settings variables of each element, in table order (background nullptr when none).
struct Vars2 { qint32 *fg; qint32 *bg; };
// Built anew on each call from the addresses of the Vars members; reordering it without reordering
// kElements would store each colour under another element's key.
std::array<Vars2, kColorElementCount> variables()
{
    return {{
        {&Vars::ScopeColor, &Vars::ScopeColorBG},
        {&Vars::WindowColor, nullptr},
        {&Vars::HighlightedLineColor, nullptr},
        {&Vars::CommentColor, &Vars::CommentColorBG},
        {&Vars::NormalColor, &Vars::NormalColorBG},
        {&Vars::OperatorColor, &Vars::OperatorColorBG},
        {&Vars::KeywordColor, &Vars::KeywordColorBG},
        {&Vars::TagColor, &Vars::TagColorBG},
        {&Vars::TagAttributeColor, &Vars::TagAttributeColorBG},
        {&Vars::TagEntityColor, &Vars::TagEntityColorBG},
        {&Vars::TagElementColor, &Vars::TagElementColorBG},
        {&Vars::NumberColor, &Vars::NumberColorBG},
        {&Vars::StringColor, &Vars::StringColorBG},
        {&Vars::LineNumberingColor, &Vars::LineNumberingColorBG},
    }};
}
}

const std::array<ColorElement, kColorElementCount> &ColorElements() { return kElements; }

int ColorElementIndex(const QString &setName)
{
    // An exact, case-sensitive match on the set name: "Comment" gives 3, "comment" gives -1.
    for (int i = 0; i < kColorElementCount; ++i)
        if (setName == QLatin1String(kElements[size_t(i)].setName)) return i;
    return -1;
}

EditorColors EditorColorsFromSettings()
{
    EditorColors c;
    const auto vars = variables();
    for (size_t i = 0; i < vars.size(); ++i) {
        c.fg[i] = *vars[i].fg;
        // Elements without a background variable get 0, so both arrays are fully defined.
        c.bg[i] = vars[i].bg ? *vars[i].bg : 0;
    }
    return c;
}

void EditorColorsToSettings(const EditorColors &c, bool store)
{
    const auto vars = variables();
    for (size_t i = 0; i < vars.size(); ++i) {
        *vars[i].fg = c.fg[i];
        // The key comes from kElements at the same index, which holds only because both tables
        // share one order.
        if (store) SaveSetting(AppName::E, "Farben", kElements[i].fgKey, QString::number(c.fg[i]));
        if (vars[i].bg) {
            *vars[i].bg = c.bg[i];
            if (store) SaveSetting(AppName::E, "Farben", kElements[i].bgKey, QString::number(c.bg[i]));
        }
    }
}

ColorSet ReadColorSet(const QString &path)
{
    XmlElement root;
    root.LoadFile(path);
    ColorSet set;
    set.name = root.ChildContent("name");
    set.description = root.ChildContent("description");
    set.author = root.ChildContent("author");
    const XmlElement colours = root.FindChild("colours");
    // Every child of the colours element becomes an entry, in file order, unknown and duplicate
    // names included; ApplyColorSet later lets a later duplicate win.
    for (const XmlElement &e : colours.Children())
        set.entries.append({e.AttributeValue("name"), SettingForm::LenientInt(e.AttributeValue("colour")),
                            SettingForm::LenientInt(e.AttributeValue("bgcolour"))});
    return set;
}

void ApplyColorSet(const ColorSet &set, EditorColors &working)
{
    for (const ColorSetEntry &e : set.entries) {
        const int i = ColorElementIndex(e.name);
        // Names that match no element are skipped; the working colours stay as they were.
        if (i < 0) continue;
        working.fg[size_t(i)] = e.colour;
        // The bgSlot test decides whether a background is taken: for Window and HighlightedLine
        // the entry's bgColour is dropped.
        if (kElements[size_t(i)].bgSlot >= 0) working.bg[size_t(i)] = e.bgColour;
    }
}

QList<QPair<int, qint32>> ColorSetPreview(const ColorSet &set)
{
    // The preview shows the elements a C# sample has, with their backgrounds (a dark set
    // would otherwise show light text on white); tags and the active line are not shown.
    static const QList<QPair<QString, int>> shown = {
        {"Comment", 14}, {"NormalText", 4}, {"Operator", 10}, {"String", 16}, {"Number", 6},
        {"ScopeKeyword", 12}, {"Window", 0}, {"Keyword", 8}, {"LineNumbering", 26}};
    QList<QPair<int, qint32>> out;
    for (const ColorSetEntry &e : set.entries)
        for (const auto &s : shown)
            if (s.first == e.name) {
                out.append({s.second, e.colour});
                // Slot 0 (Window) has no background slot. Any other match adds a second pair:
                // "Comment" with colour 0x008000 and background 0xFFFFFF gives (14, 0x008000) then
                // (15, 0xFFFFFF).
                if (s.second != 0) out.append({s.second + 1, e.bgColour});
            }
    return out;
}

QStringList ColorSetFiles()
{
    // A folder that does not exist yields an empty list.
    return QDir(AppFolder(QStringLiteral("Colorsets"))).entryList({QStringLiteral("*.clr")}, QDir::Files, QDir::Name);
}
