/*
 * Drives RecordForm through StandInRecords, a subclass whose data methods answer without a
 * database, and checks three behaviours. Add and edit are allowed or refused by the right group
 * given to the constructor. A window being edited refuses to close and tints the focused box. Each
 * command's message is raised over the window that ran it, even while another window has focus.
 * Every test logs in through a FreshAccountSet before it builds any window.
 */
#include "forms/RecordForm.h"
#include "core/App.h"
#include "platform/Database.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

// The record window base through a stand-in member over no table: its
// commands ask the permission word the member names, and it keeps the shared
// close guard and edit colour.
class TestRecordForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsAskTheMembersWord_data();
    void commandsAskTheMembersWord();
    void editingRefusesToCloseAndColoursTheBox();
    void commandMessagesStandOverTheirWindow_data();
    void commandMessagesStandOverTheirWindow();
};

namespace {

// The overrides answer fixed values: the list is always one row, no code is ever in use, other
// records always exist, deletes always succeed, and a save returns whatever saveAnswer holds.
class StandInRecords : public RecordForm {
public:
    StandInRecords(App& app, int rightGroup) : RecordForm(app, rightGroup, nullptr)
    {
        // The boxes are added before start(s, ...) runs; the edit-colour test reads the second one
        // back through Txt[1] as a QLineEdit.
        addLineBox(0, QStringLiteral("编码"), 10, {{1260, 360, 2085, 330}});
        addLineBox(1, QStringLiteral("名称"), 20, {{1260, 840, 2880, 330}});
        Shape s;
        s.objectName = QStringLiteral("Stand");
        s.caption = QStringLiteral("测试档案");
        s.listTab = QStringLiteral("列表");
        s.detailTab = QStringLiteral("详细");
        s.headers = {QStringLiteral("编码"), QStringLiteral("名称")};
        s.listBoxes = 2;
        s.printable = false;
        start(s, QString());
    }
    // Saved by default; commandMessagesStandOverTheirWindow sets EmptyCode on window A so that A's
    // save is refused with the empty-code message.
    RecordSaveStatus saveAnswer = RecordSaveStatus::Saved;

protected:
    // Ignores the filter and always returns one row of code A1 and name 甲; the delete prompt
    // expected in the data rows names that 甲.
    void readList(const QString&, RecordList& list) override
    {
        list.cols = 2;
        list.rows = 1;
        list.cells = {QStringLiteral("A1"), QStringLiteral("甲")};
    }
    RecordSaveResult saveRecord() override { return {saveAnswer, {}}; }
    bool codeInUse(const QString&) override { return false; }
    bool otherRecordExists(const QString&) override { return true; }
    bool deleteRecord(const QString&) override { return true; }
};

// An operator holding every item of the basic-data word and none of the others.
void loginBasicDataOnly(FreshAccountSet& set)
{
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                                    "VALUES ('002', '张三', '', 1111, 1, 1, 1, 1, 1, 1, 1)"));
    // The login needs the TE1 row inserted just above.
    set.loginAs(QStringLiteral("002"));
}

}  // namespace

// refused is true for each group the operator does not hold, so only the RightBasicData row is
// allowed.
void TestRecordForm::commandsAskTheMembersWord_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("refused");
    QTest::newRow("basic data") << int(RightBasicData) << false;
    QTest::newRow("accounts") << int(RightAccounts) << true;
    QTest::newRow("reports") << int(RightReports) << true;
}

void TestRecordForm::commandsAskTheMembersWord()
{
    QFETCH(int, group);
    QFETCH(bool, refused);
    FreshAccountSet set;
    loginBasicDataOnly(set);
    StandInRecords w(set.app(), group);
    w.show();
    MessageScript msgs;
    // The refusal message is expected before each command is run; an allowed command expects no
    // message at all.
    if (refused)
        msgs.expect(NoRightsText);
    w.Menu_Add_Click();
    // Edstu stays 0 when refused and becomes 1 after an allowed add.
    QCOMPARE(w.Edstu, refused ? 0 : 1);
    // Cancel leaves add mode so the edit command starts from browsing; a refused add never entered
    // it.
    if (!refused)
        w.Menu_cancel_Click();
    if (refused)
        msgs.expect(NoRightsText);
    w.Menu_edit_Click();
    QCOMPARE(w.Edstu, refused ? 0 : 2);
}

