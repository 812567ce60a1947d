#pragma once
// An editable drop-down over a list the window fills: a typed text is taken as the
// box's text and never becomes an item, so Enter leaves the list as it was filled
// (a Qt combo box would otherwise append the typed text to its items).

class QComboBox;

void MakeTypedList(QComboBox* combo);
