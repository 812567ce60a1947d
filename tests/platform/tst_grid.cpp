/*
 * Tests for the grid widget and the item model behind it. The grid counts its fixed header rows in
 * its own row numbers, while the model shows only data rows, so grid row r is model row r minus
 * the fixed-row count. The tests drive the grid through its setters, loads, sorts, mouse, keyboard
 * and redraw switch. They then check the grid's own getters, the model's roles and signals, and
 * what a painter or user would see. `fill`, `column` and `watch` build grids, read a data column
 * and attach a model tester, and `cutTexts` finds text too wide for its column.
 */
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Popups.h"
#include "support/TestRegistry.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <algorithm>

namespace {

// A grid of `n` data rows and `cols` columns whose cell (r, c) reads "r.c";
// header captions "H0", "H1", ...
void fill(Grid& g, int n, int cols)
{
    // Cells are given in row-major order, `cols` texts per data row, so `load` receives n * cols
    // strings; for n = 2 and cols = 2 they are "1.0", "1.1", "2.0", "2.1".
    std::vector<QString> cells;
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c < cols; ++c)
            cells.push_back(QStringLiteral("%1.%2").arg(r).arg(c));
    QStringList headers;
    for (int c = 0; c < cols; ++c)
        headers << QStringLiteral("H%1").arg(c);
    // Headers are set before the load, so each case starts with its captions already in row 0.
    g.setHeaders(headers);
    g.load(n, cols, std::move(cells));
}

// Reads only the data rows of one column, from the first row after the fixed rows to the last,
// which lets the tests compare data without the captions.
QStringList column(const Grid& g, int col)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

// Attaches the model tester for the life of the grid.
void watch(Grid& g)
{
    // The tester is parented to the grid, so it is destroyed with it and checks every model change
    // the grid makes in between; in QtTest mode a broken model contract fails the running test.
    new QAbstractItemModelTester(g.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, &g);
}

}  // namespace

class TestGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelStaysConsistentThroughEveryChange();
    void countsIncludeTheFixedRow();
    void textMatrixOutOfRangeReadsEmptyAndIgnoresWrites();
    void addItemSplitsTabsAndInsertsBeforeRow();
    void removeItemKeepsTheFixedRow();
    void loadKeepsHeaderWidthsAndHiddenColumns();
    void loadQueryShowsCellsAsTheRecordSetDoes();
    void setColsKeepsTheCells();
    void cellAndRowColoursReachThePainter();
    void colourValues_data();
    void colourValues();
    void colWidthTwips_data();
    void colWidthTwips();
    void columnsShowWhatTheyHold_data();
    void columnsShowWhatTheyHold();
    void columnsNarrowAgainOnAFreshFill();
    void sharesGiveWayToShowEveryColumn_data();
    void sharesGiveWayToShowEveryColumn();
    void longTextIsCappedFiguresAreNot();
    void alignment_data();
    void alignment();
    void sort_data();
    void sort();
    void sortLeavesTotalsRowAndCarriesColours();
    void currentCellMapsToTheView();
    void settingRowCollapsesTheSelection();
    void headerClickSelectsTheWholeColumn();
    void clickRecordsMouseCellAndMovesCurrent();
    void doubleClickIsNoSecondClick();
    void rightClickReportsDataCellsOnly();
    void keysMoveAndExtend();
    void redrawOffAnnouncesChangesOnce();
    void clearEmptiesTextsAndColours();
    void twoFixedRowsAndMergedCaptions();
    void mergedColumnBlanksRepeatsOnly();
    void pictureShowsVisibleColumnsAndColours();
};

// Runs every kind of structural and data change under the model tester, so any change the grid
// announces wrongly to the view fails here.
void TestGrid::modelStaysConsistentThroughEveryChange()
{
    Grid g;
    watch(g);
    g.setCols(3);
    g.setRows(5);
    g.setTextMatrix(2, 1, QStringLiteral("x"));
    g.setTextMatrix(0, 1, QStringLiteral("caption"));
    fill(g, 50, 4);
    g.addItem(QStringLiteral("a\tb"), 3);
    g.removeItem(1);
    g.sortByColumn(0, false);
    g.setCellBackColor(4, 2, Qt::red);
    // Two fixed rows from here on, so the final clearRows leaves two rows in the grid and none in
    // the model.
    g.setFixedRows(2);
    g.setCols(2);
    g.clear();
    g.clearRows();
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.gridModel()->rowCount(), 0);
}

// A new grid has one row, the fixed header row; with 11 grid rows the model reports 10, and a
// caption written to row 0 comes out as horizontal header data.
void TestGrid::countsIncludeTheFixedRow()
{
    Grid g;
    QCOMPARE(g.rows(), 1);
    g.setCols(4);
    g.setRows(11);
    QCOMPARE(g.gridModel()->rowCount(), 10);
    QCOMPARE(g.gridModel()->columnCount(), 4);
    g.setTextMatrix(0, 2, QStringLiteral("数量"));
    g.setTextMatrix(1, 2, QStringLiteral("5"));
    QCOMPARE(g.gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("数量"));
    // Grid row 1 is model row 0.
    QCOMPARE(g.gridModel()->index(0, 2).data().toString(), QStringLiteral("5"));
    g.setRows(0);  // never below the fixed row
    QCOMPARE(g.rows(), 1);
    QCOMPARE(g.textMatrix(0, 2), QStringLiteral("数量"));
}

// After fill(2, 2) the grid has rows 0 to 2 and columns 0 to 1, so row 3, column 2 and row -1 all
// fall outside it.
void TestGrid::textMatrixOutOfRangeReadsEmptyAndIgnoresWrites()
{
    Grid g;
    watch(g);
    fill(g, 2, 2);
    QSignalSpy changed(g.gridModel(), &QAbstractItemModel::dataChanged);
    g.setTextMatrix(3, 0, QStringLiteral("x"));
    g.setTextMatrix(1, 2, QStringLiteral("x"));
    g.setTextMatrix(-1, 0, QStringLiteral("x"));
    // No dataChanged at all shows that out-of-range writes are dropped rather than clamped to a
    // border cell, and the row count stays 3, so they do not grow the grid either.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(g.textMatrix(3, 0), QString());
    QCOMPARE(g.textMatrix(1, -1), QString());
    QCOMPARE(g.rows(), 3);
}

