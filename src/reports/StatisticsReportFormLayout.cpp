#include "reports/StatisticsReportForm.h"

#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "forms/ReportFilters.h"
#include "platform/Grid.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EnterAsTab.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The filter frame's controls, where they stand, and how they move when the
// window is resized, the extended rows fold or the extra item's box shows.

namespace {

// The frame's height while its extended rows show, and the run button's top
// on the second row while they are folded.
constexpr int UnfoldedHeight = 2055;
constexpr int FoldedCmdTop = 616;

// A control's left, top, width and height in twips, and a move in twips.
int leftOf(const QWidget* w) { return Twips(w->x()); }
int topOf(const QWidget* w) { return Twips(w->y()); }
int widthOf(const QWidget* w) { return Twips(w->width()); }
void setLeft(QWidget* w, int twips) { w->move(Px(twips), w->y()); }
void setTop(QWidget* w, int twips) { w->move(w->x(), Px(twips)); }
}  // namespace

void StatisticsReportForm::buildFilterFrame(const QFont& face)
{
    const StatFilterBoxes& boxes = m_row.boxes;
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, Frm);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(Frm);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(Frm);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const bool types = m_row.types != StatTypeList::None;
    // Gross profit chooses among the sales types in a list of its own.
    label(boxes.ownTypeBox ? "Labe6" : "Labe5", QStringLiteral("查询统计"))->setVisible(types);
    CmbS2 = combo("CmbS2");
    m_types = boxes.ownTypeBox ? combo("CmbDan") : CmbS2;
    CmbS2->setVisible(types && !boxes.ownTypeBox);
    addPeriod(0, 0);
    PeriodFrom->setText(QStringLiteral("从"));
    PeriodFrom->setObjectName(QStringLiteral("Labe4"));
    PeriodTo->setObjectName(QStringLiteral("Labe1"));
    TabLeavesDateBox(DTP0);
    TabLeavesDateBox(DTP1);
    LabOD = label("LabOD", QStringLiteral("订单号码"));
    TxtOD = edit("TxtOD");

    label("Labe0", QString::fromUtf8(boxes.unitCaption))->setVisible(boxes.unitBox);
    CmbF3 = combo("CmbF3");
    TakeTypedUnit(CmbF3);
    EnterAsTab(CmbF3);
    ShowUnitAsTip(CmbF3);
    CmbF3->setVisible(boxes.unitBox);
    // The unit picker lies over the unit box's right end.
    CmdQGys = new QPushButton(QStringLiteral("…"), Frm);
    CmdQGys->setObjectName(QStringLiteral("CmdQGys"));
    CmdQGys->setToolTip(QStringLiteral("查找货品编码资料"));
    QFont bold = face;
    bold.setBold(true);
    CmdQGys->setFont(bold);
    CmdQGys->setVisible(boxes.unitBox && app.ShowUnitPicker == 1);
    connect(CmdQGys, &QPushButton::clicked, this, [this] { pickUnit(); });

    const CategoryFilterPart category = AddCategoryFilter(Frm, nullptr, 0, 0, QStringLiteral("类别"), "CmbLB");
    category.label->setObjectName(QStringLiteral("Labe2"));
    CmbLB = category.combo;
    // After a pick the run button has the focus: the list is built when the operator says so.
    const GoodsFilterPart goods = AddGoodsFilter(Frm, nullptr, 0, 0, QStringLiteral("货品编码"),
                                                 [this](QLineEdit* box) {
                                                     PickGoodsInto(app, box, this);
                                                     RunButton->setFocus();
                                                 });
    goods.label->setObjectName(QStringLiteral("Labe3"));
    Txt = goods.Txt;
    if (boxes.attributeBox && !app.HpsxName.isEmpty()) {
        LabSX = label("LabSX", app.HpsxName);
        TxtSX = edit("TxtSX");
    }
    addRunButton("Cmd", 0, 0, 1);

    if (boxes.extendedFilter) {
        m_folded = AddFoldedFilters(Frm,
                                    {{"TxtF2", "Labe6", QStringLiteral("货品名称")},
                                     {"TxtF5", "Labe7", QStringLiteral("规格")},
                                     {"TxtF4", "Labe8", QStringLiteral("计量单位")},
                                     {"TxtF0", "Labe9", QStringLiteral("单据号码")},
                                     {"TxtF10", "Labe10", QStringLiteral("附注")},
                                     {"TxtF9", "Labe11", QStringLiteral("备注")}},
                                    [this](bool folded) { fold(folded); });
        LabDown = m_folded.LabDown;
        LabUP = m_folded.LabUP;
        TxtF2 = m_folded.boxes[0];
        TxtF5 = m_folded.boxes[1];
        TxtF4 = m_folded.boxes[2];
        TxtF0 = m_folded.boxes[3];
        TxtF10 = m_folded.boxes[4];
        TxtF9 = m_folded.boxes[5];
    }
    for (const StatPlace& p : m_row.frame.places) {
        auto* w = Frm->findChild<QWidget*>(QString::fromLatin1(p.name), Qt::FindDirectChildrenOnly);
        if (w)
            PlaceFilterControl(w, p.left, p.top, p.width, p.height);
    }
    // The picker buttons lie over the right ends of their boxes.
    CmdQGys->raise();
    goods.CmdQuery->raise();

    // The keyboard walks the window as it was designed: the list, the goods
    // filter and the run button, the period, the kinds and the unit, then the
    // extra boxes; a box the member does not have is passed over.
    SetTabChain({GD, CmbLB, Txt, RunButton, DTP0, DTP1, m_types, CmbF3, goods.CmdQuery, TxtOD, TxtF2, TxtF5,
                 TxtF4, TxtF0, TxtF10, TxtF9, CmdQGys, TxtSX});
}

