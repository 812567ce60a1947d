#include "platform/WindowKeyboard.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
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
// program is counted rather than lost unseen. The keys a window manager sends to a window
// that a modal window blocks go on, and the keyboard comes back.
class TestWindowKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handOverEndsOnTheServersFacts_data();
    void handOverEndsOnTheServersFacts();
    void keysOfABlockedWindowGoOn();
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

// Presses a key while the keyboard stands with another program's window (one no window
// manager takes), then gives the keyboard back to `ours`, where the key is released.
void pressKeyElsewhere(QWindow* ours)
{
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
    // A window manager may hand the focus back to the window it knows before the press; the
    // other program's grab keeps the keyboard there whatever the manager does meanwhile.
    const auto grabbed = [other, elsewhere] {
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            other, xcb_grab_keyboard(other, 0, elsewhere, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                     XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return ok;
    };
    QTRY_VERIFY(grabbed());
    SyncWithWindowSystem();
    runXdotool({QStringLiteral("keydown"), QStringLiteral("x")});
    xcb_ungrab_keyboard(other, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    TakeKeyboardAtOnce(ours);
    runXdotool({QStringLiteral("keyup"), QStringLiteral("x")});
    SyncWithWindowSystem();
}

// Types `keys` on the X server and returns once they are typed, running no event loop: the
// program sees them only when it next handles its events.
void typeWhileTheProgramWaits(const QString& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), keys});
    QVERIFY(xdotool.waitForFinished(TestWaitMs()));
}

}  // namespace

void TestWindowKeyboard::handOverEndsOnTheServersFacts_data()
{
    QTest::addColumn<bool>("pressedElsewhere");
    QTest::addColumn<int>("lostKeys");
    QTest::newRow("all keys reach the program") << false << 0;
    // The release of a key whose press went to another program's window (the keyboard stood
    // there for a moment) is counted as a lost key.
    QTest::newRow("a key pressed at another program's window") << true << 1;
}

// The window closes and the next takes the keyboard: the hand-over ends well before its
// limit, having counted the keys that reached no window of the program, and the keys typed
// after reach the next window.
void TestWindowKeyboard::handOverEndsOnTheServersFacts()
{
    if (!OnXServer()) {
        RunOnXServer("TestWindowKeyboard", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QFETCH(bool, pressedElsewhere);
    QFETCH(int, lostKeys);
    TwoWindows windows;
    QVERIFY(windows.show());
    std::optional<int> lost;
    const int limitMs = TestWaitMs();
    HandKeysOfClosingWindows({windows.closing.windowHandle()}, windows.next.windowHandle(), limitMs,
                             [&lost](int n) { lost = n; });
    QVERIFY(ClosingWindowsStillGetKeys());
    if (pressedElsewhere) {
        pressKeyElsewhere(windows.closing.windowHandle());
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!lost.has_value());
    }
    TakeKeyboardAtOnce(windows.next.windowHandle());
    windows.closing.hide();
    QTRY_VERIFY_WITH_TIMEOUT(lost.has_value(), limitMs / 2);
    QCOMPARE(*lost, lostKeys);
    QVERIFY(!ClosingWindowsStillGetKeys());
    QVERIFY(WindowHasKeyboard(windows.next.windowHandle()));
    runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("ab")});
    SyncWithWindowSystem();
    QCOMPARE(windows.next.text(), QStringLiteral("ab"));
    QCOMPARE(windows.closing.text(), QString());
}

// A modal window stands over `opener` with the keyboard; a window manager acting late on an
// activation gives `opener` the keyboard, and keys are typed before the program sees the move.
// They reach the window the keys go to instead of being dropped, in order, and the keyboard
// is back with the modal window.
void TestWindowKeyboard::keysOfABlockedWindowGoOn()
{
    if (!OnXServer()) {
        RunOnXServer("TestWindowKeyboard", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QLineEdit opener;
    opener.setWindowTitle(QStringLiteral("opener"));
    opener.move(100, 100);
    opener.show();
    opener.activateWindow();
    QVERIFY(QTest::qWaitFor([&opener] { return WindowHasKeyboard(opener.windowHandle()); }, TestWaitMs()));
    QDialog modal(&opener);
    auto* box = new QLineEdit(&modal);
    // The window the keys go to, as the key hand-over's own: the modal window never blocks it.
    QLineEdit keys(&modal);
    keys.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    keys.setGeometry(-10, -10, 1, 1);
    keys.show();
    modal.move(400, 100);
    modal.open();
    const auto closeModal = qScopeGuard([&modal] { modal.close(); });
    QVERIFY(QTest::qWaitFor([&modal] { return WindowHasKeyboard(modal.windowHandle()); }, TestWaitMs()));
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), TestWaitMs());

    const KeysOfBlockedWindows blocked(modal.windowHandle(), keys.windowHandle(),
                                       [&modal] { return modal.windowHandle(); });
    KeyboardMovedByAnotherClient(opener.windowHandle());
    typeWhileTheProgramWaits(QStringLiteral("ab"));
    if (QTest::currentTestFailed())
        return;
    SyncWithWindowSystem();
    QCOMPARE(keys.text(), QStringLiteral("ab"));
    QCOMPARE(opener.text(), QString());
    QVERIFY(QTest::qWaitFor([&modal] { return WindowHasKeyboard(modal.windowHandle()); }, TestWaitMs()));
    // The keys typed from now on reach the modal window's box.
    runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("cd")});
    SyncWithWindowSystem();
    QCOMPARE(box->text(), QStringLiteral("cd"));
    QCOMPARE(keys.text(), QStringLiteral("ab"));
}

VX_REGISTER_TEST(TestWindowKeyboard)
#include "tst_windowkeyboard.moc"
