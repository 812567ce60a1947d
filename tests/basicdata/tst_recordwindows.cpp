#include "RecordFixture.h"

#include "basicdata/A1.h"
#include "basicdata/A12.h"
#include "basicdata/A2.h"
#include "basicdata/A3.h"
#include "basicdata/A4.h"
#include "forms/Query.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Caret.h"
#include "support/FailingStatements.h"
#include "support/MdiFrame.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/UnreadableRights.h"
#include "support/print/PrintSupport.h"
#include "widgets/DesignPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <memory>

// The supplier, department and category windows driven through their controls.
class TestRecordWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addEditRenameDelete();
    void emptyListAndKeepOne();
    void supplierWindowAddsTheFolderColumn();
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
    void staleCategoryIsRefused_data();
    void staleCategoryIsRefused();
    void editedCategoryKeepsItsColourMarks();
    void queryJoins_data();
    void queryJoins();
    void queryCancelKeepsTheList();
    void listFillsUnderTheDisabledWindow_data();
    void listFillsUnderTheDisabledWindow();
    void failedListKeepsTheRecordsRead_data();
    void failedListKeepsTheRecordsRead();
    void cancelShowsTheStoredRecord();
    void previousNext();
    void previousAfterAddingTheLastRecord();
    void rightsRefused_data();
    void rightsRefused();
    void rightUnreadableRefused_data();
    void rightUnreadableRefused();
    void closingWhileEditingIsRefused();
    void departmentRemarkOnOneLine();
    void boxesTakeTheirLengths_data();
    void boxesTakeTheirLengths();
    void categorySavedRowMovesToTheEnd();
    void listColumnsFillTheGrid();
    void widenedColumnHoldsUntilTheNextResize();
    void topButtonsStandAtTheTopRight_data();
    void topButtonsStandAtTheTopRight();
    void topButtonsMeasureFromTheFramesEdge_data();
    void topButtonsMeasureFromTheFramesEdge();
    void listColumnsAreSharesOfTheWholeGrid_data();
    void listColumnsAreSharesOfTheWholeGrid();
    void detailBoxesStandAtTheirDesignPlaces_data();
    void detailBoxesStandAtTheirDesignPlaces();
    void supplierDualRoleStaysAsTheSaveLeftIt();
    void designedLabelsShowTheirCaptions_data();
    void designedLabelsShowTheirCaptions();
    void clickLeavesTheCaretWhereClicked_data();
    void clickLeavesTheCaretWhereClicked();
    void categoriesStandAtTheMainWindowsLeft();
    void hiddenOpeningBalanceInTheList_data();
    void hiddenOpeningBalanceInTheList();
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

// A record window of one of the kinds the tables name, at a real size.
std::unique_ptr<RecordForm> openRecords(App& app, const QString& kind, const QSize& size)
{
    std::unique_ptr<RecordForm> w;
    if (kind == QLatin1String("suppliers"))
        w = std::make_unique<A1>(app);
    else if (kind == QLatin1String("customers"))
        w = std::make_unique<A2>(app);
    else if (kind == QLatin1String("departments"))
        w = std::make_unique<A12>(app);
    else if (kind == QLatin1String("goods"))
        w = std::make_unique<A4>(app, QStringLiteral("货品"));
    else
        w = std::make_unique<A3>(app);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(size);
    w->show();
    return w;
}

UnitKind kindOfWindow(const QString& kind)
{
    if (kind == QLatin1String("customers"))
        return UnitKind::Customer;
    return kind == QLatin1String("departments") ? UnitKind::Department : UnitKind::Supplier;
}

// Three records U1 to U3 for the window of `kind`.
void addThreeRecords(RecordBooks& set, const QString& kind)
{
    for (const char* c : {"U1", "U2", "U3"}) {
        const QString code = QString::fromLatin1(c);
        if (kind == QLatin1String("goods"))
            AddGoods(set.db(), {code, QStringLiteral("货品") + code});
        else if (kind == QLatin1String("categories"))
            set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES (?, ?)"), {code, QStringLiteral("类别") + code});
        else
            AddUnit(set.db(), {code, QStringLiteral("单位") + code, kindOfWindow(kind)});
    }
}

// Pixels of a design rectangle in twips.
QRect px(int left, int top, int width, int height)
{
    return {Grid::twipsToPixels(left), Grid::twipsToPixels(top), Grid::twipsToPixels(width),
            Grid::twipsToPixels(height)};
}

