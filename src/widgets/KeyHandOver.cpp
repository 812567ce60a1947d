#include "widgets/KeyHandOver.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

namespace {

// How long the key catcher waits for the keyboard before the picker shows anyway.
constexpr int CatchWaitMs = 500;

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
        : m_picker(picker), m_opener(picker.parentWidget() ? picker.parentWidget()->window() : nullptr)
    {
        qApp->installEventFilter(this);
    }

    ~KeyHandOver() override
    {
        qApp->removeEventFilter(this);
        delete m_catcher;
        giveBackWaitingKeys();
    }

    int exec()
    {
        catchKeyboard();
        m_beforeModal = false;
        // The picker has shown and set its own focus once its event loop runs.
        QTimer::singleShot(0, this, [this] {
            m_ready = true;
            handOn();
        });
        const int result = m_picker.exec();
        qApp->removeEventFilter(this);
        delete m_catcher;
        m_catcher = nullptr;
        // With no window manager nobody gives the keyboard back to the opener.
        QWindow* focus = QGuiApplication::focusWindow();
        if (m_opener && m_opener->isVisible() && (!focus || sideOf(focus) != Side::Elsewhere))
            m_opener->activateWindow();
        return result;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride) {
            if (sideOf(watched) != Side::Opener)
                return false;
            // No shortcut of the opener's window takes a key meant for the picker.
            event->accept();
            return true;
        }
        if (isKey(type)) {
            if (event == m_sending)
                return false;
            const Side side = sideOf(watched);
            if (side != Side::Opener && (side != Side::Picker || m_keys.empty()))
                return false;
            m_keys.push_back(std::unique_ptr<QEvent>(event->clone()));
            handOn();
            return true;
        }
        // Until the picker blocks the opener's window itself, a click there does nothing.
        return m_beforeModal && isPointer(type) && sideOf(watched) == Side::Opener;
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
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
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

    // Keys the picker did not take before it closed go back to the opener's window once
    // the opener has placed its focus; posted, so that a key opening the next picker
    // leaves the keys after it to that picker.
    void giveBackWaitingKeys()
    {
        if (m_keys.empty() || !m_opener)
            return;
        auto keys = std::make_shared<KeyQueue>(std::move(m_keys));
        m_keys.clear();
        QPointer<QWidget> opener = m_opener;
        QTimer::singleShot(0, opener, [opener, keys] {
            QWidget* target = opener->focusWidget() ? opener->focusWidget() : opener.data();
            for (std::unique_ptr<QEvent>& key : *keys)
                QCoreApplication::postEvent(target, key.release());
        });
    }

    QDialog& m_picker;
    QPointer<QWidget> m_opener;
    QWidget* m_catcher = nullptr;
    KeyQueue m_keys;
    const QEvent* m_sending = nullptr;
    bool m_ready = false;        // the picker has shown and placed its focus
    bool m_beforeModal = true;   // the picker does not block the opener's window yet
};

}  // namespace

int ExecHandingKeysOn(QDialog& picker)
{
    KeyHandOver keys(picker);
    return keys.exec();
}
