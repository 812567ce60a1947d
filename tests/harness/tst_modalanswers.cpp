#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/TestRegistry.h"

#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Test functions that fail, leave windows open or hang on purpose. They are
// never run as tests of their own: TestModalAnswers runs each one in a child
// process and reads what the test runner made of it.
class ModalAnswerProbe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failsInsideTheAnswer();
    void failsInsideANestedAnswer();
    void leavesAModalWindowOpen();
    void leavesAPopupOpen();
    void failsBeforeAnUnansweredDialog();
    void neverAnswersADialog();
    void hangsInADialog();
    void passesAfterTheOthers();
};

namespace {

QDialog* probeDialog(const QString& title, QWidget* parent = nullptr)
{
    auto* d = new QDialog(parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setObjectName(QStringLiteral("ProbeDialog"));
    d->setWindowTitle(title);
    d->setModal(true);
    return d;
}

}  // namespace

void ModalAnswerProbe::failsInsideTheAnswer()
{
    WhenModal([](QWidget*) { QVERIFY2(false, "the probe's check inside the answer"); });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral(" 被回答的窗口"));
    dialog.exec();
    qInfo("the dialog's loop has ended");
}

void ModalAnswerProbe::failsInsideANestedAnswer()
{
    QDialog outer;
    outer.setWindowTitle(QStringLiteral(" 外层窗口"));
    WhenModal([](QWidget* w) {
        WhenModal([](QWidget*) { QVERIFY2(false, "the probe's check inside the inner answer"); });
        QDialog inner(w);
        inner.exec();
        qInfo("the inner dialog's loop has ended");
    });
    outer.exec();
    qInfo("the outer dialog's loop has ended");
}

void ModalAnswerProbe::leavesAModalWindowOpen()
{
    QDialog* d = probeDialog(QStringLiteral(" 留下的窗口"));
    d->open();
    QVERIFY(QTest::qWaitForWindowExposed(d, TestWaitMs()));
}

void ModalAnswerProbe::leavesAPopupOpen()
{
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("留下的菜单项"));
    menu->popup(QPoint(10, 10));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == menu, TestWaitMs());
}

void ModalAnswerProbe::failsBeforeAnUnansweredDialog()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral(" 没人回答的窗口"));
    QTimer::singleShot(0, &dialog, [] { QVERIFY2(false, "the probe's check before the dialog"); });
    dialog.exec();
    qInfo("the dialog's loop has ended");
}

void ModalAnswerProbe::neverAnswersADialog()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral(" 一直没人回答的窗口"));
    dialog.exec();
}

void ModalAnswerProbe::hangsInADialog()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral(" 挂住的窗口"));
    dialog.exec();
}

void ModalAnswerProbe::passesAfterTheOthers()
{
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());
}

VX_REGISTER_UNLISTED_TEST(ModalAnswerProbe)

// How the test support answers modal windows and popups: a failed check
// inside an answer, a window left open or never answered, and a test that
// hangs, each end in a failure that names the window, not in a timeout.
class TestModalAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void probeEndsWithTheWindowNamed_data();
    void probeEndsWithTheWindowNamed();
    void hangIsReportedWithItsWindow();
    void watcherPassesOverAWindowTheTestShows_data();
    void watcherPassesOverAWindowTheTestShows();
    void answerArmedInAnAnswerTakesTheNextDialog();
};

namespace {

struct ProbeRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QString output;
};

// Runs probe functions in a child test process. `limitSeconds` is the
// runner's limit the child is told (its hang report comes shortly before);
// the child is waited for well beyond it.
ProbeRun RunProbe(const QStringList& functions, int limitSeconds, int unansweredMs)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VX_TEST_TIMEOUT"), QString::number(limitSeconds));
    env.insert(QStringLiteral("VX_UNANSWERED_LIMIT_MS"), QString::number(unansweredMs));
    env.remove(QStringLiteral("QTEST_FUNCTION_TIMEOUT"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("ModalAnswerProbe")} + functions);
    ProbeRun run;
    run.finished = child.waitForFinished((limitSeconds + 60) * 1000);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

}  // namespace

