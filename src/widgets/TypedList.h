#pragma once
// An editable drop-down over a list the window fills: a typed text is taken as the
// box's text and never becomes an item, so Enter leaves the list as it was filled
// (a Qt combo box would otherwise append the typed text to its items). Nothing is
// completed either: the box holds exactly the keys typed, so "S1" stays "S1" where
// "S1.<name>" and "S10.<name>" are listed, and "s1" is not turned into "S1.<name>"
// (Qt's editable combo box would complete the first item the keys begin, whatever
// their case, and Enter would take that item instead).

class QComboBox;

void MakeTypedList(QComboBox* combo);
