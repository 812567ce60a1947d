#pragma once
// Where the caret stands after the clerk clicks into a box.

#include <QLineEdit>
#include <QPoint>
#include <QTest>

// Clicks into `box` with the left button where the caret goes between its
// characters `position - 1` and `position` (the box must show that part of
// its text); false when no point of the box puts the caret there.
inline bool ClickBeforeCharacter(QLineEdit* box, int position)
{
    const int y = box->height() / 2;
    for (int x = 0; x < box->width(); ++x)
        if (box->cursorPositionAt(QPoint(x, y)) == position) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, y));
            return true;
        }
    return false;
}
