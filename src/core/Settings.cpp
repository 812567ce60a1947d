/*
 * Brings the sysinfo rows of the open account set into App and shapes the main menu from them.
 * LoadSettings reads the rows ordered by ID and then rowid, and hands each one to applyRow.
 * applyRow stores an option through optionGlobal, sets decimal formats and terms, or treats the ID
 * as a document-type setting, gathering DocTypeSides (the counter-party kinds of the types in use)
 * as it goes. Only after every row has been read do applyMenuRules, NumberMainMenu and
 * ApplyEditionRule run, in that order: numbering sees the visibility that the rows and rules
 * settled, and the edition rule hides items after they already have their numbers. The last three
 * functions read single settings for other callers.
 */
#include "core/Settings.h"

#include "core/App.h"
#include "core/DocTypes.h"
#include "core/MenuModel.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"

#include <cmath>
#include <optional>

namespace {

// A stored value as a 16-bit whole number, rounded half to even; none for a
// null, a text or a value out of range.
std::optional<int> smallInt(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    // ok is false when QVariant cannot convert the value, for example a text made of letters, and
    // such a value is then refused.
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // std::nearbyint, under the default rounding mode, rounds halves to even: 2.5 gives 2 and 3.5
    // gives 4. The range check runs after rounding, so 32767.4 is kept as 32767 while 32767.6 is
    // refused.
    const double r = std::nearbyint(d);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return int(r);
}

// A null or a text compares unequal to every number.
bool equals(const QVariant& v, double n)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == n;
}

// Maps a settings ID to the App field it fills. For any other ID it returns nullptr, which sends
// applyRow on to its own switch.
int* optionGlobal(App& app, int id)
{
    switch (id) {
    case SetNoOverIssue: return &app.NoOverIssue;
    case SetLockDocPrice: return &app.LockDocPrice;
    case SetFreezeCost: return &app.FreezeCost;
    case SetNoNegativeQty: return &app.NoNegativeQty;
    case SetWithPrices: return &app.WithPrices;
    case SetAlarmBelowMin: return &app.AlarmBelowMin;
    case SetAlarmAboveMax: return &app.AlarmAboveMax;
    case SetAdminEditStock: return &app.AdminEditStock;
    case SetAdminEditOpening: return &app.AdminEditOpening;
    case SetReportStartDay: return &app.ReportStartDay;
    case SetOfferCustomerPrice: return &app.OfferCustomerPrice;
    case SetPaidOnReceipt: return &app.PaidOnReceipt;
    case SetReceivedOnIssue: return &app.ReceivedOnIssue;
    case SetExcelLineImport: return &app.ExcelLineImport;
    case SetAutoDeductParts: return &app.AutoDeductParts;
    default: return nullptr;
    }
}

// A setval of exactly 1 means the type is in use: its menu item takes the stored name as its
// caption, and its counter-party kind is raised in sides. Any other value, null included, hides
// the type's items. A type in use with a null name returns before ShowDocTypeItems, so its items
// keep the visibility they had.
void applyDocumentType(MenuModel& menus, DocTypeSides& sides, DocType type, const QVariant& setval,
                       const QVariant& setstr)
{
    const DocTypeInfo& t = DocTypeOf(type);
    const bool inUse = equals(setval, 1);
    if (inUse) {
        if (setstr.isNull())
            return;  // a type in use without a name: passed over like a missing row
        menus.setCaption(QLatin1String(t.menu.item), setstr.toString());
        RaiseDocTypeSides(sides, t);
    }
    ShowDocTypeItems(menus, t, inUse);
}

