/*
 * Drives the backup window sysDBbak through widgets found by object name. Command3 makes a copy
 * now through a save dialog, Command2 stores the interval (sysinfo 876) and the folder (8195),
 * CmdDlg browses for a folder, and TabStrip1 switches between frames Frm1 and Frm2. DialogScript
 * and MessageScript answer the file, folder and message dialogs in the order they are expected and
 * record their titles. ShownBoxes and ShowFileDialogOf capture what a box or a dialog actually
 * displays. The tests then check the copied file, sysinfo snapshots, the set's lock and the state
 * of the widgets.
 */
#include "MaintenanceFixture.h"
#include "accountsets/Backup.h"
#include "accountsets/BackupForm.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/ShownBoxes.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

// The backup window: a copy made now, and the settings of the automatic backup.
class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupRoundTripsARealFile();
    void refusedWhileAnotherInstanceHasTheSetOpen();
    void existingTargetIsRefusedAndAskedAgain();
    void networkProgramFolderIsRefused();
    void savingSettings_data();
    void savingSettings();
    void intervalAboveTheLimitIsRefused();
    void intervalThatIsNoNumberIsRefused_data();
    void intervalThatIsNoNumberIsRefused();
    void openingShowsTheSettings();
    void missingFolderFallsBackToTheBackupFolder();
    void setFromTheCommandLine();
    void tabsSwitchTheFrames();
    void saveDialogShowsItsTypesAndName();
    void folderBrowserOpensAtTheDesktop_data();
    void folderBrowserOpensAtTheDesktop();
};

namespace {

// Creates a "copies" folder inside the set's folder and returns a path in it. With an empty name
// the result is the folder path with its trailing slash.
QString targetIn(FreshAccountSet& set, const QString& name)
{
    QDir().mkpath(set.folder() + QStringLiteral("copies"));
    return set.folder() + QStringLiteral("copies/") + name;
}

// QPushButton::click runs the button's handler before returning, so the script's answers are used
// up by the time click returns.
void click(QWidget& w, const char* name)
{
    w.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

QLineEdit* edit(QWidget& w, const char* name)
{
    return w.findChild<QLineEdit*>(QString::fromLatin1(name));
}

}  // namespace

// The copy holds the same posted figures but only operator 001; the 002 row with its F3 text is
// left out. The open set keeps both operators. Afterwards the set's lock is held in shared mode
// again and the window is re-enabled, so whatever locking the backup did is undone.
void TestBackup::backupRoundTripsARealFile()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3) VALUES ('002', '仓管员', 'secret')"));
    BuildPostedBook(set.db());
    const QString figures = PostedFigures(set.db());
    const QString target = targetIn(set, QStringLiteral("备份测试.vxs"));

    sysDBbak w(set.app());
    DialogScript dialogs;
    dialogs.saveFile(target);
    MessageScript msgs;
    msgs.expect(QStringLiteral("备份完成！请妥善保存备份文件！"));
    click(w, "Command3");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("系统数据备份至......")});

    Database copy;
    copy.open(target);
    QCOMPARE(PostedFigures(copy), figures);
    QCOMPARE(copy.query(QStringLiteral("SELECT F1 FROM TE1")).rowCount(), 1);
    QCOMPARE(copy.scalar(QStringLiteral("SELECT F1 FROM TE1")).toString(), QStringLiteral("001"));
    // The set itself keeps all its operators and stays open, held shared again.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 2);
    QVERIFY(set.app().CurrentSetLock.isLocked());
    QVERIFY(!set.app().CurrentSetLock.isExclusive());
    QVERIFY(w.isEnabled());
}

