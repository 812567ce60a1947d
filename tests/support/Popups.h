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
#include <memory>

// The test function (and data row) running now. A watcher for a window or a
// popup acts only within the test that armed it: one left over from a test
// whose window never came must not act on the next test's window.
inline QByteArray CurrentTestRun()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(tag ? tag : "");
}

// Runs `action` on the next popup menu that opens within `timeoutMs` (polling
// the event loop). The wait ends by the clock, not by a count of polls: on a
// busy machine the polls come late, and a wait still running after its test
// would act on the next test's popup with the finished test's variables.
// A test that expects no popup deletes the returned timer when it is done.
inline QPointer<QTimer> WhenPopup(std::function<void(QMenu*)> action, int timeoutMs = 3000)
{
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray armedIn = CurrentTestRun();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, deadline, armedIn]() {
        if (CurrentTestRun() != armedIn) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            action(menu);
            return;
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
    return timer;
}

// Chooses the item `name` of an open popup menu, as a click does.
inline void ChoosePopupItem(QMenu* menu, const QString& name)
{
    QAction* a = menu->findChild<QAction*>(name);
    menu->close();
    if (a)
        a->trigger();
}
