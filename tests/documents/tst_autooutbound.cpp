/*
 * Tests AutoCk, which turns a record set of goods codes and quantities into one outbound document
 * for a unit and date, saves it, and then audits it in a separate step. prepare builds the books
 * each test starts from: three units, goods G1 and G2, a posted receipt of 10 of each a week
 * before the document day, and an unaudited delivery CK0009 that no run may touch. books snapshots
 * document, line, posted-document and number-reservation counts together with G1's stock, so a
 * refused step can be shown to leave them as they were. run calls AutoCk with the test outbound
 * policy. AutoCkSteps lets a test replace how messages are told, how questions are answered and
 * how the audit is done.
 */
#include "core/App.h"
#include "core/Posting.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "documents/outbound/AutoOutbound.h"
#include "platform/Database.h"
#include "support/PostingReference.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"
#include "OutboundTestPolicy.h"

#include <QTest>
#include <QWidget>

// The automatic outbound document: one new document built from records (a record
// the strip refuses told and passed over), saved whole or not at all, then audited
// in a step of its own that leaves it saved and unaudited when refused; never
// another document audited.
class TestAutoOutbound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsSavesAndAuditsOnlyItsOwnDocument();
    void refusedStepLeavesTheBooks_data();
    void refusedStepLeavesTheBooks();
    void refusedRecordIsToldAndPassedOver_data();
    void refusedRecordIsToldAndPassedOver();
    void refusedAuditLeavesTheDocumentSaved_data();
    void refusedAuditLeavesTheDocumentSaved();
    void dateQuestions();
    void repeatedGoodsAddsAsTheStripShowsIt();
    void departmentIssueIsSettled();
    void scopeRestoresTheWindow();
};

namespace {

// Yesterday, so the default document date is never a future one, which would prompt the
// future-date question.
const QDate Day = QDate::currentDate().addDays(-1);

void prepare(FreshAccountSet& set)
{
    set.loginAs(QStringLiteral("001"));
    set.app().HpsxName.clear();
    Database& db = set.db();
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 87"));
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier});
    AddUnit(db, {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 50});
    AddUnit(db, {QStringLiteral("P001"), QStringLiteral("部门一"), UnitKind::Department});
    GoodsSpec g1{QStringLiteral("G1"), QStringLiteral("货一")};
    g1.cost = 2;
    GoodsSpec g2{QStringLiteral("G2"), QStringLiteral("货二")};
    g2.cost = 3;
    AddGoods(db, g1);
    AddGoods(db, g2);
    // Stock on hand: 10 of each, received a week before.
    DocSpec in{QStringLiteral("RK0001"), Day.addDays(-7), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 10, 2}, {QStringLiteral("G2"), 10, 3}};
    AddDocument(db, in);
    // Posting the receipt puts 10 of G1 and 10 of G2 in stock for the runs to issue.
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("张三"), {50, 0}, StoredKindRule(db, in.number));
    // Another unaudited document the run must leave alone.
    DocSpec other{QStringLiteral("CK0009"), Day, QStringLiteral("B001"), DocKind::Outbound, QStringLiteral("销售发货单")};
    other.lines = {{QStringLiteral("G1"), 1, 9}};
    AddDocument(db, other);
}

// The records handed over: goods code and quantity, positioned on the first.
RecordSet records(Database& db, const QString& values)
{
    // The caller's text becomes the VALUES list as written, so each record is a parenthesised SQL
    // tuple of code and quantity.
    return db.query(QStringLiteral("SELECT * FROM (VALUES %1)").arg(values));
}

struct Books {
    int docs = 0;
    int lines = 0;
    int posted = 0;
    int reservations = 0;
    double g1Stock = 0;
    // The defaulted comparison checks every field, the stock figure included.
    bool operator==(const Books&) const = default;
};

Books books(Database& db)
{
    Books b;
    b.docs = db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt();
    b.lines = db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt();
    // Documents counted as posted are those with a non-empty SRT.
    b.posted = db.scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE SRT <> ''")).toInt();
    b.reservations = db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt();
    b.g1Stock = db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble();
    return b;
}

