#include "AccountsSupport.h"

#include "accounts/Register.h"
#include "accounts/VoucherForm.h"
#include "basicdata/QueryGys.h"
#include "core/App.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "forms/RecordListGrid.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/DrawnColour.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/ShownBoxes.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Both voucher windows on both sides, driven through their named controls on a real account set.
class TestVoucherWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addEditDeleteThroughTheWindow_data();
    void addEditDeleteThroughTheWindow();
    void unreadableReservationsLeaveTheNumberProposed_data();
    void unreadableReservationsLeaveTheNumberProposed();
    void refusalsKeepTheEntry_data();
    void refusalsKeepTheEntry();
    void editOfAVoucherChangedElsewhereIsRefused();
    void balancePastWhatIsKeptIsRefused_data();
    void balancePastWhatIsKeptIsRefused();
    void newVoucherStartsWithToday_data();
    void newVoucherStartsWithToday();
    void aSaveWithoutADateIsRefused_data();
    void aSaveWithoutADateIsRefused();
    void downThenEnterTakesTheFirstUnit_data();
    void downThenEnterTakesTheFirstUnit();
    void enterWalksThePaymentPage_data();
    void enterWalksThePaymentPage();
    void focusedFieldTurnsPaleGreenWhileEditing_data();
    void focusedFieldTurnsPaleGreenWhileEditing();
    void aBrowsedFieldKeepsTheFocusUnchanged_data();
    void aBrowsedFieldKeepsTheFocusUnchanged();
    void voucherPageStandsInTwoColumns_data();
    void voucherPageStandsInTwoColumns();
    void fieldsShowForColumnsWithAWidth_data();
    void fieldsShowForColumnsWithAWidth();
    void tabStripKeepsTheFocusAfterAnEntry_data();
    void tabStripKeepsTheFocusAfterAnEntry();
    void anUnchangedEditKeepsTheStoredAmount_data();
    void anUnchangedEditKeepsTheStoredAmount();
    void aPickerWithoutAChoiceLeavesTheUnit_data();
    void aPickerWithoutAChoiceLeavesTheUnit();
    void listShowsAmountsAsStoredAndASavedRowAsTyped();
    void anEmptyMonthLeavesTheStatusLine();
    void clickOnTheListWritesTheStatusLine_data();
    void clickOnTheListWritesTheStatusLine();
    void summaryKeepsToItsColumn();
    void sortItemsOrderTheList_data();
    void sortItemsOrderTheList();
    void listColumnsFollowTheWindowAfterASort_data();
    void listColumnsFollowTheWindowAfterASort();
    void closingWithAnUnsavedEntryAsks();
    void returnOnTheDropQuestionKeepsTheEntry_data();
    void returnOnTheDropQuestionKeepsTheEntry();
    void cancelledAddLeavesABlankRowForTheNext();
    void commandsAskTheSidesDigit_data();
    void commandsAskTheSidesDigit();
    void exportLeavesTheHiddenColumnsOut();
    void menuItemsOpenTheirSide_data();
    void menuItemsOpenTheirSide();
    void commandMessagesStandOverTheirWindow_data();
    void commandMessagesStandOverTheirWindow();
    void copyOffersTheCurrentCell_data();
    void copyOffersTheCurrentCell();
    void savedRowShowsTheMakerFieldUntilAReload_data();
    void savedRowShowsTheMakerFieldUntilAReload();
    void aDateFieldWithoutADateTakesToday_data();
    void aDateFieldWithoutADateTakesToday();
};

namespace {

std::unique_ptr<VoucherForm> openWindow(App& app, DocKind kind)
{
    std::unique_ptr<VoucherForm> w;
    if (kind == DocKind::AddedPayable || kind == DocKind::AddedReceivable)
        w = std::make_unique<YingLst>(app, kind);
    else
        w = std::make_unique<PayLst>(app, kind);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(900, 500);
    w->show();
    return w;
}

QLineEdit* field(VoucherForm& w, int i)
{
    return w.findChild<QLineEdit*>(QStringLiteral("Txt%1").arg(i));
}

void trigger(VoucherForm& w, const char* name)
{
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(a, name);
    QVERIFY2(a->isVisible(), name);
    a->trigger();
}

void kinds()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("amountColumn");
    QTest::newRow("added payable") << code(DocKind::AddedPayable) << "S1" << "YF" << "YF";
    QTest::newRow("added receivable") << code(DocKind::AddedReceivable) << "C1" << "YS" << "YF";
    QTest::newRow("payment") << code(DocKind::Payment) << "S1" << "FK" << "FK";
    QTest::newRow("receipt") << code(DocKind::Receipt) << "C1" << "SK" << "FK";
}

// A clerk's visit to the date field: an added payable or receivable takes
// today's date when the field gets the focus.
void visitDate(VoucherForm& w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    field(w, 1)->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(!field(w, 1)->text().isEmpty(), TestWaitMs());
}

// An add in the active window, as a clerk starts it: the number field has the focus.
void addWithTheNumberFocused(VoucherForm& w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    trigger(w, "Menu_Add");
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(field(w, 0)), TestWaitMs());
}

bool datedOnAdd(DocKind kind)
{
    return kind == DocKind::Payment || kind == DocKind::Receipt;
}

struct Books {
    FreshAccountSet set;
    MessageScript messages;
    Books()
    {
        set.loginAs(QStringLiteral("001"));
        AddAccountUnits(set.db());
    }
    Database& db() { return set.db(); }
};

}  // namespace

void TestVoucherWindows::addEditDeleteThroughTheWindow_data()
{
    kinds();
}

void TestVoucherWindows::addEditDeleteThroughTheWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    QFETCH(QString, prefix);
    QFETCH(QString, amountColumn);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    QCOMPARE(w->property("LB").toInt(), kind);
    QCOMPARE(w->ListCount, 0);
    QCOMPARE(w->GD->rows(), 2);

    // A voucher added to an empty list.
    trigger(*w, "Menu_Add");
    QCOMPARE(w->Edstu, 1);
    QVERIFY(!w->TabS->isEnabled());
    QVERIFY(field(*w, 0)->text().startsWith(prefix + QDate::currentDate().toString(QStringLiteral("yyMM"))));
    QCOMPARE(field(*w, 7)->text(), b.set.app().OperatorName);
    QVERIFY(field(*w, 7)->isReadOnly());
    const QString number = field(*w, 0)->text();
    const QDate date = QDate::currentDate().addDays(-2);
    field(*w, 1)->setText(DateText(date));
    field(*w, 2)->setText(unit);
    field(*w, 5)->setText(QStringLiteral("25"));
    field(*w, 8)->setText(QStringLiteral("一月账"));
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(w->ListCount, 1);
    QCOMPARE(w->TabS->currentIndex(), 0);
    QCOMPARE(w->GD->textMatrix(1, 0), number);
    QVERIFY(w->GD->textMatrix(1, 2).startsWith(unit + QLatin1Char('.')));
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT %1 FROM TB1 WHERE F1 = ?").arg(amountColumn), {number}).toDouble(),
             25.0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT LB FROM TB1 WHERE F1 = ?"), {number}).toInt(), kind);

    // ... can be edited at once,
    trigger(*w, "Menu_edit");
    QCOMPARE(w->Edstu, 2);
    QCOMPARE(field(*w, 5)->text(), QStringLiteral("25"));
    field(*w, 5)->setText(QStringLiteral("30"));
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(w->ListCount, 1);
    QCOMPARE(w->GD->textMatrix(1, 5), QStringLiteral("30"));  // as typed
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
    const double opening = unit == QLatin1String("S1") ? 100 : 50;
    const double sign = amountColumn == QLatin1String("YF") ? 1 : -1;
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = ?"), {number}).toDouble(),
             opening + sign * 30);
    QCOMPARE(ChainFault(b.db()), QString());

    // ... and deleted at once.
    b.messages.expect(QStringLiteral("真的要删除[") + number, MB::Yes);
    trigger(*w, "Menu_del");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(w->ListCount, 0);
    QCOMPARE(w->GD->rows(), 2);
    QCOMPARE(w->GD->textMatrix(1, 0), QString());
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
}

