#include "AccountsSupport.h"

#include "accounts/LedgerForm.h"
#include "accounts/LedgerService.h"
#include "accounts/Register.h"
#include "core/App.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "print/Myprn.h"
#include "reports/StockMovement.h"
#include "platform/sqlcipher.h"
#include "widgets/CancellableBusyPanel.h"
#include "widgets/GridBehaviours.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/StatementTrace.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QGuiApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>

// The general and the detail ledger windows on both sides, driven through
// their named controls on a real account set, with their prints.
class TestLedgerWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generalLedgerShowsEveryUnit_data();
    void generalLedgerShowsEveryUnit();
    void unitBoxChoosesOneUnit_data();
    void unitBoxChoosesOneUnit();
    void unitLookUpThatCannotBeReadEndsSilently_data();
    void unitLookUpThatCannotBeReadEndsSilently();
    void drillDownOpensTheUnitsDetail_data();
    void drillDownOpensTheUnitsDetail();
    void detailLedgerFromTheMenuTakesTheLastLedgerOfItsSide();
    void sortKeepsTheTotalsRowLast();
    void clickOnTheLastRowGoesToTheFirst_data();
    void clickOnTheLastRowGoesToTheFirst();
    void detailRunWithoutRowsLeavesTheStatusLine_data();
    void detailRunWithoutRowsLeavesTheStatusLine();
    void detailGenerationShowsTheBusyPointer();
    void generalLedgerRunLeavesTheStatusLine_data();
    void generalLedgerRunLeavesTheStatusLine();
    void priceItemsRunWithoutTheBusyPanel_data();
    void priceItemsRunWithoutTheBusyPanel();
    void generalLedgerPrint_data();
    void generalLedgerPrint();
    void detailPrintKeepsRowOrderPastTenThousandRows();
    void detailPrintStagesTheRowsAsTheyStand();
    void menuBarAsDesigned_data();
    void menuBarAsDesigned();
    void busyPanelPlaceAndNoCancel_data();
    void busyPanelPlaceAndNoCancel();
    void filterStripIsNarrowerThanTheWindow_data();
    void filterStripIsNarrowerThanTheWindow();
    void copyOfTheClickedCell_data();
    void copyOfTheClickedCell();
    void statusFollowsClicksNotKeys_data();
    void statusFollowsClicksNotKeys();
    void detailSubtotalsAddTheShownFigures();
    void detailRowsAreWrittenUnderTheLoadingText();
    void detailFailureKeepsTheRowsRead();
    void unitNameShowsAsStored_data();
    void unitNameShowsAsStored();
    void openingTakesOnlyRowsToTheAccount_data();
    void openingTakesOnlyRowsToTheAccount();
    void handedOverEntryThatIsNoDateLeavesTheDefault_data();
    void handedOverEntryThatIsNoDateLeavesTheDefault();
};

namespace {

// Double-clicks a row of the grid with the mouse, over its second column.
void doubleClickRow(Grid* g, int row)
{
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, 1).center());
}

const QDate Day(2026, 3, 5);

struct Books {
    FreshAccountSet set;
    Books()
    {
        set.loginAs(QStringLiteral("001"));
        AddAccountUnits(set.db());
        PostStockDocument(set.app(), QStringLiteral("RK0"), Day.addDays(-10), QStringLiteral("S1"), 40);
        PostStockDocument(set.app(), QStringLiteral("RK1"), Day, QStringLiteral("S1"), 30);
        AddVoucher(set.app(), DocKind::Payment, QStringLiteral("FK1"), Day, QStringLiteral("S1"), 20);
        AddVoucher(set.app(), DocKind::AddedPayable, QStringLiteral("YF1"), Day.addDays(2), QStringLiteral("S2"), 7);
        AddVoucher(set.app(), DocKind::AddedReceivable, QStringLiteral("YS1"), Day, QStringLiteral("C1"), 12);
        AddVoucher(set.app(), DocKind::Receipt, QStringLiteral("SK1"), Day.addDays(1), QStringLiteral("C1"), 5);
        RegisterAccountWindows(set.app().Windows);
    }
    // The windows the menu opened go before the account set they show.
    ~Books()
    {
        for (const OpenedWindowRef& w : set.app().Windows.opened)
            delete w.get();
    }
    Database& db() { return set.db(); }
    App& app() { return set.app(); }
};

template <class W>
W* opened(App& app, const QString& item)
{
    auto* w = qobject_cast<W*>(OpenedWindow(app, item));
    if (w)
        w->resize(1000, 500);
    return w;
}

// Runs the ledger over the test period with the unit box text `unit`.
void runOver(LedgerForm& w, const QString& unit = QString())
{
    w.DTP0->setDate(Day.addDays(-1));
    w.DTP1->setDate(Day.addDays(5));
    w.Cmb->setEditText(unit);
    w.Cmd->click();
}

QStringList rowTexts(const Grid* g, int row)
{
    QStringList t;
    for (int c = 0; c < g->cols(); ++c)
        t << g->textMatrix(row, c);
    return t;
}

// The general or the detail ledger of payables, shown at 1000 x 500.
std::unique_ptr<LedgerForm> showLedger(App& app, bool general)
{
    std::unique_ptr<LedgerForm> w;
    if (general)
        w = std::make_unique<KuanHz>(app, 10, QStringLiteral("应付货款总账"));
    else
        w = std::make_unique<KuanMx>(app, 10, QStringLiteral("应付账款明细"));
    w->resize(1000, 500);
    w->show();
    return w;
}

// The rows of a table over both ledgers.
void bothLedgers()
{
    QTest::addColumn<bool>("general");
    QTest::newRow("general ledger") << true;
    QTest::newRow("detail ledger") << false;
}

}  // namespace

void TestLedgerWindows::generalLedgerShowsEveryUnit_data()
{
    QTest::addColumn<int>("lb");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("unitWord");
    QTest::addColumn<QString>("moneyWord");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("payables") << 10 << "应付货款总账" << "供应商" << "付" << QStringList{"S1", "S2"};
    QTest::newRow("receivables") << -10 << "应收账款总账" << "客户" << "收" << QStringList{"C1", "C2"};
}

