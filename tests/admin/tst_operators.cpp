/*
 * Tests the operator maintenance window and the operator services behind it against a fresh
 * account set. The tests cover how group and item check boxes become stored right words and load
 * back, the protection of account 001, empty and taken account checks, what an edit keeps, the
 * login-link entry, upper-case typing, colours, focus, layout and Esc handling. Each test logs in,
 * seeds TE1 rows with addOperator, builds an OperatorsForm and drives it through its named actions
 * and widgets. Edstu on the window reports its mode, 0 while browsing and 1 while adding, and rows
 * are read back from the database after each save.
 */
#include "AdminFixture.h"

#include "admin/Operators.h"
#include "admin/OperatorsForm.h"
#include "core/Permissions.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "support/Caret.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>

class OperatorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordsWrittenForTicks_data();
    void wordsWrittenForTicks();
    void storedWordLoadsIntoTheBoxes_data();
    void storedWordLoadsIntoTheBoxes();
    void topAdministratorAlwaysHasEveryRight();
    void topAdministratorCannotBeDeleted();
    void otherOperatorIsDeletedAfterYes();
    void takenAccountIsRefused();
    void emptyAccountIsRefusedFirst();
    void editKeepsPasswordNotesAndCaption();
    void editToAnotherOperatorsAccountIsRefused();
    void newOperatorStartsFromTheShownOne();
    void typedTextIsUpperCase();
    void boxesTakeTheColourAndKeepTheCaret();
    void loginLinkWithoutSystemRightChangesNothing();
    void loginLinkWithSystemRightStartsAdding();
    void warehouseEditionKeepsTheHiddenAccountsGroup();
    void itemBoxesLookDisabledInViewMode();
    void arrowKeysOnTheTabsTurnThePage();
    void savedOperatorBecomesCurrentWithTheList();
    void listAndPanelLieOverTheTabArea();
    void escKeepsTheWindowAndTheEntry_data();
    void escKeepsTheWindowAndTheEntry();
};

namespace {

// Fires one of the window's named QActions, as picking the menu item does.
void trigger(QWidget* w, const char* menu)
{
    child<QAction>(w, QString::fromLatin1(menu))->trigger();
}

QCheckBox* groupBox(QWidget* w, int g)
{
    // Group boxes are named ChK0 to ChK7, one per right group.
    return child<QCheckBox>(w, QStringLiteral("ChK%1").arg(g));
}

QCheckBox* itemBox(QWidget* w, int g, int k)
{
    // Item box names are Chk0 followed by 10*g+k: group 4 item 1 gives Chk041, group 0 item 2
    // gives Chk02.
    return child<QCheckBox>(w, QStringLiteral("Chk0%1").arg(10 * g + k));
}

// Every right column F61 to F68 is set to 1 except F66, which takes systemWord; the password goes
// into F3 and defaults to empty.
void addOperator(Database& db, const QString& code, const QString& name, int systemWord, const QString& password = {})
{
    db.execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                              "VALUES (?, ?, ?, 1, 1, 1, 1, 1, ?, 1, 1)"),
               {code, name, password, systemWord});
}

int word(const Database& db, const QString& code, int group)
{
    // Group g is stored in column F6(g+1): group 0 reads F61, group 5 reads F66.
    return db.scalar(QStringLiteral("SELECT F6%1 FROM TE1 WHERE F1 = ?").arg(group + 1), {code}).toInt();
}

// Selects the list row of an account.
void selectOperator(QWidget* w, const QString& code)
{
    Grid* grid = child<Grid>(w, QStringLiteral("GD"));
    // Row 0 holds no operator (after a deletion two operators fill three rows); if a code occurs
    // twice the last match stays current.
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->textMatrix(r, 0) == code)
            grid->setCurrent(r, 0);
}

}  // namespace

