#include "core/App.h"
#include "core/SavedHintMark.h"
#include "core/SqlText.h"
#include "documents/StockDocTestSupport.h"
#include "documents/outbound/D1.h"
#include "documents/stocktaking/C2.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Keyboard.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/DesignPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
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
    void proposedPricesShowAsPlainNumbers_data();
    void proposedPricesShowAsPlainNumbers();
    void outboundShowsOneAssemblyButton();
    void windowDestroyedWhileEditingWritesNothing_data();
    void windowDestroyedWhileEditingWritesNothing();
    void stripQuantityLeftBelowZeroIsZero_data();
    void stripQuantityLeftBelowZeroIsZero();
    void stripQuantityEnteredOffersOne_data();
    void stripQuantityEnteredOffersOne();
    void stripCodeBoxTintedExceptInACount_data();
    void stripCodeBoxTintedExceptInACount();
    void stripTypingGoesOnWhenTheWindowIsBack_data();
    void stripTypingGoesOnWhenTheWindowIsBack();
    void stripCodeEnter_data();
    void stripCodeEnter();
    void stripLinesShowPlainNumbers_data();
    void stripLinesShowPlainNumbers();
    void clickedLineFillsTheStrip_data();
    void clickedLineFillsTheStrip();
    void enterAfterAnEmptiedCodeOpensTheCodeCell_data();
    void enterAfterAnEmptiedCodeOpensTheCodeCell();
    void attributeColumnWhileNoAttributeIsKept_data();
    void attributeColumnWhileNoAttributeIsKept();
    void pickerButtonsStandInTheEditorsEnd_data();
    void pickerButtonsStandInTheEditorsEnd();
    void pickerButtonsOpenOnAnyMouseButton_data();
    void pickerButtonsOpenOnAnyMouseButton();
    void cellPickerLeftWithoutAChoice_data();
    void cellPickerLeftWithoutAChoice();
    void stripPickerLeftWithoutAChoice_data();
    void stripPickerLeftWithoutAChoice();
    void attributeCellTakesTypingOnlyWhereItIsNotPicked_data();
    void attributeCellTakesTypingOnlyWhereItIsNotPicked();
    void typedAmountSetsThePriceFromItsShownForm_data();
    void typedAmountSetsThePriceFromItsShownForm();
    void keysStayInTheOpenEditor_data();
    void keysStayInTheOpenEditor();
    void figuresFollowTheCellsAsShown_data();
    void figuresFollowTheCellsAsShown();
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

// A window of every kind, by the name of its row (or as openDocKind names it), shown.
std::unique_ptr<StockDocForm> openKind(App& app, const QByteArray& kind)
{
    static const QHash<QByteArray, QString> docKinds{{"receipt", QStringLiteral("purchase receipt")},
                                                     {"outbound", QStringLiteral("sales delivery")},
                                                     {"supplier return", QStringLiteral("purchase return")},
                                                     {"stock return", QStringLiteral("customer return")},
                                                     {"count", QStringLiteral("stocktaking")}};
    std::unique_ptr<StockDocForm> w = openDocKind(app, docKinds.value(kind, QString::fromLatin1(kind)));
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
    a.active = QTest::qWaitForWindowActive(a.w.get(), TestWaitMs());
    trigger(a.w.get(), "Menu_Add");
    a.qty = control<QLineEdit>(a.w.get(), "TxtSL");
    a.code = control<QLineEdit>(a.w.get(), "TxtHPBM");
    return a;
}

// The books and the message watch a test of a new document starts from.
struct EntryBooks {
    FreshAccountSet set;
    MessageScript msgs;
};

// A test of a new document: the books `prepare` leaves with the messages watched, changed by
// `setUp` (settings, goods, the watch's answers) before the window opens, and a window of
// `kind` adding a new document. The window (the later base) goes before the books it reads.
struct AddingCase : EntryBooks, AddingWindow {
    explicit AddingCase(const QByteArray& kind, const std::function<void(EntryBooks&)>& setUp = {})
    {
        prepare(set);
        if (setUp)
            setUp(*this);
        static_cast<AddingWindow&>(*this) = openAdding(set.app(), kind);
    }
};

// The settings of a test of a new document that keeps the attribute "批号".
void keepAttribute(EntryBooks& b)
{
    b.set.app().HpsxName = QStringLiteral("批号");
}

// The last step of a test of a new document: no message was shown, and the document is cancelled.
void cancelUntold(AddingCase& a)
{
    QCOMPARE(a.msgs.count(), 0);
    trigger(a.w.get(), "Menu_cancel");
}

// Where a control stands in the window.
QRect placeOf(QWidget* w, const char* name)
{
    QWidget* c = control<QWidget>(w, name);
    return QRect(c->mapTo(w, QPoint(0, 0)), c->size());
}

// A second goods, G2 螺母 at 1.25, for the tests that need two lines.
void addSecondGoods(FreshAccountSet& set)
{
    GoodsSpec g2{QStringLiteral("G2"), QStringLiteral("螺母")};
    g2.cost = 1.25;
    g2.salePrice = 1.25;
    AddGoods(set.db(), g2);
}

