/*
 * Tests the outbound stock documents through the stock-document service, each on a fresh account
 * set. Every test seeds units and goods with prepare, stores documents through save, which returns
 * the refusal text or an empty string, and saves and audits them together with post. Results are
 * read back through the service calls, through direct queries on TB1, TB11, TA4 and KhPrice, and
 * through PostingSnapshot. A refused or failed step must leave that snapshot unchanged. The
 * back-dated test replays each audit on a file copy with the per-line posting cycle and requires
 * identical snapshots.
 */
#include "core/App.h"
#include "core/Posting.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "documents/common/CostPrice.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/OutboundPolicies.h"
#include "documents/outbound/OutboundService.h"
#include "documents/stockreturn/StockReturnPolicies.h"
#include "documents/supplierreturn/SupplierReturnPolicies.h"
#include "platform/Database.h"
#include "documents/StockDocTestSupport.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/PostingReference.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTest>

// The outbound documents through the stock-document service: the cost at a
// date, the customer price, the stock check of a whole document, the last
// prices kept, the issue at cost, and posting equal to the per-line cycle.
class TestOutboundService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void costPriceAtDateTakesTheLastPostedLine_data();
    void costPriceAtDateTakesTheLastPostedLine();
    void salePriceFromQuotationOrGoods_data();
    void salePriceFromQuotationOrGoods();
    void stockCheckAddsUpTheDocumentsLines_data();
    void stockCheckAddsUpTheDocumentsLines();
    void shortageRefusesTheAuditWritingNothing();
    void negativeQuantityIsBoundNotSpliced();
    void lineWithoutTheAttributeItsStockNeedsIsRefused_data();
    void lineWithoutTheAttributeItsStockNeedsIsRefused();
    void failedSaveLeavesTheStoredDocument();
    void lastSalePricesKept();
    void departmentIssueChainedByItsStoredSettlement();
    void searchConditionCannotEscapeTheKindFilter();
    void backDatedIntoEachOthersHistoryMatchesPerLineCycle_data();
    void backDatedIntoEachOthersHistoryMatchesPerLineCycle();
};

namespace {

// Logs in as operator 001 and seeds a supplier, a customer and a department with openings 100, 50
// and 0, and goods G1 to G3 at cost 1.5 and sale price 9.9, the fallback price the sale-price test
// expects. With attribute set the account set keeps the attribute named 批号, otherwise the name is
// empty. NoOverIssue starts at 1, which turns the stock check on; tests that issue beyond stock
// set it to 0.
void prepare(FreshAccountSet& set, bool attribute = false)
{
    set.loginAs(QStringLiteral("001"));
    set.app().HpsxName = attribute ? QStringLiteral("批号") : QString();
    set.app().NoOverIssue = 1;
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    AddUnit(db, {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 50});
    AddUnit(db, {QStringLiteral("P001"), QStringLiteral("部门一"), UnitKind::Department, 0});
    for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}) {
        GoodsSpec spec{g, QStringLiteral("货品") + g};
        spec.cost = 1.5;
        spec.salePrice = 9.9;
        AddGoods(db, spec);
    }
}

// Stores doc under the policy's document type name read from the account set. An empty old saves a
// new document, while a number in old replaces that stored document. The answer is the refusal
// text, empty when the save went through.
QString save(FreshAccountSet& set, const StockDocPolicy& policy, StockDoc doc, const QString& old = {})
{
    return SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, old);
}

// Saves and audits a document of the policy.
void post(FreshAccountSet& set, const StockDocPolicy& policy, const StockDoc& doc)
{
    QCOMPARE(save(set, policy, doc), QString());
    QCOMPARE(AuditStockDoc(set.app(), policy, doc.head.number), QString());
}

// Copies the account set's file, as it stands at the call, into the set's folder under name and
// returns the copy's path, which the caller opens as a second Database to replay a posting on.
QString copyOf(FreshAccountSet& set, const QString& name)
{
    const QString path = set.folder() + name;
    QFile::copy(set.setPath(), path);
    return path;
}

}  // namespace