// With three columns, fields past the third are dropped; the second argument inserts before that
// grid row, and without it the row is appended.
void TestGrid::addItemSplitsTabsAndInsertsBeforeRow()
{
    Grid g;
    watch(g);
    g.setCols(3);
    g.addItem(QStringLiteral("A\tB\tC\tdropped"));
    g.addItem(QStringLiteral("X"), 1);
    g.addItem(QStringLiteral("\t\tZ"));
    QCOMPARE(g.rows(), 4);
    // "X" went in before "A", so A's row is now row 2, and the "\t\tZ" row has an empty first
    // field.
    QCOMPARE(column(g, 0), (QStringList{QStringLiteral("X"), QStringLiteral("A"), QString()}));
    QCOMPARE(g.textMatrix(2, 2), QStringLiteral("C"));
    QCOMPARE(g.textMatrix(3, 2), QStringLiteral("Z"));
    // A single-field item leaves the other columns of its row empty.
    QCOMPARE(g.textMatrix(1, 1), QString());
}

// Row 0 is the fixed row, so removeItem(0) leaves all four rows; a row past the end is ignored as
// well.
void TestGrid::removeItemKeepsTheFixedRow()
{
    Grid g;
    watch(g);
    fill(g, 3, 2);
    g.setCellBackColor(3, 1, Qt::blue);
    g.removeItem(0);
    QCOMPARE(g.rows(), 4);
    g.removeItem(2);
    // Removing grid row 2 takes "2.0", and the rows below move up one.
    QCOMPARE(column(g, 0), (QStringList{QStringLiteral("1.0"), QStringLiteral("3.0")}));
    QCOMPARE(g.cellBackColor(2, 1), QColor(Qt::blue));  // the colour moved up with its row
    g.removeItem(5);
    QCOMPARE(g.rows(), 3);
}

// `load` replaces only the data rows: captions, column widths, hidden columns and header colours
// survive, while colours on the new data rows start empty.
void TestGrid::loadKeepsHeaderWidthsAndHiddenColumns()
{
    Grid g;
    watch(g);
    fill(g, 3, 4);
    // 1500 twips is 100 pixels, wider than any text loaded here, so the width reads back
    // unchanged.
    g.setColWidth(1, 1500);
    g.setColWidth(3, 0);
    g.setCellBackColor(0, 2, Qt::yellow);
    g.setCellBackColor(2, 2, Qt::yellow);
    g.load(2, 4, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                  QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")});
    QCOMPARE(g.rows(), 3);
    QCOMPARE(g.textMatrix(0, 1), QStringLiteral("H1"));
    QCOMPARE(g.textMatrix(2, 3), QStringLiteral("h"));
    QCOMPARE(g.colWidth(1), 1500);
    QCOMPARE(g.colWidth(3), 0);
    QVERIFY(g.isColumnHidden(3));
    QCOMPARE(g.cellBackColor(0, 2), QColor(Qt::yellow));  // the header keeps its colour
    QVERIFY(!g.cellBackColor(2, 2).isValid());             // new rows start plain
}

// Narrowing keeps the texts of the remaining columns, and widening adds empty cells. Column 4
// never held text, and cell colours and captions survive both changes.
void TestGrid::setColsKeepsTheCells()
{
    Grid g;
    watch(g);
    fill(g, 3, 4);
    g.setCellForeColor(2, 1, Qt::red);
    g.setCols(2);
    QCOMPARE(g.textMatrix(2, 1), QStringLiteral("2.1"));
    g.setCols(5);
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("3.1"));
    QCOMPARE(g.textMatrix(3, 4), QString());
    QCOMPARE(g.cellForeColor(2, 1), QColor(Qt::red));
    QCOMPARE(g.textMatrix(0, 1), QStringLiteral("H1"));
}

// Colours set on the grid must come out of the model's Background and Foreground roles, and a grid
// with no colour set gives an invalid QVariant so the view uses its own default.
void TestGrid::cellAndRowColoursReachThePainter()
{
    Grid g;
    watch(g);
    fill(g, 3, 3);
    GridModel* m = g.gridModel();
    QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    g.setCellBackColor(1, 1, Qt::black);  // black is a colour, not the default
    // Grid cell (1, 1) is model index (0, 1).
    QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
    // A row colour covers every column of that row, for background and text alike.
    g.setRowColors(2, QColor(255, 255, 192), QColor(Qt::blue));
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(m->index(1, c).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
        QCOMPARE(m->index(1, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    }
    // Invalid colours clear the row colours; black on cell (1, 1) belongs to another row and is
    // untouched.
    g.setRowColors(2, QColor(), QColor());  // back to the defaults
    QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!g.cellForeColor(2, 2).isValid());
    QCOMPARE(g.cellBackColor(1, 1), QColor(Qt::black));
}

// Colour values keep red in the low byte, green in the middle and blue in the high byte: 0x123456
// gives red 0x56, green 0x34, blue 0x12. Zero maps to an invalid colour, the default, and back.
void TestGrid::colourValues_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("none is the default") << qint64(0) << QColor();
    QTest::newRow("red") << qint64(255) << QColor(255, 0, 0);
    QTest::newRow("blue") << qint64(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("selection back") << qint64(0xFFFFC0) << QColor(192, 255, 255);
    QTest::newRow("mixed") << qint64(0x123456) << QColor(0x56, 0x34, 0x12);
}

void TestGrid::colourValues()
{
    QFETCH(qint64, value);
    QFETCH(QColor, color);
    QCOMPARE(Grid::colorFromValue(value), color);
    QCOMPARE(Grid::colorToValue(color), value);
}

// The rows imply 15 twips per pixel, rounded to the nearest pixel. 7 twips is 0.47 pixels and
// hides the column, while 8 is 0.53, shows one pixel and reads back 15. 1006 is 67.07 pixels and
// reads back 1005. 1013 is 67.53, rounds up to 68 and reads back 1020.
void TestGrid::colWidthTwips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("readBack");
    QTest::newRow("zero hides") << 0 << 0 << 0;
    QTest::newRow("under half a pixel hides") << 7 << 0 << 0;
    QTest::newRow("half a pixel shows") << 8 << 1 << 15;
    QTest::newRow("whole pixels") << 1500 << 100 << 1500;
    QTest::newRow("rounded down") << 1006 << 67 << 1005;
    QTest::newRow("rounded up") << 1013 << 68 << 1020;
}

