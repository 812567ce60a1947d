#pragma once
// A label that acts as a button: the visible "buttons" of the login, about and
// account-set style windows, and links. Clicking it clicks the hidden command
// button of the same index; a click or a double click is the left button's.
// The caption's weight shows the press of any mouse button: the login and
// about windows' labels turn regular while pressed and bold when released; the
// account-set manager's the other way round; a link keeps its look.
//
// One the keyboard may reach (TakeKeyboard) stands in the tab order, shows a
// focus frame while it has the focus, and Space or Enter clicks it.

#include <QLabel>

class LabelButton : public QLabel {
    Q_OBJECT
public:
    enum class PressLook { RegularWhilePressed, BoldWhilePressed, Unchanged };
    explicit LabelButton(const QString& caption, QWidget* parent = nullptr,
                         PressLook look = PressLook::RegularWhilePressed);

    // Puts the label in the tab order (Tab and a click give it the focus).
    void TakeKeyboard();

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void hovered();
    void left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void setBold(bool bold);
    PressLook m_look;
};
