/*
 * Checks what AfterLoginSetup does to the shared App after a login. It sets the price flags
 * CanSeeCost and CanSeeProfit and greys menu groups from the operator's words in TE1. It drops
 * DanNo reservations by date, and it sets the window caption, background, summary memories,
 * account-set folder and status panel. Most tests build a FreshAccountSet, fill its menu model
 * with BuildMainMenu so there are items to grey, write operator rows, and log in through loginAs,
 * which runs AfterLoginSetup on the state the fixture's own login leaves. The test of failing
 * reads logs in alone and runs the setup inside its failing scope.
 */
#include "core/App.h"
#include "core/MenuModel.h"
#include "platform/Grid.h"
#include "shell/AfterLogin.h"
#include "shell/BGForm.h"
#include "shell/MForm.h"
#include "shell/MainMenu.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "ShellTestSupport.h"

#include <QDateTime>
#include <QLabel>
#include <QTest>

namespace {

// An operator with every word 1111 but the one given.
void addOperator(Database& db, const QString& code, const QString& column, const QVariant& word)
{
    // Every operator starts with all eight words at 1111. A non-empty column is spliced into the
    // UPDATE text with arg, so it must name a TE1 column. The word itself goes as a bound value,
    // which lets a null or a non-numeric string reach the column unchanged.
    db.execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                              "VALUES (?, '某人', '', 1111, 1111, 1111, 1111, 1111, 1111, 1111, 1111)"),
               {code});
    if (!column.isEmpty())
        db.execute(QStringLiteral("UPDATE TE1 SET %1=? WHERE F1=?").arg(column), {word, code});
}

void loginAs(FreshAccountSet& set, const QString& code)
{
    // The fixture's login must come first; running the setup again on a later login re-applies the
    // rights, which changeToAdminEnablesEverythingAgain relies on.
    set.loginAs(code);
    AfterLoginSetup(set.app());
}

}  // namespace

class TestAfterLoginSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void priceFlags_data();
    void priceFlags();
    void groupWordZeroGreysItsMenu_data();
    void groupWordZeroGreysItsMenu();
    void systemWordZero();
    void wordsThatCannotBeReadGrantNothing();
    void changeToAdminEnablesEverythingAgain();
    void staleReservationsDropped();
    void setFolder_data();
    void setFolder();
    void captionAndBackground();
    void grossProfitHiddenInWarehouseEdition();
    void accountSetPanelHasNoToolTip_data();
    void accountSetPanelHasNoToolTip();
};

// Each row gives the F65 word and the expected CanSeeCost and CanSeeProfit, -1 for shown and 0 for
// hidden: 11 shows cost only, 101 profit only, 1111 both, and 0, null or text neither.
void TestAfterLoginSetup::priceFlags_data()
{
    QTest::addColumn<QVariant>("word");
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("profit");
    QTest::newRow("11: group and cost") << QVariant(11) << -1 << 0;
    QTest::newRow("101: group and sale price") << QVariant(101) << 0 << -1;
    QTest::newRow("1111: everything") << QVariant(1111) << -1 << -1;
    QTest::newRow("0: nothing") << QVariant(0) << 0 << 0;
    QTest::newRow("null: nothing") << QVariant() << 0 << 0;
    QTest::newRow("not a number: nothing") << QVariant(QStringLiteral("abc")) << 0 << 0;
}

void TestAfterLoginSetup::priceFlags()
{
    QFETCH(QVariant, word);
    QFETCH(int, cost);
    QFETCH(int, profit);
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    addOperator(set.db(), QStringLiteral("002"), QStringLiteral("F65"), word);
    loginAs(set, QStringLiteral("002"));
    QCOMPARE(set.app().CanSeeCost, cost);
    QCOMPARE(set.app().CanSeeProfit, profit);
}

// Each row leaves one group word null and names the one menu group that must be greyed; the other
// groups keep 1111.
void TestAfterLoginSetup::groupWordZeroGreysItsMenu_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("menu");
    QTest::newRow("basic data") << "F61" << "Menu_A";
    QTest::newRow("inbound") << "F62" << "Menu_B";
    QTest::newRow("stocktaking") << "F63" << "Menu_C";
    QTest::newRow("outbound") << "F64" << "Menu_D";
    QTest::newRow("accounts") << "F67" << "Menu_E";
    QTest::newRow("reports") << "F68" << "Menu_F";
}

