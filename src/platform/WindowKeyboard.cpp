#include "platform/WindowKeyboard.h"

#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t FocusedWindow(xcb_connection_t* connection)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

// A window of the program's own that is never shown and that Qt does not know: the messages
// the program sends itself go there. A message reaching one of Qt's windows without a filter
// that takes it (one that came after its watch ended) would be warned of as unhandled.
xcb_window_t OwnMessageWindow(xcb_connection_t* connection)
{
    static const xcb_window_t window = [connection] {
        const xcb_window_t id = xcb_generate_id(connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, id, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        return id;
    }();
    return window;
}

// Sends the program a message of type `atom` through the server: it arrives after every
// event the server made before.
void SendOwnMessage(xcb_connection_t* connection, xcb_atom_t atom)
{
    const xcb_window_t window = OwnMessageWindow(connection);
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom;
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// The native window of `window`, without making one where it has none.
xcb_window_t NativeWindowOf(QWindow* window)
{
    return window && window->handle() ? xcb_window_t(window->winId()) : xcb_window_t(XCB_NONE);
}

int LiveHandOvers = 0;

// Hands on the keys of closing windows (see HandKeysOfClosingWindows). It follows, for
// each closing window, what the server reports: the window off the screen (unmapped or
// destroyed), and, where a window manager showed it, the manager letting go of it (the
// window given back to the root window, its WM_STATE withdrawn, or the window destroyed).
// A window manager that maps a closed window late gives it the keyboard and, as it
// unmanages it, hands the keyboard on; the keys it gets meanwhile are handed on too.
// Once every closing window is let go of and the server's focus is on the window the keys
// go to, a message the program sends itself through the server marks the last key typed
// before: when it arrives, every such key has been handled.
class ClosingWindowKeys : public QObject, public QAbstractNativeEventFilter {
public:
    ClosingWindowKeys(xcb_connection_t* connection, const QList<QWindow*>& closing, QWindow* to, int limitMs,
                      std::function<void(int)> done)
        : m_connection(connection), m_to(to), m_toId(NativeWindowOf(to)), m_done(std::move(done))
    {
        ++LiveHandOvers;
        m_wmState = AtomNamed(connection, "WM_STATE");
        m_marker = AtomNamed(connection, "_VX_KEYS_HANDED_ON");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        m_root = root;
        for (QWindow* window : closing) {
            const xcb_window_t id = NativeWindowOf(window);
            if (id == XCB_NONE)
                continue;
            Closing c{id};
            // Managed: a window manager has framed the window or keeps its WM_STATE.
            if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr)) {
                c.managed = tree->parent != root;
                std::free(tree);
            }
            if (!c.managed && m_wmState != XCB_ATOM_NONE) {
                xcb_get_property_reply_t* state = xcb_get_property_reply(
                    connection, xcb_get_property(connection, false, id, m_wmState, XCB_ATOM_ANY, 0, 1), nullptr);
                c.managed = state && xcb_get_property_value_length(state) >= 4 &&
                            *static_cast<const uint32_t*>(xcb_get_property_value(state)) != 0;
                std::free(state);
            }
            m_closing.push_back(c);
        }
        // The keys held down as the server answers: their releases come without a press this
        // watch sees. Key events the server made before it answered are in the answer
        // already, though they may still wait in the queue: they are told by their sequence
        // number (the last request the server had handled when it made them).
        const xcb_query_keymap_cookie_t question = xcb_query_keymap(connection);
        m_keymapSequence = uint16_t(question.sequence);
        if (xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection, question, nullptr)) {
            for (int code = 0; code < 256; ++code)
                if (keymap->keys[code / 8] & (1 << (code % 8)))
                    m_down.set(size_t(code));
            std::free(keymap);
        }
        qApp->installNativeEventFilter(this);
        QTimer::singleShot(limitMs, this, [this] { finish(); });
    }

    ~ClosingWindowKeys() override
    {
        qApp->removeNativeEventFilter(this);
        --LiveHandOvers;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_finished || eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            const bool press = (event->response_type & 0x7f) == XCB_KEY_PRESS;
            const bool beforeKeymap = int16_t(uint16_t(key->sequence - m_keymapSequence)) < 0;
            if (!beforeKeymap) {
                if (press)
                    m_down.set(key->detail);
                else if (m_down.test(key->detail))
                    m_down.reset(key->detail);
                else
                    ++m_lost;
            }
            // The key goes to the window the keys go to now, as though the server had sent it there.
            if (closing(key->event) && m_toId != XCB_NONE && m_to) {
                key->event = m_toId;
                key->child = XCB_NONE;
            }
            return false;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (Closing* c = closing(unmap->window))
                c->off = true;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (Closing* c = closing(destroy->window)) {
                c->off = true;
                c->managed = false;
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (Closing* c = closing(reparent->window))
                c->managed = reparent->parent != m_root;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            Closing* c = property->atom == m_wmState ? closing(property->window) : nullptr;
            if (c && property->state == XCB_PROPERTY_DELETE)
                c->managed = false;
            break;
        }
        case XCB_FOCUS_IN:
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (client->type != m_marker)
                return false;
            m_markerSent = false;
            if (letGo() && FocusedWindow(m_connection) == m_toId)
                QTimer::singleShot(0, this, [this] { finish(); });
            return true;
        }
        default:
            return false;
        }
        if (letGo() && !m_markerSent)
            sendMarker();
        return false;
    }

