/*
 * Drives the receipt window B1, in its purchase and production modes, through its named controls
 * and menu actions on a fresh account set built for each test. Each test prepares the
 * supplier-side books, often stores or audits receipts directly through SaveStockDoc and
 * AuditStockDoc, then opens a B1 and fires menu items by name with trigger. A MessageScript,
 * created before the window, answers each message box and records it. WhenModal, WhenPopup and
 * chooseScope handlers must be installed before the trigger that opens their dialog, menu or box.
 * Results are read back from grid cells, line boxes and the tables the code queries: TB1 headers,
 * TB11 lines, TA4 goods, TA1 units and DanNo number reservations.
 */
#include "core/App.h"
#include "core/SqlText.h"
#include "core/DocNumbers.h"
#include "support/TestPaths.h"
#include "core/WindowRegistry.h"
#include "documents/Register.h"
#include "core/SavedHintMark.h"
#include "core/SettingsCatalogue.h"
#include "core/Startup.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/B1.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/sqlcipher.h"
#include "basicdata/QueryGys.h"
#include "forms/Query.h"
#include "exchange/ImportRuns.h"
#include "exchange/ImportWindows.h"
#include "exchange/ToExcel.h"
#include "print/Myprn.h"
#include "support/Builders.h"
#include "support/Openpyxl.h"
#include "support/print/PrintSupport.h"
#include "documents/StockDocTestSupport.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/Popups.h"
#include "support/ShownBoxes.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"
#include "widgets/DesignPlacement.h"

#include <QLabel>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QRegularExpression>
#include <QTest>

// The inbound receipt window driven through its named controls on a real account set.
class TestB1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each slot ending in _data fills the table that the slot of the same name reads with QFETCH;
    // QtTest runs that slot once per row added with newRow.
    void productionReceiptPostsItsStoredSettlement_data();
    void productionReceiptPostsItsStoredSettlement();
    void addAuditUnauditDelete_data();
    void addAuditUnauditDelete();
    void auditEveryUnauditedDocument();
    void unitBalancePastWhatIsKeptIsRefused_data();
    void unitBalancePastWhatIsKeptIsRefused();
    void auditScopeByKeys_data();
    void auditScopeByKeys();
    void listCommandsLeaveTheShownDocumentsStatus();
    void listRowMovesOnAfterAListCommand_data();
    void listRowMovesOnAfterAListCommand();
    void documentWithoutADateIsPassedOver();
    void typedNumberTakesOverItsReservation();
    void numberRefusedAsTakenIsNoLongerReserved_data();
    void numberRefusedAsTakenIsNoLongerReserved();
    void nameOfGoodsWithoutNameOrSpec_data();
    void nameOfGoodsWithoutNameOrSpec();
    void auditReadsTheDocumentOnceToPostAndOnceToShow();
    void hiddenCostStillProposesThePrice();
    void stripAndEditorRules();
    void textThatIsNoNumberKeepsTheCell_data();
    void textThatIsNoNumberKeepsTheCell();
    void amountBeyondWhatIsKeptIsRefusedAtSave();
    void closingWhileEditingIsRefused();
    void refusedSaveLeavesTheFocusOnTheNumber_data();
    void refusedSaveLeavesTheFocusOnTheNumber();
    void changedCodeKeepsTheLinesAttribute();
    void printStagesTheShownDocument();
    void printNamesTheUnitOnlyWhileItIsKept_data();
    void printNamesTheUnitOnlyWhileItIsKept();
    void pickersFillTheDocument();
    void goodsPickerKeepsToTheFixedSupplier_data();
    void goodsPickerKeepsToTheFixedSupplier();
    void searchFindsOnlyThisType();
    void exportReadBackByOpenpyxl();
    void lineImportFromAWorkbook();
    void lineImportKeepsThePriceSign();
    void interruptedAuditIsFoundAtStartup();
    void mainMenuOpensEachModeOnce();
    void auditAndUnauditTextsShowTheirLineBreaks();
    void cellEditorStandsOffItsCell_data();
    void cellEditorStandsOffItsCell();
    void rowColourFromThePopup_data();
    void rowColourFromThePopup();
};

namespace {

// The flag goes to prepareDocBooks unchanged. Tests that pass true expect the strip to open the
// attribute editor on a new line, and tests that pass false expect lines to work without it, as in
// the duplicate-code refusal of stripAndEditorRules.
void prepare(FreshAccountSet& set, bool attribute = true)
{
    prepareDocBooks(set, DocSide::Supplier, attribute);
}

// Saves a purchase receipt of the lines (goods, quantity, price, attribute) through the service.
void saveReceipt(FreshAccountSet& set, const QString& number, const QDate& date,
                 const QList<std::tuple<QString, double, double, QString>>& lines)
{
    // The head names unit A001 and starts with no lines; the tuple lines are appended below.
    StockDoc doc = stockDoc(number, date, QStringLiteral("A001"), {});
    doc.head.enteredBy.clear();
    // Each tuple becomes one stockLine, so the same goods may appear on several lines; an empty
    // attribute string is passed through as it is.
    for (const auto& [goods, qty, price, attr] : lines)
        doc.lines << stockLine(goods, qty, price, attr);
    // An empty string from SaveStockDoc means the save went through, and any other text is the
    // refusal. A failed QCOMPARE inside this helper marks the test failed but returns only from
    // the helper.
    QCOMPARE(SaveStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), doc, {}), QString());
}

// Chooses the goods `code` in the goods picker's list, as Enter on its row does.
void chooseGoods(QWidget* picker, const QString& code)
{
    // The picker's list grid is the control named GD inside the picker widget.
    Grid* gd = control<Grid>(picker, "GD");
    // Row 0 is the heading row, so the search starts at row 1 and stops at the first row whose
    // code column matches exactly.
    for (int r = 1; r < gd->rows(); ++r) {
        if (gd->textMatrix(r, 0) == code) {
            gd->setRow(r);
            // Return on the selected row is what takes the goods; only setting the row would
            // choose nothing.
            QTest::keyClick(gd, Qt::Key_Return);
            return;
        }
    }
    // Reached only when no row carries the code, so the test fails instead of silently choosing
    // nothing.
    QFAIL("goods not listed");
}

}  // namespace

// A save starts by taking the cursor through the lines to the number box; a
// refusal leaves it there, unless it names another box (an unknown unit: the
// unit chooser).
void TestB1::refusedSaveLeavesTheFocusOnTheNumber_data()
{
    // unit is typed into the unit combo, line says whether a strip line is added, message is a
    // fragment of the refusal text and focus is the object name expected to hold the focus
    // afterwards.
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("line");
    QTest::addColumn<int>("days");  // the document date, from today
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // An empty unit is refused before anything else, and the focus stays on the number box.
    QTest::newRow("no unit") << "" << true << 0 << "供货单位不能为空！" << "Txt0";
    QTest::newRow("no line") << "A001" << false << 0 << "不能保存空的单据！" << "Txt0";
    // A date one day ahead raises a confirmation, answered No below, and that answer stops the
    // save as a refusal does.
    QTest::newRow("future date not confirmed") << "A001" << true << 1 << "是未来的日期" << "Txt0";
    // Only an unknown unit code moves the focus away from the number box, to the unit chooser.
    QTest::newRow("unknown unit") << "ZZ9" << true << 0 << "供货单位编码输入错误！" << "CmbLB";
}

void TestB1::refusedSaveLeavesTheFocusOnTheNumber()
{
    QFETCH(QString, unit);
    QFETCH(bool, line);
    QFETCH(int, days);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // No attributes, so adding the strip line leaves no attribute editor open to catch the focus.
    FreshAccountSet set;
    prepare(set, false);
    MessageScript msgs;
    B1 w(set.app(), false);
    w.resize(1100, 700);
    // The window must be shown and active: QApplication::focusWidget reports nothing for a window
    // that is not active, and the focus checks rely on it.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    // Menu_Add puts the window into adding (state 1) and gives it a fresh number.
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(unit);
    if (line) {
        control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
        control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("4"));
        control<QPushButton>(&w, "CmdEnter")->click();
    }
    // The document date becomes today plus the row's days; only the row with one day puts it in
    // the future.
    control<QDateEdit>(&w, "DTP1")->setDate(QDate::currentDate().addDays(days));
    // The clerk was last in the note box.
    control<QLineEdit>(&w, "Txt6")->setFocus();
    // Focus changes arrive through events, so the test waits until the note box really holds the
    // focus before saving.
    QTRY_VERIFY_WITH_TIMEOUT(control<QLineEdit>(&w, "Txt6")->hasFocus(), TestWaitMs());
    // The box whose text contains the fragment is answered No; for the plain refusals the answer
    // only closes the box.
    msgs.expect(message, MB::No);
    trigger(&w, "Menu_save");
    // No pending expectation means the refusal was shown. Edition state 1 shows the window is
    // still adding afterwards.
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w.edstu(), 1);
    // Lets the focus moves that the refusal posted take effect before the focus widget is read.
    QApplication::processEvents();
    QWidget* now = QApplication::focusWidget();
    // The combo's inner line box has no object name, so its parent, CmbLB, stands in for it in the
    // comparison.
    if (now && now->objectName().isEmpty() && now->parentWidget())
        now = now->parentWidget();  // the unit chooser's own line box
    QVERIFY(now);
    QCOMPARE(now->objectName(), focus);
    // Cancelling ends the edit, because a window still editing refuses to close when it is
    // destroyed.
    trigger(&w, "Menu_cancel");
}

// A code typed over a line's code puts the new goods on the line at one piece
// and its proposed price, and the line keeps the attribute value it carried.
void TestB1::changedCodeKeepsTheLinesAttribute()
{
    // Attributes are on, so the strip's line opens the attribute editor on column 2, which is
    // committed next.
    FreshAccountSet set;
    prepare(set, true);
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("4"));
    control<QPushButton>(&w, "CmdEnter")->click();
    // TxtEnter is the shared cell editor; calling its lost-focus handler commits the typed text as
    // leaving the box would.
    w.lines().TxtEnter()->setText(QStringLiteral("b7"));
    w.lines().TxtEnter_LostFocus();
    Grid* lines = w.lines().GdMx();
    // The attribute is stored in upper case, so b7 shows as B7.
    QCOMPARE(lines->textMatrix(1, 2), QStringLiteral("B7"));
    // Typing a lower-case code over row 1's code replaces the goods. The new code is upper-cased,
    // the quantity resets to one piece, the price becomes G2's proposed price, and column 2 keeps
    // its attribute.
    typeIntoCell(w, 1, 0, QStringLiteral("g2"));
    QCOMPARE((QStringList{lines->textMatrix(1, 0), lines->textMatrix(1, 2), lines->textMatrix(1, 3),
                          lines->textMatrix(1, 4)}),
             (QStringList{"G2", "B7", "1 个", "1.25"}));
    // No message at all: the code change is accepted silently.
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

void TestB1::textThatIsNoNumberKeepsTheCell_data()
{
    // column is the line grid column typed into (3 quantity, 4 price, 5 amount), and text the
    // figure typed.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Three columns times four texts make twelve rows, named like "quantity abc".
    for (const auto& [column, name] : {std::pair{3, "quantity"}, {4, "price"}, {5, "amount"}})
        for (const char* text : {"abc", "12..5", "1,000", "1e308"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(text))))
                << column << QString::fromLatin1(text);
}

