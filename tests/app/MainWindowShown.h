#pragma once
// The program's main window over a test's account set, as the app tests open
// windows in it from the main menu.

#include "app/Wiring.h"
#include "core/App.h"
#include "core/WindowRegistry.h"
#include "shell/MForm.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QSize>
#include <QTest>

// Lets the event loop run a few rounds, deferred deletions included.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The main window over the set, shown, active and settled; with an
// `operatorCode` that operator logs in before it is shown, with a valid
// `size` it stands at that size.
struct MainWindowShown {
    explicit MainWindowShown(FreshAccountSet& set, const QSize& size = {}, const QString& operatorCode = {})
        : frame(set.app())
    {
        WireWindows(set.app().Windows);
        if (!operatorCode.isEmpty())
            set.loginAs(operatorCode);
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame, TestWaitMs()));
        if (size.isValid())
            frame.resize(size);
        settle();
    }
    ~MainWindowShown()
    {
        frame.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window of the menu item, opened as a click on it does; null when none opened.
    QWidget* openWindow(App& app, const QString& menu)
    {
        if (!OpenWindow(app, menu))
            return nullptr;
        QCoreApplication::processEvents();
        return OpenedWindow(app, menu);
    }
    MForm frame;
};