void TestOutboundService::costPriceAtDateTakesTheLastPostedLine_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("cost");
    // 4 in at 2.50 on the 1st, 2 out on the 5th (at 2.50), 2 in at 4.00 on the 9th: 2 at 2.50
    // and 2 at 4.00 leave a running price of 3.25.
    QTest::newRow("before any line") << QDate(2024, 4, 30) << 0.0;
    // On the 1st only R1 has been posted, so its in price 2.5 is the cost.
    QTest::newRow("after the receipt") << QDate(2024, 5, 1) << 2.5;
    // S1 on the 5th goes out at the 2.5 running price and that out price is taken; R3's 99 on the
    // same day is only saved, never audited, so it is ignored.
    QTest::newRow("after the issue: its out price") << QDate(2024, 5, 6) << 2.5;
    QTest::newRow("after the second receipt") << QDate(2024, 5, 9) << 3.25;
}

void TestOutboundService::costPriceAtDateTakesTheLastPostedLine()
{
    QFETCH(QDate, date);
    QFETCH(double, cost);
    FreshAccountSet set;
    prepare(set);
    // Posted out of date order: the key, not the entry order or SN, says which line is last.
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R2"), QDate(2024, 5, 9), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 2, 4)}));
    // R1 is posted after R2 yet dated before it, so the lines must be ordered by date and not by
    // when they were posted.
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 1), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 4, 2.5)}));
    post(set, SalesDeliveryPolicy(), stockDoc(QStringLiteral("S1"), QDate(2024, 5, 5), QStringLiteral("B001"),
                                              {stockLine(QStringLiteral("G1"), 2, 9)}));
    // An unaudited receipt on the same day counts for nothing.
    QCOMPARE(save(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R3"), QDate(2024, 5, 5),
                                                         QStringLiteral("A001"), {stockLine(QStringLiteral("G1"), 9, 99)})),
             QString());
    // CostPriceAtDate gives 0 when no posted line falls on or before the date, as in the first
    // row.
    QCOMPARE(CostPriceAtDate(set.db(), QStringLiteral("G1"), date), cost);
    const double current = set.db().scalar(QStringLiteral("SELECT F7 FROM TA4 WHERE F1 = 'G1'")).toDouble();
    // When the dated cost is 0, ProposedCostPrice falls back to the goods' stored cost in TA4 F7;
    // otherwise it proposes the dated cost.
    QCOMPARE(ProposedCostPrice(set.app(), QStringLiteral("G1"), date), cost == 0 ? current : cost);
}

void TestOutboundService::salePriceFromQuotationOrGoods_data()
{
    QTest::addColumn<int>("offer");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<double>("price");
    // B001 has G1 quoted at 8.5 in KhPrice, and OfferCustomerPrice 1 lets the quotation win over
    // the goods' price.
    QTest::newRow("quoted") << 1 << "B001" << 8.5;
    QTest::newRow("setting off") << 0 << "B001" << 9.9;
    // With no customer, the goods' sale price 9.9 set by prepare is used.
    QTest::newRow("no customer chosen") << 1 << "" << 9.9;
    // A001 is the supplier and has no KhPrice row for G1, so the goods' price applies.
    QTest::newRow("not quoted to this customer") << 1 << "A001" << 9.9;
}

void TestOutboundService::salePriceFromQuotationOrGoods()
{
    QFETCH(int, offer);
    QFETCH(QString, customer);
    QFETCH(double, price);
    FreshAccountSet set;
    prepare(set);
    set.app().OfferCustomerPrice = offer;
    set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('B001', 'G1', 8.5)"));
    // The goods code is typed in lower case and still finds G1; QVERIFY then requires that a line
    // came back at all.
    const std::optional<StockDocLine> l =
        GoodsForLine(set.app(), SalesDeliveryPolicy(), QStringLiteral("g1"), customer, QDate(2024, 5, 1));
    QVERIFY(l);
    QCOMPARE(l->price, price);
}

