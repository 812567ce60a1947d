/*
 * Exercises the grid helpers. ColumnSortMenu offers and runs a column sort that carries row
 * colours with their rows and keeps a totals row last. GridContextMenu copies a cell's text and,
 * through a RowColourTarget, writes a row's colour to its table. PaintRowColours and
 * RowColourMarks paint stored colours, RecordStatusLine writes the record position to status panel
 * 4 of MForm, and StatusPanelRestore gives that panel back when a window closes. Popups are
 * answered by a handler armed with WhenPopup before the action that shows them, colour dialogs by
 * DialogScript. A window's Edstu property set to 1 marks it as editing.
 */
#include "core/App.h"
#include "widgets/GridBehaviours.h"
#include "platform/Grid.h"
#include "shell/MForm.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/Popups.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QMouseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

namespace {

// A goods list: code, name, stock; optionally a totals row.
void fill(Grid& g, const QStringList& rows, bool totals = false)
{
    // Row 0 is the header whose text the sort caption uses, so data rows start at 1; each item is
    // tab-separated into the three columns.
    g.setCols(3);
    g.setHeaders({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("库存")});
    g.clearRows();
    for (const QString& r : rows)
        g.addItem(r);
    if (totals)
        g.addItem(QStringLiteral("合计：\t\t999"));
}

QStringList column(const Grid& g, int col)
{
    QStringList texts;
    // Starting at fixedRows leaves the header out and keeps the totals row as the last entry.
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        texts << g.textMatrix(r, col);
    return texts;
}

ColumnSortMenu::Kind goodsKinds(int col)
{
    // Column 2 compares as numbers: ascending gives 2, 10, 33 where text order would give 10, 2,
    // 33.
    return col == 2 ? ColumnSortMenu::Kind::Number : ColumnSortMenu::Kind::Text;
}

// Clicks a column header as the operator does and chooses "按…排序".
void sortByHeader(Grid& g, int col)
{
    QString caption;
    // The handler is armed before the click, because the popup appears during it; it keeps the
    // caption and picks the sort item.
    WhenPopup([&caption](QMenu* menu) {
        caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    QHeaderView* header = g.horizontalHeader();
    // The click lands in the middle of the column's header section.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // The caption wraps the header text of the clicked column, so it shows which column the sort
    // will use.
    QCOMPARE(caption, QStringLiteral("按") + g.textMatrix(0, col) + QStringLiteral("排序"));
}

void addGoods(Database& db, const QString& code)
{
    GoodsSpec goods;
    goods.code = code;
    goods.name = QStringLiteral("货品") + code;
    AddGoods(db, goods);
}

// Right-clicks a cell and runs `choice` on the popup.
void rightClick(GridContextMenu& menu, Grid& g, int row, int col, std::function<void(QMenu*)> choice)
{
    // The handler must be armed before popupAt shows the menu, or it would miss it.
    WhenPopup(std::move(choice));
    menu.popupAt(row, col, g.viewport()->mapToGlobal(g.cellRect(row, col).center()));
}

}  // namespace

class TestGridBehaviours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortAlternatesAndKeepsTotalsLast();
    void sortMovesRowColours();
    void noSortOfferOnShortLists();
    void sortOfferedByReleaseOverAWholeColumn_data();
    void sortOfferedByReleaseOverAWholeColumn();
    void copyCellText();
    void copyOfTheCurrentCell_data();
    void copyOfTheCurrentCell();
    void copyEmptyCellClearsClipboard();
    void rowColourStoredAndCancelledBack();
    void sameColourWritesNothing();
    void rowInTheGridsOwnColourCountsAsDefault();
    void keyWithQuoteIsStoredSafely();
    void copyOnlyGridHasNoColourItems();
    void noPopupWhileEditing();
    void storedColoursPaintedOnFill();
    void recordPositionInStatusLine();
    void statusLineOfClicksOnly();
    void emptyListsBlankRowGivesWayToTheHeader_data();
    void emptyListsBlankRowGivesWayToTheHeader();
    void closingWindowGivesStatusLineBack();
};

void TestGridBehaviours::sortAlternatesAndKeepsTotalsLast()
{
    Grid g;
    g.resize(400, 300);
    fill(g, {QStringLiteral("b\t乙\t10"), QStringLiteral("A\t甲\t2"), QStringLiteral("c\t丙\t33")}, true);
    // The last argument is a row limit: the sort is offered only when the grid has more rows than
    // that. Here the header, three rows and the totals make 5 rows against 4, so it is offered.
    ColumnSortMenu sort(&g, goodsKinds, 4);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));

    sortByHeader(g, 0);
    // Ascending first, with the totals row held last; a text sort records 5 as its code.
    QCOMPARE(column(g, 0), (QStringList{"A", "b", "c", "合计："}));
    QCOMPARE(sort.lastSortCode(), qint16(5));
    sortByHeader(g, 0);
    // A second sort on the same column reverses the order, and totals stay last.
    QCOMPARE(column(g, 0), (QStringList{"c", "b", "A", "合计："}));
    // The first sort after one of the other kind is ascending.
    sortByHeader(g, 2);
    QCOMPARE(column(g, 2), (QStringList{"2", "10", "33", "999"}));
    // A number sort records 3 as its code.
    QCOMPARE(sort.lastSortCode(), qint16(3));
    sortByHeader(g, 2);
    QCOMPARE(column(g, 2), (QStringList{"33", "10", "2", "999"}));
}

