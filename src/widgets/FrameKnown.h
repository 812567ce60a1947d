#pragma once
// A window whose outer size (title bar and borders included, see OuterSize in
// DesignPlacement.h) is designed gets it only once the window system has framed
// the shown window: before that its frame counts as none. (A window's places
// reckoned from its outer size follow OnFrameKnown in DesignPlacement.h.)

#include <QSize>

class QWidget;

// Keeps the outer size of the top-level `window` at `outer` pixels: each frame
// it gets, it is given the inside size that makes its outer size `outer`. A
// window manager that answers with a size of its own is asked again for two
// seconds after the frame changed (a few times at most); after that a size the
// user gives the window stays.
void KeepOuterSize(QWidget* window, const QSize& outer);
