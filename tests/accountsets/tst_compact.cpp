/*
 * Tests compaction and repair of account-set files through the menu entry, the reminder and the
 * shared SysdbCompact window. Each test builds a fresh set in a fixture and queues answers for the
 * message boxes it expects with MessageScript. It also queues a callback for the next modal window
 * with WhenModal, then calls the entry point and checks the messages, the file on disk, the backup
 * folder and the rows left. The program-end handler is swapped in init and put back in cleanup, so
 * a test can assert that compaction never ended the program.
 */
#include "MaintenanceFixture.h"
#include "accountsets/BackupFileWork.h"
#include "accountsets/Compact.h"
#include "accountsets/CompactForm.h"
#include "accountsets/Repair.h"
#include "core/ProgramEnd.h"
#include "core/SqlText.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Compaction from the menu and the reminder, and the repair: every row kept,
// the file never lost, refused while another instance has the set open.
class TestCompact : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void compactionKeepsEveryRow();
    void aSecondCompactionFindsTheFileAtItsBest_data();
    void aSecondCompactionFindsTheFileAtItsBest();
    void refusedWhileAnotherInstanceHasTheSetOpen();
    void existingSafetyCopyLeavesTheFileAlone();
    void sizeText_data();
    void sizeText();
    void safetyCopyNames();
    void onlyTheAdministratorCompacts();
    void cancellingRecordsNothing_data();
    void cancellingRecordsNothing();
    void smallGrowthIsNoted();
    void reminder_data();
    void reminder();
    void repair();
    void missingFileKeepsTheWindowOpen();
    void repairOfAnEmptyFileSaysItCouldNotMendIt();
    void defaultCaptions();

private:
    // Counts the calls to the program-end handler since init; compactionKeepsEveryRow asserts it
    // stays at zero.
    int ends = 0;
    // Holds the handler that init replaced, so cleanup can reinstall it and the next test starts
    // unchanged.
    std::function<void()> previousEnd;
};

namespace {

// The tables snapshotted before and after compaction or repair, so any lost or altered row shows
// up as a text difference.
const QStringList AllTables{QStringLiteral("TA1"), QStringLiteral("TA3"), QStringLiteral("TA4"), QStringLiteral("Bom"),
                            QStringLiteral("TB1"), QStringLiteral("TB11"), QStringLiteral("TE1"),
                            QStringLiteral("sysinfo"), QStringLiteral("KhPrice"), QStringLiteral("RkPrice")};

// Returns an empty array when the file cannot be opened, so two unreadable files compare equal.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Grows the file with rows that are deleted again, leaving free pages.
void leaveFreePages(Database& db, int kib)
{
    // Each insert adds one 64 KiB blob, so 1024 KiB gives 16 rows and 256 gives 4. Any kib below
    // 64 adds nothing.
    db.execute(QStringLiteral("CREATE TABLE scratch (b BLOB)"));
    for (int i = 0; i < kib / 64; ++i)
        db.execute(QStringLiteral("INSERT INTO scratch VALUES (zeroblob(65536))"));
    // Dropping the table frees its pages inside the file without shrinking it, which leaves
    // compaction something to reclaim.
    db.execute(QStringLiteral("DROP TABLE scratch"));
}

// Grows the file for good with rows that stay.
void growBy(Database& db, int kib)
{
    // IF NOT EXISTS lets repeated calls keep adding to one table. For example, 3100 KiB yields 48
    // rows, which is 3072 KiB.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ballast (b BLOB)"));
    for (int i = 0; i < kib / 64; ++i)
        db.execute(QStringLiteral("INSERT INTO ballast VALUES (randomblob(65536))"));
}

QStringList backupFolderFiles(FreshAccountSet& set)
{
    return QDir(set.app().DataFolder + QStringLiteral("数据备份")).entryList(QDir::Files);
}

// Clicks a button of the next modal window, after `look` has seen it.
void onNextWindow(const QString& button, std::function<void(SysdbCompact*)> look = {})
{
    // A failing QVERIFY returns from this lambda only, so no button is clicked and the test sees
    // the missing effect afterwards.
    WhenModal([button, look](QWidget* w) {
        auto* window = qobject_cast<SysdbCompact*>(w);
        QVERIFY(window);
        if (look)
            look(window);
        // Buttons are found by object name. Cmd0 carries the action and Cmd1 is captioned as
        // cancel, as defaultCaptions checks.
        window->findChild<QPushButton*>(button)->click();
    });
}

}  // namespace

