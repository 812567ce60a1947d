#include "core/App.h"
#include "core/DocNumbers.h"
#include "support/TestPaths.h"
#include "core/SavedHintMark.h"
#include "core/WindowRegistry.h"
#include "documents/Register.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "forms/Query.h"
#include "documents/outbound/D1.h"
#include "documents/stockreturn/D3.h"
#include "exchange/ImportRuns.h"
#include "exchange/ImportWindows.h"
#include "exchange/ToExcel.h"
#include "documents/outbound/OutboundPolicies.h"
#include "platform/Database.h"
#include "core/SqlText.h"
#include "platform/Grid.h"
#include "support/print/PrintSupport.h"
#include "documents/StockDocTestSupport.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/Openpyxl.h"
#include "support/PostingReference.h"
#include "support/Scripted.h"
#include "support/StatementTrace.h"
#include "support/TestRegistry.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>

// The outbound window in sales and department mode, driven through its named
// controls on a real account set.
class TestD1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void auditedListAmountIsItsNumberText_data();
    void auditedListAmountIsItsNumberText();
    void salesLinesWithCustomerPricesAndDiscounts();
    void proposedPriceFallsBackWhenItsReadFails_data();
    void proposedPriceFallsBackWhenItsReadFails();
    void shortageOnCommitAndAuditWritesNothing();
    void departmentIssueAuditedAtCost();
    void quantitiesNeverBecomeMoney_data();
    void quantitiesNeverBecomeMoney();
    void attributeOnlyFromPickerValues();
    void clickOnAnotherLineCommitsAndMovesThere();
    void cellEditorStandsOffItsCell_data();
    void cellEditorStandsOffItsCell();
    void printStagesWithoutAPrintRight();
    void assemblyFillsThePartsOfAProduct();
    void assemblyLineWithoutItsBatchRefusedAtSave();
    void deliveryNoteStagedInSalesModeOnly();
    void autoCkPostsItsDocumentOrLeavesItUnaudited();
    void autoCkCoverLeavesTheMenuBar();
    void autoCkPassesOverARefusedRecord();
    void autoCkStepsShowTheirMessagesAsTheyStand_data();
    void autoCkStepsShowTheirMessagesAsTheyStand();
    void listCarriesTheAssemblyRow();
    void autoCkKeepsTheListAndAsksAboutTheDate();
    void walksShowTheHourglass_data();
    void walksShowTheHourglass();
    void lineImportSearchAndExport();
    void mainMenuOpensEachMode();
    void unknownUnitRefusedOnLeaving_data();
    void unknownUnitRefusedOnLeaving();
    void addChecksTheUnitItLeaves_data();
    void addChecksTheUnitItLeaves();
    void enterInTheAssemblyRowMovesOn();
    void stripLinesInNumberTextAtTheSalePrice();
    void stripLineDiscountCellsOfTheMode_data();
    void stripLineDiscountCellsOfTheMode();
    void stripIncreaseRefusedByTheStock();
    void typedCodeShowsItsProposal_data();
    void typedCodeShowsItsProposal();
    void savedAmountInNumberText_data();
    void savedAmountInNumberText();
    void savedRowListsTheProductBox_data();
    void savedRowListsTheProductBox();
};

namespace {

void prepare(FreshAccountSet& set, bool attribute = false)
{
    prepareDocBooks(set, DocSide::Customer, attribute);
}

// Customer prices offered, with the customer B001's quoted price 8.5 for G1.
void offerCustomerPrice(FreshAccountSet& set)
{
    Database& db = set.db();
    set.app().OfferCustomerPrice = 1;
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 3196"));
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sysinfo WHERE ID = 3196")).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (3196, 1)"));
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('B001', 'G1', 8.5)"));
}

// The finished product P1 built of `parts` (code, usage), with the assembly row shown.
void addProduct(Database& db, const QList<std::pair<QString, double>>& parts)
{
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 92"));
    GoodsSpec product{QStringLiteral("P1"), QStringLiteral("书架")};
    product.goodsClass = GoodsClass::Product;
    AddGoods(db, product);
    db.execute(QStringLiteral("UPDATE TA4 SET F11 = '1' WHERE F1 = 'P1'"));
    for (const auto& [part, usage] : parts)
        AddBomPart(db, QStringLiteral("P1"), part, usage);
}

// The shipped print templates in the test's program folder.
void copyTemplates(FreshAccountSet& set)
{
    for (const char* file : {"pckd1.vxp", "pckd2.vxp", "psh.vxp"})
        QFile::copy(QStringLiteral(VX_BIN_DIR "/") + QLatin1String(file), set.programFolder() + QLatin1String(file));
}

// The cell editor's rectangle on the detail frame Frm as it should stand over cell (row, col):
// 65 twips right of the cell's left within the line grid and `top` twips below its top, the
// cell's size. The line grid itself stands 80 twips right and the header's height + 200 down.
QRect editorPlaceOf(D1& w, int row, int col, int top)
{
    Grid* g = w.lines().GdMx();
    const QRect cell = g->cellRect(row, col);
    const QPoint inGrid = g->viewport()->mapTo(g, cell.topLeft());
    return QRect(inGrid + QPoint(Px(65), Px(top)), cell.size());
}

QRect shownOnFrm(D1& w, QWidget* box)
{
    auto* frm = control<QWidget>(&w, "Frm");
    return QRect(box->mapTo(frm, QPoint(0, 0)), box->size());
}

}  // namespace

void TestD1::auditedListAmountIsItsNumberText_data()
{
    QTest::addColumn<int>("scope");
    QTest::newRow("the shown document") << 0;
    QTest::newRow("every unaudited document") << 1;
}

// Audited from the scope dialog, a document's list row shows its posted amount as its
// plain number text, whichever scope posted it.
void TestD1::auditedListAmountIsItsNumberText()
{
    QFETCH(int, scope);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    StockDoc doc = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 3, 9)});
    QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), doc, {}), QString());
    MessageScript msgs;
    D1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Grid* list = control<Grid>(&w, "GD");
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("CK1"));
    QCOMPARE(list->textMatrix(1, 5), QStringLiteral("27.00"));
    chooseScope(scope);
    trigger(&w, "Menu_Ok");
    QTRY_COMPARE_WITH_TIMEOUT(list->textMatrix(1, 4), set.app().OperatorName, TestWaitMs());
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = 'CK1'")).toString(), set.app().OperatorName);
    QCOMPARE(list->textMatrix(1, 5), QStringLiteral("27"));
    QCOMPARE(msgs.count(), 0);
}

void TestD1::salesLinesWithCustomerPricesAndDiscounts()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    offerCustomerPrice(set);
    MessageScript msgs;
    D1 w(set.app(), false);
    QCOMPARE(w.windowTitle(), QStringLiteral("销售发货单"));
    QCOMPARE(control<QLabel>(&w, "Lab2")->text(), QStringLiteral("收货单位"));
    QVERIFY(control<QLineEdit>(&w, "Txt10"));  // the received amount keeps its name

    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001.客户一"));
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 3, QStringLiteral("2"));
    typeIntoCell(w, 2, 0, QStringLiteral("g2"));
    Grid* lines = w.lines().GdMx();
    // The customer's price, the goods' sale price without a quotation; no discount yet.
    QCOMPARE(lines->textMatrix(1, 4), QStringLiteral("8.50"));
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("1"));
    QCOMPARE(lines->textMatrix(1, 6), QStringLiteral("8.50"));
    QCOMPARE(lines->textMatrix(2, 6), QStringLiteral("4"));
    QCOMPARE(lines->textMatrix(2, 3), QStringLiteral("1 个"));
    // A discount sets the price and the amount from the price before discount.
    typeIntoCell(w, 1, 5, QStringLiteral("0.8"));
    QCOMPARE(lines->textMatrix(1, 6), QStringLiteral("6.80"));
    QCOMPARE(lines->textMatrix(1, 7), QStringLiteral("13.60"));
    msgs.expect(QStringLiteral("请输入小于或等于1的数！"));
    typeIntoCell(w, 1, 5, QStringLiteral("1.5"));
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("0.8"));
    typeIntoCell(w, 2, 4, QStringLiteral("5"));
    QCOMPARE(lines->textMatrix(2, 6), QStringLiteral("5.00"));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("18.60"));
    QVERIFY(!control<QComboBox>(&w, "CmbK")->isHidden());
    control<QLineEdit>(&w, "Txt10")->setText(QStringLiteral("10"));

    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(w.Edstu, 0);
    const RecordSet stored = db.query(QStringLiteral("SELECT F1, YJ, ZK, F7, F6, F8, V1, LB FROM TB11 ORDER BY Oid"));
    QCOMPARE(stored.rowCount(), 2);
    QCOMPARE(stored.value(0, 1).toDouble(), 8.5);
    QCOMPARE(stored.value(0, 2).toDouble(), 0.8);
    QCOMPARE(stored.value(0, 3).toDouble(), 6.8);
    QCOMPARE(stored.value(0, 4).toDouble(), -2.0);
    QCOMPARE(stored.value(0, 5).toDouble(), -13.6);
    QCOMPARE(stored.value(1, 1).toDouble(), 5.0);
    QCOMPARE(stored.value(0, 6).toInt(), 1);
    QCOMPARE(stored.value(0, 7).toInt(), 3);
    // The prices sold at became the customer's last prices.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F7 FROM KhPrice WHERE F0 = 'B001' AND F1 = 'G1'")).toDouble(), 6.8);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM KhPrice WHERE F0 = 'B001' AND F1 = 'G2'")).toString(),
             QStringLiteral("最近交易价"));
    // The document shows again with its discount columns.
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("0.8"));
    QCOMPARE(lines->textMatrix(1, 4), QStringLiteral("8.50"));

    // Audit: the customer's account takes the amount less the received money.
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 1);
    const RecordSet head = db.query(QStringLiteral("SELECT QC, YF, FK, QM, F6 FROM TB1"));
    QCOMPARE(head.value(0, 0).toDouble(), 100.0);
    QCOMPARE(head.value(0, 1).toDouble(), 18.6);
    QCOMPARE(head.value(0, 2).toDouble(), 10.0);
    QCOMPARE(head.value(0, 3).toDouble(), 108.6);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), -2.0);

    // Unaudit: one question, Yes its default button, no completion message.
    msgs.expect(QStringLiteral("进出存单价金额方面出现误差！\r\r请仔细确认，真的要继续吗？"), MB::Yes);
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last().style, MB::YesNo | MB::Question);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SRT <> '' OR SH <> ''")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 0.0);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), QString());
}

