#include "support/Popups.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <algorithm>

QByteArray CurrentTestRun()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(tag ? tag : "");
}

namespace {

bool IsOpenModalOrPopup(const QWidget* w)
{
    return w && w->isVisible() &&
           (w->isModal() || w->testAttribute(Qt::WA_ShowModal) || w->windowType() == Qt::Popup);
}

// One armed watcher: the timer that polls, and what it waits for.
class ShownWatcher : public QTimer {
public:
    ShownWatcher(std::function<QWidget*()> find, std::function<void(QWidget*)> action, bool blocking)
        : QTimer(qApp), m_run(CurrentTestRun()), m_find(std::move(find)), m_action(std::move(action)),
          m_testLevel(TestCodeLevel()), m_deeperThan(blocking ? m_testLevel : -1)
    {
        if (QWidget* open = m_find())
            m_before << open;
        connect(this, &QTimer::timeout, this, &ShownWatcher::poll);
        all() << this;
        start(20);
    }
    ~ShownWatcher() override { all().removeAll(this); }

    static QList<ShownWatcher*>& all()
    {
        static QList<ShownWatcher*> watchers;
        return watchers;
    }

    const QByteArray& run() const { return m_run; }

    // The event loop level the test's own code runs at. A watcher armed
    // inside another's action (the wizard's answer arming the login's, say)
    // runs in that window's loop, yet the window it waits for may be run
    // with exec() after that loop ends, by the same code that ran the first:
    // it counts from the level of the test's own code, not of the action.
    static int TestCodeLevel()
    {
        for (auto it = all().crbegin(); it != all().crend(); ++it)
            if ((*it)->m_acting)
                return (*it)->m_testLevel;
        return QThread::currentThread()->loopLevel();
    }

    // Whether this watcher answers `w`: it is acting on it, or will on its next poll.
    bool attends(QWidget* w)
    {
        if (m_acting)
            return m_handling == w;
        return isActive() && m_run == CurrentTestRun() && candidate() == w;
    }

private:
    QWidget* candidate()
    {
        m_before.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        if (QThread::currentThread()->loopLevel() <= m_deeperThan)
            return nullptr;
        QWidget* shown = m_find();
        return shown && !m_before.contains(shown) ? shown : nullptr;
    }

    void poll()
    {
        if (m_run != CurrentTestRun()) {
            stop();
            deleteLater();
            return;
        }
        QWidget* shown = candidate();
        if (!shown)
            return;
        stop();
        m_handling = shown;
        m_acting = true;
        m_action(shown);
        m_acting = false;
        // A failed check returned from the action and left its window open:
        // the window's loop would never end.
        if (QTest::currentTestFailed() && m_handling && m_handling->isVisible())
            CloseOpenWindow(m_handling);
        deleteLater();
    }

    const QByteArray m_run;
    std::function<QWidget*()> m_find;
    std::function<void(QWidget*)> m_action;
    const int m_testLevel;   // the event loop level of the test's code that armed it
    const int m_deeperThan;  // m_testLevel for a blocking window; else -1
    QList<QPointer<QWidget>> m_before;
    QPointer<QWidget> m_handling;
    bool m_acting = false;
};

QString KindOf(const QWidget* w)
{
    return w->windowType() == Qt::Popup ? QStringLiteral("popup") : QStringLiteral("modal window");
}

void Fail(const QString& what)
{
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

// Answers the modal windows and popups that no watcher answers: a window
// blocking a test that has failed already is closed at once; one blocking a
// test that has not failed is closed when it has stood unattended for the
// limit. Only a window whose own event loop runs is touched: one a test
// shows with show() is the test's to drive.
class UnattendedWindows : public QObject {
public:
    explicit UnattendedWindows(int limitMs) : QObject(qApp), m_limitMs(limitMs)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &UnattendedWindows::look);
        timer->start(100);
    }

private:
    void look()
    {
        QWidget* top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        if (!QTest::currentTestFunction() || !top || QThread::currentThread()->loopLevel() == 0 || attended(top)) {
            m_waiting = nullptr;
            return;
        }
        if (QTest::currentTestFailed()) {
            const QString name = WindowName(top);
            CloseOpenWindow(top);
            qWarning("%s", qPrintable(QStringLiteral("closed a %1 after the failure: %2").arg(KindOf(top), name)));
            m_waiting = nullptr;
            return;
        }
        if (m_waiting != top) {
            m_waiting = top;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < m_limitMs)
            return;
        const QString what = QStringLiteral("a %1 was never answered: %2").arg(KindOf(top), WindowName(top));
        CloseOpenWindow(top);
        m_waiting = nullptr;
        Fail(what);
    }

