#include "RecordFixture.h"
#include "support/TestPaths.h"

#include "basicdata/A4.h"
#include "basicdata/GoodsDetail.h"
#include "basicdata/PictureImport.h"
#include "basicdata/Register.h"
#include "basicdata/StructureEditor.h"
#include "core/MainMenuTree.h"
#include "core/Posting.h"
#include "core/WindowRegistry.h"
#include "forms/Query.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "support/Scripted.h"
#include "support/StatementTrace.h"
#include "support/TestRegistry.h"
#include "support/Popups.h"
#include "support/print/PrintSupport.h"
#include "print/Myprn.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EditFocusColour.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTabBar>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QFile>
#include <cmath>

// The goods window driven through its named controls on a real account set.
class TestA4 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuItemsOpenTheWindowUnderTheirWord();
    void addProposesSerialCodes();
    void addWithOpeningFiguresPricesAndLimits();
    void enterMovesInTheTabsOrder_data();
    void enterMovesInTheTabsOrder();
    void editLocksWhatTheOperatorMayNotChange();
    void editLaysOutTheBoxesAsAdd();
    void detailStandsAtItsDesignPlaces_data();
    void detailStandsAtItsDesignPlaces();
    void codeOptionsStandInOneRowAboveTheFrame();
    void pinyinOptionPutsTheNameFirst();
    void pinyinTableEntryWithoutALetter();
    void remarkHoldsSeveralLines();
    void priceNoteFollowsWithPrices_data();
    void priceNoteFollowsWithPrices();
    void editRenamesEverywhereAndKeepsPostedFigures();
    void openingChangeRecostsUnderTheBusyPointer();
    void editStoresTheCostOfAGoodsWithoutStock_data();
    void editStoresTheCostOfAGoodsWithoutStock();
    void deleteAsksThePlainQuestionAndTakesThePartOutOfStructures();
    void structureCopyWritesOnlyOnSave();
    void structureFillsUnderTheDisabledWindow();
    void pickerBatchAddsPartsIntoTheStructure();
    void ctrlSlashPickKeepsTheCursorInTheStructure();
    void picturesGetTheirOwnFilesAndStayRelative();
    void classFollowsTheWindow();
    void queryKeepsTheWindowsClass_data();
    void queryKeepsTheWindowsClass();
    void detailBoxesTakeTheFocusOnlyWhileEditing();
    void refusedSaveLeavesTheFocusOnTheCode_data();
    void refusedSaveLeavesTheFocusOnTheCode();
    void saveLookUpThatCannotBeRead_data();
    void saveLookUpThatCannotBeRead();
    void listSortTakesEveryGoods();
    void listDataColumnsWidenWhenEntered_data();
    void listDataColumnsWidenWhenEntered();
    void refPriceFollowsTheStructureWhenShown();
    void conversionAsksNoRight();
    void structureExportHasItsTitle();
    void listPrintStagesTheGoods();
    void messagesBreakTheirLinesWithCarriageReturns_data();
    void messagesBreakTheirLinesWithCarriageReturns();
    void listColumnsFillTheGrid();
    void listColumnsAreSharesOfTheWholeGrid_data();
    void listColumnsAreSharesOfTheWholeGrid();
    void menuBarFollowsTheState_data();
    void menuBarFollowsTheState();
    void openingCountsTheList_data();
    void openingCountsTheList();
    void labelsAnswerTheMouseAsTheirTableSays_data();
    void labelsAnswerTheMouseAsTheirTableSays();
    void screenshot();
};

namespace {

// An account set with the part word on (composite goods offered), a few
// parts and one product with a structure.
class GoodsBooks : public RecordBooks {
public:
    GoodsBooks()
    {
        BuildMainMenu(app().Menus);
        app().AppFolder = QStringLiteral(VX_BIN_DIR "/");
        app().CanSeeCost = -1;
        app().CanSeeProfit = -1;
        setSetting(92, 1);
        db().execute(QStringLiteral("UPDATE sysinfo SET setstr = '1' WHERE ID = 92"));
        GoodsSpec p1{QStringLiteral("LS-M3"), QStringLiteral("螺丝")};
        p1.cost = 0.12;
        p1.stock = 700;
        AddGoods(db(), p1);
        GoodsSpec p2{QStringLiteral("LM-M3"), QStringLiteral("螺母")};
        p2.cost = 0.08;
        p2.stock = 350;
        AddGoods(db(), p2);
        GoodsSpec cp{QStringLiteral("CP-01"), QStringLiteral("组装支架")};
        cp.goodsClass = GoodsClass::Product;
        AddGoods(db(), cp);
        AddBomPart(db(), QStringLiteral("CP-01"), QStringLiteral("LS-M3"), 4);
        AddBomPart(db(), QStringLiteral("CP-01"), QStringLiteral("LM-M3"), 2);
    }
    // The fixed supplier on or off (its menu item shown), and the extra attribute's name ("" none).
    void offerSupplierAndAttribute(bool supplier, const QString& attribute)
    {
        app().Menus.setVisible(QStringLiteral("Menu_AA0"), true);
        setSetting(7715, supplier ? 1 : 0);
        db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (7714, 0, ?)"), {attribute});
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    QString text(const QString& sql) { return db().scalar(sql).toString(); }
};

// Closes a window and lets its deferred deletion run before the set goes.
void closeWindow(QWidget* w)
{
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The goods window of the goods word `word` at `size`, shown; it deletes itself as it closes.
A4& showGoods(App& app, const QString& word, const QSize& size)
{
    auto& w = *new A4(app, word);
    w.resize(size);
    w.show();
    return w;
}

// Picks a goods in the list tab, as a user can only there.
void pickGoods(A4& w, const QString& code)
{
    w.TabS->setCurrentIndex(0);
    SelectCode(&w, code);
}

int edstu(QWidget* w)
{
    return w->property("Edstu").toInt();
}

// The items the window's menu bar shows, in their order.
QStringList shownMenuItems(QWidget* w)
{
    QStringList shown;
    for (QAction* a : w->findChild<QMenuBar*>(QStringLiteral("MenuBar"))->actions())
        if (a->isVisible())
            shown << a->objectName();
    return shown;
}

QString writePicture(const QString& folder, const QString& name, const QColor& colour)
{
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(QColor(70, 130, 180));
    {
        QPainter p(&img);
        p.fillRect(60, 60, 200, 120, colour);
    }
    const QString path = folder + name;
    img.save(path);
    return path;
}

void chooseInPicker(QWidget* picker, const QStringList& codes)
{
    Grid* gd = picker->findChild<Grid*>(QStringLiteral("GD"));
    for (const QString& code : codes) {
        for (int r = 1; r < gd->rows(); ++r) {
            if (gd->textMatrix(r, 0) == code) {
                gd->setRow(r);
                QTest::keyClick(gd, Qt::Key_Return);
                break;
            }
        }
    }
}

}  // namespace

void TestA4::menuItemsOpenTheWindowUnderTheirWord()
{
    GoodsBooks set;
    RegisterBasicDataWindows(set.app().Windows);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_AA5")));
    auto* goods = qobject_cast<A4*>(OpenedWindow(set.app(), QStringLiteral("Menu_AA5")));
    QVERIFY(goods);
    QCOMPARE(goods->windowTitle(), QStringLiteral("货品档案"));
    QCOMPARE(goods->TabS->tabText(1), QStringLiteral("货品资料明细"));
    QVERIFY(!goods->Menu_Trun->isVisible());
    QCOMPARE(GridCodes(goods).size(), 3);  // one file: every goods
    closeWindow(goods);

    // Separate files: the goods item opens the parts file, the other item the
    // products, in the one goods window.
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), true);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_AA5")));
    auto* parts = qobject_cast<A4*>(OpenedWindow(set.app(), QStringLiteral("Menu_AA5")));
    QVERIFY(parts);
    QCOMPARE(parts->windowTitle(), QStringLiteral("零件档案"));
    QCOMPARE(GridCodes(parts), (QStringList{QStringLiteral("LM-M3"), QStringLiteral("LS-M3")}));
    QVERIFY(parts->Detail->ChK->isHidden());
    QVERIFY(parts->Menu_Trun->isVisible());
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_AA6")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* products = qobject_cast<A4*>(OpenedWindow(set.app(), QStringLiteral("Menu_AA6")));
    QVERIFY(products);
    QCOMPARE(OpenedWindow(set.app(), QStringLiteral("Menu_AA5")), products);
    QCOMPARE(products->windowTitle(), QStringLiteral("成品档案"));
    QCOMPARE(GridCodes(products), QStringList{QStringLiteral("CP-01")});
    closeWindow(products);
}

