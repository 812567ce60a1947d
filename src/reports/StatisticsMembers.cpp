#include "reports/StatisticsMembers.h"

#include "core/SettingsCatalogue.h"

namespace {

using C = StatCell;
using K = StatPrintKind;

// The goods columns every member shows after its document columns.
std::vector<StatColumn> withGoods(std::vector<StatColumn> head, std::vector<StatColumn> tail)
{
    head.insert(head.end(), {{C::Goods, "%g编码"},
                             {C::Name, "%g名称"},
                             {C::Spec, "规格"},
                             {C::CategoryCode, "所属类别编码"},
                             {C::CategoryName, "所属类别"},
                             {C::Measure, "%m"}});
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const StatFigure Qty{"F6", StatSign::Member};
const StatFigure Price{"F7"};
const StatFigure Amount{"F8", StatSign::Member};

std::vector<StatMemberRow> makeTable()
{
    std::vector<StatMemberRow> t;

    // Inbound and outbound document lists: one kind.
    t.push_back({StatMember::Lst,
                 {{"B2", "入库", DocKind::Inbound, ""},
                  {"B4", "退货", DocKind::SupplierReturn, ""},
                  {"D2", "出库", DocKind::Outbound, ""},
                  {"D4", "退库", DocKind::StockReturn, ""}},
                 StatTypeList::Single,
                 {StatKinds::Mode, true, Qty, Price, Amount, {}, {}, {}, {}, "d.SN, d.F1, l.Oid, l.rowid"},
                 withGoods({{C::DocNo, "%w单号"},
                            {C::Date, "%w日期"},
                            {C::OrderNo, "%x"},
                            {C::UnitName, "相关单位"},
                            {C::DocNote, "单据附注"}},
                           {{C::Quantity, "%w数量", true},
                            {C::Price, "单价"},
                            {C::Amount, "金额", true},
                            {C::Remark, "备注"},
                            {C::Key, ""}}),
                 true,
                 StatQtyUnit::WithAttribute,
                 {5, {8, 15}, 10, 11, 13, 12, 13, {12, 13}, {3, 6}, 11},
                 {false, true, true, true, "相关单位", 0},
                 StatPrices::BySide,
                 {{{"Menu_print1", "&A.打印流水帐", K::Detail, true, true}, {"Menu_print2", "&B.打印合计报表", K::Summary, false, false}},
                  StagePlainPrint,
                  {{{"明细统计表", "plst.vxp"}, {"汇总统计表", "psum.vxp"}, {}}},
                  C::Quantity,
                  "SumSL"}});

    // Reconciliation statements: a delivery kind and its return kind.
    t.push_back({StatMember::DZLst,
                 {{"B2", "收货", DocKind::Inbound, "收货对账单"}, {"D2", "发货", DocKind::Outbound, "发货对账单"}},
                 StatTypeList::Pairs,
                 {StatKinds::ModeAndReturn, true, Qty, Price, Amount, {}, {}, {}, {},
                  "d.SN, d.F1, l.Oid, l.rowid"},
                 withGoods({{C::DocNo, "单据号码"},
                            {C::Date, "单据日期"},
                            {C::OrderNo, "%x"},
                            {C::UnitName, "相关单位"},
                            {C::DocNote, "单据附注"}},
                           {{C::Delivered, "%w数", true},
                            {C::Returned, "退货数", true},
                            {C::Amount, "金额", true},
                            {C::Remark, "备注"},
                            {C::Key, ""},
                            {C::UnitCode, ""}}),
                 false,
                 StatQtyUnit::Never,
                 {5, {8, 15, 16}, 10, 11, 13, 11, 13, {13}, {6}, -1},
                 {false, true, false, false, "相关单位", 0},
                 StatPrices::BySide,
                 {{{"Menu_print1", "&A.明细对帐单", K::Detail, true, true},
                   {"Menu_print2", "&B.汇总对帐单", K::Summary, false, false},
                   {"Menu_print3", "&C.金额汇总表", K::AmountSummary, false, false}},
                  StageReconciliationPrint,
                  {{{"对账单明细", "pdzmx.vxp"}, {"对账单汇总", "pdzhz.vxp"}, {"对账单金额汇总", "pdzjehz.vxp"}}},
                  C::Delivered,
                  "SumSL"}});

    // Outbound cost: issues and returns to stock at their cost.
    t.push_back({StatMember::CBLst,
                 {{"D2", "出库", DocKind::Outbound, "出库成本统计"}},
                 StatTypeList::Pairs,
                 {StatKinds::ModeAndReturn, true, Qty, {"C7"}, {"C8"}, {}, {}, {}, {},
                  "d.SN, d.F1, l.Oid, l.rowid"},
                 withGoods({{C::DocNo, "单据号码"},
                            {C::Date, "单据日期"},
                            {C::OrderNo, "%x"},
                            {C::UnitName, "出库单位"},
                            {C::DocNote, "单据附注"}},
                           {{C::Quantity, "数量", true},
                            {C::Price, "成本单价"},
                            {C::Amount, "金额", true},
                            {C::Remark, "备注"},
                            {C::Key, ""}}),
                 false,
                 StatQtyUnit::Never,
                 {5, {8, 15}, 10, 11, 13, 11, 13, {13}, {6}, -1},
                 {false, true, false, false, "出库单位", 0},
                 StatPrices::Cost,
                 {{{"Menu_print1", "&A.明细表", K::Detail, true, true}, {"Menu_print2", "&B.汇总表", K::Summary, true, false}},
                  StagePlainPrint,
                  {{{"成本统计明细", "Plstcb.vxp"}, {"成本统计汇总", "Psumcb.vxp"}, {}}},
                  C::Quantity,
                  "SumSl",
                  false,
                  true}});

    // Sales gross profit: issues and returns to stock, at cost and at sale.
    // Issues hold a negative quantity and sale amount and a positive cost
    // amount, returns the other way round: listed with the figures
    // positive, the cost amount as stored.
    t.push_back({StatMember::MLLst,
                 {{"D2", "出库", DocKind::Outbound, "销售毛利统计"}},
                 StatTypeList::Sales,
                 {StatKinds::ModeAndReturn, true, Qty, {"C7"}, {"C8", StatSign::Against}, Price, Amount, {},
                  {}, "d.SN, d.F1, l.Oid, l.rowid"},
                 withGoods({{C::DocNo, "单据号码"},
                            {C::Date, "单据日期"},
                            {C::OrderNo, "%x"},
                            {C::UnitName, "客户名称"},
                            {C::DocNote, "单据附注"}},
                           {{C::Quantity, "数量", true},
                            {C::Price, "成本价"},
                            {C::Amount, "成本额", true},
                            {C::SalePrice, "销售价"},
                            {C::SaleAmount, "销售额", true},
                            {C::Profit, "毛利", true},
                            {C::Key, ""}}),
                 false,
                 StatQtyUnit::Never,
                 {5, {8, 17, 1, 4}, 10, 11, 16, 11, 16, {13}, {6}, -1, 16},
                 {true, true, false, false, "  客 户", 0},
                 StatPrices::Always,
                 {{{"Menu_print1", "&A.明细表", K::Detail, true, true}, {"Menu_print2", "&B.汇总表", K::Summary, true, true}},
                  StageGrossProfitPrint,
                  {{{"毛利统计明细", "plstml.vxp"}, {"毛利统计汇总", "psumml.vxp"}, {}}},
                  C::Quantity,
                  "SumSl"}});

    // Stocktaking: the difference of each counted line, with the book and
    // the counted quantity.
    t.push_back({StatMember::C3,
                 {{"", "", DocKind::Stocktaking, "库存盘点统计"}},
                 StatTypeList::None,
                 {StatKinds::Stocktaking, false, {"F6"}, Price, {"F8"}, {}, {}, {"Z5"}, {"F5"},
                  "l.SRT, l.rowid"},
                 {{C::DocNo, "盘点单号"},
                  {C::Date, "盘点日期"},
                  {C::OrderNo, "%x"},
                  {C::DocNote, "单据附注"},
                  {C::Goods, "%g编码"},
                  {C::Name, "%g名称"},
                  {C::Spec, "规格"},
                  {C::CategoryCode, "所属类别编码"},
                  {C::CategoryName, "所属类别"},
                  {C::Measure, "%m"},
                  {C::Book, "帐面数量"},
                  {C::Counted, "实盘数"},
                  {C::Quantity, "盈亏数", true},
                  {C::Price, "单价"},
                  {C::Amount, "盈亏额", true},
                  {C::Remark, "备注"},
                  {C::Key, "SRT"}},
                 true,
                 StatQtyUnit::Always,
                 {4, {7, 16}, 9, 10, 14, 10, 14, {13, 14}, {-1, -1}, -1},
                 {false, false, false, true, "", SetStocktakeExtraItem},
                 StatPrices::Cost,
                 {{{"Menu_print1", "&A.打印流水帐", K::Detail, true, true}, {"Menu_print2", "&B.打印合计报表", K::Summary, false, false}},
                  StagePlainPrint,
                  {{{"明细统计表", "plstpd.vxp"}, {"汇总统计表", "psumpd.vxp"}, {}}},
                  C::Counted,
                  "SumSL",
                  true,
                  false,
                  true}});
    return t;
}

}  // namespace

const StatMemberRow& StatMemberOf(StatMember member)
{
    static const std::vector<StatMemberRow> table = makeTable();
    for (const StatMemberRow& row : table)
        if (row.member == member)
            return row;
    return table.front();
}

int StatColumnOf(const StatMemberRow& row, StatCell cell)
{
    for (size_t c = 0; c < row.columns.size(); ++c)
        if (row.columns[c].cell == cell)
            return int(c);
    return -1;
}

const StatModeRow& StatModeRowOf(const StatMemberRow& row, const QString& whoami)
{
    for (const StatModeRow& mode : row.modes)
        if (whoami == QLatin1String(mode.whoami))
            return mode;
    return row.modes.front();
}

QList<int> StatKindCodes(const StatStatement& s, DocKind kind)
{
    if (s.kinds == StatKinds::Stocktaking)
        return {code(DocKind::Stocktaking)};
    if (s.kinds == StatKinds::ModeAndReturn)
        return {code(kind), code(kind) + 1};
    return {code(kind)};
}
