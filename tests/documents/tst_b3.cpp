/*
 * Drives the window B3 in its two modes, chosen by the bool passed to its constructor, through its
 * named controls and menu actions. It checks the results both on screen and in the database
 * tables. Each test builds a FreshAccountSet and runs prepare on it, and often posts a receipt
 * through receive. It then either works the window by hand or saves and audits documents directly
 * through SaveStockDoc, AuditStockDoc and UnauditStockDoc, using the policy that policyOf picks
 * for the same mode. A MessageScript created before the window collects the message boxes, so a
 * test can require an exact sequence of texts and answers, or none at all. Modal dialogs are
 * handled by WhenModal callbacks that are registered before the action that opens them.
 */
#include "core/App.h"
#include "support/TestPaths.h"
#include "core/Rounding.h"
#include "core/SavedHintMark.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "documents/Register.h"
#include "documents/StockDocTestSupport.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/supplierreturn/B3.h"
#include "documents/supplierreturn/SupplierReturnPolicies.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "print/Myprn.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/StatementTrace.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QPointer>
#include <QTabBar>
#include <QTest>

// The return-to-supplier window in both modes, driven through its named controls.
class TestB3 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each _data slot feeds its rows to the test slot of the same name that follows it, so those
    // tests run once per row.
    void returnWithPickedAttribute_data();
    void returnWithPickedAttribute();
    void typedCodeStartsAtOnePiece_data();
    void typedCodeStartsAtOnePiece();
    void stripAddsBeyondTheStock();
    void scrollingTheLinesEndsTheCellEdit();
    void goodsPickersListEveryGoods_data();
    void goodsPickersListEveryGoods();
    void refusedQuantityKeepsTheLine_data();
    void refusedQuantityKeepsTheLine();
    void cellChecksItsOwnValueAndQuantity_data();
    void cellChecksItsOwnValueAndQuantity();
    void shortageRefusesTheWholeAudit_data();
    void shortageRefusesTheWholeAudit();
    void costRollUpAfterAuditAndUnaudit();
    void costRollUpHoldsTheWindow();
    void printStagesTheReturn_data();
    void printStagesTheReturn();
    void printHandsOverItsValuesInOrder_data();
    void printHandsOverItsValuesInOrder();
    void dateChangeReservesTheNewNumber();
    void enteredListCellWidensItsColumn();
    void browsingAgainShowsPreviousAndNext_data();
    void browsingAgainShowsPreviousAndNext();
    void mainMenuOpensBothModes();
    void lineWithoutAValueIsSaved();
};

namespace {

// Every test runs this once on its fresh account set before it touches the window or the database.
void prepare(FreshAccountSet& set)
{
    prepareDocBooks(set, DocSide::Supplier, true, 40);
}

// A posted receipt of `qty` G1 with the attribute value LOT1 and G2 without one.
void receive(FreshAccountSet& set, double qty, const QDate& date = QDate::currentDate().addDays(-1))
{
    // G1 enters at price 2 and G2 at price 1, so a receipt of 10 is worth 10×2 + 10×1 = 30, the
    // amount by which the supplier's opening 100 has grown in returnWithPickedAttribute.
    receiveStock(set, QStringLiteral("RK0"), date,
                 {{QStringLiteral("G1"), qty, 2, QStringLiteral("LOT1")}, {QStringLiteral("G2"), qty, 1, QString()}});
}

// Gives ReworkReturnPolicy for true and PurchaseReturnPolicy for false, matching the flag the same
// test passes to B3, so direct saves and audits work on the window's own kind of document.
StockDocPolicy policyOf(bool department)
{
    return department ? ReworkReturnPolicy() : PurchaseReturnPolicy();
}

}  // namespace

// The two rows run every check below once per mode; the captions, units and head values differ
// with the flag.
void TestB3::returnWithPickedAttribute_data()
{
    QTest::addColumn<bool>("department");
    QTest::newRow("purchase return") << false;
    QTest::newRow("rework return") << true;
}