void TestOutboundService::stockCheckAddsUpTheDocumentsLines_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<QStringList>("attrs");
    QTest::addColumn<double>("second");  // quantity of the second G1 line; the first takes 1
    QTest::addColumn<int>("shortLine");  // 0 = covered
    // 3 of G1 in stock (2 of value A, 1 of B) and 5 of G2.
    QTest::newRow("two lines of one goods exceed the stock") << false << QStringList{"", "", ""} << 3.0 << 1;
    // 1 + 2 = 3 uses up the stock exactly and passes.
    QTest::newRow("two lines of one goods within it") << false << QStringList{"", "", ""} << 2.0 << 0;
    // Value A asks 1 of its 2 and value B asks 1 of its 1, each checked against its own stock.
    QTest::newRow("values counted apart, both covered") << true << QStringList{"A", "B", ""} << 1.0 << 0;
    // Both lines ask value B: 1 + 1 = 2 against 1.
    QTest::newRow("two lines of one value exceed it") << true << QStringList{"B", "B", ""} << 1.0 << 1;
    QTest::newRow("the shortage on a later line") << true << QStringList{"A", "A", "X"} << 1.0 << 3;
}

void TestOutboundService::stockCheckAddsUpTheDocumentsLines()
{
    QFETCH(bool, attribute);
    QFETCH(QStringList, attrs);
    QFETCH(double, second);
    QFETCH(int, shortLine);
    FreshAccountSet set;
    // The attribute must be kept before R1 is posted, so that its G1 lines are stored under A and
    // B.
    prepare(set, attribute);
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 1), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 2, 1, QStringLiteral("A")),
                                                 stockLine(QStringLiteral("G1"), 1, 1, QStringLiteral("B")),
                                                 stockLine(QStringLiteral("G2"), 5, 1)}));
    const StockDoc doc = stockDoc(QStringLiteral("S1"), QDate(2024, 5, 2), QStringLiteral("B001"),
                                  {stockLine(QStringLiteral("G1"), 1, 9, attrs[0]), stockLine(QStringLiteral("G1"), second, 9, attrs[1]),
                                   stockLine(QStringLiteral("G2"), 5, 9, attrs[2])});
    // CheckDocumentStock returns the first short line, counted from 1, or nothing when every line
    // is covered.
    const std::optional<DocumentShortage> s = CheckDocumentStock(set.app(), doc);
    QCOMPARE(s ? s->line : 0, shortLine);
    // A receipt dated after the issue does not cover it.
    set.app().NoOverIssue = 0;
    // With NoOverIssue at 0 the check is off and every row passes, the short ones included.
    QVERIFY(!CheckDocumentStock(set.app(), doc));
}

void TestOutboundService::shortageRefusesTheAuditWritingNothing()
{
    FreshAccountSet set;
    prepare(set);
    // 3 each of G1 and G2 are in stock from the 1st.
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 1), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 3, 1), stockLine(QStringLiteral("G2"), 3, 1)}));
    // The shortage is on the last line, after lines that are covered.
    QCOMPARE(save(set, SalesDeliveryPolicy(),
                  stockDoc(QStringLiteral("S1"), QDate(2024, 5, 2), QStringLiteral("B001"),
                           {stockLine(QStringLiteral("G2"), 1, 9), stockLine(QStringLiteral("G1"), 2, 9),
                            stockLine(QStringLiteral("G1"), 2, 9)})),
             QString());
    // Taken after S1 is saved, so the snapshot already holds the unaudited S1 and must match
    // exactly after the refused audit.
    const QStringList before = PostingSnapshot(set.db());
    // AuditStockDocAnswer returns the refusal, a title and the notice as separate fields, so each
    // part can be checked.
    const AuditedDoc refused = AuditStockDocAnswer(set.app(), SalesDeliveryPolicy(), QStringLiteral("S1"));
    QCOMPARE(refused.refusal, QStringLiteral("在单据[S1]中，第 2 行[G1]存量不足，不能出库!"));
    QCOMPARE(refused.title, QString());
    // The stock check's own message comes first, on its own.
    QVERIFY2(refused.notice.contains(QStringLiteral("库存数量不足！")), qPrintable(refused.notice));
    // The notice ends with that day's stock of G1, which is 3.
    QVERIFY2(refused.notice.endsWith(QStringLiteral("当天库存量：3")), qPrintable(refused.notice));
    QCOMPARE(PostingSnapshot(set.db()), before);
    // The refused audit leaves no open transaction behind.
    QVERIFY(!set.db().inTransaction());
}