void OperatorsTest::wordsWrittenForTicks_data()
{
    QTest::addColumn<QString>("ticks");  // group, first, second, third item
    QTest::addColumn<int>("word");
    // The rights string is the word written as four decimal digits: HasRight digit 1 reads the
    // thousands place and digit 4 the units, so 101 gives 0101.
    QTest::addColumn<QString>("rights");  // HasRight for digits 1 to 4
    // A group box that is off stores 0 whatever its items say.
    QTest::newRow("group off, items ticked") << "0111" << 0 << "0000";
    QTest::newRow("group only") << "1000" << 1 << "0001";
    // Each ticked item adds a digit above the group's units: first item 10, second 100, third
    // 1000, so first plus third gives 1 + 10 + 1000 = 1011.
    QTest::newRow("first item") << "1100" << 11 << "0011";
    QTest::newRow("second item") << "1010" << 101 << "0101";
    QTest::newRow("first and third") << "1101" << 1011 << "1011";
    QTest::newRow("third item") << "1001" << 1001 << "1001";
    QTest::newRow("everything") << "1111" << 1111 << "1111";
}

void OperatorsTest::wordsWrittenForTicks()
{
    QFETCH(QString, ticks);
    QFETCH(int, word);
    QFETCH(QString, rights);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    {
        // Scoped so the window is destroyed before the database is checked.
        OperatorsForm window(set.app());
        trigger(&window, "Menu_Add");
        child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("A1"));
        child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("张三"));
        for (int g = 0; g < 8; ++g) {
            // Item ticks first: a group box switched off keeps its item ticks.
            groupBox(&window, g)->setChecked(true);
            for (int k = 0; k < 3; ++k)
                itemBox(&window, g, k)->setChecked(ticks[k + 1] == QLatin1Char('1'));
            groupBox(&window, g)->setChecked(ticks[0] == QLatin1Char('1'));
        }
        trigger(&window, "Menu_save");
        // Edstu back at 0 shows the save went through and the window returned to browsing.
        QCOMPARE(window.Edstu, 0);
    }
    QCOMPARE(msgs.count(), 0);
    for (int g = 0; g < 8; ++g)
        QCOMPARE(::word(set.db(), QStringLiteral("A1"), g), word);
    // A new operator starts with an empty password.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TE1 WHERE F1='A1'")).toString(), QString());

    set.loginAs(QStringLiteral("A1"));
    // Logged in as the new operator, every group from RightBasicData to RightReports must answer
    // HasRight as the word's digits say.
    for (int group = RightBasicData; group <= RightReports; ++group) {
        QString answered;
        for (int digit = 1; digit <= 4; ++digit)
            answered += HasRight(set.app(), group, digit) ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(answered, rights);
    }
}

void OperatorsTest::storedWordLoadsIntoTheBoxes_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("boxes");  // group, first, second, third; "-" for hidden items
    // The group and its first and third items come back ticked, the same digits as stored.
    QTest::newRow("1011") << QVariant(1011) << "1101";
    QTest::newRow("1") << QVariant(1) << "1000";
    // A word of 0 or a null column leaves the group unticked and hides its three items.
    QTest::newRow("0") << QVariant(0) << "0---";
    QTest::newRow("null") << QVariant() << "0---";
}

void OperatorsTest::storedWordLoadsIntoTheBoxes()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, boxes);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 1);
    // F62 is group 1, whose boxes are checked below.
    set.db().execute(QStringLiteral("UPDATE TE1 SET F62 = ? WHERE F1 = 'B1'"), {stored});
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("B1"));
    child<QTabBar>(&window, QStringLiteral("TabS"))->setCurrentIndex(1);
    // setCurrentIndex does not emit tabBarClicked, so the signal is invoked directly to run
    // whatever the window connects to a tab click; Txt0 must then show B1.
    QMetaObject::invokeMethod(child<QTabBar>(&window, QStringLiteral("TabS")), "tabBarClicked", Q_ARG(int, 1));
    QCOMPARE(child<QLineEdit>(&window, QStringLiteral("Txt0"))->text(), QStringLiteral("B1"));
    QCOMPARE(groupBox(&window, 1)->isChecked(), boxes[0] == QLatin1Char('1'));
    // The group box is disabled while browsing.
    QVERIFY(!groupBox(&window, 1)->isEnabled());
    for (int k = 0; k < 3; ++k) {
        if (boxes[k + 1] == QLatin1Char('-'))
            QVERIFY(itemBox(&window, 1, k)->isHidden());
        else
            QCOMPARE(itemBox(&window, 1, k)->isChecked(), boxes[k + 1] == QLatin1Char('1'));
    }
}