void TestB3::returnWithPickedAttribute()
{
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set);
    receive(set, 10);
    Database& db = set.db();
    MessageScript msgs;
    // The second constructor argument selects the mode; the title and the labels Lab2 and Lab5
    // checked next change with it.
    B3 w(set.app(), department);
    w.show();
    QCOMPARE(w.windowTitle(), department ? QStringLiteral("次品返工单") : QStringLiteral("采购退货单"));
    QCOMPARE(control<QLabel>(&w, "Lab0")->text(), QStringLiteral("退货单号"));
    QCOMPARE(control<QLabel>(&w, "Lab2")->text(), department ? QStringLiteral("相关部门") : QStringLiteral("供货单位"));
    QCOMPARE(control<QLabel>(&w, "Lab5")->text(), department ? QStringLiteral("总金额") : QStringLiteral("应付款"));
    // Row 0 of the lines grid holds the column captions, the same quantity and price captions in
    // both modes.
    QCOMPARE(w.lines().GdMx()->textMatrix(0, 3), QStringLiteral("退货数量"));
    QCOMPARE(w.lines().GdMx()->textMatrix(0, 4), QStringLiteral("退货单价"));
    // The captions of the list and of the lines stand centred over their columns.
    for (Grid* grid : {control<Grid>(&w, "GD"), w.lines().GdMx()})
        for (int c = 0; c < 7; ++c)
            QCOMPARE(grid->gridModel()->effectiveAlignment(0, c) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // A new document is started before the head and the quick-entry strip are filled; CmbLB takes
    // the unit code of the mode's counter-party.
    trigger(&w, "Menu_Add");
    const QString unit = department ? QStringLiteral("P001") : QStringLiteral("A001");
    control<QComboBox>(&w, "CmbLB")->setEditText(unit);
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("4"));
    control<QPushButton>(&w, "CmdEnter")->click();
    // The attribute cell takes no typing: its value comes from the picker, which offers the
    // values in stock.
    QCOMPARE(w.lines().curMxC(), 2);
    QVERIFY(w.lines().TxtEnter()->isReadOnly());
    // Registered before the press on CmdSX so that it answers the picker once it opens: row 1 of
    // the picker's list must show LOT1, and CmdOK takes that row.
    WhenModal([](QWidget* d) {
        Grid* gd = control<Grid>(d, "GD");
        QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("LOT1"));
        gd->setRow(1);
        QTest::mouseClick(control<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    // A mouse press on CmdSX opens the picker; the picked value lands in the still-open cell
    // editor, and Return commits it to the grid.
    QTest::mousePress(control<QPushButton>(&w, "CmdSX"), Qt::LeftButton);
    QCOMPARE(w.lines().TxtEnter()->text(), QStringLiteral("LOT1"));
    QTest::keyClick(w.lines().TxtEnter(), Qt::Key_Return);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 2), QStringLiteral("LOT1"));
    // The proposed price is the goods' cost price (2 after the receipt).
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 4).toDouble(), 2.0);
    // Txt5 shows the document's amount, 4 pieces × 2 = 8.
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text().toDouble(), 8.0);
    // Only the purchase return fills Txt7, here with 3; the head's K9 below then reads -3, and 0
    // in rework mode.
    if (!department)
        control<QLineEdit>(&w, "Txt7")->setText(QStringLiteral("3"));

    // A save that draws no message leaves Edstu at 0, the browsing state.
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    // Stored negative, shown positive.
    const RecordSet head = db.query(QStringLiteral("SELECT LB, F9, K9, K, V1 FROM TB1 WHERE F3 = ? AND LB = 2"), {unit});
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.number(0, 0), 2.0);
    // The amount 8 and the Txt7 value 3 come back negated in F9 and K9; the head has LB 2.
    QCOMPARE(head.number(0, 1), -8.0);
    QCOMPARE(head.number(0, 2), department ? 0.0 : -3.0);
    // A rework return is settled (index 1), as every department document is.
    QCOMPARE(head.number(0, 3), department ? 1.0 : 0.0);
    QCOMPARE(head.number(0, 4), department ? 0.0 : 1.0);
    // The line is reached through its head's F1. C236 and C238 hold 4 and 8 positive, while F6,
    // F8, R6 and R8 hold them negated, and HPSX keeps the picked LOT1.
    const RecordSet line = db.query(QStringLiteral("SELECT F6, F8, C236, C237, C238, R6, R8, HPSX FROM TB11 "
                                                   "WHERE F0 = (SELECT F1 FROM TB1 WHERE F3 = ? AND LB = 2)"),
                                    {unit});
    QCOMPARE(line.number(0, 0), -4.0);
    QCOMPARE(line.number(0, 1), -8.0);
    QCOMPARE(line.number(0, 2), 4.0);
    QCOMPARE(line.number(0, 4), 8.0);
    QCOMPARE(line.number(0, 5), -4.0);
    QCOMPARE(line.number(0, 6), -8.0);
    QCOMPARE(line.text(0, 7), QStringLiteral("LOT1"));
    Grid* gd = control<Grid>(&w, "GD");
    // The list row shows the saved amount positive in column 5, matching Txt5.
    QCOMPARE(gd->textMatrix(1, 5).toDouble(), 8.0);
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text().toDouble(), 8.0);

    // The audit asks one Yes/No question (no scope dialog).
    msgs.expect(QStringLiteral("审核操作将对库存"), MB::Yes);
    // With the one confirmation answered Yes, the list shows the operator in column 4, and G1's
    // stock drops from 10 to 6; the posted LOT1 lines sum to 10 − 4 = 6.
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text, QStringLiteral("审核操作将对库存货品进行更新，\r\r审核后单据将不可修改！\r\r真的要继续吗？"));
    QCOMPARE(gd->textMatrix(1, 4), set.app().OperatorName);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 6.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT total(F6) FROM TB11 WHERE F1 = 'G1' AND HPSX = 'LOT1' "
                                      "AND SRT <> ''")).toDouble(),
             6.0);
    // The balance: a return lowers what the supplier is owed (QM = QC - A + P); the
    // supplier's 100 grew by the receipt's 30 before it. The department's balance stays.
    const RecordSet chain = db.query(QStringLiteral("SELECT QC, YF, FK, QM FROM TB1 WHERE F3 = ? AND LB = 2"), {unit});
    // QC is read back first and then checked against 130 (100 plus the receipt's 30), or 40 for
    // the department. The purchase return closes at 130 − 8 + 3 = 125, while the department's
    // closing equals its opening.
    const double before = chain.number(0, 0);
    QCOMPARE(chain.number(0, 1), department ? 0.0 : -8.0);
    QCOMPARE(chain.number(0, 2), department ? 0.0 : -3.0);
    QCOMPARE(chain.number(0, 3), department ? before : before - 8.0 + 3.0);
    QCOMPARE(before, department ? 40.0 : 130.0);

    // The unaudit warns once, asks, and says nothing when done.
    msgs.expect(QStringLiteral("撤销审核操作可能会造成"), MB::Yes);
    // The unaudit reverses the posting: the operator cell empties, G1 is back to 10, and the only
    // posted lines left are those of the receipt RK0.
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(gd->textMatrix(1, 4), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 10.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SRT <> '' AND F0 <> 'RK0'")).toInt(), 0);
}

