/*
 * Tests for the login window. They cover which operator is preselected, how passwords are checked,
 * how an operator's rights shape the menus, the company name, the links below the password box,
 * ending the program with Escape, where the keyboard goes after start-up, the help text and how
 * label buttons react to the mouse. Each test builds a FreshAccountSet and adds operators as TE1
 * rows: F1 is the code, F2 the name, F3 the password, and F61..F68 take one shared rights value.
 * The test then drives a Login directly. Cmb lists "code.name" entries, Txt[1] is the password box
 * and Cmd[0] logs in. App's OperatorCode stays empty until a login succeeds, which is what most
 * refusals check.
 */
#include "core/App.h"
#include "core/MenuModel.h"
#include "core/ProgramEnd.h"
#include "core/Startup.h"
#include "platform/UserSettings.h"
#include "widgets/LabelButton.h"
#include "shell/BGForm.h"
#include "shell/Login.h"
#include "shell/LoginService.h"
#include "shell/MForm.h"
#include "shell/Register.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds one operator row to TE1. The password is a QVariant so that callers can store either SQL
// null, with QVariant(), or an empty string, with QString(). The same `words` value goes into all
// eight columns F61..F68. The tests show that 0 there greys the rights-bound menus.
void addOperator(Database& db, const QString& code, const QString& name, const QVariant& password, int words = 1111)
{
    db.execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {code, name, password, words, words, words, words, words, words, words, words});
}

// Selects the last item whose text begins with the code followed by a dot. The dot stops "002"
// from also matching an entry such as "0021.x". If nothing matches, the current index is left as
// it was.
void choose(Login& w, const QString& account)
{
    for (int i = 0; i < w.Cmb->count(); ++i)
        if (w.Cmb->itemText(i).startsWith(account + QLatin1Char('.')))
            w.Cmb->setCurrentIndex(i);
}

}  // namespace

// Each `_data` slot feeds rows to the slot of the same name without the suffix. QTest runs the
// slot once per row.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void preselection_data();
    void preselection();
    void weekdayIsChineseWhateverTheLocale();
    void rightPasswordLogsIn();
    void wrongPasswordRefused();
    void operatorWithoutRightsGetsGreyMenus();
    void adminWithoutPasswordLogsInWithEnter();
    void companyIsTheSetsName_data();
    void companyIsTheSetsName();
    void failedPasswordLookupNeverLetsIn();
    void operatorRemovedMeanwhileIsRefused();
    void ctrlSLogsInAs001();
    void linkCaption_data();
    void linkCaption();
    void addUserLinkAsksForOperatorsWindow();
    void failedLinkKeepsItsRequest();
    void exitEndsProgramWithoutBackup();
    void mainWindowHasTheKeyboardAfterStartUp();
    void helpTextBreaksAsWritten_data();
    void helpTextBreaksAsWritten();
    void anyMouseButtonPressesALabelButton_data();
    void anyMouseButtonPressesALabelButton();
};

// PreselectIndex compares the saved code with the text before the dot, whole and exact. So "1"
// picks "1.b" at index 1 and not "10.c". When only "10.c" is listed or the operator is gone, the
// result falls back to index 0. An empty list gives -1.
void TestLogin::preselection_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("index");
    QTest::newRow("saved 1 among 1 and 10") << QStringList{"001.a", "1.b", "10.c"} << "1" << 1;
    QTest::newRow("saved 12 never picks 123") << QStringList{"001.a", "123.b", "12.c"} << "12" << 2;
    QTest::newRow("only 10 present") << QStringList{"001.a", "10.c"} << "1" << 0;
    QTest::newRow("operator gone") << QStringList{"001.a", "002.b"} << "009" << 0;
    QTest::newRow("empty list") << QStringList{} << "1" << -1;
}

void TestLogin::preselection()
{
    QFETCH(QStringList, items);
    QFETCH(QString, saved);
    QFETCH(int, index);
    QCOMPARE(PreselectIndex(items, saved), index);
}

// The default locale is English only while the Login is built. It is restored before the checks,
// so a failing check cannot leave later tests with a changed default. The last check makes sure
// the expected weekday itself came out in Chinese, so the comparison cannot pass with two English
// names.
void TestLogin::weekdayIsChineseWhateverTheLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FreshAccountSet set;
    Login w(set.app());
    QLocale::setDefault(previous);
    const QString weekday = QLocale(QLocale::Chinese, QLocale::China).dayName(QDate::currentDate().dayOfWeek());
    QVERIFY2(w.windowTitle().endsWith(QLatin1Char(' ') + weekday), qPrintable(w.windowTitle()));
    QVERIFY(weekday.startsWith(QStringLiteral("星期")));
}

