/*
 * Qt Test cases for saving the system-function wizard, both through the SysFuncSet window and
 * through SaveWizardSettings directly, on a loaded account set. Most cases get WizardSettings from
 * PreparedSettings or LoadWizardSettings and set controls with ApplyChoices strings such as
 * "ChK18=1;ChK20=1". They then save and read back sysinfo rows by ID (setval, setstr, shuoming),
 * document types in TB1.S2, globals on App, and menu captions and visibility. The window cases
 * click CmdStep0 four times to reach CmdSave and script the messages. Together the cases cover
 * which rows a save rewrites, rollback on a database error, renaming the types of existing
 * documents, and menus that match a restart.
 */
#include "AdminFixture.h"
#include "admin/SysFuncSet.h"
#include "admin/WizardSettings.h"
#include "core/MenuModel.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

class WizardSaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveWithoutChangeRewritesTheListedRows();
    void choices_data();
    void choices();
    void missingInPlaceRowIsCreated_data();
    void missingInPlaceRowIsCreated();
    void failedSaveChangesNothing();
    void failedSaveInTheWindowIsReported();
    void renameTouchesOnlyThatTypesDocuments();
    void renamesPassedOnBetweenTypesNeverMix();
    void typeWithoutStoredNameRenamesNothing();
    void menusMatchTheStartupShaping_data();
    void menusMatchTheStartupShaping();
    void flowModesOfTheFullEdition();
    void switchedOffTypeKeepsNameAndHidesItsMenu();
    void extraItemCaptionsKeepTheirOwnWords();
    void menusAreNumberedAfterTheConfirmation();
    void productWordAndTypeNamesAsTheWindowLeavesThem();
};

namespace {

// Adds a TB1 row with number F1, type name S2 and kind LB. The rename tests use LB to keep apart
// rows that share a type name.
void insertDocument(Database& db, const QString& number, const QString& type, int kind)
{
    db.execute(QStringLiteral("INSERT INTO TB1 (F1, S2, LB) VALUES (?, ?, ?)"), {number, type, kind});
}

QString typeOf(const Database& db, const QString& number)
{
    return db.scalar(QStringLiteral("SELECT S2 FROM TB1 WHERE F1 = ?"), {number}).toString();
}

// Caption and visibility of one menu item, compared by the rule below.
struct MenuState {
    QString caption;
    bool visible;
    // A hidden item's caption is never seen, so only visible ones must agree.
    bool operator==(const MenuState& o) const { return visible == o.visible && (!visible || caption == o.caption); }
};

// Collects the state of a fixed list of 36 items: Menu_AA0–6 and Menu_EE0–6, Menu_BB0–7 and
// Menu_DD0–7, and six single items. The names are looked up exactly as written.
QMap<QString, MenuState> menuState(const MenuModel& menus)
{
    QMap<QString, MenuState> state;
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << QStringLiteral("Menu_AA%1").arg(i) << QStringLiteral("Menu_EE%1").arg(i);
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("Menu_BB%1").arg(i) << QStringLiteral("Menu_DD%1").arg(i);
    names << QStringLiteral("Menu_E00") << QStringLiteral("Menu_E01") << QStringLiteral("Menu_E")
          << QStringLiteral("Menu_Ell") << QStringLiteral("menu_Ecb") << QStringLiteral("Menu_Eml");
    for (const QString& n : names)
        state.insert(n, {menus.caption(n), menus.isVisible(n)});
    return state;
}

}  // namespace