void TestCompact::init()
{
    ends = 0;
    // SetProgramEndHandler hands back the handler it replaces, and cleanup restores that one.
    previousEnd = SetProgramEndHandler([this] { ++ends; });
}

void TestCompact::cleanup()
{
    SetProgramEndHandler(previousEnd);
}

void TestCompact::compactionKeepsEveryRow()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    BuildPostedBook(set.db());
    // Adds 1 MiB of freed pages on top of a posted book, so the compacted file must come out
    // smaller.
    leaveFreePages(set.db(), 1024);
    const QString rows = TableSnapshot(set.db(), AllTables);
    const qint64 before = FileSizeKB(set.setPath());

    MessageScript msgs;
    // The confirmation is answered OK; the second expectation matches only the start of the
    // success text.
    msgs.expect(QStringLiteral("确订要执行本操作吗？"), MB::OK);
    msgs.expect(QStringLiteral("] 压缩成功！\r\r压缩前文件大小为 "));
    QString caption;
    // The window is watched from inside the callback, so each later message can record whether
    // that window still took input.
    onNextWindow(QStringLiteral("Cmd0"), [&caption, &msgs](SysdbCompact* w) {
        caption = w->windowTitle();
        msgs.watch(w);
    });
    CompactOpenAccountSet(set.app());
    QCOMPARE(msgs.count(), 2);
    // The confirmation must offer OK and Cancel with the question icon.
    QCOMPARE(msgs.recorded().at(0).style, MB::OKCancel | MB::Question);
    // From the compaction on the window takes no input: the result stands over it, and it unloads.
    QVERIFY(!msgs.last().watchedEnabled);
    // The caption joins the set name, the action and the full path.
    QCOMPARE(caption, QStringLiteral("测试账套 账套文件压缩-") + set.setPath());

    const qint64 after = FileSizeKB(set.setPath());
    QVERIFY2(after < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    // The success text quotes both sizes through SizeText, e.g. "1.5 MB" for 1536 KB.
    QVERIFY(msgs.last().text.contains(SizeText(before) + QStringLiteral("，压缩后文件大小为 ") + SizeText(after)));
    QVERIFY(set.db().isOpen());
    // Lines that start with 877| are dropped from both snapshots before comparing, and every other
    // row must match exactly.
    QCOMPARE(TableSnapshot(set.db(), AllTables).remove(QRegularExpression(QStringLiteral("877\\|[^\n]*\n"))),
             QString(rows).remove(QRegularExpression(QStringLiteral("877\\|[^\n]*\n"))));
    // After success the recorded size equals the new file size and the date is today's, and the
    // set stays open and locked.
    QCOMPARE(RecordedCompactionKB(set.db()), after);
    QCOMPARE(RecordedCompactionDate(set.db()), DateText(QDate::currentDate()));
    QVERIFY(set.app().CurrentSetLock.isLocked());
    // The safety copy stays in the backup folder, and opens.
    const QStringList copies = backupFolderFiles(set);
    // Exactly one safety copy is left; opening it and counting TB11 shows it is a usable database.
    QCOMPARE(copies.size(), 1);
    Database safety;
    safety.open(set.app().DataFolder + QStringLiteral("数据备份/") + copies.first());
    QCOMPARE(safety.scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt(),
             set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11")).toInt());
    // Compaction must not have ended the program.
    QCOMPARE(ends, 0);
}

void TestCompact::aSecondCompactionFindsTheFileAtItsBest_data()
{
    QTest::addColumn<bool>("sameSecond");
    QTest::addColumn<QString>("result");
    // %1 is replaced later by the current file size, which the message quotes twice because
    // nothing shrank.
    QTest::newRow("a second later") << false << "已经是最佳状态，短时间内不必频繁压缩。\r\r压缩前文件大小为 %1，压缩后文件大小为 %1 。";
    // The safety copy is named to the second: a copy of that name is there already.
    QTest::newRow("within the same second") << true << "压缩失败！\r\r目标文件已存在：";
}

// Compacted twice from the menu: the second finds nothing to shrink and says
// so with both sizes, or, named like the first one's safety copy, fails and
// leaves the file alone; either way nothing is recorded.
void TestCompact::aSecondCompactionFindsTheFileAtItsBest()
{
    QFETCH(bool, sameSecond);
    QFETCH(QString, result);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    leaveFreePages(set.db(), 1024);
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("确订要执行本操作吗？"), MB::OK);
        msgs.expect(QStringLiteral("] 压缩成功！\r\r压缩前文件大小为 "));
        onNextWindow(QStringLiteral("Cmd0"));
        CompactOpenAccountSet(set.app());
        QCOMPARE(msgs.count(), 2);
    }
    // The sysinfo snapshot after the first compaction; the second run must leave it unchanged.
    const QString recorded = TableSnapshot(set.db(), {QStringLiteral("sysinfo")});
    QVERIFY(RecordedCompactionKB(set.db()) > 0);
    const QStringList copies = backupFolderFiles(set);
    QCOMPARE(copies.size(), 1);
    // Every second the second compaction might start in gets a name that already exists, e.g. six
    // names for a 5000 ms wait (seconds 0 through 5).
    if (sameSecond) {
        // Every name the next compaction may take while the test runs is a copy of the first.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s <= TestWaitMs() / 1000; ++s) {
            // The first compaction's own copy may already carry this second's name.
            const QString name = SafetyCopyPath(set.app(), now.addSecs(s));
            // A name that exists already belongs to the first compaction's copy, so it is not
            // copied over.
            QVERIFY(QFile::exists(name)
                    || QFile::copy(set.app().DataFolder + QStringLiteral("数据备份/") + copies.first(), name));
        }
    } else {
        // Waits until the current second no longer names the first copy, so the second run's copy
        // gets a new name.
        QTRY_VERIFY_WITH_TIMEOUT(
            !copies.contains(QFileInfo(SafetyCopyPath(set.app(), QDateTime::currentDateTime())).fileName()),
            TestWaitMs());
    }
    // Taken before the second run; in the same-second case the file must end byte for byte the
    // same.
    const QByteArray file = digest(set.setPath());

    const qint64 size = FileSizeKB(set.setPath());
    MessageScript msgs;
    msgs.expect(QStringLiteral("确订要执行本操作吗？"), MB::OK);
    // replace edits result in place, so the expected text holds the real size.
    msgs.expect(QStringLiteral("账套文件 [ ") + set.setPath() + QStringLiteral(" ] ") + result.replace(QStringLiteral("%1"), SizeText(size)));
    onNextWindow(QStringLiteral("Cmd0"));
    CompactOpenAccountSet(set.app());
    QCOMPARE(msgs.count(), 2);
    // A clash of names is shown as a warning, and a file already at its best as information.
    QCOMPARE(msgs.last().icon(), sameSecond ? MB::Exclamation : MB::Information);
    QVERIFY(set.db().isOpen());
    QCOMPARE(TableSnapshot(set.db(), {QStringLiteral("sysinfo")}), recorded);
    QCOMPARE(FileSizeKB(set.setPath()), size);
    if (sameSecond)
        QCOMPARE(digest(set.setPath()), file);
}

