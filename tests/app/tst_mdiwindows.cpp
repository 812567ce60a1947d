// The main window's child windows as a user meets them, on real windows over
// a real account set: "返回" takes the MDI frame along, the window that opened
// a dialog is active again when the dialog closes, Alt+letter reaches the
// active child's own commands before the main menu, and every frame shows the
// program's icon; every window of the main menu shows whole what its grids hold.
#include "accounts/LedgerForm.h"
#include "accounts/VoucherService.h"
#include "basicdata/A2.h"
#include "basicdata/A4.h"
#include "basicdata/GoodsDetail.h"
#include "basicdata/StructureEditor.h"
#include "documents/common/LineEditor.h"
#include "documents/common/LineRoles.h"
#include "documents/common/StockDocForm.h"
#include "app/Wiring.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/MenuModel.h"
#include "core/Posting.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "forms/ReportForm.h"
#include "platform/Database.h"
#include "platform/ProgramIcon.h"
#include "reports/C1.h"
#include "shell/MForm.h"
#include "platform/Grid.h"
#include "widgets/DesignPlacement.h"
#include "app/MainWindowShown.h"
#include "app/LongTextBook.h"
#include "app/ModelessMenuItems.h"
#include "support/Builders.h"
#include "support/ColumnHeadings.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/PostingReference.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The main window with operator 001 logged in; windows open as MDI children.
struct Frame : MainWindowShown {
    explicit Frame(FreshAccountSet& set, const QSize& size = {})
        : MainWindowShown(set, size, QStringLiteral("001"))
    {
    }
    QMdiSubWindow* open(App& app, const QString& menu)
    {
        QWidget* w = openWindow(app, menu);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    // The window of the menu item, opened and settled in the frame; null when none opened.
    QMdiSubWindow* openSettled(App& app, const QString& menu)
    {
        QMdiSubWindow* sub = open(app, menu);
        if (sub)
            settle();
        return sub;
    }
};

// Saves a picture of the main window under `name` when screenshots are asked for.
void grabWhenAsked(MForm& frame, const QString& name)
{
    if (qEnvironmentVariableIsSet("VX_SCREENSHOTS"))
        GrabWindow(&frame, name);
}

QAction* command(QWidget* window, const char* name)
{
    return window->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

class TestMdiWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openedAgainComesToTheFront();
    void returnClosesTheFrame_data();
    void returnClosesTheFrame();
    void stockAlarmReturnClosesTheFrame();
    void stockAlarmShowsItsBound_data();
    void stockAlarmShowsItsBound();
    void openerIsActiveAfterItsDialog();
    void altKeysReachTheActiveChild_data();
    void altKeysReachTheActiveChild();
    void pickerKeysReachTheCodeCell_data();
    void pickerKeysReachTheCodeCell();
    void framesShowTheProgramIcon();
    void numbersNeverShowPartly();
    void codesStandLeftNumbersRight();
    void headerClickOffersTheSort_data();
    void headerClickOffersTheSort();
    void menuBarShowsEveryCommand_data();
    void menuBarShowsEveryCommand();
    void everyWindowShowsWhatItHolds_data();
    void everyWindowShowsWhatItHolds();
    void statisticsColumnsFollowTheWindow_data();
    void statisticsColumnsFollowTheWindow();
    void statisticsRunButtonAsOpened_data();
    void statisticsRunButtonAsOpened();
    void windowsOpenShowingTheirColumns_data();
    void windowsOpenShowingTheirColumns();
    void aRunWidensTheWindowUnlessTheClerkSizedIt_data();
    void aRunWidensTheWindowUnlessTheClerkSizedIt();
    void documentWindowsShowTheirLines_data();
    void documentWindowsShowTheirLines();
    void voucherPagesShowWhole_data();
    void voucherPagesShowWhole();
    void aFirstSaveWidensTheVoucherWindow_data();
    void aFirstSaveWidensTheVoucherWindow();
    void pairedItemsShareOneWindow_data();
    void pairedItemsShareOneWindow();
    void modeSwitchKeepsTypedWork_data();
    void modeSwitchKeepsTypedWork();
    void popupOpensWhenTheRightButtonIsReleased_data();
    void popupOpensWhenTheRightButtonIsReleased();
};

void TestMdiWindows::openedAgainComesToTheFront()
{
    FreshAccountSet set;
    Frame f(set);
    MessageScript msgs;
    QMdiSubWindow* supplier = f.open(set.app(), QStringLiteral("Menu_AA0"));
    QVERIFY(supplier);
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), supplier);
    QMdiSubWindow* goods = f.open(set.app(), QStringLiteral("Menu_AA5"));
    QVERIFY(goods && goods != supplier);
    supplier->showMinimized();

    // Chosen again: the same frame, restored and active; no second window.
    QCOMPARE(f.open(set.app(), QStringLiteral("Menu_AA0")), supplier);
    QCOMPARE(f.frame.MdiArea->subWindowList().size(), 2);
    QVERIFY(!supplier->isMinimized());
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), supplier);
}

void TestMdiWindows::returnClosesTheFrame_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("goods") << QStringLiteral("Menu_AA5") << false;
    QTest::newRow("goods maximized") << QStringLiteral("Menu_AA5") << true;
    QTest::newRow("supplier") << QStringLiteral("Menu_AA0") << false;
    QTest::newRow("stock report maximized") << QStringLiteral("Menu_KC0") << true;
}

void TestMdiWindows::returnClosesTheFrame()
{
    QFETCH(QString, menu);
    QFETCH(bool, maximized);
    FreshAccountSet set;
    Frame f(set);
    MessageScript msgs;
    // Opened and left with "返回" three times: no frame stays behind.
    for (int round = 0; round < 3; ++round) {
        QMdiSubWindow* sub = f.open(set.app(), menu);
        QVERIFY(sub);
        if (maximized)
            sub->showMaximized();
        QAction* back = command(sub->widget(), "Menu_Return");
        QVERIFY(back);
        back->trigger();
        settle();
        QCOMPARE(f.frame.MdiArea->subWindowList().size(), 0);
    }
}

// The stock alarm opened after the login is a child of the main window like
// any other: active, and gone with its frame when left with "返回".
void TestMdiWindows::stockAlarmReturnClosesTheFrame()
{
    FreshAccountSet set;
    Frame f(set);
    MessageScript msgs;
    ShowStockAlarm(set.app(), 1);
    settle();
    QCOMPARE(f.frame.MdiArea->subWindowList().size(), 1);
    QMdiSubWindow* sub = f.frame.MdiArea->subWindowList().first();
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), sub);
    QAction* back = command(sub->widget(), "Menu_Return");
    QVERIFY(back);
    back->trigger();
    settle();
    QCOMPARE(f.frame.MdiArea->subWindowList().size(), 0);
}

