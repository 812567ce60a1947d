/*
 * Checks the stock-document service functions without any window: save, load, delete, audit and
 * unaudit by number, the list and search helpers, the export texts and print staging. Each call
 * answers an empty string on success or the refusal text, which the tests compare word for word
 * before reading TB1, TB11, TA1 and TA4 back. The helper prepare builds the shared units and
 * goods, and save supplies the type name read from the database. copyOf copies the account-set
 * file so that a reference walk (PostLineByLine or UnpostLineByLine) can run on the same starting
 * data, and PostingSnapshot then compares the two files. A second App opened on the same file acts
 * as another workstation.
 */
#include "accountsets/Refresh.h"
#include "core/App.h"
#include "core/Posting.h"
#include "documents/common/StockDocExchange.h"
#include "documents/common/StockDocPrint.h"
#include "documents/common/StockDocService.h"
#include "print/PlistPrint.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/OutboundPolicies.h"
#include "documents/stockreturn/StockReturnPolicies.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "documents/stocktaking/StocktakingService.h"
#include "documents/supplierreturn/SupplierReturnPolicies.h"
#include "platform/Database.h"
#include "support/BalanceChains.h"
#include "support/Builders.h"
#include "documents/StockDocTestSupport.h"
#include "support/Fixture.h"
#include "support/PostingReference.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <limits>
#include <optional>

// The stock-document service on receipts: save, delete, audit and unaudit by
// number, read from the database, whole or nothing, and the running columns
// equal to the per-line posting cycle.
class TestStockDocService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesVerbatimWithLinesNumbered();
    void failedSaveLeavesTheStoredDocument();
    void figuresTheProgramCannotKeepAreRefused_data();
    void figuresTheProgramCannotKeepAreRefused();
    void runningFiguresPastWhatIsKeptAreRefused_data();
    void runningFiguresPastWhatIsKeptAreRefused();
    void refusesWhatAnotherWorkstationChanged_data();
    void refusesWhatAnotherWorkstationChanged();
    void unchangedSaveStoresWhatWasStored_data();
    void unchangedSaveStoresWhatWasStored();
    void serialCountsHeadersWithoutLines();
    void productionReceiptStaysSettled();
    void searchConditionCannotEscapeTheKindFilter();
    void searchAnswerListsOnlyTheKindWithOrphans();
    void lineExportTexts();
    void backDatedAuditAndUnauditMatchPerLineCycle_data();
    void backDatedAuditAndUnauditMatchPerLineCycle();
    void outPriceFollowsTheKind_data();
    void outPriceFollowsTheKind();
    void backDatedReceiptRepricesLaterIssues();
    void referencePriceKeptWhenChanged();
    void printStaging();
    void eachKindStoresWhatItsTypeSays_data();
    void eachKindStoresWhatItsTypeSays();
    void reworkReturnNeverMovesTheDepartmentsBalance();
};

namespace {

// Logs in as 001 and gives HpsxName the attribute caption 批号, or leaves it empty when attribute is
// false. The units' fourth field is a starting balance: supplier A001 100, customer B001 50,
// department P001 0. Goods G1 to G3 each open with 3 at 3.33 for 10.00.
void prepare(FreshAccountSet& set, bool attribute = true)
{
    set.loginAs(QStringLiteral("001"));
    set.app().HpsxName = attribute ? QStringLiteral("批号") : QString();
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    AddUnit(db, {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 50});
    AddUnit(db, {QStringLiteral("P001"), QStringLiteral("部门一"), UnitKind::Department, 0});
    for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}) {
        GoodsSpec spec{g, QStringLiteral("货品") + g};
        spec.openingQty = 3;
        spec.openingPrice = 3.33;
        spec.openingAmount = 10;
        AddGoods(db, spec);
    }
}

// old names the stored document being replaced, and empty saves a new one; the type name is read
// from the database on every save.
QString save(FreshAccountSet& set, const StockDocPolicy& policy, StockDoc doc, const QString& old = {})
{
    return SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, old);
}

// Copies the account-set file as it is at this moment into the set's folder, and that copy is the
// starting state of the reference walk.
QString copyOf(FreshAccountSet& set, const QString& name)
{
    const QString path = set.folder() + name;
    QFile::copy(set.setPath(), path);
    return path;
}

// Adds four documents of G1 and G2 in date order, 2024-05-01 to 05-12, and posts each at once with
// a first move of 10.0 × i, i counting 1 to 4, so the moves are 10, 20, 30 and 40. G1 lines carry
// attributes A and B.
void postHistory(Database& db, const PostingRules& rules)
{
    DocSpec in{QStringLiteral("H1"), QDate(2024, 5, 1), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 7, 3.1, QStringLiteral("A")}, {QStringLiteral("G2"), 5, 2.2}};
    DocSpec out{QStringLiteral("H2"), QDate(2024, 5, 5), QStringLiteral("B001"), DocKind::Outbound};
    out.lines = {{QStringLiteral("G1"), 4, 9, QStringLiteral("A")}, {QStringLiteral("G2"), 1, 9}};
    DocSpec in2{QStringLiteral("H3"), QDate(2024, 5, 9), QStringLiteral("A001")};
    in2.lines = {{QStringLiteral("G1"), 2, 4.75, QStringLiteral("B")}};
    DocSpec out2{QStringLiteral("H4"), QDate(2024, 5, 12), QStringLiteral("B001"), DocKind::Outbound};
    out2.lines = {{QStringLiteral("G1"), 5, 9, QStringLiteral("A")}, {QStringLiteral("G2"), 3, 9}};
    int i = 0;
    for (const DocSpec& d : {in, out, in2, out2}) {
        AddDocument(db, d);
        PostDocument(db, rules, d.number, QStringLiteral("张三"), {10.0 * ++i, 0}, StoredKindRule(db, d.number));
    }
}

// G1 without opening stock receives 3 for 10.00 on 2024-05-01 (price 3.33).
void receiveThreeForTen(Database& db, const PostingRules& rules)
{
    // V3, V4 and V5 of G1 are zeroed before the receipt, so the receipt is its only stock.
    db.execute(QStringLiteral("UPDATE TA4 SET V3 = 0, V4 = 0, V5 = 0 WHERE F1 = 'G1'"));
    DocSpec first{QStringLiteral("RK0"), QDate(2024, 5, 1), QStringLiteral("A001")};
    first.lines = {{QStringLiteral("G1"), 3, 10.0 / 3}};
    AddDocument(db, first);
    PostDocument(db, rules, QStringLiteral("RK0"), QStringLiteral("张三"), {}, OutPriceRule::Zero);
}

// One line of a case: the goods put on a line as the window puts it (GoodsForLine), then
// the quantity and price typed over it, or for a count its book and counted quantities.
struct CaseLine {
    QString goods;
    double qty = 0;
    double price = 0;
    // When counted is set, qty is the book quantity, and the test turns the pair into a line of
    // counted − book.
    std::optional<double> counted;
};

// A data row of eachKindStoresWhatItsTypeSays holds a factory for the kind's policy, the unit the
// document goes to, its lines, and whether it is audited after the save.
struct StoreCase {
    std::function<StockDocPolicy()> policy;
    QString unit;
    QList<CaseLine> lines;
    bool audit = false;
};

}  // namespace

// Registers StoreCase so that QTest can hold it in a data column.
Q_DECLARE_METATYPE(StoreCase)