void WizardSaveTest::saveWithoutChangeRewritesTheListedRows()
{
    LoadedAccountSet set;
    set.loginAs(QStringLiteral("001"));
    insertDocument(set.db(), QStringLiteral("RK1"), QStringLiteral("采购入库单"), 1);
    // The snapshot maps each sysinfo ID to its rows, each with rowid, setval and setstr, which is
    // what the comparisons below index into.
    const auto before = SettingsSnapshot(set.db());

    MessageScript msgs;
    msgs.expect(QStringLiteral("您的设置已生效！"));
    SysFuncSet wizard(set.app());
    auto* next = wizard.findChild<QPushButton*>(QStringLiteral("CmdStep0"));
    // Four clicks on the step button bring the wizard to the page with the save button.
    for (int page = 0; page < 4; ++page)
        next->click();
    wizard.findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
    QCOMPARE(msgs.count(), 1);

    const auto after = SettingsSnapshot(set.db());
    // Each listed ID must end with exactly one row. Where a row existed before, its rowid must
    // differ, so these rows are deleted and inserted again rather than updated.
    const QList<int> rewritten = {80, 81, 82, 83, 84, 85, 86, 87, 88, 91, 92, 9218, 12, 1000,
                                  9127, 7716, 3196, 7715, 181, 182, 185, 186};
    for (int id : rewritten) {
        QCOMPARE(after.value(id).size(), 1);
        if (before.contains(id))
            QVERIFY2(after[id][0].rowid != before[id][0].rowid, qPrintable(QString::number(id)));
    }
    // Every ID outside the list must come back identical, rowid included.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!rewritten.contains(it.key()))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(QString::number(it.key())));
    }
    // Rows that were absent and are only written with content stay absent.
    QVERIFY(!after.contains(9181));
    QVERIFY(!after.contains(7714));
    // The same values come back, apart from what the wizard itself presets.
    for (int id : {80, 81, 82, 83, 84, 85, 86, 87, 88, 91, 92, 12, 7716, 7715, 181, 182, 185, 186}) {
        QCOMPARE(after[id][0].setval.toDouble(), before[id][0].setval.toDouble());
        QCOMPARE(after[id][0].setstr.toString(), before[id][0].setstr.toString());
    }
    QCOMPARE(after[1000][0].setval.toInt(), 0);  // the wizard opens with "run next time" clear
    // Row 9127 must read 1 after the save, whatever it held before.
    QCOMPARE(after[9127][0].setval.toInt(), 1);
    QCOMPARE(typeOf(set.db(), QStringLiteral("RK1")), QStringLiteral("采购入库单"));
    // thever must hold exactly one row, with exename equal to the application title.
    QCOMPARE(SqlScalar(set.db(), QStringLiteral("SELECT exename FROM thever")), set.app().AppTitle);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM thever")).toInt(), 1);
}

