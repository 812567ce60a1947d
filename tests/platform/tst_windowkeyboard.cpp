#include "platform/WindowKeyboard.h"
#include "platform/X11Connection.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

// The keys of windows that close while keys are typed, on an X server with a window manager
// and without one: the hand-over ends once the window system is done with the closing
// window and the next window has the keyboard, and a key that reached no window of the
// program is counted rather than lost unseen.
class TestWindowKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handOverEndsOnTheServersFacts();
    void keyThatReachedNoWindowIsCounted();
};

namespace {

// Two boxes in windows of their own, `closing` with the keyboard.
struct TwoWindows {
    QLineEdit closing;
    QLineEdit next;

    bool show()
    {
        next.setWindowTitle(QStringLiteral("next"));
        closing.setWindowTitle(QStringLiteral("closing"));
        next.move(100, 100);
        closing.move(400, 100);
        next.show();
        closing.show();
        closing.activateWindow();
        return QTest::qWaitFor([this] { return WindowHasKeyboard(closing.windowHandle()); }, TestWaitMs());
    }
};

void runXdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    QVERIFY(xdotool.waitForStarted(TestWaitMs()));
    QVERIFY(QTest::qWaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, TestWaitMs()));
}

}  // namespace

// The window closes and the next takes the keyboard: the hand-over ends well before its
// limit, having counted no lost key, and the keys typed after reach the next window.
void TestWindowKeyboard::handOverEndsOnTheServersFacts()
{
    if (!OnXServer()) {
        RunOnXServer("TestWindowKeyboard", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    TwoWindows windows;
    QVERIFY(windows.show());
    std::optional<int> lost;
    const int limitMs = TestWaitMs();
    HandKeysOfClosingWindows({windows.closing.windowHandle()}, windows.next.windowHandle(), limitMs,
                             [&lost](int n) { lost = n; });
    QVERIFY(ClosingWindowsStillGetKeys());
    TakeKeyboardAtOnce(windows.next.windowHandle());
    windows.closing.hide();
    QTRY_VERIFY_WITH_TIMEOUT(lost.has_value(), limitMs / 2);
    QCOMPARE(*lost, 0);
    QVERIFY(!ClosingWindowsStillGetKeys());
    QVERIFY(WindowHasKeyboard(windows.next.windowHandle()));
    runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("ab")});
    SyncWithWindowSystem();
    QTRY_COMPARE_WITH_TIMEOUT(windows.next.text(), QStringLiteral("ab"), TestWaitMs());
    QCOMPARE(windows.closing.text(), QString());
}

// The release of a key whose press went to no window of the program (the keyboard stood
// nowhere as it was pressed) is counted as a lost key.
void TestWindowKeyboard::keyThatReachedNoWindowIsCounted()
{
    if (!OnXServer()) {
        RunOnXServer("TestWindowKeyboard", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    TwoWindows windows;
    QVERIFY(windows.show());
    std::optional<int> lost;
    HandKeysOfClosingWindows({windows.closing.windowHandle()}, windows.next.windowHandle(), TestWaitMs(),
                             [&lost](int n) { lost = n; });
    xcb_connection_t* connection = X11Connection();
    QVERIFY(connection);
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    SyncWithWindowSystem();
    runXdotool({QStringLiteral("keydown"), QStringLiteral("x")});
    TakeKeyboardAtOnce(windows.closing.windowHandle());
    runXdotool({QStringLiteral("keyup"), QStringLiteral("x")});
    SyncWithWindowSystem();
    QCoreApplication::processEvents();
    QVERIFY(!lost.has_value());
    TakeKeyboardAtOnce(windows.next.windowHandle());
    windows.closing.hide();
    QTRY_VERIFY_WITH_TIMEOUT(lost.has_value(), TestWaitMs());
    QCOMPARE(*lost, 1);
}

VX_REGISTER_TEST(TestWindowKeyboard)
#include "tst_windowkeyboard.moc"
