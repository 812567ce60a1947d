/*
 * Runs the operator management window. Grid GD holds the operators, with row 0 as the header and
 * data rows from 1, and CurrentRow and OperatorCount track it. Edstu switches the window between
 * browsing (0) and adding or editing (1 or 2); SetEditState and SetBrowseState flip menus, tabs
 * and check boxes to match, and callers set Edstu before calling them. LoadOperatorPermissions
 * fills the detail panel from the operator on CurrentRow. Saving and deleting go through the
 * operator services, after which the grid is patched in place instead of being reloaded.
 */
#include "admin/OperatorsForm.h"

#include "admin/Operators.h"
#include "core/App.h"
#include "widgets/GridBehaviours.h"
#include "core/MainFrame.h"
#include "core/Permissions.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace {

const QString Hint = QStringLiteral("提示");

}  // namespace

// Leaves one header row and one blank data row, so row 1 always exists for CurrentRow. Save and
// delete remove that blank row again once a real row is added.
void OperatorsForm::ResetOperatorList()
{
    GD->setCols(2);
    GD->setRows(2);
    GD->clear();
    GD->setHeaders({QStringLiteral("账号"), QStringLiteral("姓名")});
    GD->setFixedAlignment(0, Qt::AlignCenter);
    GD->setFixedAlignment(1, Qt::AlignCenter);
    CurrentRow = 1;
}

// A database error is reported and then treated as an empty list.
void OperatorsForm::LoadOperatorList()
{
    ResetOperatorList();
    QVector<OperatorListRow> list;
    try {
        list = ListOperators(app.CurrentDatabase);
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, Hint);
    }
    OperatorCount = int(list.size());
    // With no operators, the blank row from ResetOperatorList remains and the status line is not
    // updated.
    if (OperatorCount == 0)
        return;
    GD->setRows(OperatorCount + 1);
    for (int i = 0; i < OperatorCount; ++i) {
        GD->setTextMatrix(i + 1, 0, list[i].code);
        GD->setTextMatrix(i + 1, 1, list[i].name);
    }
    CurrentRow = 1;
    ShowOperatorStatus();
}

// Selecting rows is done with signals blocked; otherwise rowColChanged would call gridCurrentCell,
// which calls back here. With 5 operators and row 2 current, panel 4 reads "共 5 条记录 当前为第 2 条".
void OperatorsForm::ShowOperatorStatus()
{
    {
        const QSignalBlocker block(GD);
        GD->selectRows(CurrentRow, CurrentRow);
    }
    if (app.MainWindow)
        app.MainWindow->setStatusText(
            4, QStringLiteral("共 %1 条记录 当前为第 %2 条").arg(OperatorCount).arg(CurrentRow));
}

void OperatorsForm::gridCurrentCell()
{
    // Row 0 is the header, so a header click still counts as row 1.
    CurrentRow = std::max(1, GD->row());
    ShowOperatorStatus();
}

void OperatorsForm::SetBrowseState()
{
    TabS->setEnabled(true);
    Txt[1]->setReadOnly(true);
    Menu_Add->setVisible(true);
    Menu_edit->setVisible(true);
    Menu_del->setVisible(true);
    Menu_save->setVisible(false);
    Menu_cancel->setVisible(false);
    Edstu = 0;
    TabS->setFocus();
    // The grid is moved only when CurrentRow is a data row. gridCurrentCell then takes CurrentRow
    // back from the grid, so an out-of-range value is replaced by the grid's own row.
    if (CurrentRow >= 1 && CurrentRow < GD->rows()) {
        const QSignalBlocker block(GD);
        GD->setCurrent(CurrentRow, 0);
    }
    gridCurrentCell();
    for (QCheckBox* b : ChK)
        b->setEnabled(false);
    // Chk0 is indexed 10 × group + item with only items 0–2 filled, so the gaps are null.
    for (QCheckBox* b : Chk0)
        if (b)
            b->setEnabled(false);
    ChkAll->hide();
}

void OperatorsForm::SetEditState()
{
    // Editing always happens on the detail tab. The tab strip is then disabled, so the user cannot
    // leave until Save or Cancel.
    if (TabS->currentIndex() == 0)
        showTab(1);
    TabS->setEnabled(false);
    Txt[1]->setReadOnly(false);
    // Only adding clears the name; editing keeps the loaded one.
    if (Edstu == 1)
        Txt[1]->clear();
    Menu_Add->setVisible(false);
    Menu_edit->setVisible(false);
    Menu_del->setVisible(false);
    Menu_save->setVisible(true);
    Menu_cancel->setVisible(true);
    for (QCheckBox* b : ChK)
        b->setEnabled(true);
    for (QCheckBox* b : Chk0)
        if (b)
            b->setEnabled(true);
    ChkAll->show();
}

