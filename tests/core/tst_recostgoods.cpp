/*
 * Checks RecostGoods, which walks one goods' posted ledger lines from a given key on, writes
 * running and out-side figures onto each line, and rounds them by the PostingRules formats. It
 * also stores the closing figures on the goods row in TA4 and hands them back through its
 * reference arguments, together with a "qty&amount" answer. Each case builds a fresh account set,
 * writes moves through BuildLedger, takes entry figures from RunningFiguresBefore, runs the walk,
 * then reads the lines back with CheckLine and the goods row with goodsTotals. The walk is always
 * fed the figures taken before the key it starts from.
 */
#include "LedgerScript.h"
#include "core/Posting.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// Re-costing one goods over its posted lines: running figures, cost of the
// out side, and the goods' totals.
class TestRecostGoods : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walk_data();
    void walk();
    void fromKeyAboveEveryLine();
    void emptyWalkKeepsThePassedPrice();
    void walkFromALaterKeyStartsFromTheFiguresBefore();
    void entryFigures_data();
    void entryFigures();
    void failureLeavesEveryFigureAsItWas();
    void codeWithApostrophe();
};

namespace {

// Builds the rounding rules for a walk. The price format can be widened per case (the "four price
// decimals" row passes #0.0000), while amounts are always held to two decimals.
PostingRules rules(const QString& priceFormat = QStringLiteral("#0.00"))
{
    PostingRules r;
    r.priceFormat = priceFormat;
    r.amountFormat = QStringLiteral("#0.00");
    return r;
}

// Reads the goods row's F8, F7 and Fje as one space-joined text in that order, so callers take
// section 0 as the quantity and section 2 as the amount. The code is bound as a parameter, so a
// code holding an apostrophe needs no quoting.
QString goodsTotals(const Database& db, const QString& goods)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT F8, F7, Fje FROM TA4 WHERE F1 = ?"), {goods});
    return QStringLiteral("%1 %2 %3").arg(FigureText(rs.value(0, 0)), FigureText(rs.value(0, 1)),
                                          FigureText(rs.value(0, 2)));
}

}  // namespace