// noOverIssue switches the stock check; told is the expected brief message, empty for a valid
// code. The lower-case row shows that the code is matched regardless of case and stored
// upper-case.
void TestB3::typedCodeStartsAtOnePiece_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("noOverIssue");
    QTest::addColumn<QString>("told");
    QTest::newRow("stock checked") << QStringLiteral("g2") << 1 << QString();
    QTest::newRow("stock not checked") << QStringLiteral("G2") << 0 << QString();
    QTest::newRow("no such goods") << QStringLiteral("NONE") << 1 << QStringLiteral("无效的货品编码!");
}

// A code typed into a line's code cell puts its goods on the line at one piece, also while
// the stock is checked and none is in stock: only a typed quantity is checked. A code no
// goods has is told briefly, and the line stays empty.
void TestB3::typedCodeStartsAtOnePiece()
{
    QFETCH(QString, code);
    QFETCH(int, noOverIssue);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    // Set before the window is built; no receipt is posted in this test, so G2 has nothing in
    // stock in any row.
    set.app().NoOverIssue = noOverIssue;
    MessageScript msgs;
    B3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    if (!told.isEmpty())
        msgs.expect(told);
    typeIntoCell(w, 1, 0, code);
    QCOMPARE(msgs.pending(), 0);
    Grid* gd = w.lines().GdMx();
    if (!told.isEmpty()) {
        // An unknown code is told under the title checked below and leaves the code cell empty, so
        // the remaining checks do not apply to that row.
        QCOMPARE(msgs.last().text, told);
        QCOMPARE(msgs.last().title, QStringLiteral("提示"));
        QCOMPARE(gd->textMatrix(1, 0), QString());
        return;
    }
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("G2"));
    // LeadValue reads the number in front of the unit in the quantity cell; one piece makes both
    // the line's amount and Txt5 equal 1.25.
    QCOMPARE(LeadValue(gd->textMatrix(1, 3)), 1.0);
    QCOMPARE(gd->textMatrix(1, 5).toDouble(), 1.25);
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text().toDouble(), 1.25);
}

// The strip adds a goods it already holds without a stock check; a quantity typed into the
// cell, and the audit, are the checks.
void TestB3::stripAddsBeyondTheStock()
{
    FreshAccountSet set;
    prepare(set);
    // Only 5 of G2 are in stock, so the 6 reached below exceeds it.
    receive(set, 5);
    set.app().NoOverIssue = 1;
    MessageScript msgs;
    B3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    stripLine(w, QStringLiteral("G2"), QStringLiteral("3"));
    stripLine(w, QStringLiteral("G2"), QStringLiteral("3"));
    QCOMPARE(msgs.count(), 0);
    Grid* gd = w.lines().GdMx();
    QCOMPARE(LeadValue(gd->textMatrix(1, 3)), 6.0);
    QCOMPARE(gd->textMatrix(2, 0), QString());
    // The goods' cost as its plain number; the increase shows the sums as plain numbers.
    QCOMPARE(gd->textMatrix(1, 4), NumText(set.db().scalar(QStringLiteral("SELECT F7 FROM TA4 WHERE F1 = 'G2'")).toDouble()));
    // The whole quantity cell equals "6", the sum written as a plain number, and the amount and
    // Txt5 are 6 times the price shown in column 4.
    QCOMPARE(gd->textMatrix(1, 3), QStringLiteral("6"));
    QCOMPARE(gd->textMatrix(1, 5), NumText(6 * gd->textMatrix(1, 4).toDouble()));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text().toDouble(), 6 * gd->textMatrix(1, 4).toDouble());
}

// Scrolling the lines by hand while a cell is edited commits the cell and closes the editor.
void TestB3::scrollingTheLinesEndsTheCellEdit()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    B3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    stripLine(w, QStringLiteral("G2"), QStringLiteral("2"));
    Grid* gd = w.lines().GdMx();
    gd->setCurrent(1, 3);
    w.lines().GdMx_Click();
    QLineEdit* editor = w.lines().TxtEnter();
    QVERIFY(!editor->isHidden());
    editor->setText(QStringLiteral("3"));
    // One single step of the vertical scroll bar must commit the typed 3 and hide the editor.
    gd->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(editor->isHidden());
    QCOMPARE(LeadValue(gd->textMatrix(1, 3)), 3.0);
    // The commit also recomputes the amount, so Txt5 becomes 3 times the line's price.
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text().toDouble(), 3 * gd->textMatrix(1, 4).toDouble());
    // Scrolling with no cell open changes nothing.
    gd->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(LeadValue(gd->textMatrix(1, 3)), 3.0);
    QCOMPARE(msgs.count(), 0);
}

