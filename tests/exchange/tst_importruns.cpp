/*
 * Exercises the three spreadsheet import runs: goods into TA4, units into TA1, and document lines
 * into a host's grid. Each test opens a FreshAccountSet, fills a GridModel with the file's rows,
 * and maps each import field to one or more column letters through Mapping. It then runs the
 * import and checks the ImportOutcome or LineImportOutcome together with the stored rows. Goods
 * checks read TA4 back through the goods and count helpers. Line-import checks read the host
 * grid's cells instead, since those rows are written there and not to a table.
 */
#include "ExchangeSupport.h"
#include "core/Posting.h"
#include "exchange/ImportRuns.h"
#include "platform/Messages.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

namespace {

// Looks up one column of the TA4 row whose F1 equals the code. The column name is spliced into the
// SQL text, while the code is passed as a bound parameter, so codes holding quotes match as
// written.
QVariant goods(Database& db, const QString& code, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM TA4 WHERE F1 = ?").arg(column), {code});
}

// The table name is concatenated into the SQL, so only fixed table names from the tests are passed
// here.
int count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// Wraps RunGoodsImport with the fixed default category code and name. The default supplier
// callback answers No, so a supplier code missing from the books is never added unless a test
// passes its own callback.
ImportOutcome importGoods(Database& db, const QVector<QStringList>& rows, const QList<QPair<int, QString>>& map,
                          const AskAddSupplier& ask = [](const QString&) { return int(MB::No); }, int goodsClass = 0)
{
    // The grid lives on this stack frame and in.grid points at it, so the run must finish before
    // the function returns.
    GridModel g;
    FillImportGrid(g, rows);
    GoodsImportInput in;
    in.grid = &g;
    // Pairs each field constant with a column letter. The string may name several letters, or a
    // letter plus a length, as categoryRule shows.
    in.mapping = Mapping(GoodsFieldCount, map);
    in.defaultCategoryCode = QStringLiteral("000");
    in.defaultCategoryName = QStringLiteral("无类别");
    // goodsClass is stored per goods. repeatedCodeUpdatesDescriptiveFields passes 1 and reads it
    // back from Fcplj.
    in.goodsClass = goodsClass;
    return RunGoodsImport(db, in, ask);
}

}  // namespace

class TestImportRuns : public QObject {
    Q_OBJECT
private slots:
    void openingBalance_data();
    void openingBalance();
    void otherGoodsKeepTheirOpeningAmount();
    void badRowImportsNothing();
    void quotesImportVerbatim();
    void repeatedCodeUpdatesDescriptiveFields();
    void repeatedCodeInOneFileIsReported_data();
    void repeatedCodeInOneFileIsReported();
    void codeBeyondAsciiFindsItsGoods();
    void rowBeyondTheWindowsLimitsIsRefused_data();
    void rowBeyondTheWindowsLimitsIsRefused();
    void openingFiguresPastWhatIsKeptAreRefused_data();
    void openingFiguresPastWhatIsKeptAreRefused();
    void unitRowBeyondTheWindowsLimitsIsRefused_data();
    void unitRowBeyondTheWindowsLimitsIsRefused();
    void lineImportRefusesFiguresThatAreNoNumbers();
    void emptyNameGivesTheCode_data();
    void emptyNameGivesTheCode();
    void categoryRule();
    void supplierRule();
    void unitImport();
    void unitImportCancelWritesNothing();
    void unitOpeningBalanceRepostsChain();
    void lineImport();
    void lineImportRefusedRowWritesNothing();
    void lineImportStocktakingWithAttribute();
};

void TestImportRuns::openingBalance_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("amount");  // "-" = amount column not mapped
    QTest::addColumn<double>("f8");
    QTest::addColumn<double>("f7");
    QTest::addColumn<double>("v5");
    QTest::addColumn<double>("fje");
    // Worked case: an amount of 250 over a quantity of 10 sets the cost F7 to 25. The amount
    // becomes V5 and Fje.
    QTest::newRow("amount gives the cost") << "10" << "30" << "250" << 10.0 << 25.0 << 250.0 << 250.0;
    // A quantity of 0 cannot divide the amount, so the file's cost of 30 is kept and both amounts
    // are 0.
    QTest::newRow("no quantity keeps the cost") << "0" << "30" << "250" << 0.0 << 30.0 << 0.0 << 0.0;
    // Without an amount column the amount is 10 × 30 = 300.
    QTest::newRow("quantity and cost, no amount") << "10" << "30" << "-" << 10.0 << 30.0 << 300.0 << 300.0;
    // The blank inside "1 200" is dropped, giving 1200 × 3 = 3600.
    QTest::newRow("blanks inside a number") << "1 200" << "3" << "-" << 1200.0 << 3.0 << 3600.0 << 3600.0;
}

