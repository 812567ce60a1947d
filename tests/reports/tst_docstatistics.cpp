/*
 * Tests the statistics members on books built through the real document save and posting path.
 * Each test posts moves written as short strings, such as kind, goods, quantity, price and date,
 * with an optional "@attribute" and a leading "-" for an unaudited document. It then lists the
 * lines with ListStatLines, turns them into cells with StatCells, and builds print jobs with
 * StatPrint. The printed helper stages a job through PlistPrint and reads its statement back, so
 * the tests compare what would actually print. The later tests check that each member's column
 * table is consistent, and that ListStatGrid matches StatCells cell for cell with the grid storage
 * reserved up front.
 */
#include "ReportBooks.h"
#include "core/App.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "print/PlistPrint.h"
#include "reports/DocStatistics.h"
#include "reports/StatisticsModes.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// The statistics members' lists, cells and print staging on books written by
// the real save and posting path, with the hand-worked tables of each member.
class TestDocStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outboundCost();
    void grossProfit();
    void reconciliation();
    void reconciliationAmountsByUnitName();
    void capitalOfNothingIsEmpty();
    void documentListSignsAndOrder();
    void typedFiltersAreBound_data();
    void typedFiltersAreBound();
    void stocktaking();
    void summaryHandsOverThePriceText_data();
    void summaryHandsOverThePriceText();
    void hiddenAmountsStayHidden();
    void grossProfitSummaryColumns();
    void membersTableHoldsTogether_data();
    void membersTableHoldsTogether();
    void gridIsTheCellsOfTheLines_data();
    void gridIsTheCellsOfTheLines();
    void gridCellsTakeOneAllocation_data();
    void gridCellsTakeOneAllocation();
};

namespace {

// The period covers the whole year that every in-period move is dated in, so only moves dated
// outside that year fall outside it.
StatFilter filterOf(StatMember m, DocKind kind)
{
    StatFilter f;
    f.member = m;
    f.kind = kind;
    f.from = QDate(2024, 1, 1);
    f.to = QDate(2024, 12, 31);
    return f;
}

StatTable run(Database& db, const StatFilter& f)
{
    // Uses a default StatView, so the cells use the default price and amount patterns and show no
    // attribute.
    return StatCells(f.member, ListStatLines(db, f).lines, StatView());
}

QStringList pick(const QStringList& row, std::initializer_list<int> cols)
{
    // QStringList::value returns an empty string for a column past the end, so a missing column
    // reads as "" rather than failing.
    QStringList out;
    for (int c : cols)
        out << row.value(c);
    return out;
}

StatPrintContext context()
{
    StatPrintContext c;
    c.caption = QStringLiteral("统计");
    c.unitHeader = QStringLiteral("相关单位");
    c.unitName = QStringLiteral("所有单位");
    c.fromDate = QStringLiteral("2024-1-1");
    c.toDate = QStringLiteral("2024-12-31");
    return c;
}

QString valueOf(const PrintJob& job, const QString& name)
{
    for (const auto& [n, v] : job.values)
        if (n == name)
            return v;
    return QStringLiteral("<none>");
}

// Stages the job and reads its print statement back, one line per record.
QStringList printed(App& app, const PrintJob& job)
{
    // take has to come before stage, which writes the job's rows into the table that the job's
    // prnSql selects from.
    PlistPrint print(app);
    print.take(job);
    print.stage();
    // Each record becomes one line with its cells joined by "|", including empty cells.
    RecordSet rs = app.CurrentDatabase.query(job.prnSql);
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c)
            cells << rs.text(r, c);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

}  // namespace

