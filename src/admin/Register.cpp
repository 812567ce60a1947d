/*
 * Registers the administration windows. The operators form and the personal settings form open as
 * modal menu entries, and also from login links on their add-operator and set-password pages. The
 * settings wizard is registered twice: as the start-up road, which lets database errors escape,
 * and as a menu action limited to the top administrator, which reports them.
 */
#include "admin/Register.h"

#include "admin/Operators.h"
#include "admin/OperatorsForm.h"
#include "admin/PersonalSettingsForm.h"
#include "admin/SysFuncSet.h"
#include "core/App.h"
#include "core/MainFrame.h"
#include "widgets/NoRightsRefusal.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include <QPushButton>

namespace {

QWidget* mainWidget(App& app)
{
    // Null before a main window exists, so the wizard then opens without a parent.
    return app.MainWindow ? app.MainWindow->widget() : nullptr;
}

// Errors go to the caller: at start-up the recovery offers the repair.
void runSettingsWizard(App& app, bool cancellable)
{
    SysFuncSet wizard(app, mainWidget(app));
    // When it cannot be cancelled, hiding the exit button also leaves Esc without effect, so the
    // wizard can only be left by saving.
    if (!cancellable)
        wizard.CmdCancel->hide();
    wizard.exec();
}

// The menu item, in the running program: an error is said and the program goes on.
void showSettingsWizard(App& app)
{
    try {
        runSettingsWizard(app, true);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("无法读取系统设置：") + e.description());
    }
}

}  // namespace

void RegisterAdminWindows(WindowRegistry& reg)
{
    reg.road.settingsWizard = runSettingsWizard;
    reg.modal<OperatorsForm>(QStringLiteral("Menu_S1"));
    reg.modal<PersonalSettingsForm>(QStringLiteral("Menu_S2"));
    reg.modal(LoginLinkEntry(LoginLink::AddOperator),
              [](App& app, QWidget* parent) { return new OperatorsForm(app, parent, true); });
    reg.modal(LoginLinkEntry(LoginLink::SetPassword),
              [](App& app, QWidget* parent) { return new PersonalSettingsForm(app, parent, true); });
    reg.action(QStringLiteral("Menu_S2502"), showSettingsWizard,
               TopAdministratorOnly(QStringLiteral("对不起，此功能仅系统最高权限管理员“001”可以使用！您无此权限！")));
}
