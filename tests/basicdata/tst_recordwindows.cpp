#include "RecordFixture.h"

#include "basicdata/A1.h"
#include "basicdata/A12.h"
#include "basicdata/A3.h"
#include "forms/Query.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

// The supplier, department and category windows driven through their controls.
class TestRecordWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addEditRenameDelete();
    void emptyListAndKeepOne();
    void emptyListLeavesTheStatusLine_data();
    void emptyListLeavesTheStatusLine();
    void currentRowSelection_data();
    void currentRowSelection();
    void savedTextsShownAsStored();
    void openingBalanceThatIsNoNumberIsRefused_data();
    void openingBalanceThatIsNoNumberIsRefused();
    void refusedSaveStaysEditing();
    void focusAfterARefusedSave_data();
    void focusAfterARefusedSave();
    void staleRecordIsRefused_data();
    void staleRecordIsRefused();
    void queryJoins_data();
    void queryJoins();
    void queryCancelKeepsTheList();
    void cancelShowsTheStoredRecord();
    void previousNext();
    void previousAfterAddingTheLastRecord();
    void rightsRefused_data();
    void rightsRefused();
    void closingWhileEditingIsRefused();
    void departmentRemarkOnOneLine();
    void boxesTakeTheirLengths_data();
    void boxesTakeTheirLengths();
    void categorySavedRowMovesToTheEnd();
    void listColumnsFillTheGrid();
    void widenedColumnHoldsUntilTheNextResize();
};

namespace {

void addSupplier(QWidget* w, const QString& code, const QString& name)
{
    Trigger(w, "Menu_Add");
    TypeBox(w, 0, code);
    TypeBox(w, 1, name);
    Trigger(w, "Menu_save");
}

int edstu(QWidget* w)
{
    return w->property("Edstu").toInt();
}

// Drives the query dialog: conditions "field|op|value" with a join word in
// front of all but the first ("或者|1|包含(like)|甲"); empty = list all.
void answerQuery(const QStringList& conditions)
{
    WhenModal([conditions](QWidget* w) {
        auto* q = qobject_cast<Query*>(w);
        QVERIFY(q);
        if (conditions.size() > 1)
            q->CmdAdd->click();  // advanced mode
        for (int i = 0; i < conditions.size(); ++i) {
            QStringList p = conditions[i].split(QLatin1Char('|'));
            if (i > 0)
                q->CmbLG->setCurrentText(p.takeFirst());
            q->CmbF->setCurrentIndex(p[0].toInt());
            q->CmbF_Click();
            q->cmbGx->setCurrentText(p[1]);
            q->Txt->setText(p[2]);
            if (conditions.size() > 1)
                q->CmdAdd->click();
        }
        q->CmdQuery->click();
    });
}

}  // namespace

void TestRecordWindows::addEditRenameDelete()
{
    RecordBooks set;
    MessageScript msgs;
    A1 w(set.app());
    w.show();
    addSupplier(&w, QStringLiteral(" s 01"), QStringLiteral("甲公司"));
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("S01")});
    QCOMPARE(set.status(), QStringLiteral("共 1 条记录 当前为第 1 条"));
    addSupplier(&w, QStringLiteral("S02"), QStringLiteral("乙公司"));
    AddDocument(set.db(), {QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("S01")});

    SelectCode(&w, QStringLiteral("S01"));
    Trigger(&w, "Menu_edit");
    QCOMPARE(w.TabS->currentIndex(), 1);
    TypeBox(&w, 0, QStringLiteral("s09"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TB1 WHERE F1 = 'RK1'")).toString(), QStringLiteral("S09"));
    QCOMPARE(GridCodes(&w), (QStringList{QStringLiteral("S09"), QStringLiteral("S02")}));

    msgs.expect(QStringLiteral("本编码已经在系统中采用，不可以删除！"));
    Trigger(&w, "Menu_del");
    SelectCode(&w, QStringLiteral("S02"));
    msgs.expect(QStringLiteral("真的要删除乙公司的资料吗？"), MB::No);
    Trigger(&w, "Menu_del");
    QCOMPARE(w.ListCount, 2);
    msgs.expect(QStringLiteral("真的要删除乙公司的资料吗？"), MB::Yes);
    Trigger(&w, "Menu_del");
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("S09")});
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE LB = 0")).toInt(), 1);
    QCOMPARE(msgs.pending(), 0);
}

