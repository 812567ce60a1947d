#include "widgets/KeyHandOver.h"

#include "platform/Messages.h"
#include "platform/WindowKeyboard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

namespace {

// How long the key catcher waits for the keyboard before the picker shows anyway, and
// the opener's window for it after the picker closed. The window system moves the
// keyboard within moments; the limit only matters where it never does, and is generous
// so that a busy machine, where the move takes a while, loses no key typed meanwhile.
constexpr int CatchWaitMs = 2000;
// How long the keys after a picker wait at most for the opener's window to be active again.
constexpr int ActivationWaitMs = 10000;
// How long keys the window system still sends to a closed picker's windows are handed on at
// most: a window manager lets go of a closed window within moments.
constexpr int ClosingWindowsWaitMs = 5000;

// Hand-overs running now, for KeysStillOnTheirWay().
int RunningHandOvers = 0;

using KeyQueue = std::deque<std::unique_ptr<QEvent>>;

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool isPointer(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// The keys delivered lately, each with the widget it reached first. A key its receiver did not
// take goes on to the receiver's parents as the same event: that is no new key, and must not
// wait to be handed on a second time. The focus alone does not tell: the step the key ran may
// have moved it out of the receiver (a line added from the quick-entry strip opens the cell
// editor on the line's attribute cell), and the key then reaches the strip's parents while
// the keys typed during the step wait. A filter of the application's, in place from its
// start, notes every key where it arrives; the hand-overs' filters, put in place later, see
// a key before it and ask it.
class KeyDeliveries : public QObject {
public:
    static KeyDeliveries& instance()
    {
        static QPointer<KeyDeliveries> deliveries;
        if (!deliveries) {
            deliveries = new KeyDeliveries(qApp);
            qApp->installEventFilter(deliveries);
        }
        return *deliveries;
    }

    // Whether `event`, reaching `watched`, is a key going on to a parent of the widget it
    // reached first.
    bool goesOnToAParent(QObject* watched, const QEvent* event) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        for (const Delivery& d : m_deliveries)
            if (d.is(event) && d.receiver != widget && widget->isAncestorOf(d.receiver))
                return true;
        // The focus widget had it first.
        QWidget* focus = widget->window()->focusWidget();
        return focus && focus != widget && widget->isAncestorOf(focus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((isKey(event->type()) || event->type() == QEvent::ShortcutOverride) && watched->isWidgetType() &&
            !goesOnToAParent(watched, event))
            note(static_cast<QWidget*>(watched), event);
        return false;
    }

private:
    explicit KeyDeliveries(QObject* app) : QObject(app) {}

    // How many deliveries are kept: a key goes on to the parents right after its receiver
    // handled it, and only keys handed on during that handling come between.
    static constexpr int Kept = 64;

    struct Delivery {
        const QEvent* event;
        QPointer<QWidget> receiver;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp;

        bool is(const QEvent* other) const
        {
            if (other != event || other->type() != type || !receiver)
                return false;
            const auto* k = static_cast<const QKeyEvent*>(other);
            return k->key() == key && k->modifiers() == modifiers && k->timestamp() == timestamp;
        }
    };

    void note(QWidget* receiver, const QEvent* event)
    {
        // An event with the address of one noted before is a new one: the old one is gone.
        std::erase_if(m_deliveries, [event](const Delivery& d) { return d.event == event || !d.receiver; });
        const auto* k = static_cast<const QKeyEvent*>(event);
        m_deliveries.push_back({event, receiver, event->type(), k->key(), k->modifiers(), k->timestamp()});
        while (m_deliveries.size() > Kept)
            m_deliveries.pop_front();
    }

    std::deque<Delivery> m_deliveries;
};

bool goesOnToAParent(QObject* watched, const QEvent* event)
{
    return KeyDeliveries::instance().goesOnToAParent(watched, event);
}

// The deliveries are noted from the application's start: the first key a step runs on
// arrives before any hand-over is in place.
void noteKeyDeliveries()
{
    KeyDeliveries::instance();
}
Q_COREAPP_STARTUP_FUNCTION(noteKeyDeliveries)

// The keys that wait for one window, in the order typed: held while a KeysWaitForFocus of
// the window stands, then handed on one per turn of the event loop, each to the widget
// that has the focus when its turn comes. The next key's turn is due before a key is
// handed on, so that a key opening a picker leaves the keys after it to that picker.
// While any wait, every key reaching the window queues behind them.
class WindowKeys : public QObject {
public:
    // The keys of the window `widget` stands in, made when none wait yet. The keys are
    // those of its top-level window, which the window system sends them to: a document
    // window in the main window's area has no keyboard of its own.
    static WindowKeys& of(QWidget* widget)
    {
        QWidget* window = widget->window();
        QPointer<WindowKeys>& keys = registry()[window];
        if (!keys)
            keys = new WindowKeys(window);
        return *keys;
    }

    void hold() { ++m_guards; }
    void release()
    {
        --m_guards;
        // The box the last step left the focus in is the one the keys go to.
        if (m_guards == (m_awaitingActivation ? 1 : 0) && m_window)
            m_intended = m_window->focusWidget();
        next();
        finishWhenIdle();
    }

    // Holds the keys until the window is active again, for at most ActivationWaitMs: the
    // window system gives it the keyboard only some time after a picker closed, and its
    // activation may put the focus into another box than the one the opener's step chose
    // (a child of the main window's area gives it back to the box it had before). The
    // keys typed meanwhile follow the opener's choice.
    void holdUntilActive()
    {
        if (!m_window || m_awaitingActivation || m_window->isActiveWindow())
            return;
        m_awaitingActivation = true;
        m_activationDeadline = QDeadlineTimer(ActivationWaitMs);
        hold();
        // Queued: the activation has put the focus where the window system's rules put it.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowKeys::activated, Qt::QueuedConnection);
        QTimer::singleShot(ActivationWaitMs, this, &WindowKeys::activated);
    }
    // The keys waiting for `window`, taken away: typed after the step that now opens a
    // picker began, they are the picker's.
    static KeyQueue take(QWidget* widget)
    {
        KeyQueue keys;
        if (WindowKeys* waiting = widget ? registry().value(widget->window()) : nullptr)
            std::swap(keys, waiting->m_keys);
        return keys;
    }

    // Whether keys wait for any window.
    static bool anyWaiting()
    {
        for (const QPointer<WindowKeys>& keys : registry())
            if (keys)
                return true;
        return false;
    }

    void append(KeyQueue keys)
    {
        for (std::unique_ptr<QEvent>& key : keys)
            m_keys.push_back(std::move(key));
        next();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != TurnEvent)
            return QObject::event(event);
        m_due = false;
        if (m_guards > 0 || m_keys.empty() || !m_window) {
            finishWhenIdle();
            return true;
        }
        const std::unique_ptr<QEvent> key = std::move(m_keys.front());
        m_keys.pop_front();
        next();
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == m_window ? focus
                          : m_window->focusWidget()           ? m_window->focusWidget()
                                                              : m_window.data();
        const QEvent* outer = m_sending;
        m_sending = key.get();
        QCoreApplication::sendEvent(target, key.get());
        m_sending = outer;
        finishWhenIdle();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((!isKey(type) && type != QEvent::ShortcutOverride) || event == m_sending || !m_window ||
            goesOnToAParent(watched, event))
            return false;
        if (m_guards == 0 && m_keys.empty() && !m_due)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* window = qobject_cast<QWindow*>(watched);
        if (!(widget && widget->window() == m_window) && !(window && window == m_window->windowHandle()))
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
        } else {
            m_keys.push_back(std::unique_ptr<QEvent>(event->clone()));
            next();
        }
        return true;
    }

private:
    static inline const QEvent::Type TurnEvent = QEvent::Type(QEvent::registerEventType());