void TestVoucherWindows::unreadableReservationsLeaveTheNumberProposed_data()
{
    kinds();
}

// Reservations that cannot be read hold no number: the add proposes the day's first number
// without a word.
void TestVoucherWindows::unreadableReservationsLeaveTheNumberProposed()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    Books b;
    b.db().execute(QStringLiteral("ALTER TABLE DanNo RENAME TO DanNo_gone"));
    auto w = openWindow(b.set.app(), DocKind(kind));
    trigger(*w, "Menu_Add");
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(field(*w, 0)->text(), prefix + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("0001"));
    QCOMPARE(b.messages.count(), 0);
    trigger(*w, "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
}

void TestVoucherWindows::refusalsKeepTheEntry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("number");  // "" keeps the proposed number
    QTest::addColumn<QString>("date");    // "" is today
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shownUnit");  // the unit field after the refusal
    QTest::newRow("customer on the supplier side") << code(DocKind::Payment) << "" << "" << "C1" << "5" << "在系统资料库中不存在[C1]这个供应商" << "C1";
    QTest::newRow("supplier on the customer side") << code(DocKind::AddedReceivable) << "" << "" << "S1" << "5" << "在系统资料库中不存在[S1]这个客户" << "S1";
    QTest::newRow("letters after the digits") << code(DocKind::AddedPayable) << "" << "" << "S1" << "12abc" << "[12abc]不是有效的数字，请重新输入！" << "S1.供应商一";
    QTest::newRow("thousands separator") << code(DocKind::Receipt) << "" << "" << "C1" << "1,000" << "[1,000]不是有效的数字，请重新输入！" << "C1.客户一";
    QTest::newRow("309 nines") << code(DocKind::AddedPayable) << "" << "" << "S1" << QString(309, QLatin1Char('9')) << "]数值太大，不能超过15位整数！" << "S1.供应商一";
    QTest::newRow("20 digits") << code(DocKind::Receipt) << "" << "" << "C1" << "12345678901234567890" << "[12345678901234567890]数值太大，不能超过15位整数！" << "C1.客户一";
    QTest::newRow("infinity") << code(DocKind::Payment) << "" << "" << "S1" << "inf" << "请填写付款金额!" << "S1.供应商一";
    QTest::newRow("letters only") << code(DocKind::AddedPayable) << "" << "" << "S1" << "abc" << "请填写应付金额!" << "S1.供应商一";
    QTest::newRow("nought") << code(DocKind::AddedReceivable) << "" << "" << "C1" << "0" << "请填写应收金额!" << "C1.客户一";
    QTest::newRow("empty amount") << code(DocKind::Payment) << "" << "" << "S1" << "" << "请填写付款金额!" << "S1.供应商一";
    QTest::newRow("number of a stock document") << code(DocKind::AddedPayable) << "rk9" << "" << "S1" << "5" << "系统中已经存在 RK9 这个凭证号！" << "S1.供应商一";
    QTest::newRow("no number") << code(DocKind::Receipt) << " " << "" << "C1" << "5" << "请填写凭证号！" << "C1";
    QTest::newRow("no such day") << code(DocKind::Payment) << "" << "2026-2-30" << "S1" << "5" << "请填写付款日期!" << "S1";
    QTest::newRow("no date") << code(DocKind::AddedReceivable) << "" << " " << "C1" << "5" << "请填写凭证日期!" << "C1";
    QTest::newRow("letters for a payment date") << code(DocKind::Payment) << "" << "abc" << "S1" << "5" << "请填写付款日期!" << "S1";
    QTest::newRow("letters for a receipt date") << code(DocKind::Receipt) << "" << "abc" << "C1" << "5" << "请填写收款日期!" << "C1";
    QTest::newRow("digits for a date") << code(DocKind::AddedPayable) << "" << "12" << "S1" << "5" << "请填写凭证日期!" << "S1";
}

void TestVoucherWindows::refusalsKeepTheEntry()
{
    QFETCH(int, kind);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, unit);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, shownUnit);
    Books b;
    // A stock document holds a number no voucher may take; it is not listed.
    PostStockDocument(b.set.app(), QStringLiteral("RK9"), QDate::currentDate(), QStringLiteral("S1"), 10);
    auto w = openWindow(b.set.app(), DocKind(kind));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    trigger(*w, "Menu_Add");
    if (!number.isEmpty())
        field(*w, 0)->setText(number.trimmed());
    field(*w, 1)->setText(date.isEmpty() ? DateText(QDate::currentDate()) : date.trimmed());
    field(*w, 2)->setText(unit);
    field(*w, 5)->setText(amount);
    b.messages.expect(message);
    trigger(*w, "Menu_save");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(w->TabS->currentIndex(), 1);
    // Every refusal leaves the focus on the number field, in its focus colour.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(field(*w, 0)), TestWaitMs());
    QCOMPARE(field(*w, 0)->palette().color(QPalette::Base), QColor(192, 255, 192));
    // A unit found before the refusal stands completed to code and name.
    QCOMPARE(field(*w, 2)->text(), shownUnit);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE LB = ?"), {kind}).toInt(), 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 0);
    // Cancelled, the empty row stays for the next add.
    trigger(*w, "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(w->GD->rows(), 2);
    b.messages.expect(QStringLiteral("无数据可删除！"));
    trigger(*w, "Menu_del");
    QCOMPARE(b.messages.pending(), 0);
}

// A voucher whose re-chaining would carry a balance of its unit past what a number keeps
// (its own, or a later document's) is refused naming the unit, and nothing is written.
void TestVoucherWindows::balancePastWhatIsKeptIsRefused_data()
{
    QTest::addColumn<int>("days");  // the voucher's date, days after the stock document's
    QTest::addColumn<QString>("message");
    QTest::newRow("its own balance") << 1 << "之后的往来余额[1.0000000000001E+15]数值太大，不能超过15位整数！";
    QTest::newRow("a later document's balance")
        << -1 << "往来单位[S1.供应商一]在单据 RK1 之后的往来余额[1.0000000000001E+15]数值太大，不能超过15位整数！";
}

void TestVoucherWindows::balancePastWhatIsKeptIsRefused()
{
    QFETCH(int, days);
    QFETCH(QString, message);
    Books b;
    const QDate day = QDate::currentDate().addDays(-3);
    PostStockDocument(b.set.app(), QStringLiteral("RK1"), day, QStringLiteral("S1"), 9e14);
    auto w = openWindow(b.set.app(), DocKind::AddedPayable);
    trigger(*w, "Menu_Add");
    const QString number = field(*w, 0)->text();
    field(*w, 1)->setText(DateText(day.addDays(days)));
    field(*w, 2)->setText(QStringLiteral("S1"));
    field(*w, 5)->setText(QStringLiteral("100000000000000"));
    b.messages.expect(message);
    trigger(*w, "Menu_save");
    QCOMPARE(b.messages.pending(), 0);
    if (days > 0)
        QCOMPARE(b.messages.last().text, QStringLiteral("保存失败，数据没有改变：往来单位[S1.供应商一]在单据 ") + number +
                                              QStringLiteral(" ") + message);
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE LB = ?"), {code(DocKind::AddedPayable)}).toInt(), 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = 'RK1'")).toDouble(), 9e14 + 100);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 0);
    QCOMPARE(ChainFault(b.db()), QString());
}

