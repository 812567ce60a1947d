/*
 * Routes Esc, and any Enter no control took, to the buttons the dialog names, and takes Qt's
 * automatic default role away from every other push button. The named buttons are held through
 * QPointer, so a deleted button leaves its role empty. settleDefaultRole runs on each change of
 * the default button and again just before showing. keyPressEvent then chooses between the focused
 * push button, the named default and QDialog's own handling.
 */
#include "widgets/FormDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

FormDialog::FormDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void FormDialog::setCancelButton(QAbstractButton* button)
{
    m_cancel = button;
    m_offstage = false;
}

void FormDialog::setOffstageCancelButton(QAbstractButton* button)
{
    m_cancel = button;
    m_offstage = true;
}

QAbstractButton* FormDialog::cancelButton() const
{
    return m_cancel;
}

QPushButton* FormDialog::defaultButton() const
{
    return m_default;
}

void FormDialog::setDefaultButton(QPushButton* button)
{
    m_default = button;
    m_defaultOffstage = false;
    settleDefaultRole();
}

void FormDialog::setOffstageDefaultButton(QPushButton* button)
{
    m_default = button;
    m_defaultOffstage = true;
    settleDefaultRole();
}

void FormDialog::setVisible(bool visible)
{
    // Before QDialog shows the window: it makes the first autoDefault button
    // the default then.
    if (visible)
        settleDefaultRole();
    QDialog::setVisible(visible);
}

void FormDialog::settleDefaultRole()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Only buttons whose top-level window is this dialog are touched; push buttons of a
        // separate window parented under it keep their roles.
        if (b->window() != this)
            continue;
        b->setAutoDefault(false);
        b->setDefault(b == m_default && !m_defaultOffstage);
    }
}

void FormDialog::pressDefault()
{
    QPushButton* button = m_default;
    if (!button || !button->isEnabled())
        return;
    // An offstage default is clicked straight away and takes no focus, so the box being left runs
    // no leaving of its own.
    if (m_defaultOffstage) {
        button->click();
        return;
    }
    if (!button->isVisibleTo(this))
        return;
    button->setFocus(Qt::OtherFocusReason);
    // The click happens only if the button really took the focus and the leaving box's reaction
    // did not disable or hide it.
    if (focusWidget() == button && button->isVisible() && button->isEnabled())
        button->click();
}

void FormDialog::keyPressEvent(QKeyEvent* event)
{
    // Reaches the window when the focused control left the key unused.
    if (event->matches(QKeySequence::Cancel)) {
        if (m_cancel && m_cancel->isEnabled() && (m_offstage || m_cancel->isVisibleTo(this)))
            m_cancel->click();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is masked off so that it counts as plain; Enter
    // with Shift, Ctrl or Alt falls through to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // A push button that is no longer autoDefault lets its Enter pass: it is still its own.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        pressDefault();
        return;
    }
    QDialog::keyPressEvent(event);
}
