#pragma once
// The menu items whose window opens modeless, a child of the main window, or
// modal: the windows tests open one after another from the main menu.

#include "core/App.h"
#include "core/MenuModel.h"
#include "core/WindowRegistry.h"

#include <QStringList>
#include <functional>

// The leaf items of the main menu whose registered window opens in `mode`,
// by item name, in menu order.
inline QStringList MenuItemsOpening(App& app, WindowMode mode)
{
    QStringList out;
    std::function<void(const MenuItem*)> walk = [&](const MenuItem* item) {
        for (const MenuItem* child : item->children)
            walk(child);
        const WindowEntry* entry = app.Windows.find(item->name);
        if (item->children.empty() && entry && entry->mode == mode)
            out << item->name;
    };
    for (const MenuItem* top : app.Menus.topLevel())
        walk(top);
    return out;
}

inline QStringList ModelessMenuItems(App& app)
{
    return MenuItemsOpening(app, WindowMode::Modeless);
}
