#include "documents/outbound/OutboundPolicies.h"

#include "core/App.h"
#include "core/Rounding.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "documents/outbound/OutboundPrint.h"
#include "documents/outbound/OutboundService.h"

#include <QColor>

namespace {

StockDocPolicy outboundPolicy()
{
    StockDocPolicy p;
    p.texts.numberLabel = QStringLiteral("出库单号");
    p.texts.dateLabel = QStringLiteral("出库日期");
    p.texts.unitLabel = QStringLiteral("收货单位");
    p.texts.amountLabel = QStringLiteral("应收款");
    p.texts.paidLabel = QStringLiteral("实收款");
    p.texts.unitCodeHeader = QStringLiteral("客户编码");
    p.texts.unitListHeader = p.texts.unitLabel;
    p.texts.lineNoun = QStringLiteral("出库");
    p.texts.savedRowListsBoxes = true;
    p.texts.listReadFromFirstColumn = false;
    p.storage.reservedWithEditState = false;
    p.storage.extraItemTrimmed = true;
    p.texts.searchColumns = QStringLiteral("TB1.F1,TB1.F2,TA1.F2 AS LB,TB1.F5,TB1.F6,TB1.F9,TB1.F10,TB1.F3,TB1.ZZCP,"
                                           "TB1.ZZSL,TB1.MCGG,TB1.K9,TB1.K,TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor");
    // The list carries the assembly row's product, quantity and name after the unit code.
    p.texts.listColumns = {ListField::Number,     ListField::Date,       ListField::UnitName,
                           ListField::EnteredBy,  ListField::Auditor,    ListField::Amount,
                           ListField::Note,       ListField::UnitCode,   ListField::AssemblyProduct,
                           ListField::AssemblyQty, ListField::AssemblyName, ListField::Paid,
                           ListField::Settlement, ListField::SettlementText, ListField::Extra};
    p.storage.columns = {{LineRole::Code, {}},
                 {LineRole::Name, {}},
                 {LineRole::Attribute, {}},
                 {LineRole::Quantity, QStringLiteral("数量")},
                 {LineRole::OriginalPrice, QStringLiteral("原价")},
                 {LineRole::Discount, QStringLiteral("折扣")},
                 {LineRole::Price, QStringLiteral("销售单价")},
                 {LineRole::Amount, QStringLiteral("小计金额")},
                 {LineRole::Remark, QStringLiteral("备注")},
                 {LineRole::Proposed, {}}};
    // With the discount columns in use, the quantity, prices, amount and remark take a twelfth
    // of the grid each.
    for (LineRole role : {LineRole::Quantity, LineRole::OriginalPrice, LineRole::Discount, LineRole::Price,
                          LineRole::Amount, LineRole::Remark})
        p.storage.columns[p.storage.columnOf(role)].discountShare = LineShare{12, 0, 1};
    // An outbound price loses its sign only where the books take no negative figures, as
    // its quantity and amount do.
    p.storage.columns[p.storage.columnOf(LineRole::Price)].figure = FigureWithSign(SignDropped::WithNoNegativeQty);
    p.useCustomerAccount();
    p.audit.outPrice = OutPriceRule::LastOutLine;
    p.useCarefulUnaudit();
    p.audit.unauditYesByDefault = true;
    // The unaudit leaves the window usable; the save and the audit hold it, and
    // a list that could not be read is told before the window takes input again.
    p.busy.unaudit = false;
    p.busy.readFailure = true;
    p.audit.checksStock = true;
    p.storage.entryHeldToStock = true;
    // The strip takes the goods' sale price; a customer's quoted price is the cell's proposal.
    p.pricing.stripPriceForParty = false;
    p.storage.refusesZeroQuantity = true;
    p.storage.attributeFromPicker = true;
    // The header's received amount and extra item keep the outbound window's own box names;
    // Txt7-Txt9 are the assembly row's.
    p.texts.boxNames = {{}, {}, {}, {}, {}, {}, {}, QStringLiteral("Txt10"), QStringLiteral("Txt11")};
    p.texts.headerEnterAsTab = true;
    p.texts.unitCheckedOnLeaving = true;
    p.texts.unitBoxKeepsTypedCode = true;
    p.texts.amountAsNumberText = true;
    p.audit.canAudit = DocumentStockRefusal;
    p.audit.canAuditTitle = QString();
    p.storage.attributeOut = true;
    p.storage.refusesLineWithoutAttribute = true;
    p.storage.importLayout = LineImportLayout::outbound();
    p.texts.importCaption = QStringLiteral("从Excel文件中读取出库单明细");
    p.texts.emptyLinesStatus = [](const QString&) { return QStringLiteral("无信息"); };
    p.texts.unknownCellGoods = [](const QString&, const QString& codeHeader) {
        return QStringLiteral("无效的") + codeHeader + QStringLiteral("!");
    };
    p.texts.attributePickerCaption = QStringLiteral("…");
    p.texts.cellEditorBack = QColor(0xC0, 0xFF, 0xC0);  // &HC0FFC0
    p.texts.unitPickerToolTip = QStringLiteral("查找货品编码资料");
    p.texts.wideNoteWithoutAmount = true;
    // The goods pickers of the lines never add a goods record.
    p.storage.pickerQuickAdd = false;
    // The header is wide enough for the assembly row's name box beside the extra item; it
    // shows that row when it is twice as high (D1).
    p.design.header = {11070, 600};
    // The cell editor stands a little left of and above its cell, whichever height the header has.
    p.design.cellEditor = StockDocDesign::CellEditorPlace{65, 770, 1370};
    return p;
}

}  // namespace

StockDocPolicy SalesDeliveryPolicy()
{
    StockDocPolicy p = outboundPolicy();
    p.type = DocType::SalesDelivery;
    p.pricing.priceRight = PriceRight::Profit;
    p.pricing.discountSetting = SetSalesDiscount;
    p.pricing.proposePrice = [](const App& app, const QString& goods, const QString& unit, const QDate&) {
        return ProposedSalePrice(app, goods, unit);
    };
    p.pricing.typedPriceText = [](const App& app, const QString& goods, const QString& unit, const QDate&,
                                  double price) {
        return CustomerPrice(app, goods, unit) ? FormatNumber(price, app.PriceFormat) : NumText(price);
    };
    p.storage.saveExtras = KeepLastSalePrices;
    UseOutboundPrint(p.print, false);
    return p;
}

StockDocPolicy DepartmentIssuePolicy()
{
    StockDocPolicy p = outboundPolicy();
    p.type = DocType::DepartmentIssue;
    p.useDepartments();
    // An issue is valued at cost.
    p.useCostPrices();
    p.pricing.listShowsAmount = false;
    // Valued at cost by the posting, the header total kept with the lines.
    p.audit.retotals = true;
    p.audit.afterAudit = [](App& app, const StockDoc& doc) { FlowIssueAtCost(app.CurrentDatabase, doc.head.number); };
    UseOutboundPrint(p.print, true);
    return p;
}