void TestGrid::colWidthTwips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QFETCH(int, readBack);
    Grid g;
    fill(g, 2, 3);
    // Hiding the column first proves that setting a nonzero width shows it again, not only that a
    // visible column keeps showing.
    g.setColWidth(1, 0);  // hidden first: a width must show it again
    g.setColWidth(1, twips);
    QCOMPARE(Grid::twipsToPixels(twips), pixels);
    QCOMPARE(g.isColumnHidden(1), pixels == 0);
    // The width set is the least: a shown column is as wide as its texts too.
    QCOMPARE(g.colWidth(1), pixels == 0 ? 0 : std::max(readBack, Grid::pixelsToTwips(g.neededWidth(1))));
    if (pixels > 0)
        QCOMPARE(g.columnWidth(1), std::max(pixels, g.neededWidth(1)));
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("1.1"));  // hidden cells keep their text
}

namespace {

// The texts of a column (headings included) wider than the room the grid
// paints them in: the column less its rule and the delegate's text margins,
// or for a heading the header's.
QStringList cutTexts(const Grid& g, int col)
{
    QStringList out;
    // Matches the text margin used here for painting: the style's focus-frame margin plus one
    // pixel, on each side of the text.
    const int margin = g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1;
    // One pixel goes to the grid line when lines are shown. For a 60-pixel column with a 2-pixel
    // margin, the room is 60 - 1 - 6 = 53 pixels.
    const int room = g.columnWidth(col) - (g.showGrid() ? 1 : 0) - 2 * margin;
    for (int r = 0; r < g.rows(); ++r) {
        // Fixed rows are measured in the header's font and data rows in the grid's font, since
        // each is painted in its own font.
        const QFontMetrics metrics(r < g.fixedRows() ? g.horizontalHeader()->font() : g.font());
        if (metrics.horizontalAdvance(g.textMatrix(r, col)) > room)
            out << g.textMatrix(r, col);
    }
    return out;
}

QString longName() { return QStringLiteral("北京市海淀区华夏电子科技发展有限公司"); }

}  // namespace

// However a grid is filled, each shown column is at least as wide as what it
// holds; the width a window sets is the least, and hidden columns stay hidden.
void TestGrid::columnsShowWhatTheyHold_data()
{
    QTest::addColumn<QString>("fill");
    QTest::newRow("load") << QStringLiteral("load");
    QTest::newRow("cell by cell") << QStringLiteral("cells");
    QTest::newRow("cell by cell, redraw off") << QStringLiteral("batch");
    QTest::newRow("rows added") << QStringLiteral("items");
    QTest::newRow("query") << QStringLiteral("query");
    QTest::newRow("heading set after") << QStringLiteral("heading");
}

// Each branch fills the same four-column grid a different way; afterwards no text in the three
// shown columns may be cut, and column 3 must still be hidden.
void TestGrid::columnsShowWhatTheyHold()
{
    QFETCH(QString, fill);
    Grid g;
    watch(g);
    g.setCols(4);
    g.setHeaders({QStringLiteral("单据号"), QStringLiteral("往来单位"), QStringLiteral("金额"), QStringLiteral("键")});
    for (int c = 0; c < 3; ++c)
        g.setColWidth(c, 300);  // 20 pixels: narrower than anything below
    g.setColWidth(3, 0);
    const QStringList row = {QStringLiteral("TK26121201"), longName(), QStringLiteral("370,368.00"),
                             QStringLiteral("S202612120001001")};
    if (fill == QLatin1String("load")) {
        // Two data rows: a short one with an empty fourth cell, then the long row.
        g.load(2, 4, {QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("5"), QString(), row[0], row[1], row[2], row[3]});
    } else if (fill == QLatin1String("cells") || fill == QLatin1String("batch")) {
        // "cells" keeps redraw on for every write, while "batch" turns it off and depends on
        // turning it on again to measure the columns.
        g.setRedraw(fill == QLatin1String("cells"));
        g.setRows(3);
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(2, c, row[c]);
        g.setRedraw(true);
    } else if (fill == QLatin1String("items")) {
        g.addItem(QStringLiteral("1\t甲\t5"));
        // Inserted before row 1, so the long row comes first and the short row second.
        g.addItem(row.join(QLatin1Char('\t')), 1);
    } else if (fill == QLatin1String("query")) {
        QTemporaryDir dir;
        Database db;
        db.create(dir.filePath(QStringLiteral("list.db")));
        // Selecting four bound values returns them as a single row and gives the grid four columns
        // from the result.
        g.loadQuery(db, QStringLiteral("SELECT ?, ?, ?, ?"), {row[0], row[1], row[2], row[3]});
        // The query branch hides column 3 again before the shared checks.
        g.setColWidth(3, 0);
    } else {
        g.load(1, 4, {row[0], row[1], row[2], row[3]});
        // A heading written after the load has to widen its column just as a data cell does.
        g.setTextMatrix(0, 2, QStringLiteral("本期发生金额合计（含税）"));
    }
    for (int c = 0; c < 3; ++c)
        QVERIFY2(cutTexts(g, c).isEmpty(), qPrintable(cutTexts(g, c).join(QLatin1Char(' '))));
    QVERIFY(g.isColumnHidden(3));
    QCOMPARE(g.colWidth(3), 0);
    // A least width wider than the texts stands; a sort keeps every text whole.
    g.setColWidth(0, 6000);
    QCOMPARE(g.colWidth(0), 6000);
    // Sorting moves rows, not columns, and every column must still fit all its texts.
    g.sortByColumn(1, true);
    for (int c = 0; c < 3; ++c)
        QVERIFY(cutTexts(g, c).isEmpty());
}