void TestImportRuns::openingBalance()
{
    QFETCH(QString, qty);
    QFETCH(QString, cost);
    QFETCH(QString, amount);
    QFETCH(double, f8);
    QFETCH(double, f7);
    QFETCH(double, v5);
    QFETCH(double, fje);
    FreshAccountSet set;
    // Columns A to D are always mapped. Column E is added only when the row carries an amount.
    QList<QPair<int, QString>> map{{GCode, "A"}, {GName, "B"}, {GOpeningQty, "C"}, {GCost, "D"}};
    if (amount != QLatin1String("-"))
        map << qMakePair(int(GAmount), QStringLiteral("E"));
    const ImportOutcome out = importGoods(set.db(), {{"g1", "螺丝", qty, cost, amount}}, map);
    QVERIFY2(out.ok(), qPrintable(out.message));
    // The file's "g1" is stored upper-cased as "G1", and every lookup here uses that form.
    QCOMPARE(goods(set.db(), "G1", "F1").toString(), QStringLiteral("G1"));
    QCOMPARE(goods(set.db(), "G1", "F8").toDouble(), f8);
    QCOMPARE(goods(set.db(), "G1", "F7").toDouble(), f7);
    // V4 is expected to hold the same value as the cost F7 in every data row.
    QCOMPARE(goods(set.db(), "G1", "V4").toDouble(), f7);
    QCOMPARE(goods(set.db(), "G1", "V5").toDouble(), v5);
    QCOMPARE(goods(set.db(), "G1", "Fje").toDouble(), fje);
}

void TestImportRuns::otherGoodsKeepTheirOpeningAmount()
{
    FreshAccountSet set;
    // An opening amount that is not quantity x price (entered by hand) stays as it is.
    AddGoods(set.db(), {.code = "OLD", .name = "旧货品", .openingQty = 3, .openingPrice = 5, .openingAmount = 16});
    const ImportOutcome out = importGoods(set.db(), {{"N1", "新", "2", "4"}},
                                          {{GCode, "A"}, {GName, "B"}, {GOpeningQty, "C"}, {GCost, "D"}});
    QVERIFY(out.ok());
    QCOMPARE(goods(set.db(), "OLD", "V5").toDouble(), 16.0);
    // The new goods gets 2 × 4 = 8 as its opening amount.
    QCOMPARE(goods(set.db(), "N1", "V5").toDouble(), 8.0);
}

void TestImportRuns::badRowImportsNothing()
{
    FreshAccountSet set;
    // The books refuse one code (as a failing disk or a constraint would).
    set.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TA4 WHEN NEW.F1 = 'BAD' "
                                    "BEGIN SELECT RAISE(ABORT, '编码不被接受'); END"));
    // Rows 1 and 2 introduce the category YY. Row 3 fails, so the run must also roll back the rows
    // written before it.
    const ImportOutcome out = importGoods(set.db(), {{"A1", "x", "YY"}, {"A2", "y", "YY"}, {"bad", "z"}, {"A4", "w"}},
                                          {{GCode, "A"}, {GName, "B"}, {GCategoryCode, "C"}});
    QVERIFY(!out.ok());
    // failedRow counts file rows from 1, so the third row reads 3.
    QCOMPARE(out.failedRow, 3);
    QVERIFY2(out.message.startsWith(QStringLiteral("导入数据失败！可能是外部Excel文件格式不正确，或您的设置有误！\r第 3 行：")),
             qPrintable(out.message));
    // The engine's own words go to the error log; the user reads the program's.
    QVERIFY2(!out.message.contains(QStringLiteral("ABORT")), qPrintable(out.message));
    QCOMPARE(count(set.db(), "TA4"), 0);
    // The category the first rows added is gone too.
    QCOMPARE(count(set.db(), "TA3"), 1);
}

void TestImportRuns::quotesImportVerbatim()
{
    FreshAccountSet set;
    // The supplier's code contains a quote, so the goods' Gys link must match it byte for byte.
    AddUnit(set.db(), {.code = "S'1", .name = "供应商", .kind = UnitKind::Supplier});
    // The name mixes a quote, double quotes and wildcard characters, none of which may be escaped
    // or stripped on the way to F2.
    const QString name = QStringLiteral("O'Brien \"大\" 螺丝*?");
    const ImportOutcome out = importGoods(set.db(), {{"Q'1", name, "S'1"}},
                                          {{GCode, "A"}, {GName, "B"}, {GSupplierCode, "C"}});
    QVERIFY2(out.ok(), qPrintable(out.message));
    QCOMPARE(goods(set.db(), "Q'1", "F2").toString(), name);
    QCOMPARE(goods(set.db(), "Q'1", "Gys").toString(), QStringLiteral("S'1"));
}