// The colours of a button's face just inside its border, at its four corners.
QList<QColor> faceCorners(QWidget* b)
{
    const QImage face = b->grab().toImage();
    const int r = face.width() - 4;
    const int bottom = face.height() - 4;
    return {face.pixelColor(3, 3), face.pixelColor(r, 3), face.pixelColor(3, bottom), face.pixelColor(r, bottom)};
}

// A main window whose MDI area takes the child windows, over a status bar.
struct MdiMain : StatusFrame {
    MdiMain()
    {
        main.setCentralWidget(area);
        main.statusBar()->showMessage(QStringLiteral("操作员"));
    }
    QWidget* widget() override { return &main; }
    QMdiArea* mdiArea() override { return area; }
    bool addChildWindow(QWidget* window) override
    {
        area->addSubWindow(window)->show();
        return true;
    }
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};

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

void TestRecordWindows::supplierWindowAddsTheFolderColumn()
{
    // A set made before units had a document folder: the supplier window
    // gives TA1 the column when it opens, so adding a supplier stores it.
    RecordBooks set;
    {
        QStringList kept;
        const RecordSet cols = set.db().query(QStringLiteral("PRAGMA table_info(TA1)"));
        for (int r = 0; r < cols.rowCount(); ++r)
            if (cols.text(r, QStringLiteral("name")) != QLatin1String("DocDir"))
                kept << cols.text(r, QStringLiteral("name"));
        set.db().executeScript(QStringLiteral("CREATE TABLE TA1old AS SELECT %1 FROM TA1; DROP TABLE TA1; "
                                              "ALTER TABLE TA1old RENAME TO TA1;")
                                   .arg(kept.join(QStringLiteral(", "))));
    }
    QVERIFY(!set.db().tryExecute(QStringLiteral("SELECT DocDir FROM TA1")));
    MessageScript msgs;
    A1 w(set.app());
    w.show();
    addSupplier(&w, QStringLiteral("S7"), QStringLiteral("新单位"));
    QCOMPARE(edstu(&w), 0);
    QVERIFY(GridCodes(&w).contains(QStringLiteral("S7")));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE F1 = 'S7' AND DocDir IS NULL")).toInt(), 1);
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
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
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
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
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
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, code);
    TypeBox(&w, 1, name);
    w.Txt[3]->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.Txt[3]->hasFocus(), TestWaitMs());
    msgs.expect(message);
    Trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(edstu(&w), 1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget()->objectName(), focus, TestWaitMs());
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

void TestRecordWindows::staleCategoryIsRefused_data()
{
    QTest::addColumn<QString>("elsewhere");  // what another workstation does meanwhile
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved here") << "" << "Menu_save" << false;
    QTest::newRow("name changed elsewhere") << "UPDATE TA3 SET F2 = '别处' WHERE F1 = 'A1'" << "Menu_save" << true;
    QTest::newRow("deleted elsewhere") << "DELETE FROM TA3 WHERE F1 = 'A1'" << "Menu_save" << true;
    QTest::newRow("deleted here") << "" << "Menu_del" << false;
    QTest::newRow("changed elsewhere, deleted here") << "UPDATE TA3 SET F2 = '别处' WHERE F1 = 'A1'" << "Menu_del"
                                                     << true;
    QTest::newRow("deleted elsewhere, deleted here") << "DELETE FROM TA3 WHERE F1 = 'A1'" << "Menu_del" << true;
}

