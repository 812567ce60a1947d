/*
 * Exercises the voucher save and delete functions against a fresh account set per test: each test
 * posts stock documents and vouchers through the shared helpers, then reads table TB1 back with
 * plain SQL. The checks cover the per-day key in SRT, the running balance in QM, the counter held
 * in sysinfo row 100, and ChainFault, which reports an empty string when the balance chains are
 * whole. Edits and deletes pass a LoadedVoucher, the number plus the stored version a listing
 * window saw, and they are refused when that version no longer matches the stored one.
 */
#include "AccountsSupport.h"

#include "accounts/LedgerService.h"
#include "accounts/VoucherService.h"
#include "core/App.h"
#include "core/Posting.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// Saving and deleting vouchers: keys, chains, whole-or-nothing writes, the
// amount rule, the kind filter and the check against other workstations.
class TestVoucherService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyFollowsEveryPostedKeyOfTheDay();
    void chainsStayWholeWhenVouchersAndDocumentsMix_data();
    void chainsStayWholeWhenVouchersAndDocumentsMix();
    void equalKeysWalkInRowOrder();
    void voucherRowCarriesZeroInItsOtherColumn();
    void amountValue_data();
    void amountValue();
    void refusalsWriteNothing();
    void overlongTextsAreRefused_data();
    void overlongTextsAreRefused();
    void failedEditLeavesStoredVoucherAndBalances();
    void editMovesVoucherBetweenUnits();
    void changedElsewhereIsRefused();
    void listConditionCannotEscapeTheKind();
};

namespace {

// Fresh books logged in as operator "001" with the account units added, plus small readers over
// TB1 that every test uses to check rows by voucher or document number.
struct Books {
    FreshAccountSet set;
    Books()
    {
        set.loginAs(QStringLiteral("001"));
        AddAccountUnits(set.db());
    }
    App& app() { return set.app(); }
    Database& db() { return set.db(); }
    // Reads a row's SRT key through the member SqlText below, which binds the single argument and
    // returns the first column as text.
    QString key(const QString& number) { return SqlText("SELECT SRT FROM TB1 WHERE F1 = ?", number); }
    // The version a window that listed the voucher now holds.
    LoadedVoucher loaded(DocKind kind, const QString& number)
    {
        // Pairs the number with the version stored now, so a copy taken before another save goes
        // stale once that save lands.
        return {number, StoredVoucherVersion(db(), VoucherSideOf(kind), number)};
    }
    // QM is the unit's running balance after this row.
    double qm(const QString& number) { return db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = ?"), {number}).toDouble(); }
    QString SqlText(const char* sql, const QString& arg)
    {
        return db().scalar(QString::fromUtf8(sql), {arg}).toString();
    }
};

// All keys in these tests start with this day, e.g. the first row of the day gets S202603050001.
const QDate Day(2026, 3, 5);

// Six columns of every TB1 row, comma-joined, with rows joined by semicolons in F1 order. Two
// snapshots match only if every row and balance is unchanged.
QString TB1Snapshot(const Database& db)
{
    QStringList rows;
    const RecordSet rs = db.query(QStringLiteral("SELECT F1, SRT, QC, QM, YF, FK FROM TB1 ORDER BY F1"));
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << QStringList{rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3), rs.text(r, 4), rs.text(r, 5)}
                    .join(QLatin1Char(','));
    return rows.join(QLatin1Char(';'));
}

}  // namespace

