/*
 * Tests the audit-scope dialog ShenHeBox: its captions, that it opens with neither option checked,
 * and the scope it answers after scripted clicks. Buttons are found by object name and clicked
 * with QTest. A MessageScript records message boxes, so a refusal can be checked for its text,
 * style and title.
 */
#include "documents/common/ShenHeBox.h"
#include "documents/StockDocTestSupport.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The audit-scope dialog: what it offers, what it answers and what it refuses.
class TestShenHeBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithNothingChosen();
    void answers_data();
    void answers();
};

void TestShenHeBox::opensWithNothingChosen()
{
    // With both options unchecked, confirming at once has no scope to answer, which the data rows
    // test as a refusal.
    ShenHeBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral(" 单据审核"));
    QCOMPARE(box.Opt0->text(), QStringLiteral("只审核当前选中的单据："));
    QCOMPARE(box.Opt1->text(), QStringLiteral("审核列表中所有未审核的单据。"));
    QCOMPARE(control<QPushButton>(&box, "Cmd0")->text(), QStringLiteral("确认审核"));
    QCOMPARE(control<QPushButton>(&box, "Cmd1")->text(), QStringLiteral("取消操作"));
    QVERIFY(!box.Opt0->isChecked());
    QVERIFY(!box.Opt1->isChecked());
}

void TestShenHeBox::answers_data()
{
    QTest::addColumn<QStringList>("clicks");  // option buttons clicked, then the closing button
    QTest::addColumn<bool>("refused");        // "请选择审核范围！" is told and the dialog stays
    QTest::addColumn<int>("scope");
    const int cancelled = int(ShenHeBox::AuditScope::Cancelled);
    const int selected = int(ShenHeBox::AuditScope::Selected);
    const int all = int(ShenHeBox::AuditScope::AllUnaudited);
    QTest::newRow("shown document") << QStringList{"Opt0", "Cmd0"} << false << selected;
    // Opt1 clicked after Opt0 replaces it, as exclusive option buttons do, so the answer is every
    // unaudited document.
    QTest::newRow("every unaudited") << QStringList{"Opt0", "Opt1", "Cmd0"} << false << all;
    // An option clicked again stays chosen, as an option button does.
    QTest::newRow("chosen option clicked again") << QStringList{"Opt0", "Opt0", "Cmd0"} << false << selected;
    QTest::newRow("nothing chosen") << QStringList{"Cmd0"} << true << cancelled;
    // Cancel answers Cancelled even when an option is chosen.
    QTest::newRow("cancelled") << QStringList{"Opt1", "Cmd1"} << false << cancelled;
}

void TestShenHeBox::answers()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, refused);
    QFETCH(int, scope);
    MessageScript msgs;
    if (refused)
        msgs.expect(QStringLiteral("请选择审核范围！"));
    ShenHeBox box;
    box.show();
    for (const QString& name : clicks)
        QTest::mouseClick(control<QAbstractButton>(&box, name.toLatin1().constData()), Qt::LeftButton);
    // No expected message is left unshown.
    QCOMPARE(msgs.pending(), 0);
    if (refused) {
        QCOMPARE(msgs.last().text, QStringLiteral("请选择审核范围！"));
        QCOMPARE(msgs.last().style, int(MB::OKOnly | MB::Information));
        QCOMPARE(msgs.last().title, QString());
    }
    // A refused confirm keeps the dialog open, while every other closing click hides it.
    QCOMPARE(box.isVisible(), refused);
    // Scope stays Cancelled when nothing was confirmed.
    QCOMPARE(int(box.Scope), scope);
}

VX_REGISTER_TEST(TestShenHeBox)
#include "tst_shenhebox.moc"
