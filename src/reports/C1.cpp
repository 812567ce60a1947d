#include "reports/C1.h"

#include "basicdata/QueryGoods.h"
#include "basicdata/QueryGys.h"
#include "core/Kinds.h"
#include "core/App.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "reports/StockStatistics.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "forms/ReportFilters.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/NoRightsRefusal.h"

#include <QComboBox>
#include <array>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {

const QStringList QtyItems{QString(), QStringLiteral("低于安全库存的货品"), QStringLiteral("高于最高库存的货品"),
                           QStringLiteral("大于等于指定数量(>=?)"), QStringLiteral("小于等于指定数量(<=?)"), QString()};

}  // namespace

C1::C1(App& a, QWidget* parent, int autoOpen)
    : ReportForm(a, QStringLiteral("库存货品统计"), parent), AutoOpen(autoOpen)
{
    setObjectName(QStringLiteral("C1"));
    QMenu* alarms = new QMenu(QStringLiteral("&R.库存报警"), this);
    Menu_Bellow = alarms->addAction(QStringLiteral("&1.存量低于安全库存的货品"));
    Menu_Bellow->setObjectName(QStringLiteral("Menu_Bellow"));
    Menu_Bellow->setCheckable(true);
    Menu_Morethan = alarms->addAction(QStringLiteral("&2.存量超出最高库存的货品"));
    Menu_Morethan->setObjectName(QStringLiteral("Menu_Morethan"));
    Menu_Morethan->setCheckable(true);
    QMenu* prices = MenuBar->addMenu(QStringLiteral("&M.价格显示"));
    Menu_M = prices->menuAction();
    Menu_M->setObjectName(QStringLiteral("Menu_M"));
    Menu_Price[0] = prices->addAction(QStringLiteral("&1.成本价格"));
    Menu_Price[1] = prices->addAction(QStringLiteral("&2.销售价格"));
    for (int i = 0; i < 2; ++i) {
        Menu_Price[i]->setObjectName(QStringLiteral("Menu_Price%1").arg(i));
        Menu_Price[i]->setCheckable(true);
        connect(Menu_Price[i], &QAction::triggered, this, [this, i] { Menu_Price_Click(i); });
    }
    Menu_Price[1]->setChecked(true);
    Menu_TE = addMenuItem("Menu_TE", QStringLiteral("&T.导出"));
    Menu_print = addMenuItem("Menu_print", QStringLiteral("&P.打印"));
    Menu_Return = addMenuItem("Menu_Return", QStringLiteral("&R.返回"));

    setDesignSize(13500, 7590);
    placeByDesign([this] { layoutWindow(); });
    buildFilterFrame();

    // The price menu shows only to an operator who may see both prices, in books that keep prices.
    const bool cost = app.CanSeeCost != 0;
    const bool sale = app.CanSeeProfit != 0;
    Menu_M->setVisible(cost && sale && app.WithPrices == 1);
    // The cost item is ticked for an operator who may see cost, or who may
    // not see sale prices; the sale item for one who may not see cost. A
    // window opened by the menu then chooses one basis of the two; a window
    // for an alarm does not, so one who may see neither keeps both ticked:
    // his filter runs price at cost, his alarm list as his statement was first
    // set (sale prices).
    Menu_Price[0]->setChecked(cost || (AutoOpen > 0 && !sale));
    Menu_Price[1]->setChecked(!cost);
    m_listBasis = cost ? PriceBasis::Cost : PriceBasis::Sale;

    CmbLB->addItem(QString());
    CmbLB->addItems(CategoryFilterItems(app.CurrentDatabase));
    CmbLB->setCurrentIndex(0);
    CmbSL->addItems(QtyItems);
    CmbSL->setCurrentIndex(-1);
    for (QComboBox* c : {CmbDJ, CmbZJ}) {
        c->addItems({QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("=")});
        c->setCurrentIndex(0);
    }

    addPopup(RowColourTarget::byColumn(QStringLiteral("TA4"), QStringLiteral("F1"), GD, 0));
    setNumberColumns({5, 6, 7, 8, 9, 11, 12});
    m_sort = new ColumnSortMenu(GD, [](int c) {
        if (c <= 4 || c == 10)
            return ColumnSortMenu::Kind::Text;
        return c <= 9 ? ColumnSortMenu::Kind::Number : ColumnSortMenu::Kind::None;
    }, 4);
    RecordStatusLine::Options o;
    o.totalsRow = true;
    o.offTotals = RecordStatusLine::Options::OffTotals::Previous;
    o.rightCol = 7;
    o.middleCol = 4;
    o.emptyText = QStringLiteral("无信息");

    connect(CmbSL, qOverload<int>(&QComboBox::activated), this, &C1::chooseQuantityItem);
    connect(Menu_Bellow, &QAction::triggered, this, &C1::Menu_Bellow_Click);
    connect(Menu_Morethan, &QAction::triggered, this, &C1::Menu_Morethan_Click);
    connect(Menu_TE, &QAction::triggered, this, [this] { exportGrid({5, 6, 7, 8, 9}); });
    connect(Menu_print, &QAction::triggered, this, &C1::Menu_print_Click);
    connect(Menu_Return, &QAction::triggered, this, &QWidget::close);
    setPictureGoodsColumn(0);

    resetGrid();
    layout()->activate();
    layoutWindow();
    // The status line counts the goods of each list; a list that finds none
    // leaves it as it was, and so does the empty grid of a window opened for
    // an alarm, which shows nothing until its alarm list fills it.
    addStatusLine(o);
    setStatusAfterRun(StatusAfterRun::WithRecords);
    // A list that cannot be read is told once the window takes input again.
    setFailureTold(FailureTold::WhenReleased);
    if (AutoOpen <= 0) {
        m_filled = true;
        Run();
    }
}