// Columns laid out as shares of the grid's width: a long name that makes them
// wider than the grid takes the room the other columns have over their texts,
// the largest surplus first, so every column shows without a scroll bar; with
// room each keeps its share, and no column is ever narrower than its text. A
// grid whose widths are no shares keeps them and scrolls.
void TestGrid::sharesGiveWayToShowEveryColumn_data()
{
    QTest::addColumn<bool>("shares");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<QString>("expect");  // "kept": every share; "given": all shown; "texts": each at its text
    QTest::newRow("room for every share") << true << 1400 << QStringLiteral("kept");
    QTest::newRow("the name takes the others' surplus") << true << 700 << QStringLiteral("given");
    QTest::newRow("too narrow for the texts") << true << 300 << QStringLiteral("texts");
    QTest::newRow("no shares: the widths stay") << false << 700 << QStringLiteral("kept");
}

// The grid width sets how much room there is; `expect` selects which of the three layouts to
// check.
void TestGrid::sharesGiveWayToShowEveryColumn()
{
    QFETCH(bool, shares);
    QFETCH(int, gridWidth);
    QFETCH(QString, expect);
    Grid g;
    g.setColumnsShareWidth(shares);
    g.resize(gridWidth, 200);
    g.setCols(5);
    g.setHeaders({QStringLiteral("单号"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("金额"),
                  QStringLiteral("备注")});
    // A fifth of the room each, as the report windows share it; the remark
    // a little less, the amount hardly more than its figure.
    const int share = g.columnRoom() / 5;
    g.setRows(2);
    const QStringList texts = {QStringLiteral("TK26121201"), longName(), QStringLiteral("12"),
                               QStringLiteral("370,368.00"), QString()};
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(1, c, texts[c]);
    // The amount column gets four pixels over its figure, so it has the smallest surplus and is
    // the last to give way.
    const int amountShare = g.neededWidth(3) + 4;
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, Grid::pixelsToTwips(c == 3 ? amountShare : c == 4 ? share - 10 : share));
    // What a column asks for: its set share, or its text if that is wider. The sum of these must
    // equal wantedColumnsWidth in every case, whether or not the grid could grant it.
    const auto wanted = [&](int c) {
        return std::max(g.neededWidth(c), c == 3 ? amountShare : c == 4 ? share - 10 : share);
    };
    QStringList widths;
    for (int c = 0; c < 5; ++c) {
        widths << QString::number(g.columnWidth(c));
        // Whatever the layout, no column is ever narrower than its text.
        QVERIFY2(g.columnWidth(c) >= g.neededWidth(c), qPrintable(widths.join(QLatin1Char(' '))));
    }
    const QString shown = widths.join(QLatin1Char(' ')) + QStringLiteral(" in ") + QString::number(g.columnRoom());
    if (expect == QLatin1String("kept")) {
        for (int c = 0; c < 5; ++c)
            QCOMPARE(g.columnWidth(c), wanted(c));
    } else if (expect == QLatin1String("given")) {
        // Every column fits in the room, the long name shows whole, the amount keeps its 4-pixel
        // surplus, and the quantity column, with the most surplus, gives some of its share away.
        QVERIFY2(g.shownColumnsWidth() <= g.columnRoom(), qPrintable(shown));
        QVERIFY2(g.columnWidth(1) == g.neededWidth(1), qPrintable(shown));  // the name whole
        QVERIFY2(g.columnWidth(3) == amountShare, qPrintable(shown));     // the smallest surplus stays
        QVERIFY2(g.columnWidth(2) < share, qPrintable(shown));
    } else {
        // With less room than the texts need, each column shrinks to exactly its text and no
        // further.
        for (int c = 0; c < 5; ++c)
            QCOMPARE(g.columnWidth(c), g.neededWidth(c));
    }
    QCOMPARE(g.wantedColumnsWidth(), wanted(0) + wanted(1) + wanted(2) + wanted(3) + wanted(4));
}

// A fresh fill measures afresh: columns go back to their least width when
// the long texts are gone, and widen again for the next.
void TestGrid::columnsNarrowAgainOnAFreshFill()
{
    // 900 twips is 60 pixels, too narrow for the long name but wide enough for the short cell.
    Grid g;
    g.setHeaders({QStringLiteral("名称"), QStringLiteral("数量")});
    g.setColWidth(0, 900);
    g.setColWidth(1, 900);
    g.load(1, 2, {longName(), QStringLiteral("12")});
    QVERIFY(g.colWidth(0) > 900);
    // A new load measures again, so the width goes back to the least the window set.
    g.load(1, 2, {QStringLiteral("甲"), QStringLiteral("12")});
    QCOMPARE(g.colWidth(0), 900);
    g.clearRows();
    // Rows added after clearRows are measured as their cells are written.
    g.setRows(2);
    g.setTextMatrix(1, 0, longName());
    QVERIFY(cutTexts(g, 0).isEmpty());
    // `clear` empties the texts but keeps the widths that were set, so the least width is 900
    // again once the headers are back.
    g.clear();
    g.setHeaders({QStringLiteral("名称"), QStringLiteral("数量")});
    QCOMPARE(g.colWidth(0), 900);
}

// One long remark does not push the other columns off the window: it counts
// up to a cap and shows whole in its tool tip. A figure is never cut.
void TestGrid::longTextIsCappedFiguresAreNot()
{
    // The grid is shown, so the tool tip can appear and widths are measured in a real window.
    Grid g;
    g.resize(600, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    g.setHeaders({QStringLiteral("备注"), QStringLiteral("金额")});
    // 200 copies of one wide character, enough to overflow the window many times over.
    const QString remark = QString(200, QChar(0x5907));
    const QString figure = QStringLiteral("1234567890123456789012345678901234567890.00");
    g.load(1, 2, {remark, figure});
    const QFontMetrics metrics(g.font());
    // The remark column is held well under its full width yet keeps room for at least 20 of its
    // characters.
    QVERIFY(g.columnWidth(0) < metrics.horizontalAdvance(remark) / 4);
    QVERIFY(g.columnWidth(0) >= metrics.horizontalAdvance(QString(20, QChar(0x5907))));
    QVERIFY(cutTexts(g, 1).isEmpty());
    QString tip;
    // Aims the tool-tip event at the centre of the remark cell, grid row 1 in view coordinates.
    const QPoint at = g.visualRect(g.gridModel()->index(0, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, g.viewport()->mapToGlobal(at));
    QApplication::sendEvent(g.viewport(), &help);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), TestWaitMs());
    QCOMPARE(QToolTip::text(), remark);
}

