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
    explicit BusyWindow(QWidget* window, Pointer pointer = Pointer::Hourglass);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    // Gives `box` the focus. While a guard holds the window `box` stands in, the box
    // takes the focus when the window takes input again instead: a control of a
    // disabled window takes none, so a step that sends the clerk to a box (a refused
    // save, the end of an edit) says so through here.
    static void GiveFocus(QWidget* box);

private:
    QPointer<QWidget> m_window;
    bool m_wasEnabled;
    QPointer<QWidget> m_focus;
    bool m_hourglass;
};