// The refusal and a later retry from the same window. While the other instance holds the file, no
// target file is made and the set stays open and unchanged. Once the other instance ends, the next
// click backs up.
void TestBackup::refusedWhileAnotherInstanceHasTheSetOpen()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    OtherInstance other;
    QVERIFY(other.holdOpen(set.setPath()));
    const QString target = targetIn(set, QStringLiteral("备份测试.vxs"));
    sysDBbak w(set.app());
    DialogScript dialogs;
    dialogs.saveFile(target);
    {
        // The refusal as the clerk reads it: its carriage returns are line breaks.
        ShownBoxes boxes;
        boxes.answer(QStringLiteral("确定"));
        click(w, "Command3");
        QCOMPARE(boxes.shown.size(), 1);
        const QStringList lines = boxes.shown.first().lines;
        // On failure, the lines are printed joined by "|" so that their breaks are visible.
        QVERIFY2(lines.size() >= 5, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.mid(0, 4), (QStringList{QStringLiteral("无法完成备份！其它用户正在使用此账套。"), QString(),
                                               QStringLiteral("请其它用户停止操作并退出系统后才可以备份！"), QString()}));
        // The fifth line comes from the database engine, so only its presence is checked, not its
        // wording.
        QVERIFY(!lines.at(4).isEmpty());  // the cause as the engine names it
    }
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(set.db().isOpen());
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 1);

    other.end();
    dialogs.saveFile(target);
    MessageScript msgs;
    msgs.expect(QStringLiteral("备份完成！"));
    click(w, "Command3");
    QVERIFY(QFileInfo::exists(target));
}

// An existing target is never overwritten. The message appears, then the save dialog asks again;
// its second answer, an empty name, ends the attempt. That gives two dialog titles and leaves the
// older content intact.
void TestBackup::existingTargetIsRefusedAndAskedAgain()
{
    FreshAccountSet set;
    const QString target = targetIn(set, QStringLiteral("备份测试.vxs"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older copy");
    }
    sysDBbak w(set.app());
    DialogScript dialogs;
    dialogs.saveFile(target).saveFile(QString());
    MessageScript msgs;
    msgs.expect(QStringLiteral("目标位置已备份的同名文件，请删除目标文件或更换备份位置！"));
    click(w, "Command3");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(dialogs.titles.size(), 2);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("older copy"));
}

// A program folder on a "//server" path is refused before any file dialog opens; the dialog title
// list stays empty.
void TestBackup::networkProgramFolderIsRefused()
{
    FreshAccountSet set;
    set.app().AppFolder = QStringLiteral("//server/share/Vorlix/");
    sysDBbak w(set.app());
    DialogScript dialogs;
    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起，备份数据只能在数据库本地电脑上完成！"));
    click(w, "Command3");
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QVERIFY(dialogs.titles.isEmpty());
}

// Maps typed text to stored days. Negative values become 0 and empty text becomes 0. Fractions
// round to the nearest whole number with ties to even: 7.6 becomes 8, 2.5 becomes 2, 3.5 becomes
// 4.
void TestBackup::savingSettings_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("days");
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("rounded up") << "7.6" << 8;
    QTest::newRow("half to even, down") << "2.5" << 2;
    QTest::newRow("half to even, up") << "3.5" << 4;
    QTest::newRow("empty") << "" << 0;
}

// Save writes row 876 with the rounded days and the no-backup text, and row 8195 with setval 1 and
// the folder as shown in TxtPath. The box is then rewritten with the rounded number.
void TestBackup::savingSettings()
{
    QFETCH(QString, typed);
    QFETCH(int, days);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    sysDBbak w(set.app());
    edit(w, "Txt")->setText(typed);
    const QString folder = edit(w, "TxtPath")->text();
    MessageScript msgs;
    msgs.expect(QStringLiteral("保存成功！"));
    click(w, "Command2");
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(edit(w, "Txt")->text(), QString::number(days));
    const RecordSet row876 = set.db().query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID = 876"));
    QCOMPARE(row876.rowCount(), 1);
    QCOMPARE(row876.number(0, QStringLiteral("setval")), double(days));
    QCOMPARE(row876.text(0, QStringLiteral("setstr")), NoBackupYetText);
    const RecordSet row8195 = set.db().query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID = 8195"));
    QCOMPARE(row8195.rowCount(), 1);
    QCOMPARE(row8195.number(0, QStringLiteral("setval")), 1.0);
    QCOMPARE(row8195.text(0, QStringLiteral("setstr")), folder);

    // Saving again updates the folder row instead of adding one.
    msgs.expect(QStringLiteral("保存成功！"));
    click(w, "Command2");
    // Only one 8195 row exists after the second save.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM sysinfo WHERE ID = 8195")).toInt(), 1);
}

// "9e99" parses as a number but is above the 9999-day limit, so it is refused and nothing is
// written.
void TestBackup::intervalAboveTheLimitIsRefused()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    const QString before = TableSnapshot(set.db(), {QStringLiteral("sysinfo")});
    sysDBbak w(set.app());
    edit(w, "Txt")->setText(QStringLiteral("9e99"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("自动备份的间隔天数不能超过9999天！"));
    click(w, "Command2");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(TableSnapshot(set.db(), {QStringLiteral("sysinfo")}), before);
}

