// Labels clicked as buttons, on their windows as the clerk meets them: a click
// is the left button's, and the right or the middle button changes nothing.
#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "app/MainWindowShown.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

class TestMouseButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void foldingLabelsTakeTheLeftClick_data();
    void foldingLabelsTakeTheLeftClick();
    void batchCaptionTakesTheLeftClick_data();
    void batchCaptionTakesTheLeftClick();
};

void TestMouseButtons::foldingLabelsTakeTheLeftClick_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("button");
    for (const char* menu : {"Menu_BB6", "Menu_C3"})
        for (const auto& [name, button] : {std::pair{"left", Qt::LeftButton}, std::pair{"right", Qt::RightButton},
                                           std::pair{"middle", Qt::MiddleButton}})
            QTest::addRow("%s, %s button", menu, name) << QString::fromLatin1(menu) << int(button);
}

// ">>" unfolds a statistics window's further filters and "<<" folds them, each
// on a click of the left button; another button leaves them as they stand.
void TestMouseButtons::foldingLabelsTakeTheLeftClick()
{
    QFETCH(QString, menu);
    QFETCH(int, button);
    const auto mouse = Qt::MouseButton(button);
    const bool clicks = mouse == Qt::LeftButton;
    FreshAccountSet set;
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    MainWindowShown frame(set, {}, QStringLiteral("001"));
    MessageScript msgs;
    QWidget* w = frame.openWindow(set.app(), menu);
    QVERIFY(w);
    settle();
    auto* down = w->findChild<QLabel*>(QStringLiteral("LabDown"));
    auto* up = w->findChild<QLabel*>(QStringLiteral("LabUP"));
    QVERIFY(down && up);
    QVERIFY(down->isVisible() && !up->isVisible());
    QTest::mouseClick(down, mouse);
    QCOMPARE(up->isVisible(), clicks);
    QCOMPARE(down->isVisible(), !clicks);
    if (!clicks)
        QTest::mouseClick(down, Qt::LeftButton);
    QVERIFY(up->isVisible());
    QTest::mouseClick(up, mouse);
    QCOMPARE(down->isVisible(), clicks);
    QCOMPARE(up->isVisible(), !clicks);
    QCOMPARE(msgs.count(), 0);
}

void TestMouseButtons::batchCaptionTakesTheLeftClick_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

// A click on the goods picker's batch-mode caption, the left button's, ticks
// or clears the box as a click on the box does; another button leaves it.
void TestMouseButtons::batchCaptionTakesTheLeftClick()
{
    QFETCH(int, button);
    const auto mouse = Qt::MouseButton(button);
    FreshAccountSet set;
    MessageScript msgs;
    QueryGoods picker(set.app());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker, TestWaitMs()));
    auto* box = picker.findChild<QCheckBox*>(QStringLiteral("Chkstyle"));
    auto* caption = picker.findChild<QLabel*>(QStringLiteral("LabChk"));
    QVERIFY(box && caption && box->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("采用批量增加模式(可以一次选定多个编码)"));
    const bool before = box->isChecked();
    QTest::mouseClick(caption, mouse);
    QCOMPARE(box->isChecked(), mouse == Qt::LeftButton ? !before : before);
    QTest::mouseClick(caption, mouse);
    QCOMPARE(box->isChecked(), before);
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestMouseButtons)
#include "tst_mousebuttons.moc"
