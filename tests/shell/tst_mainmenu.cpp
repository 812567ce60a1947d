/*
 * Tests for the main menu. BuildMainMenu fills a MenuModel with named items in a tree.
 * LoadSettings reads the sysinfo rows in ID order and, depending on AppTitle and on document types
 * 81..88, renames, hides and numbers those items as "&1.", "&2." and so on. MForm mirrors the
 * model into QActions and disables items that have no registered window. RunMenuItem checks
 * admin-only items, whether the item is shown, and the cost or profit rights before it runs the
 * registered action. Each test builds a FreshAccountSet and either reads the model back through
 * VisibleCaptions or reads the frame's actions.
 */
#include "core/App.h"
#include "core/MenuModel.h"
#include "core/Settings.h"
#include "shell/MForm.h"
#include "shell/MainMenu.h"
#include "accountsets/Register.h"
#include "admin/Register.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "widgets/NoRightsRefusal.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QTest>

namespace {

// AppTitle holds one of these two titles. LoadSettings shapes the same menus differently for the
// warehouse title and the trade title.
const QString WarehouseTitle = QStringLiteral("Vorlix仓库管理系统");
const QString TradeTitle = QStringLiteral("Vorlix进销存管理系统");

// Document types 81..88 as "in use" flags and names.
void setDocTypes(Database& db, const QList<int>& inUse)
{
    // The names are indexed by id - 81, so they line up with the eight IDs written below.
    const char* names[] = {"采购入库单", "采购退货单", "生产入库单", "返工退货单",
                           "部门领用单", "部门退货单", "销售出库单", "客户退货单"};
    // All eight rows are rewritten, with setval 1 for IDs in `inUse` and 0 for the others. The
    // result therefore does not depend on what the fixture held before.
    for (int id = 81; id <= 88; ++id)
        db.execute(QStringLiteral("UPDATE sysinfo SET setval=?, setstr=? WHERE ID=?"),
                   {inUse.contains(id) ? 1 : 0, QString::fromUtf8(names[id - 81]), id});
}

}  // namespace

class TestMainMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designTree();
    void warehouseSettings();
    void tradeSettings();
    void loadingTwiceKeepsNumbers();
    void failedReadKeepsTheRowsRead();
    void itemsWithoutWindowAreDisabled();
    void barFollowsSettings();
    void adminOnlyItemsRefuseOthers_data();
    void adminOnlyItemsRefuseOthers();
    void grossProfitBlockedWithoutSales();
    void costReportNeedsCostRight();
};

// Before LoadSettings runs, captions have no "&n." prefix. The top-level order here is the order
// BuildMainMenu adds the items in. Menu_S30 and Menu_S3 start out disabled, while Menu_yasuo
// starts out enabled.
void TestMainMenu::designTree()
{
    MenuModel m;
    BuildMainMenu(m);
    QStringList top;
    for (const MenuItem* it : m.topLevel())
        top << it->name;
    QCOMPARE(top, (QStringList{"Menu_A", "Menu_B", "Menu_C", "Menu_D", "Menu_E", "Menu_F", "Menu_S", "H"}));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_A")), QStringLiteral("供应商资料|客户资料|-|货品类别|货品档案"));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_B")), QStringLiteral("入库单|退货单|-|入库统计|退货统计"));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_D")), QStringLiteral("出库单|退库单|-|出库统计|退库统计"));
    QCOMPARE(m.caption(QStringLiteral("Menu_E01")), QStringLiteral("增加应收"));
    QCOMPARE(m.caption(QStringLiteral("Menu_KC1")), QStringLiteral("&b.存货明细查询"));
    QCOMPARE(m.caption(QStringLiteral("menu_Edz2")), QStringLiteral("&5.发货对帐单"));
    QCOMPARE(m.item(QStringLiteral("Menu_zbhf"))->parent->name, QStringLiteral("Menu_S26"));
    QCOMPARE(m.item(QStringLiteral("Menu_S26"))->parent->name, QStringLiteral("Menu_Weihu"));
    QVERIFY(!m.isEnabled(QStringLiteral("Menu_S30")));
    QVERIFY(!m.isEnabled(QStringLiteral("Menu_S3")));
    QVERIFY(m.isEnabled(QStringLiteral("Menu_yasuo")));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("H")),
             QStringLiteral("&1.软件使用说明书|&2.操作演示视频|&3.Vorlix知识点滴|&4.关于本软件|-|&5.Vorlix官方网站|-|&6.辅助工具--计算器"));
}