void TestRecordForm::editingRefusesToCloseAndColoursTheBox()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // The form is built on the heap and watched through QPointer because a successful close
    // deletes it, as the last check proves.
    auto* w = new StandInRecords(set.app(), RightBasicData);
    QPointer<StandInRecords> alive(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    auto* name = qobject_cast<QLineEdit*>(w->Txt[1]);
    const QColor own = name->palette().color(QPalette::Base);

    w->Menu_edit_Click();
    QCOMPARE(w->Edstu, 2);
    name->setFocus();
    // The colour follows focus asynchronously, so this waits until the focused box in edit mode
    // takes 192, 255, 255.
    QTRY_COMPARE_WITH_TIMEOUT(name->palette().color(QPalette::Base), QColor(192, 255, 255), TestWaitMs());
    {
        MessageScript msgs;
        // Any message may appear while close is refused with Edstu at 2, but at least one must.
        msgs.allowAny();
        QVERIFY(!w->close());
        QVERIFY(msgs.count() >= 1);
    }
    // A refused close must not have deleted the form.
    QVERIFY(alive);
    w->Menu_cancel_Click();
    QCOMPARE(name->palette().color(QPalette::Base), own);
    QVERIFY(w->close());
    // Deletion after close is deferred; sending the posted DeferredDelete events carries it out,
    // so alive turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void TestRecordForm::commandMessagesStandOverTheirWindow_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("commands");  // actions of window A, in order
    QTest::addColumn<QString>("message");
    // Each row triggers A's actions by object name in order and names the single message expected:
    // a refused add, an add whose save answers EmptyCode, or the delete prompt.
    QTest::newRow("refused for want of the right") << int(RightAccounts) << QStringList{"Menu_Add"} << NoRightsText;
    QTest::newRow("save refused") << int(RightBasicData) << QStringList{"Menu_Add", "Menu_save"}
                                  << QStringLiteral("编码不能为空！");
    QTest::newRow("delete asks first") << int(RightBasicData) << QStringList{"Menu_del"}
                                       << QStringLiteral("真的要删除甲的资料吗？");
}

void TestRecordForm::commandMessagesStandOverTheirWindow()
{
    QFETCH(int, group);
    QFETCH(QStringList, commands);
    QFETCH(QString, message);
    FreshAccountSet set;
    loginBasicDataOnly(set);
    // Two windows of the main window's area; the operator works in B while A's command runs.
    QMdiArea area;
    auto* a = new StandInRecords(set.app(), group);
    // A's group comes from the row, while B always holds RightBasicData.
    auto* b = new StandInRecords(set.app(), RightBasicData);
    a->saveAnswer = RecordSaveStatus::EmptyCode;
    area.addSubWindow(a);
    QMdiSubWindow* bWindow = area.addSubWindow(b);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaitMs()));
    area.setActiveSubWindow(bWindow);
    b->TabS->setFocus();
    // Focus must actually be inside B before A's actions run, or the check on the message's window
    // would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(b->isAncestorOf(QApplication::focusWidget()), TestWaitMs());
    MessageScript msgs;
    msgs.expect(message, MB::No);
    for (const QString& command : commands)
        a->findChild<QAction*>(command)->trigger();
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, message);
    // The message belongs to A even though B holds focus.
    QCOMPARE(msgs.last().window.data(), a);
    // The save row leaves A in add mode; cancelling it means the area does not meet the close
    // guard when it is destroyed.
    if (a->Edstu != 0)
        a->Menu_cancel_Click();
}

VX_REGISTER_TEST(TestRecordForm)
#include "tst_recordform.moc"
