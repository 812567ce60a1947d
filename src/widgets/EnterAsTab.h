#pragma once
// What Enter does in an entry window. In entry boxes and combos of the record
// and document windows, Enter or Return is swallowed and the focus goes to the
// next visible, enabled control of the tab chain (EnterAsTab). In a dialog, an
// Enter that no control takes presses the default button as a click does
// (EnterPressesDefault).

#include <QList>

class QDialog;
class QWidget;

// Chains the tab order through `widgets` in their order; a null entry (a box
// the window does not have) is passed over. Hidden or disabled controls stay
// in the chain and Tab passes them as it always does.
void SetTabChain(const QList<QWidget*>& widgets);

// Attaches the behaviour to `w` (owned by `w`).
void EnterAsTab(QWidget* w);

// Enter or Return that reaches `dialog` itself presses its shown default button
// the way a click would: the button takes the focus first, so the box the
// operator leaves runs its own leaving (a cleaned text, a refused value put
// back) before the button acts on it; when that leaving keeps the focus, the
// button is not pressed. Owned by `dialog`.
void EnterPressesDefault(QDialog* dialog);
