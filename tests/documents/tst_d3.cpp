/*
 * Drives the return-to-stock window D3 through its named menu actions, boxes and grids on a fresh
 * account set, in customer mode and in department mode. It checks what the window shows, what it
 * asks and what it writes to TB1, TB11, TA4 and the other tables. Each test builds its own
 * FreshAccountSet and seeds it with prepare. Any stored documents or receipts are added before the
 * window is constructed, because the list is already filled right after construction. A
 * MessageScript is made before the window so every message box is scripted or recorded. WhenModal
 * and WhenPopup handlers are registered before the action that opens the dialog or menu.
 */
#include "core/App.h"
#include "support/TestPaths.h"
#include "forms/Query.h"
#include "core/SavedHintMark.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "documents/Register.h"
#include "documents/StockDocTestSupport.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/stockreturn/D3.h"
#include "documents/stockreturn/StockReturnPolicies.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "widgets/GridBehaviours.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

// The return-to-stock window in customer and department mode, driven through
// its named controls on a real account set.
class TestD3 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest pairs each _data slot with the test slot of the same name, so the order of these
    // declarations does not matter.
    void customerReturnWithItsPrice();
    void departmentReturnAtCost();
    void proposedPriceFollowsTheMode_data();
    void proposedPriceFollowsTheMode();
    void printStagesTheShownDocument();
    void printHandsOverItsValuesInOrder_data();
    void printHandsOverItsValuesInOrder();
    void refusedWhileAStocktakingIsOpen();
    void lineOfADeletedGoodsIsKept();
    void mainMenuOpensEachMode();
    void pickerAndImportCaptions_data();
    void pickerAndImportCaptions();
    void addStartsWithoutThePaidAmountShown();
    void saveRefusesAndKeepsEditing_data();
    void listSortTakesEveryDocument();
    void listColumnWidensToTheEnteredCell();
    void emptyListShowsAnEmptyDocument_data();
    void moneyFollowsTheModesRight_data();
    void moneyFollowsTheModesRight();
    void clerkWithoutThePrintRight_data();
    void previousAndNextStopAtTheEnds();
    void closingWhileEditingIsRefused();
    void findOffersTheListsFields_data();
    void findOffersTheListsFields();
    void clerkWithoutThePrintRight();
    void emptyListShowsAnEmptyDocument();
    void saveRefusesAndKeepsEditing();
    void colouringIsNoChangeOfTheDocument_data();
    void colouringIsNoChangeOfTheDocument();
    void emptyBalanceBeforeStartsAtTheOpening();
    void changedNumberTakesTheReservation();
    void extraItemIsStoredAsTyped();
    void numberLosesItsBlanksAndBreaksOnly_data();
    void numberLosesItsBlanksAndBreaksOnly();
};

namespace {

// Every test seeds its set through this one call, on the customer side. The tests rely on what it
// leaves: customer B001 with an opening balance of 100, department P001, and goods G1 and G2.
void prepare(FreshAccountSet& set)
{
    prepareDocBooks(set, DocSide::Customer, false);
}

// Holds only the start of the audit question. The script matches it inside the longer text the
// window shows, and customerReturnWithItsPrice checks that full text once.
const QString AuditQuestion = QStringLiteral("审核后单据将不可修改！");

// The return's shipped print layouts in the test's program folder.
void installReturnLayouts(FreshAccountSet& set)
{
    // Both print plans need their layout file in this set's program folder. A test that prints
    // calls this before triggering Menu_prn0 or Menu_prn1; the files come from the build's binary
    // folder.
    for (const char* file : {"pdan1.vxp", "pdan2.vxp"})
        QFile::copy(QStringLiteral(VX_BIN_DIR "/") + QLatin1String(file), set.programFolder() + QLatin1String(file));
}

}  // namespace

void TestD3::customerReturnWithItsPrice()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    D3 w(set.app(), false);
    // The false passed to the constructor gives the customer mode, which F3isBm reports as false.
    // The captions below differ from the department mode's.
    QVERIFY(!w.F3isBm());
    QCOMPARE(control<QLabel>(&w, "Lab0")->text(), QStringLiteral("退库单号"));
    QCOMPARE(control<QLabel>(&w, "Lab2")->text(), QStringLiteral("退货单位"));
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(0, 2), QStringLiteral("退库单位"));
    QCOMPARE(w.lines().GdMx()->textMatrix(0, 3), QStringLiteral("退货数量"));
    QCOMPARE(w.lines().GdMx()->textMatrix(0, 4), QStringLiteral("核算单价"));

    // Menu_Add starts a new document, and the unit box then takes B001 in code.name form.
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001.客户一"));
    // The strip adds G1 with quantity 2.
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    // The customer mode proposes the goods' sale price; it may be typed over.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 4), QStringLiteral("9"));
    // Worked: 2 × 9 = 18. The strip writes the amount as a plain number, without decimals.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 5), QStringLiteral("18"));
    stripLine(w, QStringLiteral("G2"), QStringLiteral("3"));
    // Typing 5 over G2's proposed price gives 3 × 5 = 15.00 in the amount pattern. The footer sums
    // the lines: 18 + 15 = 33.00.
    typeIntoCell(w, 2, 4, QStringLiteral("5"));
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 5), QStringLiteral("15.00"));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("33.00"));
    // A typed footer amount is never what is stored: the lines decide.
    control<QLineEdit>(&w, "Txt5")->setText(QStringLiteral("999"));
    // A paid amount of 10 is entered before the save and is later posted as the money given back.
    control<QLineEdit>(&w, "Txt7")->setText(QStringLiteral("10"));
    trigger(&w, "Menu_save");
    // Edstu back at 0 means the save finished and left editing. The refusal tests see it stay at
    // 1.
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(msgs.pending(), 0);

    // Lines are read in Oid order. The first holds G1's quantity 2 and amount 18 as positive
    // values in F6, F8, R146 and R148, C6 at -2, V1 at 1 and LB at the stock-return code. The
    // second line has Oid 2.
    const RecordSet lines = db.query(QStringLiteral(
        "SELECT F1, F6, F7, F8, R146, R147, R148, C6, V1, LB, Oid FROM TB11 ORDER BY Oid"));
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.value(0, 1).toDouble(), 2.0);
    QCOMPARE(lines.value(0, 3).toDouble(), 18.0);
    QCOMPARE(lines.value(0, 4).toDouble(), 2.0);
    QCOMPARE(lines.value(0, 6).toDouble(), 18.0);
    QCOMPARE(lines.value(0, 7).toDouble(), -2.0);
    QCOMPARE(lines.value(0, 8).toInt(), 1);
    QCOMPARE(lines.value(0, 9).toInt(), code(DocKind::StockReturn));
    QCOMPARE(lines.value(1, 10).toInt(), 2);
    // The header stores the total and the paid amount negated, 33 → -33 and 10 → -10, with K 0 and
    // the settlement text in Kstr.
    const RecordSet head = db.query(QStringLiteral("SELECT F9, K9, K, Kstr, LB FROM TB1"));
    QCOMPARE(head.value(0, 0).toDouble(), -33.0);
    QCOMPARE(head.value(0, 1).toDouble(), -10.0);
    QCOMPARE(head.value(0, 2).toInt(), 0);
    QCOMPARE(head.value(0, 3).toString(), QStringLiteral("余款记入应收账"));
    // Shown positive again.
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 5), QStringLiteral("33.00"));
    QCOMPARE(control<QLineEdit>(&w, "Txt7")->text(), QStringLiteral("10.00"));

    // The audit question is answered Yes, so the audit goes on.
    msgs.expect(AuditQuestion, MB::Yes);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    // A return to stock asks its own short question, not the receipts' longer one.
    QCOMPARE(msgs.last().text, QStringLiteral("审核后单据将不可修改！\r\r真的要继续吗？"));
    // The customer's account falls by the return less the money paid back.
    const RecordSet posted = db.query(QStringLiteral("SELECT QC, YF, FK, QM, F6, F9 FROM TB1"));
    // Worked: opening 100, YF -33, FK -10, so QM = 100 - 33 + 10 = 77. G1's stock F8 in TA4 goes
    // from 0 to the returned 2.
    QCOMPARE(posted.value(0, 0).toDouble(), 100.0);
    QCOMPARE(posted.value(0, 1).toDouble(), -33.0);
    QCOMPARE(posted.value(0, 2).toDouble(), -10.0);
    QCOMPARE(posted.value(0, 3).toDouble(), 77.0);
    QCOMPARE(posted.value(0, 5).toDouble(), -33.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 2.0);
    // After the audit, the list's fourth column shows the operator who audited.
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), set.app().OperatorName);

    // Unaudit shows a warning that ends in a confirm question. Answered Yes, it goes on.
    msgs.expect(QStringLiteral("进出存单价金额方面出现误差！\r\r请仔细确认，真的要继续吗？"), MB::Yes);
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    // Unaudit clears SRT on every line and takes G1's stock back to 0. Yet SH still holds the
    // operator's name on both lines, and the list's auditor cell is emptied.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SRT <> ''")).toInt(), 0);
    // The lines keep the former auditor's mark.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SH = ?"), {set.app().OperatorName}).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 0.0);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), QString());
}