// A figure typed into a line cell that is no number is refused with a
// message; the cell, and the document's total, keep what they held.
void TestB1::textThatIsNoNumberKeepsTheCell()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    FreshAccountSet set;
    // Attributes are on, so an attribute is committed below to close the editor the strip opened.
    prepare(set);
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("4"));
    control<QPushButton>(&w, "CmdEnter")->click();
    // Committing the attribute closes the editor, so the snapshot below reads settled cells.
    w.lines().TxtEnter()->setText(QStringLiteral("A"));
    w.lines().TxtEnter_LostFocus();
    Grid* lines = w.lines().GdMx();
    // Quantity, price and amount of row 1, and the document total in Txt5, are kept to show that
    // the refused figure changes neither.
    const QStringList before{lines->textMatrix(1, 3), lines->textMatrix(1, 4), lines->textMatrix(1, 5)};
    const QString total = control<QLineEdit>(&w, "Txt5")->text();
    // The stored quantity carries its unit after the number, as "4 个".
    QCOMPARE(before.at(0), QStringLiteral("4 个"));

    // The refusal quotes the typed text inside square brackets, so the expectation is built from
    // the row's text.
    msgs.expect(QStringLiteral("[") + text + QStringLiteral("]"));
    typeIntoCell(w, 1, column, text);
    // Exactly one box: the refusal, with nothing shown after it.
    QCOMPARE(msgs.count(), 1);
    QCOMPARE((QStringList{lines->textMatrix(1, 3), lines->textMatrix(1, 4), lines->textMatrix(1, 5)}), before);
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), total);
}

// Figures each kept in their cells can make an amount the program cannot keep: the save
// refuses it naming the row and the column, and writes nothing.
void TestB1::amountBeyondWhatIsKeptIsRefusedAtSave()
{
    FreshAccountSet set;
    prepare(set, false);
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
    // stripLine adds G1 at quantity 4 through the strip.
    stripLine(w, QStringLiteral("G1"), QStringLiteral("4"));
    // Quantity 1e14 and price 1e14 are each accepted in their cells with no message, so the check
    // falls to the save.
    typeIntoCell(w, 1, 3, QStringLiteral("1e14"));
    typeIntoCell(w, 1, 4, QStringLiteral("1e14"));
    QCOMPARE(msgs.count(), 0);
    // The save multiplies them into 1e28 and refuses it, giving row 1, code G1 and the figure in E
    // notation against the 15-digit limit.
    msgs.expect(QStringLiteral("第 1 行 G1 的小计金额[1E+28]数值太大，不能超过15位整数！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    // The window stays in adding (state 1), and neither the header table TB1 nor the lines table
    // TB11 gains a row.
    QCOMPARE(w.Edstu, 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 0);
}

void TestB1::productionReceiptPostsItsStoredSettlement_data()
{
    // settlement is the index written into the head's K column; yf and qm are the YF amount and
    // the closing QM balance expected after the audit.
    QTest::addColumn<int>("settlement");
    QTest::addColumn<double>("yf");
    QTest::addColumn<double>("qm");
    // Index 0 books the 6.00 amount (2 × 3) onto the department: YF 6 and QM 40 + 6 = 46.
    QTest::newRow("to the account") << 0 << 6.0 << 46.0;
    // Index 1 books nothing onto the department: YF 0 and QM stays at the opening 40.
    QTest::newRow("settled") << 1 << 0.0 << 40.0;
}

// A production receipt is chained into its department's balance by the amounts and the
// settlement index it is stored with, as any receipt: index 0 books the amount to the
// department.
void TestB1::productionReceiptPostsItsStoredSettlement()
{
    QFETCH(int, settlement);
    QFETCH(double, yf);
    QFETCH(double, qm);
    FreshAccountSet set;
    // The extra 40 gives the department the opening balance that later reads back as QC 40.
    prepareDocBooks(set, DocSide::Supplier, false, 40);
    Database& db = set.db();
    // One line of G1, quantity 2 at price 3, makes an amount of 6.
    StockDoc production = stockDoc(QStringLiteral("SC1"), QDate::currentDate(), QStringLiteral("P001"),
                                   {stockLine(QStringLiteral("G1"), 2, 3)});
    QCOMPARE(SaveStockDoc(set.app(), ProductionReceiptPolicy(), QStringLiteral("生产入库单"), production, {}),
             QString());
    // Stored with the index the window held when the save's amount text was rewritten.
    db.execute(QStringLiteral("UPDATE TB1 SET K = ? WHERE F1 = 'SC1'"), {settlement});
    MessageScript msgs;
    ProductionReceiptWindow w(set.app());
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // The production window lists SC1 on its first row, so that row is the selected document.
    Grid* list = control<Grid>(&w, "GD");
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("SC1"));
    // Answers the audit-scope dialog that Menu_Ok opens with option 0, the selected document.
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    // The audit finishes asynchronously as far as the list goes, so the test waits until column 4,
    // the auditor, shows the operator.
    QTRY_COMPARE_WITH_TIMEOUT(list->textMatrix(1, 4), set.app().OperatorName, TestWaitMs());
    const RecordSet head = db.query(QStringLiteral("SELECT QC, YF, FK, QM FROM TB1 WHERE F1 = 'SC1'"));
    QCOMPARE(head.value(0, 0).toDouble(), 40.0);
    QCOMPARE(head.value(0, 1).toDouble(), yf);
    // FK stays 0 because the receipt was saved with nothing paid.
    QCOMPARE(head.value(0, 2).toDouble(), 0.0);
    QCOMPARE(head.value(0, 3).toDouble(), qm);
    QCOMPARE(msgs.count(), 0);
}

void TestB1::addAuditUnauditDelete_data()
{
    // false opens B1 as the purchase receipt and true as the production receipt, which names a
    // department instead of a supplier.
    QTest::addColumn<bool>("department");
    QTest::newRow("purchase") << false;
    QTest::newRow("production") << true;
}

void TestB1::addAuditUnauditDelete()
{
    QFETCH(bool, department);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    // The second constructor argument picks the mode; it sets the title and the label in front of
    // the unit combo.
    B1 w(set.app(), department);
    Database& db = set.db();
    QCOMPARE(w.windowTitle(), department ? QStringLiteral("生产入库单") : QStringLiteral("采购入库单"));
    QCOMPARE(control<QLabel>(&w, "Lab2")->text(), department ? QStringLiteral("相关部门") : QStringLiteral("供货单位"));

    trigger(&w, "Menu_Add");
    QCOMPARE(w.Edstu, 1);
    const QString number = control<QLineEdit>(&w, "Txt0")->text();
    // A new number is RK, six digits of today's date as yyMMdd and a four-digit count, here 0001
    // for the first of the day.
    QCOMPARE(number, QStringLiteral("RK") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral("0001"));
    // The purchase code is typed in lower case, and the save below still goes through with no
    // message.
    control<QComboBox>(&w, "CmbLB")->setEditText(department ? QStringLiteral("P001") : QStringLiteral("a001"));

    // A line from the strip; the attribute editor opens on it.
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("4"));
    control<QPushButton>(&w, "CmdEnter")->click();
    // Attributes are on, so the strip's line opens the editor on column 2, the attribute.
    QVERIFY(!w.lines().TxtEnter()->isHidden());
    QCOMPARE(w.lines().curMxC(), 2);
    // Text with an apostrophe in the attribute, the remark and the note checks that quotes reach
    // the database intact.
    w.lines().TxtEnter()->setText(QStringLiteral("b'1"));
    w.lines().TxtEnter_LostFocus();
    // A line from the overlay editor, and its quantity and remark changed there.
    typeIntoCell(w, 2, 0, QStringLiteral("g2"));
    // Row 2's quantity becomes 3; at G2's price of 1.25 that is an amount of 3.75.
    typeIntoCell(w, 2, 3, QStringLiteral("3"));
    typeIntoCell(w, 2, 6, QStringLiteral("it's"));
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("4 个"));
    QCOMPARE(lines->textMatrix(1, 2), QStringLiteral("B'1"));
    QCOMPARE(lines->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(lines->textMatrix(2, 5), QStringLiteral("3.75"));
    // The total 13.75 is row 1's 4 × 2.50 = 10.00 plus row 2's 3.75.
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("13.75"));
    control<QLineEdit>(&w, "Txt6")->setText(QStringLiteral("O'Neil"));

    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    // After a save the window is back in state 0, browsing.
    QCOMPARE(w.Edstu, 0);
    const RecordSet stored = db.query(QStringLiteral("SELECT Oid, F1, HPSX, F6, F8, F9 FROM TB11 ORDER BY Oid"));
    QCOMPARE(stored.rowCount(), 2);
    // Column 5 of the query is F9, the remark of the second line.
    QCOMPARE(stored.text(1, 5), QStringLiteral("it's"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT F10 FROM TB1")).toString(), QStringLiteral("O'Neil"));
    // K, the settlement index, is stored as 1 for production and 0 for purchase.
    QCOMPARE(db.scalar(QStringLiteral("SELECT K FROM TB1")).toInt(), department ? 1 : 0);
    // The number reserved by Menu_Add is released once the document is saved.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);

    // Audit the selected document.
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    // F6 of the head is the auditor, and the list's column 4 shows the same name.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 FROM TB1")).toString(), set.app().OperatorName);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), set.app().OperatorName);
    // The audit adds the line quantity to G1's stock in TA4 F8: 0 + 4 = 4.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 4.0);

    // Editing and deleting an audited document are refused.
    msgs.expect(QStringLiteral("此单据已经审核，不可修改！"));
    // A refused edit leaves the window browsing in state 0.
    trigger(&w, "Menu_edit");
    QCOMPARE(w.Edstu, 0);
    msgs.expect(QStringLiteral("该单据已审核，不能删除！"));
    trigger(&w, "Menu_del");

    // Unaudit after both warnings.
    msgs.expect(QStringLiteral("撤销审核操作可能会造成库存"), MB::Yes)
        .expect(QStringLiteral("再次警告"), MB::Yes)
        .expect(QStringLiteral("完成撤销审核!"));
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    // Unauditing clears SRT on every line and takes G1's stock back to 0.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE SRT <> ''")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 0.0);

    // Deleting asks for confirmation in a text that starts with the prefix followed by the
    // document number.
    msgs.expect(QStringLiteral("真的要删除编码为") + number, MB::Yes);
    trigger(&w, "Menu_del");
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(), 0);
}

// An audit or an unaudit whose re-chaining of the unit would carry its balance, or that
// of a later document, past what a number keeps is refused naming the unit (code and
// name), and nothing is written.
void TestB1::unitBalancePastWhatIsKeptIsRefused_data()
{
    // road picks the stored receipts and whether the audit or the unaudit is run; message is the
    // full refusal, naming the unit as code.name, the document whose balance overflows, and that
    // balance.
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("message");
    QTest::newRow("audit, its own balance")
        << "audit" << "往来单位[A001.供应商一]在单据 RK1 之后的往来余额[1.00000000000005E+15]数值太大，不能超过15位整数！";
    QTest::newRow("audit, a later document's balance")
        << "audit before" << "往来单位[A001.供应商一]在单据 RK2 之后的往来余额[1.1000000000001E+15]数值太大，不能超过15位整数！";
    QTest::newRow("unaudit, a later document's balance")
        << "unaudit" << "往来单位[A001.供应商一]在单据 RK3 之后的往来余额[1.5000000000001E+15]数值太大，不能超过15位整数！";
}

