#include "support/print/CapturedPrint.h"
#include "ReportBooks.h"
#include "core/App.h"
#include "core/WindowRegistry.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "basicdata/QueryGys.h"
#include "core/Kinds.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "reports/C1.h"
#include "reports/C11.h"
#include "reports/JxcHZ.h"
#include "reports/JxcMx.h"
#include "reports/Register.h"
#include "reports/StatisticsReportForm.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "core/SqlText.h"
#include "support/Popups.h"
#include "support/StatementTrace.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"
#include "print/Myprn.h"
#include "widgets/CancellableBusyPanel.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

// The stock report windows driven through their named controls.
class TestReportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaryOpensWithAReport();
    void summaryAllGoodsAndQuantityOnly();
    void summarySortsByAColumnCaption();
    void busyPanelCaptionAfterTheFirstRun_data();
    void busyPanelCaptionAfterTheFirstRun();
    void hourglassWhileReadingEveryGoods_data();
    void hourglassWhileReadingEveryGoods();
    void everyGoodsRunNamesEachGoodsBeforeReadingIt();
    void detailReadsUnderTheHourglass();
    void cancelledRunKeepsWhatItRead_data();
    void cancelledRunKeepsWhatItRead();
    void restoreAfterACancelledRunIsWhole();
    void busyPanelPlaceAndCopyPopup_data();
    void busyPanelPlaceAndCopyPopup();
    void detailCounterFollowsClicksNotKeys();
    void summaryListsEveryCategory();
    void categoryListUnreadableTold_data();
    void categoryListUnreadableTold();
    void printRefusedWhenTheRightCannotBeRead_data();
    void printRefusedWhenTheRightCannotBeRead();
    void openingWithoutLinesShowsTheStoredNumber();
    void goodsWithAnEmptyCode_data();
    void goodsWithAnEmptyCode();
    void columnsShareTheOuterWidth_data();
    void columnsShareTheOuterWidth();
    void halfColumnsRoundToTheTwip_data();
    void halfColumnsRoundToTheTwip();
    void alarmRemarkTakesHalfAColumnToTheTwip();
    void statisticsRunsUnderADisabledWindow_data();
    void statisticsRunsUnderADisabledWindow();
    void memoryStoreAndRestore();
    void memoryCopiesRowByRowWithTheWindowHeld();
    void crossCheckFindsTheDifferingGoods();
    void crossCheckComparesTheStockWindowRowByRow();
    void detailCheck();
    void detailCheckHoldsTheWindowWhileItWalks_data();
    void detailCheckHoldsTheWindowWhileItWalks();
    void detailPrintStagesRemarks_data();
    void detailPrintStagesRemarks();
    void detailPrintedOnPaper();
    void stockListAlarmsAndPriceSwitch();
    void stockListPriceItemsAsLoaded_data();
    void stockListPriceItemsAsLoaded();
    void stockPerAttributeValue();
    void clickOnTheTotalsRow_data();
    void clickOnTheTotalsRow();
    void menuOpensTheReports();
    void codesStandLeftNumbersRight_data();
    void codesStandLeftNumbersRight();
    void doubleClickShowsTheGoodsPicture_data();
    void doubleClickShowsTheGoodsPicture();
    void detailOrderNumberBox_data();
    void detailOrderNumberBox();
    void stockListStatusAndTitle_data();
    void stockListStatusAndTitle();
    void stockListSupplierPicker();
    void stockListsSortKeepTheTotalsLast_data();
    void stockListsSortKeepTheTotalsLast();
    void goodsBoxCaption_data();
    void goodsBoxCaption();
    void stockPerAttributeValueRemarkFilter_data();
    void stockPerAttributeValueRemarkFilter();
    void remarkLabelIsNoTabStop();
};

using ReportMaker = std::function<ReportForm*(App&)>;
Q_DECLARE_METATYPE(ReportMaker)

namespace {

template <class W>
std::unique_ptr<W> openOn(FreshAccountSet& set, const QDate& from = QDate(2024, 5, 1), const QDate& to = QDate(2024, 5, 31))
{
    auto w = std::make_unique<W>(set.app());
    w->resize(1200, 600);
    w->show();
    w->DTP0->setDate(from);
    w->DTP1->setDate(to);
    return w;
}

QStringList column(Grid* g, int col, int fromRow)
{
    QStringList out;
    for (int r = fromRow; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

// Posts `count` receipts of one unit each on 2024-05-20, spread over the
// goods G4 to G8: enough lines that a summary run polls its busy panel.
void PostManyMoves(FreshAccountSet& set, int count)
{
    QStringList moves;
    for (int i = 0; i < count; ++i)
        moves << QStringLiteral("I G%1 1 1 2024-05-20").arg(i % 5 + 4);
    PostMoves(set.app(), moves);
}

}  // namespace

void TestReportWindows::summaryOpensWithAReport()
{
    FreshAccountSet set;
    MayBook(set);
    auto w = openOn<JxcHZ>(set);
    QVERIFY(w->ChkQuery->isChecked());
    QVERIFY(w->ChK->isVisible());
    QCOMPARE(w->Comb->itemText(0), QStringLiteral("所有类别"));
    w->Cmd->click();
    QCOMPARE(column(w->GD, 0, 2), (QStringList{"G1", "G2", ""}));
    QCOMPARE(column(w->GD, 15, 2), (QStringList{"6", "5", "11"}));
    QCOMPARE(w->GD->textMatrix(0, 6), QStringLiteral("上期结存"));
    // A picture of the window for a person to look at: VX_SCREENSHOTS=<folder>.
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/JxcHZ.png"));
}

void TestReportWindows::summaryAllGoodsAndQuantityOnly()
{
    FreshAccountSet set;
    MayBook(set);
    set.app().CanSeeCost = 0;  // quantities only for this operator
    auto w = openOn<JxcHZ>(set);
    QVERIFY(w->ChK->isChecked());
    QVERIFY(!w->ChK->isVisible());
    w->ChkQuery->setChecked(false);
    w->Cmd->click();
    QCOMPARE(column(w->GD, 0, 2), (QStringList{"G1", "G2", "G3", ""}));
    QCOMPARE(w->GD->textMatrix(4, 6), QStringLiteral("2"));
    QCOMPARE(w->GD->colWidth(8), 0);  // amounts hidden
    {
        FakePrinters::Installation printers(set.folder());
        MessageScript msgs;
        msgs.expect(QStringLiteral("对不起，您无此权限！"));
        w->Menu_print2->trigger();
    }
}

// A left click on a column caption of the summary (the lower caption row)
// offers "按<caption>排序": figures sort as numbers, a second sort reverses,
// the totals row stays last; the group captions above offer nothing, nor
// does a summary of fewer than three goods.
void TestReportWindows::summarySortsByAColumnCaption()
{
    FreshAccountSet set;
    MayBook(set);
    auto w = openOn<JxcHZ>(set);
    w->ChkQuery->setChecked(false);
    w->Cmd->click();
    Grid* g = w->GD;
    QCOMPARE(g->rows(), 6);  // two caption rows, three goods, the totals row
    const QStringList totals = [&] {
        QStringList t;
        for (int c = 0; c < 18; ++c)
            t << g->textMatrix(5, c);
        return t;
    }();
    QHeaderView* header = g->horizontalHeader();
    auto clickCaption = [&](int row, int col) {
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                        row * g->rowHeight() + g->rowHeight() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    auto sortBy = [&](int col) {
        QString caption;
        WhenPopup([&caption](QMenu* menu) {
            caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
            ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
        });
        clickCaption(1, col);
        return caption;
    };
    auto figures = [&](int col) {
        QList<double> v;
        for (int r = 2; r <= 4; ++r)
            v << LeadValue(g->textMatrix(r, col));
        return v;
    };
    QCOMPARE(sortBy(15), QStringLiteral("按数量排序"));
    QList<double> closing = figures(15);
    QVERIFY(closing[0] <= closing[1] && closing[1] <= closing[2]);
    QVERIFY(closing[0] < closing[2]);
    QCOMPARE(sortBy(15), QStringLiteral("按数量排序"));
    closing = figures(15);
    QVERIFY(closing[0] >= closing[1] && closing[1] >= closing[2]);
    QCOMPARE(sortBy(0), QStringLiteral("按编码排序"));
    QCOMPARE(column(g, 0, 2), (QStringList{"G1", "G2", "G3", ""}));
    for (int c = 0; c < 18; ++c)
        QCOMPARE(g->textMatrix(5, c), totals[c]);

    // The group caption over the figures offers no sort.
    bool offered = false;
    QPointer<QTimer> watch = WhenPopup([&offered](QMenu* menu) {
        offered = true;
        menu->close();
    });
    clickCaption(0, 15);
    QTest::qWait(600);
    QVERIFY(!offered);
    delete watch;

    // Two goods and the totals row: too few to sort.
    w->ChkQuery->setChecked(true);
    w->Cmd->click();
    QCOMPARE(g->rows(), 5);
    offered = false;
    watch = WhenPopup([&offered](QMenu* menu) {
        offered = true;
        menu->close();
    });
    clickCaption(1, 15);
    QTest::qWait(600);
    QVERIFY(!offered);
    delete watch;
}

// The busy panel reads "请稍候，正在整理数据……" during the window's first run
// and "正在读取  ..." during the runs after it.
void TestReportWindows::busyPanelCaptionAfterTheFirstRun_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<QString>("later");  // the caption of the second and third run
    QTest::newRow("summary") << ReportMaker([](App& a) -> ReportForm* { return new JxcHZ(a); })
                             << QStringLiteral("正在读取  ...");
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); })
                            << QStringLiteral("请稍候，正在整理数据……");
}