void TestA4::addProposesSerialCodes()
{
    GoodsBooks set;
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    QVERIFY(w.CmdFexcel->isVisible());  // operator 001 may import goods
    Trigger(&w, "Menu_Add");
    QVERIFY(w.CmdFexcel->isHidden());
    QCOMPARE(BoxText(&w, 0), QString());  // the first Add proposes nothing
    QVERIFY(w.Detail->ChkBM[1]->isVisible());
    w.Detail->ChkBM[1]->setChecked(true);
    w.Detail->ChkBM[2]->setChecked(true);
    TypeBox(&w, 0, QStringLiteral("hp-0099"));
    TypeBox(&w, 1, QStringLiteral("样品"));
    Trigger(&w, "Menu_save");
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM TA4 WHERE F1 = 'HP-0099'")), 1);
    // Saved with "add the next one": a new Add at once, with the next serial code.
    QCOMPARE(edstu(&w), 1);
    QCOMPARE(BoxText(&w, 0), QStringLiteral("HP-0100"));
    TypeBox(&w, 1, QStringLiteral("样品二"));
    w.Detail->ChkBM[2]->setChecked(false);
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QVERIFY(GridCodes(&w).contains(QStringLiteral("HP-0100")));
    QCOMPARE(w.ListCount, 5);
    QCOMPARE(w.LastSavedCode, QStringLiteral("HP-0100"));
    Trigger(&w, "Menu_Add");
    QCOMPARE(BoxText(&w, 0), QStringLiteral("HP-0101"));
    Trigger(&w, "Menu_cancel");
    // Edit unticks the serial options: its save neither remembers the code nor adds.
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    QVERIFY(!w.Detail->ChkBM[1]->isChecked());
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(w.LastSavedCode, QStringLiteral("HP-0100"));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::addWithOpeningFiguresPricesAndLimits()
{
    GoodsBooks set;
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    Trigger(&w, "Menu_Add");
    QVERIFY(w.Detail->TxtSL->isHidden());
    QCOMPARE(w.Detail->CmbLB->currentText(), QStringLiteral("000.无类别"));
    TypeBox(&w, 0, QStringLiteral("DZ-1"));
    TypeBox(&w, 1, QStringLiteral("垫子"));
    w.Detail->CmbDW->setEditText(QStringLiteral("盒"));
    TypeBox(&w, 8, QStringLiteral("5"));
    TypeBox(&w, 9, QStringLiteral("80"));
    TypeBox(&w, 10, QStringLiteral("10"));
    TypeBox(&w, 11, QStringLiteral("125"));
    TypeBox(&w, 5, QStringLiteral("12"));  // does not match the opening figures
    TypeBox(&w, 7, QStringLiteral("19.9"));
    msgs.expect(QStringLiteral("系统将强制更正"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    const RecordSet rs = set.db().query(
        QStringLiteral("SELECT F4, V1, V2, V3, V5, F8, F7, Fje, F71 FROM TA4 WHERE F1 = 'DZ-1'"));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, 0), QStringLiteral("盒"));
    const QList<double> expected{5, 80, 10, 125, 10, 12.5, 125, 19.9};
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(rs.value(0, c + 1).toDouble(), expected[c]);
    QCOMPARE(w.GD->textMatrix(w.CurrentRow, 5), QStringLiteral("12.50"));
    QCOMPARE(w.GD->textMatrix(w.CurrentRow, 14), QStringLiteral("10"));
    QVERIFY(w.Detail->CmbDW->findText(QStringLiteral("盒")) >= 0);  // the new unit is offered from now on
    QCOMPARE(msgs.pending(), 0);
    closeWindow(&w);
}

void TestA4::enterMovesInTheTabsOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The fee rate, reference price, sale price, location and supplier boxes
    // are hidden in these books: Enter passes over them.
    QTest::newRow("name to category") << "Txt1" << "CmbLB";
    QTest::newRow("category to specification") << "CmbLB" << "Txt4";
    QTest::newRow("specification to unit") << "Txt4" << "CmbDW";
    QTest::newRow("unit to safety stock") << "CmbDW" << "Txt8";
    QTest::newRow("cost to remark") << "Txt5" << "Txt6";
    QTest::newRow("remark back to the code") << "Txt6" << "Txt0";
    QTest::newRow("opening amount to cost") << "Txt11" << "Txt5";
}

void TestA4::enterMovesInTheTabsOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    GoodsBooks set;
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Trigger(&w, "Menu_Add");
    for (const char* hidden : {"Txt13", "Txt12", "Txt7", "Txt14", "Txt15"})
        QVERIFY2(!w.findChild<QWidget*>(QString::fromLatin1(hidden))->isVisible(), hidden);
    auto* box = w.findChild<QWidget*>(from);
    QVERIFY(box);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    box->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), TestWaitMs());
    QTest::keyClick(box, Qt::Key_Return);
    QWidget* now = QApplication::focusWidget();
    QVERIFY(now);
    if (auto* combo = qobject_cast<QComboBox*>(now->parentWidget()); combo && combo->lineEdit() == now)
        now = combo;
    QCOMPARE(now->objectName(), to);
    msgs.expect(QString());
    Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::editLocksWhatTheOperatorMayNotChange()
{
    GoodsBooks set;
    LoginWithBasicWord(set, 1111);
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    QVERIFY(w.CmdFexcel->isHidden());  // only operator 001 imports
    // A goods with stock: its cost comes from posting and is not offered.
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    QVERIFY(w.Detail->Txt[10]->isReadOnly());
    QVERIFY(w.Detail->Txt[11]->isReadOnly());
    QVERIFY(w.Detail->Txt[5]->isHidden());
    QVERIFY(w.Detail->TxtSL->isHidden());
    QVERIFY(!w.Menu_Trun->isVisible());
    QVERIFY(!w.Menu_Return->isEnabled());
    Trigger(&w, "Menu_cancel");
    // Without stock the cost can be typed.
    pickGoods(w, QStringLiteral("CP-01"));
    Trigger(&w, "Menu_edit");
    QVERIFY(w.Detail->Txt[5]->isVisible());
    QVERIFY(!w.Detail->Txt[5]->isReadOnly());
    Trigger(&w, "Menu_cancel");
    // The same operator sets the opening figures of a new goods.
    Trigger(&w, "Menu_Add");
    QVERIFY(!w.Detail->Txt[10]->isReadOnly());
    QVERIFY(!w.Detail->Txt[11]->isReadOnly());
    Trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// The edit form shows the same boxes in the same places as the add form,
// even when it hides the cost and stock boxes of a goods with stock.
void TestA4::editLaysOutTheBoxesAsAdd()
{
    GoodsBooks set;
    LoginWithBasicWord(set, 1111);
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    GoodsDetail& d = *w.Detail;
    const auto boxes = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        return QList<QRect>{d.CmbLB->geometry(), d.Txt[4]->geometry(), d.CmbDW->geometry(), d.Txt[8]->geometry()};
    };
    Trigger(&w, "Menu_Add");
    const QList<QRect> adding = boxes();
    Trigger(&w, "Menu_cancel");
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    QVERIFY(d.Txt[5]->isHidden());
    const QList<QRect> editing = boxes();
    Trigger(&w, "Menu_cancel");
    // The choosers stand over their boxes, and no box moves when others hide.
    const QList<QRect> design{TwipsRect(1260, 831, 2040, 330), TwipsRect(4440, 831, 2520, 330),
                              TwipsRect(8070, 831, 1080, 330), TwipsRect(1260, 1302, 1080, 330)};
    QCOMPARE(adding, design);
    QCOMPARE(editing, design);
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::detailStandsAtItsDesignPlaces_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("remarkWidth");
    QTest::newRow("neither") << false << QString() << 10365;
    QTest::newRow("fixed supplier") << true << QString() << 4245;
    QTest::newRow("extra attribute") << false << QStringLiteral("颜色") << 4245;
}

