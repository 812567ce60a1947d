#include "forms/Query.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QTest>

// The query-condition dialog driven through its controls.
class TestQueryDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void simpleModeOneCondition();
    void listAllWithoutConditions();
    void removingTheFirstKeepsItsNot();
    void escapeClearsAdvancedMode();
    void escapeInSimpleModeKeepsTheDialogOpen();
    void enterOnAFocusedButtonClicksThatButton();
    void valueBoxSelectsItsTextOnFocus();
    void buttonsSitWhereEachModeHasThem_data();
    void buttonsSitWhereEachModeHasThem();
    void outerHeightCountsTheFrame_data();
    void outerHeightCountsTheFrame();
    void searchCaptionFollowsTheValueAndTheLastRemoval_data();
    void searchCaptionFollowsTheValueAndTheLastRemoval();
    void backgroundDragsTheDialog_data();
    void backgroundDragsTheDialog();
    void dateFieldToTextEmptiesTheBox();
    void cancelWritesNothing();
    void numberFieldRefusesTextThatIsNoNumber_data();
    void numberFieldRefusesTextThatIsNoNumber();
};

namespace {

const QVector<QueryField> Fields{{QStringLiteral("编码"), QStringLiteral("T.F1"), QueryFieldType::Text},
                                 {QStringLiteral("名称"), QStringLiteral("T.F2"), QueryFieldType::Text},
                                 {QStringLiteral("日期"), QStringLiteral("T.F3"), QueryFieldType::Date},
                                 {QStringLiteral("金额"), QStringLiteral("T.F4"), QueryFieldType::Number}};

struct Dialog {
    explicit Dialog(App& app) : q(app, &caller)
    {
        q.SqlHeadstr = QStringLiteral("H");
        q.setFields(Fields, 1);
    }
    void add(int field, const QString& op, const QString& value, const QString& join = {})
    {
        if (!join.isEmpty())
            q.CmbLG->setCurrentText(join);
        q.CmbF->setCurrentIndex(field);
        q.CmbF_Click();
        q.cmbGx->setCurrentText(op);
        q.Txt->setText(value);
        q.CmdAdd->click();
    }
    // The dialog's answer; "untouched" while it has given none.
    QString answer() const { return q.answer().value_or(QStringLiteral("untouched")); }
    QWidget caller;
    Query q;
};

}  // namespace

void TestQueryDialog::simpleModeOneCondition()
{
    FreshAccountSet set;
    Dialog d(set.app());
    QCOMPARE(d.q.CmdQuery->text(), QStringLiteral("列出全部(&L)"));
    d.q.Txt->setText(QStringLiteral("甲"));
    QCOMPARE(d.q.CmdQuery->text(), QStringLiteral("按条件查找(&Q)"));
    d.q.cmbGx->setCurrentIndex(1);
    d.q.CmdQuery->click();
    QCOMPARE(d.answer(), QStringLiteral("H Where (T.F2 like '%甲%' ESCAPE '\\')"));
}

void TestQueryDialog::numberFieldRefusesTextThatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("two points") << "12..5";
    QTest::newRow("thousands comma") << "1,000";
}

// A number field given text that is no number says so and looks for
// nothing, instead of looking for 0.
void TestQueryDialog::numberFieldRefusesTextThatIsNoNumber()
{
    QFETCH(QString, typed);
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.CmbF->setCurrentIndex(3);
    d.q.CmbF_Click();
    d.q.Txt->setText(typed);
    MessageScript msgs;
    msgs.expect(QStringLiteral("[") + typed + QStringLiteral("]不是有效的数字"));
    d.q.CmdQuery->click();
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(d.answer(), QStringLiteral("untouched"));
    QCOMPARE(d.q.Lst->count(), 0);
    d.q.Txt->setText(QStringLiteral("12.5"));
    d.q.CmdQuery->click();
    QVERIFY2(d.answer().endsWith(QStringLiteral("12.5)")), qPrintable(d.answer()));
}

void TestQueryDialog::listAllWithoutConditions()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.CmdQuery->click();
    QCOMPARE(d.answer(), QStringLiteral("H"));
}

void TestQueryDialog::removingTheFirstKeepsItsNot()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.CmdAdd->click();
    QVERIFY(d.q.advanced());
    d.add(1, QStringLiteral("等于(=)"), QStringLiteral("a"));
    d.add(1, QStringLiteral("等于(=)"), QStringLiteral("b"), QStringLiteral("排除"));
    d.add(3, QStringLiteral("大于(>)"), QStringLiteral("12.50"), QStringLiteral("或者"));
    QCOMPARE(d.q.Lst->count(), 3);
    QCOMPARE(d.q.Lst->item(2)->text(), QStringLiteral("或者    金额  大于     12.5"));
    d.q.Lst->setCurrentRow(0);
    d.q.CmdRemove->click();
    QCOMPARE(d.q.Lst->item(0)->text(), QStringLiteral("      名称  等于     b"));
    d.q.CmdQuery->click();
    QCOMPARE(d.answer(), QStringLiteral("H Where (Not T.F2 = 'b' Or T.F4 > 12.5)"));
}

