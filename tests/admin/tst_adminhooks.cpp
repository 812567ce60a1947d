/*
 * Drives the administration windows through the window registry and the start-up path. It checks
 * four things: only account 001 may open the settings wizard, a wizard run with false shows no
 * cancel button, a settings read failure at start-up reaches the repair offer, and the operator
 * and personal-settings windows open modally. Each test builds an account set, logs an operator
 * in, registers the admin windows and opens entries by name. A WhenModal handler installed before
 * the open call answers the modal window, and a MessageScript queued beforehand answers the
 * message boxes.
 */
#include "AdminFixture.h"
#include "admin/Register.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "platform/Database.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

class AdminHooksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wizardMenuItemOnlyForTheTopAdministrator();
    void compulsoryWizardHasNoCancel();
    void wizardErrorAtStartUpGoesToTheRecovery();
    void operatorsAndPersonalSettingsOpenModal();
};

void AdminHooksTest::wizardMenuItemOnlyForTheTopAdministrator()
{
    LoadedAccountSet set;
    // B1 is given F66 = 1111, so the refusal below cannot come from that value; only the account
    // code differs from 001.
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F66) VALUES ('B1', '李四', 1111)"));
    set.loginAs(QStringLiteral("B1"));
    RegisterAdminWindows(set.app().Windows);
    QVERIFY(set.app().Windows.has(QStringLiteral("Menu_S2502")));

    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起，此功能仅系统最高权限管理员“001”可以使用！您无此权限！"));
    OpenWindow(set.app(), QStringLiteral("Menu_S2502"));
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("对不起，此功能仅系统最高权限管理员“001”可以使用！您无此权限！"));
    // The refusal is shown with an empty title.
    QCOMPARE(msgs.last().title, QString());

    set.loginAs(QStringLiteral("001"));
    QString opened;
    // Installed before the open call so it runs once the modal window appears; pressing CmdCancel
    // lets OpenWindow return.
    WhenModal([&](QWidget* w) {
        opened = w->objectName();
        w->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    });
    // thever.exename is set to the running application title before the wizard is reached, as the
    // next test also does.
    set.db().execute(QStringLiteral("UPDATE thever SET exename = ?"), {set.app().AppTitle});
    OpenWindow(set.app(), QStringLiteral("Menu_S2502"));
    QCOMPARE(opened, QStringLiteral("SysFuncSet"));
}

void AdminHooksTest::compulsoryWizardHasNoCancel()
{
    LoadedAccountSet set;
    set.loginAs(QStringLiteral("001"));
    set.db().execute(QStringLiteral("UPDATE thever SET exename = ?"), {set.app().AppTitle});
    RegisterAdminWindows(set.app().Windows);
    MessageScript msgs;
    msgs.expect(QStringLiteral("您的设置已生效！"));
    // Starts true so the check fails if the handler never runs.
    bool cancelShown = true;
    WhenModal([&](QWidget* w) {
        cancelShown = !w->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->isHidden();
        auto* next = w->findChild<QPushButton*>(QStringLiteral("CmdStep0"));
        // Four presses of CmdStep0 advance the wizard before CmdSave applies the settings and
        // shows the confirmation.
        for (int i = 0; i < 4; ++i)
            next->click();
        w->findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
    });
    // Called directly with false; the handler must find CmdCancel hidden.
    set.app().Windows.road.settingsWizard(set.app(), false);
    QVERIFY(!cancelShown);
    QCOMPARE(msgs.count(), 1);
    // After the save, setting 1000 reads 0; the recovery test sets the same row to 1.
    QCOMPARE(SetVal(set.db(), 1000).toInt(), 0);
}