void TestGrid::alignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columnAlign");
    QTest::addColumn<int>("cellAlign");
    QTest::addColumn<int>("expected");
    const int vc = Qt::AlignVCenter;
    QTest::newRow("general number") << "-12.50" << 0 << 0 << int(Qt::AlignRight | vc);
    QTest::newRow("general text") << "螺丝 M8" << 0 << 0 << int(Qt::AlignLeft | vc);
    QTest::newRow("general empty") << "" << 0 << 0 << int(Qt::AlignLeft | vc);
    QTest::newRow("column centre") << "12" << int(Qt::AlignHCenter) << 0 << int(Qt::AlignHCenter | vc);
    QTest::newRow("cell overrides column") << "x" << int(Qt::AlignRight) << int(Qt::AlignCenter)
                                           << int(Qt::AlignCenter);
}

// Column alignment 0 means general, where a number goes right and anything else left. Cell
// alignment 0 defers to the column, and a horizontal-only alignment gets vertical centring added.
void TestGrid::alignment()
{
    QFETCH(QString, text);
    QFETCH(int, columnAlign);
    QFETCH(int, cellAlign);
    QFETCH(int, expected);
    Grid g;
    watch(g);
    g.setCols(2);
    g.setRows(3);
    g.setTextMatrix(2, 1, text);
    g.setColAlignment(1, Qt::Alignment(columnAlign));
    g.setCellAlignment(2, 1, Qt::Alignment(cellAlign));
    // Grid cell (2, 1) is model index (1, 1).
    QCOMPARE(g.gridModel()->index(1, 1).data(Qt::TextAlignmentRole).toInt(), expected);
}

void TestGrid::sort_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("sorted");
    // The kinds are passed as ints because the data table stores them that way, and cast back in
    // `sort`.
    const int automatic = int(GridModel::SortKind::Auto);
    const int number = int(GridModel::SortKind::Number);
    const int text = int(GridModel::SortKind::Text);
    // The second column carries the original position, to prove stability.
    QTest::newRow("numbers, not text order")
        << QStringList{"10", "9", "-2.5", "100"} << automatic << true << QStringList{"-2.5", "9", "10", "100"};
    // "10" before "9" in text order, but by value 9 comes first.
    QTest::newRow("numbers descending") << QStringList{"10", "9", "-2.5", "100"} << automatic << false
                                        << QStringList{"100", "10", "9", "-2.5"};
    // Blank and empty cells compare as 0, between -1 and 5, and keep their input order.
    QTest::newRow("empty cells count 0 among numbers")
        << QStringList{"5", "", "-1", " "} << automatic << true << QStringList{"-1", "", " ", "5"};
    // A single cell that is not a number makes the whole column sort as text, so "100" comes
    // before "9".
    QTest::newRow("one word makes it text") << QStringList{"10", "9", "abc", "100"} << automatic << true
                                            << QStringList{"10", "100", "9", "abc"};
    QTest::newRow("text ignores case, stable") << QStringList{"b", "B", "a", "A"} << automatic << true
                                               << QStringList{"a", "A", "b", "B"};
    // Descending, the case-equal pairs still keep their input order: "b" stays before "B".
    QTest::newRow("text descending, stable") << QStringList{"b", "B", "a", "A"} << text << false
                                             << QStringList{"b", "B", "a", "A"};
    // Code point order would put 张三 first; the expected order differs from that.
    QTest::newRow("Chinese by reading") << QStringList{"张三", "李四", "王五"} << automatic << true
                                        << QStringList{"李四", "王五", "张三"};
    QTest::newRow("digits, letters, then Chinese") << QStringList{"螺母", "bolt", "8号", "Axle"} << text << true
                                                   << QStringList{"8号", "Axle", "bolt", "螺母"};
    // The Number kind reads a leading number from each cell, and a cell with none ranks as 0,
    // between -1 and 3.5.
    QTest::newRow("number kind reads leading numbers")
        << QStringList{"12个", "3.5kg", "无", "-1"} << number << true << QStringList{"-1", "无", "3.5kg", "12个"};
    // "1", "1.0" and "01" all read as 1, so they keep their input order behind 0.
    QTest::newRow("equal numbers keep their order")
        << QStringList{"1", "1.0", "01", "0"} << automatic << true << QStringList{"0", "1", "1.0", "01"};
}

void TestGrid::sort()
{
    QFETCH(QStringList, cells);
    QFETCH(int, kind);
    QFETCH(bool, ascending);
    QFETCH(QStringList, sorted);
    Grid g;
    watch(g);
    g.setHeaders({QStringLiteral("值"), QStringLiteral("序")});
    for (int i = 0; i < cells.size(); ++i)
        g.addItem(cells.at(i) + QLatin1Char('\t') + QString::number(i));
    // Sorts from the first data row to the last, grid rows 1 to rows() - 1.
    g.sortRows(0, GridModel::SortKind(kind), ascending, 1, g.rows() - 1);
    QCOMPARE(column(g, 0), sorted);
    QCOMPARE(g.textMatrix(0, 0), QStringLiteral("值"));
    // Every row moved whole: its position column still names its own text.
    for (int r = 1; r < g.rows(); ++r)
        QCOMPARE(g.textMatrix(r, 0), cells.at(g.textMatrix(r, 1).toInt()));
    // Equal keys keep their original order.
    for (int r = 2; r < g.rows(); ++r) {
        const QString a = g.textMatrix(r - 1, 0), b = g.textMatrix(r, 0);
        // The check only covers neighbours that are equal ignoring case, which is how the text
        // kind compares.
        if (QString::compare(a, b, Qt::CaseInsensitive) == 0)
            QVERIFY(g.textMatrix(r - 1, 1).toInt() < g.textMatrix(r, 1).toInt());
    }
}

