/*
 * Checks each document policy's audit and unaudit through the service against a reference built
 * from the per-line posting cycle, and checks that the goods and unit refresh rebuilds a book
 * posted through the services. The per-policy test saves a back-dated document into a history of
 * receipts and deliveries and copies the account set file. It then audits and unaudits through the
 * service, replays the policy's balance move, out price and after-steps on the copy through
 * onFile, and requires equal posting snapshots. The refresh test posts a mixed book out of date
 * order, spoils the stored running figures and requires RefreshGoods and RefreshUnits to restore
 * every snapshot row.
 */
#include "accountsets/Refresh.h"
#include "core/App.h"
#include "core/Posting.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/OutboundPolicies.h"
#include "documents/stockreturn/StockReturnPolicies.h"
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

// Every document policy audited and unaudited through the service, back-dated
// into a history of receipts and deliveries, against the per-line posting
// cycle with the policy's own balance move, out price and after-steps.
class TestStockDocDifferential : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPolicyMatchesThePerLineCycle_data();
    void everyPolicyMatchesThePerLineCycle();
    void refreshRebuildsABookPostedByTheServices_data();
    void refreshRebuildsABookPostedByTheServices();
};

namespace {

// The kind of a data row: a function that builds the policy when the test runs, and the code of
// the unit the document is made out to.
struct PolicyCase {
    std::function<StockDocPolicy()> policy;
    QString unit;
};

// Saves a local copy of doc and audits it by its number; each step must answer with empty text.
void post(FreshAccountSet& set, const StockDocPolicy& policy, const StockDoc& doc)
{
    StockDoc d = doc;
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), d, {}), QString());
    QCOMPARE(AuditStockDoc(set.app(), policy, doc.head.number), QString());
}

// Runs `step` with the App's connection on the file `path`, then back on the account set.
void onFile(FreshAccountSet& set, const QString& path, const std::function<void()>& step)
{
    // The policy after-steps take the App, not a Database, so the App's own connection must point
    // at the reference file while they run.
    App& app = set.app();
    const QString real = app.CurrentDatabase.path();
    app.CurrentDatabase.close();
    app.CurrentDatabase.open(path);
    step();
    app.CurrentDatabase.close();
    // Reopened on the account set's path, so that later work in the test reaches the real file
    // again.
    app.CurrentDatabase.open(real);
}

// Operator 001, the attribute 批号 kept or not, a supplier, a customer and a department
// (opening with `departmentOpening`), and goods G1 and G2 at cost 1.5.
void prepareBook(FreshAccountSet& set, bool attribute, double departmentOpening)
{
    set.loginAs(QStringLiteral("001"));
    App& app = set.app();
    app.HpsxName = attribute ? QStringLiteral("批号") : QString();
    // NoOverIssue 0 lets every kind post without the stock check refusing it.
    app.NoOverIssue = 0;
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    AddUnit(db, {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 50});
    // departmentOpening becomes P001's opening balance: 0 in the per-policy test, 30 in the
    // refresh test.
    AddUnit(db, {QStringLiteral("P001"), QStringLiteral("部门一"), UnitKind::Department, departmentOpening});
    for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2")}) {
        GoodsSpec spec{g, QStringLiteral("货品") + g};
        spec.cost = 1.5;
        AddGoods(db, spec);
    }
}

}  // namespace

// Registered so that PolicyCase can serve as a QTest data column.
Q_DECLARE_METATYPE(PolicyCase)