// The MForm is built before the Login so that the successful login can write the operator's name
// into its status field 3. The login also stores the code under the Options key, and the second
// Login reads it back as its preselection.
void TestLogin::rightPasswordLogsIn()
{
    FreshAccountSet set;
    addOperator(set.db(), QStringLiteral("002"), QStringLiteral("李会计"), QStringLiteral("Abc1"));
    MForm frame(set.app());
    Login w(set.app());
    choose(w, QStringLiteral("002"));
    QVERIFY(!w.Txt[1]->isHidden());
    w.Txt[1]->setText(QStringLiteral("Abc1"));
    QCOMPARE(w.Txt[1]->displayText(), QStringLiteral("****"));  // one "*" per character
    w.Cmd[0]->click();

    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(set.app().OperatorCode, QStringLiteral("002"));
    QCOMPARE(set.app().OperatorName, QStringLiteral("李会计"));
    QCOMPARE(frame.statusText(3), QStringLiteral("李会计"));
    QCOMPARE(GetSetting(set.setPath(), QStringLiteral("Options"), QStringLiteral("默认登录账号")), QStringLiteral("002"));

    // The next login window preselects the operator who logged in last.
    Login again(set.app());
    QCOMPARE(again.Cmb->currentText(), QStringLiteral("002.李会计"));
}