void TestReportWindows::busyPanelCaptionAfterTheFirstRun()
{
    QFETCH(ReportMaker, make);
    QFETCH(QString, later);
    FreshAccountSet set;
    MayBook(set);
    QStringList moves;
    for (int i = 0; i < 2 * ReportPollEvery; ++i)
        moves << QStringLiteral("I G1 1 1 %1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    PostMoves(set.app(), moves);
    // Reads the panel's caption at the first moment of the next run that shows it; the
    // watch ends with the test (its timers belong to `watch`).
    QStringList captions;
    QObject watch;
    std::function<void()> catchNext = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* panel = top->findChild<CancellableBusyPanel*>(QStringLiteral("cancelfrm")); panel && !panel->isHidden()) {
                captions << panel->text();
                return;
            }
        QTimer::singleShot(0, &watch, catchNext);
    };
    QTimer::singleShot(0, &watch, catchNext);
    std::unique_ptr<ReportForm> w(make(set.app()));
    QTimer::singleShot(0, &watch, catchNext);
    w->RunButton->click();
    QTimer::singleShot(0, &watch, catchNext);
    w->RunButton->click();
    QCOMPARE(captions, (QStringList{QStringLiteral("请稍候，正在整理数据……"), later, later}));
}

void TestReportWindows::hourglassWhileReadingEveryGoods_data()
{
    QTest::addColumn<bool>("allGoods");
    QTest::newRow("every goods") << true;
    QTest::newRow("goods that moved") << false;
}

// Reading every goods one by one shows the hourglass while the run goes on;
// the one reading of the period's lines does not; no run leaves it behind.
void TestReportWindows::hourglassWhileReadingEveryGoods()
{
    QFETCH(bool, allGoods);
    FreshAccountSet set;
    MayBook(set);
    PostManyMoves(set, 2 * ReportPollEvery);
    auto w = openOn<JxcHZ>(set);
    w->ChkQuery->setChecked(!allGoods);
    // The pointer at the first moment the run lets the window breathe.
    std::optional<bool> hourglass;
    QObject watch;
    std::function<void()> look = [&] {
        if (!w->running()) {
            QTimer::singleShot(0, &watch, look);
            return;
        }
        const QCursor* c = QApplication::overrideCursor();
        hourglass = c && c->shape() == Qt::WaitCursor;
    };
    QTimer::singleShot(0, &watch, look);
    w->Cmd->click();
    QVERIFY(hourglass.has_value());
    QCOMPARE(*hourglass, allGoods);
    QVERIFY(!QApplication::overrideCursor());
}

// Reading every goods puts the grid away and shows the hourglass; the panel
// names each goods before it is read, the last one too.
void TestReportWindows::everyGoodsRunNamesEachGoodsBeforeReadingIt()
{
    FreshAccountSet set;
    MayBook(set);
    auto w = openOn<JxcHZ>(set);
    w->ChkQuery->setChecked(false);
    // G3 has no line in May: its row comes from the look-back before the period.
    QStringList seen;
    TraceStatements(set.db(), [&] { w->Cmd->click(); }, nullptr, [&](const QString& sql) {
        if (sql.contains(QStringLiteral("SELECT K6, K7, K8")))
            seen << QStringLiteral("%1|%2|%3").arg(w->cancelfrm->text()).arg(w->GD->isVisible()).arg(
                QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
    });
    QCOMPARE(seen, QStringList{QStringLiteral("正在读取货品  G3 ...|0|%1").arg(int(Qt::WaitCursor))});
    QVERIFY(w->GD->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(column(w->GD, 0, 2), (QStringList{"G1", "G2", "G3", ""}));
}

// The detail reads its lines under the hourglass, saying so in the status line.
void TestReportWindows::detailReadsUnderTheHourglass()
{
    FreshAccountSet set;
    MayBook(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    {
        auto w = openOn<JxcMx>(set);
        QStringList status;
        const QList<TracedStatement> traced =
            TraceStatements(set.db(), [&] { w->Cmd->click(); }, nullptr, [&](const QString& sql) {
                if (sql.contains(QStringLiteral("FROM TB11 l")))
                    status << frame.panels.value(4);
            });
        QList<Qt::CursorShape> pointers;
        for (const TracedStatement& t : traced)
            if (t.sql.contains(QStringLiteral("FROM TB11 l")))
                pointers << t.pointer;
        QCOMPARE(pointers, QList<Qt::CursorShape>{Qt::WaitCursor});
        QCOMPARE(status, QStringList{QStringLiteral("请稍候,正在读取数据......")});
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
    }
    set.app().MainWindow = nullptr;
}

// "取消操作" stops a run as its window says, with no mark of the cancel: the
// goods that moved and the detail keep the rows laid out for every line, the
// rows read so far, no totals row and the status line as it was (the detail's
// empty); a run over every goods finishes the goods in hand and ends as a whole
// report of the goods read, totals and counter included. Either report is
// stored and printed as it stands.
void TestReportWindows::cancelledRunKeepsWhatItRead_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("rows");      // rows of the grid; -1: the lines of May + 3
    QTest::addColumn<QString>("status");  // status panel 4 after the run; "-": as it was
    QTest::newRow("goods that moved") << "moved" << -1 << "-";
    QTest::newRow("every goods") << "all" << 4 << "共 1 条记录 当前为第 1 条";
    QTest::newRow("detail") << "detail" << -1 << "";
}

void TestReportWindows::cancelledRunKeepsWhatItRead()
{
    QFETCH(QString, report);
    QFETCH(int, rows);
    QFETCH(QString, status);
    FreshAccountSet set;
    MayBook(set);
    PostManyMoves(set, 6 * ReportPollEvery);
    const int lines = 3 + 6 * ReportPollEvery;
    if (rows < 0)
        rows = lines + 3;
    StatusFrame frame;
    set.app().MainWindow = &frame;
    {
        std::unique_ptr<StockMovementForm> w;
        if (report == QLatin1String("detail"))
            w = openOn<JxcMx>(set);
        else
            w = openOn<JxcHZ>(set);
        if (auto* summary = qobject_cast<JxcHZ*>(w.get()))
            summary->ChkQuery->setChecked(report == QLatin1String("moved"));
        frame.panels[4] = QStringLiteral("前一次的状态");
        // The cancel button is pressed as soon as the run shows its panel.
        QTimer::singleShot(0, w.get(), [&] { w->cancelfrm->CmdCancel->click(); });
        w->Cmd->click();
        Grid* g = w->GD;
        QCOMPARE(g->rows(), rows);
        QCOMPARE(frame.panels.value(4), status == QLatin1String("-") ? QStringLiteral("前一次的状态") : status);
        for (int r = 2; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c)
                QVERIFY(!g->textMatrix(r, c).contains(QStringLiteral("取消")));
        const int codeCol = report == QLatin1String("detail") ? 5 : 0;
        const QStringList codes = column(g, codeCol, 2);
        const int read = int(codes.size() - std::count(codes.begin(), codes.end(), QString()));
        if (report == QLatin1String("all")) {
            QCOMPARE(codes, (QStringList{"G1", ""}));
            QCOMPARE(g->textMatrix(3, 15), QStringLiteral("6"));  // the totals row
        } else {
            QVERIFY(read > 0 && read < (report == QLatin1String("detail") ? lines : 7));
            // The rows read stand first, blank rows below them.
            for (int r = 2 + read; r < g->rows(); ++r)
                QVERIFY(g->textMatrix(r, codeCol).isEmpty() && g->textMatrix(r, 9).isEmpty());
        }
        if (report == QLatin1String("moved")) {
            // The goods in hand keeps its opening cells only.
            const int inHand = 2 + read - 1;
            QVERIFY(!g->textMatrix(inHand, 6).isEmpty());
            QCOMPARE(g->textMatrix(inHand, 9), QString());
            QCOMPARE(g->textMatrix(inHand, 15), QString());
            auto* summary = static_cast<JxcHZ*>(w.get());
            MessageScript msgs;
            msgs.expect(QStringLiteral("现在开始记忆当前报表吗？"), MB::Yes);
            msgs.expect(QStringLiteral("当前数据已经写入记忆一！"));
            summary->StoreReportMemory();
            QCOMPARE(int(set.app().SummaryMemories[0].rows.size()), rows - 2);
        }
        if (report != QLatin1String("moved")) {
            FakePrinters::Installation printers(set.folder());
            QVERIFY(InstallPrintFiles(set.programFolder(),
                                      {QStringLiteral("vxp.dat"), QStringLiteral("Pjcchz.vxp"), QStringLiteral("Pjccmx.vxp")}));
            const StagedPrint p = CapturePrint(set, [&] {
                if (auto* summary = qobject_cast<JxcHZ*>(w.get()))
                    summary->Menu_print1->trigger();
                else
                    static_cast<JxcMx*>(w.get())->Menu_print->trigger();
            });
            QVERIFY(p.shown);
        }
    }
    set.app().MainWindow = nullptr;
}

// A report brought back from a memory after a cancelled run is whole: it
// prints, and it can be stored again.
void TestReportWindows::restoreAfterACancelledRunIsWhole()
{
    FreshAccountSet set;
    MayBook(set);
    PostManyMoves(set, 6 * ReportPollEvery);
    FakePrinters::Installation printers(set.folder());
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("Pjcchz.vxp")}));
    auto w = openOn<JxcHZ>(set);
    w->Cmd->click();
    const QStringList stored = column(w->GD, 0, 2);
    MessageScript msgs;
    msgs.expect(QStringLiteral("现在开始记忆当前报表吗？"), MB::Yes);
    msgs.expect(QStringLiteral("当前数据已经写入记忆一！"));
    w->Menu_JY[0]->trigger();
    w->ChkQuery->setChecked(false);
    QTimer::singleShot(0, w.get(), [&] { w->cancelfrm->CmdCancel->click(); });
    w->Cmd->click();
    QCOMPARE(column(w->GD, 0, 2), (QStringList{"G1", ""}));

    w->Menu_JY[2]->trigger();
    QCOMPARE(column(w->GD, 0, 2), stored);
    const StagedPrint p = CapturePrint(set, [&] { w->Menu_print1->trigger(); });
    QVERIFY(p.shown);
    QCOMPARE(p.rows.size(), stored.size());
    msgs.expect(QStringLiteral("现在开始记忆当前报表吗？"), MB::Yes);
    msgs.expect(QStringLiteral("当前数据已经写入记忆二！"));
    w->Menu_JY[0]->trigger();
    QCOMPARE(msgs.pending(), 0);
}