// The detail tab's controls stand where the frame was designed, browsing and
// editing alike; only the picture buttons and the edit-only controls change.
void TestA4::detailStandsAtItsDesignPlaces()
{
    QFETCH(bool, supplier);
    QFETCH(QString, attribute);
    QFETCH(int, remarkWidth);
    GoodsBooks set;
    set.offerSupplierAndAttribute(supplier, attribute);
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("成品"), QSize(1000, 640));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    GoodsDetail& d = *w.Detail;
    pickGoods(w, QStringLiteral("CP-01"));
    w.TabS->setCurrentIndex(1);
    const auto places = [&] {
        QMap<QString, QRect> at;
        for (QWidget* c : std::initializer_list<QWidget*>{d.box(0), d.box(1), d.box(6), d.box(5), d.box(7), d.box(14),
                                                          d.box(15), d.TxtSL, d.ChK, d.CmdCopy, d.LabInfo, d.CmdQGys})
            at[c->objectName()] = c->geometry();
        at[QStringLiteral("Lab12")] = QRect(d.Lab[12]->pos(), QSize());
        at[QStringLiteral("Opt0")] = QRect(d.Opt0->pos(), QSize());
        at[QStringLiteral("Opt1")] = QRect(d.Opt1->pos(), QSize());
        return at;
    };
    const QMap<QString, QRect> browsing = places();
    QCOMPARE(browsing.value(QStringLiteral("Txt0")), TwipsRect(1260, 360, 2040, 330));
    QCOMPARE(browsing.value(QStringLiteral("Txt1")), TwipsRect(4440, 360, 4695, 330));
    QCOMPARE(browsing.value(QStringLiteral("Txt6")), TwipsRect(1260, 2760, remarkWidth, 795));
    QCOMPARE(browsing.value(QStringLiteral("Txt5")), TwipsRect(8070, 1785, 1080, 330));
    QCOMPARE(browsing.value(QStringLiteral("Txt7")), TwipsRect(8070, 2265, 1080, 330));
    QCOMPARE(browsing.value(QStringLiteral("Txt14")), TwipsRect(8070, 2760, 3550, 330));
    QCOMPARE(browsing.value(QStringLiteral("Txt15")), TwipsRect(8070, 3225, 3550, 330));
    QCOMPARE(browsing.value(QStringLiteral("TxtSL")), TwipsRect(8070, 1302, 1080, 330));
    QCOMPARE(browsing.value(QStringLiteral("CmdQGys")), TwipsRect(11345, 3263, 255, 255));
    QCOMPARE(browsing.value(QStringLiteral("ChK")).topLeft(), TwipsRect(270, 3713, 0, 0).topLeft());
    QCOMPARE(browsing.value(QStringLiteral("Lab12")).topLeft(), TwipsRect(600, 3765, 0, 0).topLeft());
    QCOMPARE(browsing.value(QStringLiteral("CmdCopy")), TwipsRect(2880, 3668, 2895, 375));
    QCOMPARE(browsing.value(QStringLiteral("Opt0")).topLeft(), TwipsRect(8160, 3733, 0, 0).topLeft());
    QCOMPARE(browsing.value(QStringLiteral("Opt1")).topLeft(), TwipsRect(9600, 3733, 0, 0).topLeft());
    QCOMPARE(browsing.value(QStringLiteral("LabInfo")).topLeft(), TwipsRect(9360, 1200, 0, 0).topLeft());
    QCOMPARE(d.Txt[14]->isVisible(), !attribute.isEmpty());
    QCOMPARE(d.Txt[15]->isVisible(), supplier);
    // Browsing, the view button fills the places of both picture buttons.
    QVERIFY(d.cmdOpen->isHidden());
    QCOMPARE(d.CmdShow->geometry(), TwipsRect(9360, 2280, 2190, 330));
    // The structure grid keeps 600 twips free below it in the frame.
    QVERIFY(d.Structure->isVisible());
    QCOMPARE(d.Structure->y() + d.Structure->height() + Px(600), d.height());
    Trigger(&w, "Menu_edit");
    QCOMPARE(places(), browsing);
    QCOMPARE(d.cmdOpen->geometry(), TwipsRect(9360, 2280, 1095, 330));
    // Editing, the view button stands right beside the import button.
    QCOMPARE(d.CmdShow->geometry(), TwipsRect(9360 + 1095, 2280, 1095, 330));
    QCOMPARE(d.CmdQGys->isVisible(), supplier);
    Trigger(&w, "Menu_cancel");
    QCOMPARE(d.CmdShow->geometry(), TwipsRect(9360, 2280, 2190, 330));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// The three code options stand in one row above the frame, 30 twips from the
// top: the first at 3600 twips, each next one 100 twips after the one before
// it ends; adding shows them where they were laid.
void TestA4::codeOptionsStandInOneRowAboveTheFrame()
{
    GoodsBooks set;
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    const std::array<QCheckBox*, 3>& b = w.Detail->ChkBM;
    for (QCheckBox* c : b)
        QCOMPARE(c->parentWidget(), w.Client);
    const auto places = [&] {
        return QList<QRect>{b[0]->geometry(), b[1]->geometry(), b[2]->geometry()};
    };
    const QList<QRect> laid = places();
    // Each option is as wide as its whole caption, so the next one starts after it.
    for (QCheckBox* c : b)
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->text()));
    QCOMPARE(laid[0].topLeft(), QPoint(240, 2));  // 3600, 30 twips
    // The lefts are reckoned in twips and rounded to pixels once, not one from the other's pixels.
    const int left1 = laid[0].width() * 15 + 3700;
    QCOMPARE(laid[1].topLeft(), QPoint(Px(left1), 2));
    QCOMPARE(laid[2].topLeft(), QPoint(Px(left1 + laid[1].width() * 15 + 100), 2));
    QVERIFY(laid[1].left() > laid[0].right() && laid[2].left() > laid[1].right());
    QVERIFY(laid[2].right() < w.Client->width());
    Trigger(&w, "Menu_Add");
    for (QCheckBox* c : b)
        QVERIFY2(c->isVisible(), qPrintable(c->text()));
    QCOMPARE(places(), laid);
    Trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// With the code made from the name's initials the name box moves to the
