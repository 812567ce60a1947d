/*
 * Runs a record window that has a list tab (grid GD, header in row 0, records from row 1) and a
 * record tab of boxes. The shared row CurrentRow is what browsing, previous/next, edit, save and
 * delete all act on. Edstu is 1 while adding and 2 while editing; it is set before EnterEditMode
 * and reset to 0 by LeaveEditMode. The settings in S choose the rights, the messages and where a
 * saved row goes. Members such as saveRecord, deleteRecord, codeInUse and the *Extras calls supply
 * the parts this code only orders.
 */
#include "forms/RecordForm.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "core/Permissions.h"
#include "exchange/GridExport.h"
#include "forms/Query.h"
#include "forms/RecordListGrid.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "print/Primitives.h"
#include "widgets/NoRightsRefusal.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace {

const QString Hint = QStringLiteral("提示");

}  // namespace

// Shared opening of the two refusals for a record changed elsewhere: the delete refusal here and
// the save refusal in showSaveRefusal.
const QString RecordForm::ChangedElsewhereText = QStringLiteral("此记录在本窗口读入之后已被其他工作站修改或删除，");

void RecordForm::RefuseChangedElsewhereDelete()
{
    MsgBox(ChangedElsewhereText + QStringLiteral("没有删除！\r\r请重新查找该记录后再操作。"), MB::OKOnly | MB::Information,
           QStringLiteral("提示"));
}

void RecordForm::TabS_Click(int tab)
{
    showTab(tab, true);
}

// Tab 0 is the list and any other tab is the record. rowChange makes GD_RowColChange run by hand,
// because the grid's own signal is blocked while the row is restored.
void RecordForm::showTab(int tab, bool rowChange)
{
    if (tab == 0) {
        CmDan0->hide();
        CmDan1->hide();
        Frm->hide();
        GD->show();
        {
            // The current row comes back; the column stays where the clerk left it.
            const QSignalBlocker block(GD);
            // A negative CurrentRow lands on row 0.
            GD->setCurrent(std::max(CurrentRow, 0), GD->col());
        }
        if (rowChange)
            GD_RowColChange();
        if (S.listTakesFocus)
            GD->setFocus();
    } else {
        GD->hide();
        Frm->show();
        ShowRecord();
        showPrevNext();
    }
    // Only windows that have this button show it, and only on the list tab for the top
    // administrator.
    if (CmdFexcel)
        CmdFexcel->setVisible(tab == 0 && IsTopAdministrator(app));
    tabExtras(tab);
}

void RecordForm::showPrevNext()
{
    // Each button shows only when S.prevNext is set, the button is enabled and the record tab is
    // current.
    CmDan0->setVisible(S.prevNext && CmDan0->isEnabled() && TabS->currentIndex() == 1);
    CmDan1->setVisible(S.prevNext && CmDan1->isEnabled() && TabS->currentIndex() == 1);
}

void RecordForm::ShowRecord()
{
    // Row 0 is the header, so the record tab moves to the first data row instead.
    if (CurrentRow == 0)
        CurrentRow = 1;
    // The first S.listBoxes boxes mirror the list columns of the same index.
    for (int i = 0; i < S.listBoxes; ++i)
        setBoxText(i, GD->textMatrix(CurrentRow, i));
    showRecordExtras();
    enablePrevNext();
}

// Previous and next as the current row allows: none before the first, none after the last.
void RecordForm::enablePrevNext()
{
    // More than two rows means at least two records. With rows == 2 and CurrentRow 1, both buttons
    // are disabled.
    const bool several = GD->rows() > 2;
    if (CurrentRow <= 1) {
        CmDan0->setEnabled(false);
        CmDan1->setEnabled(several);
    } else if (CurrentRow >= GD->rows() - 1) {
        CmDan0->setEnabled(several);
        CmDan1->setEnabled(false);
    } else {
        CmDan0->setEnabled(true);
        CmDan1->setEnabled(true);
    }
}

void RecordForm::CmDan_Click(int index)
{
    const MessageScope command(this);
    beforeCommand();
    QPushButton* pressed = index == 0 ? CmDan0 : CmDan1;
    // At an end the pressed button is disabled and the row stays; otherwise the opposite button is
    // re-enabled and the row moves. For example, with rows 5 and CurrentRow 4, "next" only
    // disables itself.
    if (index == 0) {
        if (CurrentRow <= 1) {
            CmDan0->setEnabled(false);
        } else {
            CmDan1->setEnabled(true);
            --CurrentRow;
        }
    } else {
        if (CurrentRow >= GD->rows() - 1) {
            CmDan1->setEnabled(false);
        } else {
            CmDan0->setEnabled(true);
            ++CurrentRow;
        }
    }
    // The record is shown again only when the press actually moved the row.
    if (pressed->isEnabled()) {
        ShowRecord();
        ShowStatusLine();
    }
    showPrevNext();
}

