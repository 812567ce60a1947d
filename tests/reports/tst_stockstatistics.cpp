#include "ReportBooks.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "reports/StockStatistics.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include "core/App.h"
#include "reports/C1.h"
#include "reports/C11.h"
#include "platform/Grid.h"
#include "support/MdiFrame.h"
#include "support/Scripted.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// The stock list with its filters, alarms and price rights; the stock per
// goods and attribute value; the summary's cross-check.
class TestStockStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listFilters_data();
    void listFilters();
    void listRowsTakeOneAllocation();
    void listCells_data();
    void listCells();
    void listTotalsSumTheShownFigures_data();
    void listTotalsSumTheShownFigures();
    void gridIsTheTableOfTheRows_data();
    void gridIsTheTableOfTheRows();
    void listCategoryNames_data();
    void listCategoryNames();
    void batchStock();
    void batchStockMismatch_data();
    void batchStockMismatch();
    void inboundRemarks();
    void crossCheckByPosition_data();
    void crossCheckByPosition();
    void stockListFrame_data();
    void stockListFrame();
    void stockListColumnsWithoutPrices_data();
    void stockListColumnsWithoutPrices();
    void stockListColumnsKeepTheirNinths_data();
    void stockListColumnsKeepTheirNinths();
    void stockListPaintsTheListedCells_data();
    void stockListPaintsTheListedCells();
    void quantityPromptAsksAgainForNoNumber_data();
    void quantityPromptAsksAgainForNoNumber();
    void alarmWindowKeepsItsBoundColumns();
    void failedListToldOnceTheWindowTakesInput_data();
    void failedListToldOnceTheWindowTakesInput();
    void stockPerAttributeFirstListHeadsTheGoodsRemark();
};

namespace {

void addStockGoods(Database& db)
{
    auto add = [&](const char* code, const char* name, double stock, double min, double max, const char* remark = "") {
        GoodsSpec g{QString::fromUtf8(code), QString::fromUtf8(name)};
        g.stock = stock;
        g.minStock = min;
        g.maxStock = max;
        g.cost = 2;
        g.salePrice = 3;
        g.amount = stock * 2;
        AddGoods(db, g);
        db.execute(QStringLiteral("UPDATE TA4 SET F6 = ? WHERE F1 = ?"), {QString::fromUtf8(remark), g.code});
    };
    add("A1", "螺丝", 5, 10, 0);
    add("A2", "螺母", 50, 10, 20, "易碎");
    add("B1", "O'Neil 垫片", 15, 10, 0);
    add("B2", "垫圈", 0, 0, 0);
}

// The list the window should show for `rows`: each row's cells, then the
// totals row with the sums of the quantities and amounts the cells show.
std::vector<QString> shownTable(const std::vector<StockListRow>& rows, const StockListView& view)
{
    std::vector<QString> cells;
    double qty = 0, amount = 0;
    for (const StockListRow& r : rows) {
        const QStringList one = StockListCells(r, view);
        cells.insert(cells.end(), one.begin(), one.end());
        qty += LeadValue(one[7]);
        amount += LeadValue(one[9]);
    }
    std::vector<QString> total(15);
    total[1] = QStringLiteral("合计：");
    total[7] = GeneralNumberText(qty);
    total[9] = FormatNumber(amount, view.amountFormat);
    cells.insert(cells.end(), total.begin(), total.end());
    return cells;
}

QStringList codesOf(const std::vector<StockListRow>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.code;
    return out;
}

}  // namespace