void TestVoucherWindows::editOfAVoucherChangedElsewhereIsRefused()
{
    Books b;
    AddVoucher(b.set.app(), DocKind::Receipt, QStringLiteral("SK1"), QDate::currentDate(), QStringLiteral("C1"), 8);
    auto w = openWindow(b.set.app(), DocKind::Receipt);
    QCOMPARE(w->ListCount, 1);
    trigger(*w, "Menu_edit");
    field(*w, 5)->setText(QStringLiteral("9"));
    // Another workstation changes the receipt meanwhile.
    const VoucherSide side = VoucherSideOf(DocKind::Receipt);
    const LoadedVoucher there{QStringLiteral("SK1"), StoredVoucherVersion(b.db(), side, QStringLiteral("SK1"))};
    VoucherInput other{QStringLiteral("SK1"), QDate::currentDate(), QStringLiteral("C1"), QStringLiteral("7"), {}, {}};
    QCOMPARE(int(SaveVoucher(b.set.app(), side, other, &there).status), int(VoucherSaveStatus::Saved));
    const QString stored = b.db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = 'SK1'")).toString();
    b.messages.expect(QStringLiteral("该凭证已被其他用户修改或删除"));
    trigger(*w, "Menu_save");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(w->Edstu, 2);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT FK FROM TB1 WHERE F1 = 'SK1'")).toDouble(), 7.0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F1 = 'SK1'")).toString(), stored);
    QCOMPARE(ChainFault(b.db()), QString());
}

void TestVoucherWindows::newVoucherStartsWithToday_data()
{
    kinds();
}

// A payment or receipt starts dated today and is saved so without the date
// field ever having been entered; an added payable or receivable starts
// without a date and takes today's when the date field gets the focus.
void TestVoucherWindows::newVoucherStartsWithToday()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    trigger(*w, "Menu_Add");
    if (datedOnAdd(DocKind(kind))) {
        QCOMPARE(field(*w, 1)->text(), DateText(QDate::currentDate()));
    } else {
        QCOMPARE(field(*w, 1)->text(), QString());
        visitDate(*w);
        QCOMPARE(field(*w, 1)->text(), DateText(QDate::currentDate()));
        QVERIFY(w->DTP->isVisible());
        QCOMPARE(w->DTP->date(), QDate::currentDate());
    }
    field(*w, 2)->setText(unit);
    field(*w, 5)->setText(QStringLiteral("12"));
    const QString number = field(*w, 0)->text();
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT F2 FROM TB1 WHERE F1 = ?"), {number}).toString(),
             SqlDate(QDate::currentDate()));
}

void TestVoucherWindows::aSaveWithoutADateIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("message");
    QTest::newRow("added payable") << code(DocKind::AddedPayable) << "S1" << "请填写凭证日期!";
    QTest::newRow("added receivable") << code(DocKind::AddedReceivable) << "C1" << "请填写凭证日期!";
    QTest::newRow("payment") << code(DocKind::Payment) << "S1" << "请填写付款日期!";
    QTest::newRow("receipt") << code(DocKind::Receipt) << "C1" << "请填写收款日期!";
}

// A save whose date field is empty (an added voucher's date never visited, a
// payment's or receipt's date cleared) is refused for want of the date and
// stores nothing; once the field has had the focus the same entry is saved.
void TestVoucherWindows::aSaveWithoutADateIsRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    QFETCH(QString, message);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    addWithTheNumberFocused(*w);
    const QString number = field(*w, 0)->text();
    if (datedOnAdd(DocKind(kind)))
        field(*w, 1)->clear();
    QTest::keyClicks(field(*w, 5), QStringLiteral("12"));
    field(*w, 2)->setText(unit);
    b.messages.expect(message);
    trigger(*w, "Menu_save");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(b.messages.last().text, message);
    QCOMPARE(b.messages.last().icon(), int(MB::Information));
    QCOMPARE(b.messages.last().title, QString());
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(w->TabS->currentIndex(), 1);
    QCOMPARE(field(*w, 1)->text(), QString());
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 100")).toInt(), 0);

    visitDate(*w);
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT F2 FROM TB1 WHERE F1 = ?"), {number}).toString(),
             SqlDate(QDate::currentDate()));
}

void TestVoucherWindows::downThenEnterTakesTheFirstUnit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::newRow("added payable") << code(DocKind::AddedPayable) << "S1.供应商一";
    QTest::newRow("receipt") << code(DocKind::Receipt) << "C1.客户一";
}

void TestVoucherWindows::downThenEnterTakesTheFirstUnit()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    addWithTheNumberFocused(*w);
    // Number, Enter: the unit box stands over the empty unit field.
    QTest::keyClick(field(*w, 0), Qt::Key_Return);
    auto* units = w->findChild<QComboBox*>(QStringLiteral("CmbEnter2"));
    QTRY_VERIFY_WITH_TIMEOUT(units->hasFocus(), TestWaitMs());
    QCOMPARE(units->currentText(), QString());
    QTest::keyClick(units, Qt::Key_Down);
    QCOMPARE(units->currentText(), first);
    QTest::keyClick(units, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(field(*w, 5)->hasFocus(), TestWaitMs());
    QCOMPARE(field(*w, 2)->text(), first);
    QTest::keyClicks(field(*w, 5), QStringLiteral("8"));
    visitDate(*w);
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT F3 FROM TB1")).toString(), first.section(QLatin1Char('.'), 0, 0));
}

void TestVoucherWindows::enterWalksThePaymentPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("from");  // the control Enter is pressed in
    QTest::addColumn<QString>("to");    // the control that has the focus then
    const int pay = code(DocKind::Payment), take = code(DocKind::Receipt);
    QTest::newRow("number") << pay << "Txt0" << "CmbEnter2";
    QTest::newRow("unit box") << take << "CmbEnter2" << "Txt5";
    QTest::newRow("amount") << pay << "Txt5" << "Txt6";
    QTest::newRow("handler") << take << "Txt6" << "Txt8";
    QTest::newRow("summary") << pay << "Txt8" << "DTP";
    QTest::newRow("date picker") << take << "DTP" << "CmbEnter2";
    QTest::newRow("maker") << pay << "Txt7" << "CmdQGys";
}

// Enter on the payment and receipt page moves as Tab does: number, unit,
// amount, handler, summary, date, and from the maker (reached by a click) on
// to the unit picker button; the hidden fields are skipped.
void TestVoucherWindows::enterWalksThePaymentPage()
{
    QFETCH(int, kind);
    QFETCH(QString, from);
    QFETCH(QString, to);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    addWithTheNumberFocused(*w);
    // The date and unit fields hand the focus to their picker and box.
    const QString entered = from == QLatin1String("DTP") ? QStringLiteral("Txt1")
                            : from == QLatin1String("CmbEnter2") ? QStringLiteral("Txt2")
                                                                 : from;
    w->findChild<QWidget*>(entered)->setFocus(Qt::MouseFocusReason);
    QWidget* start = w->findChild<QWidget*>(from);
    QTRY_VERIFY_WITH_TIMEOUT(start->hasFocus(), TestWaitMs());
    QTest::keyClick(start, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget()->objectName(), to, TestWaitMs());
    trigger(*w, "Menu_cancel");
}

void TestVoucherWindows::focusedFieldTurnsPaleGreenWhileEditing_data()
{
    kinds();
}