// A settings read that fails part way ends the load quietly: the rows read before the
// failure are applied, the later ones are not, and the menus are not shaped.
void TestMainMenu::failedReadKeepsTheRowsRead()
{
    FreshAccountSet set;
    App& app = set.app();
    app.AppTitle = TradeTitle;
    BuildMainMenu(app.Menus);
    Database& db = set.db();
    // Rows 22 and 23 are both set to 1, so the results show which of them was reached.
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID IN (22, 23)"));
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1, setstr = '批号' WHERE ID = 2010"));
    // The App fields are cleared first, so any value seen afterwards was set by the load below.
    app.PaidOnReceipt = 0;
    app.ReceivedOnIssue = 0;
    app.HpsxName.clear();
    // This count is the number of rows the failing read delivers. In ID order the read reaches row
    // 22 and fails before row 23, so PaidOnReceipt becomes 1, ReceivedOnIssue stays 0 and row
    // 2010's name is never applied.
    const int read = db.scalar(QStringLiteral("SELECT count(*) FROM sysinfo WHERE ID <= 22")).toInt();
    {
        FailingStatements failing(db, QStringLiteral("FROM sysinfo ORDER BY ID"), read);
        LoadSettings(app);
        // The failure happened exactly once. The scope then ends, which removes the failing hook
        // before the second, whole load.
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(app.PaidOnReceipt, 1);
    QCOMPARE(app.ReceivedOnIssue, 0);
    QCOMPARE(app.HpsxName, QString());
    // Menu_A still has its unnumbered design captions, which shows that the menus were not shaped.
    QCOMPARE(VisibleCaptions(app.Menus, QStringLiteral("Menu_A")), QStringLiteral("供应商资料|客户资料|-|货品类别|货品档案"));

    // Read whole, every row is applied and the menus numbered.
    LoadSettings(app);
    QCOMPARE(app.ReceivedOnIssue, 1);
    QCOMPARE(app.HpsxName, QStringLiteral("批号"));
    QVERIFY(VisibleCaptions(app.Menus, QStringLiteral("Menu_A")).startsWith(QLatin1String("&1.")));
}

// With document types 81, 82, 85 and 86 in use, the warehouse title turns Menu_A's second entry
// into the department list. Menu_B and Menu_D then show the names of those types. Menu_E is hidden
// while Menu_Ell and menu_Ecb stay visible, and Menu_Eml is hidden.
void TestMainMenu::warehouseSettings()
{
    FreshAccountSet set;
    App& app = set.app();
    app.AppTitle = WarehouseTitle;
    BuildMainMenu(app.Menus);
    setDocTypes(set.db(), {81, 82, 85, 86});
    LoadSettings(app);
    const MenuModel& m = app.Menus;
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_A")),
             QStringLiteral("&1.供应商资料|&2.部门资料|-|&3.货品类别|&4.货品档案"));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_B")),
             QStringLiteral("&1.采购入库单|&2.采购退货单|&3.入库统计|&4.退货统计"));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_D")),
             QStringLiteral("&1.部门领用单|&2.部门退货单|&3.出库统计|&4.退库统计"));
    QVERIFY(!m.isVisible(QStringLiteral("Menu_E")));
    QVERIFY(m.isVisible(QStringLiteral("Menu_Ell")));
    QCOMPARE(m.caption(QStringLiteral("menu_Ecb")), QStringLiteral("&6.出库成本统计"));
    QVERIFY(m.isVisible(QStringLiteral("menu_Ecb")));
    QVERIFY(!m.isVisible(QStringLiteral("Menu_Eml")));
}

