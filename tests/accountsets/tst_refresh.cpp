/*
 * Tests of the maintenance window's refreshes: goods figures, unit account chains, document totals
 * and the return repair. Most tests build a posted book through the fixture, spoil derived figures
 * with direct SQL, press a window button or call RefreshGoods, and compare the tables with a
 * snapshot taken before the spoiling. twoPassRefresh is a reference refresh that handles one item
 * at a time, and the walks in either WholeWalkOrder must produce exactly the same tables as it
 * does. Other tests check the busy state while work runs (disabled window, wait cursor, item
 * captions), keyboard handling, a fixed page layout, and all-or-nothing results when a trigger
 * aborts the refresh or a child process running it is killed. MessageScript expectations are
 * always set before the click that shows the message.
 */
#include "MaintenanceFixture.h"
#include "accountsets/Refresh.h"
#include "accountsets/RefreshForm.h"
#include "core/Posting.h"
#include "core/WholeGoodsWalk.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/StatementTrace.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <csignal>

// The data refresh: goods, unit accounts, document totals and the return
// repair, driven through the maintenance window.
class TestRefresh : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each slot ending in _data supplies rows that the slot of the same name without the suffix
    // reads through QFETCH; Qt Test runs that slot once per row.
    void fullGoodsRefreshRebuildsThePostedFigures_data();
    void fullGoodsRefreshRebuildsThePostedFigures();
    void goodsWithoutLinesTakeTheirOpeningBalance();
    void captionNamesEveryItemOverTheBusyWindow_data();
    void captionNamesEveryItemOverTheBusyWindow();
    void eachWalkNamesItsItemsInTwoPasses_data();
    void eachWalkNamesItsItemsInTwoPasses();
    void codeConditionSelectsSafely_data();
    void codeConditionSelectsSafely();
    void likePattern_data();
    void likePattern();
    void emptyCodeAsksForACondition();
    void unitRefreshClosesEveryChain();
    void documentTotalsFollowTheCost();
    void returnDataRepair();
    void onlyTheGoodsAndAccountsRefreshesShowTheBusyWindow_data();
    void onlyTheGoodsAndAccountsRefreshesShowTheBusyWindow();
    void enterRunsOnlyAFocusedButton_data();
    void enterRunsOnlyAFocusedButton();
    void warehouseEditionHasNoAccountsPage_data();
    void warehouseEditionHasNoAccountsPage();
    void pagesShareOneFixedPlace_data();
    void pagesShareOneFixedPlace();
    void failureMidRefreshLeavesTheSetAsItWas_data();
    void failureMidRefreshLeavesTheSetAsItWas();
    void walksEqualThePerItemReference_data();
    void walksEqualThePerItemReference();
    void missingQuantityStopsAtTheFirstGoodsInEitherOrder_data();
    void missingQuantityStopsAtTheFirstGoodsInEitherOrder();
    void killedRefreshLeavesAllBeforeOrAllAfter_data();
    void killedRefreshLeavesAllBeforeOrAllAfter();
};

namespace {

// Goods figures of posted lines as a crash or a faulty release could have
// left them; the attribute walk's own figures only where that walk runs.
void spoilGoodsFigures(Database& db, bool attributeOn = true)
{
    // Only posted lines (SRT not empty) are zeroed, so the refresh has to recompute every figure
    // from the lines themselves. If the refresh did nothing, PostedFigures would differ from the
    // snapshot taken before spoiling.
    db.execute(QStringLiteral("UPDATE TB11 SET S6 = 0, S7 = 0, S8 = 0, K6 = 0, K7 = 0, K8 = 0, C7 = 0, C8 = 0 "
                              "WHERE SRT <> ''"));
    // The attribute figures are cleared only when the attribute walk will run. Without an
    // attribute nothing rewrites XS6 and XK6, so clearing them would show up as a mismatch the
    // refresh cannot repair.
    if (attributeOn)
        db.execute(QStringLiteral("UPDATE TB11 SET XS6 = NULL, XK6 = NULL WHERE SRT <> ''"));
    // Every goods record gets the same arbitrary figures, so a goods that the refresh skipped
    // would still show these values and the comparison would catch it.
    db.execute(QStringLiteral("UPDATE TA4 SET F7 = 1, F8 = 99, Fje = 1"));
}

// Looks up a child by object name and type. It returns null when no child matches, and most
// callers dereference the result at once, so the name must exist in the window.
template <class T>
T* named(QWidget& w, const QString& name)
{
    return w.findChild<T*>(name);
}

void click(QWidget& w, const QString& name)
{
    QPushButton* b = named<QPushButton>(w, name);
    // The control name goes into the failure message, so a renamed button shows up clearly in the
    // test output.
    QVERIFY2(b, qPrintable(name));
    b->click();
}

// The refresh one item at a time: every goods and attribute value with posted
// lines (RepostBatch), then every goods record from its opening balance
// (RecostGoods), in one transaction.
int twoPassRefresh(Database& db, const PostingRules& rules, const CodeCondition& filter)
{
    // An empty condition adds nothing. Otherwise the filter is wrapped in parentheses behind an
    // AND, so an OR inside the filter cannot widen the row selection. The same clause and the same
    // bound parameters are used for both TB11 and TA4, so the filter may only name columns that
    // both tables have, such as F1.
    const QString where = filter.sql.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(filter.sql);
    // Both passes run in a single transaction. The commit below happens only after every item is
    // done.
    Transaction tx(db);
    // The per-value pass runs only when the attribute is tracked, matching what the audits walk.
    if (rules.attributeOn) {
        // Gives one row for each distinct goods and attribute value among posted lines. Each pair
        // is reposted once.
        const RecordSet batches = db.query(
            QStringLiteral("SELECT F1, HPSX FROM TB11 WHERE SRT <> ''") + where + QStringLiteral(" GROUP BY F1, HPSX"),
            filter.params);
        for (int r = 0; r < batches.rowCount(); ++r)
            RepostBatch(db, batches.text(r, 0), batches.text(r, 1), QString());
    }
    // WHERE 1 lets the optional clause begin with AND in every case. Reading TA4 rather than the
    // lines includes goods that have no posted lines; they are still re-costed and counted.
    const RecordSet goods = db.query(QStringLiteral("SELECT F1, V3, V4, V5 FROM TA4 WHERE 1") + where +
                                         QStringLiteral(" ORDER BY F1"),
                                     filter.params);
    for (int r = 0; r < goods.rowCount(); ++r) {
        // The goods record's V3, V4 and V5 are passed in as RecostGoods' starting quantity, price
        // and amount. The price RecostGoods hands back through outPrice is not used here.
        double qty = goods.number(r, QStringLiteral("V3"));
        double price = goods.number(r, QStringLiteral("V4"));
        double amount = goods.number(r, QStringLiteral("V5"));
        double outPrice = 0;
        RecostGoods(db, rules, goods.text(r, 0), qty, price, amount, QString(), outPrice);
    }
    tx.commit();
    // Returns the number of goods records re-costed, which must equal the count that RefreshGoods
    // returns for the same filter.
    return goods.rowCount();
}

// The first line where two snapshots part, with the line before it for context.
void compareSnapshots(const QString& actual, const QString& expected)
{
    // The snapshots are compared line by line. QCOMPARE returns at the first mismatch, so the
    // failure shows only the first pair of lines that differ.
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < std::min(a.size(), e.size()); ++i)
        if (a[i] != e[i])
            QCOMPARE(a[i], e[i]);
    // The lengths are compared only after the shared prefix matches, so an extra or missing
    // trailing line fails here.
    QCOMPARE(a.size(), e.size());
}

}  // namespace

