#include "reports/C11.h"

#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "core/SqlText.h"
#include "forms/ReportFilters.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "reports/StockStatistics.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/NoRightsRefusal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

namespace {

const QColor PaleYellow(255, 255, 192);
const QColor PaleGreen(192, 255, 192);

}  // namespace

C11::C11(App& a, QWidget* parent) : ReportForm(a, QStringLiteral("仓库存货明细"), parent)
{
    setObjectName(QStringLiteral("C11"));
    Menu_TE = addMenuItem("Menu_TE", QStringLiteral("&T.导出"));
    Menu_print = addMenuItem("Menu_print", QStringLiteral("&P.打印"));
    Menu_Return = addMenuItem("Menu_Return", QStringLiteral("&R.返回"));

    setDesignSize(11880, 7590);
    placeByDesign([this] { layoutWindow(); });
    QWidget* frm = Frm;
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(frm);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    const CategoryFilterPart category = AddCategoryFilter(frm, nullptr, 0, 0, QStringLiteral("类别"), "CmbLB");
    category.label->setObjectName(QStringLiteral("Labe2"));
    CmbLB = category.combo;
    const GoodsFilterPart goods = AddGoodsFilter(frm, nullptr, 0, 0, QStringLiteral("货品编码"),
                                                 [this](QLineEdit* box) { PickGoodsInto(app, box, this); });
    goods.label->setObjectName(QStringLiteral("Labe3"));
    Txt = goods.Txt;
    CmdQuery = goods.CmdQuery;
    auto* nameLabel = new QLabel(QStringLiteral("货品名称"), frm);
    nameLabel->setObjectName(QStringLiteral("Labe1"));
    TxtF2 = edit("TxtF2");
    LabSX = new QLabel(app.HpsxName, frm);
    LabSX->setObjectName(QStringLiteral("LabSX"));
    TxtSX = edit("TxtSX");
    auto* specLabel = new QLabel(QStringLiteral("规格"), frm);
    specLabel->setObjectName(QStringLiteral("Labe0"));
    TxtF5 = edit("TxtF5");
    // The remark label is also the switch between the two remark modes.
    // It reads "货品备注" until the first list is made, then the goods term's "备注".
    LabBZ = new QPushButton(QStringLiteral("货品备注"), frm);
    LabBZ->setObjectName(QStringLiteral("LabBZ"));
    LabBZ->setFlat(true);
    // A label to Tab and to the caret: it takes no focus.
    LabBZ->setFocusPolicy(Qt::NoFocus);
    TxtF6 = edit("TxtF6");
    Command1 = addRunButton("Command1", 0, 0, 1);
    // Two rows of three label and box pairs, the run button at the right
    // between them; the picker lies over the right end of the code box.
    const struct {
        QWidget* w;
        int left, top, width, height;
    } places[] = {{category.label, 120, 240, 0, 0}, {CmbLB, 1080, 165, 1800, 330},
                  {goods.label, 3000, 240, 0, 0},    {Txt, 3960, 165, 2220, 330},
                  {CmdQuery, 5895, 197, 255, 265},   {nameLabel, 6300, 240, 0, 0},
                  {TxtF2, 7260, 165, 2220, 330},     {LabSX, 120, 720, 0, 0},
                  {TxtSX, 1080, 660, 1800, 330},     {specLabel, 3000, 720, 0, 0},
                  {TxtF5, 3960, 660, 2220, 330},     {LabBZ, 6300, 690, 900, 270},
                  {TxtF6, 7260, 660, 2220, 330},     {Command1, 9720, 412, 1335, 375}};
    for (const auto& p : places)
        PlaceFilterControl(p.w, p.left, p.top, p.width, p.height);
    CmdQuery->raise();

    // Copy only; a right click makes the clicked cell current first.
    addPopup();
    // Each column takes its share of the window however wide its texts are.
    GD->setColumnsShareWidth(false);
    setNumberColumns({5, 6, 7});
    auto* sort = new ColumnSortMenu(GD, [](int c) {
        if (c >= 5 && c <= 7)
            return ColumnSortMenu::Kind::Number;
        return ColumnSortMenu::Kind::Text;
    }, 4);
    // The totals row carries no caption of its own; it stays last all the same.
    sort->keepLastRowLast();

    connect(LabBZ, &QPushButton::clicked, this, &C11::LabBZ_Click);
    connect(Menu_TE, &QAction::triggered, this, [this] { exportGrid({6, 7}); });
    connect(Menu_print, &QAction::triggered, this, &C11::Menu_print_Click);
    connect(Menu_Return, &QAction::triggered, this, &QWidget::close);

    Command1_Click();
    LabBZ->setText(app.GoodsTerm + QStringLiteral("备注"));
    CmbLB->addItem(QString());
    CmbLB->addItems(CategoryFilterItems(app.CurrentDatabase));
    CmbLB->setCurrentIndex(-1);
}