PriceBasis C1::basis() const
{
    return Menu_Price[0]->isChecked() ? PriceBasis::Cost : PriceBasis::Sale;
}

void C1::resetGrid()
{
    GD->clear();
    GD->setFixedRows(1);
    GD->setCols(15);
    GD->setRows(2);
    const QStringList heads{app.GoodsTerm + QStringLiteral("编码"), app.GoodsTerm + QStringLiteral("名称"),
                            QStringLiteral("规格"), QStringLiteral("所属类别"), QStringLiteral("单位"),
                            QStringLiteral("库存底限"), QStringLiteral("库存上限"), QStringLiteral("当前存量"),
                            basis() == PriceBasis::Cost ? QStringLiteral("成本单价") : QStringLiteral("销售单价"),
                            QStringLiteral("库存金额"), QStringLiteral("备注"), QStringLiteral("核算价"),
                            QStringLiteral("核算金额"), LabHW->text(), LabGys->text()};
    GD->setHeaders(heads);
    for (int c = 0; c < 15; ++c)
        GD->setFixedAlignment(c, Qt::AlignCenter);
    // A window opened for an alarm keeps its safety and maximum stock
    // columns as its alarm list left them.
    if (AutoOpen <= 0) {
        GD->setColWidth(5, 0);
        GD->setColWidth(6, 0);
        GD->setColWidth(10, ninth());
    }
    setWindowTitle(QStringLiteral("仓库存货统计"));
}

int C1::ninth() const
{
    return Twips(GD->width()) / 9;
}

void C1::fill()
{
    resetGrid();
    StockListView view;
    view.canSeeCost = app.CanSeeCost != 0;
    view.canSeeProfit = app.CanSeeProfit != 0;
    view.inboundRefPrice = app.InboundRefPrice == 1;
    view.priceFormat = app.PriceFormat;
    view.amountFormat = app.AmountFormat;
    StockListGrid grid;
    // A goods' stored colours paint the cells the list fills from its record
    // (the accounting figures only where they are filled), not its location
    // and supplier.
    const int painted = view.inboundRefPrice ? 12 : 10;
    const auto show = [&](int rows) {
        GD->load(rows, 15, std::move(grid.cells));
        for (const StatRowColours& c : grid.colours)
            for (int col = 0; col <= painted; ++col) {
                if (c.back != 0)
                    GD->setCellBackColor(c.row + 1, col, Grid::colorFromValue(c.back));
                if (c.fore != 0)
                    GD->setCellForeColor(c.row + 1, col, Grid::colorFromValue(c.fore));
            }
    };
    try {
        ListStockGrid(app.CurrentDatabase, m_filter, m_listBasis, view, grid);
    } catch (const DbError&) {
        // The goods read before the failure stay listed, without the totals row.
        if (grid.rows > 0)
            show(grid.rows);
        throw;
    }
    if (grid.rows == 0)
        return;
    show(grid.rows + 1);
    GD->setCurrent(1, 0);
}

