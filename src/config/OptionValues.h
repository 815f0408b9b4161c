#pragma once
#include "ColorSets.h"

#include <QString>

// The settings the options dialog edits, as plain values: read from the settings variables and
// the store when the dialog opens, stored and put into the variables when it is applied. No
// widgets here, so the order of the steps is tested without windows.
struct OptionValues {
    // General
    bool loadNewDocument = true;
    bool restorePrevSession = false;
    QString startupMacro; // empty: none
    QString defaultLanguage;
    bool autosave = false;
    bool backupFiles = false;
    // Colours and fonts
    QString fontName;
    int fontSize = 10;
    EditorColors colors;
    // Editor
    bool showLineNumbers = true;
    bool showLineTooltips = true;
    bool highlightActiveLine = true;
    bool virtualSpace = true;
    bool closeXmlTags = true;
    bool prettyListing = false;
    bool normalizeCase = true;
    bool useAutoTab = true;
    int scopeMode = 1;
    bool spacesAsTabs = false;
    QString tabWidth = QStringLiteral("4");
    // Interface language
    QString interfaceLanguage;
};

// The values as the dialog shows them when it opens.
OptionValues ReadOptionValues();
// Stores every value and updates the settings variables (fonts, autosave, start-up and language
// keys, editor keys, colours), each section in one write of the store. False when the store
// could not be written (the store's own handler has told the user).
bool StoreOptionValues(const OptionValues &v);
// The tab width as the dialog keeps it: the text itself when it is a whole number from 2 to 12,
// otherwise "4".
QString CheckedTabWidth(const QString &text);
