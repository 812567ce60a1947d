/*
 * Turns typed letters into capitals on their way into a line edit. A filter owned by the box drops
 * each key press whose text changes in upper case and sends the box a copy carrying the upper-case
 * text. It also rewrites an input method's commit string in place.
 */
#include "widgets/TypedUpperCase.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class UpperCaseKeys : public QObject {
public:
    explicit UpperCaseKeys(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const QString upper = text.toUpper();
            // Shortcuts and control keys keep their own text.
            if (upper != text && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
                QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                                ushort(key->count()));
                // The copy passes this filter again, but its text is already upper case, so it
                // goes on to the box and the recursion ends there.
                QCoreApplication::sendEvent(watched, &typed);
                return true;
            }
        } else if (event->type() == QEvent::InputMethod) {
            // Letters an input method commits count as typed.
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString upper = input->commitString().toUpper();
            if (upper != input->commitString())
                input->setCommitString(upper, input->replacementStart(), input->replacementLength());
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void TypeInUpperCase(QLineEdit* box)
{
    new UpperCaseKeys(box);
}