// Each row fails as a whole number: a unit or letter after the digits, or a thousands separator.
void TestBackup::intervalThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("days with their unit") << "7天";
    QTest::newRow("negative with a letter") << "-3x";
    QTest::newRow("thousands comma") << "1,00";
}

void TestBackup::intervalThatIsNoNumberIsRefused()
{
    QFETCH(QString, typed);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    const QString before = TableSnapshot(set.db(), {QStringLiteral("sysinfo")});
    sysDBbak w(set.app());
    edit(w, "Txt")->setText(typed);
    MessageScript msgs;
    msgs.expect(QStringLiteral("[") + typed + QStringLiteral("]不是有效的数字，请重新输入！"));
    click(w, "Command2");
    QCOMPARE(msgs.count(), 1);
    // The refusal carries the exclamation icon, unlike the plain information boxes.
    QCOMPARE(msgs.last().icon(), int(MB::Exclamation));
    // Nothing stored, and the box keeps what was typed to be put right.
    QCOMPARE(TableSnapshot(set.db(), {QStringLiteral("sysinfo")}), before);
    QCOMPARE(edit(w, "Txt")->text(), typed);
}

// First opening as 001 with the fresh settings: the interval box is empty, LabInfo ends with the
// no-backup text, Lab000 lacks the sentence naming 001, and Save is enabled. After storing 7 and
// "2024-5-1" and logging in as 002: the box shows 7, the date text appears as stored, Lab000 gains
// the sentence, and Save is disabled.
void TestBackup::openingShowsTheSettings()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    {
        sysDBbak w(set.app());
        QCOMPARE(edit(w, "Txt")->text(), QString());
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("LabInfo"))->text().endsWith(QStringLiteral("上次自动备份的时间为：还没有备份记录")));
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("Lab000"))->text().contains(QStringLiteral("001登录操作")));
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
    }
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 7, setstr = '2024-5-1' WHERE ID = 876"));
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '仓管员')"));
    set.loginAs(QStringLiteral("002"));
    sysDBbak w(set.app());
    QCOMPARE(edit(w, "Txt")->text(), QStringLiteral("7"));
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("LabInfo"))->text().endsWith(QStringLiteral("上次自动备份的时间为：2024-5-1")));
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("Lab000"))->text().endsWith(
        QStringLiteral("\n\n　　为了数据安全，备份出来的文件将只允许最高权限用户001登录操作。")));
    // Anyone may back up; only "001" saves the settings.
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("Command3"))->isEnabled());
}

// A stored folder that does not exist makes TxtPath show DataFolder's backup folder. Once the
// stored folder exists, AutoBackupFolder returns it with a trailing slash added.
void TestBackup::missingFolderFallsBackToTheBackupFolder()
{
    FreshAccountSet set;
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (8195, 1, ?)"),
                     {set.folder() + QStringLiteral("gone/")});
    sysDBbak w(set.app());
    QCOMPARE(edit(w, "TxtPath")->text(), set.app().DataFolder + QStringLiteral("数据备份/"));
    QDir().mkpath(set.folder() + QStringLiteral("usb"));
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setstr = ? WHERE ID = 8195"), {set.folder() + QStringLiteral("usb")});
    QCOMPARE(AutoBackupFolder(set.app()), set.folder() + QStringLiteral("usb/"));
}

// A set opened from the command line changes three things. Its copy name drops the set name:
// 2024-03-05 gives the prefix + "20240305.vxs". Its interval box stays empty although row 876
// holds 7. Saving is refused without touching sysinfo. With the flag back at 0, the name includes
// the set name again.
void TestBackup::setFromTheCommandLine()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 7, setstr = '2024-5-1' WHERE ID = 876"));
    set.app().OpenedFromCommandLine = -1;
    QCOMPARE(BackupFileName(set.app(), QDate(2024, 3, 5)), QStringLiteral("备份20240305.vxs"));
    sysDBbak w(set.app());
    QCOMPARE(edit(w, "Txt")->text(), QString());
    const QString before = TableSnapshot(set.db(), {QStringLiteral("sysinfo")});
    MessageScript msgs;
    msgs.expect(QStringLiteral("本次运行软件是采用直接打开账套文件方式,此方式下不能设置自动备份功能!"));
    click(w, "Command2");
    QCOMPARE(TableSnapshot(set.db(), {QStringLiteral("sysinfo")}), before);
    set.app().OpenedFromCommandLine = 0;
    QCOMPARE(BackupFileName(set.app(), QDate(2024, 3, 5)), QStringLiteral("备份测试账套20240305.vxs"));
}

