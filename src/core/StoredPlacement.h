#pragma once

class QWidget;

// The main window's place between starts: position and size (inner geometry, in twips) and
// whether it was minimised or maximised, in the "Settings" section of the program's store.
namespace StoredPlacement {

// Twips per pixel at the logical dpi of the window's screen.
double TwipsPerPixel(const QWidget *window);
// Puts the window where it was stored, never out of reach (see PlaceOnScreen), then minimises or
// maximises it as stored. Values that cannot be read count as absent; with none the window stays
// where the desktop put it.
void Restore(QWidget *window);
// Stores the place; a minimised window keeps the position stored before, a maximised one stores
// its normal geometry.
void Store(const QWidget *window);

} // namespace StoredPlacement