void OperatorsForm::LoadOperatorPermissions()
{
    // The password is cleared first, so a failed load leaves no password to write back.
    KeptPassword.clear();
    if (CurrentRow == 0)
        CurrentRow = 1;
    Txt[0]->setText(GD->textMatrix(CurrentRow, 0));
    Txt[1]->setText(GD->textMatrix(CurrentRow, 1));
    std::optional<OperatorRecord> op;
    try {
        op = LoadOperator(app.CurrentDatabase, Txt[0]->text());
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, Hint);
    }
    // When no record is found, the boxes keep whatever the previous operator had set.
    if (!op)
        return;
    for (int g = 0; g < 8; ++g) {
        const int word = op->words[g];
        // A word above zero means the group is granted, and its three items are decoded from it.
        if (word > 0) {
            ChK[g]->setChecked(true);
            const PermissionItems items = DecodePermissionWord(word);
            item(g, 0)->setChecked(items.item1);
            item(g, 1)->setChecked(items.item2);
            item(g, 2)->setChecked(items.item3);
        } else {
            ChK[g]->setChecked(false);
            for (int k = 0; k < 3; ++k)
                item(g, k)->hide();
        }
        if (Edstu == 0)
            ChK[g]->setEnabled(false);
    }
    // Kept so that UpdateOperator can store the existing password along with the edited record.
    KeptPassword = op->password;
}

int OperatorsForm::PermissionWordOfGroup(int group) const
{
    // Builds one group's stored word from its group box and its three item boxes, including boxes
    // that are never shown.
    return PermissionWord(ChK[group]->isChecked(), item(group, 0)->isChecked(), item(group, 1)->isChecked(),
                          item(group, 2)->isChecked());
}

void OperatorsForm::Menu_Add_Click()
{
    if (!MayManageOperators(app)) {
        MsgBox(NoRightsText);
        return;
    }
    ChkAll->setChecked(false);
    // Edstu must be 1 before SetEditState so that the name is cleared. A cleared KeptPassword
    // means the new operator starts with no password.
    Edstu = 1;
    SetEditState();
    Txt[0]->setReadOnly(false);
    Txt[0]->clear();
    Txt[0]->setFocus();
    KeptPassword.clear();
}

void OperatorsForm::Menu_edit_Click()
{
    if (!MayManageOperators(app)) {
        MsgBox(NoRightsText);
        return;
    }
    ChkAll->setChecked(false);
    Edstu = 2;
    // Reloading while the detail tab is showing discards any box changes left over from before.
    if (TabS->currentIndex() == 1)
        LoadOperatorPermissions();
    SetEditState();
    Txt[0]->setReadOnly(false);
    Txt[0]->setFocus();
    // The top administrator's account code cannot be changed.
    if (Txt[0]->text().trimmed() == TopAdministrator)
        Txt[0]->setReadOnly(true);
}

void OperatorsForm::Menu_save_Click()
{
    // The top administrator is always saved with every group and every item granted.
    if (Txt[0]->text().trimmed() == TopAdministrator) {
        ChkAll->setChecked(true);
        setAllBoxes(true, true);
    }
    OperatorEntry entry;
    entry.code = Txt[0]->text();
    entry.name = Txt[1]->text();
    for (int g = 0; g < 8; ++g)
        entry.words[g] = PermissionWordOfGroup(g);

    // The account code listed in the grid is the key for the update, because the code box may have
    // been retyped.
    const QString listed = GD->textMatrix(CurrentRow, 0);
    OperatorSaveResult result;
    try {
        result = Edstu == 1 ? AddOperator(app, entry) : UpdateOperator(app, listed, entry, KeptPassword);
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, Hint);
        return;
    }
    switch (result.status) {
    case OperatorSaveStatus::NoRight:
        MsgBox(NoRightsText);
        return;
    case OperatorSaveStatus::EmptyAccount:
    case OperatorSaveStatus::EmptyName: {
        // The message names the caption of the empty box: 0 for the account, 1 for the name.
        const int box = result.status == OperatorSaveStatus::EmptyAccount ? 0 : 1;
        MsgBox(Lab[box]->text() + QStringLiteral("不能为空！"), MB::OKOnly | MB::Information, Hint);
        return;
    }
    case OperatorSaveStatus::AccountTaken:
        MsgBox(QStringLiteral("[") + result.holderName + QStringLiteral("]已经使用了") + Txt[0]->text()
                   + QStringLiteral("这个编码，请重新设置编码!"),
               MB::OKOnly | MB::Information, Hint);
        Txt[0]->setFocus();
        return;
    case OperatorSaveStatus::Saved:
        break;
    }

    // Adding only raises the count. Editing drops the old row, or resets the grid when it is the
    // only data row, and the saved row is then appended at the end.
    if (Edstu == 1) {
        ++OperatorCount;
    } else if (GD->rows() < 3) {
        ResetOperatorList();
    } else {
        GD->removeItem(CurrentRow);
    }
    GD->addItem(result.saved.code + QLatin1Char('\t') + result.saved.name);
    // Removes the blank placeholder row. Example: an empty grid has rows 0–1; addItem makes 3
    // rows, and removing blank row 1 leaves the new operator in row 1.
    if (GD->rows() > 2 && GD->textMatrix(1, 0).isEmpty())
        GD->removeItem(1);
    Txt[0]->setText(result.saved.code);
    Txt[1]->setText(result.saved.name);
    // The status line still names the row shown before; the saved operator,
    // last in the list, becomes current when the list is brought in front.
    SetBrowseState();
    // Set after SetBrowseState, so the status line still shows the old row until the list tab is
    // shown again.
    CurrentRow = GD->rows() - 1;
}