void TestStockStatistics::listFilters_data()
{
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("qtyOp");
    QTest::addColumn<double>("qtyValue");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("every goods") << 0 << "" << "" << "" << "" << 0.0 << QStringList{"A1", "A2", "B1", "B2"};
    QTest::newRow("below safety stock") << 1 << "" << "" << "" << "" << 0.0 << QStringList{"A1"};
    QTest::newRow("above maximum stock, never without one") << 2 << "" << "" << "" << "" << 0.0 << QStringList{"A2"};
    QTest::newRow("code matches whole") << 0 << "A" << "" << "" << "" << 0.0 << QStringList{};
    QTest::newRow("code with a wildcard") << 0 << "a*" << "" << "" << "" << 0.0 << QStringList{"A1", "A2"};
    QTest::newRow("name anywhere, apostrophe") << 0 << "" << "O'Neil" << "" << "" << 0.0 << QStringList{"B1"};
    QTest::newRow("typed question mark is no wildcard") << 0 << "A?" << "" << "" << "" << 0.0 << QStringList{};
    QTest::newRow("percent is literal") << 0 << "%" << "" << "" << "" << 0.0 << QStringList{};
    QTest::newRow("remark whole") << 0 << "" << "" << "易碎" << "" << 0.0 << QStringList{"A2"};
    QTest::newRow("quantity at least") << 0 << "" << "" << "" << ">=" << 15.0 << QStringList{"A2", "B1"};
    QTest::newRow("quantity at most") << 0 << "" << "" << "" << "<=" << 5.0 << QStringList{"A1", "B2"};
}

void TestStockStatistics::listFilters()
{
    QFETCH(int, alarm);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, remark);
    QFETCH(QString, qtyOp);
    QFETCH(double, qtyValue);
    QFETCH(QStringList, codes);

    FreshAccountSet set;
    addStockGoods(set.db());
    StockListFilter f;
    f.alarm = StockListFilter::Alarm(alarm);
    f.filterRun = true;
    f.code = code;
    f.name = name;
    f.remark = remark;
    if (!qtyOp.isEmpty()) {
        f.qty = StockListFilter::Qty::Compare;
        f.qtyOp = qtyOp;
        f.qtyValue = qtyValue;
    }
    QCOMPARE(codesOf(ListStock(set.db(), f, PriceBasis::Cost)), codes);
    if (alarm == 1)
        QVERIFY(AnyGoodsBelowMin(set.db()));
    if (alarm == 2)
        QVERIFY(AnyGoodsAboveMax(set.db()));
}

// The list's rows are reserved for every goods at once: grown one by one,
// the rows of thousands of goods are moved into fresh memory again and again
// on each run.
void TestStockStatistics::listRowsTakeOneAllocation()
{
    FreshAccountSet set;
    for (int i = 1; i <= 5; ++i)
        AddGoods(set.db(), GoodsSpec{QStringLiteral("G%1").arg(i), QStringLiteral("货品%1").arg(i)});
    const std::vector<StockListRow> rows = ListStock(set.db(), {}, PriceBasis::Cost);
    QCOMPARE(rows.size(), size_t(5));
    QCOMPARE(rows.capacity(), rows.size());
}

void TestStockStatistics::listCells_data()
{
    QTest::addColumn<bool>("cost");
    QTest::addColumn<bool>("profit");
    QTest::addColumn<bool>("refPrice");
    QTest::addColumn<int>("basis");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cells");  // columns 7, 8, 9, 11, 12

    QTest::newRow("cost: stored amount") << true << true << false << 0 << "A2" << "50|2.00|100.00||";
    QTest::newRow("cost, sale price shown: still the stored amount") << true << true << false << 1 << "A2"
                                                                      << "50|3.00|100.00||";
    QTest::newRow("cost: no stock shows 0") << true << false << false << 0 << "B2" << "0|2.00|0||";
    QTest::newRow("sale prices only: quantity times price") << false << true << false << 1 << "A2"
                                                            << "50|3.00|150.00||";
    QTest::newRow("no prices") << false << false << false << 0 << "A2" << "50||||";
    QTest::newRow("accounting price falls back to the listed price") << false << false << true << 0 << "A2"
                                                                     << "50|||2.00|100.00";
}

void TestStockStatistics::listCells()
{
    QFETCH(bool, cost);
    QFETCH(bool, profit);
    QFETCH(bool, refPrice);
    QFETCH(int, basis);
    QFETCH(QString, code);
    QFETCH(QString, cells);

    FreshAccountSet set;
    addStockGoods(set.db());
    set.db().execute(QStringLiteral("UPDATE TA4 SET RKF7 = NULL"));
    StockListFilter f;
    f.code = code;
    const auto rows = ListStock(set.db(), f, PriceBasis(basis));
    QCOMPARE(int(rows.size()), 1);
    StockListView view;
    view.canSeeCost = cost;
    view.canSeeProfit = profit;
    view.inboundRefPrice = refPrice;
    const QStringList c = StockListCells(rows[0], view);
    QCOMPARE((QStringList{c[7], c[8], c[9], c[11], c[12]}.join(QLatin1Char('|'))), cells);
}