void TestD1::shortageOnCommitAndAuditWritesNothing()
{
    FreshAccountSet set;
    prepare(set, true);
    set.app().NoOverIssue = 1;
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 3, 2, QStringLiteral("A")}});
    Database& db = set.db();
    MessageScript msgs;
    D1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    // A code typed into the grid proposes quantity 0 while issues are checked.
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 3), QStringLiteral("0 个"));
    typeIntoCell(w, 1, 2, QStringLiteral("A"));
    typeIntoCell(w, 1, 3, QStringLiteral("2"));
    // A line from the strip is not checked when it is added...
    stripLine(w, QStringLiteral("G2"), QStringLiteral("1"));
    typeIntoCell(w, 3, 0, QStringLiteral("G1"));
    typeIntoCell(w, 3, 2, QStringLiteral("A"));
    // ...and a quantity committed is checked against the posted stock on the document's
    // date alone: the document's other lines of the goods and value are not counted.
    typeIntoCell(w, 3, 3, QStringLiteral("2"));
    QCOMPARE(w.lines().GdMx()->textMatrix(3, 3), QStringLiteral("2 个"));
    QCOMPARE(msgs.count(), 0);
    msgs.expect(QStringLiteral("库存数量不足！"));
    typeIntoCell(w, 3, 3, QStringLiteral("4"));
    QCOMPARE(w.lines().GdMx()->textMatrix(3, 3), QStringLiteral("0 个"));
    // A line left without quantity is refused by the save, without a title.
    msgs.expect(QStringLiteral("第 3 行,数量不能为 0 ！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(w.Edstu, 1);
    typeIntoCell(w, 3, 3, QStringLiteral("1"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(msgs.count(), 2);

    // The receipt is taken back and a smaller one posted: the audit finds the shortage of
    // the two G1 lines together before it writes anything.
    QCOMPARE(UnauditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK1")), QString());
    receiveStock(set, QStringLiteral("RK2"), QDate::currentDate().addDays(-1),
            {{QStringLiteral("G1"), 2, 2, QStringLiteral("A")}, {QStringLiteral("G2"), 1, 1, QString()}});
    const QStringList before = PostingSnapshot(db);
    msgs.expect(QStringLiteral("库存数量不足！")).expect(QStringLiteral("第 1 行[G1]存量不足，不能出库!"));
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(PostingSnapshot(db), before);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), QString());
}

void TestD1::proposedPriceFallsBackWhenItsReadFails_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<double>("read");      // the proposal read as it is
    QTest::addColumn<double>("fallback");  // the proposal when the read fails
    // The customer's quotation, else the goods' sale price.
    QTest::newRow("sales delivery: quotation") << false << "FROM KhPrice" << 8.5 << 9.0;
    // The cost at the document's date, else the goods' cost price.
    QTest::newRow("department issue: cost at the date") << true << "SELECT C6, C7, K7 FROM TB11" << 4.0 << 2.5;
}

// A proposal whose read fails falls back without a word, as where nothing was found.
void TestD1::proposedPriceFallsBackWhenItsReadFails()
{
    QFETCH(bool, department);
    QFETCH(QString, fragment);
    QFETCH(double, read);
    QFETCH(double, fallback);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    offerCustomerPrice(set);
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-2), {{QStringLiteral("G1"), 2, 4, QString()}});
    // The goods' own cost price differs from its cost at the date.
    db.execute(QStringLiteral("UPDATE TA4 SET F7 = 2.5 WHERE F1 = 'G1'"));
    MessageScript msgs;
    D1 w(set.app(), department);
    const QString unit = department ? QStringLiteral("P001") : QStringLiteral("B001.客户一");
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(unit);
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    QCOMPARE(LeadValue(w.lines().GdMx()->textMatrix(1, 6)), read);
    trigger(&w, "Menu_cancel");

    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(unit);
    {
        FailingStatements failing(db, fragment, 0, true);
        typeIntoCell(w, 1, 0, QStringLiteral("G1"));
        QVERIFY(failing.failed() >= 1);
    }
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(LeadValue(w.lines().GdMx()->textMatrix(1, 6)), fallback);
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

void TestD1::departmentIssueAuditedAtCost()
{
    FreshAccountSet set;
    prepare(set, true);
    Database& db = set.db();
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-2),
            {{QStringLiteral("G1"), 2, 2, QStringLiteral("A")}, {QStringLiteral("G1"), 2, 3, QStringLiteral("B")}});
    MessageScript msgs;
    D1 w(set.app(), true);
    QCOMPARE(w.windowTitle(), QStringLiteral("部门领用单"));
    QCOMPARE(control<QLabel>(&w, "Lab2")->text(), QStringLiteral("相关部门"));
    // The list keeps the outbound window's own unit header in department mode too.
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(0, 2), QStringLiteral("收货单位"));
    QCOMPARE(w.lines().GdMx()->textMatrix(0, 6), QStringLiteral("成本单价"));

    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("P001"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    // The attribute cell opens read-only: its value comes from the picker.
    QVERIFY(!w.lines().TxtEnter()->isHidden());
    QVERIFY(w.lines().TxtEnter()->isReadOnly());
    w.lines().TxtEnter()->setText(QStringLiteral("A"));
    w.lines().TxtEnter_LostFocus();
    stripLine(w, QStringLiteral("G2"), QStringLiteral("1"));
    w.lines().TxtEnter()->hide();
    typeIntoCell(w, 3, 0, QStringLiteral("G1"));
    typeIntoCell(w, 3, 2, QStringLiteral("b"));
    typeIntoCell(w, 3, 3, QStringLiteral("2"));
    // The proposal is the cost at the document's date; the price cell never opens.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 6), QStringLiteral("2.5"));
    w.lines().GdMx()->setCurrent(1, 6);
    w.lines().GdMx_Click();
    QVERIFY(w.lines().TxtEnter()->isHidden());
    // G2 has no stock: taken out anyway (the check is off), at its cost price.
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 6), QStringLiteral("1.25"));

    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT K FROM TB1 WHERE LB = 3")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE LB = 3 AND V1 = 0")).toInt(), 3);
    // No line has a price before discount; the strip's lines keep the discount empty (0), a
    // typed code's line has the discount 1.
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(YJ || '/' || ZK, ' ') FROM TB11 WHERE LB = 3")).toString(),
             QStringLiteral("0.0/0.0 0.0/0.0 0.0/1.0"));

    chooseScope(0);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    const RecordSet head = db.query(QStringLiteral("SELECT QC, YF, FK, QM, F9 FROM TB1 WHERE LB = 3"));
    QCOMPARE(head.value(0, 1).toDouble(), 0.0);
    QCOMPARE(head.value(0, 2).toDouble(), 0.0);
    QCOMPARE(head.value(0, 3).toDouble(), 0.0);
    // At cost: 1 x 2.50, 1 x 1.25 (the goods' opening cost) and 2 x 2.50 (moving average).
    const RecordSet lines = db.query(QStringLiteral("SELECT F8, C238 FROM TB11 WHERE LB = 3 ORDER BY Oid"));
    QCOMPARE(lines.value(0, 0).toDouble(), -2.5);
    QCOMPARE(lines.value(2, 1).toDouble(), 5.0);
    QCOMPARE(w.lines().GdMx()->textMatrix(3, 7), QStringLiteral("5.00"));
    // The list row takes the posted total as its number text; the box totals the lines.
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 5), NumText(head.value(0, 4).toDouble()));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QString::number(head.value(0, 4).toDouble(), 'f', 2));

    // A receipt of 4 at 4.00 dated before the issue re-costs its G1 lines at 3.25
    // (26.00 / 8), 9.75 in all (G2, without stock, goes out at 0): the stored total
    // follows them, and so does what the window shows.
    receiveStock(set, QStringLiteral("RK0"), QDate::currentDate().addDays(-3), {{QStringLiteral("G1"), 4, 4, QStringLiteral("A")}});
    QCOMPARE(db.scalar(QStringLiteral("SELECT -sum(F8) FROM TB11 WHERE LB = 3")).toDouble(), 9.75);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE LB = 3")).toDouble(), 9.75);
    control<QTabBar>(&w, "TabS")->setCurrentIndex(0);
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("9.75"));
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 5), QStringLiteral("9.75"));
    QCOMPARE(w.lines().GdMx()->textMatrix(4, 7), QStringLiteral("9.75"));

    msgs.expect(QStringLiteral("请仔细确认"), MB::Yes);
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 8.0);
}