// While a voucher is entered, the focused amount field turns pale green and
// takes its own colour again when left; while browsing it keeps its colour.
void TestVoucherWindows::focusedFieldTurnsPaleGreenWhileEditing()
{
    QFETCH(int, kind);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    QLineEdit* amount = field(*w, 5);
    const QColor own = amount->palette().color(QPalette::Base);
    trigger(*w, "Menu_Add");
    amount->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(amount->hasFocus(), TestWaitMs());
    QCOMPARE(amount->palette().color(QPalette::Base), QColor(192, 255, 192));
    field(*w, 6)->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(field(*w, 6)->hasFocus(), TestWaitMs());
    QCOMPARE(amount->palette().color(QPalette::Base), own);
    QCOMPARE(field(*w, 6)->palette().color(QPalette::Base), QColor(192, 255, 192));
}

void TestVoucherWindows::aBrowsedFieldKeepsTheFocusUnchanged_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("box");
    for (const DocKind kind : {DocKind::AddedPayable, DocKind::Receipt})
        for (const int box : {1, 2, 5})
            QTest::addRow("%d Txt%d", code(kind), box) << code(kind) << box;
}

// While browsing, a click into a field of the voucher page gives it the
// focus and changes nothing: no colour, no date picker, no unit box, the
// text as shown.
void TestVoucherWindows::aBrowsedFieldKeepsTheFocusUnchanged()
{
    QFETCH(int, kind);
    QFETCH(int, box);
    Books b;
    const bool suppliers = kind == code(DocKind::AddedPayable);
    AddVoucher(b.set.app(), DocKind(kind), QStringLiteral("V1"), QDate::currentDate(),
               suppliers ? QStringLiteral("S1") : QStringLiteral("C1"), 5);
    auto w = openWindow(b.set.app(), DocKind(kind));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    QTest::mouseDClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(1, 0).center());
    QTRY_COMPARE_WITH_TIMEOUT(w->TabS->currentIndex(), 1, TestWaitMs());
    QLineEdit* f = field(*w, box);
    const QString shown = f->text();
    const QColor own = f->palette().color(QPalette::Base);
    QVERIFY(!shown.isEmpty());
    QTest::mouseClick(f, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(f), TestWaitMs());
    QVERIFY(f->isReadOnly());
    QCOMPARE(f->palette().color(QPalette::Base), own);
    QVERIFY(!w->DTP->isVisible());
    QVERIFY(!w->CmbEnter2->isVisible());
    QCOMPARE(f->text(), shown);
    QCOMPARE(w->Edstu, 0);
}

void TestVoucherWindows::voucherPageStandsInTwoColumns_data()
{
    kinds();
}

// The voucher page at its design places (twips on Frm): each field 315
// high, its caption at 240 or 4200 level with it, the unit picker 255 x 315
// at 6840 over the unit field's right end, and the date picker and the unit
// box over their fields; the page 100 twips narrower and 400 lower than the
// tab strip's client area, the list lying over it.
void TestVoucherWindows::voucherPageStandsInTwoColumns()
{
    QFETCH(int, kind);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    const QRect client(0, w->TabS->height(), w->Client->width(), w->Client->height() - w->TabS->height());
    const QRect page(client.x(), client.y(), client.width() - 7, client.height() - 27);
    QCOMPARE(w->GD->geometry(), page);
    trigger(*w, "Menu_Add");
    QTRY_VERIFY_WITH_TIMEOUT(field(*w, 0)->hasFocus(), TestWaitMs());
    QCOMPARE(w->Frm->geometry(), page);
    const auto px = [](int left, int top, int width) {
        return QRect(Grid::twipsToPixels(left), Grid::twipsToPixels(top), Grid::twipsToPixels(width),
                     Grid::twipsToPixels(315));
    };
    const int places[9][3] = {{1200, 548, 1695},  {5160, 548, 1695},  {1200, 1371, 5655},
                              {5160, 1371, 1695}, {5160, 2194, 1695}, {1200, 2194, 1695},
                              {1200, 3017, 1695}, {5160, 3017, 1695}, {1200, 3840, 5655}};
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(field(*w, i)->geometry(), px(places[i][0], places[i][1], places[i][2]));
        const QRect caption = w->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i))->geometry();
        QCOMPARE(caption.left(), Grid::twipsToPixels(places[i][0] < 4200 ? 240 : 4200));
        QVERIFY2(qAbs(caption.center().y() - field(*w, i)->geometry().center().y()) <= 1,
                 qPrintable(QString::number(i)));
    }
    QVERIFY(w->CmdQGys->isVisible());
    QCOMPARE(w->CmdQGys->geometry(), QRect(456, 91, 17, 21));
    QCOMPARE(w->Lab9->geometry().topLeft(), QPoint(16, 312));
    QCOMPARE(w->Lab9->width(), 440);
    // The entry aids lie over their fields.
    field(*w, 1)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->DTP->isVisible(), TestWaitMs());
    QCOMPARE(w->DTP->geometry(), field(*w, 1)->geometry());
    field(*w, 2)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->CmbEnter2->isVisible(), TestWaitMs());
    QCOMPARE(w->CmbEnter2->geometry(), field(*w, 2)->geometry());
    // The unit list in its design colours as drawn: pale green, dark blue text.
    QCOMPARE(DrawnBackColour(w->CmbEnter2), QColor(192, 255, 192));
    QCOMPARE(w->CmbEnter2->lineEdit()->palette().color(QPalette::Text), QColor(0, 0, 192));
    trigger(*w, "Menu_cancel");
}

void TestVoucherWindows::fieldsShowForColumnsWithAWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("narrowedColumn");  // -1: none
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("as opened") << 900 << -1 << QList<int>{0, 1, 2, 5, 6, 7, 8};
    QTest::newRow("handler column narrowed to nothing") << 900 << 6 << QList<int>{0, 1, 2, 5, 7, 8};
    QTest::newRow("a window too narrow for any column") << 40 << -1 << QList<int>{};
}

// Every list column is the list's width / 8 less 60 twips, with no least
// width (the unit column twice the date's as shown, the related document and the
// payment method none); the voucher page shows the field of each column that
// is wider than 1 twip.
void TestVoucherWindows::fieldsShowForColumnsWithAWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(int, narrowedColumn);
    QFETCH(QList<int>, shown);
    Books b;
    AddVoucher(b.set.app(), DocKind::Payment, QStringLiteral("FK1"), QDate::currentDate(), QStringLiteral("S1"), 30);
    auto w = openWindow(b.set.app(), DocKind::Payment);
    w->resize(windowWidth, 500);
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    QTRY_COMPARE_WITH_TIMEOUT(w->width(), windowWidth, TestWaitMs());
    const int each = std::max(0, qRound(Grid::pixelsToTwips(w->GD->width()) / 8.0) - 60);
    // The unit column is twice the date's as shown: 2 x 108 pixels for a share
    // of 1613 to 1616 twips (107.5 to 107.7), not 215 from twice the share unrounded.
    const int unit = Grid::pixelsToTwips(2 * Grid::twipsToPixels(each));
    const int twips[9] = {each, each, unit, 0, 0, each, each, each, each};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(w->GD->colWidth(c), Grid::pixelsToTwips(Grid::twipsToPixels(twips[c])));
    if (narrowedColumn >= 0)
        w->GD->setColWidth(narrowedColumn, 0);
    w->TabS->setCurrentIndex(1);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(field(*w, i)->isVisible(), shown.contains(i));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i))->isVisible(), shown.contains(i));
    }
    QCOMPARE(field(*w, 0)->text(), QStringLiteral("FK1"));
}

void TestVoucherWindows::tabStripKeepsTheFocusAfterAnEntry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("ending");
    for (const DocKind kind : {DocKind::AddedPayable, DocKind::Receipt})
        for (const char* ending : {"Menu_save", "Menu_cancel"})
            QTest::addRow("%d %s", code(kind), ending) << code(kind) << QString::fromLatin1(ending);
}

