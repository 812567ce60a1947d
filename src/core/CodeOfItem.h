#pragma once
// Combo boxes show a business unit, a category or an operator as its code, a
// "." and its name ("K01.甲公司", "01.五金"); codes hold no ".", so the code
// of such an item, or of what the operator typed over it, is the text before
// its first "." (all of the text without one). The readers differ in what
// they make of blanks, of case and of a text that begins with "."; the rule
// says which.

#include <QString>

struct CodeOfItemRule {
    // Blanks around the text and around the code are dropped.
    bool trimmed = false;
    // The code in upper case, as codes are stored.
    bool upperCase = false;
    // A text that begins with "." is all code (".5" reads ".5"); otherwise
    // its code is "".
    bool leadingPointIsCode = false;
};

QString CodeOfItem(const QString& text, CodeOfItemRule rule = {});
