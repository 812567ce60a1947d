/*
 * Prints each shipped report template from a staged PlistPrint job and checks the text pdftotext
 * reads back from the PDF. Cases() rebuilds the same ordered list of Case records on every call.
 * Each record carries a Stage closure that fills a job with named values and rows, and the data
 * functions pass only an index into that list. printsWhatItStages and namesPrintWhole each copy
 * the case's template into a fresh program folder, run its stage, point the job's RptFile at the
 * copy and call PrintToPdf. namesPrintWhole first swaps longer names in through Restaged.
 * everyShippedTemplateHasACase ties the case list to the templates in the build folder.
 */
#include "core/App.h"
#include "support/TestPaths.h"
#include "core/SqlText.h"
#include "documents/common/StockDocPrint.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/OutboundPolicies.h"
#include "platform/Database.h"
#include "print/PlistPrint.h"
#include "print/PrintEngine.h"
#include "reports/DocStatistics.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Every template the program ships, printed to PDF with what its print
// stages and read back with pdftotext: each named value the print hands over,
// each record column the template places and each column heading is on the
// page, and a column the template leaves out is one the case names. The
// documents are staged by the document print itself, the statistics by their
// print service; the other prints are staged here as their windows stage them.
// The test runs under the C locale (ctest sets LANG and LC_ALL), where the
// system would pick a Japanese face for the Chinese text.
class TestShippedPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failed QVERIFY2 here ends the whole class before any test runs, and a QSKIP skips every
    // test, so no case is judged without pdftotext.
    void initTestCase();
    // Fails both when a shipped template has no case and when a case names a file that is not
    // shipped.
    void everyShippedTemplateHasACase();
    void printsWhatItStages_data();
    // Rows come from printsWhatItStages_data as indexes into Cases(), so the two must see the same
    // order.
    void printsWhatItStages();
    void namesPrintWhole_data();
    void namesPrintWhole();
    // Stages a receipt of 25 lines through the first receipt plan and reads the printed pages one
    // by one.
    void longDocumentIsPagedWithHeadingsAndTotals();
};

namespace {

using Stage = std::function<void(FreshAccountSet&, PlistPrint&)>;

struct Case {
    // Row name in the data tables, shown with the file as "name (file)".
    QString name;
    // Template file name; it is both the file copied into the program folder and the key
    // everyShippedTemplateHasACase compares.
    QString file;
    // Run after the template is installed. It may fail through QCOMPARE, which only returns from
    // the closure, so callers check currentTestFailed() afterwards.
    Stage stage;
    // Texts that must each be found on the page; blank entries are skipped by the check.
    QStringList headings;
    QList<int> unprinted;  // record columns the template leaves out on purpose
    QStringList nameColumns;  // Plist columns that hold names of units, goods or categories
    QStringList nameValues;   // named values that hold such names
    QStringList unplaced;     // named values the template leaves off the page on purpose
};

// ---- documents

const QDate DocDate(2024, 5, 13);

// Every document stage starts here: it logs in as 001, names the company and adds one supplier,
// one customer and two goods.
void DocumentBooks(FreshAccountSet& set)
{
    set.loginAs(QStringLiteral("001"));
    App& app = set.app();
    app.CompanyName = QStringLiteral("维罗仓储有限公司");
    app.HpsxName = QStringLiteral("批号");
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("S001"), QStringLiteral("华东五金供应站"), UnitKind::Supplier});
    AddUnit(db, {QStringLiteral("K001"), QStringLiteral("宏达贸易公司"), UnitKind::Customer});
    // The UPDATE has no WHERE, so both units just added get the same address, phones, contact and
    // mobile.
    db.execute(QStringLiteral("UPDATE TA1 SET F3 = '长江路88号', F4 = '021-5550101', F5 = '021-5550102', "
                              "F6 = '李四', MT = '13800138000'"));
    GoodsSpec screws{QStringLiteral("A1"), QStringLiteral("不锈钢螺丝")};
    screws.unit = QStringLiteral("盒");
    AddGoods(db, screws);
    GoodsSpec washers{QStringLiteral("B2"), QStringLiteral("铜垫片")};
    washers.unit = QStringLiteral("包");
    AddGoods(db, washers);
    db.execute(QStringLiteral("UPDATE TA4 SET F5 = 'M6x30' WHERE F1 = 'A1'"));
    db.execute(QStringLiteral("UPDATE TA4 SET F5 = 'D12' WHERE F1 = 'B2'"));
    // Each ID is deleted before the insert, so rerunning the books on one database never leaves
    // two rows with the same ID. The stored text is the caption under which the extra header item
    // is handed over, which ExtraItemUnplaced and CountUnit expect to stay off the page.
    for (int id : {181, 187}) {
        db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {id});
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, '订单号码')"), {id});
    }
}

// The price is derived from the original price and the discount, and the amount from the price.
// For the first line of Document, 12 × 0.875 = 10.5 and 12.5 × 10.5 = 131.25.
StockDocLine DocLine(const QString& goods, double qty, const QString& unit, double original, double discount,
                     const QString& attr, const QString& remark)
{
    StockDocLine l;
    l.goods = goods;
    l.qty = qty;
    l.unit = unit;
    l.originalPrice = original;
    l.discount = discount;
    l.price = original * discount;
    l.amount = l.qty * l.price;
    l.attr = attr;
    l.remark = remark;
    return l;
}