void TestReportWindows::memoryStoreAndRestore()
{
    FreshAccountSet set;
    MayBook(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    // A spec of digits is text.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F5 = '0805' WHERE F1 = 'G1'"));
    auto w = openOn<JxcHZ>(set);
    w->Cmd->click();
    QCOMPARE(frame.panels.value(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
    const QStringList shown = column(w->GD, 15, 2);
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("现在开始记忆当前报表吗？"), MB::Yes);
        msgs.expect(QStringLiteral("当前数据已经写入记忆一！"));
        w->Menu_JY[0]->trigger();
    }
    QCOMPARE(w->GD->textMatrix(2, 0), QString());  // the stored report leaves the window, its counter too
    QCOMPARE(frame.panels.value(4), QString());
    QVERIFY(w->Menu_JY[2]->isEnabled());
    QCOMPARE(w->Menu_JY[2]->text(), QStringLiteral("&1.恢复记忆一"));
    w->Txt->setText(QStringLiteral("X"));
    w->DTP0->setDate(QDate(2020, 1, 1));

    // Memories outlive the window: a new one offers the slot and brings it back.
    w.reset();
    auto again = openOn<JxcHZ>(set);
    QVERIFY(again->Menu_JY[2]->isEnabled());
    again->Menu_JY[2]->trigger();
    QCOMPARE(column(again->GD, 15, 2), shown);
    QCOMPARE(frame.panels.value(4), QString());
    QCOMPARE(again->GD->textMatrix(2, 2), QStringLiteral("0805"));
    QCOMPARE(again->GD->gridModel()->effectiveAlignment(2, 2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(again->DTP0->date(), QDate(2024, 5, 1));
    QCOMPARE(again->Txt->text(), QString());

    // An empty report is refused.
    again->Txt->setText(QStringLiteral("NONE"));
    again->Cmd->click();
    MessageScript msgs;
    msgs.expect(QStringLiteral("空表格不需要记忆！"));
    again->Menu_JY[0]->trigger();
    again.reset();
    set.app().MainWindow = nullptr;
}

namespace {

// A status line that notes, with each text written into panel 4, whether the
// summary window took input and whether its grid showed.
struct WatchedStatus : StatusFrame {
    JxcHZ* window = nullptr;
    QStringList seen;
    void setStatusText(int panel, const QString& text) override
    {
        StatusFrame::setStatusText(panel, text);
        if (panel == 4 && window)
            seen << QStringLiteral("%1|%2|%3").arg(text, window->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                                                    window->GD->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
    }
};

}  // namespace

// Storing and restoring copy the rows one at a time: the window is held and
// its grid hidden meanwhile, panel 4 counts the rows; then the window takes
// input again, panel 4 is emptied and the grid shows.
void TestReportWindows::memoryCopiesRowByRowWithTheWindowHeld()
{
    FreshAccountSet set;
    MayBook(set);
    WatchedStatus frame;
    set.app().MainWindow = &frame;
    auto w = openOn<JxcHZ>(set);
    w->Cmd->click();
    const int last = w->GD->rows() - 1;
    QCOMPARE(last, 4);  // two goods and the totals row
    const QStringList shown = column(w->GD, 0, 2);
    frame.window = w.get();
    const QStringList copying{QStringLiteral("2|off|hidden"), QStringLiteral("3|off|hidden"),
                              QStringLiteral("4|off|hidden")};
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("现在开始记忆当前报表吗？"), MB::Yes);
        msgs.expect(QStringLiteral("当前数据已经写入记忆一！"));
        w->Menu_JY[0]->trigger();
        QCOMPARE(msgs.pending(), 0);
    }
    QCOMPARE(frame.seen, copying + QStringList{QStringLiteral("|on|hidden")});
    QVERIFY(w->isEnabled());
    QVERIFY(!w->GD->isHidden());

    frame.seen.clear();
    w->Menu_JY[2]->trigger();
    QCOMPARE(frame.seen, copying + QStringList{QStringLiteral("|on|shown")});
    QCOMPARE(column(w->GD, 0, 2), shown);
    QVERIFY(w->isEnabled());
    frame.window = nullptr;
    w.reset();
    set.app().MainWindow = nullptr;
}

void TestReportWindows::crossCheckFindsTheDifferingGoods()
{
    FreshAccountSet set;
    MayBook(set);
    auto w = openOn<JxcHZ>(set, QDate(2024, 5, 1), QDate::currentDate());
    w->ChkQuery->setChecked(false);
    w->Cmd->click();
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("OK"));
        w->aaa->trigger();
    }
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 99 WHERE F1 = 'G2'"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("3"));
    w->aaa->trigger();
    QCOMPARE(msgs.last().title, QStringLiteral("存量不同"));
}

// "比较" sets summary row r beside row r - 1 of the stock statistics window's grid: the
// open window's as it stands, else one filled unseen. An unmoved goods listed between
// two moved ones stands where the summary has the next moved goods.
void TestReportWindows::crossCheckComparesTheStockWindowRowByRow()
{
    FreshAccountSet set;
    MayBook(set);
    RegisterReportWindows(set.app().Windows);
    AddGoods(set.db(), {QStringLiteral("G15"), QStringLiteral("未动")});
    auto w = openOn<JxcHZ>(set, QDate(2024, 5, 1), QDate::currentDate());
    QVERIFY(w->ChkQuery->isChecked());
    w->Cmd->click();
    QCOMPARE(column(w->GD, 0, 2), (QStringList{"G1", "G2", ""}));
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("3"));
        w->aaa->trigger();
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(msgs.last().title, QStringLiteral("编码不同"));
    }
    QVERIFY(!OpenedWindow(set.app(), QStringLiteral("Menu_KC0")));
    // Every goods in both: the open stock window's grid is read as it stands, not the stock now.
    w->ChkQuery->setChecked(false);
    w->Cmd->click();
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_KC0")));
    QWidget* stockWindow = OpenedWindow(set.app(), QStringLiteral("Menu_KC0"));
    QVERIFY(stockWindow);
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 99 WHERE F1 = 'G2'"));
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("OK"));
        w->aaa->trigger();
        QCOMPARE(msgs.pending(), 0);
    }
    stockWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageScript msgs;
    msgs.expect(QStringLiteral("4\r5   99"));
    w->aaa->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, QStringLiteral("存量不同"));
}

void TestReportWindows::detailCheck()
{
    FreshAccountSet set;
    MayBook(set);
    GoodsSpec g{QStringLiteral("G9"), QStringLiteral("玖")};
    g.openingQty = g.stock = 10;
    g.openingPrice = g.cost = 1;
    g.openingAmount = g.amount = 10;
    AddGoods(set.db(), g);
    PostMoves(set.app(), {"I G9 5 1 2024-05-14", "O G9 3 0 2024-05-15"});
    auto w = openOn<JxcMx>(set);
    w->Txt->setText(QStringLiteral("g9"));
    w->Cmd->click();
    QCOMPARE(w->ReportGoodsCode, QStringLiteral("G9"));
    QCOMPARE(column(w->GD, 15, 2), (QStringList{"15", "12", ""}));
    MessageScript msgs;
    msgs.expect(QStringLiteral("验算完成，未发现错误！"));
    w->Menu_YanSuan->trigger();
    w->Txt->clear();
    w->Cmd->click();
    msgs.expect(QStringLiteral("点击生成报表,然后再进行验算!"));
    w->Menu_YanSuan->trigger();
}

// The check holds the window while it walks the lines: a line that does not
// add up is told over the held window, the all-clear once it is free again.
void TestReportWindows::detailCheckHoldsTheWindowWhileItWalks_data()
{
    QTest::addColumn<bool>("spoilt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("states");  // the window's enabled changes, each with the messages told before it
    QTest::newRow("a line does not add up") << true << "第 3 行存在错误!" << QStringList{"held@0", "free@1"};
    QTest::newRow("every line adds up") << false << "验算完成，未发现错误！" << QStringList{"held@0", "free@0"};
}

void TestReportWindows::detailCheckHoldsTheWindowWhileItWalks()
{
    QFETCH(bool, spoilt);
    QFETCH(QString, message);
    QFETCH(QStringList, states);
    FreshAccountSet set;
    MayBook(set);
    AddGoods(set.db(), GoodsSpec{QStringLiteral("G9"), QStringLiteral("玖")});
    PostMoves(set.app(), {"I G9 5 1 2024-05-14", "O G9 3 0 2024-05-15"});
    if (spoilt)
        set.db().execute(QStringLiteral("UPDATE TB11 SET K6 = 99 WHERE F1 = 'G9' AND C6 > 0"));
    auto w = openOn<JxcMx>(set);
    w->Txt->setText(QStringLiteral("G9"));
    w->Cmd->click();
    MessageScript msgs;
    QStringList seen;
    struct EnabledWatch : QObject {
        std::function<void()> changed;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::EnabledChange)
                changed();
            return false;
        }
    } watch;
    watch.changed = [&] { seen << (w->isEnabled() ? "free@" : "held@") + QString::number(msgs.count()); };
    w->installEventFilter(&watch);
    msgs.expect(message);
    w->Menu_YanSuan->trigger();
    w->removeEventFilter(&watch);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, message);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(seen, states);
    QVERIFY(w->isEnabled());
}