void TestStockDocDifferential::everyPolicyMatchesThePerLineCycle_data()
{
    QTest::addColumn<PolicyCase>("kind");
    QTest::addColumn<bool>("attribute");
    // Two rows post to a unit of the other role: a purchase return to customer B001 and a customer
    // return from supplier A001.
    const QList<std::pair<const char*, PolicyCase>> kinds = {
        {"purchase receipt", {PurchaseReceiptPolicy, QStringLiteral("A001")}},
        {"production receipt", {ProductionReceiptPolicy, QStringLiteral("P001")}},
        {"sales delivery", {SalesDeliveryPolicy, QStringLiteral("B001")}},
        {"department issue", {DepartmentIssuePolicy, QStringLiteral("P001")}},
        {"purchase return", {PurchaseReturnPolicy, QStringLiteral("A001")}},
        {"purchase return to a dual-role customer", {PurchaseReturnPolicy, QStringLiteral("B001")}},
        {"rework return", {ReworkReturnPolicy, QStringLiteral("P001")}},
        {"customer return", {CustomerReturnPolicy, QStringLiteral("B001")}},
        {"customer return from a supplier unit", {CustomerReturnPolicy, QStringLiteral("A001")}},
        {"department return", {DepartmentReturnPolicy, QStringLiteral("P001")}},
    };
    // Each kind runs with and without the attribute, 20 rows in all.
    for (const auto& [name, kind] : kinds)
        for (bool attribute : {true, false})
            QTest::addRow("%s, %s", name, attribute ? "with attribute" : "without attribute") << kind << attribute;
}

void TestStockDocDifferential::everyPolicyMatchesThePerLineCycle()
{
    QFETCH(PolicyCase, kind);
    QFETCH(bool, attribute);
    FreshAccountSet set;
    prepareBook(set, attribute, 0);
    App& app = set.app();
    Database& db = set.db();
    const QString a = attribute ? QStringLiteral("A") : QString();
    const QString b = attribute ? QStringLiteral("B") : QString();
    // Receipts and deliveries alternate, each later one back-dated into the ones before it.
    const StockDocPolicy receipt = PurchaseReceiptPolicy();
    const StockDocPolicy sales = SalesDeliveryPolicy();
    post(set, receipt, stockDoc(QStringLiteral("R1"), QDate(2024, 5, 10), QStringLiteral("A001"),
                                {stockLine(QStringLiteral("G1"), 6, 3.1, a), stockLine(QStringLiteral("G2"), 5, 2.2)}));
    post(set, sales, stockDoc(QStringLiteral("S1"), QDate(2024, 5, 13), QStringLiteral("B001"),
                              {stockLine(QStringLiteral("G1"), 2, 9, a), stockLine(QStringLiteral("G2"), 1, 9)}));
    post(set, receipt, stockDoc(QStringLiteral("R2"), QDate(2024, 5, 11), QStringLiteral("A001"),
                                {stockLine(QStringLiteral("G1"), 3, 4.75, b), stockLine(QStringLiteral("G2"), 2, 1.3)}));
    post(set, sales, stockDoc(QStringLiteral("S2"), QDate(2024, 5, 14), QStringLiteral("B001"),
                              {stockLine(QStringLiteral("G1"), 1, 9, b), stockLine(QStringLiteral("G2"), 3, 9)}));

    // The document under test, back-dated between them, two lines of one goods among them.
    const StockDocPolicy policy = kind.policy();
    // BACK on the 12th falls between R2 on the 11th and S1 on the 13th; with the attribute, its
    // two G1 lines take values A and B.
    StockDoc doc = stockDoc(QStringLiteral("BACK"), QDate(2024, 5, 12), kind.unit,
                            {stockLine(QStringLiteral("G1"), 1, 8.8, a), stockLine(QStringLiteral("G2"), 2, 7.7),
                             stockLine(QStringLiteral("G1"), 1, 6.6, b)});
    doc.head.paid = 5;
    QCOMPARE(SaveStockDoc(app, policy, StockDocTypeName(db, policy), doc, {}), QString());
    const QString reference = set.folder() + QStringLiteral("reference.vxs");
    // The copy holds BACK saved but unaudited, the state the reference cycle starts from.
    QVERIFY(QFile::copy(set.setPath(), reference));

    const PostingRules rules = PostingRules::of(app);
    QCOMPARE(AuditStockDoc(app, policy, QStringLiteral("BACK")), QString());
    // The snapshots after the service audit and after its unaudit are the two targets the
    // reference must reach.
    const QStringList audited = PostingSnapshot(db);
    QCOMPARE(UnauditStockDoc(app, policy, QStringLiteral("BACK")), QString());
    const QStringList unaudited = PostingSnapshot(db);

    onFile(set, reference, [&] {
        Database& ref = app.CurrentDatabase;
        // The head for the balance move and the document for the after-steps are loaded from the
        // reference file itself.
        const StockDoc stored = *LoadStockDoc(ref, QStringLiteral("BACK"));
        {
            // The posting and the after-steps share one transaction, committed before the snapshot
            // is taken.
            Transaction tx(ref);
            PostLineByLine(ref, rules, QStringLiteral("BACK"), app.OperatorName,
                           StockDocBalanceMove(ref, policy, stored.head), policy.audit.outPrice);
            // Each after-step runs only if the policy has one; afterPosting runs on both audit and
            // unaudit, afterAudit on audit only.
            if (policy.audit.afterPosting)
                policy.audit.afterPosting(app, stored);
            if (policy.audit.afterAudit)
                policy.audit.afterAudit(app, stored);
            tx.commit();
        }
        QCOMPARE(PostingSnapshot(ref), audited);
        {
            Transaction tx(ref);
            UnpostLineByLine(ref, rules, QStringLiteral("BACK"), policy.audit.outPrice,
                             policy.audit.unauditKeepsLineAuditor);
            if (policy.audit.afterPosting)
                policy.audit.afterPosting(app, stored);
            tx.commit();
        }
        QCOMPARE(PostingSnapshot(ref), unaudited);
    });
}