void OperatorsTest::topAdministratorAlwaysHasEveryRight()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // The stored words for 001 are made partial (F61 0, F66 1) so the save must be seen rewriting
    // them.
    set.db().execute(QStringLiteral("UPDATE TE1 SET F61 = 0, F66 = 1 WHERE F1 = '001'"));
    MessageScript msgs;
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("001"));
    trigger(&window, "Menu_edit");
    // The top administrator's account code is read-only while editing.
    QVERIFY(child<QLineEdit>(&window, QStringLiteral("Txt0"))->isReadOnly());
    for (int g = 0; g < 8; ++g)
        groupBox(&window, g)->setChecked(false);
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("管理员"));
    trigger(&window, "Menu_save");
    // Though every group box was cleared, 001 is saved with 1111 in each group; only the name
    // change is kept.
    for (int g = 0; g < 8; ++g)
        QCOMPARE(word(set.db(), QStringLiteral("001"), g), 1111);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TE1 WHERE F1 = '001'")).toString(), QStringLiteral("管理员"));
    QCOMPARE(msgs.count(), 0);
}

void OperatorsTest::topAdministratorCannotBeDeleted()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("001是本系统最高权限管理员专用账号，不能删除！"));
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("001"));
    trigger(&window, "Menu_del");
    QCOMPARE(msgs.count(), 1);
    // The refusal is titled, unlike the wizard refusal in the hooks test.
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1 WHERE F1 = '001'")).toInt(), 1);
    // The service refuses on its own too, with TopAdministrator.
    QCOMPARE(DeleteOperator(set.app(), QStringLiteral("001")), OperatorDeleteStatus::TopAdministrator);
}

void OperatorsTest::otherOperatorIsDeletedAfterYes()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 0);
    addOperator(set.db(), QStringLiteral("C1"), QStringLiteral("王五"), 0);
    MessageScript msgs;
    // The first confirmation is answered No and the second Yes, so only the second delete removes
    // C1.
    msgs.expect(QStringLiteral("真的要删除王五的资料吗？"), MB::No);
    msgs.expect(QStringLiteral("真的要删除王五的资料吗？"), MB::Yes);
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("C1"));
    trigger(&window, "Menu_del");
    // After No all three operators remain: 001, B1 and C1.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 3);
    trigger(&window, "Menu_del");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1 WHERE F1 = 'C1'")).toInt(), 0);
    Grid* grid = child<Grid>(&window, QStringLiteral("GD"));
    // Three grid rows now hold two operators, with B1 in row 2.
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->row(), 2);  // the new last row is current
    QCOMPARE(grid->textMatrix(2, 0), QStringLiteral("B1"));
}

void OperatorsTest::takenAccountIsRefused()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    // The refusal names the operator who owns the code, here the one named in brackets, and the
    // code itself.
    msgs.expect(QStringLiteral("[系统管理员]已经使用了001这个编码，请重新设置编码!"));
    OperatorsForm window(set.app());
    trigger(&window, "Menu_Add");
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("001"));
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("冒名"));
    trigger(&window, "Menu_save");
    QCOMPARE(msgs.count(), 1);
    // Edstu stays 1 so the entry can be corrected, and TE1 still holds only 001.
    QCOMPARE(window.Edstu, 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 1);
}

void OperatorsTest::emptyAccountIsRefusedFirst()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("操作员帐号不能为空！"));
    OperatorsForm window(set.app());
    trigger(&window, "Menu_Add");
    // An account of spaces alone counts as empty; only one message appears though the name is also
    // left empty.
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("  "));
    trigger(&window, "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("操作员帐号不能为空！"));
    QCOMPARE(window.Edstu, 1);
}

