/*
 * Drives the receipt window (B1) and the outbound window (D1) as an operator with chosen rights,
 * and checks which commands are refused and which go on. The helper openWithWord saves one
 * unaudited document while operator 001 is logged in. It then writes operator 002 into TE1 with
 * the tested word in both stock-document columns, logs in as 002 and opens the window, so each
 * test starts with that document listed. Each test fires a menu action through trigger, scripts
 * the expected message boxes with MessageScript, and reads TB1, TB11 and DanNo back to show that
 * nothing was written. A check's statement is made to fail with FailingStatements, which is
 * matched on a fragment of its SQL.
 */
#include "core/App.h"
#include "core/SavedHintMark.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/B1.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/D1.h"
#include "documents/outbound/OutboundPolicies.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "documents/StockDocTestSupport.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/UnreadableRights.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

// The commands of the receipt and outbound windows refused for an operator
// without the right digit of the kind's word, and the line editor's price
// cells under the setting that locks document prices.
class TestStockDocRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandRefusedWithoutItsRight_data();
    void commandRefusedWithoutItsRight();
    void commandRefusedWhenTheRightCannotBeRead_data();
    void commandRefusedWhenTheRightCannotBeRead();
    void lockedPricesStayClosed_data();
    void lockedPricesStayClosed();
    void stocktakingGuardAndConfirmationAskedOfThePolicy();
    void addGoesOnWhenItsCheckCannotBeRead_data();
    void addGoesOnWhenItsCheckCannotBeRead();
};

namespace {

// One saved, unaudited document of the window's kind, then operator "002" with `word`
// in both stock-document words (inbound F62 and outbound F64).
std::unique_ptr<StockDocForm> openWithWord(FreshAccountSet& set, bool outbound, int word)
{
    // The document is saved while operator 001 is logged in; the session moves to 002, whose
    // rights are under test, only after the save and the TE1 insert.
    set.loginAs(QStringLiteral("001"));
    Database& db = set.db();
    RememberSavedHintOff(db);
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 0});
    AddUnit(db, {QStringLiteral("C001"), QStringLiteral("客户一"), UnitKind::Customer, 0});
    GoodsSpec g{QStringLiteral("G1"), QStringLiteral("螺丝")};
    g.cost = 2;
    AddGoods(db, g);
    // The unit has to suit the kind: outbound documents go to customer C001, and receipts come
    // from supplier A001, both added above.
    const StockDocPolicy policy = outbound ? SalesDeliveryPolicy() : PurchaseReceiptPolicy();
    // One line of G1, quantity 1 at price 2, under number N1 and dated today.
    StockDoc doc = stockDoc(QStringLiteral("N1"), QDate::currentDate(),
                            outbound ? QStringLiteral("C001") : QStringLiteral("A001"),
                            {stockLine(QStringLiteral("G1"), 1, 2)});
    const QString caption = StockDocTypeName(db, policy);
    // SaveStockDoc answers an empty string on success and the refusal text otherwise; a refused
    // save returns null here, so the caller's QVERIFY(w) fails before any command is tried.
    if (!SaveStockDoc(set.app(), policy, caption, doc, {}).isEmpty())
        return nullptr;
    // Operator 002 gets 1111, every digit, in each rights column except F62 and F64, which take
    // the tested word through the two placeholders; the inbound and outbound windows therefore see
    // the same word.
    db.execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                              "VALUES ('002', '张三', '', 1111, ?, 1111, ?, 1111, 1111, 1111, 1111)"),
               {word, word});
    set.loginAs(QStringLiteral("002"));
    set.app().CanSeeCost = -1;
    set.app().CanSeeProfit = -1;
    // The window is built only after the login, so it opens as operator 002.
    if (outbound)
        return std::make_unique<D1>(set.app(), false);
    return std::make_unique<B1>(set.app(), false);
}

}  // namespace

void TestStockDocRights::commandRefusedWithoutItsRight_data()
{
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("action");
    // Digits from the left: print, audit, edit, group on.
    for (bool outbound : {false, true}) {
        const char* kind = outbound ? "outbound" : "receipt";
        // 1101 clears the third digit, edit, which add, edit and delete are each expected to need.
        for (const char* action : {"Menu_Add", "Menu_edit", "Menu_del"})
            QTest::addRow("%s: %s without the edit digit", kind, action) << outbound << 1101 << QString::fromLatin1(action);
        // 1011 clears the second digit, audit, and leaves print, edit and group on.
        QTest::addRow("%s: audit without the audit digit", kind) << outbound << 1011 << QStringLiteral("Menu_Ok");
    }
    // 111 read as four digits is 0111, so only the print digit is missing; printing is tried on
    // the receipt window alone.
    QTest::addRow("receipt: print without the print digit") << false << 111 << QStringLiteral("Menu_prn0");
}