void TestStockStatistics::listTotalsSumTheShownFigures_data()
{
    QTest::addColumn<bool>("cost");
    QTest::addColumn<QString>("amountFormat");
    QTest::addColumn<QList<double>>("amounts");  // of the eight goods; the prices are the same, turned by three
    // Amounts whose cells show less than the stored value: nine decimals,
    // halves, exponent forms.
    const QList<double> mixed{0.305, 10.004999, 2.675, 1e-9, 123.455, 5e14 + 0.5, -1.005, 0.1 + 0.7};
    // Each shows 0.00, together they would show 0.03.
    const QList<double> residues(8, 0.004);
    QTest::newRow("cost, cents") << true << "#0.00" << mixed;
    QTest::newRow("sale prices only, cents") << false << "#0.00" << mixed;
    QTest::newRow("cost, whole amounts") << true << "#0" << mixed;
    QTest::newRow("sale prices only, four places") << false << "#0.0000" << mixed;
    QTest::newRow("cost, residues under a cent") << true << "#0.00" << residues;
    QTest::newRow("sale prices only, residues under a cent") << false << "#0.00" << residues;
}

void TestStockStatistics::listTotalsSumTheShownFigures()
{
    QFETCH(bool, cost);
    QFETCH(QString, amountFormat);
    QFETCH(QList<double>, amounts);
    // Quantities whose cells show less than the stored value: residues of
    // sums, nine decimals, halves, exponent forms.
    const double qtys[] = {0.1 + 0.2, 1.123456789, 0.0000001, 2.5, 0, 1e15 + 2, -3.000000005, 7};
    QCOMPARE(size_t(amounts.size()), std::size(qtys));
    FreshAccountSet set;
    for (size_t i = 0; i < std::size(qtys); ++i) {
        GoodsSpec g{QStringLiteral("G%1").arg(i), QStringLiteral("货品%1").arg(i)};
        g.stock = qtys[i];
        g.amount = amounts[qsizetype(i)];
        g.cost = amounts[qsizetype(i + 3) % amounts.size()];
        AddGoods(set.db(), g);
    }
    StockListView view;
    view.canSeeCost = cost;
    view.amountFormat = amountFormat;
    const std::vector<StockListRow> rows = ListStock(set.db(), {}, PriceBasis::Cost);
    QCOMPARE(rows.size(), std::size(qtys));
    QCOMPARE(ListStockGrid(set.db(), {}, PriceBasis::Cost, view).cells, shownTable(rows, view));
}

void TestStockStatistics::gridIsTheTableOfTheRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cost");
    QTest::addColumn<int>("basis");
    QTest::addColumn<bool>("refPrice");
    QTest::addColumn<QString>("coloured");  // codes with stored colours, in list order

    QTest::newRow("every goods, at cost") << "" << true << 0 << false << "A2|B2";
    QTest::newRow("sale prices only") << "" << false << 1 << false << "A2|B2";
    QTest::newRow("accounting prices shown") << "" << true << 0 << true << "A2|B2";
    QTest::newRow("a name filter leaves rows out") << "垫" << true << 0 << false << "B2";
    QTest::newRow("no goods taken") << "不存在" << true << 0 << false << "";
}

