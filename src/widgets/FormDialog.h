#pragma once
// The base of every dialog window of the program: the modal windows, the
// pickers, the hint and picture windows.
//
// The Esc key does what the window's cancel button does, and nothing in a
// window that has none. QDialog's own answer to an Esc no control took
// (reject(), which closes the window) is no window's here: a window that
// closes only by its return buttons or its close box stays open, and a
// window whose cancel button does more than close (sets a printer back)
// does that. A control that uses Esc itself (an open drop-down list, a cell
// editor) keeps it, and the close box and reject() close the window as before.

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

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
    QAbstractButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QAbstractButton> m_cancel;
    bool m_offstage = false;
};