// A category's save or delete acts only on the category the window listed:
// when another workstation renamed or deleted it since, the command is
// refused, says so, and leaves the categories as the other workstation left
// them (a save never brings a deleted category back).
void TestRecordWindows::staleCategoryIsRefused()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, command);
    QFETCH(bool, refused);
    RecordBooks set;
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('A1', '五金'), ('B1', '电子')"));
    MessageScript msgs;
    A3 w(set.app());
    w.resize(400, 600);
    w.show();
    SelectCode(&w, QStringLiteral("A1"));
    if (command == QLatin1String("Menu_save")) {
        Trigger(&w, "Menu_edit");
        TypeBox(&w, 1, QStringLiteral("新名"));
    } else {
        msgs.expect(QStringLiteral("真的要删除五金的资料吗？"), MB::Yes);
    }
    if (!elsewhere.isEmpty())
        set.db().execute(elsewhere);
    const auto stored = [&set] {
        return set.db().scalar(QStringLiteral("SELECT group_concat(F1 || F2) FROM (SELECT F1, F2 FROM TA3 ORDER BY F1)"))
            .toString();
    };
    const QString before = stored();
    if (refused)
        msgs.expect(QStringLiteral("此记录在本窗口读入之后已被其他工作站修改或删除，"));
    Trigger(&w, command.toLatin1().constData());
    QCOMPARE(msgs.pending(), 0);
    if (refused) {
        QCOMPARE(msgs.last().title, QStringLiteral("提示"));
        QCOMPARE(stored(), before);
        QCOMPARE(edstu(&w), command == QLatin1String("Menu_save") ? 2 : 0);
        QVERIFY(GridCodes(&w).contains(QStringLiteral("A1")));
        if (edstu(&w) != 0)
            Trigger(&w, "Menu_cancel");
    } else {
        QVERIFY2(stored() != before, qPrintable(stored()));
        QCOMPARE(edstu(&w), 0);
    }
}

// An edited category moves to the end of the list with the colour marks its
// row had, as the books keep them: the list shows what a new list would.
void TestRecordWindows::editedCategoryKeepsItsColourMarks()
{
    RecordBooks set;
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2, BColor, FColor) VALUES ('A1', '五金', 255, 16711680)"));
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('B1', '电子')"));
    A3 w(set.app());
    w.resize(400, 600);
    w.show();
    SelectCode(&w, QStringLiteral("A1"));
    const int listed = w.CurrentRow;
    const QColor back = w.GD->cellBackColor(listed, 1);
    const QColor fore = w.GD->cellForeColor(listed, 1);
    QVERIFY(back.isValid() && fore.isValid());
    Trigger(&w, "Menu_edit");
    TypeBox(&w, 1, QStringLiteral("五金工具"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    const int last = w.GD->rows() - 1;
    QCOMPARE(w.GD->textMatrix(last, 0), QStringLiteral("A1"));
    QCOMPARE(w.CurrentRow, last);
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(w.GD->cellBackColor(last, c), back);
        QCOMPARE(w.GD->cellForeColor(last, c), fore);
    }
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT BColor || '/' || FColor FROM TA3 WHERE F1 = 'A1'")).toString(),
             QStringLiteral("255/16711680"));
    // The row that took the edited one's place shows its own (no) marks.
    QVERIFY(!w.GD->cellBackColor(listed, 0).isValid());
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

void TestRecordWindows::listFillsUnderTheDisabledWindow_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"suppliers", "departments", "categories", "goods"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// While a search's records are read and written into the list the whole window takes no
// input and the pointer is the hourglass; afterwards the window, the pointer and the focus
// are as they were.
void TestRecordWindows::listFillsUnderTheDisabledWindow()
{
    QFETCH(QString, kind);
    RecordBooks set;
    addThreeRecords(set, kind);
    MessageScript msgs;
    std::unique_ptr<RecordForm> w = openRecords(set.app(), kind, QSize(900, 560));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    w->GD->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->GD->hasFocus(), TestWaitMs());
    const int rows = w->GD->rows();
    QVERIFY(rows > 2);
    QList<std::pair<bool, Qt::CursorShape>> filled;  // at each fill of the list with records
    const QMetaObject::Connection watch = connect(w->GD->model(), &QAbstractItemModel::modelReset, [&] {
        if (w->GD->rows() == rows)
            filled.append({w->isEnabled(), QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                                          : Qt::ArrowCursor});
    });
    WhenModal([](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        q->CmdQuery->click();
    });
    Trigger(w.get(), "Menu_query");
    disconnect(watch);
    QCOMPARE(w->GD->rows(), rows);
    QCOMPARE(filled, (QList<std::pair<bool, Qt::CursorShape>>{{false, Qt::WaitCursor}}));
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // The list keeps the window's focus (the window itself takes it back once it is active).
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->GD));
    QCOMPARE(msgs.count(), 0);
}

void TestRecordWindows::failedListKeepsTheRecordsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fragment");  // of the window's list statement
    QTest::newRow("suppliers") << "suppliers" << "LB=0 order by F1";
    QTest::newRow("customers") << "customers" << "LB=1 order by F1";
    QTest::newRow("departments") << "departments" << "LB=8 order by F1";
    QTest::newRow("categories") << "categories" << "from TA3 order by F1";
    QTest::newRow("goods") << "goods" << "ORDER BY TA4.F1";
}

