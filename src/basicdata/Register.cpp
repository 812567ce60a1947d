#include "basicdata/Register.h"

#include "basicdata/A1.h"
#include "basicdata/A12.h"
#include "basicdata/A2.h"
#include "basicdata/A3.h"
#include "basicdata/A4.h"
#include "core/WindowRegistry.h"

void RegisterBasicDataWindows(WindowRegistry& reg)
{
    reg.modeless<A1>(QStringLiteral("Menu_AA0"));
    reg.modeless<A2>(QStringLiteral("Menu_AA1"));
    reg.modeless<A12>(QStringLiteral("Menu_AA2"));
    reg.modeless<A3>(QStringLiteral("Menu_AA4"));
    // The goods item and the finished-products item open the one goods window
    // under their word (read when the item is chosen); an item chosen while it
    // shows the other word loads it again under its own.
    for (const bool products : {false, true})
        reg.modelessReloadedInMode<A4>(
            products ? QStringLiteral("Menu_AA6") : QStringLiteral("Menu_AA5"), QStringLiteral("A4"),
            [products](App& app, QWidget* parent) { return new A4(app, A4::wordForItem(app, products), parent); },
            [products](App& app, const A4* w) { return w->theHname == A4::wordForItem(app, products); });
}