void TestOutboundService::negativeQuantityIsBoundNotSpliced()
{
    FreshAccountSet set;
    prepare(set);
    // The stock check is off, so this line for G1, which was never received, is not refused.
    set.app().NoOverIssue = 0;
    // A return typed as a negative issue: stored positive (into stock), never "--5".
    StockDoc doc = stockDoc(QStringLiteral("S1"), QDate(2024, 5, 2), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), -5, 2)});
    // The note holds a quote and two dashes, and TB1 F10 must return it character for character.
    doc.head.note = QStringLiteral("x' -- y");
    QCOMPARE(save(set, SalesDeliveryPolicy(), doc), QString());
    const RecordSet rs = set.db().query(QStringLiteral("SELECT F6, F8, C236, C6, V1, LB FROM TB11"));
    // The line stores the quantity as positive 5 and 10 = 5 × 2 at price 2, while C236 keeps the
    // -5 as typed.
    QCOMPARE(rs.value(0, 0).toDouble(), 5.0);
    QCOMPARE(rs.value(0, 1).toDouble(), 10.0);
    QCOMPARE(rs.value(0, 2).toDouble(), -5.0);
    QCOMPARE(rs.value(0, 4).toInt(), 1);
    QCOMPARE(rs.value(0, 5).toInt(), 3);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F10 FROM TB1")).toString(), doc.head.note);
    // The head total F9 keeps the sign: -5 × 2 = -10.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM TB1")).toDouble(), -10.0);
    // A quantity of 0 is refused by its line number.
    StockDoc zero = stockDoc(QStringLiteral("S2"), QDate(2024, 5, 2), QStringLiteral("B001"),
                             {stockLine(QStringLiteral("G1"), 1, 2), stockLine(QStringLiteral("G2"), 0, 2)});
    // The zero quantity is refused by its position in the document, counting from 1.
    QCOMPARE(save(set, SalesDeliveryPolicy(), zero), QStringLiteral("第 2 行,数量不能为 0 ！"));
}

void TestOutboundService::lineWithoutTheAttributeItsStockNeedsIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("attribute");  // the account set keeps an attribute
    QTest::addColumn<QString>("goods");   // of the second line, which has no attribute value
    QTest::addColumn<QString>("refusal");
    // G1 is in stock under values A and B only, G2 under the empty value, G3 never posted.
    const QString g1 = QStringLiteral("第 2 行[G1]的批号不能为空！");
    // The second line issues G1 without a value while G1's stock lies under A and B only, so the
    // save is refused.
    QTest::newRow("issue of a goods kept by value") << "sales" << true << "G1" << g1;
    QTest::newRow("department issue") << "department" << true << "G1" << g1;
    // A return to the supplier is saved as a return to stock is; its audit checks the stock.
    QTest::newRow("return to the supplier") << "supplier return" << true << "G1" << "";
    // G2's stock is held under the empty value, so a line without a value matches it.
    QTest::newRow("stock under the empty value") << "sales" << true << "G2" << "";
    // G3 has no stock at all, so no value can be required of it.
    QTest::newRow("goods never posted") << "sales" << true << "G3" << "";
    // The attribute name is cleared only after R1 was posted under A and B, and with no attribute
    // kept no value is asked for.
    QTest::newRow("no attribute kept") << "sales" << false << "G1" << "";
    // A customer return brings goods in, so a line may come in without a value.
    QTest::newRow("into stock: any value may come in") << "customer return" << true << "G1" << "";
}

