/*
 * Works out what a statistics window needs before it reads any line: its mode, its list of
 * document types, its units, its grid headers and whether prices are shown. sideOf turns a mode
 * code into two document types. singleItems, pairItems and salesItems build the type items from
 * the menu's captions and visibility and from the extra-item settings; StatTypeItems picks one of
 * them by the member row's type list. StatHeaders fills the member's heading templates, and
 * StatAmountsHidden and StatMayPrint weigh the member's price rule against the viewer's rights.
 */
#include "reports/StatisticsModes.h"

#include "basicdata/UnitPicker.h"
#include "core/DocTypes.h"
#include "core/MenuModel.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "platform/Database.h"

namespace {

// A type's name as its menu item shows it, without the access prefix "&1.".
QString typeName(const MenuModel& menus, DocType type)
{
    return menus.caption(DocTypeMenuItem(type)).mid(3);
}

// A type counts as in use exactly when its menu item is visible.
bool typeOffered(const MenuModel& menus, DocType type)
{
    return menus.isVisible(DocTypeMenuItem(type));
}

QString extraCaption(const Database& db, DocType type)
{
    try {
        return SettingText(db, DocTypeOf(type).extraItemSetting());
    } catch (const DbError&) {
        return QString();
    }
}

// Two captions as one label: both when they differ, one when equal or alone.
QString joinCaptions(const QString& a, const QString& b)
{
    // Worked cases: ("批号", "") gives "批号", ("批号", "批号") gives "批号", and ("批号", "单号") gives
    // "批号/单号".
    if (a.isEmpty() || b.isEmpty())
        return a + b;
    return a == b ? a : a + QLatin1Char('/') + b;
}

int unitKindOf(DocType type)
{
    // The unit kind is the numeric code of the type's counter-party.
    return code(DocTypeOf(type).counterParty);
}

// The two document types of a side and the unit kind of both together.
struct Side {
    DocType first, second;
    int allUnitKind;
};

Side sideOf(const QString& whoami)
{
    // Any mode other than B4, D2 or D4, including B2 and unknown codes, falls to the receipt side.
    if (whoami == QLatin1String("B4"))
        return {DocType::PurchaseReturn, DocType::ReworkReturn, StatSuppliersAndDepartments};
    if (whoami == QLatin1String("D2"))
        return {DocType::DepartmentIssue, DocType::SalesDelivery, StatCustomersAndDepartments};
    if (whoami == QLatin1String("D4"))
        return {DocType::DepartmentReturn, DocType::CustomerReturn, StatCustomersAndDepartments};
    return {DocType::PurchaseReceipt, DocType::ProductionReceipt, StatSuppliersAndDepartments};
}

// One item per type of the side in use, and the all-types item.
std::vector<StatTypeItem> singleItems(const Side& side, const QString& word, const MenuModel& menus,
                                      const Database& db)
{
    std::vector<StatTypeItem> items;
    for (DocType t : {side.first, side.second})
        if (typeOffered(menus, t))
            items.push_back({typeName(menus, t), {typeName(menus, t)}, unitKindOf(t), extraCaption(db, t)});
    // The all-types item appears only when both types are in use. Its empty names list stands for
    // every type of the kinds, and its unit kind is the side's mixed kind.
    if (items.size() == 2)
        items.push_back({QStringLiteral("所有") + word, {}, side.allUnitKind,
                         joinCaptions(items[0].extraCaption, items[1].extraCaption)});
    return items;
}

// One item per delivery type in use paired with its return type
// ("name&name"), and the all-types item when both pairs are there. A lone
// pair labels its extra item with both types' captions, or with the delivery
// type's alone where `loneDeliveryCaption` (the reconciliation statements).
std::vector<StatTypeItem> pairItems(const Side& side, const QString& allText, const MenuModel& menus,
                                    const Database& db, bool loneDeliveryCaption)
{
    std::vector<StatTypeItem> items;
    for (DocType t : {side.first, side.second}) {
        if (!typeOffered(menus, t))
            continue;
        // The return type is taken as the code right after its delivery type, so the DocType enum
        // must keep each return directly after its delivery.
        const DocType back = DocType(code(t) + 1);
        items.push_back({typeName(menus, t) + QLatin1Char('&') + typeName(menus, back),
                         {typeName(menus, t), typeName(menus, back)}, unitKindOf(t),
                         joinCaptions(extraCaption(db, t), extraCaption(db, back))});
    }
    // With both pairs the all-types item joins the two delivery types' captions only. A lone pair
    // without loneDeliveryCaption keeps the caption it joined from both of its types.
    if (items.size() == 2)
        items.push_back({allText, {}, side.allUnitKind,
                         joinCaptions(extraCaption(db, side.first), extraCaption(db, side.second))});
    else if (items.size() == 1 && loneDeliveryCaption)
        items[0].extraCaption = extraCaption(db, typeOffered(menus, side.first) ? side.first : side.second);
    return items;
}

// Sales issues, and customer returns with both when that type is in use.
std::vector<StatTypeItem> salesItems(const MenuModel& menus, const Database& db)
{
    const int customers = code(UnitKind::Customer);
    const QString sales = typeName(menus, DocType::SalesDelivery);
    // The sales item is always listed, even when its menu item is hidden. The return item and the
    // combined item, which names both types, appear only with customer returns.
    std::vector<StatTypeItem> items{{sales, {sales}, customers, extraCaption(db, DocType::SalesDelivery)}};
    if (typeOffered(menus, DocType::CustomerReturn)) {
        const QString back = typeName(menus, DocType::CustomerReturn);
        items.push_back({back, {back}, customers, extraCaption(db, DocType::CustomerReturn)});
        items.push_back({QStringLiteral("所有销售及退货"), {sales, back}, customers,
                         joinCaptions(items[0].extraCaption, items[1].extraCaption)});
    }
    return items;
}

bool inboundSide(DocKind kind)
{
    // Inbound documents and returns to suppliers make up the cost side. Every other kind counts as
    // the outbound side.
    return kind == DocKind::Inbound || kind == DocKind::SupplierReturn;
}

bool withDepartments(int unitKind)
{
    return unitKind == code(UnitKind::Department) || unitKind == StatSuppliersAndDepartments ||
           unitKind == StatCustomersAndDepartments;
}

}  // namespace