// The alarm window opened after the login has laid itself out when its
// alarm list sets the columns: the bound the list compares with stands as
// wide as the quantity, the other bound is hidden and the remark half as
// wide, as the window shows them once it has settled in its frame.
void TestMdiWindows::stockAlarmShowsItsBound_data()
{
    QTest::addColumn<int>("autoOpen");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QString>("title");
    QTest::newRow("below safety stock") << 1 << 5 << 6 << QStringLiteral("库存报警：低于安全库存的货品");
    QTest::newRow("above maximum stock") << 2 << 6 << 5 << QStringLiteral("库存报警：高于最高库存的货品");
}

void TestMdiWindows::stockAlarmShowsItsBound()
{
    QFETCH(int, autoOpen);
    QFETCH(int, shown);
    QFETCH(int, hidden);
    QFETCH(QString, title);
    FreshAccountSet set;
    GoodsSpec g{QStringLiteral("G1"), QStringLiteral("甲")};
    g.stock = 10;
    g.minStock = 20;
    g.maxStock = 5;
    AddGoods(set.db(), g);
    Frame f(set);
    MessageScript msgs;
    ShowStockAlarm(set.app(), autoOpen);
    settle();
    QCOMPARE(f.frame.MdiArea->subWindowList().size(), 1);
    auto* w = qobject_cast<C1*>(f.frame.MdiArea->subWindowList().first()->widget());
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->GD->textMatrix(1, 0), QStringLiteral("G1"));
    // A ninth of the grid's width, as the grid shows it in whole pixels.
    auto shownWidth = [](int twips) { return Grid::pixelsToTwips(Grid::twipsToPixels(twips)); };
    const int ninth = shownWidth(Twips(w->GD->width()) / 9);
    QCOMPARE(w->GD->colWidth(hidden), 0);
    QCOMPARE(w->GD->colWidth(shown), ninth);
    QCOMPARE(w->GD->colWidth(7), ninth);
    QCOMPARE(w->GD->colWidth(10), shownWidth(Twips(w->GD->width()) / 9 / 2));
}

void TestMdiWindows::openerIsActiveAfterItsDialog()
{
    FreshAccountSet set;
    Frame f(set);
    MessageScript msgs;
    QMdiSubWindow* suppliers = f.open(set.app(), QStringLiteral("Menu_AA0"));
    QMdiSubWindow* goods = f.open(set.app(), QStringLiteral("Menu_AA5"));
    QVERIFY(suppliers && goods);
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), goods);

    // The goods window's search dialog; meanwhile another child is brought
    // to the front (as the window manager does when the dialog goes).
    bool shown = false;
    WhenModal([&](QWidget* d) {
        shown = true;
        f.frame.MdiArea->setActiveSubWindow(suppliers);
        static_cast<QDialog*>(d)->reject();
    });
    command(goods->widget(), "Menu_query")->trigger();
    QVERIFY(shown);
    settle();
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), goods);

    // The same for a dialog whose parent is the main window: the child that
    // was active when it appeared comes back.
    f.frame.MdiArea->setActiveSubWindow(suppliers);
    WhenModal([&](QWidget* d) {
        f.frame.MdiArea->setActiveSubWindow(goods);
        static_cast<QDialog*>(d)->reject();
    });
    QDialog over(&f.frame);
    over.exec();
    settle();
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), suppliers);
}

void TestMdiWindows::altKeysReachTheActiveChild_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

void TestMdiWindows::altKeysReachTheActiveChild()
{
    QFETCH(bool, maximized);
    FreshAccountSet set;
    Frame f(set);
    MessageScript msgs;
    f.open(set.app(), QStringLiteral("Menu_AA0"));
    QMdiSubWindow* goods = f.open(set.app(), QStringLiteral("Menu_AA5"));
    QVERIFY(goods);
    if (maximized)
        goods->showMaximized();
    settle();
    QWidget* w = goods->widget();
    QWidget* focus = w->findChild<QWidget*>(QStringLiteral("GD"));
    QVERIFY(focus);
    focus->setFocus();
    const auto edstu = [w] { return w->property("Edstu").toInt(); };

    // Alt+A: the goods window's "&A.增加", not the main menu's "&A.基础数据".
    QTest::keyClick(focus, Qt::Key_A, Qt::AltModifier);
    settle();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(edstu(), 1);
    // Alt+C: "&C.取消" of the window while adding.
    QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
    settle();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(edstu(), 0);
    // Alt+Q: its "&Q.查找" opens the search dialog.
    bool searched = false;
    WhenModal([&](QWidget* d) {
        searched = true;
        static_cast<QDialog*>(d)->reject();
    });
    QTest::keyClick(focus, Qt::Key_Q, Qt::AltModifier);
    settle();
    QVERIFY(searched);
}

namespace {

// The goods-code editor of the window `w` opened, open on a line's code cell
// with its "?" shown, as a clerk starts a line: the first customer's
// quotations and the first product's structure while they are edited, the
// first line of a new document.
QLineEdit* openCodeCell(QWidget* w)
{
    if (auto* customers = qobject_cast<A2*>(w)) {
        customers->TabS->setCurrentIndex(1);
        command(w, "Menu_edit")->trigger();
        customers->GdMx()->setCurrent(customers->GdMx()->rows() - 1, 0);
        customers->GdMx_Click();
        return customers->TxtEnter();
    }
    if (auto* goods = qobject_cast<A4*>(w)) {
        for (int r = 1; r < goods->GD->rows(); ++r)
            if (goods->GD->textMatrix(r, 0) == QLatin1String("CP-01"))
                goods->GD->setCurrent(r, 0);
        command(w, "Menu_edit")->trigger();
        goods->Detail->ChK->setChecked(true);
        StructureEditor* structure = goods->Detail->Structure;
        structure->gdMx()->setCurrent(structure->gdMx()->rows() - 1, 0);
        structure->GdMx_Click();
        return structure->txtEnter();
    }
    auto* document = qobject_cast<StockDocForm*>(w);
    if (!document)
        return nullptr;
    command(w, "Menu_Add")->trigger();
    document->lines().editAt(1, LineRole::Code);
    return document->lines().TxtEnter();
}

}  // namespace

void TestMdiWindows::pickerKeysReachTheCodeCell_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("customer quotations") << QStringLiteral("Menu_AA1");
    QTest::newRow("goods structure") << QStringLiteral("Menu_AA5");
    QTest::newRow("purchase receipt") << QStringLiteral("Menu_BB0");
    QTest::newRow("purchase return") << QStringLiteral("Menu_BB1");
    QTest::newRow("sales delivery") << QStringLiteral("Menu_DD3");
    QTest::newRow("customer return") << QStringLiteral("Menu_DD4");
    QTest::newRow("stocktaking") << QStringLiteral("Menu_C2");
}

