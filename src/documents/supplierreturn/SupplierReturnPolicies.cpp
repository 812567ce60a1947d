#include "documents/supplierreturn/SupplierReturnPolicies.h"

#include "documents/common/StockDocService.h"

namespace {

StockDocPolicy returnPolicy()
{
    StockDocPolicy p;
    p.texts.numberLabel = QStringLiteral("退货单号");
    p.texts.dateLabel = QStringLiteral("退货日期");
    p.texts.lineNoun = QStringLiteral("退货");
    p.texts.savedRowListsBoxes = true;
    p.texts.listReadFromFirstColumn = false;
    p.useSupplierAccount();
    p.texts.importCaption = QStringLiteral("从Excel文件中读取退货单明细");
    p.storage.columns = {{LineRole::Code, {}},
                         {LineRole::Name, {}},
                         {LineRole::Attribute, {}},
                         {LineRole::Quantity, QStringLiteral("退货数量")},
                         {LineRole::Price, QStringLiteral("退货单价")},
                         {LineRole::Amount, QStringLiteral("小计金额")},
                         {LineRole::Remark, QStringLiteral("备注")},
                         {LineRole::Proposed, {}}};
    // Every shown line column takes a seventh of the grid less 50 twips.
    UseLineShares(p.storage, LineShare{7, 50, 1});
    // The cell editor stands at its cell's place in the lines moved 65 twips right and 770
    // down on the detail frame (the header never grows taller here).
    p.design.cellEditor = StockDocDesign::CellEditorPlace{65, 770, 770};
    // Only values that have stock can be returned; the cell takes them from the picker only.
    p.storage.attributeOut = true;
    p.storage.attributeFromPicker = true;
    p.storage.refusedQuantityKept = true;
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
    // The goods pickers of the lines never add a goods record.
    p.storage.pickerQuickAdd = false;
    // The lines export quantity, price and amount as numbers.
    p.storage.exportNumbers = {LineRole::Quantity, LineRole::Price, LineRole::Amount};
    p.pricing.proposePrice = ProposeCostPrice;
    p.pricing.typedPriceText = GoodsPriceText;
    // A line the strip adds to shows its amount as the general text of quantity times price,
    // every decimal kept.
    p.storage.stripIncreasedAmountText = GeneralNumberText;
    p.audit.confirmation = AuditConfirmation::YesNo;
    p.audit.auditQuestion = QStringLiteral("审核操作将对库存%1进行更新，\r\r审核后单据将不可修改！\r\r真的要继续吗？");
    p.audit.outPrice = OutPriceRule::Zero;
    p.audit.checksStock = true;
    // Every road a line comes by (strip, picker, import, several lines of one goods) is
    // checked once more, added up, inside the audit before anything is written.
    p.audit.canAudit = DocumentStockRefusal;
    p.useCarefulUnaudit();
    p.audit.unauditYesByDefault = true;
    // The return windows hold themselves only while they fill a grid: a save, an audit and
    // an unaudit leave them usable behind their messages. A list that could not be read is
    // told before the window takes input again. The cost roll-up at the end of an audit or
    // an unaudit holds the window.
    p.busy = BusyRule{.save = false, .audit = false, .unaudit = false, .readFailure = true, .afterPosting = true};
    p.audit.afterPosting = RollUpLineBomCosts;
    p.print.plans = {{QStringLiteral("&1.公司退货单(方案一)")}, {QStringLiteral("&2.公司退货单(方案二)")}};
    // A return's paper names the counter-party only: no code, address or telephone of it.
    p.print.unitCodeValue.clear();
    p.print.unitValues.clear();
    p.texts.emptyListStatus = QStringLiteral("无信息");
    p.texts.unknownCellGoods = [](const QString&, const QString& codeHeader) {
        return QStringLiteral("无效的") + codeHeader + QStringLiteral("!");
    };
    return p;
}

}  // namespace

StockDocPolicy PurchaseReturnPolicy()
{
    StockDocPolicy p = returnPolicy();
    p.type = DocType::PurchaseReturn;
    return p;
}

StockDocPolicy ReworkReturnPolicy()
{
    StockDocPolicy p = returnPolicy();
    p.type = DocType::ReworkReturn;
    // Settled like every department document: the return never moves the department's balance.
    p.useDepartments();
    return p;
}
