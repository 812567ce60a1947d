#include "core/WindowRegistry.h"

#include "core/App.h"
#include "core/MainFrame.h"

#include <optional>

void WindowRegistry::standIn(const QString& name, std::function<void(App&)> run)
{
    WindowEntry& e = m_entries[name];
    e.mode = WindowMode::Action;
    e.make = {};
    e.runModal = {};
    e.run = std::move(run);
}

QString LoginLinkEntry(LoginLink link)
{
    switch (link) {
    case LoginLink::AddOperator:
        return QStringLiteral("Login_S1");
    case LoginLink::SetPassword:
        return QStringLiteral("Login_S2");
    case LoginLink::None:
        break;
    }
    return {};
}

const WindowEntry* WindowRegistry::find(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : &*it;
}

namespace {

QString instanceOf(const App& app, const QString& name)
{
    const WindowEntry* e = app.Windows.find(name);
    return e && !e->instance.isEmpty() ? e->instance : name;
}

}  // namespace

QWidget* OpenedWindow(App& app, const QString& name)
{
    return app.Windows.opened.value(instanceOf(app, name)).get();
}

namespace {

QWidget* mainWidget(App& app)
{
    return app.MainWindow ? app.MainWindow->widget() : nullptr;
}

void openModeless(App& app, const QString& name, const WindowEntry& e)
{
    std::optional<ChildWindowPlace> place;
    if (QWidget* open = OpenedWindow(app, name)) {
        // A window that takes its mode at load is loaded again in this entry's
        // mode where it stood (as it stood: bringing it to the front restores it),
        // once it has closed as its close box closes it.
        const bool reload = e.inMode && !e.inMode(app, open);
        if (reload && app.MainWindow)
            place = app.MainWindow->childWindowPlace(open);
        if (!app.MainWindow || !app.MainWindow->raiseChildWindow(open))
            e.raiseAlone(open);
        if (e.reopen)
            e.reopen(open);
        if (!reload || !e.closeAlone(open))
            return;
    }
    const OpenedWindowRef made = e.make(app);
    app.Windows.opened.insert(instanceOf(app, name), made);
    // Without a main window (a test or a window opened before it): a window of its own.
    if (!app.MainWindow || !app.MainWindow->addChildWindow(made.window))
        e.showAlone(made.window);
    else if (place)
        app.MainWindow->placeChildWindow(made.window, *place);
}

}  // namespace

bool OpenWindow(App& app, const QString& name)
{
    const WindowEntry* found = app.Windows.find(name);
    if (!found)
        return false;
    // A copy: what runs may register entries anew.
    const WindowEntry e = *found;
    if (e.right && !e.right(app))
        return false;
    switch (e.mode) {
    case WindowMode::Modeless:
        openModeless(app, name, e);
        break;
    case WindowMode::Modal:
        e.runModal(app, mainWidget(app));
        break;
    case WindowMode::Action:
        if (e.run)
            e.run(app);
        break;
    }
    return true;
}