// A save or a cancel ends with the focus on the tab strip, the list in front.
void TestVoucherWindows::tabStripKeepsTheFocusAfterAnEntry()
{
    QFETCH(int, kind);
    QFETCH(QString, ending);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    trigger(*w, "Menu_Add");
    field(*w, 2)->setText(DocKind(kind) == DocKind::AddedPayable ? QStringLiteral("S1") : QStringLiteral("C1"));
    field(*w, 5)->setText(QStringLiteral("8"));
    visitDate(*w);
    trigger(*w, ending.toLatin1().constData());
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(w->TabS->currentIndex(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w->TabS), TestWaitMs());
}

void TestVoucherWindows::anUnchangedEditKeepsTheStoredAmount_data()
{
    kinds();
}

// The list shows an amount to 15 digits; an edit starts from the amount as
// stored, and a save that changes nothing stores it again to its last digit,
// in the window that saved it and in a fresh one.
void TestVoucherWindows::anUnchangedEditKeepsTheStoredAmount()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    QFETCH(QString, amountColumn);
    Books b;
    const double amounts[] = {12345678901234.56, 99999999999999.99};
    AddVoucher(b.set.app(), DocKind(kind), QStringLiteral("V1"), QDate::currentDate(), unit, amounts[0]);
    AddVoucher(b.set.app(), DocKind(kind), QStringLiteral("V2"), QDate::currentDate(), unit, amounts[1]);
    const auto stored = [&](int i) {
        return b.db()
            .scalar(QStringLiteral("SELECT %1 FROM TB1 WHERE F1 = 'V%2'").arg(amountColumn).arg(i + 1))
            .toDouble();
    };
    const QString exact[] = {QStringLiteral("12345678901234.56"), QStringLiteral("99999999999999.98")};
    for (int window = 0; window < 2; ++window) {
        auto w = openWindow(b.set.app(), DocKind(kind));
        w->Menu_sortBy_Click(0);
        if (window == 0) {
            QCOMPARE(w->GD->textMatrix(1, 5), QStringLiteral("12345678901234.6"));
            QCOMPARE(w->GD->textMatrix(2, 5), QStringLiteral("100000000000000"));
        }
        for (int save = 0; save < 2; ++save)
            for (int i = 0; i < 2; ++i) {
                w->GD->setCurrent(i + 1, 0);
                trigger(*w, "Menu_edit");
                QCOMPARE(field(*w, 5)->text(), exact[i]);
                trigger(*w, "Menu_save");
                QCOMPARE(w->Edstu, 0);
                QCOMPARE(stored(i), amounts[i]);
            }
    }
}

void TestVoucherWindows::aPickerWithoutAChoiceLeavesTheUnit_data()
{
    QTest::addColumn<bool>("emptyRow");
    QTest::newRow("closed") << false;
    QTest::newRow("the empty row of a search that finds nothing") << true;
}

// The unit picker closed, or answering the empty row, leaves the unit field
// as it was; the focus still goes to the amount.
void TestVoucherWindows::aPickerWithoutAChoiceLeavesTheUnit()
{
    QFETCH(bool, emptyRow);
    Books b;
    auto w = openWindow(b.set.app(), DocKind::Payment);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    trigger(*w, "Menu_Add");
    field(*w, 2)->setText(QStringLiteral("S1"));
    WhenModal([emptyRow](QWidget* d) {
        auto* picker = qobject_cast<QueryGys*>(d);
        QVERIFY(picker);
        if (!emptyRow) {
            picker->close();
            return;
        }
        picker->Txt[0]->setText(QStringLiteral("ZZZ"));
        picker->Cmd1->click();
        QTest::mouseDClick(picker->GD->viewport(), Qt::LeftButton, {}, picker->GD->cellRect(1, 0).center());
    });
    w->CmdQGys->click();
    QCOMPARE(field(*w, 2)->text(), QStringLiteral("S1"));
    QTRY_VERIFY_WITH_TIMEOUT(field(*w, 5)->hasFocus(), TestWaitMs());
    trigger(*w, "Menu_cancel");
}

void TestVoucherWindows::listShowsAmountsAsStoredAndASavedRowAsTyped()
{
    Books b;
    AddVoucher(b.set.app(), DocKind::AddedPayable, QStringLiteral("YF1"), QDate::currentDate(), QStringLiteral("S1"), 300);
    AddVoucher(b.set.app(), DocKind::AddedPayable, QStringLiteral("YF2"), QDate::currentDate(), QStringLiteral("S1"),
               12.125);
    auto w = openWindow(b.set.app(), DocKind::AddedPayable);
    w->Menu_sortBy_Click(0);
    QCOMPARE(w->GD->textMatrix(1, 5), QStringLiteral("300"));
    QCOMPARE(w->GD->textMatrix(2, 5), QStringLiteral("12.125"));
    // An edit starts from the amount as stored: saved unchanged, it stays exact.
    w->GD->setCurrent(2, 0);
    trigger(*w, "Menu_edit");
    QCOMPARE(field(*w, 5)->text(), QStringLiteral("12.125"));
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT YF FROM TB1 WHERE F1 = 'YF2'")).toDouble(), 12.125);
    QCOMPARE(w->GD->textMatrix(2, 5), QStringLiteral("12.125"));
    // The row a save leaves shows the amount as it was typed until the list is read again.
    trigger(*w, "Menu_edit");
    field(*w, 5)->setText(QStringLiteral("12.50"));
    trigger(*w, "Menu_save");
    QCOMPARE(w->GD->textMatrix(2, 5), QStringLiteral("12.50"));
    w->Menu_sortBy_Click(1);
    w->Menu_sortBy_Click(0);
    QCOMPARE(w->GD->textMatrix(2, 5), QStringLiteral("12.5"));
}

void TestVoucherWindows::anEmptyMonthLeavesTheStatusLine()
{
    Books b;
    StatusFrame frame;
    b.set.app().MainWindow = &frame;
    frame.setStatusText(4, QStringLiteral("共 3 条记录 当前为第 2 条"));
    {
        auto w = openWindow(b.set.app(), DocKind::Payment);
        QCOMPARE(w->ListCount, 0);
        QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 2 条"));
        QCOMPARE(w->GD->rows(), 2);
    }
    AddVoucher(b.set.app(), DocKind::Payment, QStringLiteral("FK1"), QDate::currentDate(), QStringLiteral("S1"), 4);
    {
        auto w = openWindow(b.set.app(), DocKind::Payment);
        QCOMPARE(frame.statusText(4), QStringLiteral("共 1 条记录 当前为第 1 条"));
    }
    b.set.app().MainWindow = nullptr;
}

void TestVoucherWindows::clickOnTheListWritesTheStatusLine_data()
{
    kinds();
}

// A click on the list writes the status line for the clicked row, also on
// the current cell after another window wrote the line.
void TestVoucherWindows::clickOnTheListWritesTheStatusLine()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    Books b;
    StatusFrame frame;
    b.set.app().MainWindow = &frame;
    {
        for (const char* number : {"V1", "V2"})
            AddVoucher(b.set.app(), DocKind(kind), QString::fromLatin1(number), QDate::currentDate(), unit, 4);
        auto w = openWindow(b.set.app(), DocKind(kind));
        QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
        QCOMPARE(frame.statusText(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
        frame.setStatusText(4, QStringLiteral("其他窗口"));
        QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(w->GD->row(), w->GD->col()).center());
        QCOMPARE(frame.statusText(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
        QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(2, 5).center());
        QCOMPARE(w->CurrentRow, 2);
        QCOMPARE(frame.statusText(4), QStringLiteral("共 2 条记录 当前为第 2 条"));
        frame.setStatusText(4, QStringLiteral("其他窗口"));
        QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(2, 5).center());
        QCOMPARE(frame.statusText(4), QStringLiteral("共 2 条记录 当前为第 2 条"));
    }
    b.set.app().MainWindow = nullptr;
}