void TestDocStatistics::outboundCost()
{
    FreshAccountSet set;
    // Stock of 20 comes in at 5. Ten are issued at 7 and two are returned, and columns 11 to 13
    // hold quantity, price and amount.
    PostMoves(set.app(), {"I G1 20 5 2024-05-01", "O G1 10 7 2024-05-13", "B G1 2 7 2024-05-14"});
    const StatTable t = run(set.db(), filterOf(StatMember::CBLst, DocKind::Outbound));
    QCOMPARE(int(t.rows.size()), 2);
    // Cost uses the inbound price, not the sale price of 7: 10 × 5 = 50, and the return gives -2 ×
    // 5 = -10. The totals are 8 and 40.
    QCOMPARE(pick(t.rows[0], {11, 12, 13}), QStringList({"10", "5.00", "50.00"}));
    QCOMPARE(pick(t.rows[1], {11, 12, 13}), QStringList({"-2", "5.00", "-10.00"}));
    QCOMPARE(pick(t.totals, {6, 11, 13}), QStringList({"合计：", "8", "40.00"}));

    const PrintJob detail = StatPrint(StatMember::CBLst, StatPrintKind::Detail, t.rows, t.totals, context());
    QCOMPARE(detail.pid, QStringLiteral("成本统计明细"));
    QCOMPARE(valueOf(detail, "SumSl"), QStringLiteral("8"));
    QCOMPARE(valueOf(detail, "SumJe"), QStringLiteral("40.00"));
    QCOMPARE(printed(set.app(), detail).size(), 2);
    const PrintJob sum = StatPrint(StatMember::CBLst, StatPrintKind::Summary, t.rows, t.totals, context());
    // The summary groups both lines into one record per goods: net quantity 8, the price constant
    // "@/", and amount 40.
    QCOMPARE(printed(set.app(), sum), QStringList({"G1|G1名称||000|无类别|个|8|@/|40"}));
}

void TestDocStatistics::grossProfit()
{
    // Issue stored -5, -60 at a cost of 40; customer return stored 1, 12 at -8.
    FreshAccountSet set;
    PostMoves(set.app(), {"I G1 20 8 2024-05-01", "O G1 5 12 2024-05-13", "B G1 1 12 2024-05-14"});
    // C8 on the issue record (LB = 3) holds its cost, 5 × 8 = 40.
    const double cost = set.db().scalar(QStringLiteral("SELECT C8 FROM TB11 WHERE LB = 3")).toDouble();
    QCOMPARE(cost, 40.0);
    const StatTable t = run(set.db(), filterOf(StatMember::MLLst, DocKind::Outbound));
    QCOMPARE(int(t.rows.size()), 2);
    // Columns 11, 13, 15 and 16 hold quantity, cost, sales and profit: 5, 40, 60 and 60 - 40 = 20.
    // The return row is the same with minus signs: -1, -8, -12, -4.
    QCOMPARE(pick(t.rows[0], {11, 13, 15, 16}), QStringList({"5", "40.00", "60.00", "20.00"}));
    QCOMPARE(pick(t.rows[1], {11, 13, 15, 16}), QStringList({"-1", "-8.00", "-12.00", "-4.00"}));
    // The price columns 12 and 14 stay empty in the totals row, and only the quantities and
    // amounts are summed.
    QCOMPARE(pick(t.totals, {11, 12, 13, 14, 15, 16}), QStringList({"4", "", "32.00", "", "48.00", "16.00"}));

    const PrintJob detail = StatPrint(StatMember::MLLst, StatPrintKind::Detail, t.rows, t.totals, context());
    QCOMPARE(valueOf(detail, "SumSl"), t.totals[11]);
    QCOMPARE(valueOf(detail, "SumJe1"), t.totals[13]);
    QCOMPARE(valueOf(detail, "SumJe2"), t.totals[15]);
    QCOMPARE(valueOf(detail, "SumJe3"), t.totals[16]);
    QCOMPARE(printed(set.app(), detail).size(), 2);
}

