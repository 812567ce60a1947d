#include "admin/OperatorsForm.h"

#include "widgets/BackColour.h"
#include "widgets/EditFocusColour.h"
#include "widgets/EnterAsTab.h"
#include "widgets/WidgetHooks.h"
#include "core/App.h"
#include "widgets/GridBehaviours.h"
#include "platform/Grid.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

// The operators window's controls: menus, the tab strip over the list and the
// detail panel with one row per permission group.

namespace {

struct GroupText {
    const char* caption;
    const char* items[3];
};
const GroupText Groups[8] = {
    {"基础数据", {"增加", "修改", "打印"}}, {"入库管理", {"编辑", "审核", "打印"}},
    {"库存盘点", {"编辑", "审核", "打印"}}, {"出库管理", {"编辑", "审核", "打印"}},
    {"货品价格", {"成本价", "销售价", "打印"}}, {"系统管理", {"编辑", "审核", "打印"}},
    {"往来帐款", {"付款", "收款", "打印"}}, {"综合报表", {"编辑", "审核", "打印"}}};

// The order of the permission rows on the detail panel.
constexpr int RowOrder[8] = {0, 1, 2, 3, 6, 7, 4, 5};

// Item boxes that are never shown; they keep their state and take part in the words.
bool alwaysOutOfView(int group, int k)
{
    return (group == 4 && k == 2) || group == 5 || (group == 7 && k < 2);
}

}  // namespace