// Each row gives the choices, the sysinfo ID to read, the expected setval and the expected setstr.
// An invalid setval means the row must not exist at all.
void WizardSaveTest::choices_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("setval");  // invalid: the row is absent
    QTest::addColumn<QString>("setstr");

    QTest::newRow("negative quantities") << "ChK3=1" << 3 << QVariant(1) << "";
    // Checking ChK5 stores 0 at ID 5.
    QTest::newRow("quantities only") << "ChK5=1" << 5 << QVariant(0) << "";
    QTest::newRow("alarm below minimum") << "ChK6=1" << 6 << QVariant(1) << "";
    QTest::newRow("alarm above maximum") << "ChK7=1" << 7 << QVariant(1) << "";
    QTest::newRow("001 edits stock") << "ChK8=1" << 8 << QVariant(1) << "";
    // The box index and the row ID differ here: ChK9 writes ID 10. Likewise ChK15 writes 24 and
    // ChK19 writes 2171.
    QTest::newRow("001 edits opening") << "ChK9=1" << 10 << QVariant(1) << "";
    QTest::newRow("line import") << "ChK15=1" << 24 << QVariant(1) << "";
    QTest::newRow("reference price") << "ChK18=1" << 878 << QVariant(1) << "";
    // ID 879 is checked with both ChK18 and ChK20 set.
    QTest::newRow("cost plus fee") << "ChK18=1;ChK20=1" << 879 << QVariant(1) << "";
    QTest::newRow("auto deduct parts") << "ChK19=1" << 2171 << QVariant(1) << "";
    // A typed 15 is stored as 12, so price decimals are capped at 12. choices() then expects a
    // format with twelve zeros after the point.
    QTest::newRow("price decimals above limit") << "Txt9=15" << 9 << QVariant(12) << "";
    QTest::newRow("amount decimals none") << "Txt0=0" << 19 << QVariant(0) << "";
    // Choosing day 27 stores 28.
    QTest::newRow("month end") << "CmbDay=27" << 20 << QVariant(28) << "";
    QTest::newRow("customer prices") << "ChK12=1" << 21 << QVariant(1) << "";
    QTest::newRow("no over issue") << "ChK0=1" << 0 << QVariant(1) << "";
    QTest::newRow("dual role units") << "ChK16=1" << 1616 << QVariant(1) << "1:允许往来单位双重身份";
    // Unchecked, the box writes no row at all rather than a 0.
    QTest::newRow("dual role off adds no row") << "ChK16=0" << 1616 << QVariant() << "";
    QTest::newRow("unit folders") << "ChK17=1" << 1617 << QVariant(1) << "1:允许往来单位文件夹链接";
    QTest::newRow("goods word") << "ChkHP0=1;CmbHP=物资" << 91 << QVariant(1) << "物资";
    QTest::newRow("parts word") << "ChkHP1=1;CmbLj=配件" << 92 << QVariant(1) << "配件";
    QTest::newRow("product word with quote") << "CmbCP=成'品" << 12 << QVariant(1) << "成'品";
    QTest::newRow("separate part files") << "ChK23=1" << 9218 << QVariant(1) << "基础数据-货品档案";
    // The attribute name is stored trimmed, so " 产地 " becomes "产地". With an empty name, ID 7714
    // stays absent even though the box is checked.
    QTest::newRow("extra goods attribute") << "ChK22=1;CmbSX= 产地 " << 7714 << QVariant(1) << "产地";
    QTest::newRow("extra attribute unnamed") << "ChK22=1;CmbSX=" << 7714 << QVariant() << "";
    // An empty attribute name stores 0 with an empty setstr; a name stores 1 and keeps that name.
    QTest::newRow("attribute switched off") << "TxtHPSX=" << 2010 << QVariant(0) << "";
    QTest::newRow("attribute renamed") << "TxtHPSX=颜色" << 2010 << QVariant(1) << "颜色";
    QTest::newRow("stocktaking item") << "Txt9181=盘点人" << 9181 << QVariant(1) << "盘点人";
    QTest::newRow("print after audit") << "CmbDanPrint=2" << 7716 << QVariant(2) << "";
    QTest::newRow("sales discount") << "ChK25=1" << 3196 << QVariant(1) << "销价折扣功能";
    QTest::newRow("fixed supplier") << "ChK21=1" << 7715 << QVariant(1) << "";
    QTest::newRow("run wizard next start") << "ChKnext=1" << 1000 << QVariant(1) << "启动时运行向导";
    // Checking ChK13 stores 0 at ID 22 in this account set.
    QTest::newRow("paid on receipt without accounts menu") << "ChK13=1" << 22 << QVariant(0) << "";
    // The prefix goes into shuoming of ID 81, while setstr keeps the type name; choices() checks
    // shuoming for this ID.
    QTest::newRow("document prefix") << "TxtH0=JH" << 81 << QVariant(1) << "采购入库单";
}