// Without prices, a customer-side document is still valued at the goods' sale prices
// and moves the customer's balance (100) by that amount, never by the pieces.
void TestD1::quantitiesNeverBecomeMoney_data()
{
    QTest::addColumn<bool>("customerReturn");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("balance");
    QTest::newRow("sales delivery") << false << 73.0 << 173.0;
    QTest::newRow("return to stock") << true << -73.0 << 27.0;
}

void TestD1::quantitiesNeverBecomeMoney()
{
    QFETCH(bool, customerReturn);
    QFETCH(double, amount);
    FreshAccountSet set;
    prepare(set);
    set.app().WithPrices = 0;
    Database& db = set.db();
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w;
    if (customerReturn)
        w = std::make_unique<D3>(set.app(), false);
    else
        w = std::make_unique<D1>(set.app(), false);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!control<QAction>(w.get(), "Menu_prn1")->isEnabled());
    trigger(w.get(), "Menu_Add");
    control<QComboBox>(w.get(), "CmbLB")->setEditText(QStringLiteral("B001"));
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("5"));
    stripLine(*w, QStringLiteral("G2"), QStringLiteral("7"));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 0);
    // 5 x 9 + 7 x 4 at the goods' prices, never the 12 pieces.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1")).toDouble(), amount);
    if (customerReturn)
        msgs.expect(QStringLiteral("审核后单据将不可修改！"), MB::Yes);
    else
        chooseScope(0);
    trigger(w.get(), "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT YF FROM TB1")).toDouble(), amount);
    QTEST(db.scalar(QStringLiteral("SELECT QM FROM TB1")).toDouble(), "balance");
}

void TestD1::attributeOnlyFromPickerValues()
{
    FreshAccountSet set;
    prepare(set, true);
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G1"), 2, 2, QStringLiteral("A")}});
    MessageScript msgs;
    D1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    QCOMPARE(w.lines().GdMx()->col(), 2);
    // A value no line of the goods carries is not taken.
    typeIntoCell(w, 1, 2, QStringLiteral("Z"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 2), QString());
    typeIntoCell(w, 1, 2, QStringLiteral("a"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 2), QStringLiteral("A"));
    // A value some document line of any goods carries is taken for another goods too.
    typeIntoCell(w, 2, 0, QStringLiteral("G2"));
    QCOMPARE(w.lines().GdMx()->col(), 2);
    typeIntoCell(w, 2, 2, QStringLiteral(" a "));
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 2), QStringLiteral("A"));
    typeIntoCell(w, 2, 2, QStringLiteral("Z"));
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 2), QStringLiteral("A"));
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

// With the cell editor open, one click on a cell of another line commits what
// was typed and opens the editor on the clicked cell.
void TestD1::clickOnAnotherLineCommitsAndMovesThere()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    D1 w(set.app(), false);
    w.resize(1100, 700);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    stripLine(w, QStringLiteral("G2"), QStringLiteral("1"));
    Grid* g = w.lines().GdMx();
    QLineEdit* editor = w.lines().TxtEnter();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 3).center());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isHidden() && editor->hasFocus(), TestWaitMs());
    QCOMPARE(shownOnFrm(w, editor), editorPlaceOf(w, 1, 3, 770));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(2, 3).center());
    QCOMPARE(LeadValue(g->textMatrix(1, 3)), 5.0);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isHidden(), TestWaitMs());
    QCOMPARE(w.lines().curMxR(), 2);
    QCOMPARE(shownOnFrm(w, editor), editorPlaceOf(w, 2, 3, 770));
    QCOMPARE(editor->text(), QStringLiteral("1"));
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

void TestD1::printStagesWithoutAPrintRight()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    db.execute(QStringLiteral("UPDATE TE1 SET F64 = 111 WHERE F1 = '001'"));  // every item but printing
    StockDoc doc = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G2"), 3, 4)});
    QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), doc, {}), QString());
    FakePrinters::Installation printers(set.folder());
    copyTemplates(set);
    MessageScript msgs;
    D1 w(set.app(), false);
    WhenModal([](QWidget* preview) { preview->close(); });
    trigger(&w, "Menu_prn0");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Plist")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Plist WHERE F1 = 'G2' OR F2 = 'G2'")).toInt(), 1);
}

void TestD1::assemblyFillsThePartsOfAProduct()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    addProduct(db, {{QStringLiteral("G1"), 2}, {QStringLiteral("G2"), 3}});
    MessageScript msgs;
    D1 w(set.app(), true);
    // The row is the header's second row.
    QVERIFY(!control<QWidget>(&w, "Txt7")->isHidden());
    QCOMPARE(control<QWidget>(&w, "Txt7")->parentWidget(), control<QWidget>(&w, "FrmTop"));
    QVERIFY(control<QPushButton>(&w, "CmdAutoZZ")->isHidden());
    trigger(&w, "Menu_Add");
    QVERIFY(control<QPushButton>(&w, "CmdAutoZZ")->isHidden());
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("P001"));
    w.lines().TxtEnter()->hide();
    control<QLineEdit>(&w, "Txt7")->setText(QStringLiteral("p1"));
    control<QLineEdit>(&w, "Txt8")->setText(QStringLiteral("2"));
    control<QPushButton>(&w, "CmdAutoZZ")->click();
    QCOMPARE(msgs.count(), 0);
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(LeadValue(lines->textMatrix(1, 3)), 4.0);
    QCOMPARE(lines->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(LeadValue(lines->textMatrix(2, 3)), 6.0);
    // At the parts' cost in department mode: 4 x 2.50 + 6 x 1.25.
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("17.50"));
    // A second fill asks before it clears the lines; cancelling keeps them.
    msgs.expect(QStringLiteral("真的要继续吗？"), MB::Cancel);
    control<QPushButton>(&w, "CmdAutoZZ")->click();
    QCOMPARE(lines->textMatrix(2, 0), QStringLiteral("G2"));

    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    const RecordSet head = db.query(QStringLiteral("SELECT zzcp, zzsl, mcgg FROM TB1"));
    QCOMPARE(head.text(0, 0), QStringLiteral("p1"));
    QCOMPARE(head.value(0, 1).toDouble(), 2.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 2);
    QCOMPARE(control<QLineEdit>(&w, "Txt8")->text(), QStringLiteral("2"));
    QVERIFY(control<QLineEdit>(&w, "Txt7")->isReadOnly());
}