// The first line is always A1; each further line is B2 with quantity 40 + i at 2.5 × 0.9 = 2.25.
// With lines = 25 that gives 24 B2 lines, quantities 41 to 64, and with lines of 1 or less only
// the A1 line.
StockDoc Document(const QString& number, const QString& unitCode, const QString& unitName, int lines = 2)
{
    StockDoc doc;
    doc.head.number = number;
    doc.head.date = DocDate;
    doc.head.unitCode = unitCode;
    doc.head.unitName = unitName;
    doc.head.enteredBy = QStringLiteral("王会计");
    doc.head.auditor = QStringLiteral("张主管");
    doc.head.note = QStringLiteral("五月份补货");
    doc.head.extra = QStringLiteral("PO-7788");
    doc.lines << DocLine(QStringLiteral("A1"), 12.5, QStringLiteral("盒"), 12, 0.875, QStringLiteral("L2405A"),
                         QStringLiteral("加急"));
    for (int i = 1; i < lines; ++i)
        doc.lines << DocLine(QStringLiteral("B2"), 40 + i, QStringLiteral("包"), 2.5, 0.9, QStringLiteral("L2405B"),
                             QStringLiteral("样品%1").arg(i));
    return doc;
}

// plan is passed through to StageStockDocPrint; the cases use 0 for pdan1.vxp and 1 for pdan2.vxp.
// An empty return string means the print was staged; any other text fails the QCOMPARE with that
// text shown.
Stage Receipt(int plan, int lines = 2)
{
    return [plan, lines](FreshAccountSet& set, PlistPrint& job) {
        DocumentBooks(set);
        const StockDoc doc = Document(QStringLiteral("RK2405130007"), QStringLiteral("S001"),
                                      QStringLiteral("华东五金供应站"), lines);
        QCOMPARE(StageStockDocPrint(set.app(), PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), doc, plan, true, job),
                 QString());
    };
}