// Ctrl or Alt with F or with the "/" key (Shift or not) opens the goods picker
// from a goods-code cell, in every window with one, with the main window
// around it: the main menu's "&F.综合报表" does not take Alt+F, nor does any
// menu of the window. Real keys from an X server's keyboard, with a window
// manager and without one; sent keys elsewhere.
void TestMdiWindows::pickerKeysReachTheCodeCell()
{
    QFETCH(QString, menu);
    std::unique_ptr<QProcess> manager;
    if (OnXServer()) {
        manager = WindowManagerAsked();
        if (QTest::currentTestFailed())
            return;
    }
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("G1"), QStringLiteral("螺丝")});
    GoodsSpec product{QStringLiteral("CP-01"), QStringLiteral("组装支架")};
    product.goodsClass = GoodsClass::Product;
    AddGoods(set.db(), product);
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 92"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (92, 1)"));
    Frame f(set, QSize(1200, 760));
    set.app().OfferCustomerPrice = 1;
    MessageScript msgs;
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    // However the test ends, a menu a key opened closes and the window
    // leaves its edit, so that it closes.
    const auto cancel = qScopeGuard([&msgs, sub] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        msgs.allowAny(MB::Yes);
        command(sub->widget(), "Menu_cancel")->trigger();
        settle();
    });
    QLineEdit* editor = openCodeCell(sub->widget());
    QVERIFY(editor);
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible() && editor->hasFocus(), TestWaitMs());
    struct PickerKey {
        const char* name;  // as xdotool types it
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const PickerKey keys[] = {
        {"alt+f", Qt::Key_F, Qt::AltModifier},
        {"ctrl+f", Qt::Key_F, Qt::ControlModifier},
        {"alt+slash", Qt::Key_Slash, Qt::AltModifier},
        {"ctrl+slash", Qt::Key_Slash, Qt::ControlModifier},
        {"ctrl+shift+slash", Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier},
        {"alt+shift+f", Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier},
    };
    QStringList opened;
    for (const PickerKey& k : keys) {
        const QString name = QString::fromLatin1(k.name);
        WhenModal([&opened, name](QWidget* picker) {
            opened << name;
            QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
        });
        if (OnXServer())
            QVERIFY(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), name}));
        else
            QTest::keyClick(editor, k.key, k.mods);
        QTRY_VERIFY2_WITH_TIMEOUT(opened.contains(name) || QApplication::activePopupWidget(),
                                  qPrintable(name), TestWaitMs());
        QVERIFY2(!QApplication::activePopupWidget(), qPrintable(name + QStringLiteral(" opened a menu")));
        // The clerk goes on in the code cell.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && editor->isVisible() && editor->hasFocus(),
                                 TestWaitMs());
    }
    QCOMPARE(opened.size(), int(std::size(keys)));
    QCOMPARE(msgs.count(), 0);
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestMdiWindows", {QStringLiteral("xdotool")});
}

void TestMdiWindows::framesShowTheProgramIcon()
{
    FreshAccountSet set;
    UseProgramIcon();  // as both programs do at start
    Frame f(set);
    MessageScript msgs;
    const QImage icon = ProgramIconPixmap(16).toImage();
    for (const char* menu : {"Menu_AA5", "Menu_KC0"}) {
        QMdiSubWindow* sub = f.open(set.app(), QString::fromLatin1(menu));
        QVERIFY2(sub, menu);
        QCOMPARE(sub->windowIcon().pixmap(16, 16).toImage().convertToFormat(icon.format()), icon);
    }
    QCOMPARE(f.frame.windowIcon().pixmap(16, 16).toImage().convertToFormat(icon.format()), icon);
}

namespace {

// Records the cells a view paints: their text, how it would be cut, and the
// room it had.
class PaintedCells : public QProxyStyle {
public:
    struct Cell {
        QString text;
        Qt::TextElideMode elide;
        int room;
        int width;
    };
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_ItemViewItem)
            if (const auto* o = qstyleoption_cast<const QStyleOptionViewItem*>(option); o && !o->text.isEmpty()) {
                const QRect room = subElementRect(SE_ItemViewItemText, o, widget);
                const int margin = pixelMetric(PM_FocusFrameHMargin, o, widget) + 1;
                cells.push_back({o->text, o->textElideMode, room.width() - 2 * margin,
                                 o->fontMetrics.horizontalAdvance(o->text)});
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable std::vector<Cell> cells;
};

}  // namespace

void TestMdiWindows::numbersNeverShowPartly()
{
    FreshAccountSet set;
    for (int i = 1; i <= 3; ++i) {
        GoodsSpec goods;
        goods.code = QStringLiteral("G%1").arg(i);
        goods.name = QStringLiteral("货品%1").arg(i);
        goods.cost = 3300;
        goods.stock = 3300000 * i;
        goods.amount = 3300000.0 * i;
        AddGoods(set.db(), goods);
    }
    Frame f(set);
    MessageScript msgs;
    QMdiSubWindow* sub = f.open(set.app(), QStringLiteral("Menu_KC0"));
    QVERIFY(sub);
    sub->showNormal();
    sub->resize(380, 260);
    settle();
    Grid* gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    QVERIFY(gd);
    auto* style = new PaintedCells;
    style->setParent(gd);
    gd->setStyle(style);
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    const auto tooWide = [&] {
        style->cells.clear();
        gd->viewport()->grab();
        QStringList out;
        for (const PaintedCells::Cell& c : style->cells)
            if (number.match(c.text.trimmed()).hasMatch() && c.width > c.room)
                out << c.text + (c.elide == Qt::ElideNone ? QStringLiteral(" clipped") : QStringLiteral(" elided"));
        return out;
    };
    // However narrow the window, its columns show every number whole.
    QCOMPARE(tooWide(), QStringList());
    // Dragged narrower by the user, a number that no longer fits ends in "…".
    for (int c = 0; c < gd->cols(); ++c)
        if (!gd->isColumnHidden(c))
            gd->setColumnWidth(c, 24);
    const QStringList cut = tooWide();
    QVERIFY2(!cut.isEmpty(), "no number was too wide: the columns are not narrow enough for the test");
    for (const QString& c : cut)
        QVERIFY2(c.endsWith(QStringLiteral(" elided")), qPrintable(c));
}

void TestMdiWindows::codesStandLeftNumbersRight()
{
    FreshAccountSet set;
    GoodsSpec goods;
    goods.code = QStringLiteral("1001");
    goods.name = QStringLiteral("螺丝");
    goods.unit = QStringLiteral("100");
    goods.cost = 2.5;
    AddGoods(set.db(), goods);
    UnitSpec supplier;
    supplier.code = QStringLiteral("0012");
    supplier.name = QStringLiteral("供应商");
    AddUnit(set.db(), supplier);
    set.db().execute(QStringLiteral("UPDATE TA1 SET F4 = '13800001111' WHERE F1 = '0012'"));
    Frame f(set);
    MessageScript msgs;
    QMdiSubWindow* sub = f.open(set.app(), QStringLiteral("Menu_AA5"));
    QVERIFY(sub);
    Grid* gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("1001"));
    QVERIFY(gd->gridModel()->effectiveAlignment(1, 0) & Qt::AlignLeft);  // code
    QVERIFY(!(gd->gridModel()->effectiveAlignment(1, 4) & Qt::AlignRight));  // unit (centred)
    QVERIFY(gd->gridModel()->effectiveAlignment(1, 5) & Qt::AlignRight); // price
    sub = f.open(set.app(), QStringLiteral("Menu_AA0"));
    QVERIFY(sub);
    gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    int row = 0;
    for (int r = 1; r < gd->rows(); ++r)
        if (gd->textMatrix(r, 0) == QStringLiteral("0012"))
            row = r;
    QVERIFY(row > 0);
    bool phone = false;
    for (int c = 0; c < gd->cols(); ++c)
        if (gd->textMatrix(row, c) == QStringLiteral("13800001111") || c == 0) {
            phone = phone || c > 0;
            QVERIFY2(gd->gridModel()->effectiveAlignment(row, c) & Qt::AlignLeft, qPrintable(QString::number(c)));
        }
    QVERIFY(phone);
}