void TestOutboundService::lineWithoutTheAttributeItsStockNeedsIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, attribute);
    QFETCH(QString, goods);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    // The attribute is always kept while R1 is posted, so G1 is stored under A and B; the row's
    // own attribute setting is applied afterwards.
    prepare(set, true);
    set.app().NoOverIssue = 0;
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 1), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 2, 1, QStringLiteral("A")),
                                                 stockLine(QStringLiteral("G1"), 3, 1, QStringLiteral("B")),
                                                 stockLine(QStringLiteral("G2"), 5, 1)}));
    set.app().HpsxName = attribute ? QStringLiteral("批号") : QString();
    const QMap<QString, std::pair<StockDocPolicy, QString>> kinds{
        {QStringLiteral("sales"), {SalesDeliveryPolicy(), QStringLiteral("B001")}},
        {QStringLiteral("department"), {DepartmentIssuePolicy(), QStringLiteral("P001")}},
        {QStringLiteral("supplier return"), {PurchaseReturnPolicy(), QStringLiteral("A001")}},
        {QStringLiteral("customer return"), {CustomerReturnPolicy(), QStringLiteral("B001")}}};
    // Every data row names one of the four kinds in the map.
    const auto& [policy, unit] = kinds.value(kind);
    const StockDoc doc = stockDoc(QStringLiteral("S1"), QDate(2024, 5, 2), unit,
                                  {stockLine(QStringLiteral("G1"), 1, 9, QStringLiteral("A")), stockLine(goods, 1, 9)});
    const QStringList before = PostingSnapshot(set.db());
    // The first line always carries value A and is covered, so any refusal comes from the second
    // line.
    QCOMPARE(save(set, policy, doc), refusal);
    // A refused save must leave the posting tables as they were.
    if (!refusal.isEmpty())
        QCOMPARE(PostingSnapshot(set.db()), before);
}

void TestOutboundService::failedSaveLeavesTheStoredDocument()
{
    FreshAccountSet set;
    prepare(set);
    // S1 is saved but not audited, so only the stored document is at stake.
    QCOMPARE(save(set, SalesDeliveryPolicy(), stockDoc(QStringLiteral("S1"), QDate(2024, 5, 2), QStringLiteral("B001"),
                                                       {stockLine(QStringLiteral("G1"), 2, 3)})),
             QString());
    const QStringList before = PostingSnapshot(set.db());
    // The trigger aborts any insert of a TB11 line for G3, so the replacement of S1 fails partway
    // through writing its lines.
    set.db().execute(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON TB11 WHEN NEW.F1 = 'G3' "
                                    "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    StockDoc edited = stockDoc(QStringLiteral("S1"), QDate(2024, 5, 3), QStringLiteral("B001"),
                               {stockLine(QStringLiteral("G2"), 5, 1), stockLine(QStringLiteral("G3"), 1, 1)});
    // The edit carries the loadedStamp of the stored S1, as an edit made from a loaded copy would.
    edited.loadedStamp = LoadStockDoc(set.db(), QStringLiteral("S1"))->loadedStamp;
    // The database error comes out of the save as a DbError, not as refusal text.
    QVERIFY_THROWS_EXCEPTION(DbError, save(set, SalesDeliveryPolicy(), edited, QStringLiteral("S1")));
    QVERIFY(!set.db().inTransaction());
    // The rollback brings back S1 with its old date and its G1 line.
    QCOMPARE(PostingSnapshot(set.db()), before);
}