void TestVoucherService::keyFollowsEveryPostedKeyOfTheDay()
{
    Books b;
    // Stock documents and vouchers draw from one sequence per day, so the four rows take 0001 to
    // 0004 in posting order whatever their kind.
    PostStockDocument(b.app(), QStringLiteral("RK1"), Day, QStringLiteral("S1"), 10);
    AddVoucher(b.app(), DocKind::Payment, QStringLiteral("FK1"), Day, QStringLiteral("S1"), 3);
    AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF1"), Day, QStringLiteral("S1"), 4);
    PostStockDocument(b.app(), QStringLiteral("RK2"), Day, QStringLiteral("S1"), 5);
    // Each row of the day holds a key of its own, in the order they were posted.
    QCOMPARE(b.key(QStringLiteral("RK1")), QStringLiteral("S202603050001"));
    QCOMPARE(b.key(QStringLiteral("FK1")), QStringLiteral("S202603050002"));
    QCOMPARE(b.key(QStringLiteral("YF1")), QStringLiteral("S202603050003"));
    QCOMPARE(b.key(QStringLiteral("RK2")), QStringLiteral("S202603050004"));
    // Unauditing the stock document re-chains from its key and keeps the vouchers in the balance.
    UnpostDocument(b.db(), PostingRules::of(b.app()), QStringLiteral("RK2"), OutPriceRule::Zero);
    // 111: the starting 100, plus RK1's 10, less FK1's 3, plus YF1's 4. RK2's 5 is gone, and the
    // vouchers keyed before it are kept.
    QCOMPARE(b.qm(QStringLiteral("YF1")), 100 + 10 - 3 + 4.0);
    QCOMPARE(ChainFault(b.db()), QString());
}

void TestVoucherService::chainsStayWholeWhenVouchersAndDocumentsMix_data()
{
    // Steps: "R" stock document, "Y" added payable, "P" payment, "D" delete the
    // last voucher, "E" edit the last voucher to the day before; each with a day offset.
    QTest::addColumn<QString>("steps");
    // Each letter is one step and the digit after it is a day offset from Day. D and E carry no
    // digit and act on the last voucher added.
    QTest::newRow("same day alternating") << "R0 Y0 P0 R0 Y0";
    QTest::newRow("vouchers back-dated before documents") << "R5 R6 Y1 P2 R7";
    QTest::newRow("documents back-dated before vouchers") << "Y5 P6 R1 R2 Y7";
    QTest::newRow("edit moves a voucher back") << "R3 Y4 R5 P6 E";
    QTest::newRow("delete inside the chain") << "R1 Y2 P3 R4 D R5";
}

void TestVoucherService::chainsStayWholeWhenVouchersAndDocumentsMix()
{
    QFETCH(QString, steps);
    Books b;
    // Step counter: it makes numbers unique across steps and scales the amounts (10*n for
    // documents, 3*n for vouchers).
    int n = 0;
    QString lastVoucher;
    DocKind lastKind = DocKind::AddedPayable;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        ++n;
        // For D and E, mid(1) is empty, so the offset is 0 and the date goes unused.
        const QDate date = Day.addDays(step.mid(1).toInt());
        for (const QString unit : {QStringLiteral("S1"), QStringLiteral("S2")}) {
            // E.g. the third step "P2" gives P3S1 and P3S2 on Day+2.
            const QString no = step.left(1) + QString::number(n) + unit;
            if (step[0] == QLatin1Char('R')) {
                PostStockDocument(b.app(), no, date, unit, 10 * n);
            } else if (step[0] == QLatin1Char('Y') || step[0] == QLatin1Char('P')) {
                lastKind = step[0] == QLatin1Char('Y') ? DocKind::AddedPayable : DocKind::Payment;
                AddVoucher(b.app(), lastKind, no, date, unit, 3 * n);
                // The S2 pass runs last, so lastVoucher is always the S2 number of the latest Y or
                // P step.
                lastVoucher = no;
            } else if (step[0] == QLatin1Char('D')) {
                QCOMPARE(int(DeleteVoucher(b.db(), VoucherSideOf(lastKind), b.loaded(lastKind, lastVoucher))),
                         int(VoucherDeleteStatus::Deleted));
                // Delete and edit act once per step; without the break the S2 pass would repeat
                // them on a voucher already handled.
                break;
            } else {
                const LoadedVoucher loaded = b.loaded(lastKind, lastVoucher);
                // Moves the voucher to Day-1 with amount 7, keeping it on S2, and passes the
                // loaded version as a window would.
                VoucherInput input{lastVoucher, Day.addDays(-1), QStringLiteral("S2"), QStringLiteral("7"), {}, {}};
                QCOMPARE(int(SaveVoucher(b.app(), VoucherSideOf(lastKind), input, &loaded).status),
                         int(VoucherSaveStatus::Saved));
                break;
            }
        }
        // The chain is checked after every step, not only at the end, so a fault shows at the step
        // that made it.
        QCOMPARE(ChainFault(b.db()), QString());
    }
    // The general ledger over every day closes each unit on its last balance.
    for (const GeneralLedgerRow& r :
         GeneralLedger(b.db(), UnitKind::Supplier, QString(), QDate(2000, 1, 1), QDate(2099, 12, 31)))
        QCOMPARE(r.closing, b.db().scalar(QStringLiteral("SELECT ifnull((SELECT QM FROM TB1 WHERE F3 = ? AND SRT <> '' "
                                                         "ORDER BY SRT DESC, rowid DESC LIMIT 1), NK) FROM TA1 "
                                                         "WHERE F1 = ?"),
                                          {r.code, r.code}).toDouble());
    // Counts keys held by more than one row. Mixing vouchers and documents must never hand out the
    // same key twice.
    const int shared = b.db().scalar(QStringLiteral("SELECT count(*) FROM (SELECT SRT FROM TB1 WHERE SRT <> '' "
                                                    "GROUP BY SRT HAVING count(*) > 1)")).toInt();
    QCOMPARE(shared, 0);
}