void TestRefresh::fullGoodsRefreshRebuildsThePostedFigures_data()
{
    QTest::addColumn<bool>("attributeOn");
    QTest::newRow("attribute tracked") << true;
    // Without an attribute the audits never walk per attribute value; neither may the refresh.
    QTest::newRow("no attribute") << false;
}

void TestRefresh::fullGoodsRefreshRebuildsThePostedFigures()
{
    QFETCH(bool, attributeOn);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // A non-empty attribute name is what turns attribute tracking on in these tests; an empty name
    // turns it off.
    set.app().HpsxName = attributeOn ? QStringLiteral("批号") : QString();
    BuildPostedBook(set.db(), attributeOn);
    // The built book must already be consistent, so any later mismatch comes from the refresh and
    // not from the fixture.
    QCOMPARE(BrokenInvariants(set.db()), QString());
    const QString posted = PostedFigures(set.db());
    spoilGoodsFigures(set.db(), attributeOn);

    ReJxcBox w(set.app());
    // Opt0 refreshes every goods. Opt1 limits the refresh to the code typed in txtVal, as the next
    // test shows.
    named<QRadioButton>(w, QStringLiteral("Opt0"))->setChecked(true);
    MessageScript msgs;
    // The posted book holds the three goods G1, G2 and G3, hence the count of 3.
    msgs.expect(QStringLiteral("成功刷新了 3 个货品的进出存明细！"));
    click(w, QStringLiteral("Cmd0"));
    QCOMPARE(msgs.count(), 1);
    // After the run the caption is back to the window's plain title and the window is enabled
    // again.
    QCOMPARE(w.windowTitle(), QStringLiteral("数据维护"));
    QVERIFY(w.isEnabled());
    // Every figure comes back exactly as posting left it.
    QCOMPARE(PostedFigures(set.db()), posted);
    QCOMPARE(BrokenInvariants(set.db()), QString());
}

void TestRefresh::goodsWithoutLinesTakeTheirOpeningBalance()
{
    FreshAccountSet set;
    // K1 has current figures of 3 in stock worth 9, and an opening balance of 12 at 5, worth 60.
    // With no posted lines the refresh must replace the current figures with the opening ones.
    AddGoods(set.db(), {.code = QStringLiteral("K1"), .name = QStringLiteral("结转货品"), .cost = 1, .stock = 3,
                        .amount = 9, .openingQty = 12, .openingPrice = 5, .openingAmount = 60});
    AddGoods(set.db(), {.code = QStringLiteral("K2"), .name = QStringLiteral("空货品"), .cost = 4, .stock = 5, .amount = 20});
    ReJxcBox w(set.app());
    named<QRadioButton>(w, QStringLiteral("Opt1"))->setChecked(true);
    // Refreshes by code with K2, so only one goods is counted.
    named<QLineEdit>(w, QStringLiteral("txtVal"))->setText(QStringLiteral("K2"));
    MessageScript msgs;
    // A goods without posted lines is still re-costed and counted.
    msgs.expect(QStringLiteral("成功刷新了 1 个货品的进出存明细！"));
    click(w, QStringLiteral("Cmd0"));
    named<QRadioButton>(w, QStringLiteral("Opt0"))->setChecked(true);
    // Only part of the message is given here, because just the count is of interest.
    msgs.expect(QStringLiteral("成功刷新了 2 个货品"));
    click(w, QStringLiteral("Cmd0"));
    const RecordSet rs = set.db().query(QStringLiteral("SELECT F1, F8, F7, Fje FROM TA4 ORDER BY F1"));
    // Row 0 is K1, since the rows are ordered by code. Its quantity, price and amount equal its
    // opening balance of 12, 5 and 60. K2 has no opening balance and ends at zero.
    QCOMPARE(rs.number(0, QStringLiteral("F8")), 12.0);
    QCOMPARE(rs.number(0, QStringLiteral("F7")), 5.0);
    QCOMPARE(rs.number(0, QStringLiteral("Fje")), 60.0);
    QCOMPARE(rs.number(1, QStringLiteral("F8")), 0.0);
    QCOMPARE(rs.number(1, QStringLiteral("Fje")), 0.0);
}