void TestOutboundService::lastSalePricesKept()
{
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 0;
    set.app().OfferCustomerPrice = 1;
    Database& db = set.db();
    // A quotation of 7 for G2, tagged 报价 and carrying an old date.
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F8, F9) VALUES ('B001', 'G2', 7, '报价', '2020-01-01')"));
    // The customer is typed as b001, yet the kept prices are found under B001.
    QCOMPARE(save(set, SalesDeliveryPolicy(), stockDoc(QStringLiteral("S1"), QDate(2024, 5, 2), QStringLiteral("b001"),
                                                       {stockLine(QStringLiteral("G1"), 1, 10), stockLine(QStringLiteral("G2"), 1, 7),
                                                        stockLine(QStringLiteral("G3"), 1, 0)})),
             QString());
    // The kept rows carry the date of saving, not the document date.
    const QString today = DateText(QDate::currentDate());
    // Gives price|tag|date of the B001 row for the goods, or an empty string when there is no row;
    // the price goes through QString::number, so 10 prints as 10.
    auto row = [&](const char* goods) {
        const RecordSet rs = db.query(QStringLiteral("SELECT F7, F8, F9 FROM KhPrice WHERE F0 = 'B001' AND F1 = ?"),
                                      {QString::fromLatin1(goods)});
        return rs.isEmpty() ? QString() : QString::number(rs.value(0, 0).toDouble()) + QLatin1Char('|') + rs.text(0, 1) + QLatin1Char('|') + rs.text(0, 2);
    };
    // G1 had no row, so the sale at 10 adds one tagged 最近交易价.
    QCOMPARE(row("G1"), QStringLiteral("10|最近交易价|") + today);
    // G2 sold at its quoted 7 leaves the quotation row as it was.
    QCOMPARE(row("G2"), QStringLiteral("7|报价|2020-01-01"));
    // A price of 0 keeps no row.
    QCOMPARE(row("G3"), QString());
    QCOMPARE(save(set, SalesDeliveryPolicy(), stockDoc(QStringLiteral("S2"), QDate(2024, 5, 2), QStringLiteral("B001"),
                                                       {stockLine(QStringLiteral("G2"), 1, 12)})),
             QString());
    // A different price, 12, replaces the quotation's price, tag and date.
    QCOMPARE(row("G2"), QStringLiteral("12|最近交易价|") + today);
    // Issues to departments never touch the quotations.
    QCOMPARE(save(set, DepartmentIssuePolicy(), stockDoc(QStringLiteral("L1"), QDate(2024, 5, 2), QStringLiteral("P001"),
                                                         {stockLine(QStringLiteral("G1"), 1, 3)})),
             QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM KhPrice WHERE F0 = 'P001'")).toInt(), 0);
}

