/*
 * Drives the restore window S32 through its Command1 button, with scripted file dialogs and
 * message boxes, and checks the result for each kind of source file. The checks cover which
 * message appears, how often the program-end handler fires, and whether the open set's data, lock
 * and data folder come out as expected. init swaps in a counting program-end handler and cleanup
 * puts the earlier one back, so in each test ends counts the end requests made by that test alone.
 * Each test builds its own FreshAccountSet, scripts the dialog answer and the messages before the
 * click, then compares the figures or snapshots taken before with the state after.
 */
#include "MaintenanceFixture.h"
#include "accountsets/AccountSetList.h"
#include "accountsets/Backup.h"
#include "accountsets/BackupFileWork.h"
#include "accountsets/RestoreForm.h"
#include "core/ProgramEnd.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

// The restore window: a backup copy replaces the open set's file, or, on any
// failure, the set stays exactly as it was and open.
class TestRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void restoreRoundTripsABackup();
    void unusableSourceLeavesTheSetAsItWas_data();
    void unusableSourceLeavesTheSetAsItWas();
    void cancellingChangesNothing();
    void refusedWhileAnotherInstanceHasTheSetOpen();
    void networkSetIsRefusedBeforeTheDialog();
    void openDialogShowsTheBackupCopies();

private:
    // Number of program-end calls since init. A successful restore is expected to raise it to
    // exactly 1, and every refusal, cancel or failure to leave it at 0.
    int ends = 0;
    // The handler that SetProgramEndHandler gave back when init replaced it. cleanup reinstates it
    // so the counting lambda, which captures this, does not outlive the test.
    std::function<void()> previousEnd;
};

namespace {

// Tables that TableSnapshot compares before and after a restore that must not happen; any change
// in one of them fails the test.
const QStringList Tables{QStringLiteral("TA1"), QStringLiteral("TA4"), QStringLiteral("TB1"), QStringLiteral("TB11"),
                         QStringLiteral("TE1")};

void clickRestore(S32& w)
{
    // Clicking goes through the button itself, so the form runs the same slot as a user click,
    // including the dialogs and messages the scripts answer.
    w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

// Files of the set's folder that a failed swap could have left behind.
QStringList hiddenFiles(const FreshAccountSet& set)
{
    // Names starting with a dot among the data folder's files, hidden ones included. Each test
    // expects an empty list once the restore has finished or been refused.
    return QDir(set.folder() + QStringLiteral("data")).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

}  // namespace

void TestRestore::init()
{
    ends = 0;
    // Installed for each test rather than once, so ends starts from zero and the lambda's this is
    // the running test object.
    previousEnd = SetProgramEndHandler([this] { ++ends; });
}

void TestRestore::cleanup()
{
    // Without this the next test class would still count into a destroyed object.
    SetProgramEndHandler(previousEnd);
}

void TestRestore::restoreRoundTripsABackup()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // With this row TE1 holds more than one row at backup time. The check after the restore
    // expects exactly one, so the operator is not carried in the copy, and the set's file must
    // have come from it.
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '仓管员')"));
    BuildPostedBook(set.db());
    // Fingerprint of the posted figures at backup time; the restored set must give back exactly
    // this string.
    const QString backedUp = PostedFigures(set.db());
    const QString copy = set.folder() + QStringLiteral("备份测试账套.vxs");
    BackupAccountSet(set.app(), copy);
    // A read-only copy lets the later permission check tell whether the set's file took over the
    // copy's permissions.
    QFile(copy).setPermissions(QFileDevice::ReadOwner);
    // Two changes after the backup, so the figures differ and a restore that did nothing would
    // fail the final comparison.
    set.db().execute(QStringLiteral("DELETE FROM TB11 WHERE F0 = 'CK01'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 0"));
    QVERIFY(PostedFigures(set.db()) != backedUp);

    S32 w(set.app());
    DialogScript dialogs;
    // The scripted open dialog answers with the copy's path, and its title is recorded in
    // dialogs.titles.
    dialogs.openFile(copy);
    MessageScript msgs;
    msgs.expect(QStringLiteral("数据恢复成功！为了数据安全，请重新运行软件！"));
    clickRestore(w);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("从备份文件中恢复数据到现在的系统")});
    // The success message asks for a restart, and the restore calls the program-end handler once.
    QCOMPARE(ends, 1);

    // Although the program is asked to end, the set is open again at its own path, not at the
    // copy's.
    QVERIFY(set.db().isOpen());
    QCOMPARE(set.db().path(), set.setPath());
    QCOMPARE(PostedFigures(set.db()), backedUp);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 1);
    // The set keeps its own file permissions, not the read-only ones of the copy.
    QVERIFY(QFileInfo(set.setPath()).permissions() & QFileDevice::WriteOwner);
    // After the swap the set's lock is held again, and not in exclusive mode.
    QVERIFY(set.app().CurrentSetLock.isLocked());
    QVERIFY(!set.app().CurrentSetLock.isExclusive());
    QCOMPARE(hiddenFiles(set), QStringList());
}