void TestStockDocService::savesVerbatimWithLinesNumbered()
{
    FreshAccountSet set;
    prepare(set);
    // Lower-case unit a001 and goods g1, quotes in the attribute, remark, note and extra, and a
    // blank middle line: the stored document shows the codes in upper case, the quotes as typed,
    // and only two lines.
    StockDoc doc = stockDoc(QStringLiteral("RK2405130001"), QDate(2024, 5, 13), QStringLiteral("a001"),
                           {stockLine(QStringLiteral("g1"), 2, 3.5, QStringLiteral("O'1"), QStringLiteral("it's")),
                            stockLine(QString(), 0, 0), stockLine(QStringLiteral("G2"), 1, 4)});
    doc.head.note = QStringLiteral("O'Neil's \"note\"");
    doc.head.extra = QStringLiteral("x'y");
    QCOMPARE(save(set, PurchaseReceiptPolicy(), doc), QString());

    Database& db = set.db();
    const RecordSet lines = db.query(QStringLiteral("SELECT Oid, F1, HPSX, F9, F6, F8, R6, R148, V1, LB FROM TB11 "
                                                    "ORDER BY Oid"));
    QCOMPARE(lines.rowCount(), 2);
    // The blank line is dropped and the rest are numbered 1 and 2 without a gap, so the two Oid
    // texts joined give 12.
    QCOMPARE(lines.text(0, 0) + lines.text(1, 0), QStringLiteral("12"));
    QCOMPARE(lines.text(0, 1), QStringLiteral("G1"));
    QCOMPARE(lines.text(0, 2), QStringLiteral("O'1"));
    QCOMPARE(lines.text(0, 3), QStringLiteral("it's"));
    QCOMPARE(lines.value(0, 6).toDouble(), 2.0);
    // R148 holds the line's amount, 2 × 3.5 = 7.
    QCOMPARE(lines.value(0, 7).toDouble(), 7.0);
    QCOMPARE(lines.value(0, 8).toInt(), 1);
    const RecordSet head = db.query(QStringLiteral("SELECT F3, F9, F10, OD, S2, LB, K, Kstr, SRT, F6 FROM TB1"));
    QCOMPARE(head.text(0, 0), QStringLiteral("A001"));
    // The header total F9 is 7 + 4 = 11.
    QCOMPARE(head.value(0, 1).toDouble(), 11.0);
    QCOMPARE(head.text(0, 2), QStringLiteral("O'Neil's \"note\""));
    QCOMPARE(head.text(0, 3), QStringLiteral("x'y"));
    QCOMPARE(head.text(0, 4), QStringLiteral("采购入库单"));
    // Kstr reads 记入应付账 for a purchase receipt saved with its default settlement.
    QCOMPARE(head.text(0, 7), QStringLiteral("记入应付账"));

    // Every stored line is stamped by the audit and cleared by the unaudit.
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK2405130001")), QString());
    // After the audit, no stored line is left without SRT or SH.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SRT = '' OR SH = ''")).toInt(), 0);
    // QM is the supplier's balance after the receipt: the opening 100 plus 11, with nothing paid.
    QCOMPARE(db.scalar(QStringLiteral("SELECT QM FROM TB1")).toDouble(), 111.0);
    QCOMPARE(UnauditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK2405130001")), QString());
    // After the unaudit, no line keeps either stamp.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SRT <> '' OR SH <> ''")).toInt(), 0);
    // G1's F8 is 3 again, the opening quantity prepare gave it.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 3.0);

    const std::optional<StockDoc> loaded = LoadStockDoc(db, QStringLiteral("RK2405130001"));
    QVERIFY(loaded);
    QCOMPARE(loaded->lines.size(), 2);
    // The loaded line's name is G1's name, 货品G1, followed by a slash.
    QCOMPARE(loaded->lines[0].name, QStringLiteral("货品G1/"));
    QCOMPARE(loaded->head.note, doc.head.note);
}

void TestStockDocService::failedSaveLeavesTheStoredDocument()
{
    FreshAccountSet set;
    prepare(set);
    const QString no = QStringLiteral("RK2405130001");
    QCOMPARE(save(set, PurchaseReceiptPolicy(),
                  stockDoc(no, QDate(2024, 5, 13), QStringLiteral("A001"), {stockLine(QStringLiteral("G1"), 2, 3)})),
             QString());
    const QStringList before = PostingSnapshot(set.db());
    // The trigger aborts the insert of the G3 line part-way through the edit, after the G2 line
    // that comes before it.
    set.db().execute(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON TB11 WHEN NEW.F1 = 'G3' "
                                    "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    StockDoc edited = stockDoc(no, QDate(2024, 5, 14), QStringLiteral("A001"),
                              {stockLine(QStringLiteral("G2"), 5, 1), stockLine(QStringLiteral("G3"), 1, 1)});
    // The stored document's stamp is passed on, so the save gets past the check for changes made
    // elsewhere and only the trigger can make it fail.
    edited.loadedStamp = LoadStockDoc(set.db(), no)->loadedStamp;
    // The DbError escapes the save, and the checks below show it was rolled back: no transaction
    // is left open and the posting snapshot is as before.
    QVERIFY_THROWS_EXCEPTION(DbError, save(set, PurchaseReceiptPolicy(), edited, no));
    QVERIFY(!set.db().inTransaction());
    QCOMPARE(PostingSnapshot(set.db()), before);
}

void TestStockDocService::figuresTheProgramCannotKeepAreRefused_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<bool>("delivery");  // a sales delivery, else a purchase receipt
    QTest::addColumn<QList<double>>("figures");  // line 2's quantity, price, amount, price before discount, discount
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("refusal");
    // Each refusal names row 2 (the bad line), its goods G1, and the column with the figure as
    // given; 999999999999999 is accepted elsewhere, while a magnitude of 1E+15 or more is refused.
    QTest::newRow("quantity 1E+308") << false << QList<double>{1e308, 1, 1, 0, 0} << 0.0
                                     << "第 2 行 G1 的入库数量[1E+308]数值太大，不能超过15位整数！";
    QTest::newRow("quantity 20 digits") << false << QList<double>{1e19, 1, 1, 0, 0} << 0.0
                                        << "第 2 行 G1 的入库数量[1E+19]数值太大，不能超过15位整数！";
    QTest::newRow("quantity NaN") << true << QList<double>{nan, 1, 1, 1, 1} << 0.0
                                  << "第 2 行 G1 的数量[nan]不是有效的数字，请重新输入！";
    QTest::newRow("price infinity") << false << QList<double>{1, inf, 1, 0, 0} << 0.0
                                    << "第 2 行 G1 的入库单价[inf]不是有效的数字，请重新输入！";
    QTest::newRow("amount 1E+15") << true << QList<double>{1, 1, -1e15, 1, 1} << 0.0
                                  << "第 2 行 G1 的小计金额[-1E+15]数值太大，不能超过15位整数！";
    QTest::newRow("price before discount infinity") << true << QList<double>{1, 1, 1, -inf, 1} << 0.0
                                                    << "第 2 行 G1 的原价[-inf]不是有效的数字，请重新输入！";
    QTest::newRow("discount NaN") << true << QList<double>{1, 1, 1, 1, nan} << 0.0
                                  << "第 2 行 G1 的折扣[nan]不是有效的数字，请重新输入！";
    // The good line's 9E+14 and the bad line's 9E+14 are each within bounds, but their sum of
    // 1.8E+15 is not, and it is named as the payable.
    QTest::newRow("total too large") << false << QList<double>{1, 9e14, 9e14, 0, 0} << 0.0
                                     << "应付款[1.8E+15]数值太大，不能超过15位整数！";
    // On a delivery, an infinite paid amount is named as the money received.
    QTest::newRow("paid infinity") << true << QList<double>{1, 1, 1, 1, 1} << inf
                                   << "实收款[inf]不是有效的数字，请重新输入！";
}