void OperatorsTest::editKeepsPasswordNotesAndCaption()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 0, QStringLiteral("secret"));
    // pad and F75 are seeded, F75 with a leading space, to show an edit neither clears nor trims
    // them.
    set.db().execute(QStringLiteral("UPDATE TE1 SET pad = '笔记', F75 = ' 今天盘点' WHERE F1 = 'B1'"));
    MessageScript msgs;
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("B1"));
    trigger(&window, "Menu_edit");
    // Changing the account code renames the row: B1 disappears and B2 keeps its password, pad and
    // F75.
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("B2"));
    // A single quote in the name must be stored exactly as typed.
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("李四'"));
    trigger(&window, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1 WHERE F1 = 'B1'")).toInt(), 0);
    const RecordSet row = set.db().query(QStringLiteral("SELECT F2, F3, pad, F75 FROM TE1 WHERE F1 = 'B2'"));
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(row.text(0, 0), QStringLiteral("李四'"));
    QCOMPARE(row.text(0, 1), QStringLiteral("secret"));
    QCOMPARE(row.text(0, 2), QStringLiteral("笔记"));
    QCOMPARE(row.text(0, 3), QStringLiteral(" 今天盘点"));
    Grid* grid = child<Grid>(&window, QStringLiteral("GD"));
    // The renamed operator is shown in the list's last row.
    QCOMPARE(grid->textMatrix(grid->rows() - 1, 0), QStringLiteral("B2"));
}

void OperatorsTest::editToAnotherOperatorsAccountIsRefused()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 0);
    addOperator(set.db(), QStringLiteral("C1"), QStringLiteral("王五"), 0);
    MessageScript msgs;
    // Moving C1 onto B1's code is refused with B1's owner named.
    msgs.expect(QStringLiteral("[李四]已经使用了B1这个编码"));
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("C1"));
    trigger(&window, "Menu_edit");
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("B1"));
    trigger(&window, "Menu_save");
    QCOMPARE(msgs.count(), 1);
    // C1 keeps its row and name.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TE1 WHERE F1 = 'C1'")).toString(), QStringLiteral("王五"));
}

void OperatorsTest::newOperatorStartsFromTheShownOne()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 101, QStringLiteral("pw"));
    OperatorsForm window(set.app());
    selectOperator(&window, QStringLiteral("B1"));
    // Adding clears the account box but starts from the shown operator's right words.
    trigger(&window, "Menu_Add");
    QCOMPARE(child<QLineEdit>(&window, QStringLiteral("Txt0"))->text(), QString());
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("D1"));
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("赵六"));
    trigger(&window, "Menu_save");
    // D1 takes B1's 101 in group 5 and the 1 in the others, but not its password pw.
    QCOMPARE(word(set.db(), QStringLiteral("D1"), 5), 101);
    QCOMPARE(word(set.db(), QStringLiteral("D1"), 0), 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TE1 WHERE F1 = 'D1'")).toString(), QString());
}

void OperatorsTest::typedTextIsUpperCase()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    OperatorsForm window(set.app());
    window.show();
    trigger(&window, "Menu_Add");
    auto* account = child<QLineEdit>(&window, QStringLiteral("Txt0"));
    auto* name = child<QLineEdit>(&window, QStringLiteral("Txt1"));
    account->setFocus();
    // Letters are upper-cased and the fifth character x is not taken: ab12x yields AB12.
    QTest::keyClicks(account, QStringLiteral("ab12x"));
    QCOMPARE(account->text(), QStringLiteral("AB12"));
    // Return moves the focus on to the name box.
    QTest::keyClick(account, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), TestWaitMs());
    QTest::keyClicks(name, QStringLiteral("tom"));
    QCOMPARE(name->text(), QStringLiteral("TOM"));
}