void TestRecordWindows::emptyListAndKeepOne()
{
    RecordBooks set;
    set.db().execute(QStringLiteral("DELETE FROM TA1"));
    MessageScript msgs;
    A1 w(set.app());
    QCOMPARE(w.ListCount, 0);
    QCOMPARE(w.GD->rows(), 2);
    Trigger(&w, "Menu_del");  // nothing to delete: no message
    {
        // A computer without a printer says so first.
        FakePrinters::Installation none(set.folder(), false);
        msgs.expect(QStringLiteral("对不起,这台电脑没有安装打印机"));
        Trigger(&w, "Menu_print");
    }
    {
        FakePrinters::Installation printers(set.folder());
        msgs.expect(QStringLiteral("无数据可打印!"));
        Trigger(&w, "Menu_print");
    }
    Trigger(&w, "Menu_edit");  // an empty list has nothing to edit
    QCOMPARE(edstu(&w), 0);
    addSupplier(&w, QStringLiteral("S1"), QStringLiteral("唯一"));
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("S1")});
    msgs.expect(QStringLiteral("系统中必须保留至少一条供应商记录！"));
    Trigger(&w, "Menu_del");
    AddUnit(set.db(), {QStringLiteral("C1"), QStringLiteral("客户"), UnitKind::Customer});
    msgs.expect(QStringLiteral("真的要删除"), MB::Yes);
    Trigger(&w, "Menu_del");
    QCOMPARE(w.ListCount, 0);
    QCOMPARE(w.CurrentRow, 0);
    QCOMPARE(set.status(), QStringLiteral("共 0 条记录 当前为第 0 条"));
    QCOMPARE(msgs.pending(), 0);
}

void TestRecordWindows::emptyListLeavesTheStatusLine_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("empty");  // what empties the window's list
    QTest::newRow("suppliers") << "A1" << "DELETE FROM TA1 WHERE LB = 0";
    QTest::newRow("departments") << "A12" << "DELETE FROM TA1 WHERE LB = 8";
    QTest::newRow("categories") << "A3" << "DELETE FROM TA3";
}

// A window opened on an empty list leaves the status line as the main window
// showed it; a click on the list then counts its records.
void TestRecordWindows::emptyListLeavesTheStatusLine()
{
    QFETCH(QString, window);
    QFETCH(QString, empty);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("C1"), QStringLiteral("客户"), UnitKind::Customer});
    set.db().execute(empty);
    set.frame.panels[4] = QStringLiteral("账套甲");
    std::unique_ptr<QWidget> w;
    if (window == QLatin1String("A1"))
        w = std::make_unique<A1>(set.app());
    else if (window == QLatin1String("A12"))
        w = std::make_unique<A12>(set.app());
    else
        w = std::make_unique<A3>(set.app());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(set.status(), QStringLiteral("账套甲"));
    auto* gd = w->findChild<Grid*>(QStringLiteral("GD"));
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(1, 1).center());
    QCOMPARE(set.status(), QStringLiteral("共 0 条记录 当前为第 1 条"));
}

void TestRecordWindows::currentRowSelection_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("colSel");  // where the selection of the clicked row ends
    QTest::newRow("suppliers: along the row") << "A1" << 6;
    QTest::newRow("categories: the clicked cell only") << "A3" << 0;
}