void TestMdiWindows::headerClickOffersTheSort_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("col");
    QTest::newRow("goods list") << QStringLiteral("Menu_AA5") << 1;
    QTest::newRow("stock query") << QStringLiteral("Menu_KC0") << 1;
    QTest::newRow("customer list") << QStringLiteral("Menu_AA1") << 1;
}

void TestMdiWindows::headerClickOffersTheSort()
{
    QFETCH(QString, menu);
    QFETCH(int, col);
    FreshAccountSet set;
    for (const char* code : {"G3", "G1", "G2", "G5", "G4"}) {
        GoodsSpec goods;
        goods.code = QString::fromLatin1(code);
        goods.name = QStringLiteral("货品") + goods.code;
        AddGoods(set.db(), goods);
        AddUnit(set.db(), {QStringLiteral("K") + goods.code.mid(1), QStringLiteral("客户") + goods.code.mid(1),
                           UnitKind::Customer});
    }
    Frame f(set);
    MessageScript msgs;
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    Grid* gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    QVERIFY(gd);
    QVERIFY2(gd->rows() > 4, qPrintable(QString::number(gd->rows())));
    QString caption;
    WhenPopup([&caption](QMenu* m) {
        if (QAction* by = m->findChild<QAction*>(QStringLiteral("Menu_sortBy")))
            caption = by->text();
        m->close();
    });
    // The first click on a column other than the current one.
    QVERIFY(gd->col() != col);
    QHeaderView* header = gd->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("按") + gd->textMatrix(0, col) + QStringLiteral("排序"), TestWaitMs());
}

// A record window opens wide enough to show every command of its menu bar:
// none waits behind the bar's "»" button.
void TestMdiWindows::menuBarShowsEveryCommand_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("goods categories") << QStringLiteral("Menu_AA4");
    QTest::newRow("suppliers") << QStringLiteral("Menu_AA0");
    QTest::newRow("departments") << QStringLiteral("Menu_AA2");
}

void TestMdiWindows::menuBarShowsEveryCommand()
{
    QFETCH(QString, menu);
    FreshAccountSet set;
    Frame f(set);
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    auto* bar = sub->widget()->findChild<QMenuBar*>();
    QVERIFY(bar);
    QStringList hidden;
    for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        if (!bar->rect().contains(bar->actionGeometry(a)))
            hidden << a->text();
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QLatin1Char(' '))));
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(!more || !more->isVisible());
    QVERIFY(!GrabWindow(sub, menu).isNull());
}

namespace {

// The shown cells of `grid` whose text is wider than the room the grid paints
// it in (the column less its rule and the text margins), and the headings
// narrower than their column; each as "heading: text".
QStringList cutCells(const Grid* grid)
{
    QStringList out = CutHeadings(grid);
    const QFontMetrics metrics(grid->font());
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int rule = grid->showGrid() ? 1 : 0;
    for (int c = 0; c < grid->cols(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        const int room = grid->columnWidth(c) - rule - 2 * margin;
        for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
            const QString text = grid->textMatrix(r, c);
            if (!grid->gridModel()->mergesWithAbove(r, c) && metrics.horizontalAdvance(text) > room)
                out << grid->textMatrix(0, c) + QStringLiteral(": ") + text;
        }
    }
    return out;
}

// Every grid of `window` shown, with its cut cells.
QStringList cutInWindow(QWidget* window)
{
    QStringList out;
    for (const Grid* grid : window->findChildren<Grid*>())
        if (grid->isVisible())
            for (const QString& cut : cutCells(grid))
                out << grid->objectName() + QStringLiteral(" ") + cut;
    return out;
}


}  // namespace

// Opened from the main menu at its opening size, in the main window as it
// opens and in one as large as a 1600 x 1000 screen gives it, every window
// shows each shown cell and heading of its grids whole, before and after its
// run; its commands all show on its menu bar.
void TestMdiWindows::everyWindowShowsWhatItHolds_data()
{
    QTest::addColumn<QSize>("mainWindow");
    QTest::newRow("main window as it opens") << QSize();
    QTest::newRow("main window on a 1600 x 1000 screen") << QSize(1600, 960);
}