void TestReportWindows::stockListAlarmsAndPriceSwitch()
{
    FreshAccountSet set;
    MayBook(set);
    C1 list(set.app());
    list.resize(1200, 600);
    QCOMPARE(column(list.GD, 0, 1), (QStringList{"G1", "G2", "G3", ""}));
    QCOMPARE(list.GD->textMatrix(4, 1), QStringLiteral("合计："));
    QCOMPARE(list.GD->textMatrix(0, 8), QStringLiteral("成本单价"));
    list.Menu_Price_Click(1);
    QCOMPARE(list.GD->textMatrix(0, 8), QStringLiteral("销售单价"));
    QCOMPARE(list.GD->rows(), 5);

    // An alarm window loads empty, then lists the goods below safety stock.
    C1 alarm(set.app(), nullptr, 1);
    QCOMPARE(alarm.GD->textMatrix(1, 0), QString());
    alarm.Menu_Bellow_Click();
    QCOMPARE(column(alarm.GD, 0, 1), (QStringList{"G3", ""}));
    QVERIFY(alarm.windowTitle().startsWith(QStringLiteral("库存报警：低于安全库存的")));
    QVERIFY(alarm.GD->colWidth(5) > 0);
    QCOMPARE(alarm.GD->colWidth(6), 0);

    list.Txt->setText(QStringLiteral("G*"));
    list.TxtF2->setText(QStringLiteral("丙"));
    list.Command1->click();
    QCOMPARE(column(list.GD, 0, 1), (QStringList{"G3", ""}));
}

// The price items as the stock list's loading leaves them, by what the
// operator may see: the ticked cost item heads the price column 成本单价 and
// makes a filter run compare cost prices. A window for an alarm runs no price
// switch at its loading, so an operator who may see neither price finds both
// items ticked: its alarm list prices as its statement was first set for him
// (sale prices, which the accounting price falls back to), its filter runs at cost.
void TestReportWindows::stockListPriceItemsAsLoaded_data()
{
    QTest::addColumn<int>("canSeeCost");
    QTest::addColumn<int>("canSeeProfit");
    QTest::addColumn<int>("autoOpen");
    QTest::addColumn<bool>("costTicked");
    QTest::addColumn<bool>("saleTicked");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("refPrice");   // G3's accounting price in the first list (the alarm's)
    QTest::addColumn<QStringList>("pricedFrom6");  // goods a filter run on 单价 >= 6 lists
    const QStringList none{""};
    const QStringList sale{"G1", "G3", ""};
    QTest::newRow("both prices") << -1 << -1 << 0 << true << false << "成本单价" << "5.00" << none;
    QTest::newRow("cost only") << -1 << 0 << 0 << true << false << "成本单价" << "5.00" << none;
    QTest::newRow("sale only") << 0 << -1 << 0 << false << true << "销售单价" << "7.00" << sale;
    QTest::newRow("neither") << 0 << 0 << 0 << false << true << "销售单价" << "7.00" << sale;
    QTest::newRow("alarm, both prices") << -1 << -1 << 1 << true << false << "成本单价" << "5.00" << none;
    QTest::newRow("alarm, sale only") << 0 << -1 << 1 << false << true << "销售单价" << "7.00" << sale;
    QTest::newRow("alarm, neither") << 0 << 0 << 1 << true << true << "成本单价" << "7.00" << none;
}

void TestReportWindows::stockListPriceItemsAsLoaded()
{
    QFETCH(int, canSeeCost);
    QFETCH(int, canSeeProfit);
    QFETCH(int, autoOpen);
    QFETCH(bool, costTicked);
    QFETCH(bool, saleTicked);
    QFETCH(QString, heading);
    QFETCH(QString, refPrice);
    QFETCH(QStringList, pricedFrom6);
    FreshAccountSet set;
    MayBook(set);
    // Cost prices G1 2, G2 1, G3 5; sale prices G1 9, G3 7.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F71 = 9 WHERE F1 = 'G1'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET F71 = 7 WHERE F1 = 'G3'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET RKF7 = NULL"));  // no accounting price recorded
    App& app = set.app();
    app.CanSeeCost = qint16(canSeeCost);
    app.CanSeeProfit = qint16(canSeeProfit);
    app.InboundRefPrice = 1;
    C1 w(app, nullptr, autoOpen);
    w.resize(1200, 600);
    if (autoOpen > 0)
        w.Menu_Bellow_Click();  // G3 alone is below its safety stock
    QCOMPARE(w.Menu_Price[0]->isChecked(), costTicked);
    QCOMPARE(w.Menu_Price[1]->isChecked(), saleTicked);
    QCOMPARE(w.GD->textMatrix(0, 8), heading);
    const int g3 = column(w.GD, 0, 0).indexOf(QStringLiteral("G3"));
    QVERIFY(g3 > 0);
    QCOMPARE(w.GD->textMatrix(g3, 11), refPrice);
    w.CmbSL->setCurrentIndex(0);  // no quantity condition (an alarm list chose one)
    w.CmbDJ->setCurrentIndex(0);  // >=
    w.TxtDJ->setText(QStringLiteral("6"));
    w.Command1->click();
    QCOMPARE(column(w.GD, 0, 1), pricedFrom6);
    QCOMPARE(w.GD->textMatrix(0, 8), heading);
}

void TestReportWindows::stockPerAttributeValue()
{
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    MayBook(set);
    PostMoves(set.app(), {"I G1 3 2 2024-05-20 @B"});
    C11 w(set.app());
    QCOMPARE(column(w.GD, 0, 1), (QStringList{"G1", "G1", "G2", ""}));
    QCOMPARE(w.GD->textMatrix(0, 4), QStringLiteral("批号"));
    w.LabBZ->click();
    QVERIFY(w.inboundRemarkMode());
    w.TxtSX->setText(QStringLiteral("B"));
    w.Command1->click();
    QCOMPARE(column(w.GD, 0, 1), (QStringList{"G1", ""}));
    QCOMPARE(w.GD->textMatrix(0, 8), QStringLiteral("入库备注"));
    // The status line follows the reading of each row's inbound remarks and the
    // filter on them, and is empty again when the list stands. Meanwhile the
    // window takes no input and its grid is put away; it shows again with the list.
    struct ProgressFrame : StatusFrame {
        QStringList shown;
        QStringList held;
        C11* window = nullptr;
        void setStatusText(int panel, const QString& text) override
        {
            if (panel != 4)
                return;
            shown << text;
            if (!text.isEmpty())
                held << QStringLiteral("%1|%2").arg(window->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                                                    window->GD->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
        }
    } frame;
    frame.window = &w;
    set.app().MainWindow = &frame;
    set.db().execute(QStringLiteral("UPDATE TB11 SET F9 = '到货' WHERE HPSX = 'B'"));
    w.TxtSX->clear();
    w.TxtF6->setText(QStringLiteral("到货"));
    w.Command1->click();
    set.app().MainWindow = nullptr;
    QCOMPARE(column(w.GD, 4, 1), (QStringList{"B", ""}));
    QCOMPARE(frame.shown, (QStringList{"正在读取 第1行 货品入库备注信息", "正在读取 第2行 货品入库备注信息",
                                       "正在读取 第3行 货品入库备注信息", "正在筛选 第1行 货品入库备注信息",
                                       "正在筛选 第2行 货品入库备注信息", "正在筛选 第3行 货品入库备注信息", ""}));
    QCOMPARE(frame.held, QStringList(6, QStringLiteral("off|hidden")));
    QVERIFY(w.isEnabled());
    QVERIFY(!w.GD->isHidden());
}


namespace {

// The report made by `make`, shown and run over May 2024 where it has a period.
std::unique_ptr<ReportForm> runInMay(const ReportMaker& make, App& app)
{
    std::unique_ptr<ReportForm> w(make(app));
    w->resize(1200, 600);
    w->show();
    if (w->DTP0) {
        w->DTP0->setDate(QDate(2024, 5, 1));
        w->DTP1->setDate(QDate(2024, 5, 31));
    }
    w->Run();
    return w;
}

}  // namespace

void TestReportWindows::clickOnTheTotalsRow_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<bool>("toFirst");  // else to the row before it
    QTest::newRow("summary") << ReportMaker([](App& a) -> ReportForm* { return new JxcHZ(a); }) << false;
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); }) << true;
    QTest::newRow("stock list") << ReportMaker([](App& a) -> ReportForm* { return new C1(a); }) << false;
}

// A click on the totals row moves the current row off it (the detail to its
// first line, the others to the row before), and the status line counts from there.
void TestReportWindows::clickOnTheTotalsRow()
{
    QFETCH(ReportMaker, make);
    QFETCH(bool, toFirst);
    FreshAccountSet set;
    MayBook(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    {
        std::unique_ptr<ReportForm> w = runInMay(make, set.app());
        Grid* g = w->GD;
        const int first = g->fixedRows(), last = g->rows() - 1;
        QVERIFY(last >= first + 2);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(last, 0).center());
        const int expected = toFirst ? first : last - 1;
        QCOMPARE(g->row(), expected);
        QCOMPARE(frame.panels.value(4),
                 QStringLiteral("共 %1 条记录 当前为第 %2 条").arg(last - first).arg(expected - first + 1));
    }
    set.app().MainWindow = nullptr;
}

