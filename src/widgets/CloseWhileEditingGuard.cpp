/*
 * Filters the close events of its window. While EditStateOf reports a non-zero state, the close is
 * refused with a warning, or handed to the drop question, whose true answer lets the close
 * through.
 */
#include "widgets/CloseWhileEditingGuard.h"

#include "widgets/GridBehaviours.h"
#include "widgets/SaveHint.h"

#include <QCloseEvent>
#include <QWidget>

CloseWhileEditingGuard::CloseWhileEditingGuard(QWidget* window) : QObject(window)
{
    window->installEventFilter(this);
}

void CloseWhileEditingGuard::setDropQuestion(std::function<bool()> dropEntry)
{
    DropEntry = std::move(dropEntry);
}

bool CloseWhileEditingGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && EditStateOf(static_cast<QWidget*>(watched)) != 0) {
        if (DropEntry && DropEntry())
            return false;
        // When a question is set, a refused close gives no warning.
        if (!DropEntry)
            WarnEditing();
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