void TestVoucherWindows::summaryKeepsToItsColumn()
{
    Books b;
    auto w = openWindow(b.set.app(), DocKind::AddedReceivable);
    trigger(*w, "Menu_Add");
    field(*w, 2)->setText(QStringLiteral("C1"));
    field(*w, 5)->setText(QStringLiteral("3"));
    field(*w, 8)->setText(QString(32000, QChar(0x6458)));  // a pasted summary of 32 000 characters
    QCOMPARE(field(*w, 8)->text().size(), VoucherSummaryLength);
    visitDate(*w);
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT length(F10) FROM TB1")).toInt(), VoucherSummaryLength);
}

void TestVoucherWindows::sortItemsOrderTheList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("added payables") << code(DocKind::AddedPayable) << "YF"
                                    << QStringList{"&1.按凭证号", "&2.按凭证日期", "&3.按供应商", "&4.按应付金额",
                                                   "&5.按经手人", "&6.按制单人", "&7.按记账时间"};
    QTest::newRow("receipts") << code(DocKind::Receipt) << "SK"
                              << QStringList{"&1.按凭证号", "&2.按收款日期", "&3.按客户", "&4.按收款金额",
                                             "&5.按经手人", "&6.按制单人", "&7.按记账时间"};
}

void TestVoucherWindows::sortItemsOrderTheList()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    QFETCH(QStringList, captions);
    Books b;
    const bool suppliers = kind == code(DocKind::AddedPayable);
    const QString unitWord = suppliers ? QStringLiteral("S") : QStringLiteral("C");
    AddUnit(b.db(), {unitWord + QLatin1Char('3'), QStringLiteral("三"),
                     suppliers ? UnitKind::Supplier : UnitKind::Customer});
    // Voucher n: day, unit, amount, handler, maker, posting time; each sort item gives its own order.
    struct Row {
        int n, day, unit;
        double amount;
        const char *handler, *maker, *time;
    };
    for (const Row& r : {Row{2, 3, 1, 30, "c", "b", "2026-03-09 11:00:00"},
                         Row{3, 1, 2, 10, "b", "a", "2026-03-09 10:00:00"},
                         Row{1, 2, 3, 20, "a", "c", "2026-03-09 12:00:00"}}) {
        const QString no = prefix + QString::number(r.n);
        AddVoucher(b.set.app(), DocKind(kind), no, QDate(2026, 3, r.day), unitWord + QString::number(r.unit), r.amount);
        b.db().execute(QStringLiteral("UPDATE TB1 SET S1 = ?, F5 = ?, H8 = ? WHERE F1 = ?"),
                       {QString::fromLatin1(r.handler), QString::fromLatin1(r.maker), QString::fromLatin1(r.time), no});
    }
    const QList<QList<int>> orders{{1, 2, 3}, {3, 1, 2}, {2, 3, 1}, {2, 1, 3}, {1, 3, 2}, {3, 2, 1}, {1, 2, 3}};
    auto w = openWindow(b.set.app(), DocKind(kind));
    w->FillList(VoucherListHead(VoucherSideOf(DocKind(kind))));
    QCOMPARE(w->ListCount, 3);
    for (int item = 0; item < 7; ++item) {
        QAction* a = w->findChild<QAction*>(QStringLiteral("Menu_sortBy%1").arg(item));
        QCOMPARE(a->text(), captions[item]);
        a->trigger();
        QVERIFY(a->isChecked());
        QStringList shown, expected;
        for (int r = 1; r <= 3; ++r) {
            shown << w->GD->textMatrix(r, 0);
            expected << prefix + QString::number(orders[item][r - 1]);
        }
        QCOMPARE(shown, expected);
    }
    // Only the posting-time order shows the posting-time column.
    QVERIFY(w->GD->colWidth(9) > 0);
    w->findChild<QAction*>(QStringLiteral("Menu_sortBy0"))->trigger();
    QCOMPARE(w->GD->colWidth(9), 0);
}

void TestVoucherWindows::listColumnsFollowTheWindowAfterASort_data()
{
    QTest::addColumn<QList<int>>("sorts");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("timeShown");
    QTest::newRow("by time, wider") << QList<int>{VoucherSortByTime} << 1400 << true;
    QTest::newRow("by time, narrower") << QList<int>{VoucherSortByTime} << 760 << true;
    QTest::newRow("by time then by number") << QList<int>{VoucherSortByTime, 0} << 1200 << false;
    QTest::newRow("by number") << QList<int>{0} << 1200 << false;
    // So narrow that an eighth of the list less 60 twips is under 600 twips.
    QTest::newRow("by time, narrow") << QList<int>{VoucherSortByTime} << 330 << true;
    QTest::newRow("by number, narrow") << QList<int>{0} << 330 << false;
}

// The sort by posting time shows the time and halves the handler and maker
// columns; the next resize lays every column out over the list's width again.
void TestVoucherWindows::listColumnsFollowTheWindowAfterASort()
{
    QFETCH(QList<int>, sorts);
    QFETCH(int, width);
    QFETCH(bool, timeShown);
    Books b;
    AddVoucher(b.set.app(), DocKind::AddedPayable, QStringLiteral("YF1"), QDate::currentDate(), QStringLiteral("S1"), 5);
    auto w = openWindow(b.set.app(), DocKind::AddedPayable);
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    Grid* gd = w->GD;
    const bool byTime = sorts.contains(VoucherSortByTime);
    for (int item : sorts)
        w->findChild<QAction*>(QStringLiteral("Menu_sortBy%1").arg(item))->trigger();
    // Until the window is resized, the handler and maker keep the sort's width.
    if (byTime)
        for (int c : {6, 7})
            QVERIFY2(gd->colWidth(c) < gd->colWidth(0), qPrintable(QString::number(c)));

    const int before = gd->width();
    w->resize(width, 500);
    QTRY_VERIFY_WITH_TIMEOUT(gd->width() != before, TestWaitMs());
    // Columns 0 to 8 each take an eighth of the list less 60 twips, rounded, however
    // narrow that is; the unit two of them; the two unused columns stay hidden. As
    // everywhere, the grid shows no column narrower than its heading and texts need.
    const int each = qRound(RecordListWidthTwips(gd) / 8.0 - 60);
    QVERIFY(each > 0);
    const auto shown = [gd](int c, int twips) {
        return Grid::pixelsToTwips(std::max(Grid::twipsToPixels(twips), gd->neededWidth(c)));
    };
    // On a narrow window the unit's share is under the 1200 twips a floor of 600 gave it.
    if (width < 400)
        QVERIFY2(shown(2, 2 * each) < shown(2, 1200), qPrintable(QString::number(each)));
    for (int c : {0, 1, 5, 6, 7, 8})
        QVERIFY2(gd->colWidth(c) == shown(c, each),
                 qPrintable(QStringLiteral("column %1: %2 against %3").arg(c).arg(gd->colWidth(c)).arg(shown(c, each))));
    // The unit takes twice column 1 as the grid shows it, in whole pixels.
    QCOMPARE(gd->colWidth(2), shown(2, Grid::pixelsToTwips(2 * Grid::twipsToPixels(each))));
    QCOMPARE(gd->colWidth(3), 0);
    QCOMPARE(gd->colWidth(4), 0);
    // The posting time keeps the sort's 1800 twips (or what its text needs).
    if (timeShown)
        QVERIFY(gd->colWidth(VoucherTimeColumn) >= Grid::pixelsToTwips(Grid::twipsToPixels(1800)));
    else
        QCOMPARE(gd->colWidth(VoucherTimeColumn), 0);
    // So at every fraction of a pixel the share has: a few widths one pixel apart.
    for (int more = 1; more <= 8; ++more) {
        const int was = gd->width();
        w->resize(width + more, 500);
        QTRY_VERIFY_WITH_TIMEOUT(gd->width() != was, TestWaitMs());
        const int share = qRound(RecordListWidthTwips(gd) / 8.0 - 60);
        QCOMPARE(gd->colWidth(2), shown(2, Grid::pixelsToTwips(2 * Grid::twipsToPixels(share))));
    }
}