// An issue is stored settled, whatever the caller hands in; the posting follows the index
// a document is stored with, so a row stored with index 0 books its amount.
void TestOutboundService::departmentIssueChainedByItsStoredSettlement()
{
    FreshAccountSet set;
    prepare(set, true);
    Database& db = set.db();
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 1), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 2, 2, QStringLiteral("A")),
                                                 stockLine(QStringLiteral("G1"), 2, 3, QStringLiteral("B"))}));
    StockDoc doc = stockDoc(QStringLiteral("L1"), QDate(2024, 5, 2), QStringLiteral("P001"),
                            {stockLine(QStringLiteral("G1"), 1, 9, QStringLiteral("A")),
                             stockLine(QStringLiteral("G1"), 2, 9, QStringLiteral("B"))});
    doc.head.settlement = 0;
    QCOMPARE(save(set, DepartmentIssuePolicy(), doc), QString());
    // Whatever settlement the caller set, the stored head has K = 1 and V1 = 0.
    QCOMPARE(db.scalar(QStringLiteral("SELECT K FROM TB1 WHERE F1 = 'L1'")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT V1 FROM TB1 WHERE F1 = 'L1'")).toInt(), 0);
    db.execute(QStringLiteral("UPDATE TB1 SET K = 0 WHERE F1 = 'L1'"));  // an older program's row
    QCOMPARE(AuditStockDoc(set.app(), DepartmentIssuePolicy(), QStringLiteral("L1")), QString());
    const RecordSet head = db.query(QStringLiteral("SELECT QC, YF, FK, QM, F9 FROM TB1 WHERE F1 = 'L1'"));
    // YF takes the amount at the typed price, 1 × 9 + 2 × 9 = 27, and FK stays 0.
    QCOMPARE(head.value(0, 1).toDouble(), 27.0);
    QCOMPARE(head.value(0, 2).toDouble(), 0.0);
    // QM is the opening QC plus the 27.
    QCOMPARE(head.value(0, 3).toDouble(), head.value(0, 0).toDouble() + 27.0);
    // Valued at cost: 1 x 2.50 and 2 x 2.50 (moving average of 4 at 10.00).
    const RecordSet lines = db.query(QStringLiteral("SELECT F8, C8, C238 FROM TB11 WHERE F0 = 'L1' ORDER BY Oid"));
    for (int r = 0; r < 2; ++r) {
        // Each line's F8 is the negative of its cost amount C8, and C238 repeats C8.
        QCOMPARE(lines.value(r, 0).toDouble(), -lines.value(r, 1).toDouble());
        QCOMPARE(lines.value(r, 2).toDouble(), lines.value(r, 1).toDouble());
    }
    // 1 × 2.5 = 2.5 and 2 × 2.5 = 5.0: the cost is the goods' average over both values, (2 × 2 + 2
    // × 3) / 4 = 2.5, not the price of each value.
    QCOMPARE(lines.value(0, 1).toDouble(), 2.5);
    QCOMPARE(lines.value(1, 1).toDouble(), 5.0);
    // The head F9 is the cost total, 2.5 + 5.0 = 7.5.
    QCOMPARE(head.value(0, 4).toDouble(), 7.5);
    // The unaudit leaves the amounts at cost.
    QCOMPARE(UnauditStockDoc(set.app(), DepartmentIssuePolicy(), QStringLiteral("L1")), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE F1 = 'L1'")).toDouble(), 7.5);
    // The unaudit takes back the 3 issued, leaving TA4 F8 at the 4 received.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 4.0);
}

void TestOutboundService::searchConditionCannotEscapeTheKindFilter()
{
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 0;
    QCOMPARE(save(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 1), QStringLiteral("A001"),
                                                         {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    // All three documents are only saved, not audited, and share one date, so only the kind tells
    // them apart.
    QCOMPARE(save(set, DepartmentIssuePolicy(), stockDoc(QStringLiteral("L1"), QDate(2024, 5, 1), QStringLiteral("P001"),
                                                         {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    QCOMPARE(save(set, SalesDeliveryPolicy(), stockDoc(QStringLiteral("S1"), QDate(2024, 5, 1), QStringLiteral("B001"),
                                                       {stockLine(QStringLiteral("G1"), 1, 1)})),
             QString());
    const StockDocPolicy policy = SalesDeliveryPolicy();
    // The operator's "或者" joins conditions with OR; the kind and type filter holds for all of them.
    const StockDocList list = ListStockDocs(set.db(), policy, StockDocTypeName(set.db(), policy),
                                            QStringLiteral("TB1.F1 = ? OR TB1.F1 = ? OR TB1.F1 = ?"),
                                            {QStringLiteral("R1"), QStringLiteral("L1"), QStringLiteral("S1")},
                                            QStringLiteral("#0.00"));
    // Only S1 is a sales delivery, so one row comes back although the condition names all three
    // numbers.
    QCOMPARE(list.rows, 1);
    // cells[0] is the first cell of the first row, the document number.
    QCOMPARE(list.cells[0], QStringLiteral("S1"));
}

void TestOutboundService::backDatedIntoEachOthersHistoryMatchesPerLineCycle_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<bool>("department");
    QTest::newRow("sales, with attribute") << true << false;
    QTest::newRow("sales, without attribute") << false << false;
    QTest::newRow("department, with attribute") << true << true;
    QTest::newRow("department, without attribute") << false << true;
}

void TestOutboundService::backDatedIntoEachOthersHistoryMatchesPerLineCycle()
{
    QFETCH(bool, attribute);
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set, attribute);
    set.app().NoOverIssue = 0;
    // The posting rules are read once from the App and handed to the per-line calls on the copies.
    const PostingRules rules = PostingRules::of(set.app());
    const StockDocPolicy outbound = department ? DepartmentIssuePolicy() : SalesDeliveryPolicy();
    const QString unit = department ? QStringLiteral("P001") : QStringLiteral("B001");
    const QString a = attribute ? QStringLiteral("A") : QString();
    const QString b = attribute ? QStringLiteral("B") : QString();
    // Receipts and deliveries alternate; each later one is back-dated into the history
    // of the ones before it.
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R1"), QDate(2024, 5, 10), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 6, 3.1, a), stockLine(QStringLiteral("G2"), 5, 2.2)}));
    post(set, outbound, stockDoc(QStringLiteral("S1"), QDate(2024, 5, 12), unit,
                                 {stockLine(QStringLiteral("G1"), 2, 9, a), stockLine(QStringLiteral("G2"), 1, 9)}));
    // R2 on the 11th falls between R1 and S1, so S1's out prices depend on it.
    post(set, PurchaseReceiptPolicy(), stockDoc(QStringLiteral("R2"), QDate(2024, 5, 11), QStringLiteral("A001"),
                                                {stockLine(QStringLiteral("G1"), 3, 4.75, b), stockLine(QStringLiteral("G2"), 2, 1.3)}));
    post(set, outbound, stockDoc(QStringLiteral("S2"), QDate(2024, 5, 14), unit,
                                 {stockLine(QStringLiteral("G1"), 1, 9, b), stockLine(QStringLiteral("G2"), 3, 9)}));

    // The back-dated delivery, two lines of one goods among them.
    StockDoc doc = stockDoc(QStringLiteral("BACK"), QDate(2024, 5, 11), unit,
                            {stockLine(QStringLiteral("G1"), 1, 8.8, a), stockLine(QStringLiteral("G2"), 2, 7.7),
                             stockLine(QStringLiteral("G1"), 1, 6.6, b)});
    // The paid amount is stored with the head and goes through both paths.
    doc.head.paid = 5;
    // Only saved here: the copy is taken before the audit, so both paths start from the same
    // stored state.
    QCOMPARE(save(set, outbound, doc), QString());

    Database copy;
    copy.open(copyOf(set, QStringLiteral("copy.vxs")));
    // The service audit runs on the account set while the copy stays as it was saved.
    QCOMPARE(AuditStockDoc(set.app(), outbound, QStringLiteral("BACK")), QString());
    const StockDocHeader head = LoadStockDoc(copy, QStringLiteral("BACK"))->head;
    // The reference posts BACK line by line, with the balance move derived from its stored head
    // and the out price taken from the last out line.
    PostLineByLine(copy, rules, QStringLiteral("BACK"), set.app().OperatorName,
                   StockDocBalanceMove(copy, outbound, head), OutPriceRule::LastOutLine);
    // A department issue is also revalued at cost, which the service's audit does as well.
    if (department)
        RevalueIssueAtCost(copy, set.app().AmountFormat, QStringLiteral("BACK"));
    QCOMPARE(PostingSnapshot(set.db()), PostingSnapshot(copy));

    // The unaudit on both sides must again give the same snapshot.
    QCOMPARE(UnauditStockDoc(set.app(), outbound, QStringLiteral("BACK")), QString());
    UnpostLineByLine(copy, rules, QStringLiteral("BACK"), OutPriceRule::LastOutLine);
    QCOMPARE(PostingSnapshot(set.db()), PostingSnapshot(copy));
    // A receipt back-dated before the deliveries re-costs their out prices the same way.
    const StockDoc early = stockDoc(QStringLiteral("R0"), QDate(2024, 5, 9), QStringLiteral("A001"),
                                    {stockLine(QStringLiteral("G2"), 4, 0.5), stockLine(QStringLiteral("G1"), 1, 1, b)});
    // R0 on the 9th comes before every posted document, so R1's costs and every out price after it
    // must be recosted.
    QCOMPARE(save(set, PurchaseReceiptPolicy(), early), QString());
    Database second;
    // The second copy is taken after R0 is saved and before it is audited.
    second.open(copyOf(set, QStringLiteral("second.vxs")));
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("R0")), QString());
    // A receipt is posted with OutPriceRule::Zero, since its lines have no out price to take.
    PostLineByLine(second, rules, QStringLiteral("R0"), set.app().OperatorName,
                   StockDocBalanceMove(second, PurchaseReceiptPolicy(), LoadStockDoc(second, QStringLiteral("R0"))->head),
                   OutPriceRule::Zero);
    QCOMPARE(PostingSnapshot(set.db()), PostingSnapshot(second));
}

VX_REGISTER_TEST(TestOutboundService)
#include "tst_outboundservice.moc"