OperatorsForm::OperatorsForm(App& app, QWidget* parent, bool startAdding) : FormDialog(parent), app(app)
{
    setObjectName(QStringLiteral("S1"));
    setWindowTitle(QStringLiteral("系统操作员管理"));
    setModal(true);
    new StatusPanelRestore(app, this);

    auto* outer = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    auto action = [this, menus](QAction*& a, const char* name, const char* caption) {
        a = menus->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
    };
    action(Menu_Add, "Menu_Add", "&A.增加");
    action(Menu_edit, "Menu_edit", "&E.修改");
    action(Menu_del, "Menu_del", "&D.删除");
    action(Menu_save, "Menu_save", "&S.保存");
    action(Menu_cancel, "Menu_cancel", "&C.取消");
    action(Menu_Return, "Menu_Return", "&R.返回");
    outer->setMenuBar(menus);

    // The tab strip: its tabs above a bordered client area, over which the
    // list and the detail panel lie.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("TabStrip"));
    outer->addWidget(strip, 1);
    TabS = new QTabBar(strip);
    TabS->setObjectName(QStringLiteral("TabS"));
    TabS->setDrawBase(false);
    TabS->addTab(QStringLiteral("操作员列表"));
    TabS->addTab(QStringLiteral("操作员资料"));
    auto* client = new QFrame(strip);
    client->setFrameShape(QFrame::StyledPanel);

    GD = new Grid(strip);
    GD->setObjectName(QStringLiteral("GD"));

    Frm = new QFrame(strip);
    Frm->setObjectName(QStringLiteral("Frm"));
    // The grid is 20 twips narrower and 100 twips shorter than the client
    // area, its two columns of equal width; the panel takes the whole area.
    OnResize(strip, [strip, client, this] {
        const int tabs = TabS->sizeHint().height();
        TabS->setGeometry(0, 0, strip->width(), tabs);
        client->setGeometry(0, tabs - 1, strip->width(), strip->height() - tabs + 1);
        const QRect area = client->contentsRect().translated(client->pos());
        GD->setGeometry(area.x(), area.y(), area.width() - Px(20), area.height() - Px(100));
        // The account and the name each take half the list's width.
        for (int c = 0; c < 2; ++c)
            GD->setColWidth(c, Grid::pixelsToTwips(GD->width() / 2));
        Frm->setGeometry(area);
    });
    auto* detail = new QVBoxLayout(Frm);
    auto* first = new QHBoxLayout;
    const char* boxCaptions[2] = {"操作员帐号", "姓名"};
    for (int i = 0; i < 2; ++i) {
        Lab[i] = new QLabel(QString::fromUtf8(boxCaptions[i]), Frm);
        Lab[i]->setObjectName(QStringLiteral("Lab%1").arg(i));
        Txt[i] = new QLineEdit(Frm);
        Txt[i]->setObjectName(QStringLiteral("Txt%1").arg(i));
        first->addWidget(Lab[i]);
        first->addWidget(Txt[i]);
    }
    Txt[1]->setMaxLength(49);
    detail->addLayout(first);

    auto* bar = new QFrame(Frm);
    SetBackColour(bar, QColor(192, 192, 255), Qt::blue);
    auto* barLayout = new QHBoxLayout(bar);
    Label1 = new QLabel(QStringLiteral("操作权限"), bar);
    Label1->setObjectName(QStringLiteral("Label1"));
    ChkAll = new QCheckBox(QStringLiteral("全部权限"), bar);
    ChkAll->setObjectName(QStringLiteral("ChkAll"));
    barLayout->addWidget(Label1);
    barLayout->addStretch(1);
    barLayout->addWidget(ChkAll);
    detail->addWidget(bar);

    // Boxes out of view live on a container that is never shown.
    auto* offstage = new QWidget(this);
    offstage->hide();
    auto* rows = new QGridLayout;
    const bool warehouse = app.isWarehouseEdition(App::TitleWordAt::AfterFirst);
    for (int r = 0; r < 8; ++r) {
        const int g = RowOrder[r];
        const bool groupOut = warehouse && g == 6;
        QWidget* home = groupOut ? offstage : Frm;
        ChK[g] = new QCheckBox(home);
        ChK[g]->setObjectName(QStringLiteral("ChK%1").arg(g));
        LabM[g] = new QLabel(QString::fromUtf8(Groups[g].caption), home);
        LabM[g]->setObjectName(QStringLiteral("LabM%1").arg(g));
        QFont bold = LabM[g]->font();
        bold.setBold(true);
        LabM[g]->setFont(bold);
        if (!groupOut) {
            rows->addWidget(ChK[g], 2 * r, 0);
            rows->addWidget(LabM[g], 2 * r, 1);
        }
        for (int k = 0; k < 3; ++k) {
            const bool out = groupOut || alwaysOutOfView(g, k) || (warehouse && g == 4 && k == 1);
            auto* b = new QCheckBox(QString::fromUtf8(Groups[g].items[k]), out ? offstage : Frm);
            b->setObjectName(QStringLiteral("Chk0%1").arg(10 * g + k));
            // Blue only while editable: disabled boxes must look disabled.
            b->setStyleSheet(QStringLiteral("QCheckBox:enabled { color: blue; }"));
            Chk0[10 * g + k] = b;
            if (!out)
                rows->addWidget(b, 2 * r, 2 + k);
        }
        Line1[g] = new QFrame(Frm);
        Line1[g]->setObjectName(QStringLiteral("Line1%1").arg(g));
        Line1[g]->setFrameShape(QFrame::HLine);
        rows->addWidget(Line1[g], 2 * r + 1, 0, 1, 5);
        connect(ChK[g], &QCheckBox::toggled, this, [this, g] { ChK_Click(g); });
        OnClick(LabM[g], [this, g] { LabM_Click(g); });
    }
    detail->addLayout(rows);
    detail->addStretch(1);

    for (QLineEdit* t : Txt) {
        EnterAsTab(t);
        connect(t, &QLineEdit::textEdited, this, [t](const QString& text) {
            const int pos = t->cursorPosition();
            t->setText(text.toUpper());
            t->setCursorPosition(pos);
        });
        new EditFocusColour(t, [this] { return Edstu != 0; }, TabS, EditFocusColour::TintOnly);
    }

    connect(Menu_Add, &QAction::triggered, this, &OperatorsForm::Menu_Add_Click);
    connect(Menu_edit, &QAction::triggered, this, &OperatorsForm::Menu_edit_Click);
    connect(Menu_del, &QAction::triggered, this, &OperatorsForm::Menu_del_Click);
    connect(Menu_save, &QAction::triggered, this, &OperatorsForm::Menu_save_Click);
    connect(Menu_cancel, &QAction::triggered, this, &OperatorsForm::Menu_cancel_Click);
    connect(Menu_Return, &QAction::triggered, this, &QDialog::close);
    // A tab chosen by the mouse or by the arrow keys shows its page; a click on
    // the tab in front runs its handling again.
    connect(TabS, &QTabBar::currentChanged, this, &OperatorsForm::TabS_Click);
    connect(TabS, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab == TabS->currentIndex())
            TabS_Click(tab);
    });
    connect(ChkAll, &QCheckBox::clicked, this, &OperatorsForm::ChkAll_Click);
    connect(GD, &Grid::rowColChanged, this, &OperatorsForm::gridCurrentCell);
    connect(GD, &Grid::doubleClicked_, this, [this] {
        gridCurrentCell();
        showTab(1);
    });

    // Load: the list in front, browse state, and adding at once after the login link.
    resize(600, 480);
    Frm->hide();
    LoadOperatorList();
    Txt[0]->setMaxLength(4);
    SetBrowseState();
    if (startAdding)
        Menu_Add_Click();
}