void TestImportRuns::repeatedCodeUpdatesDescriptiveFields()
{
    FreshAccountSet set;
    // The first import writes the opening quantity 10 and the unit "个", with goods class 1.
    QVERIFY(importGoods(set.db(), {{"ab#1", "甲", "10", "30", "个"}},
                        {{GCode, "A"}, {GName, "B"}, {GOpeningQty, "C"}, {GCost, "D"}, {GUnit, "E"}}, {}, 1)
                .ok());
    // A later file naming a goods of the books changes its descriptive fields only.
    const ImportOutcome out = importGoods(set.db(), {{"AB井1", "乙", "99", "99", "箱"}},
                                          {{GCode, "A"}, {GName, "B"}, {GOpeningQty, "C"}, {GCost, "D"}, {GUnit, "E"}},
                                          {}, 1);
    QVERIFY(out.ok());
    QCOMPARE(count(set.db(), "TA4"), 1);
    QCOMPARE(goods(set.db(), "AB井1", "F1").toString(), QStringLiteral("AB井1"));
    QCOMPARE(goods(set.db(), "AB井1", "F2").toString(), QStringLiteral("乙"));
    QCOMPARE(goods(set.db(), "AB井1", "F4").toString(), QStringLiteral("箱"));
    QCOMPARE(goods(set.db(), "AB井1", "F8").toDouble(), 10.0);  // opening balance only from the first import
    // Fcplj still reads 1 after the second import, which passed the same class.
    QCOMPARE(goods(set.db(), "AB井1", "Fcplj").toInt(), 1);
}

void TestImportRuns::repeatedCodeInOneFileIsReported_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("same code") << "A1" << "A1";
    // Codes collide after upper-casing, so a case difference alone does not make two codes
    // distinct.
    QTest::newRow("other case") << "ab1" << "AB1";
    // "#" is read as "井" before the comparison, so "ab#1" and "AB井1" are the same code.
    QTest::newRow("# read as 井") << "ab#1" << "AB井1";
    QTest::newRow("full-width twice") << "ａ９０１" << "ａ９０１";
    // Full-width letters are upper-cased as well, so "ａ" and "Ａ" collide.
    QTest::newRow("full-width in two cases") << "ａ９０１" << "Ａ９０１";
    QTest::newRow("accented in two cases") << "é901" << "É901";
}

// A code met twice in one file is reported with both rows; nothing is stored
// (the later row does not silently win).
void TestImportRuns::repeatedCodeInOneFileIsReported()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    FreshAccountSet set;
    // The colliding codes sit in rows 1 and 3 with a distinct row between them, so the report must
    // name the first occurrence and not just the row before.
    const ImportOutcome out = importGoods(set.db(), {{first, "甲"}, {"B2", "乙"}, {second, "丙"}}, {{GCode, "A"}, {GName, "B"}});
    QVERIFY(!out.ok());
    // The error is reported at the later row, 3, and the message points back to row 1.
    QCOMPARE(out.failedRow, 3);
    QVERIFY2(out.message.contains(QStringLiteral("第 3 行")) && out.message.contains(QStringLiteral("与第 1 行的编码重复")),
             qPrintable(out.message));
    QCOMPARE(count(set.db(), "TA4"), 0);
}

// A goods of the books is found by its code in any case of its letters,
// full-width and accented ones too: the file changes it, never adds a second.
void TestImportRuns::codeBeyondAsciiFindsItsGoods()
{
    FreshAccountSet set;
    // Both codes are stored upper-cased. The lookup below uses "Ａ９０１", the full-width capital
    // form.
    QVERIFY(importGoods(set.db(), {{"ａ９０１", "甲"}, {"é902", "乙"}}, {{GCode, "A"}, {GName, "B"}}).ok());
    QCOMPARE(goods(set.db(), "Ａ９０１", "F2").toString(), QStringLiteral("甲"));
    // The same codes are given again in lower case. The count of 2 afterwards shows each matched
    // its existing goods.
    const ImportOutcome out = importGoods(set.db(), {{"ａ９０１", "丙"}, {"é902", "丁"}}, {{GCode, "A"}, {GName, "B"}});
    QVERIFY2(out.ok(), qPrintable(out.message));
    QCOMPARE(count(set.db(), "TA4"), 2);
    QCOMPARE(goods(set.db(), "Ａ９０１", "F2").toString(), QStringLiteral("丙"));
    // "é902" was stored as "É902", and the second file's name replaced the first.
    QCOMPARE(goods(set.db(), "É902", "F2").toString(), QStringLiteral("丁"));
}