void TestLedgerWindows::generalLedgerShowsEveryUnit()
{
    QFETCH(int, lb);
    QFETCH(QString, caption);
    QFETCH(QString, unitWord);
    QFETCH(QString, moneyWord);
    QFETCH(QStringList, units);
    Books b;
    QVERIFY(OpenWindow(b.app(), GeneralLedgerItem(lb)));
    auto* w = opened<KuanHz>(b.app(), GeneralLedgerItem(lb));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->LabDW->text(), unitWord);
    QCOMPARE(w->Cmb->itemText(0), QStringLiteral("所有") + unitWord);
    QCOMPARE(w->Cmb->count(), 3);
    // Opening generated the ledger of every unit at once.
    QCOMPARE(w->GD->rows(), units.size() + 2);
    runOver(*w);
    const Grid* g = w->GD;
    QCOMPARE(g->textMatrix(0, 0), unitWord + QStringLiteral("编码"));
    QCOMPARE(g->textMatrix(0, 6), QStringLiteral("期初应") + moneyWord);
    QCOMPARE(g->textMatrix(0, 8), QStringLiteral("本期已") + moneyWord);
    QCOMPARE(g->rows(), units.size() + 2);
    const auto rows = GeneralLedger(b.db(), lb == 10 ? UnitKind::Supplier : UnitKind::Customer, QString(),
                                    Day.addDays(-1), Day.addDays(5));
    double closing = 0;
    for (int i = 0; i < units.size(); ++i) {
        QCOMPARE(g->textMatrix(i + 1, 0), units[i]);
        QCOMPARE(g->textMatrix(i + 1, 6), FormatNumber(rows[size_t(i)].opening, b.app().AmountFormat));
        QCOMPARE(g->textMatrix(i + 1, 9), FormatNumber(rows[size_t(i)].closing, b.app().AmountFormat));
        closing += rows[size_t(i)].closing;
    }
    const int last = g->rows() - 1;
    QCOMPARE(g->textMatrix(last, 0), QString());
    QCOMPARE(g->textMatrix(last, 1), QStringLiteral("合 计："));
    QCOMPARE(g->textMatrix(last, 9), FormatNumber(closing, b.app().AmountFormat));
    // Either price item gives the same figures.
    const QStringList before = rowTexts(g, 1);
    w->Menu_Price[0]->trigger();
    QVERIFY(w->Menu_Price[0]->isChecked());
    QVERIFY(!w->Menu_Price[1]->isChecked());
    QCOMPARE(rowTexts(g, 1), before);
    // The ledger asked for is remembered for the detail ledger of this side.
    QCOMPARE(b.app().LedgerDrillArgs[3], QString::number(lb));
    QCOMPARE(b.app().LedgerDrillArgs[0], DateText(Day.addDays(-1)));
    w->close();
}

void TestLedgerWindows::unitBoxChoosesOneUnit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<int>("rows");  // 0: the ledger shown is kept
    QTest::newRow("code alone") << "S2" << "S2.供应商二" << 3;
    QTest::newRow("code and any name") << "S2.whatever" << "S2.供应商二" << 3;
    QTest::newRow("all units") << "所有供应商" << "所有供应商" << 4;
    QTest::newRow("empty") << "" << "" << 4;
    QTest::newRow("unknown code") << "X9" << "X9" << 0;
    QTest::newRow("customer on the supplier side") << "C1" << "C1" << 0;
    QTest::newRow("leading dot") << ".S1" << ".S1" << 0;
    QTest::newRow("quote kept out of the SQL") << "S1'--" << "S1'--" << 0;
}

void TestLedgerWindows::unitBoxChoosesOneUnit()
{
    QFETCH(QString, typed);
    QFETCH(QString, boxAfter);
    QFETCH(int, rows);
    Books b;
    KuanHz w(b.app(), 10, QStringLiteral("应付货款总账"));
    w.resize(1000, 500);
    w.show();
    runOver(w, QStringLiteral("S1"));
    QCOMPARE(w.GD->rows(), 3);
    QCOMPARE(w.Cmb->currentText(), QStringLiteral("S1.供应商一"));
    runOver(w, typed);
    QCOMPARE(w.Cmb->currentText(), boxAfter);
    if (rows == 0) {
        QCOMPARE(w.GD->rows(), 3);
        QCOMPARE(w.GD->textMatrix(1, 0), QStringLiteral("S1"));
    } else {
        QCOMPARE(w.GD->rows(), rows);
        if (rows == 3)
            QCOMPARE(w.GD->textMatrix(1, 0), QStringLiteral("S2"));
    }
}

void TestLedgerWindows::drillDownOpensTheUnitsDetail_data()
{
    QTest::addColumn<int>("lb");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("lines");
    QTest::newRow("payables") << 10 << "S1" << "应付货款明细" << "S1.供应商一" << 2;
    QTest::newRow("receivables") << -10 << "C1" << "应收账款明细" << "C1.客户一" << 2;
}