void TestB1::unitBalancePastWhatIsKeptIsRefused()
{
    QFETCH(QString, road);
    QFETCH(QString, message);
    FreshAccountSet set;
    prepare(set, false);  // A001 opens at 100
    Database& db = set.db();
    const QDate today = QDate::currentDate();
    // Each receipt has one line of quantity 1 at the given price; paid is written into the head so
    // that it lowers the unit's balance.
    auto receipt = [&](const QString& number, const QDate& date, const QString& goods, double price, double paid) {
        StockDoc doc = stockDoc(number, date, QStringLiteral("A001"), {});
        doc.head.paid = paid;
        doc.lines << stockLine(goods, 1, price);
        QCOMPARE(SaveStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), doc, {}), QString());
    };
    // Audits through the service with no window, failing the test on any refusal.
    auto audit = [&](const QString& number) {
        QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), number), QString());
    };
    if (road == QLatin1String("audit")) {
        receipt(QStringLiteral("RK1"), today, QStringLiteral("G1"), 999999999999950, 0);
    } else if (road == QLatin1String("audit before")) {
        receipt(QStringLiteral("RK2"), today, QStringLiteral("G2"), 6e14, 0);
        audit(QStringLiteral("RK2"));
        receipt(QStringLiteral("RK1"), today.addDays(-1), QStringLiteral("G1"), 5e14, 0);
    } else {
        // RK1's payment beyond its amount holds the balance down until it is taken back.
        receipt(QStringLiteral("RK1"), today, QStringLiteral("G1"), 1, 6e14);
        receipt(QStringLiteral("RK2"), today, QStringLiteral("G2"), 9e14, 0);
        receipt(QStringLiteral("RK3"), today, QStringLiteral("G1"), 6e14, 0);
        for (const char* no : {"RK1", "RK2", "RK3"})
            audit(QString::fromLatin1(no));
    }
    // These three snapshots (heads with SRT, auditor and balances, lines with SRT and K6, goods
    // stock and amount) are compared after the refusal to show nothing was written.
    const QString balances = QStringLiteral("SELECT group_concat(F1 || ':' || SRT || ':' || F6 || ':' || QC || ':' || QM) "
                                            "FROM (SELECT * FROM TB1 ORDER BY F1)");
    const QString lines = QStringLiteral("SELECT group_concat(F0 || ':' || SRT || ':' || ifnull(K6, '')) FROM "
                                         "(SELECT * FROM TB11 ORDER BY F0, Oid)");
    const QString goods = QStringLiteral("SELECT group_concat(F1 || ':' || F8 || ':' || Fje) FROM (SELECT * FROM TA4 ORDER BY F1)");
    const QStringList before{db.scalar(balances).toString(), db.scalar(lines).toString(), db.scalar(goods).toString()};

    MessageScript msgs;
    B1 w(set.app(), false);
    // Fills the list with an empty condition before RK1's row is looked for.
    w.LoadDocList(QString(), {});
    Grid* list = control<Grid>(&w, "GD");
    // RK1 is not necessarily on row 1, so its row is found by number and made current.
    for (int r = 1; r < list->rows(); ++r)
        if (list->textMatrix(r, 0) == QLatin1String("RK1"))
            list->setCurrent(r, 0);
    if (road == QLatin1String("unaudit")) {
        msgs.expect(QStringLiteral("撤销审核操作可能会造成库存"), MB::Yes).expect(QStringLiteral("再次警告"), MB::Yes);
        msgs.expect(message);
        trigger(&w, "Menu_noOk");
    } else {
        chooseScope(0);
        msgs.expect(message);
        trigger(&w, "Menu_Ok");
    }
    QCOMPARE(msgs.pending(), 0);
    // The last box shown is the refusal itself, with no box shown after it.
    QCOMPARE(msgs.last().text, message);
    QCOMPARE((QStringList{db.scalar(balances).toString(), db.scalar(lines).toString(), db.scalar(goods).toString()}),
             before);
    // A refused audit leaves the auditor cell empty, and a refused unaudit leaves the operator's
    // name in it.
    QCOMPARE(list->textMatrix(list->row(), 4), road == QLatin1String("unaudit") ? set.app().OperatorName : QString());
    // The refusal leaves no transaction open on the database.
    QVERIFY(!db.inTransaction());
}

void TestB1::auditEveryUnauditedDocument()
{
    FreshAccountSet set;
    prepare(set);
    // Three receipts of one G1 each, with RK2 audited through the service first, so two remain
    // unaudited.
    for (const QString& no : {QStringLiteral("RK1"), QStringLiteral("RK2"), QStringLiteral("RK3")})
        saveReceipt(set, no, QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK2")), QString());
    MessageScript msgs;
    B1 w(set.app(), false);
    // Four grid rows: the heading and the three receipts.
    QCOMPARE(control<Grid>(&w, "GD")->rows(), 4);
    // Option 1 audits every unaudited document, here RK1 and RK3, and raises no message.
    chooseScope(1);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F6 = ''")).toInt(), 0);
    // G1's stock counts all three pieces: RK2's earlier audit plus the two audited now.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F8 FROM TA4 WHERE F1 = 'G1'")).toDouble(), 3.0);

    // The list's highlighted row is the document the window went on to show, the one the
    // next command acts on: the unaudit takes back the highlighted document.
    Grid* list = control<Grid>(&w, "GD");
    const QString highlighted = list->textMatrix(list->row(), 0);
    // The number box shows the same document as the highlighted list row.
    QCOMPARE(control<QLineEdit>(&w, "Txt0")->text(), highlighted);
    msgs.expect(QStringLiteral("撤销审核操作可能会造成库存"), MB::Yes)
        .expect(QStringLiteral("再次警告"), MB::Yes)
        .expect(QStringLiteral("完成撤销审核!"));
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    // The unaudit took back exactly the highlighted document, now the only one without an auditor.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 FROM TB1 WHERE F6 = ''")).toString(), highlighted);
    // Forgets the recorded boxes, so the count at the end sees only what follows.
    msgs.clear();
    chooseScope(0);
    // Audits that document again, so all three are audited before the cancel check.
    trigger(&w, "Menu_Ok");

    // Cancelling the dialog audits nothing.
    WhenModal([](QWidget* box) { control<QPushButton>(box, "Cmd1")->click(); });
    // Blanking the auditor cell of row 3 by hand means any audit the cancel failed to stop would
    // show there again.
    control<Grid>(&w, "GD")->setTextMatrix(3, 4, QString());
    trigger(&w, "Menu_Ok");
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(3, 4), QString());
    QCOMPARE(msgs.count(), 0);
}

void TestB1::auditScopeByKeys_data()
{
    // detailTab starts the audit from the document tab instead of the list.
    QTest::addColumn<bool>("detailTab");  // the audit started from the detail tab
    QTest::addColumn<QString>("chosen");  // the option chosen with the space bar first ("": none)
    QTest::addColumn<int>("audited");     // documents audited; -1: "请选择审核范围！", the dialog stays
    // With no option chosen, Cmd0 is refused with a message and the dialog stays open.
    QTest::newRow("list: nothing chosen is refused") << false << "" << -1;
    QTest::newRow("list: every unaudited") << false << "Opt1" << 2;
    QTest::newRow("list: the selected one") << false << "Opt0" << 1;
    // From the detail tab option 0 is already checked, so nothing needs to be chosen.
    QTest::newRow("detail: the shown one, chosen for the operator") << true << "" << 1;
}

// The audit-scope dialog opens with no scope chosen, except from the detail tab,
// where the shown document is the only one offered and is chosen; Enter on
// "确认审核" confirms.
void TestB1::auditScopeByKeys()
{
    QFETCH(bool, detailTab);
    QFETCH(QString, chosen);
    QFETCH(int, audited);
    FreshAccountSet set;
    prepare(set);
    for (const QString& no : {QStringLiteral("RK1"), QStringLiteral("RK2")})
        saveReceipt(set, no, QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    MessageScript msgs;
    B1 w(set.app(), false);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    // Tab 1 of TabS is the document detail; tab 0 is the list.
    if (detailTab)
        control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    // The refusal is expected only for the row that chooses nothing.
    if (audited < 0)
        msgs.expect(QStringLiteral("请选择审核范围！"));
    bool ran = false;
    bool stayed = false;
    WhenModal([&](QWidget* box) {
        // ran records that the dialog was opened at all; stayed records whether Cmd0 left it open.
        ran = true;
        QVERIFY(QTest::qWaitForWindowActive(box, TestWaitMs()));
        auto* shown = control<QRadioButton>(box, "Opt0");
        auto* every = control<QRadioButton>(box, "Opt1");
        QCOMPARE(shown->isChecked(), detailTab);
        QVERIFY(!every->isChecked());
        // From the detail tab the every-unaudited option is hidden, leaving the shown document as
        // the only choice.
        QCOMPARE(every->isHidden(), detailTab);
        if (!chosen.isEmpty()) {
            // The option is looked up by its object name, Opt0 or Opt1, from the row's text.
            auto* option = control<QRadioButton>(box, chosen.toLatin1().constData());
            option->setFocus();
            // Space on a focused radio button checks it, as the keyboard user would.
            QTest::keyClick(option, Qt::Key_Space);
            QVERIFY(option->isChecked());
        }
        // The dialog has no default button: Return in an option confirms
        // nothing; on "确认审核", which the focus reaches by the keys, it confirms.
        QTRY_VERIFY_WITH_TIMEOUT(box->isAncestorOf(QApplication::focusWidget()), TestWaitMs());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(box->isVisible());
        QCOMPARE(msgs.count(), 0);
        auto* confirm = control<QPushButton>(box, "Cmd0");
        confirm->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(confirm->hasFocus(), TestWaitMs());
        QTest::keyClick(confirm, Qt::Key_Return);
        // After a refusal the dialog is still visible; Cmd1 then cancels it so the trigger can
        // return.
        stayed = box->isVisible();
        if (stayed)
            control<QPushButton>(box, "Cmd1")->click();
    });
    trigger(&w, "Menu_Ok");
    QVERIFY(ran);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(stayed, audited < 0);
    // The count of audited heads equals the row's expectation, or 0 for the refused row.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F6 <> ''")).toInt(), std::max(audited, 0));
    if (audited == 1)
        QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 FROM TB1 WHERE F6 <> ''")).toString(),
                 control<QLineEdit>(&w, "Txt0")->text());
}

