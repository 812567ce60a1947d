// The help menu's outside programs: the help file's failures are passed over;
// the calculator is the program folder's own or none; the demonstration video
// asks before it plays.
#include "shell/MainMenu.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// An executable shell script at `path` that leaves `marker` behind when it runs.
void writeScript(const QString& path, const QString& marker)
{
    // Opens the file write-only, which truncates any earlier contents. The first line makes
    // /bin/sh run the file when it is executed directly.
    QFile f(path);
    // QVERIFY inside a void helper returns from the helper only. QTest still records the failure,
    // and the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The marker path is wrapped in single quotes so that a folder with spaces stays a single
    // argument to touch.
    f.write("#!/bin/sh\n/usr/bin/touch '" + QFile::encodeName(marker) + "'\n");
    f.close();
    // Permissions are set after close(). Owner read, write and execute is enough for the test's
    // own process to start the script.
    QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// Keeps PATH at `folder` alone while it lives.
struct OnlyOnPath {
    // PATH is saved in the initializer before qputenv overwrites it, and the destructor puts back
    // exactly that saved value.
    explicit OnlyOnPath(const QString& folder) : saved(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(folder)); }
    ~OnlyOnPath() { qputenv("PATH", saved); }
    QByteArray saved;
};

}  // namespace

// Each `_data` slot supplies rows to the slot of the same name without the suffix.
class TestHelpMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpFileFailuresSayNothing_data();
    void helpFileFailuresSayNothing();
    void calculator_data();
    void calculator();
    void demoVideo_data();
    void demoVideo();
};

void TestHelpMenu::helpFileFailuresSayNothing_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("no help file") << false;
    QTest::newRow("help file, no program to open it") << true;
}

// PATH holds only the set's folder, so no program for opening the help file can be found. The
// first row also has no help file at all. In both rows the call must open no message box.
void TestHelpMenu::helpFileFailuresSayNothing()
{
    QFETCH(bool, fileThere);
    FreshAccountSet set;
    if (fileThere) {
        QFile help(set.programFolder() + QStringLiteral("使用说明.chm"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        // A few bytes are written so that the help file exists and is not empty.
        help.write("ITSF");
    }
    const OnlyOnPath path(set.folder());
    MessageScript msgs;
    OpenHelpFile(set.app());
    QCOMPARE(msgs.count(), 0);
}

void TestHelpMenu::calculator_data()
{
    QTest::addColumn<bool>("ownCalculator");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("message");
    QTest::newRow("jisuan.exe in the program folder runs") << true << true << QString();
    // A desktop calculator on the search path is not taken in its place.
    QTest::newRow("none in the program folder") << false << false << QStringLiteral("没找到文件 jisuan.exe ！");
}

// Two desktop calculators are placed in bin/, which is the only folder on PATH. Both leave the
// same marker, which must never appear whatever the row.
void TestHelpMenu::calculator()
{
    QFETCH(bool, ownCalculator);
    QFETCH(bool, started);
    QFETCH(QString, message);
    FreshAccountSet set;
    const QString bin = set.folder() + QStringLiteral("bin/");
    QVERIFY(QDir().mkpath(bin));
    const QString ownMarker = set.folder() + QStringLiteral("jisuan.ran");
    const QString desktopMarker = set.folder() + QStringLiteral("desktop.ran");
    writeScript(bin + QStringLiteral("gnome-calculator"), desktopMarker);
    writeScript(bin + QStringLiteral("xcalc"), desktopMarker);
    if (ownCalculator)
        writeScript(set.programFolder() + QStringLiteral("jisuan.exe"), ownMarker);
    const OnlyOnPath path(bin);

    MessageScript msgs;
    // A message is expected only in the row without the program folder's own calculator.
    if (!message.isEmpty())
        msgs.expect(message);
    StartCalculator(set.app());
    QCOMPARE(msgs.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(msgs.last().text, message);
        QCOMPARE(msgs.last().title, QString());
    }
    // When the calculator should start, the test waits up to TestWaitMs for its marker.
    if (started)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ownMarker), TestWaitMs());
    // The extra 300 ms gives a wrongly started desktop calculator time to leave its marker before
    // the test checks that it is absent.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(desktopMarker));
}

void TestHelpMenu::demoVideo_data()
{
    QTest::addColumn<bool>("videoThere");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("no video in the program folder") << false << int(MB::OK) << false;
    QTest::newRow("video, OK plays it") << true << int(MB::OK) << true;
    QTest::newRow("video, Cancel") << true << int(MB::Cancel) << false;
}

// Only the video rows place a script in the program folder; without one, the call must still show
// a box.
void TestHelpMenu::demoVideo()
{
    QFETCH(bool, videoThere);
    QFETCH(int, answer);
    QFETCH(bool, started);
    FreshAccountSet set;
    const QString marker = set.folder() + QStringLiteral("video.ran");
    if (videoThere)
        writeScript(set.programFolder() + QStringLiteral("演示视频.exe"), marker);

    MessageScript msgs;
    // One box is expected and given the row's answer. Its text, buttons, icon and title are
    // compared afterwards.
    msgs.expect(QString(), answer);
    PlayDemoVideo(set.app());
    QCOMPARE(msgs.count(), 1);
    // The three lines of the question stand two carriage returns apart.
    QCOMPARE(msgs.last().text,
             videoThere ? QStringLiteral("您好，请打开音箱或戴上耳机，系统将全屏播放软件演示影音文件。\r\r"
                                         "在视频播放过程中，您可以使用鼠标右键弹出菜单操作，按键盘左上角ESC键结束播放。\r\r"
                                         "现在，请您点击<确定>开始播放。")
                        : QStringLiteral("请到Vorlix网站下载软件操作演示视频！"));
    // With the video present the box offers OK and Cancel; without it, only OK, which just closes
    // the box.
    QCOMPARE(msgs.last().buttons(), int(videoThere ? MB::OKCancel : MB::OKOnly));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().title, QString());
    // Only the OK row waits for the video's marker.
    if (started)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), TestWaitMs());
}

// Registers the class with the test runner. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
VX_REGISTER_TEST(TestHelpMenu)
#include "tst_helpmenu.moc"