void TestLedgerWindows::drillDownOpensTheUnitsDetail()
{
    QFETCH(int, lb);
    QFETCH(QString, unit);
    QFETCH(QString, caption);
    QFETCH(QString, box);
    QFETCH(int, lines);
    Books b;
    QVERIFY(OpenWindow(b.app(), GeneralLedgerItem(lb)));
    auto* hz = opened<KuanHz>(b.app(), GeneralLedgerItem(lb));
    QVERIFY(hz);
    runOver(*hz);
    hz->resize(1000, 600);
    hz->show();
    QVERIFY(QTest::qWaitForWindowExposed(hz, TestWaitMs()));
    // A double click on the totals row opens nothing, whatever its first
    // click made of the current row.
    const int totals = hz->GD->rows() - 1;
    QCOMPARE(hz->GD->textMatrix(totals, 1), QStringLiteral("合 计："));
    doubleClickRow(hz->GD, totals);
    QVERIFY(!OpenedWindow(b.app(), DetailLedgerItem(lb)));
    // Dates changed after generating are the ones handed over.
    hz->DTP0->setDate(Day);
    doubleClickRow(hz->GD, 1);
    auto* mx = opened<KuanMx>(b.app(), DetailLedgerItem(lb));
    QVERIFY(mx);
    QCOMPARE(mx->windowTitle(), caption);
    QCOMPARE(mx->DTP0->date(), Day);
    QCOMPARE(mx->DTP1->date(), Day.addDays(5));
    QCOMPARE(mx->Cmb->currentText(), box);
    const Grid* g = mx->GD;
    // The unit's rows, its subtotal and the spare row.
    QCOMPARE(g->rows(), lines + 3);
    const int subtotal = lines + 1;
    QCOMPARE(g->textMatrix(subtotal, 3), DetailSubtotalText);
    QCOMPARE(g->textMatrix(subtotal, 0), unit);
    QCOMPARE(g->textMatrix(subtotal, 6), g->textMatrix(1, 6));
    QCOMPARE(g->textMatrix(subtotal, 9), g->textMatrix(lines, 9));
    QCOMPARE(g->textMatrix(2, 6), QString());  // the opening on the unit's first row only
    const double last =
        b.db().scalar(QStringLiteral("SELECT QM FROM TB1 WHERE F3 = ? ORDER BY SRT DESC, rowid DESC LIMIT 1"), {unit})
            .toDouble();
    QCOMPARE(g->textMatrix(subtotal, 9), FormatNumber(last, b.app().AmountFormat));
    QCOMPARE(g->cellBackColor(subtotal, 2), QColor(192, 255, 255));
    QCOMPARE(g->row(), subtotal);
    QCOMPARE(g->textMatrix(g->rows() - 1, 0), QString());
    QVERIFY(mx->Menu_Weihu->isVisible());
    // A second drill-down only brings the open window forward.
    hz->DTP0->setDate(Day.addDays(-30));
    doubleClickRow(hz->GD, 1);
    QCOMPARE(mx->DTP0->date(), Day);
    mx->close();
    hz->close();
}

void TestLedgerWindows::detailLedgerFromTheMenuTakesTheLastLedgerOfItsSide()
{
    Books b;
    KuanHz hz(b.app(), 10, QStringLiteral("应付货款总账"));
    runOver(hz, QStringLiteral("S2"));
    // This side starts from the last ledger: S2 over the test period.
    QVERIFY(OpenWindow(b.app(), DetailLedgerItem(10)));
    auto* mx = opened<KuanMx>(b.app(), DetailLedgerItem(10));
    QVERIFY(mx);
    QCOMPARE(mx->Cmb->currentText(), QStringLiteral("S2.供应商二"));
    QCOMPARE(mx->DTP0->date(), Day.addDays(-1));
    QCOMPARE(mx->GD->textMatrix(1, 2), QStringLiteral("YF1"));
    QCOMPARE(mx->GD->textMatrix(1, 7), FormatNumber(7, b.app().AmountFormat));
    QCOMPARE(mx->GD->textMatrix(1, 8), QString());  // a zero decrease is left blank
    // An empty period keeps the header and one empty row.
    mx->DTP0->setDate(Day.addDays(100));
    mx->DTP1->setDate(Day.addDays(101));
    mx->Cmd->click();
    QCOMPARE(mx->GD->rows(), 2);
    // The other side's item takes the one detail ledger over, starting from
    // that side's defaults: every customer.
    const QPointer<KuanMx> payable = mx;
    QVERIFY(OpenWindow(b.app(), DetailLedgerItem(-10)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!payable);
    auto* other = opened<KuanMx>(b.app(), DetailLedgerItem(-10));
    QVERIFY(other);
    QCOMPARE(OpenedWindow(b.app(), DetailLedgerItem(10)), other);
    QCOMPARE(other->windowTitle(), QStringLiteral("应收账款明细"));
    QCOMPARE(other->Txt->text(), QString());
    QCOMPARE(other->LabDW->text(), QStringLiteral("客户"));
    // Another operator never sees the maintenance item.
    other->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!OpenedWindow(b.app(), DetailLedgerItem(10)));
    b.app().OperatorCode = QStringLiteral("002");
    QVERIFY(OpenWindow(b.app(), DetailLedgerItem(10)));
    auto* again = opened<KuanMx>(b.app(), DetailLedgerItem(10));
    QVERIFY(again);
    QVERIFY(!again->Menu_Weihu->isVisible());
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestLedgerWindows::sortKeepsTheTotalsRowLast()
{
    Books b;
    AddUnit(b.db(), {QStringLiteral("S3"), QStringLiteral("供应商三"), UnitKind::Supplier, 500});
    KuanHz w(b.app(), 10, QStringLiteral("应付货款总账"));
    w.resize(1000, 500);
    w.show();
    runOver(w);
    QCOMPARE(w.GD->rows(), 5);
    w.GD->selectColumn(9);
    ColumnSortMenu* sort = w.findChild<ColumnSortMenu*>();
    QVERIFY(sort);
    sort->sortBy(9);
    sort->sortBy(9);  // numbers descending
    QCOMPARE(w.GD->textMatrix(1, 0), QStringLiteral("S3"));
    QCOMPARE(w.GD->textMatrix(4, 1), QStringLiteral("合 计："));
}

void TestLedgerWindows::clickOnTheLastRowGoesToTheFirst_data()
{
    QTest::addColumn<bool>("general");
    QTest::newRow("general ledger, its totals row") << true;
    QTest::newRow("detail ledger, its spare row") << false;
}

// A click on the last row makes row 1 current, and the status line counts
// from there.
void TestLedgerWindows::clickOnTheLastRowGoesToTheFirst()
{
    QFETCH(bool, general);
    Books b;
    StatusFrame frame;
    b.app().MainWindow = &frame;
    {
        std::unique_ptr<LedgerForm> w;
        if (general)
            w = std::make_unique<KuanHz>(b.app(), 10, QStringLiteral("应付货款总账"));
        else
            w = std::make_unique<KuanMx>(b.app(), 10, QStringLiteral("应付货款明细账"));
        w->resize(1000, 500);
        w->show();
        runOver(*w);
        const int last = w->GD->rows() - 1;
        QVERIFY(last > 2);
        QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(last, 6).center());
        QCOMPARE(w->GD->row(), 1);
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 %1 条记录 当前为第 1 条").arg(last - 1));
    }
    b.app().MainWindow = nullptr;
}

void TestLedgerWindows::detailRunWithoutRowsLeavesTheStatusLine_data()
{
    QTest::addColumn<int>("lb");
    QTest::addColumn<QString>("counted");  // the line a run over the test period writes
    QTest::newRow("payables") << 10 << "共 5 条记录 当前为第 5 条";
    QTest::newRow("receivables") << -10 << "共 3 条记录 当前为第 3 条";
}

