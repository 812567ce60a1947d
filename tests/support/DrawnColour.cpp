/*
 * Reads back the colours a widget is actually painted in. Each function grabs the widget's
 * picture, or the grid viewport's, and takes the most frequent colour in an area: the middle half
 * for a widget, or a cell's rectangle less a border for a grid cell. CellDrawnSelected compares
 * that colour with the palette's highlight colours.
 */
#include "support/DrawnColour.h"

#include "platform/Grid.h"

#include <QHash>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cstdlib>

namespace {

// The colour most pixels of `area` of `picture` have; invalid for an empty area.
QColor mostFrequent(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb most = 0;
    int seen = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > seen) {
            most = it.key();
            seen = it.value();
        }
    // No pixels counted, as for an area wholly outside the picture, leaves seen at -1 and gives an
    // invalid colour.
    return seen < 0 ? QColor() : QColor::fromRgb(most);
}

}  // namespace

QColor DrawnBackColour(QWidget* w)
{
    const QImage picture = w->grab().toImage();
    // For a 100 by 40 picture the area runs from x 25 to 74 and from y 10 to 29.
    return mostFrequent(picture, QRect(QPoint(picture.width() / 4, picture.height() / 4),
                                       QPoint(picture.width() * 3 / 4 - 1, picture.height() * 3 / 4 - 1)));
}

QColor DrawnCellBackColour(Grid* grid, int row, int col)
{
    const QImage picture = grid->viewport()->grab().toImage();
    // Two pixels in from each side keep the cell's edges out of the count.
    return mostFrequent(picture, grid->cellRect(row, col).adjusted(2, 2, -2, -2));
}

bool CellDrawnSelected(Grid* grid, int row, int col)
{
    // The current cell shows the selection's colour a shade lighter (the
    // style marks it so): near the colour counts.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 &&
               std::abs(a.blue() - b.blue()) <= 16;
    };
    const QColor drawn = DrawnCellBackColour(grid, row, col);
    const QPalette& p = grid->palette();
    return drawn.isValid() && (near(drawn, p.color(QPalette::Active, QPalette::Highlight)) ||
                               near(drawn, p.color(QPalette::Inactive, QPalette::Highlight)));
}