void TestBackup::tabsSwitchTheFrames()
{
    FreshAccountSet set;
    sysDBbak w(set.app());
    w.show();
    // Visibility follows the show event, so the check waits with QTRY instead of reading once.
    QTRY_VERIFY_WITH_TIMEOUT(w.findChild<QWidget*>(QStringLiteral("Frm1"))->isVisible(), TestWaitMs());
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Frm2"))->isVisible());
    w.findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Frm1"))->isVisible());
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("Frm2"))->isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("系统数据备份"));

    // The explanation gets all the height its wrapped text needs and lies
    // below the folder row, not over it; the window keeps its size.
    const QSize size = w.size();
    // Layout is settled by the event loop before geometry is read. Otherwise the label's height
    // and position could still be the values from before the frame was switched.
    QCoreApplication::processEvents();
    auto* info = w.findChild<QLabel*>(QStringLiteral("LabInfo"));
    auto* folder = w.findChild<QLineEdit*>(QStringLiteral("TxtPath"));
    QVERIFY(info->height() >= info->heightForWidth(info->width()));
    QVERIFY(info->geometry().top() >= folder->geometry().bottom());
    w.findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(0);
    QCOMPARE(w.size(), size);
}

// The backup's save dialog: the two entries "*.vxs" and "*.*" as written,
// today's copy name in the name box, in the folder of the path box.
void TestBackup::saveDialogShowsItsTypesAndName()
{
    FreshAccountSet set;
    sysDBbak w(set.app());
    w.show();
    const QString folder = targetIn(set, QString());
    edit(w, "TxtPath")->setText(folder);
    MessageScript msgs;
    // The real dialog is captured as shown, not answered by a script. The empty MessageScript then
    // proves that no message box appeared before it.
    const ShownFileDialog shown = ShowFileDialogOf([&] { click(w, "Command3"); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, QStringLiteral("系统数据备份至......"));
    QCOMPARE(shown.types, (QStringList{QStringLiteral("*.vxs"), QStringLiteral("*.*")}));
    QCOMPARE(shown.name, BackupFileName(set.app(), QDate::currentDate()));
    // QDir::cleanPath strips the trailing slash of TxtPath, which is the form the dialog reports.
    QCOMPARE(shown.folder, QDir::cleanPath(folder));
    QCOMPARE(msgs.count(), 0);
}

void TestBackup::folderBrowserOpensAtTheDesktop_data()
{
    QTest::addColumn<QString>("chosen");    // "" = cancelled
    QTest::addColumn<QString>("expected");  // the path box afterwards; "@" the folder it showed
    QTest::newRow("chosen") << "/srv/usb" << "/srv/usb/";
    QTest::newRow("chosen with its slash") << "/srv/usb/" << "/srv/usb/";
    QTest::newRow("cancelled") << "" << "@";
}

// "…" opens the folder browser over the backup window, at the desktop (not at
// the folder the path box shows); a chosen folder goes into the box with a
// trailing slash, a cancel leaves the box as it was.
void TestBackup::folderBrowserOpensAtTheDesktop()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    FreshAccountSet set;
    sysDBbak w(set.app());
    w.show();
    w.findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
    const QString shown = edit(w, "TxtPath")->text();
    QVERIFY(!shown.isEmpty());
    // "@" is replaced by the text the box held before the click, so the cancelled row expects the
    // box to be unchanged.
    expected.replace(QLatin1Char('@'), shown);
    MessageScript msgs;
    DialogScript dialogs;
    dialogs.pickFolder(chosen);
    click(w, "CmdDlg");
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("请选择文件夹路径：")});
    QCOMPARE(dialogs.folders, QStringList{QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)});
    QCOMPARE(dialogs.owners.size(), 1);
    // The recorded owner is the backup window itself, so the browser is parented to it.
    QCOMPARE(dialogs.owners.first().data(), static_cast<QWidget*>(&w));
    QCOMPARE(edit(w, "TxtPath")->text(), expected);
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestBackup)
#include "tst_backup.moc"
