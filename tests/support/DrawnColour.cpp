#include "support/DrawnColour.h"

#include <QHash>
#include <QImage>
#include <QWidget>

QColor DrawnBackColour(QWidget* w)
{
    const QImage picture = w->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y)
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb most = 0;
    int seen = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > seen) {
            most = it.key();
            seen = it.value();
        }
    return seen < 0 ? QColor() : QColor::fromRgb(most);
}
