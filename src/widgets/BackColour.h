#pragma once
// Back colours a window gives its buttons and boxes, shown as they are given
// whatever the style. A style paints the face of a push button, and of a
// drop-down list, with a gradient of its own from the palette's button colour:
// a colour set in the palette, or in a style sheet that sets the background
// alone, shows as a near-white tint with a coloured rim. A style sheet that
// sets the border as well has Qt paint the face itself, flat in the colour.
// A text box and an editable list paint their base from the palette and keep
// their own frame.

#include <QColor>

class QWidget;

// Gives `w` the back colour `back`, and the text colour `text` when that is
// valid: a push button or a drop-down list a flat face of `back` in a thin grey
// rim (a button a little darker while pressed), a text box or an editable list
// its base, any other widget its filled background. An invalid `back` gives
// the style's own face back.
void SetBackColour(QWidget* w, const QColor& back, const QColor& text = QColor());