void TestImportRuns::rowBeyondTheWindowsLimitsIsRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    // A code of 51 characters is already refused, so the 32 000-character case checks that very
    // long input takes the same path.
    QTest::newRow("32 000-character code") << int(GCode) << QString(32000, QLatin1Char('C')) << "编码太长";
    QTest::newRow("51-character code") << int(GCode) << QString(51, QLatin1Char('C')) << "编码太长";
    QTest::newRow("32 000-character name") << int(GName) << QString(32000, QChar(0x540D)) << "品名太长";
    QTest::newRow("long unit") << int(GUnit) << QString(50, QLatin1Char('u')) << "计量单位太长";
    QTest::newRow("long spec") << int(GSpec) << QString(50, QLatin1Char('s')) << "规格型号太长";
    // 1e308 parses as a number but is refused as too large, not as invalid.
    QTest::newRow("quantity 1e308") << int(GOpeningQty) << "1e308" << "年初存量：[1e308]数值太大";
    QTest::newRow("quantity with a unit") << int(GOpeningQty) << "12.5kg" << "年初存量：[12.5kg]不是有效的数字";
    // A thousands separator makes the text invalid, unlike the blank accepted in openingBalance's
    // "1 200".
    QTest::newRow("grouped number") << int(GCost) << "1,200" << "成本单价：[1,200]不是有效的数字";
    QTest::newRow("sale price in words") << int(GSalePrice) << "abc" << "销售参考价：[abc]不是有效的数字";
    QTest::newRow("two points") << int(GMinStock) << "12..5" << "库存底限：[12..5]不是有效的数字";
}

// The import holds each row to the goods window's limits and names the row
// and the reason; nothing of the file is stored.
void TestImportRuns::rowBeyondTheWindowsLimitsIsRefused()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, why);
    FreshAccountSet set;
    // Eight cells match the eight mapped columns A to H. Only the cell for the field under test
    // gets the bad text.
    QStringList row{QStringLiteral("G2"), QStringLiteral("螺母"), QString(), QString(), QString(), QString(), QString(), QString()};
    const QList<QPair<int, QString>> map{{GCode, "A"}, {GName, "B"}, {GUnit, "C"}, {GSpec, "D"},
                                         {GOpeningQty, "E"}, {GCost, "F"}, {GSalePrice, "G"}, {GMinStock, "H"}};
    // Converts the mapped letter to a row index, e.g. 'E' − 'A' = 4 for the opening quantity.
    for (const auto& [f, letter] : map)
        if (f == field)
            row[letter.at(0).unicode() - u'A'] = text;
    // Row 1 is valid, yet the count check below expects no TA4 rows at all, so the run validates
    // before it writes or rolls back.
    const ImportOutcome out = importGoods(set.db(), {{"G1", "螺丝"}, row}, map);
    QVERIFY(!out.ok());
    QCOMPARE(out.failedRow, 2);
    QVERIFY2(out.message.contains(QStringLiteral("第 2 行")) && out.message.contains(why), qPrintable(out.message.left(300)));
    QCOMPARE(count(set.db(), "TA4"), 0);
}

void TestImportRuns::openingFiguresPastWhatIsKeptAreRefused_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    // 10 000 000 000 × 1 000 000 = 1E+16. That product has 17 digits, past the 15 kept, so the
    // amount is refused.
    QTest::newRow("quantity times cost") << "10000000000" << "1000000" << "0" << "金额：[1E+16]数值太大";
    // An amount of 100 000 000 000 over a quantity of 0.000001 gives a cost of 1E+17, which is
    // refused as the cost.
    QTest::newRow("amount over a small quantity") << "0.000001" << "0" << "100000000000" << "成本单价：[1E+17]数值太大";
}

// A new goods' opening amount and cost worked out of the file's figures are
// held to 15 digits like the figures themselves: the row is refused, nothing stored.
void TestImportRuns::openingFiguresPastWhatIsKeptAreRefused()
{
    QFETCH(QString, qty);
    QFETCH(QString, cost);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    // Row 1 carries small valid figures, so only row 2's derived values can cause the refusal.
    const ImportOutcome out =
        importGoods(set.db(), {{"G1", "甲", "1", "1", "0"}, {"G2", "乙", qty, cost, amount}},
                    {{GCode, "A"}, {GName, "B"}, {GOpeningQty, "C"}, {GCost, "D"}, {GAmount, "E"}});
    QVERIFY(!out.ok());
    QCOMPARE(out.failedRow, 2);
    QVERIFY2(out.message.contains(QStringLiteral("第 2 行：") + refusal), qPrintable(out.message));
    QCOMPARE(count(set.db(), "TA4"), 0);
}

void TestImportRuns::unitRowBeyondTheWindowsLimitsIsRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("long code") << int(UCode) << QString(50, QLatin1Char('C')) << "单位编码太长";
    QTest::newRow("long name") << int(UName) << QString(256, QChar(0x540D)) << "单位名称太长";
    // A remark of 201 characters is refused.
    QTest::newRow("long remark") << int(URemark) << QString(201, QLatin1Char('r')) << "备注太长";
    QTest::newRow("opening 1e308") << int(UOpening) << "1e308" << "期初余额：[1e308]数值太大";
    QTest::newRow("opening in words") << int(UOpening) << "一百" << "期初余额：[一百]不是有效的数字";
}