void TestMdiWindows::everyWindowShowsWhatItHolds()
{
    QFETCH(QSize, mainWindow);
    FreshAccountSet set;
    longTextBook(set);
    Frame f(set);
    if (mainWindow.isValid())
        f.frame.resize(mainWindow);
    settle();
    MessageScript msgs;
    msgs.allowAny();
    const QStringList items = ModelessMenuItems(set.app());
    QVERIFY(items.size() > 30);
    QStringList cut;
    for (const QString& item : items) {
        QMdiSubWindow* sub = f.open(set.app(), item);
        if (!sub)
            continue;
        settle();
        QWidget* w = sub->widget();
        const QString name = item + QStringLiteral(" ") + w->windowTitle() + QStringLiteral(" ");
        for (const QString& c : cutInWindow(w))
            cut << name + c;
        if (auto* bar = w->findChild<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (a->isVisible() && !a->isSeparator() && !bar->rect().contains(bar->actionGeometry(a)))
                    cut << name + QStringLiteral("command behind the bar's edge: ") + a->text();
        for (QPushButton* run : w->findChildren<QPushButton*>()) {
            if (!run->text().startsWith(QStringLiteral("生成报表")) || !run->isVisible() || !run->isEnabled())
                continue;
            run->click();
            settle();
            for (const QString& c : cutInWindow(w))
                cut << name + QStringLiteral("after the run: ") + c;
        }
        sub->close();
        settle();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// A statistics window lays its columns out again on every resize: maximised
// and restored, its columns share the grid's new width without another run.
void TestMdiWindows::statisticsColumnsFollowTheWindow_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("sales gross profit") << QStringLiteral("Menu_Eml");
    QTest::newRow("delivery reconciliation") << QStringLiteral("menu_Edz2");
    QTest::newRow("inbound list") << QStringLiteral("Menu_BB6");
}

void TestMdiWindows::statisticsColumnsFollowTheWindow()
{
    QFETCH(QString, menu);
    FreshAccountSet set;
    longTextBook(set);
    Frame f(set, QSize(1600, 960));
    MessageScript msgs;
    QMdiSubWindow* sub = f.open(set.app(), menu);
    QVERIFY(sub);
    sub->resize(700, 400);
    settle();
    auto* run = sub->widget()->findChild<QPushButton*>(QStringLiteral("Cmd"));
    QVERIFY(run);
    run->click();
    settle();
    Grid* gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    QVERIFY(gd);
    // Column 0 (the document number) takes a thirteenth of the grid's width.
    const auto share = [gd] { return gd->viewport()->width() / 13; };
    const int opened = gd->columnWidth(0);
    QVERIFY2(opened >= share() - 1, qPrintable(QStringLiteral("%1 < %2").arg(opened).arg(share())));
    sub->showMaximized();
    settle();
    QVERIFY(gd->viewport()->width() / 13 > opened);
    QVERIFY2(gd->columnWidth(0) >= share() - 1, qPrintable(QStringLiteral("%1 < %2").arg(gd->columnWidth(0)).arg(share())));
    sub->showNormal();
    settle();
    QVERIFY2(gd->columnWidth(0) >= share() - 1 && gd->columnWidth(0) <= std::max(share() + 1, gd->neededWidth(0)),
             qPrintable(QStringLiteral("%1 against %2").arg(gd->columnWidth(0)).arg(share())));
}

void TestMdiWindows::statisticsRunButtonAsOpened_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("mainWidth");
    QTest::addColumn<bool>("narrowed");
    QTest::newRow("receipt statement") << QStringLiteral("menu_Edz1") << "" << 1280 << false;
    QTest::newRow("delivery statement") << QStringLiteral("menu_Edz2") << "" << 1280 << false;
    QTest::newRow("sales gross profit") << QStringLiteral("Menu_Eml") << "" << 1280 << false;
    QTest::newRow("inbound list, an attribute") << QStringLiteral("Menu_BB6") << "批号" << 1280 << false;
    QTest::newRow("inbound list, an attribute, a narrow main window")
        << QStringLiteral("Menu_BB6") << "批号" << 860 << true;
}

// The run button right of the attribute box, and in the statements and the
// gross profit in every case, stands at 10920 twips in the filter frame, whose
// width is the window's outer width less 200 twips as the window opens in the
// main window (widened to its columns as far as the main window has room): a
// main window of 1280 pixels shows it whole, a narrow one narrows it to end
// 100 twips inside that frame, captioned "查询".
void TestMdiWindows::statisticsRunButtonAsOpened()
{
    QFETCH(QString, menu);
    QFETCH(QString, attribute);
    QFETCH(int, mainWidth);
    QFETCH(bool, narrowed);
    FreshAccountSet set;
    longTextBook(set, true);
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    set.app().HpsxName = attribute;
    Frame f(set, QSize(mainWidth, 800));
    MessageScript msgs;
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    auto* w = qobject_cast<ReportForm*>(sub->widget());
    QVERIFY(w);
    QCOMPARE(w->Frm->width(), Px(Twips(sub->width()) - 200));
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Cmd"));
    QVERIFY(run);
    const int width = narrowed ? Twips(w->Frm->width()) - 10920 - 100 : 2055;
    QCOMPARE(run->geometry(), TwipsRect(10920, 616, width, 375));
    QCOMPARE(run->text(), narrowed ? QStringLiteral("查询") : QStringLiteral("生成报表↓"));
    if (!narrowed)
        QVERIFY2(run->geometry().right() < w->Frm->width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(run->geometry().right()).arg(w->Frm->width())));
    grabWhenAsked(f.frame, QStringLiteral("runbutton-") + QString::fromLatin1(QTest::currentDataTag()));
}

namespace {

// The grid `GD` of a child window, as shown.
Grid* shownGrid(QMdiSubWindow* sub)
{
    Grid* gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    return gd && gd->isVisible() ? gd : nullptr;
}

// What a clerk sees of a child window's grid: every shown column within the
// grid's viewport, from the first; the frame inside the MDI area.
QStringList columnsNotShown(QMdiSubWindow* sub, const QString& when)
{
    QStringList out;
    Grid* gd = shownGrid(sub);
    if (!gd)
        return {when + QStringLiteral(": no grid shown")};
    const QSize area = sub->mdiArea()->viewport()->size();
    if (sub->x() < 0 || sub->x() + sub->width() > area.width())
        out << when + QStringLiteral(": frame at %1 + %2 outside the area's %3").arg(sub->x()).arg(sub->width()).arg(area.width());
    // A report lays its columns out as shares of its grid's width, none narrower than its
    // share: the grid ends at the window's edge and scrolls. Another window shows them all.
    if (qobject_cast<ReportForm*>(sub->widget())) {
        if (gd->mapTo(sub->widget(), QPoint(gd->width(), 0)).x() > sub->widget()->width())
            out << when + QStringLiteral(": grid ends at %1 past the window's %2")
                              .arg(gd->mapTo(sub->widget(), QPoint(gd->width(), 0)).x()).arg(sub->widget()->width());
    } else if (gd->viewport()->width() < gd->shownColumnsWidth()) {
        out << when + QStringLiteral(": columns of %1 px in a grid of %2 px, frame %3 of %4")
                          .arg(gd->shownColumnsWidth()).arg(gd->viewport()->width()).arg(sub->width()).arg(area.width());
    }
    if (gd->horizontalScrollBar()->value() != 0 || gd->columnViewportPosition(0) != 0)
        out << when + QStringLiteral(": scrolled to %1").arg(gd->horizontalScrollBar()->value());
    return out;
}

// A supplier and a goods whose names are longer than any the book holds,
// received and posted today.
void addLongerNames(FreshAccountSet& set)
{
    App& app = set.app();
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("S000000002"), QStringLiteral("上海浦东新区长江国际贸易与物流供应链管理股份有限公司"),
                 UnitKind::Supplier, 345678.9});
    GoodsSpec goods;
    goods.code = QStringLiteral("G000000002");
    goods.name = QStringLiteral("不锈钢六角头螺栓全螺纹M8×40加长型镀锌防腐工业级");
    goods.unit = QStringLiteral("件");
    goods.cost = 12.5;
    AddGoods(db, goods);
    DocSpec doc;
    doc.number = QStringLiteral("RK26121202");
    doc.date = QDate::currentDate();
    doc.unit = QStringLiteral("S000000002");
    doc.kind = DocKind::Inbound;
    doc.typeName = app.Menus.caption(DocTypeMenuItem(DocType::PurchaseReceipt)).mid(3);
    LineSpec line;
    line.goods = goods.code;
    line.qty = 10;
    line.price = 12.5;
    doc.lines = {line};
    AddDocument(db, doc);
    PostDocument(db, PostingRules::of(app), doc.number, app.OperatorName, {}, StoredKindRule(db, doc.number));
}

void clickRun(QMdiSubWindow* sub)
{
    for (QPushButton* run : sub->widget()->findChildren<QPushButton*>())
        if (run->text().startsWith(QStringLiteral("生成报表")) && run->isVisible() && run->isEnabled()) {
            run->click();
            settle();
            return;
        }
}

}  // namespace

