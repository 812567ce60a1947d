#include "reports/C1.h"

#include "basicdata/QueryGoods.h"
#include "basicdata/QueryGys.h"
#include "core/App.h"
#include "core/Kinds.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "forms/ReportFilters.h"
#include "platform/Grid.h"
#include "widgets/DesignPlacement.h"
#include "widgets/TypedList.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

// The filter frame's controls at their design places, and how the frame, the
// grid and its columns follow the window's size and the alarm and price menus.

void C1::buildFilterFrame()
{
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(Frm);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [&](const char* name, bool editable) {
        auto* c = new QComboBox(Frm);
        c->setObjectName(QString::fromLatin1(name));
        if (editable)
            MakeTypedList(c);
        return c;
    };
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, Frm);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const CategoryFilterPart category = AddCategoryFilter(Frm, nullptr, 0, 0, QStringLiteral("类别"), "CmbLB", true);
    category.label->setObjectName(QStringLiteral("Labe2"));
    CmbLB = category.combo;
    const GoodsFilterPart goods = AddGoodsFilter(Frm, nullptr, 0, 0, QStringLiteral("货品编码"),
                                                 [this](QLineEdit* box) { PickGoodsInto(app, box, this); });
    goods.label->setObjectName(QStringLiteral("Labe3"));
    Txt = goods.Txt;
    CmdQuery = goods.CmdQuery;
    QLabel* nameLabel = label("Labe1", QStringLiteral("品名"));
    TxtF2 = edit("TxtF2");
    m_specLabel = label("Labe4", QStringLiteral("规格"));
    TxtF5 = edit("TxtF5");
    QLabel* qtyLabel = label("Labe5", QStringLiteral("存量"));
    CmbSL = combo("CmbSL", false);
    QLabel* priceLabel = label("Labe7", QStringLiteral("单价"));
    CmbDJ = combo("CmbDJ", false);
    TxtDJ = edit("TxtDJ");
    QLabel* totalLabel = label("Labe8", QStringLiteral("总价"));
    CmbZJ = combo("CmbZJ", false);
    TxtZJ = edit("TxtZJ");
    m_remarkLabel = label("Labe6", QStringLiteral("备注"));
    TxtF6 = edit("TxtF6");
    LabHW = label("LabHW", QString());
    TxtHW = edit("TxtHW");
    // The supplier picker hands "code.name" to the box; closed without a choice it changes nothing.
    const UnitFilterPart supplier = AddUnitFilter(
        Frm, nullptr, 0, 0, QStringLiteral("供应商"), "TxtGys",
        [this](QLineEdit* box) {
            const QString picked = PickUnit(app, this, code(UnitKind::Supplier), QStringLiteral("供应商档案"), false);
            if (UnitChosen(picked))
                box->setText(picked);
            box->setFocus();
        },
        "CmdQGys");
    LabGys = supplier.label;
    LabGys->setObjectName(QStringLiteral("LabGys"));
    TxtGys = supplier.box;
    CmdQGys = supplier.pickButton;
    Command1 = addRunButton("Command1", 0, 0, 1);
    // Four pairs of label and box to a row: category, code, name and spec;
    // quantity, price, total and remark; then the location and the supplier.
    // The pickers lie over the right ends of their boxes.
    const struct {
        QWidget* w;
        int left, top, width, height;
    } places[] = {{category.label, 120, 240, 0, 0}, {CmbLB, 600, 165, 2280, 330},
                  {goods.label, 3000, 240, 0, 0},    {Txt, 3900, 165, 2280, 330},
                  {CmdQuery, 5895, 197, 255, 265},   {nameLabel, 6300, 240, 0, 0},
                  {TxtF2, 6780, 165, 2280, 330},     {m_specLabel, 9180, 240, 0, 0},
                  {TxtF5, 9660, 165, 2340, 330},     {qtyLabel, 120, 720, 0, 0},
                  {CmbSL, 600, 660, 2280, 330},      {priceLabel, 3000, 720, 0, 0},
                  {CmbDJ, 3900, 660, 615, 330},      {TxtDJ, 4515, 660, 1665, 330},
                  {totalLabel, 6300, 720, 0, 0},     {CmbZJ, 6780, 660, 615, 330},
                  {TxtZJ, 7395, 660, 1665, 330},     {m_remarkLabel, 9180, 720, 0, 0},
                  {TxtF6, 9660, 660, 2340, 330},     {LabHW, 120, 1215, 0, 0},
                  {TxtHW, 1320, 1140, 1560, 330},    {LabGys, 3000, 1215, 0, 0},
                  {TxtGys, 3900, 1140, 2280, 330},   {CmdQGys, 5895, 1172, 255, 255},
                  {Command1, 12240, 412, 1095, 375}};
    for (const auto& p : places)
        PlaceFilterControl(p.w, p.left, p.top, p.width, p.height);
    CmdQuery->raise();
    CmdQGys->raise();

    // Optional third row: the extra goods attribute (its caption is the setting's
    // text) and the fixed supplier.
    LabHW->setText(SettingStoredText(app.CurrentDatabase, SetExtraGoodsAttr));
    FitLabelToCaption(LabHW);
    const bool showHW = !LabHW->text().isEmpty();
    LabHW->setVisible(showHW);
    TxtHW->setVisible(showHW);
    const bool showGys = SettingValue(app.CurrentDatabase, SetFixedSupplier) == 1 &&
                         app.Menus.isVisible(QStringLiteral("Menu_AA0"));
    if (!showGys)
        LabGys->setText(QString());
    LabGys->setVisible(showGys);
    TxtGys->setVisible(showGys);
    CmdQGys->setVisible(showGys);
    // Two rows, or three with the location or the supplier.
    m_frameHeight = showHW || showGys ? 1695 : 1215;
}

void C1::layoutWindow()
{
    const QSize outer = OuterSize(this);
    const int W = Twips(outer.width());
    const int H = Twips(outer.height());
    PlaceTwips(Frm, 0, 0, W, m_frameHeight);
    // A narrow window leaves out the spec and remark boxes (what they hold
    // still filters) and puts the run button in their place.
    const bool narrow = W < 13000;
    for (QWidget* w : std::initializer_list<QWidget*>{m_specLabel, m_remarkLabel, TxtF5, TxtF6})
        w->setVisible(!narrow);
    Command1->move(narrow ? TxtF5->x() : Px(12240), Command1->y());
    if (const int height = gridHeightWithin(m_frameHeight + 50, H - m_frameHeight - 650); W - 200 >= 0 && height >= 0)
        PlaceTwips(GD, 0, m_frameHeight + 50, W - 200, height);
    layoutColumns();
}

void C1::layoutColumns()
{
    const int W = Twips(GD->width());
    const int w = W / 9;
    const bool prices = app.CanSeeCost != 0 || app.CanSeeProfit != 0;
    std::array<int, 15> widths;
    widths.fill(w);
    widths[8] = widths[9] = prices ? w : 0;
    widths[4] = W / 20;
    if (!Menu_Bellow->isChecked() && !Menu_Morethan->isChecked())
        widths[5] = widths[6] = 0;
    // Quantities only: the name and the unit take the price's and the amount's room.
    if (app.WithPrices == 0) {
        widths[1] += widths[8];
        widths[4] += widths[9];
        widths[8] = widths[9] = 0;
    }
    if (app.InboundRefPrice == 0)
        widths[11] = widths[12] = 0;
    if (LabHW->isHidden())
        widths[13] = 0;
    if (LabGys->isHidden())
        widths[14] = 0;
    for (int c = 0; c < 15; ++c)
        GD->setColWidth(c, widths[size_t(c)]);
}