void TestRefresh::captionNamesEveryItemOverTheBusyWindow_data()
{
    QTest::addColumn<bool>("attributeOn");
    // The first pass is compared after sorting, so its order does not matter in this test.
    // eachWalkNamesItsItemsInTwoPasses checks that order separately.
    QTest::addColumn<QStringList>("stockItems");  // in any order, before the goods
    QTest::addColumn<QStringList>("goodsItems");  // in this order
    const QStringList goods{QStringLiteral("正在刷新货品----G1"), QStringLiteral("正在刷新货品----G2"),
                            QStringLiteral("正在刷新货品----G3")};
    // With the attribute, G1 has the values A and B and G2 has X. G3 has no value and appears only
    // in the goods pass. That gives 3 + 3 captions plus the final plain title, 7 in all.
    QTest::newRow("attribute tracked")
        << true
        << QStringList{QStringLiteral("正在刷新货品----G1 A"), QStringLiteral("正在刷新货品----G1 B"),
                       QStringLiteral("正在刷新货品----G2 X")}
        << goods;
    // Without the attribute there is no first pass, so there are 3 goods captions plus the plain
    // title, 4 in all.
    QTest::newRow("no attribute") << false << QStringList() << goods;
}

// Every goods and attribute value, then every goods, has the caption while
// its work runs; meanwhile the window is disabled under the hourglass, with
// no progress bar.
void TestRefresh::captionNamesEveryItemOverTheBusyWindow()
{
    QFETCH(bool, attributeOn);
    QFETCH(QStringList, stockItems);
    QFETCH(QStringList, goodsItems);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    set.app().HpsxName = attributeOn ? QStringLiteral("批号") : QString();
    BuildPostedBook(set.db(), attributeOn);
    spoilGoodsFigures(set.db(), attributeOn);

    ReJxcBox w(set.app());
    w.resize(480, 300);
    w.show();
    // The window must be exposed before its enabled state and the override cursor mean anything
    // during the run.
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // The window starts with no progress bar. The title handler below checks that none appears
    // during the run either.
    QCOMPARE(w.findChildren<QProgressBar*>().size(), 0);
    named<QRadioButton>(w, QStringLiteral("Opt0"))->setChecked(true);
    QStringList captions;
    QStringList notBusy;
    // Runs on every title change and records whether the window looked busy at that moment. The
    // plain title is exempt because it is set back after the window is enabled again. Any other
    // caption shown while the window is enabled, without the wait cursor, or with a progress bar
    // present goes into notBusy.
    connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString& title) {
        captions << title;
        const QCursor* pointer = QApplication::overrideCursor();
        if (title != QLatin1String("数据维护") &&
            (w.isEnabled() || !pointer || pointer->shape() != Qt::WaitCursor || w.findChildren<QProgressBar*>().size()))
            notBusy << title;
    });
    MessageScript msgs;
    msgs.expect(QStringLiteral("成功刷新了 3 个货品的进出存明细！"));
    click(w, QStringLiteral("Cmd0"));

    QCOMPARE(notBusy, QStringList());
    // For example, with the attribute there must be 3 + 3 + 1 = 7 title changes.
    QCOMPARE(captions.size(), stockItems.size() + goodsItems.size() + 1);
    QStringList firstPass = captions.mid(0, stockItems.size());
    firstPass.sort();
    QCOMPARE(firstPass, stockItems);
    // The goods pass must name G1, G2 and G3 in order, right after the attribute values.
    QCOMPARE(captions.mid(stockItems.size(), goodsItems.size()), goodsItems);
    QCOMPARE(captions.last(), QStringLiteral("数据维护"));
    QVERIFY(w.isEnabled());
    // No override cursor may stay pushed after the run.
    QVERIFY(!QApplication::overrideCursor());
}

void TestRefresh::eachWalkNamesItsItemsInTwoPasses_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("items");
    const QStringList goods{QStringLiteral("正在刷新货品----G1"), QStringLiteral("正在刷新货品----G2"),
                            QStringLiteral("正在刷新货品----G3")};
    // Goods by goods each goods' values come as its lines do; in key order
    // as the book's lines do (G2's X is received before G1's B).
    QTest::newRow("goods by goods")
        << int(WholeWalkOrder::GoodsByGoods)
        << QStringList{QStringLiteral("正在刷新货品----G1 A"), QStringLiteral("正在刷新货品----G1 B"),
                       QStringLiteral("正在刷新货品----G2 X")} + goods;
    // The number 3 is the goods count that RefreshGoods must return in both orders.
    QTest::newRow("key order")
        << int(WholeWalkOrder::KeyOrder)
        << QStringList{QStringLiteral("正在刷新货品----G1 A"), QStringLiteral("正在刷新货品----G2 X"),
                       QStringLiteral("正在刷新货品----G1 B")} + goods;
}

void TestRefresh::eachWalkNamesItsItemsInTwoPasses()
{
    QFETCH(int, order);
    QFETCH(QStringList, items);
    FreshAccountSet set;
    BuildPostedBook(set.db());
    const QString posted = PostedFigures(set.db());
    spoilGoodsFigures(set.db());
    PostingRules rules;
    // Calls RefreshGoods directly, without the window. The callback collects the caption text of
    // each item in the order the walk reaches it.
    rules.attributeOn = true;
    QStringList named;
    QCOMPARE(RefreshGoods(set.db(), rules, CodeCondition{}, [&named](const QString& item) { named << item; },
                          WholeWalkOrder(order)),
             3);
    QCOMPARE(named, items);
    // Both orders must rebuild exactly the figures that posting left.
    QCOMPARE(PostedFigures(set.db()), posted);
}