// Auditing and unauditing from the list show the document behind the list row first; the
// status line is left counting that document's lines.
void TestB1::listCommandsLeaveTheShownDocumentsStatus()
{
    FreshAccountSet set;
    prepare(set);
    // StatusFrame stands as the main window so the status texts the window writes can be read from
    // its panels.
    StatusFrame frame;
    set.app().MainWindow = &frame;
    // Each receipt has two lines, which keeps the line count in the status line (2) apart from the
    // document count (3).
    for (const QString& no : {QStringLiteral("RK1"), QStringLiteral("RK2"), QStringLiteral("RK3")})
        saveReceipt(set, no, QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}, {QStringLiteral("G2"), 1, 1, QString()}});
    // RK3 alone is audited, so it is the row the unaudit can take back.
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK3")), QString());
    MessageScript msgs;
    {
        B1 w(set.app(), false);
        Grid* list = control<Grid>(&w, "GD");
        list->setRow(3);
        msgs.expect(QStringLiteral("撤销审核操作可能会造成库存"), MB::Yes)
            .expect(QStringLiteral("再次警告"), MB::Yes)
            .expect(QStringLiteral("完成撤销审核!"));
        // While the list row is current, panel 4 counts list rows: three records, current the
        // third.
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 3 条"));
        trigger(&w, "Menu_noOk");
        QCOMPARE(msgs.pending(), 0);
        // After the unaudit the window shows RK3, so the panel counts its two lines, current the
        // first.
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
        list->setRow(2);
        // Moving the list row puts the panel back to counting documents.
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 2 条"));
        chooseScope(0);
        trigger(&w, "Menu_Ok");
        QCOMPARE(list->textMatrix(2, 4), set.app().OperatorName);
        // The audit of row 2 leaves the panel on that document's two lines, as the unaudit did.
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
    }
    // Set back to null so the app keeps no pointer to the frame once the test returns.
    set.app().MainWindow = nullptr;
}

void TestB1::listRowMovesOnAfterAListCommand_data()
{
    QTest::addColumn<QString>("command");
    // For audit, unaudit and print the list shows RK1 then RK2; after the delete, row 1 is RK2 and
    // Down reaches RK3.
    QTest::addColumn<QStringList>("actedOn");  // the documents the two commands took, in order
    QTest::newRow("audit") << "audit" << QStringList{"RK1", "RK2"};
    QTest::newRow("unaudit") << "unaudit" << QStringList{"RK1", "RK2"};
    QTest::newRow("print") << "print" << QStringList{"RK1", "RK2"};
    // The delete takes RK1 out of the list: its row then shows RK2, and Down RK3.
    QTest::newRow("delete") << "delete" << QStringList{"RK1", "RK3"};
}

// After a command from the list (audit, unaudit, print, delete) the focus is back on the
// list: the arrow keys move its row, and the next command acts on the row the list shows.
void TestB1::listRowMovesOnAfterAListCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, actedOn);
    FreshAccountSet set;
    prepare(set);
    const QStringList numbers{QStringLiteral("RK1"), QStringLiteral("RK2"), QStringLiteral("RK3")};
    for (const QString& no : numbers) {
        saveReceipt(set, no, QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
        // Only for the unaudit are the receipts audited as they are saved, so each has something
        // to take back.
        if (command == QLatin1String("unaudit"))
            QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), no), QString());
    }
    // The print layout file is copied into the program folder, where the print command looks for
    // it.
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/pdan1.vxp"), set.programFolder() + QStringLiteral("pdan1.vxp")));
    // Stands in printers for the print dialog while the object is alive.
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    B1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Grid* list = control<Grid>(&w, "GD");
    // The list holds the focus at the start, so the first command comes from the list.
    list->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), TestWaitMs());
    QStringList printed;
    for (int row : {1, 2}) {
        // Each round checks the list is on the expected row before acting.
        QCOMPARE(list->row(), row);
        const QString shown = list->textMatrix(row, 0);
        QCOMPARE(shown, actedOn[row - 1]);
        if (command == QLatin1String("audit")) {
            chooseScope(0);
            trigger(&w, "Menu_Ok");
            QCOMPARE(list->textMatrix(row, 4), set.app().OperatorName);
        } else if (command == QLatin1String("unaudit")) {
            msgs.expect(QStringLiteral("撤销审核操作可能会造成库存"), MB::Yes)
                .expect(QStringLiteral("再次警告"), MB::Yes)
                .expect(QStringLiteral("完成撤销审核!"));
            trigger(&w, "Menu_noOk");
            QCOMPARE(list->textMatrix(row, 4), QString());
        } else if (command == QLatin1String("print")) {
            WhenModal([&printed](QWidget* d) {
                auto* window = qobject_cast<Myprn*>(d);
                QVERIFY(window);
                // DanNo, the document number, is read from the print engine to record which
                // document was printed.
                printed << namedValue(window->engine(), QStringLiteral("DanNo"));
                // Closing the print window ends the modal so the trigger returns.
                window->close();
            });
            trigger(&w, "Menu_prn0");
        } else {
            // The delete confirmation names the number shown on the current row.
            msgs.expect(QStringLiteral("真的要删除编码为%1的单据吗？").arg(shown), MB::Yes);
            trigger(&w, "Menu_del");
        }
        QCOMPARE(msgs.pending(), 0);
        // Immediately after each command the window's own focus widget is the list.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(list));
        // The window is activated again so that the Down key reaches the list through the
        // application focus.
        w.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(list), TestWaitMs());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    const QString audited = QStringLiteral("SELECT group_concat(F1) FROM (SELECT F1 FROM TB1 WHERE F6 <> '' ORDER BY F1)");
    const QString kept = QStringLiteral("SELECT group_concat(F1) FROM (SELECT F1 FROM TB1 ORDER BY F1)");
    if (command == QLatin1String("audit")) {
        // Two Downs from row 1 leave the list on row 3.
        QCOMPARE(list->row(), 3);
        QCOMPARE(set.db().scalar(audited).toString(), QStringLiteral("RK1,RK2"));
    } else if (command == QLatin1String("unaudit")) {
        QCOMPARE(list->row(), 3);
        QCOMPARE(set.db().scalar(audited).toString(), QStringLiteral("RK3"));
    } else if (command == QLatin1String("print")) {
        QCOMPARE(list->row(), 3);
        QCOMPARE(printed, actedOn);
    } else {
        // Deleting RK1 and then RK3 keeps RK2 alone, on a list of the heading and one row.
        QCOMPARE(set.db().scalar(kept).toString(), QStringLiteral("RK2"));
        QCOMPARE(list->rows(), 2);
        QCOMPARE(list->textMatrix(1, 0), QStringLiteral("RK2"));
    }
}

// A document whose date is no date is passed over by the audit without a word, from the
// scope of every unaudited document and as the selected one.
void TestB1::documentWithoutADateIsPassedOver()
{
    FreshAccountSet set;
    prepare(set);
    for (const QString& no : {QStringLiteral("RK1"), QStringLiteral("RK2"), QStringLiteral("RK3")})
        saveReceipt(set, no, QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    // RK2's date field is overwritten with text that is no valid date.
    set.db().execute(QStringLiteral("UPDATE TB1 SET F2 = '2024-13-45' WHERE F1 = 'RK2'"));
    MessageScript msgs;
    B1 w(set.app(), false);
    Grid* list = control<Grid>(&w, "GD");
    chooseScope(1);
    // Every unaudited document is audited except the undated one, and no box appears.
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    const QString audited = QStringLiteral("SELECT group_concat(F1) FROM (SELECT F1 FROM TB1 WHERE F6 <> '' ORDER BY F1)");
    QCOMPARE(set.db().scalar(audited).toString(), QStringLiteral("RK1,RK3"));
    int undated = 0;
    // The undated document's row is found by number, since the list order is not assumed.
    for (int r = 1; r < list->rows(); ++r)
        if (list->textMatrix(r, 0) == QLatin1String("RK2"))
            undated = r;
    QVERIFY(undated > 0);
    QCOMPARE(list->textMatrix(undated, 4), QString());
    list->setRow(undated);
    // Auditing it as the selected document also passes it over in silence.
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(set.db().scalar(audited).toString(), QStringLiteral("RK1,RK3"));
    QCOMPARE(list->textMatrix(undated, 4), QString());
}

// A number typed into the number box while adding becomes the window's: its reservation is
// taken over from the operator who held it, and the number the window held is released.
void TestB1::typedNumberTakesOverItsReservation()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    {
        // A second App on the same database file, under another operator, reserves RK9; it is
        // destroyed at the end of the block.
        App other;
        other.CurrentDatabase.open(set.setPath());
        other.OperatorName = QStringLiteral("李四");
        // The final 1 is stored as the Flg column of the reservation.
        ReserveNumber(other, QStringLiteral("RK9"), 1);
    }
    B1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    auto* number = control<QLineEdit>(&w, "Txt0");
    const QString given = number->text();
    // Lists every reservation as number:operator:flag, ordered by number.
    const QString reservations = QStringLiteral("SELECT group_concat(DanF1 || ':' || Other || ':' || Flg) FROM "
                                                "(SELECT * FROM DanNo ORDER BY DanF1)");
    // While adding, the window's given number and the other operator's RK9 are both reserved.
    QCOMPARE(db.scalar(reservations).toString(), QStringLiteral("%1:%2:1,RK9:李四:1").arg(given, set.app().OperatorName));
    number->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("RK9"));
    // Tab leaves the box, and that is when the typed number is taken.
    QTest::keyClick(number, Qt::Key_Tab);
    // RK9 is now reserved for this operator and the given number is no longer reserved.
    QCOMPARE(db.scalar(reservations).toString(), QStringLiteral("RK9:%1:1").arg(set.app().OperatorName));
    stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.edstu(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F1 FROM TB1")).toString(), QStringLiteral("RK9"));
    // The save releases the reservation, leaving DanNo empty.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

void TestB1::numberRefusedAsTakenIsNoLongerReserved_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("refusal");
    // The refusal is compared as the whole text, so each mode expects its own exact wording.
    QTest::newRow("adding") << false << QStringLiteral("已经存在[RK9[这个编码，请重新设置编码!");
    QTest::newRow("editing") << true << QStringLiteral("已经存在[RK9]这个编码，请重新设置编码!");
}

// A receipt's save gives its number up before it looks the number up: a number typed over
// the window's own and refused as another document's stays in the box, no longer reserved,
// and the next number typed there is reserved again.
void TestB1::numberRefusedAsTakenIsNoLongerReserved()
{
    QFETCH(bool, editing);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set, false);
    Database& db = set.db();
    // RK8 and RK9 both exist, so RK9 typed into the box names another document.
    saveReceipt(set, QStringLiteral("RK8"), QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    saveReceipt(set, QStringLiteral("RK9"), QDate::currentDate(), {{QStringLiteral("G2"), 1, 2, QString()}});
    MessageScript msgs;
    B1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    if (editing) {
        // RK8 is on the list's first row, so Menu_edit opens it for editing.
        QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 0), QStringLiteral("RK8"));
        trigger(&w, "Menu_edit");
    } else {
        trigger(&w, "Menu_Add");
        control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
        stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    }
    // Edition state 2 is editing and 1 is adding.
    QCOMPARE(w.edstu(), editing ? 2 : 1);
    // ifnull turns the NULL that group_concat gives on no rows into an empty string.
    const QString reserved = QStringLiteral("SELECT ifnull(group_concat(DanF1), '') FROM (SELECT * FROM DanNo ORDER BY DanF1)");
    auto* number = control<QLineEdit>(&w, "Txt0");
    // Selecting all and typing replaces the box's number; Tab leaves the box so the number is
    // taken.
    const auto typeNumber = [&](const QString& text) {
        number->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
        number->selectAll();
        QTest::keyClicks(number, text);
        QTest::keyClick(number, Qt::Key_Tab);
    };
    typeNumber(QStringLiteral("RK9"));
    // Leaving the box reserves RK9 even though a stored document already carries it.
    QCOMPARE(db.scalar(reserved).toString(), QStringLiteral("RK9"));

    msgs.expect(refusal);
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text, refusal);
    // The refusal box carries the title 提示.
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(w.edstu(), editing ? 2 : 1);
    QCOMPARE(number->text(), QStringLiteral("RK9"));
    // The refused number stays in the box but is no longer reserved.
    QCOMPARE(db.scalar(reserved).toString(), QString());

    typeNumber(QStringLiteral("RK7"));
    QCOMPARE(db.scalar(reserved).toString(), QStringLiteral("RK7"));
    trigger(&w, "Menu_save");
    QCOMPARE(w.edstu(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(F1) FROM (SELECT F1 FROM TB1 ORDER BY F1)")).toString(),
             editing ? QStringLiteral("RK7,RK9") : QStringLiteral("RK7,RK8,RK9"));
    QCOMPARE(db.scalar(reserved).toString(), QString());
    // One box over the whole test: the refusal.
    QCOMPARE(msgs.count(), 1);
}