// Compaction is refused while another process holds the set file open.
void TestCompact::refusedWhileAnotherInstanceHasTheSetOpen()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    leaveFreePages(set.db(), 256);
    // Closing first lets the digest read the file as it stands on disk; the set is reopened right
    // after.
    set.db().close();
    const QByteArray before = digest(set.setPath());
    set.db().open(set.setPath());
    OtherInstance other;
    QVERIFY(other.holdOpen(set.setPath()));

    MessageScript msgs;
    msgs.expect(QStringLiteral("确订要执行本操作吗？"), MB::OK);
    // The failure message ends with the in-use text from SetInUseText.
    msgs.expect(QStringLiteral("账套文件 [ ") + set.setPath() + QStringLiteral(" ] 压缩失败！\r\r") + SetInUseText());
    onNextWindow(QStringLiteral("Cmd0"), [&msgs](SysdbCompact* w) { msgs.watch(w); });
    CompactOpenAccountSet(set.app());
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last().icon(), MB::Exclamation);
    // The failure too is told over the window that took no input since the compaction began.
    QVERIFY(!msgs.last().watchedEnabled);
    QVERIFY(set.db().isOpen());
    // Nothing is recorded: the size reads 0 when no compaction has been noted.
    QCOMPARE(RecordedCompactionKB(set.db()), qint64(0));
    set.db().close();
    // The file is unchanged and no safety copy was left in the backup folder.
    QCOMPARE(digest(set.setPath()), before);
    QCOMPARE(backupFolderFiles(set), QStringList());
}