void TestD3::departmentReturnAtCost()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // G1 receives 4 at 2 three days back and 4 at 4 yesterday, 8 in stock in all.
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-3), {{QStringLiteral("G1"), 4, 2, QString()}});
    receiveStock(set, QStringLiteral("RK2"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 4, 4, QString()}});
    MessageScript msgs;
    // The true passed to the constructor gives the department mode, with its own unit caption and
    // the cost as the lines' price column.
    D3 w(set.app(), true);
    QVERIFY(w.F3isBm());
    QCOMPARE(control<QLabel>(&w, "Lab2")->text(), QStringLiteral("相关部门"));
    QCOMPARE(w.lines().GdMx()->textMatrix(0, 4), QStringLiteral("成本单价"));

    trigger(&w, "Menu_Add");
    // P001 is typed as a bare code.
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("P001"));
    // Back-dated between the two receipts: the cost of that day, not today's.
    control<QLineEdit>(&w, "Txt1")->setText(QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyy-MM-dd")));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    // TxtEnter is hidden first, so isHidden after each click below tells whether that click opened
    // the entry box on the price or the amount cell.
    w.lines().TxtEnter()->hide();
    // The strip writes the cost as its plain number.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 4), QStringLiteral("2"));
    // Price and amount are locked in department mode.
    w.lines().GdMx()->setCurrent(1, 4);
    w.lines().GdMx_Click();
    QVERIFY(w.lines().TxtEnter()->isHidden());
    w.lines().GdMx()->setCurrent(1, 5);
    w.lines().GdMx_Click();
    QVERIFY(w.lines().TxtEnter()->isHidden());
    // The save needs no message in department mode.
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(msgs.pending(), 0);
    // The department save stores K 1, V1 0 and F9 -4, which is 2 × 2 negated. The customer save
    // stored K 0 and V1 1 instead.
    QCOMPARE(db.scalar(QStringLiteral("SELECT K FROM TB1 WHERE LB = 4")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT V1 FROM TB11 WHERE LB = 4")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE LB = 4")).toDouble(), -4.0);

    msgs.expect(AuditQuestion, MB::Yes);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    // The audit moves no money for a department: YF and FK stay 0 and QM equals QC.
    const RecordSet head = db.query(QStringLiteral("SELECT YF, FK, QC, QM, F9 FROM TB1 WHERE LB = 4"));
    QCOMPARE(head.value(0, 0).toDouble(), 0.0);
    QCOMPARE(head.value(0, 1).toDouble(), 0.0);
    QCOMPARE(head.value(0, 2).toDouble(), head.value(0, 3).toDouble());
    // The line is valued at the running cost where it was posted, and the header follows it.
    const RecordSet line = db.query(QStringLiteral("SELECT F7, F8, C7, C8 FROM TB11 WHERE LB = 4"));
    // Only the first receipt, 4 at 2, lies before the back-dated return, so the line is valued at
    // 2 and its amount is 2 × 2 = 4.
    QCOMPARE(line.value(0, 0).toDouble(), 2.0);
    QCOMPARE(line.value(0, 1).toDouble(), 4.0);
    QCOMPARE(line.value(0, 3).toDouble(), -4.0);
    QCOMPARE(head.value(0, 4).toDouble(), -4.0);
    // Worked: stock goes 8 + 2 = 10 on audit and back to 8 on unaudit. The unaudit also empties
    // the auditor F6 on the header.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 10.0);

    // Only a part of the unaudit warning is expected; the script finds it inside the longer text.
    msgs.expect(QStringLiteral("请仔细确认"), MB::Yes);
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 8.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE LB = 4")).toString(), QString());
}

void TestD3::proposedPriceFollowsTheMode_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<bool>("byCell");  // the code typed into the line's cell, else into the strip
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    // G1 sells at 9 and was received at 2 and then at 4 around the return's date; G2 sells
    // at no price, costs 1.25 and was never received. The goods' own price shows as its plain
    // number, the cost on the date in the price pattern; a new line's amount as a plain number.
    QTest::newRow("customer, strip: the sale price") << false << false << "G1" << "9" << "9";
    QTest::newRow("customer, cell: the sale price") << false << true << "G1" << "9" << "9";
    QTest::newRow("customer, no sale price: 0, never the cost") << false << true << "G2" << "0" << "0";
    QTest::newRow("customer, strip, no sale price") << false << false << "G2" << "0" << "0";
    QTest::newRow("department, strip: the cost on the date") << true << false << "G1" << "2" << "2";
    // Only the cell path formats the department cost with two decimals. With a quantity of 1, the
    // amount is the price as a plain number in every row.
    QTest::newRow("department, cell: the cost on the date") << true << true << "G1" << "2.00" << "2";
    QTest::newRow("department, nothing received: the goods' cost") << true << true << "G2" << "1.25" << "1.25";
}