void TestVoucherService::equalKeysWalkInRowOrder()
{
    // Books written by an older program may hold vouchers sharing a key: the
    // walk takes them in row order, whatever order the database returns.
    Books b;
    Database& db = b.db();
    // Rows are inserted in the order YF9, YF8, YF7 with one shared key, and each YF is the digit
    // after "YF".
    for (const char* no : {"YF9", "YF8", "YF7"})
        db.execute(QStringLiteral("INSERT INTO TB1 (F1, F2, F3, F6, LB, SRT, YF, FK) VALUES (?, '2026-03-05', 'S1', "
                                  "'系统管理员', 100, 'S202603050001', ?, 0)"),
                   {QString::fromLatin1(no), QString::fromLatin1(no).mid(2).toDouble()});
    // Rebuilds S1's balances from scratch, which is where rows with equal keys must be ordered.
    RepostUnitBalance(db, QString(), QStringLiteral("S1"));
    // Row order gives 100+9=109, then +8=117, then +7=124. An order by number (YF7 first) would
    // give 107, 115, 124 instead.
    QCOMPARE(b.qm(QStringLiteral("YF9")), 109.0);
    QCOMPARE(b.qm(QStringLiteral("YF8")), 117.0);
    QCOMPARE(b.qm(QStringLiteral("YF7")), 124.0);
    QCOMPARE(ChainFault(db), QString());
}