// A detail ledger run that finds no row leaves the status line as it was,
// whether at the window's opening or later; a click on the grid, even on its
// current cell, writes the line for what the grid shows.
void TestLedgerWindows::detailRunWithoutRowsLeavesTheStatusLine()
{
    QFETCH(int, lb);
    QFETCH(QString, counted);
    Books b;
    StatusFrame frame;
    b.app().MainWindow = &frame;
    {
        frame.setStatusText(4, QStringLiteral("共 9 条记录 当前为第 4 条"));
        KuanMx w(b.app(), lb, QStringLiteral("明细"));  // the current period holds no row
        w.resize(1000, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
        QCOMPARE(w.GD->rows(), 2);
        QCOMPARE(frame.statusText(4), QStringLiteral("共 9 条记录 当前为第 4 条"));
        runOver(w);
        QCOMPARE(frame.statusText(4), counted);
        // Another window writes the line; a click on the ledger's current cell writes it back.
        frame.setStatusText(4, QStringLiteral("其他窗口"));
        const QPoint current = w.GD->cellRect(w.GD->row(), w.GD->col()).center();
        QTest::mouseClick(w.GD->viewport(), Qt::LeftButton, {}, current);
        QCOMPARE(frame.statusText(4), counted);
        // A period without rows: the line stays until the grid is clicked.
        w.DTP0->setDate(Day.addYears(-3));
        w.DTP1->setDate(Day.addYears(-3));
        w.Cmd->click();
        QCOMPARE(w.GD->rows(), 2);
        QCOMPARE(frame.statusText(4), counted);
        QCOMPARE(w.GD->row(), 1);
        QTest::mouseClick(w.GD->viewport(), Qt::LeftButton, {}, w.GD->cellRect(1, w.GD->col()).center());
        QCOMPARE(frame.statusText(4), QStringLiteral("无信息"));
    }
    b.app().MainWindow = nullptr;
}

// The detail ledger reads and writes its rows under the busy pointer, and
// gives the pointer back when it is done, also when the reading fails.
void TestLedgerWindows::detailGenerationShowsTheBusyPointer()
{
    Books b;
    KuanMx w(b.app(), 10, QStringLiteral("应付账款明细"));
    w.resize(1000, 500);
    w.show();
    QList<Qt::CursorShape> pointers;
    for (const TracedStatement& t : TraceStatements(b.db(), [&] { runOver(w); }))
        if (t.sql.contains(QStringLiteral("JOIN TB1")))
            pointers << t.pointer;
    QCOMPARE(pointers, QList<Qt::CursorShape>{Qt::WaitCursor});
    QCOMPARE(w.GD->rows(), 7);
    QVERIFY(!QGuiApplication::overrideCursor());
    MessageScript messages;
    messages.expect(QString());
    b.db().execute(QStringLiteral("ALTER TABLE TB1 RENAME TO TB1_gone"));
    w.Cmd->click();
    QCOMPARE(messages.pending(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    b.db().execute(QStringLiteral("ALTER TABLE TB1_gone RENAME TO TB1"));
}

void TestLedgerWindows::generalLedgerRunLeavesTheStatusLine_data()
{
    QTest::addColumn<bool>("withRows");  // the period holds documents
    QTest::newRow("a period with documents") << true;
    QTest::newRow("a period without") << false;
}

// No run of the general ledger writes the status line, neither at opening
// nor later; a click on the grid, even on the cell the run left current,
// counts the units.
void TestLedgerWindows::generalLedgerRunLeavesTheStatusLine()
{
    QFETCH(bool, withRows);
    Books b;
    StatusFrame frame;
    b.app().MainWindow = &frame;
    {
        const QString before = QStringLiteral("共 9 条记录 当前为第 3 条");
        frame.setStatusText(4, before);
        KuanHz w(b.app(), 10, QStringLiteral("应付货款总账"));
        w.resize(1000, 500);
        w.show();
        QCOMPARE(frame.statusText(4), before);
        const QDate from = withRows ? Day.addDays(-1) : Day.addDays(-100);
        w.DTP0->setDate(from);
        w.DTP1->setDate(from.addDays(10));
        w.Cmd->click();
        QCOMPARE(w.GD->rows(), 4);
        QCOMPARE(frame.statusText(4), before);
        const QRect cell = w.GD->cellRect(w.GD->row(), w.GD->col());
        QTest::mouseClick(w.GD->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(frame.statusText(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
    }
    b.app().MainWindow = nullptr;
}

void TestLedgerWindows::priceItemsRunWithoutTheBusyPanel_data()
{
    bothLedgers();
}

namespace {

// Counts the times a widget is shown.
struct ShowCount : QObject {
    int shown = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

}  // namespace

// The price items draw the ledger again without the busy panel (it shows the
// same figures); the run button shows the panel while it runs.
void TestLedgerWindows::priceItemsRunWithoutTheBusyPanel()
{
    QFETCH(bool, general);
    Books b;
    std::unique_ptr<LedgerForm> w = showLedger(b.app(), general);
    ShowCount panel;
    w->cancelfrm->installEventFilter(&panel);
    runOver(*w);
    QCOMPARE(panel.shown, 1);
    const QStringList first = rowTexts(w->GD, 1);
    for (int item : {0, 1}) {
        w->Menu_Price[size_t(item)]->trigger();
        QCOMPARE(panel.shown, 1);
        QVERIFY(w->Menu_Price[size_t(item)]->isChecked());
        QVERIFY(!w->Menu_Price[size_t(1 - item)]->isChecked());
        QCOMPARE(rowTexts(w->GD, 1), first);
    }
    QVERIFY(!w->cancelfrm->isVisible());
}

void TestLedgerWindows::generalLedgerPrint_data()
{
    QTest::addColumn<int>("lb");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("file");
    QTest::newRow("payables") << 10 << "应付总账" << "pkhzF.vxp";
    QTest::newRow("receivables") << -10 << "应收总账" << "pkhzS.vxp";
}

namespace {

struct Staged {
    bool shown = false;
    QString pid;
    QString file;
    QMap<QString, QString> values;
    QStringList keys;  // Plist.F0 in print order
    QStringList rows;  // the print statement's rows, fields joined by "|"
};

Staged capturePrint(FreshAccountSet& set, LedgerForm& w)
{
    Staged out;
    WhenModal([&](QWidget* m) {
        auto* window = qobject_cast<Myprn*>(m);
        if (window) {
            out.shown = true;
            const PrintEngine& e = window->engine();
            out.pid = e.Pid;
            out.file = QFileInfo(e.RptFile).fileName();
            for (const ItemRow& r : e.GdM)
                if (r.key == LayoutWord::Value)
                    out.values.insert(r.owner, r.value);
            const RecordSet keys = set.db().query(QStringLiteral("SELECT F0 FROM temp.Plist ORDER BY F0"));
            for (int i = 0; i < keys.rowCount(); ++i)
                out.keys << keys.text(i, 0);
            const RecordSet rows = set.db().query(e.PrnSQL);
            for (int i = 0; i < rows.rowCount(); ++i) {
                QStringList f;
                for (int c = 0; c < rows.columnCount(); ++c)
                    f << rows.text(i, c);
                out.rows << f.join(QLatin1Char('|'));
            }
        }
        m->close();
    });
    w.Menu_print->trigger();
    return out;
}

}  // namespace

void TestLedgerWindows::generalLedgerPrint()
{
    QFETCH(int, lb);
    QFETCH(QString, pid);
    QFETCH(QString, file);
    Books b;
    FakePrinters::Installation printers(b.set.folder());
    QVERIFY(InstallPrintFiles(b.set.programFolder(), {QStringLiteral("vxp.dat"), file}));
    KuanHz w(b.app(), lb, lb == 10 ? QStringLiteral("应付货款总账") : QStringLiteral("应收账款总账"));
    w.resize(1000, 500);
    w.show();
    const QString one = lb == 10 ? QStringLiteral("S1") : QStringLiteral("C1");
    runOver(w, one);
    const Staged p = capturePrint(b.set, w);
    QVERIFY(p.shown);
    QCOMPARE(p.pid, pid);
    QCOMPARE(p.file, file);
    QCOMPARE(p.values.value(QStringLiteral("Caption")), w.windowTitle());
    QCOMPARE(p.values.value(QStringLiteral("FromDate")), DateText(Day.addDays(-1)));
    QCOMPARE(p.values.value(QStringLiteral("ToDate")), DateText(Day.addDays(5)));
    QCOMPARE(p.values.value(QStringLiteral("DanWeiLeiXing")), w.LabDW->text());
    QCOMPARE(p.values.value(QStringLiteral("DanWeiName")), w.Cmb->currentText());
    // The unit's row and the totals row, with their grid row numbers, keyed
    // by them in four digits.
    QCOMPARE(p.keys, (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    QCOMPARE(p.rows.size(), 2);
    QCOMPARE(p.rows[0], QStringList(rowTexts(w.GD, 1).mid(0, 2) + rowTexts(w.GD, 1).mid(6, 4) + QStringList{"1"})
                            .join(QLatin1Char('|')));
    QVERIFY(p.rows[1].startsWith(QStringLiteral("|合 计：|")));
    QVERIFY(p.rows[1].endsWith(QStringLiteral("|2")));
}

void TestLedgerWindows::detailPrintKeepsRowOrderPastTenThousandRows()
{
    Books b;
    FakePrinters::Installation printers(b.set.folder());
    QVERIFY(InstallPrintFiles(b.set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("pkmxF.vxp")}));
    // 10 050 audited rows of S2 on one day, each key after the last, in the
    // form the audit writes ("S" + the date + a serial).
    const int n = 10050;
    b.db().execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO TB1 (F1, F2, F3, F6, SRT, S2, QC, YF, FK, QM) "
                               "SELECT printf('N%05d', i), ?, 'S2', '001', printf('%s%07d', ?, i), '调整', i - 1, 1, 0, i "
                               "FROM k"),
                {n, SqlDate(Day.addDays(3)), PostingKeyPrefix(Day.addDays(3))});
    KuanMx w(b.app(), 10, QStringLiteral("应付账款明细"));
    w.resize(1000, 500);
    w.show();
    runOver(w, QStringLiteral("S2"));
    QCOMPARE(w.GD->rows(), n + 1 + 3);  // YF1, n rows, subtotal, header, spare
    const Staged p = capturePrint(b.set, w);
    QVERIFY(p.shown);
    QCOMPARE(p.pid, QStringLiteral("应付明细账"));
    QCOMPARE(p.values.value(QStringLiteral("DanWeiName")), QStringLiteral("S2.供应商二"));
    QCOMPARE(p.rows.size(), n + 2);
    // Read back in key order, the rows come in grid order, each with its grid
    // row number, the unit's subtotal last.
    for (int i = 0; i < p.rows.size(); ++i)
        QCOMPARE(p.rows[i].section(QLatin1Char('|'), 10).toDouble(), double(i + 1));
    // Keys of five digits, beyond what four hold, keep that order.
    QCOMPARE(p.keys.first(), QStringLiteral("00001"));
    QCOMPARE(p.keys.last(), QString::number(n + 2));
    QCOMPARE(p.rows.last().section(QLatin1Char('|'), 3, 3), DetailSubtotalText);
}

// The print stages every filled row as the grid shows it, a subtotal with
// its unit's code and name, and the grid row number after the cells.
void TestLedgerWindows::detailPrintStagesTheRowsAsTheyStand()
{
    Books b;
    FakePrinters::Installation printers(b.set.folder());
    QVERIFY(InstallPrintFiles(b.set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("pkmxF.vxp")}));
    KuanMx w(b.app(), 10, QStringLiteral("应付账款明细"));
    w.resize(1000, 500);
    w.show();
    runOver(w);
    // S1: RK1 and FK1 with their subtotal; S2: YF1 with its subtotal.
    QCOMPARE(w.GD->rows(), 7);
    const Staged p = capturePrint(b.set, w);
    QVERIFY(p.shown);
    QStringList expected;
    for (int r = 1; r <= 5; ++r)
        expected << (rowTexts(w.GD, r) + QStringList{QString::number(r)}).join(QLatin1Char('|'));
    QStringList staged;
    for (const QString& row : p.rows)
        staged << row.section(QLatin1Char('|'), 0, 9) + QLatin1Char('|') +
                      QString::number(row.section(QLatin1Char('|'), 10).toDouble());
    QCOMPARE(staged, expected);
    QCOMPARE(p.rows[2].section(QLatin1Char('|'), 0, 3),
             QStringLiteral("S1|供应商一||") + DetailSubtotalText);
    // Keyed by the grid row number in four digits.
    QCOMPARE(p.keys, (QStringList{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003"),
                                  QStringLiteral("0004"), QStringLiteral("0005")}));

    const PreviewPrint printed =
        PrintFromPreview(*printers.printers, [&] { w.Menu_print->trigger(); }, {}, {QStringLiteral("-layout")});
    QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
    QString text = printed.text;
    // The PDF names a glyph shared by an ideograph and its radical (一 and ⼀) by the radical.
    text = text.normalized(QString::NormalizationForm_KC);
    // Each printed row is one line of the layout text: its row number, then its cells.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList rows;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("RK1")) || line.contains(QStringLiteral("FK1")) ||
            line.contains(QStringLiteral("YF1")) || line.contains(QStringLiteral("合")))
            rows << line.trimmed().split(space).mid(0, 3).join(QLatin1Char(' '));
    QCOMPARE(rows, (QStringList{"1 S1 供应商一", "2 S1 供应商一", "3 S1 供应商一", "4 S2 供应商二",
                                "5 S2 供应商二"}));
}

void TestLedgerWindows::menuBarAsDesigned_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("general ledger") << false << QStringList{"&M.价格显示", "&T.导出", "&P.打印", "&R.返回"};
    QTest::newRow("detail ledger") << true
                                   << QStringList{"&S.维护", "&S.排序", "&M.价格显示", "&T.导出", "&P.打印", "&R.返回"};
}

// The menu bar of operator 001, who sees every item, left to right.
void TestLedgerWindows::menuBarAsDesigned()
{
    QFETCH(bool, detail);
    QFETCH(QStringList, captions);
    Books b;
    std::unique_ptr<LedgerForm> w;
    if (detail)
        w = std::make_unique<KuanMx>(b.app(), 10, QStringLiteral("应付账款明细"));
    else
        w = std::make_unique<KuanHz>(b.app(), 10, QStringLiteral("应付货款总账"));
    w->show();
    QMenuBar* bar = w->findChild<QMenuBar*>();
    QVERIFY(bar);
    QStringList shown;
    for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->text();
    QCOMPARE(shown, captions);
    w->close();
}

void TestLedgerWindows::filterStripIsNarrowerThanTheWindow_data()
{
    QTest::addColumn<bool>("general");
    QTest::addColumn<int>("width");
    for (const bool general : {true, false})
        for (const int width : {1000, 760})
            QTest::addRow("%s at %d px", general ? "general" : "detail", width) << general << width;
}

// The filter strip stands at the window's left, 100 twips (7 px) narrower
// than the window's outer width, also after a resize; the grid below it
// reaches the window's edge.
void TestLedgerWindows::filterStripIsNarrowerThanTheWindow()
{
    QFETCH(bool, general);
    QFETCH(int, width);
    Books b;
    std::unique_ptr<LedgerForm> w = showLedger(b.app(), general);
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    w->resize(width, 500);
    const auto expected = [&w] { return qRound((w->frameGeometry().width() * 15 - 100) / 15.0); };
    QTRY_COMPARE_WITH_TIMEOUT(w->Frm->width(), expected(), TestWaitMs());
    QCOMPARE(w->Frm->x(), 0);
    QVERIFY(w->Frm->width() < w->width());
    QCOMPARE(w->GD->x(), 0);
    QCOMPARE(w->GD->width(), w->width());
    QCOMPARE(w->GD->y(), w->Frm->geometry().bottom() + 1);
}

void TestLedgerWindows::busyPanelPlaceAndNoCancel_data()
{
    bothLedgers();
}

// While a ledger is read the busy panel (313 x 105 px) stands in the middle of
// the grid's width, its top half the grid's height below the client area's
// top, "取消操作" (73 x 25 px) on its own two thirds down it; the reading
// takes no cancel: a click on the button only puts the panel away.
void TestLedgerWindows::busyPanelPlaceAndNoCancel()
{
    QFETCH(bool, general);
    Books b;
    std::unique_ptr<LedgerForm> w = showLedger(b.app(), general);
    runOver(*w);
    const QStringList whole = rowTexts(w->GD, 1) + rowTexts(w->GD, w->GD->rows() - 2);
    QRect panel, cancel;
    bool seen = false;
    TraceStatements(b.db(), [&] { w->Cmd->click(); }, nullptr, [&](const QString&) {
        if (seen || !w->cancelfrm->isVisible())
            return;
        seen = true;
        panel = w->cancelfrm->geometry();
        cancel = w->cancelfrm->CmdCancel->geometry();
        w->cancelfrm->CmdCancel->click();
    });
    QVERIFY(seen);
    const QRect grid = w->GD->geometry();
    const int clientTop = w->MenuBar->geometry().bottom() + 1;
    QCOMPARE(panel.size(), QSize(313, 105));
    QCOMPARE(cancel.size(), QSize(73, 25));
    QCOMPARE(panel.topLeft(), QPoint(grid.left() + (grid.width() - 313) / 2, clientTop + grid.height() / 2));
    QCOMPARE(cancel.topLeft(), QPoint(grid.left() + (grid.width() - 73) / 2, panel.top() + 70));
    QCOMPARE(rowTexts(w->GD, 1) + rowTexts(w->GD, w->GD->rows() - 2), whole);
    for (int r = 1; r < w->GD->rows(); ++r)
        QVERIFY(!rowTexts(w->GD, r).join(QString()).contains(QStringLiteral("取消")));
    QVERIFY(!w->cancelfrm->isVisible());
}

void TestLedgerWindows::copyOfTheClickedCell_data()
{
    bothLedgers();
}

// A right click on the ledger's header offers nothing and moves nothing; one
// on a cell makes that cell current and offers its text, copy only.
void TestLedgerWindows::copyOfTheClickedCell()
{
    QFETCH(bool, general);
    Books b;
    std::unique_ptr<LedgerForm> w = showLedger(b.app(), general);
    runOver(*w);
    Grid* g = w->GD;
    g->setCurrent(1, 1);
    const QString clicked = g->textMatrix(2, 0);
    QVERIFY(!clicked.isEmpty());
    QVERIFY(clicked != g->textMatrix(1, 1));
    // The copy item's caption, and "+" when colour items are offered too.
    const auto rightClick = [&](QWidget* target, const QPoint& at) {
        QString caption;
        QPointer<QTimer> watch = WhenPopup([&](QMenu* m) {
            caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
            if (m->findChild<QAction*>(QStringLiteral("Menu_SetColor1")))
                caption += QLatin1Char('+');
            m->close();
        });
        RightClick(target, at);
        delete watch;
        return caption;
    };
    QHeaderView* header = g->horizontalHeader();
    QCOMPARE(rightClick(header->viewport(), QPoint(header->sectionViewportPosition(0) + 5, 5)), QString());
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->col(), 1);
    QCOMPARE(rightClick(g->viewport(), g->cellRect(2, 0).center()),
             QStringLiteral("&C.复制“") + clicked + QStringLiteral("”"));
    QCOMPARE(g->row(), 2);
    QCOMPARE(g->col(), 0);
}

void TestLedgerWindows::statusFollowsClicksNotKeys_data()
{
    bothLedgers();
}

// The status line is written by a click on the grid; the arrow keys leave it.
void TestLedgerWindows::statusFollowsClicksNotKeys()
{
    QFETCH(bool, general);
    Books b;
    StatusFrame frame;
    b.app().MainWindow = &frame;
    {
        std::unique_ptr<LedgerForm> w = showLedger(b.app(), general);
        runOver(*w);
        Grid* g = w->GD;
        const int records = g->rows() - 2;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 0).center());
        const QString first = QStringLiteral("共 %1 条记录 当前为第 1 条").arg(records);
        QCOMPARE(frame.statusText(4), first);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->row(), 2);
        QCOMPARE(frame.statusText(4), first);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(2, 0).center());
        QCOMPARE(frame.statusText(4), QStringLiteral("共 %1 条记录 当前为第 2 条").arg(records));
    }
    b.app().MainWindow = nullptr;
}