// The current row of the supplier list shows selected from the clicked column
// to the far edge; the category list shows no row selected.
void TestRecordWindows::currentRowSelection()
{
    QFETCH(QString, window);
    QFETCH(int, colSel);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲"), UnitKind::Supplier});
    AddUnit(set.db(), {QStringLiteral("S2"), QStringLiteral("乙"), UnitKind::Supplier});
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('A1', '五金'), ('B1', '电子')"));
    std::unique_ptr<QWidget> w;
    if (window == QLatin1String("A1"))
        w = std::make_unique<A1>(set.app());
    else
        w = std::make_unique<A3>(set.app());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* gd = w->findChild<Grid*>(QStringLiteral("GD"));
    QCOMPARE(gd->colSel(), window == QLatin1String("A1") ? 6 : 0);
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(2, 0).center());
    QCOMPARE(gd->row(), 2);
    QCOMPARE(gd->rowSel(), 2);
    QCOMPARE(gd->col(), 0);
    QCOMPARE(gd->colSel(), colSel);
    QCOMPARE(set.status(), QStringLiteral("共 %1 条记录 当前为第 2 条").arg(gd->rows() - 1));
}

void TestRecordWindows::openingBalanceThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("unit after the number") << "12.5元";
    QTest::newRow("letters") << "abc";
    QTest::newRow("two points") << "12..5";
    QTest::newRow("thousands comma") << "1,000";
}

// The save refuses an opening balance that is no number, saying so; nothing
// is stored and the window stays in edit mode.
void TestRecordWindows::openingBalanceThatIsNoNumberIsRefused()
{
    QFETCH(QString, typed);
    RecordBooks set;
    MessageScript msgs;
    A1 w(set.app());
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, QStringLiteral("N9"));
    TypeBox(&w, 1, QStringLiteral("新供应商"));
    TypeBox(&w, 7, typed);
    msgs.expect(QStringLiteral("[") + typed + QStringLiteral("]不是有效的数字"));
    Trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QVERIFY(edstu(&w) != 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE F1 = 'N9'")).toInt(), 0);
}

void TestRecordWindows::savedTextsShownAsStored()
{
    RecordBooks set;
    MessageScript msgs;
    A1 w(set.app());
    Trigger(&w, "Menu_Add");
    const QStringList typed{QStringLiteral("0012"), QStringLiteral("O'Neil \"大\" 100%"), QStringLiteral("路'1号"),
                            QStringLiteral("010-1"), QStringLiteral("%_"), QStringLiteral("王'五"),
                            QStringLiteral("备注 it's"), QStringLiteral("12.5"), QStringLiteral("139'")};
    for (int i = 0; i < typed.size(); ++i)
        TypeBox(&w, i, typed[i]);
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QStringList shown;
    for (int i = 0; i < 9; ++i)
        shown << BoxText(&w, i);
    A1 again(set.app());
    again.TabS->setCurrentIndex(1);
    for (int i = 0; i < 9; ++i)
        if (i != 7)
            QCOMPARE(BoxText(&again, i), shown[i]);
    QCOMPARE(BoxText(&again, 7), QStringLiteral("12.5"));
    QCOMPARE(BoxText(&again, 1), QStringLiteral("O'Neil \"大\" 100%"));
}