// A customer return proposes the goods' sale price, a department return its
// cost on the document's date, whichever way the code is entered.
void TestD3::proposedPriceFollowsTheMode()
{
    QFETCH(bool, department);
    QFETCH(bool, byCell);
    QFETCH(QString, goods);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    FreshAccountSet set;
    prepare(set);
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-3), {{QStringLiteral("G1"), 4, 2, QString()}});
    receiveStock(set, QStringLiteral("RK2"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 4, 4, QString()}});
    // Clearing F71 of G2 is what leaves it without the sale price that the G2 rows rely on. In
    // customer mode they then expect 0, never G2's cost.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F71 = NULL WHERE F1 = 'G2'"));
    MessageScript msgs;
    // The mode comes from the row, and the unit box takes that mode's known party.
    D3 w(set.app(), department);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(department ? QStringLiteral("P001") : QStringLiteral("B001.客户一"));
    // The date lies between the two receipts, so only the first one, 4 at 2, counts for the
    // department cost.
    control<QLineEdit>(&w, "Txt1")->setText(QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyy-MM-dd")));
    // A code typed into the empty line's first cell, or a code with quantity 1 given to the strip:
    // the two entry paths under test.
    if (byCell)
        typeIntoCell(w, 1, 0, goods);
    else
        stripLine(w, goods, QStringLiteral("1"));
    // Neither entry path may raise a message, even for G2, which has no sale price or no receipts.
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), goods);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 4), price);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 5), amount);
    if (!byCell) {
        // The strip adds to the line of its goods: the summed quantity and amount as plain numbers.
        stripLine(w, goods, QStringLiteral("1"));
        QCOMPARE(w.lines().GdMx()->textMatrix(1, 3), QStringLiteral("2"));
        // Worked: for G1 at 9 the second strip entry gives quantity 2 and 2 × 9 = 18, formatted
        // with NumText. The row count stays at 3, so the goods did not get a second line.
        QCOMPARE(w.lines().GdMx()->textMatrix(1, 5), NumText(2 * price.toDouble()));
        QCOMPARE(w.lines().GdMx()->rows(), 3);
    }
}

void TestD3::printStagesTheShownDocument()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // TK1 is stored before the window opens with G2 first and G1 second. The window then shows it
    // as the list's document.
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G2"), 3, 4), stockLine(QStringLiteral("G1"), 1, 9)});
    QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), StockDocTypeName(db, CustomerReturnPolicy()), doc, {}),
             QString());
    // The printer installation lives to the end of the test, over the print trigger below.
    FakePrinters::Installation printers(set.folder());
    installReturnLayouts(set);
    MessageScript msgs;
    D3 w(set.app(), false);
    // Plan one's menu caption is the shipped one.
    QCOMPARE(control<QAction>(&w, "Menu_prn0")->text(), QStringLiteral("&1.货品退库单(方案一)"));
    // Address and telephone are given to B001 only after the window is built. The expected values
    // still show neither, just the customer's name under KH.
    db.execute(QStringLiteral("UPDATE TA1 SET F3 = '北京路1号', F4 = '12345' WHERE F1 = 'B001'"));
    QStringList unitValues;
    // The preview is modal, so this handler reads the engine's named values and closes the
    // preview. Only then does the trigger return.
    WhenModal([&unitValues](QWidget* preview) {
        // The paper names the customer and nothing more of it: no code, address or telephone.
        const PrintEngine& engine = qobject_cast<Myprn*>(preview)->engine();
        unitValues << namedValue(engine, QStringLiteral("KH"));
        for (const char* name : {"单位编码", "单位地址", "单位电话", "单位传真", "联系人", "手机号"})
            unitValues << namedValue(engine, QString::fromUtf8(name));
        preview->close();
    });
    trigger(&w, "Menu_prn0");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(unitValues, QStringList({QStringLiteral("客户一"), QStringLiteral("<none>"), QStringLiteral("<none>"),
                                      QStringLiteral("<none>"), QStringLiteral("<none>"), QStringLiteral("<none>"),
                                      QStringLiteral("<none>")}));
    // The shown document's lines are staged in Plist: 2 rows for its 2 lines, exactly one of them
    // for G2.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Plist")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Plist WHERE F1 = 'G2' OR F2 = 'G2'")).toInt(), 1);
}

void TestD3::printHandsOverItsValuesInOrder_data()
{
    QTest::addColumn<int>("plan");
    QTest::addColumn<QString>("extra");  // the extra header item's text ("" = none)
    // Plan 0 triggers Menu_prn0 and plan 1 triggers Menu_prn1.
    QTest::newRow("plan 1") << 0 << "";
    QTest::newRow("plan 2") << 1 << "";
    QTest::newRow("plan 1, extra item") << 0 << "DD-9";
    QTest::newRow("plan 2, extra item") << 1 << "DD-9";
}

// A return's print hands the template its own named values, in their order, and no others;
// the extra header item under its caption when the document has one.
void TestD3::printHandsOverItsValuesInOrder()
{
    QFETCH(int, plan);
    QFETCH(QString, extra);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // Naming the extra item gives the engine the caption 订单号 to hand over when the document has
    // text for it.
    nameDocExtraItem(db, CustomerReturnPolicy(), QStringLiteral("订单号"));
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G2"), 3, 4)});
    // An empty extra leaves the header item blank, the case where the name must be missing from
    // the handed values.
    doc.head.extra = extra;
    QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), StockDocTypeName(db, CustomerReturnPolicy()), doc, {}),
             QString());
    FakePrinters::Installation printers(set.folder());
    installReturnLayouts(set);
    MessageScript msgs;
    D3 w(set.app(), false);
    // The window is sized, shown and exposed before printing, as in the other tests that depend on
    // layout.
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QStringList names;
    QString extraValue;
    WhenModal([&](QWidget* preview) {
        const PrintEngine& engine = qobject_cast<Myprn*>(preview)->engine();
        names = handedValueNames(engine);
        extraValue = namedValue(engine, QStringLiteral("订单号"));
        preview->close();
    });
    trigger(&w, plan == 0 ? "Menu_prn0" : "Menu_prn1");
    QCOMPARE(msgs.count(), 0);
    QStringList expected{"RegName", "DanNo", "rq", "KH", "Zhidan", "Shenhe", "SumJe", "SumJeDX", "SumSl", "FuZhu",
                         "KHtype", "Caption"};
    if (!extra.isEmpty())
        expected << QStringLiteral("订单号");
    QCOMPARE(names, expected);
    QCOMPARE(extraValue, extra.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("订单号：") + extra);
}

