#include "platform/WindowKeyboard.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>
#include <cstdlib>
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

// The release of a key whose press went to another program's window (the keyboard stood
// there for a moment) is counted as a lost key.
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
    // Another program's window, which no window manager takes, with the keyboard.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    QVERIFY(other && !xcb_connection_has_error(other));
    const auto disconnect = qScopeGuard([other] { xcb_disconnect(other); });
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t elsewhere = xcb_generate_id(other);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(other, XCB_COPY_FROM_PARENT, elsewhere, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(other, elsewhere);
    xcb_set_input_focus(other, XCB_INPUT_FOCUS_PARENT, elsewhere, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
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