void TestB1::nameOfGoodsWithoutNameOrSpec_data()
{
    // A QVariant with no value is written as SQL NULL, and the empty QString as an empty text.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("spec");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name and spec") << QVariant(QStringLiteral("垫片")) << QVariant(QStringLiteral("M3")) << "垫片/M3";
    // An empty spec still joins, giving the name followed by a slash.
    QTest::newRow("empty spec") << QVariant(QStringLiteral("垫片")) << QVariant(QString(""))  << "垫片/";
    // A NULL spec or name makes the whole joined name empty, as SQL concatenation with NULL gives
    // NULL.
    QTest::newRow("no spec") << QVariant(QStringLiteral("垫片")) << QVariant() << "";
    QTest::newRow("no name") << QVariant() << QVariant(QStringLiteral("M3")) << "";
}

// A line's name cell joins the goods' name and spec as the database joins them: a goods
// without either (Null) shows an empty name, in a stored document and on a new line.
void TestB1::nameOfGoodsWithoutNameOrSpec()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, spec);
    QFETCH(QString, shown);
    FreshAccountSet set;
    prepare(set, false);
    // A goods G9 with the row's name and spec and the unit 个.
    set.db().execute(QStringLiteral("INSERT INTO TA4 (F1, F2, F5, F4, F7) VALUES ('G9', ?, ?, '个', 1)"), {name, spec});
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G9"), 2, 1, QString()}});
    MessageScript msgs;
    B1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // The detail tab shows RK1, the stored document, on its first line.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G9"));
    QCOMPARE(lines->textMatrix(1, 1), shown);
    trigger(&w, "Menu_Add");
    // The same goods typed as a new line must show the same name as the stored one.
    typeIntoCell(w, 1, 0, QStringLiteral("G9"));
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G9"));
    QCOMPARE(lines->textMatrix(1, 1), shown);
    QCOMPARE(msgs.count(), 0);
    trigger(&w, "Menu_cancel");
}

void TestB1::auditReadsTheDocumentOnceToPostAndOnceToShow()
{
    FreshAccountSet set;
    prepare(set);
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G1"), 2, 3, QStringLiteral("X")}});
    MessageScript msgs;
    B1 w(set.app(), false);
    QStringList statements;
    // SQLITE_TRACE_STMT hands each statement's text to the callback as its last argument, which is
    // appended to the list passed as the context.
    sqlite3_trace_v2(
        set.db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* sql) {
            static_cast<QStringList*>(ctx)->append(QString::fromUtf8(static_cast<const char*>(sql)));
            return 0;
        },
        &statements);
    chooseScope(0);
    trigger(&w, "Menu_Ok");
    // Tracing stops before the checks below, so their own queries are not counted.
    sqlite3_trace_v2(set.db().handle(), 0, nullptr, nullptr);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F6 FROM TB1")).toString(), set.app().OperatorName);
    // The document (its header with the unit's name, and its lines) is read by the
    // audit inside its transaction and once more to show the audited document.
    QCOMPARE(statements.filter(QStringLiteral("FROM TB1 LEFT JOIN TA1")).size(), 2);
    QCOMPARE(statements.filter(QStringLiteral("FROM TB11 LEFT JOIN TA4")).size(), 2);
    // No other read of the header by its number from the window.
    QCOMPARE(statements.filter(QRegularExpression(QStringLiteral("^SELECT F\\d+ FROM TB1 WHERE F1 = \\?"))).size(), 0);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), set.app().OperatorName);
    QCOMPARE(control<QLineEdit>(&w, "Txt4")->text(), set.app().OperatorName);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(msgs.count(), 0);
}

void TestB1::hiddenCostStillProposesThePrice()
{
    FreshAccountSet set;
    prepare(set, false);
    // The operator may not see costs, yet the line still gets its proposed price.
    set.app().CanSeeCost = 0;
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("2"));
    control<QPushButton>(&w, "CmdEnter")->click();
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    // G1's proposed price is 2.5, and F8 is the amount 2 × 2.5 = 5.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F7 FROM TB11")).toDouble(), 2.5);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F8 FROM TB11")).toDouble(), 5.0);
}

void TestB1::stripAndEditorRules()
{
    FreshAccountSet set;
    prepare(set, false);
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    // The same code again in the strip adds to its line.
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("1"));
    // EnterHPBM returns true when the strip's code and quantity were taken as a line.
    QVERIFY(w.lines().EnterHPBM());
    control<QLineEdit>(&w, "TxtSL")->setText(QStringLiteral("2"));
    QVERIFY(w.lines().EnterHPBM());
    // Three grid rows: the heading, the one G1 line, and the blank last row.
    QCOMPARE(w.lines().GdMx()->rows(), 3);
    // A line the strip adds to shows its quantity as the number alone.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 3), QStringLiteral("3"));
    // A clicked line shows its quantity cell in the strip, which adds it again.
    w.lines().GdMx()->setCurrent(1, 0);
    // The click handler copies the line's quantity into the strip's quantity box.
    w.lines().GdMx_Click();
    QCOMPARE(control<QLineEdit>(&w, "TxtSL")->text(), QStringLiteral("3"));
    // Closes the cell editor the click opened before the strip is entered again.
    w.lines().commitEditor();
    QVERIFY(w.lines().EnterHPBM());
    // The strip adds its 3 again: 3 + 3 = 6.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 3), QStringLiteral("6"));
    // An unknown code is refused with a message and adds nothing.
    msgs.expect(QStringLiteral("资料库中不存在“NOPE”"));
    control<QLineEdit>(&w, "TxtHPBM")->setText(QStringLiteral("NOPE"));
    // An unknown code returns false and the line count stays.
    QVERIFY(!w.lines().EnterHPBM());
    // Entered with the strip's button, the message stands over this window.
    msgs.expect(QStringLiteral("资料库中不存在“NOPE”"));
    control<QPushButton>(&w, "CmdEnter")->click();
    // The box raised from the button is parented to this window.
    QCOMPARE(msgs.last().window.data(), &w);
    QCOMPARE(w.lines().GdMx()->rows(), 3);
    // Without an attribute a duplicate code in a code cell is refused.
    msgs.expect(QStringLiteral("相同的货品编码已经存在！"));
    typeIntoCell(w, 2, 0, QStringLiteral("G1"));
    // After the refusal the current line is row 1.
    QCOMPARE(w.lines().curMxR(), 1);
    // A negative price is stored as its absolute value.
    typeIntoCell(w, 1, 4, QStringLiteral("-3"));
    // -3 is kept as 3.00, and the amount becomes 6 × 3.00 = 18.00.
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 4), QStringLiteral("3.00"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 5), QStringLiteral("18.00"));
    // Saving without a unit is refused and keeps the edit.
    control<QComboBox>(&w, "CmbLB")->setEditText(QString());
    msgs.expect(QStringLiteral("供货单位不能为空！"));
    trigger(&w, "Menu_save");
    // The refused save keeps the window adding in state 1.
    QCOMPARE(w.Edstu, 1);
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("ZZZ"));
    msgs.expect(QStringLiteral("供货单位编码输入错误！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    trigger(&w, "Menu_cancel");
    QCOMPARE(w.Edstu, 0);
    // Cancelling releases the number reserved when adding began.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

void TestB1::closingWhileEditingIsRefused()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    // Allocated on the heap so that close and any deferred deletion run as they would for a real
    // window.
    auto* w = new B1(set.app(), false);
    w->show();
    trigger(w, "Menu_Add");
    msgs.expect(QStringLiteral("正在有数据被编辑"));
    // While adding, close is refused with a message and returns false.
    QVERIFY(!w->close());
    trigger(w, "Menu_cancel");
    QVERIFY(w->close());
    // Runs any deletion the close posted before the account set is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestB1::printStagesTheShownDocument()
{
    FreshAccountSet set;
    prepare(set);
    // The company name set here is expected back as the engine's RegName.
    set.app().CompanyName = QStringLiteral("维罗仓储");
    // The print layout file is copied into the program folder, where the print command looks for
    // it.
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/pdan1.vxp"), set.programFolder() + QStringLiteral("pdan1.vxp")));
    // One G2 line of 3 at 1.25 with attribute X gives an amount of 3.75.
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G2"), 3, 1.25, QStringLiteral("X")}});
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    B1 w(set.app(), false);
    bool shown = false;
    WhenModal([&](QWidget* d) {
        auto* window = qobject_cast<Myprn*>(d);
        QVERIFY(window);
        shown = true;
        const PrintEngine& engine = window->engine();
        // Pid names the layout in use, and RptFile points at the copied file.
        QCOMPARE(engine.Pid, QStringLiteral("采购入库一"));
        QVERIFY(engine.RptFile.endsWith(QStringLiteral("/pdan1.vxp")));
        // The report reads the staged lines from plist in F0 order.
        QCOMPARE(engine.PrnSQL, QStringLiteral("select F1,F2,F3,F4,F6,F7,F8,F9,F11,F10 from plist order by F0"));
        QCOMPARE(namedValue(engine, QStringLiteral("RegName")), QStringLiteral("维罗仓储"));
        QCOMPARE(namedValue(engine, QStringLiteral("DanNo")), QStringLiteral("RK1"));
        QCOMPARE(namedValue(engine, QStringLiteral("KH")), QStringLiteral("供应商一"));
        QCOMPARE(namedValue(engine, QStringLiteral("SumJe")), QStringLiteral("3.75"));
        QCOMPARE(namedValue(engine, QStringLiteral("Caption")), QStringLiteral("采购入库单"));
        // The staged rows are in the temporary Plist table, one per document line.
        const RecordSet rs =
            set.db().query(QStringLiteral("SELECT F0, F1, F2, F6, F7, F8, F10, F11 FROM temp.Plist ORDER BY F0"));
        QCOMPARE(rs.rowCount(), 1);
        // F0 is the line number as five digits, so the layout can order the lines by text.
        QCOMPARE(rs.text(0, 0), QStringLiteral("00001"));
        QCOMPARE(rs.text(0, 2), QStringLiteral("螺母"));
        // The quantity is staged with its unit, as the grid shows it.
        QCOMPARE(rs.text(0, 3), QStringLiteral("3 个"));
        QCOMPARE(rs.text(0, 5), QStringLiteral("3.75"));
        QCOMPARE(rs.text(0, 6), QStringLiteral("X"));
        QCOMPARE(rs.text(0, 7), QStringLiteral("1"));
        window->close();
    });
    trigger(&w, "Menu_prn0");
    QVERIFY(shown);
    QCOMPARE(msgs.count(), 0);
}

void TestB1::printNamesTheUnitOnlyWhileItIsKept_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("unit kept") << true;
    QTest::newRow("unit gone from the records") << false;
}

// The paper names the supplier's code, address, phone, fax, contact and mobile only
// while the supplier has its record; without one it prints the name the document shows.
void TestB1::printNamesTheUnitOnlyWhileItIsKept()
{
    QFETCH(bool, kept);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/pdan1.vxp"), set.programFolder() + QStringLiteral("pdan1.vxp")));
    // Fills the supplier record's address, phone, fax, contact and mobile so the print can stage
    // them.
    db.execute(QStringLiteral("UPDATE TA1 SET F3 = '东街1号', F4 = '8801', F5 = '8802', F6 = '王五', MT = '139' "
                              "WHERE F1 = 'A001'"));
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    // Removing the supplier after the save leaves the document with a unit that has no record.
    if (!kept)
        db.execute(QStringLiteral("DELETE FROM TA1 WHERE F1 = 'A001'"));
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    B1 w(set.app(), false);
    // A document whose supplier is gone is found by the search, which lists it too.
    w.LoadDocList(QStringLiteral("TB1.F1 = 'RK1'"), {}, true);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 0), QStringLiteral("RK1"));
    QStringList staged;
    WhenModal([&staged](QWidget* d) {
        auto* window = qobject_cast<Myprn*>(d);
        QVERIFY(window);
        // Each name is read from the engine in this order: supplier name, code, address, phone,
        // fax, contact and mobile.
        for (const char* name : {"KH", "单位编码", "单位地址", "单位电话", "单位传真", "联系人", "手机号"})
            staged << namedValue(window->engine(), QString::fromUtf8(name));
        window->close();
    });
    trigger(&w, "Menu_prn0");
    const QString none = QStringLiteral("<none>");
    QCOMPARE(staged, kept ? QStringList({QStringLiteral("供应商一"), QStringLiteral("A001"), QStringLiteral("东街1号"),
                                         QStringLiteral("8801"), QStringLiteral("8802"), QStringLiteral("王五"),
                                         QStringLiteral("139")})
                          : QStringList({QString(), none, none, none, none, none, none}));
    QCOMPARE(msgs.count(), 0);
}