void TestDocStatistics::reconciliation()
{
    FreshAccountSet set;
    // Ten come in at 10 and two go back to the supplier at 10. Inbound and returned quantities get
    // separate columns, 11 and 12.
    PostMoves(set.app(), {"I G1 10 10 2024-05-13", "S G1 2 10 2024-05-14"});
    const StatTable t = run(set.db(), filterOf(StatMember::DZLst, DocKind::Inbound));
    QCOMPARE(int(t.rows.size()), 2);
    QCOMPARE(pick(t.rows[0], {11, 12, 13}), QStringList({"10", "", "100.00"}));
    QCOMPARE(pick(t.rows[1], {11, 12, 13}), QStringList({"", "2", "-20.00"}));
    QCOMPARE(pick(t.totals, {11, 12, 13}), QStringList({"10", "2", "80.00"}));

    const PrintJob detail = StatPrint(StatMember::DZLst, StatPrintKind::Detail, t.rows, t.totals, context());
    QCOMPARE(detail.rows[0].texts.mid(11), QStringList({"10", "10.00", "100.00", ""}));
    // The detail print keeps signed quantities in the texts. Its numbers stage the inbound
    // quantity and the amount, so the return row stages 0 and -20.
    QCOMPARE(detail.rows[0].numbers, QList<double>({10, 100}));
    QCOMPARE(detail.rows[1].texts.mid(11), QStringList({"-2", "10.00", "-20.00", ""}));
    QCOMPARE(detail.rows[1].numbers, QList<double>({0, -20}));
    QCOMPARE(valueOf(detail, "SumSL1"), QStringLiteral("10"));
    QCOMPARE(valueOf(detail, "SumSL2"), QStringLiteral("2"));
    // SumSL is the net quantity, 10 - 2 = 8, while SumSL1 and SumSL2 keep the two sides.
    QCOMPARE(valueOf(detail, "SumSL"), QStringLiteral("8"));
    QCOMPARE(valueOf(detail, "SumJe"), QStringLiteral("80"));
    QCOMPARE(valueOf(detail, "SumJeDX"), QStringLiteral("捌拾元整"));
    // The unit price is written in the amount pattern, not the price pattern.
    StatPrintContext patterns = context();
    patterns.priceFormat = QStringLiteral("#0.000");
    patterns.amountFormat = QStringLiteral("#0.0");
    QCOMPARE(StatPrint(StatMember::DZLst, StatPrintKind::Detail, t.rows, t.totals, patterns).rows[1].texts.value(12),
             QStringLiteral("10.0"));

    const PrintJob sum = StatPrint(StatMember::DZLst, StatPrintKind::Summary, t.rows, t.totals, context());
    // The summary record holds the net quantity 8, the returned 2 and the amount 80.
    QCOMPARE(printed(set.app(), sum), QStringList({"G1|G1名称||000|无类别|个|8|2|80"}));
    QCOMPARE(valueOf(sum, "SumJeDX"), QStringLiteral("捌拾元整"));
    const PrintJob amounts =
        StatPrint(StatMember::DZLst, StatPrintKind::AmountSummary, t.rows, t.totals, context());
    QCOMPARE(valueOf(amounts, "Caption"), QStringLiteral("金额汇总表"));
    // The amount summary has one line per unit with its net amount.
    QCOMPARE(printed(set.app(), amounts), QStringList({"供应商甲|80"}));
}

void TestDocStatistics::reconciliationAmountsByUnitName()
{
    // The amount summary lists the units by name ("供" before "安", whatever
    // their codes); two suppliers of one name stay two lines.
    FreshAccountSet set;
    PostMoves(set.app(), {"I G1 10 10 2024-05-13"});
    AddUnit(set.db(), {QStringLiteral("A000"), QStringLiteral("安达公司"), UnitKind::Supplier});
    AddUnit(set.db(), {QStringLiteral("A002"), QStringLiteral("供应商甲"), UnitKind::Supplier});
    // Two more inbound documents, one unit each, priced 3 and 2, go to the new units. A002 has the
    // same name as the unit of the earlier move.
    for (const auto& [number, unit, price] : {std::tuple{"R9001", "A002", 3.0}, std::tuple{"R9002", "A000", 2.0}}) {
        DocSpec doc;
        doc.number = QString::fromLatin1(number);
        doc.unit = QString::fromLatin1(unit);
        doc.lines = {LineSpec{QStringLiteral("G1"), 1, price}};
        AddDocument(set.db(), doc);
        PostDocument(set.db(), PostingRules::of(set.app()), doc.number, QStringLiteral("系统管理员"), {},
                     OutPriceRuleOf(doc.kind));
    }

    const StatTable t = run(set.db(), filterOf(StatMember::DZLst, DocKind::Inbound));
    const PrintJob amounts =
        StatPrint(StatMember::DZLst, StatPrintKind::AmountSummary, t.rows, t.totals, context());
    // The first move's 100 and A002's 3 stay separate lines despite sharing a name. The unit named
    // "安达公司" comes last by name, although its code A000 sorts first.
    QCOMPARE(printed(set.app(), amounts), QStringList({"供应商甲|100", "供应商甲|3", "安达公司|2"}));
}

