#pragma once
// Keys a window gives one of its controls reach that control before any menu.
// A menu's accelerator ("&F.综合报表" makes Alt+F the main menu's key) and a
// child window's command bar are served before the focused control sees the
// key; a control that claims a key here gets it as its own key press instead,
// whichever menu of its window uses the same key.

#include <functional>

class QKeyEvent;
class QWidget;

// From now on `control`, while it has the focus, takes every key that
// `claims` answers true for before any menu or shortcut does.
void ClaimKeysBeforeMenus(QWidget* control, std::function<bool(const QKeyEvent& key)> claims);
// Whether `focus`, the widget a key goes to, claims `key` (ClaimKeysBeforeMenus):
// what serves keys ahead of the focused control leaves a claimed key alone.
bool ControlClaimsKey(const QWidget* focus, const QKeyEvent& key);

// The goods picker's key in a goods-code cell: F, or the "/" and "?" key,
// with Ctrl or Alt held, with or without Shift.
bool IsGoodsPickerKey(const QKeyEvent& key);
