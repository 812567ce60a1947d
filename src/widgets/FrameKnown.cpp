/*
 * Pins a top-level window's outer size by resizing its inside to the wanted size minus the frame.
 * This happens each time an event may show a frame, or when the window changes parent. The work is
 * done by an event filter that the window owns.
 */
#include "widgets/FrameKnown.h"

#include "widgets/DesignPlacement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace {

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
        // Taken into another frame (an MDI one), the window is fitted again too.
        if (watched == m_window && (MayShowAFrame(event->type()) || event->type() == QEvent::ParentChange))
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        // The frame is frameGeometry's size minus the inside size. A new frame restarts the budget
        // of five resizes within two seconds. For example, an outer size of 800×600 with a 16×39
        // frame asks for 784×561.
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