void TestGrid::sortLeavesTotalsRowAndCarriesColours()
{
    Grid g;
    watch(g);
    g.setHeaders({QStringLiteral("编码"), QStringLiteral("金额")});
    g.addItem(QStringLiteral("A\t30"));
    g.addItem(QStringLiteral("B\t10"));
    g.addItem(QStringLiteral("C\t20"));
    g.addItem(QStringLiteral("合计：\t60"));
    g.setRowBackColor(1, Qt::green);
    // The last sorted row is rows() - 2, so the totals row at the bottom stays where it is while
    // the three data rows sort by amount.
    g.sortRows(1, GridModel::SortKind::Number, true, 1, g.rows() - 2);
    // 10, 20, 30 gives B, C, A. A's green background moved with it to row 3, and row 1, now B, has
    // no colour.
    QCOMPARE(column(g, 0), (QStringList{"B", "C", "A", "合计："}));
    QCOMPARE(g.cellBackColor(3, 0), QColor(Qt::green));
    QVERIFY(!g.cellBackColor(1, 0).isValid());
    g.sortByColumn(0, false);  // no totals row to spare: all data rows move
    // Text descending puts the Chinese totals label before the letters, and with no limit it moves
    // along with the rest.
    QCOMPARE(column(g, 0), (QStringList{"合计：", "C", "B", "A"}));
}

void TestGrid::currentCellMapsToTheView()
{
    Grid g;
    fill(g, 10, 4);
    QCOMPARE(g.row(), 1);  // rows appearing put the current cell on the first data row
    QCOMPARE(g.col(), 0);
    QSignalSpy moved(&g, &Grid::rowColChanged);
    // The view's current index is one row up, because the fixed row is not in the model; the
    // signal carries the grid row.
    g.setCurrent(5, 2);
    QCOMPARE(g.currentIndex(), g.gridModel()->index(4, 2));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 5);
    g.setCurrent(5, 2);
    QCOMPARE(moved.count(), 1);  // no move, no signal
    // The selection runs from the current cell (5, 2) to (7, 3): three rows by two columns makes
    // six cells.
    g.setRowSel(7);
    g.setColSel(3);
    QCOMPARE(g.rowSel(), 7);
    const QModelIndexList selected = g.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 3 * 2);
    QVERIFY(g.selectionModel()->isSelected(g.gridModel()->index(6, 3)));
    QVERIFY(!g.selectionModel()->isSelected(g.gridModel()->index(7, 3)));
    // Selecting whole rows puts the current cell in column 0 and the selection end in the last
    // column, 2 rows by 4 columns.
    g.selectRows(2, 3);
    QCOMPARE(g.row(), 2);
    QCOMPARE(g.col(), 0);
    QCOMPARE(g.colSel(), 3);
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 2 * 4);
    // Code may make the header row current; the view then has no current cell.
    g.setRow(0);
    QCOMPARE(g.row(), 0);
    QVERIFY(!g.currentIndex().isValid());
    g.setText(QStringLiteral("标题"));
    QCOMPARE(g.textMatrix(0, 0), QStringLiteral("标题"));
    // Removing rows under the current cell clamps it to the last row.
    g.setCurrent(10, 1);
    // Removing row 10 leaves 9 data rows, so the current row moves to 9, model index 8.
    g.removeItem(10);
    QCOMPARE(g.row(), 9);
    QCOMPARE(g.currentIndex(), g.gridModel()->index(8, 1));
}

// Setting the row or column on its own collapses the selection back to the current cell;
// setRowSel(4) followed by setCol(0) shows that setCol resets the row end too.
void TestGrid::settingRowCollapsesTheSelection()
{
    Grid g;
    fill(g, 6, 3);
    g.setCurrent(2, 1);
    g.setRowSel(5);
    g.setColSel(2);
    g.setRow(3);
    QCOMPARE(g.rowSel(), 3);
    QCOMPARE(g.colSel(), 1);
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 1);
    g.setRowSel(4);
    g.setCol(0);
    QCOMPARE(g.rowSel(), 3);
    QCOMPARE(g.colSel(), 0);
}

void TestGrid::headerClickSelectsTheWholeColumn()
{
    Grid g;
    fill(g, 40, 4);
    g.resize(400, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    // Scrolls first, so that a selection starting at the top visible row would be caught.
    g.setTopRow(20);
    QSignalSpy header(&g, &Grid::headerClicked);
    QSignalSpy clicked(&g, &Grid::clicked_);
    QHeaderView* h = g.horizontalHeader();
    // Five pixels into section 2, halfway down the header, lands in column 2's caption.
    const QPoint at(h->sectionViewportPosition(2) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(0).toInt(), 2);
    // A header click reports only headerClicked, not the cell click.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(g.row(), 1);  // from the first data row, not the top visible one
    QCOMPARE(g.rowSel(), g.rows() - 1);
    QCOMPARE(g.col(), 2);
    QCOMPARE(g.colSel(), 2);
    // The mouse cell is the header row, row 0, of the clicked column.
    QCOMPARE(g.mouseRow(), 0);
    QCOMPARE(g.mouseCol(), 2);
    // All 40 data rows of one column are selected.
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 40);
}

void TestGrid::clickRecordsMouseCellAndMovesCurrent()
{
    Grid g;
    fill(g, 20, 4);
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    QSignalSpy clicked(&g, &Grid::clicked_);
    QSignalSpy moved(&g, &Grid::rowColChanged);
    // cellRect takes grid rows, so (3, 2) is the third data row.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(3, 2).center());
    QCOMPARE(g.mouseRow(), 3);
    QCOMPARE(g.mouseCol(), 2);
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.col(), 2);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    QCOMPARE(clicked.at(0).at(1).toInt(), 2);
    QCOMPARE(moved.count(), 1);
    // Shift extends the selection from the current cell.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, g.cellRect(5, 3).center());
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.rowSel(), 5);
    QCOMPARE(g.colSel(), 3);
    // Below the last row there is no cell.
    g.clearRows();
    g.addItem(QStringLiteral("only"));
    // With one data row, a point three pixels above the viewport's bottom lies below every row.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, g.viewport()->height() - 3));
    QCOMPARE(g.mouseRow(), -1);
    QCOMPARE(g.mouseCol(), -1);
    // The click is still reported, with mouse row and column -1 to say no cell was hit.
    QCOMPARE(clicked.count(), 2);
}

