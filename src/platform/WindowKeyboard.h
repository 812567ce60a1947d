#pragma once
// Which of the program's windows the window system sends the typed keys to.
//
// On X11 a window has the keyboard once the server moved the input focus to
// it; a window manager moves it some time after it was asked, and a window that
// leaves the screen with the keyboard hands it to its parent (the root window),
// whose keys reach no window of ours. The key hand-over of the pickers takes the
// keyboard for a window of its own at once through this door, so that the keys
// of a scanner typing on reach a window of the program, in the order typed.

#include <QList>
#include <functional>
#include <memory>

class QWindow;

// Moves the keyboard to `window` at once and returns once the window system has
// moved it: every key typed before went to the window that had the keyboard
// then and is on its way to this program, every key typed after goes to
// `window`. Where the platform has no such request (or the window is not on
// the screen) the window is only asked to become active.
void TakeKeyboardAtOnce(QWindow* window);

// Whether keys typed now reach the program's windows only through the window
// system's focus (X11), so that a window that takes the keyboard must ask for it.
bool KeyboardFollowsWindowSystemFocus();

// Whether the window system has shown `window` on the screen and sends it the
// keys typed now: on X11 asked of the server itself (a window manager maps a
// new window and gives it the keyboard some time after it was asked, and Qt may
// count a window active before the server does); elsewhere Qt's focus window.
bool WindowHasKeyboard(QWindow* window);

// Returns once every event the window system made so far has been handled (on
// X11 a message the program sends itself through the server comes back after
// them); does nothing elsewhere. Runs the event loop meanwhile.
void SyncWithWindowSystem();

// Keys that the window system still sends to windows of the program that are
// closing (a picker that hides, a helper window of its own) go on to the
// window `to` instead, in the order typed, until the window system is done
// with the closing windows: each is off the screen, the window manager that
// showed it has let go of it, `to` has the keyboard and every key typed before
// has been handled. On X11 a window manager may still map, focus or unmanage a
// closing window some time after the program hid it, and keys the server sends
// to it meanwhile would otherwise be dropped with its native window.
//
// A key whose release comes without its press reached no window of the program
// (the keyboard stood with a window of another program for a moment): such
// keys are counted, and `done` gets their number. `done` runs once, when the
// window system is done with the windows or after `limitMs`, whichever comes
// first; at once where keys do not follow the window system's focus. Construct
// it before the closing windows leave the screen.
void HandKeysOfClosingWindows(const QList<QWindow*>& closing, QWindow* to, int limitMs,
                              std::function<void(int lostKeys)> done);

// Whether keys of closing windows are still being handed on.
bool ClosingWindowsStillGetKeys();

// For its life, keys that the window system sends to a window of the program that the
// modal window `modal` blocks go to the window `to` instead, in the order typed: Qt drops
// the keys of a blocked window unread. A window manager may give such a window the keyboard
// while `modal` runs: on a busy machine it acts on an activation asked for before `modal`
// showed (the window's own, after a picker before) only once `modal` stands. The keyboard
// is then taken back at once for the window `keyboardTo` names, and the program's windows
// are not told of the detour. Does nothing where keys do not follow the window system's
// focus.
class KeysOfBlockedWindows {
public:
    KeysOfBlockedWindows(QWindow* modal, QWindow* to, std::function<QWindow*()> keyboardTo);
    ~KeysOfBlockedWindows();
    KeysOfBlockedWindows(const KeysOfBlockedWindows&) = delete;
    KeysOfBlockedWindows& operator=(const KeysOfBlockedWindows&) = delete;

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};