void TestRefresh::codeConditionSelectsSafely_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    // The combo index gives the match mode: 0 equals, 1 contains, 2 begins with. Equals ignores
    // case and surrounding spaces, so " ab%1 " matches AB%1, while * is a wildcard only in the
    // other two modes.
    QTest::newRow("equals") << 0 << "AB%1" << 1;
    QTest::newRow("equals without regard to case") << 0 << " ab%1 " << 1;
    QTest::newRow("equals takes * literally") << 0 << "AB*" << 0;
    QTest::newRow("contains a literal percent") << 1 << "%" << 1;
    QTest::newRow("contains a literal underscore") << 1 << "_" << 1;
    QTest::newRow("contains an apostrophe") << 1 << "'" << 1;
    // ? stands for one character. "?B" matches AB%1, AB_2 and ABX3, and also xab'4 because case is
    // ignored, giving 4.
    QTest::newRow("contains with ? wildcard") << 1 << "?B" << 4;
    QTest::newRow("begins with") << 2 << "AB_" << 1;
    // "A*3" matches only ABX3, because it begins with A and has a 3 further on. "AB_" matches only
    // AB_2, because the underscore is taken literally.
    QTest::newRow("begins with * wildcard") << 2 << "A*3" << 1;
    QTest::newRow("begins with nothing matching") << 2 << "Z" << 0;
    // The quoted text is compared as a plain value and matches no code. It must not widen the
    // selection to every goods.
    QTest::newRow("injection stays text") << 0 << "x' OR '1'='1" << 0;
}

void TestRefresh::codeConditionSelectsSafely()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(int, count);
    FreshAccountSet set;
    // Each code holds one of the characters that LIKE or SQL quoting treats specially: percent,
    // underscore or apostrophe.
    for (const char* code : {"AB%1", "AB_2", "ABX3", "xab'4"})
        AddGoods(set.db(), {.code = QString::fromUtf8(code), .name = QStringLiteral("件")});
    ReJxcBox w(set.app());
    named<QComboBox>(w, QStringLiteral("cmbGx"))->setCurrentIndex(mode);
    named<QLineEdit>(w, QStringLiteral("txtVal"))->setText(typed);
    MessageScript msgs;
    // With no match the window shows its not-found message instead of the success message with the
    // count.
    msgs.expect(count > 0 ? QStringLiteral("成功刷新了 %1 个货品的进出存明细！").arg(count)
                          : QStringLiteral("没有找到指定条件的货品编码！"));
    click(w, QStringLiteral("Cmd0"));
    QCOMPARE(msgs.count(), 1);
}

void TestRefresh::likePattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    // * becomes % and ? becomes _.
    QTest::newRow("wildcards") << "a*b?c" << "a%b_c";
    // A literal % or _ gets a backslash in front, so it matches only itself.
    QTest::newRow("literal percent and underscore") << "5%_x" << "5\\%\\_x";
    // A typed backslash is doubled, so it is not read as the escape for the next character.
    QTest::newRow("literal backslash") << "a\\b" << "a\\\\b";
    // The apostrophe passes through unchanged. The typed text reaches the query as a bound value,
    // as codeConditionSelectsSafely shows.
    QTest::newRow("apostrophe untouched") << "o'k" << "o'k";
}

void TestRefresh::likePattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(LikePattern(typed), pattern);
}

void TestRefresh::emptyCodeAsksForACondition()
{
    FreshAccountSet set;
    BuildPostedBook(set.db());
    spoilGoodsFigures(set.db());
    // The snapshot is taken after spoiling, so unchanged figures prove that neither button ran a
    // refresh.
    const QString before = PostedFigures(set.db());
    ReJxcBox w(set.app());
    // A code of only spaces counts as empty, just like the truly empty unit code.
    named<QLineEdit>(w, QStringLiteral("txtVal"))->setText(QStringLiteral("   "));
    named<QLineEdit>(w, QStringLiteral("TxtVal2"))->setText(QString());
    MessageScript msgs;
    msgs.expect(QStringLiteral("请输入完整条件！"));
    msgs.expect(QStringLiteral("请输入完整条件！"));
    click(w, QStringLiteral("Cmd0"));
    click(w, QStringLiteral("Cmd4"));
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(PostedFigures(set.db()), before);
}