void TestStockDocDifferential::refreshRebuildsABookPostedByTheServices_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::newRow("with attribute") << true;
    QTest::newRow("without attribute") << false;
}

// A book of every kind but counts, posted through the services out of date order, with
// rework and department returns, an audit taken back and done again and one taken back
// for good: the goods and unit refresh, run over the figures spoilt, gives back every
// stored figure and every balance row as the audits left them, and the department's
// balance stays at its opening.
void TestStockDocDifferential::refreshRebuildsABookPostedByTheServices()
{
    QFETCH(bool, attribute);
    FreshAccountSet set;
    // P001 opens at 30, and its balance rows must still read 30 after all its documents.
    prepareBook(set, attribute, 30);
    App& app = set.app();
    Database& db = set.db();
    const QString a = attribute ? QStringLiteral("A") : QString();
    const QString g1 = QStringLiteral("G1"), g2 = QStringLiteral("G2");
    // Each book entry pairs a document with the policy it is saved and audited under.
    struct Posted {
        StockDocPolicy policy;
        StockDoc doc;
    };
    // Builds a document dated on the given day of the same month, with its paid amount set, 0 by
    // default.
    auto doc = [](const char* no, int day, const char* unit, QVector<StockDocLine> lines, double paid = 0) {
        StockDoc d = stockDoc(QString::fromLatin1(no), QDate(2024, 5, day), QString::fromLatin1(unit), std::move(lines));
        d.head.paid = paid;
        return d;
    };
    // Entries are posted in list order, not date order: R2, SC1 and FG2 go back before documents
    // already posted, and TK1 carries a negative G2 line.
    const QList<Posted> book = {
        {PurchaseReceiptPolicy(), doc("R1", 10, "A001", {stockLine(g1, 6, 3.1, a), stockLine(g2, 5, 2.2)}, 4)},
        {SalesDeliveryPolicy(), doc("S1", 13, "B001", {stockLine(g1, 2, 9, a), stockLine(g2, 1, 9)}, 5)},
        {DepartmentIssuePolicy(), doc("LY1", 12, "P001", {stockLine(g1, 1, 0, a), stockLine(g2, 2, 0)})},
        {ReworkReturnPolicy(), doc("FG1", 14, "P001", {stockLine(g1, 1, 5, a)})},
        {DepartmentReturnPolicy(), doc("TL1", 15, "P001", {stockLine(g1, 1, 0, a), stockLine(g2, 1, 0)})},
        {PurchaseReceiptPolicy(), doc("R2", 11, "A001", {stockLine(g1, 3, 4.75, a)})},
        {PurchaseReturnPolicy(), doc("TH1", 16, "A001", {stockLine(g2, 1, 2.2)}, 1)},
        {CustomerReturnPolicy(), doc("TK1", 16, "B001", {stockLine(g1, 2, 9, a), stockLine(g2, -1, 9)})},
        {ProductionReceiptPolicy(), doc("SC1", 11, "P001", {stockLine(g2, 4, 1)})},
        {ReworkReturnPolicy(), doc("FG2", 9, "P001", {stockLine(g1, 1, 3, a)})},
        {DepartmentReturnPolicy(), doc("TL2", 12, "P001", {stockLine(g2, 1, 0)})},
    };
    for (const Posted& p : book) {
        StockDoc d = p.doc;
        QCOMPARE(SaveStockDoc(app, p.policy, StockDocTypeName(db, p.policy), d, {}), QString());
        QCOMPARE(AuditStockDoc(app, p.policy, d.head.number), QString());
    }
    // LY1's audit is taken back and done again, while FG1's is taken back and left so.
    QCOMPARE(UnauditStockDoc(app, book[2].policy, QStringLiteral("LY1")), QString());
    QCOMPARE(AuditStockDoc(app, book[2].policy, QStringLiteral("LY1")), QString());
    QCOMPARE(UnauditStockDoc(app, book[3].policy, QStringLiteral("FG1")), QString());

    // An empty ChainFault means the balance chains hold together after all the audits.
    QCOMPARE(ChainFault(db), QString());
    // Five P001 rows with a non-empty SRT are read in SRT order, as many as the P001 documents
    // left audited (LY1, TL1, SC1, FG2, TL2); each reads QC/YF/FK/QM as 30/0/0/30.
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(QC || '/' || YF || '/' || FK || '/' || QM, ' ') FROM "
                                      "(SELECT * FROM TB1 WHERE F3 = 'P001' AND SRT <> '' ORDER BY SRT)"))
                 .toString(),
             QStringLiteral("30.0/0.0/0.0/30.0 30.0/0.0/0.0/30.0 30.0/0.0/0.0/30.0 30.0/0.0/0.0/30.0 30.0/0.0/0.0/30.0"));
    const QStringList audited = PostingSnapshot(db);

    // Spoils the head balances, the line running figures S6 to K8, the attribute figures when they
    // are kept, and TA4's F7, F8 and Fje.
    db.execute(QStringLiteral("UPDATE TB1 SET QC = 7, QM = 7 WHERE SRT <> ''"));
    db.execute(QStringLiteral("UPDATE TB11 SET S6 = 0, S7 = 0, S8 = 0, K6 = 0, K7 = 0, K8 = 0 WHERE SRT <> ''"));
    if (attribute)
        db.execute(QStringLiteral("UPDATE TB11 SET XS6 = NULL, XK6 = NULL WHERE SRT <> ''"));
    db.execute(QStringLiteral("UPDATE TA4 SET F7 = 1, F8 = 99, Fje = 1"));
    // Makes sure the spoiling shows in the snapshot, so the equality after the refresh proves
    // something.
    QVERIFY(PostingSnapshot(db) != audited);
    // Both refreshes run with an empty CodeCondition.
    RefreshGoods(db, PostingRules::of(app), CodeCondition{});
    RefreshUnits(db, CodeCondition{});
    const QStringList refreshed = PostingSnapshot(db);
    QCOMPARE(refreshed.size(), audited.size());
    // Compared row by row, so a failure names the first row that differs.
    for (int i = 0; i < audited.size(); ++i)
        QCOMPARE(refreshed[i], audited[i]);
}

VX_REGISTER_TEST(TestStockDocDifferential)
#include "tst_stockdocdifferential.moc"
