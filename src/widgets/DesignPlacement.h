#pragma once
// Controls that stand where their window was designed. A window whose controls
// have fixed places gives them in twips (1/1440 inch; 15 twips make a pixel on
// a 96-dpi screen), relative to the widget they stand on, which has no layout;
// the window's own resize steps (OnResize in WidgetHooks.h) move the few that
// follow its size. Twips are rounded to the nearest pixel, as Grid does.

#include <QList>
#include <QRect>
#include <QSize>

#include <QEvent>
#include <functional>

class QLabel;
class QWidget;

// The pixel rectangle of a design rectangle given in twips.
QRect TwipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips);
// Places `w` at its design rectangle on its parent.
void PlaceTwips(QWidget* w, int leftTwips, int topTwips, int widthTwips, int heightTwips);
// A resize step: places `w` as PlaceTwips does, unless the width or the height
// comes out negative (a window too small for it), which leaves `w` as it was.
void PlaceTwipsIfItFits(QWidget* w, int leftTwips, int topTwips, int widthTwips, int heightTwips);
// A label at its design place that shows its whole caption: never smaller
// than its design size (a length of 0 was not designed), as large as its
// caption needs beyond that. The design size stays its least size, so a label
// whose caption changes keeps it (FitLabelToCaption).
void PlaceLabelTwips(QLabel* label, int leftTwips, int topTwips, int widthTwips, int heightTwips);
// Sizes a label to its caption again after the caption changed: as large as
// the caption needs, never smaller than its design size.
void FitLabelToCaption(QLabel* label);
// Pixels of a twips length, and back (a window's resize formulas work in twips).
int Px(int twips);
int Twips(int pixels);
// Places `stepTwips` apart (lines of a dialog, say): the pixels from place `n`
// to place n + 1, each place reckoned in twips and converted once. Steps of
// 500 twips are 33 and 34 pixels, so that place n stands at Px(n * 500) and
// the rounding of one step does not add up over the next.
int StepPx(int stepTwips, int n);
// Lengths in twips laid side by side from one edge (panels, columns, buttons
// in a row): the pixels of each, its edges reckoned in twips from the run's
// start and each converted once, so the rounding of one length does not add
// up over the next (three 4387.5-twip panels are 293, 292 and 293 pixels).
QList<int> RunPx(const QList<double>& twips);
// The outer size of `window` in pixels, as its resize formulas read it: the
// frame it is shown in, title bar and borders included (its MDI frame, or its
// own frame on the desktop). A resize formula uses it as it stands: a place
// at W less a width and a margin is that many twips from the left edge of the
// window's own area, no border subtracted.
QSize OuterSize(const QWidget* window);
// Sizes a window reckons from its outer size hold only once its frame is
// known: before its first show, and on an X server until the window manager
// has put its frame around the shown window, OuterSize reads no frame.
// OnFrameKnown runs `step` when `window` is first shown and again each time
// its frame changes after that (framed late by the window system, or taken
// into an MDI frame), with OuterSize counting the frame; a plain resize does
// not run it. Give it what the window does once its outer size is set (an
// outer size it takes at opening).
void OnFrameKnown(QWidget* window, std::function<void()> step);
// The events of a top-level window after which its frame may have become known
// or changed (the ones OnFrameKnown looks at): a window manager frames a shown
// window without moving or resizing it, so by its first paint at the latest
// the frame is there, or it sets the frame later and says so
// (FrameChangedEvent).
bool MayShowAFrame(QEvent::Type type);
// A layout reckoned from the outer size: runs `step` on every resize of
// `window` and whenever OnFrameKnown would.
void OnOuterResize(QWidget* window, std::function<void()> step);