void TestQueryDialog::escapeClearsAdvancedMode()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.CmdAdd->click();
    d.add(1, QStringLiteral("等于(=)"), QStringLiteral("a"));
    QTest::keyClick(&d.q, Qt::Key_Escape);
    QVERIFY(!d.q.advanced());
    QVERIFY(d.q.conditions().isEmpty());
    QCOMPARE(d.q.CmdAdd->text(), QStringLiteral("高级模式(&M)"));
    QCOMPARE(d.answer(), QStringLiteral("untouched"));
}

// The cancel role belongs to "精简模式(&M)", which simple mode hides: Esc
// there neither closes the dialog nor answers the caller.
void TestQueryDialog::escapeInSimpleModeKeepsTheDialogOpen()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.q, TestWaitMs()));
    d.q.Txt->setText(QStringLiteral("x"));
    QTest::keyClick(&d.q, Qt::Key_Escape);
    QVERIFY(d.q.isVisible());
    QCOMPARE(d.answer(), QStringLiteral("untouched"));
    QCOMPARE(d.q.Txt->text(), QStringLiteral("x"));
}

// Enter clicks the button that has the focus; only elsewhere does it run
// the search.
void TestQueryDialog::enterOnAFocusedButtonClicksThatButton()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.show();
    d.q.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.q, TestWaitMs()));
    d.q.CmdAdd->setFocus();
    QTest::keyClick(d.q.CmdAdd, Qt::Key_Return);
    QVERIFY(d.q.advanced());
    QCOMPARE(d.q.CmdAdd->text(), QStringLiteral("增加条件(&A)"));
    QCOMPARE(d.answer(), QStringLiteral("untouched"));
    d.q.Txt->setText(QStringLiteral("a"));
    d.q.CmdAdd->setFocus();
    QTest::keyClick(d.q.CmdAdd, Qt::Key_Return);
    QCOMPARE(d.q.Lst->count(), 1);
    QCOMPARE(d.answer(), QStringLiteral("untouched"));
    d.q.Txt->setFocus();
    QTest::keyClick(d.q.Txt, Qt::Key_Return);
    QCOMPARE(d.answer(), QStringLiteral("H Where (T.F2 = 'a')"));
}

// The value box selects its whole text whenever it gains the focus, also
// by a click or by the advanced-mode button.
void TestQueryDialog::valueBoxSelectsItsTextOnFocus()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.show();
    d.q.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.q, TestWaitMs()));
    d.q.Txt->setText(QStringLiteral("螺丝"));
    d.q.CmdAdd->click();  // to advanced mode, the focus back in the value box
    QTRY_COMPARE_WITH_TIMEOUT(d.q.Txt->selectedText(), QStringLiteral("螺丝"), TestWaitMs());
    d.q.CmbF->setFocus();
    d.q.Txt->deselect();
    QTest::mouseClick(d.q.Txt, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d.q.Txt->selectedText(), QStringLiteral("螺丝"), TestWaitMs());
}

void TestQueryDialog::buttonsSitWhereEachModeHasThem_data()
{
    // Steps: "advanced" (高级模式), "add" (a condition), "esc", "simple" (精简模式); each place
    // "control x y width height" in pixels (twips / 15); the window's height.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<int>("height");
    const QStringList fieldRow{"cmbGx 215 35 73 22", "Txt 296 35 100 22"};
    const QStringList simple = fieldRow + QStringList{"CmbF 14 35 190 22", "CmdAdd 14 10 98 22",
                                                      "CmdQuery 402 35 98 22", "CmdCancel 402 10 98 22",
                                                      "CPT 17 11 358"};
    const QStringList simpleHidden{"CmdYing", "Lst", "CmdRemove", "CmbLG"};
    const QStringList advanced = fieldRow + QStringList{"CmdYing 14 10 98 22",    "CPT 17 11 358",
                                                        "CmdAdd 402 35 98 22",    "CmdRemove 402 66 98 22",
                                                        "CmdQuery 402 97 98 22",  "CmdCancel 402 128 98 22",
                                                        "Lst 14 65 382 88"};
    QTest::newRow("first opening") << QStringList{} << simple << simpleHidden << 100;
    QTest::newRow("advanced, no condition yet") << QStringList{"advanced"}
                                                << advanced + QStringList{"CmbF 14 35 190 22"}
                                                << QStringList{"CmbLG"} << 198;
    QTest::newRow("advanced, one condition") << QStringList{"advanced", "add"}
                                             << advanced + QStringList{"CmbF 86 35 121 22", "CmbLG 14 35 64 22"}
                                             << QStringList{} << 198;
    QTest::newRow("simple again by Esc") << QStringList{"advanced", "add", "esc"} << simple << simpleHidden << 100;
    QTest::newRow("simple again by its button")
        << QStringList{"advanced", "add", "simple"} << simple << simpleHidden << 100;
}

