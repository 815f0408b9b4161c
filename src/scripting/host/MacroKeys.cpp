/*
 * Maps the editing control's message numbers to the names macros use, and back, by searching two
 * fixed tables in order. In the caret-move table each row pairs the message that moves the caret
 * with the message that extends the selection. The key table maps one message to one editing key.
 * Lookups by name ignore case, so replay accepts "wordleft" as well as "WordLeft". The listing
 * functions return the names in table order.
 */
#include "MacroKeys.h"

namespace MacroKeys {
namespace {
// One caret move: the message that moves the caret, the message that moves it while extending the
// selection, and the unit name written in macros.
struct MoveRow { int message; int extendMessage; const char *unit; };
const MoveRow kMoves[] = {
    {2304, 2305, "Left"},          {2306, 2307, "Right"},          {2302, 2303, "Up"},
    {2300, 2301, "Down"},          {2308, 2309, "WordLeft"},       {2310, 2311, "WordRight"},
    {2439, 2440, "WordEndLeft"},   {2441, 2442, "WordEndRight"},   {2390, 2391, "WordPartLeft"},
    {2392, 2393, "WordPartRight"}, {2331, 2332, "Home"},           {2312, 2313, "LineStart"},
    {2314, 2315, "LineEnd"},       {2453, 2454, "HomeWrap"},       {2349, 2450, "LineStartWrap"},
    {2451, 2452, "LineEndWrap"},   {2345, 2346, "LineStartDisplay"}, {2347, 2348, "LineEndDisplay"},
    {2415, 2416, "ParagraphUp"},   {2413, 2414, "ParagraphDown"},  {2320, 2321, "PageUp"},
    {2322, 2323, "PageDown"},      {2435, 2436, "StutteredPageUp"}, {2437, 2438, "StutteredPageDown"},
    {2316, 2317, "DocumentStart"}, {2318, 2319, "DocumentEnd"},
};
struct KeyRow { int message; const char *name; };
const KeyRow kKeys[] = {
    {2326, "Backspace"},      {2344, "BackspaceNotLine"}, {2180, "Delete"},        {2329, "Enter"},
    {2327, "Tab"},            {2328, "ShiftTab"},         {2335, "DeleteWordLeft"}, {2336, "DeleteWordRight"},
    {2518, "DeleteWordRightEnd"}, {2395, "DeleteLineLeft"}, {2396, "DeleteLineRight"}, {2324, "Overtype"},
    {2325, "Escape"},         {2337, "LineCut"},          {2455, "LineCopy"},      {2338, "LineDelete"},
    {2339, "LineTranspose"},  {2404, "LineDuplicate"},    {2354, "LineReverse"},   {2469, "SelectionDuplicate"},
    {2620, "MoveLinesUp"},    {2621, "MoveLinesDown"},    {2340, "LowerCase"},     {2341, "UpperCase"},
    {2342, "ScrollDown"},     {2343, "ScrollUp"},         {2177, "Cut"},           {2178, "Copy"},
    {2179, "Paste"},          {2013, "SelectAll"},        {2176, "Undo"},          {2011, "Redo"},
};
} // namespace

Move MoveOf(int message)
{
    // Both columns of each row are checked, so a message in either column gives the same unit, and
    // extend records which column matched; the first matching row wins.
    for (const MoveRow &r : kMoves) {
        if (r.message == message)
            return {QLatin1String(r.unit), false};
        if (r.extendMessage == message)
            return {QLatin1String(r.unit), true};
    }
    // A default Move has an empty unit, which callers test to mean "not a caret move".
    return {};
}

int MoveMessage(const QString &unit, bool extend)
{
    // The comparison ignores case, so "pageup" finds the "PageUp" row; extend picks the second
    // column of that row.
    for (const MoveRow &r : kMoves)
        if (unit.compare(QLatin1String(r.unit), Qt::CaseInsensitive) == 0)
            return extend ? r.extendMessage : r.message;
    // 0 is the answer for a unit in no row, and callers must treat it as unknown.
    return 0;
}

QString KeyOf(int message)
{
    for (const KeyRow &r : kKeys)
        if (r.message == message)
            return QLatin1String(r.name);
    return QString();
}

int KeyMessage(const QString &name)
{
    // The first row whose name matches, ignoring case, gives the message.
    for (const KeyRow &r : kKeys)
        if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return r.message;
    return 0;
}

QStringList Units()
{
    QStringList out;
    for (const MoveRow &r : kMoves)
        out << QLatin1String(r.unit);
    return out;
}

QStringList Keys()
{
    QStringList out;
    for (const KeyRow &r : kKeys)
        out << QLatin1String(r.name);
    return out;
}

} // namespace MacroKeys
