/*
 * A modal maintenance window whose tab bar switches among frames for re-posting goods stock and
 * cost, re-chaining business-unit balances (left out in the warehouse edition) and recomputing
 * document totals. Each confirm button checks its input, builds a CodeCondition where needed and
 * hands the Refresh.h call to run. run disables the window, keeps it from closing while the
 * transaction is open, shows each item's caption in the title and turns a DbError into a message.
 * The pages vector maps tab index to frame, so it must be filled in the same order as the tabs.
 */
#include "accountsets/RefreshForm.h"

#include "accountsets/Refresh.h"
#include "core/App.h"
#include "widgets/BusyPointer.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString Caption = QStringLiteral("数据维护");
const QString IncompleteText = QStringLiteral("请输入完整条件！");

// Object names are taken as Latin-1 and captions as UTF-8 source literals.
QLabel* label(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QRadioButton* option(QWidget* parent, const QString& name, const char* text)
{
    auto* o = new QRadioButton(QString::fromUtf8(text), parent);
    o->setObjectName(name);
    return o;
}

// The item order must match CodeMatch's values, because callers cast currentIndex to it: 0 equals,
// 1 contains, 2 begins with.
QComboBox* matchModes(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems({QStringLiteral("等于"), QStringLiteral("包含"), QStringLiteral("左侧字符为")});
    c->setCurrentIndex(0);
    return c;
}

QFrame* page(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

}  // namespace

ReJxcBox::ReJxcBox(App& app, QWidget* parent) : FormDialog(parent), app(app)
{
    setObjectName(QStringLiteral("ReJxcBox"));
    setWindowTitle(Caption);
    setModal(true);

    // Stores each button in its fixed Cmd slot: 0 and 1 on the goods page, 4 and 5 on the units
    // page, 6 and 7 on the totals page.
    const auto button = [this](int index, QWidget* parent, const char* caption) {
        Cmd[size_t(index)] = new QPushButton(QString::fromUtf8(caption), parent);
        Cmd[size_t(index)]->setObjectName(QStringLiteral("Cmd%1").arg(index));
        return Cmd[size_t(index)];
    };

    Frm1 = page(this, "Frm1");
    Opt[0] = option(Frm1, QStringLiteral("Opt0"), "刷新全部货品进销存明细");
    Opt[1] = option(Frm1, QStringLiteral("Opt1"), "刷新货品编码");
    // The code-filtered option starts selected, so confirming needs a code unless the operator
    // picks the all-goods option.
    Opt[1]->setChecked(true);
    cmbGx = matchModes(Frm1, "cmbGx");
    txtVal = new QLineEdit(Frm1);
    txtVal->setObjectName(QStringLiteral("txtVal"));
    lab = label(Frm1, "lab", "的货品进销存明细");
    Label1 = label(Frm1, "Label1", "本功能用于修正意外情况造成的货品进销存明细数据不准确的问题。");
    Label1->setWordWrap(true);
    Command1 = new QPushButton(QStringLiteral("修复退库数据错误"), Frm1);
    Command1->setObjectName(QStringLiteral("Command1"));
    {
        auto* g = new QGridLayout(Frm1);
        g->addWidget(Opt[0], 0, 0, 1, 4);
        g->addWidget(Opt[1], 1, 0);
        g->addWidget(cmbGx, 1, 1);
        g->addWidget(txtVal, 1, 2);
        g->addWidget(lab, 1, 3);
        g->addWidget(Label1, 2, 0, 1, 4);
        auto* b = new QHBoxLayout;
        b->addWidget(Command1);
        b->addStretch();
        b->addWidget(button(0, Frm1, "确 定"));
        b->addWidget(button(1, Frm1, "返 回"));
        g->addLayout(b, 3, 0, 1, 4);
        g->setColumnStretch(2, 1);
    }

    Frm3 = page(this, "Frm3");
    OptB[0] = option(Frm3, QStringLiteral("OptB0"), "刷新全部往来帐款明细");
    OptB[1] = option(Frm3, QStringLiteral("OptB1"), "刷新关系单位");
    OptB[1]->setChecked(true);
    CmbGx2 = matchModes(Frm3, "CmbGx2");
    TxtVal2 = new QLineEdit(Frm3);
    TxtVal2->setObjectName(QStringLiteral("TxtVal2"));
    Label5 = label(Frm3, "Label5", "的往来帐款明细");
    Label4 = label(Frm3, "Label4", "本功能用于修正意外情况造成的往来帐款明细数据不准确的问题。");
    Label4->setWordWrap(true);
    {
        auto* g = new QGridLayout(Frm3);
        g->addWidget(OptB[0], 0, 0, 1, 4);
        g->addWidget(OptB[1], 1, 0);
        g->addWidget(CmbGx2, 1, 1);
        g->addWidget(TxtVal2, 1, 2);
        g->addWidget(Label5, 1, 3);
        g->addWidget(Label4, 2, 0, 1, 4);
        auto* b = new QHBoxLayout;
        b->addStretch();
        b->addWidget(button(4, Frm3, "确 定"));
        b->addWidget(button(5, Frm3, "返 回"));
        g->addLayout(b, 3, 0, 1, 4);
        g->setColumnStretch(2, 1);
    }

    Frm4 = page(this, "Frm4");
    Label7 = label(Frm4, "Label7", "如果操作员错误录入了数据，并且在发生了领用出库之后再修改之前的错帐，");
    Label6 = label(Frm4, "Label6", "系统将自动刷新领用出库成本价，但领用单金额合计将不再准确。");
    Label8 = label(Frm4, "Label8", "为解决这个问题，请在这里进行数据刷新操作。");
    {
        auto* v = new QVBoxLayout(Frm4);
        v->addWidget(Label7);
        v->addWidget(Label6);
        v->addWidget(Label8);
        v->addStretch();
        auto* b = new QHBoxLayout;
        b->addStretch();
        b->addWidget(button(6, Frm4, "确 定"));
        b->addWidget(button(7, Frm4, "返 回"));
        v->addLayout(b);
    }

    TabS = new QTabBar(this);
    TabS->setObjectName(QStringLiteral("TabS"));
    TabS->addTab(QStringLiteral("刷新货品进出存明细"));
    pages.push_back(Frm1);
    // In the warehouse edition Frm3 gets no tab and is left out of pages, so tab 1 then shows
    // Frm4.
    if (!app.isWarehouseEdition()) {
        TabS->addTab(QStringLiteral("刷新往来帐款明细"));
        pages.push_back(Frm3);
    }
    TabS->addTab(QStringLiteral("刷新单据合计金额"));
    pages.push_back(Frm4);

    // The pages share one fixed place, as large as the largest needs; the
    // selected tab shows its own. A hidden page keeps its room, so showing
    // another page never moves or resizes the place.
    auto* layout = new QGridLayout(this);
    layout->addWidget(TabS, 0, 0);
    // All three frames occupy the same grid cell, Frm3 included even when it has no tab.
    for (QFrame* f : {Frm1, Frm3, Frm4}) {
        QSizePolicy policy = f->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        f->setSizePolicy(policy);
        layout->addWidget(f, 1, 0);
    }
    layout->setRowStretch(1, 1);
    TabS->setCurrentIndex(0);
    // Called directly because the tab bar is already at index 0, so setCurrentIndex(0) emits no
    // currentChanged; the connection is also made only afterwards.
    TabS_Click(0);

    connect(TabS, &QTabBar::currentChanged, this, &ReJxcBox::TabS_Click);
    connect(Cmd[0], &QPushButton::clicked, this, &ReJxcBox::Cmd0_Click);
    connect(Cmd[4], &QPushButton::clicked, this, &ReJxcBox::Cmd4_Click);
    connect(Cmd[6], &QPushButton::clicked, this, &ReJxcBox::Cmd6_Click);
    connect(Command1, &QPushButton::clicked, this, &ReJxcBox::Command1_Click);
    // Each return button goes through the overridden reject, so it does nothing while a run is in
    // progress.
    for (int i : {1, 5, 7})
        connect(Cmd[size_t(i)], &QPushButton::clicked, this, &ReJxcBox::reject);
}

void ReJxcBox::TabS_Click(int index)
{
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->setVisible(int(i) == index);
    // Frm3 is not in pages in this edition, so the loop never hides it; it is hidden here instead.
    if (app.isWarehouseEdition())
        Frm3->hide();
}

void ReJxcBox::reject()
{
    // A run holds a transaction open; the window stays until it ends.
    if (!running)
        QDialog::reject();
}

void ReJxcBox::showItem(const QString& item)
{
    // The title serves as the progress line, showing the caption RefreshGoods or RefreshUnits
    // passes for each item.
    setWindowTitle(item);
    // The screen repaints after each item; the window is disabled, so no input runs.
    QCoreApplication::processEvents();
}

bool ReJxcBox::run(Show show, const std::function<void()>& work)
{
    bool failed = false;
    QString failure;
    {
        // Only Show::Busy disables the window; the quiet runs pass no progress callback.
        std::optional<BusyWindow> busy;
        if (show == Show::Busy)
            busy.emplace(this);
        running = true;
        try {
            work();
        } catch (const DbError& e) {
            failed = true;
            failure = e.description();
        }
        // The title that showItem changed is restored and running is cleared inside the busy
        // scope. The failure message opens only after that scope has closed.
        setWindowTitle(Caption);
        running = false;
    }
    if (failed)
        MsgBox(QStringLiteral("刷新没有完成，账套数据保持刷新前的状态。\r\r") + failure, MB::OKOnly | MB::Exclamation);
    return !failed;
}

void ReJxcBox::Cmd0_Click()
{
    if (Opt[1]->isChecked() && txtVal->text().trimmed().isEmpty()) {
        MsgBox(IncompleteText);
        return;
    }
    // The all-goods option gives an empty condition, which RefreshGoods takes as every goods.
    // Otherwise the combo index is cast to CodeMatch on F1; index 2 with "A1" gives a LIKE pattern
    // beginning with A1.
    const CodeCondition filter = Opt[0]->isChecked()
                                     ? CodeCondition{}
                                     : CodeFilter(QStringLiteral("F1"), CodeMatch(cmbGx->currentIndex()), txtVal->text());
    int count = 0;
    const bool done = run(Show::Busy, [&] {
        count = RefreshGoods(app.CurrentDatabase, PostingRules::of(app), filter,
                             [this](const QString& item) { showItem(item); });
    });
    if (!done)
        return;
    // The count is the number of goods records re-costed. Codes with posted lines but no goods
    // record are re-posted but not counted, so 0 means no goods record matched.
    if (count > 0)
        MsgBox(QStringLiteral("成功刷新了 ") + QString::number(count) + QStringLiteral(" 个货品的进出存明细！"));
    else
        MsgBox(QStringLiteral("没有找到指定条件的货品编码！"));
}

void ReJxcBox::Cmd4_Click()
{
    if (OptB[1]->isChecked() && TxtVal2->text().trimmed().isEmpty()) {
        MsgBox(IncompleteText);
        return;
    }
    // The condition is built as on the goods page, on the units' F1 column.
    const CodeCondition filter = OptB[0]->isChecked()
                                     ? CodeCondition{}
                                     : CodeFilter(QStringLiteral("F1"), CodeMatch(CmbGx2->currentIndex()), TxtVal2->text());
    int count = 0;
    const bool done = run(Show::Busy, [&] {
        count = RefreshUnits(app.CurrentDatabase, filter,
                             [this](const QString& item) { showItem(item); });
    });
    if (!done)
        return;
    if (count == 0)
        MsgBox(QStringLiteral("没有找到指定条件的关系单位编码！"));
    else
        MsgBox(QStringLiteral("成功刷新了 ") + QString::number(count) + QStringLiteral(" 个关系单位的往来账款明细！"));
}

void ReJxcBox::Cmd6_Click()
{
    // Runs quietly, without a disabled window or item captions; the message appears only when the
    // transaction committed.
    if (run(Show::Quiet, [this] { RefreshDocumentTotals(app.CurrentDatabase); }))
        MsgBox(QStringLiteral("操作完成！"));
}

void ReJxcBox::Command1_Click()
{
    if (run(Show::Quiet, [this] { RepairReturnData(app.CurrentDatabase); }))
        MsgBox(QStringLiteral("OK!"));
}