// The save holds every figure it stores to the rule a typed one is held to, whatever its
// caller checked: refused naming the row and the column, nothing written.
void TestStockDocService::figuresTheProgramCannotKeepAreRefused()
{
    QFETCH(bool, delivery);
    QFETCH(QList<double>, figures);
    QFETCH(double, paid);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set, false);
    const StockDocPolicy policy = delivery ? SalesDeliveryPolicy() : PurchaseReceiptPolicy();
    // stockLine fills the amount from quantity and price, and the row then overwrites amount,
    // original price and discount with its own figures.
    StockDocLine bad = stockLine(QStringLiteral("G1"), figures[0], figures[1]);
    bad.amount = figures[2];
    bad.originalPrice = figures[3];
    bad.discount = figures[4];
    // A valid first line puts the refused figure on row 2, and its 9E+14 also feeds the total row.
    StockDocLine good = stockLine(QStringLiteral("G2"), 1, 9e14);
    StockDoc doc = stockDoc(QStringLiteral("D1"), QDate(2024, 5, 13),
                            delivery ? QStringLiteral("B001") : QStringLiteral("A001"), {good, bad});
    doc.head.paid = paid;
    QCOMPARE(save(set, policy, doc), refusal);
    // Nothing is written: no header and no line.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 0);
}

void TestStockDocService::runningFiguresPastWhatIsKeptAreRefused_data()
{
    QTest::addColumn<QList<double>>("second");  // the second receipt's quantity and price
    QTest::addColumn<QString>("refusal");
    // 999999999999999 received at 0, then 6E+14 more, would make a running quantity of 1.6E+15.
    QTest::newRow("quantity") << QList<double>{6e14, 0} << "G1 的结存数量[1.6E+15]数值太大，不能超过15位整数！";
    // 1 at 1E+15 − 1, then 1 at 9E+14, would make a running amount of 1.9E+15.
    QTest::newRow("amount") << QList<double>{1, 9e14} << "G1 的结存金额[1.9E+15]数值太大，不能超过15位整数！";
}

// Two receipts of one goods whose running figure would pass what a number keeps: each is
// saved, the first is audited, the audit of the second is refused with the number rule's
// message and writes nothing.
void TestStockDocService::runningFiguresPastWhatIsKeptAreRefused()
{
    QFETCH(QList<double>, second);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set, false);
    Database& db = set.db();
    // G1 starts empty, so the running figures come from the two receipts alone.
    db.execute(QStringLiteral("UPDATE TA4 SET V3 = 0, V4 = 0, V5 = 0 WHERE F1 = 'G1'"));
    const StockDocPolicy policy = PurchaseReceiptPolicy();
    // The quantity row receives fifteen nines at price 0, and the amount row receives 1 at 1E+15 −
    // 1; each is a figure the save still accepts.
    const StockDocLine first = second[1] == 0 ? stockLine(QStringLiteral("G1"), 999999999999999.0, 0)
                                              : stockLine(QStringLiteral("G1"), 1, 1e15 - 1);
    // Each receipt is paid in full, so the supplier's balance stays small and
    // only the goods' running figure can pass the bound.
    StockDoc r1 = stockDoc(QStringLiteral("R1"), QDate(2024, 5, 13), QStringLiteral("A001"), {first});
    r1.head.paid = first.amount;
    QCOMPARE(save(set, policy, r1), QString());
    const StockDocLine secondLine = stockLine(QStringLiteral("G1"), second[0], second[1]);
    StockDoc r2 = stockDoc(QStringLiteral("R2"), QDate(2024, 5, 14), QStringLiteral("A001"), {secondLine});
    r2.head.paid = secondLine.amount;
    QCOMPARE(save(set, policy, r2), QString());
    // The first audit stays within the bound and is kept.
    QCOMPARE(AuditStockDoc(set.app(), policy, QStringLiteral("R1")), QString());
    // G1's quantity and amount joined, together with the count of audited headers, are taken here
    // to show that the refused audit wrote nothing.
    const QString before = db.scalar(QStringLiteral("SELECT F8 || '/' || Fje FROM TA4 WHERE F1 = 'G1'")).toString();
    const int balance = db.scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F6 <> ''")).toInt();
    QCOMPARE(AuditStockDoc(set.app(), policy, QStringLiteral("R2")), refusal);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 || '/' || Fje FROM TA4 WHERE F1 = 'G1'")).toString(), before);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F6 <> ''")).toInt(), balance);
    // R2 stays unaudited, with F6 and SRT empty on the header and SH and SRT empty on its line.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 || '/' || SRT FROM TB1 WHERE F1 = 'R2'")).toString(), QStringLiteral("/"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT ifnull(SH, '') || '/' || SRT FROM TB11 WHERE F0 = 'R2'")).toString(),
             QStringLiteral("/"));
}

void TestStockDocService::refusesWhatAnotherWorkstationChanged_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    const QString notSaved = QStringLiteral("此单据在本窗口打开之后已被其他工作站修改、删除或审核，本次修改没有保存！"
                                            "\r\r请重新打开该单据再修改。");
    const QString notDeleted = QStringLiteral("此单据在本窗口打开之后已被其他工作站修改、删除或审核，没有删除！"
                                              "\r\r请重新打开该单据再操作。");
    // An audited or unaudited document meets the state checks first, each with its own message.
    QTest::newRow("edit, audited") << "edit" << "audit" << "此单据已经审核，不可修改！";
    QTest::newRow("delete, audited") << "delete" << "audit" << "该单据已审核，不能删除！";
    QTest::newRow("audit, audited") << "audit" << "audit" << "该单据已审核，不需要再次审核！";
    QTest::newRow("unaudit, unaudited") << "unaudit" << "unaudit" << "该单据未审核，不能执行撤销审核！";
    // A change, a delete, or an audit taken back all leave the old load out of date, so a save or
    // delete made on it is refused with the workstation text.
    QTest::newRow("edit, changed") << "edit" << "change" << notSaved;
    QTest::newRow("edit, deleted") << "edit" << "delete" << notSaved;
    QTest::newRow("edit, audited and taken back") << "edit" << "audit+unaudit" << notSaved;
    QTest::newRow("delete, changed") << "delete" << "change" << notDeleted;
    QTest::newRow("delete, deleted") << "delete" << "delete" << notDeleted;
    // An empty meanwhile clears the loaded stamp, and the save is refused just as for a document
    // changed since loading.
    QTest::newRow("edit, never loaded") << "edit" << "" << notSaved;
}