private:
    struct Closing {
        xcb_window_t id;
        bool managed = false;  // a window manager holds it
        bool off = false;      // unmapped or destroyed
    };

    Closing* closing(xcb_window_t id)
    {
        for (Closing& c : m_closing)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    bool letGo() const
    {
        for (const Closing& c : m_closing)
            if (!c.off || c.managed)
                return false;
        return true;
    }

    // Once the closing windows are let go of and the keys' window has the keyboard, a
    // message through the server follows every key typed before.
    void sendMarker()
    {
        if (m_toId == XCB_NONE || FocusedWindow(m_connection) != m_toId)
            return;
        SendOwnMessage(m_connection, m_marker);
        m_markerSent = true;
    }

public:
    // The windows may already be let go of when the watch starts (nothing was managed).
    void start()
    {
        if (letGo())
            sendMarker();
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        qApp->removeNativeEventFilter(this);
        const int lost = m_lost;
        const auto done = std::move(m_done);
        deleteLater();
        if (done)
            done(lost);
    }

private:
    xcb_connection_t* m_connection;
    QPointer<QWindow> m_to;
    xcb_window_t m_toId;
    xcb_window_t m_root = XCB_NONE;
    std::function<void(int)> m_done;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_marker = XCB_ATOM_NONE;
    std::vector<Closing> m_closing;
    std::bitset<256> m_down;
    uint16_t m_keymapSequence = 0;
    int m_lost = 0;
    bool m_markerSent = false;
    bool m_finished = false;
};

}  // namespace

bool KeyboardFollowsWindowSystemFocus()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void TakeKeyboardAtOnce(QWindow* window)
{
    if (!window)
        return;
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window->isExposed()) {
        window->requestActivate();
        return;
    }
    // The server handles one client's requests in order: once the reply to the
    // question that follows has come, the focus has moved and every key event
    // the server made before is in this connection's queue, ahead of the reply.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool WindowHasKeyboard(QWindow* window)
{
    if (!window)
        return false;
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return QGuiApplication::focusWindow() == window;
    return window->isExposed() && window->handle() && FocusedWindow(connection) == xcb_window_t(window->winId());
}

namespace {

// Waits for a message the program sends itself through the server: once it is handled,
// every event the server made before it has been handled too.
class CaughtUp : public QAbstractNativeEventFilter {
public:
    explicit CaughtUp(xcb_atom_t atom) : m_atom(atom) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->type != m_atom)
            return false;
        m_arrived = true;
        return true;
    }
    bool arrived() const { return m_arrived; }