void TestImportRuns::unitRowBeyondTheWindowsLimitsIsRefused()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, why);
    FreshAccountSet set;
    // Columns A to D follow the map below. The bad text is placed in the mapped column of the
    // field under test.
    QStringList row{QStringLiteral("N2"), QStringLiteral("二"), QString(), QString()};
    const QList<QPair<int, QString>> map{{UCode, "A"}, {UName, "B"}, {URemark, "C"}, {UOpening, "D"}};
    for (const auto& [f, letter] : map)
        if (f == field)
            row[letter.at(0).unicode() - u'A'] = text;
    GridModel g;
    // Row 1 is a valid customer with an opening balance of 5. It must not be written either,
    // because row 2 fails.
    FillImportGrid(g, {{"N1", "一", "", "5"}, row});
    UnitImportInput in;
    in.grid = &g;
    in.mapping = Mapping(UnitFieldCount, map);
    in.kind = UnitKind::Customer;
    // Counts TA1 before the run, since the fresh set may already hold units. The check at the end
    // compares against this number, not against zero.
    const int before = count(set.db(), "TA1");
    // The callback always answers OK. Any failure therefore comes from the row check, not from a
    // question to the user.
    const ImportOutcome out = RunUnitImport(set.db(), in, [](int, const QString&, const QString&) { return int(MB::OK); });
    QVERIFY(!out.ok());
    QVERIFY2(out.message.contains(QStringLiteral("第 2 行")) && out.message.contains(why), qPrintable(out.message.left(300)));
    QCOMPARE(count(set.db(), "TA1"), before);
}

// A document line whose figures are no numbers is not written; the outcome
// names its row and why, the other rows are written.
void TestImportRuns::lineImportRefusesFiguresThatAreNoNumbers()
{
    FreshAccountSet set;
    AddGoods(set.db(), {.code = "G1", .name = "螺丝", .cost = 2});
    AddGoods(set.db(), {.code = "G2", .name = "螺母", .cost = 3});
    StandInHost host(set.db());
    GridModel g;
    // Row 1's quantity is too large and row 2's price "1,5" is not a number. Only row 3 is valid.
    FillImportGrid(g, {{"G1", "1e308", "1"}, {"G2", "5", "1,5"}, {"G1", "2", "4"}});
    const LineImportOutcome out = RunLineImport(set.app(), host, LineImportLayout::standard(), g,
                                                Mapping(LineFieldCount, {{LCode, "A"}, {LQty, "B"}, {LPrice, "C"}}));
    // Unlike the goods and unit runs, the line run keeps going past bad rows and writes the rest.
    QCOMPARE(out.written, 1);
    QCOMPARE(out.problems.size(), 2);
    QVERIFY2(out.problems[0].startsWith(QStringLiteral("第 1 行：数量：[1e308]")), qPrintable(out.problems[0]));
    QVERIFY2(out.problems[1].startsWith(QStringLiteral("第 2 行：单价：[1,5]")), qPrintable(out.problems[1]));
    QCOMPARE(host.grid.textMatrix(1, 0), QStringLiteral("G1"));
    // The valid third file row lands on grid row 1, with its quantity 2 in column 3.
    QCOMPARE(host.grid.textMatrix(1, 3), QStringLiteral("2"));
    // Grid row 2 stays empty because the refused rows take no grid lines.
    QCOMPARE(host.grid.textMatrix(2, 0), QString());
}

void TestImportRuns::emptyNameGivesTheCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("as written") << "g1" << "G1" << "g1";
    QTest::newRow("# read as 井") << "ab#1" << "AB井1" << "ab井1";
    // Leading and trailing blanks survive in both the stored code and the name. Only the letter
    // case differs between them.
    QTest::newRow("blanks kept") << " ab#1 " << " AB井1 " << " ab井1 ";
}

// A goods whose name cell is empty is named by its code as the file reads it
// (not in capitals), with the same "#" reading the code gets.
void TestImportRuns::emptyNameGivesTheCode()
{
    QFETCH(QString, code);
    QFETCH(QString, stored);
    QFETCH(QString, name);
    FreshAccountSet set;
    // The name cell is an empty string, so the name must be taken from the code.
    const ImportOutcome out = importGoods(set.db(), {{code, ""}}, {{GCode, "A"}, {GName, "B"}});
    QVERIFY2(out.ok(), qPrintable(out.message));
    // The lookup uses the stored, upper-cased code, while F2 is checked against the code as the
    // file wrote it.
    QCOMPARE(goods(set.db(), stored, "F2").toString(), name);
}