void TestReportWindows::codesStandLeftNumbersRight_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<int>("codeCol");
    QTest::addColumn<int>("numberCol");
    QTest::newRow("stock list") << ReportMaker([](App& a) -> ReportForm* { return new C1(a); }) << 0 << 9;
    QTest::newRow("summary") << ReportMaker([](App& a) -> ReportForm* { return new JxcHZ(a); }) << 0 << 17;
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); }) << 5 << 11;
}

// A goods code of digits is text: it stands left like any code, the figures right.
void TestReportWindows::codesStandLeftNumbersRight()
{
    QFETCH(ReportMaker, make);
    QFETCH(int, codeCol);
    QFETCH(int, numberCol);
    FreshAccountSet set;
    MayBook(set);
    PostMoves(set.app(), {"I 1001 5 2 2024-05-20"});
    std::unique_ptr<ReportForm> w = runInMay(make, set.app());
    Grid* g = w->GD;
    int row = -1;
    for (int r = g->fixedRows(); r < g->rows() && row < 0; ++r)
        if (g->textMatrix(r, codeCol) == QLatin1String("1001"))
            row = r;
    QVERIFY(row > 0);
    QVERIFY(!g->textMatrix(row, numberCol).isEmpty());
    QCOMPARE(g->gridModel()->effectiveAlignment(row, codeCol) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(g->gridModel()->effectiveAlignment(row, numberCol) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

using ShownLine = std::function<int(QWidget*)>;

// A double click on a report row shows the picture of that row's goods (the
// code column of the summary and the stock list, the goods column of the
// detail, whose first column is the document number); on the totals row it
// shows nothing (the stock list's current row goes to its last goods, G3,
// which has no picture).
void TestReportWindows::doubleClickShowsTheGoodsPicture_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::newRow("summary") << ReportMaker([](App& a) -> ReportForm* { return new JxcHZ(a); });
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); });
    QTest::newRow("stock list") << ReportMaker([](App& a) -> ReportForm* { return new C1(a); });
}

void TestReportWindows::doubleClickShowsTheGoodsPicture()
{
    QFETCH(ReportMaker, make);
    FreshAccountSet set;
    MayBook(set);
    // G1's picture file is missing, which the picture step tells with its path.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9 = '#PicPath#\\G1.jpg' WHERE F1 = 'G1'"));
    std::unique_ptr<ReportForm> w = runInMay(make, set.app());
    Grid* g = w->GD;
    // A double click as the mouse gives it: the first click, then the double click.
    const auto doubleClick = [g](int row) {
        const QPoint at = g->cellRect(row, 1).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    };
    MessageScript msgs;
    msgs.expect(QStringLiteral("/G1.jpg]！"));
    doubleClick(g->fixedRows());
    QCOMPARE(msgs.count(), 1);
    doubleClick(g->rows() - 1);
    QCOMPARE(msgs.count(), 1);
}

// The detail's order-number box shows when the enabled main document types
// (receipt, production receipt, department issue, sales issue) agree on the
// caption of their extra header item; that caption heads grid column 3.
// Otherwise box and column are hidden, the quantity check box takes the
// label's place in the upper line and the run button its own place below.
void TestReportWindows::detailOrderNumberBox_data()
{
    QTest::addColumn<QStringList>("captions");  // per type; a leading "-": the type is off
    QTest::addColumn<QString>("shown");
    QTest::newRow("enabled types agree") << QStringList{"合同号", "-订单", "合同号", "-"} << "合同号";
    QTest::newRow("an enabled type differs") << QStringList{"合同号", "", "合同号", "订单"} << "";
    QTest::newRow("no caption") << QStringList{"", "", "", ""} << "";
    // The label is 840 twips wide, or as wide as a longer caption.
    QTest::newRow("a short caption") << QStringList{"批号", "-", "批号", "-"} << "批号";
    QTest::newRow("a long caption") << QStringList{"订单号码/合同号码", "-", "-", "-"} << "订单号码/合同号码";
}

void TestReportWindows::detailOrderNumberBox()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, shown);
    FreshAccountSet set;
    MayBook(set);
    for (int i = 0; i < 4; ++i) {
        const int type = 81 + 2 * i;
        const bool off = captions[i].startsWith(QLatin1Char('-'));
        const QString caption = off ? captions[i].mid(1) : captions[i];
        for (const auto& [id, val, text] : {std::tuple{type, off ? 0 : 1, QStringLiteral("单据")},
                                            std::tuple{type + 100, caption.isEmpty() ? 0 : 1, caption}}) {
            set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {id});
            set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"), {id, val, text});
        }
    }
    set.db().execute(QStringLiteral("UPDATE TB1 SET OD = 'AB-1' WHERE F1 = 'R0001'"));
    set.db().execute(QStringLiteral("UPDATE TB1 SET OD = 'ab-2' WHERE F1 = 'R0002'"));
    auto w = openOn<JxcMx>(set);
    QTest::qWait(20);
    const ShownLine line = [&](QWidget* c) { return c->mapTo(w.get(), c->rect().center()).y(); };
    const ShownLine left = [&](QWidget* c) { return c->mapTo(w.get(), QPoint(0, 0)).x(); };
    QCOMPARE(w->LabOD->isVisible(), !shown.isEmpty());
    QCOMPARE(w->TxtOD->isVisible(), !shown.isEmpty());
    QCOMPARE(w->GD->textMatrix(1, 3), shown);
    QCOMPARE(w->GD->colWidth(3) > 0, !shown.isEmpty());
    if (shown.isEmpty()) {
        QVERIFY(qAbs(line(w->ChK) - line(w->DTP0)) < 4);
        QVERIFY(qAbs(line(w->Cmd) - line(w->Txt)) < 4);
        QCOMPARE(left(w->Cmd), left(w->ChK));
        return;
    }
    QCOMPARE(w->LabOD->text(), shown);
    QVERIFY2(w->LabOD->width() >= Px(840), qPrintable(QString::number(w->LabOD->width())));
    QVERIFY2(w->LabOD->width() >= w->LabOD->fontMetrics().horizontalAdvance(shown),
             qPrintable(QString::number(w->LabOD->width())));
    QCOMPARE(w->TxtOD->x(), Px(Twips(w->LabOD->x() + w->LabOD->width()) + 100));
    QVERIFY(qAbs(line(w->LabOD) - line(w->DTP0)) < 4);
    QVERIFY(qAbs(line(w->ChK) - line(w->Txt)) < 4);
    QVERIFY(left(w->Cmd) > left(w->TxtOD) + w->TxtOD->width());
    // A trailing "*" takes every value that starts with the text, letter case aside.
    w->TxtOD->setText(QStringLiteral("ab*"));
    w->Cmd->click();
    QCOMPARE(column(w->GD, 3, 2), (QStringList{"AB-1", "ab-2", ""}));
}

using StockListStep = std::function<void(C1&)>;
Q_DECLARE_METATYPE(StockListStep)

// The stock list's status line counts the goods of each list it shows (the
// first, a price switch's, an alarm's), with the current row selected up to
// the quantity; a list that finds nothing, like the empty grid of an alarm
// window before its list, leaves the status line as it was until the clerk
// moves in it. The title tells a filter run from the lists a header reset
// starts (opening, price switch).
void TestReportWindows::stockListStatusAndTitle_data()
{
    QTest::addColumn<int>("autoOpen");
    QTest::addColumn<StockListStep>("step");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("afterClick");
    const QString three = QStringLiteral("共 3 条记录 当前为第 1 条");
    const auto filterRun = [](const QString& name) {
        return [name](C1& w) {
            w.TxtF2->setText(name);
            w.Command1->click();
        };
    };
    QTest::newRow("opened") << 0 << StockListStep([](C1&) {}) << "仓库存货统计" << three << three;
    QTest::newRow("filter run") << 0 << StockListStep(filterRun(QStringLiteral("名称"))) << "库存存货统计"
                                << QStringLiteral("共 2 条记录 当前为第 1 条") << QStringLiteral("共 2 条记录 当前为第 1 条");
    QTest::newRow("price switch after a filter run") << 0 << StockListStep([filterRun](C1& w) {
        filterRun(QStringLiteral("名称"))(w);
        w.Menu_Price[1]->trigger();
    }) << "仓库存货统计" << QStringLiteral("共 2 条记录 当前为第 1 条") << QStringLiteral("共 2 条记录 当前为第 1 条");
    QTest::newRow("filter run finding nothing") << 0 << StockListStep(filterRun(QStringLiteral("无此货品")))
                                                << "库存存货统计" << three << "无信息";
    QTest::newRow("alarm window before its list") << 1 << StockListStep([](C1&) {}) << "仓库存货统计" << "账套"
                                                  << "无信息";
    QTest::newRow("alarm list") << 1 << StockListStep([](C1& w) { w.Menu_Bellow_Click(); })
                                << "库存报警：低于安全库存的货品" << QStringLiteral("共 1 条记录 当前为第 1 条")
                                << QStringLiteral("共 1 条记录 当前为第 1 条");
}

void TestReportWindows::stockListStatusAndTitle()
{
    QFETCH(int, autoOpen);
    QFETCH(StockListStep, step);
    QFETCH(QString, title);
    QFETCH(QString, status);
    QFETCH(QString, afterClick);
    FreshAccountSet set;
    MayBook(set);
    StatusFrame frame;
    frame.panels[4] = QStringLiteral("账套");
    set.app().MainWindow = &frame;
    {
        C1 w(set.app(), nullptr, autoOpen);
        w.resize(1200, 600);
        w.show();
        step(w);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(frame.panels.value(4), status);
        if (status.startsWith(QStringLiteral("共"))) {
            QCOMPARE(w.GD->row(), 1);
            QCOMPARE(w.GD->colSel(), 7);
        }
        QTest::mouseClick(w.GD->viewport(), Qt::LeftButton, {}, w.GD->cellRect(1, 2).center());
        QCOMPARE(frame.panels.value(4), afterClick);
    }
    set.app().MainWindow = nullptr;
}