// Both goods pickers are checked: the one opened from the code cell with CmdQuery, and the strip's
// CmdQry.
void TestB3::goodsPickersListEveryGoods_data()
{
    QTest::addColumn<bool>("inCell");
    QTest::newRow("over the code cell") << true;
    QTest::newRow("in the quick-entry strip") << false;
}

// Goods go back to a supplier whoever they are fixed to: with fixed suppliers on, the
// goods pickers of a purchase return still list every goods.
void TestB3::goodsPickersListEveryGoods()
{
    QFETCH(bool, inCell);
    FreshAccountSet set;
    prepare(set);
    // Deleting and then inserting leaves exactly one sysinfo row for SetFixedSupplier, with setval
    // 1, whatever prepare left there.
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {SetFixedSupplier});
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (?, 1)"), {SetFixedSupplier});
    // The setting and the Menu_AA0 item are both in place before B3 is constructed.
    set.app().Menus.add(QString(), QStringLiteral("Menu_AA0"), QStringLiteral("供应商"), true);
    MessageScript msgs;
    B3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001.供应商一"));
    QString caption;
    bool shown = false;
    // The callback records that a modal opened and its title, then clicks Cmd2 so the modal
    // returns and the test continues.
    WhenModal([&](QWidget* d) {
        shown = true;
        caption = d->windowTitle();
        QTest::mouseClick(control<QPushButton>(d, "Cmd2"), Qt::LeftButton);
    });
    if (inCell) {
        w.lines().editAt(1, LineRole::Code);
        QTest::mousePress(control<QPushButton>(&w, "CmdQuery"), Qt::LeftButton);
    } else {
        control<QPushButton>(&w, "CmdQry")->click();
    }
    QVERIFY(shown);
    // The check is on the picker's title: it must not contain the supplier word, and the caption
    // is printed if it does.
    QVERIFY2(!caption.contains(QStringLiteral("供应商")), qPrintable(caption));
    QCOMPARE(msgs.count(), 0);
}

// The stock is 5 of G2 in every row: 6 is one above it and is refused in both modes, 5 takes the
// whole stock, and 0 is accepted.
void TestB3::refusedQuantityKeepsTheLine_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("purchase return, one above the stock") << false << QStringLiteral("6") << true;
    QTest::newRow("rework return, one above the stock") << true << QStringLiteral("6") << true;
    QTest::newRow("purchase return, the whole stock") << false << QStringLiteral("5") << false;
    QTest::newRow("rework return, zero") << true << QStringLiteral("0") << false;
}

// A quantity typed into the cell above the posted stock is refused with the shortage
// message; the line keeps the quantity and amount it had.
void TestB3::refusedQuantityKeepsTheLine()
{
    QFETCH(bool, department);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    FreshAccountSet set;
    prepare(set);
    receive(set, 5);
    set.app().NoOverIssue = 1;
    MessageScript msgs;
    B3 w(set.app(), department);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(department ? QStringLiteral("P001") : QStringLiteral("A001"));
    stripLine(w, QStringLiteral("G2"), QStringLiteral("2"));
    Grid* gd = w.lines().GdMx();
    QCOMPARE(LeadValue(gd->textMatrix(1, 3)), 2.0);
    // The unit is the text after the space in the quantity cell; it is used to rebuild the
    // expected cell text.
    const QString unit = AfterSpace(gd->textMatrix(1, 3));
    const QString amountBefore = gd->textMatrix(1, 5);
    if (refused)
        msgs.expect(QStringLiteral("库存数量不足！"));
    typeIntoCell(w, 1, 3, typed);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(msgs.last().title, QString());
        // The refusal has an empty title and carries today's date, the goods code and the day's
        // stock of 5.
        QCOMPARE(msgs.last().text, QStringLiteral("日期：%1　：G2  库存数量不足！\r\r当天库存量：5")
                                       .arg(DateText(QDate::currentDate())));
        QCOMPARE(gd->textMatrix(1, 3), QStringLiteral("2 ") + unit);
        // The amount as it was, written as the cell's commit writes an amount.
        QCOMPARE(gd->textMatrix(1, 5), FormatNumber(amountBefore.toDouble(), set.app().AmountFormat));
    } else {
        // An accepted quantity is written back as the typed text, one space and the unit.
        QCOMPARE(gd->textMatrix(1, 3), typed + QLatin1Char(' ') + unit);
    }
}

void TestB3::cellChecksItsOwnValueAndQuantity_data()
{
    QTest::addColumn<bool>("department");
    QTest::newRow("purchase return") << false;
    QTest::newRow("rework return") << true;
}