void TestImportRuns::categoryRule()
{
    FreshAccountSet set;
    // "C,3" takes the first 3 characters of column C, so "K01-25" becomes "K01". "EF" joins
    // columns E and F into the remark.
    const ImportOutcome out = importGoods(set.db(), {{"G1", "", "K01-25", "", "red", "large"}},
                                          {{GCode, "A"}, {GName, "B"}, {GCategoryCode, "C,3"}, {GRemark, "EF"}});
    QVERIFY(out.ok());
    QCOMPARE(goods(set.db(), "G1", "F3").toString(), QStringLiteral("K01"));
    QCOMPARE(goods(set.db(), "G1", "F2").toString(), QStringLiteral("G1"));
    // "red" and "large" are joined with no separator.
    QCOMPARE(goods(set.db(), "G1", "F6").toString(), QStringLiteral("redlarge"));
    // The new category K01 gets the default category name passed by importGoods.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = 'K01'")).toString(), QStringLiteral("无类别"));
}

void TestImportRuns::supplierRule()
{
    FreshAccountSet set;
    AddUnit(set.db(), {.code = "S01", .name = "供应一", .kind = UnitKind::Supplier});
    AddUnit(set.db(), {.code = "C01", .name = "客户一", .kind = UnitKind::Customer});
    QStringList asked;
    // Records each code asked about. The first question is answered Cancel and every later one
    // Yes.
    auto ask = [&asked](const QString& code) {
        asked << code;
        return asked.size() == 1 ? int(MB::Cancel) : int(MB::Yes);
    };
    const ImportOutcome out = importGoods(set.db(),
                                          {{"G1", "S01"}, {"G2", "C01"}, {"G3", "X9"}, {"G4", "X8"}, {"G5", "X7"}},
                                          {{GCode, "A"}, {GSupplierCode, "B"}}, ask);
    QVERIFY(out.ok());
    // Cancel skips one goods and asks again; Yes adds this and every later one.
    QCOMPARE(asked, (QStringList{"X9", "X8"}));
    QCOMPARE(goods(set.db(), "G1", "Gys").toString(), QStringLiteral("S01"));
    // G2's code C01 names a customer, so the goods gets no supplier.
    QCOMPARE(goods(set.db(), "G2", "Gys").toString(), QString());
    // Cancel leaves G3 without a supplier, and X9 is not added to TA1, as the last check confirms.
    QCOMPARE(goods(set.db(), "G3", "Gys").toString(), QString());
    QCOMPARE(goods(set.db(), "G4", "Gys").toString(), QStringLiteral("X8"));
    QCOMPARE(goods(set.db(), "G5", "Gys").toString(), QStringLiteral("X7"));
    // The supplier added for X7 gets LB 0.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT LB FROM TA1 WHERE F1 = 'X7'")).toInt(), 0);
    QVERIFY(set.db().scalar(QStringLiteral("SELECT 1 FROM TA1 WHERE F1 = 'X9'")).isNull());
}

void TestImportRuns::unitImport()
{
    FreshAccountSet set;
    AddUnit(set.db(), {.code = "c1", .name = "旧客户", .kind = UnitKind::Customer});
    AddUnit(set.db(), {.code = "D1", .name = "部门", .kind = UnitKind::Department});
    GridModel g;
    // Row 1 matches the existing "c1" despite the case. Row 3 names a unit that exists as a
    // department. Row 4 has no code.
    FillImportGrid(g, {{"C1", "", "地址'1"}, {"n2", "新客户", ""}, {"D1", "x", "y"}, {"", "空", ""}});
    UnitImportInput in;
    in.grid = &g;
    in.mapping = Mapping(UnitFieldCount, {{UCode, "A"}, {UName, "B"}, {UAddress, "C"}});
    in.kind = UnitKind::Customer;
    QStringList asked;
    // The callback is called only for the clash with a unit of another kind. It receives the file
    // row, the code and the existing unit's name "部门", and OK continues the run.
    const ImportOutcome out = RunUnitImport(set.db(), in, [&](int row, const QString& code, const QString& word) {
        asked << QStringLiteral("%1 %2 %3").arg(row).arg(code, word);
        return int(MB::OK);
    });
    QVERIFY(out.ok());
    // Only row 3 asks. The row with an empty code neither asks nor fails the run.
    QCOMPARE(asked, QStringList{QStringLiteral("3 D1 部门")});
    // Found regardless of case; the stored code keeps its case; an empty name gives the code.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = 'c1'")).toString(), QStringLiteral("C1"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TA1 WHERE F1 = 'c1'")).toString(), QStringLiteral("地址'1"));
    // The new unit's code is stored upper-cased as "N2", F4 holds a single blank, and the customer
    // kind is stored as LB 1.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 || '|' || F4 || '|' || LB FROM TA1 WHERE F2 = '新客户'")).toString(),
             QStringLiteral("N2| |1"));
    // After OK the department keeps its name, so the file's "x" is not written to it.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = 'D1'")).toString(), QStringLiteral("部门"));
}

