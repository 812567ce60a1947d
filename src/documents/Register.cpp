/*
 * Puts each stock-document type's window in the registry under its DocTypeOf row's menu item,
 * guarded by that row's rights group. RegisterDocumentWindows feeds a fixed table of type, window
 * class and shared window name to RegisterDocumentWindow, which picks the kind of entry.
 */
#include "documents/Register.h"

#include "core/DocTypes.h"
#include "core/Permissions.h"
#include "core/WindowRegistry.h"
#include "documents/inbound/B1.h"
#include "documents/outbound/D1.h"
#include "documents/stockreturn/D3.h"
#include "documents/stocktaking/C2.h"
#include "documents/supplierreturn/B3.h"
#include "widgets/NoRightsRefusal.h"

namespace {

// A plain function per window class, so each table row can hold its constructor as a pointer.
template <class W>
QWidget* make(App& app, QWidget* parent)
{
    return new W(app, parent);
}

}  // namespace

void RegisterDocumentWindow(WindowRegistry& reg, DocType type, std::function<QWidget*(App&, QWidget*)> make,
                            const QString& window)
{
    const DocTypeInfo& t = DocTypeOf(type);
    const QString item = QLatin1String(t.menu.item);
    Right right = OperatorRight(t.rightGroup, RightGroupOn);
    // No shared name: the type gets its own instance, kept under its menu item.
    if (window.isEmpty()) {
        reg.modeless(item, std::move(make), std::move(right));
        return;
    }
    // Here `make` must build a StockDocForm. With D1 open on DepartmentIssue, choosing the
    // SalesDelivery item finds docType differs, so D1 closes and loads again as SalesDelivery.
    reg.modelessReloadedInMode<StockDocForm>(
        item, window,
        [make = std::move(make)](App& app, QWidget* parent) { return static_cast<StockDocForm*>(make(app, parent)); },
        [type](App&, const StockDocForm* w) { return w->docType() == type; }, std::move(right));
}

void RegisterDocumentWindows(WindowRegistry& reg)
{
    // The two sides of a kind share its window (B1, B3, D1, D3).
    const struct {
        DocType type;
        QWidget* (*make)(App&, QWidget*);
        const char* window;
    } windows[] = {
        {DocType::PurchaseReceipt, make<PurchaseReceiptWindow>, "B1"},
        {DocType::ProductionReceipt, make<ProductionReceiptWindow>, "B1"},
        {DocType::PurchaseReturn, make<PurchaseReturnWindow>, "B3"},
        {DocType::ReworkReturn, make<ReworkReturnWindow>, "B3"},
        {DocType::DepartmentIssue, make<DepartmentIssueWindow>, "D1"},
        {DocType::SalesDelivery, make<SalesDeliveryWindow>, "D1"},
        {DocType::DepartmentReturn, make<DepartmentReturnWindow>, "D3"},
        {DocType::CustomerReturn, make<CustomerReturnWindow>, "D3"},
        {DocType::Stocktaking, make<C2>, nullptr},
    };
    // fromLatin1 turns Stocktaking's null name into an empty string, so it gets a plain entry.
    for (const auto& w : windows)
        RegisterDocumentWindow(reg, w.type, w.make, QString::fromLatin1(w.window));
}
