#include "core/App.h"
#include "core/SavedHintMark.h"
#include "core/SqlText.h"
#include "documents/StockDocTestSupport.h"
#include "documents/inbound/B1.h"
#include "documents/outbound/D1.h"
#include "documents/stockreturn/D3.h"
#include "documents/stocktaking/C2.h"
#include "documents/supplierreturn/B3.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

// Entry in the stock-document window, the same for every kind: where Enter
// takes the focus in the header, where the header's fields stand, how proposed
// prices and strip-added amounts show.
class TestStockDocEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterMovesThroughTheHeader_data();
    void enterMovesThroughTheHeader();
    void headerKeysFollowTheReadingOrder_data();
    void headerKeysFollowTheReadingOrder();
    void dateBoxEnterFollowsTheHeaderOrder_data();
    void dateBoxEnterFollowsTheHeaderOrder();
    void partyTypedOverTheShownOne_data();
    void partyTypedOverTheShownOne();
    void headerFieldsKeepTheirPlace_data();
    void headerFieldsKeepTheirPlace();
    void proposedPricesShowInThePricePattern_data();
    void proposedPricesShowInThePricePattern();
    void outboundShowsOneAssemblyButton();
    void windowDestroyedWhileEditingWritesNothing_data();
    void windowDestroyedWhileEditingWritesNothing();
    void stripQuantityLeftBelowZeroIsZero_data();
    void stripQuantityLeftBelowZeroIsZero();
    void stripQuantityEnteredOffersOne_data();
    void stripQuantityEnteredOffersOne();
    void stripCodeBoxTintedExceptInACount_data();
    void stripCodeBoxTintedExceptInACount();
    void stripCodeEnter_data();
    void stripCodeEnter();
};

namespace {

void prepare(FreshAccountSet& set)
{
    set.loginAs(QStringLiteral("001"));
    App& app = set.app();
    app.CanSeeCost = -1;
    app.CanSeeProfit = -1;
    app.PaidOnReceipt = 1;
    app.ReceivedOnIssue = 1;
    app.NoOverIssue = 0;
    app.HpsxName.clear();
    Database& db = set.db();
    RememberSavedHintOff(db);
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 0});
    AddUnit(db, {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 0});
    GoodsSpec g1{QStringLiteral("G1"), QStringLiteral("螺丝")};
    g1.cost = 2.5;
    g1.salePrice = 2.5;
    AddGoods(db, g1);
}

void kinds()
{
    QTest::addColumn<bool>("outbound");
    QTest::newRow("receipt") << false;
    QTest::newRow("outbound") << true;
}

// A window of every kind, by the name of its row.
std::unique_ptr<StockDocForm> openKind(App& app, const QByteArray& kind)
{
    std::unique_ptr<StockDocForm> w;
    if (kind == "receipt")
        w = std::make_unique<PurchaseReceiptWindow>(app);
    else if (kind == "outbound")
        w = std::make_unique<SalesDeliveryWindow>(app);
    else if (kind == "supplier return")
        w = std::make_unique<PurchaseReturnWindow>(app);
    else if (kind == "stock return")
        w = std::make_unique<CustomerReturnWindow>(app);
    else
        w = std::make_unique<C2>(app);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1100, 700);
    w->show();
    w->activateWindow();
    return w;
}

std::unique_ptr<StockDocForm> openWindow(App& app, bool outbound)
{
    return openKind(app, outbound ? "outbound" : "receipt");
}

// A window of `kind` adding a new document, and the two boxes of its quick-entry strip.
struct AddingWindow {
    std::unique_ptr<StockDocForm> w;
    QLineEdit* qty = nullptr;
    QLineEdit* code = nullptr;
    bool active = false;
};

AddingWindow openAdding(App& app, const QByteArray& kind)
{
    AddingWindow a{openKind(app, kind)};
    a.active = QTest::qWaitForWindowActive(a.w.get());
    trigger(a.w.get(), "Menu_Add");
    a.qty = control<QLineEdit>(a.w.get(), "TxtSL");
    a.code = control<QLineEdit>(a.w.get(), "TxtHPBM");
    return a;
}

// Where a control stands in the window.
QRect placeOf(QWidget* w, const char* name)
{
    QWidget* c = control<QWidget>(w, name);
    return QRect(c->mapTo(w, QPoint(0, 0)), c->size());
}

}  // namespace

void TestStockDocEntry::enterMovesThroughTheHeader_data()
{
    kinds();
}

