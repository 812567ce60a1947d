#pragma once
// Which of the program's windows the window system sends the typed keys to.
//
// On X11 a window has the keyboard once the server moved the input focus to
// it; a window manager moves it some time after it was asked, and a window that
// leaves the screen with the keyboard hands it to its parent (the root window),
// whose keys reach no window of ours. The key hand-over of the pickers takes the
// keyboard for a window of its own at once through this door, so that the keys
// of a scanner typing on reach a window of the program, in the order typed.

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