void TestStockDocRights::commandRefusedWithoutItsRight()
{
    QFETCH(bool, outbound);
    QFETCH(int, word);
    QFETCH(QString, action);
    FreshAccountSet set;
    std::unique_ptr<StockDocForm> w = openWithWord(set, outbound, word);
    QVERIFY(w);
    Database& db = set.db();
    // Row 1 of the list grid shows N1, so the command has a document to act on and the refusal can
    // only come from the rights.
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 0), QStringLiteral("N1"));

    MessageScript msgs;
    // The message is expected exactly once: pending() of 0 means it was shown, and count() of 1
    // means no other box came with it.
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    trigger(w.get(), action.toLatin1().constData());
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    // Nothing started and nothing written.
    QCOMPARE(w->Edstu, 0);
    // There is still one header and one line, the document openWithWord saved, so no add or delete
    // reached the tables.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 1);
    // F6 and SRT stay empty, so the document carries no audit stamp.
    QCOMPARE(db.scalar(QStringLiteral("SELECT ifnull(F6, '') || SRT FROM TB1")).toString(), QString());
    // DanNo stays empty, so the refused command wrote nothing there either.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

void TestStockDocRights::commandRefusedWhenTheRightCannotBeRead_data()
{
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<QString>("action");
    for (bool outbound : {false, true}) {
        const char* kind = outbound ? "outbound" : "receipt";
        // Every command is tried on both windows with word 1111, so only the unreadable rights can
        // cause the refusal.
        for (const char* action : {"Menu_Add", "Menu_edit", "Menu_del", "Menu_Ok"})
            QTest::addRow("%s: %s", kind, action) << outbound << QString::fromLatin1(action);
    }
    // Printing is tried on the receipt window alone, as in the rows of the test before.
    QTest::addRow("receipt: Menu_prn0") << false << QStringLiteral("Menu_prn0");
}

// An operator holding every digit whose word cannot be read is refused as one without it:
// "对不起，您无此权限！" with the information icon and no title, and nothing starts.
void TestStockDocRights::commandRefusedWhenTheRightCannotBeRead()
{
    QFETCH(bool, outbound);
    QFETCH(QString, action);
    FreshAccountSet set;
    // Word 1111 holds every digit, so if the rights were read, none of these commands would be
    // refused.
    std::unique_ptr<StockDocForm> w = openWithWord(set, outbound, 1111);
    QVERIFY(w);
    Database& db = set.db();
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 0), QStringLiteral("N1"));

    MessageScript msgs;
    // The helper runs the trigger while the rights cannot be read and expects the refusal in msgs.
    ExpectRefusedWhileRightsUnreadable(db, msgs, [&] { trigger(w.get(), action.toLatin1().constData()); });
    // A failed check inside the helper is already recorded; returning keeps the checks below from
    // piling on after it.
    if (QTest::currentTestFailed())
        return;
    // The end state is the same as for a missing digit: no edit started, one header, one line, no
    // audit stamp and no DanNo row.
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ifnull(F6, '') || SRT FROM TB1")).toString(), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

void TestStockDocRights::lockedPricesStayClosed_data()
{
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("opens");
    for (bool outbound : {false, true}) {
        const char* kind = outbound ? "outbound" : "receipt";
        for (int lock : {0, 1}) {
            // Price and amount cells open only when LockDocPrice is 0, and the quantity cell opens
            // either way; that gives six rows per window, twelve in all.
            QTest::addRow("%s, lock %d: price", kind, lock) << outbound << lock << int(LineRole::Price) << (lock == 0);
            QTest::addRow("%s, lock %d: amount", kind, lock) << outbound << lock << int(LineRole::Amount) << (lock == 0);
            QTest::addRow("%s, lock %d: quantity", kind, lock) << outbound << lock << int(LineRole::Quantity) << true;
        }
    }
}

