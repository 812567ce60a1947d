#include "widgets/BusyPointer.h"

#include <algorithm>
#include <vector>

namespace {

// The guards that hold a window now, the outermost first.
std::vector<BusyWindow*>& heldWindows()
{
    static std::vector<BusyWindow*> held;
    return held;
}

}  // namespace

BusyWindow::BusyWindow(QWidget* window, Pointer pointer)
    : m_window(window), m_wasEnabled(window && window->isEnabled()),
      m_focus(window ? window->focusWidget() : nullptr), m_hourglass(pointer == Pointer::Hourglass)
{
    if (m_hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_window)
        m_window->setEnabled(false);
    heldWindows().push_back(this);
}

BusyWindow::~BusyWindow()
{
    std::vector<BusyWindow*>& held = heldWindows();
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    if (m_window && m_wasEnabled) {
        m_window->setEnabled(true);
        // Disabling the window took the focus from its box; give it back.
        if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
            m_focus->setFocus();
    }
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
}

void BusyWindow::GiveFocus(QWidget* box)
{
    if (!box)
        return;
    // The guard that gives the window back (an inner one over the same window leaves it held).
    for (BusyWindow* guard : heldWindows()) {
        if (guard->m_window && guard->m_wasEnabled &&
            (guard->m_window == box || guard->m_window->isAncestorOf(box))) {
            guard->m_focus = box;
            return;
        }
    }
    box->setFocus();
}