// Two workstations on one file: this one loads the document, the other (its own
// connection and service) acts on it, then this one's save, delete, audit or unaudit
// must refuse and write nothing.
void TestStockDocService::refusesWhatAnotherWorkstationChanged()
{
    QFETCH(QString, action);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    FreshAccountSet set;
    prepare(set);
    const StockDocPolicy policy = PurchaseReceiptPolicy();
    const QString no = QStringLiteral("RK2405130001");
    QCOMPARE(save(set, policy, stockDoc(no, QDate(2024, 5, 13), QStringLiteral("A001"),
                                       {stockLine(QStringLiteral("G1"), 2, 3), stockLine(QStringLiteral("G2"), 1, 4)})),
             QString());
    // For the unaudit row this station audits first, so that the other station can take the audit
    // back.
    if (action == QLatin1String("unaudit"))
        QCOMPARE(AuditStockDoc(set.app(), policy, no), QString());
    // This station's copy carries the stamp from the moment it was loaded.
    StockDoc loaded = *LoadStockDoc(set.db(), no);
    if (meanwhile.isEmpty())
        loaded.loadedStamp.clear();

    {
        // A separate App on the same file has its own connection and operator, 李四.
        App other;
        other.CurrentDatabase.open(set.setPath());
        other.OperatorName = QStringLiteral("李四");
        const QString typeName = StockDocTypeName(other.CurrentDatabase, policy);
        // startsWith and endsWith let audit+unaudit run both steps, the audit first.
        if (meanwhile.startsWith(QLatin1String("audit")))
            QCOMPARE(AuditStockDoc(other, policy, no), QString());
        if (meanwhile.endsWith(QLatin1String("unaudit")))
            QCOMPARE(UnauditStockDoc(other, policy, no), QString());
        if (meanwhile == QLatin1String("change")) {
            StockDoc theirs = *LoadStockDoc(other.CurrentDatabase, no);
            theirs.lines[0].qty = 7;
            theirs.lines[0].amount = 21;
            QCOMPARE(SaveStockDoc(other, policy, typeName, theirs, no), QString());
        }
        if (meanwhile == QLatin1String("delete"))
            QCOMPARE(DeleteStockDoc(other, no, LoadStockDoc(other.CurrentDatabase, no)->loadedStamp), QString());
    }
    // The snapshot is taken after the other station's work, so the comparison covers only this
    // station's answer.
    const QStringList before = PostingSnapshot(set.db());
    QString answer;
    if (action == QLatin1String("edit")) {
        loaded.lines[1].qty = 5;
        loaded.lines[1].amount = 20;
        answer = save(set, policy, loaded, no);
    } else if (action == QLatin1String("delete")) {
        answer = DeleteStockDoc(set.app(), no, loaded.loadedStamp);
    } else if (action == QLatin1String("audit")) {
        answer = AuditStockDoc(set.app(), policy, no);
    } else {
        answer = UnauditStockDoc(set.app(), policy, no);
    }
    QCOMPARE(answer, message);
    QCOMPARE(PostingSnapshot(set.db()), before);
    QVERIFY(!set.db().inTransaction());
}

void TestStockDocService::unchangedSaveStoresWhatWasStored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("sign");
    // Four kinds, each tried with positive and with negative quantities on its first two lines.
    for (const char* kind : {"purchase receipt", "production receipt", "sales delivery", "department issue"}) {
        QTest::addRow("%s, positive", kind) << QString::fromLatin1(kind) << 1;
        QTest::addRow("%s, negative", kind) << QString::fromLatin1(kind) << -1;
    }
}

// Negative lines are allowed while setting 3 is 0; loading a document and saving it
// unchanged stores exactly what was stored, every column of header and lines.
void TestStockDocService::unchangedSaveStoresWhatWasStored()
{
    QFETCH(QString, kind);
    QFETCH(int, sign);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QMap<QString, std::pair<StockDocPolicy, QString>> kinds{
        {QStringLiteral("purchase receipt"), {PurchaseReceiptPolicy(), QStringLiteral("A001")}},
        {QStringLiteral("production receipt"), {ProductionReceiptPolicy(), QStringLiteral("P001")}},
        {QStringLiteral("sales delivery"), {SalesDeliveryPolicy(), QStringLiteral("B001")}},
        {QStringLiteral("department issue"), {DepartmentIssuePolicy(), QStringLiteral("P001")}}};
    // Each kind carries its policy and the unit it is written to: a supplier, a department or a
    // customer.
    const auto& [policy, unit] = kinds.value(kind);
    StockDoc doc = stockDoc(QStringLiteral("D1"), QDate(2024, 5, 13), unit,
                            {stockLine(QStringLiteral("G1"), sign * 2, 3.5, QStringLiteral("A"), QStringLiteral("it's")),
                             stockLine(QStringLiteral("G2"), sign * 1.5, 4), stockLine(QStringLiteral("G3"), 3, 0.25)});
    doc.lines[0].originalPrice = 4;
    doc.lines[0].discount = 0.875;
    doc.head.note = QStringLiteral("备注");
    doc.head.paid = 1;
    QCOMPARE(save(set, policy, doc), QString());
    // Rows coloured from the list's menu keep their colours too.
    db.execute(QStringLiteral("UPDATE TB11 SET BColor = 255, FColor = 65280 WHERE Oid = 2"));
    db.execute(QStringLiteral("UPDATE TB1 SET BColor = 16776960"));

    const RecordSet first = db.query(QStringLiteral("SELECT F6, F8, C6, C7, C8 FROM TB11 WHERE Oid = 1"));
    // F6 and F8 store quantity and amount times the type's lineSign and the row's sign; for
    // example, −1 × −1 × 2 stores 2.
    QCOMPARE(first.number(0, 0), policy.docType().lineSign * sign * 2.0);
    QCOMPARE(first.number(0, 1), policy.docType().lineSign * sign * 7.0);
    if (policy.docType().reportSide == StockSide::Out) {
        // The out side holds the line as typed: quantity, price and amount.
        QCOMPARE(first.number(0, 2), sign * 2.0);
        QCOMPARE(first.number(0, 3), 3.5);
        QCOMPARE(first.number(0, 4), sign * 7.0);
    }
    // Every posting column of the header and the lines, as the first save stored them.
    const QStringList stored = PostingSnapshot(db);
    StockDoc loaded = *LoadStockDoc(db, QStringLiteral("D1"));
    // The load gives back the quantity and amount as typed, sign included, whatever lineSign did
    // to F6 and F8.
    QCOMPARE(loaded.lines[0].qty, sign * 2.0);
    QCOMPARE(loaded.lines[0].amount, sign * 7.0);
    // Saving the unchanged load over D1 must leave every column as it was.
    QCOMPARE(save(set, policy, loaded, QStringLiteral("D1")), QString());
    QCOMPARE(PostingSnapshot(db), stored);

    // The data refresh with totals values an unaudited issue by the same columns.
    RefreshDocumentTotals(db);
    QCOMPARE(PostingSnapshot(db), stored);
}

void TestStockDocService::serialCountsHeadersWithoutLines()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // A header with no lines, posted directly, takes serial S202405130001: its date, 2024-05-13,
    // followed by a four-digit count.
    db.execute(QStringLiteral("INSERT INTO TB1 (F1, F2, F3, F6, F9, K9, K, LB, S2, SRT) "
                              "VALUES ('EMPTY', '2024-05-13', 'A001', '', 0, 0, 0, 1, '采购入库单', '')"));
    QCOMPARE(PostDocument(db, PostingRules{}, QStringLiteral("EMPTY"), QStringLiteral("张三"), {}, StoredKindRule(db, QStringLiteral("EMPTY"))),
             QStringLiteral("S202405130001"));
    QCOMPARE(save(set, PurchaseReceiptPolicy(),
                  stockDoc(QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("A001"),
                          {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    // The next audit on the same date takes 0002, so the header without lines was counted.
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK1")), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT SRT FROM TB1 WHERE F1 = 'RK1'")).toString(),
             QStringLiteral("S202405130002"));
}

