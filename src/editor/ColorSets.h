#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The fourteen colour elements of the editor, their settings, colour-set names and control
// slots; the working colours the options dialog edits; colour-set files (*.clr).

struct ColorElement {
    int stringId;        // interface string naming the element
    const char *fgKey;   // settings key ("Farben" section)
    const char *bgKey;   // nullptr when the element has no background
    const char *setName; // name in colour-set files
    int fgSlot;
    int bgSlot;          // -1 when none
};
constexpr int kColorElementCount = 14;
const std::array<ColorElement, kColorElementCount> &ColorElements();
// Index of the element with that colour-set name, -1 when none.
int ColorElementIndex(const QString &setName);

// Colours as stored: 0x00BBGGRR, or a desktop colour with the high byte 0x80.
struct EditorColors {
    std::array<qint32, kColorElementCount> fg{};
    std::array<qint32, kColorElementCount> bg{};
};
EditorColors EditorColorsFromSettings();
// Copies the colours to the settings variables and, when `store`, to the settings store.
void EditorColorsToSettings(const EditorColors &c, bool store);

struct ColorSetEntry {
    QString name;
    qint32 colour = 0;
    qint32 bgColour = 0;
};
struct ColorSet {
    QString name, description, author;
    QList<ColorSetEntry> entries;
};
// Reads a colour-set file leniently: values are the leading number of their text (0 if none);
// a missing file or element gives empty texts and no entries.
ColorSet ReadColorSet(const QString &path);
// Sets the working colours of the elements the set names (foreground, and background except for
// "Window" and "HighlightedLine"); other elements keep theirs, unknown names are ignored.
void ApplyColorSet(const ColorSet &set, EditorColors &working);
// The (slot, colour) pairs the preview shows for a set, in file order: foreground and
// background of the elements a C# sample has, and the window colour.
QList<QPair<int, qint32>> ColorSetPreview(const ColorSet &set);
// The *.clr files of the folder "Colorsets", sorted by name (file names only).
QStringList ColorSetFiles();