// With the same document types, the trade title keeps Menu_BB2, Menu_DD2 and the whole Menu_E
// visible, and numbers its items past the separators.
void TestMainMenu::tradeSettings()
{
    FreshAccountSet set;
    App& app = set.app();
    app.AppTitle = TradeTitle;
    BuildMainMenu(app.Menus);
    setDocTypes(set.db(), {81, 82, 85, 86});
    LoadSettings(app);
    const MenuModel& m = app.Menus;
    QVERIFY(m.isVisible(QStringLiteral("Menu_BB2")));
    QVERIFY(m.isVisible(QStringLiteral("Menu_DD2")));
    QVERIFY(m.isVisible(QStringLiteral("Menu_E")));
    QCOMPARE(VisibleCaptions(m, QStringLiteral("Menu_E")),
             QStringLiteral("&1.增加应付|-|&2.付款登记|-|&3.应付款总帐|&4.应付款明细帐"));
}

// Row 9218 is added and rows 12 and 92 get names, which Menu_A's captions then contain. The second
// load must produce the same captions, so numbering restarts instead of stacking a second "&n."
// prefix.
void TestMainMenu::loadingTwiceKeepsNumbers()
{
    FreshAccountSet set;
    App& app = set.app();
    BuildMainMenu(app.Menus);
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (9218, 1, '')"));
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setstr='成品' WHERE ID=12"));
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setstr='零件' WHERE ID=92"));
    LoadSettings(app);
    const QString once = VisibleCaptions(app.Menus, QStringLiteral("Menu_A"));
    LoadSettings(app);
    QCOMPARE(VisibleCaptions(app.Menus, QStringLiteral("Menu_A")), once);
    QVERIFY(once.contains(QStringLiteral(".零件档案")));
    QVERIFY(once.contains(QStringLiteral(".成品档案")));
}

void TestMainMenu::itemsWithoutWindowAreDisabled()
{
    FreshAccountSet set;
    // Only these two items get a registered window; every other item in the bar has none.
    set.app().Windows.action(QStringLiteral("Menu_S1"), [](App&) {});
    set.app().Windows.action(QStringLiteral("Menu_AA0"), [](App&) {});
    MForm frame(set.app());
    QVERIFY(frame.menuAction(QStringLiteral("Menu_AA0"))->isEnabled());
    QVERIFY(frame.menuAction(QStringLiteral("Menu_S1"))->isEnabled());
    // Items without a window are disabled but keep their numbered caption. A top-level menu such
    // as Menu_A stays enabled even though none of its items is registered.
    QVERIFY(!frame.menuAction(QStringLiteral("Menu_AA1"))->isEnabled());
    QVERIFY(!frame.menuAction(QStringLiteral("Menu_S2"))->isEnabled());
    QVERIFY(!frame.menuAction(QStringLiteral("Menu_E1"))->isEnabled());
    QCOMPARE(frame.menuAction(QStringLiteral("Menu_E1"))->text(), QStringLiteral("&2.进出存明细表"));
    QVERIFY(frame.menuAction(QStringLiteral("Menu_A"))->isEnabled());
}

// The frame is built before the settings change, so these checks show that its actions follow a
// later LoadSettings in caption and visibility.
void TestMainMenu::barFollowsSettings()
{
    FreshAccountSet set;
    App& app = set.app();
    app.AppTitle = WarehouseTitle;
    MForm frame(app);
    setDocTypes(set.db(), {81, 82, 85, 86});
    LoadSettings(app);
    QCOMPARE(frame.menuAction(QStringLiteral("Menu_BB0"))->text(), QStringLiteral("&1.采购入库单"));
    QVERIFY(!frame.menuAction(QStringLiteral("Menu_DD3"))->isVisible());
    QVERIFY(!frame.menuAction(QStringLiteral("Menu_E"))->isVisible());
    QVERIFY(frame.menuAction(QStringLiteral("Menu_DD0"))->isVisible());
}