void TestVoucherWindows::closingWithAnUnsavedEntryAsks()
{
    Books b;
    auto w = openWindow(b.set.app(), DocKind::Payment);
    trigger(*w, "Menu_Add");
    field(*w, 2)->setText(QStringLiteral("S1"));
    b.messages.expect(QStringLiteral("还没有保存"), MB::No);
    w->close();
    QCOMPARE(b.messages.pending(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Edstu, 1);
    b.messages.expect(QStringLiteral("还没有保存"), MB::Yes);
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
}

void TestVoucherWindows::returnOnTheDropQuestionKeepsTheEntry_data()
{
    QTest::addColumn<bool>("toOtherSide");
    QTest::newRow("增加应付 closed") << false;
    QTest::newRow("增加应付 switched to 增加应收") << true;
}

// The question before a typed voucher is given up, by the window's close or by
// the window's other item, offers 否 as its default: a Return that meets it
// keeps the window on its side with the entry as typed.
void TestVoucherWindows::returnOnTheDropQuestionKeepsTheEntry()
{
    QFETCH(bool, toOtherSide);
    Books b;
    App& app = b.set.app();
    RegisterAccountWindows(app.Windows);
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_E00")));
    QPointer<VoucherForm> w = qobject_cast<VoucherForm*>(OpenedWindow(app, QStringLiteral("Menu_E00")));
    QVERIFY(w);
    const auto closeWindow = qScopeGuard([&w] {
        if (!w)
            return;
        if (w->Edstu != 0)
            w->Menu_cancel_Click();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    trigger(*w, "Menu_Add");
    field(*w, 5)->setText(QStringLiteral("12.5"));
    {
        ShownBoxes boxes;
        boxes.answerByKey(Qt::Key_Return);
        if (toOtherSide)
            OpenWindow(app, QStringLiteral("Menu_E01"));
        else
            w->close();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().lines, QStringList{QStringLiteral("正在编辑的凭证还没有保存，确实要放弃吗？")});
    }
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->lb(), code(DocKind::AddedPayable));
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(field(*w, 5)->text(), QStringLiteral("12.5"));
}

void TestVoucherWindows::cancelledAddLeavesABlankRowForTheNext()
{
    Books b;
    AddVoucher(b.set.app(), DocKind::AddedPayable, QStringLiteral("YF1"), QDate::currentDate(), QStringLiteral("S1"), 4);
    auto w = openWindow(b.set.app(), DocKind::AddedPayable);
    QCOMPARE(w->ListCount, 1);
    trigger(*w, "Menu_Add");
    QCOMPARE(w->GD->rows(), 3);
    QCOMPARE(w->CurrentRow, 2);
    trigger(*w, "Menu_cancel");
    QCOMPARE(w->TabS->currentIndex(), 0);
    // The blank row is no voucher: nothing to edit, nothing to delete.
    QCOMPARE(w->GD->rows(), 3);
    QCOMPARE(w->GD->textMatrix(2, 0), QString());
    w->TabS->setCurrentIndex(1);
    b.messages.expect(QStringLiteral("请选择要修改的行！"));
    trigger(*w, "Menu_edit");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(w->TabS->currentIndex(), 0);
    b.messages.expect(QStringLiteral("无数据可删除！"));
    trigger(*w, "Menu_del");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
    // The next add takes the blank row instead of appending another.
    trigger(*w, "Menu_Add");
    QCOMPARE(w->GD->rows(), 3);
    field(*w, 2)->setText(QStringLiteral("S1"));
    field(*w, 5)->setText(QStringLiteral("6"));
    visitDate(*w);
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(w->ListCount, 2);
    QCOMPARE(w->GD->rows(), 3);
    QCOMPARE(w->GD->textMatrix(2, 5), QStringLiteral("6"));
    // The saved row carries what the next edit checks: editing it at once is no stale edit.
    trigger(*w, "Menu_edit");
    QCOMPARE(field(*w, 5)->text(), QStringLiteral("6"));
    field(*w, 5)->setText(QStringLiteral("7"));
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT YF FROM TB1 WHERE F1 = ?"), {w->GD->textMatrix(2, 0)}).toDouble(),
             7.0);
}

void TestVoucherWindows::commandsAskTheSidesDigit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("word");  // the operator's accounts word
    QTest::addColumn<bool>("changes");  // add, edit and delete granted
    QTest::addColumn<bool>("exports");
    QTest::newRow("payment, item 1") << code(DocKind::Payment) << 11 << true << false;
    QTest::newRow("receipt, item 1") << code(DocKind::Receipt) << 11 << false << false;
    QTest::newRow("added receivable, items 2 and 3") << code(DocKind::AddedReceivable) << 1101 << true << true;
    QTest::newRow("added payable, item 3") << code(DocKind::AddedPayable) << 1001 << false << true;
}

void TestVoucherWindows::commandsAskTheSidesDigit()
{
    QFETCH(int, kind);
    QFETCH(int, word);
    QFETCH(bool, changes);
    QFETCH(bool, exports);
    Books b;
    const bool suppliers = kind == code(DocKind::Payment) || kind == code(DocKind::AddedPayable);
    AddVoucher(b.set.app(), DocKind(kind), QStringLiteral("V1"), QDate::currentDate(),
               suppliers ? QStringLiteral("S1") : QStringLiteral("C1"), 5);
    b.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                                  "VALUES ('002', '张三', '', 1, 1, 1, 1, 1, 1, ?, 1)"),
                   {word});
    b.set.loginAs(QStringLiteral("002"));
    auto w = openWindow(b.set.app(), DocKind(kind));
    QCOMPARE(w->ListCount, 1);
    // Edit first: a cancelled add leaves the current row on its blank row.
    for (const char* command : {"Menu_edit", "Menu_Add"}) {
        if (!changes)
            b.messages.expect(NoRightsText);
        trigger(*w, command);
        QCOMPARE(b.messages.pending(), 0);
        QCOMPARE(w->Edstu, changes ? (command == QLatin1String("Menu_Add") ? 1 : 2) : 0);
        if (changes)
            trigger(*w, "Menu_cancel");
    }
    w->GD->setCurrent(1, 0);
    b.messages.expect(changes ? QStringLiteral("真的要删除[V1]吗？") : NoRightsText, MB::No);
    trigger(*w, "Menu_del");
    QCOMPARE(b.messages.pending(), 0);
    // Export asks the print digit: granted, the export window opens.
    bool opened = false;
    if (exports)
        WhenModal([&opened](QWidget* dialog) {
            opened = true;
            dialog->close();
        });
    else
        b.messages.expect(NoRightsText);
    trigger(*w, "Menu_TE");
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(opened, exports);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 1);
}