void OperatorsForm::Menu_cancel_Click()
{
    // Reloading from the grid row throws away the typed name and box changes.
    SetBrowseState();
    LoadOperatorPermissions();
}

void OperatorsForm::Menu_del_Click()
{
    const QString code = GD->textMatrix(CurrentRow, 0).trimmed();
    // Checked first, so the top administrator is refused even without rights or operators.
    if (code == TopAdministrator) {
        MsgBox(QStringLiteral("001是本系统最高权限管理员专用账号，不能删除！"), MB::OKOnly | MB::Information, Hint);
        return;
    }
    if (OperatorCount == 0)
        return;
    if (!MayManageOperators(app)) {
        MsgBox(NoRightsText);
        return;
    }
    if (MsgBox(QStringLiteral("真的要删除") + GD->textMatrix(CurrentRow, 1) + QStringLiteral("的资料吗？"),
               MB::YesNo | MB::Question, Hint)
        != MB::Yes)
        return;
    try {
        // Any status other than Deleted ends silently and leaves the grid unchanged.
        if (DeleteOperator(app, code) != OperatorDeleteStatus::Deleted)
            return;
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, Hint);
        return;
    }
    if (GD->rows() < 3)
        ResetOperatorList();
    else
        GD->removeItem(CurrentRow);
    --OperatorCount;
    // Example: deleting row 3 of 3 leaves 2 operators with CurrentRow 2. Deleting the only one
    // leaves CurrentRow on the blank row 1.
    if (CurrentRow > OperatorCount)
        CurrentRow = std::max(1, OperatorCount);
    {
        const QSignalBlocker block(GD);
        GD->setCurrent(CurrentRow, 0);
    }
    if (TabS->currentIndex() == 1)
        showTab(0);
    gridCurrentCell();
}

void OperatorsForm::TabS_Click(int tab)
{
    // The list tab selects CurrentRow in the grid; the detail tab loads the operator on that row.
    if (tab == 0) {
        Frm->hide();
        GD->show();
        {
            const QSignalBlocker block(GD);
            GD->setCurrent(CurrentRow, 0);
        }
        gridCurrentCell();
        GD->setFocus();
    } else if (tab == 1) {
        GD->hide();
        Frm->show();
        LoadOperatorPermissions();
    }
}

void OperatorsForm::showTab(int tab)
{
    // setCurrentIndex emits currentChanged only when the index changes, so the tab already in
    // front is handled directly.
    if (TabS->currentIndex() == tab)
        TabS_Click(tab);
    else
        TabS->setCurrentIndex(tab);  // the change of tab shows its page
}

void OperatorsForm::ChK_Click(int group)
{
    const bool on = ChK[group]->isChecked();
    // Item boxes are shown only while their group is checked.
    for (int k = 0; k < 3; ++k)
        item(group, k)->setVisible(on);
}

void OperatorsForm::LabM_Click(int group)
{
    // In edit state a click on a group's caption toggles its box, and the toggled signal then
    // shows or hides the items.
    if (Edstu != 0)
        ChK[group]->setChecked(!ChK[group]->isChecked());
}

void OperatorsForm::ChkAll_Click()
{
    if (Edstu == 0)
        return;
    const bool on = ChkAll->isChecked();
    setAllBoxes(on, on);
}

void OperatorsForm::setAllBoxes(bool groupsOn, bool itemsOn)
{
    // Items are only ever checked here; with itemsOn false they keep their states. Null gaps in
    // Chk0 are skipped.
    for (QCheckBox* g : ChK)
        g->setChecked(groupsOn);
    if (!itemsOn)
        return;
    for (QCheckBox* b : Chk0)
        if (b)
            b->setChecked(true);
}