// The attribute cell takes a value that stands on a stored line of any goods;
// a quantity is checked against the posted stock alone, the document's other
// lines of the goods and value not counted.
void TestB3::cellChecksItsOwnValueAndQuantity()
{
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set);
    receive(set, 5);
    set.app().NoOverIssue = 1;
    MessageScript msgs;
    B3 w(set.app(), department);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(department ? QStringLiteral("P001") : QStringLiteral("A001"));
    Grid* gd = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G2"));
    typeIntoCell(w, 1, 2, QStringLiteral("lot1"));  // stands on a line of G1 only
    QCOMPARE(gd->textMatrix(1, 2), QStringLiteral("LOT1"));
    // LOT9 stands on no stored line, so the cell keeps the LOT1 it already had.
    typeIntoCell(w, 1, 2, QStringLiteral("LOT9"));
    QCOMPARE(gd->textMatrix(1, 2), QStringLiteral("LOT1"));

    for (int row : {2, 3}) {
        typeIntoCell(w, row, 0, QStringLiteral("G1"));
        typeIntoCell(w, row, 2, QStringLiteral("LOT1"));
        typeIntoCell(w, row, 3, QStringLiteral("3"));
        QCOMPARE(LeadValue(gd->textMatrix(row, 3)), 3.0);
    }
    QCOMPARE(msgs.count(), 0);
    msgs.expect(QStringLiteral("库存数量不足！"));
    typeIntoCell(w, 3, 3, QStringLiteral("6"));
    QCOMPARE(msgs.pending(), 0);
    // Cancel ends the edit without saving the document.
    trigger(&w, "Menu_cancel");
}

void TestB3::shortageRefusesTheWholeAudit_data()
{
    QTest::addColumn<bool>("department");
    QTest::newRow("purchase return") << false;
    QTest::newRow("rework return") << true;
}

void TestB3::shortageRefusesTheWholeAudit()
{
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set);
    receive(set, 5);
    set.app().NoOverIssue = 1;
    Database& db = set.db();
    const StockDocPolicy policy = policyOf(department);
    // Two lines of one goods and value, each covered alone, together more than the stock; and
    // a covered line of another goods before them.
    StockDoc doc = stockDoc(QStringLiteral("TH1"), QDate::currentDate(), department ? QStringLiteral("P001") : QStringLiteral("A001"),
                            {stockLine(QStringLiteral("G2"), 1, 1), stockLine(QStringLiteral("G1"), 3, 2, QStringLiteral("LOT1")),
                             stockLine(QStringLiteral("G1"), 3, 2, QStringLiteral("LOT1"))});
    // TH1 is saved straight through the service, not through the window, so the window opens with
    // it already stored.
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(db, policy), doc, {}), QString());
    // Snapshot of every goods' F1||F8 in TA4 and every line's SRT||SH in TB11, compared after the
    // refused audit to show that it wrote nothing.
    const QStringList before = {db.scalar(QStringLiteral("SELECT group_concat(F1 || F8, ',') FROM TA4")).toString(),
                                db.scalar(QStringLiteral("SELECT group_concat(SRT || SH, ',') FROM TB11")).toString()};

    MessageScript msgs;
    B3 w(set.app(), department);
    // Three messages in this order: the confirmation answered Yes, the shortage, then the refusal
    // naming row 2 and G1.
    msgs.expect(QStringLiteral("审核操作将对库存"), MB::Yes)
        .expect(QStringLiteral("库存数量不足！"))
        .expect(QStringLiteral("第 2 行[G1]存量不足，不能出库!"));
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    // The head's SRT and F6 stay empty, and the list shows no operator in column 4.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SRT || F6 FROM TB1 WHERE F1 = 'TH1'")).toString(), QString());
    const QStringList after = {db.scalar(QStringLiteral("SELECT group_concat(F1 || F8, ',') FROM TA4")).toString(),
                               db.scalar(QStringLiteral("SELECT group_concat(SRT || SH, ',') FROM TB11")).toString()};
    QCOMPARE(after, before);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), QString());

    // Within the stock the same document posts.
    set.app().NoOverIssue = 0;
    QCOMPARE(AuditStockDoc(set.app(), policy, QStringLiteral("TH1")), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), -1.0);
}

