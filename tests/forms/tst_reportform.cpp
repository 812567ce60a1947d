#include "forms/ReportFilters.h"
#include "core/CodeOfItem.h"
#include "forms/ReportForm.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/CancellableBusyPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The report window base driven through a stand-in report whose run is scripted.
class TestReportForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeRunFillsTheGrid();
    void windowWhileARunGoesOn_data();
    void windowWhileARunGoesOn();
    void busyPanelStandsOverTheGrid_data();
    void busyPanelStandsOverTheGrid();
    void closingDuringARunStopsItThenCloses();
    void failedRunIsToldAndTheWindowStaysUsable();
    void printRefusesAnEmptyReport_data();
    void printRefusesAnEmptyReport();
    void filterParts();
};

namespace {

// Steps of a run: each writes one row and asks whether to go on.
class StandInReport : public ReportForm {
public:
    explicit StandInReport(App& app, bool panel = true) : ReportForm(app, QStringLiteral("测试报表"), nullptr)
    {
        addPeriod(0, 0);
        addRunButton("Cmd", 0, 4, 1);
        if (panel)
            addBusyPanel();
        GD->setFixedRows(1);
    }
    int steps = 3;
    bool failing = false;
    std::function<void(int step)> duringStep;
    int runs = 0;
    using ReportForm::readyToPrint;

protected:
    void setupGrid() override
    {
        GD->clear();
        GD->setCols(2);
        GD->setRows(2);
    }
    bool generate() override
    {
        ++runs;
        if (failing)
            throw DbError(1, QStringLiteral("读不到数据"));
        for (int i = 0; i < steps; ++i) {
            if (duringStep)
                duringStep(i);
            if (!keepGoing(QStringLiteral("第%1步").arg(i)))
                return false;
            const int r = i == 0 ? 1 : GD->rows();
            if (r >= GD->rows())
                GD->setRows(r + 1);
            GD->setTextMatrix(r, 0, QStringLiteral("R%1").arg(i));
        }
        return true;
    }
};

QStringList column0(Grid* g)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, 0);
    return out;
}

}  // namespace

void TestReportForm::wholeRunFillsTheGrid()
{
    FreshAccountSet set;
    StandInReport w(set.app());
    w.show();
    w.RunButton->click();
    QCOMPARE(w.runs, 1);
    QCOMPARE(column0(w.GD), (QStringList{"R0", "R1", "R2"}));
    QVERIFY(w.RunButton->isEnabled());
    QVERIFY(w.Frm->isEnabled());
    QVERIFY(!w.cancelfrm->isVisible());
    QVERIFY(!w.cancelfrm->CmdCancel->isVisible());
}

// A window with the busy panel keeps only its filters and run button waiting
// while a run goes on; a window without it is disabled as a whole under the
// hourglass. Either way everything is back when the run ends.
void TestReportForm::windowWhileARunGoesOn_data()
{
    QTest::addColumn<bool>("panel");
    QTest::newRow("busy panel") << true;
    QTest::newRow("no panel") << false;
}

void TestReportForm::windowWhileARunGoesOn()
{
    QFETCH(bool, panel);
    FreshAccountSet set;
    StandInReport w(set.app(), panel);
    w.resize(900, 600);
    w.show();
    w.DTP0->setFocus();
    bool windowEnabled = true, frameEnabled = true, runEnabled = true, hourglass = false, panelShown = false;
    w.duringStep = [&](int step) {
        if (step != 1)
            return;
        windowEnabled = w.isEnabled();
        frameEnabled = w.Frm->isEnabled();
        runEnabled = w.RunButton->isEnabled();
        const QCursor* c = QApplication::overrideCursor();
        hourglass = c && c->shape() == Qt::WaitCursor;
        panelShown = w.cancelfrm && w.cancelfrm->isVisible();
    };
    w.RunButton->click();
    QCOMPARE(windowEnabled, panel);
    QVERIFY(!frameEnabled);
    QVERIFY(!runEnabled);
    QCOMPARE(hourglass, !panel);
    QCOMPARE(panelShown, panel);
    QVERIFY(w.isEnabled());
    QVERIFY(w.Frm->isEnabled());
    QVERIFY(w.RunButton->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(column0(w.GD), (QStringList{"R0", "R1", "R2"}));
}

// The panel (313 x 105 px) stands in the middle of the grid's width, its top
// half the grid's height below the top of the client area (under the menu
// bar); "取消操作" (73 x 25 px) stands on its own below the panel's middle,
// two thirds of the panel's height below its top.
void TestReportForm::busyPanelStandsOverTheGrid_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1000 x 600") << QSize(1000, 600);
    QTest::newRow("700 x 450") << QSize(700, 450);
}