void TestRefresh::unitRefreshClosesEveryChain()
{
    FreshAccountSet set;
    BuildPostedBook(set.db());
    // Every unit document chain is broken by setting QC and QM to the same value, and unit A001's
    // NK is changed to 80.
    set.db().execute(QStringLiteral("UPDATE TB1 SET QC = 7, QM = 7"));
    set.db().execute(QStringLiteral("UPDATE TA1 SET NK = 80 WHERE F1 = 'A001'"));
    QVERIFY(!BrokenInvariants(set.db()).isEmpty());
    ReJxcBox w(set.app());
    named<QLineEdit>(w, QStringLiteral("TxtVal2"))->setText(QStringLiteral("A001"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("成功刷新了 1 个关系单位的往来账款明细！"));
    click(w, QStringLiteral("Cmd4"));
    // The chain of FK01 must start from the 80 just set on A001. The other terms come from the
    // posted book and bring the closing figure to 305.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = 'FK01'")).toDouble(), 80 + 220 - 10 + 45 - 30.0);

    // OptB0 refreshes every unit, and the message must count every row of TA1.
    named<QRadioButton>(w, QStringLiteral("OptB0"))->setChecked(true);
    const int units = set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt();
    msgs.expect(QStringLiteral("成功刷新了 %1 个关系单位的往来账款明细！").arg(units));
    click(w, QStringLiteral("Cmd4"));
    QCOMPARE(BrokenInvariants(set.db()), QString());

    // OptB1 refreshes by unit code. A code that matches no unit brings up the not-found message.
    named<QRadioButton>(w, QStringLiteral("OptB1"))->setChecked(true);
    named<QLineEdit>(w, QStringLiteral("TxtVal2"))->setText(QStringLiteral("nobody"));
    msgs.expect(QStringLiteral("没有找到指定条件的关系单位编码！"));
    click(w, QStringLiteral("Cmd4"));
    QCOMPARE(msgs.count(), 3);
}

void TestRefresh::documentTotalsFollowTheCost()
{
    FreshAccountSet set;
    BuildPostedBook(set.db());
    Database& db = set.db();
    // The cost of the issue line is read before that line is spoiled, to serve as the expected
    // value.
    const double issueCost = db.scalar(QStringLiteral("SELECT C8 FROM TB11 WHERE F0 = 'LY01'")).toDouble();
    QVERIFY(issueCost > 0);
    // The issue line's price and amount, and the totals of LY01 and PD01, are set to wrong values
    // for the refresh to rebuild.
    db.execute(QStringLiteral("UPDATE TB11 SET F7 = 1, F8 = -1 WHERE F0 = 'LY01'"));
    db.execute(QStringLiteral("UPDATE TB1 SET F9 = 1 WHERE F1 IN ('LY01', 'PD01')"));
    // A cost-valued issue whose lines come to 0 keeps the total it has.
    AddDocument(db, {.number = QStringLiteral("LY02"), .unit = QStringLiteral("P001"), .kind = DocKind::Outbound, .department = true,
                     .lines = {{QStringLiteral("G2"), 1, 0, QStringLiteral("X")}}});
    // LY02's lines come to zero cost, while its total of 33 is kept as the expected result.
    db.execute(QStringLiteral("UPDATE TB1 SET F9 = 33, V1 = 0 WHERE F1 = 'LY02'"));
    db.execute(QStringLiteral("UPDATE TB11 SET C7 = 0, C8 = 0 WHERE F0 = 'LY02'"));

    ReJxcBox w(set.app());
    MessageScript msgs;
    msgs.expect(QStringLiteral("操作完成！"));
    click(w, QStringLiteral("Cmd6"));
    // The issue line's amount becomes the negative of its cost, and its document total becomes the
    // cost itself, as a positive number.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TB11 WHERE F0 = 'LY01'")).toDouble(), -issueCost);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE F1 = 'LY01'")).toDouble(), issueCost);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE F1 = 'LY02'")).toDouble(), 33.0);
    // The total of PD01 must equal the sum of its line amounts.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE F1 = 'PD01'")).toDouble(),
             db.scalar(QStringLiteral("SELECT sum(F8) FROM TB11 WHERE F0 = 'PD01'")).toDouble());
}

void TestRefresh::returnDataRepair()
{
    FreshAccountSet set;
    BuildPostedBook(set.db());
    // Spoils C6 on LB 4 lines and R6 on LB 2 lines. The repair must restore C6 = -F6 and R6 = F6.
    set.db().execute(QStringLiteral("UPDATE TB11 SET C6 = 5 WHERE LB = 4"));
    set.db().execute(QStringLiteral("UPDATE TB11 SET R6 = 5 WHERE LB = 2"));
    ReJxcBox w(set.app());
    QCOMPARE(named<QPushButton>(w, QStringLiteral("Command1"))->text(), QStringLiteral("修复退库数据错误"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("OK!"));
    click(w, QStringLiteral("Command1"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE LB = 4 AND C6 <> -F6")).toInt(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE LB = 2 AND R6 <> F6")).toInt(), 0);
    // TK01's C6 ends at -1, so its line has an F6 of 1.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT C6 FROM TB11 WHERE F0 = 'TK01'")).toDouble(), -1.0);
}

void TestRefresh::onlyTheGoodsAndAccountsRefreshesShowTheBusyWindow_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("busy");
    // Each row gives the tab to show, the button to press, the start of the message it shows, and
    // whether the window must look busy.
    QTest::newRow("goods") << 0 << "Cmd0" << "成功刷新了 " << true;
    QTest::newRow("accounts") << 1 << "Cmd4" << "成功刷新了 " << true;
    QTest::newRow("document totals") << 2 << "Cmd6" << "操作完成！" << false;
    QTest::newRow("return repair") << 0 << "Command1" << "OK!" << false;
}

// The goods and accounts refreshes disable the window under the hourglass
// while they work; the document totals and the return repair show no
// progress at all: the window stays enabled under the normal pointer.
void TestRefresh::onlyTheGoodsAndAccountsRefreshesShowTheBusyWindow()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(bool, busy);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // This title selects the edition with the accounts page. Without it, tab 1 would be the
    // document totals page instead.
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");  // the edition with the accounts page
    BuildPostedBook(set.db());
    ReJxcBox w(set.app());
    w.resize(480, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    named<QTabBar>(w, QStringLiteral("TabS"))->setCurrentIndex(tab);
    // Choosing all goods and all units lets Cmd0 and Cmd4 run without a typed code.
    named<QRadioButton>(w, QStringLiteral("Opt0"))->setChecked(true);
    named<QRadioButton>(w, QStringLiteral("OptB0"))->setChecked(true);
    MessageScript msgs;
    msgs.expect(message);
    // Runs the click and records, for each SQL statement, whether w was enabled and which pointer
    // was showing. An empty trace would prove nothing, hence the check below.
    const QList<TracedStatement> traced = TraceStatements(set.db(), [&] { click(w, button); }, &w);
    QCOMPARE(msgs.count(), 1);
    QVERIFY(!traced.isEmpty());
    for (const TracedStatement& s : traced) {
        // Busy refreshes must have the window disabled under the wait cursor for every statement.
        // The others must keep it enabled under the arrow.
        QCOMPARE(s.watchedEnabled, !busy);
        QCOMPARE(s.pointer, busy ? Qt::WaitCursor : Qt::ArrowCursor);
    }
    QVERIFY(w.isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w.windowTitle(), QStringLiteral("数据维护"));
}