// A list whose reading fails after its first two records is told, and lists the two
// records read before the failure; the window takes input again.
void TestRecordWindows::failedListKeepsTheRecordsRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, fragment);
    RecordBooks set;
    addThreeRecords(set, kind);
    MessageScript msgs;
    QStringList codes;
    {
        std::unique_ptr<RecordForm> whole = openRecords(set.app(), kind, QSize(900, 560));
        for (int r = 1; r < whole->GD->rows(); ++r)
            codes << whole->GD->textMatrix(r, 0);
    }
    QVERIFY2(codes.size() >= 3, qPrintable(codes.join(QLatin1Char(','))));
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    std::unique_ptr<RecordForm> w;
    {
        FailingStatements failing(set.db(), fragment, 2);
        w = openRecords(set.app(), kind, QSize(900, 560));
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(w->GD->rows(), 3);
    QCOMPARE(w->GD->textMatrix(1, 0), codes[0]);
    QCOMPARE(w->GD->textMatrix(2, 0), codes[1]);
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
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

void TestRecordWindows::rightUnreadableRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("item");
    const struct {
        const char* name;
        UnitKind kind;
    } windows[] = {{"supplier", UnitKind::Supplier}, {"customer", UnitKind::Customer},
                   {"department", UnitKind::Department}};
    for (const auto& w : windows)
        for (const char* item : {"Menu_Add", "Menu_edit", "Menu_del", "Menu_print"}) {
            if (w.kind == UnitKind::Department && QByteArray(item) == "Menu_print")
                continue;  // the department window prints nothing
            QTest::addRow("%s: %s", w.name, item) << int(w.kind) << QString::fromLatin1(item);
        }
}

