#pragma once
// Driving modal windows and popup menus from a test: such a window runs its
// own event loop, so the test acts on it from a watcher that polls the event
// loop.
//
// A watcher stays armed for the whole test function (and data row) that
// armed it, however late the window comes on a busy machine, and never acts
// in another test function. A failed check inside its action closes the
// window it was answering, so the window's loop ends and the test goes on
// to its end. When a test function has ended, any modal window or popup
// still open is closed and named in a failure; a modal window that nobody
// answers is closed as well (at once when the test has failed already).

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>

// The test function and data row running now: "function/tag".
QByteArray CurrentTestRun();

// Polls the event loop for a widget `find` returns and runs `action` on it
// once. A window `find` already returned when the watcher was armed (the
// modal window the test shows itself, the dialog whose action arms the next
// watcher) is passed over while it stays open. A test that expects nothing
// may delete the returned timer when it is done.
QPointer<QTimer> WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action);

// Like WhenShown, for a modal window the program runs with exec(): `find` is
// asked only inside an event loop deeper than the one the test's own code
// runs in (the window's own), so a modal window the test shows itself with
// show() and drives from its own code is never taken for the one it waits
// for. A watcher armed inside another's action counts from the test's code
// too, so it takes a window run with exec() after the first window closed.
QPointer<QTimer> WhenBlocking(std::function<QWidget*()> find, std::function<void(QWidget*)> action);

// Runs `action` on the next popup menu that opens.
QPointer<QTimer> WhenPopup(std::function<void(QMenu*)> action);

// Chooses the item `name` of an open popup menu, as a click does.
void ChoosePopupItem(QMenu* menu, const QString& name);

// The right button pressed and released over `target` at `at` (in its own
// coordinates) as a user's hand does it: through the window system, so the
// window gets everything the platform sends with them, the context-menu event
// at the press included. A popup the release opens is answered by a watcher
// armed before (WhenPopup); the release returns when it has closed.
void PressRightButton(QWidget* target, const QPoint& at);
void ReleaseRightButton(QWidget* target, const QPoint& at);
// Both, one after the other.
void RightClick(QWidget* target, const QPoint& at);

// The window as a failure names it: its title, its class and object name.
QString WindowName(const QWidget* w);

// Closes a window a test left open: a menu closes, a dialog is rejected
// (which ends its exec() loop), anything else closes; a window that refuses
// (a record window asking to save) is hidden, which ends a dialog's loop too.
void CloseOpenWindow(QWidget* w);

// The test runner's side. EndTestRun() is called when a test function (and
// the class's cleanup()) has returned: it drops the function's watchers, and
// closes and names every modal window and popup still open.
// StartAnsweringUnattended() starts the watch for modal windows no watcher
// will answer; `unansweredLimitMs` is how long an unattended window of a test
// that has not failed is given before it is closed.
void EndTestRun();
void StartAnsweringUnattended(int unansweredLimitMs);
