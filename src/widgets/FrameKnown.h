#pragma once
// Sizes a window derives from its outer size (title bar and borders included,
// see OuterSize in DesignPlacement.h) are right only once the window system
// has framed the shown window: before that its frame counts as none, and a
// window sized or laid out then keeps a size computed without it. These hooks
// run a window's sizing again once its frame is known.

#include <QSize>

#include <functional>

class QWidget;

// Runs `action` whenever the frame around `window` (its MDI frame, or its own
// frame on the desktop) is first known or changes: after the first show, and
// after a window manager frames the window later, which it does without
// resizing the window. A window runs its resize steps on its own.
void AfterFrameKnown(QWidget* window, std::function<void()> action);

// Keeps the outer size of the top-level `window` at `outer` pixels: each frame
// it gets, it is given the inside size that makes its outer size `outer`. A
// window manager that answers with a size of its own is asked again for two
// seconds after the frame changed (a few times at most); after that a size the
// user gives the window stays.
void KeepOuterSize(QWidget* window, const QSize& outer);