// An operator holding every right whose permission word cannot be read is refused as one
// without it: "对不起，您无此权限！", information icon, no title; the record stays.
void TestRecordWindows::rightUnreadableRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, item);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲一"), UnitKind(kind)});
    LoginWithBasicWord(set, 1111);
    MessageScript msgs;
    std::unique_ptr<RecordForm> w;
    if (UnitKind(kind) == UnitKind::Supplier)
        w = std::make_unique<A1>(set.app());
    else if (UnitKind(kind) == UnitKind::Customer)
        w = std::make_unique<A2>(set.app());
    else
        w = std::make_unique<A12>(set.app());
    ExpectRefusedWhileRightsUnreadable(set.db(), msgs, [&] { Trigger(w.get(), item.toLatin1().constData()); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(edstu(w.get()), 0);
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

void TestRecordWindows::topButtonsStandAtTheTopRight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("imports");
    QTest::newRow("suppliers") << "suppliers" << true;
    QTest::newRow("customers") << "customers" << true;
    QTest::newRow("departments") << "departments" << false;
    QTest::newRow("goods") << "goods" << true;
}

// "Excel数据导入↓" (1695 x 300 twips) at W - 1895 twips (W the outer width) on
// the list tab; "上一个↑" and "下一个↓" (1215 x 300 each) side by side, ending at
// W - 300, on the detail tab; all three flat and pale green.
void TestRecordWindows::topButtonsStandAtTheTopRight()
{
    QFETCH(QString, kind);
    QFETCH(bool, imports);
    RecordBooks set;
    addThreeRecords(set, kind);
    auto w = openRecords(set.app(), kind, {960, 600});
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    // W is the outer width, the frame's; the places are reckoned in the
    // window's own area.
    const int width = w->frameGeometry().width();
    const QColor paleGreen(0xC0, 0xFF, 0xC0);
    QVERIFY(w->CmDan0->isHidden() && w->CmDan1->isHidden());
    QCOMPARE(w->CmdFexcel != nullptr, imports);
    if (imports) {
        QVERIFY(w->CmdFexcel->isVisible());
        QCOMPARE(w->CmdFexcel->geometry(), QRect(width - 126, 0, 113, 20));
        QCOMPARE(faceCorners(w->CmdFexcel), QList<QColor>(4, paleGreen));
    }
    w->GD->setCurrent(2, 0);
    w->TabS->setCurrentIndex(1);
    QVERIFY(w->CmDan0->isVisible() && w->CmDan1->isVisible());
    QCOMPARE(w->CmDan0->geometry(), QRect(width - 182, 0, 81, 20));
    QCOMPARE(w->CmDan1->geometry(), QRect(width - 101, 0, 81, 20));
    for (QPushButton* b : {w->CmDan0, w->CmDan1})
        QCOMPARE(faceCorners(b), QList<QColor>(4, paleGreen));
    if (imports)
        QVERIFY(w->CmdFexcel->isHidden());
    w->resize(1100, 600);
    QTRY_COMPARE_WITH_TIMEOUT(w->CmDan1->geometry(), QRect(w->frameGeometry().width() - 101, 0, 81, 20), TestWaitMs());
}

void TestRecordWindows::topButtonsMeasureFromTheFramesEdge_data()
{
    topButtonsStandAtTheTopRight_data();
}

// In the main window's frame W is the frame's outer width, border included,
// and the buttons' places are reckoned in the window's own area, which starts
// a border into the frame: on a 15000-twip frame "下一个↓" starts at 13485
// twips of the window's area (15000 - 1215 - 300), "上一个↑" at 12270 beside
// it, and "Excel数据导入↓" at 13105 (15000 - 1695 - 200).
void TestRecordWindows::topButtonsMeasureFromTheFramesEdge()
{
    QFETCH(QString, kind);
    QFETCH(bool, imports);
    RecordBooks set;
    addThreeRecords(set, kind);
    QMdiArea area;
    std::unique_ptr<RecordForm> owned = openRecords(set.app(), kind, {960, 600});
    RecordForm* w = owned.release();
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    QMdiSubWindow* frame = ShowInMdiFrame(area, w, {1000, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    QVERIFY(w->mapTo(frame, QPoint(0, 0)).x() > 0);
    const auto inFrame = [frame](QWidget* b) { return QRect(b->mapTo(frame, QPoint(0, 0)), b->size()); };
    const int border = w->mapTo(frame, QPoint(0, 0)).x();
    if (imports)
        QTRY_COMPARE_WITH_TIMEOUT(inFrame(w->CmdFexcel), TwipsRect(15000 - 1695 - 200, 0, 1695, 300).translated(border, inFrame(w->CmdFexcel).y()), TestWaitMs());
    w->GD->setCurrent(2, 0);
    w->TabS->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(w->CmDan1->isVisible(), TestWaitMs());
    QCOMPARE(inFrame(w->CmDan1).x(), Px(13485) + border);
    QCOMPARE(inFrame(w->CmDan0).x(), Px(12270) + border);
}

void TestRecordWindows::listColumnsAreSharesOfTheWholeGrid_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("columns");     // shown
    QTest::addColumn<int>("margin");      // twips off each share
    QTest::addColumn<int>("freeBelow");   // twips the grid leaves below it
    QTest::newRow("suppliers") << "suppliers" << 7 << 50 << 400;
    QTest::newRow("customers") << "customers" << 7 << 30 << 400;
    QTest::newRow("departments") << "departments" << 7 << 30 << 400;
    QTest::newRow("categories") << "categories" << 2 << 100 << 1100;
    // The goods list has columns of its own rule (its own window's tests); its grid
    // stands like the others.
    QTest::newRow("goods") << "goods" << 0 << 0 << 400;
}

// The list grid (the goods window's too) stands at the tab strip's client origin, 100 twips narrower
// than it and 400 (categories 1100) twips lower; each column is a share of
// the grid's whole width, no scroll bar taken off: in a 14280-twip grid a
// supplier column is 14280 / 7 - 50 = 1990 twips.
void TestRecordWindows::listColumnsAreSharesOfTheWholeGrid()
{
    QFETCH(QString, kind);
    QFETCH(int, columns);
    QFETCH(int, margin);
    QFETCH(int, freeBelow);
    RecordBooks set;
    // Enough records for a vertical scroll bar.
    for (int i = 1; i <= 40; ++i) {
        const QString code = QStringLiteral("U%1").arg(i, 2, 10, QLatin1Char('0'));
        if (kind == QLatin1String("categories"))
            set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES (?, ?)"), {code, QStringLiteral("类")});
        else if (kind == QLatin1String("goods"))
            AddGoods(set.db(), {code, QStringLiteral("货品")});
        else
            AddUnit(set.db(), {code, QStringLiteral("单位"), kindOfWindow(kind)});
    }
    auto w = openRecords(set.app(), kind, {959, 600});
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    const QRect client = w->Client->rect().adjusted(0, w->TabS->height(), 0, 0);
    QCOMPARE(w->TabS->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w->GD->geometry(), QRect(0, client.top(), client.width() - 7,
                                      client.height() - Grid::twipsToPixels(freeBelow)));
    QCOMPARE(w->GD->width(), 952);  // 14280 twips
    QVERIFY(w->GD->verticalScrollBar()->isVisible());
    if (columns == 0)
        return;
    const int share = qRound(14280.0 / columns) - margin;
    for (int c = 0; c < columns; ++c)
        QCOMPARE(w->GD->columnWidth(c), Grid::twipsToPixels(share));
    if (kind != QLatin1String("categories"))
        QCOMPARE(w->GD->colWidth(7), 0);
}

void TestRecordWindows::detailBoxesStandAtTheirDesignPlaces_data()
{
    // Each place: "box left top width height", in twips on the detail frame;
    // a caption's place "Lab<i> left top" where the window designs one.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("places");
    const QStringList supplierBoxes{"0 1260 360 2085 330",  "1 4815 360 4335 330",   "2 1260 1023 7890 330",
                                    "3 1260 1686 4155 330", "4 7200 1680 1950 330",  "5 1260 2349 1275 330",
                                    "6 1260 3015 7845 1635"};
    const QStringList supplierCaptions{"Lab0 270 420", "Lab1 3825 420", "Lab2 690 1083", "Lab3 690 1746",
                                       "Lab4 6210 1740", "Lab5 480 2415", "Lab6 690 3015"};
    QTest::newRow("suppliers") << "suppliers"
                               << supplierBoxes + supplierCaptions
                                      + QStringList{"7 7200 2355 1950 330", "8 3465 2349 1950 330", "Lab7 5940 2415",
                                                    "Lab8 3000 2415", "ChkSCSF 1200 4920 210 255"};
    QTest::newRow("departments") << "departments" << supplierBoxes + supplierCaptions;
    QTest::newRow("customers") << "customers"
                               << QStringList{"0 1260 360 2085 330",  "1 4815 360 4335 330",  "2 1260 780 7890 330",
                                              "3 1260 1200 3435 330", "4 6150 1200 1950 330", "5 1260 1635 1155 330",
                                              "8 3180 1635 1515 330", "7 6150 1635 1950 330", "6 1260 2055 7845 985",
                                              "ChkSCSF 1260 2790 210 255"};
}

// The detail boxes stand at their design places on the detail frame; the
// supplier and department frames fill the tab strip's client area, the
// customer frame keeps its 9375 x 3180 twips, centred.
void TestRecordWindows::detailBoxesStandAtTheirDesignPlaces()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, places);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("U1"), QStringLiteral("单位"), kindOfWindow(kind)});
    auto w = openRecords(set.app(), kind, {900, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    w->TabS->setCurrentIndex(1);
    const QRect client(0, w->TabS->height(), w->Client->width(), w->Client->height() - w->TabS->height());
    if (kind == QLatin1String("customers"))
        QCOMPARE(w->Frm->geometry(), QRect((w->frameGeometry().width() - 625) / 2, client.top(), 625, 212));
    else
        QCOMPARE(w->Frm->geometry(), client);
    for (const QString& place : places) {
        const QStringList p = place.split(QLatin1Char(' '));
        const bool box = p[0].front().isDigit() || p[0] == QLatin1String("ChkSCSF");
        QWidget* c = w->Frm->findChild<QWidget*>(p[0].front().isDigit() ? QStringLiteral("Txt") + p[0] : p[0]);
        QVERIFY2(c, qPrintable(place));
        if (box)
            QCOMPARE(c->geometry(), px(p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt()));
        else
            QCOMPARE(c->pos(), px(p[1].toInt(), p[2].toInt(), 0, 0).topLeft());
    }
    // Captions without a design place stand just before their boxes, level with their text.
    for (QLabel* caption : w->Frm->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Lab\\d$")))) {
        QWidget* box = w->Frm->findChild<QWidget*>(QStringLiteral("Txt") + caption->objectName().mid(3));
        if (!box->isHidden())
            QVERIFY2(caption->geometry().right() < box->x(), qPrintable(caption->objectName()));
    }
}

// With the dual-role setting on, the supplier window leaves the box and its
// label as the edit showed them after a save, until a record is shown again.
void TestRecordWindows::supplierDualRoleStaysAsTheSaveLeftIt()
{
    RecordBooks set;
    set.setSetting(1616, 1);
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲"), UnitKind::Supplier});
    AddUnit(set.db(), {QStringLiteral("S2"), QStringLiteral("乙"), UnitKind::Supplier});
    MessageScript msgs;
    A1 w(set.app());
    w.show();
    w.TabS->setCurrentIndex(1);
    QVERIFY(w.ChkSCSF->isHidden());
    Trigger(&w, "Menu_edit");
    QVERIFY(w.ChkSCSF->isVisible() && w.LabSCSF->isVisible());
    QVERIFY(!w.ChkSCSF->isChecked());
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QVERIFY(w.ChkSCSF->isVisible() && w.LabSCSF->isVisible());
    w.CmDan1->click();  // the next supplier is shown: it has no dual role
    QVERIFY(w.ChkSCSF->isHidden() && w.LabSCSF->isHidden());
}

void TestRecordWindows::designedLabelsShowTheirCaptions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("ticked");  // the dual-role box ticked
    QTest::addColumn<QSize>("least");  // twips as designed
    QTest::newRow("suppliers, dual role offered") << "suppliers" << "LabSCSF" << false << QSize(2700, 180);
    QTest::newRow("suppliers, dual role") << "suppliers" << "LabSCSF" << true << QSize(2700, 180);
    QTest::newRow("customers, dual role offered") << "customers" << "LabSCSF" << false << QSize(2700, 180);
    QTest::newRow("customers, dual role") << "customers" << "LabSCSF" << true << QSize(2700, 180);
    QTest::newRow("goods, price note") << "goods" << "LabPrice" << false << QSize(2790, 180);
}