// A left click on the cell, as the clerk clicks it.
void clickCell(Grid* g, int row, int col)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
}

// Adds `code` at `qty` through the strip's boxes and its "增加货品" button.
void addByStrip(AddingWindow& a, const QString& code, const QString& qty)
{
    a.code->setText(code);
    a.qty->setText(qty);
    QTest::mouseClick(control<QPushButton>(a.w.get(), "CmdEnter"), Qt::LeftButton);
}

// Where a picker button stands over the cell editor: inside its right end, 255 twips wide,
// from 25 twips below its top to 5 twips above its bottom.
QRect pickerButtonPlace(const QWidget* editor)
{
    const QRect e = editor->geometry();
    return QRect(e.x() + e.width() - 17, e.y() + 2, 17, e.height() - 2);
}

// Where the cell editor stands over cell (row, col), on the grid's cells: on the cell, or where
// the kind places it on the detail frame, the cell's place in the grid moved by its offset.
QRect editorPlace(StockDocForm& w, int row, int col)
{
    Grid* g = w.lines().GdMx();
    QRect cell = g->cellRect(row, col);
    const std::optional<StockDocDesign::CellEditorPlace> place = w.policy().design.cellEditor;
    if (place) {
        const int top = Twips(control<QWidget>(&w, "FrmTop")->height()) > 1000 ? place->tallTop : place->top;
        const QPoint onFrm = g->viewport()->mapTo(g, cell.topLeft()) + QPoint(Px(place->left), Px(top));
        cell.moveTopLeft(g->viewport()->mapFrom(g->parentWidget(), onFrm));
    }
    return cell;
}

// Where a widget stands on the line grid's cells.
QRect placeOnGrid(QWidget* w, Grid* g)
{
    return QRect(w->mapTo(g->viewport(), QPoint(0, 0)), w->size());
}

// Every kind of window by the name of its row.
void everyKind()
{
    QTest::addColumn<QByteArray>("kind");
    for (const char* kind : {"receipt", "outbound", "supplier return", "stock return", "stocktaking"})
        QTest::newRow(kind) << QByteArray(kind);
}

}  // namespace

void TestStockDocEntry::enterMovesThroughTheHeader_data()
{
    kinds();
}

