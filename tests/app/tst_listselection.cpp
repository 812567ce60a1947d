// The current row of the record lists as the clerk sees it, opened from the
// main menu on a real account set: which cells show selected after the list
// is filled (of one record as of several), after a switch to the detail page
// and back, and after an edit is cancelled.
#include "accounts/VoucherService.h"
#include "app/MainWindowShown.h"
#include "core/App.h"
#include "core/MainFrame.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

class TestListSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filledListShowsItsRowSelected_data();
    void filledListShowsItsRowSelected();
    void listKeepsTheClickedColumn_data();
    void listKeepsTheClickedColumn();
};

namespace {

// `count` records of the window opened by `menu`, and none other of its kind.
void addRecords(FreshAccountSet& set, const QString& menu, int count)
{
    Database& db = set.db();
    const bool vouchers = menu == QLatin1String("Menu_EE0") || menu == QLatin1String("Menu_E00");
    db.execute(QStringLiteral("DELETE FROM TA1 WHERE LB = 0"));
    db.execute(QStringLiteral("DELETE FROM TA3"));
    db.execute(QStringLiteral("DELETE FROM TA4"));
    if (menu == QLatin1String("Menu_AA5"))
        db.execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('000', '通用')"));
    if (vouchers)
        AddUnit(db, {QStringLiteral("S0"), QStringLiteral("往来单位"), UnitKind::Supplier});
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        if (menu == QLatin1String("Menu_AA0")) {
            AddUnit(db, {QStringLiteral("S") + n, QStringLiteral("供应商") + n, UnitKind::Supplier});
        } else if (menu == QLatin1String("Menu_AA4")) {
            db.execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES (?, ?)"),
                       {QStringLiteral("C") + n, QStringLiteral("类别") + n});
        } else if (menu == QLatin1String("Menu_AA5")) {
            AddGoods(db, {QStringLiteral("G") + n, QStringLiteral("货品") + n});
        } else {
            const DocKind kind = menu == QLatin1String("Menu_EE0") ? DocKind::Payment : DocKind::AddedPayable;
            VoucherInput input{QStringLiteral("V") + n, QDate::currentDate(), QStringLiteral("S0"),
                               QStringLiteral("10"), QStringLiteral("经手"), QString()};
            QCOMPARE(SaveVoucher(set.app(), VoucherSideOf(kind), input, nullptr).status, VoucherSaveStatus::Saved);
        }
    }
}

struct Opened {
    QWidget* window = nullptr;
    Grid* gd = nullptr;
    QTabBar* tabs = nullptr;
    QString status;  // the status line as the window opened
};

// The window of `menu`, opened from the main menu and then maximized, so that
// its columns show whole.

Opened openMaximized(MainWindowShown& f, App& app, const QString& menu)
{
    Opened o;
    o.window = f.openWindow(app, menu);
    if (!o.window)
        return o;
    o.status = app.MainWindow->statusText(4);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(o.window->parentWidget()))
        sub->showMaximized();
    settle();
    o.gd = o.window->findChild<Grid*>(QStringLiteral("GD"));
    o.tabs = o.window->findChild<QTabBar*>(QStringLiteral("TabS"));
    return o;
}

}  // namespace

void TestListSelection::filledListShowsItsRowSelected_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("colSel");  // where the selection of row 1 (from column 0) ends
    QTest::addColumn<int>("shown");   // a shown column inside that selection, or one right of a cell-only selection
    for (int records : {1, 3}) {
        const QByteArray n = QByteArray::number(records);
        QTest::newRow("suppliers, " + n) << "Menu_AA0" << records << 6 << 6;
        QTest::newRow("categories, " + n) << "Menu_AA4" << records << 0 << 1;
        QTest::newRow("goods, " + n) << "Menu_AA5" << records << 6 << 6;
        QTest::newRow("payments, " + n) << "Menu_EE0" << records << 9 << 8;
        QTest::newRow("added payables, " + n) << "Menu_E00" << records << 9 << 8;
    }
}