void TestRecordWindows::refusedSaveStaysEditing()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("C1"), QStringLiteral("甲客户"), UnitKind::Customer});
    MessageScript msgs;
    A1 w(set.app());
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 1, QStringLiteral("名"));
    msgs.expect(QStringLiteral("单位编码不能为空！"));
    Trigger(&w, "Menu_save");
    TypeBox(&w, 0, QStringLiteral("a.b"));
    msgs.expect(QStringLiteral("单位编码中不能包含[.]这个符号！"));
    Trigger(&w, "Menu_save");
    TypeBox(&w, 0, QStringLiteral(" c 1 "));
    msgs.expect(QStringLiteral("[甲客户]已经使用了C1这个编码，请重新设置编码!"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 1);
    QCOMPARE(BoxText(&w, 0), QStringLiteral("C1"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE LB = 0")).toInt(), 0);
    QCOMPARE(msgs.pending(), 0);
}

void TestRecordWindows::focusAfterARefusedSave_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");  // the box that has the cursor after the message
    QTest::newRow("empty code") << " " << "名" << "单位编码不能为空！" << "Txt3";
    QTest::newRow("empty name") << "S9" << " " << "单位名称不能为空！" << "Txt3";
    QTest::newRow("point in the code") << "a.b" << "名" << "单位编码中不能包含[.]这个符号！" << "Txt3";
    QTest::newRow("code taken") << "c1" << "名" << "[甲客户]已经使用了C1这个编码，请重新设置编码!" << "Txt0";
}

// A refused save leaves the cursor in the box the operator was typing in; only
// a code another unit holds takes it to the code box.
void TestRecordWindows::focusAfterARefusedSave()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("C1"), QStringLiteral("甲客户"), UnitKind::Customer});
    MessageScript msgs;
    A1 w(set.app());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, code);
    TypeBox(&w, 1, name);
    w.Txt[3]->setFocus();
    QTRY_VERIFY(w.Txt[3]->hasFocus());
    msgs.expect(message);
    Trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(edstu(&w), 1);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestRecordWindows::staleRecordIsRefused_data()
{
    QTest::addColumn<QString>("elsewhere");  // what another workstation does meanwhile
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved again here") << "" << "Menu_save" << false;
    QTest::newRow("name changed elsewhere") << "UPDATE TA1 SET F2 = '别处' WHERE F1 = 'S1'" << "Menu_save" << true;
    QTest::newRow("opening changed elsewhere") << "UPDATE TA1 SET NK = 3 WHERE F1 = 'S1'" << "Menu_save" << true;
    QTest::newRow("mobile changed elsewhere") << "UPDATE TA1 SET MT = '139' WHERE F1 = 'S1'" << "Menu_save" << true;
    QTest::newRow("deleted elsewhere") << "DELETE FROM TA1 WHERE F1 = 'S1'" << "Menu_save" << true;
    QTest::newRow("deleted here") << "" << "Menu_del" << false;
    QTest::newRow("changed elsewhere, deleted here") << "UPDATE TA1 SET F7 = '别处' WHERE F1 = 'S1'" << "Menu_del" << true;
}

// A save or delete acts only on the supplier the window loaded: when another
// workstation changed or deleted it since, the command is refused, says so,
// and leaves the stored supplier as the other workstation left it. A record
// the window itself saved is the loaded one.
void TestRecordWindows::staleRecordIsRefused()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, command);
    QFETCH(bool, refused);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲一"), UnitKind::Supplier});
    AddUnit(set.db(), {QStringLiteral("S2"), QStringLiteral("乙二"), UnitKind::Supplier});
    MessageScript msgs;
    A1 w(set.app());
    Trigger(&w, "Menu_edit");
    TypeBox(&w, 7, QStringLiteral("12.50"));
    TypeBox(&w, 6, QStringLiteral(" 备注 "));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    const QString before = set.db().scalar(QStringLiteral("SELECT group_concat(F1 || F2 || F7 || NK || ifnull(MT, ''))"
                                                          " FROM TA1 WHERE LB = 0")).toString();
    if (command == QLatin1String("Menu_save")) {
        Trigger(&w, "Menu_edit");
        TypeBox(&w, 1, QStringLiteral("新名"));
    } else {
        msgs.expect(QStringLiteral("真的要删除甲一的资料吗？"), MB::Yes);
    }
    if (!elsewhere.isEmpty())
        set.db().execute(elsewhere);
    const QString stored = set.db().scalar(QStringLiteral("SELECT group_concat(F1 || F2 || F7 || NK || ifnull(MT, ''))"
                                                          " FROM TA1 WHERE LB = 0")).toString();
    if (refused)
        msgs.expect(QStringLiteral("此记录在本窗口读入之后已被其他工作站修改或删除，"));
    Trigger(&w, command.toLatin1().constData());
    QCOMPARE(msgs.pending(), 0);
    const QString after = set.db().scalar(QStringLiteral("SELECT group_concat(F1 || F2 || F7 || NK || ifnull(MT, ''))"
                                                         " FROM TA1 WHERE LB = 0")).toString();
    if (refused) {
        QCOMPARE(after, stored);
        QCOMPARE(edstu(&w), command == QLatin1String("Menu_save") ? 2 : 0);
        QCOMPARE(GridCodes(&w).size(), 2);
    } else {
        QVERIFY2(after != before, qPrintable(after));
        QCOMPARE(edstu(&w), 0);
    }
}

