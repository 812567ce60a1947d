#include "widgets/FormDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>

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

void FormDialog::keyPressEvent(QKeyEvent* event)
{
    // Reaches the window when the focused control left the key unused.
    if (event->matches(QKeySequence::Cancel)) {
        if (m_cancel && m_cancel->isEnabled() && (m_offstage || m_cancel->isVisibleTo(this)))
            m_cancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