void TestStockDocEntry::enterMovesThroughTheHeader()
{
    QFETCH(bool, outbound);
    AddingCase a(outbound ? "outbound" : "receipt");
    QVERIFY(a.active);
    auto& w = a.w;
    w->lines().TxtEnter()->hide();
    auto* note = control<QLineEdit>(w.get(), "Txt6");
    auto* unit = control<QComboBox>(w.get(), "CmbLB");
    note->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(note->hasFocus(), TestWaitMs());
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
    QTRY_VERIFY_WITH_TIMEOUT(settlement->hasFocus(), TestWaitMs());
    QTest::keyClick(settlement, Qt::Key_Return);
    QVERIFY(!settlement->hasFocus());
    cancelUntold(a);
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
    AddingCase a(QTest::currentDataTag());
    QVERIFY(a.active);
    auto* number = control<QLineEdit>(a.w.get(), "Txt0");
    const auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

    QTest::mouseClick(number, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
    QStringList entered;
    for (int i = 0; i < enterPath.count(QLatin1Char(',')) + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        entered << focusName();
    }
    QCOMPARE(entered.join(QLatin1Char(',')), enterPath);

    // Tab steps through the date's own fields before it leaves the date.
    QTest::mouseClick(number, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
    QStringList tabbed;
    for (int i = 0; i < 12 && tabbed.value(tabbed.size() - 1) != QLatin1String("GdMx"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (tabbed.isEmpty() || tabbed.last() != focusName())
            tabbed << focusName();
    }
    QCOMPARE(tabbed.join(QLatin1Char(',')), tabPath);
    cancelUntold(a);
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
    AddingCase a(QTest::currentDataTag(), [](EntryBooks& b) {
        b.msgs.allowAny();
    });
    QVERIFY(a.active);
    auto* date = control<QDateEdit>(a.w.get(), "DTP1");
    QVERIFY(date->isVisible());
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(4, date->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(date->hasFocus(), TestWaitMs());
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
    AddingCase a(outbound ? "outbound" : "receipt");
    QVERIFY(a.active);
    auto& w = a.w;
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
        a.msgs.expect(QStringLiteral("[X9]不是有效的收货单位]编码！"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(a.msgs.pending(), 0);
    if (outbound) {
        QCOMPARE(unit->currentText(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(unit->hasFocus(), TestWaitMs());
    } else {
        QVERIFY(control<QLineEdit>(w.get(), "TxtHPBM")->hasFocus());
        QCOMPARE(unit->currentText(), QStringLiteral("X9"));
        QCOMPARE(a.msgs.count(), 0);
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

void TestStockDocEntry::proposedPricesShowAsPlainNumbers_data()
{
    QTest::addColumn<bool>("outbound");
    QTest::addColumn<QString>("price");        // of a typed code
    QTest::addColumn<QString>("amount");       // of a typed code
    QTest::addColumn<QString>("stripAmount");  // after the strip added to the line
    // A line of a typed code proposes the goods' own price as the plain number, and so its
    // amount; the strip writes the amount it adds to as the plain number too.
    QTest::newRow("receipt") << false << "2.5" << "2.5" << "10";
    QTest::newRow("outbound") << true << "2.5" << "2.5" << "10";
}

void TestStockDocEntry::proposedPricesShowAsPlainNumbers()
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
    QTRY_VERIFY_WITH_TIMEOUT(w->lines().TxtEnter()->hasFocus(), TestWaitMs());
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
            // The number the text begins with is below zero.
            row("-5abc", QStringLiteral("-5abc"), QStringLiteral("0"));
            row("-5 个", QStringLiteral("-5 个"), QStringLiteral("0"));
        }
    }
}

void TestStockDocEntry::stripQuantityLeftBelowZeroIsZero()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, noNegative);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    AddingCase a(kind, [&](EntryBooks& b) {
        b.set.app().NoNegativeQty = noNegative;
    });
    QVERIFY(a.active);
    auto& w = a.w;
    QLineEdit* qty = a.qty;
    QLineEdit* code = a.code;
    QVERIFY(qty->isVisible());
    qty->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(qty->hasFocus(), TestWaitMs());
    qty->setText(typed);
    code->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(code->hasFocus(), TestWaitMs());
    QCOMPARE(qty->text(), left);
    // Nothing was entered by leaving the box.
    QVERIFY(w->lines().GdMx()->textMatrix(1, 0).isEmpty());
    cancelUntold(a);
}

void TestStockDocEntry::stripQuantityEnteredOffersOne_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("entered");  // the box's text once it has the focus
    for (const char* kind : {"receipt", "outbound", "stock return", "stocktaking"}) {
        const auto row = [&](const char* name, const QString& before, const QString& entered) {
            QTest::addRow("%s, %s", kind, name) << QByteArray(kind) << before << entered;
        };
        row("0", QStringLiteral("0"), QStringLiteral("1"));
        row("empty", QString(), QStringLiteral("1"));
        row("3", QStringLiteral("3"), QStringLiteral("3"));
        // A text that holds no number counts as 0; a line's quantity with its unit as its figure.
        row("text", QStringLiteral("数量"), QStringLiteral("1"));
        row("abc", QStringLiteral("abc"), QStringLiteral("1"));
        row("quantity with unit", QStringLiteral("2 个"), QStringLiteral("2 个"));
    }
}

void TestStockDocEntry::stripQuantityEnteredOffersOne()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, before);
    QFETCH(QString, entered);
    AddingCase a(kind);
    QVERIFY(a.active);
    auto& w = a.w;
    QLineEdit* qty = a.qty;
    QLineEdit* code = a.code;
    QVERIFY(qty->isVisible());
    code->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(code->hasFocus(), TestWaitMs());
    const QColor own = qty->palette().color(QPalette::Base);
    QVERIFY(own != QColor(192, 255, 255));
    qty->setText(before);
    qty->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(qty->hasFocus(), TestWaitMs());
    QCOMPARE(qty->text(), entered);
    QTRY_COMPARE_WITH_TIMEOUT(qty->selectedText(), entered, TestWaitMs());
    QCOMPARE(qty->palette().color(QPalette::Base), QColor(192, 255, 255));
    code->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(code->hasFocus(), TestWaitMs());
    QCOMPARE(qty->palette().color(QPalette::Base), own);
    QCOMPARE(qty->text(), entered);
    // Nothing was entered by passing through the box.
    QVERIFY(w->lines().GdMx()->textMatrix(1, 0).isEmpty());
    cancelUntold(a);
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
    AddingCase a(kind);
    QVERIFY(a.active);
    auto& w = a.w;
    QLineEdit* qty = a.qty;
    QLineEdit* code = a.code;
    QVERIFY(code->isVisible());
    qty->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(qty->hasFocus(), TestWaitMs());
    const QColor own = code->palette().color(QPalette::Base);
    QVERIFY(own != QColor(192, 255, 255));
    code->setText(QStringLiteral("G1"));
    code->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(code->hasFocus(), TestWaitMs());
    if (tinted) {
        QTRY_COMPARE_WITH_TIMEOUT(code->selectedText(), QStringLiteral("G1"), TestWaitMs());
        QCOMPARE(code->palette().color(QPalette::Base), QColor(192, 255, 255));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(code->selectedText(), QStringLiteral("G1"), TestWaitMs());
        QCOMPARE(code->palette().color(QPalette::Base), own);
    }
    qty->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(qty->hasFocus(), TestWaitMs());
    QCOMPARE(code->palette().color(QPalette::Base), own);
    QCOMPARE(code->text(), QStringLiteral("G1"));
    cancelUntold(a);
}

void TestStockDocEntry::stripTypingGoesOnWhenTheWindowIsBack_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::newRow("receipt, code") << QByteArray("receipt") << QByteArray("TxtHPBM") << "G" << "G1";
    QTest::newRow("stocktaking, code") << QByteArray("stocktaking") << QByteArray("TxtHPBM") << "G" << "G1";
    QTest::newRow("receipt, quantity") << QByteArray("receipt") << QByteArray("TxtSL") << "2" << "21";
}

// Another window takes the keyboard while the clerk types into a strip box, and gives it
// back: the keys typed after join those typed before.
void TestStockDocEntry::stripTypingGoesOnWhenTheWindowIsBack()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, box);
    QFETCH(QString, first);
    QFETCH(QString, then);
    AddingCase a(kind);
    QVERIFY(a.active);
    QWidget* window = a.w->window();
    auto* typedInto = control<QLineEdit>(a.w.get(), box.constData());
    typedInto->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(typedInto->hasFocus(), TestWaitMs());
    QCoreApplication::processEvents();
    QTest::keyClicks(typedInto, first);
    QCOMPARE(typedInto->text(), first);
    QVERIFY(KeyboardAwayAndBack(window));
    QTRY_VERIFY_WITH_TIMEOUT(typedInto->hasFocus(), TestWaitMs());
    QCoreApplication::processEvents();
    QTest::keyClicks(typedInto, QStringLiteral("1"));
    QCOMPARE(typedInto->text(), then);
    cancelUntold(a);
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
    AddingCase a(kind);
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
    cancelUntold(a);
}