// Every control stands at its design place of the mode: in simple mode
// "高级模式(&M)" over the start of the headings and "取消查找(&C)" above the
// field row, the search button at its end; in advanced mode the headings
// under "精简模式(&M)", the buttons in a column at the right, the field combo
// beside the connector once a condition exists. The headings stay shown from
// the first opening on. The window is 1505 twips high in simple mode, 2970 in
// advanced.
void TestQueryDialog::buttonsSitWhereEachModeHasThem()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, places);
    QFETCH(QStringList, hidden);
    QFETCH(int, height);
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.q, TestWaitMs()));
    for (const QString& step : steps) {
        if (step == QLatin1String("advanced"))
            d.q.CmdAdd->click();
        else if (step == QLatin1String("add"))
            d.add(1, QStringLiteral("等于(=)"), QStringLiteral("a"));
        else if (step == QLatin1String("simple"))
            d.q.CmdYing->click();
        else
            QTest::keyClick(&d.q, Qt::Key_Escape);
    }
    QCOMPARE(d.q.frameGeometry().height(), height);
    QCOMPARE(d.q.width(), 514);
    for (const QString& place : places) {
        const QStringList p = place.split(QLatin1Char(' '));
        auto* w = d.q.findChild<QWidget*>(p[0]);
        QVERIFY2(w && w->isVisible(), qPrintable(p[0]));
        QCOMPARE(w->pos(), QPoint(p[1].toInt(), p[2].toInt()));
        QCOMPARE(w->width(), p[3].toInt());
        if (p.size() > 4)
            QCOMPARE(w->height(), p[4].toInt());
    }
    for (const QString& name : hidden)
        QVERIFY2(d.q.findChild<QWidget*>(name)->isHidden(), qPrintable(name));
    // The headings, in bold, lie under "精简模式(&M)" and "高级模式(&M)".
    QCOMPARE(d.q.CPT->text(), QStringLiteral("              项目         关系         值"));
    QVERIFY(d.q.CPT->font().bold());
    QVERIFY(d.q.children().indexOf(d.q.CPT) < d.q.children().indexOf(d.q.CmdYing));
    QVERIFY(d.q.children().indexOf(d.q.CPT) < d.q.children().indexOf(d.q.CmdAdd));
}

void TestQueryDialog::outerHeightCountsTheFrame_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<int>("height");  // outer, pixels
    QTest::newRow("simple: 1505 twips") << false << 100;
    QTest::newRow("advanced: 2970 twips") << true << 198;
}

// The outer height, title bar and borders included, is the mode's from the
// first show: offscreen a window has no frame; on an X server a window
// manager frames the shown window later, and the dialog is sized again then.
void TestQueryDialog::outerHeightCountsTheFrame()
{
    QFETCH(bool, advanced);
    QFETCH(int, height);
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    {
        FreshAccountSet set;
        Dialog d(set.app());
        d.q.show();
        // A window manager on a busy machine frames the window late: the
        // waits are long, what is waited for stays the same.
        QVERIFY(QTest::qWaitForWindowExposed(&d.q, TestWaitMs()));
        if (manager)
            QTRY_VERIFY_WITH_TIMEOUT(d.q.frameGeometry() != d.q.geometry(), TestWaitMs());
        if (advanced)
            d.q.CmdAdd->click();
        QTRY_COMPARE_WITH_TIMEOUT(d.q.frameGeometry().height(), height, TestWaitMs());
        QCOMPARE(d.q.width(), 514);
    }
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestQueryDialog");
}

void TestQueryDialog::searchCaptionFollowsTheValueAndTheLastRemoval_data()
{
    QTest::addColumn<QStringList>("steps");  // "advanced", "add", "type:<text>", "esc", "remove"
    QTest::addColumn<QString>("caption");
    QTest::newRow("a value typed") << QStringList{"type:x"} << "按条件查找(&Q)";
    QTest::newRow("a value typed, then deleted") << QStringList{"type:x", "type:"} << "列出全部(&L)";
    QTest::newRow("advanced: a value typed, then deleted")
        << QStringList{"advanced", "type:x", "type:"} << "按条件查找(&Q)";
    QTest::newRow("advanced: a value typed, deleted, Esc")
        << QStringList{"advanced", "type:x", "type:", "esc"} << "按条件查找(&Q)";
    QTest::newRow("a condition added") << QStringList{"advanced", "add"} << "按条件查找(&F)";
    QTest::newRow("Esc with a condition and a value typed")
        << QStringList{"advanced", "add", "type:x", "esc"} << "列出全部(&L)";
    QTest::newRow("the last condition removed") << QStringList{"advanced", "add", "remove"} << "列出全部(&L)";
}

