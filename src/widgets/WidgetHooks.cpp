#include "widgets/WidgetHooks.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// Runs an action on each event of one type; a click or a double click is the
// left button's alone. A hook that `takes` the event keeps it from the widget.
class EventHook : public QObject {
public:
    EventHook(QWidget* w, QEvent::Type type, std::function<void()> action, bool takes = false)
        : QObject(w), m_type(type), m_action(std::move(action)), m_takes(takes)
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != m_type)
            return QObject::eventFilter(watched, event);
        const bool mouse = m_type == QEvent::MouseButtonRelease || m_type == QEvent::MouseButtonDblClick;
        if (mouse && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return QObject::eventFilter(watched, event);
        // The action may close the window and this hook with it: nothing of it is read after.
        const bool takes = m_takes;
        m_action();
        return takes;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
    bool m_takes;
};

}  // namespace

void OnFocusOut(QWidget* w, std::function<void()> action)
{
    new EventHook(w, QEvent::FocusOut, std::move(action));
}

void OnFocusIn(QWidget* w, std::function<void()> action)
{
    new EventHook(w, QEvent::FocusIn, std::move(action));
}

void OnClick(QWidget* w, std::function<void()> action)
{
    new EventHook(w, QEvent::MouseButtonRelease, std::move(action));
}

void OnDoubleClick(QWidget* w, std::function<void()> action)
{
    new EventHook(w, QEvent::MouseButtonDblClick, std::move(action), true);
}

void OnResize(QWidget* w, std::function<void()> action)
{
    new EventHook(w, QEvent::Resize, std::move(action));
}

void LimitTextLength(QPlainTextEdit* box, int maxLength)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString t = box->toPlainText();
        if (t.size() > maxLength) {
            const QSignalBlocker block(box);
            box->setPlainText(t.left(maxLength));
            box->moveCursor(QTextCursor::End);
        }
    });
}