void TestStockDocEntry::stripLinesShowPlainNumbers_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("increasedAmount");
    // The amount of the quantity as it shows, 2.12345679 at 2.5.
    QTest::newRow("receipt") << QByteArray("receipt") << QStringLiteral("5.30864198");
    QTest::newRow("outbound") << QByteArray("outbound") << QStringLiteral("5.30864198");
    QTest::newRow("stock return") << QByteArray("stock return") << QStringLiteral("5.30864198");
    // A return to a supplier keeps every decimal of the product.
    QTest::newRow("supplier return") << QByteArray("supplier return") << QStringLiteral("5.308641975");
}

// The strip writes a new line's quantity as the general text of its figure, with the unit,
// and its price and amount as plain numbers, whatever the patterns; a line it adds to shows
// the number alone as its quantity.
void TestStockDocEntry::stripLinesShowPlainNumbers()
{
    QFETCH(QByteArray, kind);
    AddingCase a(kind, [](EntryBooks& b) {
        b.set.app().PriceFormat = QStringLiteral("#0.000");
        b.set.app().AmountFormat = QStringLiteral("#0.00");
    });
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    Grid* g = lines.GdMx();
    const int qty = lines.col(LineRole::Quantity);
    const int price = lines.col(LineRole::Price);
    const int amount = lines.col(LineRole::Amount);
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1.123456789"));
    QCOMPARE(g->textMatrix(1, qty), QStringLiteral("1.123456789 个"));
    QCOMPARE(g->textMatrix(1, price), QStringLiteral("2.5"));
    QCOMPARE(g->textMatrix(1, amount), QStringLiteral("2.80864197"));
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    QCOMPARE(g->textMatrix(1, qty), QStringLiteral("2.12345679"));
    QTEST(g->textMatrix(1, amount), "increasedAmount");
    QCOMPARE(g->rows(), 3);
    cancelUntold(a);
}

void TestStockDocEntry::clickedLineFillsTheStrip_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("col");          // the column the strip's quantity mirrors and adds to
    QTest::addColumn<QString>("increased");
    QTest::newRow("receipt") << QByteArray("receipt") << 3 << QStringLiteral("4");
    QTest::newRow("outbound") << QByteArray("outbound") << 3 << QStringLiteral("4");
    QTest::newRow("supplier return") << QByteArray("supplier return") << 3 << QStringLiteral("4");
    QTest::newRow("stock return") << QByteArray("stock return") << 3 << QStringLiteral("4");
    // A count mirrors and adds to the counted quantity.
    QTest::newRow("stocktaking") << QByteArray("stocktaking") << 4 << QStringLiteral("4 个");
}

// A click on a line copies its code and its quantity cell as it reads, unit and all, into the
// strip; "增加货品" then adds that quantity to the line once more. The blank last row copies
// nothing, and the quantity box then offers one piece.
void TestStockDocEntry::clickedLineFillsTheStrip()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, col);
    AddingCase a(kind);
    QVERIFY(a.active);
    Grid* g = a.w->lines().GdMx();
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("2"));
    // A count's line stands uncounted until the strip adds to it once more.
    if (kind == "stocktaking")
        addByStrip(a, QStringLiteral("G1"), QStringLiteral("2"));
    QCOMPARE(g->textMatrix(1, col), QStringLiteral("2 个"));
    a.code->clear();
    a.qty->clear();
    clickCell(g, 1, 1);
    QCOMPARE(a.code->text(), QStringLiteral("G1"));
    QCOMPARE(a.qty->text(), QStringLiteral("2 个"));
    QTest::mouseClick(control<QPushButton>(a.w.get(), "CmdEnter"), Qt::LeftButton);
    QTEST(g->textMatrix(1, col), "increased");
    QCOMPARE(g->rows(), 3);
    clickCell(g, 2, 1);
    QCOMPARE(a.code->text(), QString());
    QCOMPARE(a.qty->text(), QString());
    a.qty->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(a.qty->hasFocus(), TestWaitMs());
    QCOMPARE(a.qty->text(), QStringLiteral("1"));
    cancelUntold(a);
}