void TestDocStatistics::capitalOfNothingIsEmpty()
{
    FreshAccountSet set;
    // The whole inbound quantity goes back, so the amounts net to zero.
    PostMoves(set.app(), {"I G1 10 10 2024-05-13", "S G1 10 10 2024-05-14"});
    const StatTable t = run(set.db(), filterOf(StatMember::DZLst, DocKind::Inbound));
    const PrintJob detail = StatPrint(StatMember::DZLst, StatPrintKind::Detail, t.rows, t.totals, context());
    QCOMPARE(valueOf(detail, "SumJe"), QStringLiteral("0"));
    // A zero total gets an empty capital-form amount, not a text for zero.
    QCOMPARE(valueOf(detail, "SumJeDX"), QString());
}

void TestDocStatistics::documentListSignsAndOrder()
{
    // Every document carries SN 0: the list still comes in document number
    // order, whatever order the documents were audited in.
    FreshAccountSet set;
    // The inbound move becomes R0001 and the later-dated issue is saved second as R0002. The list
    // follows the numbers, not the dates.
    PostMoves(set.app(), {"I G1 20 5 2024-05-01", "O G1 3 7 2024-05-20", "O G1 4 7 2024-05-13"});
    StatFilter f = filterOf(StatMember::Lst, DocKind::Outbound);
    const StatTable t = run(set.db(), f);
    QCOMPARE(int(t.rows.size()), 2);
    QCOMPARE(pick(t.rows[0], {0, 11, 12, 13}), QStringList({"R0002", "3", "7.00", "21.00"}));
    QCOMPARE(pick(t.rows[1], {0, 11, 12, 13}), QStringList({"R0003", "4", "7.00", "28.00"}));
    QCOMPARE(pick(t.totals, {11, 13}), QStringList({"7", "49.00"}));
    // A second run over the same books must return the rows in the same order.
    const StatTable again = run(set.db(), f);
    QCOMPARE(again.rows, t.rows);

    // An unaudited document and one outside the period are not listed.
    PostMoves(set.app(), {"-O G1 1 7 2024-06-01", "O G1 1 7 2025-01-01"});
    QCOMPARE(int(run(set.db(), f).rows.size()), 2);
    // A one-day period keeps only the issue dated that day.
    f.from = f.to = QDate(2024, 5, 20);
    QCOMPARE(int(run(set.db(), f).rows.size()), 1);
}

void TestDocStatistics::typedFiltersAreBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    // Goods G'1, G% and GA are posted. An apostrophe is matched as itself, a bare "G" needs the
    // whole code, "*" matches any run, "?" matches one character, and "%" and "_" are plain
    // characters, not wildcards.
    QTest::newRow("apostrophe") << "G'1" << 1;
    QTest::newRow("whole code") << "G" << 0;
    QTest::newRow("star") << "G*" << 3;
    QTest::newRow("question mark is one character") << "G?1" << 1;
    QTest::newRow("percent is a character") << "G%" << 1;
    QTest::newRow("percent does not match any text") << "G%1" << 0;
    QTest::newRow("underscore is a character") << "G_1" << 0;
}

void TestDocStatistics::typedFiltersAreBound()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    FreshAccountSet set;
    PostMoves(set.app(), {"I G'1 1 1 2024-05-13", "I G% 1 1 2024-05-13", "I GA 1 1 2024-05-13"});
    StatFilter f = filterOf(StatMember::Lst, DocKind::Inbound);
    f.goods = typed;
    // The count is of the listed lines, one per matching posted move.
    QCOMPARE(int(ListStatLines(set.db(), f).lines.size()), found);
}