// One settings row; rows of other IDs are passed over.
void applyRow(App& app, DocTypeSides& sides, int id, const QVariant& setval, const QVariant& setstr)
{
    // IDs mapped by optionGlobal are settled first and return at once; a value that smallInt
    // refuses leaves the global as it was.
    MenuModel& menus = app.Menus;
    if (int* global = optionGlobal(app, id)) {
        if (const auto v = smallInt(setval))
            *global = *v;
        return;
    }
    switch (id) {
    // FormatPattern takes the count by reference and caps it at 12. A stored 20 therefore leaves
    // PriceDecimals at 12 and PriceFormat at "#0." followed by twelve zeros, while 0 or a negative
    // count gives "#0".
    case SetPriceDecimals:
        if (const auto v = smallInt(setval)) {
            app.PriceDecimals = *v;
            app.PriceFormat = FormatPattern(app.PriceDecimals);
        }
        break;
    case SetAmountDecimals:
        if (const auto v = smallInt(setval)) {
            app.AmountDecimals = *v;
            app.AmountFormat = FormatPattern(app.AmountDecimals);
        }
        break;
    // Anything other than exactly 1, null included, turns this flag off. The option globals
    // differ: a null leaves them unchanged.
    case SetInboundRefPrice:
        app.InboundRefPrice = equals(setval, 1) ? 1 : 0;
        break;
    case SetCostPlusFeePrice:
        app.CostPlusFeePrice = equals(setval, 1) ? 1 : 0;
        break;
    // A value of 0 clears the name even when a text is stored; otherwise a null text keeps the
    // previous name.
    case SetHpsxName:
        if (equals(setval, 0))
            app.HpsxName.clear();
        else if (!setstr.isNull())
            app.HpsxName = setstr.toString();
        break;
    // The term also becomes the front of the menu caption, followed by a fixed suffix.
    case SetProductWord:
        if (!setstr.isNull()) {
            app.ProductTerm = setstr.toString();
            menus.setCaption(QStringLiteral("Menu_AA6"), app.ProductTerm + QStringLiteral("档案"));
        }
        break;
    case SetGoodsWord:
        if (!setstr.isNull()) {
            app.GoodsTerm = setstr.toString();
            menus.setCaption(QStringLiteral("Menu_AA4"), app.GoodsTerm + QStringLiteral("类别"));
            menus.setCaption(QStringLiteral("Menu_AA5"), app.GoodsTerm + QStringLiteral("档案"));
        }
        break;
    // The term is only stored here; applyMenuRules puts it into the Menu_AA5 caption later, when
    // Menu_AA6 is visible.
    case SetPartWord:
        if (!setstr.isNull())
            app.PartTerm = setstr.toString();
        break;
    // Menu_AA6 shows only for a value of exactly 1, and applyMenuRules tests this visibility
    // before it recaptions Menu_AA5.
    case SetSeparatePartFiles:
        menus.setVisible(QStringLiteral("Menu_AA6"), equals(setval, 1));
        break;
    default:
        // Every remaining ID is looked up as a document-type setting; an ID that is not one is
        // ignored.
        if (const std::optional<DocType> type = DocTypeOfSetting(id))
            applyDocumentType(menus, sides, *type, setval, setstr);
        break;
    }
}

void setAllVisible(MenuModel& menus, std::initializer_list<const char*> items, bool visible)
{
    for (const char* name : items)
        menus.setVisible(QLatin1String(name), visible);
}

// Uses only the sides gathered from the types in use and the WithPrices global, so it has to run
// after every row has been applied.
void applyMenuRules(App& app, const DocTypeSides& sides)
{
    MenuModel& menus = app.Menus;
    const bool warehouse = app.isWarehouseEdition();

    setAllVisible(menus, {"Menu_AA0", "Menu_E00", "Menu_EE0", "Menu_EE3", "Menu_EE4"}, sides.supplier);

    // In the warehouse edition, a customer side hides the customer item, Menu_E and Menu_Eml
    // outright; otherwise the customer items simply follow sides.customer.
    if (sides.customer && warehouse)
        setAllVisible(menus, {"Menu_AA1", "Menu_E", "Menu_Eml"}, false);
    else
        setAllVisible(menus, {"Menu_AA1", "Menu_E01", "Menu_EE1", "Menu_EE5", "Menu_EE6"}, sides.customer);

    // With prices and a customer side, Menu_Eml is shown again here even when the warehouse branch
    // above hid it; Menu_E is not touched in this branch.
    if ((sides.supplier || sides.customer) && app.WithPrices != 0) {
        setAllVisible(menus, {"menu_Ecb", "Menu_Ell"}, true);
        menus.setVisible(QStringLiteral("Menu_Eml"), sides.customer);
    } else {
        setAllVisible(menus, {"Menu_E", "menu_Ecb", "Menu_Eml", "Menu_Ell"}, false);
    }

    menus.setVisible(QStringLiteral("Menu_AA2"), sides.department);
    menus.setVisible(QStringLiteral("Menu_BB7"), sides.supplierReturnStats);
    menus.setVisible(QStringLiteral("Menu_DD7"), sides.stockReturnStats);

    // When Menu_AA6 is visible, the part term replaces any goods-term caption that applyRow gave
    // Menu_AA5.
    if (menus.isVisible(QStringLiteral("Menu_AA6")))
        menus.setCaption(QStringLiteral("Menu_AA5"), app.PartTerm + QStringLiteral("档案"));
}

// Numbers one run of items, prefix + 0 to count - 1 (a missing one passed
// over), then any item that follows them in the menu tree (a document type's
// item added after the design's); `n` carries on across calls that share a menu.
void numberItems(MenuModel& menus, const QString& prefix, int count, bool numberSeparators, int& n)
{
    // Runs past count for as long as items keep existing, and stops at the first missing index at
    // or beyond count. Take prefix Menu_AA with count 7, items 0 to 8 present and item 4 hidden:
    // items 0-3 and 5-8 become &1. to &8.
    for (int i = 0;; ++i) {
        MenuItem* it = menus.item(prefix + QString::number(i));
        if (!it && i >= count)
            break;
        if (!it || !it->visible)
            continue;
        // Separators are passed over unless numberSeparators is set, which only the Menu_E0 call
        // does.
        if (!numberSeparators && it->isSeparator())
            continue;
        // An earlier number "&n." is dropped; so is the start of a caption that
        // merely begins with "&" (even one shorter than three characters).
        QString caption = it->caption;
        // Exactly three characters go after a leading "&", so "&3.Stock" becomes "Stock" before it
        // is renumbered.
        if (caption.startsWith(QLatin1Char('&')))
            caption = caption.mid(3);
        it->caption = QLatin1Char('&') + QString::number(n) + QLatin1Char('.') + caption;
        ++n;
    }
}

}  // namespace

