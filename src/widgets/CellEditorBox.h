#pragma once
// The box of an in-cell editor, laid over a grid's cell as a child of the grid's
// viewport. Enter goes on from it as from any box (the window's step commits the
// cell and moves on). Every other key stays in the box, whether the box uses it
// or not, so the grid behind an open editor never moves under it: the arrow keys
// move the caret, Up and Down as Left and Right do, Ctrl+Home and Ctrl+End as
// Home and End do (with Shift or Ctrl alike), and PageUp, PageDown and Esc do
// nothing.

#include <QLineEdit>

class CellEditorBox : public QLineEdit {
public:
    explicit CellEditorBox(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
