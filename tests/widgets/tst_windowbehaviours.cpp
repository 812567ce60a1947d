#include "core/App.h"
#include "support/Caret.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Keyboard.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/BackColour.h"
#include "widgets/BusyPointer.h"
#include "widgets/CancellableBusyPanel.h"
#include "widgets/CloseWhileEditingGuard.h"
#include "widgets/EditFocusColour.h"
#include "widgets/EnterAsTab.h"
#include "widgets/LabelButton.h"
#include "widgets/NoRightsRefusal.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

void AddOperator(Database& db, const QString& code, int word)
{
    db.execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                              "VALUES (?, '操作员', '', ?, ?, ?, ?, ?, ?, ?, ?)"),
               {code, word, word, word, word, word, word, word, word});
}

// A window with three boxes, as a record window lays them out.
struct ThreeBoxes {
    QWidget window;
    QLineEdit* a;
    QLineEdit* b;
    QLineEdit* c;
    QPushButton* tabs;
    ThreeBoxes()
    {
        auto* layout = new QVBoxLayout(&window);
        a = new QLineEdit(QStringLiteral("甲"), &window);
        b = new QLineEdit(QStringLiteral("乙"), &window);
        c = new QLineEdit(QStringLiteral("丙"), &window);
        tabs = new QPushButton(QStringLiteral("标签"), &window);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(tabs)})
            layout->addWidget(w);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
        window.activateWindow();
    }
};

}  // namespace

// The behaviours every window family attaches, each through the door a user uses.
class TestWindowBehaviours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeRefusedWhileEditing_data();
    void closeRefusedWhileEditing();
    void enterMovesToTheNextEnabledBox();
    void editFocusColourWhileEditing();
    void focusSelectsAsTheLookSays_data();
    void focusSelectsAsTheLookSays();
    void windowBackGoesOnWithTheTyping_data();
    void windowBackGoesOnWithTheTyping();
    void browseFocusGoesToTheTabStrip();
    void noRightsRefusal_data();
    void noRightsRefusal();
    void busyPanelCancelStopsTheJob();
    void busyWindowGivesTheFocusWhereTheStepSentIt_data();
    void busyWindowGivesTheFocusWhereTheStepSentIt();
    void labelButtonClicksOnlyInside();
    void backColourShowsAsDrawn_data();
    void backColourShowsAsDrawn();
};

void TestWindowBehaviours::closeRefusedWhileEditing_data()
{
    QTest::addColumn<int>("edstu");
    QTest::addColumn<bool>("closes");
    QTest::newRow("browsing") << 0 << true;
    QTest::newRow("adding") << 1 << false;
    QTest::newRow("editing") << 2 << false;
}

void TestWindowBehaviours::closeRefusedWhileEditing()
{
    QFETCH(int, edstu);
    QFETCH(bool, closes);
    QWidget window;
    window.setProperty("Edstu", edstu);
    new CloseWhileEditingGuard(&window);
    window.show();
    MessageScript msgs;
    if (!closes)
        msgs.expect(QStringLiteral("正在有数据被编辑"));
    QCOMPARE(window.close(), closes);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(msgs.count(), closes ? 0 : 1);
    // Back to browsing, the same window closes.
    window.setProperty("Edstu", 0);
    QVERIFY(window.close());
}

void TestWindowBehaviours::enterMovesToTheNextEnabledBox()
{
    ThreeBoxes w;
    EnterAsTab(w.a);
    w.b->setEnabled(false);
    w.a->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.a->hasFocus(), TestWaitMs());
    QTest::keyClick(w.a, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(w.c->hasFocus(), TestWaitMs());
    QCOMPARE(w.a->text(), QStringLiteral("甲"));
}

void TestWindowBehaviours::editFocusColourWhileEditing()
{
    ThreeBoxes w;
    const QColor own = w.b->palette().color(QPalette::Base);
    bool editing = true;
    new EditFocusColour(w.b, [&editing] { return editing; }, w.tabs);
    w.b->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.b->hasFocus(), TestWaitMs());
    QCOMPARE(w.b->palette().color(QPalette::Base), QColor(192, 255, 255));
    QTRY_COMPARE_WITH_TIMEOUT(w.b->selectedText(), QStringLiteral("乙"), TestWaitMs());
    w.c->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.c->hasFocus(), TestWaitMs());
    QCOMPARE(w.b->palette().color(QPalette::Base), own);
}