void TestMainMenu::adminOnlyItemsRefuseOthers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("message");
    QTest::newRow("settings wizard") << "Menu_S2502" << "此功能仅系统最高权限管理员“001”可以使用";
    QTest::newRow("data refresh") << "Menu_shuaxin" << "只有最高权限用户001才有权进行维护!";
    QTest::newRow("year-end") << "Menu_S30" << "只有系统管理员001才有权操作此功能！";
    QTest::newRow("clearing") << "Menu_S3" << "只有系统管理员001才有权操作此功能！";
}

// The real registrations run first, then standIn swaps only the item's window for a counter. The
// admin-only check stays as registered. Operator 002 gets the row's message and nothing runs; 001
// runs the item once.
void TestMainMenu::adminOnlyItemsRefuseOthers()
{
    QFETCH(QString, item);
    QFETCH(QString, message);
    int runs = 0;
    FreshAccountSet set;
    // The real registrations, with a stand-in for the window itself.
    RegisterAccountSetWindows(set.app().Windows);
    RegisterAdminWindows(set.app().Windows);
    set.app().Windows.standIn(item, [&runs](App&) { ++runs; });
    BuildMainMenu(set.app().Menus);
    set.app().OperatorCode = QStringLiteral("002");
    {
        MessageScript msgs;
        msgs.expect(message);
        RunMenuItem(set.app(), item);
        QCOMPARE(msgs.count(), 1);
    }
    QCOMPARE(runs, 0);
    set.app().OperatorCode = QStringLiteral("001");
    RunMenuItem(set.app(), item);
    QCOMPARE(runs, 1);
}

void TestMainMenu::grossProfitBlockedWithoutSales()
{
    int runs = 0;
    FreshAccountSet set;
    // The action is registered with the SeesGrossProfit requirement, which is what RunMenuItem
    // checks before running it.
    set.app().Windows.action(QStringLiteral("Menu_Eml"), [&runs](App&) { ++runs; }, SeesGrossProfit());
    App& app = set.app();
    BuildMainMenu(app.Menus);
    app.OperatorCode = QStringLiteral("001");
    // The operator is 001 with both flags at -1, the values that login gives 001. The first
    // refusal therefore comes from Menu_DD3 being hidden and not from rights.
    app.CanSeeCost = app.CanSeeProfit = -1;
    // While Menu_DD3 is hidden, the item shows the blocked message with AppTitle as its title and
    // does not run.
    app.Menus.setVisible(QStringLiteral("Menu_DD3"), false);
    MessageScript msgs;
    msgs.expect(QStringLiteral("该功能已经被屏蔽！"));
    RunMenuItem(app, QStringLiteral("Menu_Eml"));
    QCOMPARE(msgs.last().title, app.AppTitle);
    QCOMPARE(runs, 0);

    app.Menus.setVisible(QStringLiteral("Menu_DD3"), true);
    // With Menu_DD3 visible again, a profit flag of 0 gives the no-rights message, and -1 lets the
    // action run once.
    app.CanSeeProfit = 0;
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    RunMenuItem(app, QStringLiteral("Menu_Eml"));
    QCOMPARE(runs, 0);
    app.CanSeeProfit = -1;
    RunMenuItem(app, QStringLiteral("Menu_Eml"));
    QCOMPARE(runs, 1);
}

void TestMainMenu::costReportNeedsCostRight()
{
    int runs = 0;
    FreshAccountSet set;
    // Registered with SeesCost: a cost flag of 0 refuses with the no-rights message, and -1 runs
    // the action once.
    set.app().Windows.action(QStringLiteral("menu_Ecb"), [&runs](App&) { ++runs; }, SeesCost());
    BuildMainMenu(set.app().Menus);
    set.app().CanSeeCost = 0;
    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    RunMenuItem(set.app(), QStringLiteral("menu_Ecb"));
    QCOMPARE(runs, 0);
    set.app().CanSeeCost = -1;
    RunMenuItem(set.app(), QStringLiteral("menu_Ecb"));
    QCOMPARE(runs, 1);
}

// Registers the class with the test runner. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
VX_REGISTER_TEST(TestMainMenu)
#include "tst_mainmenu.moc"
