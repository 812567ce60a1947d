#pragma once
// Tests that need a real X server. A test function runs as usual offscreen;
// where it has an X part, RunOnXServer starts the same test function again in
// a child of the test executable, on an Xvfb server of its own (1280 x 800),
// once without and once with a window manager (openbox). In the child,
// OnXServer() is true, and WindowManagerAsked() starts the manager when the
// parent asked for one.

#include <QProcess>
#include <QStringList>
#include <memory>

class QWindow;

// Whether this run shows its windows on an X server (QT_QPA_PLATFORM=xcb).
bool OnXServer();

// A window manager on this run's X server, once it manages the screen (it has
// named its check window on the root window and framed a probe window); null
// when it does not start.
std::unique_ptr<QProcess> StartWindowManager();

// In a child of RunOnXServer: the window manager its parent asked for, started
// (the test fails when it cannot start); null when none was asked for.
std::unique_ptr<QProcess> WindowManagerAsked();

// Runs the current test function (and its current data row) again in a child
// on an X server of its own, without and then with a window manager, and
// fails when the child fails. Skips the test when Xvfb is not installed; fails
// when the window manager or one of the `tools` the test runs is not.
void RunOnXServer(const char* testClass, const QStringList& tools = {});

// Moves the X server's keyboard to `window` from a connection of its own, as a window
// manager does when it acts on an activation (on a busy machine, one asked for some time
// before); returns once the server moved it. The program runs no event loop meanwhile: it
// learns of the move, and of the keys typed after it, only when it next handles its events.
void KeyboardMovedByAnotherClient(QWindow* window);
