#include "accounts/VoucherForm.h"

#include "basicdata/QueryGys.h"
#include "core/App.h"
#include "core/Permissions.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

const QString Hint = QStringLiteral("提示");
constexpr int FieldCount = 9;
constexpr int DateField = 1;
constexpr int UnitField = 2;
constexpr int AmountField = 5;
constexpr int MakerField = 7;

}  // namespace

VoucherForm::VoucherForm(App& app, DocKind kind, QWidget* parent)
    : RecordForm(app, RightAccounts, parent), Side(VoucherSideOf(kind))
{
    buildFields();
    buildSortMenu();
    CmbEnter2->addItems(VoucherUnitChoices(app.CurrentDatabase, Side));
    SortOrder = VoucherSortClause(Side, SortIndex);

    Shape s;
    s.objectName = Side.windowName;
    // A browsed voucher field a click enters shows its text to select and copy.
    s.browsedBoxKeepsFocus = true;
    s.caption = Side.caption;
    s.listTab = Side.listTab;
    s.detailTab = Side.voucherTab;
    s.headers = VoucherHeaders(Side, IsTopAdministrator(app));
    s.listBoxes = FieldCount;
    s.queryHead = VoucherListHead(Side);
    s.queryFields = VoucherQueryFields(Side);
    s.queryDefaultField = VoucherQueryDefaultField;
    s.printable = false;
    s.prevNext = false;
    s.addRight = s.editRight = s.deleteRight = Side.rightDigit;
    s.exportRight = RightItem3;
    // Enter walks the shown fields: number, unit, amount, handler, summary, date, maker.
    s.enterOrder = {UnitField, MakerField, AmountField, -1, -1, 6, 8, 0, DateField};
    s.nothingToEditText = QStringLiteral("请选择要修改的行！");
    s.nothingToDeleteText = QStringLiteral("无数据可删除！");
    s.copyOnlyPopup = true;
    s.addsListRow = true;
    s.backToList = true;
    s.closeQuestion = QStringLiteral("正在编辑的凭证还没有保存，确实要放弃吗？");
    s.statusSelectTo = VoucherTimeColumn;
    s.browseFromFirstColumn = true;
    s.listFailureText = QStringLiteral("查询失败：");
    s.focusColour = QColor(192, 255, 192);  // pale green
    s.deleteFailureText = QStringLiteral("删除失败，数据没有改变：");
    s.listTakesFocus = false;  // after a save or a cancel the tab strip keeps the focus
    s.designSize = QSize(7500, 5600);
    s.pageBottomMargin = 400;
    // Opening: the vouchers of this month, by date.
    start(s, VoucherOpeningStatement(Side, QDate::currentDate()));
    // A click on the list writes the status line for its row, also on the
    // current cell, whose line another window may have replaced.
    connect(GD, &Grid::clicked_, this, [this] { GD_RowColChange(); });
}

void VoucherForm::readList(const QString& statement, RecordList& list)
{
    if (statement != CurrentSql)
        CurrentSql = VoucherListStatement(statement, Side);
    list = ListVouchers(app.CurrentDatabase, CurrentSql, SortOrder, IsTopAdministrator(app));
}

void VoucherForm::showRecordExtras()
{
    Lab9->setVisible(IsTopAdministrator(app));
    Lab9->setText(GD->textMatrix(0, VoucherTimeColumn) + QStringLiteral("：") +
                  GD->textMatrix(CurrentRow, VoucherTimeColumn));
}

void VoucherForm::tabExtras(int tab)
{
    // The voucher page shows the field of each list column that has a width.
    for (int i = 0; i < FieldCount; ++i) {
        if (tab == 0) {
            setBoxText(i, QString());
            continue;
        }
        const bool shown = GD->colWidth(i) > 1;
        Txt[i]->setVisible(shown);
        Lab[i]->setVisible(shown);
    }
}

void VoucherForm::enterEditExtras()
{
    setBoxLocked(MakerField, true);
    CmdQGys->show();
}

void VoucherForm::leaveEditExtras()
{
    DTP->hide();
    CmbEnter2->hide();
    CmdQGys->hide();
    setBoxLocked(0, true);
}

bool VoucherForm::prepareAdd()
{
    try {
        ProposedNumber = ProposeVoucherNumber(app.CurrentDatabase, Side, QDate::currentDate(), app.OperatorName);
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, Hint);
        return false;
    }
    if (ProposedNumber.isEmpty()) {
        MsgBox(QStringLiteral("在同一天内不能建立10000条以上的同类单据！"), MB::OKOnly | MB::Exclamation,
               QStringLiteral("警告"));
        close();
        return false;
    }
    return true;
}

void VoucherForm::addExtras()
{
    setBoxText(0, ProposedNumber);
    setBoxText(MakerField, app.OperatorName);
    // A payment or receipt starts dated today; an added payable or
    // receivable leaves the date empty until its field takes the focus and
    // offers today, so a save that never visited the date is refused for want
    // of it.
    setBoxText(DateField, Side.todayOnAdd ? DateText(QDate::currentDate()) : QString());
    showRecordExtras();
}