// The window's list is made straight from the statement's rows: the same
// cells and totals as the table of the rows, and the stored colours on the
// rows they belong to, counted among the rows the filter took.
void TestStockStatistics::gridIsTheTableOfTheRows()
{
    QFETCH(QString, name);
    QFETCH(bool, cost);
    QFETCH(int, basis);
    QFETCH(bool, refPrice);
    QFETCH(QString, coloured);

    FreshAccountSet set;
    addStockGoods(set.db());
    set.db().execute(QStringLiteral("UPDATE TA4 SET RKF7 = 1.5 WHERE F1 = 'A2'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET RKF7 = NULL WHERE F1 = 'B1'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor = 255, FColor = 0 WHERE F1 = 'A2'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor = 0, FColor = 65280 WHERE F1 = 'B2'"));
    StockListFilter f;
    f.name = name;
    StockListView view;
    view.canSeeCost = cost;
    view.inboundRefPrice = refPrice;
    view.amountFormat = QStringLiteral("#0.000");

    const std::vector<StockListRow> rows = ListStock(set.db(), f, PriceBasis(basis));
    const StockListGrid grid = ListStockGrid(set.db(), f, PriceBasis(basis), view);
    QCOMPARE(grid.rows, int(rows.size()));
    QCOMPARE(grid.cells, shownTable(rows, view));
    QStringList got;
    for (const StatRowColours& c : grid.colours) {
        got << rows[size_t(c.row)].code;
        QCOMPARE(c.back, rows[size_t(c.row)].backColor);
        QCOMPARE(c.fore, rows[size_t(c.row)].textColor);
    }
    QCOMPARE(got.join(QLatin1Char('|')), coloured);
}

void TestStockStatistics::listCategoryNames_data()
{
    QTest::addColumn<QVariant>("category");  // the goods' category code
    QTest::addColumn<QString>("name");        // what the category column shows

    QTest::newRow("its category") << QVariant(QStringLiteral("C1")) << QStringLiteral("五金");
    QTest::newRow("code in other letter case") << QVariant(QStringLiteral("c1")) << QStringLiteral("五金");
    QTest::newRow("category stored in lower case") << QVariant(QStringLiteral("C2")) << QStringLiteral("电料");
    QTest::newRow("a code no category has") << QVariant(QStringLiteral("C9")) << QString();
    QTest::newRow("no category") << QVariant() << QString();
}

// The category column shows the name of the category whose code is the
// goods' category code, letters compared without regard to case, as codes
// are found everywhere; nothing when there is none.
void TestStockStatistics::listCategoryNames()
{
    QFETCH(QVariant, category);
    QFETCH(QString, name);

    FreshAccountSet set;
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('C1', '五金'), ('c2', '电料')"));
    AddGoods(set.db(), GoodsSpec{QStringLiteral("G1"), QStringLiteral("货品")});
    AddGoods(set.db(), GoodsSpec{QStringLiteral("G2"), QStringLiteral("另一货品")});
    set.db().execute(QStringLiteral("UPDATE TA4 SET F3 = ? WHERE F1 = 'G1'"), {category});

    const StockListGrid grid = ListStockGrid(set.db(), {}, PriceBasis::Cost, StockListView());
    QCOMPARE(grid.rows, 2);
    QCOMPARE(grid.cells[3], name);
    QCOMPARE(ListStock(set.db(), {}, PriceBasis::Cost).front().categoryName, name);
}

void TestStockStatistics::batchStock()
{
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    PostMoves(set.app(), {"I G1 4 2 2024-05-10 @A", "I G1 6 3 2024-05-11 @B", "O G1 4 0 2024-05-12 @A",
                          "I G2 5 1 2024-05-12", "-I G2 9 1 2024-05-13"});
    // One line with no attribute value at all, one with an empty value: two rows.
    set.db().execute(QStringLiteral("UPDATE TB11 SET HPSX = NULL WHERE F1 = 'G2'"));
    PostMoves(set.app(), {"I G2 2 1 2024-05-14"});

    const BatchStockReport r = ListBatchStock(set.db(), {});
    QStringList got;
    for (const BatchStockRow& row : r.rows) {
        const QStringList c = BatchStockCells(row, QStringLiteral("#0.00"));
        got << QStringList{c[0], row.attribute.isNull() ? QStringLiteral("null") : c[4], c[5], c[6], c[7],
                           QString::number(row.band)}
                   .join(QLatin1Char('|'));
    }
    // G1@A sums to 0 and is left out; units follow the quantity.
    QCOMPARE(got, (QStringList{"G1|B|6 个|3.00|18|0", "G2|null|5 个|1.00|5|1", "G2||2 个|1.00|2|1"}));
    const QStringList t = BatchStockTotalCells(r, QStringLiteral("#0.00"));
    QCOMPARE(t[5], QStringLiteral("13"));
    QCOMPARE(t[7], QStringLiteral("25.00"));
    for (const BatchStockRow& row : r.rows)
        QVERIFY2(!row.mismatch, qPrintable(row.code));

    BatchStockFilter byValue;
    byValue.attribute = QStringLiteral("B");
    const BatchStockReport b = ListBatchStock(set.db(), byValue);
    QCOMPARE(int(b.rows.size()), 1);
    // The goods' other values hold no stock, so the filtered row still agrees.
    QVERIFY(!b.rows[0].mismatch);
}

