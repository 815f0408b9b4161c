/*
 * Pushes an EditorColors set into an EditControl: for each colour element its foreground slot and,
 * where it has one, its background slot; then the left margin takes the line-numbering background.
 */
#include "EditorColors.h"

#include "EditControl.h"
#include "Forms.h"

void ApplyEditorColors(EditControl &control, const EditorColors &colors)
{
    const auto &elements = ColorElements();
    for (size_t i = 0; i < elements.size(); ++i) {
        control.SetColor(elements[i].fgSlot, ResolveColor(colors.fg[i]));
        if (elements[i].bgSlot >= 0) control.SetColor(elements[i].bgSlot, ResolveColor(colors.bg[i]));
    }
    const int ln = ColorElementIndex(QStringLiteral("LineNumbering"));
    control.SetColor(ColorSlot::LeftMargin, ResolveColor(colors.bg[size_t(ln)]));
}

void ApplyEditorColorsFromSettings(EditControl &control) { ApplyEditorColors(control, EditorColorsFromSettings()); }
