#include "widgets/CellEditorBox.h"

#include <QKeyEvent>

void CellEditorBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Keys a one-line box moves its caret with that Qt's box leaves unused: Up and Down
    // as Left and Right, Ctrl+Home and Ctrl+End as Home and End.
    int caretKey = 0;
    Qt::KeyboardModifiers caretMods = mods;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        caretKey = key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right;
    } else if ((key == Qt::Key_Home || key == Qt::Key_End) && (mods & Qt::ControlModifier)) {
        caretKey = key;
        caretMods &= ~Qt::ControlModifier;
    }
    if (caretKey) {
        QKeyEvent caret(e->type(), caretKey, caretMods, QString(), e->isAutoRepeat(), ushort(e->count()));
        QLineEdit::keyPressEvent(&caret);
    } else {
        QLineEdit::keyPressEvent(e);
    }
    // A key the box left would go on to the grid under it.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        e->accept();
}
