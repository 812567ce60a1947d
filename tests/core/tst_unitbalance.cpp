/*
 * Tests RepostUnitBalance, which rewrites the QC and QM balance columns of a unit's posted rows in
 * TB1. The helpers insert rows straight into TB1 from short row strings and read back every row's
 * QC/QM pair in insertion order. Each case therefore compares the whole table after the call,
 * including rows the call must leave alone. Cases cover the opening balance taken from the unit
 * table or from the audited row below the starting key, and rows that must be skipped. They also
 * cover a row with no amount, balances too large to keep, a quote in the unit code and an empty
 * balance below the key.
 */
#include "LedgerScript.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// The running balance of a business unit's account over its posted rows.
class TestUnitBalance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rechain_data();
    void rechain();
    void rowWithoutAmountStopsAndChangesNothing();
    void balancePastWhatIsKeptIsRefused_data();
    void balancePastWhatIsKeptIsRefused();
    void unitCodeWithApostrophe();
    void emptyBalanceBelowTheKey_data();
    void emptyBalanceBelowTheKey();
};

namespace {

// Rows "key yf fk qc qm [flags]": flag u = not audited, o = another unit's row.
void addRows(Database& db, const QString& unit, const QStringList& rows)
{
    // Rows are numbered R1, R2, … in F1, so a test can address one row by that number.
    int n = 0;
    for (const QString& row : rows) {
        const QStringList t = row.split(QLatin1Char(' '));
        // value(5) yields an empty string when the row has no flags field, where t[5] would be out
        // of range.
        const QString flags = t.value(5);
        // F3 gets B002 for flag o. F6 holds the auditor's name unless flag u. SRT holds the key,
        // and a key written "-" is stored empty, which is how an unposted row is made. YF, FK, QC
        // and QM take fields 1 to 4.
        db.execute(QStringLiteral("INSERT INTO TB1 (F1, F2, F3, F6, LB, SRT, QC, YF, FK, QM) "
                                  "VALUES (?, '2024-01-01', ?, ?, 1, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("R%1").arg(++n), flags.contains(QLatin1Char('o')) ? QStringLiteral("B002") : unit,
                    flags.contains(QLatin1Char('u')) ? QString() : QStringLiteral("系统管理员"),
                    t[0] == QLatin1String("-") ? QString() : t[0], t[3].toDouble(), t[1].toDouble(),
                    t[2].toDouble(), t[4].toDouble()});
    }
}

QStringList balances(const Database& db)
{
    QStringList out;
    // Ordered by rowid so the list follows insertion order, whatever the keys.
    const RecordSet rs = db.query(QStringLiteral("SELECT QC, QM FROM TB1 ORDER BY rowid"));
    for (int r = 0; r < rs.rowCount(); ++r)
        out << FigureText(rs.value(r, 0)) + QLatin1Char('/') + FigureText(rs.value(r, 1));
    return out;
}

}  // namespace