void TestDocStatistics::stocktaking()
{
    FreshAccountSet set;
    // The books hold 10 at 2 and the count finds 8. Columns 10, 11 and 12 hold the book, counted
    // and difference quantities, each with its measure.
    PostMoves(set.app(), {"I G1 10 2 2024-05-01", "T G1 8 10 2024-05-15"});
    const StatTable t = run(set.db(), filterOf(StatMember::C3, DocKind::Stocktaking));
    QCOMPARE(int(t.rows.size()), 1);
    QCOMPARE(pick(t.rows[0], {4, 10, 11, 12}), QStringList({"G1", "10 个", "8 个", "-2 个"}));
    QCOMPARE(pick(t.totals, {6, 12}), QStringList({"合计：", "-2"}));
    const PrintJob detail = StatPrint(StatMember::C3, StatPrintKind::Detail, t.rows, t.totals, context());
    QCOMPARE(detail.pid, QStringLiteral("明细统计表"));
    // The detail stages the counted quantity, 8, as its first number, and SumSL is the counted
    // total, not the difference.
    QCOMPARE(detail.rows[0].numbers.value(0), 8.0);
    QCOMPARE(valueOf(detail, "SumSL"), QStringLiteral("8"));
    // Stocktaking hands over no unit name at all.
    QCOMPARE(valueOf(detail, "DanWeiName"), QStringLiteral("<none>"));
    const PrintJob sum = StatPrint(StatMember::C3, StatPrintKind::Summary, t.rows, t.totals, context());
    // By name: the name first, the code in the sixth text.
    const QString row = printed(set.app(), sum).value(0);
    QCOMPARE(row.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + row.section(QLatin1Char('|'), 5, 5),
             QStringLiteral("G1名称|G1"));
}

void TestDocStatistics::summaryHandsOverThePriceText_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<bool>("amountsHidden");
    QTest::addColumn<QStringList>("rows");
    // Two inbound lines: 10 × 2 + 30 × 4 = 140 over quantity 40.
    const QStringList twoPrices{"I G1 10 2 2024-05-13", "I G1 30 4 2024-05-14"};
    QTest::newRow("document list, two prices") << int(StatMember::Lst) << int(DocKind::Inbound) << twoPrices << false
                                               << QStringList{"G1|G1名称||000|无类别|个|40|@/|140"};
    QTest::newRow("document list, amounts hidden") << int(StatMember::Lst) << int(DocKind::Inbound) << twoPrices
                                                   << true << QStringList{"G1|G1名称||000|无类别|个|40|@/|0"};
    // Two issued and two returned net to zero in both quantity and amount.
    QTest::newRow("outbound cost, quantities netting to nothing")
        << int(StatMember::CBLst) << int(DocKind::Outbound)
        << QStringList{"I G1 20 5 2024-05-01", "O G1 2 7 2024-05-13", "B G1 2 7 2024-05-14"} << false
        << QStringList{"G1|G1名称||000|无类别|个|0|@/|0"};
    // By name, the code in the sixth text; the counted quantity and the difference amount.
    QTest::newRow("stocktaking") << int(StatMember::C3) << int(DocKind::Stocktaking)
                                 << QStringList{"I G1 10 2 2024-05-01", "T G1 8 10 2024-05-15"} << false
                                 << QStringList{"G1名称||000|无类别|个|G1|8|@/|-4"};
}

// The summaries hand over the constant "@/" under the price's name between
// the summed quantity and the summed amount, whatever the lines' prices.
void TestDocStatistics::summaryHandsOverThePriceText()
{
    QFETCH(int, member);
    QFETCH(int, kind);
    QFETCH(QStringList, moves);
    QFETCH(bool, amountsHidden);
    QFETCH(QStringList, rows);
    FreshAccountSet set;
    PostMoves(set.app(), moves);
    const StatTable t = run(set.db(), filterOf(StatMember(member), DocKind(kind)));
    StatPrintContext c = context();
    c.amountsHidden = amountsHidden;
    const PrintJob sum = StatPrint(StatMember(member), StatPrintKind::Summary, t.rows, t.totals, c);
    // Every member's summary uses the same grouping statement over plist, keyed and ordered by F1,
    // with "@/" as a constant column.
    QCOMPARE(sum.prnSql, QStringLiteral("select F1,F6,F7,F8,F9,F10,SUM(V1) AS SL1,'@/' as PriceFmt,SUM(V2) AS JineFmt "
                                        "from plist group by F1,F6,F7,F8,F9,F10 order by F1 "));
    QCOMPARE(printed(set.app(), sum), rows);
    // One quantity and one amount staged per line.
    for (const PrintJob::Row& r : sum.rows)
        QCOMPARE(r.numbers.size(), 2);
}