void TestStockStatistics::batchStockMismatch_data()
{
    QTest::addColumn<double>("opening");
    QTest::addColumn<QString>("attributeFilter");
    QTest::addColumn<bool>("tamper");
    QTest::addColumn<bool>("mismatch");
    QTest::newRow("posted lines only") << 0.0 << "" << false << false;
    QTest::newRow("opening quantity counts as posting counts it") << 7.0 << "" << false << false;
    QTest::newRow("other values outside the filter") << 0.0 << "A" << false << true;
    QTest::newRow("stock that posting did not write") << 0.0 << "" << true << true;
}

void TestStockStatistics::batchStockMismatch()
{
    QFETCH(double, opening);
    QFETCH(QString, attributeFilter);
    QFETCH(bool, tamper);
    QFETCH(bool, mismatch);

    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    GoodsSpec g{QStringLiteral("G1"), QStringLiteral("货")};
    g.openingQty = g.stock = opening;
    g.openingPrice = g.cost = 1;
    g.openingAmount = g.amount = opening;
    AddGoods(set.db(), g);
    PostMoves(set.app(), {"I G1 4 2 2024-05-10 @A", "I G1 6 3 2024-05-11 @B"});
    if (tamper)
        set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = F8 + 1"));
    BatchStockFilter f;
    f.attribute = attributeFilter;
    const BatchStockReport r = ListBatchStock(set.db(), f);
    QVERIFY(!r.rows.empty());
    QCOMPARE(r.rows.back().mismatch, mismatch);
}

void TestStockStatistics::inboundRemarks()
{
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    PostMoves(set.app(), {"I G1 4 2 2024-05-10 @A", "I G1 6 3 2024-05-11 @A", "I G1 5 3 2024-05-12 @A",
                          "O G1 7 0 2024-05-13 @A", "I G2 1 1 2024-05-13 @A"});
    auto remark = [&](const char* doc, const QString& text) {
        set.db().execute(QStringLiteral("UPDATE TB11 SET F9 = ? WHERE F0 = ?"), {text, QString::fromLatin1(doc)});
    };
    remark("R0001", QStringLiteral("旧批"));
    remark("R0002", QStringLiteral("货'柜2"));
    remark("R0003", QStringLiteral("货柜3"));

    BatchStockFilter f;
    f.inboundRemarks = true;
    BatchStockReport r = ListBatchStock(set.db(), f);
    QCOMPARE(int(r.rows.size()), 2);
    // Stock 8 is covered by the two latest receipts (5, then 6), newest first.
    QCOMPARE(r.rows[0].remark, QStringLiteral(" 货柜3(5) 货'柜2(6)"));
    QCOMPARE(r.rows[1].remark, QString());

    f.remark = QStringLiteral("货'柜");
    r = ListBatchStock(set.db(), f);
    QCOMPARE(int(r.rows.size()), 1);
    f.remark = QStringLiteral("柜3");
    r = ListBatchStock(set.db(), f);
    QCOMPARE(int(r.rows.size()), 1);
    QCOMPARE(r.totalQty, 9.0);  // the totals are those before the remark filter
}

void TestStockStatistics::crossCheckByPosition_data()
{
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QStringList>("stock");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("index");

    QTest::newRow("same rows, the list longer") << QStringList{"A1 5", "B1 7"} << QStringList{"A1 5", "B1 7", "C1 0"}
                                                << 0 << -1;
    QTest::newRow("same goods in another order") << QStringList{"A1 5", "B1 7"} << QStringList{"B1 7", "A1 5"}
                                                 << 1 << 0;
    QTest::newRow("a goods between") << QStringList{"A1 5", "B1 7"} << QStringList{"A1 5", "A2 0", "B1 7"} << 1 << 1;
    QTest::newRow("a row the list lacks") << QStringList{"A1 5", "X9 1"} << QStringList{"A1 5"} << 1 << 1;
    QTest::newRow("quantities differ") << QStringList{"A1 5", "B1 7"} << QStringList{"A1 5", "B1 6"} << 2 << 1;
    QTest::newRow("codes compared as written") << QStringList{"a1 5"} << QStringList{"A1 5"} << 1 << 0;
}