void TestB1::pickersFillTheDocument()
{
    FreshAccountSet set;
    prepare(set);
    // Turns on the unit picker button CmdQGys.
    set.app().ShowUnitPicker = 1;
    // A posted receipt gives G1 the attribute value LOT1 for the attribute picker.
    saveReceipt(set, QStringLiteral("RK0"), QDate::currentDate().addDays(-1),
                {{QStringLiteral("G1"), 5, 2, QStringLiteral("LOT1")}});
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK0")), QString());
    MessageScript msgs;
    B1 w(set.app(), false);
    w.show();
    trigger(&w, "Menu_Add");

    // The unit from the unit picker.
    WhenModal([](QWidget* d) {
        // The unit picker is a QueryGys; choosing row 1 and OK fills the unit combo.
        auto* p = qobject_cast<QueryGys*>(d);
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("供应商档案"));
        p->GD->setCurrent(1, 0);
        p->CmdOK->click();
    });
    control<QPushButton>(&w, "CmdQGys")->click();
    // The combo shows the chosen unit as code.name.
    QCOMPARE(control<QComboBox>(&w, "CmbLB")->currentText(), QStringLiteral("A001.供应商一"));

    // A code typed in part, then chosen in the goods picker opened by a press on "?".
    w.lines().GdMx()->setCurrent(1, 0);
    w.lines().GdMx_Click();
    // A partial code G is left in the editor when the picker opens.
    w.lines().TxtEnter()->setText(QStringLiteral("G"));
    QString preset;
    WhenModal([&preset](QWidget* d) {
        preset = control<QLineEdit>(d, "Txt0")->text();
        chooseGoods(d, QStringLiteral("G1"));
    });
    // The partial text is committed as typed once the picker answered, and told as unknown.
    msgs.expect(QStringLiteral("货品资料库中不存在这个货品编码！"));
    // The picker is opened by a mouse press, not a click, and answers before the press returns.
    QTest::mousePress(control<QPushButton>(&w, "CmdQuery"), Qt::LeftButton);
    QCOMPARE(msgs.pending(), 0);
    // The chosen G1 stands in the editor, while the cell keeps nothing because the partial G was
    // committed first and refused.
    QCOMPARE(w.lines().TxtEnter()->text(), QStringLiteral("G1"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QString());
    // Return commits G1 into the cell, and the price follows from G1's cost.
    QTest::keyClick(w.lines().TxtEnter(), Qt::Key_Return);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 4), QStringLiteral("2"));  // the cost price after RK0

    // Ctrl+F in the code editor opens the goods picker as "?" does.
    w.lines().GdMx()->setCurrent(1, 0);
    w.lines().GdMx_Click();
    bool byKey = false;
    WhenModal([&byKey](QWidget* d) {
        // The picker's object name shows that Ctrl+F opened the goods picker; Cmd2 closes it
        // without a choice.
        byKey = d->objectName() == QLatin1String("QueryGoods");
        QTest::mouseClick(control<QPushButton>(d, "Cmd2"), Qt::LeftButton);
    });
    QTest::keyClick(w.lines().TxtEnter(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(byKey);
    // The closed picker leaves the editor holding the cell's G1.
    QCOMPARE(w.lines().TxtEnter()->text(), QStringLiteral("G1"));  // cancelled: the cell as it was
    QTest::keyClick(w.lines().TxtEnter(), Qt::Key_Return);

    // The editor moved on to the attribute; its value from the attribute picker.
    QCOMPARE(w.lines().curMxC(), 2);
    QVERIFY(control<QPushButton>(&w, "CmdSX")->isVisible());
    QString goodsLine;
    WhenModal([&goodsLine](QWidget* d) {
        goodsLine = control<QLabel>(d, "LabHP")->text();
        Grid* gd = control<Grid>(d, "GD");
        // The attribute picker lists LOT1, the value RK0 gave G1, on its first row.
        QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("LOT1"));
        gd->setRow(1);
        QTest::mouseClick(control<QPushButton>(d, "CmdOK"), Qt::LeftButton);
    });
    QTest::mousePress(control<QPushButton>(&w, "CmdSX"), Qt::LeftButton);
    QVERIFY(goodsLine.contains(QStringLiteral("G1")));
    QCOMPARE(w.lines().TxtEnter()->text(), QStringLiteral("LOT1"));
    QTest::keyClick(w.lines().TxtEnter(), Qt::Key_Return);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 2), QStringLiteral("LOT1"));

    // Batch mode: every goods chosen lands on the blank last row.
    w.lines().GdMx()->setCurrent(w.lines().GdMx()->rows() - 1, 0);
    w.lines().GdMx_Click();
    bool batch = false;
    WhenModal([&batch](QWidget* d) {
        // Chkstyle is the batch box; checking it keeps the picker open for several choices, closed
        // at the end with Cmd2.
        auto* box = control<QCheckBox>(d, "Chkstyle");
        batch = box->isVisible();
        box->setChecked(true);
        chooseGoods(d, QStringLiteral("G2"));
        chooseGoods(d, QStringLiteral("G1"));
        QTest::mouseClick(control<QPushButton>(d, "Cmd2"), Qt::LeftButton);
    });
    QTest::mousePress(control<QPushButton>(&w, "CmdQuery"), Qt::LeftButton);
    QVERIFY(batch);
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(w.lines().GdMx()->textMatrix(3, 0), QStringLiteral("G1"));
    // Five rows: the heading, G1 with LOT1, G2, a second G1 without an attribute, and the blank
    // last row.
    QCOMPARE(w.lines().GdMx()->rows(), 5);
    // G2's quantity becomes 4, checked in the stored lines.
    typeIntoCell(w, 2, 3, QStringLiteral("4"));

    // The strip's picker answers into the strip's code box.
    WhenModal([](QWidget* d) {
        // The strip's picker hides the batch box, since it fills a single code box.
        QVERIFY(control<QCheckBox>(d, "Chkstyle")->isHidden());
        chooseGoods(d, QStringLiteral("G2"));
    });
    control<QPushButton>(&w, "CmdQry")->click();
    QCOMPARE(control<QLineEdit>(&w, "TxtHPBM")->text(), QStringLiteral("G2"));

    // Pictures of the window for a person to look at: VX_SCREENSHOTS=<folder>.
    const QString pictures = qEnvironmentVariable("VX_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        w.resize(960, 560);
        QTest::qWait(50);
        w.grab().save(pictures + QStringLiteral("/B1-editing.png"));
    }
    trigger(&w, "Menu_save");
    if (!pictures.isEmpty()) {
        QTest::qWait(50);
        w.grab().save(pictures + QStringLiteral("/B1-document.png"));
        control<QTabBar>(&w, "TabS")->setCurrentIndex(0);
        QTest::qWait(50);
        w.grab().save(pictures + QStringLiteral("/B1-list.png"));
    }
    // The only box in the test is the refusal of the partial code.
    QCOMPARE(msgs.count(), 1);  // the unknown partial code only
    const RecordSet stored = set.db().query(
        QStringLiteral("SELECT F1, HPSX, F6 FROM TB11 WHERE F0 <> 'RK0' ORDER BY Oid"));
    QCOMPARE(stored.rowCount(), 3);
    QCOMPARE(stored.text(0, 0) + stored.text(0, 1), QStringLiteral("G1LOT1"));
    QCOMPARE(stored.text(1, 0), QStringLiteral("G2"));
    QCOMPARE(stored.value(1, 2).toDouble(), 4.0);
    // F3 of the new head stores the unit's code alone, not the code.name the combo showed.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TB1 WHERE F1 <> 'RK0'")).toString(),
             QStringLiteral("A001"));
}

void TestB1::goodsPickerKeepsToTheFixedSupplier_data()
{
    // fixedSupplier is written as the setting, supplierMenu says whether Menu_AA0 is offered, and
    // filtered is whether the picker keeps to the supplier.
    QTest::addColumn<bool>("fixedSupplier");
    QTest::addColumn<bool>("supplierMenu");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("setting on, suppliers offered") << true << true << true;
    QTest::newRow("setting on, suppliers not offered") << true << false << false;
    QTest::newRow("setting off") << false << true << false;
}