void TestImportRuns::unitImportCancelWritesNothing()
{
    FreshAccountSet set;
    AddUnit(set.db(), {.code = "D1", .name = "部门", .kind = UnitKind::Department});
    GridModel g;
    // Row 2 clashes with the department, and the callback answers Cancel.
    FillImportGrid(g, {{"N1", "一"}, {"D1", "x"}, {"N3", "三"}});
    UnitImportInput in;
    in.grid = &g;
    in.mapping = Mapping(UnitFieldCount, {{UCode, "A"}, {UName, "B"}});
    const int before = count(set.db(), "TA1");
    // Cancel on row 2 must also undo row 1's unit N1, as the unchanged count below shows.
    const ImportOutcome out = RunUnitImport(set.db(), in, [](int, const QString&, const QString&) { return int(MB::Cancel); });
    QCOMPARE(out.state, ImportOutcome::State::Cancelled);
    QCOMPARE(count(set.db(), "TA1"), before);
}

void TestImportRuns::unitOpeningBalanceRepostsChain()
{
    FreshAccountSet set;
    // The opening balance of 100 is the start of the supplier's balance chain in TB1.
    AddUnit(set.db(), {.code = "S1", .name = "供应", .kind = UnitKind::Supplier, .opening = 100});
    AddDocument(set.db(), {.number = "RK1", .unit = "S1", .lines = {{.goods = "G", .qty = 1, .price = 50}}});
    // Gives the document the fields the repost reads: a payable YF of 50 and a payment FK of 0.
    set.db().execute(QStringLiteral("UPDATE TB1 SET F6 = '001', SRT = 'S202405130001', YF = 50, FK = 0"));
    RepostUnitBalance(set.db(), QStringLiteral("0"), QStringLiteral("S1"));
    // Reposting gives a closing balance of 100 + 50 − 0 = 150.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT QM FROM TB1")).toDouble(), 150.0);
    GridModel g;
    // The code "s1" finds S1 regardless of case. Column B is not mapped, and the opening balance
    // comes from column C.
    FillImportGrid(g, {{"s1", "供应", "200"}});
    UnitImportInput in;
    in.grid = &g;
    in.mapping = Mapping(UnitFieldCount, {{UCode, "A"}, {UOpening, "C"}});
    QVERIFY(RunUnitImport(set.db(), in, [](int, const QString&, const QString&) { return int(MB::OK); }).ok());
    // The document's opening QC follows the unit's new opening balance of 200.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT QC FROM TB1")).toDouble(), 200.0);
    // The chain is reposted after the import: 200 + 50 − 0 = 250.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT QM FROM TB1")).toDouble(), 250.0);
}

