#pragma once
#include "ColorSets.h"

class EditControl;

// Gives a control the editor colours: every element's slots, desktop colours resolved now, and
// the left margin in the line-numbering background.
void ApplyEditorColors(EditControl &control, const EditorColors &colors);
// The same from the settings variables.
void ApplyEditorColorsFromSettings(EditControl &control);