// The date defaults to Day as text; department picks the department-issue variant of the test
// policy.
AutoCkResult run(FreshAccountSet& set, const QString& unit, RecordSet& rs, const AutoCkSteps& steps = {},
                 bool department = false, const QString& date = DateText(Day))
{
    const StockDocPolicy policy = TestOutboundPolicy(department);
    return AutoCk(set.app(), policy, StockDocTypeName(set.db(), policy), date, unit, rs, steps);
}

}  // namespace

void TestAutoOutbound::buildsSavesAndAuditsOnlyItsOwnDocument()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // 'G1' 2 and 'g1' 1.5 merge into one G1 line of 3.5. The empty code, the zero quantity and the
    // NULL code are passed over, and G2 1 makes the second line. The total is therefore 3.5 × 2 +
    // 1 × 3 = 10.
    RecordSet rs = records(db, QStringLiteral("('G1', 2), ('g1', '1.5'), ('', 5), ('G2', 0), ('G2', 1), (NULL, 1)"));
    const AutoCkResult r = run(set, QStringLiteral("B001.客户一"), rs);
    QCOMPARE(r.refusal, QString());
    QVERIFY(rs.eof());
    // The number carries today's yyMMdd even though the document is dated yesterday.
    QVERIFY2(r.number.startsWith(QStringLiteral("CK") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))),
             qPrintable(r.number));

    const RecordSet head = db.query(QStringLiteral("SELECT F2, F3, F6, SRT, S2, LB, F9 FROM TB1 WHERE F1 = ?"), {r.number});
    QCOMPARE(head.text(0, 0), Day.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(head.text(0, 1), QStringLiteral("B001"));
    QCOMPARE(head.text(0, 2), set.app().OperatorName);
    QVERIFY(!head.text(0, 3).isEmpty());
    QCOMPARE(head.text(0, 4), QStringLiteral("销售发货单"));
    QCOMPARE(head.value(0, 5).toInt(), 3);
    QCOMPARE(head.value(0, 6).toDouble(), 3.5 * 2 + 3);
    const RecordSet lines = db.query(QStringLiteral("SELECT Oid, F1, F6, F7, SH FROM TB11 WHERE F0 = ? ORDER BY Oid"), {r.number});
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.text(0, 1), QStringLiteral("G1"));
    // Outbound quantities are stored negative, so G1's 3.5 is saved as −3.5.
    QCOMPARE(lines.value(0, 2).toDouble(), -3.5);
    QCOMPARE(lines.value(0, 3).toDouble(), 2.0);
    QCOMPARE(lines.text(1, 1), QStringLiteral("G2"));
    QCOMPARE(lines.value(1, 2).toDouble(), -1.0);
    // A non-empty SH marks the line as audited.
    QVERIFY(!lines.text(1, 4).isEmpty());
    // The audit moved stock: 10 − 3.5 = 6.5 of G1 remain.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 6.5);
    // The other unaudited document stays unaudited.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SRT FROM TB1 WHERE F1 = 'CK0009'")).toString(), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE F0 = 'CK0009' AND SH <> ''")).toInt(), 0);
    // No number reservation is left behind in DanNo.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

void TestAutoOutbound::refusedStepLeavesTheBooks_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("refusal");
    // ('G1', 1) is a valid record, so in most rows only the setup or the unit can cause the
    // refusal.
    const QString goods = QStringLiteral("('G1', 1)");
    QTest::newRow("no edit right") << "B001" << goods << "UPDATE TE1 SET F64 = 1 WHERE F1 = '001'"
                                   << "对不起，您无此权限！";
    // As the row's name says, an unaudited TB1 row of LB 7 is what makes a stocktaking pending.
    QTest::newRow("stocktaking pending")
        << "B001" << goods << "INSERT INTO TB1 (F1, F2, LB, SRT) VALUES ('PD1', '2024-01-01', 7, '')"
        << "系统内发现未审核的盘点单，在盘点期间，请不要做任何入库出库操作！";
    QTest::newRow("empty unit") << " " << goods << "" << "收货单位不能为空！";
    QTest::newRow("unknown unit") << "X404.某" << goods << "" << "收货单位编码输入错误！";
    // A zero quantity and an unknown code both leave the document with no lines, and both get the
    // empty-document refusal.
    QTest::newRow("no lines") << "B001" << "('G1', 0)" << "" << "不能保存空的单据！请录入出库货品！";
    QTest::newRow("every record refused") << "B001" << "('NOPE', 2)" << "" << "不能保存空的单据！请录入出库货品！";
}

