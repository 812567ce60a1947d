#include "widgets/LabelButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

LabelButton::LabelButton(const QString& caption, QWidget* parent, PressLook look)
    : QLabel(caption, parent), m_look(look)
{
    setCursor(Qt::PointingHandCursor);
    if (m_look != PressLook::Unchanged)
        setBold(m_look == PressLook::RegularWhilePressed);
}

void LabelButton::TakeKeyboard()
{
    setFocusPolicy(Qt::StrongFocus);
}

void LabelButton::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void LabelButton::keyPressEvent(QKeyEvent* e)
{
    const bool clickKey = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (focusPolicy() & Qt::TabFocus && clickKey && e->modifiers() == Qt::NoModifier) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void LabelButton::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // A dotted frame in the caption's colour, whatever the style or a style
    // sheet would draw (some draw none for a label).
    QPainter p(this);
    p.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Any button changes the look, as it goes down and as it comes up; only the
// left one clicks and double-clicks.
void LabelButton::mousePressEvent(QMouseEvent* e)
{
    if (m_look != PressLook::Unchanged)
        setBold(m_look == PressLook::BoldWhilePressed);
    QLabel::mousePressEvent(e);
}

void LabelButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_look != PressLook::Unchanged)
        setBold(m_look == PressLook::RegularWhilePressed);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(e);
}

void LabelButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

void LabelButton::enterEvent(QEnterEvent* e)
{
    Q_EMIT hovered();
    QLabel::enterEvent(e);
}

void LabelButton::leaveEvent(QEvent* e)
{
    Q_EMIT left();
    QLabel::leaveEvent(e);
}
