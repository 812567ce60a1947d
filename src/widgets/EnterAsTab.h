#pragma once
// What Enter does in an entry window. In entry boxes and combos of the record
// and document windows, Enter or Return is swallowed and the focus goes to the
// next visible, enabled control of the tab chain (EnterAsTab). In a dialog, an
// Enter that no control takes goes to the dialog's default button, if it has
// one (FormDialog).

#include <QList>

class QWidget;

// Chains the tab order through `widgets` in their order; a null entry (a box
// the window does not have) is passed over. Hidden or disabled controls stay
// in the chain and Tab passes them as it always does.
void SetTabChain(const QList<QWidget*>& widgets);

// Attaches the behaviour to `w` (owned by `w`).
void EnterAsTab(QWidget* w);