// A unit's subtotal adds its figures as the rows show them: two increases
// of 10.456 at two decimals show 10.46 each and add up to 20.92, not 20.91.
void TestLedgerWindows::detailSubtotalsAddTheShownFigures()
{
    Books b;
    AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF8"), Day, QStringLiteral("S2"), 10);
    AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF9"), Day, QStringLiteral("S2"), 10);
    b.db().execute(QStringLiteral("UPDATE TB1 SET YF = 10.456 WHERE F1 IN ('YF8', 'YF9')"));
    KuanMx w(b.app(), 10, QStringLiteral("应付账款明细"));
    w.resize(1000, 500);
    w.show();
    w.DTP0->setDate(Day);
    w.DTP1->setDate(Day);
    w.Cmb->setEditText(QStringLiteral("S2"));
    w.Cmd->click();
    QCOMPARE(w.GD->rows(), 5);  // header, two vouchers, subtotal, spare
    QCOMPARE(w.GD->textMatrix(1, 7), QStringLiteral("10.46"));
    QCOMPARE(w.GD->textMatrix(2, 7), QStringLiteral("10.46"));
    QCOMPARE(w.GD->textMatrix(3, 3), DetailSubtotalText);
    QCOMPARE(w.GD->textMatrix(3, 7), QStringLiteral("20.92"));
}

