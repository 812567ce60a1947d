#include "widgets/KeyHandOver.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// Keys typed while a step moves the focus to another box wait, and go there in the order
// typed once the step is done. The key that ran the step is handled once: a box that leaves
// Enter to its parents (a line edit does) hands it on to them after the step, and that is
// no new key for the box the step ended in, wherever the step put the focus.
class TestKeyHandOver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyThatRanAStepIsHandledOnce_data();
    void keyThatRanAStepIsHandledOnce();
};

void TestKeyHandOver::keyThatRanAStepIsHandledOnce_data()
{
    QTest::addColumn<bool>("outOfTheParent");
    // The box the step ends in stands beside the one typed into, under the same parent.
    QTest::newRow("to a box beside it") << false;
    // It stands elsewhere in the window: the parents the Enter goes on to hold it no more.
    QTest::newRow("out of the parent of the box") << true;
}

void TestKeyHandOver::keyThatRanAStepIsHandledOnce()
{
    QFETCH(bool, outOfTheParent);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* strip = new QWidget(&window);
    auto* stripLayout = new QVBoxLayout(strip);
    auto* from = new QLineEdit(strip);
    stripLayout->addWidget(from);
    auto* to = new QLineEdit(outOfTheParent ? &window : strip);
    (outOfTheParent ? layout : stripLayout)->addWidget(to);
    layout->addWidget(strip);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());

    // Enter in `from` moves the focus to `to` and turns the event loop on the way, as a grid
    // column fitted to its text does.
    int steps = 0;
    connect(from, &QLineEdit::returnPressed, &window, [&] {
        ++steps;
        const KeysWaitForFocus keys(&window);
        to->setFocus();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    });
    int enters = 0;
    connect(to, &QLineEdit::returnPressed, &window, [&] { ++enters; });

    // Every key is on its way before the first is handled: "⏎ab⏎".
    const auto post = [](QWidget* target, int key, const QString& text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, text));
    };
    post(from, Qt::Key_Return, QStringLiteral("\r"));
    post(from, Qt::Key_A, QStringLiteral("a"));
    post(from, Qt::Key_B, QStringLiteral("b"));
    post(from, Qt::Key_Return, QStringLiteral("\r"));
    QTRY_VERIFY(enters > 0 && !KeysStillOnTheirWay());
    QCoreApplication::processEvents();
    QCOMPARE(steps, 1);
    QCOMPARE(to->text(), QStringLiteral("ab"));
    QCOMPARE(from->text(), QString());
    QCOMPARE(enters, 1);
}

VX_REGISTER_TEST(TestKeyHandOver)
#include "tst_keyhandover.moc"