void TestRecordWindows::queryJoins_data()
{
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("all") << QStringList{} << QStringList{"S1", "S2", "S3"};
    QTest::newRow("simple like") << QStringList{"1|包含(like)|甲"} << QStringList{"S1", "S3"};
    QTest::newRow("and") << QStringList{"1|包含(like)|甲", "并且|2|等于(=)|北京"} << QStringList{"S1"};
    QTest::newRow("or keeps the kind") << QStringList{"0|等于(=)|S2", "或者|1|包含(like)|甲"}
                                       << QStringList{"S1", "S2", "S3"};
    QTest::newRow("exclude") << QStringList{"1|包含(like)|甲", "排除|2|等于(=)|北京"} << QStringList{"S3"};
    QTest::newRow("nothing found") << QStringList{"1|等于(=)|无此名"} << QStringList{""};
}

void TestRecordWindows::queryJoins()
{
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, listed);
    RecordBooks set;
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("S1"), QStringLiteral("甲一"), UnitKind::Supplier});
    AddUnit(db, {QStringLiteral("S2"), QStringLiteral("乙二"), UnitKind::Supplier});
    AddUnit(db, {QStringLiteral("S3"), QStringLiteral("甲三"), UnitKind::Supplier});
    AddUnit(db, {QStringLiteral("C1"), QStringLiteral("甲客户"), UnitKind::Customer});
    AddUnit(db, {QStringLiteral("D1"), QStringLiteral("甲部门"), UnitKind::Department});
    db.execute(QStringLiteral("UPDATE TA1 SET F3 = '北京' WHERE F1 IN ('S1', 'C1')"));
    A1 w(set.app());
    answerQuery(conditions);
    Trigger(&w, "Menu_query");
    QCOMPARE(GridCodes(&w), listed);
}

void TestRecordWindows::queryCancelKeepsTheList()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲一"), UnitKind::Supplier});
    A1 w(set.app());
    WhenModal([](QWidget* d) { qobject_cast<Query*>(d)->CmdCancel->click(); });
    Trigger(&w, "Menu_query");
    QCOMPARE(w.PubSql, QString());
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("S1")});
}

