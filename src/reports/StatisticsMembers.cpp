/*
 * Builds the statistics family's member table once and answers lookups on it. makeTable assembles
 * one row each for Lst, DZLst, CBLst, MLLst and C3. Each row holds the member's modes, statement,
 * grid columns, shape indices, filter boxes, price rule, prints, and a frame from one of the three
 * frame builders. StatMemberOf creates the table in a function-local static on first use and
 * returns references into it. StatColumnOf and StatModeRowOf search a row linearly, and
 * StatKindCodes turns a statement's kinds plus a chosen DocKind into the codes a run lists.
 */
#include "reports/StatisticsMembers.h"

#include "core/SettingsCatalogue.h"

namespace {

using C = StatCell;
using K = StatPrintKind;

// The goods columns every member shows after its document columns.
std::vector<StatColumn> withGoods(std::vector<StatColumn> head, std::vector<StatColumn> tail)
{
    // The goods columns start at index head.size(), so with the five document columns of Lst the
    // goods code lands at 5 and the measure at 10, and the tail starts at 11. StatShape's indices
    // in each row are written against these positions.
    head.insert(head.end(), {{C::Goods, "%g编码"},
                             {C::Name, "%g名称"},
                             {C::Spec, "规格"},
                             {C::CategoryCode, "所属类别编码"},
                             {C::CategoryName, "所属类别"},
                             {C::Measure, "%m"}});
    // The tail follows the goods block, so in Lst Quantity is column 11, Price 12, Amount 13,
    // Remark 14 and Key 15. Inserting or removing a column here shifts every shape index after it.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// These figures are shared by several rows. The quantity and amount are multiplied by the member's
// sign of the kind, while the price is read as stored. CBLst and MLLst keep Qty but read their
// cost price and amount from C7 and C8 instead.
const StatFigure Qty{"F6", StatSign::Member};
const StatFigure Price{"F7"};
const StatFigure Amount{"F8", StatSign::Member};

// The frame of the document lists, the statements and the gross profit: the
// type list (named `typeBox`, its label `typeLabel`), the period and the extra
// item on the first row; the unit, category, goods code and the run button on
// the second. The document lists have an attribute box on the second row and
// the extended boxes on the third and fourth, with the ">>" and "<<" switches
// at the left, and place their run button on every layout.
StatFrame documentFrame(const char* typeLabel, const char* typeBox, bool documentLists)
{
    // Coordinates are twips inside the frame. A place given only left and top has width and height
    // 0, so its label takes the size its caption needs. The third field sets layoutPlacesCmd;
    // foldPlacesCmdBesideExtraItem keeps its default false.
    StatFrame f{1095,
                {{typeLabel, 360, 240},          {typeBox, 1320, 187, 2175, 330},
                 {"Labe4", 3720, 240},           {"DTP0", 4200, 165, 1575, 330},
                 {"Labe1", 6225, 240},           {"DTP1", 6840, 165, 1575, 330},
                 {"LabOD", 8490, 240, 840},      {"TxtOD", 9360, 165, 1215, 330},
                 {"Labe0", 360, 720},            {"CmbF3", 1320, 660, 2175, 330},
                 {"CmdQGys", 3220, 690, 255, 255},
                 {"Labe2", 3615, 720},           {"CmbLB", 4200, 660, 1575, 330},
                 {"Labe3", 5880, 720},           {"Txt", 6840, 638, 1575, 330},
                 {"CmdQuery", 8125, 670, 255, 265},
                 {"Cmd", 10920, 616, 2055, 375}},
                documentLists};
    // Only the document lists get the attribute and extended boxes. Their tops (1133 to 1665) lie
    // below the frame height of 1095, so they show only when the frame unfolds. LabDown and LabUP
    // sit at left 120 as the fold switches.
    if (documentLists)
        f.places.insert(f.places.end(),
                        {{"LabSX", 8520, 705, 840},         {"TxtSX", 9390, 638, 1215, 330},
                         {"Labe6", 360, 1215},              {"TxtF2", 1320, 1133, 2175, 330},
                         {"Labe7", 3615, 1215},             {"TxtF5", 4200, 1133, 1575, 330},
                         {"Labe8", 5880, 1215},             {"TxtF4", 6840, 1133, 1575, 330},
                         {"Labe9", 360, 1665},              {"TxtF0", 1320, 1607, 2175, 330},
                         {"Labe10", 3615, 1665},            {"TxtF10", 4200, 1607, 1575, 330},
                         {"Labe11", 6090, 1665},            {"TxtF9", 6840, 1607, 1575, 330},
                         {"LabDown", 120, 870, 180, 150},   {"LabUP", 120, 1800, 180, 150}});
    return f;
}

// The outbound cost's frame: the same two rows, a little wider at the left
// and a little lower, without attribute and extended boxes.
StatFrame outboundCostFrame()
{
    // Height is 1215, and both Cmd flags keep their default false. Here Cmd sits at the end of the
    // second row (left 8640).
    return {1215,
            {{"Labe5", 120, 240},          {"CmbS2", 1080, 187, 2415, 330},
             {"Labe4", 3720, 240},         {"DTP0", 4200, 165, 1575, 375},
             {"Labe1", 6225, 240},         {"DTP1", 6840, 165, 1575, 375},
             {"LabOD", 8520, 247, 840, 210}, {"TxtOD", 9510, 165, 1215, 375},
             {"Labe0", 120, 720},          {"CmbF3", 1080, 660, 2415, 330},
             {"CmdQGys", 3230, 710, 255, 255},
             {"Labe2", 3615, 720},         {"CmbLB", 4200, 660, 1575, 330},
             {"Labe3", 5880, 720},         {"Txt", 6840, 638, 1575, 375},
             {"CmdQuery", 8125, 670, 255, 320},
             {"Cmd", 8640, 638, 2055, 375}}};
}

// The stocktaking statistics' frame: the period and the extra item, then the
// category, the goods code and the run button, then the extended boxes.
StatFrame stocktakingFrame()
{
    // There is no type list or unit box, so the first row starts with the period. The trailing
    // false, true leave layouts from placing Cmd, but let folding and unfolding move it beside or
    // under the extra item's box.
    return {1095,
            {{"Labe4", 990, 240, 0, 210},    {"DTP0", 1320, 165, 1575, 330},
             {"Labe1", 3465, 240, 0, 210},   {"DTP1", 4200, 165, 1575, 330},
             {"LabOD", 5880, 240, 840, 210}, {"TxtOD", 6840, 165, 1575, 330},
             {"Labe2", 780, 720, 0, 210},    {"CmbLB", 1320, 660, 1575, 330},
             {"Labe3", 3195, 720, 0, 210},   {"Txt", 4200, 638, 1575, 330},
             {"CmdQuery", 5490, 670, 255, 265},
             {"Cmd", 6840, 600, 2055, 375},
             {"Labe6", 360, 1215, 0, 210},   {"TxtF2", 1320, 1133, 2175, 330},
             {"Labe7", 3615, 1215, 0, 210},  {"TxtF5", 4200, 1133, 1575, 330},
             {"Labe8", 5880, 1215, 0, 210},  {"TxtF4", 6840, 1133, 1575, 330},
             {"Labe9", 360, 1665, 0, 210},   {"TxtF0", 1320, 1607, 2175, 330},
             {"Labe10", 3615, 1665, 0, 210}, {"TxtF10", 4200, 1607, 1575, 330},
             {"Labe11", 6090, 1665, 0, 210}, {"TxtF9", 6840, 1607, 1575, 330},
             {"LabDown", 120, 870, 180, 150}, {"LabUP", 120, 1800, 180, 150}},
            false,
            true};
}

// The rows are pushed in a fixed order, and StatMemberOf falls back to the first of them, Lst.
// Each member appears once, so its lookup finds exactly one row.
std::vector<StatMemberRow> makeTable()
{
    // Each shape list indexes this row's columns. In C3, which lists its columns without
    // withGoods, there are four document columns, so goods sits at 4, measure at 9, Counted at 11
    // and Amount at 14. Its alwaysHidden {7, 16} are the category code and the Key. In MLLst,
    // alwaysHidden {8, 17, 1, 4} is the category code, the Key, and the date and note that only
    // its prints read.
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
                  "SumSL"},
                 documentFrame("Labe5", "CmbS2", true)});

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
                  "SumSL"},
                 documentFrame("Labe5", "CmbS2", false)});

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
                 {5, {8, 15}, 10, 11, 13, 11, 13, {13}, {6}, -1, 14, true},
                 {false, true, false, false, "出库单位", 0},
                 StatPrices::Cost,
                 {{{"Menu_print1", "&A.明细表", K::Detail, true, true}, {"Menu_print2", "&B.汇总表", K::Summary, true, false}},
                  StagePlainPrint,
                  {{{"成本统计明细", "Plstcb.vxp"}, {"成本统计汇总", "Psumcb.vxp"}, {}}},
                  C::Quantity,
                  "SumSl",
                  false,
                  true},
                 outboundCostFrame()});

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
                  "SumSl"},
                 documentFrame("Labe6", "CmbDan", false)});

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
                  true},
                 stocktakingFrame()});
    return t;
}

}  // namespace