void WizardSaveTest::choices()
{
    QFETCH(QString, choices);
    QFETCH(int, id);
    QFETCH(QVariant, setval);
    QFETCH(QString, setstr);

    LoadedAccountSet set;
    WizardSettings s = PreparedSettings(set.app());
    ApplyChoices(s, choices);
    SaveWizardSettings(set.app(), s);

    const RecordSet rows = set.db().query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID = ?"), {id});
    // An invalid expected value means the save must not have created the row.
    if (!setval.isValid()) {
        QCOMPARE(rows.rowCount(), 0);
        return;
    }
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, 0).toDouble(), setval.toDouble());
    QCOMPARE(rows.text(0, 1), setstr);

    // The globals follow the rows at once.
    App& a = set.app();
    const QMap<int, int> globals = {{0, a.NoOverIssue}, {3, a.NoNegativeQty}, {5, a.WithPrices},
                                    {6, a.AlarmBelowMin}, {7, a.AlarmAboveMax}, {8, a.AdminEditStock},
                                    {10, a.AdminEditOpening}, {24, a.ExcelLineImport}, {878, a.InboundRefPrice},
                                    {879, a.CostPlusFeePrice}, {2171, a.AutoDeductParts}, {9, a.PriceDecimals},
                                    {19, a.AmountDecimals}, {20, a.ReportStartDay}, {21, a.OfferCustomerPrice},
                                    {22, a.PaidOnReceipt}};
    if (globals.contains(id))
        QCOMPARE(globals[id], setval.toInt());
    // Twelve decimals give "#0." followed by twelve zeros. Zero amount decimals give "#0", with no
    // point.
    if (id == 9)
        QCOMPARE(a.PriceFormat, QStringLiteral("#0.000000000000"));
    if (id == 19)
        QCOMPARE(a.AmountFormat, QStringLiteral("#0"));
    if (id == 91)
        QCOMPARE(a.GoodsTerm, setstr);
    if (id == 2010)
        QCOMPARE(a.HpsxName, setstr);
    if (id == 81)
        QCOMPARE(SqlScalar(set.db(), QStringLiteral("SELECT shuoming FROM sysinfo WHERE ID = 81")), QStringLiteral("JH"));
}

void WizardSaveTest::missingInPlaceRowIsCreated_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("row 0") << 0;
    QTest::newRow("row 1") << 1;
    QTest::newRow("row 2") << 2;
}

void WizardSaveTest::missingInPlaceRowIsCreated()
{
    QFETCH(int, id);
    LoadedAccountSet set;
    // The row is deleted first, so the save must insert it rather than only update an existing
    // one. A count of 1 also rules out duplicates.
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {id});
    WizardSettings s = PreparedSettings(set.app());
    s.ChK[id] = 1;
    SaveWizardSettings(set.app(), s);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM sysinfo WHERE ID = ?"), {id}).toInt(), 1);
    QCOMPARE(SetVal(set.db(), id).toInt(), 1);
}