void TestRefresh::enterRunsOnlyAFocusedButton_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("goods code") << 0 << "txtVal" << "Cmd0" << "成功刷新了 1 个货品的进出存明细！";
    QTest::newRow("unit code") << 1 << "TxtVal2" << "Cmd4" << "成功刷新了 1 个关系单位的往来账款明细！";
    // The document totals page has no code box, so Enter is sent to the window itself.
    QTest::newRow("document totals") << 2 << "" << "Cmd6" << "操作完成！";
}

// The window has no default button: Enter in a box (or on the page) runs
// nothing; the page's "确 定" with the focus takes its own Enter. Neither
// runs the return-data repair, which rewrites lines without asking.
void TestRefresh::enterRunsOnlyAFocusedButton()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(QString, ok);
    QFETCH(QString, message);
    FreshAccountSet set;
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    BuildPostedBook(set.db());
    // Spoils the return data, so a run of the return repair would show up at the end of this test.
    set.db().execute(QStringLiteral("UPDATE TB11 SET C6 = 5 WHERE LB = 4"));
    ReJxcBox w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    named<QTabBar>(w, QStringLiteral("TabS"))->setCurrentIndex(tab);
    QWidget* typedInto = &w;
    if (!box.isEmpty()) {
        auto* edit = named<QLineEdit>(w, box);
        edit->setFocus();
        // A valid code is typed first, so Enter doing nothing cannot be put down to an incomplete
        // condition, which would also show a message.
        QTest::keyClicks(edit, tab == 0 ? QStringLiteral("G1") : QStringLiteral("A001"));
        typedInto = edit;
    }
    MessageScript msgs;  // any message would fail the test
    // Enter in the box or on the window must show no message and must not close the window.
    QTest::keyClick(typedInto, Qt::Key_Return);
    QCOMPARE(msgs.count(), 0);
    QVERIFY(w.isVisible());
    auto* button = named<QPushButton>(w, ok);
    button->setFocus();
    msgs.expect(message);
    // Enter on a focused button runs that button only.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(msgs.count(), 1);
    // Every LB 4 line still has C6 = 5, so the return repair never ran.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE LB = 4 AND C6 = 5")).toInt(),
             set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE LB = 4")).toInt());
}

void TestRefresh::warehouseEditionHasNoAccountsPage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tabs");
    // The warehouse edition has two tabs. The edition with accounts adds the accounts page as its
    // middle tab.
    QTest::newRow("warehouse") << "Vorlix仓库管理系统" << QStringList{"刷新货品进出存明细", "刷新单据合计金额"};
    QTest::newRow("with accounts") << "Vorlix进销存管理系统"
                                   << QStringList{"刷新货品进出存明细", "刷新往来帐款明细", "刷新单据合计金额"};
}

void TestRefresh::warehouseEditionHasNoAccountsPage()
{
    QFETCH(QString, title);
    QFETCH(QStringList, tabs);
    FreshAccountSet set;
    set.app().AppTitle = title;
    ReJxcBox w(set.app());
    w.show();
    QTabBar* bar = named<QTabBar>(w, QStringLiteral("TabS"));
    QStringList shown;
    for (int i = 0; i < bar->count(); ++i)
        shown << bar->tabText(i);
    QCOMPARE(shown, tabs);
    // The goods page Frm1 shows at first. The last tab in either edition shows Frm4 and hides the
    // other pages.
    QCOMPARE(bar->currentIndex(), 0);
    QVERIFY(named<QWidget>(w, QStringLiteral("Frm1"))->isVisible());
    bar->setCurrentIndex(bar->count() - 1);
    QVERIFY(named<QWidget>(w, QStringLiteral("Frm4"))->isVisible());
    QVERIFY(!named<QWidget>(w, QStringLiteral("Frm1"))->isVisible());
    QVERIFY(!named<QWidget>(w, QStringLiteral("Frm3"))->isVisible());
}

void TestRefresh::pagesShareOneFixedPlace_data()
{
    // Reuses the two editions as rows for this test.
    warehouseEditionHasNoAccountsPage_data();
}

// The pages stand at one place, one shown at a time: choosing a tab neither
// moves nor resizes the shown page, the tab strip or the window.
void TestRefresh::pagesShareOneFixedPlace()
{
    QFETCH(QString, title);
    FreshAccountSet set;
    set.app().AppTitle = title;
    ReJxcBox w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QTabBar* bar = named<QTabBar>(w, QStringLiteral("TabS"));
    // Returns the one visible page, or null when no page or more than one page is visible.
    const auto shownPage = [&w] {
        QWidget* shown = nullptr;
        for (const char* name : {"Frm1", "Frm3", "Frm4"})
            if (QWidget* page = named<QWidget>(w, QString::fromLatin1(name)); page->isVisible()) {
                if (shown)
                    return static_cast<QWidget*>(nullptr);
                shown = page;
            }
        return shown;
    };
    QWidget* first = shownPage();
    QVERIFY(first);
    const QRect place = first->geometry();
    const QRect strip = bar->geometry();
    const QSize size = w.size();
    // In the warehouse edition tab 1 is also the last tab. processEvents lets each tab change and
    // its layout take effect before the geometry is compared.
    for (int tab : {bar->count() - 1, 1, 0, bar->count() - 1}) {
        bar->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget* page = shownPage();
        QVERIFY2(page, qPrintable(bar->tabText(tab)));
        QCOMPARE(page->geometry(), place);
        QCOMPARE(bar->geometry(), strip);
        QCOMPARE(w.size(), size);
    }
}

