#pragma once
// Small event hooks windows attach to their controls: an action when a box
// gains or loses the focus or a label is clicked or double-clicked.

#include <functional>

class QPlainTextEdit;
class QWidget;

// Runs `action` each time `w` loses the focus.
void OnFocusOut(QWidget* w, std::function<void()> action);
// Runs `action` each time `w` receives the focus.
void OnFocusIn(QWidget* w, std::function<void()> action);
// Runs `action` when `w` is clicked with the left button (labels used as links).
void OnClick(QWidget* w, std::function<void()> action);
// Runs `action` when `w` is double-clicked with the left button; the double
// click goes no further. Another button's double click does nothing here.
void OnDoubleClick(QWidget* w, std::function<void()> action);
// Keeps the text of `box` to `maxLength` characters, as a one-line box's
// maximum length does: typing or pasting past it keeps the first ones.
void LimitTextLength(QPlainTextEdit* box, int maxLength);
// Runs `action` each time `w` changes size: a window's own layout steps for the
// controls it places itself (see DesignPlacement.h).
void OnResize(QWidget* w, std::function<void()> action);