void TestB3::costRollUpAfterAuditAndUnaudit()
{
    FreshAccountSet set;
    prepare(set);
    App& app = set.app();
    Database& db = set.db();
    GoodsSpec product{QStringLiteral("P1"), QStringLiteral("成品")};
    AddGoods(db, product);
    // P1 takes 2 of G1, so its reference price is expected at twice G1's cost.
    AddBomPart(db, QStringLiteral("P1"), QStringLiteral("G1"), 2);
    receive(set, 10);
    app.InboundRefPrice = 1;
    app.CostPlusFeePrice = 1;
    // Both goods restart at F7 2 and RkF7 0, so the checks below see only what the audit and the
    // unaudit write.
    db.execute(QStringLiteral("UPDATE TA4 SET RkF7 = 0, F7 = 2 WHERE F1 IN ('P1', 'G1')"));
    const StockDocPolicy policy = PurchaseReturnPolicy();
    // 4 of G1 LOT1 are returned at price 1 from a stock of 10 worth 20.
    StockDoc doc = stockDoc(QStringLiteral("TH1"), QDate::currentDate(), QStringLiteral("A001"),
                            {stockLine(QStringLiteral("G1"), 4, 1, QStringLiteral("LOT1"))});
    QCOMPARE(SaveStockDoc(app, policy, StockDocTypeName(db, policy), doc, {}), QString());
    QCOMPARE(AuditStockDoc(app, policy, QStringLiteral("TH1")), QString());
    // Six left worth 20 - 4: the product's reference price follows its part's new cost.
    const double afterAudit = db.scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'P1'")).toDouble();
    const double partCost = db.scalar(QStringLiteral("SELECT F7 FROM TA4 WHERE F1 = 'G1'")).toDouble();
    // 16/6 ≈ 2.667 is compared within 0.01 rather than exactly; P1's RkF7 must then equal exactly
    // twice the stored cost.
    QVERIFY(qAbs(partCost - 16.0 / 6) < 0.01);
    QCOMPARE(afterAudit, 2 * partCost);
    // The unaudit puts G1's cost back to 2, and P1's reference price follows it to 2 × 2 = 4.
    QCOMPARE(UnauditStockDoc(app, policy, QStringLiteral("TH1")), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'P1'")).toDouble(),
             2 * db.scalar(QStringLiteral("SELECT F7 FROM TA4 WHERE F1 = 'G1'")).toDouble());
    QCOMPARE(db.scalar(QStringLiteral("SELECT F7 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 2.0);
}

// The audit and the unaudit post with the window usable; the products' reference prices
// that follow the new costs are written while the window takes no input, and it takes
// input again afterwards.
void TestB3::costRollUpHoldsTheWindow()
{
    FreshAccountSet set;
    prepare(set);
    App& app = set.app();
    Database& db = set.db();
    AddGoods(db, GoodsSpec{QStringLiteral("P1"), QStringLiteral("成品")});
    AddBomPart(db, QStringLiteral("P1"), QStringLiteral("G1"), 2);
    receive(set, 10);
    app.InboundRefPrice = 1;
    app.CostPlusFeePrice = 1;
    const StockDocPolicy policy = PurchaseReturnPolicy();
    StockDoc doc = stockDoc(QStringLiteral("TH1"), QDate::currentDate(), QStringLiteral("A001"),
                            {stockLine(QStringLiteral("G1"), 4, 1, QStringLiteral("LOT1"))});
    QCOMPARE(SaveStockDoc(app, policy, StockDocTypeName(db, policy), doc, {}), QString());
    MessageScript msgs;
    // Every confirmation is answered Yes, so both commands run through without scripted
    // expectations.
    msgs.allowAny(MB::Yes);
    B3 w(app, false);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    msgs.watch(&w);
    for (const char* command : {"Menu_Ok", "Menu_noOk"}) {
        QList<bool> rollUpHeld;
        QList<bool> postingHeld;
        // TraceStatements runs the command and records each SQL statement together with whether
        // the watched window &w was enabled while it ran.
        for (const TracedStatement& t : TraceStatements(db, [&] { trigger(&w, command); }, &w)) {
            if (t.sql.startsWith(QLatin1String("UPDATE TA4 SET RkF7")))
                rollUpHeld << !t.watchedEnabled;
            else if (t.sql.startsWith(QLatin1String("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ?")))
                postingHeld << !t.watchedEnabled;
        }
        // Per command, exactly one roll-up UPDATE ran with the window disabled and exactly one
        // stock-posting UPDATE ran with it enabled; afterwards the window takes input again.
        QCOMPARE(rollUpHeld, QList<bool>{true});
        QCOMPARE(postingHeld, QList<bool>{false});
        QVERIFY(w.isEnabled());
    }
    // After the unaudit, P1's reference price is 4, twice G1's cost of 2, as in
    // costRollUpAfterAuditAndUnaudit.
    QCOMPARE(db.scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'P1'")).toDouble(), 4.0);
}

void TestB3::printStagesTheReturn_data()
{
    QTest::addColumn<bool>("department");
    QTest::newRow("purchase return") << false;
    QTest::newRow("rework return") << true;
}

void TestB3::printStagesTheReturn()
{
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set);
    // The template pdan1.vxp is copied into the account's program folder, and the copy must
    // succeed before printing.
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/pdan1.vxp"), set.programFolder() + QStringLiteral("pdan1.vxp")));
    const StockDocPolicy policy = policyOf(department);
    StockDoc doc = stockDoc(QStringLiteral("TH1"), QDate::currentDate(), department ? QStringLiteral("P001") : QStringLiteral("A001"),
                            {stockLine(QStringLiteral("G2"), 3, 1.25, QStringLiteral("X"))});
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    // With fake printers installed for the account folder, Menu_prn0 brings up a Myprn modal,
    // which the callback inspects.
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    B3 w(set.app(), department);
    // The two print items carry their own captions in both modes.
    QCOMPARE(control<QAction>(&w, "Menu_prn0")->text(), QStringLiteral("&1.公司退货单(方案一)"));
    QCOMPARE(control<QAction>(&w, "Menu_prn1")->text(), QStringLiteral("&2.公司退货单(方案二)"));
    bool shown = false;
    WhenModal([&](QWidget* d) {
        auto* window = qobject_cast<Myprn*>(d);
        QVERIFY(window);
        shown = true;
        const PrintEngine& engine = window->engine();
        QCOMPARE(engine.Pid, department ? QStringLiteral("次品返工一") : QStringLiteral("采购退货一"));
        QCOMPARE(namedValue(engine, QStringLiteral("DanNo")), QStringLiteral("TH1"));
        // SumJe is 3 pieces × 1.25 = 3.75.
        QCOMPARE(namedValue(engine, QStringLiteral("SumJe")), QStringLiteral("3.75"));
        // The paper names the supplier or department and nothing more of it.
        QCOMPARE(namedValue(engine, QStringLiteral("KH")), department ? QStringLiteral("部门一") : QStringLiteral("供应商一"));
        for (const char* name : {"单位编码", "单位地址", "单位电话", "单位传真", "联系人", "手机号"})
            QCOMPARE(namedValue(engine, QString::fromUtf8(name)), QStringLiteral("<none>"));
        // The staged lines sit in temp.Plist: one row, with the quantity followed by its unit and
        // the amount 3.75.
        const RecordSet rs = set.db().query(QStringLiteral("SELECT F6, F8 FROM temp.Plist ORDER BY F0"));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, 0), QStringLiteral("3 个"));
        QCOMPARE(rs.text(0, 1), QStringLiteral("3.75"));
        // Closing the preview lets the modal return so that trigger completes.
        window->close();
    });
    trigger(&w, "Menu_prn0");
    QVERIFY(shown);
    QCOMPARE(msgs.count(), 0);
}

void TestB3::printHandsOverItsValuesInOrder_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("extra");  // the extra header item's text ("" = none)
    QTest::newRow("purchase return") << false << "";
    QTest::newRow("rework return") << true << "";
    QTest::newRow("purchase return, extra item") << false << "DD-9";
    // The last row keeps leading and trailing blanks, to show the value is handed over as stored.
    QTest::newRow("rework return, extra item with blanks") << true << " DD 9 ";
}