// A box reached by a click or by Tab while editing: a box that only takes the
// colour keeps the caret where the click put it, and shows the selection the
// platform gives a box reached by Tab; the others select the whole text
// however they were reached.
void TestWindowBehaviours::focusSelectsAsTheLookSays_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<bool>("tinted");
    QTest::addColumn<bool>("wholeSelected");
    QTest::newRow("colour only, clicked") << int(EditFocusColour::TintOnly) << false << true << false;
    QTest::newRow("colour only, by Tab") << int(EditFocusColour::TintOnly) << true << true << true;
    QTest::newRow("colour and selection, clicked") << int(EditFocusColour::Tinted) << false << true << true;
    QTest::newRow("colour and selection, by Tab") << int(EditFocusColour::Tinted) << true << true << true;
    QTest::newRow("selection only, clicked") << int(EditFocusColour::SelectOnly) << false << false << true;
}

void TestWindowBehaviours::focusSelectsAsTheLookSays()
{
    QFETCH(int, look);
    QFETCH(bool, byTab);
    QFETCH(bool, tinted);
    QFETCH(bool, wholeSelected);
    ThreeBoxes w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window, TestWaitMs()));
    w.b->setText(QStringLiteral("乙丙丁戊"));
    w.b->setCursorPosition(0);
    const QColor own = w.b->palette().color(QPalette::Base);
    new EditFocusColour(w.b, [] { return true; }, w.tabs, EditFocusColour::Look(look));
    if (byTab) {
        w.a->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w.a->hasFocus(), TestWaitMs());
        QTest::keyClick(w.a, Qt::Key_Tab);
    } else {
        QVERIFY(ClickBeforeCharacter(w.b, 2));
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.b->hasFocus(), TestWaitMs());
    QCOMPARE(w.b->palette().color(QPalette::Base), tinted ? QColor(192, 255, 255) : own);
    if (wholeSelected) {
        QTRY_COMPARE_WITH_TIMEOUT(w.b->selectedText(), w.b->text(), TestWaitMs());
    } else {
        // The selection would come after the focus change: let it have its turn.
        QCoreApplication::processEvents();
        QCOMPARE(w.b->selectedText(), QString());
        QCOMPARE(w.b->cursorPosition(), 2);
        // The next key goes in where the caret stands.
        QTest::keyClicks(w.b, QStringLiteral("X"));
        QCOMPARE(w.b->text(), QStringLiteral("乙丙X丁戊"));
    }
}

// The window loses the keyboard to another window and gets it back while its box has the
// focus: the text the clerk typed stays, not selected, and the next keys join it; a text the
// program set meanwhile, or one not typed, is selected again so that the next keys replace it.
void TestWindowBehaviours::windowBackGoesOnWithTheTyping_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("setAway");
    QTest::addColumn<QString>("after");
    QTest::newRow("typed, selection only") << int(EditFocusColour::SelectOnly) << "G" << "" << "G1";
    QTest::newRow("typed, colour and selection") << int(EditFocusColour::Tinted) << "G" << "" << "G1";
    QTest::newRow("nothing typed") << int(EditFocusColour::SelectOnly) << "" << "" << "1";
    QTest::newRow("set by the program while away") << int(EditFocusColour::SelectOnly) << "G" << "XB2" << "1";
}

void TestWindowBehaviours::windowBackGoesOnWithTheTyping()
{
    QFETCH(int, look);
    QFETCH(QString, typed);
    QFETCH(QString, setAway);
    QFETCH(QString, after);
    ThreeBoxes w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window, TestWaitMs()));
    new EditFocusColour(w.b, [] { return true; }, w.tabs, EditFocusColour::Look(look));
    w.b->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(w.b->selectedText(), QStringLiteral("乙"), TestWaitMs());
    QTest::keyClicks(w.b, typed);
    QVERIFY(KeyboardAwayAndBack(&w.window, [&] {
        if (!setAway.isEmpty())
            w.b->setText(setAway);
    }));
    QTRY_VERIFY_WITH_TIMEOUT(w.b->hasFocus(), TestWaitMs());
    // A selection made after the focus change has had its turn.
    QCoreApplication::processEvents();
    QTest::keyClicks(w.b, QStringLiteral("1"));
    QCOMPARE(w.b->text(), after);
}