// On a main window of a 1600 x 1000 and of a 1280 x 800 screen, each report,
// statistics, voucher and ledger window opens at least at its designed size
// and wide enough to show its grid's columns, from the first, on a book with
// long texts; so after its run.
void TestMdiWindows::windowsOpenShowingTheirColumns_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QSize>("mainWindow");
    QTest::addColumn<QSize>("designTwips");  // below the menu bar; empty: none given
    const QSize statistics(11880, 7590);
    const std::pair<QString, QSize> windows[] = {
        {QStringLiteral("Menu_KC0"), {}},          {QStringLiteral("Menu_KC1"), {}},
        {QStringLiteral("Menu_E1"), {}},           {QStringLiteral("Menu_E3"), {}},
        {QStringLiteral("Menu_BB6"), statistics},  {QStringLiteral("Menu_BB7"), statistics},
        {QStringLiteral("Menu_DD6"), statistics},  {QStringLiteral("Menu_DD7"), statistics},
        {QStringLiteral("menu_Edz1"), statistics}, {QStringLiteral("menu_Edz2"), statistics},
        {QStringLiteral("menu_Ecb"), statistics},  {QStringLiteral("Menu_Eml"), statistics},
        {QStringLiteral("Menu_C3"), {}},           {QStringLiteral("Menu_E00"), {}},
        {QStringLiteral("Menu_E01"), {}},          {QStringLiteral("Menu_EE0"), {}},
        {QStringLiteral("Menu_EE1"), {}},          {GeneralLedgerItem(10), {}},
        {DetailLedgerItem(10), {}},                {GeneralLedgerItem(-10), {}},
        {DetailLedgerItem(-10), {}},
    };
    for (const QSize screen : {QSize(1600, 1000), QSize(1280, 800)})
        for (const auto& [item, design] : windows)
            QTest::addRow("%s on %dx%d", qPrintable(item), screen.width(), screen.height())
                << item << QSize(screen.width(), screen.height() - 40) << design;
}

void TestMdiWindows::windowsOpenShowingTheirColumns()
{
    QFETCH(QString, menu);
    QFETCH(QSize, mainWindow);
    QFETCH(QSize, designTwips);
    FreshAccountSet set;
    longTextBook(set);
    Frame f(set, mainWindow);
    MessageScript msgs;
    msgs.allowAny();
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    QWidget* w = sub->widget();
    if (designTwips.isValid()) {
        const int menuBar = w->findChild<QMenuBar*>()->height();
        QVERIFY2(w->width() >= Grid::twipsToPixels(designTwips.width()), qPrintable(QString::number(w->width())));
        QVERIFY2(w->height() - menuBar >= Grid::twipsToPixels(designTwips.height()),
                 qPrintable(QString::number(w->height() - menuBar)));
    }
    QStringList wrong = columnsNotShown(sub, QStringLiteral("opened"));
    const int opened = sub->width();
    grabWhenAsked(f.frame, QStringLiteral("%1-%2-opened").arg(menu).arg(mainWindow.width()));
    clickRun(sub);
    wrong << columnsNotShown(sub, QStringLiteral("after the run"));
    QVERIFY2(sub->width() >= opened, qPrintable(QStringLiteral("%1 < %2").arg(sub->width()).arg(opened)));
    grabWhenAsked(f.frame, QStringLiteral("%1-%2").arg(menu).arg(mainWindow.width()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Names longer than any shown when the window opened: the run that brings
// them widens the window to its columns, unless the clerk has sized the
// window (dragged or maximised it), whose size is then kept.
void TestMdiWindows::aRunWidensTheWindowUnlessTheClerkSizedIt_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("clerk");
    for (const QString& menu : {QStringLiteral("Menu_E3"), GeneralLedgerItem(10)})
        for (const char* clerk : {"", "resized", "maximised"})
            QTest::addRow("%s %s", qPrintable(menu), clerk) << menu << QString::fromLatin1(clerk);
}

void TestMdiWindows::aRunWidensTheWindowUnlessTheClerkSizedIt()
{
    QFETCH(QString, menu);
    QFETCH(QString, clerk);
    FreshAccountSet set;
    longTextBook(set);
    Frame f(set, QSize(1600, 960));
    MessageScript msgs;
    msgs.allowAny();
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    if (clerk == QLatin1String("resized"))
        sub->resize(700, 420);
    if (clerk == QLatin1String("maximised")) {
        sub->showMaximized();
        settle();
        sub->showNormal();
    }
    settle();
    const QRect before = sub->geometry();
    addLongerNames(set);
    clickRun(sub);
    Grid* gd = shownGrid(sub);
    QVERIFY(gd);
    QVERIFY(gd->rows() > 2);
    if (!clerk.isEmpty()) {
        QCOMPARE(sub->geometry(), before);
        return;
    }
    QVERIFY2(sub->width() > before.width(), qPrintable(QStringLiteral("%1 after %2").arg(sub->width()).arg(before.width())));
    QCOMPARE(columnsNotShown(sub, QStringLiteral("after the run")), QStringList());
}

// On a main window of a 1600 x 1000 and of a 1280 x 800 screen, each stock-document
// window opens wide enough for its lines' columns (a long attribute name among their
// headings), and widens to the lines of a document with long goods names when its detail
// tab shows them, though its list of short unit names would fit it narrower; where the
// main window has too little room, it takes the whole width.
void TestMdiWindows::documentWindowsShowTheirLines_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QSize>("mainWindow");
    const DocType types[] = {DocType::PurchaseReceipt,  DocType::ProductionReceipt, DocType::PurchaseReturn,
                             DocType::ReworkReturn,     DocType::DepartmentIssue,   DocType::SalesDelivery,
                             DocType::DepartmentReturn, DocType::CustomerReturn,    DocType::Stocktaking};
    for (const QSize screen : {QSize(1600, 1000), QSize(1280, 800)})
        for (const DocType type : types)
            QTest::addRow("%s on %dx%d", qPrintable(DocTypeMenuItem(type)), screen.width(), screen.height())
                << DocTypeMenuItem(type) << QSize(screen.width(), screen.height() - 40);
}

void TestMdiWindows::documentWindowsShowTheirLines()
{
    QFETCH(QString, menu);
    QFETCH(QSize, mainWindow);
    FreshAccountSet set;
    longTextBook(set, true);
    set.app().HpsxName = QStringLiteral("生产批号及有效期限");
    Frame f(set, mainWindow);
    MessageScript msgs;
    msgs.allowAny();
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    QWidget* w = sub->widget();
    QStringList wrong;
    Grid* lines = w->findChild<Grid*>(QStringLiteral("GdMx"));
    QVERIFY(lines);
    const auto linesNotShown = [&](const QString& when) {
        QStringList out;
        const QSize area = sub->mdiArea()->viewport()->size();
        if (sub->x() < 0 || sub->x() + sub->width() > area.width())
            out << when + QStringLiteral(": frame outside the area");
        // Where the area has too little room, the frame takes its whole width.
        const bool room = sub->width() < area.width();
        if (!lines->isVisible() || (room && lines->viewport()->width() < lines->shownColumnsWidth()) ||
            lines->horizontalScrollBar()->value() != 0)
            out << when + QStringLiteral(": lines' columns of %1 px in a grid of %2 px, frame %3 of %4")
                              .arg(lines->shownColumnsWidth()).arg(lines->viewport()->width()).arg(sub->width())
                              .arg(area.width());
        return out;
    };
    command(w, "Menu_Add")->trigger();
    settle();
    wrong << linesNotShown(QStringLiteral("adding"));
    command(w, "Menu_cancel")->trigger();
    settle();
    w->findChild<QTabBar*>(QStringLiteral("TabS"))->setCurrentIndex(1);
    settle();
    wrong << linesNotShown(QStringLiteral("a document shown"));
    grabWhenAsked(f.frame, QStringLiteral("%1-%2-lines").arg(menu).arg(mainWindow.width()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestMdiWindows::voucherPagesShowWhole_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QSize>("mainWindow");
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)})
        for (const char* menu : {"Menu_E00", "Menu_E01", "Menu_EE0", "Menu_EE1"})
            QTest::addRow("%s in %dx%d", menu, size.width(), size.height()) << QString::fromLatin1(menu) << size;
}