void StatisticsReportForm::layoutWindow()
{
    const QSize outer = OuterSize(this);
    const int W = Twips(outer.width());
    const int H = Twips(outer.height());
    PlaceTwipsIfItFits(Frm, 50, 0, W - 200, m_frameHeight);
    PlaceTwipsIfItFits(GD, 50, m_frameHeight + 50, W - 200,
                       gridHeightWithin(m_frameHeight + 50, H - m_frameHeight - 600));
    layoutColumns();
    if (!m_row.frame.layoutPlacesCmd)
        return;
    // The attribute box follows its label, or stands under the extra item's box.
    if (TxtSX)
        setLeft(TxtSX, TxtOD->isVisibleTo(Frm) ? leftOf(TxtOD) : leftOf(LabSX) + widthOf(LabSX) + 100);
    setLeft(RunButton, runButtonLayoutLeft());
    if (m_frameHeight >= 1500) {
        RunButton->resize(Px(2055), RunButton->height());
    } else if (TxtSX) {
        // Right of the attribute box; a frame too narrow for the button
        // narrows it, and its caption is then "查询" for good.
        const int room = widthOf(Frm) - 10920 - widthOf(RunButton);
        if (room < 0) {
            if (const int width = widthOf(Frm) - 10920 - 100; width >= 0)
                RunButton->resize(Px(width), RunButton->height());
            RunButton->setText(QStringLiteral("查询"));
        }
    }
}

int StatisticsReportForm::runButtonLayoutLeft() const
{
    if (!m_row.frame.layoutPlacesCmd)
        return -1;
    return m_frameHeight < 1500 && TxtSX ? 10920 : leftOf(LabOD);
}

int StatisticsReportForm::frameContentsRight() const
{
    // The window opens wide enough for the run button where its first layout
    // puts it, whatever place the choice of a type gave it before.
    const int left = runButtonLayoutLeft();
    const int right = ReportForm::frameContentsRight();
    return left < 0 ? right : std::max(right, Px(left) + RunButton->width());
}

void StatisticsReportForm::fold(bool folded)
{
    m_frameHeight = folded ? m_row.frame.height : UnfoldedHeight;
    if (folded)
        setTop(RunButton, FoldedCmdTop);
    if (m_row.frame.foldPlacesCmdBesideExtraItem)
        setLeft(RunButton, folded ? leftOf(TxtOD) : leftOf(TxtOD) + widthOf(TxtOD) + 300);
    layoutWindow();
    if (!folded)
        setTop(RunButton, topOf(TxtF4));
}

void StatisticsReportForm::placeExtraItemBox()
{
    // The box stands right of its label, the run button centred under
    // both, yet right of the goods code box.
    setLeft(TxtOD, leftOf(LabOD) + widthOf(LabOD) + 150);
    const int centred = (leftOf(TxtOD) + widthOf(TxtOD) - leftOf(LabOD) - widthOf(RunButton)) / 2 + leftOf(LabOD);
    setLeft(RunButton, std::max(centred, leftOf(Txt) + widthOf(Txt) + 100));
}