// With fixed suppliers on and the supplier records offered in the main menu,
// the goods picker of a purchase receipt lists the chosen supplier's goods.
void TestB1::goodsPickerKeepsToTheFixedSupplier()
{
    QFETCH(bool, fixedSupplier);
    QFETCH(bool, supplierMenu);
    QFETCH(bool, filtered);
    FreshAccountSet set;
    prepare(set);
    // The setting's row is deleted and written again, so the row's value is the only one present.
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {SetFixedSupplier});
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (?, ?)"),
                     {SetFixedSupplier, fixedSupplier ? 1 : 0});
    // Registers the supplier records item Menu_AA0, offered or not by the last argument.
    set.app().Menus.add(QString(), QStringLiteral("Menu_AA0"), QStringLiteral("供应商"), supplierMenu);
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    // The unit is typed as code.name, the form the combo uses.
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001.供应商一"));
    w.lines().GdMx()->setCurrent(1, 0);
    w.lines().GdMx_Click();
    QString caption;
    WhenModal([&caption](QWidget* d) {
        caption = d->windowTitle();
        QTest::mouseClick(control<QPushButton>(d, "Cmd2"), Qt::LeftButton);
    });
    QTest::mousePress(control<QPushButton>(&w, "CmdQuery"), Qt::LeftButton);
    // A filtered picker names the supplier's code in its caption, and that is what the test reads.
    QCOMPARE(caption.contains(QStringLiteral("(供应商：A001)")), filtered);
    QCOMPARE(msgs.count(), 0);
}

void TestB1::searchFindsOnlyThisType()
{
    FreshAccountSet set;
    prepare(set);
    // A fixed past date, used for RK1 and SC1.
    const QDate old(2024, 5, 13);
    saveReceipt(set, QStringLiteral("RK1"), old, {{QStringLiteral("G1"), 1, 2, QString()}});
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK1")), QString());
    saveReceipt(set, QStringLiteral("RK2"), QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    StockDoc production;
    // The production receipt shares the fixed date with RK1 but belongs to another type.
    production.head = {QStringLiteral("SC1"), old, QStringLiteral("P001")};
    production.lines = {StockDocLine{QStringLiteral("G1"), {}, 1, 1, 1}};
    QCOMPARE(SaveStockDoc(set.app(), ProductionReceiptPolicy(), QStringLiteral("生产入库单"), production, {}),
             QString());
    MessageScript msgs;
    B1 w(set.app(), false);
    Grid* list = control<Grid>(&w, "GD");
    // RK2 alone is listed: RK1 is audited and older, and SC1 is a production receipt.
    QCOMPARE(list->rows(), 2);  // the opening list: this month and the unaudited
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("RK2"));

    // "入库单号 = RK1 或者 入库单号 = SC1": the production receipt stays out.
    int fields = 0;
    WhenModal([&fields](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        // The number of search fields offered, checked as 7 after the dialog closes.
        fields = q->CmbF->count();
        // The first press of CmdAdd switches the dialog to its advanced mode; each later press
        // adds the condition built above it.
        q->CmdAdd->click();  // to the advanced mode with its condition list
        bool first = true;
        for (const char* no : {"RK1", "SC1"}) {
            if (!first)
                q->CmbLG->setCurrentText(QStringLiteral("或者"));
            first = false;
            q->CmbF->setCurrentIndex(0);
            // Calls the field combo's click handler so the dialog takes the field chosen by index.
            q->CmbF_Click();
            q->cmbGx->setCurrentText(QStringLiteral("等于(=)"));
            q->Txt->setText(QString::fromLatin1(no));
            q->CmdAdd->click();
        }
        q->CmdQuery->click();
    });
    trigger(&w, "Menu_query");
    QCOMPARE(fields, 7);
    // The search shows RK1 but not SC1, which the window's type keeps out.
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("RK1"));

    // Cancelled from the detail tab: back on the list, which stays as it was.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    // Cancelling from the detail tab returns to the list tab and leaves the list unchanged.
    WhenModal([](QWidget* d) { qobject_cast<Query*>(d)->CmdCancel->click(); });
    trigger(&w, "Menu_query");
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 0);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("RK1"));
    QCOMPARE(msgs.count(), 0);
}

void TestB1::exportReadBackByOpenpyxl()
{
    // Skips the test when the openpyxl reader is not available.
    SKIP_WITHOUT_OPENPYXL();
    FreshAccountSet set;
    prepare(set);
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(),
                {{QStringLiteral("G1"), 3, 2.5, QStringLiteral("A")}, {QStringLiteral("G2"), 2, 1.25, QString()}});
    MessageScript msgs;
    B1 w(set.app(), false);
    QTemporaryDir dir;
    // The list: the shown columns only, the amount as a number.
    const QString listFile = dir.filePath(QStringLiteral("list.xlsx"));
    // Exports the grid on the current tab, here the list.
    exportShown(&w, listFile, msgs);
    QVector<QVector<PeerCell>> rows = OpenpyxlRead(listFile);
    QCOMPARE(rows.size(), 2);
    // Seven columns, the ones the list shows.
    QCOMPARE(rows[0].size(), 7);
    QCOMPARE(rows[0][0].value.toString(), QStringLiteral("入库单号"));
    QCOMPARE(rows[1][0].value.toString(), QStringLiteral("RK1"));
    QCOMPARE(rows[1][5].type, QStringLiteral("n"));
    // The amount is written as a number cell (type n): 3 × 2.5 + 2 × 1.25 = 10.
    QCOMPARE(rows[1][5].value.toDouble(), 10.0);

    // The shown document's lines: price and amount numbers, the quantity with its unit as text.
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    const QString linesFile = dir.filePath(QStringLiteral("lines.xlsx"));
    exportShown(&w, linesFile, msgs);
    rows = OpenpyxlRead(linesFile);
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows[1][0].value.toString(), QStringLiteral("G1"));
    QCOMPARE(rows[1][2].value.toString(), QStringLiteral("A"));
    // The quantity goes out with its unit as text, while the price stays a number.
    QCOMPARE(rows[1][3].value.toString(), QStringLiteral("3 个"));
    QCOMPARE(rows[1][4].type, QStringLiteral("n"));
    QCOMPARE(rows[1][4].value.toDouble(), 2.5);
    // The second line's amount is 2 × 1.25 = 2.5.
    QCOMPARE(rows[2][5].value.toDouble(), 2.5);
}

void TestB1::lineImportFromAWorkbook()
{
    SKIP_WITHOUT_OPENPYXL();
    FreshAccountSet set;
    prepare(set, false);
    // Line import is turned on, which shows the CmdFexcel button while adding.
    set.app().ExcelLineImport = 1;
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("lines.xlsx"));
    // The workbook holds a heading and three lines, one of them the unknown code NOPE.
    RunOpenpyxl(QStringLiteral("wb = openpyxl.Workbook()\nws = wb.active\n"
                               "ws.append(['编码', '数量', '单价', '备注'])\n"
                               "ws.append(['G1', 2, 3.5, 'it\\'s'])\nws.append(['NOPE', 1, 1, ''])\n"
                               "ws.append(['G2', 4, 1.25, ''])\nwb.save(sys.argv[1])\n"),
                {book});
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
    QVERIFY(!control<QPushButton>(&w, "CmdFexcel")->isHidden());
    // The import reports two lines written, since NOPE is skipped, and returns the dialog caption
    // for the check below.
    const QString caption = importWorkbookLines(&w, book, msgs, QStringLiteral("成功写入 2 行数据"));
    QCOMPARE(caption, QStringLiteral("从Excel文件中读取入库单明细"));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w.lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(w.lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    // The total is 2 × 3.5 + 4 × 1.25 = 12.00.
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("12.00"));
    trigger(&w, "Menu_save");
    // Still one box, the import's report: the save adds none.
    QCOMPARE(msgs.count(), 1);
    // F9 of the head holds the total, while F9 of a line holds its remark.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM TB1")).toDouble(), 12.0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM TB11 WHERE F1 = 'G1'")).toString(),
             QStringLiteral("it's"));
}

// An imported price is written with its sign, its amount with it; a price typed into
// the cell still loses its sign.
void TestB1::lineImportKeepsThePriceSign()
{
    FreshAccountSet set;
    prepare(set, false);
    set.app().ExcelLineImport = 1;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("lines.txt"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A plain text source with one line: code G1, quantity 2, price -3.
    file.write("G1,2,-3\r\n");
    file.close();
    MessageScript msgs;
    B1 w(set.app(), false);
    trigger(&w, "Menu_Add");
    control<QComboBox>(&w, "CmbLB")->setEditText(QStringLiteral("A001"));
    importWorkbookLines(&w, source, msgs, QStringLiteral("成功写入 1 行数据"),
                        {{LCode, QStringLiteral("A")}, {LQty, QStringLiteral("B")}, {LPrice, QStringLiteral("C")}});
    QCOMPARE(msgs.pending(), 0);
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(lines->textMatrix(1, 4), QStringLiteral("-3"));
    // The imported price keeps its sign, so the amount is 2 × -3 = -6.
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("-6"));
    typeIntoCell(w, 1, 4, QStringLiteral("-4"));
    // The typed -4 loses its sign; LeadValue reads the leading number of the cell, here 4.
    QCOMPARE(LeadValue(lines->textMatrix(1, 4)), 4.0);
    trigger(&w, "Menu_cancel");
}