    explicit WindowKeys(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

    static QHash<QWidget*, QPointer<WindowKeys>>& registry()
    {
        static QHash<QWidget*, QPointer<WindowKeys>> keys;
        return keys;
    }

    // The next key's turn, once.
    void next()
    {
        if (m_due || m_guards > 0 || m_keys.empty())
            return;
        m_due = true;
        QCoreApplication::postEvent(this, new QEvent(TurnEvent));
    }

    void activated()
    {
        if (!m_awaitingActivation || !m_window ||
            (!m_window->isActiveWindow() && !m_activationDeadline.hasExpired()))
            return;
        m_awaitingActivation = false;
        disconnect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowKeys::activated);
        QWidget* focus = QApplication::focusWidget();
        if (m_guards == 1 && m_intended && m_intended != focus && m_intended->window() == m_window &&
            m_intended->isVisible() && m_intended->isEnabled() && m_window->isActiveWindow())
            m_intended->setFocus(Qt::ActiveWindowFocusReason);
        release();
    }

    void finishWhenIdle()
    {
        if (m_guards > 0 || m_due || !m_keys.empty() || m_sending)
            return;
        qApp->removeEventFilter(this);
        registry().remove(m_window);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_intended;  // the box the last step left the focus in
    bool m_awaitingActivation = false;
    QDeadlineTimer m_activationDeadline;
    KeyQueue m_keys;
    int m_guards = 0;
    bool m_due = false;  // a turn is posted
    const QEvent* m_sending = nullptr;
};

// Takes every key meant for the opener's window from the first key until the
// picker closes, and hands the keys on in the order they came.
//
// Order: a key waits in the queue while keys before it wait; the picker's own
// keys queue behind them too, so none overtakes a key typed before it.
//
// On X11 a window has the keyboard only once the server moved it there, and
// Qt drops the keys of a window a modal dialog blocks: so before the picker
// shows, a one-pixel window of the picker's own takes the keyboard. The
// picker never blocks it, and the keys typed until the picker has the
// keyboard reach it and are handed on.
class KeyHandOver : public QObject {
public:
    explicit KeyHandOver(QDialog& picker)
        : m_picker(picker), m_opener(picker.parentWidget() ? picker.parentWidget()->window() : nullptr),
          m_keys(WindowKeys::take(m_opener))
    {
        ++RunningHandOvers;
        qApp->installEventFilter(this);
    }

