/*
 * Tests the window registry each App holds in Windows, together with OpenWindow and OpenedWindow,
 * which open and look up windows through it. StandInMain records the windows handed to it and
 * every raise request. ListWindow counts its constructions in created. SmallDialog records its
 * parent and, from a queued call that runs once an event loop spins, whether it was modal and
 * visible before it accepts itself. These globals are shared by every test, so init clears them
 * before each one.
 */
#include "core/App.h"
#include "core/MainFrame.h"
#include "core/WindowRegistry.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

namespace {

// A main window that keeps the child windows handed to it in a list (the
// real one's MDI area: tests/app/tst_mdiwindows.cpp).
class StandInMain : public QMainWindow, public MainFrame {
public:
    QWidget* widget() override { return this; }
    QMdiArea* mdiArea() override { return nullptr; }
    void setStatusText(int, const QString&) override {}
    QString statusText(int) const override { return {}; }
    QFont backgroundFont() const override { return font(); }
    // Always accepts the window, keeping it in children.
    bool addChildWindow(QWidget* window) override
    {
        children << window;
        return true;
    }
    // Logs every request, and succeeds only for a window it was handed before.
    bool raiseChildWindow(QWidget* window) override
    {
        raised << window;
        return children.contains(window);
    }
    // QPointer entries read null once their window is deleted, instead of dangling.
    QList<QPointer<QWidget>> children;
    QList<QWidget*> raised;
};

// Constructions of ListWindow since the last init; a reopened window that is only raised must not
// add to it.
int created = 0;

class ListWindow : public QWidget {
public:
    ListWindow(App&, QWidget* parent) : QWidget(parent)
    {
        ++created;
        setObjectName(QStringLiteral("ListWindow"));
    }
};

QWidget* dialogParent = nullptr;
bool dialogShownModal = false;

class SmallDialog : public QDialog {
public:
    SmallDialog(App&, QWidget* parent) : QDialog(parent)
    {
        dialogParent = parent;
        setObjectName(QStringLiteral("SmallDialog"));
        // Queued, so it runs only once control is back in an event loop, after the dialog has been
        // shown. The accept then ends the dialog so a modal run returns.
        QMetaObject::invokeMethod(this, [this] {
            dialogShownModal = isModal() && isVisible();
            accept();
        }, Qt::QueuedConnection);
    }
};

}  // namespace

// The one window opener over the registry each App owns.
class TestWindowRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before every test function, so counts and flags start clean.
    void init() { created = 0; dialogParent = nullptr; dialogShownModal = false; }
    void modelessOpensOnceInTheMainWindow();
    void withoutMainWindowTheWindowStandsAlone();
    void modalIsADialogOverTheMainWindow();
    void rightRefusesBeforeTheWindowIsMade();
    void unknownItemOpensNothing();
    void everyAppHasItsOwnRegistry();
    void standInKeepsTheRight();
};

void TestWindowRegistry::modelessOpensOnceInTheMainWindow()
{
    App app;
    StandInMain main;
    app.MainWindow = &main;
    app.Windows.modeless<ListWindow>(QStringLiteral("Menu_AA0"));

    // Registering made nothing; the first open constructs the window and hands it to the main
    // window.
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(created, 1);
    QCOMPARE(main.children.size(), 1);
    QPointer<QWidget> first = OpenedWindow(app, QStringLiteral("Menu_AA0"));
    QVERIFY(first);
    QCOMPARE(main.children.first().data(), first.data());
    // The opened window deletes itself on close, which the closing step below relies on.
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));

    // Open again: the same window comes to the front, none is made.
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(created, 1);
    QCOMPARE(main.children.size(), 1);
    // The second open asks the main window to raise the window it already has.
    QCOMPARE(main.raised, QList<QWidget*>{first.data()});

    // Closed, it is gone; the next choice makes it afresh.
    first->close();
    // A delete-on-close window is deleted from the event loop, so the pointer only clears after
    // events are processed.
    QTRY_VERIFY_WITH_TIMEOUT(!first, TestWaitMs());
    QVERIFY(!OpenedWindow(app, QStringLiteral("Menu_AA0")));
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(created, 2);
    // main is destroyed before app, so the second window is deleted and app is unhooked from main
    // before either goes.
    delete OpenedWindow(app, QStringLiteral("Menu_AA0"));
    app.MainWindow = nullptr;
}

void TestWindowRegistry::withoutMainWindowTheWindowStandsAlone()
{
    App app;
    app.Windows.modeless<ListWindow>(QStringLiteral("Menu_AA0"));
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QPointer<QWidget> w = OpenedWindow(app, QStringLiteral("Menu_AA0"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    w->showMinimized();
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(created, 1);
    // Opening again brings a minimized stand-alone window back from its minimized state.
    QVERIFY(!w->isMinimized());
    w->close();
    QTRY_VERIFY_WITH_TIMEOUT(!w, TestWaitMs());
}

void TestWindowRegistry::modalIsADialogOverTheMainWindow()
{
    App app;
    StandInMain main;
    app.MainWindow = &main;
    main.show();
    app.Windows.modal<SmallDialog>(QStringLiteral("Menu_S1"));
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_S1")));
    QCOMPARE(dialogParent, static_cast<QWidget*>(&main));
    QVERIFY(dialogShownModal);
    // The dialog was parented to main but is no longer its child once the run ends, and it never
    // went through addChildWindow.
    QVERIFY(!main.findChild<QDialog*>(QStringLiteral("SmallDialog")));
    QVERIFY(main.children.isEmpty());
    app.MainWindow = nullptr;
}

void TestWindowRegistry::rightRefusesBeforeTheWindowIsMade()
{
    App app;
    bool allowed = false;
    int asked = 0;
    // The right is asked before any window is made, so a refusal constructs nothing.
    app.Windows.modeless<ListWindow>(QStringLiteral("Menu_AA0"), [&](App&) {
        ++asked;
        return allowed;
    });
    QVERIFY(!OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(asked, 1);
    QCOMPARE(created, 0);
    allowed = true;
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(created, 1);
    delete OpenedWindow(app, QStringLiteral("Menu_AA0"));
}

void TestWindowRegistry::unknownItemOpensNothing()
{
    App app;
    QVERIFY(!app.Windows.has(QStringLiteral("Menu_AA0")));
    QVERIFY(!OpenWindow(app, QStringLiteral("Menu_AA0")));
}

void TestWindowRegistry::everyAppHasItsOwnRegistry()
{
    App first;
    first.Windows.action(QStringLiteral("Menu_Help"), [](App&) {});
    first.Windows.road.login = [](App&) { return LoginLink::None; };
    App second;
    QVERIFY(first.Windows.has(QStringLiteral("Menu_Help")));
    QVERIFY(!second.Windows.has(QStringLiteral("Menu_Help")));
    // Setting the first App's login hook leaves the second App's hook empty.
    QVERIFY(!second.Windows.road.login);
}

void TestWindowRegistry::standInKeepsTheRight()
{
    App app;
    app.Windows.modeless<ListWindow>(QStringLiteral("Menu_AA0"), [](App& a) { return a.OperatorCode == QLatin1String("001"); });
    int runs = 0;
    app.Windows.standIn(QStringLiteral("Menu_AA0"), [&runs](App&) { ++runs; });
    QVERIFY(!OpenWindow(app, QStringLiteral("Menu_AA0")));
    app.OperatorCode = QStringLiteral("001");
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_AA0")));
    QCOMPARE(runs, 1);
    QCOMPARE(created, 0);
}

VX_REGISTER_TEST(TestWindowRegistry)
#include "tst_windowregistry.moc"
