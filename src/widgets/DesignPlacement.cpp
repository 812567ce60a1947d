#include "widgets/DesignPlacement.h"

#include "platform/Grid.h"

#include <QMdiSubWindow>
#include <QWidget>

int Px(int twips)
{
    // Negative lengths (a control moved above or left of its parent's edge) keep
    // their sign; Grid's conversion is for widths and stops at 0.
    return twips < 0 ? -Grid::twipsToPixels(-twips) : Grid::twipsToPixels(twips);
}

int Twips(int pixels)
{
    return Grid::pixelsToTwips(pixels);
}

QRect TwipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    return QRect(Px(leftTwips), Px(topTwips), Px(widthTwips), Px(heightTwips));
}

void PlaceTwips(QWidget* w, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    w->setGeometry(TwipsRect(leftTwips, topTwips, widthTwips, heightTwips));
}

void PlaceTwipsIfItFits(QWidget* w, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    if (widthTwips >= 0 && heightTwips >= 0)
        PlaceTwips(w, leftTwips, topTwips, widthTwips, heightTwips);
}

QSize OuterSize(const QWidget* window)
{
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        return frame->size();
    return window->frameGeometry().size();
}

QPoint OuterOffset(const QWidget* window, const QWidget* w)
{
    if (auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        return w->mapTo(frame, QPoint(0, 0));
    return w->mapTo(window, QPoint(0, 0)) + window->geometry().topLeft() - window->frameGeometry().topLeft();
}