// The cases use plan 0, 1 and 2 for pckd1.vxp, pckd2.vxp and psh.vxp.
Stage Delivery(int plan)
{
    return [plan](FreshAccountSet& set, PlistPrint& job) {
        DocumentBooks(set);
        const StockDoc doc = Document(QStringLiteral("XS2405130003"), QStringLiteral("K001"), QStringLiteral("宏达贸易公司"));
        QCOMPARE(StageStockDocPrint(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售出库单"), doc, plan, true, job),
                 QString());
    };
}

// A stocktaking as its window stages it: book, counted and difference
// quantities and the unit price; the totals are the book quantity and the
// difference amount; the counter-party is the reserved unit "0000".
Stage Stocktaking(int plan)
{
    return [plan](FreshAccountSet& set, PlistPrint& job) {
        DocumentBooks(set);
        // Any plan other than 0 takes the second name and template.
        job.Pid = plan == 0 ? QStringLiteral("采购盘点一") : QStringLiteral("采购盘点二");
        // printsWhatItStages and namesPrintWhole later point RptFile at their installed copy, so
        // this path matters only when a stage runs on its own.
        job.RptFile = set.app().AppFolder + (plan == 0 ? QStringLiteral("ppd1.vxp") : QStringLiteral("ppd2.vxp"));
        // The query skips F5, left blank in the rows below, and selects F11 before F10. The cases'
        // unprinted indexes count record columns from 0 in this select order, so index 3 is F4.
        job.PrnSQL = QStringLiteral("select F1,F2,F3,F4,F6,F7,F8,F9,F11,F10 from plist order by F0");
        job.addRow({"A1", "不锈钢螺丝", "M6x30", "盒", "", "20 盒", "18.5 盒", "-1.5 盒", "10.50", "L2405A", "1"});
        job.addRow({"B2", "铜垫片", "D12", "包", "", "40 包", "41 包", "1 包", "2.25", "L2405B", "2"});
        // The totals follow the rows: SumSl is 20 + 40 = 60 book units. SumJe is -1.5 × 10.50 + 1
        // × 2.25 = -15.75 + 2.25 = -13.50.
        for (const auto& [name, value] : QList<std::pair<QString, QString>>{{"DanNo", "PD2405310001"},
                                                                         {"rq", "2024-5-31"},
                                                                         {"KH", "0000"},
                                                                         {"单位编码", "0000"},
                                                                         {"单位地址", "仓库路1号"},
                                                                         {"联系人", "王库管"},
                                                                         {"Zhidan", "王会计"},
                                                                         {"Shenhe", "张主管"},
                                                                         {"SumJe", "-13.50"},
                                                                         {"SumJeDX", "负壹拾叁元伍角零分"},
                                                                         {"SumSl", "60"},
                                                                         {"FuZhu", "月末盘点"},
                                                                         {"Caption", "库存盘点单"},
                                                                         {"订单号码", "订单号码：PD-31"}})
            job.setValue(name, value);
    };
}

// The reserved unit a count is kept against is no party to it: its code and
// record stay off the count's paper.
const QStringList CountUnit{"KH", "单位编码", "单位地址", "联系人", "订单号码"};

// The extra header item is handed over under its caption, which the shipped templates
// cannot know: they leave it off the page.
const QStringList ExtraItemUnplaced{"订单号码"};

// Headings shared by both receipt plans and both delivery plans; the second delivery plan adds two
// more.
const QStringList DocumentHeadings{"序号", "编码", "名称", "规格", "属性", "数量", "单价", "金额", "备注"};

// ---- prints staged as their windows stage them

struct Row {
    // Text cells of one row, passed to addRow first.
    QStringList texts;
    // Each case gives as many numbers as its query names V columns: one, four and seven in the
    // three in/out/stock cases.
    QList<double> numbers;
    // Used only by the in/out/stock detail case, whose query selects M1 and M2.
    QStringList memos;
};

// The closure captures by value, so pid, sql, values and rows stay valid after Cases() returns its
// list.
Stage Staged(const QString& pid, const QString& file, const QString& sql,
             const QList<std::pair<QString, QString>>& values, const QList<Row>& rows)
{
    return [=](FreshAccountSet& set, PlistPrint& job) {
        set.app().CompanyName = QStringLiteral("维罗仓储有限公司");
        job.Pid = pid;
        // Set under AppFolder as a window would set it; the tests replace it with the installed
        // copy before printing.
        job.RptFile = set.app().AppFolder + file;
        job.PrnSQL = sql;
        for (const auto& [name, value] : values)
            job.setValue(name, value);
        for (const Row& r : rows)
            job.addRow(r.texts, r.numbers, r.memos);
    };
}

// Builds F1 … Fn; for n = 10 the default case selects F1 to F10. For n of 0 or less the list is
// empty.
QStringList Fields(int n)
{
    QStringList f;
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("F%1").arg(i);
    return f;
}

// The period that the in/out/stock and ledger cases prepend to their own values.
const QList<std::pair<QString, QString>> Period{{"FromDate", "2024-05-01"}, {"ToDate", "2024-05-31"}};

// ---- document statistics, staged by their print service

// A supplier's name of eight characters, a batch number in the measure
// column (the members without attribute values show the unit of measure
// there).
const std::vector<QStringList> StatRows{
    {"RK2405130007", "2024-05-13", "PO-7788", "南方电子有限公司", "五月份补货", "A1", "不锈钢螺丝", "M6x30", "001",
     "五金", "L2405A", "12.5", "10.50", "131.25", "加急", "3.5", "S001", "250"},
    {"RK2405140002", "2024-05-14", "PO-7790", "南方电子有限公司", "补单", "B2", "铜垫片", "D12", "002", "辅料",
     "L2405B", "40", "2.25", "90.00", "样品", "1", "S001", "120"}};

// Stocktaking lines: number, date, extra item, note, goods, batch, book,
// counted and difference quantities, price, difference amount, remark, key.
const std::vector<QStringList> CountRows{
    {"PD2405310001", "2024-05-31", "PD-31", "月末盘点", "A1", "不锈钢螺丝", "M6x30", "001", "五金", "L2405A",
     "20 盒", "18.5 盒", "-1.5 盒", "10.50", "-15.75", "破损", "S2024053100001"},
    {"PD2405310001", "2024-05-31", "PD-31", "月末盘点", "B2", "铜垫片", "D12", "002", "辅料", "L2405B", "40 包",
     "41 包", "1 包", "2.25", "2.25", "", "S2024053100002"}};

// The window's context: its caption, unit, period; the rows hold an extra
// item and, where the member lists attribute values, batch numbers.
Stage Statistics(StatMember member, StatPrintKind kind)
{
    // Captures member and kind by value, so each case keeps its own pair.
    return [=](FreshAccountSet& set, PlistPrint& job) {
        set.app().CompanyName = QStringLiteral("维罗仓储有限公司");
        StatPrintContext c;
        c.caption = QStringLiteral("单据统计报表");
        c.unitHeader = QStringLiteral("供应商");
        c.unitName = QStringLiteral("南方电子有限公司");
        c.fromDate = QStringLiteral("2024-05-01");
        c.toDate = QStringLiteral("2024-05-31");
        // A copy, so the in-place edit below never changes StatRows for the next case.
        std::vector<QStringList> rows = member == StatMember::C3 ? CountRows : StatRows;
        // Members other than Lst and C3 get column 10 replaced by the unit of measure of the row's
        // goods. The first StatRows row has A1 in column 5, so its L2405A becomes 盒. C3 rows are
        // skipped, and their column 5 holds no goods code anyway.
        if (member != StatMember::Lst && member != StatMember::C3)
            for (QStringList& r : rows)
                r[10] = r[5] == QLatin1String("A1") ? QStringLiteral("盒") : QStringLiteral("包");
        // The totals row under these rows, as the gross profit's prints hand it over.
        QStringList totals(18);
        totals[6] = QStringLiteral("合计：");
        // Sum of column 11 of StatRows: 12.5 + 40 = 52.5.
        totals[11] = QStringLiteral("52.5");
        // Sum of column 13: 131.25 + 90.00 = 221.25.
        totals[13] = QStringLiteral("221.25");
        // Sum of column 15: 3.5 + 1 = 4.5.
        totals[15] = QStringLiteral("4.5");
        // Equals column 15's total less column 13's: 4.5 − 221.25 = −216.75.
        totals[16] = QStringLiteral("-216.75");
        job.take(StatPrint(member, kind, rows, totals, c));
    };
}

// The detail headings every detail statistics case shares; each case adds its own, and the gross
// profit detail keeps only the first ten.
const QStringList StatDetailHeadings{"单据号码", "单据日期", "附加项目", "单据附注", "编码", "名称", "规格",
                                     "类别编码", "所属类别", "数量", "金额", "备注"};
const QStringList StatSummaryHeadings{"编码", "名称", "规格", "类别编码", "所属类别", "金额"};
// Where the statistics stage the unit's, the goods' and the category's names.
const QStringList DetailNames{"F4", "F7", "F10"};
// A summary staged from these rows has fewer columns than a detail, so the names sit at other
// fields.
const QStringList SummaryNames{"F6", "F9"};

// Tests fetch cases by position, so this function must build the same list in the same order on
// every call. Fields left out of a Case initializer stay empty lists.
QList<Case> Cases()
{
    QList<Case> c;
    // For the documents, record column 3 is left out, the goods name in F2 and the unit name in KH
    // are the ones restaged, and the extra item's caption must not print.
    c << Case{"receipt, plan 1", "pdan1.vxp", Receipt(0), DocumentHeadings, {3}, {"F2"}, {"KH"}, ExtraItemUnplaced}
      << Case{"receipt, plan 2", "pdan2.vxp", Receipt(1), DocumentHeadings, {3}, {"F2"}, {"KH"}, ExtraItemUnplaced}
      // Plan 1 is the delivery print while prices are hidden: no price before discount there.
      << Case{"delivery, plan 1", "pckd1.vxp", Delivery(0), DocumentHeadings, {3, 9, 10}, {"F2"}, {"KH"},
              ExtraItemUnplaced}
      << Case{"delivery, plan 2", "pckd2.vxp", Delivery(1), DocumentHeadings + QStringList{"原价", "折扣"}, {3}, {"F2"},
              {"KH"}, ExtraItemUnplaced}
      << Case{"stocktaking, plan 1", "ppd1.vxp", Stocktaking(0),
              {"序号", "编码", "名称", "规格", "属性", "账面数", "盘点数", "差异数", "单价"}, {3}, {"F2"}, {},
              CountUnit}
      << Case{"stocktaking, plan 2", "ppd2.vxp", Stocktaking(1),
              {"序号", "编码", "名称", "规格", "属性", "账面数", "盘点数", "差异数", "单价"}, {3}, {"F2"}, {},
              CountUnit}
      << Case{"delivery note", "psh.vxp", Delivery(2),
              {"序号", "编码", "名称", "规格", "单位", "数量", "原价", "折扣", "单价", "金额"}, {7}, {"F2"}, {"KH"},
              ExtraItemUnplaced};

    // No named value holds a name here, so namesPrintWhole restages only F2.
    c << Case{"suppliers", "pkh.vxp",
              Staged("客户档案", "pkh.vxp", "select F1,F2,F3,F4,F5,F6,F7 from plist order by F0",
                     {{"Caption", "供应商资料"}},
                     {{{"S001", "华东五金供应站", "长江路88号", "021-5550101", "021-5550102", "李四", "月结"}},
                      {{"S002", "北方钢材厂", "工业大道9号", "010-6660202", "", "赵六", ""}}}),
              {"编码", "名称", "地址", "电话", "传真", "联系人", "备注"}, {}, {"F2"}};
    // The query selects F3 after F5, so the record's column order differs from the field order the
    // row was given in.
    c << Case{"goods", "php.vxp",
              Staged("货品档案", "php.vxp", "select F1,F2,F4,F5,F3,F6,F7,F8,F9 from plist order by F0",
                     {{"Caption", "货品资料"}},
                     {{{"A1", "不锈钢螺丝", "M6x30", "五金", "盒", "10.50", "常用件", "001", "125"}}}),
              {"编码", "品名", "规格型号", "所属类别", "类别编码", "单位", "单价", "当前存量", "备注"}, {}, {"F2", "F4"}};
    // The amount total is the quantity total times the price: 137.5 × 10.50 = 1443.75.
    c << Case{"stock statistics", "Pkclst.vxp",
              Staged("存货统计", "Pkclst.vxp", "select F1,F2,F4,F5,F3,F6,F7,F8,F9,F10,F11 from plist order by F0",
                     {{"Caption", "仓库存货统计"}, {"SumSL", "137.5"}, {"SumJE", "1443.75"}},
                     {{{"A1", "不锈钢螺丝", "M6x30", "五金", "盒", "20", "500", "137.5", "10.50", "1443.75", "常用件"}}}),
              {"编码", "名称", "规格", "所属类别", "单位", "库存底限", "库存上限", "当前存量", "单价", "库存金额", "备注"},
              {}, {"F2", "F4"}};
    // 12.5 × 10.50 = 131.25 for both the row and SumJE. Column 10, the last the query selects, is
    // the one the template leaves out.
    c << Case{"stock per attribute", "Pkcmx.vxp",
              Staged("存货明细表", "Pkcmx.vxp", "select F1,F2,F4,F5,F3,F6,F7,F8,F9,F10,F11 from plist order by F0",
                     {{"Caption", "批号存货明细"}, {"SumSL", "12.5"}, {"SumJE", "131.25"}},
                     {{{"A1", "不锈钢螺丝", "M6x30", "五金", "L2405A", "12.5 盒", "10.50", "131.25", "加急", "1"}}}),
              {"序号", "编码", "名称", "规格", "所属类别", "属性", "当前存量", "成本单价", "成本金额", "备注"}, {10},
              {"F2", "F4"}};
    // The balances hold: 7 + 12.5 − 4 = 15.5 in quantity and 73.5 + 131.25 − 42 = 162.75 in
    // amount. Index 14 is F15, the blank last text, and stays off the page.
    c << Case{"in/out/stock summary", "Pjcchz.vxp",
              Staged("进出存汇总表一", "Pjcchz.vxp",
                     "select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15,V1 from plist order by F0",
                     Period + QList<std::pair<QString, QString>>{
                                  {"Caption", "货品进出存汇总表"}, {"HPLB", "货品类别:五金"}, {"HP", "货品：(A1)不锈钢螺丝"}},
                     {{{"A1", "不锈钢螺丝", "M6x30", "盒", "001", "五金", "7", "73.5", "12.5", "131.25", "4", "42",
                        "15.5", "162.75", ""},
                       {1}}}),
              {"序号", "编码", "名称", "规格", "单位", "类别编码", "类别名称", "上期结存", "本期入库", "本期出库",
               "期末结存", "数量", "金额"},
              {14}, {"F2", "F6"}, {"HPLB", "HP"}};
    // The query groups by F1 and F2 and sums V1 to V4. The one row's four numbers are the same
    // amounts the SumJE6, SumJE9, SumJE12 and SumJE15 values hand over.
    c << Case{"in/out/stock by category", "Pjcclbhz.vxp",
              Staged("进出存汇总表二", "Pjcclbhz.vxp",
                     "select F1,F2,sum(V1) as JineFmt1,sum(V2) as JineFmt2,sum(V3) as JineFmt3,sum(V4) as JineFmt4 "
                     "from plist group by F1,F2 order by F1",
                     Period + QList<std::pair<QString, QString>>{{"Caption", "货品进出存汇总表"},
                                                                 {"HPLB", "货品类别：五金"},
                                                                 {"HP", "货品：(A1)不锈钢螺丝"},
                                                                 {"SumSL6", "7"},
                                                                 {"SumJE6", "73.50"},
                                                                 {"SumSL9", "12.5"},
                                                                 {"SumJE9", "131.25"},
                                                                 {"SumSL12", "4"},
                                                                 {"SumJE12", "42.00"},
                                                                 {"SumSL15", "15.5"},
                                                                 {"SumJE15", "162.75"}},
                     {{{"001", "五金", "1"}, {73.5, 131.25, 42, 162.75}}}),
              {"类别编码", "类别名称", "上期结存金额", "本期入库金额", "本期出库金额", "期末结存金额"}, {}, {"F2"},
              {"HPLB", "HP"}};
    // The record has F1 to F15 at 0 to 14, then M1, M2 and V1 to V7 at 15 to 23. Everything from
    // M2 on is left out, together with F4 at 3, so of the memos only M1's text is placed. The
    // balance 7 + 12.5 = 19.5 and 73.5 + 131.25 = 204.75 continues the summary case's opening
    // stock.
    c << Case{"in/out/stock detail", "Pjccmx.vxp",
              Staged("进出存明细表二", "Pjccmx.vxp",
                     "select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15,M1,M2,V1,V2,V3,V4,V5,V6,V7 "
                     "from plist order by F0",
                     Period + QList<std::pair<QString, QString>>{{"Caption", "货品进出存明细表"},
                                                                 {"SumSL1", "12.5"},
                                                                 {"SumJE1", "131.25"},
                                                                 {"SumSL2", "4"},
                                                                 {"SumJE2", "42.00"},
                                                                 {"HPLB", "货品类别：五金"},
                                                                 {"HP", "货品：(A1)不锈钢螺丝"}},
                     {{{"RK2405130007", "2024-05-13", "华东五金供应站", "PO-7788", "五金", "A1", "不锈钢螺丝", "M6x30",
                        "盒", "12.5", "131.25", "", "", "19.5", "204.75"},
                       {2, 12.5, 131.25, 0, 0, 19.5, 204.75},
                       {"加急"}}}),
              {"单据号码", "发生日期", "相关部门", "类别", "编码", "名称", "规格", "单位", "入库", "出库", "结存", "数量",
               "金额", "备注"},
              {3, 16, 17, 18, 19, 20, 21, 22, 23}, {"F3", "F7"}, {"HPLB", "HP"}};

    // One pass per side, payable then receivable. The headings are built from the side's unit and
    // money words, so both templates are checked with their own captions. The row balances as
    // 100.00 + 131.25 − 50.00 = 181.25.
    for (const auto& [file, pid, unit, money] :
         {std::tuple{"pkhzF.vxp", "应付总账", "供应商", "付"}, std::tuple{"pkhzS.vxp", "应收总账", "客户", "收"}})
        c << Case{QStringLiteral("general ledger ") + money, file,
                  Staged(pid, file, "select F1,F2,F3,F4,F5,F6,F7 from plist order by F0",
                         Period + QList<std::pair<QString, QString>>{
                                      {"Caption", "货款总账"}, {"DanWeiLeiXing", unit}, {"DanWeiName", "所有单位"}},
                         {{{"S001", "华东五金供应站", "100.00", "131.25", "50.00", "181.25", "1"}}}),
                  {QString(unit) + "编码", QString(unit) + "名称", QStringLiteral("期初应") + money,
                   QStringLiteral("增加应") + money, QStringLiteral("本期已") + money, QStringLiteral("期末应") + money,
                   "序号"},
                  {}, {"F2"}, {"DanWeiName"}};
    // The row balances as 100.00 + 131.25 = 231.25 with nothing settled. Record columns 4 and 5
    // are F5 and F6, blank in the row, and are the ones the templates leave out.
    for (const auto& [file, pid, unit, money] :
         {std::tuple{"pkmxF.vxp", "应付明细账", "供应商", "付"}, std::tuple{"pkmxS.vxp", "应收明细账", "客户", "收"}})
        c << Case{QStringLiteral("detail ledger ") + money, file,
                  Staged(pid, file, "select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,V1 from plist order by F0",
                         Period + QList<std::pair<QString, QString>>{
                                      {"Caption", "货款明细账"}, {"DanWeiLeiXing", unit}, {"DanWeiName", "S001.华东五金供应站"}},
                         {{{"S001", "华东五金供应站", "RK2405130007", "采购入库", "", "", "100.00", "131.25", "",
                            "231.25"},
                           {1}}}),
                  {QString(unit) + "编码", QString(unit) + "名称", "单据号", "业务类型", QStringLiteral("期初应") + money,
                   QStringLiteral("本期增加应") + money, QStringLiteral("本期已") + money,
                   QStringLiteral("期末应") + money, "序号"},
                  {4, 5}, {"F2"}, {"DanWeiName"}};

    // The amounts summary and both stocktaking statistics cases list no named value, so
    // namesPrintWhole restages only their columns.
    c << Case{"document statistics, detail", "plst.vxp", Statistics(StatMember::Lst, StatPrintKind::Detail),
              StatDetailHeadings + QStringList{"相关单位", "单价", "单位/属性"}, {}, DetailNames, {"DanWeiName"}}
      << Case{"document statistics, summary", "psum.vxp", Statistics(StatMember::Lst, StatPrintKind::Summary),
              StatSummaryHeadings + QStringList{"数量", "单价", "单位/属性"}, {}, SummaryNames, {"DanWeiName"}}
      << Case{"outbound cost, detail", "Plstcb.vxp", Statistics(StatMember::CBLst, StatPrintKind::Detail),
              StatDetailHeadings + QStringList{"出库单位", "成本单价", "单位"}, {}, DetailNames, {"DanWeiName"}}
      << Case{"outbound cost, summary", "Psumcb.vxp", Statistics(StatMember::CBLst, StatPrintKind::Summary),
              StatSummaryHeadings + QStringList{"数量", "成本单价", "单位"}, {}, SummaryNames, {"DanWeiName"}}
      << Case{"reconciliation, detail", "pdzmx.vxp", Statistics(StatMember::DZLst, StatPrintKind::Detail),
              StatDetailHeadings + QStringList{"相关单位", "单价", "单位", "交货数："}, {}, DetailNames, {"DanWeiName"}}
      << Case{"reconciliation, summary", "pdzhz.vxp", Statistics(StatMember::DZLst, StatPrintKind::Summary),
              StatSummaryHeadings + QStringList{"净数量", "退货数", "单位", "交货数："}, {}, SummaryNames,
              {"DanWeiName"}}
      << Case{"reconciliation, amounts", "pdzjehz.vxp", Statistics(StatMember::DZLst, StatPrintKind::AmountSummary),
              {"单位名称", "金额"}, {}, {"F1"}}
      << Case{"gross profit, detail", "plstml.vxp", Statistics(StatMember::MLLst, StatPrintKind::Detail),
              StatDetailHeadings.mid(0, 10) + QStringList{"客户名称", "单位", "成本价", "成本额", "销售价", "销售额", "毛利"},
              {}, DetailNames, {"DanWeiName"}}
      << Case{"stocktaking statistics, detail", "plstpd.vxp", Statistics(StatMember::C3, StatPrintKind::Detail),
              {"单据号码", "单据日期", "附加项目", "单据附注", "编码", "名称", "规格", "类别编码", "所属类别", "单位/属性",
               "帐面数", "盘点数", "差异数", "单价", "差异金额"},
              {}, {"F6", "F9"}}
      << Case{"stocktaking statistics, summary", "psumpd.vxp", Statistics(StatMember::C3, StatPrintKind::Summary),
              StatSummaryHeadings + QStringList{"数量", "单价", "单位/属性"}, {}, {"F1", "F8"}}
      // The summary's column 11 repeats the cost amount of column 8.
      << Case{"gross profit, summary", "psumml.vxp", Statistics(StatMember::MLLst, StatPrintKind::Summary),
              StatSummaryHeadings.mid(0, 5) + QStringList{"单位", "数量", "成本价", "成本额", "销售价", "销售额", "毛利"},
              {11}, SummaryNames, {"DanWeiName"}};

    // "vxp.dat" stands in for a missing template: the first ten columns, no headings.
    c << Case{"default template", "vxp.dat",
              Staged("无模板报表", "vxp.dat", "select " + Fields(10).join(',') + " from plist order by F0",
                     {{"Caption", "临时报表"}},
                     {{{"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "K10"}}}),
              {}, {}};
    // The default template case ends the list with no headings and no name columns, which is why
    // namesPrintWhole_data leaves it out.
    return c;
}

}  // namespace

void TestShippedPrints::initTestCase()
{
    // Both conditions are checked before any case, so the whole class either runs under the C
    // locale with pdftotext or not at all.
    QVERIFY2(qgetenv("LC_ALL") == "C",
             "run under LANG=C and LC_ALL=C, as ctest runs it: the Chinese face must be chosen whatever the locale");
    if (RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void TestShippedPrints::everyShippedTemplateHasACase()
{
    // VX_BIN_DIR is the folder the templates are copied from in the other tests; vxp.dat is added
    // by hand since the filter only matches *.vxp.
    QStringList shipped = QDir(QStringLiteral(VX_BIN_DIR)).entryList({QStringLiteral("*.vxp")}, QDir::Files);
    shipped << QStringLiteral("vxp.dat");
    QStringList covered;
    for (const Case& c : Cases())
        covered << c.file;
    // Both lists are sorted so that only their contents are compared, not the order the cases are
    // built in; a file covered twice still makes the lists differ.
    shipped.sort();
    covered.sort();
    QCOMPARE(covered, shipped);
}

void TestShippedPrints::printsWhatItStages_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> cases = Cases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].name + QStringLiteral(" (") + cases[i].file + QLatin1Char(')'))) << i;
}

void TestShippedPrints::printsWhatItStages()
{
    QFETCH(int, index);
    const Case c = Cases()[index];
    FreshAccountSet set;
    QTemporaryDir dir;
    // vxp.dat is installed under a .vxp name, so the default case prints through the same path as
    // every shipped template.
    const QString installed = c.file.endsWith(QLatin1String(".vxp")) ? c.file : QStringLiteral("fallback.vxp");
    // QFile::copy does not overwrite, so this relies on the fresh account set's empty program
    // folder.
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/") + c.file, set.programFolder() + installed));
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat")}));
    PlistPrint job(set.app());
    c.stage(set, job);
    // A QCOMPARE that failed inside the stage only left the closure, so the test must stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    // Replaces whatever path the stage set with the copy installed above.
    job.RptFile = set.programFolder() + installed;
    const PrintedPdf printed = PrintToPdf(set.app(), job, dir.path());
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY(!printed.text.isNull());
    const QString text = PrintedText(printed.text);

    QStringList missing;
    // Blank values are not looked for, and both the page text and the value go through PrintedText
    // before the search.
    const auto expect = [&](const QString& what, const QString& value) {
        if (!value.trimmed().isEmpty() && !text.contains(PrintedText(value)))
            missing << what + QStringLiteral(" \"") + value + QLatin1Char('"');
    };
    // The company name is expected under RegName even though the job's values are not asked for
    // it.
    expect(QStringLiteral("RegName"), set.app().CompanyName);
    // A named value listed as unplaced must be absent: finding it is reported just as a missing
    // one is.
    for (const auto& [name, value] : job.values()) {
        if (!c.unplaced.contains(name))
            expect(name, value);
        else if (text.contains(PrintedText(value)))
            missing << name + QStringLiteral(" \"") + value + QStringLiteral("\" printed, though left off the page");
    }
    for (const QString& h : c.headings)
        expect(QStringLiteral("heading"), h);

    // Each record column is placed, or named as left out; each placed one prints its cells as the engine shows them.
    PrintEngine& e = *printed.engine;
    const int columns = e.myrs.columnCount();
    QVERIFY(columns > 0);
    for (int col = 0; col < columns; ++col) {
        const auto& p = e.fieldProps()[size_t(col)];
        // A column counts as placed only when it has a left position and is not marked hidden with
        // "1".
        const bool placed = !p[PrintLayout::SLeft].isEmpty() && p[PrintLayout::SHide] != QLatin1String("1");
        // placed and membership in unprinted must always differ, so a placed column named as left
        // out fails just like an unplaced column that is not named.
        QVERIFY2(placed != c.unprinted.contains(col), qPrintable(QStringLiteral("column %1 (%2) placed: %3")
                                                                     .arg(col)
                                                                     .arg(e.myrs.columnNames().value(col))
                                                                     .arg(placed)));
        // Unplaced columns have no cells to find, and a column whose name contains 序号 is not
        // checked cell by cell.
        if (!placed || e.myrs.columnNames().value(col).contains(QStringLiteral("序号")))
            continue;
        // Walks every record and formats each cell with the column's decimal setting, so the text
        // searched for matches what the engine shows.
        for (e.myrs.moveFirst(); !e.myrs.eof(); e.myrs.moveNext())
            expect(QStringLiteral("column %1").arg(col),
                   PrintEngine::FieldDecFormat(e.ColumnText(col), p[PrintLayout::SDec]));
    }
    // When VX_KEEP_PRINTS names a folder, the PDF is copied there under the template's name for a
    // look by eye.
    if (!qEnvironmentVariableIsEmpty("VX_KEEP_PRINTS"))
        QFile::copy(printed.pdf, qEnvironmentVariable("VX_KEEP_PRINTS") + QLatin1Char('/') + c.file + QStringLiteral(".pdf"));
    // The full pdftotext output is logged only on failure, next to the list of what was missing.
    if (!missing.isEmpty())
        qWarning().noquote() << "pdftotext read:\n" << printed.text;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestShippedPrints::namesPrintWhole_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> cases = Cases();
    // The default template has no name columns, and namesPrintWhole requires at least one.
    for (int i = 0; i < cases.size(); ++i)
        if (cases[i].file != QLatin1String("vxp.dat"))
            QTest::newRow(qPrintable(cases[i].name + QStringLiteral(" (") + cases[i].file + QLatin1Char(')'))) << i;
}

// Names of fourteen characters, as the windows show them whole, print whole
// in every shipped layout: each column and named value that holds a unit's,
// a goods' or a category's name gets one of its own, and pdftotext reads
// each one back uncut.
void TestShippedPrints::namesPrintWhole()
{
    QFETCH(int, index);
    const Case c = Cases()[index];
    // A case without name columns would print nothing to check.
    QVERIFY(!c.nameColumns.isEmpty());
    const QStringList names{QStringLiteral("华东五金有限责任公司第一分部"), QStringLiteral("不锈钢六角螺栓平垫弹垫组合件"),
                            QStringLiteral("电子元器件及配套五金工具耗材"), QStringLiteral("南方电子元器件有限公司总仓库"),
                            QStringLiteral("精密机械加工配件及紧固件大类")};
    FreshAccountSet set;
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/") + c.file, set.programFolder() + c.file));
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat")}));
    PlistPrint job(set.app());
    c.stage(set, job);
    if (QTest::currentTestFailed())
        return;
    job.RptFile = set.programFolder() + c.file;

    Restaged restaged;
    QStringList given;
    // Names are handed out in order, columns first, then values. The in/out/stock summary, with
    // two columns and two values, takes the first four of the five.
    for (const QString& column : c.nameColumns) {
        // names.value returns an empty string past the end of the list, so an overflow reaches the
        // size check below instead of crashing.
        given << names.value(int(given.size()));
        restaged.columns.insert(column, given.last());
    }
    for (const QString& value : c.nameValues) {
        // A name value is only restaged if the stage already handed it over, so a misspelt entry
        // fails here rather than printing nothing.
        QVERIFY2(std::any_of(job.values().begin(), job.values().end(), [&](const auto& v) { return v.first == value; }),
                 qPrintable(value + QStringLiteral(" is not staged")));
        given << names.value(int(given.size()));
        restaged.values.insert(value, given.last());
    }
    QVERIFY(given.size() <= names.size());
    // The job keeps the stage's values; Restaged carries the long names that replace the staged
    // ones for this print.
    const PrintedPdf printed = PrintToPdf(set.app(), job, dir.path(), restaged);
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    QVERIFY(!printed.text.isNull());
    const QString text = PrintedText(printed.text);
    QStringList cut;
    // Each long name must be found whole; a part of it does not count.
    for (const QString& name : given)
        if (!text.contains(name))
            cut << name;
    if (!cut.isEmpty())
        qWarning().noquote() << "pdftotext read:\n" << printed.text;
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("not whole: ") + cut.join(QStringLiteral(", "))));
}