void TestImportRuns::lineImport()
{
    FreshAccountSet set;
    AddGoods(set.db(), {.code = "G1", .name = "螺丝", .cost = 2});
    AddGoods(set.db(), {.code = "G2", .name = "螺母", .cost = 3});
    StandInHost host(set.db());
    GridModel g;
    // Row 1 gives a quantity of 4 and an amount of 10. "NONE" is not a goods of the books. Row 3
    // has no code, and row 4 has an empty amount.
    FillImportGrid(g, {{"g1", "4", "", "10", "备注一"}, {"NONE", "1"}, {"", "9"}, {"G2", "5", "", "", ""}});
    const LineImportOutcome out = RunLineImport(set.app(), host, LineImportLayout::standard(), g,
                                                Mapping(LineFieldCount, {{LCode, "A"}, {LQty, "B"}, {LAmount, "D"}, {LRemark, "E"}}));
    QCOMPARE(out.written, 2);
    // "NONE" counts as missing. The row with no code counts neither as written nor as missing.
    QCOMPARE(out.missing, 1);
    QCOMPARE(out.refused, 0);
    Grid& gd = host.grid;
    QCOMPARE(gd.textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(gd.textMatrix(1, 3), QStringLiteral("4"));
    QCOMPARE(gd.textMatrix(1, 5), QStringLiteral("10"));
    // The price is derived as amount / quantity = 10 / 4 = 2.5.
    QCOMPARE(gd.textMatrix(1, 4), QStringLiteral("2.5"));
    QCOMPARE(gd.textMatrix(1, 6), QStringLiteral("备注一"));
    // An empty amount cell counts 0; the price stays as proposed.
    QCOMPARE(gd.textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(gd.textMatrix(2, 5), QStringLiteral("0"));
    // Two lines are written, yet the grid has 4 rows. The expected count comes from the host's own
    // grid, not from the file's 4 rows.
    QCOMPARE(gd.rows(), 4);
}

void TestImportRuns::lineImportRefusedRowWritesNothing()
{
    FreshAccountSet set;
    AddGoods(set.db(), {.code = "G1", .name = "螺丝", .cost = 2});
    AddGoods(set.db(), {.code = "G2", .name = "螺母", .cost = 3});
    StandInHost host(set.db());
    GridModel g;
    // The second row repeats G1, which the host refuses when it commits the line.
    FillImportGrid(g, {{"G1", "4", "1"}, {"G1", "7", "99"}, {"G2", "5", "6"}});
    const LineImportOutcome out = RunLineImport(set.app(), host, LineImportLayout::standard(), g,
                                                Mapping(LineFieldCount, {{LCode, "A"}, {LQty, "B"}, {LPrice, "C"}}));
    QCOMPARE(host.refusals, 1);
    QCOMPARE(out.written, 2);
    QCOMPARE(out.refused, 1);
    // The first line keeps its own cells, untouched by the refused row.
    QCOMPARE(host.grid.textMatrix(1, 3), QStringLiteral("4"));
    // Grid row 1 still shows the first G1's quantity 4 and price 1, not the refused row's 7 and
    // 99.
    QCOMPARE(host.grid.textMatrix(1, 4), QStringLiteral("1"));
    QCOMPARE(host.grid.textMatrix(2, 0), QStringLiteral("G2"));
    // G2 moves up to grid row 2, and its amount is 5 × 6 = 30.
    QCOMPARE(host.grid.textMatrix(2, 5), QStringLiteral("30"));
}

namespace {
// The stocktaking window's commit: book quantity from the goods' stock, the
// cost as unit price, counted quantity and differences empty.
class StocktakingHost : public StandInHost {
public:
    using StandInHost::StandInHost;
    // Runs the base commit first and compares refusals. Book quantity and cost are filled in only
    // when the base accepted the line.
    void TxtEnter_LostFocus() override
    {
        const int refusedBefore = refusals;
        StandInHost::TxtEnter_LostFocus();
        if (refusals != refusedBefore)
            return;
        // Reads stock F8, unit F4 and cost F7 of the goods named in the current row's column 0. A
        // code missing from TA4 leaves the cells as the base set them.
        const RecordSet rs = db.query(QStringLiteral("SELECT F8, F4, F7 FROM TA4 WHERE F1 = ?"), {grid.textMatrix(row, 0)});
        if (rs.isEmpty())
            return;
        // Column 3 shows the stock and the unit separated by a blank, and column 4, the counted
        // quantity, is cleared.
        grid.setTextMatrix(row, 3, rs.text(0, 0) + QLatin1Char(' ') + rs.text(0, 1));
        grid.setTextMatrix(row, 4, QString());
        grid.setTextMatrix(row, 6, rs.text(0, 2));
    }
};
}  // namespace

void TestImportRuns::lineImportStocktakingWithAttribute()
{
    FreshAccountSet set;
    // Setting HpsxName brings in the attribute column, which the LAttr mapping to column C fills.
    set.app().HpsxName = QStringLiteral("批号");
    AddGoods(set.db(), {.code = "G1", .name = "螺丝", .unit = "个", .cost = 2, .stock = 50});
    // An earlier document puts 8 of G1 into batch B1. This differs from the goods' total stock of
    // 50, so the two sources can be told apart.
    AddDocument(set.db(), {.number = "RK1", .lines = {{.goods = "G1", .qty = 8, .price = 2, .attr = "B1"}}});
    set.db().execute(QStringLiteral("UPDATE TB11 SET SRT = 'S202405130001001'"));
    // StocktakingHost replaces the base commit with the stocktaking one defined above.
    StocktakingHost host(set.db(), 9);
    GridModel g;
    // Both rows name G1. The second, with no batch, is refused as a repeat.
    FillImportGrid(g, {{"G1", "5", "B1"}, {"G1", "60", ""}});
    // The host grid starts with 2 rows before the import.
    host.grid.setRows(2);
    const LineImportOutcome out = RunLineImport(set.app(), host, LineImportLayout::stocktakingLayout(), g,
                                                Mapping(LineFieldCount, {{LCode, "A"}, {LQty, "B"}, {LAttr, "C"}}));
    // The second row names the same goods: the document refuses it.
    QCOMPARE(out.written, 1);
    QCOMPARE(out.refused, 1);
    Grid& gd = host.grid;
    QCOMPARE(gd.textMatrix(1, 2), QStringLiteral("B1"));
    // The batch's posted stock of 8 replaces the goods' total stock of 50 that the host's commit
    // wrote.
    QCOMPARE(gd.textMatrix(1, 3), QStringLiteral("8 个"));   // the batch's posted stock
    QCOMPARE(gd.textMatrix(1, 4), QStringLiteral("5"));      // counted
    // Counted minus book quantity: 5 − 8 = −3.
    QCOMPARE(gd.textMatrix(1, 5), QStringLiteral("-3"));     // difference
    // −3 × cost 2 = −6, shown with two decimals.
    QCOMPARE(gd.textMatrix(1, 7), QStringLiteral("-6.00"));  // difference amount at cost 2
    QCOMPARE(gd.cellForeColor(1, 5), QColor(Qt::red));       // decided before the batch stock
}

// Registers the test class so that the test runner can find and run it.
VX_REGISTER_TEST(TestImportRuns)
#include "tst_importruns.moc"