void TestAutoOutbound::refusedStepLeavesTheBooks()
{
    QFETCH(QString, unit);
    QFETCH(QString, values);
    QFETCH(QString, setup);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // The setup runs before the snapshot, so its own row is part of the baseline.
    if (!setup.isEmpty())
        db.execute(setup);
    const Books before = books(db);
    RecordSet rs = records(db, values);
    const AutoCkResult r = run(set, unit, rs);
    QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
    QCOMPARE(r.number, QString());
    // The records are read to the end even when the run is refused.
    QVERIFY(rs.eof());
    // Equal snapshots mean nothing was saved, posted or reserved and no stock moved.
    QVERIFY(books(db) == before);
}

void TestAutoOutbound::refusedRecordIsToldAndPassedOver_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("noOverIssue");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("g1");  // the document's quantity of G1
    // ZZ9 is told with a title and skipped; G1 2 and G2 1 make the document.
    QTest::newRow("unknown goods midway")
        << "('G1', 2), ('ZZ9', 1), ('G2', 1)" << false
        << "货品资料库中不存在“ZZ9”这个货品编码！\r\r请点击“？”按钮查找系统中存在的货品编码，\r\r或在基础数据中增加新的货品资料！"
        << "提示" << 2.0;
    // With no over-issue, the first G1 6 fits the 10 in stock. Adding another 6 would make 12, so
    // that record is refused, told with an empty title, and G1 stays at 6.
    QTest::newRow("increase beyond stock")
        << "('G1', 6), ('G1', 6), ('G2', 1)" << true << "库存数量不足！" << "" << 6.0;
}

// A record the strip refuses is told with the strip's title, and the run goes on with the
// next: the document of the other records is saved and audited.
void TestAutoOutbound::refusedRecordIsToldAndPassedOver()
{
    QFETCH(QString, values);
    QFETCH(bool, noOverIssue);
    QFETCH(QString, told);
    QFETCH(QString, title);
    QFETCH(double, g1);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    if (noOverIssue)
        db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 0"));
    set.app().NoOverIssue = noOverIssue ? 1 : 0;
    QList<QPair<QString, QString>> tellings;
    AutoCkSteps steps;
    // Collects each message and its title instead of showing them.
    steps.tell = [&](const QString& text, const QString& t) { tellings.append({text, t}); };
    RecordSet rs = records(db, values);
    const AutoCkResult r = run(set, QStringLiteral("B001"), rs, steps);
    QCOMPARE(r.refusal, QString());
    QVERIFY(rs.eof());
    QCOMPARE(tellings.size(), 1);
    QVERIFY2(tellings[0].first.contains(told), qPrintable(tellings[0].first));
    QCOMPARE(tellings[0].second, title);
    const RecordSet lines = db.query(QStringLiteral("SELECT F1, -F6, SH FROM TB11 WHERE F0 = ? ORDER BY Oid"), {r.number});
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.text(0, 0), QStringLiteral("G1"));
    QCOMPARE(lines.value(0, 1).toDouble(), g1);
    QCOMPARE(lines.text(1, 0), QStringLiteral("G2"));
    QVERIFY(!lines.text(1, 2).isEmpty());
    // The audit of the saved document took G1's quantity out of the 10 in stock.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 10 - g1);
}

void TestAutoOutbound::refusedAuditLeavesTheDocumentSaved_data()
{
    QTest::addColumn<QString>("audit");  // "stock check", "refused" or "failing"
    QTest::addColumn<QString>("refusal");
    // The save keeps G1 11 as its second line, and the audit's stock check refuses that line
    // because only 10 are in stock.
    QTest::newRow("audit stock check") << "stock check" << "]中，第 2 行[G1]存量不足，不能出库!";
    QTest::newRow("audit refused") << "refused" << "审核被拒绝";
    QTest::newRow("audit failing after its posting") << "failing" << "no such table";
}