// While the detail ledger writes its rows, status panel 4 reads
// "请稍候，系统正在读入数据……"; then it counts the rows. A period without
// rows writes nothing there.
void TestLedgerWindows::detailRowsAreWrittenUnderTheLoadingText()
{
    Books b;
    struct Frame : StatusFrame {
        QStringList written;
        void setStatusText(int panel, const QString& text) override
        {
            StatusFrame::setStatusText(panel, text);
            if (panel == 4)
                written << text;
        }
    } frame;
    b.app().MainWindow = &frame;
    {
        KuanMx w(b.app(), 10, QStringLiteral("应付账款明细"));
        w.resize(1000, 500);
        w.show();
        frame.written.clear();
        runOver(w);
        QCOMPARE(frame.written, (QStringList{"请稍候，系统正在读入数据……", "共 5 条记录 当前为第 5 条"}));
        frame.written.clear();
        w.DTP0->setDate(Day.addDays(-100));
        w.DTP1->setDate(Day.addDays(-90));
        w.Cmd->click();
        QCOMPARE(frame.written, QStringList());
    }
    b.app().MainWindow = nullptr;
}

// A database error while the detail ledger is read ends the generation: the
// rows read before it stay in the grid (without the subtotal of the unit in
// hand) and the error is told.
void TestLedgerWindows::detailFailureKeepsTheRowsRead()
{
    Books b;
    for (int i = 0; i < 40; ++i)
        AddVoucher(b.app(), DocKind::AddedPayable, QStringLiteral("YF%1").arg(i + 10), Day.addDays(1),
                   QStringLiteral("S1"), 1);
    KuanMx w(b.app(), 10, QStringLiteral("应付账款明细"));
    w.resize(1000, 500);
    w.show();
    // The steps of the engine a whole generation takes; then one that stops halfway.
    struct Steps {
        int count = 0;
        int stopAt = -1;
    } steps;
    const auto counting = [](void* ctx) {
        auto* s = static_cast<Steps*>(ctx);
        return ++s->count == s->stopAt ? 1 : 0;
    };
    sqlite3_progress_handler(b.db().handle(), 1, counting, &steps);
    runOver(w);
    const int whole = w.GD->rows();
    QCOMPARE(whole, 2 + 42 + 2 + 1);  // header, S1's rows and subtotal, S2's row and subtotal, spare
    steps.stopAt = steps.count + steps.count / 2;
    {
        MessageScript messages;
        messages.expect(QString());
        w.Cmd->click();
        QCOMPARE(messages.pending(), 0);
        // Told under the hourglass, with the engine's words, before the pointer is reset.
        QCOMPARE(messages.last().pointer, Qt::WaitCursor);
        QCOMPARE(messages.last().text, QStringLiteral("数据库操作出错。\rinterrupted"));
        QCOMPARE(messages.last().title, QStringLiteral("提示"));
    }
    sqlite3_progress_handler(b.db().handle(), 0, nullptr, nullptr);
    QVERIFY2(w.GD->rows() > 2 && w.GD->rows() < whole, qPrintable(QString::number(w.GD->rows())));
    QCOMPARE(w.GD->textMatrix(1, 2), QStringLiteral("RK1"));
    for (int r = 1; r < w.GD->rows(); ++r)
        QVERIFY(w.GD->textMatrix(r, 3) != DetailSubtotalText);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestLedgerWindows::unitNameShowsAsStored_data()
{
    bothLedgers();
}

// The name column shows a unit's name as stored: a unit without one (Null)
// shows its code there, an empty name an empty cell.
void TestLedgerWindows::unitNameShowsAsStored()
{
    QFETCH(bool, general);
    Books b;
    b.db().execute(QStringLiteral("UPDATE TA1 SET F2 = NULL WHERE F1 = 'S1'"));
    b.db().execute(QStringLiteral("UPDATE TA1 SET F2 = '' WHERE F1 = 'S2'"));
    auto w = showLedger(b.app(), general);
    runOver(*w);
    const Grid* g = w->GD;
    // General: S1, S2, totals. Detail: RK1, FK1 and the subtotal of S1, YF1
    // and the subtotal of S2, the spare row.
    QCOMPARE(g->rows(), general ? 4 : 7);
    const QStringList units = general ? QStringList{"S1", "S2"} : QStringList{"S1", "S1", "S1", "S2", "S2"};
    for (int r = 1; r <= units.size(); ++r) {
        QCOMPARE(g->textMatrix(r, 0), units[r - 1]);
        QCOMPARE(g->textMatrix(r, 1), units[r - 1] == QLatin1String("S1") ? QStringLiteral("S1") : QString());
    }
}

void TestLedgerWindows::openingTakesOnlyRowsToTheAccount_data()
{
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<double>("opening");
    QTest::newRow("to the account (0)") << QVariant(0) << 7.0;
    QTest::newRow("settled (1)") << QVariant(1) << 0.0;
    QTest::newRow("without a mode (Null)") << QVariant() << 0.0;
}

// A unit without rows in the period opens at the balance after its last row
// before it that went to the account (settlement mode 0), else at its opening
// balance: S2 holds only YF1 (7, dated in the test period) and opens at 0.
void TestLedgerWindows::openingTakesOnlyRowsToTheAccount()
{
    QFETCH(QVariant, mode);
    QFETCH(double, opening);
    Books b;
    b.db().execute(QStringLiteral("UPDATE TB1 SET K = ? WHERE F1 = 'YF1'"), {mode});
    KuanHz w(b.app(), 10, QStringLiteral("应付货款总账"));
    w.resize(1000, 500);
    w.show();
    w.DTP0->setDate(Day.addDays(10));
    w.DTP1->setDate(Day.addDays(20));
    w.Cmb->setEditText(QStringLiteral("S2"));
    w.Cmd->click();
    QCOMPARE(w.GD->rows(), 3);
    QCOMPARE(w.GD->textMatrix(1, 0), QStringLiteral("S2"));
    QCOMPARE(w.GD->textMatrix(1, 6), FormatNumber(opening, b.app().AmountFormat));
    QCOMPARE(w.GD->textMatrix(1, 7), FormatNumber(0, b.app().AmountFormat));
    QCOMPARE(w.GD->textMatrix(1, 9), FormatNumber(opening, b.app().AmountFormat));
}

void TestLedgerWindows::handedOverEntryThatIsNoDateLeavesTheDefault_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a date") << DateText(Day) << true;
    QTest::newRow("padded") << SqlDate(Day) << true;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("one group of digits") << "12" << false;
    QTest::newRow("groups of digits") << "24 5 7" << false;
    QTest::newRow("no such day") << "2026-2-30" << false;
    QTest::newRow("empty") << "" << false;
}

