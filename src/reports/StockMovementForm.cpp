#include "reports/StockMovementForm.h"

#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "core/CodeOfItem.h"
#include "forms/ReportFilters.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "reports/StockMovement.h"
#include "widgets/DesignPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

StockMovementForm::StockMovementForm(App& a, const QString& caption, QWidget* parent) : ReportForm(a, caption, parent)
{
    setDesignSize(11880, 7590);
    placeByDesign([this] { layoutWindow(); });
    addPeriod(0, 0);
    Labe0 = PeriodFrom;
    Labe0->setObjectName(QStringLiteral("Labe0"));
    Labe1 = PeriodTo;
    Labe1->setObjectName(QStringLiteral("Labe1"));
    const CategoryFilterPart category =
        AddCategoryFilter(Frm, nullptr, 0, 0, app.GoodsTerm + QStringLiteral("类别:"), "Comb");
    Labe2 = category.label;
    Labe2->setObjectName(QStringLiteral("Labe2"));
    Comb = category.combo;
    const GoodsFilterPart goods = AddGoodsFilter(Frm, nullptr, 0, 0, app.GoodsTerm + QStringLiteral("编码:"),
                                                 [this](QLineEdit* box) {
                                                     PickGoodsInto(app, box, this);
                                                     Cmd->setFocus();
                                                 });
    Labe3 = goods.label;
    Labe3->setObjectName(QStringLiteral("Labe3"));
    Txt = goods.Txt;
    CmdQuery = goods.CmdQuery;
    ChK = new QCheckBox(QStringLiteral("只统计数量"), Frm);
    ChK->setObjectName(QStringLiteral("ChK"));
    Cmd = addRunButton("Cmd", 0, 0, 1);
    // The period above, category and goods code below; the picker lies over
    // the right end of the code box. A member places its own controls and
    // the run button.
    const struct {
        QWidget* w;
        int left, top, width, height;
    } places[] = {{Labe0, 120, 240, 0, 0},         {DTP0, 1560, 158, 1935, 375}, {Labe1, 4020, 240, 0, 0},
                  {DTP1, 4560, 158, 1935, 375},    {Labe2, 330, 720, 0, 0},      {Comb, 1560, 660, 1935, 330},
                  {Labe3, 3600, 720, 0, 0},        {Txt, 4560, 638, 1935, 375},  {CmdQuery, 6215, 670, 255, 320},
                  {ChK, 6600, 675, 1455, 300}};
    for (const auto& p : places)
        PlaceFilterControl(p.w, p.left, p.top, p.width, p.height);
    CmdQuery->raise();

    GD->setFixedRows(2);
    addBusyPanel();
    // Once a run has ended the panel reads "正在读取  ..." (or the goods being read).
    setLaterBusyCaption(QStringLiteral("正在读取  ..."));
    // Copy only, of the current cell: report rows carry no stored colours.
    addPopup();

    connect(ChK, &QCheckBox::toggled, this, [this] { layoutColumns(); });
    // The totals row has no goods: a double click on it shows nothing.
    setPictureGoodsColumn(0, PictureRow::UnderMouse);
}

void StockMovementForm::layoutWindow()
{
    // The frame and the grid follow the window's outer size; the grid ends at
    // the window's edge where the frame's border leaves it less room.
    const QSize outer = OuterSize(this);
    const int W = Twips(outer.width());
    const int H = Twips(outer.height());
    PlaceTwipsIfItFits(Frm, 0, 0, widthWithin(0, W - 100), FrameHeight);
    PlaceTwipsIfItFits(GD, 0, FrameHeight, widthWithin(0, W - 100), gridHeightWithin(FrameHeight, H - FrameHeight - 500));
    layoutColumns();
}

void StockMovementForm::openReport()
{
    // Operators who may not see cost, and books kept in quantities only, see quantities only.
    const bool amounts = app.CanSeeCost != 0 && app.WithPrices == 1;
    ChK->setChecked(!amounts);
    ChK->setVisible(amounts);
    const ReportPeriod p = ReportStartDate(app.ReportStartDay, QDate::currentDate());
    DTP0->setDate(p.from);
    DTP1->setDate(p.to);
    fillCategoryCombo();
    setupGrid();
    layoutColumns();
    Run();
}

void StockMovementForm::fillCategoryCombo()
{
    Comb->clear();
    Comb->addItem(QStringLiteral("所有类别"));
    try {
        // Every category, also one without a name.
        Comb->addItems(CategoryFilterItems(app.CurrentDatabase, true));
    } catch (const DbError&) {
        // A set too old to have the category table: this report cannot run on it.
        MsgBox(QStringLiteral("您不能使用本功能，您的数据库版本较低！请重新运行本系统。"), MB::Information, QString());
        Cmd->setEnabled(false);
    }
    Comb->setCurrentIndex(0);
}

StockMovementFilter StockMovementForm::filter() const
{
    StockMovementFilter f;
    if (Comb->currentIndex() > 0)
        f.category = CodeOfItem(Comb->currentText());
    f.goods = GoodsPatternOf(Txt->text(), app.GoodsTerm);
    f.from = DTP0->date();
    f.to = DTP1->date();
    return f;
}