void RecordForm::EnterEditMode()
{
    if (TabS->currentIndex() == 0)
        TabS->setCurrentIndex(1);
    TabS->setEnabled(false);
    // A negative editableTo means through the last box. Adding (Edstu 1) clears the boxes, so
    // Edstu must be set before this call.
    const int last = S.editableTo < 0 ? int(Txt.size()) - 1 : S.editableTo;
    for (int i = S.editableFrom; i <= last; ++i) {
        setBoxLocked(i, false);
        if (Edstu == 1)
            setBoxText(i, QString());
    }
    // While editing, only save and cancel are offered, and the return menu cannot close the
    // window.
    for (QAction* a : {Menu_Add, Menu_edit, Menu_del, Menu_query, Menu_print, Menu_TE})
        a->setVisible(false);
    for (QAction* a : ListMenus)
        a->setVisible(false);
    Menu_save->setVisible(true);
    Menu_cancel->setVisible(true);
    Menu_Return->setEnabled(false);
    enterEditExtras();
    CmDan0->hide();
    CmDan1->hide();
}

void RecordForm::LeaveEditMode()
{
    TabS->setEnabled(true);
    for (int i = 1; i < Txt.size(); ++i)
        setBoxLocked(i, true);
    Menu_Return->setEnabled(true);
    for (QAction* a : {Menu_Add, Menu_edit, Menu_del, Menu_query})
        a->setVisible(true);
    for (QAction* a : ListMenus)
        a->setVisible(true);
    Menu_print->setVisible(S.printable);
    Menu_save->setVisible(false);
    Menu_cancel->setVisible(false);
    Edstu = 0;
    TabS->setFocus();
    {
        const QSignalBlocker block(GD);
        // With browseFromFirstColumn the list returns to column 0; otherwise the clerk's column
        // stays.
        GD->setCurrent(std::max(CurrentRow, 0), S.browseFromFirstColumn ? 0 : GD->col());
    }
    // Called by hand because the grid's signals were blocked while the row was set.
    GD_RowColChange();
    Menu_TE->setVisible(true);
    leaveEditExtras();
    // The list may have grown or shrunk by the save.
    enablePrevNext();
    CmDan0->setVisible(S.prevNext);
    CmDan1->setVisible(S.prevNext);
}

void RecordForm::Menu_Add_Click()
{
    const MessageScope command(this);
    beforeCommand();
    // The right is checked first, then prepareAdd may still refuse. With addsListRow, a blank list
    // row is opened now and later filled by the save.
    if (!RequireRight(app, RightGroupOfForm, S.addRight))
        return;
    if (!prepareAdd())
        return;
    if (S.addsListRow)
        CurrentRow = openBlankListRow();
    Edstu = 1;
    EnterEditMode();
    setBoxLocked(0, false);
    setBoxText(0, QString());
    Txt[0]->setFocus();
    addExtras();
}

void RecordForm::Menu_edit_Click()
{
    const MessageScope command(this);
    beforeCommand();
    if (!RequireRight(app, RightGroupOfForm, S.editRight))
        return;
    // An empty list has no record to edit: its blank row's empty code must
    // never become the source of a rename.
    if (!hasCurrentRecord()) {
        if (!S.nothingToEditText.isEmpty()) {
            TabS->setCurrentIndex(0);
            MsgBox(S.nothingToEditText, MB::OKOnly | MB::Information, QString());
        }
        return;
    }
    Edstu = 2;
    EnterEditMode();
    // The trimmed code the list shows before any change, held for the save while the code box is
    // unlocked.
    CodeBeforeEdit = GD->textMatrix(CurrentRow, 0).trimmed();
    setBoxLocked(0, false);
    Txt[0]->setFocus();
    editExtras();
}

QStringList RecordForm::savedListRow() const
{
    QStringList row;
    for (int i = 0; i < S.listBoxes; ++i)
        row << boxText(i);
    return row;
}