// While browsing a click into a box hands the focus to the tab strip; while
// editing the box turns light cyan (as drawn) and the caret stands where it
// was clicked, and leaving it gives the box its own colour back.
void OperatorsTest::boxesTakeTheColourAndKeepTheCaret()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四王五"), 0);
    OperatorsForm window(set.app());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, TestWaitMs()));
    selectOperator(&window, QStringLiteral("B1"));
    auto* tabs = child<QTabBar>(&window, QStringLiteral("TabS"));
    tabs->setCurrentIndex(1);
    auto* name = child<QLineEdit>(&window, QStringLiteral("Txt1"));
    QCOMPARE(name->text(), QStringLiteral("李四王五"));
    // The bar above the permission rows is drawn light blue.
    QCOMPARE(DrawnBackColour(child<QLabel>(&window, QStringLiteral("Label1"))->parentWidget()), QColor(192, 192, 255));
    // The box's own base colour, compared again once focus leaves.
    const QColor own = name->palette().color(QPalette::Base);
    QVERIFY(ClickBeforeCharacter(name, 2));
    QTRY_VERIFY_WITH_TIMEOUT(tabs->hasFocus(), TestWaitMs());
    trigger(&window, "Menu_edit");
    QVERIFY(window.Edstu != 0);
    QVERIFY(ClickBeforeCharacter(name, 2));
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), TestWaitMs());
    // Light cyan is 192, 255, 255, checked in the palette and in the drawn pixels.
    QCOMPARE(name->palette().color(QPalette::Base), QColor(192, 255, 255));
    QCOMPARE(DrawnBackColour(name), QColor(192, 255, 255));
    QCoreApplication::processEvents();
    // Clicking selects nothing; the caret stays before the third character, position 2.
    QCOMPARE(name->selectedText(), QString());
    QCOMPARE(name->cursorPosition(), 2);
    auto* account = child<QLineEdit>(&window, QStringLiteral("Txt0"));
    account->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(account->hasFocus(), TestWaitMs());
    QCOMPARE(name->palette().color(QPalette::Base), own);
    // Any message on cancel is accepted so leaving edit mode cannot stall the test.
    MessageScript msgs;
    msgs.allowAny();
    trigger(&window, "Menu_cancel");
}

void OperatorsTest::loginLinkWithoutSystemRightChangesNothing()
{
    FreshAccountSet set;
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 0);
    set.loginAs(QStringLiteral("B1"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    // The third argument opens the window as the login link does; with B1's F66 at 0 the refusal
    // shows at once and the window stays browsing.
    OperatorsForm window(set.app(), nullptr, true);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(window.Edstu, 0);
    selectOperator(&window, QStringLiteral("B1"));
    trigger(&window, "Menu_edit");
    QCOMPARE(window.Edstu, 0);
    trigger(&window, "Menu_del");
    // Edit and delete are each refused with the same message, three in all, and both operators
    // remain.
    QCOMPARE(msgs.count(), 3);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 2);

    // The services refuse as well, whoever calls them.
    OperatorEntry self{QStringLiteral("B1"), QStringLiteral("李四"), {}};
    // Every group asks for 1111, the most a word can hold.
    self.words.fill(1111);
    QCOMPARE(UpdateOperator(set.app(), QStringLiteral("B1"), self, QString()).status, OperatorSaveStatus::NoRight);
    QCOMPARE(AddOperator(set.app(), {QStringLiteral("X1"), QStringLiteral("新人"), {}}).status,
             OperatorSaveStatus::NoRight);
    // B1's F66 is still 0 after both refused calls.
    QCOMPARE(word(set.db(), QStringLiteral("B1"), 5), 0);
}

void OperatorsTest::loginLinkWithSystemRightStartsAdding()
{
    FreshAccountSet set;
    // B1 gets F66 = 1, enough for the link to open the detail tab ready to add.
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 1);
    set.loginAs(QStringLiteral("B1"));
    MessageScript msgs;
    OperatorsForm window(set.app(), nullptr, true);
    QCOMPARE(window.Edstu, 1);
    QCOMPARE(child<QTabBar>(&window, QStringLiteral("TabS"))->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>(&window, QStringLiteral("Txt0"))->text(), QString());
    QCOMPARE(msgs.count(), 0);
}