// code's place and the code box behind it, each keeping its width.
void TestA4::pinyinOptionPutsTheNameFirst()
{
    GoodsBooks set;
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    GoodsDetail& d = *w.Detail;
    if (!d.ChkBM[0]->isEnabled())
        QSKIP("no pinyin table beside the tests");
    Trigger(&w, "Menu_Add");
    const QPoint codeLabel = d.Lab[0]->pos();
    const QPoint nameLabel = d.Lab[1]->pos();
    QCOMPARE(codeLabel.x(), Px(690));
    QCOMPARE(nameLabel.x(), Px(3900));
    d.ChkBM[0]->click();
    QCOMPARE(d.Txt[1]->geometry(), TwipsRect(1260, 360, 4695, 330));
    QCOMPARE(d.Txt[0]->geometry(), TwipsRect(6705, 360, 2040, 330));
    QCOMPARE(d.Lab[1]->pos(), codeLabel);
    QCOMPARE(d.Lab[0]->x(), Px(6090));
    QTRY_VERIFY_WITH_TIMEOUT(d.Txt[1]->hasFocus(), TestWaitMs());
    // Ticking the serial option puts the code first again.
    d.ChkBM[1]->click();
    QVERIFY(!d.ChkBM[0]->isChecked());
    QCOMPARE(d.Txt[0]->geometry(), TwipsRect(1260, 360, 2040, 330));
    QCOMPARE(d.Txt[1]->geometry(), TwipsRect(4440, 360, 4695, 330));
    QCOMPARE(d.Lab[0]->pos(), codeLabel);
    QCOMPARE(d.Lab[1]->pos(), nameLabel);
    Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

// A pinyin table whose entry has an empty letter line still loads, so the pinyin option is
// offered; the characters of that entry's range give no initial in the code.
void TestA4::pinyinTableEntryWithoutALetter()
{
    GoodsBooks set;
    QTemporaryDir folder;
    QFile table(folder.filePath(QStringLiteral("mspycode.dll")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // Header; "A" from -20319, no letter from -20318, "B" from -20317 (letters stored 24
    // below, codes 12 below their text).
    table.write("h\r\n)\r\n!&$'%-\r\n\r\n!&$'%,\r\n*\r\n!&$'%+\r\n");
    table.close();
    set.app().AppFolder = folder.path() + QLatin1Char('/');
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    GoodsDetail& d = *w.Detail;
    QVERIFY(d.ChkBM[0]->isEnabled());
    Trigger(&w, "Menu_Add");
    d.ChkBM[0]->click();
    QVERIFY(d.ChkBM[0]->isChecked());
    d.Txt[1]->setFocus();
    // 啊 (-20319), 阿 (-20318), 埃 (-20317).
    d.Txt[1]->setText(QStringLiteral("啊阿埃1"));
    QCOMPARE(d.Txt[0]->text(), QStringLiteral("AB1"));
    Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::priceNoteFollowsWithPrices_data()
{
    QTest::addColumn<int>("withPrices");
    QTest::newRow("prices kept") << 1;
    QTest::newRow("quantities only") << 0;
}

// Where the account set keeps prices, the price note opens captioned " " and
// shown, until the first save or cancel hides it; a set of quantities only
// hides it from the start.
void TestA4::priceNoteFollowsWithPrices()
{
    QFETCH(int, withPrices);
    GoodsBooks set;
    set.app().WithPrices = withPrices;
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    pickGoods(w, QStringLiteral("LS-M3"));
    w.TabS->setCurrentIndex(1);
    QLabel* note = w.Detail->LabPrice;
    QCOMPARE(note->isVisible(), withPrices != 0);
    if (withPrices != 0)
        QCOMPARE(note->text(), QStringLiteral(" "));
    Trigger(&w, "Menu_edit");
    QCOMPARE(note->isVisible(), withPrices != 0);
    Trigger(&w, "Menu_cancel");
    QVERIFY(note->isHidden());
    closeWindow(&w);
}

// The remark wraps a long text over its lines; Enter still moves on, and the
// text is kept to 3000 characters, typed or put in at once.
void TestA4::remarkHoldsSeveralLines()
{
    GoodsBooks set;
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    auto* remark = control<QPlainTextEdit>(&w, QStringLiteral("Txt6"));
    QVERIFY(remark);
    remark->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(remark->hasFocus(), TestWaitMs());
    remark->insertPlainText(QStringLiteral("一段很长的备注文字，").repeated(12));
    QVERIFY(remark->document()->firstBlock().layout()->lineCount() > 1);
    QTest::keyClick(remark, Qt::Key_Return);
    QVERIFY(!remark->toPlainText().contains(QLatin1Char('\n')));
    QVERIFY(!remark->hasFocus());
    remark->setPlainText(QString(3100, QLatin1Char('x')));
    QCOMPARE(remark->toPlainText().size(), 3000);
    remark->setPlainText(QString(2998, QLatin1Char('x')));
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, QStringLiteral("yzw"));
    QCOMPARE(remark->toPlainText(), QString(2998, QLatin1Char('x')) + QStringLiteral("yz"));
    remark->setPlainText(QStringLiteral("两行\n备注"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(set.text(QStringLiteral("SELECT F6 FROM TA4 WHERE F1 = 'LS-M3'")), QStringLiteral("两行备注"));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::editRenamesEverywhereAndKeepsPostedFigures()
{
    GoodsBooks set;
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("C1"), QStringLiteral("客户"), UnitKind::Customer});
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound,
                     QStringLiteral("采购入库单"), false, {{QStringLiteral("LS-M3"), 5, 0.1}}});
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('C1', 'LS-M3', 0.5)"));
    db.execute(QStringLiteral("INSERT INTO RkPrice (F1, F7, F9, F10) VALUES ('LS-M3', 0.11, 'x', '2024-05-01')"));
    db.execute(QStringLiteral("UPDATE TA4 SET BColor = 255 WHERE F1 = 'LS-M3'"));
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    QCOMPARE(edstu(&w), 2);
    // Another window audits a receipt while this goods is open in edit.
    db.execute(QStringLiteral("UPDATE TA4 SET F8 = 705, F7 = 0.125, Fje = 88.125 WHERE F1 = 'LS-M3'"));
    TypeBox(&w, 0, QStringLiteral("ls-m4"));
    TypeBox(&w, 5, QStringLiteral("9"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM TA4 WHERE F1 = 'LS-M3'")), 0);
    QCOMPARE(set.text(QStringLiteral("SELECT F1 FROM TB11 WHERE F0 = 'RK1'")), QStringLiteral("LS-M4"));
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F1 = 'LS-M4' AND F0 = 'CP-01'")), 1);
    QCOMPARE(set.text(QStringLiteral("SELECT F1 FROM KhPrice WHERE F0 = 'C1'")), QStringLiteral("LS-M4"));
    QCOMPARE(set.text(QStringLiteral("SELECT F1 FROM RkPrice")), QStringLiteral("LS-M4"));
    // The row was updated in place: its colour and the posted figures survive.
    const RecordSet rs = db.query(QStringLiteral("SELECT F8, F7, Fje, BColor FROM TA4 WHERE F1 = 'LS-M4'"));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.value(0, 0).toDouble(), 705.0);
    QCOMPARE(rs.value(0, 1).toDouble(), 0.125);
    QCOMPARE(rs.value(0, 2).toDouble(), 88.125);
    QCOMPARE(rs.value(0, 3).toInt(), 255);
    QCOMPARE(w.GD->textMatrix(w.CurrentRow, 0), QStringLiteral("LS-M4"));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// A new opening balance re-costs every posted line of the goods, which takes a while on a
// long history: the hourglass shows while the walk runs, and the arrow is back after it.
void TestA4::openingChangeRecostsUnderTheBusyPointer()
{
    GoodsBooks set;
    Database& db = set.db();
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QStringLiteral("A001"), DocKind::Inbound,
                     QStringLiteral("采购入库单"), false, {{QStringLiteral("LS-M3"), 5, 0.1}}});
    PostDocument(db, PostingRules::of(set.app()), QStringLiteral("RK1"), QStringLiteral("系统管理员"), {},
                 OutPriceRule::Zero);
    MessageScript msgs;
    msgs.allowAny();
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    TypeBox(&w, 10, QStringLiteral("10"));
    TypeBox(&w, 11, QStringLiteral("2"));
    QList<Qt::CursorShape> pointers;
    for (const TracedStatement& t : TraceStatements(db, [&] { Trigger(&w, "Menu_save"); }))
        if (t.sql.startsWith(QLatin1String("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ?")))
            pointers << t.pointer;
    QCOMPARE(pointers, QList<Qt::CursorShape>{Qt::WaitCursor});
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(set.text(QStringLiteral("SELECT F8 || '/' || Fje FROM TA4 WHERE F1 = 'LS-M3'")), QStringLiteral("15.0/2.5"));
    closeWindow(&w);
}

void TestA4::editStoresTheCostOfAGoodsWithoutStock_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<double>("openingQty");
    QTest::addColumn<bool>("costShown");
    QTest::addColumn<double>("cost");         // F7 after the save
    QTest::addColumn<double>("openingPrice"); // V4 after the save
    QTest::newRow("no stock, no opening quantity") << 0.0 << 0.0 << true << 8.5 << 8.5;
    QTest::newRow("no stock, an opening quantity") << 0.0 << 2.0 << true << 8.5 << 5.0;
    QTest::newRow("stock held") << 3.0 << 0.0 << false << 5.0 << 5.0;
}

// Editing a goods without stock, the cost typed into "当前库存均价" is the one
// stored, and without an opening quantity it is the opening price too; a goods
// in stock keeps the average its receipts gave it (the box is not offered).
void TestA4::editStoresTheCostOfAGoodsWithoutStock()
{
    QFETCH(double, stock);
    QFETCH(double, openingQty);
    QFETCH(bool, costShown);
    QFETCH(double, cost);
    QFETCH(double, openingPrice);
    GoodsBooks set;
    GoodsSpec g{QStringLiteral("G1"), QStringLiteral("垫圈")};
    g.cost = 5;
    g.stock = stock;
    g.amount = stock * 5;
    g.openingQty = openingQty;
    g.openingPrice = 5;
    g.openingAmount = openingQty * 5;
    AddGoods(set.db(), g);
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    pickGoods(w, QStringLiteral("G1"));
    Trigger(&w, "Menu_edit");
    QCOMPARE(edstu(&w), 2);
    QCOMPARE(w.Detail->Txt[5]->isVisible(), costShown);
    if (costShown)
        TypeBox(&w, 5, QStringLiteral("8.5"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    const RecordSet rs = set.db().query(QStringLiteral("SELECT F7, V4, F8 FROM TA4 WHERE F1 = 'G1'"));
    QCOMPARE(rs.value(0, 0).toDouble(), cost);
    QCOMPARE(rs.value(0, 1).toDouble(), openingPrice);
    QCOMPARE(rs.value(0, 2).toDouble(), stock);
    QCOMPARE(w.Detail->Txt[5]->text(), QString::number(cost, 'f', 2));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::deleteAsksThePlainQuestionAndTakesThePartOutOfStructures()
{
    GoodsBooks set;
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("CP-02"), QStringLiteral("大支架")});
    AddBomPart(db, QStringLiteral("CP-02"), QStringLiteral("LM-M3"), 8);
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound,
                     QStringLiteral("采购入库单"), false, {{QStringLiteral("LS-M3"), 5, 0.1}}});
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    pickGoods(w, QStringLiteral("LS-M3"));
    msgs.expect(QStringLiteral("本编码已经在系统中采用，不可以删除！"));
    Trigger(&w, "Menu_del");
    // A part two products use is asked about by its name alone.
    pickGoods(w, QStringLiteral("LM-M3"));
    msgs.expect(QStringLiteral("真的要删除螺母的资料吗？"), MB::No);
    Trigger(&w, "Menu_del");
    QCOMPARE(msgs.last().text, QStringLiteral("真的要删除螺母的资料吗？"));
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F1 = 'LM-M3'")), 2);
    msgs.expect(QStringLiteral("真的要删除螺母的资料吗？"), MB::Yes);
    Trigger(&w, "Menu_del");
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM TA4 WHERE F1 = 'LM-M3'")), 0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F1 = 'LM-M3'")), 0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F1 = 'LS-M3'")), 1);
    QVERIFY(!GridCodes(&w).contains(QStringLiteral("LM-M3")));
    QCOMPARE(msgs.pending(), 0);
    closeWindow(&w);
}

void TestA4::structureFillsUnderTheDisabledWindow()
{
    GoodsBooks set;
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(900, 600));
    pickGoods(w, QStringLiteral("CP-01"));
    w.GD->setFocus();
    QList<TracedStatement> reads;
    for (const TracedStatement& t : TraceStatements(set.db(), [&] { w.TabS->setCurrentIndex(1); }, &w))
        if (t.sql.contains(QLatin1String("FROM Bom LEFT JOIN TA4")))
            reads << t;
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads[0].pointer, Qt::WaitCursor);
    QVERIFY(!reads[0].watchedEnabled);
    // The window takes input again with the arrow, its structure filled.
    QVERIFY(w.isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(w.Detail->Structure->gdMx()->textMatrix(1, 0), QStringLiteral("LM-M3"));
    closeWindow(&w);
}

void TestA4::structureCopyWritesOnlyOnSave()
{
    GoodsBooks set;
    set.app().InboundRefPrice = 1;
    set.app().CostPlusFeePrice = 1;
    AddGoods(set.db(), {QStringLiteral("CP-02"), QStringLiteral("新支架")});
    set.db().execute(QStringLiteral("UPDATE TA4 SET RkF7 = 3 WHERE F1 = 'CP-02'"));
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("成品"));
    w.show();
    pickGoods(w, QStringLiteral("CP-02"));
    Trigger(&w, "Menu_edit");
    w.Detail->ChK->setChecked(true);
    QVERIFY(w.Detail->CmdCopy->isVisible());
    auto copy = [&] {
        WhenModal([](QWidget* picker) {
            QVERIFY(picker->findChild<QCheckBox*>(QStringLiteral("Chkstyle"))->isHidden());
            chooseInPicker(picker, {QStringLiteral("CP-01")});
        });
        w.Detail->CmdCopy->click();
    };
    copy();
    Grid* g = w.Detail->Structure->gdMx();
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("LM-M3"));
    QCOMPARE(g->textMatrix(2, 0), QStringLiteral("LS-M3"));
    // The reference price follows the copied cost and is stored at once,
    // for the goods being edited; the lines wait for the save.
    QCOMPARE(BoxText(&w, 12), QStringLiteral("0.64"));
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F0 = 'CP-02'")), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'CP-02'")).toDouble(), 0.64);
    Trigger(&w, "Menu_cancel");
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F0 = 'CP-02'")), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'CP-02'")).toDouble(), 0.64);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM RkPrice")), 0);
    QVERIFY(!w.Detail->ChK->isChecked());  // the stored record again: no structure

    Trigger(&w, "Menu_edit");
    w.Detail->ChK->setChecked(true);
    copy();
    // A second copy over filled lines asks first; No keeps the lines.
    msgs.expect(QStringLiteral("系统将清空下面表格中已有的数据"), MB::No);
    copy();
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("LM-M3"));
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F0 = 'CP-02'")), 2);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F6 FROM Bom WHERE F0 = 'CP-02' AND F1 = 'LS-M3'")).toDouble(), 4.0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F0 = 'CP-01'")), 2);
    QCOMPARE(msgs.pending(), 0);
    closeWindow(&w);
}