void TestReportForm::busyPanelStandsOverTheGrid()
{
    QFETCH(QSize, size);
    FreshAccountSet set;
    StandInReport w(set.app());
    w.resize(size);
    w.show();
    QRect panel, cancel, grid;
    QString caption, cancelText;
    QWidget* cancelParent = nullptr;
    int clientTop = -1;
    w.duringStep = [&](int step) {
        if (step != 0)
            return;
        panel = w.cancelfrm->geometry();
        cancel = w.cancelfrm->CmdCancel->geometry();
        cancelParent = w.cancelfrm->CmdCancel->parentWidget();
        caption = w.cancelfrm->text();
        cancelText = w.cancelfrm->CmdCancel->text();
        grid = w.GD->geometry();
        clientTop = w.MenuBar->geometry().bottom() + 1;
    };
    w.RunButton->click();
    QCOMPARE(caption, QStringLiteral("请稍候，正在整理数据……"));
    QCOMPARE(cancelText, QStringLiteral("取消操作"));
    QCOMPARE(cancelParent, &w);  // a button of its own, not inside the panel
    QCOMPARE(panel.size(), QSize(313, 105));
    QCOMPARE(cancel.size(), QSize(73, 25));
    QCOMPARE(panel.left(), grid.left() + (grid.width() - 313) / 2);
    QCOMPARE(panel.top(), clientTop + grid.height() / 2);
    QCOMPARE(cancel.left(), grid.left() + (grid.width() - 73) / 2);
    QCOMPARE(cancel.top(), panel.top() + 105 * 2 / 3);
}

// Closing while a run goes on cancels the run and closes once it has let go;
// the grid keeps what the run wrote.
void TestReportForm::closingDuringARunStopsItThenCloses()
{
    FreshAccountSet set;
    auto* w = new StandInReport(set.app());
    QPointer<StandInReport> alive(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->duringStep = [w](int step) {
        if (step == 1) {
            QVERIFY(w->running());
            QVERIFY(!w->RunButton->isEnabled());
            QVERIFY(!w->close());  // refused for now: the run must stop first
            QVERIFY(w->isVisible());
        }
    };
    w->RunButton->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(column0(w->GD), (QStringList{"R0"}));
    delete w;
}

void TestReportForm::failedRunIsToldAndTheWindowStaysUsable()
{
    FreshAccountSet set;
    StandInReport w(set.app());
    w.show();
    w.failing = true;
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("读不到数据"));
        w.RunButton->click();
        QCOMPARE(msgs.last().window.data(), &w);
    }
    QVERIFY(w.RunButton->isEnabled());
    QVERIFY(w.Frm->isEnabled());
    w.failing = false;
    w.RunButton->click();
    QCOMPARE(w.runs, 2);
    QCOMPARE(column0(w.GD), (QStringList{"R0", "R1", "R2"}));
}

// A report without rows does not print; a cancelled run prints what it
// wrote, as a whole one does, with no mark of the cancel.
void TestReportForm::printRefusesAnEmptyReport_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no rows") << 0 << false << "没有数据可打印！";
    QTest::newRow("cancelled") << 3 << true << "";
    QTest::newRow("whole") << 3 << false << "";
}

void TestReportForm::printRefusesAnEmptyReport()
{
    QFETCH(int, steps);
    QFETCH(bool, cancel);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    StandInReport w(set.app());
    w.show();
    w.steps = steps;
    if (cancel)
        w.duringStep = [&w](int step) {
            if (step == 1)
                w.cancelfrm->CmdCancel->click();
        };
    w.RunButton->click();
    QCOMPARE(column0(w.GD).size(), cancel ? 1 : qMax(steps, 1));
    for (const QString& cell : column0(w.GD))
        QVERIFY(!cell.contains(QStringLiteral("取消")));
    MessageScript msgs;
    if (!refusal.isEmpty())
        msgs.expect(refusal);
    QCOMPARE(w.readyToPrint(), refusal.isEmpty());
}

void TestReportForm::filterParts()
{
    FreshAccountSet set;
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('01', '五金')"));
    QFrame frame;
    auto* layout = new QGridLayout(&frame);
    QStringList picked;
    const GoodsFilterPart goods = AddGoodsFilter(&frame, layout, 0, 0, QStringLiteral("货品编码"), [&](QLineEdit* box) {
        picked << box->text();
        box->setText(QStringLiteral("G1"));
    });
    QCOMPARE(goods.Txt->objectName(), QStringLiteral("Txt"));
    QCOMPARE(goods.CmdQuery->objectName(), QStringLiteral("CmdQuery"));
    goods.Txt->setText(QStringLiteral("G*"));
    goods.CmdQuery->click();
    QCOMPARE(picked, QStringList{"G*"});
    QCOMPARE(goods.Txt->text(), QStringLiteral("G1"));

    const CategoryFilterPart category = AddCategoryFilter(&frame, layout, 1, 0, QStringLiteral("类别"), "CmbLB");
    QCOMPARE(category.combo->objectName(), QStringLiteral("CmbLB"));
    const QStringList items = CategoryFilterItems(set.db());
    QCOMPARE(items, (QStringList{"000.无类别", "01.五金"}));
    QCOMPARE(CodeOfItem(items.last()), QStringLiteral("01"));

    const UnitFilterPart unit = AddUnitFilter(&frame, layout, 2, 0, QStringLiteral("供应商"), "TxtGys");
    QCOMPARE(unit.box->objectName(), QStringLiteral("TxtGys"));
    QVERIFY(!unit.pickButton);
}

VX_REGISTER_TEST(TestReportForm)
#include "tst_reportform.moc"