void TestRecordWindows::cancelShowsTheStoredRecord()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲一"), UnitKind::Supplier});
    A1 w(set.app());
    Trigger(&w, "Menu_edit");
    TypeBox(&w, 1, QStringLiteral("改了"));
    Trigger(&w, "Menu_cancel");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(BoxText(&w, 1), QStringLiteral("甲一"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = 'S1'")).toString(), QStringLiteral("甲一"));
}

void TestRecordWindows::previousNext()
{
    RecordBooks set;
    for (const char* c : {"S1", "S2", "S3"})
        AddUnit(set.db(), {QString::fromLatin1(c), QStringLiteral("名") + QString::fromLatin1(c), UnitKind::Supplier});
    A1 w(set.app());
    w.show();
    w.TabS->setCurrentIndex(1);
    QVERIFY(w.CmDan0->isHidden());
    QVERIFY(w.CmDan1->isVisible());
    w.CmDan1->click();
    QCOMPARE(BoxText(&w, 0), QStringLiteral("S2"));
    QVERIFY(w.CmDan0->isVisible());
    w.CmDan1->click();
    QCOMPARE(BoxText(&w, 0), QStringLiteral("S3"));
    QVERIFY(w.CmDan1->isHidden());
    QCOMPARE(set.status(), QStringLiteral("共 3 条记录 当前为第 3 条"));
    w.CmDan0->click();
    QCOMPARE(w.CurrentRow, 2);
}

// Adding the second record of two from the first: the saved record is the last, so
// previous leads back to the first and next is off.
void TestRecordWindows::previousAfterAddingTheLastRecord()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("名S1"), UnitKind::Supplier});
    A1 w(set.app());
    w.show();
    w.TabS->setCurrentIndex(1);
    QVERIFY(!w.CmDan0->isEnabled());
    QVERIFY(!w.CmDan1->isEnabled());
    addSupplier(&w, QStringLiteral("S2"), QStringLiteral("名S2"));
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(w.CurrentRow, 2);
    QVERIFY(w.CmDan0->isEnabled());
    QVERIFY(w.CmDan0->isVisible());
    QVERIFY(!w.CmDan1->isEnabled());
    w.CmDan0->click();
    QCOMPARE(BoxText(&w, 0), QStringLiteral("S1"));
}

void TestRecordWindows::rightsRefused_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("item");
    QTest::newRow("add without digit 3") << 1101 << "Menu_Add";
    QTest::newRow("edit without digit 2") << 1011 << "Menu_edit";
    QTest::newRow("delete without digit 2") << 1011 << "Menu_del";
    QTest::newRow("print without digit 1") << 111 << "Menu_print";
}

void TestRecordWindows::rightsRefused()
{
    QFETCH(int, word);
    QFETCH(QString, item);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲一"), UnitKind::Supplier});
    LoginWithBasicWord(set, word);
    MessageScript msgs;
    A1 w(set.app());
    msgs.expect(QStringLiteral("对不起，您无此权限！"));
    Trigger(&w, item.toLatin1().constData());
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE F1 = 'S1'")).toInt(), 1);
}

void TestRecordWindows::closingWhileEditingIsRefused()
{
    RecordBooks set;
    MessageScript msgs;
    auto* w = new A1(set.app());
    QPointer<A1> guard(w);
    w->show();
    Trigger(w, "Menu_Add");
    msgs.expect(QStringLiteral("正在有数据被编辑"));
    QVERIFY(!w->close());
    QVERIFY(guard);
    Trigger(w, "Menu_cancel");
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestRecordWindows::departmentRemarkOnOneLine()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲"), UnitKind::Supplier});
    MessageScript msgs;
    A12 w(set.app());
    QVERIFY(!w.Menu_print->isVisible());
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, QStringLiteral("d 1"));
    TypeBox(&w, 1, QStringLiteral("仓库部"));
    TypeBox(&w, 6, QStringLiteral("第一行\n第二行"));
    Trigger(&w, "Menu_save");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F7 || '|' || NK || '|' || LB FROM TA1 WHERE F1 = 'D1'")).toString(),
             QStringLiteral("第一行第二行|0.0|8"));
    QCOMPARE(w.GD->textMatrix(1, 6), QStringLiteral("第一行第二行"));
    msgs.expect(QStringLiteral("[甲]已经使用了S1"));
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, QStringLiteral("s1"));
    TypeBox(&w, 1, QStringLiteral("重复"));
    Trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
}

void TestRecordWindows::boxesTakeTheirLengths_data()
{
    QTest::addColumn<bool>("department");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("limit");
    QTest::newRow("supplier name") << false << 1 << 255;
    QTest::newRow("supplier address") << false << 2 << 255;
    QTest::newRow("supplier phone") << false << 3 << 49;
    QTest::newRow("department name") << true << 1 << 49;
    QTest::newRow("department function") << true << 2 << 49;
    QTest::newRow("department e-mail") << true << 5 << 49;
}