void TestD3::refusedWhileAStocktakingIsOpen()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // With this TB1 row of LB 7, today's date and empty SRT and F6, Menu_Add in department mode is
    // refused with the stocktaking notice. Edstu stays 0.
    db.execute(QStringLiteral("INSERT INTO TB1 (SRT, F1, F2, LB, F6) VALUES ('', 'PD1', ?, 7, '')"),
               {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    MessageScript msgs;
    D3 w(set.app(), true);
    msgs.expect(QStringLiteral("在盘点期间，请不要做任何入库出库操作！"));
    trigger(&w, "Menu_Add");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w.Edstu, 0);
}

void TestD3::lineOfADeletedGoodsIsKept()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // Lines G1 1 at 9, G2 3 at 4 and G1 2 at 9 are stored. G2 is then deleted from TA4, so one
    // line refers to goods that no longer exist.
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 1, 9), stockLine(QStringLiteral("G2"), 3, 4),
                             stockLine(QStringLiteral("G1"), 2, 9)});
    QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), StockDocTypeName(db, CustomerReturnPolicy()), doc, {}),
             QString());
    db.execute(QStringLiteral("DELETE FROM TA4 WHERE F1 = 'G2'"));
    MessageScript msgs;
    D3 w(set.app(), false);
    // Tab 1 is the detail tab with the lines grid.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    // The line stays where it was, between the two others.
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(w.lines().GdMx()->textMatrix(3, 0), QStringLiteral("G1"));
    // An edit and save with no change rewrites the document with the orphaned line still in it.
    trigger(&w, "Menu_edit");
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    const RecordSet lines = db.query(QStringLiteral("SELECT F1, F6, Oid FROM TB11 ORDER BY Oid"));
    // All three lines survive in their order and G2 keeps its quantity 3. Worked: 9 + 12 + 18 =
    // 39, stored as -39.
    QCOMPARE(lines.rowCount(), 3);
    QCOMPARE(lines.text(1, 0), QStringLiteral("G2"));
    QCOMPARE(lines.value(1, 1).toDouble(), 3.0);
    QCOMPARE(lines.value(2, 1).toDouble(), 2.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1")).toDouble(), -39.0);
}

void TestD3::mainMenuOpensEachMode()
{
    FreshAccountSet set;
    prepare(set);
    // The document windows are registered before any menu name is opened through the app.
    RegisterDocumentWindows(set.app().Windows);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_DD1")));
    // A QPointer, so that the window's destruction can be seen below.
    QPointer<D3> department = qobject_cast<D3*>(OpenedWindow(set.app(), QStringLiteral("Menu_DD1")));
    QVERIFY(department);
    QVERIFY(department->F3isBm());
    // The customer item takes the one return window over in its own mode.
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_DD4")));
    // Flushing deferred deletes lets the QPointer show that the department window is gone once the
    // customer item opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!department);
    auto* customer = qobject_cast<D3*>(OpenedWindow(set.app(), QStringLiteral("Menu_DD4")));
    QVERIFY(customer);
    // After the switch, both menu names lead to the same customer-mode window.
    QCOMPARE(OpenedWindow(set.app(), QStringLiteral("Menu_DD1")), customer);
    QVERIFY(!customer->F3isBm());
    QCOMPARE(customer->windowTitle(), StockDocTypeName(set.db(), CustomerReturnPolicy()));
    customer->close();
    // The close is flushed too, so no window outlives the account set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


void TestD3::pickerAndImportCaptions_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("unitPicker");
    QTest::newRow("customer") << false << QStringLiteral("客户档案");
    QTest::newRow("department") << true << QStringLiteral("部门列表");
}

void TestD3::pickerAndImportCaptions()
{
    QFETCH(bool, department);
    QFETCH(QString, unitPicker);
    FreshAccountSet set;
    prepare(set);
    // Both switches are set to 1 before the window is built. The test then expects a dialog from
    // each of the two buttons.
    set.app().ShowUnitPicker = 1;
    set.app().ExcelLineImport = 1;
    MessageScript msgs;
    D3 w(set.app(), department);
    w.show();
    trigger(&w, "Menu_Add");
    QString caption;
    // The picker's caption is recorded and the dialog rejected, so the click returns with nothing
    // chosen.
    WhenModal([&](QWidget* d) {
        caption = d->windowTitle();
        qobject_cast<QDialog*>(d)->reject();
    });
    // CmdQGys opens the unit picker; its caption names customers or departments according to the
    // mode.
    control<QPushButton>(&w, "CmdQGys")->click();
    QCOMPARE(caption, unitPicker);
    caption.clear();
    WhenModal([&](QWidget* d) {
        caption = d->windowTitle();
        d->close();
    });
    // CmdFexcel opens the Excel line import, whose caption is the same in both modes.
    control<QPushButton>(&w, "CmdFexcel")->click();
    QCOMPARE(caption, QStringLiteral("从Excel文件中读取退货明细"));
}

void TestD3::addStartsWithoutThePaidAmountShown()
{
    FreshAccountSet set;
    prepare(set);
    // ReceivedOnIssue is 1 and the stored document has a paid amount of 10. The add must not carry
    // that 10 over from the document shown before it.
    set.app().ReceivedOnIssue = 1;
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 1, 9)});
    doc.head.paid = 10;
    QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), StockDocTypeName(set.db(), CustomerReturnPolicy()), doc, {}),
             QString());
    MessageScript msgs;
    D3 w(set.app(), false);
    w.show();
    trigger(&w, "Menu_Add");
    // The document of the list row was shown first; the new one carries none of its money.
    QCOMPARE(control<QLineEdit>(&w, "Txt7")->text(), QString());
    // The paid box stays empty but visible, and the settlement choice starts on its first item.
    QVERIFY(!control<QLineEdit>(&w, "Txt7")->isHidden());
    QCOMPARE(control<QComboBox>(&w, "CmbK")->itemText(0), QStringLiteral("记入应收账"));
    QCOMPARE(msgs.count(), 0);
}