void TestStockStatistics::crossCheckByPosition()
{
    QFETCH(QStringList, summary);
    QFETCH(QStringList, stock);
    QFETCH(int, result);
    QFETCH(int, index);
    auto parse = [](const QStringList& l) {
        std::vector<CodeQty> out;
        for (const QString& s : l)
            out.push_back({s.section(QLatin1Char(' '), 0, 0), s.section(QLatin1Char(' '), 1).toDouble()});
        return out;
    };
    const SummaryStockComparison c = CompareSummaryWithStock(parse(summary), parse(stock));
    QCOMPARE(int(c.result), result);
    QCOMPARE(c.summaryIndex, index);
}

void TestStockStatistics::failedListToldOnceTheWindowTakesInput_data()
{
    QTest::addColumn<QString>("command");  // the control that lists again
    QTest::addColumn<int>("read");         // the goods the statement hands out before it fails
    QTest::newRow("filter run, after two goods") << "Command1" << 2;
    QTest::newRow("filter run, before the first") << "Command1" << 0;
    QTest::newRow("price switch, after one goods") << "Menu_Price1" << 1;
}

// A list whose reading fails is told with the engine's words once the window takes input
// again with the normal pointer; the goods read before the failure stay, without the
// totals row.
void TestStockStatistics::failedListToldOnceTheWindowTakesInput()
{
    QFETCH(QString, command);
    QFETCH(int, read);
    FreshAccountSet set;
    MayBook(set);
    C1 list(set.app());
    list.resize(1200, 600);
    list.show();
    QCOMPARE(list.GD->rows(), 5);  // three goods and the totals row
    QStringList codes;
    for (int r = 1; r <= 3; ++r)
        codes << list.GD->textMatrix(r, 0);
    MessageScript msgs;
    msgs.watch(&list);
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    {
        FailingStatements failing(set.db(), QStringLiteral("FROM TA4 g"), read);
        if (auto* button = list.findChild<QPushButton*>(command))
            button->click();
        else
            list.findChild<QAction*>(command)->trigger();
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QVERIFY(msgs.last().watchedEnabled);
    QCOMPARE(msgs.last().pointer, Qt::ArrowCursor);
    QVERIFY(list.isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(list.GD->rows(), std::max(read, 1) + 1);
    for (int r = 1; r <= read; ++r)
        QCOMPARE(list.GD->textMatrix(r, 0), codes[r - 1]);
    for (int r = 1; r < list.GD->rows(); ++r)
        QVERIFY(list.GD->textMatrix(r, 1) != QStringLiteral("合计："));
}

VX_REGISTER_TEST(TestStockStatistics)
#include "tst_stockstatistics.moc"

// The stock list's frame spans the window: two rows, or three with the
// location; the grid stands 50 twips below it and ends at the window's
// bottom edge at the latest. A window narrower than 13000
// twips leaves out the spec and remark boxes and puts the run button in
// their place, else the button stands at 12240.
void TestStockStatistics::stockListFrame_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");  // pixels
    QTest::addColumn<int>("frameHeight");  // twips
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("runLeft");  // twips
    QTest::newRow("two rows") << "" << 1200 << 1215 << false << 12240;
    QTest::newRow("two rows, narrow") << "" << 780 << 1215 << true << 9660;
    QTest::newRow("with the location") << "货位" << 1200 << 1695 << false << 12240;
}

void TestStockStatistics::stockListFrame()
{
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(int, frameHeight);
    QFETCH(bool, narrow);
    QFETCH(int, runLeft);
    FreshAccountSet set;
    MayBook(set);
    if (!location.isEmpty())
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (7714, 1, ?)"), {location});
    QMdiArea area;
    auto* list = new C1(set.app());
    ShowInMdiFrame(area, list, {width, 600});
    const int W = width * 15;
    QCOMPARE(list->Frm->geometry(), TwipsRect(0, 0, W, frameHeight));
    // The grid's height is the formula's, at most the room below its top on the window.
    const int room = Twips(list->GD->parentWidget()->height()) - frameHeight - 50;
    QCOMPARE(list->GD->geometry(),
             TwipsRect(0, frameHeight + 50, W - 200, std::min(9000 - frameHeight - 650, room)));
    QCOMPARE(list->Command1->x(), Px(runLeft));
    for (const char* name : {"TxtF5", "TxtF6", "Labe4", "Labe6"})
        QCOMPARE(list->Frm->findChild<QWidget*>(QString::fromLatin1(name))->isVisible(), !narrow);
    QCOMPARE(list->LabHW->isVisible(), !location.isEmpty());
    QCOMPARE(list->TxtHW->isVisible(), !location.isEmpty());
}

// Columns of a ninth of the grid's width, the unit a twentieth; in an
// account set that keeps no prices the name and the unit take the price's
// and the amount's ninths.
void TestStockStatistics::stockListColumnsWithoutPrices_data()
{
    QTest::addColumn<int>("withPrices");
    QTest::addColumn<int>("nameNinths");
    QTest::addColumn<int>("unitNinths");
    QTest::addColumn<int>("priceNinths");
    QTest::newRow("prices") << 1 << 1 << 0 << 1;
    QTest::newRow("quantities only") << 0 << 2 << 1 << 0;
}

void TestStockStatistics::stockListColumnsWithoutPrices()
{
    QFETCH(int, withPrices);
    QFETCH(int, nameNinths);
    QFETCH(int, unitNinths);
    QFETCH(int, priceNinths);
    FreshAccountSet set;
    MayBook(set);
    set.app().WithPrices = withPrices;
    QMdiArea area;
    auto* list = new C1(set.app());
    ShowInMdiFrame(area, list, {1200, 600});
    const int W = Twips(list->GD->width());
    const auto shown = [list](int col) { return list->GD->columnWidth(col); };
    QVERIFY(qAbs(shown(1) - Px(nameNinths * (W / 9))) <= 1);
    QVERIFY(qAbs(shown(4) - Px(W / 20 + unitNinths * (W / 9))) <= 1);
    QVERIFY(qAbs(shown(8) - Px(priceNinths * (W / 9))) <= 1);
    QCOMPARE(shown(9), shown(8));
}

void TestStockStatistics::stockListColumnsKeepTheirNinths_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    QTest::newRow("no location row") << QString() << 1200;
    QTest::newRow("location row") << QStringLiteral("货位") << 1200;
    QTest::newRow("location row, narrow window") << QStringLiteral("货位") << 900;
}

