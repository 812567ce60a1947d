#include "widgets/EditFocusColour.h"

#include "widgets/KeyHandOver.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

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
            // Selected after the focus change is done: a mouse click would
            // otherwise place the cursor over the selection. Keys typed
            // meanwhile (a scanner's next code, typed right after the Enter
            // that brought the focus back) wait for the selection, so that
            // they replace the text rather than join it.
            if (m_look != TintOnly) {
                auto keys = std::make_shared<KeysWaitForFocus>(m_box);
                QTimer::singleShot(0, m_box, [box = QPointer<QWidget>(m_box), keys]() mutable {
                    if (auto* edit = qobject_cast<QLineEdit*>(box.data()))
                        edit->selectAll();
                    else if (auto* combo = qobject_cast<QComboBox*>(box.data()); combo && combo->lineEdit())
                        combo->lineEdit()->selectAll();
                    keys.reset();
                });
            }
        } else if (m_browseTarget && m_browseTarget->isVisible() && m_browseTarget->isEnabled()) {
            m_browseTarget->setFocus(Qt::OtherFocusReason);
        }
    } else if (watched == m_box && event->type() == QEvent::FocusOut && m_look != SelectOnly) {
        // Only the back colour is the focus's: a text colour the window set meanwhile stays.
        QPalette p = m_box->palette();
        p.setColor(QPalette::Base, m_own);
        m_box->setPalette(p);
    }
    return QObject::eventFilter(watched, event);
}