void OperatorsTest::warehouseEditionKeepsTheHiddenAccountsGroup()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 0);
    // Group 6 is hidden here, as is item 1 of group 4; its stored 1011 must come back unchanged
    // after edit and save.
    set.db().execute(QStringLiteral("UPDATE TE1 SET F67 = 1011 WHERE F1 = 'B1'"));
    OperatorsForm window(set.app());
    window.show();
    selectOperator(&window, QStringLiteral("B1"));
    trigger(&window, "Menu_edit");
    QVERIFY(!groupBox(&window, 6)->isVisible());
    QVERIFY(!child<QLabel>(&window, QStringLiteral("LabM6"))->isVisible());
    QVERIFY(!itemBox(&window, 4, 1)->isVisible());
    QVERIFY(itemBox(&window, 4, 0)->isVisible());
    trigger(&window, "Menu_save");
    QCOMPARE(word(set.db(), QStringLiteral("B1"), 6), 1011);
}

namespace {

// Pixels of the rendered box whose colour is clearly blue.
int bluePixels(QWidget* w)
{
    // The widget is rendered off screen, so the count reflects its current enabled state.
    const QImage image = w->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Blue above 150 with red and green under 100 counts as clearly blue.
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                ++count;
        }
    return count;
}

}  // namespace

// In view mode the item boxes are disabled and look it: their text is not
// the blue of the edit mode.
void OperatorsTest::itemBoxesLookDisabledInViewMode()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // All words are 1111 so every item box is ticked in both modes.
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 1111);
    OperatorsForm window(set.app());
    window.show();
    selectOperator(&window, QStringLiteral("B1"));
    QCheckBox* box = itemBox(&window, 1, 0);
    QVERIFY(!box->isEnabled());
    QCOMPARE(bluePixels(box), 0);
    trigger(&window, "Menu_edit");
    QVERIFY(box->isEnabled());
    QVERIFY(bluePixels(box) > 0);
}

// In view mode the keyboard rests on the tab strip: an arrow key that selects
// the other tab shows that tab's page, as a click on it does.
void OperatorsTest::arrowKeysOnTheTabsTurnThePage()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("B1"), QStringLiteral("李四"), 1111);
    OperatorsForm window(set.app());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
    selectOperator(&window, QStringLiteral("B1"));
    auto* tabs = child<QTabBar>(&window, QStringLiteral("TabS"));
    auto* grid = child<Grid>(&window, QStringLiteral("GD"));
    auto* detail = child<QWidget>(&window, QStringLiteral("Frm"));
    tabs->setFocus();
    // Right arrow selects tab 1, which must show Frm, hide the grid and fill Txt0 from the current
    // row, as a click would.
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(detail->isVisible());
    QVERIFY(!grid->isVisible());
    QCOMPARE(child<QLineEdit>(&window, QStringLiteral("Txt0"))->text(), QStringLiteral("B1"));
    QTest::keyClick(tabs, Qt::Key_Left);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(grid->isVisible());
    QVERIFY(!detail->isVisible());
}

// After a save the status line still names the row shown before it; the
// saved operator, at the end of the list, is current once the list is in front.
void OperatorsTest::savedOperatorBecomesCurrentWithTheList()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    addOperator(set.db(), QStringLiteral("A1"), QStringLiteral("张三"), 0);
    StatusFrame frame;
    // The StatusFrame collects status texts; the guard, declared after it, clears MainWindow
    // before the frame is destroyed.
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    MessageScript msgs;
    OperatorsForm window(set.app());
    window.resize(window.sizeHint());
    window.show();
    selectOperator(&window, QStringLiteral("001"));
    // Status slot 4 gives the record count and the current row: 001 is the first of two.
    QCOMPARE(frame.statusText(4), QStringLiteral("共 2 条记录 当前为第 1 条"));
    trigger(&window, "Menu_Add");
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("B2"));
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("李四"));
    trigger(&window, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    // After the save the count is 3 but the row named is still the one shown before, row 1.
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 1 条"));
    child<QTabBar>(&window, QStringLiteral("TabS"))->setCurrentIndex(0);
    // Bringing the list back makes B2, in row 3, current.
    QCOMPARE(frame.statusText(4), QStringLiteral("共 3 条记录 当前为第 3 条"));
    QCOMPARE(child<Grid>(&window, QStringLiteral("GD"))->row(), 3);
    QCOMPARE(child<Grid>(&window, QStringLiteral("GD"))->textMatrix(3, 0), QStringLiteral("B2"));
}