// The filter on inbound remarks keeps the rows whose remarks hold the text
// and the totals of every row listed before it; when it keeps no row the
// totals row stands alone, and there is nothing to print.
void TestReportWindows::stockPerAttributeValueRemarkFilter_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("one row holds it") << "到货" << QStringList{"G1", ""};
    QTest::newRow("no row holds it") << "退货" << QStringList{""};
}

void TestReportWindows::stockPerAttributeValueRemarkFilter()
{
    QFETCH(QString, remark);
    QFETCH(QStringList, codes);
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    MayBook(set);
    PostMoves(set.app(), {"I G1 3 2 2024-05-20 @B"});
    set.db().execute(QStringLiteral("UPDATE TB11 SET F9 = '到货' WHERE HPSX = 'B'"));
    C11 w(set.app());
    w.LabBZ->click();
    w.TxtF6->setText(remark);
    w.Command1->click();
    QCOMPARE(column(w.GD, 0, 1), codes);
    const int last = w.GD->rows() - 1;
    QCOMPARE(w.GD->textMatrix(last, 5), QStringLiteral("14"));
    QCOMPARE(w.GD->textMatrix(last, 7), QStringLiteral("23.00"));
    if (codes.size() == 1) {
        MessageScript msgs;
        msgs.expect(QStringLiteral("无数据可打印！"));
        FakePrinters::Installation printers(set.folder());
        w.Menu_print->trigger();
        QCOMPARE(msgs.count(), 1);
    }
}

// With the fixed supplier in use the stock list's third filter row offers
// the supplier picker: its choice ("code.name") narrows the list to that
// supplier's goods; closed without a choice it leaves the box alone.
void TestReportWindows::stockListSupplierPicker()
{
    FreshAccountSet set;
    MayBook(set);
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 7715"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (7715, 1, '')"));
    BuildMainMenu(set.app().Menus);
    set.app().Menus.setVisible(QStringLiteral("Menu_AA0"), true);  // the suppliers item
    set.db().execute(QStringLiteral("UPDATE TA4 SET Gys = 'A001' WHERE F1 = 'G2'"));
    C1 w(set.app());
    w.resize(1200, 600);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.TxtGys->isVisible(), TestWaitMs());
    QVERIFY(w.CmdQGys->isVisible());
    QString title;
    int kind = -1;
    WhenModal([&](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        QVERIFY(p);
        title = p->windowTitle();
        kind = p->pubLB;
        for (int r = 1; r < p->GD->rows(); ++r)
            if (p->GD->textMatrix(r, 0) == QLatin1String("A001"))
                p->GD->setCurrent(r, 0);
        p->CmdOK->click();
    });
    w.CmdQGys->click();
    QCOMPARE(title, QStringLiteral("供应商档案"));
    QCOMPARE(kind, code(UnitKind::Supplier));
    QCOMPARE(w.TxtGys->text(), QStringLiteral("A001.供应商甲"));
    w.Command1->click();
    QCOMPARE(column(w.GD, 0, 1), (QStringList{"G2", ""}));
    WhenModal([](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
    w.CmdQGys->click();
    QCOMPARE(w.TxtGys->text(), QStringLiteral("A001.供应商甲"));
}

// A click on a column caption of the stock list or of the stock per
// attribute value sorts the goods rows by that column: a figure column
// ascending, then descending, and the first sort of a text column after it
// ascending again; the totals row stays last, also when it carries no caption.
void TestReportWindows::stockListsSortKeepTheTotalsLast_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<QString>("totalQty");
    QTest::newRow("stock list") << ReportMaker([](App& a) -> ReportForm* { return new C1(a); }) << "16";
    QTest::newRow("stock per attribute value") << ReportMaker([](App& a) -> ReportForm* { return new C11(a); })
                                               << "14";
}

void TestReportWindows::stockListsSortKeepTheTotalsLast()
{
    QFETCH(ReportMaker, make);
    QFETCH(QString, totalQty);
    FreshAccountSet set;
    MayBook(set);
    PostMoves(set.app(), {"I G1 3 2 2024-05-20 @B"});
    std::unique_ptr<ReportForm> w(make(set.app()));
    w->resize(1200, 600);
    w->show();
    Grid* g = w->GD;
    QHeaderView* header = g->horizontalHeader();
    auto sortBy = [&](int col) {
        WhenPopup([](QMenu* menu) { ChoosePopupItem(menu, QStringLiteral("Menu_sortBy")); });
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, g->rowHeight() / 2));
    };
    const int qtyCol = qobject_cast<C1*>(w.get()) ? 7 : 5;
    auto goodsRows = [&](int col) {
        QList<double> v;
        for (int r = 1; r < g->rows() - 1; ++r)
            v << LeadValue(g->textMatrix(r, col));
        return v;
    };
    QVERIFY(g->rows() > 4);
    sortBy(qtyCol);
    QList<double> q = goodsRows(qtyCol);
    QVERIFY(std::is_sorted(q.begin(), q.end()));
    sortBy(qtyCol);
    q = goodsRows(qtyCol);
    QVERIFY(std::is_sorted(q.rbegin(), q.rend()));
    QVERIFY(q.first() > q.last());
    QCOMPARE(g->textMatrix(g->rows() - 1, qtyCol), totalQty);
    sortBy(1);
    QStringList names = column(g, 1, 1);
    names.removeLast();
    QVERIFY(std::is_sorted(names.begin(), names.end()));
    QCOMPARE(g->textMatrix(g->rows() - 1, qtyCol), totalQty);
}

// The caption of the goods code box: the movement reports build it from the
// goods word of the settings, the stock list and the stock per attribute
// value keep their own; the grids' captions take the goods word everywhere.
void TestReportWindows::goodsBoxCaption_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("codeCol");
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); }) << "商品编码" << 5;
    QTest::newRow("stock list") << ReportMaker([](App& a) -> ReportForm* { return new C1(a); }) << "货品编码" << 0;
    QTest::newRow("stock per attribute value") << ReportMaker([](App& a) -> ReportForm* { return new C11(a); })
                                               << "货品编码" << 0;
}

void TestReportWindows::goodsBoxCaption()
{
    QFETCH(ReportMaker, make);
    QFETCH(QString, caption);
    QFETCH(int, codeCol);
    FreshAccountSet set;
    MayBook(set);
    set.app().GoodsTerm = QStringLiteral("商品");
    std::unique_ptr<ReportForm> w(make(set.app()));
    QStringList labels;
    for (QLabel* l : w->Frm->findChildren<QLabel*>())
        if (l->text().endsWith(QStringLiteral("编码")))
            labels << l->text();
    QCOMPARE(labels, QStringList{caption});
    QCOMPARE(w->GD->textMatrix(w->GD->fixedRows() - 1, codeCol), QStringLiteral("商品编码"));
}

void TestReportWindows::menuOpensTheReports()
{
    FreshAccountSet set;
    MayBook(set);
    RegisterReportWindows(set.app().Windows);
    for (const char* name : {"Menu_E3", "Menu_E1", "Menu_KC0", "Menu_KC1"}) {
        QVERIFY2(OpenWindow(set.app(), QString::fromLatin1(name)), name);
        QVERIFY2(OpenedWindow(set.app(), QString::fromLatin1(name)), name);
    }
    QVERIFY(qobject_cast<JxcHZ*>(OpenedWindow(set.app(), QStringLiteral("Menu_E3"))));
    QVERIFY(set.app().Windows.road.stockAlarm);
    for (const char* name : {"Menu_E3", "Menu_E1", "Menu_KC0", "Menu_KC1"})
        OpenedWindow(set.app(), QString::fromLatin1(name))->close();
    // The closed windows go while their account set is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The stock movement reports: the busy panel (313 x 105 px) in the middle of
// the grid's width, its top half the grid's height below the client area's
// top, "取消操作" (73 x 25 px) on its own two thirds down the panel; a right
// click anywhere on the grid, header rows included, offers the current cell
// and moves nothing.
void TestReportWindows::busyPanelPlaceAndCopyPopup_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::newRow("summary") << ReportMaker([](App& a) -> ReportForm* { return new JxcHZ(a); });
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); });
}

void TestReportWindows::busyPanelPlaceAndCopyPopup()
{
    QFETCH(ReportMaker, make);
    FreshAccountSet set;
    MayBook(set);
    PostManyMoves(set, 2 * ReportPollEvery);
    std::unique_ptr<ReportForm> w = runInMay(make, set.app());
    QRect panel, cancel, grid;
    int clientTop = -1;
    QObject watch;
    std::function<void()> look = [&] {
        if (!w->cancelfrm->isVisible()) {
            QTimer::singleShot(0, &watch, look);
            return;
        }
        panel = w->cancelfrm->geometry();
        cancel = w->cancelfrm->CmdCancel->geometry();
        grid = w->GD->geometry();
        clientTop = w->MenuBar->geometry().bottom() + 1;
    };
    QTimer::singleShot(0, &watch, look);
    w->RunButton->click();
    QCOMPARE(panel.size(), QSize(313, 105));
    QCOMPARE(cancel.size(), QSize(73, 25));
    QCOMPARE(panel.topLeft(), QPoint(grid.left() + (grid.width() - 313) / 2, clientTop + grid.height() / 2));
    QCOMPARE(cancel.topLeft(), QPoint(grid.left() + (grid.width() - 73) / 2, panel.top() + 70));
    QCOMPARE(w->cancelfrm->CmdCancel->parentWidget(), w.get());

    // The copy popup: a right click on either caption row offers nothing and
    // moves nothing; one on a cell makes that cell current and offers its text.
    Grid* g = w->GD;
    g->setCurrent(2, 0);
    const QString clicked = g->textMatrix(4, 1);
    QVERIFY(!clicked.isEmpty());
    QVERIFY(clicked != g->textMatrix(2, 0));
    for (int headerRow : {0, 1}) {
        QString caption;
        QPointer<QTimer> watch = WhenPopup([&caption](QMenu* m) {
            caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
            m->close();
        });
        QWidget* header = g->horizontalHeader()->viewport();
        const QPoint at(g->horizontalHeader()->sectionViewportPosition(1) + 5, headerRow * g->rowHeight() + 3);
        RightClick(header, at);
        QVERIFY2(caption.isEmpty(), qPrintable(caption));
        delete watch;
        QCOMPARE(g->row(), 2);
        QCOMPARE(g->col(), 0);
    }
    QString caption;
    bool colourItems = true;
    WhenPopup([&](QMenu* m) {
        caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
        colourItems = m->findChild<QAction*>(QStringLiteral("Menu_SetColor1")) != nullptr;
        m->close();
    });
    RightClick(g->viewport(), g->cellRect(4, 1).center());
    QCOMPARE(caption, QStringLiteral("&C.复制“") + clicked + QStringLiteral("”"));
    QVERIFY(!colourItems);
    QCOMPARE(g->row(), 4);
    QCOMPARE(g->col(), 1);
}