void TestCompact::existingSafetyCopyLeavesTheFileAlone()
{
    FreshAccountSet set;
    const QString path = set.setPath();
    // The set is closed so that CompactAccountSetFile works on the bare file.
    set.db().close();
    const QByteArray before = digest(path);
    const QString safety = set.folder() + QStringLiteral("safety.vxs");
    {
        QFile f(safety);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an older safety copy");
    }
    // An existing file at the safety path makes compaction throw DbError before the set is
    // touched.
    QVERIFY_THROWS_EXCEPTION(DbError, CompactAccountSetFile(path, safety));
    QCOMPARE(digest(path), before);
    // 20 is the length of "an older safety copy", so the old copy was not overwritten.
    QCOMPARE(QFileInfo(safety).size(), qint64(20));
}

void TestCompact::sizeText_data()
{
    QTest::addColumn<qint64>("kb");
    QTest::addColumn<QString>("text");
    QTest::newRow("1024 KB") << qint64(1024) << "1024 KB";
    // Above 1024 KB the size is shown in MB with up to three decimals: 1025/1024 = 1.00098, shown
    // as 1.001. Trailing zeros are dropped, as 2048 and 1536 show.
    QTest::newRow("1025 KB") << qint64(1025) << "1.001 MB";
    QTest::newRow("2048 KB") << qint64(2048) << "2 MB";
    QTest::newRow("half to even") << qint64(1536) << "1.5 MB";
    QTest::newRow("small") << qint64(3) << "3 KB";
}

void TestCompact::sizeText()
{
    QFETCH(qint64, kb);
    QFETCH(QString, text);
    QCOMPARE(SizeText(kb), text);
}

void TestCompact::safetyCopyNames()
{
    FreshAccountSet set;
    const QString folder = set.app().DataFolder + QStringLiteral("数据备份/");
    // The name is the set name followed by date and time digits without padding, in the backup
    // folder under DataFolder.
    const QString january = SafetyCopyPath(set.app(), QDateTime(QDate(2024, 1, 11), QTime(9, 5, 7)));
    QCOMPARE(january, folder + QStringLiteral("测试账套111957.vxs"));
    // 11 January and 1 November at the same time give the same name, which the test pins down.
    QCOMPARE(SafetyCopyPath(set.app(), QDateTime(QDate(2024, 11, 1), QTime(9, 5, 7))), january);
}

void TestCompact::onlyTheAdministratorCompacts()
{
    FreshAccountSet set;
    // Adds a second operator, 002, who is not the administrator 001.
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '仓管员')"));
    set.loginAs(QStringLiteral("002"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("您无此权限!"));
    CompactOpenAccountSet(set.app());
    // The refusal is the only message, so no confirmation was asked, and the set stays open.
    QCOMPARE(msgs.count(), 1);
    QVERIFY(set.db().isOpen());
}

void TestCompact::cancellingRecordsNothing_data()
{
    QTest::addColumn<bool>("inQuestion");
    QTest::newRow("in the question") << true;
    QTest::newRow("in the window") << false;
}

void TestCompact::cancellingRecordsNothing()
{
    QFETCH(bool, inQuestion);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    leaveFreePages(set.db(), 256);
    const QString settings = TableSnapshot(set.db(), {QStringLiteral("sysinfo")});
    MessageScript msgs;
    // Cancelling at the question ends the run there; answering OK and then pressing Cmd1 cancels
    // in the window instead.
    msgs.expect(QStringLiteral("确订要执行本操作吗？"), inQuestion ? MB::Cancel : MB::OK);
    if (!inQuestion)
        onNextWindow(QStringLiteral("Cmd1"));
    CompactOpenAccountSet(set.app());
    // Either way only the confirmation was shown, nothing was recorded and no safety copy was
    // made.
    QCOMPARE(msgs.count(), 1);
    QVERIFY(set.db().isOpen());
    QCOMPARE(TableSnapshot(set.db(), {QStringLiteral("sysinfo")}), settings);
    QCOMPARE(backupFolderFiles(set), QStringList());
}