StatMode StatModeOf(StatMember member, const QString& whoami)
{
    const StatModeRow& mode = StatModeRowOf(StatMemberOf(member), whoami);
    return {QString::fromUtf8(mode.word), mode.kind, QString::fromUtf8(mode.caption)};
}

std::vector<StatTypeItem> StatTypeItems(StatMember member, const QString& whoami, const MenuModel& menus,
                                        const Database& db)
{
    const StatMemberRow& row = StatMemberOf(member);
    const StatModeRow& mode = StatModeRowOf(row, whoami);
    const QString word = QString::fromUtf8(mode.word);
    // The side follows the mode row's own code, not the caller's whoami, so a member with a single
    // mode always gets that mode's side.
    const Side side = sideOf(QString::fromLatin1(mode.whoami));
    switch (row.types) {
    case StatTypeList::Single: return singleItems(side, word, menus, db);
    case StatTypeList::Pairs:
        return pairItems(side, QStringLiteral("所有") + word + QStringLiteral("及退货"), menus, db,
                         member == StatMember::DZLst);
    case StatTypeList::Sales: return salesItems(menus, db);
    case StatTypeList::None: break;
    }
    // StatTypeList::None, and any value the switch misses, give an empty list.
    return {};
}

QStringList StatUnitItems(const Database& db, int unitKind)
{
    // The stat mixed kinds must equal the picker's, because unitKind is passed through unchanged.
    static_assert(StatSuppliersAndDepartments == PickSuppliersAndDepartments &&
                  StatCustomersAndDepartments == PickCustomersAndDepartments);
    return UnitItems(db, unitKind, {.dualRole = PickerOffersDualRole(db, unitKind, false), .kindBeforeCode = true});
}

StatShape StatShapeOf(StatMember member)
{
    return StatMemberOf(member).shape;
}

QStringList StatHeaders(StatMember member, const QString& word, const QString& extraCaption,
                        const QString& goodsTerm, const QString& hpsxName)
{
    const StatMemberRow& row = StatMemberOf(member);
    // The attribute name heads the measure column only when the member shows attributes and the
    // name is set. Otherwise the heading is "单位".
    const QString measure = row.showsAttribute && !hpsxName.isEmpty() ? hpsxName : QStringLiteral("单位");
    QStringList headers;
    for (const StatColumn& c : row.columns) {
        QString h = QString::fromUtf8(c.heading);
        // %x and %m replace the whole heading. Otherwise %w and %g are filled inside the text, so
        // "%w数量" with the word "入库" gives "入库数量".
        if (h == QLatin1String("%x"))
            h = extraCaption;
        else if (h == QLatin1String("%m"))
            h = measure;
        else
            h.replace(QLatin1String("%w"), word).replace(QLatin1String("%g"), goodsTerm);
        headers << h;
    }
    return headers;
}

bool StatAmountsHidden(StatMember member, DocKind kind, const StatTypeItem* chosen, const StatViewer& v)
{
    // Without prices in the set, amounts are hidden whatever the operator's rights.
    if (!v.withPrices)
        return true;
    switch (StatMemberOf(member).prices) {
    case StatPrices::BySide:
        if (inboundSide(kind))
            return !v.canSeeCost;
        // Outbound amounts need the profit right. If the chosen item includes departments, which
        // are valued at cost, they also need the cost right; with no chosen item only the profit
        // right counts.
        return !v.canSeeProfit || (!v.canSeeCost && chosen && withDepartments(chosen->unitKind));
    case StatPrices::Cost: return !v.canSeeCost;
    case StatPrices::Always: return false;
    }
    return false;
}

bool StatMayPrint(StatMember member, DocKind kind, const StatViewer& v)
{
    switch (StatMemberOf(member).prices) {
    // Printing follows the side's right alone, independent of WithPrices and of the chosen item.
    case StatPrices::BySide: return inboundSide(kind) ? v.canSeeCost : v.canSeeProfit;
    case StatPrices::Cost: return v.canSeeCost;
    case StatPrices::Always: return true;
    }
    return true;
}