// Each row lists moves in the script form BuildLedger reads, and a leading "- " marks a line left
// unposted. Checks name a move by its index and give column=value pairs for CheckLine, and answer
// is the "qty&amount" text RecostGoods returns. In the first row, the opening 10 for 100 plus a
// receipt of 10 at 12 gives K6=20, K8=100+120=220 and K7=220/20=11.
void TestRecostGoods::walk_data()
{
    QTest::addColumn<QString>("opening");  // V3 V4 V5 of G1
    QTest::addColumn<QString>("priceFormat");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QStringList>("checks");  // "<move index> COL=value ..."
    QTest::addColumn<QString>("answer");

    const QString p2 = QStringLiteral("#0.00");
    QTest::newRow("receipt enters at its own amount")
        << "10 10 100" << p2 << QStringList{"I G1 10 12"}
        << QStringList{"0 S6=10 S7=10 S8=100 K6=20 K7=11 K8=220"} << "20&220";
    // The two receipts give 6 for 60.03, priced 10.005 and shown as 10.01. The first issue of 2
    // costs 2×10.01=20.02, leaving 40.01 over 4 at a price of 10. The second issue still costs
    // 10.01 although the running price is 10, leaving 19.99 over 2, which rounds back to 10.00.
    QTest::newRow("issues keep the out price fixed after a receipt")
        << "" << p2 << QStringList{"I G1 3 10", "I G1 3 10.01", "O G1 2 50", "O G1 2 50"}
        << QStringList{"1 K6=6 K7=10.01 K8=60.03", "2 S7=10.01 C7=10.01 C8=20.02 K6=4 K7=10 K8=40.01",
                       "3 S7=10 C7=10.01 C8=20.02 K6=2 K7=10 K8=19.99 F7=50 F8=-100"}
        << "2&19.99";
    // Issuing the last 6 takes the whole 60.03 rather than 6×10.01=60.06, so the amount lands on
    // zero while the price stays 10.01.
    QTest::newRow("issue down to nothing takes the whole amount")
        << "" << p2 << QStringList{"I G1 3 10", "I G1 3 10.01", "O G1 6 50"}
        << QStringList{"2 C7=10.01 C8=60.03 K6=0 K7=10.01 K8=0"} << "0&0";
    // 2.123456789 is stored as 2.12345679, and the receipt of 1 is added onto that rounded figure,
    // giving 3.12345679.
    QTest::newRow("quantity rounded to eight decimals")
        << "2.123456789 10 21.23" << p2 << QStringList{"I G1 1 10"}
        << QStringList{"0 S6=2.12345679 S7=10 S8=21.23 K6=3.12345679 K7=10 K8=31.23"} << "3.12345679&31.23";
    // After 4 at 5, a count of 6 is 2 over. The surplus is valued at the running price 5 (R8=10),
    // giving 6 for 30.
    QTest::newRow("stocktaking surplus at the running price")
        << "" << p2 << QStringList{"I G1 4 5", "T G1 6 4"}
        << QStringList{"1 R7=5 R8=10 F7=5 F8=10 C7=0 C8=0 K6=6 K7=5 K8=30"} << "6&30";
    QTest::newRow("stocktaking deficit at the running price")
        << "" << p2 << QStringList{"I G1 4 5", "T G1 2 4"}
        << QStringList{"1 C7=5 C8=10 F7=5 F8=-10 R8=0 K6=2 K7=5 K8=10"} << "2&10";
    // The 10.01 fixed by the issue survives the stocktaking line (C7 stays 10.01) and costs the
    // next issue: 50.01-10.01=40 over 4, price 10.
    QTest::newRow("stocktaking surplus keeps the out price an issue fixed")
        << "" << p2 << QStringList{"I G1 3 10", "I G1 3 10.01", "O G1 2 50", "T G1 5 4", "O G1 1 50"}
        << QStringList{"3 S7=10 R7=10 R8=10 C7=10.01 C8=0 F7=10 F8=10 K6=5 K7=10 K8=50.01",
                       "4 C7=10.01 C8=10.01 K6=4 K7=10 K8=40"}
        << "4&40";
    // The deficit of 1 leaves at the fixed 10.01 rather than the running 10: 40.01-10.01=30 over
    // 3.
    QTest::newRow("stocktaking deficit leaves at the out price an issue fixed")
        << "" << p2 << QStringList{"I G1 3 10", "I G1 3 10.01", "O G1 2 50", "T G1 3 4"}
        << QStringList{"3 R7=10 R8=0 C7=10.01 C8=10.01 F7=10.01 F8=-10.01 K6=3 K7=10 K8=30"} << "3&30";
    // The receipt of 1 at 10 between the issues clears the fixed out price, so the last issue
    // costs at the running 10: 50.01-10=40.01.
    QTest::newRow("a receipt frees the out price for the next issue")
        << "" << p2 << QStringList{"I G1 3 10", "I G1 3 10.01", "O G1 2 50", "I G1 1 10", "O G1 1 50"}
        << QStringList{"4 C7=10 C8=10 K6=4 K7=10 K8=40.01"} << "4&40.01";
    // Stock goes to -2 at the opening price 7. A count of 0 is then a surplus of 2 valued 2×7=14,
    // which brings the goods back to 0 for 0 with K7 still 7.
    QTest::newRow("stocktaking surplus up to nothing keeps the price")
        << "0 7 0" << p2 << QStringList{"O G1 2 9", "T G1 0 -2"}
        << QStringList{"1 S6=-2 S7=7 R7=7 R8=14 F7=7 F8=14 K6=0 K7=7 K8=0"} << "0&0";
    // The sale line keeps F7=9 and F8=-18, while the department line has its F7 and F8 rewritten
    // to the cost 4 and -8. Both lines are costed at C7=4.
    QTest::newRow("department issue re-priced at cost, sale keeps its price")
        << "" << p2 << QStringList{"I G1 10 4", "O G1 2 9", "D G1 2"}
        << QStringList{"1 C7=4 C8=8 F7=9 F8=-18 K6=8 K8=32", "2 C7=4 C8=8 F7=4 F8=-8 K6=6 K7=4 K8=24"} << "6&24";
    // Returning 2 at 7 takes out 14 rather than 2×4, so 40-14=26 over 8 gives a price of 3.25.
    QTest::newRow("return to supplier leaves at its own amount")
        << "" << p2 << QStringList{"I G1 10 4", "S G1 2 7"}
        << QStringList{"1 K6=8 K7=3.25 K8=26"} << "8&26";
    // The customer return of 1 is costed at the out price 4 (C8=-4), while F7 and F8 keep the sale
    // price 9.
    QTest::newRow("customer return comes back at the out price")
        << "" << p2 << QStringList{"I G1 10 4", "O G1 4 9", "B G1 1 9"}
        << QStringList{"2 C7=4 C8=-4 F7=9 F8=9 K6=7 K7=4 K8=28"} << "7&28";
    QTest::newRow("department return comes back at cost")
        << "" << p2 << QStringList{"I G1 10 4", "D G1 4", "E G1 1"}
        << QStringList{"2 C7=4 C8=-4 F7=4 F8=4 K6=7 K8=28"} << "7&28";
    // Issuing 2 from an opening of 0 at 7 gives -2 for -14, and the price stays 7 instead of being
    // taken from a negative quotient.
    QTest::newRow("negative stock keeps a positive price")
        << "0 7 0" << p2 << QStringList{"O G1 2 9"}
        << QStringList{"0 S7=7 C7=7 C8=14 K6=-2 K7=7 K8=-14"} << "-2&-14";
    // The unposted receipt of 5 at 100 keeps zero figures, and the next issue runs on 10 for 40 as
    // though that receipt were absent.
    QTest::newRow("an unposted line is left out")
        << "" << p2 << QStringList{"I G1 10 4", "- I G1 5 100", "O G1 2 9"}
        << QStringList{"1 S6=0 K6=0", "2 S6=10 S8=40 K6=8 K7=4 K8=32"} << "8&32";
    // With four price decimals, 60.03/6=10.005 is kept whole, so the issue of 2 costs 20.01 and
    // leaves 40.02.
    QTest::newRow("four price decimals")
        << "" << "#0.0000" << QStringList{"I G1 3 10", "I G1 3 10.01", "O G1 2 50"}
        << QStringList{"1 K7=10.005", "2 C7=10.005 C8=20.01 K8=40.02 K7=10.005"} << "4&40.02";
}