void TestGridBehaviours::sortMovesRowColours()
{
    Grid g;
    fill(g, {QStringLiteral("b\t乙\t1"), QStringLiteral("a\t甲\t2")});
    // Row 1 holds "b" before the sort; its red must travel with it.
    g.setRowBackColor(1, Qt::red);
    ColumnSortMenu sort(&g, goodsKinds);
    // sortBy sorts at once with no popup, and with no row limit given, a two-row list still sorts.
    sort.sortBy(0);
    QCOMPARE(g.textMatrix(2, 0), QStringLiteral("b"));
    QCOMPARE(g.cellBackColor(2, 1), QColor(Qt::red));
    QVERIFY(!g.cellBackColor(1, 1).isValid());
}

void TestGridBehaviours::noSortOfferOnShortLists()
{
    Grid g;
    // 4 rows against the limit of 4 is not more than the limit, so nothing may be offered.
    fill(g, {QStringLiteral("b\t乙\t1"), QStringLiteral("a\t甲\t2")}, true);  // 4 rows with header and totals
    ColumnSortMenu sort(&g, goodsKinds, 4);
    bool offered = false;
    const QPointer<QTimer> wait = WhenPopup([&offered](QMenu* menu) {
        offered = true;
        menu->close();
    });
    g.selectColumn(0);
    // offerAt is called directly, with the column selected, to test only the row-limit rule.
    sort.offerAt(0, QPoint(10, 10));
    // The wait gives a late popup time to appear before the check.
    QTest::qWait(400);
    delete wait.data();  // no wait outlives this test's `offered`
    QVERIFY(!offered);
    QCOMPARE(column(g, 0), (QStringList{"b", "a", "合计："}));
}

// A left-button release with one whole column of data selected offers the
// sort: a click on the column's header, or a drag down the column from the
// first data row to the last; the header's first click too where the window
// highlights the current row as it moves. A drag that stops short, a list too
// short, a window that edits (unless its sort is offered in every state), or
// a release over the rows of a window that offers the sort from its captions
// only, offers nothing. A dialog does not take the edit state of the window
// that opened it.
void TestGridBehaviours::sortOfferedByReleaseOverAWholeColumn_data()
{
    QTest::addColumn<QString>("how");  // "header", or "drag" from the first data row to `toRow`
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("rows");     // data rows of the list
    QTest::addColumn<QString>("edits");  // which window edits: "", "window", or "opener" of a dialog
    QTest::addColumn<bool>("captionOnly");
    QTest::addColumn<bool>("highlight");     // the window highlights the current row as it moves
    QTest::addColumn<bool>("whileEditing");  // the sort is offered in every edit state
    QTest::addColumn<bool>("offered");
    // Rows with too few data rows fail the limit of 3: header plus 2 rows is 3, not more.
    QTest::newRow("header click") << "header" << 0 << 3 << "" << false << false << false << true;
    QTest::newRow("drag to the last row") << "drag" << 3 << 3 << "" << false << false << false << true;
    QTest::newRow("drag short of the last row") << "drag" << 2 << 3 << "" << false << false << false << false;
    QTest::newRow("two rows only") << "drag" << 2 << 2 << "" << false << false << false << false;
    QTest::newRow("while editing") << "header" << 0 << 3 << "window" << false << false << false << false;
    QTest::newRow("while editing, offered in every state")
        << "header" << 0 << 3 << "window" << false << false << true << true;
    QTest::newRow("dialog of an editing window") << "header" << 0 << 3 << "opener" << false << false << false << true;
    QTest::newRow("caption only, drag") << "drag" << 3 << 3 << "" << true << false << false << false;
    QTest::newRow("caption only, header") << "header" << 0 << 3 << "" << true << false << false << true;
    QTest::newRow("row highlight, first header click") << "header" << 0 << 3 << "" << false << true << false << true;
    QTest::newRow("row highlight, caption only") << "header" << 0 << 3 << "" << true << true << false << true;
}