void TestVoucherWindows::exportLeavesTheHiddenColumnsOut()
{
    Books b;
    AddVoucher(b.set.app(), DocKind::Receipt, QStringLiteral("SK1"), QDate::currentDate(), QStringLiteral("C1"), 12.125);
    auto w = openWindow(b.set.app(), DocKind::Receipt);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("receipts.csv"));
    b.messages.allowAny();
    WhenExportWindow(file, 1);
    trigger(*w, "Menu_TE");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join(QLatin1Char('|'))));
    // The shown columns only: neither the version a save checks nor the stored amount.
    QCOMPARE(lines[0].split(QLatin1Char(',')).size(), 8);
    QVERIFY2(lines[0].startsWith(QStringLiteral("凭证号,收款日期,客户,收款金额")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("SK1,")), qPrintable(lines[1]));
    QVERIFY2(!lines[1].contains(QLatin1Char('|')), qPrintable(lines[1]));
    QVERIFY2(lines[1].count(QStringLiteral("12.125")) == 1, qPrintable(lines[1]));
}

void TestVoucherWindows::menuItemsOpenTheirSide_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("listTab");
    QTest::addColumn<QString>("amountHeader");
    QTest::newRow("增加应付") << "Menu_E00" << code(DocKind::AddedPayable) << "增加应付" << "应付账列表" << "应付金额";
    QTest::newRow("增加应收") << "Menu_E01" << code(DocKind::AddedReceivable) << "增加应收" << "应收款列表" << "应收金额";
    QTest::newRow("付款登记") << "Menu_EE0" << code(DocKind::Payment) << "付款给供应商" << "支出列表" << "付款金额";
    QTest::newRow("收款登记") << "Menu_EE1" << code(DocKind::Receipt) << "收款" << "收款列表" << "收款金额";
}

void TestVoucherWindows::menuItemsOpenTheirSide()
{
    QFETCH(QString, item);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, listTab);
    QFETCH(QString, amountHeader);
    Books b;
    RegisterAccountWindows(b.set.app().Windows);
    QVERIFY(OpenWindow(b.set.app(), item));
    auto* w = qobject_cast<VoucherForm*>(OpenedWindow(b.set.app(), item));
    QVERIFY(w);
    QCOMPARE(w->property("LB").toInt(), kind);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->TabS->tabText(0), listTab);
    QCOMPARE(w->GD->textMatrix(0, 5), amountHeader);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!OpenedWindow(b.set.app(), item));
}

void TestVoucherWindows::commandMessagesStandOverTheirWindow_data()
{
    QTest::addColumn<QStringList>("commands");  // actions of window A, in order
    QTest::addColumn<QString>("message");
    QTest::newRow("delete from an empty list") << QStringList{"Menu_del"} << QStringLiteral("无数据可删除！");
    QTest::newRow("save refused") << QStringList{"Menu_Add", "Menu_save"}
                                  << QStringLiteral("在系统资料库中不存在[]这个供应商！\r\r请填写或选择有效的供应商编码！");
}

void TestVoucherWindows::commandMessagesStandOverTheirWindow()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, message);
    Books b;
    // Two windows of the main window's area; the operator works in B while A's command runs.
    QMdiArea area;
    auto* a = new PayLst(b.set.app(), DocKind::Payment);
    auto* other = new PayLst(b.set.app(), DocKind::Receipt);
    area.addSubWindow(a);
    QMdiSubWindow* otherWindow = area.addSubWindow(other);
    area.resize(1000, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaitMs()));
    area.setActiveSubWindow(otherWindow);
    other->GD->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->isAncestorOf(QApplication::focusWidget()), TestWaitMs());
    b.messages.expect(message);
    for (const QString& command : commands)
        a->findChild<QAction*>(command)->trigger();
    QCOMPARE(b.messages.pending(), 0);
    QCOMPARE(b.messages.last().text, message);
    QCOMPARE(b.messages.last().window.data(), static_cast<QWidget*>(a));
    if (a->Edstu != 0)
        a->Menu_cancel_Click();
}

void TestVoucherWindows::copyOffersTheCurrentCell_data()
{
    kinds();
}

// A right click on the voucher list copies the current cell, wherever the
// click lands, and moves nothing.
void TestVoucherWindows::copyOffersTheCurrentCell()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    Books b;
    for (const char* number : {"V1", "V2"})
        AddVoucher(b.set.app(), DocKind(kind), QString::fromLatin1(number), QDate::currentDate(), unit, 4);
    auto w = openWindow(b.set.app(), DocKind(kind));
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    Grid* g = w->GD;
    g->setCurrent(1, 0);
    const QString current = g->textMatrix(1, 0);
    QVERIFY(!current.isEmpty());
    QVERIFY(g->textMatrix(2, 0) != current);
    QString caption;
    WhenPopup([&](QMenu* m) {
        caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
        m->close();
    });
    RightClick(g->viewport(), g->cellRect(2, 0).center());
    QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("&C.复制“") + current + QStringLiteral("”"), TestWaitMs());
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->col(), 0);
}

void TestVoucherWindows::savedRowShowsTheMakerFieldUntilAReload_data()
{
    kinds();
}

// A saved row shows the fields it was saved from: after an edit of a voucher
// another operator made, the maker cell still names that operator while the
// stored row names the one who saved it; a reload of the list shows that.
void TestVoucherWindows::savedRowShowsTheMakerFieldUntilAReload()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    Books b;
    const QString other = QStringLiteral("张三");
    const QString me = b.set.app().OperatorName;
    QVERIFY(me != other);
    AddVoucher(b.set.app(), DocKind(kind), QStringLiteral("V1"), QDate::currentDate(), unit, 5);
    b.db().execute(QStringLiteral("UPDATE TB1 SET F5 = ? WHERE F1 = 'V1'"), {other});
    auto w = openWindow(b.set.app(), DocKind(kind));
    QCOMPARE(w->GD->textMatrix(1, 0), QStringLiteral("V1"));
    QCOMPARE(w->GD->textMatrix(1, 7), other);
    trigger(*w, "Menu_edit");
    QCOMPARE(field(*w, 7)->text(), other);
    field(*w, 5)->setText(QStringLiteral("6"));
    trigger(*w, "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(b.db().scalar(QStringLiteral("SELECT F5 FROM TB1 WHERE F1 = 'V1'")).toString(), me);
    QCOMPARE(w->GD->textMatrix(1, 7), other);
    w->Menu_sortBy_Click(1);
    w->Menu_sortBy_Click(0);
    QCOMPARE(w->GD->textMatrix(1, 0), QStringLiteral("V1"));
    QCOMPARE(w->GD->textMatrix(1, 7), me);
}

void TestVoucherWindows::aDateFieldWithoutADateTakesToday_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");  // the date the field and its picker then hold
    QTest::newRow("letters") << code(DocKind::AddedPayable) << "abc" << QDate::currentDate();
    QTest::newRow("one group of digits") << code(DocKind::Receipt) << "12" << QDate::currentDate();
    QTest::newRow("no such day") << code(DocKind::Payment) << "2026-2-30" << QDate::currentDate();
    QTest::newRow("a date") << code(DocKind::AddedReceivable) << "2026-3-5" << QDate(2026, 3, 5);
}

// The date field entered while it holds no date takes today's; a date stays
// and the picker opens on it.
void TestVoucherWindows::aDateFieldWithoutADateTakesToday()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    Books b;
    auto w = openWindow(b.set.app(), DocKind(kind));
    addWithTheNumberFocused(*w);
    field(*w, 1)->setText(text);
    field(*w, 1)->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w->DTP->isVisible(), TestWaitMs());
    QCOMPARE(field(*w, 1)->text(), DateText(date));
    QCOMPARE(w->DTP->date(), date);
    trigger(*w, "Menu_cancel");
}

VX_REGISTER_TEST(TestVoucherWindows)
#include "tst_voucherwindows.moc"