void TestAfterLoginSetup::groupWordZeroGreysItsMenu()
{
    QFETCH(QString, column);
    QFETCH(QString, menu);
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    addOperator(set.db(), QStringLiteral("002"), column, QVariant());
    loginAs(set, QStringLiteral("002"));
    // Only the row's own group may be disabled: for every other group the comparison expects
    // enabled.
    for (const char* group : {"Menu_A", "Menu_B", "Menu_C", "Menu_D", "Menu_E", "Menu_F"})
        QCOMPARE(set.app().Menus.isEnabled(QString::fromLatin1(group)), menu != QLatin1String(group));
}

void TestAfterLoginSetup::systemWordZero()
{
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    // A system word of 0 greys the listed system items. Menu_S2, Relogin and Menu_S26 stay
    // enabled, and so does a group menu, since the group words keep 1111.
    addOperator(set.db(), QStringLiteral("002"), QStringLiteral("F66"), 0);
    loginAs(set, QStringLiteral("002"));
    const MenuModel& m = set.app().Menus;
    for (const char* off : {"Menu_S1", "Menu_S25", "Menu_zbbf", "Menu_zbhf", "Menu_S3"})
        QVERIFY2(!m.isEnabled(QString::fromLatin1(off)), off);
    for (const char* on : {"Menu_S2", "Relogin", "Menu_S26", "Menu_A"})
        QVERIFY2(m.isEnabled(QString::fromLatin1(on)), on);
}

// Words whose read fails grant nothing, without a message: every group's menu and the
// system items are greyed, cost and sale prices hidden; the items of no group stay.
void TestAfterLoginSetup::wordsThatCannotBeReadGrantNothing()
{
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    addOperator(set.db(), QStringLiteral("002"), QString(), QVariant());
    // Only the fixture's login here, so that AfterLoginSetup runs inside the failing scope below.
    set.loginAs(QStringLiteral("002"));
    MessageScript msgs;
    {
        // Only this exact statement fails while `failing` lives; one failure shows all eight words
        // are read by a single SELECT.
        FailingStatements failing(set.db(), QStringLiteral("SELECT F61,F62,F63,F64,F65,F66,F67,F68 FROM TE1"));
        AfterLoginSetup(set.app());
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.count(), 0);
    const MenuModel& m = set.app().Menus;
    for (const char* off : {"Menu_A", "Menu_B", "Menu_C", "Menu_D", "Menu_E", "Menu_F", "Menu_S1", "Menu_S3",
                            "Menu_S25", "Menu_zbhf", "Menu_zbbf"})
        QVERIFY2(!m.isEnabled(QString::fromLatin1(off)), off);
    for (const char* on : {"Menu_S2", "Relogin", "Menu_S26"})
        QVERIFY2(m.isEnabled(QString::fromLatin1(on)), on);
    QCOMPARE(set.app().CanSeeCost, 0);
    QCOMPARE(set.app().CanSeeProfit, 0);
}

void TestAfterLoginSetup::changeToAdminEnablesEverythingAgain()
{
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    // Operator 003 has every word 0, so its login greys the system items, Menu_zbhf among them.
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                                    "VALUES ('003', '无权限', '', 0, 0, 0, 0, 0, 0, 0, 0)"));
    loginAs(set, QStringLiteral("003"));
    QVERIFY(!set.app().Menus.isEnabled(QStringLiteral("Menu_zbhf")));
    // The second login, as 001, must re-enable each item the first one greyed and set both price
    // flags to -1.
    loginAs(set, QStringLiteral("001"));
    for (const char* name : {"Menu_A", "Menu_B", "Menu_C", "Menu_D", "Menu_E", "Menu_F", "Menu_S1", "Menu_S25",
                             "Menu_zbbf", "Menu_zbhf", "Menu_S3", "Menu_S26", "Menu_shuaxin", "Menu_S30", "Menu_yasuo"})
        QVERIFY2(set.app().Menus.isEnabled(QString::fromLatin1(name)), name);
    QCOMPARE(set.app().CanSeeCost, -1);
    QCOMPARE(set.app().CanSeeProfit, -1);
}