// A null item pointer gives a null QString.
QString DocTypeMenuItem(DocType type)
{
    const char* item = DocTypeOf(type).menu.item;
    return item ? QString::fromLatin1(item) : QString();
}

// Any counter-party kind other than supplier or customer counts as the department side. Flags are
// only ever set, never cleared, so sides builds up over all the types in use.
void RaiseDocTypeSides(DocTypeSides& sides, const DocTypeInfo& type)
{
    switch (type.counterParty) {
    case UnitKind::Supplier: sides.supplier = true; break;
    case UnitKind::Customer: sides.customer = true; break;
    default: sides.department = true; break;
    }
    if (type.kind == DocKind::SupplierReturn)
        sides.supplierReturnStats = true;
    if (type.kind == DocKind::StockReturn)
        sides.stockReturnStats = true;
}

// The report item is hidden for a type out of use but is not shown here for one in use, so in that
// case it keeps its earlier visibility.
void ShowDocTypeItems(MenuModel& menus, const DocTypeInfo& type, bool inUse)
{
    menus.setVisible(QLatin1String(type.menu.item), inUse);
    if (type.menu.companion)
        menus.setVisible(QLatin1String(type.menu.companion), inUse);
    if (!inUse && type.menu.reportItem)
        menus.setVisible(QLatin1String(type.menu.reportItem), false);
}

// A type not offered in the warehouse edition loses its main item; a type that is offered keeps
// its item but loses its companion.
void ApplyEditionRule(App& app)
{
    if (!app.isWarehouseEdition())
        return;
    for (const DocTypeInfo& t : DocTypes()) {
        if (!t.warehouseEdition)
            app.Menus.setVisible(QLatin1String(t.menu.item), false);
        else if (t.menu.companion)
            app.Menus.setVisible(QLatin1String(t.menu.companion), false);
    }
    app.Menus.setVisible(QStringLiteral("Menu_E"), false);
}

// Each menu restarts at 1. numberItems still numbers extra items that follow consecutively after
// each of these counts.
void NumberMainMenu(MenuModel& menus)
{
    int n = 1;
    numberItems(menus, QStringLiteral("Menu_AA"), 7, false, n);
    n = 1;
    numberItems(menus, QStringLiteral("Menu_BB"), 8, false, n);
    n = 1;
    numberItems(menus, QStringLiteral("Menu_DD"), 8, false, n);
    // Menu_E0 and Menu_EE hang under the one accounts menu: one count for both.
    n = 1;
    // n is not reset between these two calls: if two Menu_E0 entries are numbered, Menu_EE starts
    // at &3.
    numberItems(menus, QStringLiteral("Menu_E0"), 2, true, n);
    numberItems(menus, QStringLiteral("Menu_EE"), 7, false, n);
}

void LoadSettings(App& app)
{
    // Row by row as read: a read that fails ends the load quietly, the rows read before it
    // applied, nothing after it (not the menu rules either).
    DocTypeSides sides;
    try {
        // Ordering by ID and then rowid applies duplicate IDs in insertion order, so a later
        // duplicate overrides what an earlier one set.
        Statement rows(app.CurrentDatabase, QStringLiteral("SELECT ID, setval, setstr FROM sysinfo ORDER BY ID, rowid"));
        while (rows.step()) {
            bool ok = false;
            const double id = rows.column(0).toDouble(&ok);
            // The ID must be whole and below 1e9 in size for the int cast to be exact: 12.0 is
            // applied as 12, while 12.5 or a text ID is skipped.
            if (ok && id == std::trunc(id) && std::abs(id) < 1e9)
                applyRow(app, sides, int(id), rows.column(1), rows.column(2));
        }
    } catch (const DbError&) {
        // Returns before the menu rules, so a failed read leaves the menu unshaped while the rows
        // already applied stay applied.
        return;
    }
    applyMenuRules(app, sides);
    NumberMainMenu(app.Menus);
    ApplyEditionRule(app);
    // Listeners hear about the menu changes once, after all of them are made.
    app.Menus.notifyChanged();
}

QString SettingText(const Database& db, int id)
{
    // The ID is pasted into the SQL as a number, and a failed query is not caught here. If
    // duplicates exist, only the first returned row is read.
    const RecordSet rs = db.query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID=%1").arg(id));
    if (rs.isEmpty() || equals(rs.value(0, 0), 0))
        return QString();
    return rs.text(0, 1);
}

double SettingValue(const Database& db, int id)
{
    // The number makes a round trip through text: SqlScalar writes a double with at most 15
    // significant digits, and BoxValue strips blanks before reading it back.
    return BoxValue(SqlScalar(db, QStringLiteral("SELECT setval FROM sysinfo WHERE ID = ?"), {id}));
}

QString SettingStoredText(const Database& db, int id)
{
    // Returns whatever SqlScalar gives, so a failed read, a missing row and a null setstr all look
    // like empty text.
    return SqlScalar(db, QStringLiteral("SELECT setstr FROM sysinfo WHERE ID = ?"), {id});
}