void TestRestore::unusableSourceLeavesTheSetAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // %1: the file chosen
    // Text, plain SQLite and wrong-password sources all fail the same way: the file cannot be
    // opened as a set.
    const QString notASet = QStringLiteral("不是有效的账套文件或密码错误：%1");
    QTest::newRow("text file named vxs") << "text" << notASet;
    QTest::newRow("plain SQLite file") << "plain" << notASet;
    QTest::newRow("another password") << "password" << notASet;
    // This source opens with the default password but has only a TA4 table, so the reason names
    // TA1 as missing; it has no %1 to fill.
    QTest::newRow("database of another program")
        << "foreign" << QStringLiteral("所选文件不是完整的账套备份（缺少数据表 TA1），不能用来恢复数据。");
    // For this kind nothing is written, so the chosen path does not exist.
    QTest::newRow("missing file") << "missing" << QStringLiteral("无法读取文件 %1：文件不存在。");
}

void TestRestore::unusableSourceLeavesTheSetAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    FreshAccountSet set;
    BuildPostedBook(set.db());
    const QString before = TableSnapshot(set.db(), Tables);
    const QString source = set.folder() + QStringLiteral("source.vxs");
    if (kind == QLatin1String("text")) {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("这不是账套文件");
    } else if (kind == QLatin1String("plain")) {
        WritePlainSqliteFile(source);
    } else if (kind != QLatin1String("missing")) {
        Database other;
        other.create(source, kind == QLatin1String("password") ? QStringLiteral("another") : Database::DefaultPassword);
        other.execute(QStringLiteral("CREATE TABLE TA4 (F1 TEXT)"));
    }

    S32 w(set.app());
    DialogScript dialogs;
    dialogs.openFile(source);
    MessageScript msgs;
    // Only the common beginning is scripted; the full text with its reason is compared after the
    // click.
    msgs.expect(QStringLiteral("系统数据恢复失败！原因如下：\r"));
    clickRestore(w);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    // The reason names the file the clerk chose (where it has a place for it, %1), in Chinese.
    QCOMPARE(msgs.last().text, QStringLiteral("系统数据恢复失败！原因如下：\r") + QString(reason).replace(QStringLiteral("%1"), source));
    // A failure ends nothing, keeps the database open and the tables unchanged, leaves no dot
    // files, and gives input back to the window.
    QCOMPARE(ends, 0);
    QVERIFY(set.db().isOpen());
    QCOMPARE(TableSnapshot(set.db(), Tables), before);
    QCOMPARE(hiddenFiles(set), QStringList());
    QVERIFY(w.isEnabled());
}

void TestRestore::cancellingChangesNothing()
{
    FreshAccountSet set;
    S32 w(set.app());
    DialogScript dialogs;
    // An empty answer from the open dialog is how cancelling is scripted; with it no message may
    // appear.
    dialogs.openFile(QString());
    MessageScript msgs;
    clickRestore(w);
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(ends, 0);
    QVERIFY(set.db().isOpen());
}

void TestRestore::refusedWhileAnotherInstanceHasTheSetOpen()
{
    FreshAccountSet set;
    BuildPostedBook(set.db());
    const QString copy = set.folder() + QStringLiteral("copy.vxs");
    BackupAccountSet(set.app(), copy);
    // A change after the backup, so a restore that did go through would show in the snapshot.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 0"));
    const QString before = TableSnapshot(set.db(), Tables);
    OtherInstance other;
    // While another instance holds the set's file, the restore refuses with the in-use text and
    // the snapshot stays as it was.
    QVERIFY(other.holdOpen(set.setPath()));
    S32 w(set.app());
    DialogScript dialogs;
    dialogs.openFile(copy);
    MessageScript msgs;
    msgs.expect(QStringLiteral("系统数据恢复失败！原因如下：\r") + SetInUseText());
    clickRestore(w);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(ends, 0);
    QCOMPARE(TableSnapshot(set.db(), Tables), before);
}

void TestRestore::networkSetIsRefusedBeforeTheDialog()
{
    FreshAccountSet set;
    // A path beginning with // is a network location. The restore refuses before any dialog opens,
    // so dialogs.titles stays empty.
    set.app().CurrentSetPath = QStringLiteral("//server/share/测试账套.vxs");
    S32 w(set.app());
    DialogScript dialogs;
    MessageScript msgs;
    msgs.expect(QStringLiteral("数据恢复只能在数据库本地电脑上执行！"));
    clickRestore(w);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QVERIFY(dialogs.titles.isEmpty());
    QCOMPARE(ends, 0);
}

// The open dialog lists the backup folder's copies: entries "*.vxs" and
// "*.*" as written, "*.vxs" in the name box.
void TestRestore::openDialogShowsTheBackupCopies()
{
    FreshAccountSet set;
    S32 w(set.app());
    w.show();
    MessageScript msgs;
    // The dialog is shown and reported, not answered: title, type entries, initial name and
    // folder.
    const ShownFileDialog shown = ShowFileDialogOf([&] { clickRestore(w); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, QStringLiteral("从备份文件中恢复数据到现在的系统"));
    QCOMPARE(shown.types, (QStringList{QStringLiteral("*.vxs"), QStringLiteral("*.*")}));
    QCOMPARE(shown.name, QStringLiteral("*.vxs"));
    // Compared in cleaned form, so separators and a trailing slash do not matter.
    QCOMPARE(shown.folder, QDir::cleanPath(DefaultFolder(set.app(), 1)));
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(ends, 0);
    QVERIFY(set.db().isOpen());
}

VX_REGISTER_TEST(TestRestore)
#include "tst_restore.moc"