void TestA4::pickerBatchAddsPartsIntoTheStructure()
{
    GoodsBooks set;
    AddGoods(set.db(), {QStringLiteral("DP-01"), QStringLiteral("底盘")});
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    pickGoods(w, QStringLiteral("DP-01"));
    Trigger(&w, "Menu_edit");
    w.Detail->ChK->setChecked(true);
    StructureEditor* s = w.Detail->Structure;
    s->gdMx()->setCurrent(1, 0);
    s->GdMx_Click();
    QVERIFY(s->CmdQuery->isVisible());
    WhenModal([](QWidget* picker) {
        picker->findChild<QCheckBox*>(QStringLiteral("Chkstyle"))->setChecked(true);
        chooseInPicker(picker, {QStringLiteral("LM-M3"), QStringLiteral("LS-M3")});
        QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
    });
    QTest::mousePress(s->CmdQuery, Qt::LeftButton);
    QCOMPARE(s->lines().size(), 2);
    Trigger(&w, "Menu_save");
    QCOMPARE(edstu(&w), 0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F0 = 'DP-01'")), 2);
    QCOMPARE(set.text(QStringLiteral("SELECT F11 FROM TA4 WHERE F1 = 'DP-01'")), QStringLiteral("1"));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::ctrlSlashPickKeepsTheCursorInTheStructure()
{
    GoodsBooks set;
    AddGoods(set.db(), {QStringLiteral("DP-01"), QStringLiteral("底盘")});
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    pickGoods(w, QStringLiteral("DP-01"));
    Trigger(&w, "Menu_edit");
    w.Detail->ChK->setChecked(true);
    StructureEditor* s = w.Detail->Structure;
    s->gdMx()->setCurrent(1, 0);
    s->GdMx_Click();
    auto* editor = s->findChild<QLineEdit*>(QStringLiteral("TxtEnter"));
    QVERIFY(editor && editor->isVisible());
    editor->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    bool picked = false;
    WhenModal([&](QWidget* picker) {
        picked = true;
        chooseInPicker(picker, {QStringLiteral("LM-M3")});
    });
    QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier);
    QVERIFY(picked);
    QCOMPARE(editor->text(), QStringLiteral("LM-M3"));
    // The cursor is back in the structure's cell, ready for Enter, once the
    // window is active again.
    QVERIFY(editor->isVisible());
    QCOMPARE(w.focusWidget(), editor);
    w.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(editor->hasFocus(), TestWaitMs());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(s->gdMx()->textMatrix(1, 0), QStringLiteral("LM-M3"));
    msgs.expect(QString());
    Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::picturesGetTheirOwnFilesAndStayRelative()
{
    GoodsBooks set;
    QTemporaryDir source;
    const QString first = writePicture(source.path() + QLatin1Char('/'), QStringLiteral("a.png"), Qt::yellow);
    const QString second = writePicture(source.path() + QLatin1Char('/'), QStringLiteral("b.bmp"), Qt::red);
    MessageScript msgs;
    DialogScript dialogs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    // Browsing, the picture cannot be changed.
    QVERIFY(w.Detail->cmdOpen->isHidden());
    // Two goods get pictures within the same second: two files.
    for (const auto& [code, file] : {std::pair{QStringLiteral("LS-M3"), first}, std::pair{QStringLiteral("LM-M3"), second}}) {
        pickGoods(w, code);
        Trigger(&w, "Menu_edit");
        dialogs.openFile(file);
        w.Detail->cmdOpen->click();
        QVERIFY(w.Detail->LabInfo->text().startsWith(QStringLiteral("#PicPath#\\")));
        Trigger(&w, "Menu_save");
        QCOMPARE(edstu(&w), 0);
    }
    const QString ref1 = set.text(QStringLiteral("SELECT F9 FROM TA4 WHERE F1 = 'LS-M3'"));
    const QString ref2 = set.text(QStringLiteral("SELECT F9 FROM TA4 WHERE F1 = 'LM-M3'"));
    QVERIFY(ref1.startsWith(QStringLiteral("#PicPath#\\")));
    QVERIFY(ref2.startsWith(QStringLiteral("#PicPath#\\")));
    QVERIFY(ref1 != ref2);
    const QString path1 = ResolvePictureReference(set.app().AccountSetFolder, ref1);
    const QString path2 = ResolvePictureReference(set.app().AccountSetFolder, ref2);
    QVERIFY(QImage(path1).pixelColor(160, 120) == QColor(Qt::yellow));
    QVERIFY(QImage(path2).pixelColor(160, 120) == QColor(Qt::red));
    // After the save the shown record names its picture, and saving it again keeps the reference relative.
    QCOMPARE(w.Detail->LabInfo->text(), path2);
    Trigger(&w, "Menu_edit");
    TypeBox(&w, 6, QStringLiteral("再存一次"));
    Trigger(&w, "Menu_save");
    QCOMPARE(set.text(QStringLiteral("SELECT F9 FROM TA4 WHERE F1 = 'LM-M3'")), ref2);
    // Cancelling the choice takes the picture off the goods.
    Trigger(&w, "Menu_edit");
    dialogs.openFile(QString());
    w.Detail->cmdOpen->click();
    QCOMPARE(w.Detail->LabInfo->text(), QStringLiteral("双击此处导入图片"));
    Trigger(&w, "Menu_save");
    QCOMPARE(set.text(QStringLiteral("SELECT F9 FROM TA4 WHERE F1 = 'LM-M3'")), QStringLiteral("双击此处导入图片"));
    QVERIFY(QFile::exists(path2));  // the file stays in the folder
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::classFollowsTheWindow()
{
    GoodsBooks set;
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), true);
    MessageScript msgs;
    {
        auto& w = *new A4(set.app(), set.app().ProductTerm);
        w.show();
        QVERIFY(w.CompositeAllowed);
        QVERIFY(!w.Detail->ChK->isHidden());
        // The structure of CP-01 is taken off: it stays a finished product,
        // in the list it was saved from.
        pickGoods(w, QStringLiteral("CP-01"));
        Trigger(&w, "Menu_edit");
        QVERIFY(w.Detail->ChK->isChecked());
        w.Detail->ChK->setChecked(false);
        Trigger(&w, "Menu_save");
        QCOMPARE(edstu(&w), 0);
        QCOMPARE(set.count(QStringLiteral("SELECT Fcplj FROM TA4 WHERE F1 = 'CP-01'")), 1);
        QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM Bom WHERE F0 = 'CP-01'")), 0);
        QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("CP-01")});
        // A new goods saved there unticked is a finished product too.
        Trigger(&w, "Menu_Add");
        w.Detail->Txt[0]->setText(QStringLiteral("CP-02"));
        w.Detail->Txt[1]->setText(QStringLiteral("支架"));
        Trigger(&w, "Menu_save");
        QCOMPARE(set.count(QStringLiteral("SELECT Fcplj FROM TA4 WHERE F1 = 'CP-02'")), 1);
        closeWindow(&w);
    }
    // The parts window does not offer the box: what it saves is a part.
    auto& w = *new A4(set.app(), set.app().PartTerm);
    w.show();
    QVERIFY(!w.CompositeAllowed);
    QVERIFY(w.Detail->ChK->isHidden());
    pickGoods(w, QStringLiteral("LS-M3"));
    Trigger(&w, "Menu_edit");
    Trigger(&w, "Menu_save");
    QCOMPARE(set.count(QStringLiteral("SELECT Fcplj FROM TA4 WHERE F1 = 'LS-M3'")), 0);
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::queryKeepsTheWindowsClass_data()
{
    QTest::addColumn<QString>("remark");
    QTest::newRow("plain words") << "加急";
    QTest::newRow("words of a statement") << "加急 order by 日期";
}