private:
    xcb_atom_t m_atom;
    bool m_arrived = false;
};

}  // namespace

void SyncWithWindowSystem()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    static const xcb_atom_t atom = AtomNamed(connection, "_VX_CAUGHT_UP");
    CaughtUp filter(atom);
    qApp->installNativeEventFilter(&filter);
    SendOwnMessage(connection, atom);
    // The server answers at once; the limit only matters where the connection broke.
    QDeadlineTimer limit(10000);
    QTimer wake;
    wake.start(50);
    while (!filter.arrived() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeNativeEventFilter(&filter);
    // The key events handled before it reach their widgets now.
    QCoreApplication::processEvents();
}

void HandKeysOfClosingWindows(const QList<QWindow*>& closing, QWindow* to, int limitMs,
                              std::function<void(int lostKeys)> done)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !qApp) {
        if (done)
            done(0);
        return;
    }
    auto* watch = new ClosingWindowKeys(connection, closing, to, limitMs, std::move(done));
    watch->start();
}

bool ClosingWindowsStillGetKeys()
{
    return LiveHandOvers > 0;
}

// Follows, while a modal window runs, the keys and the focus changes the server reports for
// the windows it blocks (see KeysOfBlockedWindows).
class KeysOfBlockedWindows::Watch : public QAbstractNativeEventFilter {
public:
    Watch(xcb_connection_t* connection, QWindow* modal, QWindow* to, std::function<QWindow*()> keyboardTo)
        : m_connection(connection), m_modal(modal), m_to(to), m_keyboardTo(std::move(keyboardTo))
    {
        qApp->installNativeEventFilter(this);
    }
    ~Watch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            const xcb_window_t to = NativeWindowOf(m_to);
            // The key goes to the window the keys go to now, as though the server had sent it there.
            if (to != XCB_NONE && blocked(key->event)) {
                key->event = to;
                key->child = XCB_NONE;
            }
            return false;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            // A window the pointer stands over is told of the focus too: that is no move of it.
            if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || !blocked(focus->event))
                return false;
            // Qt is not told: given the focus, a blocked window would be the one Qt sends the
            // keys typed after to, whichever window the server names, and they would be
            // dropped there. Where the keyboard still stands with a blocked window, it is
            // taken back; the keys typed until then go to `to`, as every key of a blocked window.
            if ((event->response_type & 0x7f) == XCB_FOCUS_IN && blocked(FocusedWindow(m_connection)))
                TakeKeyboardAtOnce(m_keyboardTo ? m_keyboardTo() : m_to.data());
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Whether `id` is a native window of the program (a top-level one or one inside it) that
    // the modal window blocks: any but the modal window's own and those standing over it.
    bool blocked(xcb_window_t id) const
    {
        if (id == XCB_NONE || !m_modal || !m_modal->isVisible())
            return false;
        for (QWindow* window : QGuiApplication::allWindows()) {
            if (!window->handle() || xcb_window_t(window->winId()) != id)
                continue;
            while (QWindow* parent = window->parent())
                window = parent;
            return window != m_modal && !m_modal->isAncestorOf(window);
        }
        return false;
    }

    xcb_connection_t* m_connection;
    QPointer<QWindow> m_modal;
    QPointer<QWindow> m_to;
    std::function<QWindow*()> m_keyboardTo;
};

KeysOfBlockedWindows::KeysOfBlockedWindows(QWindow* modal, QWindow* to, std::function<QWindow*()> keyboardTo)
{
    if (xcb_connection_t* connection = X11Connection(); connection && qApp && modal && to)
        m_watch = std::make_unique<Watch>(connection, modal, to, std::move(keyboardTo));
}

KeysOfBlockedWindows::~KeysOfBlockedWindows() = default;