void TestD1::assemblyLineWithoutItsBatchRefusedAtSave()
{
    FreshAccountSet set;
    prepare(set, true);
    set.app().NoOverIssue = 1;
    Database& db = set.db();
    addProduct(db, {{QStringLiteral("G1"), 2}});
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G1"), 5, 2, QStringLiteral("A")}});
    MessageScript msgs;
    D1 w(set.app(), true);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("P001"));
    w.lines().TxtEnter()->hide();
    control<QLineEdit>(&w, "Txt7")->setText(QStringLiteral("P1"));
    control<QLineEdit>(&w, "Txt8")->setText(QStringLiteral("1"));
    control<QPushButton>(&w, "CmdAutoZZ")->click();
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 2), QString());

    // G1's stock is kept by batch: a line without one would draw on nothing.
    msgs.expect(QStringLiteral("第 1 行[G1]的批号不能为空！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().window.data(), &w);
    QCOMPARE(w.Edstu, 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE LB = 3")).toInt(), 0);

    typeIntoCell(w, 1, 2, QStringLiteral("A"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 FROM TB11 WHERE LB = 3")).toDouble(), -2.0);
    QVERIFY(!db.scalar(QStringLiteral("SELECT SRT FROM TB11 WHERE LB = 3")).toString().isEmpty());
}

void TestD1::deliveryNoteStagedInSalesModeOnly()
{
    FreshAccountSet set;
    prepare(set, true);
    StockDoc doc = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 2, 9, QStringLiteral("A")),
                             stockLine(QStringLiteral("G1"), 2, 9, QStringLiteral("B"))});
    QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), doc, {}), QString());
    FakePrinters::Installation printers(set.folder());
    copyTemplates(set);
    MessageScript msgs;
    D1 w(set.app(), false);
    WhenModal([](QWidget* preview) { preview->close(); });
    trigger(&w, "Menu_prn2");
    QCOMPARE(msgs.count(), 0);
    // Both lines staged; the delivery note's query sums them per goods.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM Plist")).toInt(), 2);
    D1 issues(set.app(), true);
    QCOMPARE(issues.findChildren<QAction*>(QStringLiteral("Menu_prn2")).size(), 0);
}

// The automatic document is saved before it is audited: an audit refused for a shortage
// leaves it saved and unaudited as the list's current row, shown on the detail tab, with
// the stock untouched; a run whose audit goes through posts its own document.
void TestD1::autoCkPostsItsDocumentOrLeavesItUnaudited()
{
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 1;
    Database& db = set.db();
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1),
            {{QStringLiteral("G1"), 5, 2, QString()}, {QStringLiteral("G2"), 5, 1, QString()}});
    StockDoc earlier = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                                {stockLine(QStringLiteral("G1"), 1, 9)});
    QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), earlier, {}), QString());
    MessageScript msgs;
    D1 w(set.app(), false);
    w.resize(900, 600);
    w.show();
    Grid* gd = control<Grid>(&w, "GD");
    QCOMPARE(gd->rows(), 2);
    const QString today = DateText(QDate::currentDate());
    const QString expected = NextDocNumber(db, StockDocNumberPrefix(db, QStringLiteral("销售发货单")), QStringLiteral("TB1"),
                                           QDate::currentDate(), set.app().OperatorName);
    RecordSet tooMuch = db.query(QStringLiteral("SELECT 'G1', 2 UNION ALL SELECT 'G2', 9"));
    msgs.expect(QStringLiteral("库存数量不足！")).expect(QStringLiteral("第 2 行[G2]存量不足，不能出库!"));
    QVERIFY(!w.AutoCk(today, QStringLiteral("B001"), tooMuch));
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(w.Interactive);
    // Saved whole, unaudited, nothing posted.
    const RecordSet saved = db.query(QStringLiteral("SELECT F1, F6, SRT, F3 FROM TB1 WHERE LB = 3 AND F1 <> 'CK1'"));
    QCOMPARE(saved.rowCount(), 1);
    const QString unaudited = saved.text(0, 0);
    QCOMPARE(unaudited, expected);
    QCOMPARE(saved.text(0, 1), QString());
    QCOMPARE(saved.text(0, 2), QString());
    QCOMPARE(saved.text(0, 3), QStringLiteral("B001"));
    const RecordSet lines = db.query(QStringLiteral("SELECT F1, -F6, SRT FROM TB11 WHERE F0 = ? ORDER BY Oid"), {unaudited});
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.text(0, 0), QStringLiteral("G1"));
    QCOMPARE(lines.value(1, 1).toDouble(), 9.0);
    QCOMPARE(lines.text(0, 2), QString());
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 5.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G2'")).toDouble(), 5.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
    // The list's current row, shown unaudited.
    QCOMPARE(gd->rows(), 3);
    QCOMPARE(gd->textMatrix(2, 0), unaudited);
    QCOMPARE(gd->textMatrix(2, 4), QString());
    QCOMPARE(gd->row(), 2);
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 1);
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), unaudited);
    QCOMPARE(control<QLineEdit>(&w, "Txt4")->text(), QString());
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));

    RecordSet goods = db.query(QStringLiteral("SELECT 'G1', 2 UNION ALL SELECT 'G2', 1 UNION ALL SELECT 'G1', 1"));
    QVERIFY(w.AutoCk(today, QStringLiteral("B001.客户一"), goods));
    QCOMPARE(msgs.count(), 2);
    QVERIFY(w.Interactive);
    const RecordSet head = db.query(QStringLiteral("SELECT F1, F6, SRT FROM TB1 WHERE LB = 3 AND F6 <> ''"));
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.text(0, 1), set.app().OperatorName);
    QCOMPARE(db.scalar(QStringLiteral("SELECT -F6 FROM TB11 WHERE F0 = ? AND F1 = 'G1'"), {head.text(0, 0)}).toDouble(), 3.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 2.0);
    QCOMPARE(gd->textMatrix(3, 0), head.text(0, 0));
    QCOMPARE(gd->row(), 3);
    // The unaudited document stays as it was saved.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SRT FROM TB1 WHERE F1 = ?"), {unaudited}).toString(), QString());
}

namespace {
// Answers each message (No to a question, OK to the rest) and notes what `note`
// makes of the window while the message shows, given the message's text.
class NoteAtMessage : public MessageSink {
public:
    NoteAtMessage(std::function<QString(const QString& text)> note, QStringList& seen)
        : m_note(std::move(note)), m_seen(seen)
    {
    }
    int msgBox(const QString& text, int style, const QString&) override
    {
        m_seen << m_note(text);
        return (style & 0x0f) == MB::YesNo ? MB::No : MB::OK;
    }
    InputAnswer inputBox(const QString&, const QString&, const QString&) override { return {}; }

private:
    std::function<QString(const QString&)> m_note;
    QStringList& m_seen;
};

// Where the automatic document's cover stands: "menus" when the widget at the menu bar's
// middle is the menu bar, "covered" when the widget at the tab strip's middle lies on the
// cover, and the cover's place in the window.
QString CoverPlace(QWidget* window)
{
    auto* bar = window->findChild<QMenuBar*>();
    auto* cover = window->findChild<QWidget*>(QStringLiteral("AutoCkFrm"));
    auto* tabs = window->findChild<QWidget*>(QStringLiteral("TabS"));
    QStringList notes;
    if (window->childAt(bar->mapTo(window, bar->rect().center())) == bar)
        notes << QStringLiteral("menus");
    const QWidget* atTabs = window->childAt(tabs->mapTo(window, tabs->rect().center()));
    if (atTabs && (atTabs == cover || cover->isAncestorOf(atTabs)))
        notes << QStringLiteral("covered");
    const QRect place(cover->mapTo(window, QPoint(0, 0)), cover->size());
    notes << (place.top() == bar->geometry().bottom() + 1 && place.left() == 0 &&
                      place.bottom() == window->rect().bottom() && place.width() == window->width()
                  ? QStringLiteral("below the menus")
                  : QStringLiteral("at %1,%2 %3x%4").arg(place.left()).arg(place.top()).arg(place.width()).arg(place.height()));
    return notes.join(QLatin1Char(' '));
}
}  // namespace

// While the automatic document's messages show (a record the strip refuses, an audit's
// shortage), its cover stands over the whole client area below the menu bar: the controls
// are covered, the menu bar is not.
void TestD1::autoCkCoverLeavesTheMenuBar()
{
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 1;
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 5, 2, QString()}});
    D1 w(set.app(), false);
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QStringList seen;
    auto previous =
        InstallMessages(std::make_unique<NoteAtMessage>([&w](const QString&) { return CoverPlace(&w); }, seen));
    const auto restore = qScopeGuard([&previous] { InstallMessages(std::move(previous)); });
    RecordSet rs = set.db().query(QStringLiteral("SELECT 'ZZ9', 1 UNION ALL SELECT 'G1', 9"));
    QVERIFY(!w.AutoCk(DateText(QDate::currentDate()), QStringLiteral("B001"), rs));
    QCOMPARE(seen, QStringList(3, QStringLiteral("menus covered below the menus")));
    QVERIFY(!control<QWidget>(&w, "AutoCkFrm")->isVisible());
}

void TestD1::walksShowTheHourglass_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("audit") << "Menu_Ok";
    QTest::newRow("unaudit") << "Menu_noOk";
    QTest::newRow("automatic document") << "AutoCk";
}