void TestCompact::smallGrowthIsNoted()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    const qint64 size = FileSizeKB(set.setPath());
    // Records a compaction at 100 KB below the current size, so the growth is small.
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (877, ?, '2024-5-1')"),
                     {double(size - 100)});
    MessageScript msgs;
    msgs.expect(QStringLiteral("确订要执行本操作吗？"), MB::OK);
    QString info;
    onNextWindow(QStringLiteral("Cmd1"), [&info](SysdbCompact* w) {
        info = w->findChild<QLabel*>(QStringLiteral("LabInfo"))->text();
    });
    CompactOpenAccountSet(set.app());
    QVERIFY(info.startsWith(QStringLiteral("    一个账套文件长期使用后文件尺寸会不断增大")));
    // With small growth the explanation ends by saying the compaction may be skipped, and it names
    // the recorded date.
    QVERIFY(info.endsWith(QStringLiteral("\n\n    您要压缩的账套文件在2024-5-1进行过压缩，现在文件尺寸没有较大增长，如果在此期间您没有做过大量删除操作，就不必压缩。")));
}

void TestCompact::reminder_data()
{
    QTest::addColumn<QString>("operatorCode");
    QTest::addColumn<int>("recorded");  // setting 877, -1 for no row
    QTest::addColumn<int>("growKiB");
    QTest::addColumn<QString>("expected");  // the end of the explanation, "" when no window shows
    // Never compacted and grown by only 1 MiB: no reminder window shows.
    QTest::newRow("never compacted, small") << "001" << -1 << 1024 << "";
    // Never compacted, with 48 × 64 KiB = 3072 KiB added, the file passes 3024 KB and the reminder
    // shows.
    QTest::newRow("never compacted, above 3024 KB") << "001" << -1 << 3100
                                                     << "自从建立以来从未进行过压缩，经过一段时间的使用文件尺寸已经增长，建议您对该账套进行压缩。";
    // Recorded at 100 KB, then 2100 KiB is added as 32 blobs of 64 KiB.
    QTest::newRow("grown by 2000 KB") << "001" << 100 << 2100 << "进行过压缩，现在增长了";
    QTest::newRow("grown by less") << "001" << 100 << 1024 << "";
    // The same growth with operator 002 logged in shows nothing.
    QTest::newRow("another operator") << "002" << 100 << 2100 << "";
}

void TestCompact::reminder()
{
    QFETCH(QString, operatorCode);
    QFETCH(int, recorded);
    QFETCH(int, growKiB);
    QFETCH(QString, expected);
    FreshAccountSet set;
    // Adds operator 002 so the another-operator row can log in as it.
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '仓管员')"));
    set.loginAs(operatorCode);
    growBy(set.db(), growKiB);
    // The row is inserted after the growth, so the recorded size stays below the current one.
    if (recorded >= 0)
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (877, ?, '2024-5-1')"),
                         {recorded});
    const qint64 size = FileSizeKB(set.setPath());
    QString info;
    bool shown = false;
    WhenModal(
        [&](QWidget* w) {
            shown = true;
            auto* window = qobject_cast<SysdbCompact*>(w);
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("测试账套 账套文件压缩 -") + set.setPath());
            info = window->LabInfo->text();
            // Cmd[1] cancels the reminder window.
            window->Cmd[1]->click();
        });
    CompactReminder(set.app());
    QTest::qWait(400);
    // The wait above comes before this check of whether the window showed.
    QCOMPARE(shown, !expected.isEmpty());
    QVERIFY(set.db().isOpen());
    if (expected.isEmpty()) {
        // With no window the record is unchanged: 0 when there was no row (recorded -1), else the
        // value inserted.
        QCOMPARE(RecordedCompactionKB(set.db()), qint64(qMax(recorded, 0)));
        return;
    }
    QVERIFY2(info.contains(expected), qPrintable(info));
    if (recorded > 0)
        QVERIFY(info.contains(QStringLiteral("您现在打开的账套文件在2024-5-1进行过压缩，现在增长了%1 KB，建议进行压缩。")
                                  .arg(size - recorded)));
    // A cancelled reminder records the size, so it stays quiet until the next 2000 KB.
    QCOMPARE(RecordedCompactionKB(set.db()), FileSizeKB(set.setPath()));
}