    static bool attended(QWidget* w)
    {
        for (ShownWatcher* watcher : ShownWatcher::all())
            if (watcher->attends(w))
                return true;
        return false;
    }

    const int m_limitMs;
    QPointer<QWidget> m_waiting;
    QElapsedTimer m_since;
};

}  // namespace

QPointer<QTimer> WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action)
{
    return new ShownWatcher(std::move(find), std::move(action), false);
}

QPointer<QTimer> WhenBlocking(std::function<QWidget*()> find, std::function<void(QWidget*)> action)
{
    return new ShownWatcher(std::move(find), std::move(action), true);
}

QPointer<QTimer> WhenPopup(std::function<void(QMenu*)> action)
{
    return WhenShown([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                     [action](QWidget* menu) { action(static_cast<QMenu*>(menu)); });
}

void ChoosePopupItem(QMenu* menu, const QString& name)
{
    QAction* a = menu->findChild<QAction*>(name);
    menu->close();
    if (a)
        a->trigger();
}

namespace {

// Sends the button through the window `target` is shown in, as the window
// system delivers a real one.
void RightButton(QWidget* target, const QPoint& at, bool press)
{
    QWidget* top = target->window();
    QWindow* window = top->windowHandle();
    if (!window) {
        QTest::qFail("the right button goes to a window that is not shown", __FILE__, __LINE__);
        return;
    }
    const QPoint inWindow = target->mapTo(top, at);
    if (press)
        QTest::mousePress(window, Qt::RightButton, {}, inWindow);
    else
        QTest::mouseRelease(window, Qt::RightButton, {}, inWindow);
}

}  // namespace

void PressRightButton(QWidget* target, const QPoint& at)
{
    RightButton(target, at, true);
}

void ReleaseRightButton(QWidget* target, const QPoint& at)
{
    RightButton(target, at, false);
}

void RightClick(QWidget* target, const QPoint& at)
{
    PressRightButton(target, at);
    ReleaseRightButton(target, at);
}

QString WindowName(const QWidget* w)
{
    QString name = QStringLiteral("\"%1\" (%2").arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()));
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    if (auto* menu = qobject_cast<const QMenu*>(w)) {
        QStringList items;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                items << a->text();
        name += QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return name + QLatin1Char(')');
}

void CloseOpenWindow(QWidget* w)
{
    QPointer<QWidget> window(w);
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    if (window && window->isVisible())
        window->close();
    if (window && window->isVisible())
        window->hide();
}

void EndTestRun()
{
    const QByteArray run = CurrentTestRun();
    for (ShownWatcher* watcher : QList<ShownWatcher*>(ShownWatcher::all()))
        if (watcher->run() == run)
            delete watcher;
    // Popups first: a popup of a modal window goes with it.
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOpenModalOrPopup(w))
            open << w;
    std::stable_partition(open.begin(), open.end(), [](const QPointer<QWidget>& w) { return w->windowType() == Qt::Popup; });
    QStringList left;
    for (const QPointer<QWidget>& w : open) {
        if (!w || !w->isVisible())
            continue;
        left << QStringLiteral("a %1 was left open: %2").arg(KindOf(w), WindowName(w));
        CloseOpenWindow(w);
    }
    if (!left.isEmpty())
        Fail(left.join(QStringLiteral("; ")));
}

void StartAnsweringUnattended(int unansweredLimitMs)
{
    new UnattendedWindows(unansweredLimitMs);
}