void TestVoucherService::voucherRowCarriesZeroInItsOtherColumn()
{
    Books b;
    // C1's balance reaches 70 after the 20 here (so 50 before) and 62 after the receipt of 8.
    AddVoucher(b.app(), DocKind::AddedReceivable, QStringLiteral("YS1"), Day, QStringLiteral("C1"), 20);
    AddVoucher(b.app(), DocKind::Receipt, QStringLiteral("SK1"), Day, QStringLiteral("C1"), 8);
    const RecordSet rs = b.db().query(QStringLiteral("SELECT F1, typeof(YF), YF, typeof(FK), FK, QM, F6, S2, K, F2 "
                                                     "FROM TB1 ORDER BY SRT"));
    // Columns: 0 F1, 1 typeof(YF), 2 YF, 3 typeof(FK), 4 FK, 5 QM, 6 F6, 7 S2, 8 K, 9 F2. An added
    // receivable stores a real 0 in FK rather than leaving it null.
    QCOMPARE(rs.text(0, 1), QStringLiteral("real"));
    QCOMPARE(rs.number(0, 4), 0.0);
    QCOMPARE(rs.text(0, 3), QStringLiteral("real"));
    QCOMPARE(rs.number(0, 5), 70.0);
    QCOMPARE(rs.text(0, 7), QStringLiteral("增加应收"));
    QCOMPARE(rs.number(1, 2), 0.0);
    QCOMPARE(rs.number(1, 4), 8.0);
    QCOMPARE(rs.number(1, 5), 62.0);
    // F6 records the operator who saved the voucher.
    QCOMPARE(rs.text(1, 6), b.app().OperatorName);
    QCOMPARE(rs.text(1, 7), QStringLiteral("收款"));
    // F2 holds the date as yyyy-MM-dd text.
    QCOMPARE(rs.text(1, 9), QStringLiteral("2026-03-05"));
    // Each saved voucher advances the counter by one: two vouchers give 2.
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 2);
}

void TestVoucherService::amountValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12" << true << 12.0;
    QTest::newRow("decimals and blanks") << " 12.50 " << true << 12.5;
    QTest::newRow("negative") << "-50" << true << -50.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("letters after digits") << "12abc" << false << 0.0;
    QTest::newRow("thousands separator") << "1,000" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    // One rule for every typed figure: an exponent is a number in every box.
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    // Fifteen nines is the largest value the table lists as accepted; the 20-digit row below is
    // refused.
    QTest::newRow("largest kept") << "999999999999999" << true << 999999999999999.0;
    QTest::newRow("20 digits") << "12345678901234567890" << false << 0.0;
    QTest::newRow("309 nines") << QString(309, QLatin1Char('9')) << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
}

void TestVoucherService::amountValue()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // An empty optional means refused; the value is compared only when the text is accepted.
    const std::optional<double> v = VoucherAmountValue(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, value);
}

void TestVoucherService::refusalsWriteNothing()
{
    Books b;
    const VoucherSide payable = VoucherSideOf(DocKind::AddedPayable);
    const auto tryInput = [&](VoucherInput in) { return SaveVoucher(b.app(), payable, in, nullptr).status; };
    // C1 is not a unit of the payable side, so the save stops with UnitUnknown.
    QCOMPARE(tryInput({QStringLiteral("YF1"), Day, QStringLiteral("C1"), QStringLiteral("5"), {}, {}}),
             VoucherSaveStatus::UnitUnknown);
    // A unit typed as "code.name" is accepted in the unit field (editMovesVoucherBetweenUnits
    // saves with one), so the letters after the digits decide this refusal.
    QCOMPARE(tryInput({QStringLiteral("YF1"), Day, QStringLiteral("S1.x"), QStringLiteral("12abc"), {}, {}}),
             VoucherSaveStatus::BadAmount);
    QCOMPARE(tryInput({QStringLiteral("YF1"), Day, QStringLiteral("S1"), QStringLiteral("1,000"), {}, {}}),
             VoucherSaveStatus::BadAmount);
    // Zero is refused by the save although it is an ordinary figure.
    QCOMPARE(tryInput({QStringLiteral("YF1"), Day, QStringLiteral("S1"), QStringLiteral("0"), {}, {}}),
             VoucherSaveStatus::BadAmount);
    // Amounts the program cannot keep: refused with the reason, before anything is written.
    for (const QString& amount : {QString(309, QLatin1Char('9')), QStringLiteral("12345678901234567890")}) {
        VoucherInput in{QStringLiteral("YF1"), Day, QStringLiteral("S1"), amount, {}, {}};
        const VoucherSaveResult result = SaveVoucher(b.app(), payable, in, nullptr);
        QCOMPARE(result.status, VoucherSaveStatus::BadAmount);
        // For these the message quotes the typed text through NotANumberText.
        QCOMPARE(VoucherRefusalText(payable, result, in), NotANumberText(amount));
    }
    // A text without a leading number is an amount not filled in.
    for (const QString& amount : {QStringLiteral("nan"), QStringLiteral("-inf"), QStringLiteral("abc")}) {
        VoucherInput in{QStringLiteral("YF1"), Day, QStringLiteral("S1"), amount, {}, {}};
        const VoucherSaveResult result = SaveVoucher(b.app(), payable, in, nullptr);
        QCOMPARE(result.status, VoucherSaveStatus::BadAmount);
        QCOMPARE(VoucherRefusalText(payable, result, in), QStringLiteral("请填写应付金额!"));
    }
    PostStockDocument(b.app(), QStringLiteral("RK1"), Day, QStringLiteral("S1"), 10);
    // The number is compared without regard to case, so "rk1" collides with stock document RK1.
    QCOMPARE(tryInput({QStringLiteral("rk1"), Day, QStringLiteral("S1"), QStringLiteral("5"), {}, {}}),
             VoucherSaveStatus::NumberTaken);
    // Only RK1 is left in TB1, and the voucher counter never moved: no refused save wrote
    // anything.
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 0);
}

