/*
 * Lets a control take chosen keys ahead of menus and shortcuts. ClaimKeysBeforeMenus attaches a
 * filter, owned by the control, that accepts ShortcutOverride for each key its predicate claims.
 * ControlClaimsKey finds those filters among the focus widget's children and asks the same
 * predicate.
 */
#include "widgets/KeysBeforeMenus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ClaimedKeys : public QObject {
public:
    ClaimedKeys(QWidget* control, std::function<bool(const QKeyEvent&)> claims)
        : QObject(control), m_claims(std::move(claims))
    {
        control->installEventFilter(this);
    }

    bool claims(const QKeyEvent& key) const { return m_claims && m_claims(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Accepting the override makes the key a plain key press of the control:
        // no shortcut, menu accelerator included, takes it.
        if (event->type() == QEvent::ShortcutOverride && claims(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QKeyEvent&)> m_claims;
};

}  // namespace

void ClaimKeysBeforeMenus(QWidget* control, std::function<bool(const QKeyEvent& key)> claims)
{
    // The filter is the control's child and goes with it. A second call adds a second filter, and
    // a key counts as claimed when any of them claims it.
    new ClaimedKeys(control, std::move(claims));
}

bool ControlClaimsKey(const QWidget* focus, const QKeyEvent& key)
{
    if (!focus)
        return false;
    // Only direct children are searched, so a claim made on a parent of the focus widget does not
    // count here.
    for (const QObject* child : focus->children())
        if (const auto* c = dynamic_cast<const ClaimedKeys*>(child); c && c->claims(key))
            return true;
    return false;
}

bool IsGoodsPickerKey(const QKeyEvent& key)
{
    const bool pickerKey = key.key() == Qt::Key_F || key.key() == Qt::Key_Slash || key.key() == Qt::Key_Question;
    // Shift is neither needed nor refused, and Ctrl with Alt both held also matches, so
    // Ctrl+Shift+? and Alt+/ qualify alike.
    return pickerKey && (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