void TestD3::saveRefusesAndKeepsEditing_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("number");  // "" = the number the add proposed
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<int>("daysAway");
    QTest::addColumn<QString>("told");    // %1 = the date typed, %2 = today, %3 = the date's year
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");
    // The refusals are plain notices with OK only. The two date rows instead ask Yes or No with no
    // title, and a No also stops the save.
    const int ok = MB::OKOnly;
    const int yesNo = MB::YesNo;
    const QString tip = QStringLiteral("提示");
    // A number of three blanks counts as no number.
    QTest::newRow("number of blanks") << false << "   " << "B001" << true << 0 << "退库单号不能为空！" << tip << ok;
    // A unit of one blank counts as no customer.
    QTest::newRow("no customer") << false << "" << " " << true << 0 << "退货单位不能为空！" << tip << ok;
    QTest::newRow("no department") << true << "" << "" << true << 0 << "相关部门不能为空！" << tip << ok;
    // X9 is no known unit, so the code check refuses it.
    QTest::newRow("unknown unit") << false << "" << "X9.某" << true << 0 << "退货单位编码输入错误！" << tip << ok;
    QTest::newRow("no lines") << false << "" << "B001" << false << 0 << "不能保存空的单据！请录入退库货品！" << tip << ok;
    // The unit check leaves the code alone in the box, as typed.
    QTest::newRow("no lines, lower-case code") << false << "" << " b001.客户一" << false << 0
                                               << "不能保存空的单据！请录入退库货品！" << tip << ok;
    // TK1 is the number of the document stored before the window opens, so reusing it is refused.
    QTest::newRow("number stored") << false << "TK1" << "B001" << true << 0 << "已经存在[TK1[这个编码，请重新设置编码!"
                                   << tip << ok;
    // One day ahead already counts as a future date.
    QTest::newRow("future date") << false << "" << "B001" << true << 1
                                 << "您输入的日期[%1]是未来的日期，您确认录入正确吗？" << QString() << yesNo;
    // -3 × 366 days puts the date at least three years back, whatever the leap years.
    QTest::newRow("three years back") << false << "" << "B001" << true << -3 * 366
                                      << "您的电脑系统日期是[%2]，您确认单据是 %3 年发生的吗？" << QString() << yesNo;
}

void TestD3::saveRefusesAndKeepsEditing()
{
    QFETCH(bool, department);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    QFETCH(bool, withLine);
    QFETCH(int, daysAway);
    QFETCH(QString, told);
    QFETCH(QString, title);
    QFETCH(int, buttons);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const StockDocPolicy policy = department ? DepartmentReturnPolicy() : CustomerReturnPolicy();
    // A stored TK1 of the same mode is what the duplicate-number row hits. It leaves exactly one
    // header and one line in the database, as counted below.
    StockDoc stored = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), department ? QStringLiteral("P001") : QStringLiteral("B001"),
                               {stockLine(QStringLiteral("G1"), 1, 9)});
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(db, policy), stored, {}), QString());
    MessageScript msgs;
    D3 w(set.app(), department);
    trigger(&w, "Menu_Add");
    const QDate date = QDate::currentDate().addDays(daysAway);
    // The date is set through DTP1, and Txt1's text after that is what the expected message
    // quotes.
    control<QDateEdit>(&w, "DTP1")->setDate(date);
    if (!number.isEmpty())
        control<QLineEdit>(&w, "Txt0")->setText(number);
    control<QComboBox>(&w, "CmbLB")->setEditText(unit);
    if (withLine)
        stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    // %1 takes Txt1's text, %2 today as DateText writes it, and %3 the chosen date's year.
    const QString text = QString(told)
                             .replace(QStringLiteral("%1"), control<QLineEdit>(&w, "Txt1")->text())
                             .replace(QStringLiteral("%2"), DateText(QDate::currentDate()))
                             .replace(QStringLiteral("%3"), QString::number(date.year()));
    // Each message is answered No, so even a date question stops the save.
    msgs.expect(text, MB::No);
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, text);
    QCOMPARE(msgs.last().title, title);
    QCOMPARE(msgs.last().buttons(), buttons);
    // Edstu stays 1, the adding state, and the database still holds only the stored TK1.
    QCOMPARE(w.Edstu, 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 1);
    // For a unit given as code.name that passed the code check, the box ends with the trimmed code
    // part and Txt2 shows the customer's name. Worked: " b001.客户一" leaves "b001" in the box.
    if (unit.contains(QLatin1Char('.')) && !told.contains(QStringLiteral("编码输入错误"))) {
        QCOMPARE(control<QComboBox>(&w, "CmbLB")->currentText(), unit.section(QLatin1Char('.'), 0, 0).trimmed());
        QCOMPARE(control<QLineEdit>(&w, "Txt2")->text(), QStringLiteral("客户一"));
    }
}

// A note that begins like a totals row is a document's note all the same: the
// list has no totals row, so every document takes part in the sort.
void TestD3::listSortTakesEveryDocument()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QString type = StockDocTypeName(db, CustomerReturnPolicy());
    // Quantities 5, 3 and 1 at 9 give amounts 45, 27 and 9, so sorting by amount reverses the
    // number order.
    const QList<std::pair<QString, double>> docs{{QStringLiteral("TK1"), 5}, {QStringLiteral("TK2"), 3}, {QStringLiteral("TK3"), 1}};
    for (const auto& [number, qty] : docs) {
        StockDoc doc = stockDoc(number, QDate::currentDate(), QStringLiteral("B001"), {stockLine(QStringLiteral("G1"), qty, 9)});
        if (number == QLatin1String("TK3"))
            doc.head.note = QStringLiteral("合计退回三件");
        QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), type, doc, {}), QString());
    }
    MessageScript msgs;
    D3 w(set.app(), false);
    auto* gd = control<Grid>(&w, "GD");
    // Before sorting, TK3 stands in the last of the three document rows.
    QCOMPARE(gd->textMatrix(3, 0), QStringLiteral("TK3"));
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QString caption;
    // The popup handler is set before the header click that opens the menu. It records
    // Menu_sortBy's caption and chooses it.
    WhenPopup([&caption](QMenu* menu) {
        caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    QHeaderView* header = gd->horizontalHeader();
    // The click goes to the middle of header section 5, the list's amount column.
    const QPoint at(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(caption, QStringLiteral("按金额排序"));
    // Ascending by amount: TK3 at 9, TK2 at 27, TK1 at 45. TK3 took part in the sort despite its
    // note.
    QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("TK3"));
    QCOMPARE(gd->textMatrix(2, 0), QStringLiteral("TK2"));
    QCOMPARE(gd->textMatrix(3, 0), QStringLiteral("TK1"));
    QCOMPARE(msgs.count(), 0);
}

// Entering a list cell widens its column to the cell's text; it never narrows.
void TestD3::listColumnWidensToTheEnteredCell()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), QStringLiteral("B001"), {stockLine(QStringLiteral("G1"), 1, 9)});
    doc.head.note = QStringLiteral("客户退回的货品外包装破损，已与仓库主管确认可以重新入库销售，请财务部门按原价冲减应收账款");
    QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), StockDocTypeName(db, CustomerReturnPolicy()), doc, {}), QString());
    MessageScript msgs;
    D3 w(set.app(), false);
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    auto* gd = control<Grid>(&w, "GD");
    // colWidth is in twips, so the note's pixel width is converted with Grid::TwipsPerPixel before
    // the two are compared.
    const int before = gd->colWidth(6);
    const int textTwips = QFontMetrics(gd->font()).horizontalAdvance(doc.head.note) * Grid::TwipsPerPixel;
    // The column must start narrower than the note, or the widening could not be seen.
    QVERIFY(before < textTwips);
    gd->setCurrent(1, 6);
    QVERIFY(gd->colWidth(6) >= textTwips);
    const int widened = gd->colWidth(6);
    // Moving to another cell keeps the widened width.
    gd->setCurrent(1, 0);
    QCOMPARE(gd->colWidth(6), widened);
    QCOMPARE(msgs.count(), 0);
}

