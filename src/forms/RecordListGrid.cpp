/*
 * Lays out, sizes and fills a record window's list grid. Grid row 0 is the header, so list row r
 * sits at grid row r + 1. Header, load and append block the grid's signals while they work.
 */
#include "forms/RecordListGrid.h"

#include "platform/Grid.h"
#include "widgets/GridBehaviours.h"


void SetRecordListHeader(Grid* grid, const QStringList& headers, const QList<int>& numericColumns)
{
    const QSignalBlocker block(grid);
    grid->setCols(int(headers.size()));
    // The header row plus the one blank row of an empty list.
    grid->setRows(2);
    grid->clear();
    grid->setHeaders(headers);
    for (int c = 0; c < grid->cols(); ++c)
        grid->setFixedAlignment(c, Qt::AlignCenter);
    AlignTextAndNumbers(grid, numericColumns);
}

int RecordListWidthTwips(const Grid* grid)
{
    // The whole grid, frame and any scroll bar included; its viewport is laid
    // out only when the grid is first shown, after the window's resize has asked.
    return Grid::pixelsToTwips(grid->width());
}

void SpreadRecordListColumns(Grid* grid, int columns, int widthTwips, bool hiddenLast, int margin)
{
    const int shown = hiddenLast ? columns - 1 : columns;
    if (shown <= 0)
        return;
    // A share is rounded to whole twips; one of nothing or less hides its column.
    const int width = qRound(double(widthTwips) / shown);
    for (int c = 0; c < shown; ++c)
        grid->setColWidth(c, std::max(0, width - margin));
    if (hiddenLast)
        grid->setColWidth(columns - 1, 0);
}

void LoadRecordList(Grid* grid, RecordList list, int colouredColumns)
{
    const QSignalBlocker block(grid);
    grid->load(list.rows, list.cols, std::move(list.cells));
    // Redraw stays off while cells are painted one by one, and is turned on again at the end.
    grid->setRedraw(false);
    for (const RecordList::Colours& c : list.colours) {
        if (colouredColumns < 0) {
            PaintRowColours(grid, c.row + 1, c.back, c.fore);
            continue;
        }
        for (int col = 0; col < colouredColumns && col < grid->cols(); ++col) {
            // Zero means no stored colour, so the grid's own colour stays for that side.
            if (c.back != 0)
                grid->setCellBackColor(c.row + 1, col, Grid::colorFromValue(c.back));
            if (c.fore != 0)
                grid->setCellForeColor(c.row + 1, col, Grid::colorFromValue(c.fore));
        }
    }
    grid->setRedraw(true);
}

int AppendRecordRow(Grid* grid, const QStringList& row)
{
    const QSignalBlocker block(grid);
    grid->addItem(row.join(QLatin1Char('\t')));
    // Once a real row follows the blank one, the blank row goes. For example, rows is 3 after the
    // add, row 1 is removed, 2 rows are left and 1 is answered.
    if (grid->rows() > 2 && grid->textMatrix(1, 0).trimmed().isEmpty())
        grid->removeItem(1);
    return grid->rows() - 1;
}

void WriteRecordRow(Grid* grid, int at, const QStringList& row)
{
    // Columns past the size of row keep their text, and signals are not blocked here.
    for (int c = 0; c < row.size(); ++c)
        grid->setTextMatrix(at, c, row[c]);
}
