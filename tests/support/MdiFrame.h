#pragma once
// A window shown as the main window shows its children: in an MDI frame,
// whose outer size (title bar and borders included) is what the window's
// resize formulas read.

#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Shows `window` on `area` (the caller's) in a frame of `outer` pixels and
// lets it lay out; the frame, or null.
QMdiSubWindow* ShowInMdiFrame(QMdiArea& area, QWidget* window, QSize outer);