void TestStockDocEntry::enterAfterAnEmptiedCodeOpensTheCodeCell_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("code");  // the code cell the editor opens on afterwards
    for (const char* kind : {"receipt", "outbound", "supplier return", "stock return", "stocktaking"}) {
        for (const bool attribute : {false, true}) {
            QTest::addRow("%s%s, kept", kind, attribute ? ", attribute" : "")
                << QByteArray(kind) << attribute << int(MB::No) << QStringLiteral("G1");
            QTest::addRow("%s%s, deleted", kind, attribute ? ", attribute" : "")
                << QByteArray(kind) << attribute << int(MB::Yes) << QStringLiteral("G2");
        }
    }
}

// Enter in a code cell the clerk emptied asks whether the line goes; whatever the answer,
// the editor opens again on the code cell of the same row: the line's own, or the one
// that moved up into its place.
void TestStockDocEntry::enterAfterAnEmptiedCodeOpensTheCodeCell()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, attribute);
    QFETCH(int, answer);
    AddingCase a(kind, [&](EntryBooks& b) {
        addSecondGoods(b.set);
        if (attribute)
            b.set.app().HpsxName = QStringLiteral("批号");
    });
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    Grid* g = lines.GdMx();
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    addByStrip(a, QStringLiteral("G2"), QStringLiteral("1"));
    QCOMPARE(g->textMatrix(2, 0), QStringLiteral("G2"));
    clickCell(g, 1, 0);
    QLineEdit* editor = lines.TxtEnter();
    QVERIFY(editor->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    editor->clear();
    a.msgs.expect(QStringLiteral("真的要删除货品[螺丝/]吗？"), answer);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(a.msgs.pending(), 0);
    QVERIFY(editor->isVisible());
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->col(), 0);
    QCOMPARE(lines.curMxC(), 0);
    QCOMPARE(editor->geometry(), editorPlace(*a.w, 1, 0));
    QTEST(editor->text(), "code");
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    QCOMPARE(a.msgs.count(), 1);
    trigger(a.w.get(), "Menu_cancel");
}

void TestStockDocEntry::attributeColumnWhileNoAttributeIsKept_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("kept");  // the column keeps its share of the width
    QTest::newRow("receipt") << QByteArray("receipt") << false;
    QTest::newRow("outbound") << QByteArray("outbound") << true;
    QTest::newRow("supplier return") << QByteArray("supplier return") << true;
    QTest::newRow("stock return") << QByteArray("stock return") << true;
    QTest::newRow("stocktaking") << QByteArray("stocktaking") << false;
}

// Without an attribute the line grid's attribute column has no heading; the deliveries and
// the returns keep its width as with the attribute, the receipts and the counts close it.
void TestStockDocEntry::attributeColumnWhileNoAttributeIsKept()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, kept);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    QStringList headers;
    QList<int> widths;
    for (const QString& attribute : {QString(), QStringLiteral("批号")}) {
        set.app().HpsxName = attribute;
        AddingWindow a = openAdding(set.app(), kind);
        QVERIFY(a.active);
        Grid* g = a.w->lines().GdMx();
        headers << g->textMatrix(0, 2);
        widths << g->columnWidth(2);
        trigger(a.w.get(), "Menu_cancel");
    }
    QCOMPARE(headers, (QStringList{QString(), QStringLiteral("批号")}));
    QVERIFY(widths[1] > 0);
    QCOMPARE(widths[0], kept ? widths[1] : 0);
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocEntry::pickerButtonsStandInTheEditorsEnd_data()
{
    everyKind();
}

void TestStockDocEntry::pickerButtonsStandInTheEditorsEnd()
{
    QFETCH(QByteArray, kind);
    AddingCase a(kind, keepAttribute);
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    QLineEdit* editor = lines.TxtEnter();
    auto* goods = control<QPushButton>(a.w.get(), "CmdQuery");
    auto* values = control<QPushButton>(a.w.get(), "CmdSX");
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), editorPlace(*a.w, 1, 0));
    QVERIFY(goods->isVisible());
    QCOMPARE(placeOnGrid(goods, lines.GdMx()), pickerButtonPlace(editor));
    // A goods taken from the strip opens the editor on its attribute cell.
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    QCOMPARE(lines.curMxC(), 2);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), editorPlace(*a.w, 1, 2));
    QVERIFY(!goods->isVisible());
    QVERIFY(values->isVisible());
    QCOMPARE(placeOnGrid(values, lines.GdMx()), pickerButtonPlace(editor));
    cancelUntold(a);
}

void TestStockDocEntry::pickerButtonsOpenOnAnyMouseButton_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<QString>("picker");
    for (const auto& [name, mouse] : {std::pair{"left", Qt::LeftButton}, std::pair{"right", Qt::RightButton},
                                      std::pair{"middle", Qt::MiddleButton}}) {
        QTest::addRow("goods, %s", name) << QByteArray("CmdQuery") << int(mouse) << QStringLiteral("QueryGoods");
        QTest::addRow("attribute, %s", name) << QByteArray("CmdSX") << int(mouse) << QStringLiteral("QueryHPSX");
    }
}

