#pragma once
// The hourglass pointer for the length of a scope, put back however the scope ends.
#include <QApplication>
#include <QPointer>
#include <QWidget>

struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// "The window is disabled and the pointer is the hourglass" for the length of a
// scope: the whole window (every control, menus included) takes no input while
// the step runs, and gets its enabled state and the focus back however the
// scope ends. Nested guards over one window leave it disabled until the outer
// one ends. No panel and no cancel: a step that may be cancelled shows
// CancellableBusyPanel instead.
// With Pointer::AsItIs the pointer is left alone: a command that only keeps its window
// from input while its steps show their own hourglass and messages.
class BusyWindow {
public:
    enum class Pointer { Hourglass, AsItIs };
    explicit BusyWindow(QWidget* window, Pointer pointer = Pointer::Hourglass)
        : m_window(window), m_wasEnabled(window && window->isEnabled()),
          m_focus(window ? window->focusWidget() : nullptr), m_hourglass(pointer == Pointer::Hourglass)
    {
        if (m_hourglass)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_window)
            m_window->setEnabled(false);
    }
    ~BusyWindow()
    {
        if (m_window && m_wasEnabled) {
            m_window->setEnabled(true);
            // Disabling the window took the focus from its box; give it back.
            if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
                m_focus->setFocus();
        }
        if (m_hourglass)
            QApplication::restoreOverrideCursor();
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QPointer<QWidget> m_window;
    bool m_wasEnabled;
    QPointer<QWidget> m_focus;
    bool m_hourglass;
};