// A label the window designs a size for shows its whole caption, also one it
// takes later (the dual role's), and is never smaller than designed.
void TestRecordWindows::designedLabelsShowTheirCaptions()
{
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QFETCH(bool, ticked);
    QFETCH(QSize, least);
    RecordBooks set;
    set.setSetting(1616, 1);
    AddUnit(set.db(), {QStringLiteral("U1"), QStringLiteral("单位"), kindOfWindow(kind)});
    MessageScript msgs;
    auto w = openRecords(set.app(), kind, {900, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    w->TabS->setCurrentIndex(1);
    auto* l = w->findChild<QLabel*>(label);
    QVERIFY(l);
    if (label == QLatin1String("LabSCSF")) {
        Trigger(w.get(), "Menu_edit");
        auto* box = w->findChild<QCheckBox*>(QStringLiteral("ChkSCSF"));
        QVERIFY(box && box->isVisible());
        box->setChecked(ticked);
        QCOMPARE(l->text().contains(QStringLiteral("双重身份")), true);
        QCOMPARE(l->text().startsWith(QStringLiteral("该单位")), ticked);
    }
    const QSize shown = l->size();
    const QSize caption(l->fontMetrics().horizontalAdvance(l->text()), l->fontMetrics().height());
    QVERIFY2(shown.width() >= Px(least.width()) && shown.height() >= Px(least.height()),
             qPrintable(QStringLiteral("%1 x %2 pixels, designed %3 x %4")
                            .arg(shown.width()).arg(shown.height())
                            .arg(Px(least.width())).arg(Px(least.height()))));
    QVERIFY2(shown.width() >= caption.width() && shown.height() >= caption.height(),
             qPrintable(QStringLiteral("%1 x %2 pixels for a caption of %3 x %4")
                            .arg(shown.width()).arg(shown.height()).arg(caption.width()).arg(caption.height())));
}

// The category window stands at the left edge of the main window's area, 350
// twips above its top, 4500 twips wide and as high as the main window less
// its status bar plus those 350 twips; its list leaves 1100 twips below it.
void TestRecordWindows::categoriesStandAtTheMainWindowsLeft()
{
    RecordBooks set;
    MdiMain mdi;
    set.app().MainWindow = &mdi;
    mdi.main.resize(1280, 900);
    mdi.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mdi.main, TestWaitMs()));
    auto* w = new A3(set.app());
    mdi.addChildWindow(w);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(frame);
    const int height = mdi.main.frameGeometry().height() - mdi.main.statusBar()->height() + 23;
    // Wider only where the commands of the menu bar need it: none hides behind its edge.
    const int width = std::max(300, w->sizeHint().width() + frame->width() - w->width());
    QTRY_COMPARE_WITH_TIMEOUT(frame->geometry(), QRect(0, -23, width, height), TestWaitMs());
    QCOMPARE(w->GD->height(), w->Client->height() - w->TabS->height() - 73);
    auto* bar = w->findChild<QMenuBar*>();
    for (QAction* a : bar->actions())
        if (a->isVisible())
            QVERIFY2(bar->rect().contains(bar->actionGeometry(a)), qPrintable(a->text()));
    set.app().MainWindow = &set.frame;
}

