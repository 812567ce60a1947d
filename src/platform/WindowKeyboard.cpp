#include "platform/WindowKeyboard.h"

#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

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
