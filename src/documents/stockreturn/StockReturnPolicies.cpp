#include "documents/stockreturn/StockReturnPolicies.h"

#include "core/App.h"
#include "core/Posting.h"
#include "documents/common/StockDocService.h"

namespace {

StockDocPolicy stockReturnPolicy()
{
    StockDocPolicy p;
    p.texts.numberLabel = QStringLiteral("退库单号");
    p.texts.dateLabel = QStringLiteral("退库日期");
    p.texts.unitLabel = QStringLiteral("退货单位");
    p.texts.amountLabel = QStringLiteral("应付款");
    p.texts.paidLabel = QStringLiteral("实付款");
    p.texts.unitCodeHeader = QStringLiteral("退库单位编码");
    p.texts.unitListHeader = QStringLiteral("退库单位");
    p.texts.lineNoun = QStringLiteral("退库");
    p.texts.savedRowListsBoxes = true;
    p.texts.listReadFromFirstColumn = false;
    p.texts.importCaption = QStringLiteral("从Excel文件中读取退货明细");
    p.texts.unknownCellGoods = [](const QString&, const QString& codeHeader) {
        return QStringLiteral("无效的") + codeHeader + QStringLiteral("!");
    };
    p.storage.columns = {{LineRole::Code, {}},
                         {LineRole::Name, {}},
                         {LineRole::Attribute, {}},
                         {LineRole::Quantity, QStringLiteral("退货数量")},
                         {LineRole::Price, QStringLiteral("核算单价")},
                         {LineRole::Amount, QStringLiteral("小计金额")},
                         {LineRole::Remark, QStringLiteral("备注")},
                         {LineRole::Proposed, {}}};
    // Every shown line column takes a seventh of the grid less 50 twips.
    UseLineShares(p.storage, LineShare{7, 50, 1});
    // The cell editor stands at its cell's place in the lines moved 65 twips right and 770
    // down on the detail frame (the header never grows taller here).
    p.design.cellEditor = StockDocDesign::CellEditorPlace{65, 770, 770};
    p.storage.numberKeptReserved = true;
    // A cancel drops the edit as it stands: an open cell is not committed.
    p.texts.cancelLeavesBoxes = false;
    // The unit combo keeps the code as typed once the save checked it.
    p.texts.unitBoxKeepsTypedCode = true;
    // The save leaves the amount box (and so the saved list row) in the amount pattern's form.
    p.texts.savedAmountAsNumberText = false;
    p.texts.searchColumns = QStringLiteral("TB1.F1,TB1.F2,TA1.F2 AS LB,TB1.F5,TB1.F6,-TB1.F9,TB1.F10,TB1.F3,-TB1.K9,"
                                           "TB1.K,TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor");
    p.storage.reservedWithEditState = false;
    p.storage.dateChangeReserves = false;
    p.storage.numberCleanedAfterChecks = true;
    // The goods pickers of the lines never add a goods record.
    p.storage.pickerQuickAdd = false;
    // The lines export quantity, price and amount as numbers.
    p.storage.exportNumbers = {LineRole::Quantity, LineRole::Price, LineRole::Amount};
    // The amounts are stored negative: a customer's (or department's) balance falls by the return.
    p.useCustomerAccount();
    p.audit.confirmation = AuditConfirmation::YesNo;
    p.audit.auditQuestion = QStringLiteral("审核后单据将不可修改！\r\r真的要继续吗？");
    p.audit.outPrice = OutPriceRule::LastOutLine;
    p.useCarefulUnaudit();
    p.audit.unauditYesByDefault = true;
    // The return windows hold themselves only while they fill a grid: a save, an audit and
    // an unaudit leave them usable behind their messages. A list that could not be read is
    // told before the window takes input again.
    p.busy = BusyRule{.save = false, .audit = false, .unaudit = false, .readFailure = true};
    // The lines keep the name of the auditor whose audit was taken back.
    p.audit.unauditKeepsLineAuditor = true;
    // The header amount follows the lines as the posting left them, by the rule the save
    // totals every document with (signed line amounts, as the window shows them).
    p.audit.retotals = true;
    p.pricing.priceRight = PriceRight::Profit;
    p.print.plans = {{QStringLiteral("&1.货品退库单(方案一)")}, {QStringLiteral("&2.货品退库单(方案二)")}};
    // A return's paper names the counter-party only: no code, address or telephone of it.
    p.print.unitCodeValue.clear();
    p.print.unitValues.clear();
    // The print rule is asked before the lines, the printer last; the export needs the print right.
    p.print.steps = {PrintStep::Right, PrintStep::ShowDocument, PrintStep::Rule, PrintStep::Lines, PrintStep::Printer};
    p.print.exportNeedsRight = true;
    return p;
}

}  // namespace

StockDocPolicy CustomerReturnPolicy()
{
    StockDocPolicy p = stockReturnPolicy();
    p.type = DocType::CustomerReturn;
    p.pricing.proposePrice = [](const App& app, const QString& goods, const QString&, const QDate&) {
        return GoodsPrice(app.CurrentDatabase, goods, "F71");
    };
    p.pricing.typedPriceText = GoodsPriceText;
    return p;
}

StockDocPolicy DepartmentReturnPolicy()
{
    StockDocPolicy p = stockReturnPolicy();
    p.type = DocType::DepartmentReturn;
    p.useDepartments();
    // A department return comes back at cost.
    p.useCostPrices();
    return p;
}
