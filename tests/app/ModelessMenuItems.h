#pragma once
// The menu items whose window opens modeless, a child of the main window:
// the windows tests open one after another from the main menu.

#include "core/App.h"
#include "core/MenuModel.h"
#include "core/WindowRegistry.h"

#include <QStringList>
#include <functional>

// The leaf items of the main menu whose registered window is modeless, by
// item name, in menu order.
inline QStringList ModelessMenuItems(App& app)
{
    QStringList out;
    std::function<void(const MenuItem*)> walk = [&](const MenuItem* item) {
        for (const MenuItem* child : item->children)
            walk(child);
        const WindowEntry* entry = app.Windows.find(item->name);
        if (item->children.empty() && entry && entry->mode == WindowMode::Modeless)
            out << item->name;
    };
    for (const MenuItem* top : app.Menus.topLevel())
        walk(top);
    return out;
}
