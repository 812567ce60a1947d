/*
 * Handles switching between account sets and logging in again from the main window. Child windows
 * are closed first, and an unsaved edit stops the switch. The account set manager is then reached
 * through hooks in app.Windows.road. If the manager leaves no database open, the previous set is
 * reopened. If a different set is now open, its operator must log in, or the program ends.
 */
#include "shell/AccountSetSwitch.h"

#include "core/AccountSetOpen.h"
#include "core/App.h"
#include "widgets/GridBehaviours.h"
#include "core/MainFrame.h"
#include "widgets/SaveHint.h"
#include "core/ProgramEnd.h"
#include "core/SchemaUpgrades.h"
#include "core/Startup.h"
#include "platform/Messages.h"
#include "shell/Login.h"
#include "shell/MForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

LoginLink showLogin(App& app)
{
    // A login hook, when set, replaces the built-in login window.
    if (app.Windows.road.login)
        return app.Windows.road.login(app);
    return ShowLogin(app);
}

}  // namespace

void Relogin(App& app)
{
    OpenWindowAskedByLogin(app, showLogin(app));
    if (app.MainWindow)
        app.MainWindow->takeKeyboard();
}

bool CloseChildWindows(App& app)
{
    QMdiArea* area = app.MainWindow ? app.MainWindow->mdiArea() : nullptr;
    if (!area)
        return true;
    // A child with an edit in progress blocks the switch and is brought to the front so the user
    // can see it.
    if (QMdiSubWindow* editing = EditingChild(area)) {
        area->setActiveSubWindow(editing);
        WarnEditing();
        return false;
    }
    area->closeAllSubWindows();
    // closeAllSubWindows lets each child refuse to close, and a window still visible afterwards
    // counts as a refusal.
    for (QMdiSubWindow* w : area->subWindowList())
        if (w->isVisible())
            return false;
    return true;
}

void SwitchAccountSet(App& app)
{
    if (app.OpenedFromCommandLine) {
        MsgBox(QStringLiteral("此次进入系统是以直接打开账套文件方式，这种方式下不能使用账套设置功能！"));
        return;
    }
    WindowHooks& hooks = app.Windows.road;
    if (!hooks.loadAccountSetList || !hooks.accountSetManager)
        return;
    // Windows left open would read and save into whichever set is open next.
    if (!CloseChildWindows(app))
        return;

    // loadAccountSetList can change the current path and name, so they are saved here and restored
    // right after it.
    const QString path = app.CurrentSetPath;
    const QString name = app.CurrentSetName;
    hooks.loadAccountSetList(app);
    // "返回系统" in the manager reopens the set that was open.
    app.CurrentSetPath = path;
    app.CurrentSetName = name;
    // The manager starts with no set open, so whether a database is open afterwards tells whether
    // the user opened a set.
    app.CurrentDatabase.close();
    hooks.accountSetManager(app);

    if (!app.CurrentDatabase.isOpen()) {
        app.CurrentSetPath = path;
        app.CurrentSetName = name;
        try {
            OpenAccountSetFile(app, path);
        } catch (const DbError& e) {
            MsgBox(e.description());
        }
        ShowAccountSetInStatusBar(app);
        return;
    }
    // The same set was reopened, so the current session and operator go on.
    if (app.CurrentSetPath == path)
        return;

    ShowAccountSetInStatusBar(app);
    bool loggedIn = false;
    try {
        // AccountSetOpened reports whether an operator logged in to the new set.
        loggedIn = AccountSetOpened(app, OpenedBy::Switch);
    } catch (const DbError& e) {
        // Said once; the new set, in the current layout, still asks for its operator.
        MsgBox(e.description());
        // If the error came before any operator logged in, the schema is upgraded and the login
        // window is shown directly.
        if (app.OperatorCode.isEmpty()) {
            UpgradeSchemaOnOpen(app.CurrentDatabase);
            OpenWindowAskedByLogin(app, showLogin(app));
        }
        loggedIn = !app.OperatorCode.isEmpty();
    }
    if (!loggedIn) {
        MsgBox(QStringLiteral("登录失败！"));
        // A set that is open with no operator logged in ends the program.
        EndProgramNow();
        return;
    }
    if (app.MainWindow)
        app.MainWindow->takeKeyboard();
}