// Every road of the window that posts or takes back a document re-costs its goods with the
// hourglass shown for the walk, and the arrow comes back after it.
void TestD1::walksShowTheHourglass()
{
    QFETCH(QString, road);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 20, 2, QString()}});
    // The unaudit's questions are answered yes.
    MessageScript msgs;
    msgs.allowAny(MB::Yes);
    D1 w(set.app(), false);
    w.resize(900, 600);
    w.show();
    QList<TracedStatement> traced;
    if (road == QLatin1String("AutoCk")) {
        RecordSet records = db.query(QStringLiteral("SELECT 'G1', 3"));
        const QString today = DateText(QDate::currentDate());
        traced = TraceStatements(db, [&] { QVERIFY(w.AutoCk(today, QStringLiteral("B001"), records)); });
    } else {
        trigger(&w, "Menu_Add");
        control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
        stripLine(w, QStringLiteral("G1"), QStringLiteral("5"));
        trigger(&w, "Menu_save");
        chooseScope(0);
        if (road == QLatin1String("Menu_noOk"))
            trigger(&w, "Menu_Ok");
        traced = TraceStatements(db, [&] { trigger(&w, road.toLatin1().constData()); });
    }
    // The walk of a goods ends storing its figures in TA4.
    int stores = 0;
    for (const TracedStatement& t : traced)
        if (t.sql.startsWith(QStringLiteral("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ?"))) {
            ++stores;
            QCOMPARE(t.pointer, Qt::WaitCursor);
        }
    QVERIFY(stores > 0);
    // The stock the walk stored: 20 received, less the 3 or 5 issued while the issue stands.
    const double stock = road == QLatin1String("Menu_noOk") ? 20 : road == QLatin1String("AutoCk") ? 17 : 15;
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), stock);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The automatic document drives the strip once per record: a record the strip refuses is
// told as the strip tells it, and the document is saved and audited with the others.
void TestD1::autoCkPassesOverARefusedRecord()
{
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 1;
    Database& db = set.db();
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 5, 2, QString()}, {QStringLiteral("G2"), 5, 1, QString()}});
    MessageScript msgs;
    D1 w(set.app(), false);
    // ZZ9 is no goods; the second G1 would take 6 of the 5 in stock.
    RecordSet records = db.query(QStringLiteral(
        "SELECT 'G1', 2 UNION ALL SELECT 'ZZ9', 1 UNION ALL SELECT 'G2', 1 UNION ALL SELECT 'G1', 4"));
    msgs.expect(QStringLiteral("“ZZ9”")).expect(QStringLiteral("库存数量不足！"));
    QVERIFY(w.AutoCk(DateText(QDate::currentDate()), QStringLiteral("B001"), records));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.recorded().at(0).title, QStringLiteral("提示"));
    QCOMPARE(msgs.recorded().at(1).title, QString());
    const QString number = db.scalar(QStringLiteral("SELECT F1 FROM TB1 WHERE LB = 3 AND F6 <> ''")).toString();
    QVERIFY(!number.isEmpty());
    const RecordSet lines = db.query(QStringLiteral("SELECT F1, -F6 FROM TB11 WHERE F0 = ? ORDER BY Oid"), {number});
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.text(0, 0), QStringLiteral("G1"));
    QCOMPARE(lines.value(0, 1).toDouble(), 2.0);
    QCOMPARE(lines.text(1, 0), QStringLiteral("G2"));
    QCOMPARE(lines.value(1, 1).toDouble(), 1.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 3.0);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 0), number);
    QVERIFY(w.Interactive);
}

namespace {
// A message's first line with how the window stood while it showed: "+" enabled or "-"
// disabled, then "c" when the cover was shown.
QString WindowAtMessage(const QWidget* window, const QString& text)
{
    const QWidget* cover = window->findChild<QWidget*>(QStringLiteral("AutoCkFrm"));
    return text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0) + QLatin1Char('|') +
           (window->isEnabled() ? QLatin1Char('+') : QLatin1Char('-')) +
           (cover && cover->isVisible() ? QStringLiteral("c") : QString());
}
}  // namespace

void TestD1::autoCkStepsShowTheirMessagesAsTheyStand_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<bool>("posted");
    const QString unknown = QStringLiteral("货品资料库中不存在“ZZ9”这个货品编码！");
    QTest::newRow("the strip refuses a record") << "SELECT 'ZZ9', 1 UNION ALL SELECT 'G1', 1" << 0 << "B001"
                                                << QStringList{unknown + QStringLiteral("|+c")} << true;
    QTest::newRow("the save asks about a future date")
        << "SELECT 'G1', 1" << 1 << "B001"
        << QStringList{QStringLiteral("您输入的日期[%1]是未来的日期，您确认录入正确吗？|-c"),
                       QStringLiteral("自动出库单没有保存。|-c")}
        << false;
    QTest::newRow("the save refuses the unit") << "SELECT 'G1', 1" << 0 << "X99"
                                               << QStringList{QStringLiteral("收货单位编码输入错误！|-c")} << false;
    QTest::newRow("the audit finds too little stock")
        << "SELECT 'G1', 9" << 0 << "B001"
        << QStringList{QStringLiteral("日期：%2　：G1  库存数量不足！|-c"),
                       QStringLiteral("在单据[%3]中，第 1 行[G1]存量不足，不能出库!|-c")}
        << false;
}

// The automatic document drives the window's steps under its cover: the strip leaves the
// window as it stands, the save from its first check and the audit keep it from input
// while their questions and refusals show, and the run ends with the window open to input,
// the cover hidden and the flag on.
void TestD1::autoCkStepsShowTheirMessagesAsTheyStand()
{
    QFETCH(QString, records);
    QFETCH(int, daysAhead);
    QFETCH(QString, unit);
    QFETCH(QStringList, seen);
    QFETCH(bool, posted);
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 1;
    Database& db = set.db();
    const QDate yesterday = QDate::currentDate().addDays(-1);
    receiveStock(set, QStringLiteral("RK1"), yesterday, {{QStringLiteral("G1"), 5, 2, QString()}});
    D1 w(set.app(), false);
    w.resize(900, 600);
    w.show();
    QStringList shown;
    auto previous = InstallMessages(
        std::make_unique<NoteAtMessage>([&w](const QString& text) { return WindowAtMessage(&w, text); }, shown));
    const auto restore = qScopeGuard([&previous] { InstallMessages(std::move(previous)); });
    const QString date = DateText(QDate::currentDate().addDays(daysAhead));
    // The number the run takes is the next one of today.
    const QString number = NextDocNumber(db, StockDocNumberPrefix(db, QStringLiteral("销售发货单")), QStringLiteral("TB1"),
                                         QDate::currentDate(), set.app().OperatorName);
    for (QString& s : seen)
        s = s.replace(QStringLiteral("%1"), date).replace(QStringLiteral("%2"), date).replace(QStringLiteral("%3"), number);
    RecordSet rs = db.query(records);
    QCOMPARE(w.AutoCk(date, unit, rs), posted);
    QCOMPARE(shown, seen);
    QVERIFY(w.isEnabled());
    QVERIFY(!control<QWidget>(&w, "AutoCkFrm")->isVisible());
    QVERIFY(w.Interactive);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TB1 WHERE LB = 3 AND F6 <> ''")).toInt(), posted ? 1 : 0);
}

void TestD1::cellEditorStandsOffItsCell_data()
{
    QTest::addColumn<bool>("assemblies");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("top");
    QTest::newRow("code, one-row header") << false << 0 << 770;
    QTest::newRow("quantity, one-row header") << false << 3 << 770;
    QTest::newRow("code, header with the assembly row") << true << 0 << 1370;
    QTest::newRow("quantity, header with the assembly row") << true << 3 << 1370;
}

