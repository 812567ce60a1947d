/*
 * The unit picker dialog QueryGys and PickUnit, which runs it modally. On its first show it
 * decides WithDualRole, then lists units through ListPickerUnits filtered by the six search boxes.
 * Row changes move the floating select button and the status as in the goods picker. Choosing a
 * row answers "code.name" in Picked, the back button or Esc answers "", and quick add saves a unit
 * through the database-level QuickAddUnit and appends it to the grid.
 */
#include "basicdata/QueryGys.h"

#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EnterAsTab.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/KeyHandOver.h"
#include "core/Permissions.h"
#include "widgets/NoRightsRefusal.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QueryGys::QueryGys(App& app, QWidget* parent) : FormDialog(parent), app(app)
{
    setObjectName(QStringLiteral("QueryGys"));
    // The title is blank until PickUnit sets the caption.
    setWindowTitle(QStringLiteral("   "));
    setModal(true);
    // Every control stands at its design place in the frame, which fills the window.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(frame, 60, 60, FrameWidth, FrameHeight);
    // The window is the frame plus a 60-twip margin on every side.
    setFixedSize(Px(FrameWidth + 120), Px(FrameHeight + 120));
    const char* captions[6] = {"编码", "名称", "地址", "电话", "传真", "备注"};
    // Labels and boxes of the two rows of three search fields.
    const int labelLeft[3] = {120, 2880, 5520};
    const int boxLeft[3] = {600, 3285, 5970};
    const int labelTop[2] = {315, 795};
    const int boxTop[2][3] = {{240, 240, 240}, {705, 720, 720}};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), frame);
        label->setObjectName(QStringLiteral("Lab%1").arg(i));
        label->adjustSize();
        // The field index picks the column (i % 3) and the row (i / 3). For i = 4, the label goes
        // to (2880, 795) twips and the box to (3285, 720).
        label->move(Px(labelLeft[i % 3]), Px(labelTop[i / 3]));
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        PlaceTwips(box, boxLeft[i % 3], boxTop[i / 3][i % 3], 2055, 330);
        // Enter moves on as Tab does: box after box, from the remark on to the buttons.
        EnterAsTab(box);
        Lab.push_back(label);
        Txt.push_back(box);
    }
    Cmd0 = new QPushButton(QStringLiteral("→ 新 增 档 案"), frame);
    Cmd1 = new QPushButton(QStringLiteral("↓ 模 糊 查 询"), frame);
    Cmd2 = new QPushButton(QStringLiteral("↑ 返 回 上 层"), frame);
    const int buttonLeft[3] = {405, 3045, 5685};
    int index = 0;
    for (QPushButton* b : {Cmd0, Cmd1, Cmd2}) {
        b->setObjectName(QStringLiteral("Cmd%1").arg(index));
        PlaceTwips(b, buttonLeft[index], 1185, 2055, 375);
        // index is captured by value, so each button reports its own number to Cmd_Click.
        connect(b, &QPushButton::clicked, this, [this, index] { Cmd_Click(index); });
        ++index;
    }
    setCancelButton(Cmd2);  // Esc returns without a choice
    GD = new Grid(frame);
    GD->setObjectName(QStringLiteral("GD"));
    PlaceTwips(GD, GridLeft, GridTop, GridWidth, 3375);
    LabStu = new QLabel(QStringLiteral("共   行   当前是第   行"), frame);  // until the list is filled
    LabStu->setObjectName(QStringLiteral("LabStu"));
    // Room to the frame's right edge for the longest status text.
    LabStu->setGeometry(Px(4800), Px(5155), Px(FrameWidth - 4800 - 60), LabStu->sizeHint().height());
    // The choose button floats over the grid beside the current row.
    CmdOK = new QPushButton(QStringLiteral("←选定"), frame);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    QFont bold = CmdOK->font();
    bold.setBold(true);
    CmdOK->setFont(bold);
    // A fixed size keeps PlaceSelectButton from resizing the button to the row height.
    CmdOK->setFixedSize(Px(855), Px(260));
    CmdOK->hide();
    connect(CmdOK, &QPushButton::clicked, this, &QueryGys::choose);
    connect(GD, &Grid::doubleClicked_, this, &QueryGys::choose);
    connect(GD, &Grid::rowColChanged, this, &QueryGys::GD_RowColChange);
    connect(GD, &Grid::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            choose();
    });
    // The picker's copy item offers the current cell, wherever the grid is clicked.
    new GridContextMenu(app, GD, {}, GridContextMenu::CopyFrom::CurrentCell);
    new GridColumnAutoWiden(app, GD);
}

void QueryGys::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Activated)
        return;
    Activated = true;
    try {
        // Decided once on the first show. A database error gives no dual role instead of stopping
        // the dialog.
        WithDualRole = PickerOffersDualRole(app.CurrentDatabase, pubLB, NoSCSF == 1);
    } catch (const DbError&) {
        WithDualRole = false;
    }
    FillUnitPickerList();
}

// The six box texts in field order; index 0 is the code.
UnitPickerBoxes QueryGys::boxes() const
{
    UnitPickerBoxes b;
    for (int i = 0; i < 6; ++i)
        b[size_t(i)] = Txt[i]->text();
    return b;
}