// A return's print hands the template its own named values, in their order: the counter-party
// label's word, and the extra header item under its caption as the document holds it.
void TestB3::printHandsOverItsValuesInOrder()
{
    QFETCH(bool, department);
    QFETCH(QString, extra);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const StockDocPolicy policy = policyOf(department);
    // The document's extra header item is given its caption before saving; the value is handed
    // over under that caption.
    nameDocExtraItem(db, policy, QStringLiteral("订单号"));
    StockDoc doc = stockDoc(QStringLiteral("TH1"), QDate::currentDate(), department ? QStringLiteral("P001") : QStringLiteral("A001"),
                            {stockLine(QStringLiteral("G2"), 3, 1.25)});
    doc.head.extra = extra;
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(db, policy), doc, {}), QString());
    FakePrinters::Installation printers(set.folder());
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/pdan1.vxp"), set.programFolder() + QStringLiteral("pdan1.vxp")));
    MessageScript msgs;
    B3 w(set.app(), department);
    w.resize(1000, 650);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // TabS index 1 shows Txt8, which must display the stored extra value unchanged.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QCOMPARE(control<QLineEdit>(&w, "Txt8")->text(), extra);
    QStringList names;
    QString kind, extraValue;
    WhenModal([&](QWidget* preview) {
        const PrintEngine& engine = qobject_cast<Myprn*>(preview)->engine();
        names = handedValueNames(engine);
        kind = namedValue(engine, QStringLiteral("KHtype"));
        extraValue = namedValue(engine, QStringLiteral("订单号"));
        preview->close();
    });
    trigger(&w, "Menu_prn0");
    QCOMPARE(msgs.count(), 0);
    // The fixed order of handed names; the extra item's caption comes last, and only when the
    // value is not empty.
    QStringList expected{"RegName", "DanNo", "rq", "KH", "Zhidan", "Shenhe", "SumJe", "SumJeDX", "SumSl", "FuZhu",
                         "KHtype", "Caption"};
    if (!extra.isEmpty())
        expected << QStringLiteral("订单号");
    QCOMPARE(names, expected);
    QCOMPARE(kind, department ? QStringLiteral("相关部门：") : QStringLiteral("供货单位："));
    // The extra value is handed over as its caption, a full-width colon and the stored text,
    // blanks included.
    QCOMPARE(extraValue, extra.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("订单号：") + extra);
}

void TestB3::dateChangeReservesTheNewNumber()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    B3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    const QDate other(2024, 3, 9);
    // Changing DTP1 on a new document renumbers it: the number carries the new date's digits, and
    // DanNo holds that number alone.
    control<QDateEdit>(&w, "DTP1")->setDate(other);
    const QString number = control<QLineEdit>(&w, "Txt0")->text();
    QVERIFY(number.contains(QStringLiteral("240309")));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT group_concat(DanF1) FROM DanNo")).toString(), number);
    // Cancelling the new document releases its reservation, leaving DanNo empty.
    trigger(&w, "Menu_cancel");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

