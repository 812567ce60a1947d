/*
 * Returns the X server connection only when Qt runs on its xcb platform plugin; null otherwise.
 */
#include "platform/X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