// A voucher window opens with every control of its voucher page whole in
// sight: the posting-time line under the summary, which operator "001" reads,
// stands inside the page, the window and the main window's area.
void TestMdiWindows::voucherPagesShowWhole()
{
    QFETCH(QString, menu);
    QFETCH(QSize, mainWindow);
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    Frame f(set, mainWindow);
    MessageScript msgs;
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    QWidget* w = sub->widget();
    command(w, "Menu_Add")->trigger();
    settle();
    auto* page = w->findChild<QFrame*>(QStringLiteral("Frm"));
    auto* postingTime = w->findChild<QLabel*>(QStringLiteral("Lab9"));
    QVERIFY(page && postingTime);
    QVERIFY(page->isVisible());
    QVERIFY(postingTime->isVisible());
    QWidget* area = f.frame.MdiArea->viewport();
    QStringList cut;
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible())
            continue;
        const QRect onPage = control->geometry();
        const QRect inWindow(control->mapTo(w, QPoint(0, 0)), control->size());
        const QRect inArea(control->mapTo(area, QPoint(0, 0)), control->size());
        if (!page->rect().contains(onPage) || !w->rect().contains(inWindow) || !area->rect().contains(inArea))
            cut << QStringLiteral("%1 at %2,%3 %4x%5 on a page of %6x%7 in a window of %8x%9")
                       .arg(control->objectName())
                       .arg(inWindow.x())
                       .arg(inWindow.y())
                       .arg(inWindow.width())
                       .arg(inWindow.height())
                       .arg(page->width())
                       .arg(page->height())
                       .arg(w->width())
                       .arg(w->height());
    }
    command(w, "Menu_cancel")->trigger();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestMdiWindows::aFirstSaveWidensTheVoucherWindow_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("unit");
    QTest::newRow("增加应付") << "Menu_E00" << "S000000001";
    QTest::newRow("增加应收") << "Menu_E01" << "C000000001";
    QTest::newRow("付款登记") << "Menu_EE0" << "S000000001";
    QTest::newRow("收款登记") << "Menu_EE1" << "C000000001";
}

// On a new set each voucher window opens on an empty list; the row its first
// save brings widens the window until the list shows every column whole, as
// a run does.
void TestMdiWindows::aFirstSaveWidensTheVoucherWindow()
{
    QFETCH(QString, menu);
    QFETCH(QString, unit);
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    AddUnit(set.db(),
            {QStringLiteral("S000000001"), QStringLiteral("上海浦东新区长江国际贸易有限公司"), UnitKind::Supplier});
    AddUnit(set.db(),
            {QStringLiteral("C000000001"), QStringLiteral("北京市海淀区华夏电子科技发展有限公司"), UnitKind::Customer});
    Frame f(set, QSize(1280, 760));
    MessageScript msgs;
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    QWidget* w = sub->widget();
    const int opened = sub->width();
    command(w, "Menu_Add")->trigger();
    settle();
    const auto type = [w](int field, const QString& text) {
        w->findChild<QLineEdit*>(QStringLiteral("Txt%1").arg(field))->setText(text);
    };
    type(2, unit);
    type(5, QStringLiteral("300000.00"));
    type(6, QStringLiteral("经手人张三"));
    type(8, QStringLiteral("往来款项一月份结算"));
    // The clerk visits the date field, which offers today.
    auto* date = w->findChild<QLineEdit*>(QStringLiteral("Txt1"));
    date->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(!date->text().isEmpty(), TestWaitMs());
    command(w, "Menu_save")->trigger();
    settle();
    QCOMPARE(w->property("Edstu").toInt(), 0);
    QVERIFY2(sub->width() > opened, qPrintable(QStringLiteral("%1 after %2").arg(sub->width()).arg(opened)));
    QCOMPARE(columnsNotShown(sub, QStringLiteral("after the first save")), QStringList());
}

namespace {

// What a window shows of its mode: its caption and its tab captions.
QStringList captions(QWidget* w)
{
    QStringList shown{w->windowTitle()};
    if (auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabS")))
        for (int i = 0; i < tabs->count(); ++i)
            shown << tabs->tabText(i);
    return shown;
}

}  // namespace

// Two items of one window: the second item chosen while the window is open
// shows the same one window (no second frame, where the frame stood) in the
// second item's mode, captioned and with tabs as that item opens it.
void TestMdiWindows::pairedItemsShareOneWindow_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("入库单, 生产入库") << "Menu_BB0" << "Menu_BB3";
    QTest::newRow("次品返工, 退货单") << "Menu_BB4" << "Menu_BB1";
    QTest::newRow("领料单, 出库单") << "Menu_DD0" << "Menu_DD3";
    QTest::newRow("退库单, 退料单") << "Menu_DD4" << "Menu_DD1";
    QTest::newRow("增加应付, 增加应收") << "Menu_E00" << "Menu_E01";
    QTest::newRow("收款登记, 付款登记") << "Menu_EE1" << "Menu_EE0";
    QTest::newRow("应付款总帐, 应收款总帐") << GeneralLedgerItem(10) << GeneralLedgerItem(-10);
    QTest::newRow("应收款明细帐, 应付款明细帐") << DetailLedgerItem(-10) << DetailLedgerItem(10);
    QTest::newRow("货品档案, 成品档案") << "Menu_AA5" << "Menu_AA6";
}