// Walks from an empty key, so every posted line of G1 is recosted. An empty opening skips AddGoods
// and leaves the goods row to BuildLedger.
void TestRecostGoods::walk()
{
    QFETCH(QString, opening);
    QFETCH(QString, priceFormat);
    QFETCH(QStringList, moves);
    QFETCH(QStringList, checks);
    QFETCH(QString, answer);

    FreshAccountSet set;
    Database& db = set.db();
    if (!opening.isEmpty()) {
        // The opening text is expected to hold three blank-separated figures: quantity, price and
        // amount.
        const QStringList o = opening.split(QLatin1Char(' '));
        GoodsSpec g{QStringLiteral("G1"), QStringLiteral("货品一")};
        g.openingQty = o[0].toDouble();
        g.openingPrice = o[1].toDouble();
        g.openingAmount = o[2].toDouble();
        AddGoods(db, g);
    }
    const QStringList keys = BuildLedger(db, moves);

    // Figures before an empty key are the opening figures. RecostGoods then updates f in place,
    // and the final compare relies on that.
    RunningFigures f = RunningFiguresBefore(db, QStringLiteral("G1"), QString());
    QCOMPARE(RecostGoods(db, rules(priceFormat), QStringLiteral("G1"), f.qty, f.price, f.amount, QString(), f.outPrice),
             answer);
    for (const QString& check : checks) {
        const int i = check.section(QLatin1Char(' '), 0, 0).toInt();
        // Moves for which BuildLedger returns no key are found through LedgerDoc(i) instead.
        const QString line = keys[i].isEmpty() ? LedgerDoc(i) : keys[i];
        // CheckLine answers with empty text when every named column matches.
        QCOMPARE(CheckLine(db, line, check.section(QLatin1Char(' '), 1)), QString());
    }
    // The goods keeps the figures after its last posted line.
    const QString totals = goodsTotals(db, QStringLiteral("G1"));
    // Section 0 (F8) must equal the answer's quantity and section 2 (Fje) its amount. F7 is not
    // compared here.
    QCOMPARE(totals.section(QLatin1Char(' '), 0, 0), answer.section(QLatin1Char('&'), 0, 0));
    QCOMPARE(totals.section(QLatin1Char(' '), 2, 2), answer.section(QLatin1Char('&'), 1, 1));
    QCOMPARE(GeneralNumberText(f.qty) + QLatin1Char('&') + GeneralNumberText(f.amount), answer);
}

// A from-key that sorts past the only line walks nothing, so the passed figures alone make the
// result. The price comes back as 2.5 rather than the 99 passed in.
void TestRecostGoods::fromKeyAboveEveryLine()
{
    FreshAccountSet set;
    const QStringList keys = BuildLedger(set.db(), {QStringLiteral("I G1 10 4")});
    double qty = 4, price = 99, amount = 10.005, outPrice = 0;
    QCOMPARE(RecostGoods(set.db(), rules(), QStringLiteral("G1"), qty, price, amount, QStringLiteral("S9"), outPrice),
             QStringLiteral("4&10.01"));
    // 10.005 is rounded as the decimal it shows, half away from zero.
    QCOMPARE(amount, 10.01);
    QCOMPARE(price, 2.5);
    QCOMPARE(goodsTotals(set.db(), QStringLiteral("G1")), QStringLiteral("4 2.5 10.01"));
    // The receipt line keeps zero figures, because the walk starts past it.
    QCOMPARE(CheckLine(set.db(), keys[0], QStringLiteral("S6=0 K6=0 K8=0")), QString());
}

