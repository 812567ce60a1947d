#pragma once
// A window that is adding or editing a record refuses to close, whatever
// started the close (its return command, the close box, the main window
// closing its children): the operator is told to save or cancel first
// (WarnEditing) and the window stays. The edit state is the window's `Edstu`
// property, as EditStateOf reads it. A window that drops an entry on the
// operator's word asks instead (setDropQuestion).

#include <QObject>
#include <functional>

class QWidget;

class CloseWhileEditingGuard : public QObject {
    Q_OBJECT
public:
    // Watches `window`, which owns the guard.
    explicit CloseWhileEditingGuard(QWidget* window);

    // While editing, a close runs `dropEntry` instead of refusing: it asks,
    // drops the entry when told to and answers whether the window may close.
    void setDropQuestion(std::function<bool()> dropEntry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> DropEntry;
};