void TestRecordWindows::clickLeavesTheCaretWhereClicked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("suppliers") << "suppliers";
    QTest::newRow("customers") << "customers";
    QTest::newRow("departments") << "departments";
    QTest::newRow("goods") << "goods";
}

// Editing a record, a box clicked into only turns light cyan: the caret
// stands where the clerk clicked and the next key goes in there. Enter in the
// code box moves on to the name as Tab does, and the name shows its text
// selected, as the platform selects a box reached by Tab.
void TestRecordWindows::clickLeavesTheCaretWhereClicked()
{
    QFETCH(QString, kind);
    RecordBooks set;
    addThreeRecords(set, kind);
    MessageScript msgs;
    auto w = openRecords(set.app(), kind, {960, 640});
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    w->GD->setCurrent(1, 0);
    w->TabS->setCurrentIndex(1);
    Trigger(w.get(), "Menu_edit");
    QCOMPARE(edstu(w.get()), 2);
    auto* name = qobject_cast<QLineEdit*>(w->Txt[1]);
    QVERIFY(name);
    const QString stored = name->text();
    QCOMPARE(stored.size(), 4);  // "单位U1", "货品U1"
    QVERIFY(ClickBeforeCharacter(name, 2));
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), TestWaitMs());
    QCOMPARE(name->palette().color(QPalette::Base), QColor(192, 255, 255));
    // A whole-text selection would come after the focus change: let it have its turn.
    QCoreApplication::processEvents();
    QCOMPARE(name->selectedText(), QString());
    QCOMPARE(name->cursorPosition(), 2);
    QTest::keyClicks(name, QStringLiteral("X"));
    QCOMPARE(name->text(), stored.left(2) + QStringLiteral("X") + stored.mid(2));
    w->Txt[0]->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->Txt[0]->hasFocus(), TestWaitMs());
    QTest::keyClick(w->Txt[0], Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), TestWaitMs());
    QTRY_COMPARE_WITH_TIMEOUT(name->selectedText(), name->text(), TestWaitMs());
    Trigger(w.get(), "Menu_cancel");
}