void TestStockDocRights::lockedPricesStayClosed()
{
    QFETCH(bool, outbound);
    QFETCH(int, lock);
    QFETCH(int, role);
    QFETCH(bool, opens);
    FreshAccountSet set;
    std::unique_ptr<StockDocForm> w = openWithWord(set, outbound, 1111);
    QVERIFY(w);
    // Both settings are changed on the live App after the window has opened but before the edit
    // starts, and the line editor's answer follows them.
    set.app().LockDocPrice = lock;
    set.app().WithPrices = 1;
    MessageScript msgs;
    // Menu_edit puts the window into state 2, the edit of the listed document; in the other tests,
    // add gives state 1.
    trigger(w.get(), "Menu_edit");
    QCOMPARE(w->Edstu, 2);
    const StockDocPolicy policy = outbound ? SalesDeliveryPolicy() : PurchaseReceiptPolicy();
    // columnOf answers a negative number for a role the kind lacks, so the QVERIFY stops a row
    // whose column would not exist.
    const int c = policy.columnOf(LineRole(role));
    QVERIFY(c >= 0);
    // Selecting row 1 at that column and clicking asks the line editor to open the cell; TxtEnter
    // is shown only when it does.
    w->lines().GdMx()->setCurrent(1, c);
    w->lines().GdMx_Click();
    QCOMPARE(!w->lines().TxtEnter()->isHidden(), opens);
    // Enter on the quantity moves to the price only while prices may be changed.
    w->lines().GdMx()->setCurrent(1, policy.columnOf(LineRole::Quantity));
    w->lines().GdMx_Click();
    QVERIFY(!w->lines().TxtEnter()->isHidden());
    // Return in the quantity cell moves on to Price when prices are open, and to Remark instead
    // when they are locked.
    QTest::keyClick(w->lines().TxtEnter(), Qt::Key_Return);
    const int next = policy.columnOf(lock == 1 ? LineRole::Remark : LineRole::Price);
    QCOMPARE(w->lines().curMxC(), next);
    // No message box appears at all, whether the cell opened or not.
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocRights::stocktakingGuardAndConfirmationAskedOfThePolicy()
{
    FreshAccountSet set;
    std::unique_ptr<StockDocForm> receipt = openWithWord(set, false, 1111);
    QVERIFY(receipt);
    // Only the setup is wanted here, N1 saved and operator 002 logged in with every digit, so the
    // receipt window itself is closed.
    receipt.reset();
    Database& db = set.db();
    // An unaudited stocktaking keeps adding and unauditing still, by the policy's default rules.
    DocSpec count{QStringLiteral("PD1"), QDate::currentDate(), QStringLiteral("0000"), DocKind::Stocktaking};
    count.typeName = QStringLiteral("库存盘点");
    AddDocument(db, count);
    StockDocPolicy policy = PurchaseReceiptPolicy();
    {
        MessageScript msgs;
        // The form is built straight from a policy, so the guard and the confirmation can be
        // changed on that policy below.
        StockDocForm w(set.app(), policy);
        msgs.expect(QStringLiteral("在盘点期间，请不要做任何入库出库操作！"));
        // The add is refused with the stocktaking message, and Edstu stays 0.
        trigger(&w, "Menu_Add");
        QCOMPARE(w.Edstu, 0);
        QCOMPARE(msgs.pending(), 0);
    }
    // A kind that allows adding, and asks one question instead of the scope dialog.
    policy.audit.canAdd = nullptr;
    policy.audit.confirmation = AuditConfirmation::YesNo;
    MessageScript msgs;
    StockDocForm w(set.app(), policy);
    trigger(&w, "Menu_Add");
    // Add now starts in state 1, and cancel ends it before the audit is tried.
    QCOMPARE(w.Edstu, 1);
    trigger(&w, "Menu_cancel");
    QCOMPARE(w.Edstu, 0);
    // Answering No leaves N1 unaudited, with F6 still empty.
    msgs.expect(QStringLiteral("审核后单据将不可修改"), MB::No);
    trigger(&w, "Menu_Ok");
    QVERIFY(db.scalar(QStringLiteral("SELECT ifnull(F6, '') FROM TB1 WHERE F1 = 'N1'")).toString().isEmpty());
    // Answering Yes audits N1 and stamps the operator's name into F6.
    msgs.expect(QStringLiteral("审核后单据将不可修改"), MB::Yes);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = 'N1'")).toString(), set.app().OperatorName);
}

void TestStockDocRights::addGoesOnWhenItsCheckCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("refusal");
    // This is the refusal shown while the check reads the database as it is.
    const QString lock = QStringLiteral("在盘点期间，请不要做任何入库出库操作！");
    // The fragment is matched against SQL text, and the statement that contains it is the one made
    // to fail; receipts and issues look for an unaudited stocktaking.
    QTest::newRow("purchase receipt: unaudited stocktaking")
        << "purchase receipt" << "WHERE SRT = '' AND LB = ?" << lock;
    QTest::newRow("sales delivery: unaudited stocktaking") << "sales delivery" << "WHERE SRT = '' AND LB = ?" << lock;
    QTest::newRow("purchase return: unaudited stocktaking") << "purchase return" << "WHERE SRT = '' AND LB = ?" << lock;
    QTest::newRow("customer return: unaudited stocktaking") << "customer return" << "WHERE SRT = '' AND LB = ?" << lock;
    // A stocktaking is refused while any document is unaudited, with SRT empty or null.
    QTest::newRow("stocktaking: unaudited documents")
        << "stocktaking" << "(SRT = '' OR SRT IS NULL)" << QStringLiteral("此时不能进行新的库存盘点！");
    // The latest document's date is proposed when today lies before it; unread, today is.
    QTest::newRow("stocktaking: latest date") << "stocktaking" << "max(F2)" << QString();
}

