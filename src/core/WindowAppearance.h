#pragma once

class QAbstractItemView;
class QWidget;

// Presentation helpers of the main window and the dialogs: topmost, opacity, flat borders,
// column widths and the header style. Qt Widgets only, so dialogs of every library use them.
namespace WindowAppearance {

// The opacity a window gets from "transparent": 128 of 255.
inline constexpr int kTransparentOpacity = 128;

// Sets the window's opacity to `value` of 255 (clamped). The value is absolute: setting it again
// never fades the window further.
void SetOpacity(QWidget *window, int value);
// Makes the window fully opaque again.
void RemoveLayered(QWidget *window);
// The window's opacity as a value of 255.
int Opacity(const QWidget *window);

// Puts the window into the band of windows kept above the others, or takes it out, without
// moving, resizing, hiding or activating it.
void SetTopmost(QWidget *window, bool on);
bool IsTopmost(const QWidget *window);

// Thin borders for text boxes, lists and trees where the desktop draws no visual theme. Qt's
// styles always draw their own frames here, so this leaves every border as the style drew it.
void FlatBorders(QWidget *form);

// Sets every column of a tree or table view as wide as the wider of its header text and its
// contents. Other views have no columns and stay as they are.
void AutoSizeColumns(QAbstractItemView *view);

// Flips the header's button look (clickable sections drawn raised, or flat, inert ones) of a
// tree or table view.
void HeaderStyle(QAbstractItemView *view);

} // namespace WindowAppearance