// The detail ledger opened from the menu takes each handed-over date that is
// a date; an entry that is none leaves its picker at the default period.
void TestLedgerWindows::handedOverEntryThatIsNoDateLeavesTheDefault()
{
    QFETCH(QString, entry);
    QFETCH(bool, taken);
    Books b;
    b.app().LedgerDrillArgs = {entry, DateText(Day.addDays(5)), QString(), QStringLiteral("10")};
    QVERIFY(OpenWindow(b.app(), DetailLedgerItem(10)));
    auto* mx = opened<KuanMx>(b.app(), DetailLedgerItem(10));
    QVERIFY(mx);
    const QDate defaultFrom = ReportStartDate(b.app().ReportStartDay, QDate::currentDate()).from;
    QCOMPARE(mx->DTP0->date(), taken ? Day : defaultFrom);
    QCOMPARE(mx->DTP1->date(), Day.addDays(5));
    // The ledger generated at once remembers the period it showed.
    QCOMPARE(b.app().LedgerDrillArgs[0], DateText(mx->DTP0->date()));
    mx->close();
}

VX_REGISTER_TEST(TestLedgerWindows)
void TestLedgerWindows::unitLookUpThatCannotBeReadEndsSilently_data()
{
    bothLedgers();
}

// A unit text whose look-up cannot be read ends the run as a text naming no unit does:
// no message, and the ledger shown stays as it was.
void TestLedgerWindows::unitLookUpThatCannotBeReadEndsSilently()
{
    QFETCH(bool, general);
    Books b;
    std::unique_ptr<LedgerForm> w = showLedger(b.app(), general);
    runOver(*w);
    QVERIFY(w->GD->rows() > 2);
    QStringList shown;
    for (int r = 0; r < w->GD->rows(); ++r)
        shown << rowTexts(w->GD, r);
    MessageScript msgs;
    {
        FailingStatements failing(b.db(), QStringLiteral("SELECT F2 FROM TA1 WHERE LB = ? AND F1 = ?"));
        w->Cmb->setEditText(QStringLiteral("S1"));
        w->Cmd->click();
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.count(), 0);
    QStringList after;
    for (int r = 0; r < w->GD->rows(); ++r)
        after << rowTexts(w->GD, r);
    QCOMPARE(after, shown);
    // Read again, the unit's own ledger is generated.
    w->Cmd->click();
    QCOMPARE(msgs.count(), 0);
    QVERIFY(w->Cmb->currentText().startsWith(QStringLiteral("S1.")));
    QVERIFY(w->GD->rows() < int(shown.size() / w->GD->cols()));
}

#include "tst_ledgerwindows.moc"