// The cell editor stands on the detail frame at the cell's place in the line grid moved 65
// twips right and 770 twips down, 1370 when the header shows the assembly row (taller than
// 1000 twips), with the cell's size; the code column's picker button stands inside its right
// end from 25 twips below its top to 5 above its bottom.
void TestD1::cellEditorStandsOffItsCell()
{
    QFETCH(bool, assemblies);
    QFETCH(int, col);
    QFETCH(int, top);
    FreshAccountSet set;
    prepare(set);
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = ? WHERE ID = 92"), {assemblies ? 1 : 0});
    MessageScript msgs;
    D1 w(set.app(), false);
    w.resize(1100, 700);
    w.show();
    QCOMPARE(control<QWidget>(&w, "FrmTop")->height(), Px(assemblies ? 1200 : 600));
    QCOMPARE(w.lines().GdMx()->pos(), QPoint(Px(80), Px((assemblies ? 1200 : 600) + 200)));
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    Grid* g = w.lines().GdMx();
    QLineEdit* editor = w.lines().TxtEnter();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, col).center());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isHidden(), TestWaitMs());
    QCOMPARE(w.lines().curMxC(), col);
    const QRect place = shownOnFrm(w, editor);
    QCOMPARE(place, editorPlaceOf(w, 1, col, top));
    // So it covers the cell as shown, a pixel or two left of and above it.
    const QPoint cellOnFrm = g->viewport()->mapTo(control<QWidget>(&w, "Frm"), g->cellRect(1, col).topLeft());
    QVERIFY2(place.left() < cellOnFrm.x() && place.left() >= cellOnFrm.x() - 2 && place.top() < cellOnFrm.y() &&
                 place.top() >= cellOnFrm.y() - 3,
             qPrintable(QStringLiteral("editor at %1,%2, cell at %3,%4")
                            .arg(place.left()).arg(place.top()).arg(cellOnFrm.x()).arg(cellOnFrm.y())));
    auto* picker = control<QPushButton>(&w, "CmdQuery");
    QCOMPARE(picker->isVisible(), col == 0);
    if (col == 0) {
        const QRect button = shownOnFrm(w, picker);
        QCOMPARE(button.right(), place.right());
        QCOMPARE(button.top(), place.top() + Px(25));
        QCOMPARE(button.height(), place.height() - Px(30));
    }
}

// The list has fifteen columns: after the customer's code the assembly row's product,
// quantity and name, then the paid amount, the settlement and the extra item under its
// caption, all narrowed to nothing until the current cell moves into them. The detail
// tab shows the assembly row from the list row, and a save lists the row as it stands.
void TestD1::listCarriesTheAssemblyRow()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    addProduct(db, {{QStringLiteral("G1"), 2}});
    nameDocExtraItem(db, SalesDeliveryPolicy(), QStringLiteral("合同号"));
    StockDoc doc = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                            {stockLine(QStringLiteral("G1"), 3, 9)});
    doc.head.assemblyProduct = QStringLiteral("P1");
    doc.head.assemblyQty = 1.5;
    doc.head.assemblyName = QStringLiteral("书架/");
    doc.head.extra = QStringLiteral("HT1");
    doc.head.paid = 5;
    QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), doc, {}), QString());
    MessageScript msgs;
    D1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Grid* list = control<Grid>(&w, "GD");
    QCOMPARE(list->cols(), 15);
    QCOMPARE(list->textMatrix(0, 7), QStringLiteral("客户编码"));
    QCOMPARE(list->textMatrix(0, 14), QStringLiteral("合同号"));
    const QStringList row{QStringLiteral("B001"), QStringLiteral("P1"), QStringLiteral("1.5"), QStringLiteral("书架/"),
                          QStringLiteral("5"),    QStringLiteral("0"),  QStringLiteral("余款记入应收账"), QStringLiteral("HT1")};
    QStringList listed;
    for (int c = 7; c < 15; ++c) {
        listed << list->textMatrix(1, c);
        QCOMPARE(list->colWidth(c), 0);
    }
    QCOMPARE(listed, row);
    // Arrowed into, a narrowed column widens to show the product.
    list->setCurrent(1, 8);
    QVERIFY(list->colWidth(8) > 0);

    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QCOMPARE(control<QLineEdit>(&w, "Txt7")->text(), QStringLiteral("P1"));
    QCOMPARE(control<QLineEdit>(&w, "Txt8")->text(), QStringLiteral("1.5"));
    QCOMPARE(control<QLineEdit>(&w, "Txt9")->text(), QStringLiteral("书架/"));
    QCOMPARE(control<QLineEdit>(&w, "Txt11")->text(), QStringLiteral("HT1"));
    QCOMPARE(control<QLineEdit>(&w, "Txt10")->text(), QStringLiteral("5.00"));

    // Edited, the row lists the assembly row as its boxes hold it.
    trigger(&w, "Menu_edit");
    QCOMPARE(w.Edstu, 2);
    control<QLineEdit>(&w, "Txt8")->setText(QStringLiteral("2.50"));
    control<QLineEdit>(&w, "Txt9")->setText(QStringLiteral("书架/大"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(list->textMatrix(1, 8), QStringLiteral("P1"));
    QCOMPARE(list->textMatrix(1, 9), QStringLiteral("2.50"));
    QCOMPARE(list->textMatrix(1, 10), QStringLiteral("书架/大"));
    QCOMPARE(control<QLineEdit>(&w, "Txt8")->text(), QStringLiteral("2.50"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT zzsl FROM TB1 WHERE F1 = 'CK1'")).toDouble(), 2.5);
    QCOMPARE(db.scalar(QStringLiteral("SELECT mcgg FROM TB1 WHERE F1 = 'CK1'")).toString(), QStringLiteral("书架/大"));
    QCOMPARE(msgs.count(), 0);
}

// The automatic document asks the operator the save's date question, shows the save's
// refusals with their title, and its new row joins the rows the list already holds as
// the current one, shown audited.
void TestD1::autoCkKeepsTheListAndAsksAboutTheDate()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 5, 2, QString()}});
    StockDoc earlier = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                                {stockLine(QStringLiteral("G1"), 1, 9)});
    QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), earlier, {}), QString());
    MessageScript msgs;
    D1 w(set.app(), false);
    Grid* gd = control<Grid>(&w, "GD");
    QCOMPARE(gd->rows(), 2);
    QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("CK1"));

    // A refusal of the save's checks carries the save's title.
    msgs.expect(QStringLiteral("收货单位编码输入错误！"));
    RecordSet unknownUnit = db.query(QStringLiteral("SELECT 'G1', 1"));
    QVERIFY(!w.AutoCk(DateText(QDate::currentDate()), QStringLiteral("X999"), unknownUnit));
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));

    const QString tomorrow = DateText(QDate::currentDate().addDays(1));
    msgs.expect(QStringLiteral("您输入的日期[") + tomorrow + QStringLiteral("]是未来的日期，您确认录入正确吗？"), MB::Yes);
    RecordSet goods = db.query(QStringLiteral("SELECT 'G1', 2"));
    QVERIFY(w.AutoCk(tomorrow, QStringLiteral("B001"), goods));
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last().style, MB::YesNo | MB::Question);
    QCOMPARE(msgs.last().title, QString());

    const QString number = db.scalar(QStringLiteral("SELECT F1 FROM TB1 WHERE LB = 3 AND F6 <> ''")).toString();
    QVERIFY(!number.isEmpty());
    QCOMPARE(gd->rows(), 3);
    QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("CK1"));
    QCOMPARE(gd->textMatrix(2, 0), number);
    QCOMPARE(gd->textMatrix(2, 4), set.app().OperatorName);
    QCOMPARE(gd->row(), 2);
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 1);
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), number);
    QCOMPARE(control<QLineEdit>(&w, "Txt4")->text(), set.app().OperatorName);
    // The posted amount as its number text, 2 x 9, until the list is read again.
    QCOMPARE(gd->textMatrix(2, 5), QStringLiteral("18"));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("18"));

    // While the window edits a document nothing is built.
    msgs.allowAny();
    trigger(&w, "Menu_Add");
    QCOMPARE(w.Edstu, 1);
    const int docs = db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt();
    RecordSet more = db.query(QStringLiteral("SELECT 'G1', 1"));
    QVERIFY(!w.AutoCk(DateText(QDate::currentDate()), QStringLiteral("B001"), more));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), docs);
    QCOMPARE(w.Edstu, 1);
}