void TestRefresh::failureMidRefreshLeavesTheSetAsItWas_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("trigger");
    // Each trigger aborts partway through: at the second goods, at the second unit, or at the
    // first write to the total or the return field. Work already done must then be rolled back.
    QTest::newRow("goods: second goods fails") << "Cmd0"
                                                << "BEFORE UPDATE ON TA4 WHEN NEW.F1 = 'G2'";
    QTest::newRow("units: second unit fails") << "Cmd4"
                                               << "BEFORE UPDATE ON TB1 WHEN NEW.F3 = 'B001'";
    QTest::newRow("document totals") << "Cmd6"
                                     << "BEFORE UPDATE OF F9 ON TB1";
    QTest::newRow("return repair") << "Command1"
                                   << "BEFORE UPDATE OF R6 ON TB11";
}

void TestRefresh::failureMidRefreshLeavesTheSetAsItWas()
{
    QFETCH(QString, button);
    QFETCH(QString, trigger);
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    BuildPostedBook(set.db());
    spoilGoodsFigures(set.db());
    // Spoils the units and the returns as well as the goods, so every button has changes to make
    // and then undo.
    set.db().execute(QStringLiteral("UPDATE TB1 SET QC = 7, QM = 7"));
    set.db().execute(QStringLiteral("UPDATE TB11 SET C6 = 5 WHERE LB = 4"));
    // The abort message becomes the engine's error text, which the window's message must pass on.
    set.db().execute(QStringLiteral("CREATE TRIGGER boom %1 BEGIN SELECT RAISE(ABORT, '模拟故障'); END").arg(trigger));
    const QString before = TableSnapshot(set.db(), {QStringLiteral("TA4"), QStringLiteral("TB1"), QStringLiteral("TB11")});

    ReJxcBox w(set.app());
    named<QRadioButton>(w, QStringLiteral("Opt0"))->setChecked(true);
    named<QRadioButton>(w, QStringLiteral("OptB0"))->setChecked(true);
    MessageScript msgs;
    msgs.expect(QStringLiteral("刷新没有完成，账套数据保持刷新前的状态。"));
    click(w, button);
    QCOMPARE(msgs.count(), 1);
    // The program's sentence, then the engine's own words.
    QVERIFY(msgs.last().text.contains(QStringLiteral("数据库操作出错。\r模拟故障")));
    QCOMPARE(TableSnapshot(set.db(), {QStringLiteral("TA4"), QStringLiteral("TB1"), QStringLiteral("TB11")}), before);
    QVERIFY(w.isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("数据维护"));
    // No transaction may stay open after the failure.
    QVERIFY(!set.db().inTransaction());
}

void TestRefresh::walksEqualThePerItemReference_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("attributeOn");
    QTest::addColumn<quint32>("seed");
    // A value of -1 means no code filter; otherwise the value is a CodeMatch used with the code
    // column.
    QTest::addColumn<int>("match");  // -1: every goods
    QTest::addColumn<QString>("code");
    // Goods by goods, and all goods together in key order as a book past the
    // walk cache is walked: the same figures either way.
    for (const WholeWalkOrder order : {WholeWalkOrder::GoodsByGoods, WholeWalkOrder::KeyOrder}) {
        const int o = int(order);
        const char* how = order == WholeWalkOrder::KeyOrder ? "key order" : "goods by goods";
        for (quint32 seed : {1u, 2u, 3u}) {
            QTest::addRow("%s, attribute, all goods, book %u", how, seed) << o << true << seed << -1 << QString();
            QTest::addRow("%s, no attribute, all goods, book %u", how, seed) << o << false << seed << -1 << QString();
        }
        QTest::addRow("%s, attribute, codes beginning with g1", how)
            << o << true << 4u << int(CodeMatch::BeginsWith) << "g1";
        // A goods code that has no goods record must give the same figures as the reference.
        QTest::addRow("%s, attribute, the goods without a record", how)
            << o << true << 5u << int(CodeMatch::Equals) << "orphan";
        QTest::addRow("%s, no attribute, codes containing 2", how)
            << o << false << 6u << int(CodeMatch::Contains) << "2";
    }
}

void TestRefresh::walksEqualThePerItemReference()
{
    QFETCH(int, order);
    QFETCH(bool, attributeOn);
    QFETCH(quint32, seed);
    QFETCH(int, match);
    QFETCH(QString, code);
    FreshAccountSet set;
    BuildRandomBook(set.db(), seed, 600, 12, attributeOn);
    // Copies the database file before any refresh, so the reference refresh runs on identical data
    // in a second database.
    const QString twoPath = set.folder() + QStringLiteral("two-pass.vxs");
    QVERIFY(QFile::copy(set.setPath(), twoPath));
    PostingRules rules;
    rules.attributeOn = attributeOn;
    const CodeCondition filter =
        match < 0 ? CodeCondition{} : CodeFilter(QStringLiteral("F1"), CodeMatch(match), code);
    const QStringList tables{QStringLiteral("TB11"), QStringLiteral("TA4"), QStringLiteral("TB1")};
    const QString before = ExactSnapshot(set.db(), tables);

    // No caption callback is needed here; only the count and the tables are compared.
    const int count = RefreshGoods(set.db(), rules, filter, {}, WholeWalkOrder(order));
    Database two;
    two.open(twoPath);
    QCOMPARE(count, twoPassRefresh(two, rules, filter));

    const QString onePass = ExactSnapshot(set.db(), tables);
    // The refresh must change something; otherwise equal snapshots would prove nothing.
    QVERIFY(onePass != before);
    compareSnapshots(onePass, ExactSnapshot(two, tables));
}

void TestRefresh::missingQuantityStopsAtTheFirstGoodsInEitherOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("goods by goods") << int(WholeWalkOrder::GoodsByGoods);
    QTest::newRow("key order") << int(WholeWalkOrder::KeyOrder);
}