    ~KeyHandOver() override
    {
        qApp->removeEventFilter(this);
        m_blockedKeys.reset();
        delete m_catcher;
        giveBackWaitingKeys();
        --RunningHandOvers;
    }

    int exec()
    {
        catchKeyboard();
        m_beforeModal = false;
        // As the picker begins to hide, and before it leaves the screen, the opener's window
        // takes the keyboard: keys typed meanwhile reach a window of ours, not the screen's.
        m_picker.winId();
        connect(m_picker.windowHandle(), &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible || m_closed)
                return;
            m_closed = true;
            m_blockedKeys.reset();
            if (m_opener && m_opener->isVisible()) {
                // From now on the keys the window system still sends to the picker's windows
                // go to the opener's, until the window system is done with them.
                QList<QWindow*> closing{m_picker.windowHandle()};
                if (m_catcher && m_catcher->windowHandle())
                    closing << m_catcher->windowHandle();
                HandKeysOfClosingWindows(closing, m_opener->windowHandle(), ClosingWindowsWaitMs,
                                         [opener = m_opener](int lost) { tellLostKeys(opener, lost); });
                TakeKeyboardAtOnce(m_opener->windowHandle());
            }
        });
        keepKeysOfBlockedWindows();
        const int result = m_picker.exec();
        m_closed = true;
        m_blockedKeys.reset();
        // With no window manager nobody gives the keyboard back to the opener.
        QWindow* focus = QGuiApplication::focusWindow();
        if (m_opener && m_opener->isVisible() && (!focus || sideOf(focus) != Side::Elsewhere))
            m_opener->activateWindow();
        takeKeysOnTheirWay();
        if (m_opener && m_opener->isVisible())
            WindowKeys::of(m_opener).holdUntilActive();
        delete m_catcher;
        m_catcher = nullptr;
        qApp->removeEventFilter(this);
        return result;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Keys handled right after the one that closed the picker reach it hidden. A closing
        // window loses its native window right after it hid, and the window system's keys
        // sent to that window are then dropped unread: they are taken now, while it stands.
        if (watched == &m_picker && type == QEvent::Hide) {
            m_closed = true;
            if (!m_draining) {
                m_draining = true;
                takeKeysOnTheirWay();
                m_draining = false;
            }
        }
        // The picker has shown and set its own focus once its show is over (its show may
        // run the event loop, before its focus is set) and its own event loop runs.
        if (watched == &m_picker && type == QEvent::ShowToParent)
            QTimer::singleShot(0, this, [this] { takeKeyboardForPicker(); });
        // The window system has put the picker on the screen.
        if (type == QEvent::Expose && m_awaitingScreen && watched == m_picker.windowHandle())
            QTimer::singleShot(0, this, [this] { takeKeyboardForPicker(); });
        if (type == QEvent::ShortcutOverride) {
            const Side side = sideOf(watched);
            if (side == Side::Elsewhere || (side == Side::Picker && !m_closed))
                return false;
            // No shortcut of either window takes a key that waits.
            event->accept();
            return true;
        }
        if (isKey(type)) {
            if (event == m_sending || goesOnToAParent(watched, event))
                return false;
            const Side side = sideOf(watched);
            // Once the picker closed, every key of either window waits for the opener's focus.
            if (side == Side::Elsewhere || (side == Side::Picker && !m_closed && m_keys.empty()))
                return false;
            m_keys.push_back(std::unique_ptr<QEvent>(event->clone()));
            handOn();
            return true;
        }
        // Until the picker blocks the opener's window itself, and while its closing takes the
        // keys on their way, a click there does nothing.
        return (m_beforeModal || m_draining) && isPointer(type) && sideOf(watched) != Side::Elsewhere;
    }