// The picker buttons over the cell editor open their pickers as any mouse button goes down.
void TestStockDocEntry::pickerButtonsOpenOnAnyMouseButton()
{
    QFETCH(QByteArray, button);
    QFETCH(int, mouse);
    AddingCase a("receipt", keepAttribute);
    QVERIFY(a.active);
    if (button == "CmdSX")
        addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    auto* b = control<QPushButton>(a.w.get(), button.constData());
    QVERIFY(b->isVisible());
    QString opened;
    WhenModal([&](QWidget* picker) {
        opened = picker->objectName();
        picker->close();
    });
    QTest::mousePress(b, Qt::MouseButton(mouse), {}, b->rect().center());
    QTEST(opened, "picker");
    QVERIFY(a.w->lines().TxtEnter()->isVisible());
    cancelUntold(a);
}

void TestStockDocEntry::cellPickerLeftWithoutAChoice_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("told");    // "" = no message
    QTest::addColumn<QString>("cell");    // the cell after the picker
    QTest::addColumn<QString>("editor");  // the editor's text, open again on that cell
    const QString unknownInReceipt = QStringLiteral("货品资料库中不存在这个货品编码！");
    const QString unknownOutbound = QStringLiteral("无效的货品编码!");
    // The typed text is committed as it was; the close box gives it back to the editor, the
    // goods picker's back button gives nothing, and the editor shows its cell.
    QTest::newRow("receipt, known code, close box")
        << QByteArray("receipt") << QByteArray("CmdQuery") << "g1" << true << "" << "G1" << "g1";
    QTest::newRow("receipt, known code, back")
        << QByteArray("receipt") << QByteArray("CmdQuery") << "g1" << false << "" << "G1" << "G1";
    QTest::newRow("receipt, unknown code, close box")
        << QByteArray("receipt") << QByteArray("CmdQuery") << "ZZ" << true << unknownInReceipt << "" << "ZZ";
    QTest::newRow("outbound, unknown code, close box")
        << QByteArray("outbound") << QByteArray("CmdQuery") << "ZZ" << true << unknownOutbound << "" << "ZZ";
    QTest::newRow("outbound, unknown code, back")
        << QByteArray("outbound") << QByteArray("CmdQuery") << "ZZ" << false << unknownOutbound << "" << "";
    // The attribute picker answers the caller's text both ways.
    QTest::newRow("receipt, attribute, close box")
        << QByteArray("receipt") << QByteArray("CmdSX") << "ab" << true << "" << "AB" << "ab";
    QTest::newRow("receipt, attribute, back")
        << QByteArray("receipt") << QByteArray("CmdSX") << "ab" << false << "" << "AB" << "ab";
}

// A picker over the cell editor left without a choice: the editor's text is committed as
// typed (an unknown code is told), and the editor opens again on the same cell.
void TestStockDocEntry::cellPickerLeftWithoutAChoice()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, button);
    QFETCH(QString, typed);
    QFETCH(bool, closeBox);
    QFETCH(QString, told);
    AddingCase a(kind, keepAttribute);
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    Grid* g = lines.GdMx();
    const bool attribute = button == "CmdSX";
    if (attribute)
        addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    const int col = attribute ? 2 : 0;
    QLineEdit* editor = lines.TxtEnter();
    QCOMPARE(editor->geometry(), editorPlace(*a.w, 1, col));
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    QTest::keyClicks(editor, typed);
    WhenModal([closeBox](QWidget* picker) {
        if (closeBox)
            picker->close();
        else
            QTest::mouseClick(control<QPushButton>(picker, "Cmd2"), Qt::LeftButton);
    });
    if (!told.isEmpty())
        a.msgs.expect(told);
    QTest::mousePress(control<QPushButton>(a.w.get(), button.constData()), Qt::LeftButton);
    QCOMPARE(a.msgs.pending(), 0);
    QTEST(g->textMatrix(1, col), "cell");
    QVERIFY(editor->isVisible());
    QCOMPARE(lines.curMxR(), 1);
    QCOMPARE(lines.curMxC(), col);
    QCOMPARE(editor->geometry(), editorPlace(*a.w, 1, col));
    QTEST(editor->text(), "editor");
    QCOMPARE(a.msgs.count(), told.isEmpty() ? 0 : 1);
    editor->setText(g->textMatrix(1, col));
    trigger(a.w.get(), "Menu_cancel");
}

void TestStockDocEntry::stripPickerLeftWithoutAChoice_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("close box") << true;
    QTest::newRow("back") << false;
}