void TestD3::emptyListShowsAnEmptyDocument_data()
{
    QTest::addColumn<bool>("department");
    QTest::newRow("customer") << false;
    QTest::newRow("department") << true;
}

// A double click on the one empty row of an empty list opens the detail tab with
// every box empty: no paid amount of 0 is made up for a document that is not there.
void TestD3::emptyListShowsAnEmptyDocument()
{
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    D3 w(set.app(), department);
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    auto* gd = control<Grid>(&w, "GD");
    // An empty list still has two rows: the header and one empty row.
    QCOMPARE(gd->rows(), 2);
    const QPoint at = gd->cellRect(1, 0).center();
    // A click selects the empty row and the double click opens it.
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(gd->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 1);
    // Every box Txt0 to Txt8 is empty, including the paid amount box Txt7.
    for (int i = 0; i <= 8; ++i)
        QCOMPARE(control<QLineEdit>(&w, qPrintable(QStringLiteral("Txt%1").arg(i)))->text(), QString());
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QString());
    QCOMPARE(msgs.count(), 0);
}

void TestD3::moneyFollowsTheModesRight_data()
{
    QTest::addColumn<bool>("department");
    // -1 grants a right and 0 withholds it, as the row names show.
    QTest::addColumn<int>("canSeeCost");
    QTest::addColumn<int>("canSeeProfit");
    QTest::addColumn<bool>("shown");
    QTest::newRow("customer, profit right only") << false << 0 << -1 << true;
    QTest::newRow("customer, cost right only") << false << -1 << 0 << false;
    QTest::newRow("department, cost right only") << true << -1 << 0 << true;
    QTest::newRow("department, profit right only") << true << 0 << -1 << false;
}

// A customer return shows its money to an operator who may see profits, a department
// return to one who may see costs; without it the amounts, the paid amount and the
// settlement are hidden, the list's amount and the lines' price and amount take no
// width, and the second print plan is unavailable.
void TestD3::moneyFollowsTheModesRight()
{
    QFETCH(bool, department);
    QFETCH(int, canSeeCost);
    QFETCH(int, canSeeProfit);
    QFETCH(bool, shown);
    FreshAccountSet set;
    prepare(set);
    set.app().CanSeeCost = canSeeCost;
    set.app().CanSeeProfit = canSeeProfit;
    const StockDocPolicy policy = department ? DepartmentReturnPolicy() : CustomerReturnPolicy();
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), department ? QStringLiteral("P001") : QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 2, 9)});
    // A paid amount of 5 gives Txt7 a value that the right has to hide.
    doc.head.paid = 5;
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    MessageScript msgs;
    D3 w(set.app(), department);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // The list's amount column and the second print plan follow the mode's right.
    QCOMPARE(control<Grid>(&w, "GD")->colWidth(5) > 0, shown);
    QCOMPARE(control<QAction>(&w, "Menu_prn1")->isEnabled(), shown);
    // The detail tab is opened so that the visibility of its boxes can be checked in the shown
    // window.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->isVisible(), shown);
    QCOMPARE(control<QLabel>(&w, "Lab5")->isVisible(), shown);
    // Department returns never show a paid amount or a settlement.
    QCOMPARE(control<QLineEdit>(&w, "Txt7")->isVisible(), shown && !department);
    QCOMPARE(control<QLabel>(&w, "Lab8")->isVisible(), shown && !department);
    // The lines' price column 4 and amount column 5 take no width without the right.
    QCOMPARE(w.lines().GdMx()->colWidth(4) > 0, shown);
    QCOMPARE(w.lines().GdMx()->colWidth(5) > 0, shown);
    QCOMPARE(msgs.count(), 0);
}

void TestD3::clerkWithoutThePrintRight_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("action");
    // Four rows: each mode with Menu_prn0 and with Menu_TE.
    for (bool department : {false, true})
        for (const char* action : {"Menu_prn0", "Menu_TE"})
            QTest::addRow("%s: %s", department ? "department" : "customer", action) << department
                                                                                   << QString::fromLatin1(action);
}

// An operator other than "001" never sees the unaudit command, and without the print
// digit of the outbound word may neither print nor export.
void TestD3::clerkWithoutThePrintRight()
{
    QFETCH(bool, department);
    QFETCH(QString, action);
    FreshAccountSet set;
    prepare(set);
    const StockDocPolicy policy = department ? DepartmentReturnPolicy() : CustomerReturnPolicy();
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), department ? QStringLiteral("P001") : QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 2, 9)});
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    // Digits from the left: print, audit, edit, group on.
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                                    "VALUES ('002', '张三', '', 1111, 1111, 1111, 111, 1111, 1111, 1111, 1111)"));
    // After logging in as 002, both money rights are granted, so hidden money does not decide what
    // happens below.
    set.loginAs(QStringLiteral("002"));
    set.app().CanSeeCost = -1;
    set.app().CanSeeProfit = -1;
    MessageScript msgs;
    D3 w(set.app(), department);
    // Menu_noOk stays hidden for 002 before and after an edit. The edit itself is allowed and sets
    // Edstu to 2.
    QVERIFY(!control<QAction>(&w, "Menu_noOk")->isVisible());
    trigger(&w, "Menu_edit");
    QCOMPARE(w.Edstu, 2);
    trigger(&w, "Menu_cancel");
    QVERIFY(!control<QAction>(&w, "Menu_noOk")->isVisible());
    // Either action answers with the no-right notice, which the checks below expect with an
    // information icon and an empty title.
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    trigger(&w, action.toLatin1().constData());
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("对不起，您无此权限！"));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().title, QString());
}

// On the first document "上一单↑" is gone, on the last "下一单↓"; between them both stand.
void TestD3::previousAndNextStopAtTheEnds()
{
    FreshAccountSet set;
    prepare(set);
    const StockDocPolicy policy = CustomerReturnPolicy();
    for (const char* number : {"TK1", "TK2", "TK3"}) {
        StockDoc doc = stockDoc(QString::fromLatin1(number), QDate::currentDate(), QStringLiteral("B001"),
                                {stockLine(QStringLiteral("G1"), 1, 9)});
        QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    }
    MessageScript msgs;
    D3 w(set.app(), false);
    w.show();
    auto* previous = control<QPushButton>(&w, "CmDan0");
    auto* next = control<QPushButton>(&w, "CmDan1");
    // On the list tab both buttons are hidden.
    QVERIFY(previous->isHidden() && next->isHidden());
    // The detail tab opens on the first document, TK1, so only next shows.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QVERIFY(previous->isHidden());
    QVERIFY(!next->isHidden());
    QCOMPARE(previous->text(), QStringLiteral("上一单↑"));
    QCOMPARE(next->text(), QStringLiteral("下一单↓"));
    next->click();
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), QStringLiteral("TK2"));
    QVERIFY(!previous->isHidden() && !next->isHidden());
    next->click();
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), QStringLiteral("TK3"));
    QVERIFY(!previous->isHidden());
    QVERIFY(next->isHidden());
    control<QTabBar>(&w, "TabS")->setCurrentIndex(0);
    // Back on the list, the current row follows the last shown document, TK3 in row 3, and both
    // buttons hide again.
    QCOMPARE(control<Grid>(&w, "GD")->row(), 3);
    QVERIFY(previous->isHidden() && next->isHidden());
    QCOMPARE(msgs.count(), 0);
}