// A list cell entered whose text is wider than its column widens the column to it.
void TestB3::enteredListCellWidensItsColumn()
{
    FreshAccountSet set;
    prepare(set);
    const StockDocPolicy policy = PurchaseReturnPolicy();
    StockDoc doc = stockDoc(QStringLiteral("TH1"), QDate::currentDate(), QStringLiteral("A001"), {stockLine(QStringLiteral("G2"), 1, 1)});
    // A note long enough to be wider than column 6 at the window size set below.
    doc.head.note = QStringLiteral("退回的螺母有裂纹，供应商同意全部退货并在下一批到货时补足数量，运费由供应商承担");
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    MessageScript msgs;
    B3 w(set.app(), false);
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Grid* gd = control<Grid>(&w, "GD");
    const int before = gd->columnWidth(6);
    const int text = QFontMetrics(gd->font()).horizontalAdvance(doc.head.note);
    // The column must start narrower than the note's width in the grid's font, so that the
    // widening below can be seen.
    QVERIFY(before < text);
    // Entering the cell with setCurrent is enough to widen its column.
    gd->setCurrent(1, 6);
    QVERIFY2(gd->columnWidth(6) >= text, qPrintable(QStringLiteral("%1 < %2").arg(gd->columnWidth(6)).arg(text)));
    // A cell whose text fits leaves its column as it is.
    const int dateWidth = gd->columnWidth(1);
    gd->setCurrent(1, 1);
    QCOMPARE(gd->columnWidth(1), dateWidth);
    QCOMPARE(msgs.count(), 0);
}

void TestB3::browsingAgainShowsPreviousAndNext_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("saved") << QStringLiteral("Menu_save");
    QTest::newRow("cancelled") << QStringLiteral("Menu_cancel");
}

// An edit ended by a save or a cancel leaves the window on the document with the
// previous/next buttons standing again, the one that cannot move disabled.
void TestB3::browsingAgainShowsPreviousAndNext()
{
    QFETCH(QString, ending);
    FreshAccountSet set;
    prepare(set);
    const StockDocPolicy policy = PurchaseReturnPolicy();
    // Two saved documents give the window somewhere to move: TH1 first, then TH2.
    for (const QString& number : {QStringLiteral("TH1"), QStringLiteral("TH2")}) {
        StockDoc doc = stockDoc(number, QDate::currentDate(), QStringLiteral("A001"), {stockLine(QStringLiteral("G2"), 1, 1)});
        QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    }
    MessageScript msgs;
    B3 w(set.app(), false);
    w.resize(1200, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    auto* previous = control<QPushButton>(&w, "CmDan0");
    auto* next = control<QPushButton>(&w, "CmDan1");
    // While editing, both navigation buttons are hidden.
    trigger(&w, "Menu_edit");
    QVERIFY(!previous->isVisible());
    QVERIFY(!next->isVisible());
    // The row's action name is converted to the char string that trigger takes.
    trigger(&w, ending.toLatin1().constData());
    QCOMPARE(w.Edstu, 0);
    // The window stays on TH1, the first document, so previous is disabled while next is enabled
    // and moves to TH2.
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), QStringLiteral("TH1"));
    QVERIFY(previous->isVisible());
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isVisible());
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), QStringLiteral("TH2"));
    QCOMPARE(msgs.count(), 0);
}

void TestB3::mainMenuOpensBothModes()
{
    FreshAccountSet set;
    prepare(set);
    // Registering the document windows lets OpenWindow and OpenedWindow resolve Menu_BB1 and
    // Menu_BB4.
    RegisterDocumentWindows(set.app().Windows);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_BB1")));
    // The QPointer turns null once the purchase window is deleted, which is how the take-over is
    // observed.
    QPointer<B3> purchase = qobject_cast<B3*>(OpenedWindow(set.app(), QStringLiteral("Menu_BB1")));
    QVERIFY(purchase);
    QVERIFY(!purchase->F3isBm());
    // The rework item takes the one return window over in its own mode.
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_BB4")));
    // Deferred deletions are processed before the pointer is checked; the pointer clears only once
    // the window has actually been deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!purchase);
    auto* rework = qobject_cast<B3*>(OpenedWindow(set.app(), QStringLiteral("Menu_BB4")));
    QVERIFY(rework);
    // Both menu items now resolve to the same rework window.
    QCOMPARE(OpenedWindow(set.app(), QStringLiteral("Menu_BB1")), rework);
    QVERIFY(rework->F3isBm());
    QCOMPARE(rework->windowTitle(), QStringLiteral("次品返工单"));
    rework->close();
    // Processing deferred deletions after the close deletes the window before the test returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The save of a return makes no check the return to stock does not make: a line of a goods
// kept under values, without a value, is saved; its audit looks at the stock.
void TestB3::lineWithoutAValueIsSaved()
{
    FreshAccountSet set;
    prepare(set);
    receive(set, 5);
    MessageScript msgs;
    B3 w(set.app(), false);
    trigger(&w, "Menu_Add");
    // G1 entered through the strip gets no attribute value, so cell 2 stays empty.
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 2), QString());
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    // The LB filter counts only this document kind's lines, leaving out the receipt's: exactly
    // one, G1 with an empty HPSX and quantity −2.
    const RecordSet line = set.db().query(QStringLiteral("SELECT F1, HPSX, F6 FROM TB11 WHERE LB = ?"),
                                          {code(DocKind::SupplierReturn)});
    QCOMPARE(line.rowCount(), 1);
    QCOMPARE(line.text(0, 0), QStringLiteral("G1"));
    QCOMPARE(line.text(0, 1), QString());
    QCOMPARE(line.value(0, 2).toDouble(), -2.0);
}

// TestB3 is registered with the suite; the moc include after it is needed because the Q_OBJECT
// class is declared in this source file.
VX_REGISTER_TEST(TestB3)
#include "tst_b3.moc"