void TestDocStatistics::hiddenAmountsStayHidden()
{
    FreshAccountSet set;
    PostMoves(set.app(), {"I G1 10 2 2024-05-13"});
    const StatTable t = run(set.db(), filterOf(StatMember::Lst, DocKind::Inbound));
    // A set that keeps no prices hides the amounts of the lines; their total is still handed over.
    StatPrintContext c = context();
    c.amountsHidden = true;
    const PrintJob detail = StatPrint(StatMember::Lst, StatPrintKind::Detail, t.rows, t.totals, c);
    // Hidden amounts are printed as a single blank, and the staged amount becomes 0.
    QCOMPARE(pick(detail.rows[0].texts, {12, 13}), QStringList({" ", " "}));
    QCOMPARE(detail.rows[0].numbers, QList<double>({10, 0}));
    // The total is still 10 × 2 = 20.
    QCOMPARE(valueOf(detail, "SumJe"), QStringLiteral("20.00"));
    const PrintJob sum = StatPrint(StatMember::Lst, StatPrintKind::Summary, t.rows, t.totals, c);
    QCOMPARE(printed(set.app(), sum), QStringList({"G1|G1名称||000|无类别|个|10|@/|0"}));
    QCOMPARE(valueOf(sum, "SumJe"), QStringLiteral("20.00"));
    // An operator who may not see them gets no total either.
    c.amountsForbidden = true;
    QCOMPARE(valueOf(StatPrint(StatMember::Lst, StatPrintKind::Detail, t.rows, t.totals, c), "SumJe"), QString());
    QCOMPARE(valueOf(StatPrint(StatMember::Lst, StatPrintKind::Summary, t.rows, t.totals, c), "SumJe"), QString());
}

void TestDocStatistics::grossProfitSummaryColumns()
{
    // Two issues of one goods: the summary's prices are the group's amounts
    // over its quantity, never a sum of line prices.
    FreshAccountSet set;
    // Cost is 10 × 8 = 80 and sales are 5 × 12 + 5 × 14 = 130. The sales price is 130 / 10 = 13,
    // not 12 + 14, and profit is 130 - 80 = 50.
    PostMoves(set.app(), {"I G1 20 8 2024-05-01", "O G1 5 12 2024-05-13", "O G1 5 14 2024-05-14"});
    const StatTable t = run(set.db(), filterOf(StatMember::MLLst, DocKind::Outbound));
    const PrintJob sum = StatPrint(StatMember::MLLst, StatPrintKind::Summary, t.rows, t.totals, context());
    QCOMPARE(printed(set.app(), sum), QStringList({"G1|G1名称||000|无类别|个|10|8|80|13|130|80|50"}));
}

// Each member's row holds together: headings for every column, its hidden
// and number columns inside the grid, the key hidden, a layout for each
// print of its menu, and a list build that fills every column it has.
void TestDocStatistics::membersTableHoldsTogether_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("kind");
    QTest::newRow("document lists") << int(StatMember::Lst) << int(DocKind::Outbound);
    QTest::newRow("reconciliation") << int(StatMember::DZLst) << int(DocKind::Inbound);
    QTest::newRow("outbound cost") << int(StatMember::CBLst) << int(DocKind::Outbound);
    QTest::newRow("gross profit") << int(StatMember::MLLst) << int(DocKind::Outbound);
    QTest::newRow("stocktaking") << int(StatMember::C3) << int(DocKind::Stocktaking);
}

