#pragma once
// A box whose typed letters become capitals as they are typed: each key's
// character reaches the box in upper case, while the text already in the box
// (stored, pasted or set by the program) keeps its letters as they are.

class QLineEdit;

void TypeInUpperCase(QLineEdit* box);