void TestStockDocEntry::enterMovesThroughTheHeader()
{
    QFETCH(bool, outbound);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openWindow(set.app(), outbound);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    trigger(w.get(), "Menu_Add");
    w->lines().TxtEnter()->hide();
    auto* note = control<QLineEdit>(w.get(), "Txt6");
    auto* unit = control<QComboBox>(w.get(), "CmbLB");
    note->setFocus();
    QVERIFY(note->hasFocus());
    QTest::keyClick(note, Qt::Key_Return);
    if (outbound) {
        // The outbound header moves on as Tab does.
        QVERIFY(!note->hasFocus());
    } else {
        QVERIFY(unit->hasFocus());
    }
    unit->setFocus();
    QTest::keyClick(unit->lineEdit(), Qt::Key_Return);
    QVERIFY(control<QLineEdit>(w.get(), "TxtHPBM")->hasFocus());
    auto* settlement = control<QComboBox>(w.get(), "CmbK");
    QVERIFY(!settlement->isHidden());
    settlement->setFocus();
    QVERIFY(settlement->hasFocus());
    QTest::keyClick(settlement, Qt::Key_Return);
    QVERIFY(!settlement->hasFocus());
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocEntry::headerKeysFollowTheReadingOrder_data()
{
    QTest::addColumn<QString>("enterPath");  // where each Enter from the number takes the focus
    QTest::addColumn<QString>("tabPath");    // where Tab takes it from the number, up to the lines
    // Enter in a header box goes to the unit, and from there to the quick-entry code.
    QTest::newRow("receipt") << "CmbLB,TxtHPBM" << "DTP1,CmbLB,CmdQGys,GdMx";
    QTest::newRow("supplier return") << "CmbLB,TxtHPBM" << "DTP1,CmbLB,CmdQGys,GdMx";
    QTest::newRow("stock return") << "CmbLB,TxtHPBM" << "DTP1,CmbLB,CmdQGys,GdMx";
    // The outbound header moves on as Tab does: to the date first, from the date to the unit.
    QTest::newRow("outbound") << "DTP1,CmbLB,TxtHPBM" << "DTP1,CmbLB,CmdQGys,GdMx";
    // The count has no unit, and Enter in its number does nothing.
    QTest::newRow("count") << "Txt0" << "DTP1,GdMx";
}

// In a new document the keyboard walks the header as it reads: number, date,
// unit, then the lines; the footer's boxes come after the lines.
void TestStockDocEntry::headerKeysFollowTheReadingOrder()
{
    QFETCH(QString, enterPath);
    QFETCH(QString, tabPath);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    AddingWindow a = openAdding(set.app(), QTest::currentDataTag());
    QVERIFY(a.active);
    auto* number = control<QLineEdit>(a.w.get(), "Txt0");
    const auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

    QTest::mouseClick(number, Qt::LeftButton);
    QTRY_VERIFY(number->hasFocus());
    QStringList entered;
    for (int i = 0; i < enterPath.count(QLatin1Char(',')) + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        entered << focusName();
    }
    QCOMPARE(entered.join(QLatin1Char(',')), enterPath);

    // Tab steps through the date's own fields before it leaves the date.
    QTest::mouseClick(number, Qt::LeftButton);
    QTRY_VERIFY(number->hasFocus());
    QStringList tabbed;
    for (int i = 0; i < 12 && tabbed.value(tabbed.size() - 1) != QLatin1String("GdMx"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (tabbed.isEmpty() || tabbed.last() != focusName())
            tabbed << focusName();
    }
    QCOMPARE(tabbed.join(QLatin1Char(',')), tabPath);
    QCOMPARE(msgs.count(), 0);
    trigger(a.w.get(), "Menu_cancel");
}

void TestStockDocEntry::dateBoxEnterFollowsTheHeaderOrder_data()
{
    QTest::addColumn<QString>("next");  // where Enter in the date box takes the focus
    QTest::newRow("receipt") << "CmbLB";
    QTest::newRow("supplier return") << "CmbLB";
    QTest::newRow("stock return") << "CmbLB";
    QTest::newRow("outbound") << "CmbLB";
    // The count's header boxes take Enter without moving on.
    QTest::newRow("count") << "DTP1";
}

// Enter in the date box of a new document keeps the date changed there (and the number
// it gives) and moves on as Enter in the other header boxes does.
void TestStockDocEntry::dateBoxEnterFollowsTheHeaderOrder()
{
    QFETCH(QString, next);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    msgs.allowAny();
    AddingWindow a = openAdding(set.app(), QTest::currentDataTag());
    QVERIFY(a.active);
    auto* date = control<QDateEdit>(a.w.get(), "DTP1");
    QVERIFY(date->isVisible());
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
    QTRY_VERIFY(date->hasFocus());
    const QDate before = date->date();
    QTest::keyClick(date, Qt::Key_Up);
    QTest::keyClick(date, Qt::Key_Return);
    QVERIFY(date->date() != before);
    QCOMPARE(control<QLineEdit>(a.w.get(), "Txt1")->text(), DateText(date->date()));
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
    trigger(a.w.get(), "Menu_cancel");
}

void TestStockDocEntry::partyTypedOverTheShownOne_data()
{
    kinds();
}

// Keys go where the display sends them, to the focused control: Enter from the
// number reaches the party box with its item selected, a typed code replaces it, and
// Enter moves on to the quick-entry code without adding the code to the items.
void TestStockDocEntry::partyTypedOverTheShownOne()
{
    QFETCH(bool, outbound);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openWindow(set.app(), outbound);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    trigger(w.get(), "Menu_Add");
    w->lines().TxtEnter()->hide();
    auto* unit = control<QComboBox>(w.get(), "CmbLB");
    const int items = unit->count();
    QVERIFY(unit->currentText().contains(QLatin1Char('.')));
    auto* number = control<QLineEdit>(w.get(), "Txt0");
    if (outbound) {
        // The outbound header moves on as Tab does.
        unit->setFocus(Qt::TabFocusReason);
    } else {
        number->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QVERIFY(unit->hasFocus() || unit->lineEdit()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X9"));
    QCOMPARE(unit->currentText(), QStringLiteral("X9"));
    // The outbound window refuses a code no unit has as soon as the combo is left.
    if (outbound)
        msgs.expect(QStringLiteral("[X9]不是有效的收货单位]编码！"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(msgs.pending(), 0);
    if (outbound) {
        QCOMPARE(unit->currentText(), QString());
        QTRY_VERIFY(unit->hasFocus());
    } else {
        QVERIFY(control<QLineEdit>(w.get(), "TxtHPBM")->hasFocus());
        QCOMPARE(unit->currentText(), QStringLiteral("X9"));
        QCOMPARE(msgs.count(), 0);
    }
    QCOMPARE(unit->count(), items);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocEntry::headerFieldsKeepTheirPlace_data()
{
    kinds();
}

void TestStockDocEntry::headerFieldsKeepTheirPlace()
{
    QFETCH(bool, outbound);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openWindow(set.app(), outbound);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QApplication::processEvents();
    const QList<const char*> fixed{"Lab1", "Lab2", "Lab3", "Lab5", "Lab6", "Txt0", "Txt3", "Txt5"};
    QList<QRect> viewing;
    for (const char* name : fixed)
        viewing << placeOf(w.get(), name);
    const QRect unitBox = placeOf(w.get(), "Txt2");
    trigger(w.get(), "Menu_Add");
    QApplication::processEvents();
    for (int i = 0; i < fixed.size(); ++i)
        QVERIFY2(placeOf(w.get(), fixed[i]) == viewing[i], fixed[i]);
    // The unit combo stands where the unit box stood.
    QCOMPARE(placeOf(w.get(), "CmbLB").topLeft(), unitBox.topLeft());
    trigger(w.get(), "Menu_cancel");
    QApplication::processEvents();
    for (int i = 0; i < fixed.size(); ++i)
        QVERIFY2(placeOf(w.get(), fixed[i]) == viewing[i], fixed[i]);
}

void TestStockDocEntry::proposedPricesShowInThePricePattern_data()
{
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<QString>("price");        // of a typed code
    QTest::addColumn<QString>("amount");       // of a typed code
    QTest::addColumn<QString>("stripAmount");  // after the strip added to the line
    QTest::newRow("receipt") << false << "2.500" << "2.50" << "10.00";
    // An outbound line proposes the goods' own sale price as the plain number, and the strip
    // writes the amount it adds to as the plain number too.
    QTest::newRow("outbound") << true << "2.5" << "2.5" << "10";
}

void TestStockDocEntry::proposedPricesShowInThePricePattern()
{
    QFETCH(bool, outbound);
    FreshAccountSet set;
    prepare(set);
    set.app().PriceFormat = QStringLiteral("#0.000");
    set.app().AmountFormat = QStringLiteral("#0.00");
    MessageScript msgs;
    auto w = openWindow(set.app(), outbound);
    trigger(w.get(), "Menu_Add");
    control<QComboBox>(w.get(), "CmbLB")->setEditText(outbound ? QStringLiteral("B001") : QStringLiteral("A001"));
    w->lines().TxtEnter()->hide();
    Grid* lines = w->lines().GdMx();
    const int priceCol = outbound ? 6 : 4;
    const int amountCol = outbound ? 7 : 5;
    // A code typed into the line's code cell.
    lines->setCurrent(1, 0);
    w->lines().GdMx_Click();
    w->lines().TxtEnter()->setText(QStringLiteral("G1"));
    w->lines().TxtEnter_LostFocus();
    QCOMPARE(lines->textMatrix(0, priceCol).isEmpty(), false);
    QTEST(lines->textMatrix(1, priceCol), "price");
    QTEST(lines->textMatrix(1, amountCol), "amount");
    // The strip adds to the same line.
    control<QLineEdit>(w.get(), "TxtHPBM")->setText(QStringLiteral("G1"));
    control<QLineEdit>(w.get(), "TxtSL")->setText(QStringLiteral("3"));
    control<QPushButton>(w.get(), "CmdEnter")->click();
    QTEST(lines->textMatrix(1, amountCol), "stripAmount");
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocEntry::outboundShowsOneAssemblyButton()
{
    FreshAccountSet set;
    prepare(set);
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 92"));
    // The department issue has a department to choose.
    AddUnit(set.db(), {QStringLiteral("P001"), QStringLiteral("部门一"), UnitKind::Department, 0});
    MessageScript msgs;
    D1 w(set.app(), true);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    trigger(&w, "Menu_Add");
    int shown = 0;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("组装") && b->isVisible())
            ++shown;
    QCOMPARE(shown, 1);
    QVERIFY(control<QPushButton>(&w, "CmdRfSL")->isVisible());
    trigger(&w, "Menu_cancel");
}

void TestStockDocEntry::windowDestroyedWhileEditingWritesNothing_data()
{
    kinds();
}

// The main window going away takes an editing document window with it: the open
// cell editor commits nothing then, and nothing is saved.
void TestStockDocEntry::windowDestroyedWhileEditingWritesNothing()
{
    QFETCH(bool, outbound);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openWindow(set.app(), outbound);
    trigger(w.get(), "Menu_Add");
    QVERIFY(!w->lines().TxtEnter()->isHidden());
    w->lines().TxtEnter()->setFocus();
    QTRY_VERIFY(w->lines().TxtEnter()->hasFocus());
    w->lines().TxtEnter()->setText(QStringLiteral("G1"));
    w.reset();
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    QCOMPARE(msgs.count(), 0);
}


void TestStockDocEntry::stripQuantityLeftBelowZeroIsZero_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("noNegative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");  // the box's text once the focus has left it
    for (const char* kind : {"receipt", "outbound", "supplier return", "stock return", "stocktaking"}) {
        for (const int noNegative : {0, 1}) {
            const auto row = [&](const char* name, const QString& typed, const QString& left) {
                QTest::addRow("%s, NoNegativeQty %d, %s", kind, noNegative, name)
                    << QByteArray(kind) << noNegative << typed << left;
            };
            row("-5", QStringLiteral("-5"), QStringLiteral("0"));
            row("-0.5", QStringLiteral(" -0.5 "), QStringLiteral("0"));
            row("5", QStringLiteral("5"), QStringLiteral("5"));
            row("0", QStringLiteral("0"), QStringLiteral("0"));
            row("text", QStringLiteral("数量"), QStringLiteral("数量"));
            row("-5abc", QStringLiteral("-5abc"), QStringLiteral("-5abc"));
        }
    }
}

void TestStockDocEntry::stripQuantityLeftBelowZeroIsZero()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, noNegative);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    FreshAccountSet set;
    prepare(set);
    set.app().NoNegativeQty = noNegative;
    MessageScript msgs;
    AddingWindow a = openAdding(set.app(), kind);
    QVERIFY(a.active);
    auto& w = a.w;
    QLineEdit* qty = a.qty;
    QLineEdit* code = a.code;
    QVERIFY(qty->isVisible());
    qty->setFocus();
    QVERIFY(qty->hasFocus());
    qty->setText(typed);
    code->setFocus();
    QVERIFY(code->hasFocus());
    QCOMPARE(qty->text(), left);
    // Nothing was entered by leaving the box.
    QVERIFY(w->lines().GdMx()->textMatrix(1, 0).isEmpty());
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocEntry::stripQuantityEnteredOffersOne_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("entered");  // the box's text once it has the focus
    for (const char* kind : {"receipt", "outbound", "stocktaking"}) {
        const auto row = [&](const char* name, const QString& before, const QString& entered) {
            QTest::addRow("%s, %s", kind, name) << QByteArray(kind) << before << entered;
        };
        row("0", QStringLiteral("0"), QStringLiteral("1"));
        row("empty", QString(), QStringLiteral("1"));
        row("3", QStringLiteral("3"), QStringLiteral("3"));
        row("text", QStringLiteral("数量"), QStringLiteral("数量"));
    }
}

void TestStockDocEntry::stripQuantityEnteredOffersOne()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, before);
    QFETCH(QString, entered);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    AddingWindow a = openAdding(set.app(), kind);
    QVERIFY(a.active);
    auto& w = a.w;
    QLineEdit* qty = a.qty;
    QLineEdit* code = a.code;
    QVERIFY(qty->isVisible());
    code->setFocus();
    QVERIFY(code->hasFocus());
    const QColor own = qty->palette().color(QPalette::Base);
    QVERIFY(own != QColor(192, 255, 255));
    qty->setText(before);
    qty->setFocus();
    QVERIFY(qty->hasFocus());
    QCOMPARE(qty->text(), entered);
    QTRY_COMPARE(qty->selectedText(), entered);
    QCOMPARE(qty->palette().color(QPalette::Base), QColor(192, 255, 255));
    code->setFocus();
    QVERIFY(code->hasFocus());
    QCOMPARE(qty->palette().color(QPalette::Base), own);
    QCOMPARE(qty->text(), entered);
    // Nothing was entered by passing through the box.
    QVERIFY(w->lines().GdMx()->textMatrix(1, 0).isEmpty());
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocEntry::stripCodeBoxTintedExceptInACount_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("tinted");
    for (const char* kind : {"receipt", "outbound", "supplier return", "stock return"})
        QTest::newRow(kind) << QByteArray(kind) << true;
    QTest::newRow("stocktaking") << QByteArray("stocktaking") << false;
}

// Entering the strip's code box selects its text, so a new code replaces the last one, and
// tints it; a count's box, fed by the scanner, keeps its colour.
void TestStockDocEntry::stripCodeBoxTintedExceptInACount()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, tinted);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    AddingWindow a = openAdding(set.app(), kind);
    QVERIFY(a.active);
    auto& w = a.w;
    QLineEdit* qty = a.qty;
    QLineEdit* code = a.code;
    QVERIFY(code->isVisible());
    qty->setFocus();
    QVERIFY(qty->hasFocus());
    const QColor own = code->palette().color(QPalette::Base);
    QVERIFY(own != QColor(192, 255, 255));
    code->setText(QStringLiteral("G1"));
    code->setFocus();
    QVERIFY(code->hasFocus());
    if (tinted) {
        QTRY_COMPARE(code->selectedText(), QStringLiteral("G1"));
        QCOMPARE(code->palette().color(QPalette::Base), QColor(192, 255, 255));
    } else {
        QTRY_COMPARE(code->selectedText(), QStringLiteral("G1"));
        QCOMPARE(code->palette().color(QPalette::Base), own);
    }
    qty->setFocus();
    QVERIFY(qty->hasFocus());
    QCOMPARE(code->palette().color(QPalette::Base), own);
    QCOMPARE(code->text(), QStringLiteral("G1"));
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocEntry::stripCodeEnter_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("adds");
    QTest::newRow("receipt") << QByteArray("receipt") << true;
    QTest::newRow("stocktaking") << QByteArray("stocktaking") << false;
}