void C11::layoutWindow()
{
    // The frame and the grid take the window's outer width (the grid ends at
    // its edge); the nine columns share it anew at every resize.
    const QSize outer = OuterSize(this);
    const int W = Twips(outer.width());
    const int H = Twips(outer.height());
    PlaceTwipsIfItFits(Frm, 0, 0, widthWithin(0, W), FrameHeight);
    PlaceTwipsIfItFits(GD, 0, FrameHeight, widthWithin(0, W), gridHeightWithin(FrameHeight, H - FrameHeight - 700));
    const int column = qRound(W / 9.0 - 30);
    for (int c = 0; c < 9; ++c)
        GD->setColWidth(c, column);
}

bool C11::inboundRemarkMode() const
{
    return LabBZ->text() == QStringLiteral("入库备注");
}

void C11::LabBZ_Click()
{
    LabBZ->setText(inboundRemarkMode() ? app.GoodsTerm + QStringLiteral("备注") : QStringLiteral("入库备注"));
}

void C11::setHeader()
{
    GD->clear();
    GD->setFixedRows(1);
    GD->setCols(9);
    GD->setRows(2);
    GD->setHeaders({app.GoodsTerm + QStringLiteral("编码"), app.GoodsTerm + QStringLiteral("名称"), QStringLiteral("规格"),
                    QStringLiteral("所属类别"), app.HpsxName, QStringLiteral("当前存量"), QStringLiteral("成本单价"),
                    QStringLiteral("成本金额"), LabBZ->text()});
    for (int c = 0; c < 9; ++c)
        GD->setFixedAlignment(c, Qt::AlignCenter);
}

void C11::Command1_Click()
{
    Run();
}

bool C11::generate()
{
    setHeader();
    BatchStockFilter f;
    if (CmbLB->currentIndex() > 0)
        f.category = CmbLB->currentText();
    f.code = Txt->text();
    f.name = TxtF2->text();
    f.spec = TxtF5->text();
    f.remark = TxtF6->text();
    f.attribute = TxtSX->text();
    f.inboundRemarks = inboundRemarkMode();
    TxtF6->setText(TxtF6->text().trimmed());
    BatchStockReport report;
    // The run holds the whole window under the hourglass until the list is
    // written, its grid put away until then (also while the inbound remarks
    // are read and the status line repaints).
    GD->hide();
    const auto showGrid = qScopeGuard([this] { GD->show(); });
    try {
        // Each row's step shows in the status line, which repaints before the next.
        report = ListBatchStock(app.CurrentDatabase, f, [this](BatchStockStep step, int row) {
            const QString doing = step == BatchStockStep::ReadingRemarks ? QStringLiteral("正在读取 第")
                                                                         : QStringLiteral("正在筛选 第");
            setStatus(doing + QString::number(row) + QStringLiteral("行 ") + app.GoodsTerm +
                      QStringLiteral("入库备注信息"));
            QCoreApplication::processEvents();
        });
    } catch (const DbError& e) {
        setStatus(QString());
        MsgBox(e.description(), MB::Information, QStringLiteral("提示"));
        return true;
    }
    setStatus(QString());
    // Rows the remark filter takes away leave their totals: when it takes
    // every row, the totals row stands alone.
    if (report.listedRows == 0)
        return true;
    std::vector<QString> cells;
    cells.reserve((report.rows.size() + 1) * 9);
    for (const BatchStockRow& r : report.rows)
        for (const QString& c : BatchStockCells(r, app.PriceFormat))
            cells.push_back(c);
    for (const QString& c : BatchStockTotalCells(report, app.AmountFormat))
        cells.push_back(c);
    GD->load(int(report.rows.size()) + 1, 9, std::move(cells));
    for (size_t i = 0; i < report.rows.size(); ++i) {
        const int row = int(i) + 1;
        const QColor band = report.rows[i].band == 0 ? PaleYellow : PaleGreen;
        for (int c : {5, 6, 7})
            GD->setCellBackColor(row, c, band);
        // The goods' stock in the file differs from what its posted lines add up to.
        if (report.rows[i].mismatch)
            GD->setCellForeColor(row, 5, QColor(255, 0, 0));
    }
    GD->setCurrent(1, 0);
    return true;
}

void C11::Menu_print_Click()
{
    printList({QStringLiteral("存货明细表"),
               QStringLiteral("Pkcmx.vxp"),
               8,
               {{QStringLiteral("SumSL"), 5}, {QStringLiteral("SumJE"), 7}},
               true,
               true});
}
