#pragma once
// Walking a shown window by the keyboard, as a clerk without a mouse does.

#include "support/TestRegistry.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

// Gives `from` the focus, then presses Tab `steps` times on whichever widget
// has the focus; answers the object names of the focused widgets, `from`'s
// first ("(none)" when nothing has the focus). The window must be active.
inline QStringList TabWalk(QWidget* from, int steps)
{
    from->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0;; ++i) {
        QWidget* focus = QApplication::focusWidget();
        names << (focus ? focus->objectName() : QStringLiteral("(none)"));
        if (i == steps || !focus)
            return names;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
}

// Whether `w` looks different with the focus than without: its focus shows.
inline bool FocusShows(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    const QImage focused = w->grab().toImage();
    w->clearFocus();
    const QImage unfocused = w->grab().toImage();
    return focused != unfocused;
}

// Another window takes the keyboard from `window` and gives it back, as a clerk's switch to
// another program and back does; `meanwhile` runs while the other window has it. True once
// `window` is active again.
inline bool KeyboardAwayAndBack(QWidget* window, const std::function<void()>& meanwhile = {})
{
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other, TestWaitMs()))
        return false;
    if (meanwhile)
        meanwhile();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, TestWaitMs());
}