// The search button's caption changes only when the value box changes and
// when the last condition goes (also by Esc, which removes them all).
void TestQueryDialog::searchCaptionFollowsTheValueAndTheLastRemoval()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, caption);
    FreshAccountSet set;
    Dialog d(set.app());
    for (const QString& step : steps) {
        if (step == QLatin1String("advanced"))
            d.q.CmdAdd->click();
        else if (step == QLatin1String("add"))
            d.add(1, QStringLiteral("等于(=)"), QStringLiteral("a"));
        else if (step.startsWith(QLatin1String("type:")))
            d.q.Txt->setText(step.mid(5));
        else if (step == QLatin1String("esc"))
            QTest::keyClick(&d.q, Qt::Key_Escape);
        else {
            d.q.Lst->setCurrentRow(0);
            d.q.CmdRemove->click();
        }
    }
    QCOMPARE(d.q.CmdQuery->text(), caption);
}

void TestQueryDialog::backgroundDragsTheDialog_data()
{
    QTest::addColumn<bool>("onCaption");
    QTest::addColumn<int>("button");
    // Any mouse button drags.
    const std::pair<const char*, Qt::MouseButton> buttons[] = {
        {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
    for (const auto& [name, button] : buttons) {
        QTest::addRow("the margin above the buttons, %s button", name) << false << int(button);
        QTest::addRow("the caption row of advanced mode, %s button", name) << true << int(button);
    }
}

void TestQueryDialog::backgroundDragsTheDialog()
{
    QFETCH(bool, onCaption);
    QFETCH(int, button);
    const auto mouse = Qt::MouseButton(button);
    FreshAccountSet set;
    Dialog d(set.app());
    if (onCaption)
        d.q.CmdAdd->click();
    d.q.move(100, 100);
    d.q.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.q, TestWaitMs()));
    const QPoint before = d.q.pos();
    QWidget* on = onCaption ? static_cast<QWidget*>(d.q.findChild<QLabel*>(QStringLiteral("CPT"))) : &d.q;
    QVERIFY(on && on->isVisible());
    const QPoint grip = onCaption ? on->rect().center() : QPoint(d.q.width() / 2, 3);
    // The move pointer shows from the press to the release, on the caption row too.
    QCOMPARE(on->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(on, mouse, {}, grip);
    QCOMPARE(on->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(on, grip + QPoint(40, 30));
    QCOMPARE(d.q.pos(), before);  // the window moves at the release, not while the button is held
    QTest::mouseRelease(on, mouse, {}, grip + QPoint(40, 30));
    QTRY_COMPARE_WITH_TIMEOUT(d.q.pos(), before + QPoint(40, 30), TestWaitMs());
    QCOMPARE(on->cursor().shape(), Qt::ArrowCursor);
    // A release on the left edge line of what was pressed moves nothing.
    QTest::mousePress(on, mouse, {}, grip);
    QTest::mouseRelease(on, mouse, {}, QPoint(0, grip.y() + 30));
    QCOMPARE(d.q.pos(), before + QPoint(40, 30));
    QCOMPARE(on->cursor().shape(), Qt::ArrowCursor);
}

void TestQueryDialog::dateFieldToTextEmptiesTheBox()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.CmbF->setCurrentIndex(2);
    d.q.CmbF_Click();
    QVERIFY(d.q.Txt->isHidden());
    QCOMPARE(d.q.cmbGx->count(), 3);
    d.q.DTP->setDate(QDate(2024, 1, 5));
    d.q.CmbF->setCurrentIndex(0);
    d.q.CmbF_Click();
    QCOMPARE(d.q.Txt->text(), QString());
    d.q.CmbF->setCurrentIndex(2);
    d.q.CmbF_Click();
    d.q.DTP->setDate(QDate(2024, 1, 5));
    d.q.cmbGx->setCurrentIndex(2);
    d.q.CmdQuery->click();  // a date field always adds the picked day
    QCOMPARE(d.answer(), QStringLiteral("H Where ((T.F3 >= '2024-01-05' And T.F3 < '2024-01-06'))"));
}

void TestQueryDialog::cancelWritesNothing()
{
    FreshAccountSet set;
    Dialog d(set.app());
    d.q.Txt->setText(QStringLiteral("x"));
    d.q.CmdCancel->click();
    QCOMPARE(d.answer(), QString());
}

VX_REGISTER_TEST(TestQueryDialog)
#include "tst_querydialog.moc"