void WizardSaveTest::failedSaveChangesNothing()
{
    LoadedAccountSet set;
    insertDocument(set.db(), QStringLiteral("RK1"), QStringLiteral("采购入库单"), 1);
    // A late step of the save fails: everything before it must be undone.
    set.db().execute(QStringLiteral(
        "CREATE TRIGGER fail_late BEFORE INSERT ON sysinfo WHEN NEW.ID = 7715 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The snapshot is taken after the trigger exists, so both snapshots cover the same schema.
    const auto before = SettingsSnapshot(set.db());
    const auto menusBefore = menuState(set.app().Menus);

    WizardSettings s = PreparedSettings(set.app());
    ApplyChoices(s, QStringLiteral("ChK0=1;ChK3=1;Txt9=4;TxtDan0=进货单;CmbHP=物资;ChkHP0=1;ChKnext=1"));
    // The save must throw DbError when the trigger aborts the insert for ID 7715, a row written
    // late in the save.
    QVERIFY_THROWS_EXCEPTION(DbError, SaveWizardSettings(set.app(), s));

    // After the failure, the sysinfo rows, the document type, the App globals (still 0, 0, 2 and
    // the default goods word), the menus and the transaction state must all be as before. Any
    // global or menu change made before the failing write therefore counts as an error.
    QVERIFY(SettingsSnapshot(set.db()) == before);
    QCOMPARE(typeOf(set.db(), QStringLiteral("RK1")), QStringLiteral("采购入库单"));
    QCOMPARE(set.app().NoOverIssue, 0);
    QCOMPARE(set.app().NoNegativeQty, 0);
    QCOMPARE(set.app().PriceDecimals, 2);
    QCOMPARE(set.app().GoodsTerm, QStringLiteral("货品"));
    QVERIFY(menuState(set.app().Menus) == menusBefore);
    QVERIFY(!set.db().inTransaction());
}

void WizardSaveTest::failedSaveInTheWindowIsReported()
{
    LoadedAccountSet set;
    set.loginAs(QStringLiteral("001"));
    set.db().execute(QStringLiteral(
        "CREATE TRIGGER fail_late BEFORE INSERT ON sysinfo WHEN NEW.ID = 3196 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    SysFuncSet wizard(set.app());
    wizard.show();
    auto* next = wizard.findChild<QPushButton*>(QStringLiteral("CmdStep0"));
    for (int page = 0; page < 4; ++page)
        next->click();

    MessageScript msgs;
    // The message is a fixed sentence, then a carriage return, then the error text raised by the
    // trigger.
    msgs.expect(QStringLiteral("设置没有保存：数据库操作出错。\rdisk full"));  // the engine's words after the sentence
    wizard.findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
    QCOMPARE(msgs.count(), 1);
    QVERIFY(!msgs.anyContains(QStringLiteral("您的设置已生效！")));
    QVERIFY(wizard.isVisible());
    // Row 1000 still reads 1. A completed save would have written the wizard's cleared "run next
    // time" box, so this shows the rolled-back write left no trace.
    QCOMPARE(SetVal(set.db(), 1000).toInt(), 1);
}

void WizardSaveTest::renameTouchesOnlyThatTypesDocuments()
{
    LoadedAccountSet set;
    Database& db = set.db();
    // Only RK1 and RK2 combine kind 1 with the old type name. The other rows differ in kind, have
    // an empty type or have another type, and must be left as they are.
    insertDocument(db, QStringLiteral("RK1"), QStringLiteral("采购入库单"), 1);
    insertDocument(db, QStringLiteral("RK2"), QStringLiteral("采购入库单"), 1);
    insertDocument(db, QStringLiteral("FK1"), QStringLiteral("采购入库单"), 10);  // a payment whose summary reads so
    insertDocument(db, QStringLiteral("FK2"), QString(), 1);
    insertDocument(db, QStringLiteral("CK1"), QStringLiteral("部门领用单"), 3);

    WizardSettings s = PreparedSettings(set.app());
    ApplyChoices(s, QStringLiteral("TxtDan0=进货单"));
    SaveWizardSettings(set.app(), s);

    QCOMPARE(typeOf(db, QStringLiteral("RK1")), QStringLiteral("进货单"));
    QCOMPARE(typeOf(db, QStringLiteral("RK2")), QStringLiteral("进货单"));
    QCOMPARE(typeOf(db, QStringLiteral("FK1")), QStringLiteral("采购入库单"));
    QCOMPARE(typeOf(db, QStringLiteral("FK2")), QString());
    QCOMPARE(typeOf(db, QStringLiteral("CK1")), QStringLiteral("部门领用单"));
    QCOMPARE(SetStr(db, 81).toString(), QStringLiteral("进货单"));
    // The menu item for type 81 takes the new name in the numbered form "&1.".
    QCOMPARE(set.app().Menus.caption(QStringLiteral("Menu_BB0")), QStringLiteral("&1.进货单"));
}

void WizardSaveTest::renamesPassedOnBetweenTypesNeverMix()
{
    LoadedAccountSet set;
    Database& db = set.db();
    insertDocument(db, QStringLiteral("RK1"), QStringLiteral("采购入库单"), 1);
    insertDocument(db, QStringLiteral("SC1"), QStringLiteral("生产入库单"), 1);

    // Type 81 takes the name type 83 gives up.
    WizardSettings s = PreparedSettings(set.app());
    // If the renames ran one after another on current values, RK1 would first become "生产入库单" and
    // then be caught again by the second rename together with SC1. The checks require each
    // document to be renamed from its original type only.
    ApplyChoices(s, QStringLiteral("TxtDan0=生产入库单;TxtDan2=产成品入库单"));
    SaveWizardSettings(set.app(), s);

    QCOMPARE(typeOf(db, QStringLiteral("RK1")), QStringLiteral("生产入库单"));
    QCOMPARE(typeOf(db, QStringLiteral("SC1")), QStringLiteral("产成品入库单"));
}

void WizardSaveTest::typeWithoutStoredNameRenamesNothing()
{
    LoadedAccountSet set;
    Database& db = set.db();
    insertDocument(db, QStringLiteral("X1"), QString(), 1);
    insertDocument(db, QStringLiteral("X2"), QStringLiteral("入库单"), 1);
    // Type 83's stored name is emptied and type 81's row deleted, so neither has an old name to
    // match. X1's empty type and X2's unrelated type must stay untouched.
    db.execute(QStringLiteral("UPDATE sysinfo SET setstr = '' WHERE ID = 83"));
    db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 81"));

    WizardSettings s = PreparedSettings(set.app());
    ApplyChoices(s, QStringLiteral("TxtDan0=进货单;TxtDan2=产成品入库单"));
    SaveWizardSettings(set.app(), s);

    QCOMPARE(typeOf(db, QStringLiteral("X1")), QString());
    QCOMPARE(typeOf(db, QStringLiteral("X2")), QStringLiteral("入库单"));
}

void WizardSaveTest::menusMatchTheStartupShaping_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("choices");
    // The title decides the edition; the rows mix warehouse-edition and full-edition cases.
    QTest::newRow("no change") << "Vorlix仓库管理系统" << "";
    QTest::newRow("returns switched off") << "Vorlix仓库管理系统" << "ChKDan1=0;TxtDanEnabled1=0;TxtDanEnabled5=0";
    QTest::newRow("separate part files") << "Vorlix仓库管理系统" << "ChkHP1=1;CmbLj=配件;CmbCP=整机;ChK23=1";
    QTest::newRow("renamed type") << "Vorlix仓库管理系统" << "TxtDan0=进货单";
    QTest::newRow("all flows, full edition") << "Vorlix进销存管理系统" << "ChKmoshi0=1;ChKmoshi2=1;ChKmoshi3=1";
    QTest::newRow("customers, quantities only") << "Vorlix进销存管理系统" << "ChKmoshi0=1;ChK5=1";
}

void WizardSaveTest::menusMatchTheStartupShaping()
{
    QFETCH(QString, title);
    QFETCH(QString, choices);
    LoadedAccountSet set;
    set.app().AppTitle = title;
    // The menus are built and the settings loaded in the same order as the restart below, so both
    // start alike.
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());

    WizardSettings s = LoadWizardSettings(set.app());
    ApplyChoices(s, choices);
    RebuildDocumentPage(set.app(), s);
    // The choices are applied again after the document page is rebuilt, so the saved settings
    // carry them whatever the rebuild set.
    ApplyChoices(s, choices);
    SaveWizardSettings(set.app(), s);
    const auto afterSave = menuState(set.app().Menus);

    // A restart reads the rows the save wrote and must show the same menus.
    App restarted;
    restarted.AppTitle = title;
    restarted.CurrentDatabase.open(set.setPath());
    BuildMainMenu(restarted.Menus);
    LoadSettings(restarted);
    const auto afterStart = menuState(restarted.Menus);
    for (auto it = afterStart.cbegin(); it != afterStart.cend(); ++it) {
        // Start-up hides the warehouse edition's separators under the receipt
        // and the issue; the save leaves them with their types.
        if (title.contains(QStringLiteral("仓库"))
            && (it.key() == QLatin1String("Menu_BB2") || it.key() == QLatin1String("Menu_DD2")))
            continue;
        // The failure text names the item and gives both captions.
        QVERIFY2(afterSave.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": ") + afterSave.value(it.key()).caption + QStringLiteral(" / ")
                            + it.value().caption));
    }
}