void TestWindowBehaviours::browseFocusGoesToTheTabStrip()
{
    ThreeBoxes w;
    new EditFocusColour(w.b, [] { return false; }, w.tabs);
    w.b->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.tabs->hasFocus(), TestWaitMs());
    QVERIFY(w.b->palette().color(QPalette::Base) != QColor(192, 255, 255));
}

void TestWindowBehaviours::noRightsRefusal_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<bool>("runs");
    QTest::newRow("group only") << 1 << false;
    QTest::newRow("add granted") << 11 << true;
    QTest::newRow("group off") << 0 << false;
}

void TestWindowBehaviours::noRightsRefusal()
{
    QFETCH(int, word);
    QFETCH(bool, runs);
    FreshAccountSet set;
    AddOperator(set.db(), QStringLiteral("002"), word);
    set.loginAs(QStringLiteral("002"));
    QPushButton add;
    QAction print(nullptr);
    int ran = 0;
    GuardByRight(&add, set.app(), RightOutbound, RightItem1, [&ran] { ++ran; });
    GuardByRight(&print, set.app(), RightOutbound, RightItem1, [&ran] { ++ran; });
    MessageScript msgs;
    if (!runs)
        msgs.expect(QStringLiteral("对不起，您无此权限！")).expect(QStringLiteral("对不起，您无此权限！"));
    add.click();
    print.trigger();
    QCOMPARE(ran, runs ? 2 : 0);
    QCOMPARE(msgs.count(), runs ? 0 : 2);
    if (!runs) {
        QCOMPARE(msgs.last().text, QStringLiteral("对不起，您无此权限！"));
        QCOMPARE(msgs.last().icon(), MB::Information);
        QCOMPARE(msgs.last().title, QString());
    }
    // A right granted later applies at the next click.
    set.db().execute(QStringLiteral("UPDATE TE1 SET F64 = 11 WHERE F1='002'"));
    add.click();
    QCOMPARE(ran, runs ? 3 : 1);
}

void TestWindowBehaviours::busyWindowGivesTheFocusWhereTheStepSentIt_data()
{
    QTest::addColumn<int>("guards");      // guards over the window while the step runs: 0, 1 or 2 nested
    QTest::addColumn<bool>("sendsToSecond");  // the step sends the clerk to the second box
    QTest::newRow("held, left where it was") << 1 << false;
    QTest::newRow("held, sent on") << 1 << true;
    QTest::newRow("held twice, sent on") << 2 << true;
    QTest::newRow("not held, sent on") << 0 << true;
}

// A held window takes no input until its outer guard ends; then the focus is in the box a
// step sent the clerk to while it was held (a box of a disabled window takes none at once),
// or back in the box it was in. A window not held takes the focus at once.
void TestWindowBehaviours::busyWindowGivesTheFocusWhereTheStepSentIt()
{
    QFETCH(int, guards);
    QFETCH(bool, sendsToSecond);
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, TestWaitMs()));
    first->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(first->hasFocus(), TestWaitMs());
    {
        std::optional<BusyWindow> outer, inner;
        if (guards > 0)
            outer.emplace(&window, BusyWindow::Pointer::AsItIs);
        if (guards > 1)
            inner.emplace(&window, BusyWindow::Pointer::AsItIs);
        if (sendsToSecond)
            BusyWindow::GiveFocus(second);
        QCOMPARE(window.isEnabled(), guards == 0);
        QCOMPARE(second->hasFocus(), guards == 0);
        inner.reset();
        QCOMPARE(window.isEnabled(), guards == 0);
    }
    QVERIFY(window.isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(sendsToSecond ? second : first),
                              TestWaitMs());
}

