#pragma once
// The colour a control is drawn in, as the clerk sees it: the widget's own
// picture (QWidget::grab()) read in its middle.

#include <QColor>

class Grid;
class QWidget;

// The colour most pixels of the middle half of `w`'s picture have: the face
// or base behind its caption or text, as drawn (a style's gradient shows as
// the tint it paints, not as the colour the window asked for).
QColor DrawnBackColour(QWidget* w);

// The colour a grid cell's background is drawn in: the colour most pixels
// inside the cell have (its text and the focus frame aside), as the grid's
// viewport paints it. The cell must be in view.
QColor DrawnCellBackColour(Grid* grid, int row, int col);
// True when the cell is drawn in the grid's selection colour (the current
// cell in the shade the style gives it).
bool CellDrawnSelected(Grid* grid, int row, int col);