// Closing while a document is being added warns and keeps the window and its edit.
void TestD3::closingWhileEditingIsRefused()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    // Made on the heap so that a close can destroy it; the QPointer tracks whether it still
    // exists.
    auto* w = new D3(set.app(), true);
    QPointer<D3> alive(w);
    w->show();
    trigger(w, "Menu_Add");
    // One line is added, so the window is in the adding state when the close is tried.
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("2"));
    msgs.expect(QStringLiteral("正在有数据被编辑,现在退出会造成本次编辑的数据丢失。"));
    // close returns false after the warning. Flushing deferred deletes then shows that the window,
    // its Edstu and its line all survive.
    QVERIFY(!w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(w->lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    // After a cancel the close succeeds, and the flush destroys the window.
    trigger(w, "Menu_cancel");
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void TestD3::findOffersTheListsFields_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("fields");
    // The seven fields every find offers. A configured extra item's caption is appended after
    // them.
    const QStringList plain{"退库单号", "退库日期", "退库单位编码", "录入员", "审核人", "金额", "附注"};
    QTest::newRow("customer") << false << QString() << plain;
    QTest::newRow("customer with an extra item") << false << "合同号" << (plain + QStringList{"合同号"});
    QTest::newRow("department with an extra item") << true << "领料单号" << (plain + QStringList{"领料单号"});
}

// The find offers the list's searchable fields (the extra header item only when it is
// configured), always ends on the list tab, and a find without condition lists every
// document of the mode: audited ones of earlier months and those whose unit is gone too.
void TestD3::findOffersTheListsFields()
{
    QFETCH(bool, department);
    QFETCH(QString, extra);
    QFETCH(QStringList, fields);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const StockDocPolicy policy = department ? DepartmentReturnPolicy() : CustomerReturnPolicy();
    const StockDocPolicy other = department ? CustomerReturnPolicy() : DepartmentReturnPolicy();
    // Row 186 or 188, chosen by mode, gets setval 1 and the caption when an extra item is given,
    // else 0 and an empty text.
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = ?, setstr = ? WHERE ID = ?"),
               {extra.isEmpty() ? 0 : 1, extra, department ? 186 : 188});
    const QString unit = department ? QStringLiteral("P001") : QStringLiteral("B001");
    const auto save = [&](const StockDocPolicy& p, const char* number, const QDate& date, const QString& party) {
        StockDoc doc = stockDoc(QString::fromLatin1(number), date, party, {stockLine(QStringLiteral("G1"), 1, 9)});
        QCOMPARE(SaveStockDoc(set.app(), p, StockDocTypeName(db, p), doc, {}), QString());
    };
    // TK1 is two months old and audited, TK2's party Z99 is no known unit, TK3 is plain, and TK4
    // belongs to the other mode.
    save(policy, "TK1", QDate::currentDate().addMonths(-2), unit);
    QCOMPARE(AuditStockDoc(set.app(), policy, QStringLiteral("TK1")), QString());
    save(policy, "TK2", QDate::currentDate(), QStringLiteral("Z99"));
    save(policy, "TK3", QDate::currentDate(), unit);
    save(other, "TK4", QDate::currentDate(), department ? QStringLiteral("B001") : QStringLiteral("P001"));
    MessageScript msgs;
    D3 w(set.app(), department);
    Grid* list = control<Grid>(&w, "GD");
    // At first the list shows only TK3: the header plus one row.
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("TK3"));
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QStringList offered;
    // The handler records the field choices of the Query dialog and rejects it.
    WhenModal([&offered](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        for (int i = 0; i < q->CmbF->count(); ++i)
            offered << q->CmbF->itemText(i);
        q->reject();
    });
    trigger(&w, "Menu_query");
    QCOMPARE(offered, fields);
    // Cancelled: the list tab, the list as it was.
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 0);
    QCOMPARE(list->rows(), 2);
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    // The second find is confirmed with no condition.
    WhenModal([](QWidget* d) { qobject_cast<Query*>(d)->CmdQuery->click(); });
    trigger(&w, "Menu_query");
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 0);
    // TK1 to TK3 are listed in number order, TK2 with an empty unit cell. TK4 of the other mode
    // never appears.
    QCOMPARE(list->rows(), 4);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("TK1"));
    QCOMPARE(list->textMatrix(2, 0), QStringLiteral("TK2"));
    QCOMPARE(list->textMatrix(2, 2), QString());
    QCOMPARE(list->textMatrix(3, 0), QStringLiteral("TK3"));
    QCOMPARE(msgs.count(), 0);
}

// The customer's last audited row before the return holds no balance: the return's balance
// starts from the customer's opening balance, as it does when no row is before it.
void TestD3::emptyBalanceBeforeStartsAtTheOpening()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    // An earlier B001 row with SRT and F6 set, LB -10, and QC and QM both NULL.
    db.execute(QStringLiteral("INSERT INTO TB1 (F1, F2, F3, F6, SRT, LB, S2, YF, FK, QC, QM) "
                              "VALUES ('SK1', '2000-01-01', 'B001', '系统管理员', 'S200001010001', -10, '收款单', 0, 0, NULL, NULL)"));
    MessageScript msgs;
    D3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    msgs.expect(AuditQuestion, MB::Yes);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    // Worked: the balance starts at the opening 100, and 100 - 18 = 82 for G1's 2 × 9. The earlier
    // row's QM stays NULL.
    const RecordSet posted = db.query(QStringLiteral("SELECT QC, YF, QM FROM TB1 WHERE LB = ?"), {code(DocKind::StockReturn)});
    QCOMPARE(posted.value(0, 0).toDouble(), 100.0);
    QCOMPARE(posted.value(0, 1).toDouble(), -18.0);
    QCOMPARE(posted.value(0, 2).toDouble(), 82.0);
    QVERIFY(db.scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = 'SK1'")).isNull());
}