void TestGrid::doubleClickIsNoSecondClick()
{
    Grid g;
    fill(g, 5, 2);
    g.resize(300, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    QSignalSpy clicked(&g, &Grid::clicked_);
    QSignalSpy doubled(&g, &Grid::doubleClicked_);
    const QPoint at = g.cellRect(4, 1).center();
    // What a double click delivers: press, release, press, double click, release.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.at(0).at(0).toInt(), 4);
    QCOMPARE(doubled.at(0).at(1).toInt(), 1);
    QCOMPARE(clicked.count(), 1);
}

// The right button reports its cell when it is released, not when it is
// pressed (the platform's context-menu event comes with the press here), and
// only over a data cell after a press on the cells; the menu key reports the
// current cell.
void TestGrid::rightClickReportsDataCellsOnly()
{
    Grid g;
    fill(g, 5, 3);
    g.resize(300, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    g.setCurrent(1, 0);
    QSignalSpy right(&g, &Grid::rightClicked);
    const QPoint at = g.cellRect(4, 2).center();
    // PressRightButton and ReleaseRightButton send the press and the release separately; no report
    // may come between them.
    PressRightButton(g.viewport(), at);
    QCoreApplication::processEvents();
    QCOMPARE(right.count(), 0);
    ReleaseRightButton(g.viewport(), at);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toInt(), 4);
    QCOMPARE(right.at(0).at(1).toInt(), 2);
    // The third argument is the global position of the release, ready for placing a popup.
    QCOMPARE(right.at(0).at(2).toPoint(), g.viewport()->mapToGlobal(at));
    QCOMPARE(g.mouseRow(), 4);
    QCOMPARE(g.row(), 1);  // the popup decides whether the current cell moves

    // Pressed on a cell, released below the rows: nothing.
    const QPoint below(5, g.viewport()->height() - 3);
    PressRightButton(g.viewport(), at);
    // The release lands below the last row, so nothing is reported and the mouse cell becomes -1.
    ReleaseRightButton(g.viewport(), below);
    QCOMPARE(right.count(), 1);
    QCOMPARE(g.mouseRow(), -1);

    // A release whose press the grid never saw (it closed another popup): nothing.
    QMouseEvent release(QEvent::MouseButtonRelease, at, g.viewport()->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
    QCOMPARE(right.count(), 1);

    // The menu key: the current cell.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(g.viewport(), &key);
    QCOMPARE(right.count(), 2);
    QCOMPARE(right.at(1).at(0).toInt(), 1);
    QCOMPARE(right.at(1).at(1).toInt(), 0);
}

void TestGrid::keysMoveAndExtend()
{
    Grid g;
    fill(g, 5, 4);
    // Column 1 is hidden, so moving right from column 0 must land on column 2.
    g.setColWidth(1, 0);
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    g.setFocus();
    g.setCurrent(1, 0);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.row(), 2);
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(g.col(), 2);  // the hidden column is stepped over
    // Shift moves only the selection end; the current row stays at 2.
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(g.row(), 2);
    QCOMPARE(g.rowSel(), 3);
    // Ctrl+End goes to the last data row, and Down there does not move past it.
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(g.row(), 5);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.row(), 5);
    QSignalSpy keys(&g, &Grid::keyPressed);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_A);
    QCOMPARE(keys.count(), 2);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Return));
    // The third argument of keyPressed is the typed text.
    QCOMPARE(keys.at(1).at(2).toString(), QStringLiteral("a"));
    QCOMPARE(g.row(), 5);  // typing does not search the grid
    g.setCurrent(3, 3);
    // Ctrl+C copies the current cell's text, here "3.3" from cell (3, 3).
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3.3"));
}