// The list and the detail panel lie over the tab strip's client area, below
// its tabs: the panel fills it, the list is 20 twips narrower and 100 shorter.
void OperatorsTest::listAndPanelLieOverTheTabArea()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    OperatorsForm window(set.app());
    window.resize(600, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
    auto* tabs = child<QTabBar>(&window, QStringLiteral("TabS"));
    auto* grid = child<Grid>(&window, QStringLiteral("GD"));
    auto* panel = child<QFrame>(&window, QStringLiteral("Frm"));
    QCOMPARE(grid->parentWidget(), tabs->parentWidget());
    QCOMPARE(panel->parentWidget(), tabs->parentWidget());
    const QRect area = panel->geometry();
    // The panel's top lies at most three pixels below the tab strip's bottom.
    QVERIFY2(area.top() >= tabs->geometry().bottom() && area.top() <= tabs->geometry().bottom() + 3,
             qPrintable(QStringLiteral("%1 %2").arg(area.top()).arg(tabs->geometry().bottom())));
    QVERIFY(area.width() > tabs->parentWidget()->width() - 5);
    QVERIFY(area.bottom() > tabs->parentWidget()->height() - 5);
    // 20 and 100 twips at 15 twips per pixel are 1.33 and 6.67 pixels, rounded to 1 and 7.
    QCOMPARE(grid->geometry(), QRect(area.topLeft(), QSize(area.width() - 1, area.height() - 7)));
    // The account and the name column each take half the list's width.
    QCOMPARE(grid->columnWidth(0), grid->width() / 2);
    QCOMPARE(grid->columnWidth(1), grid->width() / 2);
    QVERIFY(grid->isVisible());
    QVERIFY(!panel->isVisible());
    tabs->setCurrentIndex(1);
    QVERIFY(panel->isVisible());
    QVERIFY(!grid->isVisible());
    window.resize(700, 520);
    // The panel must widen by the same 100 pixels as the window; the check polls because the
    // resize is applied through layout events.
    QTRY_COMPARE_WITH_TIMEOUT(panel->geometry().width(), area.width() + 100, TestWaitMs());
    QCOMPARE(grid->geometry().size(), panel->geometry().size() - QSize(1, 7));
    QCOMPARE(grid->columnWidth(0), grid->width() / 2);
    QCOMPARE(grid->columnWidth(1), grid->width() / 2);
}

void OperatorsTest::escKeepsTheWindowAndTheEntry_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("focus");
    QTest::newRow("browsing, on the list") << false << "GD";
    QTest::newRow("adding, in the account box") << true << "Txt0";
    QTest::newRow("adding, in the name box") << true << "Txt1";
}

// The window names no cancel: Esc neither closes it nor drops an entry being
// added; the entry can still be saved afterwards.
void OperatorsTest::escKeepsTheWindowAndTheEntry()
{
    QFETCH(bool, adding);
    QFETCH(QString, focus);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    OperatorsForm window(set.app());
    window.resize(window.sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
    if (adding) {
        trigger(&window, "Menu_Add");
        child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(QStringLiteral("E1"));
        child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("王五"));
    }
    auto* control = child<QWidget>(&window, focus);
    control->setFocus();
    // Esc goes both to the focused control and to the window itself.
    QTest::keyClick(control, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    // Browsing stays at 0, adding stays at 1, and the window is still shown.
    QCOMPARE(window.Edstu, adding ? 1 : 0);
    if (!adding)
        return;
    QCOMPARE(child<QLineEdit>(&window, QStringLiteral("Txt0"))->text(), QStringLiteral("E1"));
    QCOMPARE(child<QLineEdit>(&window, QStringLiteral("Txt1"))->text(), QStringLiteral("王五"));
    trigger(&window, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    // The entry kept through Esc saves with its name.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TE1 WHERE F1 = 'E1'")).toString(), QStringLiteral("王五"));
}

VX_REGISTER_TEST(OperatorsTest)
#include "tst_operators.moc"
