#pragma once
// The program's connection to the X server, for the few requests Qt makes no
// door for. Used inside the platform layer only.

#include <xcb/xcb.h>

// The X server connection when the program shows its windows on X11; null on
// any other window system.
xcb_connection_t* X11Connection();
