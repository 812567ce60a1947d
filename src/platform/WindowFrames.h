#pragma once
// The frame (title bar and borders) a window manager puts around the
// program's top-level windows.
//
// On X11 the manager frames a shown window some time after it was mapped, and
// it may set or change the frame's extents without moving or resizing the
// window. Qt reads a widget's frame again only when its window moves or
// resizes, so such a frame would stay unseen: frameGeometry() would go on
// counting no frame, and a window that keeps its outer size would keep the
// wrong one. The watch below tells the widget instead.

#include <QEvent>

// The event a top-level widget is sent each time the window manager has set
// the extents of its frame; its frameGeometry() counts that frame by then. The
// first call starts watching the window system for such changes (where it is
// X11; elsewhere the event is never sent).
QEvent::Type FrameChangedEvent();