// The password comparison is case-sensitive: "abc1" fails against "Abc1". A refusal shows one box
// titled 提示, clears the password box and leaves the dialog open. result() is still
// QDialog::Rejected only because nothing accepted it yet. The second try in the same window then
// succeeds.
void TestLogin::wrongPasswordRefused()
{
    FreshAccountSet set;
    addOperator(set.db(), QStringLiteral("002"), QStringLiteral("李会计"), QStringLiteral("Abc1"));
    Login w(set.app());
    choose(w, QStringLiteral("002"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("密码输入错误！"));
    w.Txt[1]->setText(QStringLiteral("abc1"));  // compared with regard to case
    w.Cmd[0]->click();
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QVERIFY(set.app().OperatorCode.isEmpty());
    QVERIFY(w.Txt[1]->text().isEmpty());
    QCOMPARE(w.result(), int(QDialog::Rejected));

    w.Txt[1]->setText(QStringLiteral("Abc1"));
    w.Cmd[0]->click();
    QCOMPARE(set.app().OperatorCode, QStringLiteral("002"));
}

// An operator whose eight rights columns are 0 gets every listed item disabled. Menu_S26 and
// Menu_S stay enabled. Both cost and profit flags become 0. The MForm built beforehand must show
// the same state on its menu bar actions.
void TestLogin::operatorWithoutRightsGetsGreyMenus()
{
    FreshAccountSet set;
    addOperator(set.db(), QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("x"), 0);
    MForm frame(set.app());
    Login w(set.app());
    choose(w, QStringLiteral("003"));
    w.Txt[1]->setText(QStringLiteral("x"));
    w.Cmd[0]->click();

    const MenuModel& m = set.app().Menus;
    for (const char* name : {"Menu_A", "Menu_B", "Menu_C", "Menu_D", "Menu_E", "Menu_F", "Menu_S1", "Menu_S25",
                             "Menu_zbbf", "Menu_zbhf", "Menu_S3", "Menu_shuaxin", "Menu_S30", "Menu_yasuo"})
        QVERIFY2(!m.isEnabled(QString::fromLatin1(name)), name);
    QVERIFY(m.isEnabled(QStringLiteral("Menu_S26")));
    QVERIFY(m.isEnabled(QStringLiteral("Menu_S")));
    QCOMPARE(set.app().CanSeeCost, 0);
    QCOMPARE(set.app().CanSeeProfit, 0);
    // The menu bar follows the model.
    QVERIFY(!frame.menuAction(QStringLiteral("Menu_A"))->isEnabled());
    QVERIFY(frame.menuAction(QStringLiteral("Menu_S"))->isEnabled());
}

// When 001 has no password, the password box and its label are hidden and both links are shown.
// Return reaches the login button, so no click is needed. Logging in as 001 enables the admin
// items and sets both flags to -1, where an operator without rights gets 0.
void TestLogin::adminWithoutPasswordLogsInWithEnter()
{
    FreshAccountSet set;
    MForm frame(set.app());
    Login w(set.app());
    QCOMPARE(w.Cmb->currentText(), QStringLiteral("001.系统管理员"));
    QVERIFY(w.Txt[1]->isHidden());
    QVERIFY(w.Label1[1]->isHidden());
    QVERIFY(!w.LabAddUser->isHidden());
    QVERIFY(!w.LabNoPWD->isHidden());
    QTest::keyClick(&w, Qt::Key_Return);

    QCOMPARE(set.app().OperatorCode, QStringLiteral("001"));
    for (const char* name : {"Menu_A", "Menu_F", "Menu_S1", "Menu_zbhf", "Menu_S3", "Menu_shuaxin", "Menu_S30",
                             "Menu_yasuo"})
        QVERIFY2(set.app().Menus.isEnabled(QString::fromLatin1(name)), name);
    QCOMPARE(set.app().CanSeeCost, -1);
    QCOMPARE(set.app().CanSeeProfit, -1);
}

void TestLogin::companyIsTheSetsName_data()
{
    QTest::addColumn<QString>("listedName");
    QTest::addColumn<QString>("company");
    QTest::newRow("set from the list") << QStringLiteral("维罗商贸公司") << QStringLiteral("维罗商贸公司");
    // The fixture's file is "测试账套.vxs".
    // A set opened from the command line has no listed name: its file's base name stands in.
    QTest::newRow("set from the command line") << QString() << QStringLiteral("测试账套");
}

// CurrentSetName is overwritten before the windows are built. An empty value makes the login fall
// back to the base name of the set's file. The same company text must reach both App::CompanyName
// and the background's LabBig[1].
void TestLogin::companyIsTheSetsName()
{
    QFETCH(QString, listedName);
    QFETCH(QString, company);
    FreshAccountSet set;
    set.app().CurrentSetName = listedName;
    MForm frame(set.app());
    Login w(set.app());
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(set.app().OperatorCode, QStringLiteral("001"));
    // Printouts show CompanyName as "RegName"; the background shows it as its big text.
    QCOMPARE(set.app().CompanyName, company);
    QCOMPARE(frame.background()->LabBig[1]->text(), company);
}

void TestLogin::failedPasswordLookupNeverLetsIn()
{
    FreshAccountSet set;
    Login w(set.app());
    // Txt[0] already shows the preselected code once the constructor has returned. Only after that
    // is TE1 renamed, so the list was filled but the password lookup at click time fails.
    QCOMPARE(w.Txt[0]->text(), QStringLiteral("001"));
    // The operators table becomes unreadable after the window was filled:
    // an unreadable password must not count as the empty one.
    set.db().execute(QStringLiteral("ALTER TABLE TE1 RENAME TO TE1_gone"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("无法读取操作员的密码"));
    w.Cmd[0]->click();
    QCOMPARE(msgs.count(), 1);
    QVERIFY(set.app().OperatorCode.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// A null password hides the password box, just as an empty one does. The row is deleted after the
// window was filled. The login then refuses with the wrong-password message and does not log in
// with the empty password it saw earlier.
void TestLogin::operatorRemovedMeanwhileIsRefused()
{
    FreshAccountSet set;
    addOperator(set.db(), QStringLiteral("004"), QStringLiteral("赵六"), QVariant());
    Login w(set.app());
    choose(w, QStringLiteral("004"));
    QVERIFY(w.Txt[1]->isHidden());
    set.db().execute(QStringLiteral("DELETE FROM TE1 WHERE F1='004'"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("密码输入错误！"));
    w.Cmd[0]->click();
    QVERIFY(set.app().OperatorCode.isEmpty());
}

// 001's password is set to "root" while 002 is selected. Ctrl+S in the password box logs in as 001
// with that text. The combo box keeps showing 002, so the selection is not what decides this
// login.
void TestLogin::ctrlSLogsInAs001()
{
    FreshAccountSet set;
    set.db().execute(QStringLiteral("UPDATE TE1 SET F3='root' WHERE F1='001'"));
    addOperator(set.db(), QStringLiteral("002"), QStringLiteral("李会计"), QStringLiteral("Abc1"));
    Login w(set.app());
    choose(w, QStringLiteral("002"));
    w.Txt[1]->setText(QStringLiteral("root"));
    QTest::keyClick(w.Txt[1], Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(set.app().OperatorCode, QStringLiteral("001"));
    QCOMPARE(w.Cmb->currentText(), QStringLiteral("002.李会计"));
}

// The link caption contains the operator's name when it has up to four characters. A
// five-character name is replaced by the operator's code, here 005.
void TestLogin::linkCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("short name") << "张三" << "【设置张三登录密码】";
    QTest::newRow("four characters") << "欧阳小明" << "【设置欧阳小明登录密码】";
    QTest::newRow("five characters") << "欧阳小明明" << "【设置005登录密码】";
}

void TestLogin::linkCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    FreshAccountSet set;
    // An empty string, not null, is stored as the password. That is enough for LabNoPWD to appear,
    // and LabAddUser stays hidden for an operator other than 001.
    addOperator(set.db(), QStringLiteral("005"), name, QString());
    Login w(set.app());
    choose(w, QStringLiteral("005"));
    QCOMPARE(w.LabNoPWD->text(), caption);
    QVERIFY(!w.LabNoPWD->isHidden());
    QVERIFY(w.LabAddUser->isHidden());
}

void TestLogin::addUserLinkAsksForOperatorsWindow()
{
    FreshAccountSet set;
    Login w(set.app());
    // The click is emitted as a signal, not a mouse event. It logs in as the preselected 001 and
    // records AddOperator, which asked() reports afterwards.
    Q_EMIT w.LabAddUser->clicked();
    QCOMPARE(set.app().OperatorCode, QStringLiteral("001"));
    QCOMPARE(w.asked(), LoginLink::AddOperator);
}

// A link whose login failed keeps its request: the login by the button that
// follows opens the window the link asked for.
void TestLogin::failedLinkKeepsItsRequest()
{
    FreshAccountSet set;
    Login w(set.app());
    // The table is renamed before the link is clicked, so the link's own login fails on the
    // password lookup.
    set.db().execute(QStringLiteral("ALTER TABLE TE1 RENAME TO TE1_gone"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("无法读取操作员的密码"));
    Q_EMIT w.LabAddUser->clicked();
    QCOMPARE(msgs.count(), 1);
    QVERIFY(set.app().OperatorCode.isEmpty());

    // Once the table is back, the plain button click logs in. asked() still reports the link's
    // request, because the failed attempt did not clear it.
    set.db().execute(QStringLiteral("ALTER TABLE TE1_gone RENAME TO TE1"));
    w.Cmd[0]->click();
    QCOMPARE(set.app().OperatorCode, QStringLiteral("001"));
    QCOMPARE(w.asked(), LoginLink::AddOperator);
}

// autoBackup is replaced by a counter so the test can check that Escape skips the backup.
void TestLogin::exitEndsProgramWithoutBackup()
{
    FreshAccountSet set;
    int backups = 0;
    set.app().Windows.road.autoBackup = [&backups](App&) { ++backups; };
    int ends = 0;
    // The end-of-program handler is swapped for a counter so that the test process keeps running.
    // The previous handler is put back before the checks, so a failing check cannot leave the
    // counter installed.
    const auto previous = SetProgramEndHandler([&ends] { ++ends; });
    Login w(set.app());
    QTest::keyClick(&w, Qt::Key_Escape);
    SetProgramEndHandler(previous);
    QCOMPARE(ends, 1);
    QCOMPARE(backups, 0);
    QVERIFY(set.app().OperatorCode.isEmpty());
}

// Start-up ends with the main window holding the keyboard, so a key typed
// next reaches it without a click: offscreen, and on an X server with and
// without a window manager (which would otherwise give the focus back).
void TestLogin::mainWindowHasTheKeyboardAfterStartUp()
{
    // If obtaining the window manager recorded a failure, the test stops here.
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    FreshAccountSet set;
    const QString path = set.setPath();
    // The fixture's connection is closed before Main opens the same set file through `path`.
    set.app().CurrentDatabase.close();
    // Start-up tips are switched off. The modal handler below expects a Login as the first modal
    // window and fails on anything else.
    SetTipsAtStartup(false);

    App app;
    app.AppFolder = set.programFolder();
    RegisterShellWindows(app.Windows);
    bool loggedIn = false;
    // Main runs the login window modally. This callback is how the test clicks the login button
    // from inside that modal loop.
    WhenModal([&loggedIn](QWidget* w) {
        auto* login = qobject_cast<Login*>(w);
        QVERIFY(login);
        QVERIFY(QTest::qWaitForWindowExposed(login, TestWaitMs()));
        login->Cmd[0]->click();
        loggedIn = true;
    });
    QVERIFY(Main(app, {path}));
    QVERIFY(loggedIn);
    QVERIFY(app.MainWindow);
    // The frame is owned here and deleted when the test returns. app.MainWindow is cleared so that
    // App no longer points at it.
    const std::unique_ptr<QWidget> frame(app.MainWindow->widget());
    QTRY_VERIFY_WITH_TIMEOUT(frame->isActiveWindow(), TestWaitMs());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && (focus == frame.get() || frame->isAncestorOf(focus)));
    app.MainWindow = nullptr;
    // Run offscreen, the test then runs the whole class again on an X server. Tests already
    // running on one do not start another.
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestLogin");
}

void TestLogin::helpTextBreaksAsWritten_data()
{
    QTest::addColumn<QString>("password");  // 001's
    QTest::addColumn<QString>("text");
    // Paragraphs stand two carriage returns apart, the contact lines one.
    const QString contact = QStringLiteral("Vorlix软件开发组\r电话：000-00000000\r电子邮件：support@example.com\r网站：www.example.com");
    const QString end = QStringLiteral("关于如何使用本软件，您可以在登录系统后查看主菜单[使用说明]中的信息。");
    QTest::newRow("001 without a password")
        << QString()
        << QStringLiteral("系统默认用户为“001”，默认密码为空。也就是不需要输入密码，直接按<登录>按钮登录。\r\r"
                          "在系统中可以使用[操作员个人设置-修改密码]为“001”或其他用户名设定密码。\r\r"
                          "有任何问题可联系软件厂商：\r\r") +
               contact + QStringLiteral("\r\r") + end;
    QTest::newRow("001 with a password")
        << QStringLiteral("Abc1")
        << QStringLiteral("如果您忘记了最高管理员“001”的密码，请通过以下流程找回密码：\r\r"
                          "1.与软件厂商联系，在客服人员指导下把指定的文件发送到软件厂商的电子信箱；\r\r") +
               contact + QStringLiteral("\r\r") + end;
}

// The help link shows the help text in a box titled "帮助", its line breaks the
// characters the program writes.
void TestLogin::helpTextBreaksAsWritten()
{
    // 001's password decides which help text appears: an empty string gives the text about the
    // default empty password, "Abc1" gives the forgotten-password text.
    QFETCH(QString, password);
    QFETCH(QString, text);
    FreshAccountSet set;
    set.db().execute(QStringLiteral("UPDATE TE1 SET F3 = ? WHERE F1 = '001'"), {password});
    Login w(set.app());
    // The window is shown and exposed first so that the simulated click lands on a mapped widget.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    MessageScript msgs;
    // One box is expected; its text and title are compared afterwards through msgs.last().
    msgs.expect(QString());
    auto* help = w.findChild<LabelButton*>(QStringLiteral("Labcmd2"));
    QVERIFY(help);
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, text);
    QCOMPARE(msgs.last().title, QStringLiteral("帮助"));
}

void TestLogin::anyMouseButtonPressesALabelButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("helpMessages");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
}

// Whichever mouse button goes down on "帮  助", its caption turns regular, and bold again
// as the button comes up; only the left button's click shows the help, and only its
// double click on the picture the about window.
void TestLogin::anyMouseButtonPressesALabelButton()
{
    // helpMessages is 1 only for the left button. Only then does the script expect the help box;
    // the other buttons must open none.
    QFETCH(int, button);
    QFETCH(int, helpMessages);
    FreshAccountSet set;
    Login w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    MessageScript msgs;
    if (helpMessages)
        msgs.expect(QString());
    auto* help = w.findChild<LabelButton*>(QStringLiteral("Labcmd2"));
    QVERIFY(help);
    QCOMPARE(help->text(), QStringLiteral("帮  助"));
    QVERIFY(help->font().bold());
    const QPoint at = help->rect().center();
    // Pressing any button makes the caption regular, and releasing makes it bold again. The count
    // afterwards shows that only a left click opened the help.
    QTest::mousePress(help, Qt::MouseButton(button), {}, at);
    QVERIFY(!help->font().bold());
    QTest::mouseRelease(help, Qt::MouseButton(button), {}, at);
    QVERIFY(help->font().bold());
    QCOMPARE(msgs.count(), helpMessages);

    bool about = false;
    // The handler records whether the modal window is the about window and closes it, so the
    // double click cannot block the test.
    WhenModal([&about](QWidget* box) {
        about = box->objectName() == QLatin1String("AboutUS");
        box->close();
    });
    QTest::mouseDClick(w.findChild<QWidget*>(QStringLiteral("Image1")), Qt::MouseButton(button));
    QCOMPARE(about, button == Qt::LeftButton);
    // Closing the about window must not close the login window.
    QVERIFY(w.isVisible());
}

// Registers the class with the test runner. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
VX_REGISTER_TEST(TestLogin)
#include "tst_login.moc"