// A filled list shows its first record selected as the window's status step
// says, whether the list holds one record or several: along the row to the
// far column (the categories: the current cell alone).
void TestListSelection::filledListShowsItsRowSelected()
{
    QFETCH(QString, menu);
    QFETCH(int, records);
    QFETCH(int, colSel);
    QFETCH(int, shown);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addRecords(set, menu, records);
    if (QTest::currentTestFailed())
        return;
    MainWindowShown f(set, QSize(1400, 900), QStringLiteral("001"));
    MessageScript msgs;
    const Opened o = openMaximized(f, set.app(), menu);
    QVERIFY(o.gd);
    QCOMPARE(o.gd->rows(), records + 1);
    QCOMPARE(o.gd->row(), 1);
    QCOMPARE(o.gd->col(), 0);
    QCOMPARE(o.gd->rowSel(), 1);
    QCOMPARE(o.gd->colSel(), colSel);
    QVERIFY(CellDrawnSelected(o.gd, 1, 0));
    QCOMPARE(CellDrawnSelected(o.gd, 1, shown), colSel > 0);
    if (records > 1)
        QVERIFY(!CellDrawnSelected(o.gd, 2, 0));
    QCOMPARE(o.status, QStringLiteral("共 %1 条记录 当前为第 1 条").arg(records));
}

void TestListSelection::listKeepsTheClickedColumn_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("clicked");  // the column of the clicked cell of row 2
    QTest::addColumn<bool>("cancel");  // an edit cancelled, then the list shown; else the detail page and back
    QTest::addColumn<int>("col");      // the current column then
    QTest::addColumn<int>("colSel");   // where the selection of row 2 ends
    QTest::newRow("suppliers, right half") << "Menu_AA0" << 5 << false << 5 << 0;
    QTest::newRow("suppliers, left half") << "Menu_AA0" << 1 << false << 1 << 6;
    QTest::newRow("categories") << "Menu_AA4" << 1 << false << 1 << 1;
    QTest::newRow("goods") << "Menu_AA5" << 4 << false << 4 << 0;
    QTest::newRow("payments") << "Menu_EE0" << 5 << false << 5 << 9;
    QTest::newRow("added payables") << "Menu_E00" << 5 << false << 5 << 9;
    QTest::newRow("suppliers, edit cancelled") << "Menu_AA0" << 5 << true << 5 << 0;
    // Leaving an edit of a voucher makes column 0 current.
    QTest::newRow("payments, edit cancelled") << "Menu_EE0" << 5 << true << 0 << 9;
}

// The list page shown again brings back the current record's row; the
// column the clerk clicked stays current, and the row shows selected from
// it as the window's status step says.
void TestListSelection::listKeepsTheClickedColumn()
{
    QFETCH(QString, menu);
    QFETCH(int, clicked);
    QFETCH(bool, cancel);
    QFETCH(int, col);
    QFETCH(int, colSel);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addRecords(set, menu, 3);
    if (QTest::currentTestFailed())
        return;
    MainWindowShown f(set, QSize(1400, 900), QStringLiteral("001"));
    MessageScript msgs;
    const Opened o = openMaximized(f, set.app(), menu);
    QVERIFY(o.gd && o.tabs);
    const QRect cell = o.gd->cellRect(2, clicked);
    QVERIFY(o.gd->viewport()->rect().contains(cell));
    QTest::mouseClick(o.gd->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(o.gd->row(), 2);
    QCOMPARE(o.gd->col(), clicked);
    if (cancel) {
        o.window->findChild<QAction*>(QStringLiteral("Menu_edit"))->trigger();
        QCOMPARE(o.tabs->currentIndex(), 1);
        o.window->findChild<QAction*>(QStringLiteral("Menu_cancel"))->trigger();
    } else {
        o.tabs->setCurrentIndex(1);
    }
    o.tabs->setCurrentIndex(0);
    settle();
    QCOMPARE(o.gd->row(), 2);
    QCOMPARE(o.gd->col(), col);
    QCOMPARE(o.gd->rowSel(), 2);
    QCOMPARE(o.gd->colSel(), colSel);
    QVERIFY(CellDrawnSelected(o.gd, 2, col));
    QVERIFY(CellDrawnSelected(o.gd, 2, std::min(colSel, 8)));
    QVERIFY(!CellDrawnSelected(o.gd, 1, col));
    QCOMPARE(set.app().MainWindow->statusText(4), QStringLiteral("共 3 条记录 当前为第 2 条"));
}

VX_REGISTER_TEST(TestListSelection)
#include "tst_listselection.moc"
