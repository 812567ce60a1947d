/*
 * Exercises AutoBackup, the copy of an account set made at exit, on a fresh set whose app points
 * at a StatusFrame so that the status text can be read back. Each test builds an ExitingSet and
 * then shapes one of three inputs: the interval row (sysinfo ID 876), the folder row (ID 8195), or
 * the files already in the backup folder. It then calls AutoBackup once or more and checks which
 * files exist, the goods marker inside each copy, the interval row and the messages shown. A
 * sysinfo snapshot taken before a skipped or refused run proves that such a run writes nothing.
 */
#include "MaintenanceFixture.h"
#include "accountsets/AutoBackup.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>

// The automatic backup at exit: when it is due, where the copy goes, how the
// copies of a month rotate, and that nothing is lost or touched when the
// copy cannot be made.
class TestAutoBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyExitRotatesTheCopiesOfTheMonth();
    void dueWhenTheIntervalHasPassed_data();
    void dueWhenTheIntervalHasPassed();
    void todaysCopyWithAnIntervalIsKept();
    void folderSetting_data();
    void folderSetting();
    void skipped_data();
    void skipped();
    void refusedWhileAnotherInstanceHasTheSetOpen();
    void theSetsOwnFileIsNeverRotated();
};

namespace {

// MainFrame that keeps only the text sent to status panel 4, the panel where the backup reports
// its progress. Text for every other panel is dropped, and statusText returns an empty string for
// those panels.
class StatusFrame : public MainFrame {
public:
    QWidget* widget() override { return &w; }
    QMdiArea* mdiArea() override { return nullptr; }
    void setStatusText(int panel, const QString& text) override
    {
        if (panel == 4)
            panel4 = text;
    }
    QString statusText(int panel) const override { return panel == 4 ? panel4 : QString(); }
    QFont backgroundFont() const override { return {}; }
    QWidget w;
    QString panel4;
};

// A set ready to exit: a main window for the status line, a second operator.
struct ExitingSet {
    // The main window is set before logging in. Operator 002 is added so that a copy can be
    // checked for keeping only one TE1 row. The backup folder under DataFolder is created here so
    // that files() can list it even before the first copy exists.
    ExitingSet()
    {
        set.app().MainWindow = &frame;
        set.loginAs(QStringLiteral("001"));
        set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '仓管员')"));
        folder = set.app().DataFolder + QStringLiteral("数据备份/");
        QDir().mkpath(folder);
    }
    // Members are destroyed in reverse order, so frame is gone before set; clearing the pointer
    // keeps the set's teardown from seeing a dangling main window.
    ~ExitingSet() { set.app().MainWindow = nullptr; }

