/*
 * Tests the launcher window and the function that shows its messages. Each test stores a
 * main-program path in the user settings, shows a launcher whose messages are recorded in m_shown
 * instead of shown in a box, and then checks what was reported and whether the window ended. init
 * gives every test, and every data row, a new temporary folder and an empty message list. cleanup
 * deletes the stored path so that no test sees another test's setting. Small shell scripts in that
 * folder write how many arguments they received into a marker file, which shows whether and how
 * the launcher started them.
 */
#include "launcher/Launcher.h"
#include "support/Keyboard.h"
#include "support/TestPaths.h"
#include "platform/UserSettings.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startsTheMainProgramAndEnds();
    void missingFileIsReported_data();
    void missingFileIsReported();
    void missingSettingIsReported();
    void failedStartIsReportedAndWindowStays();
    void stepsRunOnFirstActivationOnly();
    void messageBoxBreaksLinesAtCarriageReturns();

private:
    // One message the launcher passed to its callback. Entries stay in the order they arrived.
    struct Shown {
        QString text;
        QString title;
    };
    // A launcher window whose messages go to m_shown; shown and activated.
    std::unique_ptr<XiangDao> showLauncher();
    // An executable script that writes its argument count into `marker`.
    QString writeProgram(const QString& name, const QString& marker) const;
    // Uses the same section and key that cleanup deletes, so a test has no stored path unless it
    // sets one.
    static void setMainProgramPath(const QString& path);

    // Recreated for each test function and data row, so scripts and markers from earlier runs are
    // gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<Shown> m_shown;
};

// Trimmed so the newline that echo writes does not count. A missing or unreadable file gives an
// empty array, and a QTRY comparison keeps retrying until the script has written the file.
static QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

void TestLauncher::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Cleared so that message counts cover only the running test.
    m_shown.clear();
}

void TestLauncher::cleanup()
{
    // Keeps a later test from reading a path that points into a temporary folder that has already
    // been deleted.
    DeleteSetting(QStringLiteral("Vorlixstore"), QStringLiteral("Vorlo"));
    m_dir.reset();
}

void TestLauncher::setMainProgramPath(const QString& path)
{
    SaveSetting(QStringLiteral("Vorlixstore"), QStringLiteral("Vorlo"), QStringLiteral("Vorlo"), path);
}

QString TestLauncher::writeProgram(const QString& name, const QString& marker) const
{
    const QString path = m_dir->path() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // $# is the number of arguments the script received. The single quotes keep a marker path that
    // contains spaces as one word for the shell.
    f.write(QStringLiteral("#!/bin/sh\necho $# > '%1'\n").arg(marker).toUtf8());
    f.close();
    // ExeOwner lets the launcher run the script directly. failedStartIsReportedAndWindowStays
    // leaves this bit out to make the start fail.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

std::unique_ptr<XiangDao> TestLauncher::showLauncher()
{
    // The callback captures this, so the window must not outlive the test object. Recording
    // messages here avoids a modal box that would block the test.
    auto w = std::make_unique<XiangDao>([this](const QString& text, const QString& title) {
        m_shown.append({text, title});
    });
    w->show();
    // The launcher's steps are tied to activation; stepsRunOnFirstActivationOnly checks that only
    // the first activation counts.
    w->activateWindow();
    return w;
}

void TestLauncher::startsTheMainProgramAndEnds()
{
    const QString marker = m_dir->path() + QStringLiteral("/started.txt");
    // The name contains spaces and non-ASCII characters. The script starts only if the launcher
    // passes the whole stored path as one program path.
    const QString program = writeProgram(QStringLiteral("Vorlix store 主程序"), marker);
    QVERIFY(!program.isEmpty());
    setMainProgramPath(program);

    // The real launcher, reading the settings this test wrote (HOME and the
    // configuration folder of the test run are inherited). A message box would
    // keep it from ending.
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the launcher create its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launcher.setProcessEnvironment(env);
    // VX_BIN_DIR is joined to the following literal, so it has to be defined at compile time as a
    // quoted folder path.
    launcher.start(QStringLiteral(VX_BIN_DIR "/vorlixgo"), QStringList());
    // waitForFinished returns false both on timeout and when the process never started.
    QVERIFY2(launcher.waitForFinished(TestWaitMs()), "the launcher did not end");
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);

    // The program was started without arguments.
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(marker), QByteArray("0"), TestWaitMs());
}

void TestLauncher::missingFileIsReported_data()
{
    QTest::addColumn<bool>("withArguments");
    // This row deletes the script, so the stored path names no file.
    QTest::newRow("file removed") << false;
    // This row keeps the script but appends text to the stored value. The launcher is expected to
    // report the whole value as a missing file rather than split off arguments.
    QTest::newRow("path followed by arguments") << true;
}

