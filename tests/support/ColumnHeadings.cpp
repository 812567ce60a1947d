#include "support/ColumnHeadings.h"

#include "platform/Grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QWidget>

namespace {

// The blank space the grid leaves each side of a cell's text (3 pixels).
constexpr int HeadingMargin = 6;

int neededWidth(const Grid* grid, int col)
{
    const QFontMetrics metrics(grid->font());
    int wanted = 0;
    for (int r = 0; r < grid->fixedRows(); ++r)
        wanted = qMax(wanted, metrics.horizontalAdvance(grid->textMatrix(r, col)) + HeadingMargin);
    return wanted;
}

QString cut(const Grid* grid, int col, int shown)
{
    return QStringLiteral("%1: %2 < %3").arg(grid->textMatrix(0, col)).arg(shown).arg(neededWidth(grid, col));
}

}  // namespace

QStringList CutHeadings(const Grid* grid)
{
    QStringList out;
    for (int c = 0; c < grid->cols(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        if (grid->columnWidth(c) < neededWidth(grid, c))
            out << cut(grid, c, grid->columnWidth(c));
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