void TestRecordWindows::hiddenOpeningBalanceInTheList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("stored");  // TA1.NK
    QTest::addColumn<QString>("listed");   // the hidden last column
    QTest::newRow("supplier, empty") << "suppliers" << QVariant() << "0";
    QTest::newRow("supplier, number") << "suppliers" << QVariant(12.5) << "12.5";
    QTest::newRow("department, empty") << "departments" << QVariant() << "";
    QTest::newRow("department, number") << "departments" << QVariant(12.5) << "12.5";
    QTest::newRow("department, zero") << "departments" << QVariant(0.0) << "0";
}

// The supplier list carries the opening balance as a number (an empty one
// reads 0); the department list carries it as the books hold it, so an empty
// one stays empty, in the list and in its export.
void TestRecordWindows::hiddenOpeningBalanceInTheList()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, stored);
    QFETCH(QString, listed);
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("U1"), QStringLiteral("甲"), kindOfWindow(kind)});
    set.db().execute(QStringLiteral("UPDATE TA1 SET NK = ? WHERE F1 = 'U1'"), {stored});
    auto w = openRecords(set.app(), kind, {960, 600});
    QCOMPARE(w->GD->textMatrix(1, 0), QStringLiteral("U1"));
    QCOMPARE(w->GD->textMatrix(1, 7), listed);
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
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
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
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    const int laidOut = w.GD->colWidth(1);
    w.GD->setCurrent(1, 1);
    const int widened = w.GD->colWidth(1);
    QVERIFY(widened > laidOut);
    w.FillList(QStringLiteral("select * from ta1 "));
    QCOMPARE(w.GD->textMatrix(1, 0), QStringLiteral("S1"));
    QCOMPARE(w.GD->colWidth(1), widened);
    w.resize(1000, 560);
    QTRY_VERIFY_WITH_TIMEOUT(w.GD->colWidth(1) < widened, TestWaitMs());
}