    QString todays() const
    {
        // Gives the copy's path without its extension, e.g. folder + prefix + set name +
        // "20240305". The tests append ".vxs" for the current copy and ".___" for the rotated one.
        return folder + QStringLiteral("备份测试账套") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    void setInterval(int days, const QString& last)
    {
        // setval holds the interval in days; setstr holds the date of the last automatic backup as
        // text.
        set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = ?, setstr = ? WHERE ID = 876"), {days, last});
    }
    // The marker a copy holds: the name of goods "M".
    void mark(const QString& text)
    {
        // Deletes the earlier marker first so that goods code M stays single and each copy holds
        // only the text of its own run.
        set.db().execute(QStringLiteral("DELETE FROM TA4 WHERE F1 = 'M'"));
        AddGoods(set.db(), {.code = QStringLiteral("M"), .name = text});
    }

    FreshAccountSet set;
    StatusFrame frame;
    QString folder;
};

// Opens a copy as a separate Database and returns its marker, which tells which run made that
// file.
QString markOf(const QString& path)
{
    Database copy;
    copy.open(path);
    return copy.scalar(QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = 'M'")).toString();
}

// Creates or truncates the file. A failed QVERIFY in a void helper returns only from the helper,
// so the calling test carries on.
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

// Three exits on the same day. The first exit makes today's .vxs. The second renames that .vxs to
// .___ before copying. The third finds a .___ dated this month, so it first deletes every .___ of
// the set, including last month's. It leaves alone both the .vxs files of earlier days and the
// files of the set whose name only begins the same way.
void TestAutoBackup::everyExitRotatesTheCopiesOfTheMonth()
{
    ExitingSet e;
    const QString today = e.todays();
    const QString earlierMonth = QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyyMM"));
    // These names carry an earlier month, so today's copy can never replace them; only the
    // rotation rule can remove them.
    const QString oldRotated = QStringLiteral("备份测试账套") + earlierMonth + QStringLiteral("05.___");
    const QString oldCopy = QStringLiteral("备份测试账套") + earlierMonth + QStringLiteral("28.vxs");
    // Set "测试账套2" shares the beginning of the name: its copies are not this set's.
    const QString otherSet = QStringLiteral("备份测试账套2") + earlierMonth + QStringLiteral("05.___");
    for (const QString& name : {oldRotated, oldCopy, otherSet})
        touch(e.folder + name);

    MessageScript msgs;
    e.mark(QStringLiteral("第一次"));
    AutoBackup(e.set.app());
    QVERIFY(QFileInfo::exists(today + QStringLiteral(".vxs")));
    QCOMPARE(markOf(today + QStringLiteral(".vxs")), QStringLiteral("第一次"));
    QCOMPARE(e.frame.panel4, QStringLiteral("备份完成……"));
    QVERIFY(e.set.db().isOpen());
    const RecordSet row = e.set.db().query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID = 876"));
    // After a successful run the interval of 0 stays 0, and setstr is set to today's date in
    // DateText form.
    QCOMPARE(row.number(0, QStringLiteral("setval")), 0.0);
    QCOMPARE(row.text(0, QStringLiteral("setstr")), DateText(QDate::currentDate()));
    {
        Database copy;
        copy.open(today + QStringLiteral(".vxs"));
        QCOMPARE(copy.query(QStringLiteral("SELECT F1 FROM TE1")).rowCount(), 1);
    }

    e.mark(QStringLiteral("第二次"));
    AutoBackup(e.set.app());
    QCOMPARE(markOf(today + QStringLiteral(".vxs")), QStringLiteral("第二次"));
    QCOMPARE(markOf(today + QStringLiteral(".___")), QStringLiteral("第一次"));
    // The earlier month's .___ survives the second exit, because deletion starts only once a .___
    // of this month exists.
    QVERIFY(QFileInfo::exists(e.folder + oldRotated));

    // A rotated copy of this month exists: every rotated copy of the set goes first.
    e.mark(QStringLiteral("第三次"));
    AutoBackup(e.set.app());
    QCOMPARE(markOf(today + QStringLiteral(".vxs")), QStringLiteral("第三次"));
    QCOMPARE(markOf(today + QStringLiteral(".___")), QStringLiteral("第二次"));
    QVERIFY(!QFileInfo::exists(e.folder + oldRotated));
    QVERIFY(QFileInfo::exists(e.folder + oldCopy));
    QVERIFY(QFileInfo::exists(e.folder + otherSet));
    // Four files remain: today's .vxs and .___, the earlier day's .vxs, and the other set's file.
    QCOMPARE(e.files().size(), 4);
    QCOMPARE(msgs.count(), 0);
    // The set itself keeps all its operators.
    QCOMPARE(e.set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 2);
}

// A days value of -1 is not stored; the test reads it as "delete row 876". The rows show that the
// gap is measured in both directions (7 days ahead is due, 6 is not), that a setstr which is no
// date counts as due, that a zero-padded date still parses, and that a negative interval with a
// 3-day gap is not due.
void TestAutoBackup::dueWhenTheIntervalHasPassed_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("due");
    const QDate today = QDate::currentDate();
    QTest::newRow("3 of 7 days") << 7 << DateText(today.addDays(-3)) << false;
    QTest::newRow("7 of 7 days") << 7 << DateText(today.addDays(-7)) << true;
    QTest::newRow("7 days in the future") << 7 << DateText(today.addDays(7)) << true;
    QTest::newRow("6 days in the future") << 7 << DateText(today.addDays(6)) << false;
    QTest::newRow("placeholder") << 7 << QStringLiteral("还没有备份记录") << true;
    QTest::newRow("stored padded") << 7 << today.addDays(-2).toString(QStringLiteral("yyyy-MM-dd")) << false;
    QTest::newRow("interval stored negative") << -7 << DateText(today.addDays(-3)) << false;
    QTest::newRow("missing row") << -1 << QString() << true;
}

// When the copy is not due, neither sysinfo nor the status line is touched. When it is due, row
// 876 exists once, holds max(days, 0) and today's date, and is written anew if it was missing.
void TestAutoBackup::dueWhenTheIntervalHasPassed()
{
    QFETCH(int, days);
    QFETCH(QString, last);
    QFETCH(bool, due);
    ExitingSet e;
    if (days == -1)
        e.set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 876"));
    else
        e.setInterval(days, last);
    const QString settings = TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")});
    MessageScript msgs;
    AutoBackup(e.set.app());
    QCOMPARE(QFileInfo::exists(e.todays() + QStringLiteral(".vxs")), due);
    if (!due) {
        QCOMPARE(TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")}), settings);
        QCOMPARE(e.frame.panel4, QString());
        return;
    }
    const RecordSet row = e.set.db().query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID = 876"));
    QCOMPARE(row.rowCount(), 1);
    // qMax turns the -1 of the missing-row case into 0, the interval that the recreated row
    // receives.
    QCOMPARE(row.number(0, QStringLiteral("setval")), double(qMax(days, 0)));
    QCOMPARE(row.text(0, QStringLiteral("setstr")), DateText(QDate::currentDate()));
}

// A file already at today's name survives even when the interval says the copy is due. Its content
// and sysinfo stay unchanged, yet panel 4 shows the in-progress text rather than the completed
// one, so the run announces the backup before it stops.
void TestAutoBackup::todaysCopyWithAnIntervalIsKept()
{
    ExitingSet e;
    e.setInterval(7, DateText(QDate::currentDate().addDays(-10)));
    touch(e.todays() + QStringLiteral(".vxs"), "made by hand");
    const QString settings = TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")});
    AutoBackup(e.set.app());
    QFile f(e.todays() + QStringLiteral(".vxs"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("made by hand"));
    QCOMPARE(TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")}), settings);
    QCOMPARE(e.frame.panel4, QStringLiteral("正在备份数据……"));
}

void TestAutoBackup::folderSetting_data()
{
    QTest::addColumn<bool>("usable");
    QTest::newRow("usable folder") << true;
    QTest::newRow("missing folder") << false;
}

// Row 8195 with setval 1 names a folder for the copies. If that folder exists, the copy goes there
// and nowhere else. If it is missing, the copy goes to the default backup folder. The stored path
// has no trailing slash, so the check adds one.
void TestAutoBackup::folderSetting()
{
    QFETCH(bool, usable);
    ExitingSet e;
    const QString usb = e.set.folder() + QStringLiteral("usb");
    if (usable)
        QDir().mkpath(usb);
    e.set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (8195, 1, ?)"), {usb});
    AutoBackup(e.set.app());
    const QString name = QStringLiteral("备份测试账套") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".vxs");
    QCOMPARE(QFileInfo::exists(usb + QLatin1Char('/') + name), usable);
    QCOMPARE(QFileInfo::exists(e.folder + name), !usable);
}

void TestAutoBackup::skipped_data()
{
    QTest::addColumn<bool>("network");
    QTest::newRow("set on a network path") << true;
    QTest::newRow("set from the command line") << false;
}

// Two cases each yield no file, no sysinfo change and no status text: a set whose path begins with
// "//", and a set opened from the command line (OpenedFromCommandLine = -1).
void TestAutoBackup::skipped()
{
    QFETCH(bool, network);
    ExitingSet e;
    if (network)
        e.set.app().CurrentSetPath = QStringLiteral("//server/share/测试账套.vxs");
    else
        e.set.app().OpenedFromCommandLine = -1;
    const QString settings = TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")});
    AutoBackup(e.set.app());
    QCOMPARE(e.files(), QStringList());
    QCOMPARE(TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")}), settings);
    QCOMPARE(e.frame.panel4, QString());
}

// While OtherInstance holds the set file, the second exit shows one message with its own title.
// The folder listing and sysinfo are unchanged afterwards, so no rotation happened before the
// refusal.
void TestAutoBackup::refusedWhileAnotherInstanceHasTheSetOpen()
{
    ExitingSet e;
    // A copy of today that a second exit would rotate.
    AutoBackup(e.set.app());
    const QStringList before = e.files();
    QCOMPARE(before.size(), 1);
    const QString settings = TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")});
    OtherInstance other;
    QVERIFY(other.holdOpen(e.set.setPath()));
    MessageScript msgs;
    msgs.expect(QStringLiteral("其它用户正在使用当前账套，系统无法备份数据。\r\r请在其它用户退出之后再备份数据！"));
    AutoBackup(e.set.app());
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("自动备份"));
    QCOMPARE(e.files(), before);
    QCOMPARE(TableSnapshot(e.set.db(), {QStringLiteral("sysinfo")}), settings);
}

// The set is copied into the backup folder under a name of the copies' form with day 00, then
// reopened from there. The run still writes today's copy, but it neither deletes nor renames the
// open set's file, and the database stays open at that path.
void TestAutoBackup::theSetsOwnFileIsNeverRotated()
{
    ExitingSet e;
    // The set itself lies in the backup folder under a name of the copies' form.
    const QString own = e.folder + QStringLiteral("备份测试账套") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) +
                        QStringLiteral("00.vxs");
    QFile::copy(e.set.setPath(), own);
    // The connection is closed before CurrentSetPath is switched and the database reopened, so the
    // app and the database both refer to the file in the backup folder.
    e.set.db().close();
    e.set.app().CurrentSetPath = own;
    e.set.db().open(own);
    AutoBackup(e.set.app());
    QVERIFY(QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(e.todays() + QStringLiteral(".vxs")));
    QVERIFY(e.set.db().isOpen());
    QCOMPARE(e.set.db().path(), own);
}

VX_REGISTER_TEST(TestAutoBackup)
#include "tst_autobackup.moc"