// Every caller shares one table. The returned reference points into a static vector that is never
// changed after it is built, so the reference stays valid for the program's life.
const StatMemberRow& StatMemberOf(StatMember member)
{
    // A function-local static is initialised once, on the first call, and C++11 makes that
    // initialisation safe even if two threads call at once. makeTable runs only then.
    static const std::vector<StatMemberRow> table = makeTable();
    // This is a linear scan over the five rows; the first row whose member matches is returned.
    for (const StatMemberRow& row : table)
        if (row.member == member)
            return row;
    // A member with no row gets Lst's row rather than an error. front() is valid because makeTable
    // always pushes rows.
    return table.front();
}

// Returns the position of the first column showing `cell`. For example, Amount in Lst gives 13 and
// Delivered in DZLst gives 11, while UnitName in C3 gives -1 because stocktaking has no unit
// column.
int StatColumnOf(const StatMemberRow& row, StatCell cell)
{
    for (size_t c = 0; c < row.columns.size(); ++c)
        if (row.columns[c].cell == cell)
            return int(c);
    // Callers must test for -1 before indexing a grid column with the result.
    return -1;
}

// Matching is exact and case-sensitive against each mode's whoami. C3's single mode has an empty
// whoami, so only an empty string matches it; any other string falls to that same first mode.
const StatModeRow& StatModeRowOf(const StatMemberRow& row, const QString& whoami)
{
    // QLatin1String reads the mode's narrow string as Latin-1 for the comparison, without building
    // a QString.
    for (const StatModeRow& mode : row.modes)
        if (whoami == QLatin1String(mode.whoami))
            return mode;
    // An unknown whoami gets the member's first mode, which the header names the default. modes
    // must not be empty, or front() is undefined.
    return row.modes.front();
}

// `kind` is normally the chosen mode's kind. Only the statement's kinds decides how many codes
// come back.
QList<int> StatKindCodes(const StatStatement& s, DocKind kind)
{
    // Stocktaking lists stocktaking documents whatever kind is passed, so the mode has no effect
    // here.
    if (s.kinds == StatKinds::Stocktaking)
        return {code(DocKind::Stocktaking)};
    // A delivery kind with code c gives {c, c + 1}. This relies on each return kind's code being
    // one above its delivery kind, as StatKinds::ModeAndReturn states.
    if (s.kinds == StatKinds::ModeAndReturn)
        return {code(kind), code(kind) + 1};
    // For StatKinds::Mode, the run lists the mode's own kind alone.
    return {code(kind)};
}