void QueryGys::SetUnitPickerHeader()
{
    // Signals are blocked so that rebuilding the grid does not run the row change halfway through.
    const QSignalBlocker block(GD);
    GD->setCols(6);
    GD->setRows(2);
    GD->clear();
    GD->setHeaders({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("电话"),
                    QStringLiteral("传真"), QStringLiteral("备注")});
    const int width = GridWidth;
    for (int c = 0; c < 6; ++c) {
        // For a width of 11000, code and remark get 1000 each and the other four columns get 2200
        // each.
        GD->setColWidth(c, (c == 0 || c == 5) ? width / 11 : width / 5);
        GD->setColAlignment(c, Qt::AlignCenter);
        GD->setFixedAlignment(c, Qt::AlignCenter);
    }
    GD->setCurrent(1, 0);
    ShowUnitPickerStatus();
}

void QueryGys::FillUnitPickerList()
{
    SetUnitPickerHeader();
    RecordList list;
    try {
        list = ListPickerUnits(app.CurrentDatabase, pubLB, WithDualRole, boxes());
    } catch (const DbError& e) {
        MsgBox(e.description());
        return;
    }
    // With nothing found, the button is hidden here, because the blank row has no code.
    if (list.rows == 0) {
        LabStu->setText(QStringLiteral("对不起，没有符合条件的记录！"));
        CmdOK->hide();
        return;
    }
    {
        // Blocked while loading, so the row change runs once, afterwards.
        const QSignalBlocker block(GD);
        GD->load(list.rows, 6, std::move(list.cells));
        GD->setCurrent(1, 0);
    }
    GD_RowColChange();
    GD->setFocus();
}

void QueryGys::ShowUnitPickerStatus()
{
    if (GD->textMatrix(1, 1).isEmpty())
        LabStu->clear();
    else
        LabStu->setText(QStringLiteral("共有 %1 条记录，当前是第 %2 条。").arg(GD->rows() - 1).arg(GD->row()));
}

void QueryGys::GD_RowColChange()
{
    ShowPickerRow(GD, CmdOK, SelectButtonRaise);
    ShowUnitPickerStatus();
}

void QueryGys::Cmd_Click(int index)
{
    // The code is turned to upper case before any action, including the back button.
    Txt[0]->setText(Txt[0]->text().toUpper());
    if (index == 0) {
        // No is the default button; only Yes adds.
        if (MsgBox(QStringLiteral("确实要增加新的档案吗?"), MB::YesNo | MB::Question | MB::DefaultButton2) != MB::Yes)
            return;
        QuickAddUnit();
        GD_RowColChange();
    } else if (index == 1) {
        // A search that finds nothing still highlights the empty row and
        // hides the select button; its status says that nothing was found.
        FillUnitPickerList();
        ShowPickerRow(GD, CmdOK, SelectButtonRaise);
    } else {
        reject();
    }
}

void QueryGys::QuickAddUnit()
{
    if (!RequireRight(app, RightAccounts, RightItem1))
        return;
    UnitPickerBoxes b = boxes();
    RecordSaveResult result;
    try {
        result = ::QuickAddUnit(app.CurrentDatabase, pubLB, b);
    } catch (const DbError& e) {
        MsgBox(e.description());
        return;
    }
    // The boxes take back whatever values b holds after the call, even when the save refused.
    for (int i = 0; i < 6; ++i)
        Txt[i]->setText(b[size_t(i)]);
    switch (result.status) {
    case RecordSaveStatus::EmptyCode:
        MsgBox(QStringLiteral("请输入编码！"));
        return;
    case RecordSaveStatus::EmptyName:
        MsgBox(QStringLiteral("请输入名称！"));
        return;
    case RecordSaveStatus::CodeHasPoint:
        MsgBox(QStringLiteral("编码中不能包含[.]这个符号！"));
        return;
    case RecordSaveStatus::CodeTaken:
        MsgBox(QStringLiteral("[") + result.holderName + QStringLiteral("]已经占用[") + b[0]
               + QStringLiteral("]这个编码！"));
        return;
    case RecordSaveStatus::Told:
    case RecordSaveStatus::Changed:
        return;
    case RecordSaveStatus::Saved:
        break;
    }
    // The blank last row is reused; otherwise a row is added.
    if (!GD->textMatrix(GD->rows() - 1, 0).isEmpty())
        GD->addItem(QString());
    for (int i = 0; i < 6; ++i)
        GD->setTextMatrix(GD->rows() - 1, i, b[size_t(i)]);
}

void QueryGys::choose()
{
    // The button beside a row chooses that row; the header never is a choice.
    const int row = std::max(GD->row(), 1);
    // On the blank row this answers ".", which UnitChosen treats as no choice.
    Picked = GD->textMatrix(row, 0) + QLatin1Char('.') + GD->textMatrix(row, 1);
    accept();
}

void QueryGys::reject()
{
    Picked.clear();
    QDialog::reject();
}

QString PickUnit(App& app, QWidget* caller, int pickKind, const QString& caption, bool noDualRole)
{
    QueryGys picker(app, caller);
    // The caller also serves as LoaderForm.
    picker.LoaderForm = caller;
    picker.pubLB = pickKind;
    picker.setWindowTitle(caption);
    picker.NoSCSF = noDualRole ? 1 : 0;
    ExecHandingKeysOn(picker);
    return picker.Picked;
}

bool UnitChosen(const QString& answer)
{
    // Both "" (back button or Esc) and "." (a blank row chosen) mean that no unit was chosen.
    return !answer.isEmpty() && answer != QLatin1String(".");
}
