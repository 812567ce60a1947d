#include "accounts/Register.h"

#include "accounts/LedgerForm.h"
#include "accounts/VoucherForm.h"
#include "core/WindowRegistry.h"

namespace {

// A voucher window's item for one side, sharing the window `instance` with
// the other side's item.
template <class W>
void registerVoucherSide(WindowRegistry& reg, const QString& item, const QString& instance, DocKind kind)
{
    reg.modelessReloadedInMode<W>(
        item, instance, [kind](App& app, QWidget* parent) { return new W(app, kind, parent); },
        [kind](App&, const W* w) { return w->lb() == code(kind); });
}

}  // namespace

void RegisterAccountWindows(WindowRegistry& reg)
{
    // Each window serves the payable side and the receivable side, one item
    // each: an item chosen while the window shows the other side loads it
    // again on its own side.
    registerVoucherSide<YingLst>(reg, QStringLiteral("Menu_E00"), QStringLiteral("YingLst"), DocKind::AddedPayable);
    registerVoucherSide<YingLst>(reg, QStringLiteral("Menu_E01"), QStringLiteral("YingLst"), DocKind::AddedReceivable);
    registerVoucherSide<PayLst>(reg, QStringLiteral("Menu_EE0"), QStringLiteral("PayLst"), DocKind::Payment);
    registerVoucherSide<PayLst>(reg, QStringLiteral("Menu_EE1"), QStringLiteral("PayLst"), DocKind::Receipt);
    // The ledgers, each item on its side with its caption.
    for (const int lb : {10, -10}) {
        const bool payable = lb == 10;
        const QString general = payable ? QStringLiteral("应付货款总账") : QStringLiteral("应收账款总账");
        const QString detail = payable ? QStringLiteral("应付账款明细") : QStringLiteral("应收账款明细");
        const auto onSide = [lb](App&, const LedgerForm* w) { return w->LB == lb; };
        reg.modelessReloadedInMode<KuanHz>(
            GeneralLedgerItem(lb), QStringLiteral("KuanHz"),
            [lb, general](App& app, QWidget* parent) { return new KuanHz(app, lb, general, parent); }, onSide);
        reg.modelessReloadedInMode<KuanMx>(
            DetailLedgerItem(lb), QStringLiteral("KuanMx"),
            [lb, detail](App& app, QWidget* parent) { return new KuanMx(app, lb, detail, parent); }, onSide);
    }
}