private:
    enum class Side { Opener, Picker, Elsewhere };

    Side sideOf(QObject* object) const
    {
        if (auto* window = qobject_cast<QWindow*>(object)) {
            if (m_catcher && window == m_catcher->windowHandle())
                return Side::Opener;
            if (window == m_picker.windowHandle())
                return Side::Picker;
            return m_opener && window == m_opener->windowHandle() ? Side::Opener : Side::Elsewhere;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return Side::Elsewhere;
        if (widget == m_catcher)
            return Side::Opener;
        // The picker's message boxes and popups are the picker's too.
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (w == &m_picker)
                return Side::Picker;
        return m_opener && widget->window() == m_opener ? Side::Opener : Side::Elsewhere;
    }

    void catchKeyboard()
    {
        if (!KeyboardFollowsWindowSystemFocus())
            return;
        // The catcher's window stands under the picker's, which the picker never blocks.
        m_picker.winId();
        m_catcher = new QWidget(&m_picker, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        m_catcher->setGeometry(-10, -10, 1, 1);
        m_catcher->show();
        m_catcher->activateWindow();
        QWindow* catcher = m_catcher->windowHandle();
        if (!catcher || QGuiApplication::focusWindow() == catcher)
            return;
        QEventLoop wait;
        QTimer::singleShot(CatchWaitMs, &wait, &QEventLoop::quit);
        connect(qApp, &QGuiApplication::focusWindowChanged, &wait, [&wait, catcher](QWindow* focus) {
            if (focus == catcher)
                wait.quit();
        });
        wait.exec();
    }

    // While the picker stands, keys the window system sends to the opener's window (or another
    // the picker blocks) reach the catcher's window and wait; a window manager that gives the
    // opener's window the keyboard meanwhile has it taken back for the picker once the picker
    // takes keys, for the catcher before.
    void keepKeysOfBlockedWindows()
    {
        if (!m_catcher || !m_catcher->windowHandle())
            return;
        m_blockedKeys = std::make_unique<KeysOfBlockedWindows>(
            m_picker.windowHandle(), m_catcher->windowHandle(), [this]() -> QWindow* {
                QWindow* picker = m_picker.windowHandle();
                if (m_ready && picker && picker->isExposed())
                    return picker;
                return m_catcher ? m_catcher->windowHandle() : nullptr;
            });
    }

    // The picker takes the waiting keys once the window system has put it on the screen and
    // given it the keyboard. A window manager maps a new window some time after it was asked
    // to; a key that closed the picker before would leave it a window to map, give the
    // keyboard to and unmanage after the picker is gone, and the keys typed meanwhile would
    // reach a window of the manager's instead of the opener's. Until then they go to the
    // catcher's window and wait.
    void takeKeyboardForPicker()
    {
        if (m_ready || m_closed)
            return;
        QWindow* window = m_picker.windowHandle();
        if (KeyboardFollowsWindowSystemFocus() && window && m_picker.isVisible()) {
            if (!window->isExposed()) {
                if (!m_awaitingScreen) {
                    m_awaitingScreen = true;
                    m_screenDeadline = QDeadlineTimer(CatchWaitMs);
                    QTimer::singleShot(CatchWaitMs, this, [this] { takeKeyboardForPicker(); });
                    return;
                }
                if (!m_screenDeadline.hasExpired())
                    return;
            }
            if (window->isExposed() && !WindowHasKeyboard(window))
                TakeKeyboardAtOnce(window);
        }
        m_awaitingScreen = false;
        m_ready = true;
        handOn();
    }

    // A key the window system gave to no window of the program while a picker closed cannot
    // be handed on: the clerk checks what was typed rather than save a figure missing a key.
    static void tellLostKeys(const QPointer<QWidget>& opener, int lost)
    {
        if (lost <= 0 || !opener || !opener->isVisible())
            return;
        QTimer::singleShot(0, opener, [] {
            MsgBox(QStringLiteral("输入太快，有按键没有送到窗口，请核对刚才输入的内容！"), MB::OKOnly | MB::Exclamation,
                   QStringLiteral("提示"));
        });
    }

    // The waiting keys to the picker's focus widget, or to that of a box the picker shows.
    void handOn()
    {
        if (!m_ready)
            return;
        while (!m_keys.empty() && m_picker.isVisible()) {
            const std::unique_ptr<QEvent> key = std::move(m_keys.front());
            m_keys.pop_front();
            const QEvent* outer = m_sending;
            m_sending = key.get();
            QCoreApplication::sendEvent(keyTarget(), key.get());
            m_sending = outer;
        }
    }

    QWidget* keyTarget() const
    {
        QWidget* top = &m_picker;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && sideOf(modal) == Side::Picker)
            top = modal;
        if (QWidget* focus = top->focusWidget())
            return focus;
        // Not active yet and nothing focused: the widget that gets the focus when it is.
        for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain())
            if (w->isVisibleTo(top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return w;
            }
        return top;
    }

    // The keys typed before the picker closed that are still on their way to it: posted to
    // its widgets, or sent by the window system to its window until the opener's window has
    // the keyboard. They are taken while the picker still stands. Keys the window system
    // sends to the picker's windows later still (a window manager may hand the keyboard
    // about while it lets go of them) go on to the opener's window through the hand-over
    // begun as the picker hid.
    void takeKeysOnTheirWay()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QWindow* opener = m_opener && m_opener->isVisible() ? m_opener->windowHandle() : nullptr;
        if (!opener || QGuiApplication::focusWindow() == opener)
            return;
        QEventLoop wait;
        QTimer::singleShot(CatchWaitMs, &wait, &QEventLoop::quit);
        connect(qApp, &QGuiApplication::focusWindowChanged, &wait, [&wait, opener](QWindow* focus) {
            if (focus == opener)
                wait.quit();
        });
        wait.exec();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Keys the picker did not take before it closed go back to the opener's window, to be
    // handed on once the opener has placed its focus.
    void giveBackWaitingKeys()
    {
        if (!m_opener)
            return;
        // The release of a key the picker took stays with the picker.
        KeyQueue keys;
        QList<int> pressed;
        for (std::unique_ptr<QEvent>& key : m_keys) {
            const int code = static_cast<QKeyEvent*>(key.get())->key();
            if (key->type() == QEvent::KeyPress)
                pressed << code;
            else if (!pressed.removeOne(code))
                continue;
            keys.push_back(std::move(key));
        }
        m_keys.clear();
        if (!keys.empty())
            WindowKeys::of(m_opener).append(std::move(keys));
    }

    QDialog& m_picker;
    QPointer<QWidget> m_opener;
    QWidget* m_catcher = nullptr;
    std::unique_ptr<KeysOfBlockedWindows> m_blockedKeys;
    KeyQueue m_keys;
    const QEvent* m_sending = nullptr;
    bool m_ready = false;        // the picker has shown, placed its focus and has the keyboard
    bool m_awaitingScreen = false;  // the picker waits for the window system to show it
    QDeadlineTimer m_screenDeadline;
    bool m_beforeModal = true;   // the picker does not block the opener's window yet
    bool m_closed = false;       // the picker closed: every key goes back to the opener
    bool m_draining = false;     // the closing picker takes the keys on their way to it
};

}  // namespace

int ExecHandingKeysOn(QDialog& picker)
{
    KeyHandOver keys(picker);
    return keys.exec();
}

bool KeysStillOnTheirWay()
{
    return RunningHandOvers > 0 || WindowKeys::anyWaiting() || ClosingWindowsStillGetKeys();
}

KeysWaitForFocus::KeysWaitForFocus(QWidget* window)
{
    WindowKeys& keys = WindowKeys::of(window);
    keys.hold();
    m_keys = &keys;
}

KeysWaitForFocus::~KeysWaitForFocus()
{
    if (auto* keys = static_cast<WindowKeys*>(m_keys.data()))
        keys->release();
}
