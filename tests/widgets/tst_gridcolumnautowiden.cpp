/*
 * Tests FitGridColumn and GridColumnAutoWiden. A column widens to fit the text of a cell: the text
 * is measured in the main window's background font, a 100-twip margin is added, and the result is
 * rounded up to whole pixels in twips. A column never narrows. A null grid, a column index outside
 * the grid and a zero-width column are all left untouched. Where no main window is set here, the
 * tests expect the width measured in the application font.
 */
#include "core/App.h"
#include "core/MainFrame.h"
#include "platform/Grid.h"
#include "support/TestRegistry.h"
#include "widgets/GridColumnAutoWiden.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <cmath>

namespace {

// A main window that only has a background font.
class BigFontFrame : public MainFrame {
public:
    QWidget* widget() override { return nullptr; }
    QMdiArea* mdiArea() override { return nullptr; }
    void setStatusText(int, const QString&) override {}
    QString statusText(int) const override { return QString(); }
    // A 48-pixel font, so a width measured in it clearly differs from one measured in the
    // application font.
    QFont backgroundFont() const override
    {
        QFont f = QApplication::font();
        f.setPixelSize(48);
        return f;
    }
};

// The width FitGridColumn gives a column for a text: its width in the font
// plus 100 twips, in whole pixels.
int FittedTwips(const QFont& font, const QString& text)
{
    const double twips = QFontMetricsF(font).horizontalAdvance(text) * Grid::TwipsPerPixel + 100;
    // Rounding up to a whole pixel: if TwipsPerPixel were 15, a text 200 px wide would give 3100
    // twips, which is 206.67 px, rounded up to 207 px, or 3105 twips.
    return int(std::ceil(twips / Grid::TwipsPerPixel)) * Grid::TwipsPerPixel;
}

}  // namespace

// A column widens to the text of the cell entered, and never narrows.
class TestGridColumnAutoWiden : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitGridColumnNeverNarrows();
    void fitGridColumnWidensToTheText();
    void fitGridColumnMeasuresInTheBackgroundFont();
    void fitGridColumnIgnoresBadColumnsAndHiddenOnes();
    void enteringACellWidensItsColumn();
};

void TestGridColumnAutoWiden::fitGridColumnNeverNarrows()
{
    App app;
    Grid grid;
    grid.setCols(3);
    grid.setColWidth(1, 6000);
    // 6000 twips is already wider than "a" needs, so the column keeps its width.
    FitGridColumn(app, &grid, 1, QStringLiteral("a"));
    QCOMPARE(grid.colWidth(1), 6000);
}

void TestGridColumnAutoWiden::fitGridColumnWidensToTheText()
{
    App app;
    Grid grid;
    grid.setCols(3);
    grid.setColWidth(1, 300);
    const QString text = QStringLiteral("一段相当长的货品名称与规格型号");
    FitGridColumn(app, &grid, 1, text);
    QCOMPARE(grid.colWidth(1), FittedTwips(QApplication::font(), text));
    QVERIFY(grid.colWidth(1) > 300);
    // Only column 1 is fitted; columns 0 and 2 keep the same default width.
    QCOMPARE(grid.colWidth(0), grid.colWidth(2));
}

void TestGridColumnAutoWiden::fitGridColumnMeasuresInTheBackgroundFont()
{
    App app;
    BigFontFrame frame;
    app.MainWindow = &frame;
    Grid grid;
    grid.setCols(2);
    grid.setColWidth(0, 300);
    const QString text = QStringLiteral("货品名称");
    FitGridColumn(app, &grid, 0, text);
    QCOMPARE(grid.colWidth(0), FittedTwips(frame.backgroundFont(), text));
    QVERIFY(grid.colWidth(0) > FittedTwips(QApplication::font(), text));
}

void TestGridColumnAutoWiden::fitGridColumnIgnoresBadColumnsAndHiddenOnes()
{
    App app;
    FitGridColumn(app, nullptr, 0, QStringLiteral("x"));
    Grid grid;
    grid.setCols(2);
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 300);
    FitGridColumn(app, &grid, 5, QStringLiteral("一段相当长的文字"));
    FitGridColumn(app, &grid, -1, QStringLiteral("一段相当长的文字"));
    // Column 0 has width 0 and is treated as hidden, so even a long text leaves it at 0.
    FitGridColumn(app, &grid, 0, QStringLiteral("一段相当长的文字"));
    QCOMPARE(grid.colWidth(0), 0);
    QCOMPARE(grid.colWidth(1), 300);
}

void TestGridColumnAutoWiden::enteringACellWidensItsColumn()
{
    App app;
    Grid grid;
    grid.setRows(3);
    grid.setCols(3);
    for (int c = 0; c < 3; ++c)
        grid.setColWidth(c, 300);
    const QString text = QStringLiteral("一段相当长的货品名称");
    grid.setTextMatrix(2, 1, text);
    new GridColumnAutoWiden(app, &grid);
    grid.setRow(2);
    grid.setCol(1);
    // The grid itself already shows the text whole; entering it asks no less.
    const int entered = grid.colWidth(1);
    QVERIFY(entered >= FittedTwips(QApplication::font(), text));
    // Only the entered column widens; its neighbour keeps 300.
    QCOMPARE(grid.colWidth(2), 300);
    // Entering a narrower cell leaves the column as wide as it became.
    grid.setRow(1);
    QCOMPARE(grid.colWidth(1), entered);
}

VX_REGISTER_TEST(TestGridColumnAutoWiden)
#include "tst_gridcolumnautowiden.moc"