// Editing a return under a new number moves the reservation to it (released from the old
// number); an edit that keeps its number leaves the reservations alone.
void TestD3::changedNumberTakesTheReservation()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    D3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    // The add proposes a number and reserves it in DanNo.
    const QString given = control<QLineEdit>(&w, "Txt0")->text();
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    trigger(&w, "Menu_save");
    const QString reservations = QStringLiteral("SELECT group_concat(DanF1 || ':' || Flg) FROM DanNo");
    // The add's reservation carries the flag 0 and outlives the save.
    QCOMPARE(db.scalar(reservations).toString(), given + QStringLiteral(":0"));
    // A reservation of another number, with flag 2, must survive both edits.
    db.execute(QStringLiteral("INSERT INTO DanNo (DanF1, Flg, Other, DTTM) VALUES ('OLD', 2, '张三', '2000-01-01')"));

    trigger(&w, "Menu_edit");
    // Only Txt6 changes, so the number stays and the reservations are left as they were.
    control<QLineEdit>(&w, "Txt6")->setText(QStringLiteral("改过"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    const QString untouched = db.scalar(reservations).toString();
    QCOMPARE(untouched, given + QStringLiteral(":0,OLD:2"));

    trigger(&w, "Menu_edit");
    // Renaming to TK9 drops the given number's reservation and adds TK9 with flag 1. The header
    // itself is renumbered.
    control<QLineEdit>(&w, "Txt0")->setText(QStringLiteral("TK9"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(F1) FROM TB1")).toString(), QStringLiteral("TK9"));
    QCOMPARE(db.scalar(reservations).toString(), QStringLiteral("OLD:2,TK9:1"));
}

void TestD3::colouringIsNoChangeOfTheDocument_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("action");
    QTest::newRow("a line, then delete") << "lines" << "delete";
    QTest::newRow("a line, then edit and save") << "lines" << "save";
    QTest::newRow("the list row, then delete") << "list" << "delete";
    QTest::newRow("the list row, then edit and save") << "list" << "save";
}

// A row coloured from a grid's popup menu is written at once; the shown document
// is still the one the window loaded, so its delete or save goes on, and a save
// keeps the new colour.
void TestD3::colouringIsNoChangeOfTheDocument()
{
    QFETCH(QString, grid);
    QFETCH(QString, action);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    StockDoc doc = stockDoc(QStringLiteral("TK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 1, 9), stockLine(QStringLiteral("G2"), 3, 4)});
    QCOMPARE(SaveStockDoc(set.app(), CustomerReturnPolicy(), StockDocTypeName(db, CustomerReturnPolicy()), doc, {}),
             QString());
    MessageScript msgs;
    D3 w(set.app(), false);
    w.resize(1000, 700);
    w.show();
    control<QTabBar>(&w, "TabS")->setCurrentIndex(grid == QLatin1String("lines") ? 1 : 0);
    Grid* g = grid == QLatin1String("lines") ? w.lines().GdMx() : control<Grid>(&w, "GD");
    const int row = grid == QLatin1String("lines") ? 2 : 1;
    GridContextMenu* menu = nullptr;
    // The grid's own context menu is the GridContextMenu whose parent is that grid.
    for (GridContextMenu* m : w.findChildren<GridContextMenu*>())
        if (m->parent() == g)
            menu = m;
    QVERIFY(menu);
    DialogScript dialogs;
    // The scripted colour dialog answers with pure red, which the check below expects in BColor as
    // 255.
    dialogs.pickColour(QColor(255, 0, 0));
    WhenPopup([](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    // Row 2 of the lines grid is the second line, Oid 2. Row 1 of the list is TK1.
    menu->popupAt(row, 1, g->viewport()->mapToGlobal(g->cellRect(row, 1).center()));
    const QString table = grid == QLatin1String("lines") ? QStringLiteral("TB11 WHERE Oid = 2") : QStringLiteral("TB1");
    const QString colour = QStringLiteral("SELECT BColor FROM ") + table;
    // The colour is written at once, before any save.
    QCOMPARE(db.scalar(colour).toLongLong(), qint64(255));

    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    if (action == QLatin1String("delete")) {
        // Only a part of the delete confirmation is expected. The delete then removes the header
        // and both lines.
        msgs.expect(QStringLiteral("真的要删除编码为TK1"), MB::Yes);
        trigger(&w, "Menu_del");
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 0);
    } else {
        trigger(&w, "Menu_edit");
        trigger(&w, "Menu_save");
        QCOMPARE(w.Edstu, 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 2);
        QCOMPARE(db.scalar(colour).toLongLong(), qint64(255));
    }
    QCOMPARE(msgs.pending(), 0);
    // No recorded message may contain 其他工作站, in either branch.
    for (const RecordedMessage& m : msgs.recorded())
        QVERIFY2(!m.text.contains(QStringLiteral("其他工作站")), qPrintable(m.text));
}

// The extra header item is stored as it was typed, blanks and all, and shown so again.
void TestD3::extraItemIsStoredAsTyped()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    nameDocExtraItem(db, CustomerReturnPolicy(), QStringLiteral("订单号"));
    MessageScript msgs;
    D3 w(set.app(), false);
    w.resize(1000, 650);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    // Txt8 is the extra item's box, shown once the item is named.
    auto* extra = control<QLineEdit>(&w, "Txt8");
    QVERIFY(extra->isVisible());
    extra->setFocus();
    // Typed key by key, with blanks at both ends and inside.
    QTest::keyClicks(extra, QStringLiteral(" DD 9 "));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    // OD keeps every blank, and the box shows the text the same way after the save.
    QCOMPARE(db.scalar(QStringLiteral("SELECT OD FROM TB1 WHERE LB = 4")).toString(), QStringLiteral(" DD 9 "));
    QCOMPARE(extra->text(), QStringLiteral(" DD 9 "));
}

void TestD3::numberLosesItsBlanksAndBreaksOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks inside and around") << QStringLiteral(" TK 9 ") << QStringLiteral("TK9");
    QTest::newRow("line breaks") << QStringLiteral("TK\r\n9") << QStringLiteral("TK9");
    // Only space, CR and LF are removed; a tab and U+3000 stay.
    QTest::newRow("a tab stays") << QStringLiteral("TK\t9") << QStringLiteral("TK\t9");
    QTest::newRow("an ideographic space stays") << QStringLiteral("TK\u30009") << QStringLiteral("TK\u30009");
}

// The save takes the blanks, line feeds and carriage returns out of the number and
// nothing else: the number is stored, listed and shown as typed otherwise.
void TestD3::numberLosesItsBlanksAndBreaksOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    D3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    // The number is typed after the line was added, just before the save.
    control<QLineEdit>(&w, "Txt0")->setText(typed);
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    // The cleaned number reaches the header's F1, the line's F0, the list and the Txt0 box alike.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 FROM TB1")).toString(), stored);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F0 FROM TB11")).toString(), stored);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 0), stored);
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), stored);
}

VX_REGISTER_TEST(TestD3)
#include "tst_d3.moc"
