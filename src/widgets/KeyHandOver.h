#pragma once
// Runs a picker modal without losing a key on the way to it.
//
// A picker opens while keys are still coming: a barcode scanner types a whole
// batch number within a few milliseconds, and its first letter opened the
// picker. Qt drops every key that reaches a window blocked by a modal dialog,
// and a window system hands the keyboard to a new dialog only some time after
// it showed; the keys typed meanwhile went to the opener's window and were
// lost, so the picker searched with the first letter alone and the Enter that
// followed chose the first value listed. While the picker runs, every key that
// reaches the opener's window goes on to the picker's focus widget, in the
// order typed and before any key typed later; the picker takes them only once the
// window system has shown it and given it the keyboard, so that no key closes it
// while a window manager still has it to map. From the picker's closing on, the
// keys it did not take, those still on their way to it and those the window
// system still sends to its windows until it is done with them go back to the
// opener's window, to the widget the opener gives the focus after the picker, in
// the order typed. A window manager that gives the opener's window the keyboard
// while the picker stands (on a busy machine it acts on an activation asked for
// before the picker showed only then) costs no key either: the keys it sends
// there go to the picker too, and the keyboard comes back. A key that reached no
// window of the program meanwhile is told to the clerk, who checks what was typed.

#include <QPointer>

class QDialog;
class QWidget;

// exec() of `picker`, whose parent widget stands in the opener's window.
int ExecHandingKeysOn(QDialog& picker);

// Whether keys typed so far may still be on their way: a picker's hand-over runs, keys wait
// for a window's focus, or the window system still sends keys to a closed picker's window.
bool KeysStillOnTheirWay();

// For the life of this guard, keys that reach the top-level window `window` stands in (an
// MDI child's main window) wait; then they go, in the order typed, to the widget that has
// the focus. A step that moves the focus to another box and
// runs the event loop on the way (a cell editor closed on one cell and opened on the next)
// holds them, so that keys typed meanwhile reach the box the step ends in. Guards of one
// window nest: the keys go when the outermost ends.
class KeysWaitForFocus {
public:
    explicit KeysWaitForFocus(QWidget* window);
    ~KeysWaitForFocus();
    KeysWaitForFocus(const KeysWaitForFocus&) = delete;
    KeysWaitForFocus& operator=(const KeysWaitForFocus&) = delete;

private:
    QPointer<QObject> m_keys;  // the window's waiting keys; gone with the window
};