// The strip's goods picker closed by its close box answers the code box's own text, which
// moves the cursor on to the quantity; its back button answers nothing.
void TestStockDocEntry::stripPickerLeftWithoutAChoice()
{
    QFETCH(bool, closeBox);
    AddingCase a("receipt");
    QVERIFY(a.active);
    a.code->setFocus();
    QTest::keyClicks(a.code, QStringLiteral("G"));
    WhenModal([closeBox](QWidget* picker) {
        if (closeBox)
            picker->close();
        else
            QTest::mouseClick(control<QPushButton>(picker, "Cmd2"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(a.w.get(), "CmdQry"), Qt::LeftButton);
    QCOMPARE(a.code->text(), QStringLiteral("G"));
    QTRY_COMPARE_WITH_TIMEOUT(a.qty->hasFocus(), closeBox, TestWaitMs());
    QVERIFY(control<QWidget>(a.w.get(), "Frm")->isEnabled());
    QVERIFY(a.w->lines().GdMx()->textMatrix(1, 0).isEmpty());
    cancelUntold(a);
}

void TestStockDocEntry::attributeCellTakesTypingOnlyWhereItIsNotPicked_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("value");  // the attribute cell after "xb2" and Enter
    QTest::addColumn<int>("next");       // the column Enter moves on to
    QTest::newRow("receipt") << QByteArray("receipt") << QStringLiteral("XB2") << 3;
    QTest::newRow("stock return") << QByteArray("stock return") << QStringLiteral("XB2") << 3;
    QTest::newRow("stocktaking") << QByteArray("stocktaking") << QStringLiteral("XB2") << 4;
    // The deliveries and the returns to suppliers take a value from the picker only.
    QTest::newRow("outbound") << QByteArray("outbound") << QString() << 3;
    QTest::newRow("supplier return") << QByteArray("supplier return") << QString() << 3;
}

// Keys typed into the attribute cell: taken where the clerk may type a value; elsewhere the
// cell takes no typing and no picker opens.
void TestStockDocEntry::attributeCellTakesTypingOnlyWhereItIsNotPicked()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, value);
    QFETCH(int, next);
    AddingCase a(kind, keepAttribute);
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    QLineEdit* editor = lines.TxtEnter();
    QCOMPARE(lines.curMxC(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    bool opened = false;
    QPointer<QTimer> watch = WhenShown([] { return QApplication::activeModalWidget(); },
                                       [&opened](QWidget* picker) {
                                           opened = true;
                                           picker->close();
                                       });
    QTest::keyClicks(editor, QStringLiteral("xb2"));
    QTest::qWait(100);
    QVERIFY(!opened);
    delete watch.data();
    QCOMPARE(editor->text(), value.isEmpty() ? QString() : QStringLiteral("xb2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTEST(lines.GdMx()->textMatrix(1, 2), "value");
    QTEST(lines.curMxC(), "next");
    cancelUntold(a);
}

void TestStockDocEntry::typedAmountSetsThePriceFromItsShownForm_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("price");
    for (const char* kind : {"receipt", "outbound"}) {
        QTest::addRow("%s, below a cent", kind) << QByteArray(kind) << "0.5" << "0.004" << "0.00" << "0.00";
        QTest::addRow("%s, a third", kind) << QByteArray(kind) << "3" << "10" << "10.00" << "3.33";
        QTest::addRow("%s, rounded up", kind) << QByteArray(kind) << "2" << "0.996" << "1.00" << "0.50";
    }
}

// An amount typed into a line shows in the amount pattern, and the price follows from the
// amount as it shows.
void TestStockDocEntry::typedAmountSetsThePriceFromItsShownForm()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, qty);
    QFETCH(QString, typed);
    AddingCase a(kind, [](EntryBooks& b) {
        b.set.app().PriceFormat = QStringLiteral("#0.00");
        b.set.app().AmountFormat = QStringLiteral("#0.00");
    });
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    addByStrip(a, QStringLiteral("G1"), qty);
    typeIntoCell(*a.w, 1, lines.col(LineRole::Amount), typed);
    QTEST(lines.cell(1, LineRole::Amount), "amount");
    QTEST(lines.cell(1, LineRole::Price), "price");
    cancelUntold(a);
}

void TestStockDocEntry::keysStayInTheOpenEditor_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("caret");         // in "G2", from between its two letters
    QTest::addColumn<QString>("selected");  // the editor's selected text afterwards
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caret;
        const char* selected;
    } keys[] = {
        // The arrow keys move the caret; Up and Down as Left and Right do.
        {"Up", Qt::Key_Up, {}, 0, ""},
        {"Down", Qt::Key_Down, {}, 2, ""},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 0, "G"},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 2, "2"},
        {"Left", Qt::Key_Left, {}, 0, ""},
        {"Right", Qt::Key_Right, {}, 2, ""},
        {"Home", Qt::Key_Home, {}, 0, ""},
        {"End", Qt::Key_End, {}, 2, ""},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0, ""},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 2, ""},
        // Keys the editor has no use for do nothing.
        {"PageUp", Qt::Key_PageUp, {}, 1, ""},
        {"PageDown", Qt::Key_PageDown, {}, 1, ""},
        {"Esc", Qt::Key_Escape, {}, 1, ""},
    };
    for (const char* kind : {"purchase receipt", "production receipt", "sales delivery", "department issue",
                             "purchase return", "rework return", "customer return", "department return",
                             "stocktaking"})
        for (const auto& k : keys)
            QTest::addRow("%s, %s", kind, k.name) << QByteArray(kind) << int(k.key) << int(k.modifiers) << k.caret
                                                  << QString::fromLatin1(k.selected);
}