// The outbound window's line import, search and export come from the document
// base with the outbound columns: the remark lands in column 8, the header
// amount (stored positive, the lines negative) is searched as listed, and the
// discount columns go out as numbers.
void TestD1::lineImportSearchAndExport()
{
    SKIP_WITHOUT_OPENPYXL();
    FreshAccountSet set;
    prepare(set);
    set.app().ExcelLineImport = 1;
    // The sales discount columns shown.
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 3196"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (3196, 1)"));
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate(),
            {{QStringLiteral("G1"), 10, 2.5, QString()}, {QStringLiteral("G2"), 10, 1.25, QString()}});
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("lines.xlsx"));
    RunOpenpyxl(QStringLiteral("wb = openpyxl.Workbook()\nws = wb.active\n"
                               "ws.append(['编码', '数量', '单价', '备注'])\n"
                               "ws.append(['G1', 2, 7.5, '加急'])\nws.append(['NOPE', 1, 1, ''])\n"
                               "ws.append(['G2', 3, 4, ''])\nwb.save(sys.argv[1])\n"),
                {book});
    MessageScript msgs;
    D1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001.客户一"));
    const QString caption = importWorkbookLines(&w, book, msgs, QStringLiteral("成功写入 2 行数据"));
    QCOMPARE(caption, QStringLiteral("从Excel文件中读取出库单明细"));
    QCOMPARE(msgs.pending(), 0);
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(lines->textMatrix(1, 8), QStringLiteral("加急"));
    QCOMPARE(lines->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("27.00"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE F1 <> 'RK1'")).toDouble(), 27.0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM TB11 WHERE F1 = 'G1' AND F6 < 0")).toString(),
             QStringLiteral("加急"));
    const QString number = set.db().scalar(QStringLiteral("SELECT F1 FROM TB1 WHERE F1 <> 'RK1'")).toString();

    // "金额 = 27", as the list shows it, finds the delivery.
    Grid* list = control<Grid>(&w, "GD");
    WhenModal([](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        q->CmbF->setCurrentIndex(5);
        q->CmbF_Click();
        q->cmbGx->setCurrentText(QStringLiteral("等于(=)"));
        q->Txt->setText(QStringLiteral("27"));
        q->CmdAdd->click();
        q->CmdQuery->click();
    });
    trigger(&w, "Menu_query");
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 0), number);
    QCOMPARE(list->textMatrix(0, 2), QStringLiteral("收货单位"));
    QCOMPARE(list->textMatrix(1, 5).toDouble(), 27.0);

    // The shown document's lines: price before discount, discount, price and amount as numbers.
    list->setCurrent(1, 0);
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    const QString file = dir.filePath(QStringLiteral("lines-out.xlsx"));
    exportShown(&w, file, msgs);
    const QVector<QVector<PeerCell>> rows = OpenpyxlRead(file);
    int first = -1;
    for (int r = 0; r < rows.size(); ++r)
        if (!rows[r].isEmpty() && rows[r][0].value.toString() == QLatin1String("G1"))
            first = r;
    QVERIFY(first > 0);
    // Without an attribute its column keeps its width and goes out empty: the quantity
    // with its unit is text, price before discount, discount, price and amount numbers.
    QCOMPARE(rows[first].size(), 9);
    QCOMPARE(rows[first][2].value.toString(), QString());
    QCOMPARE(rows[first][3].value.toString(), QStringLiteral("2 个"));
    for (int c : {4, 5, 6, 7})
        QCOMPARE(rows[first][c].type, QStringLiteral("n"));
    QCOMPARE(rows[first][5].value.toDouble(), 1.0);
    QCOMPARE(rows[first][6].value.toDouble(), 7.5);
    QCOMPARE(rows[first][7].value.toDouble(), 15.0);
    QCOMPARE(rows[first][8].value.toString(), QStringLiteral("加急"));

    // Pictures of the window for a person to look at: VX_SCREENSHOTS=<folder>.
    const QString pictures = qEnvironmentVariable("VX_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        w.resize(1000, 640);
        w.show();
        QTest::qWait(50);
        w.grab().save(pictures + QStringLiteral("/D1-document.png"));
        control<QTabBar>(&w, "TabS")->setCurrentIndex(0);
        QTest::qWait(50);
        w.grab().save(pictures + QStringLiteral("/D1-list.png"));
    }
}

void TestD1::mainMenuOpensEachMode()
{
    FreshAccountSet set;
    prepare(set);
    RegisterDocumentWindows(set.app().Windows);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_DD0")));
    QPointer<D1> issues = qobject_cast<D1*>(OpenedWindow(set.app(), QStringLiteral("Menu_DD0")));
    QVERIFY(issues);
    QVERIFY(issues->F3isBm());
    // The sales item takes the one outbound window over in its own mode.
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_DD3")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!issues);
    auto* sales = qobject_cast<D1*>(OpenedWindow(set.app(), QStringLiteral("Menu_DD3")));
    QVERIFY(sales);
    QCOMPARE(OpenedWindow(set.app(), QStringLiteral("Menu_DD0")), sales);
    QVERIFY(!sales->F3isBm());
    QCOMPARE(sales->windowTitle(), QStringLiteral("销售发货单"));
    sales->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// After the unit combo's check: nothing told, the combo keeps `kept`; else the message
// `told` (information icon, no title), the combo emptied and keeping the focus.
void unitCheckAnswered(const MessageScript& msgs, QComboBox* unit, const QString& told, const QString& kept)
{
    QCOMPARE(msgs.pending(), 0);
    if (told.isEmpty()) {
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(unit->currentText(), kept);
        return;
    }
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(unit->currentText(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(unit->hasFocus(), TestWaitMs());
}

}  // namespace

void TestD1::unknownUnitRefusedOnLeaving_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told");  // "" = taken
    QTest::newRow("sales, unknown") << false << "ZZZ9" << "[ZZZ9]不是有效的收货单位]编码！";
    QTest::newRow("department, unknown") << true << "ZZZ9.某部门" << "[ZZZ9]不是有效的相关部门]编码！";
    QTest::newRow("sales, known code with any name") << false << "B001.别名" << "";
    // Looked up among every unit, whatever the combo offers.
    QTest::newRow("department, a customer's code") << true << "B001" << "";
}

// Leaving the unit combo with a code no business unit has is told at once: the combo is
// emptied and gets the focus back.
void TestD1::unknownUnitRefusedOnLeaving()
{
    QFETCH(bool, department);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    D1 w(set.app(), department);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    auto* unit = control<QComboBox>(&w, "CmbLB");
    unit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(unit->hasFocus(), TestWaitMs());
    unit->setEditText(typed);
    if (!told.isEmpty())
        msgs.expect(told);
    control<QLineEdit>(&w, "Txt6")->setFocus();
    unitCheckAnswered(msgs, unit, told, typed);
    trigger(&w, "Menu_cancel");
}

void TestD1::addChecksTheUnitItLeaves_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<bool>("units");  // the window's kind has units to choose
    QTest::addColumn<QString>("told");  // "" = taken
    QTest::newRow("sales, no customer") << false << false << "[.]不是有效的收货单位]编码！";
    QTest::newRow("sales, a customer") << false << true << "";
    QTest::newRow("department, a department") << true << true << "";
    QTest::newRow("department, no department") << true << false << "[.]不是有效的相关部门]编码！";
}

// The add ends with the check of the unit combo's leaving: with no unit of the kind to
// choose, the "." the combo was left with is told and emptied, and the combo has the focus.
void TestD1::addChecksTheUnitItLeaves()
{
    QFETCH(bool, department);
    QFETCH(bool, units);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepareDocBooks(set, units ? DocSide::Customer : DocSide::Supplier, false);
    if (department && !units)
        set.db().execute(QStringLiteral("DELETE FROM TA1 WHERE F1 = 'P001'"));
    MessageScript msgs;
    D1 w(set.app(), department);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    auto* unit = control<QComboBox>(&w, "CmbLB");
    QCOMPARE(unit->count(), units ? 1 : 0);
    if (!told.isEmpty())
        msgs.expect(told);
    trigger(&w, "Menu_Add");
    unitCheckAnswered(msgs, unit, told, unit->itemText(0));
    trigger(&w, "Menu_cancel");
}

// Enter in a box of the assembly row moves on as in the header's other boxes.
void TestD1::enterInTheAssemblyRowMovesOn()
{
    FreshAccountSet set;
    prepare(set);
    addProduct(set.db(), {{QStringLiteral("G1"), 2}});
    MessageScript msgs;
    D1 w(set.app(), false);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    auto* product = control<QLineEdit>(&w, "Txt7");
    QVERIFY(product->isVisible());
    product->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(product), TestWaitMs());
    QTest::keyClicks(product, QStringLiteral("P1"));
    QTest::keyClick(product, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != product);
    // Leaving the code box names the product.
    QCOMPARE(control<QLineEdit>(&w, "Txt9")->text(), QStringLiteral("书架"));
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

// The strip puts a new line at the goods' sale price (a customer's quotation is the code
// cell's proposal) and writes its figures as plain numbers; a code already on a line adds to
// that line, whose quantity then shows the number alone.
void TestD1::stripLinesInNumberTextAtTheSalePrice()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    set.app().OfferCustomerPrice = 1;
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('B001', 'G1', 8.5)"));
    MessageScript msgs;
    D1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001.客户一"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->rows(), 3);
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("2 个"));
    QCOMPARE(lines->textMatrix(1, 4), QStringLiteral("9"));
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("1"));
    QCOMPARE(lines->textMatrix(1, 6), QStringLiteral("9"));
    QCOMPARE(lines->textMatrix(1, 7), QStringLiteral("18"));
    QCOMPARE(lines->textMatrix(2, 0), QString());
    stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    QCOMPARE(lines->rows(), 3);
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("3"));
    QCOMPARE(lines->textMatrix(1, 7), QStringLiteral("27"));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("27.00"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT -F6 || '/' || F7 || '/' || -F8 FROM TB11")).toString(),
             QStringLiteral("3.0/9.0/27.0"));
}