void RecordForm::Menu_save_Click()
{
    const MessageScope command(this);
    // beforeSave can stop the save before anything is written.
    if (!beforeSave())
        return;
    RecordSaveResult result;
    try {
        result = saveRecord();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("保存失败，数据没有改变：") + e.description(), MB::OKOnly | MB::Information, Hint);
        return;
    }
    // Any status other than Saved is explained by showSaveRefusal, and edit mode stays so the
    // clerk can correct or cancel.
    if (result.status != RecordSaveStatus::Saved) {
        showSaveRefusal(result);
        return;
    }
    // The row is read from the boxes before LeaveEditMode runs.
    const QStringList row = savedListRow();
    if (Edstu == 1)
        ++ListCount;
    // An add with a pre-opened row fills that row. An add without one, or an edit with
    // savedRowToEnd, appends at the end, and the edit first removes its old row. A plain edit
    // overwrites in place.
    if (Edstu == 1 && S.addsListRow) {
        WriteRecordRow(GD, CurrentRow, row);
    } else if (Edstu == 1 || S.savedRowToEnd) {
        // An edited record moved to the end keeps the colour marks its row
        // had: the save leaves them stored.
        QVector<std::pair<QColor, QColor>> marks;
        if (Edstu == 2) {
            for (int c = 0; c < GD->cols(); ++c)
                marks.push_back({GD->cellBackColor(CurrentRow, c), GD->cellForeColor(CurrentRow, c)});
            // The old row is removed before appending, so the returned index already counts the
            // removal.
            takeListRow(CurrentRow);
        }
        CurrentRow = AppendRecordRow(GD, row);
        // For an add the marks are empty, so this loop does nothing.
        for (int c = 0; c < marks.size(); ++c) {
            GD->setCellBackColor(CurrentRow, c, marks[c].first);
            GD->setCellForeColor(CurrentRow, c, marks[c].second);
        }
    } else {
        WriteRecordRow(GD, CurrentRow, row);
    }
    afterSave();
    LeaveEditMode();
    if (S.backToList)
        showListTab();
    // A saved row may need wider columns than the list had: the window widens
    // to them as after a list fill (unless the clerk sized it).
    if (app.MainWindow)
        app.MainWindow->fitChildWindow(this);
    GD->showFirstColumn();
    afterSaveShown();
}

// The cursor stays in the box the operator was typing in; a code another
// record holds takes it to the code box.
void RecordForm::showSaveRefusal(const RecordSaveResult& result)
{
    // An empty code names box 0's label and an empty name names box 1's. Told (already reported)
    // and Saved show nothing here.
    switch (result.status) {
    case RecordSaveStatus::EmptyCode:
    case RecordSaveStatus::EmptyName: {
        const int box = result.status == RecordSaveStatus::EmptyCode ? 0 : 1;
        MsgBox(Lab[box]->text() + QStringLiteral("不能为空！"), MB::OKOnly | MB::Information, Hint);
        break;
    }
    case RecordSaveStatus::CodeHasPoint:
        MsgBox(Lab[0]->text() + QStringLiteral("中不能包含[.]这个符号！"));
        break;
    case RecordSaveStatus::CodeTaken:
        MsgBox(QStringLiteral("[") + result.holderName + QStringLiteral("]已经使用了") + boxText(0)
                   + QStringLiteral("这个编码，请重新设置编码!"),
               MB::OKOnly | MB::Information, Hint);
        Txt[0]->setFocus();
        break;
    case RecordSaveStatus::Changed:
        MsgBox(ChangedElsewhereText + QStringLiteral("本次修改没有保存！\r\r请取消本次修改，重新查找该记录后再修改。"),
               MB::OKOnly | MB::Information, Hint);
        break;
    case RecordSaveStatus::Told:
    case RecordSaveStatus::Saved:
        break;
    }
}

QString RecordForm::deleteQuestion(const QString& code, const QString& name)
{
    // Only the name appears in the default question.
    Q_UNUSED(code)
    return QStringLiteral("真的要删除") + name + QStringLiteral("的资料吗？");
}

void RecordForm::Menu_cancel_Click()
{
    const MessageScope command(this);
    cancelExtras();
    LeaveEditMode();
    if (S.backToList)
        showListTab();
    else
        ShowRecord();
}