void TestStockDocService::productionReceiptStaysSettled()
{
    FreshAccountSet set;
    prepare(set);
    StockDoc doc = stockDoc(QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("P001"),
                           {stockLine(QStringLiteral("G1"), 3, 100.5)});
    // Settlement 0 is asked for, yet the stored K is 1.
    doc.head.settlement = 0;
    QCOMPARE(save(set, ProductionReceiptPolicy(), doc), QString());
    QCOMPARE(AuditStockDoc(set.app(), ProductionReceiptPolicy(), QStringLiteral("RK1")), QString());
    const RecordSet head = set.db().query(QStringLiteral("SELECT K, Kstr, S2, QC, YF, FK, QM FROM TB1"));
    // A production receipt is stored as settled: K is 1 with 零付款结算, YF is 0 and QM equals QC, and
    // its line's V1 is 0.
    QCOMPARE(head.value(0, 0).toInt(), 1);
    QCOMPARE(head.text(0, 1), QStringLiteral("零付款结算"));
    QCOMPARE(head.text(0, 2), QStringLiteral("生产入库单"));
    QCOMPARE(head.value(0, 4).toDouble(), 0.0);
    QCOMPARE(head.value(0, 6).toDouble(), head.value(0, 3).toDouble());
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT V1 FROM TB11")).toInt(), 0);
}

