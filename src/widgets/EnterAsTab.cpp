/*
 * Turns Enter or Return in a watched control into a move to the next control Tab would stop at,
 * through an event filter that the control owns. It also chains the tab order over a list that may
 * hold nulls.
 */
#include "widgets/EnterAsTab.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

class EnterHook : public QObject {
public:
    explicit EnterHook(QWidget* w) : QObject(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
            auto* w = static_cast<QWidget*>(watched);
            if (QWidget* next = w->nextInFocusChain()) {
                // An editable combo's own line edit hands the focus back to the combo: skip it.
                while (next != w && (w->isAncestorOf(next) ||
                                     !(next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled())))
                    next = next->nextInFocusChain();
                // If the walk comes all the way back round to w, no other control qualified, and w
                // gives itself the focus again.
                next->setFocus(Qt::TabFocusReason);
            }
            // The key is swallowed even when nextInFocusChain returns null, so the control itself
            // never receives Enter or Return.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void EnterAsTab(QWidget* w)
{
    new EnterHook(w);
}

void SetTabChain(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