// The save is whole and of its own: an audit refused by the stock check, refused otherwise,
// or failing after it posted leaves the saved document unaudited, its lines unposted and the
// stock as the save left it; the answer names the saved document with the audit's refusal.
void TestAutoOutbound::refusedAuditLeavesTheDocumentSaved()
{
    QFETCH(QString, audit);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 0"));
    set.app().NoOverIssue = 1;
    const Books before = books(db);
    QString audited;
    AutoCkSteps steps;
    if (audit == QLatin1String("refused")) {
        // Refuses without touching the books, so whatever remains comes from the save alone.
        steps.audit = [&](const QString& number) {
            audited = number;
            return AuditedDoc{number, QStringLiteral("审核被拒绝")};
        };
    } else if (audit == QLatin1String("failing")) {
        // The audit posts the document it is given, then fails.
        steps.audit = [&](const QString& number) -> AuditedDoc {
            audited = number;
            // The posting runs in a transaction of its own. The insert into a missing table throws
            // before commit, and the test expects no trace of that posting afterwards.
            Transaction tx(db);
            const QString r = AuditStockDoc(set.app(), TestOutboundPolicy(false), number);
            if (!r.isEmpty())
                return {number, r};
            db.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            tx.commit();
            return {number, {}};
        };
    }
    RecordSet rs = records(db, audit == QLatin1String("stock check") ? QStringLiteral("('G2', 1), ('G1', 11)")
                                                                     : QStringLiteral("('G2', 1), ('G1', 2)"));
    const AutoCkResult r = run(set, QStringLiteral("B001"), rs, steps);
    QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
    // Even when the audit is refused, the answer names the document the save made, not CK0009.
    QVERIFY(!r.number.isEmpty());
    QVERIFY(r.number != QLatin1String("CK0009"));
    if (!audited.isEmpty())
        QCOMPARE(audited, r.number);
    const RecordSet head = db.query(QStringLiteral("SELECT F3, F6, SRT, F9 FROM TB1 WHERE F1 = ?"), {r.number});
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.text(0, 0), QStringLiteral("B001"));
    // An empty F6 and SRT mean the head was neither audited nor posted.
    QCOMPARE(head.text(0, 1), QString());
    QCOMPARE(head.text(0, 2), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE F0 = ?"), {r.number}).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE F0 = ? AND (SRT <> '' OR SH <> '')"),
                       {r.number}).toInt(), 0);
    // Nothing but the saved document: no posting, no stock moved, no number held.
    Books after = books(db);
    QCOMPARE(after.docs, before.docs + 1);
    QCOMPARE(after.lines, before.lines + 2);
    // The saved document's head and its two lines are taken out of the counts, so the comparison
    // covers everything else.
    after.docs = before.docs;
    after.lines = before.lines;
    QVERIFY(after == before);
    QCOMPARE(db.scalar(QStringLiteral("SELECT SRT FROM TB1 WHERE F1 = 'CK0009'")).toString(), QString());
}

void TestAutoOutbound::dateQuestions()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QString tomorrow = DateText(QDate::currentDate().addDays(1));
    QStringList asked;
    AutoCkSteps steps;
    steps.confirm = [&](const QString& q) { asked << q; return false; };
    RecordSet rs = records(db, QStringLiteral("('G1', 1)"));
    // Tomorrow's date raises the future-date question, and declining it refuses the run.
    QVERIFY(!run(set, QStringLiteral("B001"), rs, steps, false, tomorrow).refusal.isEmpty());
    QCOMPARE(asked, QStringList{QStringLiteral("您输入的日期[") + tomorrow + QStringLiteral("]是未来的日期，您确认录入正确吗？")});

    steps.confirm = [&](const QString& q) { asked << q; return true; };
    const QDate old = QDate::currentDate().addYears(-3);
    RecordSet again = records(db, QStringLiteral("('G1', 1)"));
    // A date three years back raises a question naming its year; confirming lets the run save and
    // audit.
    const AutoCkResult r = run(set, QStringLiteral("B001"), again, steps, false, DateText(old));
    QCOMPARE(r.refusal, QString());
    QVERIFY(asked.last().contains(QStringLiteral("您确认单据是 %1 年发生的吗？").arg(old.year())));
}