// The detail's record counter follows a click, not the arrow keys.
void TestReportWindows::detailCounterFollowsClicksNotKeys()
{
    FreshAccountSet set;
    MayBook(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    {
        auto w = openOn<JxcMx>(set);
        w->Cmd->click();
        Grid* g = w->GD;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(2, 0).center());
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->row(), 3);
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(4, 0).center());
        QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 3 条"));
    }
    set.app().MainWindow = nullptr;
}

// The category list of the stock movement reports holds every category, one
// without a name as its code and ".".
void TestReportWindows::categoryListUnreadableTold_data()
{
    QTest::addColumn<bool>("detail");
    QTest::newRow("summary") << false;
    QTest::newRow("detail") << true;
}

// A category list that cannot be read tells the clerk the set is too old for the report,
// with the information icon and no title; the report cannot be run on it. The program
// goes on: other windows may hold work not yet saved.
void TestReportWindows::categoryListUnreadableTold()
{
    QFETCH(bool, detail);
    FreshAccountSet set;
    MayBook(set);
    MessageScript msgs;
    const QString told = QStringLiteral("您不能使用本功能，您的数据库版本较低！请重新运行本系统。");
    msgs.expect(told);
    std::unique_ptr<StockMovementForm> w;
    {
        FailingStatements failing(set.db(), QStringLiteral("FROM TA3"));
        if (detail)
            w = std::make_unique<JxcMx>(set.app());
        else
            w = std::make_unique<JxcHZ>(set.app());
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, told);
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(w->Comb->count(), 1);
    QCOMPARE(w->Comb->itemText(0), QStringLiteral("所有类别"));
    QVERIFY(!w->Cmd->isEnabled());
}

void TestReportWindows::printRefusedWhenTheRightCannotBeRead_data()
{
    QTest::addColumn<bool>("detail");
    QTest::newRow("summary") << false;
    QTest::newRow("detail") << true;
}

// An operator holding the print right whose word cannot be read is refused as one
// without it, before the printer is looked at.
void TestReportWindows::printRefusedWhenTheRightCannotBeRead()
{
    QFETCH(bool, detail);
    FreshAccountSet set;
    MayBook(set);
    std::unique_ptr<StockMovementForm> w;
    QAction* print = nullptr;
    if (detail) {
        auto mx = openOn<JxcMx>(set);
        print = mx->Menu_print;
        w = std::move(mx);
    } else {
        auto hz = openOn<JxcHZ>(set);
        print = hz->Menu_print1;
        w = std::move(hz);
    }
    w->Cmd->click();
    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    {
        FailingStatements failing(set.db(), QStringLiteral("from Te1 where"), 0, true);
        print->trigger();
        QVERIFY(failing.failed() >= 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(msgs.last().title, QString());
}

void TestReportWindows::summaryListsEveryCategory()
{
    FreshAccountSet set;
    MayBook(set);
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('09', NULL)"));
    auto w = openOn<JxcHZ>(set);
    QStringList items;
    for (int i = 0; i < w->Comb->count(); ++i)
        items << w->Comb->itemText(i);
    QCOMPARE(items.first(), QStringLiteral("所有类别"));
    QVERIFY2(items.contains(QStringLiteral("09.")), qPrintable(items.join(QLatin1Char('|'))));
}

// A goods without lines in the period shows its stored opening as the number
// reads (1.123456789), where a goods with lines shows the figure of eight
// decimals at most.
void TestReportWindows::openingWithoutLinesShowsTheStoredNumber()
{
    FreshAccountSet set;
    MayBook(set);
    set.db().execute(QStringLiteral("UPDATE TA4 SET V3 = 1.123456789 WHERE F1 = 'G3'"));
    set.db().execute(QStringLiteral("UPDATE TB11 SET S6 = 1.123456789 WHERE F1 = 'G2'"));
    auto w = openOn<JxcHZ>(set);
    w->ChkQuery->setChecked(false);
    w->Cmd->click();
    QCOMPARE(column(w->GD, 0, 2), (QStringList{"G1", "G2", "G3", ""}));
    QCOMPARE(w->GD->textMatrix(4, 6), QStringLiteral("1.123456789"));
    QCOMPARE(w->GD->textMatrix(3, 6), QStringLiteral("1.12345679"));
}

// A goods with an empty code (G2 of the May book, in 5 at 1): read by its
// lines, which close every goods they open, it shows its in, out and closing
// figures and counts in the totals; read goods by goods, it keeps its opening
// cells only and adds nothing to the in, out and closing totals. Cells: code,
// opening quantity and amount, in, out and closing quantities and amounts.
void TestReportWindows::goodsWithAnEmptyCode_data()
{
    QTest::addColumn<bool>("onlyMoved");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("goods that moved")
        << true
        << QStringList{"|0|0.00|5|5.00|0|0.00|5|5.00", "G1|0|0.00|10|20.00|4|8.00|6|12.00",
                       "|0|0.00|15|25.00|4|8.00|11|17.00"};
    QTest::newRow("every goods")
        << false
        << QStringList{"|0|0.00||||||", "G1|0|0.00|10|20.00|4|8.00|6|12.00", "G3|2|10.00|0|0.00|0|0.00|2|10.00",
                       "|2|10.00|10|20.00|4|8.00|8|22.00"};
}

void TestReportWindows::goodsWithAnEmptyCode()
{
    QFETCH(bool, onlyMoved);
    QFETCH(QStringList, rows);
    FreshAccountSet set;
    MayBook(set);
    set.db().execute(QStringLiteral("UPDATE TA4 SET F1 = '' WHERE F1 = 'G2'"));
    set.db().execute(QStringLiteral("UPDATE TB11 SET F1 = '' WHERE F1 = 'G2'"));
    auto w = openOn<JxcHZ>(set);
    w->ChkQuery->setChecked(onlyMoved);
    w->Cmd->click();
    QStringList shown;
    for (int r = 2; r < w->GD->rows(); ++r) {
        QStringList cells;
        for (int c : {0, 6, 8, 9, 11, 12, 14, 15, 17})
            cells << w->GD->textMatrix(r, c);
        shown << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(shown, rows);
}

// The columns are shares of the window's outer width (its frame in the main
// window): the summary's figures W / 16 - 8 twips, the detail's W / 18 - 15.
void TestReportWindows::columnsShareTheOuterWidth_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<int>("col");
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("less");
    QTest::newRow("summary") << ReportMaker([](App& a) -> ReportForm* { return new JxcHZ(a); }) << 9 << 16.0 << 8;
    QTest::newRow("detail") << ReportMaker([](App& a) -> ReportForm* { return new JxcMx(a); }) << 9 << 18.0 << 15;
}

void TestReportWindows::columnsShareTheOuterWidth()
{
    QFETCH(ReportMaker, make);
    QFETCH(int, col);
    QFETCH(double, share);
    QFETCH(int, less);
    FreshAccountSet set;
    MayBook(set);
    QMdiArea area;
    area.resize(1500, 800);
    area.show();
    ReportForm* w = make(set.app());
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->resize(1400, 600);
    sub->show();
    QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaitMs()));
    w->Run();
    QVERIFY(sub->width() > w->width());
    const int expected = qRound(sub->width() * 15 / share - less);
    QTRY_COMPARE_WITH_TIMEOUT(w->GD->colWidth(col), Grid::twipsToPixels(expected) * 15, TestWaitMs());
}

// A half column is half the share to the nearest twip, and a column made of
// a share and a half is their twips together, each turned into pixels once.
void TestReportWindows::halfColumnsRoundToTheTwip_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::addColumn<bool>("quantities");  // quantity-only mode
    QTest::addColumn<int>("outer");        // the window's frame, pixels
    QTest::addColumn<int>("share");        // twips of a figure's column
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("shown");        // pixels
    const ReportMaker detail([](App& a) -> ReportForm* { return new JxcMx(a); });
    const ReportMaker summary([](App& a) -> ReportForm* { return new JxcHZ(a); });
    // 1548 pixels are 23220 twips: a share of 23220 / 18 - 15 = 1275 twips, its
    // half 637.5, so 638 (43 pixels, where 637 would be 42); the number takes
    // 1275 + 638 = 1913 twips, 128 pixels (1912 would be 127).
    QTest::newRow("detail, the unit") << detail << false << 1548 << 1275 << 8 << 43;
    QTest::newRow("detail, the number") << detail << false << 1548 << 1275 << 0 << 128;
    // Quantities only: 1036 pixels give 15540 / 12 - 20 = 1275 twips too.
    QTest::newRow("detail in quantities, the unit") << detail << true << 1036 << 1275 << 8 << 43;
    QTest::newRow("detail in quantities, the number") << detail << true << 1036 << 1275 << 0 << 128;
    // 1433 pixels give the summary 21495 / 16 - 8 = 1335 twips (1335.4), the
    // unit half of it, 667.5: 668 twips, 45 pixels (667 would be 44).
    QTest::newRow("summary, the unit") << summary << false << 1433 << 1335 << 3 << 45;
    // 1074 pixels in quantities: 16110 / 12 - 8 = 1334.5, 1335 twips again.
    QTest::newRow("summary in quantities, the unit") << summary << true << 1074 << 1335 << 3 << 45;
}