// A check of the add that cannot be read finds nothing to refuse: an unaudited
// stocktaking, an unaudited document and a later document all read as none, so the
// add goes on without a message and proposes today.
void TestStockDocRights::addGoesOnWhenItsCheckCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, fragment);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    // Set up by hand rather than by openWithWord, with no second operator; the kind's own window
    // is opened by openDocKind below.
    set.loginAs(QStringLiteral("001"));
    Database& db = set.db();
    RememberSavedHintOff(db);
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 0});
    AddUnit(db, {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 0});
    const QDate today = QDate::currentDate();
    if (kind == QLatin1String("stocktaking")) {
        // An unaudited receipt, or an audited one dated after today.
        AddDocument(db, {QStringLiteral("N1"), refusal.isEmpty() ? today.addDays(5) : today, QStringLiteral("A001")});
        // When no refusal is expected, the receipt dated five days ahead is given an audit stamp
        // (SRT K1 and an F6 name), so only its date can matter.
        if (refusal.isEmpty())
            db.execute(QStringLiteral("UPDATE TB1 SET SRT = 'K1', F6 = '系统管理员'"));
    } else {
        // For the four other kinds the blocker is one unaudited stocktaking, PD1, for unit 0000.
        DocSpec count{QStringLiteral("PD1"), today, QStringLiteral("0000"), DocKind::Stocktaking};
        AddDocument(db, count);
    }
    // openDocKind opens the window for the kind text of the data row.
    std::unique_ptr<StockDocForm> w = openDocKind(set.app(), kind);
    MessageScript msgs;
    // Read as it is, the check refuses (or proposes the later date).
    if (!refusal.isEmpty())
        msgs.expect(refusal);
    trigger(w.get(), "Menu_Add");
    QCOMPARE(msgs.pending(), 0);
    if (refusal.isEmpty()) {
        QCOMPARE(w->Edstu, 1);
        // The proposed date is the later receipt's date, today plus five days, because today lies
        // before it.
        QCOMPARE(control<QLineEdit>(w.get(), "Txt1")->text(), DateText(today.addDays(5)));
        trigger(w.get(), "Menu_cancel");
    }
    QCOMPARE(w->Edstu, 0);
    // These are the messages so far, and the second add must add none.
    const int told = msgs.count();

    {
        // While failing is alive, the statement holding the fragment fails; failed() counts the
        // failures, and exactly one is expected.
        FailingStatements failing(db, fragment);
        trigger(w.get(), "Menu_Add");
        QCOMPARE(failing.failed(), 1);
    }
    // No new message appears, because the unreadable check is read as finding nothing to refuse.
    QCOMPARE(msgs.count(), told);
    QCOMPARE(w->Edstu, 1);
    // The date falls back to today, as though no later document existed.
    QCOMPARE(control<QLineEdit>(w.get(), "Txt1")->text(), DateText(today));
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
}

VX_REGISTER_TEST(TestStockDocRights)
#include "tst_stockdocrights.moc"