// When the quantity is 0 and there are no lines, the passed price is kept and only rounded
// (3.14159 → 3.14). The out price 2.345 is rounded the same decimal way, to 2.35.
void TestRecostGoods::emptyWalkKeepsThePassedPrice()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("G9"), QStringLiteral("无单据")});
    double qty = 0, price = 3.14159, amount = 0, outPrice = 2.345;
    QCOMPARE(RecostGoods(set.db(), rules(), QStringLiteral("G9"), qty, price, amount, QString(), outPrice),
             QStringLiteral("0&0"));
    QCOMPARE(price, 3.14);
    QCOMPARE(outPrice, 2.35);
    QCOMPARE(goodsTotals(set.db(), QStringLiteral("G9")), QStringLiteral("0 3.14 0"));
}

// A walk from a middle key, fed the figures before that key, must reproduce a full walk cell for
// cell.
void TestRecostGoods::walkFromALaterKeyStartsFromTheFiguresBefore()
{
    FreshAccountSet set;
    Database& db = set.db();
    const QStringList keys = BuildLedger(db, {QStringLiteral("I G1 10 4"), QStringLiteral("O G1 4 9"),
                                              QStringLiteral("O G1 2 9"), QStringLiteral("I G1 4 7")});
    RunningFigures all = RunningFiguresBefore(db, QStringLiteral("G1"), QString());
    RecostGoods(db, rules(), QStringLiteral("G1"), all.qty, all.price, all.amount, QString(), all.outPrice);
    // Snapshot of every line after a correct full walk, used as the reference.
    const RecordSet whole = db.query(QStringLiteral("SELECT * FROM TB11 ORDER BY rowid"));

    // Spoil the figures from the third line on, then walk from there only.
    db.execute(QStringLiteral("UPDATE TB11 SET S6 = 0, S8 = 0, K6 = 0, K7 = 0, K8 = 0, C7 = 0, C8 = 0 WHERE SRT >= ?"),
               {keys[2]});
    RunningFigures f = RunningFiguresBefore(db, QStringLiteral("G1"), keys[2]);
    // 10 received less 4 issued gives 6 before the third line.
    QCOMPARE(f.qty, 6.0);
    QCOMPARE(f.outPrice, 4.0);  // the issue before carries its out price on
    RecostGoods(db, rules(), QStringLiteral("G1"), f.qty, f.price, f.amount, keys[2], f.outPrice);
    const RecordSet again = db.query(QStringLiteral("SELECT * FROM TB11 ORDER BY rowid"));
    // Rows are compared by rowid order; the walk only updates rows, so the order is unchanged.
    for (int r = 0; r < whole.rowCount(); ++r)
        for (int c = 0; c < whole.columnCount(); ++c)
            QCOMPARE(again.value(r, c), whole.value(r, c));
}

// Every row with a goods row opens at 3 at 4 for 12. Figures before a move are those after the
// last posted line ahead of it. Before the issue in the "after a receipt" row this is 3+10=13 for
// 52, with no out price. Before the third move in the next row, the issue of 2 has left 11 for 44
// and carries its out price 4 on.
void TestRecostGoods::entryFigures_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<bool>("goodsExists");
    QTest::addColumn<int>("beforeMove");  // walk from this move's key; -1: from ""
    QTest::addColumn<QString>("expected");  // qty price amount outPrice

    QTest::newRow("opening figures without an earlier line") << QStringList{} << true << -1 << "3 4 12 0";
    // With neither a goods row nor lines, every figure is zero.
    QTest::newRow("zeros without a goods row") << QStringList{} << false << -1 << "0 0 0 0";
    QTest::newRow("after a receipt: no out price")
        << QStringList{"I G1 10 4", "O G1 2 9"} << true << 1 << "13 4 52 0";
    QTest::newRow("after an issue: its out price")
        << QStringList{"I G1 10 4", "O G1 2 9", "I G1 1 4"} << true << 2 << "11 4 44 4";
    // The unposted issue is skipped, so the figures before the third move are those after the
    // receipt.
    QTest::newRow("an unposted line is not the line before")
        << QStringList{"I G1 10 4", "- O G1 2 9", "I G1 1 4"} << true << 2 << "13 4 52 0";
}