void TestB1::interruptedAuditIsFoundAtStartup()
{
    FreshAccountSet set;
    prepare(set);
    // Two G1 lines on one receipt, saved unaudited.
    saveReceipt(set, QStringLiteral("RK7"), QDate(2024, 5, 13),
                {{QStringLiteral("G1"), 1, 1, QString()}, {QStringLiteral("G1"), 1, 1, QString()}});
    // An audit of an older program, cut off after its header.
    set.db().execute(QStringLiteral("UPDATE TB1 SET SRT = 'S202405130001', F6 = '张三'"));
    set.db().execute(QStringLiteral("UPDATE TB11 SET SH = '张三'"));
    MessageScript msgs;
    // The startup check reports the half-audited document by number.
    msgs.expect(QStringLiteral("RK7"));
    CheckUnfinishedAudits(set.db());
    QCOMPARE(msgs.pending(), 0);
    // Unauditing and auditing again repairs it.
    QCOMPARE(UnauditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK7")), QString());
    QCOMPARE(AuditStockDoc(set.app(), PurchaseReceiptPolicy(), QStringLiteral("RK7")), QString());
    // After the unaudit and a fresh audit, the check raises no further box, so the count stays at
    // 1.
    CheckUnfinishedAudits(set.db());
    QCOMPARE(msgs.count(), 1);
}

void TestB1::mainMenuOpensEachModeOnce()
{
    FreshAccountSet set;
    prepare(set);
    // Registers the document windows under their menu items so OpenWindow can find them.
    RegisterDocumentWindows(set.app().Windows);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_BB3")));
    QPointer<B1> production = qobject_cast<B1*>(OpenedWindow(set.app(), QStringLiteral("Menu_BB3")));
    QVERIFY(production);
    // F3isBm is true for the production mode, whose unit is a department.
    QVERIFY(production->F3isBm());
    QCOMPARE(production->windowTitle(), QStringLiteral("生产入库单"));
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_BB3")));
    // Opening the same item again returns the existing window rather than a second one.
    QCOMPARE(OpenedWindow(set.app(), QStringLiteral("Menu_BB3")), production.data());
    // The purchase item takes the one receipt window over in its own mode.
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_BB0")));
    // The production window is deleted late, so the posted deletions are run before its pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!production);
    auto* purchase = qobject_cast<B1*>(OpenedWindow(set.app(), QStringLiteral("Menu_BB0")));
    QVERIFY(purchase);
    // Both items now lead to the one purchase window.
    QCOMPARE(OpenedWindow(set.app(), QStringLiteral("Menu_BB3")), purchase);
    QVERIFY(!purchase->F3isBm());
    QCOMPARE(purchase->windowTitle(), QStringLiteral("采购入库单"));
    QCOMPARE(control<QTabBar>(purchase, "TabS")->tabText(0), QStringLiteral("采购入库单列表"));
    QCOMPARE(control<QLabel>(purchase, "Lab2")->text(), QStringLiteral("供货单位"));
    purchase->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The audit question and the unaudit warnings are built with carriage returns;
// the clerk reads them on lines of their own, in the dialog and in the boxes.
void TestB1::auditAndUnauditTextsShowTheirLineBreaks()
{
    FreshAccountSet set;
    prepare(set);
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(), {{QStringLiteral("G1"), 1, 2, QString()}});
    B1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // GoodsTerm is the app's word for goods, built into every line of the texts below.
    const QString goods = set.app().GoodsTerm;
    QStringList question;
    WhenModal([&question](QWidget* box) {
        // The label's text is split on newlines to read the question's lines one by one.
        question = control<QLabel>(box, "LabInfo")->text().split(QLatin1Char('\n'));
        control<QRadioButton>(box, "Opt0")->setChecked(true);
        control<QPushButton>(box, "Cmd0")->click();
    });
    trigger(&w, "Menu_Ok");
    QCOMPARE(question, (QStringList{QStringLiteral("审核操作将对库存") + goods + QStringLiteral("进行更新，审核后单据将不可修改！"),
                                    QString(), QStringLiteral("真的要继续吗？")}));
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), set.app().OperatorName);

    ShownBoxes boxes;
    // The boxes are answered by button text: yes to both warnings, then OK to the report.
    boxes.answer(QStringLiteral("是")).answer(QStringLiteral("是")).answer(QStringLiteral("确定"));
    trigger(&w, "Menu_noOk");
    QCOMPARE(boxes.shown.size(), 3);
    const QStringList warning{QStringLiteral("如果这批已审核入库的") + goods + QStringLiteral("已经出库，"), QString(),
                              QStringLiteral("撤销审核操作可能会造成库存") + goods + QStringLiteral("数据出现负数，"),
                              QString(), QStringLiteral("并且影响出库成本的计算！")};
    // The first warning is the shared text, an empty line and the question.
    const QStringList first = warning + QStringList{QString(), QStringLiteral("真的要继续吗？")};
    // The second opens with 再次警告 and adds the advice to audit again soon before the question.
    const QStringList second = QStringList{QStringLiteral("再次警告:"), QString()} + warning +
                               QStringList{QString(), QStringLiteral("如果您确实需要修改此单，请在合理修改之后，尽快重新审核！"),
                                           QString(), QStringLiteral("真的要继续吗？")};
    QCOMPARE(boxes.shown[0].lines, first);
    QCOMPARE(boxes.shown[1].lines, second);
    QCOMPARE(boxes.shown[1].title, QStringLiteral("警告"));
    // The unaudit ran, leaving no auditor on the head.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F6 FROM TB1")).toString(), QString());
}

VX_REGISTER_TEST(TestB1)
#include "tst_b1.moc"

void TestB1::cellEditorStandsOffItsCell_data()
{
    QTest::addColumn<bool>("department");
    // col is the line grid column clicked; the production mode is tried on its price column.
    QTest::addColumn<int>("col");
    QTest::newRow("purchase, code") << false << 0;
    QTest::newRow("purchase, attribute") << false << 2;
    QTest::newRow("purchase, quantity") << false << 3;
    QTest::newRow("production, code") << true << 0;
    QTest::newRow("production, price") << true << 4;
}

// The cell editor stands on the detail frame at the cell's place in the line grid moved 65
// twips right and 700 down, with the cell's size: the lines stand 80 twips in and 730 down,
// so the editor covers its cell a pixel left of and two above it. A picker button stands
// inside the editor's right end, from 25 twips below its top to 5 above its bottom.
void TestB1::cellEditorStandsOffItsCell()
{
    QFETCH(bool, department);
    QFETCH(int, col);
    FreshAccountSet set;
    // Attributes are on, so the attribute column takes the editor too.
    prepare(set, true);
    MessageScript msgs;
    B1 w(set.app(), department);
    w.resize(1100, 700);
    w.show();
    // Frm is the detail frame, in whose coordinates both the grid and the editor are measured.
    auto* frm = control<QWidget>(&w, "Frm");
    Grid* g = w.lines().GdMx();
    // Px converts twips to pixels; the grid stands 80 twips in and 480 + 250 = 730 down.
    QCOMPARE(g->mapTo(frm, QPoint(0, 0)), QPoint(Px(80), Px(480 + 250)));
    trigger(&w, "Menu_Add");
    stripLine(w, QStringLiteral("G1"), QStringLiteral("2"));
    // Commits the attribute editor the strip opened, if it opened one, so the click below opens a
    // fresh editor.
    if (!w.lines().TxtEnter()->isHidden())
        w.lines().commitEditor();  // the attribute cell the strip opened
    QLineEdit* editor = w.lines().TxtEnter();
    // A click in the cell's centre opens the editor on that cell.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, col).center());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isHidden(), TestWaitMs());
    QCOMPARE(w.lines().curMxC(), col);
    const QRect cell = g->cellRect(1, col);
    // The cell's top-left is mapped from the viewport into the grid, so a header or frame offset
    // is counted in.
    const QPoint cellInGrid = g->viewport()->mapTo(g, cell.topLeft());
    const QRect place(editor->mapTo(frm, QPoint(0, 0)), editor->size());
    // The editor's place is the cell's place in the grid moved (65, 700) twips, with the cell's
    // size.
    QCOMPARE(place, QRect(cellInGrid + QPoint(Px(65), Px(700)), cell.size()));
    // Against the cell's place in the frame that is (65 − 80, 700 − 730) = (−15, −30) twips,
    // asserted as one pixel left and two up.
    QCOMPARE(place.topLeft(), g->viewport()->mapTo(frm, cell.topLeft()) - QPoint(1, 2));
    // Only the code and attribute columns carry a picker button; the other columns have none.
    QPushButton* picker = col == 0   ? control<QPushButton>(&w, "CmdQuery")
                          : col == 2 ? control<QPushButton>(&w, "CmdSX")
                                     : nullptr;
    if (picker) {
        QVERIFY(picker->isVisible());
        const QRect button(picker->mapTo(frm, QPoint(0, 0)), picker->size());
        QCOMPARE(button.right(), place.right());
        QCOMPARE(button.top(), place.top() + Px(25));
        // Top 25 twips down and height 30 twips less leave 5 twips above the editor's bottom.
        QCOMPARE(button.height(), place.height() - Px(30));
    }
    w.lines().commitEditor();
    trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
}

void TestB1::rowColourFromThePopup_data()
{
    QTest::addColumn<bool>("onLines");
    // item picks the menu entry Menu_SetColor1 or Menu_SetColor2.
    QTest::addColumn<int>("item");       // 1 background, 2 text
    // The grid's own colour and a cancel both leave the row as it shows, so neither is written.
    QTest::addColumn<QString>("choice"); // "own": the grid's own colour, "cancel", or a colour name
    QTest::addColumn<bool>("written");
    QTest::newRow("list, the grid's own background") << false << 1 << "own" << false;
    QTest::newRow("list, background cancelled") << false << 1 << "cancel" << false;
    QTest::newRow("list, red background") << false << 1 << "red" << true;
    QTest::newRow("list, the grid's own text colour") << false << 2 << "own" << false;
    QTest::newRow("list, blue text") << false << 2 << "blue" << true;
    QTest::newRow("lines, the grid's own background") << true << 1 << "own" << false;
    QTest::newRow("lines, red background") << true << 1 << "red" << true;
}

// A row without a colour of its own, coloured from the popup of the receipt list or of the
// lines: a choice that leaves the row as it shows (the grid's own colour, or the dialog
// cancelled) writes nothing; another colour is stored and paints the row.
void TestB1::rowColourFromThePopup()
{
    QFETCH(bool, onLines);
    QFETCH(int, item);
    QFETCH(QString, choice);
    QFETCH(bool, written);
    FreshAccountSet set;
    prepare(set);
    saveReceipt(set, QStringLiteral("RK1"), QDate::currentDate(),
                {{QStringLiteral("G1"), 1, 2, QString()}, {QStringLiteral("G2"), 1, 1, QString()}});
    MessageScript msgs;
    B1 w(set.app(), false);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    if (onLines)
        control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    Grid* g = onLines ? w.lines().GdMx() : control<Grid>(&w, "GD");
    QCOMPARE(g->textMatrix(1, 0), onLines ? QStringLiteral("G1") : QStringLiteral("RK1"));
    // The grid's default colour for the chosen item, the choice that must change nothing.
    const QColor own = item == 1 ? g->defaultBackColor() : g->defaultForeColor();
    // Answers the colour dialog with the given colour, or with nothing for a cancel.
    DialogScript dialogs;
    if (choice == QLatin1String("cancel"))
        dialogs.pickColour(std::nullopt);
    else
        dialogs.pickColour(choice == QLatin1String("own") ? own : QColor(choice));
    const QString name = QStringLiteral("Menu_SetColor%1").arg(item);
    bool chosen = false;
    // Chooses the named item in the popup the right-click opens, and notes that a popup appeared.
    WhenPopup([name, &chosen](QMenu* m) {
        chosen = true;
        ChoosePopupItem(m, name);
    });
    // The right-click on row 1 sets the colour of that whole row.
    RightClick(g->viewport(), g->cellRect(1, 1).center());
    QVERIFY(chosen);

    // Background is stored in BColor and text colour in FColor.
    const QString column = item == 1 ? QStringLiteral("BColor") : QStringLiteral("FColor");
    // A line's colour is stored on its TB11 row, found by document and Oid 1; a list row's colour
    // on its TB1 head.
    const QVariant stored = onLines
        ? set.db().scalar(QStringLiteral("SELECT %1 FROM TB11 WHERE F0 = 'RK1' AND Oid = 1").arg(column))
        : set.db().scalar(QStringLiteral("SELECT %1 FROM TB1 WHERE F1 = 'RK1'").arg(column));
    // Column 3 is read, away from the clicked cell, to show that the whole row is painted.
    const QColor painted = item == 1 ? g->cellBackColor(1, 3) : g->cellForeColor(1, 3);
    if (written) {
        // The stored value is the colour as Grid::colorToValue encodes it.
        QCOMPARE(stored.toLongLong(), Grid::colorToValue(QColor(choice)));
        QCOMPARE(painted, QColor(choice));
    } else {
        // Nothing written leaves the column NULL, and the row keeps no colour of its own, read as
        // an invalid colour.
        QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
        QVERIFY(!painted.isValid());
    }
    QCOMPARE(msgs.count(), 0);
}
