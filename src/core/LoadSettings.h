#pragma once
#include <QString>

// Program-wide settings, named after their keys, filled by LoadSettings() before any window
// exists and replaced by the options dialog. Colours are 0x00BBGGRR values; system colours stay
// negative (high byte 0x80) until ResolveColor applies them.
namespace Vars {
inline QString PFont;
inline qint32 PSize = 0;
inline bool PBold = false;
inline bool PItalic = false;
inline bool PUnderline = false;
inline qint32 PColor = 0;
inline bool Autosave = false;
inline qint32 Interval = 0;
inline qint32 PrScale1 = 0;
inline qint32 PrOrientation = 0;
inline qint32 PrStops1 = 0;
inline qint32 PrStops2 = 0;
inline qint32 PrStops3 = 0;
inline qint32 PrStops4 = 0;
inline qint32 PrQuality = 0;
inline qint32 ScopeColor = 0;
inline qint32 WindowColor = 0;
inline qint32 HighlightedLineColor = 0;
inline qint32 CommentColor = 0;
inline qint32 NormalColor = 0;
inline qint32 OperatorColor = 0;
inline qint32 KeywordColor = 0;
inline qint32 TagColor = 0;
inline qint32 TagAttributeColor = 0;
inline qint32 TagEntityColor = 0;
inline qint32 TagElementColor = 0;
inline qint32 NumberColor = 0;
inline qint32 StringColor = 0;
inline qint32 LineNumberingColor = 0;
inline qint32 ScopeColorBG = 0;
inline qint32 CommentColorBG = 0;
inline qint32 NormalColorBG = 0;
inline qint32 OperatorColorBG = 0;
inline qint32 KeywordColorBG = 0;
inline qint32 TagColorBG = 0;
inline qint32 TagAttributeColorBG = 0;
inline qint32 TagEntityColorBG = 0;
inline qint32 TagElementColorBG = 0;
inline qint32 NumberColorBG = 0;
inline qint32 StringColorBG = 0;
inline qint32 LineNumberingColorBG = 0;
inline bool ShowLeftMargin = false;
inline bool ShowLineTooltips = false;
inline bool ShowLineNumbers = false;
inline bool CodeFolding = false;
inline bool UseAutoTab = false;
inline qint32 ScopeMode = 0;
inline bool HighlightActiveLine = false;
inline QString FontName;
inline qint32 FontSize = 0;
inline bool CloseXMLTags = false;
inline bool PrettyListing = false;
inline bool NormalizeCase = false;
inline bool VirtualSpace = false;
}

// Reads the start-up settings in their fixed order. The first stored text that a strict form
// cannot convert ends the reading: that variable and all later ones keep their zero values.
// Returns the number of rows read successfully (53 when all were).
int LoadSettings();
// Number of rows LoadSettings reads.
int SettingsRowCount();
