/*
 * Checks that a grid's headings fit their columns, and captures a shown window as a picture.
 * CutHeadings measures each fixed-row caption in the grid's font and compares it with the summed
 * width of the shown columns under that caption. GrabWindow shows a window and lets pending events
 * run before grabbing it, and saves a copy when VX_SCREENSHOTS is set.
 */
#include "support/ColumnHeadings.h"

#include "platform/Grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QWidget>

namespace {

// The blank space the grid leaves each side of a cell's text (3 pixels).
constexpr int HeadingMargin = 6;

}  // namespace

QStringList CutHeadings(const Grid* grid)
{
    QStringList out;
    const QFontMetrics metrics(grid->font());
    for (int c = 0; c < grid->cols(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        for (int r = 0; r < grid->fixedRows(); ++r) {
            // A caption merged over several columns has their room together.
            // It is told once, at the span's first shown column.
            const auto [first, last] = grid->gridModel()->mergedSpan(r, c);
            int firstShown = -1;
            int shown = 0;
            // Sums the widths of the span's shown columns. For a span over columns 2 to 4 with
            // column 3 hidden and widths 40 and 50, shown is 90 and firstShown is 2, so only
            // column 2 reports it.
            for (int k = first; k <= last; ++k) {
                if (grid->isColumnHidden(k) || grid->columnWidth(k) == 0)
                    continue;
                if (firstShown < 0)
                    firstShown = k;
                shown += grid->columnWidth(k);
            }
            if (c != firstShown)
                continue;
            const QString text = grid->textMatrix(r, c);
            // An empty caption needs no room and is never reported.
            const int needed = text.isEmpty() ? 0 : metrics.horizontalAdvance(text) + HeadingMargin;
            if (shown < needed)
                out << QStringLiteral("%1: %2 < %3").arg(text).arg(shown).arg(needed);
        }
    }
    return out;
}

QImage GrabWindow(QWidget* window, const QString& name)
{
    window->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QImage grab = window->grab().toImage();
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        grab.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return grab;
}