void TestUnitBalance::rechain_data()
{
    QTest::addColumn<bool>("unitExists");  // with NK 100
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("expected");  // QC/QM of every row

    const QStringList three{"S202401010001 50 0 0 0", "S202401020001 0 80 0 0", "S202401030001 20 20 0 0"};
    // With NK 100, row 1 goes 100 + 50 − 0 = 150, row 2 goes 150 + 0 − 80 = 70, and row 3 goes 70
    // + 20 − 20 = 70. QC is each row's balance before it and QM the balance after.
    QTest::newRow("whole chain from the opening balance")
        << true << three << "" << QStringList{"100/150", "150/70", "70/70"};
    // "0" sorts below every posting key, so the result is the same as an empty key.
    QTest::newRow("a key below every posting key rebuilds the whole chain")
        << true << three << "0" << QStringList{"100/150", "150/70", "70/70"};
    // R1 is audited and below the key, so its QM of 150 opens R2's chain while its own 100/150
    // stays as written.
    QTest::newRow("from the second row: the first row's balance is the opening")
        << true << QStringList{"S202401010001 50 0 100 150", "S202401020001 0 80 0 0", "S202401030001 20 20 0 0"}
        << "S202401020001" << QStringList{"100/150", "150/70", "70/70"};
    // R1 is unaudited, so R2 opens from NK 100 instead of 999: 100 − 80 = 20. R1 keeps 0/999.
    QTest::newRow("an unaudited row below is not an opening")
        << true << QStringList{"S202401010001 50 0 0 999 u", "S202401020001 0 80 0 0"} << "S202401020001"
        << QStringList{"0/999", "100/20"};
    // Without a unit row the opening is 0: 0 + 50 = 50, then 50 − 80 = −30, then −30 + 20 − 20 =
    // −30.
    QTest::newRow("unit not in the unit table starts from 0")
        << false << three << "" << QStringList{"0/50", "50/-30", "-30/-30"};
    // The row with an empty key and the B002 row keep 7/7 and 1/1; only A001's posted row is
    // chained, to 100/150.
    QTest::newRow("unposted rows and other units' rows stay out")
        << true << QStringList{"- 500 0 7 7", "S202401010001 50 0 0 0", "S202401010002 40 0 1 1 o"} << ""
        << QStringList{"7/7", "100/150", "1/1"};
    // With no posted A001 row, both rows keep what they held.
    QTest::newRow("no posted row: nothing written")
        << true << QStringList{"- 500 0 7 7", "S202401010002 40 0 1 1 o"} << ""
        << QStringList{"7/7", "1/1"};
}