// A document longer than a page: every page repeats the headings and carries
// its number, and the totals stand on the last page.
void TestShippedPrints::longDocumentIsPagedWithHeadingsAndTotals()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    // Unlike the other tests, the template is installed by InstallPrintFiles, and RptFile is left
    // as the stage sets it.
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("pdan1.vxp")}));
    PlistPrint job(set.app());
    // Twenty-five lines, one A1 and 24 B2, are enough for more than one page.
    Receipt(0, 25)(set, job);
    const PrintedPdf printed = PrintToPdf(set.app(), job, dir.path());
    QVERIFY2(printed.problems.isEmpty(), qPrintable(printed.problems.join(QLatin1Char('\n'))));
    // pdftotext ends every page with a form feed, so the split leaves an empty last piece, which
    // the loop below drops.
    QStringList pages = printed.text.split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY2(pages.size() >= 2, qPrintable(printed.text));
    // The last SumJe handed over is the one looked for on the pages.
    QString total;
    for (const auto& [name, value] : job.values())
        if (name == QLatin1String("SumJe"))
            total = value;
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = PrintedText(pages[p]);
        // Each page must carry its own number and the page count of the whole print.
        QVERIFY2(page.contains(QStringLiteral("第%1页(共%2页)").arg(p + 1).arg(pages.size())), qPrintable(pages[p]));
        QVERIFY2(page.contains(QStringLiteral("编码")) && page.contains(QStringLiteral("单据号码")), qPrintable(pages[p]));
        // The total must be on the last page and on no page before it.
        QCOMPARE(page.contains(PrintedText(total)), p == pages.size() - 1);
    }
}

VX_REGISTER_TEST(TestShippedPrints)
#include "tst_shippedprints.moc"
