/*
 * Holds the shipped document types in one static vector that is built on first use, and keeps
 * stocktaking in a separate row outside it. DocTypes, DocTypeFor and DocTypeOfSetting scan only
 * the vector, so they never see stocktaking; DocTypeOf checks the stocktaking row before it scans.
 * Every lookup is a linear scan that returns the first match. Registrations push rows onto the
 * back of the vector and pop them off again, so they must end in the reverse order of their start.
 */
#include "core/DocTypes.h"

#include "core/Permissions.h"
#include "core/SettingsCatalogue.h"

#include <QtGlobal>

namespace {

// Short aliases keep the row literals readable.
constexpr StockSide In = StockSide::In;
constexpr StockSide Out = StockSide::Out;

// Shipped rows first; test registrations append (the room reserved keeps
// references to rows valid while they do).
std::vector<DocTypeInfo> shippedTable()
{
    // In each row, lineSign and headerSign come after the counter-party flag: a purchase return
    // stores -1 and -1, while a department issue stores -1 on its lines and 1 on its header. A
    // return type has no companion menu item and shares its wizard frame with its receipt or
    // issue.
    std::vector<DocTypeInfo> t = {
        {DocType::PurchaseReceipt, DocKind::Inbound, UnitKind::Supplier, true, 1, 1, In, In, RightInbound,
         {{{"采购入库一", "pdan1.vxp"}, {"采购入库二", "pdan2.vxp"}, {}}},
         {"Menu_BB0", "Menu_BB2", "Menu_B"}, true, {0, "供货商--->仓库：", "采购入库单", "RK"}},
        {DocType::PurchaseReturn, DocKind::SupplierReturn, UnitKind::Supplier, true, -1, -1, In, Out, RightInbound,
         {{{"采购退货一", "pdan1.vxp"}, {"采购退货二", "pdan2.vxp"}, {}}},
         {"Menu_BB1", nullptr, "Menu_B"}, true, {0, "仓库--->供货商：", "采购退货单", "TH"}},
        {DocType::ProductionReceipt, DocKind::Inbound, UnitKind::Department, false, 1, 1, In, In, RightInbound,
         {{{"产品入库一", "pdan1.vxp"}, {"产品入库二", "pdan2.vxp"}, {}}},
         {"Menu_BB3", "Menu_BB5", "Menu_B"}, false, {1, "部门--->仓库：", "生产入库单", "RK"}},
        {DocType::ReworkReturn, DocKind::SupplierReturn, UnitKind::Department, false, -1, -1, In, Out, RightInbound,
         {{{"次品返工一", "pdan1.vxp"}, {"次品返工二", "pdan2.vxp"}, {}}},
         {"Menu_BB4", nullptr, "Menu_B"}, false, {1, "仓库--->部门：", "次品返工单", "TH"}},
        {DocType::DepartmentIssue, DocKind::Outbound, UnitKind::Department, false, -1, 1, Out, Out, RightOutbound,
         {{{"领用单一", "pckd1.vxp"}, {"领用单二", "pckd2.vxp"}, {}}},
         {"Menu_DD0", "Menu_DD2", "Menu_D"}, true, {2, "仓库--->部门：", "部门领用单", "CK"}},
        {DocType::DepartmentReturn, DocKind::StockReturn, UnitKind::Department, false, 1, -1, Out, In, RightOutbound,
         {{{"退料单一", "pdan1.vxp"}, {"退料单二", "pdan2.vxp"}, {}}},
         {"Menu_DD1", nullptr, "Menu_D"}, true, {2, "部门--->仓库：", "部门退货单", "TK"}},
        // A sales type out of use also takes the gross-profit report away.
        {DocType::SalesDelivery, DocKind::Outbound, UnitKind::Customer, true, -1, 1, Out, Out, RightOutbound,
         {{{"销售单一", "pckd1.vxp"}, {"销售单二", "pckd2.vxp"}, {"送货单", "psh.vxp"}}},
         {"Menu_DD3", "Menu_DD5", "Menu_D", "Menu_Eml"}, false, {3, "仓库--->客户：", "销售发货单", "CK"}},
        {DocType::CustomerReturn, DocKind::StockReturn, UnitKind::Customer, true, 1, -1, Out, In, RightOutbound,
         {{{"退货单一", "pdan1.vxp"}, {"退货单二", "pdan2.vxp"}, {}}},
         {"Menu_DD4", nullptr, "Menu_D"}, false, {3, "客户--->仓库：", "客户退货单", "TK"}},
    };
    // Reserving after the build leaves room for 24 registrations; a push within capacity never
    // moves the rows, so references that DocTypeOf handed out stay valid.
    t.reserve(32);
    return t;
}

std::vector<DocTypeInfo>& table()
{
    // A function-local static is built on the first call from any accessor, so the table exists
    // before any lookup uses it.
    static std::vector<DocTypeInfo> t = shippedTable();
    return t;
}

// Stocktaking counts against the reserved unit; its difference goes in or out by its sign.
const DocTypeInfo StocktakingRow = {DocType::Stocktaking, DocKind::Stocktaking, UnitKind::Reserved, false, 1, 1, In, In,
                                    RightStocktaking,
                                    {{{"采购盘点一", "ppd1.vxp"}, {"采购盘点二", "ppd2.vxp"}, {}}},
                                    {"Menu_C2", nullptr, "Menu_C"}, true, {},
                                    "库存盘点", "PD", "0000", SetStocktakeExtraItem};

}  // namespace

const std::vector<DocTypeInfo>& DocTypes()
{
    return table();
}

// Stocktaking is answered first because its row is not in the vector; a registered row that
// repeats a shipped type is never returned, since the shipped row comes first.
const DocTypeInfo& DocTypeOf(DocType type)
{
    if (type == DocType::Stocktaking)
        return StocktakingRow;
    for (const DocTypeInfo& t : table())
        if (t.type == type)
            return t;
    return table().front();  // unreachable: every enumerator has its row
}

// With the shipped rows, (Inbound, false) gives PurchaseReceipt and (Inbound, true) gives
// ProductionReceipt; Stocktaking gives nullopt because its row is not scanned.
std::optional<DocType> DocTypeFor(DocKind kind, bool department)
{
    for (const DocTypeInfo& t : table())
        if (t.kind == kind && t.department() == department)
            return t.type;
    return std::nullopt;
}

// A configurable row's nameSetting is code(type), so the id matches the type's own number.
std::optional<DocType> DocTypeOfSetting(int id)
{
    for (const DocTypeInfo& t : table())
        if (t.nameSetting() == id)
            return t.type;
    return std::nullopt;
}

// For example, (SupplierReturn, false) finds PurchaseReturn and gives {-1, -1}, and (Outbound,
// false) finds SalesDelivery and gives {-1, 1}; a kind with no type keeps the StoredSigns defaults
// of 1 and 1.
StoredSigns StoredSignsOf(DocKind kind, bool department)
{
    const std::optional<DocType> type = DocTypeFor(kind, department);
    if (!type)
        return {};
    return {DocTypeOf(*type).lineSign, DocTypeOf(*type).headerSign};
}

DocTypeRegistration::DocTypeRegistration(const DocTypeInfo& row)
{
    // The assertion checks that room is left before the push, so the rows are not moved; it is
    // compiled out of release builds.
    Q_ASSERT(table().size() < table().capacity());
    table().push_back(row);
}

DocTypeRegistration::~DocTypeRegistration()
{
    // This removes the last row, which is this registration's own only when registrations end in
    // reverse order.
    table().pop_back();
}