void TestRefresh::missingQuantityStopsAtTheFirstGoodsInEitherOrder()
{
    QFETCH(int, order);
    FreshAccountSet set;
    Database& db = set.db();
    BuildPostedBook(db);
    spoilGoodsFigures(db);
    // G2's first line comes before G1's last one in key order; G1 comes first in the goods list.
    const QVariantList quantityKinds{code(DocKind::Inbound), code(DocKind::Outbound)};
    const RecordSet last = db.query(QStringLiteral("SELECT rowid, F0, Oid, SRT FROM TB11 WHERE F1 = 'G1' AND SRT <> '' "
                                                   "AND LB IN (?, ?) ORDER BY SRT DESC LIMIT 1"),
                                    quantityKinds);
    const RecordSet first = db.query(QStringLiteral("SELECT rowid, SRT FROM TB11 WHERE F1 = 'G2' AND SRT <> '' "
                                                    "AND LB IN (?, ?) ORDER BY SRT LIMIT 1"),
                                     quantityKinds);
    QVERIFY(!last.isEmpty() && !first.isEmpty());
    // Checks that G2's first line sorts before G1's last line by SRT. A walk in key order
    // therefore reaches the G2 line first.
    QVERIFY(first.text(0, 1) < last.text(0, 3));
    // Both lines lose their quantity. In either order the error must name G1's line, because G1 is
    // the first goods in the goods list.
    db.execute(QStringLiteral("UPDATE TB11 SET F6 = NULL WHERE rowid IN (?, ?)"),
               {last.value(0, 0), first.value(0, 0)});
    const QStringList tables{QStringLiteral("TB11"), QStringLiteral("TA4"), QStringLiteral("TB1")};
    const QString before = ExactSnapshot(db, tables);
    PostingRules rules;
    rules.attributeOn = true;
    try {
        RefreshGoods(db, rules, CodeCondition{}, {}, WholeWalkOrder(order));
        QFAIL("the refresh went through a line without quantity");
    } catch (const DbError& e) {
        // The message names the document number F0 and the line Oid.
        QCOMPARE(e.description(), QStringLiteral("单据 %1 第 %2 行没有数量，无法计算库存！")
                                      .arg(last.text(0, 1), last.text(0, 2)));
    }
    // The failure must leave every table exactly as it was.
    QCOMPARE(ExactSnapshot(db, tables), before);
    QVERIFY(!db.inTransaction());
}

void TestRefresh::killedRefreshLeavesAllBeforeOrAllAfter_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("goods by goods") << "goods-by-goods";
    QTest::newRow("key order") << "key-order";
}

void TestRefresh::killedRefreshLeavesAllBeforeOrAllAfter()
{
    QFETCH(QString, order);
    // The child program refreshes the database file named by its first argument, using the walk
    // order in its second. It prints "walked " followed by the walk time in milliseconds.
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/refresh_child");
    QVERIFY(QFile::exists(child));
    FreshAccountSet set;
    // A large book makes the walk last long enough for a kill to land in the middle of it.
    BuildRandomBook(set.db(), 11, 8000, 40, true);
    const QString original = set.folder() + QStringLiteral("original.vxs");
    QVERIFY(QFile::copy(set.setPath(), original));
    const QStringList tables{QStringLiteral("TB11"), QStringLiteral("TA4")};
    const QString before = ExactSnapshot(set.db(), tables);
    const QString target = set.folder() + QStringLiteral("refreshed.vxs");
    // Deletes the target together with any journal a killed run left behind, then copies the
    // original again and gives the owner read and write access, so each round starts from the same
    // file.
    auto fresh = [&] {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        QVERIFY(QFile::copy(original, target));
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    // A new connection reads the file. SQLite rolls back a journal left by a killed writer when
    // the file is next read, so the snapshot shows only committed data.
    auto snapshot = [&] {
        Database db;
        db.open(target);
        return ExactSnapshot(db, tables);
    };

    // One whole run: the figures after it and how long its walk takes.
    fresh();
    QProcess whole;
    whole.start(child, {target, order});
    QVERIFY(whole.waitForFinished(TestWaitMs()));
    QCOMPARE(whole.exitCode(), 0);
    const QByteArray out = whole.readAllStandardOutput();
    // Reads the number after "walked "; for example, "walked 350" gives 350.
    const int walkMs = out.mid(out.indexOf("walked ") + 7).trimmed().toInt();
    const QString after = snapshot();
    QVERIFY(after != before);

    // A fixed seed makes every test run use the same sleep times.
    QRandomGenerator rng(20240513);
    int killedMidWay = 0;
    for (int round = 0; round < 8; ++round) {
        fresh();
        QProcess p;
        p.start(child, {target, order});
        // The first output shows the child is under way. The sleep then falls somewhere from 0 to
        // walkMs + 9 milliseconds.
        QVERIFY(p.waitForReadyRead(TestWaitMs()));
        QThread::msleep(rng.bounded(walkMs + 10));
        // The state is read before the kill, so a child that had already finished is not counted
        // as killed mid-way.
        const bool running = p.state() == QProcess::Running;
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(TestWaitMs()));
        const QString left = snapshot();
        // Any state other than the one before or the one after means part of the refresh was kept.
        QVERIFY2(left == before || left == after, qPrintable(QStringLiteral("round %1: a partial refresh").arg(round)));
        // Counts the rounds where a running child was killed and the file still showed the state
        // from before.
        if (running && left == before)
            ++killedMidWay;
    }
    // The kills did land inside the refresh, and each was rolled back.
    QVERIFY(killedMidWay > 0);
}

// Registers the test class with the test runner.
VX_REGISTER_TEST(TestRefresh)
#include "tst_refresh.moc"