// Only Enter leaves the open cell editor; every other key stays in it: the editor stays
// open over its cell with its text, and the line grid behind it keeps its current line.
void TestStockDocEntry::keysStayInTheOpenEditor()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    AddingCase a(kind, [](EntryBooks& b) {
        addSecondGoods(b.set);
        AddUnit(b.set.db(), {QStringLiteral("P001"), QStringLiteral("部门一"), UnitKind::Department, 0});
    });
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    Grid* g = lines.GdMx();
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    addByStrip(a, QStringLiteral("G2"), QStringLiteral("1"));
    QCOMPARE(g->rows(), 4);
    clickCell(g, 2, 0);
    QLineEdit* editor = lines.TxtEnter();
    QVERIFY(editor->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    QCOMPARE(editor->text(), QStringLiteral("G2"));
    editor->setCursorPosition(1);

    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(g->row(), 2);
    QCOMPARE(g->col(), 0);
    QCOMPARE(lines.curMxR(), 2);
    QCOMPARE(lines.curMxC(), 0);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->geometry(), editorPlace(*a.w, 2, 0));
    QCOMPARE(editor->text(), QStringLiteral("G2"));
    QTEST(editor->cursorPosition(), "caret");
    QTEST(editor->selectedText(), "selected");
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(g->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(g->textMatrix(3, 0), QString());
    cancelUntold(a);
}

void TestStockDocEntry::figuresFollowTheCellsAsShown_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("role");  // the cell typed into; -1: the strip adds the figure to the line
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shownRole");  // the cell the figure shows in
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("amount");
    const int strip = -1;
    const int qty = int(LineRole::Quantity);
    const int counted = int(CountedRole);
    // G1 at 9 on a line of 1: the strip's 1.123456789 makes the quantity 2.12345679 as it
    // shows, whose amount is 19.11111111 (the unrounded sum's would be 19.1111111).
    for (const char* kind : {"receipt", "outbound", "supplier return", "stock return"})
        QTest::addRow("%s, strip", kind) << QByteArray(kind) << strip << "1.123456789" << qty << "2.12345679"
                                         << "19.11111111";
    // A typed quantity, and a typed price, give the amount of the cells as they show.
    QTest::newRow("receipt, quantity") << QByteArray("receipt") << qty << "2.123456789" << qty << "2.12345679 个"
                                       << "19.111111110";
    QTest::newRow("outbound, price") << QByteArray("outbound") << int(LineRole::Price) << "9.1234"
                                     << int(LineRole::Price) << "9.123" << "9.123000000";
    // A count of 1.123456789 shows 1.12345679 against the book 0: so does the difference,
    // and its amount is 10.11111111 (the unrounded one's 10.111111101).
    QTest::newRow("count, strip") << QByteArray("stocktaking") << strip << "1.123456789" << counted
                                  << "1.12345679 个" << "10.111111110";
    QTest::newRow("count, counted") << QByteArray("stocktaking") << counted << "1.123456789" << qty
                                    << "1.12345679 个" << "10.111111110";
    QTest::newRow("count, difference") << QByteArray("stocktaking") << qty << "1.123456789" << counted
                                       << "1.12345679 个" << "10.111111110";
}

// A figure computed from a cell uses the cell as it shows: the amount of a quantity the strip
// or the editor wrote, the difference of a count and its amount. The saved line's amount is
// its quantity times its price.
void TestStockDocEntry::figuresFollowTheCellsAsShown()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, role);
    QFETCH(QString, typed);
    QFETCH(int, shownRole);
    AddingCase a(kind, [](EntryBooks& b) {
        b.set.app().PriceFormat = QStringLiteral("#0.000");
        b.set.app().AmountFormat = QStringLiteral("#0.000000000");
        b.set.db().execute(QStringLiteral("UPDATE TA4 SET F7 = 9, F71 = 9 WHERE F1 = 'G1'"));
    });
    QVERIFY(a.active);
    LineEditor& lines = a.w->lines();
    if (kind != "stocktaking") {
        const bool supplier = kind == "receipt" || kind == "supplier return";
        control<QComboBox>(a.w.get(), "CmbLB")->setEditText(supplier ? QStringLiteral("A001") : QStringLiteral("B001"));
    }
    addByStrip(a, QStringLiteral("G1"), QStringLiteral("1"));
    if (role < 0)
        addByStrip(a, QStringLiteral("G1"), typed);
    else
        typeIntoCell(*a.w, 1, lines.col(LineRole(role)), typed);
    QTEST(lines.cell(1, LineRole(shownRole)), "shown");
    QTEST(lines.cell(1, LineRole::Amount), "amount");
    trigger(a.w.get(), "Menu_save");
    QCOMPARE(a.msgs.count(), 0);
    QCOMPARE(a.w->Edstu, 0);
    const RecordSet stored = a.set.db().query(QStringLiteral("SELECT F6, F7, F8 FROM TB11"));
    QCOMPARE(stored.rowCount(), 1);
    const QString figures = stored.text(0, 0) + QLatin1Char('/') + stored.text(0, 1) + QLatin1Char('/') + stored.text(0, 2);
    QVERIFY2(std::abs(stored.number(0, 2) - stored.number(0, 0) * stored.number(0, 1)) < 1e-9, qPrintable(figures));
}

VX_REGISTER_TEST(TestStockDocEntry)
#include "tst_stockdocentry.moc"