void TestVoucherService::overlongTextsAreRefused_data()
{
    QTest::addColumn<int>("numberLength");
    QTest::addColumn<int>("handlerLength");
    QTest::addColumn<int>("summaryLength");
    QTest::addColumn<QString>("message");  // "" saved
    // Lengths at the limits (25, 49, 200 characters) still save. The messages below report the
    // typed length and the limit.
    QTest::newRow("every text at its length") << 25 << 49 << 200 << "";
    QTest::newRow("summary of 32 000") << 3 << 0 << 32000 << "摘要太长（32000个字符），最多只能有200个字符！";
    QTest::newRow("summary one too long") << 3 << 0 << 201 << "摘要太长（201个字符），最多只能有200个字符！";
    QTest::newRow("handler") << 3 << 50 << 0 << "经手人太长（50个字符），最多只能有49个字符！";
    QTest::newRow("number") << 26 << 0 << 0 << "凭证号太长（26个字符），最多只能有25个字符！";
}

void TestVoucherService::overlongTextsAreRefused()
{
    QFETCH(int, numberLength);
    QFETCH(int, handlerLength);
    QFETCH(int, summaryLength);
    QFETCH(QString, message);
    Books b;
    const VoucherSide side = VoucherSideOf(DocKind::AddedPayable);
    // Each text is one character repeated, so its length in characters is exactly the row's
    // figure.
    VoucherInput in{QStringLiteral("Y").repeated(numberLength), Day, QStringLiteral("S1"), QStringLiteral("5"),
                    QStringLiteral("经").repeated(handlerLength), QStringLiteral("摘").repeated(summaryLength)};
    const VoucherSaveResult r = SaveVoucher(b.app(), side, in, nullptr);
    if (message.isEmpty()) {
        QCOMPARE(int(r.status), int(VoucherSaveStatus::Saved));
        // The summary is stored whole, with no clipping at the limit.
        QCOMPARE(b.db().scalar(QStringLiteral("SELECT length(F10) FROM TB1")).toInt(), summaryLength);
        return;
    }
    QCOMPARE(int(r.status), int(VoucherSaveStatus::TooLong));
    QCOMPARE(VoucherRefusalText(side, r, in), message);
    // A refusal leaves no row and leaves the counter unmoved.
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 0);
}