void TestMdiWindows::pairedItemsShareOneWindow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    FreshAccountSet set;
    Frame f(set);
    f.frame.resize(1280, 800);
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), true);  // parts and products in files of their own
    settle();
    MessageScript msgs;
    msgs.allowAny();
    QMdiArea* area = f.frame.MdiArea;
    // Each item's mode as it opens the window alone.
    QMap<QString, QStringList> alone;
    for (const QString& item : {first, second}) {
        QMdiSubWindow* sub = f.open(set.app(), item);
        QVERIFY(sub);
        alone[item] = captions(sub->widget());
        sub->close();
        settle();
        QCOMPARE(area->subWindowList().size(), 0);
    }
    QVERIFY2(alone[first] != alone[second], qPrintable(alone[first].join(QLatin1Char('|'))));

    QMdiSubWindow* sub = f.open(set.app(), first);
    QVERIFY(sub);
    sub->move(37, 23);
    for (const QString& item : {second, first, first}) {
        QMdiSubWindow* now = f.open(set.app(), item);
        settle();
        QVERIFY(now);
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(area->activeSubWindow(), now);
        QCOMPARE(OpenedWindow(set.app(), first), OpenedWindow(set.app(), second));
        QCOMPARE(captions(now->widget()), alone[item]);
        // Where the first frame stood, as far as the area holds the frame.
        const QSize room = area->viewport()->size();
        QCOMPARE(now->pos(), QPoint(std::clamp(37, 0, std::max(0, room.width() - now->width())),
                                    std::clamp(23, 0, std::max(0, room.height() - now->height()))));
    }
    // A maximised window stays maximised through the switch.
    area->activeSubWindow()->showMaximized();
    QMdiSubWindow* maximised = f.open(set.app(), second);
    settle();
    QVERIFY(maximised);
    QCOMPARE(area->subWindowList().size(), 1);
    QVERIFY(maximised->isMaximized());
    QCOMPARE(captions(maximised->widget()), alone[second]);
}

// A window adding a record keeps it when the other item of its window is
// chosen: the switch asks as the window's close does (a document window tells
// the clerk to save or cancel first, a voucher window asks whether to give
// the entry up, answered No), and the window stays as it was, in front.
// Cancelled, the item switches it.
void TestMdiWindows::modeSwitchKeepsTypedWork_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("box");       // a box of the entry, typed into
    QTest::addColumn<QString>("question");  // what the refused switch says
    QTest::addColumn<int>("answer");
    QTest::newRow("入库单, then 生产入库") << "Menu_BB0" << "Menu_BB3" << "Txt6" << "正在有数据被编辑" << int(MB::OK);
    QTest::newRow("增加应付, then 增加应收")
        << "Menu_E00" << "Menu_E01" << "Txt5" << "正在编辑的凭证还没有保存，确实要放弃吗？" << int(MB::No);
}

void TestMdiWindows::modeSwitchKeepsTypedWork()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, box);
    QFETCH(QString, question);
    QFETCH(int, answer);
    FreshAccountSet set;
    Frame f(set, QSize(1280, 800));
    MessageScript msgs;
    // Each item's captions as it opens the window alone.
    QMap<QString, QStringList> alone;
    for (const QString& item : {second, first}) {
        QMdiSubWindow* sub = f.open(set.app(), item);
        QVERIFY(sub);
        alone[item] = captions(sub->widget());
        if (item == second) {
            sub->close();
            settle();
        }
    }
    QMdiSubWindow* sub = f.open(set.app(), first);
    QWidget* entry = sub->widget();
    command(entry, "Menu_Add")->trigger();
    auto* typed = entry->findChild<QLineEdit*>(box);
    QVERIFY(typed);
    typed->setText(QStringLiteral("12.5"));
    QMdiSubWindow* other = f.open(set.app(), QStringLiteral("Menu_AA0"));
    QVERIFY(other && other != sub);

    msgs.expect(question, answer);
    QCOMPARE(f.open(set.app(), second), sub);
    settle();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(sub->widget(), entry);
    QCOMPARE(entry->property("Edstu").toInt(), 1);
    QCOMPARE(typed->text(), QStringLiteral("12.5"));
    QCOMPARE(captions(entry), alone[first]);
    QCOMPARE(f.frame.MdiArea->activeSubWindow(), sub);
    QCOMPARE(f.frame.MdiArea->subWindowList().size(), 2);

    command(entry, "Menu_cancel")->trigger();
    QCOMPARE(entry->property("Edstu").toInt(), 0);
    QMdiSubWindow* switched = f.open(set.app(), second);
    settle();
    QVERIFY(switched);
    QCOMPARE(captions(switched->widget()), alone[second]);
    QCOMPARE(f.frame.MdiArea->subWindowList().size(), 2);
    QCOMPARE(msgs.count(), 1);
}

// The grid popup of a list, a document list and a report opens when the right
// button is released over a row, not when it is pressed: the press alone
// shows nothing, the release the copy item of the cell under the mouse (and
// the colour items on grids whose rows are records).
void TestMdiWindows::popupOpensWhenTheRightButtonIsReleased_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("colourItems");
    QTest::newRow("supplier list") << QStringLiteral("Menu_AA0") << true;
    QTest::newRow("goods list") << QStringLiteral("Menu_AA5") << true;
    QTest::newRow("inbound document list") << QStringLiteral("Menu_BB0") << true;
    QTest::newRow("stock statistics") << QStringLiteral("Menu_KC0") << true;
    QTest::newRow("stock movement summary") << QStringLiteral("Menu_E3") << false;
    QTest::newRow("inbound statistics") << QStringLiteral("Menu_BB6") << true;
    QTest::newRow("payments") << QStringLiteral("Menu_EE0") << false;
}

void TestMdiWindows::popupOpensWhenTheRightButtonIsReleased()
{
    QFETCH(QString, menu);
    QFETCH(bool, colourItems);
    FreshAccountSet set;
    longTextBook(set);
    Frame f(set, QSize(1280, 760));
    MessageScript msgs;
    QMdiSubWindow* sub = f.openSettled(set.app(), menu);
    QVERIFY(sub);
    Grid* gd = sub->widget()->findChild<Grid*>(QStringLiteral("GD"));
    QVERIFY(gd);
    const int row = gd->fixedRows();
    if (gd->rows() <= row || gd->textMatrix(row, 0).isEmpty())
        clickRun(sub);
    QTRY_VERIFY_WITH_TIMEOUT(gd->rows() > row && !gd->textMatrix(row, 0).isEmpty(), TestWaitMs());
    int col = 0;
    while (col < gd->cols() && (gd->columnWidth(col) == 0 || gd->textMatrix(row, col).isEmpty()))
        ++col;
    QVERIFY(col < gd->cols());
    const QString text = gd->textMatrix(row, col);

    bool released = false;
    bool openedAtPress = false;
    bool opened = false;
    QString caption;
    bool colours = false;
    WhenPopup([&](QMenu* m) {
        opened = true;
        openedAtPress = !released;
        caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
        colours = m->findChild<QAction*>(QStringLiteral("Menu_SetColor1")) != nullptr;
        m->close();
    });
    const QPoint at = gd->cellRect(row, col).center();
    PressRightButton(gd->viewport(), at);
    settle();
    QVERIFY2(!opened, "the popup opened at the press");
    released = true;
    ReleaseRightButton(gd->viewport(), at);
    QTRY_VERIFY_WITH_TIMEOUT(opened, TestWaitMs());
    QVERIFY(!openedAtPress);
    QCOMPARE(caption, QStringLiteral("&C.复制“") + text + QStringLiteral("”"));
    QCOMPARE(colours, colourItems);
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestMdiWindows)
#include "tst_mdiwindows.moc"