void RecordForm::Menu_del_Click()
{
    const MessageScope command(this);
    beforeCommand();
    // Set nothingToDeleteText on an empty list is shown before the rights check. Without that
    // text, the rights check comes first and an empty list then returns silently.
    if (!S.nothingToDeleteText.isEmpty() && !hasCurrentRecord()) {
        MsgBox(S.nothingToDeleteText, MB::OKOnly | MB::Information, QString());
        return;
    }
    if (!RequireRight(app, RightGroupOfForm, S.deleteRight))
        return;
    if (!hasCurrentRecord())
        return;
    const QString code = GD->textMatrix(CurrentRow, 0).trimmed();
    try {
        if (codeInUse(code)) {
            MsgBox(QStringLiteral("本编码已经在系统中采用，不可以删除！"), MB::OKOnly | MB::Information, Hint);
            return;
        }
        // rows == 2 means this is the only record listed; deleting it is refused unless
        // otherRecordExists finds another. A database error in any of these steps shows
        // deleteFailureText with its description.
        if (GD->rows() == 2 && !otherRecordExists(code)) {
            MsgBox(S.keepOneText, MB::OKOnly | MB::Information, Hint);
            return;
        }
        if (MsgBox(deleteQuestion(code, GD->textMatrix(CurrentRow, 1)), MB::YesNo | MB::Question, Hint)
            == MB::No)
            return;
        if (!deleteRecord(code))
            return;
    } catch (const DbError& e) {
        MsgBox(S.deleteFailureText + e.description(), MB::OKOnly | MB::Information, Hint);
        return;
    }
    // After a delete, CurrentRow is pulled back within the shortened list. For example, deleting
    // row 3 of 3 leaves ListCount 2 and CurrentRow 2, while deleting row 1 of 3 keeps row 1, now
    // the next record.
    takeListRow(CurrentRow);
    --ListCount;
    if (ListCount < CurrentRow)
        CurrentRow = ListCount;
    if (TabS->currentIndex() == 1)
        TabS->setCurrentIndex(0);
    {
        const QSignalBlocker block(GD);
        GD->setCurrent(CurrentRow, GD->col());
    }
    ShowStatusLine();
}

void RecordForm::Menu_query_Click()
{
    const MessageScope command(this);
    if (queryHandled())
        return;
    // An empty answer (cancelled) leaves the list as it is.
    PubSql = RunQuery(app, this, S.queryHead, S.queryFields, S.queryDefaultField);
    if (!PubSql.isEmpty())
        FillList(PubSql);
}

QString RecordForm::exportName() const
{
    return windowTitle();
}

void RecordForm::Menu_TE_Click()
{
    const MessageScope command(this);
    beforeCommand();
    // An exportRight of 0 means no right is needed.
    if (S.exportRight != 0 && !RequireRight(app, RightGroupOfForm, S.exportRight))
        return;
    Grid* grid = exportGrid();
    // The same column kinds SetExportColKinds builds, here from exportNumericColumns; the export
    // starts at data row 1 with no footer.
    app.ExportColKinds = QVector<qint16>(grid->cols() + 1, 0);
    for (int c : exportNumericColumns())
        if (c >= 0 && c < app.ExportColKinds.size())
            app.ExportColKinds[c] = 1;
    ToExcel(app, grid, exportName(), exportHead(), QString(), 1, this);
}

void RecordForm::Menu_print_Click()
{
    const MessageScope command(this);
    beforeCommand();
    if (!RequireRight(app, RightGroupOfForm, S.printRight))
        return;
    // Without a printer that is said first, whatever the list holds.
    if (NoPrinter(1))
        return;
    // An empty first cell of row 1 counts as an empty list.
    if (GD->textMatrix(1, 0).isEmpty()) {
        MsgBox(QStringLiteral("无数据可打印!"));
        return;
    }
    PlistPrint job(app);
    job.Pid = printLayout();
    job.RptFile = app.AppFolder + printTemplate();
    job.setValue(QStringLiteral("Caption"), windowTitle());
    job.PrnSQL = QStringLiteral("select ") + printFields() + QStringLiteral(" from plist order by F0");
    job.KeyDigits = 4;
    const QVector<int> columns = printColumns();
    for (int r = 1; r < GD->rows(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << GD->textMatrix(r, c);
        job.addRowNumbered(r, cells);
    }
    job.show(this);
}

QString RecordForm::printFields() const
{
    QStringList fields;
    // One field per print column, numbered from 1; three columns give "F1,F2,F3".
    for (int i = 0; i < printColumns().size(); ++i)
        fields << QStringLiteral("F%1").arg(i + 1);
    return fields.join(QLatin1Char(','));
}

void RecordForm::Menu_Return_Click()
{
    const MessageScope command(this);
    beforeCommand();
    // Closing comes only after beforeCommand has run.
    close();
}