void TestVoucherService::failedEditLeavesStoredVoucherAndBalances()
{
    Books b;
    AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF1"), Day, QStringLiteral("S1"), 20);
    PostStockDocument(b.app(), QStringLiteral("RK1"), Day.addDays(1), QStringLiteral("S1"), 10);
    // Taken before the trigger exists, so it shows YF1 and RK1's balance as they stood before the
    // edit.
    const QString snapshot = TB1Snapshot(b.db());
    // The insert of the edited voucher fails after the stored row was deleted and the unit re-chained.
    b.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TB1 WHEN NEW.F1 = 'YF1' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const LoadedVoucher loaded = b.loaded(DocKind::AddedPayable, QStringLiteral("YF1"));
    VoucherInput input{QStringLiteral("YF1"), Day, QStringLiteral("S1"), QStringLiteral("30"), {}, {}};
    // The aborted insert surfaces as a DbError thrown out of SaveVoucher rather than as a status.
    QVERIFY_THROWS_EXCEPTION(DbError, SaveVoucher(b.app(), VoucherSideOf(DocKind::AddedPayable), input, &loaded));
    b.db().execute(QStringLiteral("DROP TRIGGER refuse"));
    // An equal snapshot shows the delete and re-chain done before the failing insert were undone
    // with it.
    QCOMPARE(TB1Snapshot(b.db()), snapshot);
    // The counter still stands at the one voucher first added; the failed edit did not advance it.
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 1);
}

void TestVoucherService::editMovesVoucherBetweenUnits()
{
    Books b;
    AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF1"), Day, QStringLiteral("S1"), 20);
    PostStockDocument(b.app(), QStringLiteral("RK1"), Day.addDays(1), QStringLiteral("S1"), 10);
    PostStockDocument(b.app(), QStringLiteral("RK2"), Day.addDays(1), QStringLiteral("S2"), 10);
    const LoadedVoucher loaded = b.loaded(DocKind::AddedPayable, QStringLiteral("YF1"));
    // Lower case is accepted for the voucher's own number on edit. The unit comes as "code.name",
    // and the date moves three days back.
    VoucherInput input{QStringLiteral("yf1"), Day.addDays(-3), QStringLiteral("S2.供应商二"), QStringLiteral("25"),
                       {}, {}};
    const VoucherSaveResult r = SaveVoucher(b.app(), VoucherSideOf(DocKind::AddedPayable), input, &loaded);
    QCOMPARE(int(r.status), int(VoucherSaveStatus::Saved));
    // The moved voucher takes the first key of its new day, 2026-03-02.
    QCOMPARE(r.key, QStringLiteral("S202603020001"));
    // S1 loses the voucher: 100 plus RK1's 10 gives 110.
    QCOMPARE(b.qm(QStringLiteral("RK1")), 110.0);
    // S2 now takes the voucher's 25 ahead of RK2's 10, giving 35.
    QCOMPARE(b.qm(QStringLiteral("RK2")), 35.0);
    QCOMPARE(ChainFault(b.db()), QString());
}

void TestVoucherService::changedElsewhereIsRefused()
{
    Books b;
    AddVoucher(b.app(), DocKind::Payment, QStringLiteral("FK1"), Day, QStringLiteral("S1"), 20);
    const LoadedVoucher loaded = b.loaded(DocKind::Payment, QStringLiteral("FK1"));
    // Another workstation saves the voucher again, even unchanged: it gets a new key.
    {
        // A copy of the same loaded version stands for the other workstation's window.
        const LoadedVoucher theirs = loaded;
        VoucherInput input{QStringLiteral("FK1"), Day, QStringLiteral("S1"), QStringLiteral("20"), {}, {}};
        QCOMPARE(int(SaveVoucher(b.app(), VoucherSideOf(DocKind::Payment), input, &theirs).status),
                 int(VoucherSaveStatus::Saved));
    }
    VoucherInput mine{QStringLiteral("FK1"), Day, QStringLiteral("S1"), QStringLiteral("99"), {}, {}};
    // My window still holds the old version, so both the edit and the delete below are refused as
    // Stale.
    QCOMPARE(int(SaveVoucher(b.app(), VoucherSideOf(DocKind::Payment), mine, &loaded).status),
             int(VoucherSaveStatus::Stale));
    QCOMPARE(int(DeleteVoucher(b.db(), VoucherSideOf(DocKind::Payment), loaded)), int(VoucherDeleteStatus::Stale));
    // The stored payment keeps its 20; the refused edit with 99 changed nothing.
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT FK FROM TB1 WHERE F1 = 'FK1'")).toDouble(), 20.0);
    // Deleted elsewhere: the edit is refused, not turned into an add.
    const LoadedVoucher fresh = b.loaded(DocKind::Payment, QStringLiteral("FK1"));
    QCOMPARE(int(DeleteVoucher(b.db(), VoucherSideOf(DocKind::Payment), fresh)), int(VoucherDeleteStatus::Deleted));
    const LoadedVoucher gone = fresh;
    // The number no longer exists, and the save reports Stale instead of adding a new row.
    QCOMPARE(int(SaveVoucher(b.app(), VoucherSideOf(DocKind::Payment), mine, &gone).status),
             int(VoucherSaveStatus::Stale));
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
}