void WizardSaveTest::flowModesOfTheFullEdition()
{
    LoadedAccountSet set;
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    WizardSettings s = LoadWizardSettings(set.app());
    // Flow modes 0 and 2 on and 1 and 3 off must store 1010 at ID 80, enable types 81, 83 and 87,
    // and disable 85.
    ApplyChoices(s, QStringLiteral("ChKmoshi0=1;ChKmoshi1=0;ChKmoshi2=1;ChKmoshi3=0"));
    RebuildDocumentPage(set.app(), s);
    SaveWizardSettings(set.app(), s);
    QCOMPARE(SetVal(set.db(), 80).toInt(), 1010);
    QCOMPARE(SetVal(set.db(), 81).toInt(), 1);
    QCOMPARE(SetVal(set.db(), 83).toInt(), 1);
    QCOMPARE(SetVal(set.db(), 85).toInt(), 0);
    QCOMPARE(SetVal(set.db(), 87).toInt(), 1);

    // Saving the same settings under the warehouse title stores 100 at ID 80 and hides Menu_E.
    set.app().AppTitle = QStringLiteral("Vorlix仓库管理系统");
    SaveWizardSettings(set.app(), s);
    QCOMPARE(SetVal(set.db(), 80).toInt(), 100);
    QVERIFY(!set.app().Menus.isVisible(QStringLiteral("Menu_E")));
}

