#include "widgets/EditFocusColour.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The line edit a box is typed into: the box itself, or a combo box's edit; null for others.
QLineEdit* typedLine(QWidget* box)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    return nullptr;
}

}  // namespace

EditFocusColour::EditFocusColour(QWidget* box, std::function<bool()> editing, QWidget* browseTarget, Look look)
    : QObject(box), m_box(box), m_editing(std::move(editing)), m_browseTarget(browseTarget), m_look(look),
      m_own(box->palette().color(QPalette::Base))
{
    box->installEventFilter(this);
}

bool EditFocusColour::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::FocusIn) {
        if (m_editing && m_editing()) {
            if (m_look != SelectOnly) {
                QPalette p = m_box->palette();
                p.setColor(QPalette::Base, m_colour);
                m_box->setPalette(p);
            }
            // The window getting the keyboard back (another program's window, a picker
            // closed) gives the focus back to the box the clerk was typing in: the text
            // typed stays as it was, with the caret after it, so that the keys that follow
            // join it. A box whose text the program set meanwhile is selected as ever.
            const bool typingResumes = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                                       m_leftWithWindow && m_typedSinceFocus && typedIntoBox();
            if (m_look != TintOnly && !typingResumes) {
                const auto select = [box = QPointer<QWidget>(m_box)] {
                    if (QLineEdit* edit = typedLine(box.data()))
                        edit->selectAll();
                };
                // Selected at once, so that keys typed right after the focus came (a
                // scanner's next code, typed as fast as the Enter that brought the focus
                // back) replace the text rather than join it; a mouse click would place
                // the cursor over the selection.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                    select();
                // And once the focus change is done, unless a key was typed meanwhile: the
                // step that gave the focus may set the text after it, and the click placed
                // its cursor by then.
                m_typedSinceFocus = false;
                QTimer::singleShot(0, m_box, [this, select] {
                    if (!m_typedSinceFocus)
                        select();
                });
            }
        } else if (m_browseTarget && m_browseTarget->isVisible() && m_browseTarget->isEnabled()) {
            m_browseTarget->setFocus(Qt::OtherFocusReason);
        }
    } else if (watched == m_box && event->type() == QEvent::KeyPress) {
        m_typedSinceFocus = true;
    } else if (watched == m_box && event->type() == QEvent::FocusOut) {
        m_leftWithWindow = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (m_look != SelectOnly) {
            // Only the back colour is the focus's: a text colour the window set meanwhile stays.
            QPalette p = m_box->palette();
            p.setColor(QPalette::Base, m_own);
            m_box->setPalette(p);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool EditFocusColour::typedIntoBox() const
{
    const QLineEdit* edit = typedLine(m_box);
    return edit && edit->isModified();
}
