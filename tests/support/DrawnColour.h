#pragma once
// The colour a control is drawn in, as the clerk sees it: the widget's own
// picture (QWidget::grab()) read in its middle.

#include <QColor>

class QWidget;

// The colour most pixels of the middle half of `w`'s picture have: the face
// or base behind its caption or text, as drawn (a style's gradient shows as
// the tint it paints, not as the colour the window asked for).
QColor DrawnBackColour(QWidget* w);
