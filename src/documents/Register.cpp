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

template <class W>
QWidget* make(App& app, QWidget* parent)
{
    return new W(app, parent);
}

}  // namespace

void RegisterDocumentWindow(WindowRegistry& reg, DocType type, std::function<QWidget*(App&, QWidget*)> make)
{
    const DocTypeInfo& t = DocTypeOf(type);
    reg.modeless(QLatin1String(t.menu.item), std::move(make), OperatorRight(t.rightGroup, RightGroupOn));
}

void RegisterDocumentWindows(WindowRegistry& reg)
{
    const struct {
        DocType type;
        QWidget* (*make)(App&, QWidget*);
    } windows[] = {
        {DocType::PurchaseReceipt, make<PurchaseReceiptWindow>},
        {DocType::ProductionReceipt, make<ProductionReceiptWindow>},
        {DocType::PurchaseReturn, make<PurchaseReturnWindow>},
        {DocType::ReworkReturn, make<ReworkReturnWindow>},
        {DocType::DepartmentIssue, make<DepartmentIssueWindow>},
        {DocType::SalesDelivery, make<SalesDeliveryWindow>},
        {DocType::DepartmentReturn, make<DepartmentReturnWindow>},
        {DocType::CustomerReturn, make<CustomerReturnWindow>},
        {DocType::Stocktaking, make<C2>},
    };
    for (const auto& w : windows)
        RegisterDocumentWindow(reg, w.type, w.make);
}