// Each column laid out as a ninth of the grid's width is a ninth wide, also when the
// location row adds its column and the columns then take more than the grid: the grid
// ends at the window's edge and scrolls.
void TestStockStatistics::stockListColumnsKeepTheirNinths()
{
    QFETCH(QString, location);
    QFETCH(int, width);
    FreshAccountSet set;
    MayBook(set);
    if (!location.isEmpty())
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (7714, 1, ?)"), {location});
    QMdiArea area;
    auto* list = new C1(set.app());
    QMdiSubWindow* frame = ShowInMdiFrame(area, list, {width, 600});
    QCOMPARE(frame->width(), width);
    const int W = Twips(list->GD->width());
    QList<int> ninths{0, 1, 2, 3, 7, 10};
    if (!location.isEmpty())
        ninths << 13;
    for (int c : ninths)
        QVERIFY2(list->GD->columnWidth(c) == Px(W / 9),
                 qPrintable(QStringLiteral("column %1: %2 px, not %3").arg(c).arg(list->GD->columnWidth(c)).arg(Px(W / 9))));
    QCOMPARE(list->GD->columnWidth(13) > 0, !location.isEmpty());
}

// A goods' stored colour paints the cells its record fills: columns 0 to 10,
// and the accounting price and amount where they are listed; never the
// location and the supplier.
void TestStockStatistics::stockListPaintsTheListedCells_data()
{
    QTest::addColumn<int>("inboundRefPrice");
    QTest::addColumn<int>("lastPainted");
    QTest::newRow("no accounting price") << 0 << 10;
    QTest::newRow("accounting price") << 1 << 12;
}