// A goods repeated in the records adds to its line as the strip does: the quantity as
// its cell shows it (eight decimals) and the amount from that quantity, so the saved
// amount is the saved quantity times the price (both stored negative, going out).
void TestAutoOutbound::repeatedGoodsAddsAsTheStripShowsIt()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    GoodsSpec g3{QStringLiteral("G3"), QStringLiteral("货三")};
    g3.cost = 9;
    g3.salePrice = 9;
    AddGoods(db, g3);
    DocSpec in{QStringLiteral("RK0002"), Day.addDays(-7), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G3"), 10, 9}};
    AddDocument(db, in);
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("张三"), {50, 0}, StoredKindRule(db, in.number));

    // G3 1 + 1.123456789 = 2.123456789, kept as shown to eight decimals: 2.12345679. Its amount is
    // 2.12345679 × 9 = 19.11111111. G1 0.123456789 becomes 0.12345679 times G1's price.
    RecordSet rs = records(db, QStringLiteral("('G3', 1), ('G3', 1.123456789), ('G1', 0.123456789)"));
    const AutoCkResult r = run(set, QStringLiteral("B001"), rs);
    QCOMPARE(r.refusal, QString());
    const RecordSet lines = db.query(QStringLiteral("SELECT F1, F6, F7, F8 FROM TB11 WHERE F0 = ? ORDER BY Oid"), {r.number});
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.text(0, 0), QStringLiteral("G3"));
    QCOMPARE(NumText(-lines.value(0, 1).toDouble()), QStringLiteral("2.12345679"));
    QCOMPARE(lines.value(0, 2).toDouble(), 9.0);
    QCOMPARE(NumText(-lines.value(0, 3).toDouble()), QStringLiteral("19.11111111"));
    QCOMPARE(lines.text(1, 0), QStringLiteral("G1"));
    QCOMPARE(NumText(-lines.value(1, 1).toDouble()), QStringLiteral("0.12345679"));
    QCOMPARE(NumText(-lines.value(1, 3).toDouble()), NumText(0.12345679 * lines.value(1, 2).toDouble()));
}

void TestAutoOutbound::departmentIssueIsSettled()
{
    FreshAccountSet set;
    prepare(set);
    RecordSet rs = records(set.db(), QStringLiteral("('G2', 4)"));
    // The lower-case code "p001" finds the unit and is saved as P001.
    const AutoCkResult r = run(set, QStringLiteral("p001"), rs, {}, true);
    QCOMPARE(r.refusal, QString());
    QVERIFY(r.number.startsWith(QLatin1String("CK")));
    const RecordSet head = set.db().query(QStringLiteral("SELECT F3, K, S2, SRT FROM TB1 WHERE F1 = ?"), {r.number});
    QCOMPARE(head.text(0, 0), QStringLiteral("P001"));
    // As the test's name says, the department issue is saved with K set to 1, as settled.
    QCOMPARE(head.value(0, 1).toInt(), 1);
    QCOMPARE(head.text(0, 2), QStringLiteral("部门领用单"));
    QVERIFY(!head.text(0, 3).isEmpty());
}

void TestAutoOutbound::scopeRestoresTheWindow()
{
    QWidget window;
    window.resize(300, 200);
    QWidget* cover = MakeAutoCkCover(&window);
    window.show();
    QCOMPARE(cover->objectName(), QStringLiteral("AutoCkFrm"));
    bool interactive = true;
    try {
        // While alive, the scope clears interactive and shows the cover over the whole window.
        // Leaving it, even by the exception thrown below, sets interactive back and hides the
        // cover, as the checks after the catch show.
        AutoCkScope scope(cover, interactive);
        QVERIFY(!interactive);
        QVERIFY(cover->isVisible());
        QCOMPARE(cover->geometry(), window.rect());
        throw DbError(1, QStringLiteral("失败"));
    } catch (const DbError&) {
    }
    QVERIFY(interactive);
    QVERIFY(cover->isHidden());
}

VX_REGISTER_TEST(TestAutoOutbound)
#include "tst_autooutbound.moc"