void TestUnitBalance::rechain()
{
    QFETCH(bool, unitExists);
    QFETCH(QStringList, rows);
    QFETCH(QString, from);
    QFETCH(QStringList, expected);

    FreshAccountSet set;
    if (unitExists)
        AddUnit(set.db(), {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    addRows(set.db(), QStringLiteral("A001"), rows);
    // An empty from re-chains every posted row of the unit.
    RepostUnitBalance(set.db(), from, QStringLiteral("A001"));
    QCOMPARE(balances(set.db()), expected);
}

void TestUnitBalance::rowWithoutAmountStopsAndChangesNothing()
{
    FreshAccountSet set;
    AddUnit(set.db(), {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    addRows(set.db(), QStringLiteral("A001"), {"S202401010001 50 0 0 0", "S202401020001 0 80 0 0"});
    // A NULL amount on R2 makes the call throw DbError. R1, which would otherwise become 100/150,
    // is left at 0/0 as well.
    set.db().execute(QStringLiteral("UPDATE TB1 SET YF = NULL WHERE F1 = 'R2'"));
    QVERIFY_THROWS_EXCEPTION(DbError, RepostUnitBalance(set.db(), QString(), QStringLiteral("A001")));
    QCOMPARE(balances(set.db()), (QStringList{"0/0", "0/0"}));
}

void TestUnitBalance::balancePastWhatIsKeptIsRefused_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("message");
    // NK 100: the chain reaches 1E+15 at R2, or a later row goes past it, or below -1E+15.
    QTest::newRow("the row re-chained")
        << QStringList{"S202401010001 500000000000000 0 0 0", "S202401020001 499999999999900 0 0 0"} << ""
        << "往来单位[A001.供应商一]在单据 R2 之后的往来余额[1E+15]数值太大，不能超过15位整数！";
    // R1's QM of 101 opens the chain from R2. R2 stays at 101, and R3 adds 999999999999999 to give
    // 1000000000000100, shown as 1.0000000000001E+15.
    QTest::newRow("a row after the key")
        << QStringList{"S202401010001 1 0 100 101", "S202401020001 0 0 0 0", "S202401030001 999999999999999 0 0 0"}
        << "S202401020001" << "往来单位[A001.供应商一]在单据 R3 之后的往来余额[1.0000000000001E+15]数值太大，不能超过15位整数！";
    // 100 − 600000000000000 = −599999999999900, and a further −500000000000000 gives
    // −1099999999999900, past the lower bound.
    QTest::newRow("below the bound") << QStringList{"S202401010001 0 600000000000000 0 0", "S202401020001 0 500000000000000 0 0"}
                                     << "" << "往来单位[A001.供应商一]在单据 R2 之后的往来余额[-1.0999999999999E+15]数值太大，不能超过15位整数！";
}

// A chain that would carry a balance past what a number keeps stops with the unit
// named, and its own transaction leaves every balance as it was.
void TestUnitBalance::balancePastWhatIsKeptIsRefused()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, from);
    QFETCH(QString, message);
    FreshAccountSet set;
    AddUnit(set.db(), {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    addRows(set.db(), QStringLiteral("A001"), rows);
    const QStringList before = balances(set.db());
    try {
        RepostUnitBalance(set.db(), from, QStringLiteral("A001"));
        QFAIL("the chain was not refused");
    } catch (const UnkeptRunningFigure& e) {
        // The whole message is compared, so the unit's code and name, the row number and the
        // figure's rendering all count.
        QCOMPARE(e.description(), message);
    }
    QCOMPARE(balances(set.db()), before);
}

void TestUnitBalance::unitCodeWithApostrophe()
{
    FreshAccountSet set;
    AddUnit(set.db(), {QStringLiteral("U'1"), QStringLiteral("奥尼尔"), UnitKind::Customer, 10});
    addRows(set.db(), QStringLiteral("U'1"), {"S202401010001 5 0 0 0", "S202401020001 0 3 0 0"});
    // From R2, the audited R1 below offers its QM of 0, so R2 becomes 0 − 3 = −3 and R1 is
    // untouched.
    RepostUnitBalance(set.db(), QStringLiteral("S202401020001"), QStringLiteral("U'1"));
    QCOMPARE(balances(set.db()), (QStringList{"0/0", "0/-3"}));
    // From the start with NK 10: R1 goes 10 + 5 = 15, and R2 goes 15 − 3 = 12.
    RepostUnitBalance(set.db(), QString(), QStringLiteral("U'1"));
    QCOMPARE(balances(set.db()), (QStringList{"10/15", "15/12"}));
}

void TestUnitBalance::emptyBalanceBelowTheKey_data()
{
    QTest::addColumn<int>("start");  // EmptyBalanceStart
    QTest::addColumn<QStringList>("expected");
    // The re-chaining of vouchers and the refresh count an empty balance as 0; the audits
    // start from the unit's opening balance, as when no row lies below.
    QTest::newRow("counted as 0") << int(EmptyBalanceStart::Zero) << QStringList{"null/null", "0/-80"};
    QTest::newRow("from the opening balance") << int(EmptyBalanceStart::UnitOpening) << QStringList{"null/null", "100/20"};
}

void TestUnitBalance::emptyBalanceBelowTheKey()
{
    QFETCH(int, start);
    QFETCH(QStringList, expected);
    FreshAccountSet set;
    AddUnit(set.db(), {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    addRows(set.db(), QStringLiteral("A001"), {"S202401010001 50 0 0 0", "S202401020001 0 80 0 0"});
    // Empties R1's balance, so the row below the starting key has none to offer. R2 then opens at
    // 0 (0 − 80) or at NK 100 (100 − 80 = 20).
    set.db().execute(QStringLiteral("UPDATE TB1 SET QC = NULL, QM = NULL WHERE F1 = 'R1'"));
    // The int column is cast back to the enum it was stored from.
    RepostUnitBalance(set.db(), QStringLiteral("S202401020001"), QStringLiteral("A001"), EmptyBalanceStart(start));
    QCOMPARE(balances(set.db()), expected);
}

VX_REGISTER_TEST(TestUnitBalance)
#include "tst_unitbalance.moc"