// With separate part and product files a query lists the window's class only,
// whatever the words of its condition's value.
void TestA4::queryKeepsTheWindowsClass()
{
    QFETCH(QString, remark);
    GoodsBooks set;
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), true);
    set.db().execute(QStringLiteral("UPDATE TA4 SET F6 = ? WHERE F1 IN ('LS-M3', 'CP-01')"), {remark});
    MessageScript msgs;
    A4& w = showGoods(set.app(), set.app().PartTerm, QSize(1000, 640));
    WhenModal([remark](QWidget* dialog) {
        auto* q = qobject_cast<Query*>(dialog);
        QVERIFY(q);
        q->CmbF->setCurrentIndex(6);  // 备注
        q->CmbF_Click();
        q->cmbGx->setCurrentText(QStringLiteral("包含(like)"));
        q->Txt->setText(remark);
        q->CmdQuery->click();
    });
    Trigger(&w, "Menu_query");
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("LS-M3")});
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// A save starts by taking the cursor to the code box; a refusal leaves it
// there, unless it names another box (an unknown category: the category).
void TestA4::refusedSaveLeavesTheFocusOnTheCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty name") << "DZ-1" << "" << "个" << "000.无类别" << "品名不能为空！" << "Txt0";
    QTest::newRow("unit is a number") << "DZ-1" << "垫子" << "5kg" << "000.无类别" << "计量单位不能是数字!" << "Txt0";
    QTest::newRow("empty category") << "DZ-1" << "垫子" << "个" << "" << "所属类别不能为空！" << "Txt0";
    QTest::newRow("unknown category") << "DZ-1" << "垫子" << "个" << "999" << "所属类别编码输入错误！" << "CmbLB";
    QTest::newRow("taken code") << "LS-M3" << "垫子" << "个" << "000.无类别" << "已经使用了" << "Txt0";
}

void TestA4::refusedSaveLeavesTheFocusOnTheCode()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, category);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    GoodsBooks set;
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, code);
    TypeBox(&w, 1, name);
    w.Detail->CmbDW->setEditText(unit);
    w.Detail->CmbLB->setEditText(category);
    // The clerk was last in the remark box.
    w.Detail->Txt6->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.Detail->Txt6->hasFocus(), TestWaitMs());
    msgs.expect(message);
    Trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(edstu(&w), 1);
    QWidget* now = QApplication::focusWidget();
    if (now && now->objectName().isEmpty() && now->parentWidget())
        now = now->parentWidget();  // the category chooser's own line box
    QVERIFY(now);
    QCOMPARE(now->objectName(), focus);
    Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::saveLookUpThatCannotBeRead_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("message");
    // The category read as none: the category's refusal, nothing stored.
    QTest::newRow("category") << "SELECT F2 FROM TA3 WHERE F1 = ?" << "所属类别编码输入错误！";
    // The code read as nobody's: the save goes on and stores the goods.
    QTest::newRow("code") << "SELECT 1 FROM TA4 WHERE F1 = ?" << "";
    // The same name and spec read as no other goods: no question, the goods is stored.
    QTest::newRow("same name") << "SELECT F1 FROM TA4 WHERE F2 = ? AND F5 = ?" << "";
}

// A look-up of the save that cannot be read counts as nothing found: for the category
// that is its refusal, for the code and the same name and spec the save goes on.
void TestA4::saveLookUpThatCannotBeRead()
{
    QFETCH(QString, fragment);
    QFETCH(QString, message);
    GoodsBooks set;
    // Where the same-name look-up fails, a goods of the same name and spec stands, which
    // the save otherwise asks about.
    const QString spec = QStringLiteral("M8");
    if (fragment.contains(QLatin1String("F5"))) {
        AddGoods(set.db(), {QStringLiteral("DZ-0"), QStringLiteral("垫子")});
        set.db().execute(QStringLiteral("UPDATE TA4 SET F5 = ? WHERE F1 = 'DZ-0'"), {spec});
    }
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, QStringLiteral("DZ-1"));
    TypeBox(&w, 1, QStringLiteral("垫子"));
    TypeBox(&w, 4, spec);
    w.Detail->CmbDW->setEditText(QStringLiteral("个"));
    w.Detail->CmbLB->setEditText(QStringLiteral("000.无类别"));
    if (!message.isEmpty())
        msgs.expect(message);
    {
        FailingStatements failing(set.db(), fragment);
        Trigger(&w, "Menu_save");
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(msgs.last().text, message);
        QCOMPARE(msgs.last().icon(), MB::Information);
        QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    }
    QCOMPARE(edstu(&w), message.isEmpty() ? 0 : 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA4 WHERE F1 = 'DZ-1'")).toInt(),
             message.isEmpty() ? 1 : 0);
    if (!message.isEmpty())
        Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

// The list's column sort orders every goods, also a last one whose name
// begins like a totals label: the goods list has no totals row.
void TestA4::listSortTakesEveryGoods()
{
    GoodsBooks set;
    AddGoods(set.db(), {QStringLiteral("ZZ-1"), QStringLiteral("合计尺")});
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(900, 600));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    auto sortByHeader = [&w](int col) {
        WhenPopup([](QMenu* menu) { ChoosePopupItem(menu, QStringLiteral("Menu_sortBy")); });
        QHeaderView* header = w.GD->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    sortByHeader(0);
    QCOMPARE(GridCodes(&w), (QStringList{"CP-01", "LM-M3", "LS-M3", "ZZ-1"}));
    sortByHeader(0);
    QCOMPARE(GridCodes(&w), (QStringList{"ZZ-1", "LS-M3", "LM-M3", "CP-01"}));
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::listDataColumnsWidenWhenEntered_data()
{
    QTest::addColumn<bool>("costSeen");
    QTest::newRow("cost seen") << true;
    QTest::newRow("cost not seen") << false;
}

// The list's data columns of no width (class code, sale price ... stock) take the current
// cell from the arrow keys and widen to its text, so the stock column can be sorted, as
// numbers; the cost price hidden from the operator is never entered.
void TestA4::listDataColumnsWidenWhenEntered()
{
    QFETCH(bool, costSeen);
    GoodsBooks set;
    set.app().CanSeeCost = costSeen ? -1 : 0;
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 1200 WHERE F1 = 'LS-M3'"));
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(900, 600));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Grid* gd = w.GD;
    for (int c = 7; c <= 14; ++c)
        QCOMPARE(gd->colWidth(c), 0);
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(1, 4).center());
    QCOMPARE(gd->col(), 4);
    QTest::keyClick(gd, Qt::Key_Right);
    QCOMPARE(gd->col(), costSeen ? 5 : 6);
    QCOMPARE(gd->colWidth(5) > 0, costSeen);
    const QFontMetricsF metrics(QApplication::font());
    for (int c = gd->col() + 1; c <= 14; ++c) {
        QTest::keyClick(gd, Qt::Key_Right);
        QCOMPARE(gd->col(), c);
        const int wanted = int(std::ceil(metrics.horizontalAdvance(gd->textMatrix(1, c)))) * 15 + 100;
        QTRY_VERIFY2_WITH_TIMEOUT(gd->colWidth(c) >= wanted,
                                  qPrintable(QStringLiteral("column %1: %2 twips").arg(c).arg(gd->colWidth(c))), TestWaitMs());
    }
    // The stock column's caption takes a click: its sort orders the goods by their stock as numbers.
    WhenPopup([](QMenu* menu) { ChoosePopupItem(menu, QStringLiteral("Menu_sortBy")); });
    QHeaderView* header = gd->horizontalHeader();
    gd->scrollTo(gd->model()->index(0, 14));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(14) + header->sectionSize(14) / 2, header->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(GridCodes(&w), (QStringList{"CP-01", "LM-M3", "LS-M3"}), TestWaitMs());
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// While browsing a detail box passes the focus to the tab strip, so nothing
// is typed into the code shown; while editing a focused box is light cyan.
void TestA4::detailBoxesTakeTheFocusOnlyWhileEditing()
{
    GoodsBooks set;
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    pickGoods(w, QStringLiteral("LS-M3"));
    w.TabS->setCurrentIndex(1);
    QLineEdit* code = w.Detail->Txt[0];
    QCOMPARE(code->text(), QStringLiteral("LS-M3"));
    code->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.TabS->hasFocus(), TestWaitMs());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    QCOMPARE(code->text(), QStringLiteral("LS-M3"));
    // The stock box keeps the focus it is given; Enter moves on as Tab.
    w.Detail->TxtSL->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.Detail->TxtSL->hasFocus(), TestWaitMs());
    QTest::keyClick(w.Detail->TxtSL, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Detail->TxtSL->hasFocus(), TestWaitMs());
    Trigger(&w, "Menu_edit");
    QLineEdit* name = w.Detail->Txt[1];
    name->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), TestWaitMs());
    QCOMPARE(name->palette().color(QPalette::Base), EditFocusColour::editColour());
    w.Detail->Txt[4]->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.Detail->Txt[4]->hasFocus(), TestWaitMs());
    QVERIFY(name->palette().color(QPalette::Base) != EditFocusColour::editColour());
    Trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