void TestDocStatistics::membersTableHoldsTogether()
{
    QFETCH(int, member);
    QFETCH(int, kind);
    const auto m = StatMember(member);
    // StatMemberOf has to return the row for the member it was asked for.
    const StatMemberRow& row = StatMemberOf(m);
    QCOMPARE(row.member, m);
    const int cols = StatColumnCount(m);
    // The four words fill the placeholders in the headings, so any heading still containing "%"
    // has a placeholder left unfilled.
    const QStringList headers = StatHeaders(m, QStringLiteral("入库"), QStringLiteral("订单"), QStringLiteral("货品"),
                                            QStringLiteral("批号"));
    QCOMPARE(headers.size(), cols);
    for (const QString& h : headers)
        QVERIFY2(!h.contains(QLatin1Char('%')), qPrintable(h));
    // The key column is always hidden, and every hidden column has to be a real grid column.
    QVERIFY(row.shape.alwaysHidden.contains(StatKeyColumn(m)));
    for (int c : row.shape.alwaysHidden + row.shape.hiddenWithAmounts)
        QVERIFY(c >= 0 && c < cols);
    QVERIFY(row.shape.firstNumber <= row.shape.lastNumber && row.shape.lastNumber < cols);
    QCOMPARE(StatColumnOf(row, StatCell::Goods), row.shape.goods);
    QCOMPARE(StatColumnOf(row, StatCell::Measure), row.shape.measure);
    QVERIFY(!row.modes.empty());
    QVERIFY(!row.prints.items.empty());
    for (const StatPrintItem& p : row.prints.items) {
        // Each print offered in the member's menu needs a layout, with both a pid and a template
        // file, at the index of its print kind.
        QVERIFY(row.prints.layouts[size_t(p.kind)].pid);
        QVERIFY(row.prints.layouts[size_t(p.kind)].templateFile);
    }

    FreshAccountSet set;
    // The moves are posted as operator "001", and they cover every document kind so that each
    // member has lines to list.
    set.loginAs(QStringLiteral("001"));
    PostMoves(set.app(), {"I G1 20 5 2024-05-01", "S G1 2 5 2024-05-02", "O G1 10 7 2024-05-13",
                          "B G1 2 7 2024-05-14", "T G1 8 10 2024-05-15"});
    const StatTable t = run(set.db(), filterOf(m, DocKind(kind)));
    QVERIFY(!t.rows.empty());
    for (const QStringList& r : t.rows) {
        // Every row and the totals have exactly one cell per column, with the key and the goods
        // filled in.
        QCOMPARE(r.size(), cols);
        QVERIFY(!r.value(StatKeyColumn(m)).isEmpty());
        QVERIFY(!r.value(row.shape.goods).isEmpty());
    }
    QCOMPARE(t.totals.size(), cols);
}

// The window's grid is made straight from the statement's rows: the same
// cells and totals, row for row, as the cells of the listed lines, with the
// attribute shown or not and other decimals; the rows' stored colours kept.
void TestDocStatistics::gridIsTheCellsOfTheLines_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("document lists") << int(StatMember::Lst) << int(DocKind::Outbound) << QString();
    QTest::newRow("document lists, attribute") << int(StatMember::Lst) << int(DocKind::Inbound) << "批号";
    QTest::newRow("reconciliation") << int(StatMember::DZLst) << int(DocKind::Inbound) << "批号";
    QTest::newRow("outbound cost") << int(StatMember::CBLst) << int(DocKind::Outbound) << QString();
    QTest::newRow("gross profit") << int(StatMember::MLLst) << int(DocKind::Outbound) << QString();
    QTest::newRow("stocktaking") << int(StatMember::C3) << int(DocKind::Stocktaking) << QString();
    QTest::newRow("stocktaking, attribute") << int(StatMember::C3) << int(DocKind::Stocktaking) << "批号";
}