void TestD1::stripLineDiscountCellsOfTheMode_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("before");    // the price before discount, column 4
    QTest::addColumn<QString>("discount");  // column 5
    QTest::addColumn<double>("storedDiscount");
    QTest::addColumn<QString>("stored");  // YJ/ZK of the line
    QTest::newRow("sales") << false << "B001.客户一" << "9" << "1" << 1.0 << "9.0/1.0";
    QTest::newRow("department") << true << "P001.部门一" << "" << "" << 0.0 << "0.0/0.0";
}

// A line taken from the quick-entry strip: in sales mode its price before discount is its
// price and its discount 1; in department mode both cells stay empty and the line is
// stored with the discount 0. The automatic outbound run takes its records as the strip
// does, and stores its lines so.
void TestD1::stripLineDiscountCellsOfTheMode()
{
    QFETCH(bool, department);
    QFETCH(QString, unit);
    QFETCH(QString, before);
    QFETCH(QString, discount);
    QFETCH(double, storedDiscount);
    QFETCH(QString, stored);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    D1 w(set.app(), department);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(unit);
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(lines->textMatrix(1, 4), before);
    QCOMPARE(lines->textMatrix(1, 5), discount);
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ZK FROM TB11")).toDouble(), storedDiscount);
    QCOMPARE(db.scalar(QStringLiteral("SELECT YJ || '/' || ZK FROM TB11")).toString(), stored);

    // The run's one line of 3, after the strip's line of 2.
    RecordSet records = db.query(QStringLiteral("SELECT 'G1', 2 UNION ALL SELECT 'G1', 1"));
    QVERIFY(w.AutoCk(DateText(QDate::currentDate()), unit, records));
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(YJ || '/' || ZK, ' ') FROM TB11 WHERE -F6 = 3")).toString(),
             stored);
}

// An increase the stock does not cover is told; the line keeps its quantity and the
// strip's quantity becomes 0.
void TestD1::stripIncreaseRefusedByTheStock()
{
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 1;
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 3, 2, QString()}});
    MessageScript msgs;
    D1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    msgs.expect(QStringLiteral("库存数量不足！"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    QCOMPARE(msgs.pending(), 0);
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("2"));
    QCOMPARE(lines->textMatrix(1, 7), QStringLiteral("18"));
    QCOMPARE(control<QLineEdit>(&w, "TxtSL")->text(), QStringLiteral("0"));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("3"));
    trigger(&w, "Menu_cancel");
}

void TestD1::typedCodeShowsItsProposal_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<bool>("quoted");  // the customer has a KhPrice of 8.5; the goods' cost is posted
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::newRow("customer's price") << false << true << "8.50" << "8.5";
    QTest::newRow("sale price") << false << false << "9" << "9";
    QTest::newRow("cost at the date") << true << true << "2.40" << "2.4";
    QTest::newRow("goods' cost") << true << false << "2.5" << "2.5";
}

// A typed code proposes its price in the price pattern's form when it is the customer's or
// the date's, as the plain number when it is the goods' own; the amount as a plain number.
void TestD1::typedCodeShowsItsProposal()
{
    QFETCH(bool, department);
    QFETCH(bool, quoted);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    set.app().OfferCustomerPrice = 1;
    if (quoted) {
        db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('B001', 'G1', 8.5)"));
        receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1), {{QStringLiteral("G1"), 5, 2.4, QString()}});
    }
    MessageScript msgs;
    D1 w(set.app(), department);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(department ? QStringLiteral("P001") : QStringLiteral("B001"));
    typeIntoCell(w, 1, 0, QStringLiteral("g1"));
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("1 个"));
    QTEST(lines->textMatrix(1, 6), "price");
    QTEST(lines->textMatrix(1, 7), "amount");
    // The price before discount is the proposal in sales mode; a department's issue leaves
    // its cell as it was.
    if (!department)
        QCOMPARE(lines->textMatrix(1, 4), lines->textMatrix(1, 6));
    else
        QCOMPARE(lines->textMatrix(1, 4), QString());
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

void TestD1::savedAmountInNumberText_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<QString>("amount");  // the list row after the save
    QTest::addColumn<QString>("shown");   // the amount box
    QTest::addColumn<QString>("posted");  // the list row after the audit
    QTest::addColumn<QString>("postedShown");
    QTest::newRow("sales") << false << "b001.客户一" << "客户一" << "18" << "18" << "18" << "18";
    // A department issue's amount box is the total of the lines shown; the audit values the
    // issue at cost (G1 has no stock: 0).
    QTest::newRow("department") << true << "P001.部门一" << "部门一" << "5" << "5.00" << "0" << "0.00";
}

// The save leaves the unit box with the code alone as typed (stored in capitals) and lists
// it so, the amount box and the new list row with the amount's number text, as the audit
// leaves the row, until the list is read again.
void TestD1::savedAmountInNumberText()
{
    QFETCH(bool, department);
    QFETCH(QString, unit);
    QFETCH(QString, amount);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    D1 w(set.app(), department);
    trigger(&w, "Menu_Add");
    auto* unitBox = control<QComboBox>(&w, "CmbLB");
    unitBox->setEditText(unit);
    msgs.expect(QStringLiteral("不能保存空的单据！请录入出库货品！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    const QString code = unit.section(QLatin1Char('.'), 0, 0);
    QCOMPARE(unitBox->currentText(), code);
    QTEST(control<QLineEdit>(&w, "Txt2")->text(), "unitName");
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 3, QStringLiteral("2"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(msgs.count(), 1);
    Grid* list = control<Grid>(&w, "GD");
    QCOMPARE(list->textMatrix(1, 5), amount);
    QCOMPARE(list->textMatrix(1, 7), code);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TB1")).toString(), code.toUpper());
    QTEST(control<QLineEdit>(&w, "Txt5")->text(), "shown");
    // The document shown again keeps the forms; the list read again formats it.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(0);
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QCOMPARE(list->textMatrix(1, 5), amount);
    QCOMPARE(list->textMatrix(1, 7), code);
    QCOMPARE(unitBox->currentText(), unit);
    QTEST(control<QLineEdit>(&w, "Txt5")->text(), "shown");
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 1);
    QTEST(list->textMatrix(1, 5), "posted");
    QTEST(control<QLineEdit>(&w, "Txt5")->text(), "postedShown");
    QFETCH(QString, posted);
    D1 again(set.app(), department);
    QCOMPARE(control<Grid>(&again, "GD")->textMatrix(1, 5), posted + QStringLiteral(".00"));
}

void TestD1::savedRowListsTheProductBox_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("typed");   // into the product box Txt7
    QTest::addColumn<bool>("filled");     // the lines were filled from the product's structure
    QTest::addColumn<QString>("stored");  // TB1.zzcp: the product whose structure filled the lines
    QTest::newRow("adding, no fill") << false << "G2" << false << "";
    QTest::newRow("editing, no fill") << true << "G2" << false << "";
    QTest::newRow("adding, filled") << false << "P1" << true << "P1";
}

// The saved document's list row lists the product box as it stands, whether or not a
// fill took its product; the document keeps the product that filled its lines.
void TestD1::savedRowListsTheProductBox()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(bool, filled);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    addProduct(db, {{QStringLiteral("G1"), 2}});
    if (editing) {
        StockDoc doc = stockDoc(QStringLiteral("CK1"), QDate::currentDate(), QStringLiteral("B001"),
                                {stockLine(QStringLiteral("G1"), 1, 9)});
        QCOMPARE(SaveStockDoc(set.app(), SalesDeliveryPolicy(), QStringLiteral("销售发货单"), doc, {}), QString());
    }
    MessageScript msgs;
    D1 w(set.app(), false);
    Grid* list = control<Grid>(&w, "GD");
    trigger(&w, editing ? "Menu_edit" : "Menu_Add");
    QVERIFY(w.Edstu != 0);
    if (!editing)
        control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("B001"));
    auto* product = control<QLineEdit>(&w, "Txt7");
    QVERIFY(!product->isHidden());
    product->setText(typed);
    if (filled) {
        w.lines().TxtEnter()->hide();
        control<QLineEdit>(&w, "Txt8")->setText(QStringLiteral("1"));
        control<QPushButton>(&w, "CmdAutoZZ")->click();
    } else if (!editing) {
        stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    }
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 8), typed);
    QCOMPARE(product->text(), typed);
    QTEST(db.scalar(QStringLiteral("SELECT zzcp FROM TB1")).toString(), "stored");
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestD1)
#include "tst_d1.moc"
