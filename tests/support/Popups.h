#pragma once
// Driving popup menus from a test: the popup runs its own event loop, so the
// test acts on it from a timer.

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// The test function (and data row) running now.
inline QByteArray CurrentTestRun()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(tag ? tag : "");
}

// Polls the event loop for a widget `find` returns and runs `action` on it
// once. A window or popup runs its own event loop, so a test acts on it from
// such a timer. The wait ends by the clock, not by a count of polls (on a busy
// machine the polls come late), and it acts only within the test function
// that armed it: a watcher left over from a test whose window never came must
// not act on the next test's window with the finished test's variables.
// A test that expects nothing deletes the returned timer when it is done.
inline QPointer<QTimer> WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action,
                                  int timeoutMs)
{
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray armedIn = CurrentTestRun();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, action, deadline, armedIn]() {
        QWidget* shown = CurrentTestRun() == armedIn ? find() : nullptr;
        if (shown || CurrentTestRun() != armedIn || deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
        if (shown)
            action(shown);
    });
    timer->start(20);
    return timer;
}

// Runs `action` on the next popup menu that opens within `timeoutMs`.
inline QPointer<QTimer> WhenPopup(std::function<void(QMenu*)> action, int timeoutMs = 3000)
{
    return WhenShown([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                     [action](QWidget* menu) { action(static_cast<QMenu*>(menu)); }, timeoutMs);
}

// Chooses the item `name` of an open popup menu, as a click does.
inline void ChoosePopupItem(QMenu* menu, const QString& name)
{
    QAction* a = menu->findChild<QAction*>(name);
    menu->close();
    if (a)
        a->trigger();
}