void VoucherForm::editExtras()
{
    // A row added by a save shows the amount as typed; the entry starts from
    // the amount as stored, so a voucher saved unchanged keeps it exactly.
    const QString stored = GD->textMatrix(CurrentRow, VoucherStoredAmountColumn);
    if (!stored.isEmpty())
        setBoxText(AmountField, stored);
}

void VoucherForm::cancelExtras()
{
    commitHelpers();
}

RecordSaveResult VoucherForm::saveRecord()
{
    commitHelpers();
    Txt[0]->setFocus();
    setBoxText(0, boxText(0).toUpper());
    for (int i = 0; i < FieldCount; ++i)
        setBoxText(i, SqlSafe(boxText(i)));
    const VoucherEntryCheck check = CheckVoucherEntry(Side, boxText(0), boxText(DateField), QDate::currentDate());
    if (!check.refusal.isEmpty()) {
        MsgBox(check.refusal, MB::OKOnly | MB::Information, QString());
        return {RecordSaveStatus::Told, {}};
    }
    if (!check.question.isEmpty() && MsgBox(check.question, MB::YesNo | MB::Question, QString()) != MB::Yes)
        return {RecordSaveStatus::Told, {}};

    Entry = {boxText(0), check.date, boxText(UnitField), boxText(AmountField), boxText(6), boxText(8)};
    const LoadedVoucher original{CodeBeforeEdit, GD->textMatrix(CurrentRow, VoucherVersionColumn)};
    Saved = SaveVoucher(app, Side, Entry, Edstu == 2 ? &original : nullptr);
    if (Saved.status != VoucherSaveStatus::Saved) {
        // A unit found before the refusal stands completed to code and name,
        // as the corrected entry will be saved with it.
        if (!Saved.unitText.isEmpty())
            setBoxText(UnitField, Saved.unitText);
        const bool stale = Saved.status == VoucherSaveStatus::Stale;
        MsgBox(VoucherRefusalText(Side, Saved, Entry), MB::OKOnly | MB::Information, stale ? Hint : QString());
        if (const int field = VoucherRefusalField(Saved); field >= 0)
            Txt[field]->setFocus();
        return {RecordSaveStatus::Told, {}};
    }
    return {};
}

QStringList VoucherForm::savedListRow() const
{
    // The maker cell shows the maker field, as every cell shows its field:
    // after an edit that is the voucher's earlier maker, while the stored row
    // names the operator who saved it, until the list is read again.
    return SavedVoucherRow(Entry, Saved, boxText(MakerField), IsTopAdministrator(app));
}

QString VoucherForm::deleteQuestion(const QString& number, const QString& unit)
{
    Q_UNUSED(unit)
    return QStringLiteral("真的要删除[") + number + QStringLiteral("]吗？");
}

bool VoucherForm::deleteRecord(const QString& number)
{
    const VoucherDeleteStatus status =
        DeleteVoucher(app.CurrentDatabase, Side, {number, GD->textMatrix(CurrentRow, VoucherVersionColumn)});
    if (status == VoucherDeleteStatus::NoKey) {
        MsgBox(QStringLiteral("单据异常！不能执行操作！"), MB::OKOnly | MB::Information, QString());
        return false;
    }
    if (status == VoucherDeleteStatus::Stale) {
        MsgBox(QStringLiteral("该凭证已被其他用户修改，请重新查询后再删除！"), MB::OKOnly | MB::Information, Hint);
        return false;
    }
    return true;
}

void VoucherForm::Menu_sortBy_Click(int index)
{
    if (index == SortIndex) {
        Menu_sortBy[index]->setChecked(true);
        return;
    }
    SortIndex = index;
    for (int i = 0; i < Menu_sortBy.size(); ++i)
        Menu_sortBy[i]->setChecked(i == index);
    GD->setColWidth(VoucherTimeColumn, 0);
    SortOrder = VoucherSortClause(Side, index);
    if (index == VoucherSortByTime) {
        // The posting time is shown beside the handler and maker, which give
        // up half of their room until the window is next resized.
        const int half = qRound(GD->colWidth(0) / 2.0);
        GD->setColWidth(6, half);
        GD->setColWidth(7, half);
        GD->setColWidth(VoucherTimeColumn, 1800);
    }
    FillList(CurrentSql);
}

void VoucherForm::CmdQGys_Click()
{
    const bool customers = Side.unitKind == UnitKind::Customer;
    const QString picked = PickUnit(app, this, code(Side.unitKind),
                                    customers ? QStringLiteral("客户档案") : QStringLiteral("供应商档案"), true);
    if (UnitChosen(picked)) {
        setBoxText(UnitField, picked);
        CmbEnter2->setCurrentText(picked);
    }
    Txt[AmountField]->setFocus();
}

bool VoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    return entryHelperEvent(watched, event) || RecordForm::eventFilter(watched, event);
}

QList<QWidget*> PayLst::enterTargets(int box) const
{
    if (box == MakerField)
        return {CmdQGys};
    return VoucherForm::enterTargets(box);
}