void TestStockDocService::searchConditionCannotEscapeTheKindFilter()
{
    FreshAccountSet set;
    prepare(set);
    QCOMPARE(save(set, PurchaseReceiptPolicy(),
                  stockDoc(QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("A001"),
                          {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    QCOMPARE(save(set, ProductionReceiptPolicy(),
                  stockDoc(QStringLiteral("SC1"), QDate(2024, 5, 13), QStringLiteral("P001"),
                          {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    const StockDocPolicy p = PurchaseReceiptPolicy();
    // The condition ends in OR 1 = 1, which on its own would match every header, yet the list
    // still holds only RK1 and not SC1, the production receipt.
    const StockDocList list = ListStockDocs(set.db(), p, StockDocTypeName(set.db(), p),
                                            QStringLiteral("TB1.F1 = ? OR 1 = 1"), {QStringLiteral("X")},
                                            QStringLiteral("#0.00"));
    QCOMPARE(list.rows, 1);
    QCOMPARE(list.cells[0], QStringLiteral("RK1"));
    // Cells are stored row by row; the date is shown without zero padding, and the sixth cell
    // follows the #0.00 format.
    QCOMPARE(list.cells[1], QStringLiteral("2024-5-13"));
    QCOMPARE(list.cells[5], QStringLiteral("1.00"));
}

void TestStockDocService::searchAnswerListsOnlyTheKindWithOrphans()
{
    FreshAccountSet set;
    prepare(set);
    AddUnit(set.db(), {QStringLiteral("A002"), QStringLiteral("供应商二"), UnitKind::Supplier, 0});
    const QDate day(2024, 5, 13);
    QCOMPARE(save(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("RK1"), day, QStringLiteral("A001"),
                                                          {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    QCOMPARE(save(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("RK3"), day, QStringLiteral("A002"),
                                                          {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    QCOMPARE(save(set, ProductionReceiptPolicy(), stockDoc(QStringLiteral("SC1"), day, QStringLiteral("P001"),
                                                            {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    // Deleting A002 from the units leaves RK3 pointing at a unit that no longer exists.
    set.db().execute(QStringLiteral("DELETE FROM TA1 WHERE F1 = 'A002'"));

    // "编号 = RK1 或者 编号 = SC1 或者 编号 = RK3", as the search dialog answers it.
    const QVector<QueryField> fields = StockDocSearchFields({QStringLiteral("入库单号")});
    // The default headers give seven fields, and fields[0] is the document number captioned 入库单号.
    QCOMPARE(fields.size(), 7);
    QVector<QueryCondition> conditions;
    // The first condition has no join, and each later one is joined with Or.
    for (const char* no : {"RK1", "SC1", "RK3"})
        conditions << MakeQueryCondition(conditions.isEmpty() ? QueryJoin::First : QueryJoin::Or, fields[0],
                                         QueryOp::Equal, QString::fromLatin1(no));
    const std::optional<QString> condition =
        StockDocSearchCondition(QueryStatement(StockDocSearchHead(), conditions));
    QVERIFY(condition);
    const StockDocPolicy p = PurchaseReceiptPolicy();
    const QString type = StockDocTypeName(set.db(), p);
    // With the last argument true, documents whose unit is gone are listed: RK3 appears with an
    // empty unit cell, and SC1 stays out as another kind.
    StockDocList list = ListStockDocs(set.db(), p, type, *condition, {}, QStringLiteral("#0.00"), true);
    QCOMPARE(list.rows, 2);
    QCOMPARE(list.cells[0], QStringLiteral("RK1"));
    // Each row has cols cells, so index cols starts row 2.
    QCOMPARE(list.cells[size_t(list.cols)], QStringLiteral("RK3"));
    QCOMPARE(list.cells[size_t(list.cols) + 2], QString());  // its unit is gone
    // The opening list joins the units: the orphan is left out there.
    QCOMPARE(ListStockDocs(set.db(), p, type, *condition, {}, QStringLiteral("#0.00")).rows, 1);
    // No condition: every document of the type; a cancelled search: nothing to load.
    QCOMPARE(*StockDocSearchCondition(QueryStatement(StockDocSearchHead(), {})), QString());
    QVERIFY(!StockDocSearchCondition(QString()));
    // The extra header item is searched only when it is configured.
    QStringList headers(12);
    headers[11] = QStringLiteral("合同号");
    QCOMPARE(StockDocSearchFields(headers).size(), 8);
    QCOMPARE(StockDocSearchFields(headers).last().column, QStringLiteral("TB1.OD"));
}

void TestStockDocService::lineExportTexts()
{
    // Three caption,value pairs before the lines; the footer starts with a comma and
    // puts a carriage return between the auditor and the note. Texts stay as typed.
    QCOMPARE(StockDocExportHeader({{QStringLiteral("入库单号"), QStringLiteral("RK1")},
                                   {QStringLiteral("入库日期"), QStringLiteral("2024-5-13")},
                                   {QStringLiteral("供货单位"), QStringLiteral("甲,乙")}}),
             QStringLiteral("入库单号,RK1,入库日期,2024-5-13,供货单位,甲,乙"));
    // An empty auditor still leaves its caption and a trailing comma before the carriage return.
    QCOMPARE(StockDocExportFooter({{QStringLiteral("录入员"), QStringLiteral("张三")},
                                   {QStringLiteral("审核人"), QString()}},
                                  {QStringLiteral("附注"), QStringLiteral("O'Neil")}),
             QStringLiteral(",录入员,张三,审核人,\r附注,O'Neil"));
}

void TestStockDocService::backDatedAuditAndUnauditMatchPerLineCycle_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<bool>("department");
    // Each kind is tried both with and without the attribute column.
    QTest::newRow("purchase, with attribute") << true << false;
    QTest::newRow("purchase, without attribute") << false << false;
    QTest::newRow("production, with attribute") << true << true;
    QTest::newRow("production, without attribute") << false << true;
}

void TestStockDocService::backDatedAuditAndUnauditMatchPerLineCycle()
{
    QFETCH(bool, attribute);
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set, attribute);
    const PostingRules rules = PostingRules::of(set.app());
    postHistory(set.db(), rules);
    const StockDocPolicy policy = department ? ProductionReceiptPolicy() : PurchaseReceiptPolicy();
    // BACK, dated 2024-05-03, falls between H1 and H2 of the history, so later postings of G1 and
    // G2 depend on it; G1 appears twice, with attributes A and B.
    StockDoc doc = stockDoc(QStringLiteral("BACK"), QDate(2024, 5, 3), department ? QStringLiteral("P001")
                                                                                 : QStringLiteral("A001"),
                           {stockLine(QStringLiteral("G1"), 2, 5.55, QStringLiteral("A")),
                            stockLine(QStringLiteral("G2"), 4, 1.25), stockLine(QStringLiteral("G1"), 1, 7, QStringLiteral("B")),
                            stockLine(QStringLiteral("G3"), 2, 2)});
    doc.head.paid = 3;
    QCOMPARE(save(set, policy, doc), QString());

    // The copy is taken before the audit, so both files start from the unaudited BACK.
    Database copy;
    copy.open(copyOf(set, QStringLiteral("copy.vxs")));
    QCOMPARE(AuditStockDoc(set.app(), policy, QStringLiteral("BACK")), QString());
    // The header is read from the copy, so the reference posts the balance move from the copy's
    // own data.
    const StockDocHeader head = LoadStockDoc(copy, QStringLiteral("BACK"))->head;
    // The reference posts BACK line by line on the copy, and both files must then match in every
    // posted column.
    PostLineByLine(copy, rules, QStringLiteral("BACK"), set.app().OperatorName,
                   StockDocBalanceMove(copy, policy, head), OutPriceRule::Zero);
    QCOMPARE(PostingSnapshot(set.db()), PostingSnapshot(copy));

    QCOMPARE(UnauditStockDoc(set.app(), policy, QStringLiteral("BACK")), QString());
    // Unposting line by line on the copy must match the service's unaudit in the same way.
    UnpostLineByLine(copy, rules, QStringLiteral("BACK"), OutPriceRule::Zero);
    QCOMPARE(PostingSnapshot(set.db()), PostingSnapshot(copy));
}

void TestStockDocService::outPriceFollowsTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("unaudit");
    QTest::addColumn<bool>("attribute");
    // A receipt of 3 at 10.00 (price 3.33); an issue of 1 goes out at 3.33 and leaves
    // 2 at 6.67, a running price of 3.34. What follows must go out at 3.34.
    QTest::newRow("receipt unaudited") << 1 << true << true;
    QTest::newRow("receipt unaudited, no attribute") << 1 << true << false;
    QTest::newRow("stocktaking shortage after an issue") << 7 << false << true;
    QTest::newRow("stocktaking shortage, no attribute") << 7 << false << false;
    QTest::newRow("return to supplier unaudited") << 2 << true << true;
}

void TestStockDocService::outPriceFollowsTheKind()
{
    QFETCH(int, kind);
    QFETCH(bool, unaudit);
    QFETCH(bool, attribute);
    FreshAccountSet set;
    prepare(set, attribute);
    Database& db = set.db();
    const PostingRules rules = PostingRules::of(set.app());
    receiveThreeForTen(db, rules);
    DocSpec issue{QStringLiteral("CK1"), QDate(2024, 5, 2), QStringLiteral("B001"), DocKind::Outbound};
    issue.lines = {{QStringLiteral("G1"), 1, 9}};
    AddDocument(db, issue);
    PostDocument(db, rules, QStringLiteral("CK1"), QStringLiteral("张三"), {}, StoredKindRule(db, QStringLiteral("CK1")));
    // CK1 goes out at 3.33, which is 10 ÷ 3 rounded.
    QCOMPARE(db.scalar(QStringLiteral("SELECT C7 FROM TB11 WHERE F0 = 'CK1'")).toDouble(), 3.33);

    DocSpec middle{QStringLiteral("MID"), QDate(2024, 5, 3), QStringLiteral("A001"), DocKind(kind)};
    // MID, one G1, falls on 2024-05-03, between CK1 and CK2.
    middle.lines = {{QStringLiteral("G1"), 1, 5, {}, 1, 2}};
    // The stocktaking rows write the document to unit 0000 instead of the supplier.
    if (kind == 7)
        middle.unit = QStringLiteral("0000");
    AddDocument(db, middle);
    DocSpec later{QStringLiteral("CK2"), QDate(2024, 5, 4), QStringLiteral("B001"), DocKind::Outbound};
    later.lines = {{QStringLiteral("G1"), 1, 9}};
    AddDocument(db, later);
    PostDocument(db, rules, QStringLiteral("CK2"), QStringLiteral("张三"), {}, StoredKindRule(db, QStringLiteral("CK2")));
    // For the unaudit rows, MID is posted after CK2 even though it is dated before it, and the
    // unpost below must undo that posting.
    if (unaudit)
        PostDocument(db, rules, QStringLiteral("MID"), QStringLiteral("张三"), {}, OutPriceRule::Zero);

    Database copy;
    copy.open(copyOf(set, QStringLiteral("copy.vxs")));
    if (unaudit) {
        // The service unposts on the file and the reference unposts line by line on the copy, and
        // CK2 then goes out at 6.67 ÷ 2 = 3.34 again.
        UnpostDocument(db, rules, QStringLiteral("MID"), OutPriceRule::Zero);
        UnpostLineByLine(copy, rules, QStringLiteral("MID"), OutPriceRule::Zero);
        QCOMPARE(db.scalar(QStringLiteral("SELECT C7 FROM TB11 WHERE F0 = 'CK2'")).toDouble(), 3.34);
    } else {
        // MID is posted on both files, and the stocktaking shortage goes out at the running 3.34.
        PostDocument(db, rules, QStringLiteral("MID"), QStringLiteral("张三"), {}, OutPriceRule::Zero);
        PostLineByLine(copy, rules, QStringLiteral("MID"), QStringLiteral("张三"), {}, OutPriceRule::Zero);
        QCOMPARE(db.scalar(QStringLiteral("SELECT C7 FROM TB11 WHERE F0 = 'MID'")).toDouble(), 3.34);
    }
    // Both routes must leave the same posted columns.
    QCOMPARE(PostingSnapshot(db), PostingSnapshot(copy));
}

void TestStockDocService::backDatedReceiptRepricesLaterIssues()
{
    FreshAccountSet set;
    prepare(set, false);
    Database& db = set.db();
    const PostingRules rules = PostingRules::of(set.app());
    receiveThreeForTen(db, rules);
    // Issues of one G1 each, on 05-02 and on 05-04.
    for (const auto& [no, day] : {std::pair{QStringLiteral("CK1"), 2}, std::pair{QStringLiteral("CK2"), 4}}) {
        DocSpec issue{no, QDate(2024, 5, day), QStringLiteral("B001"), DocKind::Outbound};
        issue.lines = {{QStringLiteral("G1"), 1, 9}};
        AddDocument(db, issue);
        PostDocument(db, rules, no, QStringLiteral("张三"), {}, StoredKindRule(db, no));
    }

    // A receipt of 1 at 5.00 dated between the two issues, audited through the service.
    const StockDocPolicy policy = PurchaseReceiptPolicy();
    // Both receipt policies post with OutPriceRule::Zero, the rule the reference walk is given
    // below.
    QCOMPARE(policy.audit.outPrice, OutPriceRule::Zero);
    QCOMPARE(ProductionReceiptPolicy().audit.outPrice, OutPriceRule::Zero);
    QCOMPARE(save(set, policy, stockDoc(QStringLiteral("MID"), QDate(2024, 5, 3), QStringLiteral("A001"),
                                       {stockLine(QStringLiteral("G1"), 1, 5)})),
             QString());
    Database copy;
    copy.open(copyOf(set, QStringLiteral("copy.vxs")));
    QCOMPARE(AuditStockDoc(set.app(), policy, QStringLiteral("MID")), QString());
    PostLineByLine(copy, rules, QStringLiteral("MID"), set.app().OperatorName,
                   StockDocBalanceMove(copy, policy, LoadStockDoc(copy, QStringLiteral("MID"))->head), policy.audit.outPrice);
    // The later issue goes out at the running price the receipt gave: (6.67 + 5) / 3.
    QCOMPARE(db.scalar(QStringLiteral("SELECT C7 FROM TB11 WHERE F0 = 'CK2'")).toDouble(), 3.89);
    // The audit matches the line-by-line reference on the copy.
    QCOMPARE(PostingSnapshot(db), PostingSnapshot(copy));

    QCOMPARE(UnauditStockDoc(set.app(), policy, QStringLiteral("MID")), QString());
    UnpostLineByLine(copy, rules, QStringLiteral("MID"), policy.audit.outPrice);
    // Walked again from the receipt's place at the running price: 6.67 / 2.
    QCOMPARE(db.scalar(QStringLiteral("SELECT C7 FROM TB11 WHERE F0 = 'CK2'")).toDouble(), 3.34);
    QCOMPARE(PostingSnapshot(db), PostingSnapshot(copy));
}

void TestStockDocService::referencePriceKeptWhenChanged()
{
    FreshAccountSet set;
    prepare(set);
    // InboundRefPrice 1 makes GoodsForLine propose the goods' stored RkF7, which is 10 for G1.
    set.app().InboundRefPrice = 1;
    set.db().execute(QStringLiteral("UPDATE TA4 SET RkF7 = 10 WHERE F1 = 'G1'"));
    std::optional<StockDocLine> proposed = GoodsForLine(set.app(), PurchaseReceiptPolicy(), QStringLiteral("G1"));
    QVERIFY(proposed);
    QCOMPARE(proposed->price, 10.0);
    // Three lines are saved: the proposal changed to 12, the proposal kept, and G2 with no
    // proposal and a typed 7.
    StockDocLine changed = *proposed;
    changed.price = 12;
    changed.amount = 12;
    StockDocLine kept = *proposed;
    std::optional<StockDocLine> typed = GoodsForLine(set.app(), PurchaseReceiptPolicy(), QStringLiteral("G2"));
    // Resetting proposed drops the proposal, so G2's 7 has nothing to be compared with.
    typed->proposed.reset();
    typed->price = 7;
    QCOMPARE(save(set, PurchaseReceiptPolicy(),
                  stockDoc(QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("A001"), {changed, kept, *typed})),
             QString());
    // RkF7 becomes 12, the changed price, and the three lines leave a single RkPrice row.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 12.0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM RkPrice")).toInt(), 1);
}

void TestStockDocService::printStaging()
{
    FreshAccountSet set;
    prepare(set);
    set.app().CompanyName = QStringLiteral("公司");
    StockDoc doc = stockDoc(QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("A001"),
                           {stockLine(QStringLiteral("G1"), 2, 3.5, QStringLiteral("A")), stockLine(QStringLiteral("G2"), 1, 4)});
    QCOMPARE(save(set, PurchaseReceiptPolicy(), doc), QString());
    const StockDoc stored = *LoadStockDoc(set.db(), QStringLiteral("RK1"));
    const auto value = [](const PlistPrint& job, const QString& name) {
        for (const auto& [n, v] : job.values())
            if (n == name)
                return v;
        return QStringLiteral("<none>");
    };
    PlistPrint job(set.app());
    QCOMPARE(StageStockDocPrint(set.app(), PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), stored, 1, true, job),
             QString());
    // With arguments 1 and true, Pid picks the layout 采购入库二 for this kind.
    QCOMPARE(job.Pid, QStringLiteral("采购入库二"));
    QCOMPARE(job.rowCount(), 2);
    QCOMPARE(job.PrnSQL, QStringLiteral("select F1,F2,F3,F4,F6,F7,F8,F9,F11,F10 from plist order by F0"));
    // stage() writes the rows that PrnSQL then reads from plist.
    job.stage();
    // Rows F1..F11: code, name, spec, unit, (F5), quantity, price, amount, remark, attribute, line number.
    const RecordSet rs = set.db().query(job.PrnSQL);
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.text(0, 0), QStringLiteral("G1"));
    QCOMPARE(rs.text(0, 1), QStringLiteral("货品G1"));
    // The quantity cell carries the unit text, 2 个.
    QCOMPARE(rs.text(0, 4), QStringLiteral("2 个"));
    QCOMPARE(rs.text(0, 6), QStringLiteral("7.00"));
    QCOMPARE(rs.text(0, 8), QStringLiteral("1"));
    QCOMPARE(rs.text(0, 9), QStringLiteral("A"));
    QCOMPARE(rs.text(1, 8), QStringLiteral("2"));
    // SumJe is 7 + 4 = 11.00 and SumSl is 2 + 1 = 3.
    QCOMPARE(value(job, "SumJe"), QStringLiteral("11.00"));
    QCOMPARE(value(job, "SumSl"), QStringLiteral("3"));
    QCOMPARE(value(job, "单位编码"), QStringLiteral("A001"));
    // Prices hidden: price and amount are single blanks, no amount in words.
    PlistPrint hidden(set.app());
    QCOMPARE(StageStockDocPrint(set.app(), PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), stored, 0, false, hidden),
             QString());
    hidden.stage();
    // The same rows are read back from temp.Plist.
    const RecordSet blank = set.db().query(QStringLiteral("SELECT F7, F8 FROM temp.Plist ORDER BY F0"));
    QCOMPARE(blank.text(0, 0), QStringLiteral(" "));
    QCOMPARE(blank.text(0, 1), QStringLiteral(" "));
    QCOMPARE(value(hidden, "SumJe"), QStringLiteral(" "));
    QCOMPARE(value(hidden, "SumJeDX"), QStringLiteral("<none>"));

    // The sysinfo row is updated in place, or inserted when the update touched no row, so the
    // setting exists either way.
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 2 WHERE ID = 7716"));
    if (set.db().changes() == 0)
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (7716, 2)"));
    PlistPrint refused(set.app());
    // Under this setting, printing the unaudited RK1 is refused, and the message is the answer.
    QCOMPARE(StageStockDocPrint(set.app(), PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), stored, 0, true, refused),
             QStringLiteral("根据系统设置，单据只能在审核之后打印。该单据未审核，不能打印！"));
}

void TestStockDocService::eachKindStoresWhatItsTypeSays_data()
{
    QTest::addColumn<StoreCase>("kind");
    QTest::addColumn<QString>("query");  // over the document "D"
    QTest::addColumn<QString>("stored");
    // The header columns K, YF, FK and QM of D, joined by slashes.
    const QString head = QStringLiteral("SELECT K || '/' || YF || '/' || FK || '/' || QM FROM TB1 WHERE F1 = 'D'");
    const QString discount = QStringLiteral("SELECT group_concat(ZK, '/') FROM TB11 WHERE F0 = 'D'");
    // The header holds the lines' total with the type's sign: nothing is left over.
    const QString total = QStringLiteral("SELECT round(F9 + (SELECT total(F8) FROM TB11 WHERE F0 = 'D'), 2) || '/' || "
                                         "F9 FROM TB1 WHERE F1 = 'D'");
    // A rework return is stored with K 1 and YF, FK and QM all 0, for department P001, which
    // starts at 0.
    QTest::newRow("rework return is settled off the department's account")
        << StoreCase{ReworkReturnPolicy, QStringLiteral("P001"), {{QStringLiteral("G1"), 2, 5}}, true} << head
        << "1.0/0.0/0.0/0.0";
    // The purchase return books −10 (2 × 5) to A001, so QM is 100 − 10 = 90.
    QTest::newRow("purchase return is booked to the supplier")
        << StoreCase{PurchaseReturnPolicy, QStringLiteral("A001"), {{QStringLiteral("G1"), 2, 5}}, true} << head
        << "0.0/-10.0/0.0/90.0";
    // A department's lines, as the quick-entry strip takes them, have no discount.
    QTest::newRow("department issue lines without a discount")
        << StoreCase{DepartmentIssuePolicy, QStringLiteral("P001"),
                     {{QStringLiteral("G1"), 1, 0}, {QStringLiteral("G2"), 2, 0}}}
        << discount << "0.0/0.0";
    // A sales delivery line keeps a ZK of 1.0.
    QTest::newRow("sales delivery lines undiscounted")
        << StoreCase{SalesDeliveryPolicy, QStringLiteral("B001"), {{QStringLiteral("G1"), 1, 9}}} << discount
        << "1.0";
    // Book 3 and counted 1 give quantity −2 at price −2, an amount of 4, which is stored positive
    // in C238, C8 and F8.
    QTest::newRow("stocktaking loss at a negative price stores its amount positive")
        << StoreCase{StocktakingPolicy, StocktakingUnit(), {{QStringLiteral("G1"), 3, -2, 1.0}}}
        << "SELECT C236 || '/' || C237 || '/' || C238 || '/' || C8 || '/' || R148 || '/' || F8 FROM TB11 "
           "WHERE F0 = 'D'"
        << "2.0/-2.0/4.0/4.0/0.0/4.0";
    QTest::newRow("customer return keeps its signed total after the audit")
        << StoreCase{CustomerReturnPolicy, QStringLiteral("B001"),
                     {{QStringLiteral("G1"), 3, 10}, {QStringLiteral("G2"), -1, 5}}, true}
        << total << "0.0/-25.0";
    // The prices are typed as 0, yet F9 ends at −3.33, and header plus lines still rounds to 0.
    QTest::newRow("department return keeps its signed total after the audit")
        << StoreCase{DepartmentReturnPolicy, QStringLiteral("P001"),
                     {{QStringLiteral("G1"), 2, 0}, {QStringLiteral("G2"), -1, 0}}, true}
        << total << "0.0/-3.33";
}

// Each kind saved (and audited) through the service its window calls, on a real
// account-set file, and the stored columns read back.
void TestStockDocService::eachKindStoresWhatItsTypeSays()
{
    QFETCH(StoreCase, kind);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    FreshAccountSet set;
    prepare(set, false);
    App& app = set.app();
    app.NoOverIssue = 0;
    const StockDocPolicy policy = kind.policy();
    const QDate date(2024, 5, 13);
    StockDoc doc = stockDoc(QStringLiteral("D"), date, kind.unit, {});
    for (const CaseLine& c : kind.lines) {
        // GoodsForLine fills the line for this unit and date, and the case's figures then
        // overwrite quantity and price.
        std::optional<StockDocLine> l = GoodsForLine(app, policy, c.goods, kind.unit, date);
        QVERIFY(l);
        l->qty = c.qty;
        // For a count, book is the case's qty, counted is its counted figure, and the line
        // quantity is their difference: 1 − 3 = −2 in the stocktaking row.
        if (c.counted) {
            l->book = c.qty;
            l->counted = c.counted;
            l->qty = *c.counted - c.qty;
        }
        l->price = c.price;
        // The amount is quantity times price, for example 3 × 10 = 30 or (−2) × (−2) = 4.
        l->amount = l->qty * l->price;
        doc.lines << *l;
    }
    QCOMPARE(save(set, policy, doc), QString());
    if (kind.audit)
        QCOMPARE(AuditStockDoc(app, policy, QStringLiteral("D")), QString());
    QCOMPARE(set.db().scalar(query).toString(), stored);
    // ChainFault finds no fault in the balance chains after the save.
    QCOMPARE(ChainFault(set.db()), QString());
}

// A rework return audited, an issue to the same department after it, the return
// taken back and audited again: the department's chain never leaves its opening.
void TestStockDocService::reworkReturnNeverMovesTheDepartmentsBalance()
{
    FreshAccountSet set;
    prepare(set, false);
    App& app = set.app();
    app.NoOverIssue = 0;
    Database& db = set.db();
    // P001 is given an opening of 40, so any movement would show in the chain.
    db.execute(QStringLiteral("UPDATE TA1 SET NK = 40 WHERE F1 = 'P001'"));
    const StockDocPolicy rework = ReworkReturnPolicy();
    const StockDocPolicy issue = DepartmentIssuePolicy();
    QCOMPARE(save(set, rework, stockDoc(QStringLiteral("FG"), QDate(2024, 5, 13), QStringLiteral("P001"),
                                        {stockLine(QStringLiteral("G1"), 2, 5)})),
             QString());
    QCOMPARE(AuditStockDoc(app, rework, QStringLiteral("FG")), QString());
    QCOMPARE(save(set, issue, stockDoc(QStringLiteral("LY"), QDate(2024, 5, 14), QStringLiteral("P001"),
                                       {stockLine(QStringLiteral("G2"), 1, 0)})),
             QString());
    QCOMPARE(AuditStockDoc(app, issue, QStringLiteral("LY")), QString());
    // Every audited header of P001 in SRT order, each written as number:QC/YF/FK/QM.
    const QString chain = QStringLiteral("SELECT group_concat(F1 || ':' || QC || '/' || YF || '/' || FK || '/' || QM, ' ') "
                                         "FROM (SELECT * FROM TB1 WHERE F3 = 'P001' AND SRT <> '' ORDER BY SRT)");
    // Both documents open and close at 40, so neither the return nor the issue moved the
    // department's balance.
    QCOMPARE(db.scalar(chain).toString(), QStringLiteral("FG:40.0/0.0/0.0/40.0 LY:40.0/0.0/0.0/40.0"));

    QCOMPARE(UnauditStockDoc(app, rework, QStringLiteral("FG")), QString());
    // With FG unaudited, only LY remains, still at 40.
    QCOMPARE(db.scalar(chain).toString(), QStringLiteral("LY:40.0/0.0/0.0/40.0"));
    QCOMPARE(AuditStockDoc(app, rework, QStringLiteral("FG")), QString());
    // The re-audit gives FG a serial dated 2024-05-13, which sorts before LY's 05-14 serial, so FG
    // comes first again.
    QCOMPARE(db.scalar(chain).toString(), QStringLiteral("FG:40.0/0.0/0.0/40.0 LY:40.0/0.0/0.0/40.0"));
    QCOMPARE(ChainFault(db), QString());
}

VX_REGISTER_TEST(TestStockDocService)
#include "tst_stockdocservice.moc"