// Enter in the strip's code box adds its goods at one piece; a count's, fed by the scanner,
// adds nothing, and there Enter in the quantity box adds the goods or, with no code typed,
// goes back to the code box.
void TestStockDocEntry::stripCodeEnter()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, adds);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    AddingWindow a = openAdding(set.app(), kind);
    QVERIFY(a.active);
    Grid* grid = a.w->lines().GdMx();
    a.code->setFocus();
    QTest::keyClicks(a.code, QStringLiteral("G1"));
    QTest::keyClick(a.code, Qt::Key_Return);
    QCOMPARE(grid->textMatrix(1, 0), adds ? QStringLiteral("G1") : QString());
    if (!adds) {
        QVERIFY(a.code->hasFocus());
        a.qty->setFocus();
        a.qty->setText(QStringLiteral("2"));
        QTest::keyClick(a.qty, Qt::Key_Return);
        QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("G1"));
        a.code->clear();
        a.qty->setFocus();
        QTest::keyClick(a.qty, Qt::Key_Return);
        QVERIFY(a.code->hasFocus());
        QCOMPARE(grid->textMatrix(2, 0), QString());
    }
    QCOMPARE(msgs.count(), 0);
    trigger(a.w.get(), "Menu_cancel");
}

VX_REGISTER_TEST(TestStockDocEntry)
#include "tst_stockdocentry.moc"