// The wizard cannot read the set (its settings table lacks a column only the
// wizard reads). At start-up the error reaches the recovery, which offers the
// repair; from the menu it is said and the program goes on.
void AdminHooksTest::wizardErrorAtStartUpGoesToTheRecovery()
{
    LoadedAccountSet set;
    // Rebuilding sysinfo from a copy keeps only ID, setval and setstr, so any other column the
    // wizard reads is gone.
    for (const char* sql : {"CREATE TABLE sysinfo_kept AS SELECT ID, setval, setstr FROM sysinfo", "DROP TABLE sysinfo",
                            "ALTER TABLE sysinfo_kept RENAME TO sysinfo"})
        set.db().execute(QString::fromLatin1(sql));
    // Set to 1 for the start-up run.
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 1 WHERE ID = 1000"));
    const QString path = set.setPath();
    // The fixture's connection is closed so the fresh App below opens the set file itself from the
    // path.
    set.app().CurrentDatabase.close();

    App app;
    app.AppFolder = set.programFolder();
    RegisterAdminWindows(app.Windows);
    bool loginShown = false;
    // The login stub only records that it ran; start-up must end before reaching it.
    app.Windows.road.login = [&loginShown](App& a) {
        loginShown = true;
        a.OperatorCode = QStringLiteral("001");
        return LoginLink::None;
    };
    QStringList repaired;
    app.Windows.road.repairAccountSet = [&repaired](App&, const QString& p, const QString&) { repaired << p; };
    MessageScript msgs;
    // The repair question is answered with OK, so the repair hook receives the set path.
    msgs.expect(QStringLiteral("是否进行数据库修复？"), MB::OK);
    // Main returns false: the run ends after the repair instead of going on to login.
    QVERIFY(!Main(app, {path}));
    QCOMPARE(msgs.count(), 1);
    // The message is the general open-error text, not the wizard's own settings-read text.
    QVERIFY(!msgs.last().text.contains(QStringLiteral("无法读取系统设置")));
    QVERIFY(msgs.last().text.contains(QStringLiteral("打开账套时发现错误！")));
    QVERIFY(msgs.last().text.endsWith(QStringLiteral("点击[确定]启动数据库修复功能，点击[取消]结束程序运行。")));
    QCOMPARE(msgs.last().icon(), MB::Exclamation);
    QCOMPARE(repaired, QStringList{path});
    QVERIFY(!loginShown);

    // The same narrowed set is reopened; opening the wizard from the menu now shows the
    // settings-read message, a second message in all.
    app.CurrentDatabase.open(path);
    app.OperatorCode = QStringLiteral("001");
    msgs.expect(QStringLiteral("无法读取系统设置："));
    OpenWindow(app, QStringLiteral("Menu_S2502"));
    QCOMPARE(msgs.count(), 2);
}

void AdminHooksTest::operatorsAndPersonalSettingsOpenModal()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    RegisterAdminWindows(set.app().Windows);
    // The menu item browses; the login's link opens the same window adding at once.
    for (const auto& [entry, adding] : {std::pair{QStringLiteral("Menu_S1"), 0},
                                        std::pair{LoginLinkEntry(LoginLink::AddOperator), 1}}) {
        int edstu = -1;
        WhenModal([&](QWidget* w) {
            // Edstu is read through the window property; the loop expects 0 from the menu item and
            // 1 from the login link.
            edstu = w->property("Edstu").toInt();
            w->findChild<QAction*>(QStringLiteral("Menu_Return"))->trigger();
        });
        QVERIFY(OpenWindow(set.app(), entry));
        QCOMPARE(edstu, adding);
    }

    QString opened;
    WhenModal([&](QWidget* w) {
        opened = w->objectName();
        // CmdPad closes the personal-settings window so OpenWindow returns.
        w->findChild<QPushButton*>(QStringLiteral("CmdPad"))->click();
    });
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_S2")));
    QCOMPARE(opened, QStringLiteral("S2"));

    int tab = -1;
    WhenModal([&](QWidget* w) {
        tab = w->findChild<QTabBar*>(QStringLiteral("TabS"))->currentIndex();
        w->findChild<QPushButton*>(QStringLiteral("CmdPad"))->click();
    });
    // The set-password link opens the same window on its second tab, index 1.
    QVERIFY(OpenWindow(set.app(), LoginLinkEntry(LoginLink::SetPassword)));
    QCOMPARE(tab, 1);
}

VX_REGISTER_TEST(AdminHooksTest)
#include "tst_adminhooks.moc"