void TestRecostGoods::entryFigures()
{
    QFETCH(QStringList, moves);
    QFETCH(bool, goodsExists);
    QFETCH(int, beforeMove);
    QFETCH(QString, expected);

    FreshAccountSet set;
    Database& db = set.db();
    if (goodsExists) {
        GoodsSpec g{QStringLiteral("G1"), QStringLiteral("货品一")};
        g.openingQty = 3;
        g.openingPrice = 4;
        g.openingAmount = 12;
        AddGoods(db, g);
    }
    const QStringList keys = BuildLedger(db, moves);
    RunningFigures all = RunningFiguresBefore(db, QStringLiteral("G1"), QString());
    // A full walk runs first, so the stored line figures that RunningFiguresBefore reads are the
    // walked ones.
    RecostGoods(db, rules(), QStringLiteral("G1"), all.qty, all.price, all.amount, QString(), all.outPrice);

    const RunningFigures f =
        RunningFiguresBefore(db, QStringLiteral("G1"), beforeMove < 0 ? QString() : keys[beforeMove]);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(GeneralNumberText(f.qty), GeneralNumberText(f.price), GeneralNumberText(f.amount),
                      GeneralNumberText(f.outPrice)),
             expected);
}

// A failure partway through the walk must leave both tables untouched. The trigger aborts the
// update of K6 on the line whose F0 is 'L003', so the walk fails when it reaches that line.
void TestRecostGoods::failureLeavesEveryFigureAsItWas()
{
    FreshAccountSet set;
    Database& db = set.db();
    BuildLedger(db, {QStringLiteral("I G1 10 4"), QStringLiteral("O G1 2 9"), QStringLiteral("O G1 3 9")});
    // Snapshot of both tables, taken before the walk and the trigger.
    const RecordSet lines = db.query(QStringLiteral("SELECT * FROM TB11 ORDER BY rowid"));
    const RecordSet goods = db.query(QStringLiteral("SELECT * FROM TA4 ORDER BY rowid"));
    db.execute(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE OF K6 ON TB11 WHEN NEW.F0 = 'L003' "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END"));

    double qty = 0, price = 0, amount = 0, outPrice = 0;
    // The abort surfaces from RecostGoods as a DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, RecostGoods(db, rules(), QStringLiteral("G1"), qty, price, amount, QString(),
                                                  outPrice));
    // No transaction may stay open after the throw, or later statements would run inside it.
    QVERIFY(!db.inTransaction());
    const RecordSet linesAfter = db.query(QStringLiteral("SELECT * FROM TB11 ORDER BY rowid"));
    const RecordSet goodsAfter = db.query(QStringLiteral("SELECT * FROM TA4 ORDER BY rowid"));
    // Every cell of every line and goods row must match the snapshot.
    for (int r = 0; r < lines.rowCount(); ++r)
        for (int c = 0; c < lines.columnCount(); ++c)
            QCOMPARE(linesAfter.value(r, c), lines.value(r, c));
    for (int r = 0; r < goods.rowCount(); ++r)
        for (int c = 0; c < goods.columnCount(); ++c)
            QCOMPARE(goodsAfter.value(r, c), goods.value(r, c));
}

// A goods code holding a quote goes through BuildLedger, RunningFiguresBefore, RecostGoods and
// goodsTotals. 10 at 4 less an issue of 4 costs 16 and leaves 6 for 24.
void TestRecostGoods::codeWithApostrophe()
{
    FreshAccountSet set;
    const QStringList keys = BuildLedger(set.db(), {QStringLiteral("I O'Neil 10 4"), QStringLiteral("O O'Neil 4 9")});
    RunningFigures f = RunningFiguresBefore(set.db(), QStringLiteral("O'Neil"), QString());
    QCOMPARE(RecostGoods(set.db(), rules(), QStringLiteral("O'Neil"), f.qty, f.price, f.amount, QString(), f.outPrice),
             QStringLiteral("6&24"));
    QCOMPARE(CheckLine(set.db(), keys[1], QStringLiteral("C7=4 C8=16 K6=6 K8=24")), QString());
    QCOMPARE(goodsTotals(set.db(), QStringLiteral("O'Neil")), QStringLiteral("6 4 24"));
}

// Registers the class with the test registry. The .moc include after it supplies the meta-object
// code that Q_OBJECT needs for a class declared in a .cpp file.
VX_REGISTER_TEST(TestRecostGoods)
#include "tst_recostgoods.moc"