// A name or address longer than its box takes is cut where the box stops typing.
void TestRecordWindows::boxesTakeTheirLengths()
{
    QFETCH(bool, department);
    QFETCH(int, box);
    QFETCH(int, limit);
    RecordBooks set;
    MessageScript msgs;
    std::unique_ptr<RecordForm> w;
    if (department)
        w = std::make_unique<A12>(set.app());
    else
        w = std::make_unique<A1>(set.app());
    w->show();
    Trigger(w.get(), "Menu_Add");
    auto* edit = qobject_cast<QLineEdit*>(w->Txt[box]);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QString(300, QLatin1Char('x')));
    QCOMPARE(edit->text().size(), limit);
}

void TestRecordWindows::categorySavedRowMovesToTheEnd()
{
    RecordBooks set;
    Database& db = set.db();
    db.execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('A1', '五金'), ('B1', '电子')"));
    AddGoods(db, {QStringLiteral("G1"), QStringLiteral("螺丝"), QStringLiteral("A1")});
    MessageScript msgs;
    A3 w(set.app());
    QCOMPARE(w.windowTitle(), QStringLiteral("货品类别"));
    QCOMPARE(GridCodes(&w), (QStringList{QStringLiteral("000"), QStringLiteral("A1"), QStringLiteral("B1")}));
    SelectCode(&w, QStringLiteral("A1"));
    Trigger(&w, "Menu_edit");
    TypeBox(&w, 0, QStringLiteral("a 2"));
    Trigger(&w, "Menu_save");
    QCOMPARE(GridCodes(&w), (QStringList{QStringLiteral("000"), QStringLiteral("B1"), QStringLiteral("A2")}));
    QCOMPARE(w.CurrentRow, 3);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F3 FROM TA4")).toString(), QStringLiteral("A2"));
    msgs.expect(QStringLiteral("本编码已经在系统中采用"));
    Trigger(&w, "Menu_del");
    QCOMPARE(msgs.pending(), 0);
}

VX_REGISTER_TEST(TestRecordWindows)
#include "tst_recordwindows.moc"

// The list's columns share the grid's width from the first showing on, and
// follow it when the window is resized.
void TestRecordWindows::listColumnsFillTheGrid()
{
    RecordBooks set;
    for (const char* c : {"S1", "S2"})
        AddUnit(set.db(), {QString::fromLatin1(c), QStringLiteral("供应商") + QString::fromLatin1(c), UnitKind::Supplier});
    A1 w(set.app());
    w.resize(900, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(ListColumnsFillRefusal(&w).isEmpty(), qPrintable(ListColumnsFillRefusal(&w)));
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/A1.png"));
    w.resize(1200, 560);
    QCoreApplication::processEvents();
    QVERIFY2(ListColumnsFillRefusal(&w).isEmpty(), qPrintable(ListColumnsFillRefusal(&w)));
}

// A column an entered cell widened keeps that width when the list is read
// again; the next resize lays every column out over the grid anew.
void TestRecordWindows::widenedColumnHoldsUntilTheNextResize()
{
    RecordBooks set;
    // A name longer than the grid shows whole by itself.
    AddUnit(set.db(), {QStringLiteral("S1"), QString(48, QChar(0x540D)), UnitKind::Supplier});
    A1 w(set.app());
    w.resize(900, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int laidOut = w.GD->colWidth(1);
    w.GD->setCurrent(1, 1);
    const int widened = w.GD->colWidth(1);
    QVERIFY(widened > laidOut);
    w.FillList(QStringLiteral("select * from ta1 "));
    QCOMPARE(w.GD->textMatrix(1, 0), QStringLiteral("S1"));
    QCOMPARE(w.GD->colWidth(1), widened);
    w.resize(1000, 560);
    QTRY_VERIFY(w.GD->colWidth(1) < widened);
}
