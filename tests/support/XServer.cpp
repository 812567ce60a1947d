#include "support/XServer.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

const char* const ManagerVariable = "VX_WINDOW_MANAGER";

}  // namespace

bool OnXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

std::unique_ptr<QProcess> StartWindowManager()
{
    auto manager = std::make_unique<QProcess>();
    manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // Every wait lasts as long as the test may run: a busy machine starts the
    // manager late, and only the hang report should end a test that waits.
    if (!manager->waitForStarted(TestWaitMs()))
        return nullptr;
    const QDeadlineTimer deadline(TestWaitMs());
    bool named = false;
    while (!named && !deadline.hasExpired() && manager->state() == QProcess::Running) {
        QProcess check;
        check.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        named = check.waitForFinished(TestWaitMs()) && check.readAllStandardOutput().contains("window id");
        if (!named)
            QTest::qWait(100);
    }
    if (!named)
        return nullptr;
    // The manager names its check window while it still starts, and a window
    // mapped before it runs may never be managed: on a busy machine a test's
    // window then stayed unmapped for good. A probe window is shown until the
    // manager frames it (shown anew now and then, in case its first mapping
    // went unseen); from then on the manager takes every window shown.
    QWidget probe;
    probe.setWindowTitle(QStringLiteral("probe"));
    probe.resize(20, 20);
    while (!deadline.hasExpired() && manager->state() == QProcess::Running) {
        probe.show();
        if (QTest::qWaitFor([&probe] { return probe.frameGeometry() != probe.geometry(); }, 2000))
            return manager;
        probe.hide();
        QCoreApplication::processEvents();
    }
    return nullptr;
}

std::unique_ptr<QProcess> WindowManagerAsked()
{
    if (!qEnvironmentVariableIsSet(ManagerVariable))
        return nullptr;
    std::unique_ptr<QProcess> manager = StartWindowManager();
    [&] { QVERIFY2(manager, "the window manager did not start"); }();
    return manager;
}

namespace {

// Qt Test's own limit per test function and data row: QTEST_FUNCTION_TIMEOUT, else five minutes.
qint64 QtTestFunctionLimitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    return ok && limit > 0 ? limit : 300000;
}

}  // namespace

void RunOnXServer(const char* testClass, const QStringList& tools)
{
    // The test function calls this as it begins: Qt Test's limit counts from about now.
    QElapsedTimer running;
    running.start();
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    for (const QString& tool : QStringList{QStringLiteral("xprop"), QStringLiteral("openbox")} + tools)
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not installed: scripts/install-deps installs it").arg(tool)));
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    for (const bool managed : {false, true}) {
        // A server of its own for each run: it picks a free display itself and
        // writes its number to its standard output, so tests running side by
        // side never share a display (and one test's window manager).
        QProcess server;
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QVERIFY2(server.waitForStarted(TestWaitMs()), "Xvfb did not start");
        const auto stopServer = qScopeGuard([&server] {
            server.terminate();
            if (!server.waitForFinished(TestWaitMs()))
                server.kill();
            server.waitForFinished(TestWaitMs());
        });
        QByteArray number;
        // A busy machine starts the server late: the wait lasts as long as the
        // test may, and a server that gave up says why.
        while (!number.endsWith('\n') && server.state() == QProcess::Running && server.waitForReadyRead(TestWaitMs()))
            number += server.readAllStandardOutput();
        QVERIFY2(number.endsWith('\n'),
                 qPrintable(QStringLiteral("Xvfb named no display (%1): %2")
                                .arg(server.state() == QProcess::Running ? QStringLiteral("still starting")
                                                                         : QStringLiteral("ended"),
                                     QString::fromLocal8Bit(server.readAllStandardError()))));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        env.remove(QStringLiteral("XAUTHORITY"));
        if (managed)
            env.insert(QString::fromLatin1(ManagerVariable), QStringLiteral("1"));
        else
            env.remove(QString::fromLatin1(ManagerVariable));
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child may run as long as this test function still may, less a margin for its
        // report: Qt Test ends the function at its own limit (five minutes when run by hand),
        // which may come before the runner's. The child's own hang report (its runner's limit
        // is what is left of ours) then names where it stood before we are ended, and the
        // `timeout` is the last resort when its event loop no longer turns.
        const qint64 leftMs = std::min<qint64>(TestWaitMs(), QtTestFunctionLimitMs() - running.elapsed());
        const int childSeconds = std::max<int>(10, int(leftMs / 1000) - 20);
        env.insert(QStringLiteral("VX_TEST_TIMEOUT"), QString::number(childSeconds));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral("timeout"), {QStringLiteral("-k"), QStringLiteral("5"), QString::number(childSeconds + 5),
                                                QCoreApplication::applicationFilePath(), QString::fromLatin1(testClass),
                                                function});
        // A child that outlives even its `timeout` is ended; what it printed is told either way.
        const bool ended = child.waitForFinished((childSeconds + 15) * 1000);
        if (!ended) {
            child.kill();
            child.waitForFinished(TestWaitMs());
        }
        const QByteArray output = (managed ? "with a window manager:\n" : "without a window manager:\n") + child.readAll();
        QVERIFY2(ended, (output + "\nthe child did not end in time").constData());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : " + QByteArray(testClass) + "::" + QTest::currentTestFunction() + "("),
                 output.constData());
    }
}

void KeyboardMovedByAnotherClient(QWindow* window)
{
    QVERIFY(window && window->handle());
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([other] { xcb_disconnect(other); });
    QVERIFY(!xcb_connection_has_error(other));
    xcb_set_input_focus(other, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    // The server handles a client's requests in order: once the question is answered, the
    // keyboard stands with `window`.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
}