void TestDocStatistics::gridIsTheCellsOfTheLines()
{
    QFETCH(int, member);
    QFETCH(int, kind);
    QFETCH(QString, attribute);
    FreshAccountSet set;
    // The attribute name is set on the app for the posting and passed again in the view for the
    // cells.
    set.app().HpsxName = attribute;
    // G1's moves carry the attribute value A and G2's carry none, with prices that need three
    // decimals so the view's patterns show in the cells.
    PostMoves(set.app(), {"I G1 20 5.125 2024-05-01 @A", "I G2 3 1.5 2024-05-01", "S G1 2 5.125 2024-05-02 @A",
                          "O G1 10 7.333 2024-05-13 @A", "O G2 1 2 2024-05-13", "B G1 2 7 2024-05-14 @A",
                          "T G1 8 10 2024-05-15 @A", "T G2 1 2 2024-05-16"});
    // Colours are set only on G2's stored records, so only G2's lines are painted.
    set.db().execute(QStringLiteral("UPDATE TB11 SET BColor = 255, FColor = 65280 WHERE F1 = 'G2'"));
    const StatFilter f = filterOf(StatMember(member), DocKind(kind));
    StatView view;
    view.priceFormat = QStringLiteral("#0.000");
    view.amountFormat = QStringLiteral("#0.0");
    view.hpsxName = attribute;

    const StatResult lines = ListStatLines(set.db(), f);
    const StatTable table = StatCells(f.member, lines.lines, view);
    const StatGrid grid = ListStatGrid(set.db(), f, view);
    QVERIFY(!table.rows.empty());
    // The grid stores its cells row-major in one vector, with the totals row last.
    std::vector<QString> cells;
    for (const QStringList& r : table.rows)
        cells.insert(cells.end(), r.begin(), r.end());
    cells.insert(cells.end(), table.totals.begin(), table.totals.end());
    QCOMPARE(grid.rows, int(table.rows.size()));
    QCOMPARE(grid.cells, cells);
    QCOMPARE(grid.totals, table.totals);
    // The grid lists colours only for lines with a back colour, using the line's index, so
    // unpainted rows leave no entry.
    QList<int> painted;
    for (size_t i = 0; i < lines.lines.size(); ++i)
        if (lines.lines[i].backColor != 0)
            painted << int(i);
    QVERIFY(!painted.isEmpty());
    QCOMPARE(int(grid.colours.size()), painted.size());
    for (size_t i = 0; i < grid.colours.size(); ++i) {
        QCOMPARE(grid.colours[i].row, painted[int(i)]);
        QCOMPARE(grid.colours[i].back, qint64(255));
        QCOMPARE(grid.colours[i].fore, qint64(65280));
    }

    // A period that is no period lists nothing.
    StatFilter none = f;
    // A period ending before it starts gives zero rows, no cells and no totals, not even an empty
    // totals row.
    none.to = none.from.addDays(-1);
    const StatGrid empty = ListStatGrid(set.db(), none, view);
    QCOMPARE(empty.rows, 0);
    QVERIFY(empty.cells.empty() && empty.totals.isEmpty());
}

// The grid's cells are reserved before the first row, room for the
// period's lines: grown row by row, the cells of a year's list are moved
// into fresh memory again and again.
void TestDocStatistics::gridCellsTakeOneAllocation_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("rows");
    QTest::newRow("the period's lines")
        << QStringList{"I G1 1 2 2024-02-01", "I G2 3 1 2024-03-01"} << 2;
    QTest::newRow("lines before and after the period")
        << QStringList{"I G1 1 2 2023-12-31", "I G1 4 2 2024-02-01", "I G2 3 1 2024-03-01", "I G1 2 2 2024-04-01",
                       "I G1 5 2 2024-12-31", "I G2 1 1 2025-01-01"}
        << 4;
}

void TestDocStatistics::gridCellsTakeOneAllocation()
{
    QFETCH(QStringList, moves);
    QFETCH(int, rows);
    FreshAccountSet set;
    PostMoves(set.app(), moves);
    const StatFilter f = filterOf(StatMember::Lst, DocKind::Inbound);
    const StatGrid grid = ListStatGrid(set.db(), f, StatView());
    QCOMPARE(grid.rows, rows);
    // The extra row is the totals row. In the second case, only the four moves dated inside the
    // year count.
    QCOMPARE(grid.cells.size(), size_t(rows + 1) * size_t(StatColumnCount(f.member)));
    // Capacity equal to size shows the cells were reserved once for exactly the period's rows plus
    // the totals, and never regrown.
    QCOMPARE(grid.cells.capacity(), grid.cells.size());
}

VX_REGISTER_TEST(TestDocStatistics)
#include "tst_docstatistics.moc"
