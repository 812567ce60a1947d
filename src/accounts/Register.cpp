#include "accounts/Register.h"

#include "accounts/LedgerForm.h"
#include "accounts/VoucherForm.h"
#include "core/WindowRegistry.h"

void RegisterAccountWindows(WindowRegistry& reg)
{
    // Each window serves the payable side and the receivable side, one item
    // each: an item chosen while the window shows the other side loads it
    // again on its own side.
    const auto voucher = [&reg](const QString& item, const QString& window, auto make, DocKind kind) {
        using W = std::remove_pointer_t<decltype(make(std::declval<App&>(), kind, nullptr))>;
        reg.modelessReloadedInMode<W>(
            item, window, [make, kind](App& app, QWidget* parent) { return make(app, kind, parent); },
            [kind](App&, const W* w) { return w->lb() == code(kind); });
    };
    const auto added = [](App& app, DocKind kind, QWidget* parent) { return new YingLst(app, kind, parent); };
    const auto paid = [](App& app, DocKind kind, QWidget* parent) { return new PayLst(app, kind, parent); };
    voucher(QStringLiteral("Menu_E00"), QStringLiteral("YingLst"), added, DocKind::AddedPayable);
    voucher(QStringLiteral("Menu_E01"), QStringLiteral("YingLst"), added, DocKind::AddedReceivable);
    voucher(QStringLiteral("Menu_EE0"), QStringLiteral("PayLst"), paid, DocKind::Payment);
    voucher(QStringLiteral("Menu_EE1"), QStringLiteral("PayLst"), paid, DocKind::Receipt);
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
