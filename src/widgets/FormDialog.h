#pragma once
// The base of every dialog window of the program: the modal windows, the
// pickers, the hint and picture windows.
//
// Esc and Enter act only through the buttons a window names for them. The
// Esc key clicks the window's cancel button, and does nothing in a window
// that has none: QDialog's own answer to an Esc no control took (reject(),
// which closes the window) is no window's here. A window that closes only by
// its return buttons or its close box stays open, and a window whose cancel
// button does more than close (sets a printer back) does that.
//
// An Enter or Return that no control took presses the window's default
// button, and nothing in a window that has none. Qt would make the first push
// button of a dialog its default (autoDefault), so that Enter in any box
// clicked it; here no push button is default or autoDefault but the one the
// window names. A push button that has the focus is still clicked by Enter,
// as by Space.
//
// A control that uses a key itself (an open drop-down list, a cell editor, a
// box that moves on by Enter) keeps it, and the close box and reject() close
// the window as before.

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QPushButton;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // What carries the cancel role: Esc clicks `button` while it is enabled
    // and shown (a cancel button the window hides, as the query dialog's in
    // its simple mode, leaves Esc doing nothing then).
    void setCancelButton(QAbstractButton* button);
    // The same for a command button kept out of sight on purpose, behind the
    // label that stands for it (the login and about windows): Esc clicks it
    // while it is enabled.
    void setOffstageCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const;

    // What carries the default role: an Enter that reaches the window presses
    // `button`, while it is enabled and shown, the way a click would: the
    // button takes the focus first, so the box the operator leaves runs its
    // own leaving (a cleaned text, a refused value put back) before the button
    // acts on it; when that leaving keeps the focus, the button is not pressed.
    void setDefaultButton(QPushButton* button);
    // The same for a command button kept out of sight behind the label that
    // stands for it: Enter clicks it while it is enabled.
    void setOffstageDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // No push button of the window is autoDefault; the default one alone is default.
    void settleDefaultRole();
    void pressDefault();

    QPointer<QAbstractButton> m_cancel;
    bool m_offstage = false;
    QPointer<QPushButton> m_default;
    bool m_defaultOffstage = false;
};
