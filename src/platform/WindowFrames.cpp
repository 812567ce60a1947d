#include "platform/WindowFrames.h"

#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace {

// After the window manager has set a window's frame extents: has Qt read the
// window's frame again and tells the widget.
void TellFrameChanged(xcb_window_t id, QEvent::Type type)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        // internalWinId() creates no native window, where winId() would.
        if (!window || widget->internalWinId() != WId(id))
            continue;
        // A move to where the window stands changes nothing but makes Qt take
        // the frame anew.
        QMoveEvent move(window->position(), window->position());
        QCoreApplication::sendEvent(window, &move);
        QEvent changed(type);
        QCoreApplication::sendEvent(widget, &changed);
    }
}

class FrameExtentsWatch : public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(xcb_atom_t extents, QEvent::Type type) : m_extents(extents), m_type(type) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom != m_extents)
            return false;
        // Qt notes the change when it handles this event, after this filter:
        // the frame is read once that is done.
        const xcb_window_t id = notify->window;
        const QEvent::Type type = m_type;
        QMetaObject::invokeMethod(qApp, [id, type] { TellFrameChanged(id, type); }, Qt::QueuedConnection);
        return false;
    }

private:
    xcb_atom_t m_extents;
    QEvent::Type m_type;
};

void StartWatch(QEvent::Type type)
{
    xcb_connection_t* connection = X11Connection();
    if (!qApp || !connection)
        return;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr);
    if (!reply)
        return;
    // Lives as long as the program: the watch serves every window.
    qApp->installNativeEventFilter(new FrameExtentsWatch(reply->atom, type));
    std::free(reply);
}

}  // namespace

QEvent::Type FrameChangedEvent()
{
    static const QEvent::Type type = [] {
        const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        StartWatch(registered);
        return registered;
    }();
    return type;
}