void TestGridBehaviours::sortOfferedByReleaseOverAWholeColumn()
{
    QFETCH(QString, how);
    QFETCH(int, toRow);
    QFETCH(int, rows);
    QFETCH(QString, edits);
    QFETCH(bool, captionOnly);
    QFETCH(bool, highlight);
    QFETCH(bool, whileEditing);
    QFETCH(bool, offered);
    QWidget opener;
    // For the dialog case only the opener is marked editing; since a sort is offered there, the
    // dialog takes its edit state from itself, not from its opener.
    opener.setProperty("Edstu", edits == QLatin1String("opener") ? 1 : 0);
    std::unique_ptr<QWidget> holder;
    if (edits == QLatin1String("opener"))
        holder = std::make_unique<QDialog>(&opener);
    else
        holder = std::make_unique<QWidget>();
    QWidget& window = *holder;
    window.setProperty("Edstu", edits == QLatin1String("window") ? 1 : 0);
    window.resize(500, 300);
    // The grid is a child of the window and goes with it when `holder` is destroyed.
    auto* g = new Grid(&window);
    g->resize(480, 280);
    const QStringList all{QStringLiteral("b	乙	10"), QStringLiteral("A	甲	2"), QStringLiteral("c	丙	33")};
    fill(*g, all.mid(0, rows));
    ColumnSortMenu sort(g, goodsKinds, 3);
    if (captionOnly)
        sort.offerFromCaptionOnly();
    if (whileEditing)
        sort.offerWhileEditing();
    // A picker's list: the current row shows highlighted across the columns.
    if (highlight)
        QObject::connect(g, &Grid::rowColChanged, g, [g](int row, int) {
            g->setRowSel(row);
            g->setColSel(g->cols() - 1);
        });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
    QCOMPARE(g->col(), 0);  // the header click moves the current cell to another column
    QString caption;
    const QPointer<QTimer> wait = WhenPopup([&caption](QMenu* menu) {
        caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    if (how == QLatin1String("header")) {
        QHeaderView* header = g->horizontalHeader();
        // The click lands inside column 2's header section, 10 pixels from its left edge.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    } else {
        QWidget* vp = g->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, g->cellRect(1, 2).center());
        // The move is sent as a QMouseEvent whose buttons hold the left button, so the grid sees a
        // drag from row 1 down to `toRow`.
        QMouseEvent move(QEvent::MouseMove, QPointF(g->cellRect(toRow, 2).center()),
                         QPointF(vp->mapToGlobal(g->cellRect(toRow, 2).center())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, g->cellRect(toRow, 2).center());
    }
    // An offer comes however late; no offer is looked for a while.
    if (offered)
        QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("按库存排序"), TestWaitMs());
    else
        QTest::qWait(600);
    // Deleting the pending timer keeps a later popup from writing the local `caption` after this
    // test ends.
    delete wait.data();
    QCOMPARE(caption, offered ? QStringLiteral("按库存排序") : QString());
    if (offered)
        QCOMPARE(column(*g, 2), all.size() == rows ? (QStringList{"2", "10", "33"}) : QStringList());
}

void TestGridBehaviours::copyCellText()
{
    FreshAccountSet set;
    Grid g;
    fill(g, {QStringLiteral("001\t螺丝\t5")});
    // The colour target keys rows by the text of grid column 0, matched against F1 of TA4.
    GridContextMenu menu(set.app(), &g, RowColourTarget::byColumn(QStringLiteral("TA4"), QStringLiteral("F1"), &g, 0));
    QString caption;
    rightClick(menu, g, 1, 1, [&caption](QMenu* m) {
        caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
        ChoosePopupItem(m, QStringLiteral("Menu_ClipCopy"));
    });
    // The copy item quotes the text of the clicked cell in its caption.
    QCOMPARE(caption, QStringLiteral("&C.复制“螺丝”"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("螺丝"));
    // After the copy, PopupCellText is empty and the current cell is the one clicked.
    QVERIFY(set.app().PopupCellText.isEmpty());
    QCOMPARE(g.row(), 1);
    QCOMPARE(g.col(), 1);
}

void TestGridBehaviours::copyEmptyCellClearsClipboard()
{
    FreshAccountSet set;
    Grid g;
    fill(g, {QStringLiteral("001\t\t5")});
    // Old clipboard text is set first, so an empty cell must visibly clear it rather than leave
    // it.
    QApplication::clipboard()->setText(QStringLiteral("旧内容"));
    GridContextMenu menu(set.app(), &g);
    QString caption;
    rightClick(menu, g, 1, 1, [&caption](QMenu* m) {
        caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
        ChoosePopupItem(m, QStringLiteral("Menu_ClipCopy"));
    });
    // With an empty cell the caption has no quoted text.
    QCOMPARE(caption, QStringLiteral("&C.复制"));
    QVERIFY(QApplication::clipboard()->text().isEmpty());
}

// The unit picker and the voucher lists offer the current cell's text wherever the grid is
// right-clicked, on its header too, when the button is released, and move nothing.
void TestGridBehaviours::copyOfTheCurrentCell_data()
{
    QTest::addColumn<bool>("onHeader");
    QTest::newRow("another data cell") << false;
    QTest::newRow("header") << true;
}

void TestGridBehaviours::copyOfTheCurrentCell()
{
    QFETCH(bool, onHeader);
    FreshAccountSet set;
    Grid g;
    g.resize(400, 200);
    fill(g, {QStringLiteral("001	螺丝	5"), QStringLiteral("002	垫片	7")});
    // No colour target is given, and the copy comes from the current cell rather than the clicked
    // one.
    new GridContextMenu(set.app(), &g, {}, GridContextMenu::CopyFrom::CurrentCell);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    // Row 2, column 1 is made current, so the clicks elsewhere must still copy its text and leave
    // it current.
    g.setCurrent(2, 1);
    QString caption;
    bool colourItems = true;
    WhenPopup([&](QMenu* m) {
        caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
        colourItems = m->findChild<QAction*>(QStringLiteral("Menu_SetColor1")) != nullptr;
        ChoosePopupItem(m, QStringLiteral("Menu_ClipCopy"));
    });
    QWidget* target = onHeader ? g.horizontalHeader()->viewport() : g.viewport();
    const QPoint at = onHeader ? QPoint(g.horizontalHeader()->sectionViewportPosition(0) + 5, 5)
                               : g.cellRect(1, 0).center();
    // Nothing at the press; the popup with the release.
    PressRightButton(target, at);
    // Events are processed so that any popup shown at the press would have run the handler before
    // the check.
    QCoreApplication::processEvents();
    QCOMPARE(caption, QString());
    ReleaseRightButton(target, at);
    QCOMPARE(caption, QStringLiteral("&C.复制“垫片”"));
    QVERIFY(!colourItems);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("垫片"));
    QCOMPARE(g.row(), 2);
    QCOMPARE(g.col(), 1);
}

void TestGridBehaviours::rowColourStoredAndCancelledBack()
{
    FreshAccountSet set;
    addGoods(set.db(), QStringLiteral("G01"));
    addGoods(set.db(), QStringLiteral("G02"));
    Grid g;
    fill(g, {QStringLiteral("G01\t货品G01\t0"), QStringLiteral("G02\t货品G02\t0")});
    GridContextMenu menu(set.app(), &g, RowColourTarget::byColumn(QStringLiteral("TA4"), QStringLiteral("F1"), &g, 0));
    // toLongLong reads NULL as 0, so these checks cannot tell a NULL colour from 0.
    const auto stored = [&set](const char* code) {
        return set.db().scalar(QStringLiteral("SELECT BColor FROM TA4 WHERE F1=?"), {QString::fromLatin1(code)}).toLongLong();
    };

    DialogScript dialogs;
    dialogs.pickColour(QColor(255, 0, 0));
    // Red on row 2 stores 255 for G02 only and paints every cell of that row; row 1 is left
    // unpainted.
    rightClick(menu, g, 2, 1, [](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    QCOMPARE(stored("G02"), qint64(255));
    QCOMPARE(stored("G01"), qint64(0));
    QCOMPARE(g.cellBackColor(2, 0), QColor(255, 0, 0));
    QCOMPARE(g.cellBackColor(2, 2), QColor(255, 0, 0));
    QVERIFY(!g.cellBackColor(1, 0).isValid());

    // Cancelling the colour dialog gives the row its default colour back.
    dialogs.pickColour(std::nullopt);
    rightClick(menu, g, 2, 2, [](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    // After the cancel the stored value is 0, the row's painted colours are gone, and
    // PopupRowColors[0] is 0.
    QCOMPARE(stored("G02"), qint64(0));
    QVERIFY(!g.cellBackColor(2, 0).isValid());
    QVERIFY(!g.cellBackColor(2, 2).isValid());
    QCOMPARE(set.app().PopupRowColors[0], qint64(0));

    // Cancelling on a row without a colour writes nothing.
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor=NULL WHERE F1='G01'"));
    dialogs.pickColour(std::nullopt);
    rightClick(menu, g, 1, 1, [](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    QVERIFY(set.db().scalar(QStringLiteral("SELECT BColor FROM TA4 WHERE F1='G01'")).isNull());
}

void TestGridBehaviours::sameColourWritesNothing()
{
    FreshAccountSet set;
    addGoods(set.db(), QStringLiteral("G01"));
    Grid g;
    fill(g, {QStringLiteral("G01\t货品G01\t0")});
    // The row is painted blue directly, and the table holds 12345 for the fore colour.
    g.setRowForeColor(1, QColor(0, 0, 255));
    set.db().execute(QStringLiteral("UPDATE TA4 SET FColor=12345 WHERE F1='G01'"));
    GridContextMenu menu(set.app(), &g, RowColourTarget::byColumn(QStringLiteral("TA4"), QStringLiteral("F1"), &g, 0));
    DialogScript dialogs;
    dialogs.pickColour(QColor(0, 0, 255));
    // Picking the same blue the row already shows writes nothing, so 12345 stays.
    rightClick(menu, g, 1, 1, [](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor2")); });
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT FColor FROM TA4 WHERE F1='G01'")).toLongLong(), qint64(12345));
}

// A row whose stored colour is the grid's own background reads as the default:
// the dialog is offered no colour of the row, and cancelling it leaves the row
// as stored, since it already shows the default.
void TestGridBehaviours::rowInTheGridsOwnColourCountsAsDefault()
{
    FreshAccountSet set;
    addGoods(set.db(), QStringLiteral("G01"));
    Grid g;
    fill(g, {QStringLiteral("G01\t货品G01\t0")});
    // The grid's own background as a stored value, written to the table and painted on row 1 with
    // a fore colour of 0.
    const qint64 plain = Grid::colorToValue(g.defaultBackColor());
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor=? WHERE F1='G01'"), {plain});
    PaintRowColours(&g, 1, plain, 0);
    GridContextMenu menu(set.app(), &g, RowColourTarget::byColumn(QStringLiteral("TA4"), QStringLiteral("F1"), &g, 0));
    DialogScript dialogs;
    dialogs.pickColour(std::nullopt);
    qint64 offered = -1;
    rightClick(menu, g, 1, 1, [&](QMenu* m) {
        // The colour offered to the dialog is read while the popup is open, before the dialog
        // runs.
        offered = set.app().PopupRowColors[1];
        ChoosePopupItem(m, QStringLiteral("Menu_SetColor1"));
    });
    // The offer is 0, as for a row with no colour; the cancel leaves the stored value and the
    // default look of the row.
    QCOMPARE(offered, qint64(0));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT BColor FROM TA4 WHERE F1='G01'")).toLongLong(), plain);
    QCOMPARE(g.cellBackColor(1, 2), g.defaultBackColor());

    // Another colour chosen on it is written as usual.
    dialogs.pickColour(QColor(0, 128, 0));
    rightClick(menu, g, 1, 1, [](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT BColor FROM TA4 WHERE F1='G01'")).toLongLong(),
             Grid::colorToValue(QColor(0, 128, 0)));
}

void TestGridBehaviours::keyWithQuoteIsStoredSafely()
{
    FreshAccountSet set;
    // A second row is added so that a key quoted badly would show up as a write to some other row.
    addGoods(set.db(), QStringLiteral("O'Neil"));
    addGoods(set.db(), QStringLiteral("X"));
    Grid g;
    fill(g, {QStringLiteral("O'Neil\t货品\t0")});
    GridContextMenu menu(set.app(), &g, RowColourTarget::byColumn(QStringLiteral("TA4"), QStringLiteral("F1"), &g, 0));
    DialogScript dialogs;
    dialogs.pickColour(QColor(0, 128, 0));
    rightClick(menu, g, 1, 0, [](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    // Only the row whose key holds a quote gets the green; X keeps 0.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT BColor FROM TA4 WHERE F1='O''Neil'")).toLongLong(),
             Grid::colorToValue(QColor(0, 128, 0)));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT BColor FROM TA4 WHERE F1='X'")).toLongLong(), qint64(0));
}

void TestGridBehaviours::copyOnlyGridHasNoColourItems()
{
    FreshAccountSet set;
    Grid g;
    fill(g, {QStringLiteral("001\t螺丝\t5")});
    GridContextMenu menu(set.app(), &g);
    bool colourItems = true;
    rightClick(menu, g, 1, 0, [&colourItems](QMenu* m) {
        // Without a colour target the popup has no colour items; it is closed without a choice.
        colourItems = m->findChild<QAction*>(QStringLiteral("Menu_SetColor1")) != nullptr;
        m->close();
    });
    QVERIFY(!colourItems);
}

void TestGridBehaviours::noPopupWhileEditing()
{
    FreshAccountSet set;
    QWidget window;
    // The grid's window is editing, so popupAt must show nothing.
    window.setProperty("Edstu", 1);
    auto* g = new Grid(&window);
    fill(*g, {QStringLiteral("001\t螺丝\t5")});
    GridContextMenu menu(set.app(), g);
    bool shown = false;
    WhenPopup([&shown](QMenu* m) {
        shown = true;
        m->close();
    });
    menu.popupAt(1, 0, QPoint(10, 10));
    QTest::qWait(400);
    QVERIFY(!shown);
}

void TestGridBehaviours::storedColoursPaintedOnFill()
{
    FreshAccountSet set;
    addGoods(set.db(), QStringLiteral("G01"));
    addGoods(set.db(), QStringLiteral("G02"));
    // G02 gets red in BColor and a NULL FColor; G01 keeps the values AddGoods gave it.
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor=255, FColor=NULL WHERE F1='G02'"));
    // The query is ordered by F1, the same order as the grid rows filled below.
    const RecordSet rs = set.db().query(QStringLiteral("SELECT F1, F2, F8, BColor, FColor FROM TA4 ORDER BY F1"));
    Grid g;
    fill(g, {QStringLiteral("G01\t货品G01\t0"), QStringLiteral("G02\t货品G02\t0")});
    RowColourMarks(&g, rs);
    // G02's row is painted red in every column, its NULL fore colour paints nothing, and G01 stays
    // plain.
    QVERIFY(!g.cellBackColor(1, 0).isValid());
    QCOMPARE(g.cellBackColor(2, 0), QColor(255, 0, 0));
    QCOMPARE(g.cellBackColor(2, 2), QColor(255, 0, 0));
    QVERIFY(!g.cellForeColor(2, 0).isValid());
}

void TestGridBehaviours::recordPositionInStatusLine()
{
    FreshAccountSet set;
    MForm frame(set.app());
    Grid g;
    fill(g, {QStringLiteral("a\t甲\t1"), QStringLiteral("b\t乙\t2"), QStringLiteral("c\t丙\t3")});
    RecordStatusLine line(set.app(), &g);
    g.setCurrent(2, 0);
    // Panel 4 gives the record count and the current data row; the header row is not counted.
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 2 条"));
    // The current row is also selected across to the last column, 2 in a three-column grid.
    QCOMPARE(g.rowSel(), 2);
    QCOMPARE(g.colSel(), 2);

    // A report with nothing found keeps one empty row under its header.
    Grid totals;
    fill(totals, {QStringLiteral("\t\t")});
    // With these options, a report whose only data row is blank writes the no-information text
    // instead of a count.
    RecordStatusLine report(set.app(), &totals, {true, -1, -1, true, QString()});
    report.update();
    QCOMPARE(frame.statusText(4), QStringLiteral("无信息"));
}

// A line that follows clicks only: a click writes it, the arrow keys leave it.
void TestGridBehaviours::statusLineOfClicksOnly()
{
    FreshAccountSet set;
    MForm frame(set.app());
    Grid g;
    g.resize(400, 200);
    // Rows 1 to 3 hold data and row 4 holds the totals.
    fill(g, {QStringLiteral("a	甲	1"), QStringLiteral("b	乙	2"), QStringLiteral("c	丙	3")}, true);
    RecordStatusLine::Options o;
    o.totalsRow = true;
    o.offTotals = RecordStatusLine::Options::OffTotals::FirstOnClick;
    o.clicksOnly = true;
    RecordStatusLine line(set.app(), &g, o);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    // The panel is cleared first, so the text checked after the click must come from the click.
    frame.setStatusText(4, QString());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
    QTest::keyClick(&g, Qt::Key_Down);
    // The Down key moves the current row to 2, but the line still reports row 1.
    QCOMPARE(g.row(), 2);
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
    // A click on the totals row counts from the first row.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(4, 0).center());
    // With FirstOnClick, a click on totals row 4 moves the current row to row 1.
    QCOMPARE(g.row(), 1);
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(3, 1).center());
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 3 条"));
}

// The blank row of an empty list: where the current row goes off the last
// row whatever the count, it goes to the header row; else it stays.
void TestGridBehaviours::emptyListsBlankRowGivesWayToTheHeader_data()
{
    QTest::addColumn<int>("offTotals");
    QTest::addColumn<int>("row");
    // PreviousAlways sends the current row to header row 0; with Previous a single blank row is
    // not enough to move it, so it stays at 1.
    QTest::newRow("always") << int(RecordStatusLine::Options::OffTotals::PreviousAlways) << 0;
    QTest::newRow("with more than one data row") << int(RecordStatusLine::Options::OffTotals::Previous) << 1;
}

void TestGridBehaviours::emptyListsBlankRowGivesWayToTheHeader()
{
    QFETCH(int, offTotals);
    QFETCH(int, row);
    FreshAccountSet set;
    MForm frame(set.app());
    Grid g;
    g.resize(400, 200);
    // One blank data row under the header, treated as the totals row because totalsRow is set.
    fill(g, {QStringLiteral("		")});
    RecordStatusLine::Options o;
    o.totalsRow = true;
    o.offTotals = RecordStatusLine::Options::OffTotals(offTotals);
    RecordStatusLine line(set.app(), &g, o);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g, TestWaitMs()));
    // The current row starts at the header before the click on row 1.
    g.setCurrent(0, 0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 1).center());
    QCOMPARE(g.row(), row);
    // Either way the panel reports no information, never a count of one record.
    QCOMPARE(frame.statusText(4), QStringLiteral("无信息"));
}

void TestGridBehaviours::closingWindowGivesStatusLineBack()
{
    FreshAccountSet set;
    MForm frame(set.app());
    frame.show();
    auto* list = new QWidget;
    // Closing the subwindow deletes the list through this attribute.
    list->setAttribute(Qt::WA_DeleteOnClose);
    // StatusPanelRestore watches the list, whose closing must restore panel 4.
    new StatusPanelRestore(set.app(), list);
    QMdiSubWindow* sub = frame.MdiArea->addSubWindow(list);
    sub->show();
    frame.setStatusText(4, QStringLiteral("共 3 条记录 当前为第 1 条"));
    sub->close();
    // Panel 4 goes back to the account-set text the fixture's frame showed, dropping the record
    // count written above.
    QCOMPARE(frame.statusText(4), QStringLiteral("测试账套"));
}

VX_REGISTER_TEST(TestGridBehaviours)
#include "tst_gridbehaviours.moc"