// With both reference-price settings on and the cost basis, showing a
// product stores (1 + fee rate) x its structure cost as its reference price.
void TestA4::refPriceFollowsTheStructureWhenShown()
{
    GoodsBooks set;
    set.app().InboundRefPrice = 1;
    set.app().CostPlusFeePrice = 1;
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), true);
    // Parts costing 100 in all, fee rate 0.1.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F7 = 20 WHERE F1 = 'LS-M3'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET F7 = 10 WHERE F1 = 'LM-M3'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET F701 = 0.1, RkF7 = 7 WHERE F1 = 'CP-01'"));
    MessageScript msgs;
    auto& w = *new A4(set.app(), set.app().ProductTerm);
    w.show();
    pickGoods(w, QStringLiteral("CP-01"));
    w.TabS->setCurrentIndex(1);
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(w.Detail->Txt[12]->text(), QStringLiteral("110.00"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = 'CP-01'")).toDouble(), 110.0);
    QCOMPARE(set.count(QStringLiteral("SELECT count(*) FROM RkPrice")), 0);  // no history row
    QCOMPARE(msgs.count(), 0);
    closeWindow(&w);
}

void TestA4::labelsAnswerTheMouseAsTheirTableSays_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("hand");       // a hand pointer and an underline under the mouse
    QTest::addColumn<QString>("click");   // "" nothing, "history" the price history, "composite" the box toggles
    QTest::addColumn<int>("button");      // the mouse button clicked
    const QString historyTip = QStringLiteral("点击这里查看历史参考价");
    const int left = int(Qt::LeftButton);
    for (bool editing : {false, true}) {
        const char* state = editing ? "editing" : "browsing";
        QStringList plain;
        for (int i = 0; i <= 16; ++i)
            if (i != 12 && i != 13)
                plain << QStringLiteral("Lab%1").arg(i);
        plain << QStringLiteral("LabInfo") << (editing ? QStringLiteral("LabPrice") : QStringLiteral("LabSL"));
        for (const QString& name : plain)
            QTest::addRow("%s %s", qPrintable(name), state) << name << editing << QString() << false << QString()
                                                             << left;
        QTest::addRow("Lab13 %s", state) << QStringLiteral("Lab13") << editing << historyTip << true
                                         << QStringLiteral("history") << left;
        QTest::addRow("Lab12 %s", state) << QStringLiteral("Lab12") << editing << QString() << false
                                         << (editing ? QStringLiteral("composite") : QString()) << left;
        // A click is the left button's: another button's answers nothing.
        for (const auto& [name, button] : {std::pair{"right", Qt::RightButton}, std::pair{"middle", Qt::MiddleButton}}) {
            QTest::addRow("Lab13 %s, %s button", state, name)
                << QStringLiteral("Lab13") << editing << historyTip << true << QString() << int(button);
            QTest::addRow("Lab12 %s, %s button", state, name)
                << QStringLiteral("Lab12") << editing << QString() << false << QString() << int(button);
        }
    }
}

// Of the detail tab's labels only the inbound reference price's promises a
// click (tool tip, hand pointer, underline) and opens the price history; the
// composite caption toggles its box while editing; every other label, the fee
// rate's beside it included, shows no tip and answers no click. A click is the
// left button's.
void TestA4::labelsAnswerTheMouseAsTheirTableSays()
{
    QFETCH(QString, label);
    QFETCH(bool, editing);
    QFETCH(QString, toolTip);
    QFETCH(bool, hand);
    QFETCH(QString, click);
    QFETCH(int, button);
    GoodsBooks set;
    set.app().InboundRefPrice = 1;
    set.app().CostPlusFeePrice = 1;
    set.offerSupplierAndAttribute(true, QStringLiteral("颜色"));
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");  // the sale price's label shows
    MessageScript msgs;
    A4& w = showGoods(set.app(), set.app().ProductTerm, QSize(1000, 640));
    pickGoods(w, QStringLiteral("CP-01"));
    w.TabS->setCurrentIndex(1);
    if (editing)
        Trigger(&w, "Menu_edit");
    QLabel* l = w.Detail->findChild<QLabel*>(label);
    QVERIFY(l);
    QVERIFY2(l->isVisible(), "every label of the table is shown in its state");
    QCOMPARE(l->toolTip(), toolTip);
    QCOMPARE(l->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);

    QEnterEvent enter(QPointF(2, 2), l->mapTo(&w, QPointF(2, 2)), l->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(l, &enter);
    QCOMPARE(l->font().underline(), hand);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(l, &leave);
    QVERIFY(!l->font().underline());

    QString opened;
    WhenBlocking([] { return QApplication::activeModalWidget(); },
                 [&opened](QWidget* d) {
                     opened = d->objectName();
                     CloseOpenWindow(d);
                 });
    const bool composite = w.Detail->ChK->isChecked();
    const int edstu = w.Edstu;
    QTest::mouseClick(l, Qt::MouseButton(button), {}, QPoint(2, 2));
    QCOMPARE(opened, click == QLatin1String("history") ? QStringLiteral("RkPrice") : QString());
    QCOMPARE(w.Detail->ChK->isChecked(), click == QLatin1String("composite") ? !composite : composite);
    QCOMPARE(w.Edstu, edstu);
    QCOMPARE(msgs.count(), 0);
    if (editing)
        Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::conversionAsksNoRight()
{
    GoodsBooks set;
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), true);
    // An operator who may only look at basic data converts as well.
    LoginWithBasicWord(set, 1011);
    MessageScript msgs;
    auto& w = *new A4(set.app(), QStringLiteral("零件"));
    QVERIFY(w.Menu_Trun->isVisible());
    QCOMPARE(GridCodes(&w), (QStringList{QStringLiteral("LM-M3"), QStringLiteral("LS-M3")}));
    pickGoods(w, QStringLiteral("LS-M3"));
    msgs.expect(QStringLiteral("真的要把[LS-M3]从归属于[零件]转换为归属于[成品]吗？"), MB::Cancel);
    Trigger(&w, "Menu_Trun");
    QCOMPARE(set.count(QStringLiteral("SELECT Fcplj FROM TA4 WHERE F1 = 'LS-M3'")), 0);
    msgs.expect(QStringLiteral("真的要把[LS-M3]"), MB::OK);
    Trigger(&w, "Menu_Trun");
    QCOMPARE(set.count(QStringLiteral("SELECT Fcplj FROM TA4 WHERE F1 = 'LS-M3'")), 1);
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("LM-M3")});
    QCOMPARE(w.CurrentRow, 1);
    msgs.expect(QStringLiteral("真的要把[LM-M3]"), MB::OK);
    Trigger(&w, "Menu_Trun");
    QCOMPARE(w.ListCount, 0);
    msgs.expect(QStringLiteral("请选择要转换的数据！"));
    Trigger(&w, "Menu_Trun");
    QCOMPARE(msgs.pending(), 0);
    closeWindow(&w);
}

void TestA4::structureExportHasItsTitle()
{
    GoodsBooks set;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("bom.csv"));
    MessageScript msgs;
    msgs.allowAny(MB::No);
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    pickGoods(w, QStringLiteral("CP-01"));
    w.TabS->setCurrentIndex(1);
    QVERIFY(!w.Detail->Structure->isHidden());
    WhenExportWindow(file, 1);
    Trigger(&w, "Menu_TE");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.contains(QStringLiteral(",,产品构成表(BOM)")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral(",产品编码：,CP-01,品名规格：,组装支架 ")));
    QVERIFY(text.contains(QStringLiteral("LS-M3")));
    closeWindow(&w);
}

// The goods list keeps its own proportions over the grid's width, from the
// first showing and after a resize.
void TestA4::listColumnsFillTheGrid()
{
    GoodsBooks set;
    // A row colour reaches the goods' columns, not the attribute and supplier columns.
    set.db().execute(QStringLiteral("UPDATE TA4 SET BColor = 255, FColor = 65280 WHERE F1 = 'LS-M3'"));
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(900, 560));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QVERIFY2(ListColumnsFillRefusal(&w).isEmpty(), qPrintable(ListColumnsFillRefusal(&w)));
    // Code, name and category share the width; the name is widest.
    QVERIFY(w.GD->columnWidth(1) > w.GD->columnWidth(0));
    // Texts stand left, the category name and the unit centred, the price right.
    const int hAlign[] = {int(Qt::AlignLeft), int(Qt::AlignLeft), int(Qt::AlignLeft), int(Qt::AlignHCenter),
                          int(Qt::AlignHCenter), int(Qt::AlignRight), int(Qt::AlignLeft)};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(int(w.GD->colAlignment(c) & Qt::AlignHorizontal_Mask), hAlign[c]);
    const int row = int(GridCodes(&w).indexOf(QStringLiteral("LS-M3"))) + 1;
    QVERIFY(row > 0);
    for (int c : {0, 6, 14}) {
        QCOMPARE(w.GD->cellBackColor(row, c), Grid::colorFromValue(255));
        QCOMPARE(w.GD->cellForeColor(row, c), Grid::colorFromValue(65280));
    }
    for (int c : {15, 16}) {
        QVERIFY(w.GD->cellBackColor(row, c) != Grid::colorFromValue(255));
        QVERIFY(w.GD->cellForeColor(row, c) != Grid::colorFromValue(65280));
    }
    w.resize(1300, 560);
    QCoreApplication::processEvents();
    QVERIFY2(ListColumnsFillRefusal(&w).isEmpty(), qPrintable(ListColumnsFillRefusal(&w)));
    closeWindow(&w);
}

void TestA4::listColumnsAreSharesOfTheWholeGrid_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("neither") << false << QString();
    QTest::newRow("attribute and supplier") << true << QStringLiteral("颜色");
}