void TestReportWindows::halfColumnsRoundToTheTwip()
{
    QFETCH(ReportMaker, make);
    QFETCH(bool, quantities);
    QFETCH(int, outer);
    QFETCH(int, share);
    QFETCH(int, col);
    QFETCH(int, shown);
    FreshAccountSet set;
    MayBook(set);
    QMdiArea area;
    area.resize(1700, 800);
    area.show();
    auto* w = qobject_cast<StockMovementForm*>(make(set.app()));
    QVERIFY(w);
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->resize(outer, 600);
    sub->show();
    QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaitMs()));
    QCOMPARE(sub->width(), outer);
    w->ChK->setChecked(quantities);
    w->Run();
    // The in quantity's column shows the share once the frame is laid out.
    QTRY_COMPARE_WITH_TIMEOUT(w->GD->columnWidth(9), Px(share), TestWaitMs());
    QCOMPARE(w->GD->columnWidth(col), shown);
}

// The alarm list's remark is half the quantity's column to the nearest twip:
// in a grid of 801 pixels (12015 twips) a ninth is 1335 twips, its half 667.5,
// so 668 twips, 45 pixels (667 would be 44).
void TestReportWindows::alarmRemarkTakesHalfAColumnToTheTwip()
{
    FreshAccountSet set;
    MayBook(set);
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto* alarm = new C1(set.app(), nullptr, 1);
    QMdiSubWindow* sub = area.addSubWindow(alarm);
    sub->resize(814, 600);
    sub->show();
    QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaitMs()));
    QTRY_COMPARE_WITH_TIMEOUT(alarm->GD->width(), 801, TestWaitMs());
    alarm->Menu_Bellow_Click();
    QCOMPARE(column(alarm->GD, 0, 1), (QStringList{"G3", ""}));
    QCOMPARE(alarm->GD->columnWidth(7), Px(1335));
    QCOMPARE(alarm->GD->columnWidth(10), 45);
}

// The stock list and the statistics windows: while a list is built (read and
// written into the grid) the whole window is disabled under the hourglass, with
// no busy panel; all is back when it stands.
void TestReportWindows::statisticsRunsUnderADisabledWindow_data()
{
    QTest::addColumn<ReportMaker>("make");
    QTest::newRow("stock list") << ReportMaker([](App& a) -> ReportForm* { return new C1(a); });
    QTest::newRow("stock per attribute value") << ReportMaker([](App& a) -> ReportForm* { return new C11(a); });
    QTest::newRow("stocktaking statistics") << ReportMaker([](App& a) -> ReportForm* { return new C3(a); });
    QTest::newRow("outbound cost") << ReportMaker([](App& a) -> ReportForm* { return new CBLst(a); });
    QTest::newRow("gross profit") << ReportMaker([](App& a) -> ReportForm* { return new MLLst(a); });
    QTest::newRow("document statistics") << ReportMaker([](App& a) -> ReportForm* { return new Lst(a); });
}

void TestReportWindows::statisticsRunsUnderADisabledWindow()
{
    QFETCH(ReportMaker, make);
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    MayBook(set);
    std::unique_ptr<ReportForm> w = runInMay(make, set.app());
    QVERIFY(!w->findChild<CancellableBusyPanel*>());
    QStringList seen;
    const auto note = [&] {
        seen << QStringLiteral("%1|%2").arg(w->isEnabled()).arg(QApplication::overrideCursor()
                                                                    ? int(QApplication::overrideCursor()->shape())
                                                                    : -1);
    };
    // Each statement and each time the grid takes its rows.
    const QMetaObject::Connection filled = connect(w->GD->model(), &QAbstractItemModel::modelReset, note);
    const QList<TracedStatement> traced =
        TraceStatements(set.db(), [&] { w->RunButton->click(); }, nullptr, [&](const QString&) { note(); });
    disconnect(filled);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen, QStringList(seen.size(), QStringLiteral("0|%1").arg(int(Qt::WaitCursor))));
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

VX_REGISTER_TEST(TestReportWindows)
#include "tst_reportwindows.moc"

// The detail print stages every line with its remark in M1, amounts only in
// the layout with amounts, and the print statement reads M1 and M2 in their
// places before the numbers.
void TestReportWindows::detailPrintStagesRemarks_data()
{
    QTest::addColumn<bool>("quantitiesOnly");
    QTest::addColumn<QString>("inAmount");
    QTest::newRow("amounts") << false << "20.00";
    QTest::newRow("quantities only") << true << " ";
}

void TestReportWindows::detailPrintStagesRemarks()
{
    QFETCH(bool, quantitiesOnly);
    QFETCH(QString, inAmount);
    FreshAccountSet set;
    MayBook(set);
    FakePrinters::Installation printers(set.folder());
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("Pjccmx.vxp")}));
    set.db().execute(QStringLiteral("UPDATE TB11 SET F9 = '到货''s 备注' WHERE F1 = 'G1' AND R6 > 0"));
    auto w = openOn<JxcMx>(set);
    w->Txt->setText(QStringLiteral("G1"));
    w->ChK->setChecked(quantitiesOnly);
    w->Cmd->click();
    QString staged;
    bool shown = false;
    WhenModal([&](QWidget* m) {
        auto* window = qobject_cast<Myprn*>(m);
        QVERIFY2(window, qPrintable(m->metaObject()->className()));
        shown = true;
        staged = set.db()
                     .scalar(QStringLiteral("SELECT group_concat(F0 || '|' || F10 || '|' || F11 || '|' || ifnull(M1, '') || '|' || "
                                            "CAST(V1 AS INTEGER), ';') FROM (SELECT * FROM temp.Plist ORDER BY F0)"))
                     .toString();
        window->close();
    });
    w->Menu_print->trigger();
    QVERIFY(shown);
    // The out line: no in quantity, and its in amount blank in the layout
    // without amounts. Each row keyed by its grid row in seven digits.
    QCOMPARE(staged, QStringLiteral("0000002|10|%1|到货's 备注|2;0000003||%2||3")
                         .arg(inAmount, quantitiesOnly ? QStringLiteral(" ") : QString()));
}

// The detail printed on paper: a supplier's name of eight characters and a
// long specification whole, and no column for an extra header item. The
// print hands over the ten named values and stages no number of its own
// for the lines (M2 stays empty).
void TestReportWindows::detailPrintedOnPaper()
{
    FreshAccountSet set;
    MayBook(set);
    set.db().execute(QStringLiteral("UPDATE TA1 SET F2 = '南方电子有限公司' WHERE F1 = 'B001'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET F5 = 'XL-2024-0518A' WHERE F1 = 'G1'"));
    FakePrinters::Installation printers(set.folder());
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("Pjccmx.vxp")}));
    auto w = openOn<JxcMx>(set);
    QVERIFY(w->LabOD->text().isEmpty());
    w->Cmd->click();
    const StagedPrint staged = CapturePrint(set, [&] { w->Menu_print->trigger(); });
    QVERIFY(staged.shown);
    for (const char* name : {"RegName", "Caption", "FromDate", "ToDate", "SumSL1", "SumJE1", "SumSL2", "SumJE2",
                             "HPLB", "HP"})
        QVERIFY2(staged.values.contains(QString::fromLatin1(name)), name);
    QVERIFY(!staged.values.contains(QStringLiteral("ExtraCaption")));
    QString numbers;
    const PreviewPrint printed = PrintFromPreview(
        *printers.printers, [&] { w->Menu_print->trigger(); },
        [&](Myprn*) {
            numbers = set.db()
                          .scalar(QStringLiteral("SELECT group_concat(M2, ',') FROM (SELECT * FROM temp.Plist "
                                                 "WHERE ifnull(M2, '') <> '' ORDER BY F0)"))
                          .toString();
        });
    QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
    QCOMPARE(numbers, QString());
    const QString& raw = printed.text;
    const QString text = PrintedText(raw);
    QVERIFY2(text.contains(PrintedText(QStringLiteral("南方电子有限公司"))), qPrintable(raw));
    QVERIFY2(text.contains(QStringLiteral("XL-2024-0518A")), qPrintable(raw));
    QVERIFY2(!text.contains(PrintedText(QStringLiteral("订单号码"))), qPrintable(raw));
}

// The remark label of the stock per attribute value switches the remark mode
// when clicked, as a label does: it takes no focus, so Tab goes on from the
// spec box to the remark box and a click leaves the caret where it was.
void TestReportWindows::remarkLabelIsNoTabStop()
{
    FreshAccountSet set;
    MayBook(set);
    C11 w(set.app());
    w.resize(1200, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    w.TxtF5->setFocus();
    QTRY_VERIFY(w.TxtF5->hasFocus());
    QTest::keyClick(w.TxtF5, Qt::Key_Tab);
    QTRY_VERIFY(w.TxtF6->hasFocus());
    QTest::mouseClick(w.LabBZ, Qt::LeftButton);
    QVERIFY(w.inboundRemarkMode());
    QVERIFY(w.TxtF6->hasFocus());
}