void TestWindowBehaviours::backColourShowsAsDrawn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    for (const char* kind : {"push button", "drop-down list", "editable list", "text box", "panel"})
        for (bool enabled : {true, false})
            QTest::addRow("%s, %s", kind, enabled ? "enabled" : "disabled") << QString::fromLatin1(kind) << enabled;
}

// A back colour given to a button or a box is drawn as it is behind the
// caption or text, enabled or not (a style's gradient would turn light green
// into a near-white tint); an invalid colour gives the control the face or
// base it has without one.
void TestWindowBehaviours::backColourShowsAsDrawn()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    const auto make = [&kind, enabled]() -> std::unique_ptr<QWidget> {
        std::unique_ptr<QWidget> w;
        if (kind == QLatin1String("push button")) {
            w = std::make_unique<QPushButton>(QStringLiteral("详"));
        } else if (kind.endsWith(QLatin1String("list"))) {
            auto* list = new QComboBox;
            list->setEditable(kind.startsWith(QLatin1String("editable")));
            list->addItem(QStringLiteral("宋体"));
            w.reset(list);
        } else if (kind == QLatin1String("text box")) {
            w = std::make_unique<QLineEdit>(QStringLiteral("20"));
        } else {
            w = std::make_unique<QWidget>();
        }
        w->resize(120, 26);
        w->setEnabled(enabled);
        return w;
    };
    const std::unique_ptr<QWidget> plain = make();
    const QColor standard = DrawnBackColour(plain.get());
    const QColor green(192, 255, 192);
    QVERIFY(standard != green);
    const std::unique_ptr<QWidget> coloured = make();
    SetBackColour(coloured.get(), green, QColor(0, 0, 255));
    QCOMPARE(DrawnBackColour(coloured.get()), green);
    SetBackColour(coloured.get(), QColor());
    QCOMPARE(DrawnBackColour(coloured.get()), standard);
}

void TestWindowBehaviours::busyPanelCancelStopsTheJob()
{
    QWidget window;
    window.resize(600, 400);
    auto* panel = new CancellableBusyPanel(&window);
    window.show();
    panel->start(QStringLiteral("正在处理"), window.rect());
    QVERIFY(panel->isVisible());
    QVERIFY(panel->CmdCancel->isVisible());
    QCOMPARE(panel->CmdCancel->text(), QStringLiteral("取消操作"));
    // Pale green behind its caption, as drawn.
    QCOMPARE(DrawnBackColour(panel->CmdCancel), QColor(192, 255, 192));

    // The job sees only the callback; the click arrives through the event loop.
    const CancellableBusyPanel::Poll poll = panel->poll();
    int steps = 0;
    for (int i = 0; i < 100; ++i) {
        if (i == 3)
            QMetaObject::invokeMethod(panel->CmdCancel, &QPushButton::click, Qt::QueuedConnection);
        if (!poll(QStringLiteral("第%1项").arg(i + 1)))
            break;
        ++steps;
    }
    QCOMPARE(steps, 3);
    QVERIFY(panel->cancelled());
    QCOMPARE(panel->text(), QStringLiteral("第4项"));
    // The cancel button puts the panel and itself away.
    QVERIFY(!panel->isVisible());
    QVERIFY(!panel->CmdCancel->isVisible());

    // A new start clears the cancel.
    panel->start(QStringLiteral("再次处理"), window.rect());
    QVERIFY(!panel->cancelled());
    QVERIFY(poll(QString()));
    QCOMPARE(panel->text(), QStringLiteral("再次处理"));
    panel->finish();
    QVERIFY(!panel->isVisible());
    QVERIFY(!panel->CmdCancel->isVisible());
}

void TestWindowBehaviours::labelButtonClicksOnlyInside()
{
    LabelButton label(QStringLiteral("进入系统"));
    label.resize(100, 30);
    label.show();
    QSignalSpy clicks(&label, &LabelButton::clicked);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!label.font().bold());
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(label.font().bold());
    QCOMPARE(clicks.count(), 1);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 10));
    QCOMPARE(clicks.count(), 1);
}

VX_REGISTER_TEST(TestWindowBehaviours)
#include "tst_windowbehaviours.moc"