void TestModalAnswers::probeEndsWithTheWindowNamed_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("told");  // lines of the child's log
    QTest::newRow("check fails inside the answer")
        << "failsInsideTheAnswer"
        << QStringList{"FAIL!  : ModalAnswerProbe::failsInsideTheAnswer() 'false' returned FALSE. (the probe's check "
                       "inside the answer)",
                       "QINFO  : ModalAnswerProbe::failsInsideTheAnswer() the dialog's loop has ended"};
    QTest::newRow("check fails inside a nested answer")
        << "failsInsideANestedAnswer"
        << QStringList{"FAIL!  : ModalAnswerProbe::failsInsideANestedAnswer() 'false' returned FALSE. (the probe's "
                       "check inside the inner answer)",
                       "QINFO  : ModalAnswerProbe::failsInsideANestedAnswer() the inner dialog's loop has ended",
                       "QINFO  : ModalAnswerProbe::failsInsideANestedAnswer() the outer dialog's loop has ended"};
    QTest::newRow("modal window left open")
        << "leavesAModalWindowOpen"
        << QStringList{"FAIL!  : ModalAnswerProbe::leavesAModalWindowOpen() a modal window was left open: \" 留下的窗口\" "
                       "(QDialog ProbeDialog)"};
    QTest::newRow("popup left open")
        << "leavesAPopupOpen"
        << QStringList{"FAIL!  : ModalAnswerProbe::leavesAPopupOpen() a popup was left open: \"\" (QMenu: 留下的菜单项)"};
    QTest::newRow("dialog after a failed check")
        << "failsBeforeAnUnansweredDialog"
        << QStringList{"FAIL!  : ModalAnswerProbe::failsBeforeAnUnansweredDialog() 'false' returned FALSE. (the probe's "
                       "check before the dialog)",
                       "QWARN  : ModalAnswerProbe::failsBeforeAnUnansweredDialog() closed a modal window after the "
                       "failure: \" 没人回答的窗口\" (QDialog)",
                       "QINFO  : ModalAnswerProbe::failsBeforeAnUnansweredDialog() the dialog's loop has ended"};
    QTest::newRow("dialog nobody answers")
        << "neverAnswersADialog"
        << QStringList{"FAIL!  : ModalAnswerProbe::neverAnswersADialog() a modal window was never answered: \" "
                       "一直没人回答的窗口\" (QDialog)"};
}

// The probe fails with the window named, ends on its own (no hang report
// before the runner's limit) and the test functions after it run as usual.
void TestModalAnswers::probeEndsWithTheWindowNamed()
{
    QFETCH(QString, function);
    QFETCH(QStringList, told);
    const ProbeRun run = RunProbe({function, QStringLiteral("passesAfterTheOthers")}, 240, 2000);
    QVERIFY2(run.finished, qPrintable(run.output));
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(!run.output.contains(QStringLiteral("HANG")), qPrintable(run.output));
    const QStringList lines = run.output.split(QLatin1Char('\n'));
    for (const QString& line : told)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n----\n") + run.output));
    QVERIFY2(lines.contains(QStringLiteral("PASS   : ModalAnswerProbe::passesAfterTheOthers()")), qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("Totals: 3 passed, 1 failed")), qPrintable(run.output));
}

// A test still in a dialog when the runner's limit nears prints its test
// function and the window, and ends: no debugger holds it.
void TestModalAnswers::hangIsReportedWithItsWindow()
{
    const ProbeRun run = RunProbe({QStringLiteral("hangsInADialog")}, 12, 3600000);
    QVERIFY2(run.finished, qPrintable(run.output));
    QCOMPARE(run.status, QProcess::CrashExit);
    const QStringList lines = run.output.split(QLatin1Char('\n'));
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral(
                              "^HANG   : ModalAnswerProbe::hangsInADialog\\(\\) still runs after \\d+ s; the limit is 12 s$")))
                     .size() == 1,
             qPrintable(run.output));
    QVERIFY2(lines.contains(QStringLiteral("HANG   : active modal window: \" 挂住的窗口\" (QDialog)")), qPrintable(run.output));
}

// A modal window the test shows itself (with show(), as a test drives a
// modal wizard) is never taken for the dialog a watcher waits for, whether
// the watcher was armed before it showed or while it is open; the dialog
// shown with exec() over it is answered.
void TestModalAnswers::watcherPassesOverAWindowTheTestShows_data()
{
    QTest::addColumn<bool>("armedFirst");
    QTest::newRow("armed before the show") << true;
    QTest::newRow("armed while it is open") << false;
}

void TestModalAnswers::watcherPassesOverAWindowTheTestShows()
{
    QFETCH(bool, armedFirst);
    QDialog outer;
    outer.setModal(true);
    outer.setWindowTitle(QStringLiteral("outer"));
    QWidget* answered = nullptr;
    auto arm = [&answered] {
        WhenModal([&answered](QWidget* w) {
            answered = w;
            w->close();
        });
    };
    if (armedFirst)
        arm();
    outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outer, TestWaitMs()));
    QCOMPARE(QApplication::activeModalWidget(), &outer);
    if (!armedFirst)
        arm();
    // The watcher polls while the outer window is the active modal one.
    QTest::qWait(200);
    QVERIFY(!answered);
    QDialog inner(&outer);
    inner.exec();
    QCOMPARE(answered, &inner);
    QVERIFY(outer.isVisible());
    outer.close();
}

// A watcher armed inside an answer takes the dialog the test's code runs
// with exec() after the answered one has closed (a wizard, then the login).
void TestModalAnswers::answerArmedInAnAnswerTakesTheNextDialog()
{
    QStringList answered;
    WhenModal([&answered](QWidget* first) {
        answered << first->windowTitle();
        WhenModal([&answered](QWidget* second) {
            answered << second->windowTitle();
            second->close();
        });
        first->close();
    });
    QDialog first;
    first.setWindowTitle(QStringLiteral("first"));
    first.exec();
    QDialog second;
    second.setWindowTitle(QStringLiteral("second"));
    second.exec();
    QCOMPARE(answered, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

VX_REGISTER_TEST(TestModalAnswers)
#include "tst_modalanswers.moc"