void TestVoucherService::listConditionCannotEscapeTheKind()
{
    Books b;
    PostStockDocument(b.app(), QStringLiteral("RK1"), Day, QStringLiteral("S1"), 10);
    AddVoucher(b.app(), DocKind::Payment, QStringLiteral("FK1"), Day, QStringLiteral("S1"), 3);
    AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF1"), Day, QStringLiteral("S1"), 3);
    const VoucherSide side = VoucherSideOf(DocKind::Payment);
    // A typed condition with "or 1=1" appended, meant to widen the list beyond the head's kind.
    const QString typed = VoucherListHead(side) + QStringLiteral(" Where (TB1.F1='FK1' or 1=1)");
    const QString statement = VoucherListStatement(typed, side);
    const RecordList list =
        ListVouchers(b.db(), statement, QStringLiteral(" order by TB1.F2 "), true);
    // Only FK1 appears: the statement keeps the kind filter whatever the typed condition adds, so
    // RK1 and YF1 stay out.
    QCOMPARE(list.rows, 1);
    QCOMPARE(list.cells[0], QStringLiteral("FK1"));
    // The listed date is shown without zero padding, and the unit is shown as code.name.
    QCOMPARE(list.cells[1], QStringLiteral("2026-3-5"));
    QCOMPARE(list.cells[2], QStringLiteral("S1.供应商一"));
    QCOMPARE(list.cells[5], QStringLiteral("3"));  // as stored
    QCOMPARE(list.cols, VoucherListColumns);
    // Beyond the visible cells the list carries the stored amount and the version, which b.loaded
    // gives for the same voucher.
    QCOMPARE(list.text(0, VoucherStoredAmountColumn), QStringLiteral("3"));
    QCOMPARE(list.text(0, VoucherVersionColumn), b.loaded(DocKind::Payment, QStringLiteral("FK1")).version);
    // The head alone (a query without conditions) lists every voucher of the kind.
    QCOMPARE(ListVouchers(b.db(), VoucherListStatement(VoucherListHead(side), side), QStringLiteral(" order by TB1.F1"), true)
                 .rows,
             1);
    // A stock document's number is no voucher of the window's kind: it cannot be deleted.
    QCOMPARE(int(DeleteVoucher(b.db(), side, {QStringLiteral("RK1"), QString()})),
             int(VoucherDeleteStatus::NoKey));
    // YF1 is an added payable, so the payment side does not find it by key and refuses the delete.
    QCOMPARE(int(DeleteVoucher(b.db(), side, b.loaded(DocKind::AddedPayable, QStringLiteral("YF1")))),
             int(VoucherDeleteStatus::NoKey));
    // RK1, FK1 and YF1 are all still stored after the refused deletes.
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 3);
}

VX_REGISTER_TEST(TestVoucherService)
#include "tst_voucherservice.moc"
