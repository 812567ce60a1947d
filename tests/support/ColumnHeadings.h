#pragma once
// What a clerk reads of a grid's headings: every shown column at least as
// wide as its heading in the grid's font.

#include <QImage>
#include <QString>
#include <QStringList>

class Grid;
class QWidget;

// The shown columns of `grid` narrower than their heading, each as
// "heading: shown < needed" in pixels; empty when every heading fits.
QStringList CutHeadings(const Grid* grid);

// Shows `window` at its size, lets it lay out and paints it into a picture,
// saved as <name>.png in the folder VX_SCREENSHOTS names (when set).
QImage GrabWindow(QWidget* window, const QString& name);
