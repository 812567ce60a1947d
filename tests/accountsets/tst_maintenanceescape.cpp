#include "accountsets/ClearingForm.h"
#include "accountsets/RefreshForm.h"
#include "accountsets/RestoreForm.h"
#include "core/ProgramEnd.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

// The restore, clearing and data maintenance windows close only by their
// return buttons or their close box: Esc, wherever the focus stands, leaves
// them open and runs nothing.
class TestMaintenanceEscape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escLeavesTheWindowOpen_data();
    void escLeavesTheWindowOpen();
};

void TestMaintenanceEscape::escLeavesTheWindowOpen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");     // the control holding the focus when Esc is pressed
    QTest::addColumn<QString>("returner");  // the button that does close it
    QTest::newRow("restore, on its restore button") << "S32" << "Command1" << "Command2";
    QTest::newRow("restore, on its return button") << "S32" << "Command2" << "Command2";
    QTest::newRow("clearing, on a box") << "S3" << "ChK0" << "Cmd1";
    QTest::newRow("clearing, on its run button") << "S3" << "Cmd0" << "Cmd1";
    QTest::newRow("maintenance, on a code box") << "ReJxcBox" << "txtVal" << "Cmd1";
    QTest::newRow("maintenance, on its repair button") << "ReJxcBox" << "Command1" << "Cmd1";
    QTest::newRow("maintenance, on an option") << "ReJxcBox" << "Opt0" << "Cmd1";
}

void TestMaintenanceEscape::escLeavesTheWindowOpen()
{
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(QString, returner);
    FreshAccountSet set;
    int ends = 0;
    const auto previousEnd = SetProgramEndHandler([&ends] { ++ends; });
    std::unique_ptr<QDialog> w;
    if (window == QLatin1String("S32"))
        w = std::make_unique<S32>(set.app());
    else if (window == QLatin1String("ReJxcBox"))
        w = std::make_unique<ReJxcBox>(set.app());
    else
        w = std::make_unique<S3>(set.app());
    MessageScript msgs;  // any message would fail the test
    DialogScript dialogs;  // so would a file dialog
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    auto* control = w->findChild<QWidget*>(focus);
    QVERIFY(control);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    if (auto* box = qobject_cast<QCheckBox*>(control))
        QVERIFY(!box->isChecked());
    QCOMPARE(ends, 0);
    QVERIFY(set.app().CurrentDatabase.isOpen());

    w->findChild<QPushButton*>(returner)->click();
    QVERIFY(!w->isVisible());
    SetProgramEndHandler(previousEnd);
}

VX_REGISTER_TEST(TestMaintenanceEscape)
#include "tst_maintenanceescape.moc"