void C1::Command1_Click()
{
    StockListFilter f;
    f.filterRun = true;
    f.category = CmbLB->currentText();
    f.code = Txt->text();
    f.name = TxtF2->text();
    f.spec = TxtF5->text();
    f.remark = TxtF6->text();
    f.location = TxtHW->text();
    f.supplier = TxtGys->text();
    const int sl = CmbSL->currentIndex();
    if (sl == 1)
        f.qty = StockListFilter::Qty::BelowMin;
    else if (sl == 2)
        f.qty = StockListFilter::Qty::AboveMax;
    else if (sl >= 6) {
        const QString item = CmbSL->currentText();
        f.qty = StockListFilter::Qty::Compare;
        f.qtyOp = item.left(2);
        f.qtyValue = LeadValue(item.mid(2));
    }
    if (!TxtDJ->text().trimmed().isEmpty()) {
        f.priceValue = LeadValue(TxtDJ->text());
        TxtDJ->setText(GeneralNumberText(f.priceValue));
        f.priceOp = CmbDJ->currentText();
    }
    if (!TxtZJ->text().trimmed().isEmpty()) {
        f.totalValue = LeadValue(TxtZJ->text());
        TxtZJ->setText(GeneralNumberText(f.totalValue));
        f.totalOp = CmbZJ->currentText();
    }
    m_filter = f;
    m_listBasis = basis();
    Menu_Bellow->setChecked(false);
    Menu_Morethan->setChecked(false);
    m_filled = true;
    Run();
    setWindowTitle(QStringLiteral("库存存货统计"));
}

bool C1::generate()
{
    fill();
    return true;
}

void C1::chooseQuantityItem(int index)
{
    if (index != 3 && index != 4)
        return;
    const QString op = index == 3 ? QStringLiteral(">=") : QStringLiteral("<=");
    const QString prompt = index == 3 ? QStringLiteral("查找条件：库存数量>=：") : QStringLiteral("查找条件：库存数量<=：");
    QString answer;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const InputAnswer a = InputBox(prompt, QStringLiteral("请输入数值"), QStringLiteral("0"));
        answer = a.ok ? a.text : QString();
        if (answer.isEmpty()) {
            CmbSL->setCurrentIndex(0);
            return;
        }
        if (LeadValue(answer) != 0 || answer.startsWith(QLatin1Char('0')))
            break;
    }
    CmbSL->addItem(op + GeneralNumberText(LeadValue(answer)));
    CmbSL->setCurrentIndex(CmbSL->count() - 1);
}

void C1::Menu_Price_Click(int index)
{
    Menu_Price[index]->setChecked(true);
    Menu_Price[1 - index]->setChecked(false);
    m_listBasis = basis();
    if (m_filled)
        Run();
    else
        resetGrid();
}

void C1::Menu_Bellow_Click()
{
    Menu_Bellow->setChecked(true);
    Menu_Morethan->setChecked(false);
    CmbSL->setCurrentIndex(1);
    m_filter = {};
    m_filter.alarm = StockListFilter::Alarm::BelowMin;
    m_filled = true;
    Run();
    alarmColumns(5, 6);
    setWindowTitle(QStringLiteral("库存报警：低于安全库存的") + app.GoodsTerm);
}

void C1::alarmColumns(int shown, int hidden)
{
    // The bound the alarm compares with shows as wide as the quantity, the remark half as
    // wide, to the nearest twip.
    GD->setColWidth(hidden, 0);
    GD->setColWidth(shown, ninth());
    GD->setColWidth(10, qRound(ninth() / 2.0));
}

void C1::Menu_Morethan_Click()
{
    Menu_Morethan->setChecked(true);
    Menu_Bellow->setChecked(false);
    CmbSL->setCurrentIndex(2);
    m_filter = {};
    m_filter.alarm = StockListFilter::Alarm::AboveMax;
    m_filled = true;
    Run();
    alarmColumns(6, 5);
    setWindowTitle(QStringLiteral("库存报警：高于最高库存的") + app.GoodsTerm);
}

void C1::Menu_print_Click()
{
    printList({QStringLiteral("存货统计"),
               QStringLiteral("Pkclst.vxp"),
               10,
               {{QStringLiteral("SumSL"), 7}, {QStringLiteral("SumJE"), 9}},
               false,
               false});
}

void ShowStockAlarm(App& app, int autoOpen)
{
    // Each alarm has a window of its own beside the menu's stock statistics.
    // A child of the main window as the registry's windows are, so "返回"
    // takes its frame along.
    auto* w = new C1(app, nullptr, autoOpen);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!app.MainWindow || !app.MainWindow->addChildWindow(w))
        w->show();
    if (autoOpen == 2)
        w->Menu_Morethan_Click();
    else
        w->Menu_Bellow_Click();
}
