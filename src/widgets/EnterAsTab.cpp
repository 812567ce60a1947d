#include "widgets/EnterAsTab.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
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
                next->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The key reaches the dialog only when the control with the focus let it pass
// (a box, a combo, an option); a focused button takes its own Enter.
class DefaultHook : public QObject {
public:
    explicit DefaultHook(QDialog* dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_dialog || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (!isEnter(key) || mods != Qt::NoModifier)
            return false;
        QPushButton* button = defaultButton();
        if (!button)
            return false;
        if (button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            if (m_dialog->focusWidget() == button && button->isVisible() && button->isEnabled())
                button->click();
        }
        return true;
    }

private:
    QPushButton* defaultButton() const
    {
        for (QPushButton* b : m_dialog->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->window() == m_dialog)
                return b;
        return nullptr;
    }

    QDialog* m_dialog;
};

}  // namespace

void EnterAsTab(QWidget* w)
{
    new EnterHook(w);
}

void EnterPressesDefault(QDialog* dialog)
{
    new DefaultHook(dialog);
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