void WizardSaveTest::switchedOffTypeKeepsNameAndHidesItsMenu()
{
    LoadedAccountSet set;
    WizardSettings s = PreparedSettings(set.app());
    // The return of an unused base type stays unused though its own box is enabled.
    ApplyChoices(s, QStringLiteral("TxtDanEnabled3=1;TxtDan3=返工单;TxtH3=FG"));
    SaveWizardSettings(set.app(), s);
    // Type 84 stays disabled, yet its name and its prefix in shuoming are stored and its menu item
    // stays hidden.
    QCOMPARE(SetVal(set.db(), 84).toInt(), 0);
    QCOMPARE(SetStr(set.db(), 84).toString(), QStringLiteral("返工单"));
    QCOMPARE(SqlScalar(set.db(), QStringLiteral("SELECT shuoming FROM sysinfo WHERE ID = 84")), QStringLiteral("FG"));
    QVERIFY(!set.app().Menus.isVisible(QStringLiteral("Menu_BB4")));
}

void WizardSaveTest::extraItemCaptionsKeepTheirOwnWords()
{
    LoadedAccountSet set;
    WizardSettings s = PreparedSettings(set.app());
    // Four extra items are prepared. Items 0, 1 and 2 map to IDs 181, 182 and 185.
    QCOMPARE(s.extraItems.size(), 4);
    // ExtraItemEntryText's flag is stored in setval (false gives 0, true gives 1) and the name in
    // setstr.
    s.extraItems[0].entry = ExtraItemEntryText(false, QStringLiteral("显示器型号"));
    s.extraItems[1].entry = ExtraItemEntryText(true, QStringLiteral("隐藏"));
    s.extraItems[2].entry = QString();
    SaveWizardSettings(set.app(), s);
    QCOMPARE(SetVal(set.db(), 181).toInt(), 0);
    QCOMPARE(SetStr(set.db(), 181).toString(), QStringLiteral("显示器型号"));
    QCOMPARE(SetVal(set.db(), 182).toInt(), 1);
    QCOMPARE(SetStr(set.db(), 182).toString(), QStringLiteral("隐藏"));
    QVERIFY(!SetVal(set.db(), 185).isValid());  // an empty entry deletes its row

    // On reloading, each entry reads back as a prefix, a dash and the name. Item 1's name is the
    // same word as a prefix, and it still comes back intact as the name.
    const WizardSettings again = PreparedSettings(set.app());
    QCOMPARE(again.extraItems[0].entry, QStringLiteral("隐藏-显示器型号"));
    QCOMPARE(again.extraItems[1].entry, QStringLiteral("显示-隐藏"));
    QCOMPARE(again.extraItems[2].entry, QString());
}


namespace {
// Notes the goods-category item's caption while each message shows.
class CaptionAtMessage : public MessageSink {
public:
    // Holds references only, so the menus and the list must outlive the sink; here both are locals
    // of the test.
    CaptionAtMessage(const MenuModel& menus, QStringList& seen) : m_menus(menus), m_seen(seen) {}
    // Records the message text and the current caption of Menu_AA4, joined by '|', and answers OK.
    int msgBox(const QString& text, int, const QString&) override
    {
        m_seen << text + QLatin1Char('|') + m_menus.caption(QStringLiteral("Menu_AA4"));
        return MB::OK;
    }
    // No input box is expected; a default answer is returned.
    InputAnswer inputBox(const QString&, const QString&, const QString&) override { return {}; }

private:
    const MenuModel& m_menus;
    QStringList& m_seen;
};
}  // namespace