void TestGrid::redrawOffAnnouncesChangesOnce()
{
    Grid g;
    watch(g);
    fill(g, 100, 5);
    QSignalSpy changed(g.gridModel(), &QAbstractItemModel::dataChanged);
    // With redraw off, 200 writes and a move of the current cell make no dataChanged; turning
    // redraw on sends exactly one.
    g.setRedraw(false);
    for (int r = 1; r <= 100; ++r) {
        g.setTextMatrix(r, 4, QString::number(r * 2));
        g.setRowBackColor(r, Qt::cyan);
    }
    g.setCurrent(50, 1);
    QCOMPARE(changed.count(), 0);
    g.setRedraw(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(g.textMatrix(100, 4), QStringLiteral("200"));
    // The current cell set while redraw was off still ends up in the view: grid row 50 is model
    // row 49.
    QCOMPARE(g.currentIndex(), g.gridModel()->index(49, 1));
    g.setRedraw(false);
    // A pair of switches with no change between them sends nothing.
    g.setRedraw(true);
    QCOMPARE(changed.count(), 1);  // nothing changed, nothing announced
}

// `clear` empties texts, colours and cell alignments but keeps the row and column counts, column
// alignments and column widths.
void TestGrid::clearEmptiesTextsAndColours()
{
    Grid g;
    watch(g);
    fill(g, 3, 3);
    g.setColWidth(2, 600);
    g.setColAlignment(1, Qt::AlignRight);
    g.setRowForeColor(2, Qt::red);
    g.setCellAlignment(0, 1, Qt::AlignCenter);
    g.clear();
    QCOMPARE(g.rows(), 4);
    QCOMPARE(g.cols(), 3);
    QCOMPARE(g.textMatrix(0, 0), QString());
    QCOMPARE(g.textMatrix(2, 1), QString());
    QVERIFY(!g.cellForeColor(2, 1).isValid());
    QCOMPARE(g.gridModel()->cellAlignment(0, 1), Qt::Alignment());
    QCOMPARE(g.colAlignment(1), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(g.colWidth(2), 600);
}

void TestGrid::twoFixedRowsAndMergedCaptions()
{
    Grid g;
    watch(g);
    g.setCols(6);
    // Two fixed rows set before the row count: 4 grid rows leave 2 in the model.
    g.setFixedRows(2);
    g.setRows(4);
    QCOMPARE(g.gridModel()->rowCount(), 2);
    // Adjacent equal captions in row 0 form groups: columns 2 and 3 both read "入库", columns 4 and
    // 5 both "出库".
    const QStringList groups{" ", " ", "入库", "入库", "出库", "出库"};
    for (int c = 0; c < 6; ++c) {
        g.setTextMatrix(0, c, groups.at(c));
        g.setTextMatrix(1, c, QStringLiteral("列%1").arg(c));
    }
    g.setTextMatrix(2, 0, QStringLiteral("first data"));
    // With two fixed rows, grid row 2 is model row 0, and it is also where the current row starts.
    QCOMPARE(g.gridModel()->index(0, 0).data().toString(), QStringLiteral("first data"));
    QCOMPARE(g.row(), 2);
    g.setMergeRow(0, true);
    // mergedSpan gives the first and last column of the run of equal captions that holds the given
    // column.
    QCOMPARE(g.gridModel()->mergedSpan(0, 3), std::make_pair(2, 3));
    QCOMPARE(g.gridModel()->mergedSpan(0, 4), std::make_pair(4, 5));
    QCOMPARE(g.gridModel()->mergedSpan(1, 3), std::make_pair(3, 3));  // row 1 does not merge
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    // The header is as tall as both fixed rows, so the first fixed row sits two row heights above
    // the top of the viewport.
    QCOMPARE(g.horizontalHeader()->height(), 2 * g.rowHeight());
    QCOMPARE(g.cellRect(0, 1).top(), -2 * g.rowHeight());
    QCOMPARE(g.cellRect(2, 1).top(), 0);
}

void TestGrid::mergedColumnBlanksRepeatsOnly()
{
    Grid g;
    g.setCols(2);
    // Column 0 holds "001", "001", "002", "001" in grid rows 1 to 4.
    for (const char* line : {"001\tx", "001\ty", "002\ty", "001\ty"})
        g.addItem(QString::fromLatin1(line));
    g.setMergeCol(0, true);
    const GridModel* m = g.gridModel();
    QVERIFY(!m->mergesWithAbove(1, 0));
    // Only row 2 repeats the row right above it; row 4 equals row 1 but follows "002", so it does
    // not merge.
    QVERIFY(m->mergesWithAbove(2, 0));
    QVERIFY(!m->mergesWithAbove(3, 0));
    QVERIFY(!m->mergesWithAbove(4, 0));
    QVERIFY(!m->mergesWithAbove(3, 1));  // column 1 does not merge
    // Merging changes what is painted, not the text stored in the cell.
    QCOMPARE(g.textMatrix(2, 0), QStringLiteral("001"));  // the text stays for export and print
}

void TestGrid::pictureShowsVisibleColumnsAndColours()
{
    Grid g;
    // 900 and 1200 twips make 60 and 80 pixels; column 1 is hidden, so the picture is 140 pixels
    // wide and five row heights tall, one caption row and four data rows.
    fill(g, 4, 3);
    g.setColWidth(0, 900);
    g.setColWidth(1, 0);
    g.setColWidth(2, 1200);
    g.setRowBackColor(3, QColor(10, 200, 30));
    const QImage picture = g.picture();
    QCOMPARE(picture.width(), 60 + 80);
    QCOMPARE(picture.height(), 5 * g.rowHeight());
    // Two pixels into the fourth row of the picture, grid row 3, the one coloured green.
    const int y = 3 * g.rowHeight() + 2;
    QCOMPARE(QColor(picture.pixel(1, y)), QColor(10, 200, 30));
    // Pixel 138 falls in the last shown column, so the row colour spans the full width of the
    // picture.
    QCOMPARE(QColor(picture.pixel(60 + 78, y)), QColor(10, 200, 30));
    // Grid row 2 has no colour and paints the grid's default background.
    QCOMPARE(QColor(picture.pixel(1, 2 * g.rowHeight() + 2)), g.defaultBackColor());
}

void TestGrid::loadQueryShowsCellsAsTheRecordSetDoes()
{
    QTemporaryDir dir;
    Database db;
    db.create(dir.filePath(QStringLiteral("list.db")));
    // The rows cover a leading-zero text, whole and fractional reals, a negative integer, NULLs,
    // an empty text, a doubled quote, a very large real and an integer above 2^53.
    db.executeScript(QStringLiteral(
        "CREATE TABLE t (code TEXT, qty REAL, n INTEGER, note TEXT);"
        "INSERT INTO t VALUES ('0012', 3, 7, '螺丝');"
        "INSERT INTO t VALUES ('A', 0.1, -2, NULL);"
        "INSERT INTO t VALUES ('B', 12.345678901234567, 0, '');"
        "INSERT INTO t VALUES (NULL, -0.5, NULL, 'x''y');"
        "INSERT INTO t VALUES ('C', 1e20, 9007199254740993, 'z');"));
    Grid g;
    watch(g);
    g.setHeaders({QStringLiteral("编码")});
    const QString sql = QStringLiteral("SELECT code, qty, n, note FROM t WHERE qty > ? ORDER BY rowid");
    // Every qty is above -1, so all five rows load; the return value is the number of data rows.
    QCOMPARE(g.loadQuery(db, sql, {-1}), 5);
    // The column count comes from the query's four result columns, while the caption set
    // beforehand stays in row 0.
    QCOMPARE(g.cols(), 4);
    QCOMPARE(g.textMatrix(0, 0), QStringLiteral("编码"));
    const RecordSet rs = db.query(sql, {-1});
    for (int r = 0; r < rs.rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(g.textMatrix(r + 1, c), rs.text(r, c));
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("3"));
    QCOMPARE(g.textMatrix(2, 1), QStringLiteral("0.1"));
    // A TEXT code keeps its leading zeros, and a REAL 3 shows as "3" with no decimals.
    QCOMPARE(g.textMatrix(1, 0), QStringLiteral("0012"));

    // An empty result leaves the header and no data rows.
    QCOMPARE(g.loadQuery(db, sql, {1e30}), 0);
    QCOMPARE(g.rows(), 1);
}

VX_REGISTER_TEST(TestGrid)
#include "tst_grid.moc"