void TestLauncher::missingFileIsReported()
{
    QFETCH(bool, withArguments);
    const QString marker = m_dir->path() + QStringLiteral("/started.txt");
    QString path = writeProgram(QStringLiteral("Vorlixstore"), marker);
    if (withArguments)
        path += QStringLiteral(" -账套 a.vxs");
    else
        QVERIFY(QFile::remove(path));
    setMainProgramPath(path);

    const auto w = showLauncher();
    QSignalSpy ended(w.get(), &XiangDao::finished);
    // finished has to be emitted exactly once after the report.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, TestWaitMs());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QStringLiteral("运行向导"));
    // The launcher's sentence, two carriage returns, then the whole stored value in brackets,
    // including any appended arguments.
    QCOMPARE(m_shown[0].text, QStringLiteral("Vorlixstore已经被移除或卸载，请删除本向导文件或重新安装软件！\r\r【") +
                                  path + QStringLiteral("】文件丢失！"));
    // Gives a wrongly started script time to write its marker before the test checks that no
    // marker exists.
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(marker));
}

void TestLauncher::missingSettingIsReported()
{
    // Deleted here as well, because cleanup only runs after a test and a setting could already
    // exist before the first one.
    DeleteSetting(QStringLiteral("Vorlixstore"), QStringLiteral("Vorlo"));
    const auto w = showLauncher();
    QSignalSpy ended(w.get(), &XiangDao::finished);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, TestWaitMs());
    QCOMPARE(m_shown.size(), 1);
    // This message carries an empty title, unlike the missing-file message.
    QCOMPARE(m_shown[0].title, QString());
    QCOMPARE(m_shown[0].text,
             QStringLiteral("注册表相关信息被清除，运行向导找不到《Vorlixstore》存放在哪个文件夹内。\r\r"
                            "请到屏幕左下角【开始】-【程序】中查找《Vorlixstore》的运行快捷方式！"));
}

void TestLauncher::failedStartIsReportedAndWindowStays()
{
    // A file that exists but cannot be run.
    const QString path = m_dir->path() + QStringLiteral("/Vorlixstore.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no program");
    f.close();
    // Without ExeOwner the file exists but cannot be executed, so the start fails with a
    // permission error.
    QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    setMainProgramPath(path);

    const auto w = showLauncher();
    QSignalSpy ended(w.get(), &XiangDao::finished);
    QTRY_COMPARE_WITH_TIMEOUT(m_shown.size(), 1, TestWaitMs());
    // The problem in Chinese under the launcher's name, titled with the number of the failing step.
    QCOMPARE(m_shown[0].title, QStringLiteral("50"));
    QCOMPARE(m_shown[0].text, QStringLiteral("Vorlix快捷方式\r无法启动程序【") + path +
                                  QStringLiteral("】：该文件不是可以运行的程序（没有执行权限）。"));
    // The system's own error wording must not reach the user; only the translated explanation may
    // appear.
    QVERIFY2(!m_shown[0].text.contains(QStringLiteral("execv")) && !m_shown[0].text.contains(QStringLiteral("denied")),
             qPrintable(m_shown[0].text));
    // Unlike the missing-file and missing-setting cases, a failed start must leave the window open
    // and not emit finished.
    QTest::qWait(300);
    QCOMPARE(ended.count(), 0);
    QVERIFY(w->isVisible());
}

void TestLauncher::stepsRunOnFirstActivationOnly()
{
    DeleteSetting(QStringLiteral("Vorlixstore"), QStringLiteral("Vorlo"));
    const auto w = showLauncher();
    QSignalSpy ended(w.get(), &XiangDao::finished);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, TestWaitMs());

    // A second activation must neither emit finished again nor add a message. Both counts stay at
    // 1.
    QVERIFY(KeyboardAwayAndBack(w.get()));
    QTest::qWait(2000);  // past the activation grace time as well
    QCOMPARE(ended.count(), 1);
    QCOMPARE(m_shown.size(), 1);
}

void TestLauncher::messageBoxBreaksLinesAtCarriageReturns()
{
    QString shown;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Closes the box as soon as it shows, whatever the checks below find.
    QTimer closer;
    // ShowLauncherMessage runs a modal box, and its event loop keeps firing this timer. The lambda
    // reads the box's text, title and icon before accepting it, which ends the call so the checks
    // below can run.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->accept();
        }
    });
    closer.start(10);
    // The text uses \r\r, and the box is expected to show it as \n\n.
    ShowLauncherMessage(nullptr, QStringLiteral("Vorlixstore已经被移除或卸载，请删除本向导文件或重新安装软件！\r\r【/opt/a】文件丢失！"),
                        QStringLiteral("运行向导"));
    QCOMPARE(shown, QStringLiteral("Vorlixstore已经被移除或卸载，请删除本向导文件或重新安装软件！\n\n【/opt/a】文件丢失！"));
    QCOMPARE(title, QStringLiteral("运行向导"));
    QCOMPARE(icon, QMessageBox::Information);
}

VX_REGISTER_TEST(TestLauncher)
#include "tst_launcher.moc"