void TestCompact::repair()
{
    FreshAccountSet set;
    BuildPostedBook(set.db());
    const QString rows = TableSnapshot(set.db(), AllTables);
    MessageScript msgs;
    // A missing path gives only the not-found message, and the open set is closed even so.
    msgs.expect(QStringLiteral("找不到文件[") + set.folder() + QStringLiteral("gone.vxs]！"));
    RepairAccountSet(set.app(), set.folder() + QStringLiteral("gone.vxs"), QStringLiteral("丢失"));
    QVERIFY(!set.db().isOpen());

    // Reopened because the repair below needs the set open, like the one RepairAccountSet was just
    // given.
    set.db().open(set.setPath());
    msgs.expect(QStringLiteral("账套文件 [ ") + set.setPath() + QStringLiteral(" ] 修复成功！"));
    onNextWindow(QStringLiteral("Cmd0"), [&set](SysdbCompact* w) {
        // The caption uses the name passed to RepairAccountSet, the action button reads as repair,
        // and the backup advice is hidden.
        QCOMPARE(w->windowTitle(), QStringLiteral("仓库 账套文件修复-") + set.setPath());
        QCOMPARE(w->Cmd[0]->text(), QStringLiteral("修 复"));
        QVERIFY(!w->Labbak->isVisible());
        QVERIFY(w->LabInfo->text().startsWith(QStringLiteral("    意外断电、非法关机")));
    });
    RepairAccountSet(set.app(), set.setPath(), QStringLiteral("仓库"));
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last().text, QStringLiteral("账套文件 [ ") + set.setPath() + QStringLiteral(" ] 修复成功！"));
    // The caller decides what comes next: the set stays closed, and opens whole.
    QVERIFY(!set.db().isOpen());
    set.db().open(set.setPath());
    // After reopening, every table matches the snapshot taken before the repair.
    QCOMPARE(TableSnapshot(set.db(), AllTables), rows);
}

void TestCompact::missingFileKeepsTheWindowOpen()
{
    FreshAccountSet set;
    SysdbCompact w(set.app());
    // The path is set directly on the window, without the preparation a caller would do.
    w.theFileStr = set.folder() + QStringLiteral("gone.vxs");
    w.show();
    MessageScript msgs;
    msgs.expect(QStringLiteral("找不到待压缩的文件[") + w.theFileStr + QStringLiteral("]!"));
    w.Cmd[0]->click();
    QCOMPARE(msgs.count(), 1);
    // After the not-found message the window stays visible, so the user can still act.
    QVERIFY(w.isVisible());
}

// An empty file holds nothing to mend: repair says so and leaves the file as
// it was, instead of answering success over an empty database.
void TestCompact::repairOfAnEmptyFileSaysItCouldNotMendIt()
{
    FreshAccountSet set;
    const QString empty = set.folder() + QStringLiteral("空.vxs");
    QFile f(empty);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    MessageScript msgs;
    msgs.expect(QStringLiteral("账套文件 [ ") + empty + QStringLiteral(" ] 修复失败！\r\r"));
    onNextWindow(QStringLiteral("Cmd0"));
    RepairAccountSet(set.app(), empty, QStringLiteral("空"));
    // Only the failure is reported; the success text never appears.
    QCOMPARE(msgs.count(), 1);
    QVERIFY2(msgs.last().text.contains(QStringLiteral("无法修复")), qPrintable(msgs.last().text));
    QVERIFY(!msgs.anyContains(QStringLiteral("修复成功")));
    // The empty file is left at zero bytes.
    QCOMPARE(QFileInfo(empty).size(), 0);
}

// Before a caller prepares it, the window reads as designed: the caption with
// its two leading blanks, the action "压 缩" and the advice to back up first.
void TestCompact::defaultCaptions()
{
    FreshAccountSet set;
    // Constructed and not shown, so only the designed captions are read.
    SysdbCompact w(set.app());
    QCOMPARE(w.windowTitle(), QStringLiteral("  帐套文件压缩"));
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Cmd0"))->text(), QStringLiteral("压 缩"));
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Cmd1"))->text(), QStringLiteral("取 消"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Labbak"))->text(),
             QStringLiteral("     强烈建议您先备份帐套数据之后再进行本操作！"));
}

// Registers the test class with the suite's registry so the runner finds it.
VX_REGISTER_TEST(TestCompact)
#include "tst_compact.moc"
