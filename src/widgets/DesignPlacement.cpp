/*
 * Converts design lengths in twips to pixels and places widgets by them. StepPx and RunPx convert
 * cumulative edges, so rounding does not drift. FrameWatch, owned by the window it filters,
 * remembers the last frame size it saw and runs its step only on first visibility or on a change
 * of frame. OnOuterResize adds an OnResize hook on top of that.
 */
#include "widgets/DesignPlacement.h"

#include "platform/Grid.h"
#include "platform/WindowFrames.h"
#include "widgets/WidgetHooks.h"

#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Watches a window for the moment its frame becomes known or changes
// (MayShowAFrame).
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void()> step) : QObject(window), m_window(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Requires visibility, since before its first show OuterSize reads no frame.
        if (MayShowAFrame(event->type()) && m_window->isVisible()) {
            // An outer size of 808x627 around an 800x600 window gives a frame of 8x27.
            const QSize frame = OuterSize(m_window) - m_window->size();
            if (!m_shown || frame != m_frame) {
                // Noted before the step runs: a step that resizes the
                // window comes back here with the same frame.
                m_shown = true;
                m_frame = frame;
                m_step();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<void()> m_step;
    bool m_shown = false;
    QSize m_frame;
};

}  // namespace

int Px(int twips)
{
    // Negative lengths (a control moved above or left of its parent's edge) keep
    // their sign; Grid's conversion is for widths and stops at 0.
    return twips < 0 ? -Grid::twipsToPixels(-twips) : Grid::twipsToPixels(twips);
}

int Twips(int pixels)
{
    return Grid::pixelsToTwips(pixels);
}

int StepPx(int stepTwips, int n)
{
    return Px((n + 1) * stepTwips) - Px(n * stepTwips);
}

QList<int> RunPx(const QList<double>& twips)
{
    // An edge is rounded to the nearest pixel as Px rounds a length.
    const auto edge = [](double t) { return int(std::floor(t / Grid::TwipsPerPixel + 0.5)); };
    QList<int> pixels;
    pixels.reserve(twips.size());
    double sum = 0;
    int before = 0;
    for (double t : twips) {
        sum += t;
        const int after = edge(sum);
        pixels << after - before;
        before = after;
    }
    return pixels;
}

QRect TwipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    return QRect(Px(leftTwips), Px(topTwips), Px(widthTwips), Px(heightTwips));
}

void PlaceTwips(QWidget* w, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    w->setGeometry(TwipsRect(leftTwips, topTwips, widthTwips, heightTwips));
}

void PlaceLabelTwips(QLabel* label, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    // A negative design length is clamped to 0 before conversion.
    label->setMinimumSize(Px(std::max(0, widthTwips)), Px(std::max(0, heightTwips)));
    label->move(Px(leftTwips), Px(topTwips));
    FitLabelToCaption(label);
}

void FitLabelToCaption(QLabel* label)
{
    // expandedTo keeps the design size as the floor, whatever the caption's hint.
    label->resize(label->sizeHint().expandedTo(label->minimumSize()));
}

void PlaceTwipsIfItFits(QWidget* w, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    // A negative width or height leaves the widget's old geometry untouched.
    if (widthTwips >= 0 && heightTwips >= 0)
        PlaceTwips(w, leftTwips, topTwips, widthTwips, heightTwips);
}

QSize OuterSize(const QWidget* window)
{
    // Inside an MDI area, the outer size is the QMdiSubWindow around the window, not the window's
    // own frame geometry.
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        return frame->size();
    return window->frameGeometry().size();
}

bool MayShowAFrame(QEvent::Type type)
{
    // A function result, not a constant, so it is tested before the switch.
    if (type == FrameChangedEvent())
        return true;
    switch (type) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

void OnFrameKnown(QWidget* window, std::function<void()> step)
{
    // Parented to the window and deleted with it; a step once added cannot be removed.
    new FrameWatch(window, std::move(step));
}

void OnOuterResize(QWidget* window, std::function<void()> step)
{
    // The step is copied here first because it is moved into OnFrameKnown next.
    OnResize(window, step);
    OnFrameKnown(window, std::move(step));
}