void TestAfterLoginSetup::staleReservationsDropped()
{
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    const QDateTime now = QDateTime::currentDateTime();
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Stamps of yesterday, none, now and tomorrow: only the row stamped now survives, so
    // tomorrow's row goes too, and the rule is the same day rather than not yet past.
    const QVariantList rows[] = {
        {QStringLiteral("RK2401010001"), now.addDays(-1).toString(fmt)},
        {QStringLiteral("RK2401010002"), QVariant()},
        {QStringLiteral("RK2401010003"), now.toString(fmt)},
        {QStringLiteral("RK2401010004"), now.addDays(1).toString(fmt)},
    };
    for (const QVariantList& r : rows)
        set.db().execute(QStringLiteral("INSERT INTO DanNo (DanF1, Flg, Other, DTTM) VALUES (?, 0, '别人', ?)"), r);
    loginAs(set, QStringLiteral("001"));
    const RecordSet rs = set.db().query(QStringLiteral("SELECT DanF1 FROM DanNo"));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, 0), QStringLiteral("RK2401010003"));
}

void TestAfterLoginSetup::setFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // The folder is the path up to and including its last slash: "/a.vxs" gives "/", and a path
    // with no slash gives an empty string.
    QTest::newRow("in a folder") << "/srv/books/仓库账套.vxs" << "/srv/books/";
    QTest::newRow("in the root") << "/a.vxs" << "/";
    QTest::newRow("without a folder") << "a.vxs" << "";
}

void TestAfterLoginSetup::setFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(FolderOfSetPath(path), folder);
}

void TestAfterLoginSetup::captionAndBackground()
{
    FreshAccountSet set;
    // The frame is built before the login so it receives the caption and background the setup
    // writes.
    MForm frame(set.app());
    set.app().SummaryMemories[0].inputs = {QStringLiteral("2024-1-1")};
    set.app().SummaryMemories[0].rows = {{QStringLiteral("G1")}};
    set.app().CurrentSetName.clear();
    loginAs(set, QStringLiteral("001"));
    // The caption joins AppTitle, "--", EditionName, " -- " and the account-set path; here
    // CurrentSetName was cleared before the login.
    QCOMPARE(frame.windowTitle(), set.app().AppTitle + QStringLiteral("--") + set.app().EditionName +
                                      QStringLiteral(" -- ") + set.setPath());
    QVERIFY(!frame.background()->isEnabled());
    QVERIFY(set.app().SummaryMemories[0].isEmpty());
    QVERIFY(set.app().SummaryMemories[0].rows.empty());
    // The account-set folder gets "data/" appended after the set's folder, with its trailing slash
    // kept.
    QCOMPARE(set.app().AccountSetFolder, set.folder() + QStringLiteral("data/"));
}

void TestAfterLoginSetup::grossProfitHiddenInWarehouseEdition()
{
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    // Under this AppTitle the setup hides Menu_Eml. The item is shown again before the second
    // login, so that login must leave it visible rather than merely not reveal it.
    set.app().AppTitle = QStringLiteral("仓库管理");
    loginAs(set, QStringLiteral("001"));
    QVERIFY(!set.app().Menus.isVisible(QStringLiteral("Menu_Eml")));

    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    set.app().Menus.setVisible(QStringLiteral("Menu_Eml"), true);
    loginAs(set, QStringLiteral("001"));
    QVERIFY(set.app().Menus.isVisible(QStringLiteral("Menu_Eml")));
}

void TestAfterLoginSetup::accountSetPanelHasNoToolTip_data()
{
    QTest::addColumn<QString>("operatorCode");
    QTest::newRow("the administrator") << "001";
    QTest::newRow("another operator") << "002";
}

// The account-set panel of the status bar offers its double click without a
// tool tip, to the administrator as to anybody else.
void TestAfterLoginSetup::accountSetPanelHasNoToolTip()
{
    QFETCH(QString, operatorCode);
    FreshAccountSet set;
    // Operator 002 must exist for the row that logs in as 002; the administrator row 001 comes
    // with the fixture.
    addOperator(set.db(), QStringLiteral("002"), QString(), QVariant());
    MForm frame(set.app());
    loginAs(set, operatorCode);
    // The panel is found by its object name under the frame, and it must show CurrentSetName with
    // an empty tool tip for either operator.
    const auto* panel = frame.findChild<QLabel*>(QStringLiteral("StbPanel4"));
    QVERIFY(panel);
    QCOMPARE(panel->text(), set.app().CurrentSetName);
    QCOMPARE(panel->toolTip(), QString());
}

VX_REGISTER_TEST(TestAfterLoginSetup)
#include "tst_afterlogin.moc"