void TestStockStatistics::stockListPaintsTheListedCells()
{
    QFETCH(int, inboundRefPrice);
    QFETCH(int, lastPainted);
    FreshAccountSet set;
    MayBook(set);
    set.app().InboundRefPrice = inboundRefPrice;
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor = 255, FColor = 16711680 WHERE F1 = 'G1'"));
    C1 list(set.app());
    QCOMPARE(list.GD->textMatrix(1, 0), QStringLiteral("G1"));
    for (int c = 0; c < 15; ++c) {
        QCOMPARE(list.GD->cellBackColor(1, c) == QColor(255, 0, 0), c <= lastPainted);
        QCOMPARE(list.GD->cellForeColor(1, c) == QColor(0, 0, 255), c <= lastPainted);
    }
    QVERIFY(!list.GD->cellBackColor(2, 0).isValid());
}

// The lower bound asked for by "大于等于指定数量(>=?)": an empty answer sets the
// list back to its first item; an answer that is no number and does not
// begin with "0" (a blank too) is asked for once more, and a second one
// counts as 0.
void TestStockStatistics::quantityPromptAsksAgainForNoNumber_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a blank, then a number") << QStringList{" ", "5"} << ">=5";
    QTest::newRow("two blanks") << QStringList{" ", " "} << ">=0";
    QTest::newRow("a word, then nothing") << QStringList{"abc", ""} << "";
    QTest::newRow("nothing") << QStringList{""} << "";
    QTest::newRow("0 at once") << QStringList{"0"} << ">=0";
}

void TestStockStatistics::quantityPromptAsksAgainForNoNumber()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, chosen);
    FreshAccountSet set;
    MayBook(set);
    C1 list(set.app());
    MessageScript msgs;
    for (const QString& a : answers)
        msgs.expectInput(QStringLiteral("库存数量>="), a);
    list.CmbSL->setCurrentIndex(3);
    Q_EMIT list.CmbSL->activated(3);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(list.CmbSL->currentText(), chosen);
    QCOMPARE(list.CmbSL->currentIndex() == 0, chosen.isEmpty());
}

// A window opened for an alarm shows the bound its alarm compares with as
// wide as the quantity, and a filter run after it keeps those columns.
void TestStockStatistics::alarmWindowKeepsItsBoundColumns()
{
    FreshAccountSet set;
    MayBook(set);
    QMdiArea area;
    auto* alarm = new C1(set.app(), nullptr, 1);
    ShowInMdiFrame(area, alarm, {1200, 600});
    alarm->Menu_Bellow_Click();
    const int ninth = Twips(alarm->GD->width()) / 9;
    const auto shown = [alarm](int col) { return alarm->GD->columnWidth(col); };
    QVERIFY(qAbs(shown(5) - Px(ninth)) <= 1);
    QCOMPARE(shown(6), 0);
    alarm->Command1->click();
    QCOMPARE(alarm->windowTitle(), QStringLiteral("库存存货统计"));
    QVERIFY(qAbs(shown(5) - Px(ninth)) <= 1);
    QCOMPARE(shown(6), 0);
}

// The first list is made while the remark label reads as designed, "货品备注";
// then it takes the goods term. The label has no tool tip.
void TestStockStatistics::stockPerAttributeFirstListHeadsTheGoodsRemark()
{
    FreshAccountSet set;
    MayBook(set);
    set.app().GoodsTerm = QStringLiteral("商品");
    C11 w(set.app());
    QCOMPARE(w.GD->textMatrix(0, 8), QStringLiteral("货品备注"));
    QCOMPARE(w.LabBZ->text(), QStringLiteral("商品备注"));
    QVERIFY(!w.inboundRemarkMode());
    QCOMPARE(w.LabBZ->toolTip(), QString());
    w.Command1->click();
    QCOMPARE(w.GD->textMatrix(0, 8), QStringLiteral("商品备注"));
}