// The operator reads the confirmation over menus that carry their new names
// but not yet their numbers; the numbering follows once it is closed.
void WizardSaveTest::menusAreNumberedAfterTheConfirmation()
{
    LoadedAccountSet set;
    set.loginAs(QStringLiteral("001"));
    const QString item = set.app().GoodsTerm + QStringLiteral("类别");
    QVERIFY2(set.app().Menus.caption(QStringLiteral("Menu_AA4")).endsWith(QStringLiteral(".") + item),
             qPrintable(set.app().Menus.caption(QStringLiteral("Menu_AA4"))));
    QStringList seen;
    // InstallMessages hands back the previous sink. The scope guard puts it back even when a
    // failed check returns early from the test.
    auto previous = InstallMessages(std::make_unique<CaptionAtMessage>(set.app().Menus, seen));
    const auto restore = qScopeGuard([&previous] { InstallMessages(std::move(previous)); });
    SysFuncSet wizard(set.app());
    wizard.resize(wizard.sizeHint());
    wizard.show();
    auto* next = wizard.findChild<QPushButton*>(QStringLiteral("CmdStep0"));
    for (int page = 0; page < 4; ++page)
        next->click();
    wizard.findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
    // Exactly one message, and while it shows, the item's caption is the bare name with no number
    // in front.
    QCOMPARE(seen, QStringList{QStringLiteral("您的设置已生效！|") + item});
    const QString numbered = set.app().Menus.caption(QStringLiteral("Menu_AA4"));
    // After the message closes, the caption gains its '&' number prefix and still ends with the
    // item name.
    QVERIFY2(numbered.startsWith(QLatin1Char('&')) && numbered.endsWith(QStringLiteral(".") + item), qPrintable(numbered));
}

// The save stores the finished-products word as the window holds it, blanks
// included, and gives every document type's menu item its name, also the item
// of a type not in use, which stays hidden.
void WizardSaveTest::productWordAndTypeNamesAsTheWindowLeavesThem()
{
    LoadedAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MenuModel& menus = set.app().Menus;
    // Before the save, Menu_BB3 is hidden and does not yet carry the name it must receive.
    QVERIFY(!menus.isVisible(QStringLiteral("Menu_BB3")));
    QVERIFY(menus.caption(QStringLiteral("Menu_BB3")) != QStringLiteral("生产入库单"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("您的设置已生效！"));
    SysFuncSet wizard(set.app());
    auto* next = wizard.findChild<QPushButton*>(QStringLiteral("CmdStep0"));
    // Two steps reach the page with the parts box and the product word; two more reach the save
    // page.
    next->click();
    next->click();
    wizard.findChild<QCheckBox*>(QStringLiteral("ChkHP1"))->setChecked(true);
    wizard.findChild<QComboBox*>(QStringLiteral("CmbCP"))->setEditText(QStringLiteral("成品 "));
    next->click();
    next->click();
    wizard.findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
    QCOMPARE(msgs.count(), 1);
    // The trailing blank typed into the product word is kept, both in setstr of ID 12 and in
    // ProductTerm.
    QCOMPARE(SetStr(set.db(), 12).toString(), QStringLiteral("成品 "));
    QCOMPARE(set.app().ProductTerm, QStringLiteral("成品 "));
    // Type 83 stays unused (0), yet its menu item is named and stays hidden.
    QCOMPARE(SetVal(set.db(), 83).toInt(), 0);
    QCOMPARE(menus.caption(QStringLiteral("Menu_BB3")), QStringLiteral("生产入库单"));
    QVERIFY(!menus.isVisible(QStringLiteral("Menu_BB3")));
    QCOMPARE(menus.caption(QStringLiteral("Menu_DD3")), QStringLiteral("销售发货单"));
    QVERIFY(menus.caption(QStringLiteral("Menu_BB0")).endsWith(QStringLiteral(".采购入库单")));
}

// Registers the class with the test registry. The moc include serves the Q_OBJECT class declared
// in this .cpp file.
VX_REGISTER_TEST(WizardSaveTest)
#include "tst_wizardsave.moc"
