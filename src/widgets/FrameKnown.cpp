#include "widgets/FrameKnown.h"

#include "platform/WindowFrames.h"
#include "widgets/DesignPlacement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace {

// The events after which a frame may have become known: a window manager
// frames a shown window without moving or resizing it, so by its first paint
// at the latest the frame is there, or it sets it later and says so.
bool MayShowAFrame(QEvent::Type type)
{
    if (type == FrameChangedEvent())
        return true;
    switch (type) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
    case QEvent::ParentChange:
        return true;
    default:
        return false;
    }
}

class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, const QSize& outer) : QObject(window), m_window(window), m_outer(outer)
    {
        window->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && MayShowAFrame(event->type()))
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const QSize frame = m_window->frameGeometry().size() - m_window->size();
        if (frame != m_frame || !m_clock.isValid()) {
            m_frame = frame;
            m_tries = 0;
            m_clock.start();
        }
        const QSize inner = m_outer - frame;
        if (m_window->size() == inner || m_tries >= 5 || m_clock.hasExpired(2000))
            return;
        ++m_tries;
        m_window->resize(inner);
    }

    QWidget* m_window;
    QSize m_outer;
    QSize m_frame;
    QElapsedTimer m_clock;
    int m_tries = 0;
};

}  // namespace

void KeepOuterSize(QWidget* window, const QSize& outer)
{
    new OuterSizeKeeper(window, outer);
}