// The columns are the list's shares of the grid's whole width, each rounded
// to whole twips, with no scroll bar taken off first.
void TestA4::listColumnsAreSharesOfTheWholeGrid()
{
    QFETCH(bool, supplier);
    QFETCH(QString, attribute);
    GoodsBooks set;
    set.offerSupplierAndAttribute(supplier, attribute);
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 560));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    const double g = w.GD->width() * 15;
    const int c0 = int(std::nearbyint(g / 7 - 70));
    const int c5 = int(std::nearbyint(g / 14 - 25));
    const int c14th = int(std::nearbyint(g / 14));
    const int c6 = (attribute.isEmpty() ? 2 * c5 : c14th) + (supplier ? 0 : c5);
    const QList<int> want{c0, int(std::nearbyint(c0 * 1.5)), c0, c0, int(std::nearbyint(c0 / 2.0)), c5, c6,
                          attribute.isEmpty() ? 0 : c14th, supplier ? c14th : 0};
    QList<int> shown;
    for (int c : {0, 1, 2, 3, 4, 5, 6, 15, 16})
        shown << Grid::twipsToPixels(w.GD->colWidth(c));
    QList<int> wantPx;
    for (int t : want)
        wantPx << Grid::twipsToPixels(t);
    QCOMPARE(shown, wantPx);
    closeWindow(&w);
}

void TestA4::screenshot()
{
    // A picture of the window for a person to look at: VX_SCREENSHOTS=<folder>.
    const QString dir = qEnvironmentVariable("VX_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("VX_SCREENSHOTS not set");
    GoodsBooks set;
    QTemporaryDir source;
    const QString file = writePicture(source.path() + QLatin1Char('/'), QStringLiteral("p.png"), QColor(250, 200, 60));
    const PictureImport pic = ImportGoodsPicture(set.app().AccountSetFolder, file, QDateTime::currentDateTime());
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9 = ?, F6 = '样品' WHERE F1 = 'CP-01'"), {pic.reference});
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 640));
    w.grab().save(dir + QStringLiteral("/A4-list.png"));
    pickGoods(w, QStringLiteral("CP-01"));
    w.TabS->setCurrentIndex(1);
    QTest::qWait(100);
    w.grab().save(dir + QStringLiteral("/A4-detail.png"));
    MessageScript msgs;
    Trigger(&w, "Menu_edit");
    QTest::qWait(100);
    w.grab().save(dir + QStringLiteral("/A4-edit.png"));
    Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::messagesBreakTheirLinesWithCarriageReturns_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("closing while adding")
        << "close"
        << "正在有数据被编辑,现在退出会造成本次编辑的数据丢失。\r\r请您首先点击窗口左上角[保存]或[取消]菜单结束本次编辑。";
    QTest::newRow("copying over a structure")
        << "copy" << "系统将清空下面表格中已有的数据，并且把成品[CP-01]的构成表写入下面表格！\r\r确实要继续吗？";
    QTest::newRow("same name and specification")
        << "same name"
        << "在系统内已经设置过名称为[螺丝] 规格为[]的货品编码为[LS-M3]。\r\r"
           "您确实要新建这个名称和规格相同但货品编码不同的档案吗？";
    QTest::newRow("taken code with the pinyin option")
        << "suggestion"
        << "[螺丝]已经使用了LS-M3这个编码，请重新设置编码后再点击[保存]！\r\r建议使用[LS-M3001]，是否采纳这个建议？";
    QTest::newRow("opening figures of a new goods")
        << "opening" << "当前库存均价 12 与年初数量金额不相符,\r\r当前成本单价应为: 12.50 !\r\r系统将强制更正!";
    QTest::newRow("opening figures changed by an edit")
        << "recost"
        << "由于您修改了初始数量或初始金额，当前当前库存均价 0.12 也随之发生变化,\r\r当前成本单价应为: 2.50\r\r"
           "系统已自动更新!";
}

// The goods window's questions and notices part their lines with carriage
// returns, as written.
void TestA4::messagesBreakTheirLinesWithCarriageReturns()
{
    QFETCH(QString, step);
    QFETCH(QString, text);
    GoodsBooks set;
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("成品"), QSize(1000, 640));
    GoodsDetail& d = *w.Detail;
    const QString firstLine = text.section(QLatin1Char('\r'), 0, 0);
    if (step == "copy") {
        pickGoods(w, QStringLiteral("CP-01"));
        Trigger(&w, "Menu_edit");
        WhenModal([](QWidget* picker) { chooseInPicker(picker, {QStringLiteral("CP-01")}); });
        msgs.expect(firstLine, MB::No);
        d.CmdCopy->click();
    } else if (step == "recost") {
        pickGoods(w, QStringLiteral("LS-M3"));
        Trigger(&w, "Menu_edit");
        TypeBox(&w, 10, QStringLiteral("10"));
        TypeBox(&w, 11, QStringLiteral("25"));
        msgs.expect(firstLine);
        Trigger(&w, "Menu_save");
    } else {
        Trigger(&w, "Menu_Add");
        if (step == "suggestion") {
            if (!d.ChkBM[0]->isEnabled())
                QSKIP("no pinyin table beside the tests");
            // The name first: with the option ticked a changed name rewrites the code.
            TypeBox(&w, 1, QStringLiteral("螺丝"));
            d.ChkBM[0]->click();
            TypeBox(&w, 0, QStringLiteral("LS-M3"));
        } else {
            TypeBox(&w, 0, QStringLiteral("N-1"));
            TypeBox(&w, 1, step == "opening" ? QStringLiteral("垫子") : QStringLiteral("螺丝"));
        }
        if (step == "opening") {
            TypeBox(&w, 10, QStringLiteral("10"));
            TypeBox(&w, 11, QStringLiteral("125"));
            TypeBox(&w, 5, QStringLiteral("12"));
        }
        msgs.expect(firstLine, MB::No);
        if (step == "close")
            w.close();
        else
            Trigger(&w, "Menu_save");
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text, text);
    msgs.allowAny();
    if (edstu(&w) != 0)
        Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

VX_REGISTER_TEST(TestA4)
#include "tst_a4.moc"

void TestA4::menuBarFollowsTheState_data()
{
    QTest::addColumn<QStringList>("commands");  // run one after the other on the first goods
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("returnEnabled");
    const QStringList browsing{"Menu_Add", "Menu_edit", "Menu_del", "Menu_query", "Menu_TE",
                               "Menu_print", "Menu_Txm", "Menu_Return"};
    const QStringList editing{"Menu_Txm", "Menu_save", "Menu_cancel", "Menu_Return"};
    QTest::newRow("browsing") << QStringList{} << browsing << true;
    QTest::newRow("adding") << QStringList{"Menu_Add"} << editing << false;
    QTest::newRow("editing") << QStringList{"Menu_edit"} << editing << false;
    QTest::newRow("after a cancel") << QStringList{"Menu_edit", "Menu_cancel"} << browsing << true;
}

// The barcode item stays on the bar in every state; the record commands give
// way to Save and Cancel while a goods is added or edited.
void TestA4::menuBarFollowsTheState()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, shown);
    QFETCH(bool, returnEnabled);
    GoodsBooks set;
    set.app().Menus.setVisible(QStringLiteral("Menu_AA6"), false);
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 700));
    for (const QString& c : commands)
        Trigger(&w, c.toLatin1().constData());
    QCOMPARE(shownMenuItems(&w), shown);
    QCOMPARE(w.Menu_Return->isEnabled(), returnEnabled);
    if (edstu(&w) != 0)
        Trigger(&w, "Menu_cancel");
    closeWindow(&w);
}

void TestA4::openingCountsTheList_data()
{
    QTest::addColumn<int>("goods");
    QTest::addColumn<QString>("status");
    QTest::newRow("empty goods table") << 0 << "共 0 条记录 当前为第 1 条";
    QTest::newRow("two goods") << 2 << "共 2 条记录 当前为第 1 条";
}

// Opening the goods window writes the status line, also over an empty list.
void TestA4::openingCountsTheList()
{
    QFETCH(int, goods);
    QFETCH(QString, status);
    RecordBooks set;
    set.db().execute(QStringLiteral("DELETE FROM TA4"));
    for (int i = 1; i <= goods; ++i)
        AddGoods(set.db(), {QStringLiteral("G%1").arg(i), QStringLiteral("货品%1").arg(i)});
    set.frame.panels[4] = QStringLiteral("账套甲");
    MessageScript msgs;
    A4& w = showGoods(set.app(), QStringLiteral("货品"), QSize(1000, 700));
    QCOMPARE(set.status(), status);
    QCOMPARE(w.ListCount, goods);
    closeWindow(&w);
}

// Print hands the listed goods to the print window: one staged row per goods,
// the code, name and unit in the fields the goods layout reads.
void TestA4::listPrintStagesTheGoods()
{
    GoodsBooks set;
    FakePrinters::Installation printers(set.folder());
    auto& w = *new A4(set.app(), QStringLiteral("货品"));
    w.show();
    QString staged;
    bool shown = false;
    WhenModal([&](QWidget* m) {
        auto* window = qobject_cast<Myprn*>(m);
        QVERIFY2(window, qPrintable(m->metaObject()->className()));
        shown = true;
        staged = set.text(QStringLiteral("SELECT group_concat(F1 || '/' || F2 || '/' || F5, ' ') "
                                         "FROM (SELECT * FROM temp.Plist ORDER BY F0)"));
        window->close();
    });
    Trigger(&w, "Menu_print");
    QVERIFY(shown);
    QCOMPARE(staged, QStringLiteral("CP-01/组装支架/个 LM-M3/螺母/个 LS-M3/螺丝/个"));
    closeWindow(&w);
}
