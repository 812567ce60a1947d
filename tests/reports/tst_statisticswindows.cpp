#include "support/print/CapturedPrint.h"
#include "ReportBooks.h"
#include "core/App.h"
#include "core/DocTypes.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "basicdata/QueryGys.h"
#include "reports/Register.h"
#include "reports/StatisticsReportForm.h"
#include "support/Builders.h"
#include "support/ColumnHeadings.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/MdiFrame.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/ShownTexts.h"
#include "support/StatusFrame.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"
#include "print/Myprn.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The statistics windows opened from their menu items and driven through
// their named controls on a real account set.
class TestStatisticsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void membersInTheirModes_data();
    void membersInTheirModes();
    void filtersOfTheWindow();
    void foldedFiltersCountOnlyUnfolded();
    void rowColoursOnTheLines();
    void anotherItemSwitchesTheOpenWindow_data();
    void anotherItemSwitchesTheOpenWindow();
    void unitPicker();
    void pricesFollowTheListedType_data();
    void pricesFollowTheListedType();
    void pricesShowAfterABuildThatFindsNothing();
    void columnsKeepTheirThirteenths_data();
    void columnsKeepTheirThirteenths();
    void documentListSharesRoundToTheTwip_data();
    void documentListSharesRoundToTheTwip();
    void measureTakesHalfAColumnToTheTwip();
    void hiddenAmountsWidenByTheirTwips_data();
    void hiddenAmountsWidenByTheirTwips();
    void printsThroughTheMenus_data();
    void printsThroughTheMenus();
    void printsInASetWithoutPrices_data();
    void printsInASetWithoutPrices();
    void doubleClickShowsTheGoodsPicture_data();
    void doubleClickShowsTheGoodsPicture();
    void tabWalksTheWindowAsDesigned_data();
    void tabWalksTheWindowAsDesigned();
    void printedWithTheTemplatesHeadings_data();
    void printedWithTheTemplatesHeadings();
    void grossProfitPrintKeepsTheExtraItemColumn();
    void grossProfitPrintsTheTotalsRowAsShown_data();
    void grossProfitPrintsTheTotalsRowAsShown();
    void openingAndPrintingByRights_data();
    void openingAndPrintingByRights();
    void printGuardsInTheirOrder_data();
    void printGuardsInTheirOrder();
    void totalsRowIsNeverCurrent_data();
    void totalsRowIsNeverCurrent();
    void blankRowOfAnEmptyList_data();
    void blankRowOfAnEmptyList();
    void sortOfferedByDraggingDownAColumn();
    void periodReadsFromTo_data();
    void periodReadsFromTo();
    void columnsShowTheirHeadings_data();
    void columnsShowTheirHeadings();
    void unitBoxTakesTypedText();
    void choosingATypeAndTheUnitBox_data();
    void choosingATypeAndTheUnitBox();
    void goodsPickerLeavesTheRunToTheOperator_data();
    void goodsPickerLeavesTheRunToTheOperator();
    void stocktakingExportsItsFiguresAsNumbers_data();
    void stocktakingExportsItsFiguresAsNumbers();
    void currentRowShowsFromItsCellToOneEnd_data();
    void currentRowShowsFromItsCellToOneEnd();
    void extraItemLabelOfThePairs_data();
    void extraItemLabelOfThePairs();
    void emptyRunLeavesTheStatusLine_data();
    void emptyRunLeavesTheStatusLine();
    void filterBoxesKeepTheirWidthInAWideWindow_data();
    void filterBoxesKeepTheirWidthInAWideWindow();
    void frameStandsAsDesigned_data();
    void frameStandsAsDesigned();
    void runButtonFollowsTheFrame_data();
    void runButtonFollowsTheFrame();
    void runButtonStandsWholeAsOpened_data();
    void runButtonStandsWholeAsOpened();
    void runButtonNarrowsInTheOuterFrame_data();
    void runButtonNarrowsInTheOuterFrame();
    void runButtonCentresUnderTheExtraItem_data();
    void runButtonCentresUnderTheExtraItem();
    void unfoldingMovesTheFrameAndTheRunButton_data();
    void unfoldingMovesTheFrameAndTheRunButton();
    void frameFonts_data();
    void labelsShowTheirCaptionsAsDesigned_data();
    void labelsShowTheirCaptionsAsDesigned();
    void frameFonts();
    void printsHandOverTheirNamedValues_data();
    void printsHandOverTheirNamedValues();
    void extraItemPrintsAsTheListHoldsIt_data();
    void extraItemPrintsAsTheListHoldsIt();
    void statementAmountsByUnitName();
    void statementUnitPriceInTheAmountPattern();
    void lastRowsShowInTheFrame_data();
    void lastRowsShowInTheFrame();
    void failedBuildKeepsTheLinesRead_data();
    void failedBuildKeepsTheLinesRead();
};

namespace {

void nameTypes(FreshAccountSet& set)
{
    // The first type of each side that the set has in use, and its return type.
    const MenuModel& menus = set.app().Menus;
    const DocType in = menus.isVisible(DocTypeMenuItem(DocType::PurchaseReceipt)) ? DocType::PurchaseReceipt
                                                                                  : DocType::ProductionReceipt;
    const DocType out = menus.isVisible(DocTypeMenuItem(DocType::DepartmentIssue)) ? DocType::DepartmentIssue
                                                                                   : DocType::SalesDelivery;
    const std::pair<DocKind, DocType> types[] = {{DocKind::Inbound, in},
                                                 {DocKind::SupplierReturn, DocType(code(in) + 1)},
                                                 {DocKind::Outbound, out},
                                                 {DocKind::StockReturn, DocType(code(out) + 1)}};
    for (const auto& [kind, type] : types)
        set.db().execute(QStringLiteral("UPDATE TB1 SET S2 = ? WHERE LB = ?"),
                         {menus.caption(DocTypeMenuItem(type)).mid(3), code(kind)});
}

// Issues and returns to stock named as the sales types, shown in the menu.
void nameSales(FreshAccountSet& set)
{
    MenuModel& menus = set.app().Menus;
    for (const auto& [kind, type] : {std::pair{DocKind::Outbound, DocType::SalesDelivery},
                                     std::pair{DocKind::StockReturn, DocType::CustomerReturn}}) {
        menus.setVisible(DocTypeMenuItem(type), true);
        set.db().execute(QStringLiteral("UPDATE TB1 SET S2 = ? WHERE LB = ?"),
                         {menus.caption(DocTypeMenuItem(type)).mid(3), code(kind)});
    }
}

// Documents named as the menu shows their types.
void book(FreshAccountSet& set)
{
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    set.loginAs(QStringLiteral("001"));
    set.app().CanSeeCost = -1;
    set.app().CanSeeProfit = -1;
    PostMoves(set.app(), {"I G1 20 5 2024-05-01", "S G1 2 5 2024-05-02", "O G1 10 7 2024-05-13",
                          "B G1 2 7 2024-05-14", "T G1 8 10 2024-05-15"});
    nameTypes(set);
    RegisterReportWindows(set.app().Windows);
}

// The book for the window of `item`: gross profit lists the sales types only.
void bookFor(FreshAccountSet& set, const QString& item)
{
    book(set);
    if (item == QLatin1String("Menu_Eml"))
        nameSales(set);
}

StatisticsReportForm* open(FreshAccountSet& set, const QString& item)
{
    if (!OpenWindow(set.app(), item))
        return nullptr;
    auto* w = qobject_cast<StatisticsReportForm*>(OpenedWindow(set.app(), item));
    if (!w)
        return nullptr;
    w->resize(1200, 600);
    w->findChild<QDateEdit*>(QStringLiteral("DTP0"))->setDate(QDate(2024, 5, 1));
    w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->setDate(QDate(2024, 5, 31));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    return w;
}

// The window of `item`, run over May 2024, with its default template
// installed; the print command named `print`, or null.
QAction* openForPrint(FreshAccountSet& set, const QString& item, const QString& templateFile, const QString& print,
                      StatisticsReportForm*& w)
{
    if (!InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), templateFile}))
        return nullptr;
    w = open(set, item);
    return w ? w->findChild<QAction*>(print) : nullptr;
}

// Opens the window of `item` for print, prints with `print` from its
// preview to the test printer and reads the PDF back.
PreviewPrint printToPrinter(FreshAccountSet& set, FakePrinters::Installation& printers, const QString& item,
                            const QString& templateFile, const QString& print, StatisticsReportForm*& w)
{
    QAction* action = openForPrint(set, item, templateFile, print, w);
    if (!action)
        return {QString(), QString(), QStringLiteral("the window or its print command did not open")};
    return PrintFromPreview(*printers.printers, [action] { action->trigger(); });
}

// Left edges (pixels) of the vertical rules of a printed page: the runs of
// pixel columns dark over more than a third of the page's height.
QList<int> VerticalRules(const QImage& page)
{
    QList<int> rules;
    bool inRule = false;
    for (int x = 0; x < page.width(); ++x) {
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            dark += qGray(page.pixel(x, y)) < 128;
        const bool rule = dark * 3 > page.height();
        if (rule && !inRule)
            rules << x;
        inRule = rule;
    }
    return rules;
}

// Closes the window as "返回" does and lets it go.
void closeWindow(QWidget* w)
{
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window of `item`, run over May 2024, in an MDI frame of `outer`
// pixels (title bar and borders included) as the main window shows it.
// A main window that takes the windows it opens into its MDI area, each
// frame at its window's own opening size.
struct MdiMain : StatusFrame {
    MdiMain() { main.setCentralWidget(area); }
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

// The window of `item` as the menu opens it in `mdi`, shown at 1280 by 900.
StatisticsReportForm* openInMain(FreshAccountSet& set, MdiMain& mdi, const QString& item)
{
    mdi.main.resize(1280, 900);
    mdi.main.show();
    set.app().MainWindow = &mdi;
    if (!OpenWindow(set.app(), item))
        return nullptr;
    QCoreApplication::processEvents();
    return qobject_cast<StatisticsReportForm*>(OpenedWindow(set.app(), item));
}

StatisticsReportForm* openFramed(FreshAccountSet& set, const QString& item, QMdiArea& area, QSize outer)
{
    StatisticsReportForm* w = open(set, item);
    if (w)
        ShowInMdiFrame(area, w, outer);
    return w;
}

// The grid's place from the window's layout (twips): its height is the
// formula's, at most the room below its top on the area under the menu bar.
QRect gridPlace(const Grid* grid, int left, int top, int width, int height)
{
    return TwipsRect(left, top, width, std::min(height, Twips(grid->parentWidget()->height()) - top));
}

// The rectangle of `name`: the frame and the grid on the area below the menu
// bar, the other controls in the frame.
QRect placeOf(StatisticsReportForm* w, const QString& name)
{
    if (name == QLatin1String("Frm"))
        return w->Frm->geometry();
    if (name == QLatin1String("GD"))
        return w->GD->geometry();
    const auto* c = w->Frm->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    return c ? c->geometry() : QRect();
}

QString column(Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out.join(QLatin1Char(','));
}

}  // namespace

void TestStatisticsWindows::membersInTheirModes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("values");  // data rows, then the totals row
    // The document lists open captioned with their mode's word, whatever type is chosen.
    QTest::newRow("receipts") << "Menu_BB6" << "入库统计" << 11 << "入库数量" << "20 个,20";
    QTest::newRow("returns to suppliers") << "Menu_BB7" << "退货统计" << 11 << "退货数量" << "2 个,2";
    QTest::newRow("issues") << "Menu_DD6" << "出库统计" << 13 << "金额" << "70.00,70.00";
    QTest::newRow("returns to stock") << "Menu_DD7" << "退库统计" << 11 << "退库数量" << "2 个,2";
    QTest::newRow("goods received") << "menu_Edz1" << "收货对账单" << 13 << "金额" << "100.00,-10.00,90.00";
    QTest::newRow("goods shipped, returned") << "menu_Edz2" << "发货对账单" << 12 << "退货数" << ",2,2";
    QTest::newRow("outbound cost") << "menu_Ecb" << "出库成本统计" << 12 << "成本单价" << "5.00,5.00,";
    QTest::newRow("outbound cost amounts") << "menu_Ecb" << "出库成本统计" << 13 << "金额" << "50.00,-10.00,40.00";
    QTest::newRow("gross profit") << "Menu_Eml" << "销售毛利统计" << 16 << "毛利" << "20.00,-4.00,16.00";
    QTest::newRow("stocktaking") << "Menu_C3" << "库存盘点统计" << 12 << "盈亏数" << "-2 个,-2";
    QTest::newRow("stocktaking, book") << "Menu_C3" << "库存盘点统计" << 10 << "帐面数量" << "10 个,";
}

void TestStatisticsWindows::membersInTheirModes()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(int, col);
    QFETCH(QString, header);
    QFETCH(QString, values);
    FreshAccountSet set;
    bookFor(set, item);
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->GD->textMatrix(0, col), header);
    QCOMPARE(column(w->GD, col), values);
    QCOMPARE(w->GD->textMatrix(w->GD->rows() - 1, 6), QStringLiteral("合计："));
    // Choosing a type from the list names the document lists after it.
    if (item.startsWith(QLatin1String("Menu_BB")) || item.startsWith(QLatin1String("Menu_DD"))) {
        Q_EMIT w->CmbS2->activated(0);
        QCOMPARE(w->windowTitle(), w->CmbS2->itemText(0) + QStringLiteral("统计"));
    }
    closeWindow(w);
}

void TestStatisticsWindows::filtersOfTheWindow()
{
    FreshAccountSet set;
    book(set);
    PostMoves(set.app(), {"I G2 3 1 2024-05-20"});
    nameTypes(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    QCOMPARE(column(w->GD, 5), QStringLiteral("G1,G2,"));
    w->Txt->setText(QStringLiteral("G2"));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(column(w->GD, 5), QStringLiteral("G2,"));
    w->Txt->setText(QStringLiteral("G'2"));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(w->GD->rows(), 2);
    QCOMPARE(column(w->GD, 5), QString());
    w->Txt->setText(QStringLiteral("G*"));
    w->CmbF3->setEditText(QStringLiteral("A001.供应商甲"));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(column(w->GD, 11), QStringLiteral("20 个,3 个,23"));
    w->CmbF3->setEditText(QStringLiteral("B*"));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(w->GD->rows(), 2);
    closeWindow(w);
}

// ">>" unfolds the further boxes and "<<" folds them; a folded box is not
// read, though it keeps what was typed in it.
void TestStatisticsWindows::foldedFiltersCountOnlyUnfolded()
{
    FreshAccountSet set;
    book(set);
    PostMoves(set.app(), {"I G2 3 1 2024-05-20"});
    nameTypes(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    auto* down = w->findChild<QLabel*>(QStringLiteral("LabDown"));
    auto* up = w->findChild<QLabel*>(QStringLiteral("LabUP"));
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("TxtF2"));
    QVERIFY(down && up && name);
    QVERIFY(down->isVisible());
    QVERIFY(!up->isVisible());
    QVERIFY(!name->isVisible());
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Cmd"));

    QTest::mouseClick(down, Qt::LeftButton);
    QVERIFY(name->isVisible());
    QVERIFY(up->isVisible());
    QVERIFY(!down->isVisible());
    name->setText(QStringLiteral("G2名称"));
    run->click();
    QCOMPARE(column(w->GD, 5), QStringLiteral("G2,"));

    QTest::mouseClick(up, Qt::LeftButton);
    QVERIFY(!name->isVisible());
    QVERIFY(down->isVisible());
    QCOMPARE(name->text(), QStringLiteral("G2名称"));
    run->click();
    QCOMPARE(column(w->GD, 5), QStringLiteral("G1,G2,"));
    closeWindow(w);
}

// A colour chosen on a list row is stored on its line and shown again by the
// next build; a cancelled colour dialog gives the line its default colour back.
void TestStatisticsWindows::rowColoursOnTheLines()
{
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    auto* menu = w->findChild<GridContextMenu*>();
    QVERIFY(menu);
    const auto stored = [&set] {
        return set.db().scalar(QStringLiteral("SELECT BColor FROM TB11 WHERE LB = 1")).toLongLong();
    };
    const auto colour = [w, menu](std::optional<QColor> c) {
        DialogScript dialogs;
        dialogs.pickColour(c);
        WhenPopup([](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
        menu->popupAt(1, 1, w->GD->viewport()->mapToGlobal(w->GD->cellRect(1, 1).center()));
    };
    colour(QColor(255, 0, 0));
    QCOMPARE(stored(), qint64(255));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(w->GD->cellBackColor(1, 0), QColor(255, 0, 0));
    colour(std::nullopt);
    QCOMPARE(stored(), qint64(0));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QVERIFY(!w->GD->cellBackColor(1, 0).isValid());
    closeWindow(w);
}

// Another item of an open window's member switches that window to its mode:
// words, types, headers and list are the new mode's.
void TestStatisticsWindows::anotherItemSwitchesTheOpenWindow_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("values");
    QTest::newRow("receipts, then issues") << "Menu_BB6" << "Menu_DD6" << "出库" << "出库统计" << 13 << "70.00,70.00";
    QTest::newRow("returns to stock, then to suppliers") << "Menu_DD7" << "Menu_BB7" << "退货" << "退货统计" << 11 << "2 个,2";
    QTest::newRow("goods received, then shipped") << "menu_Edz1" << "menu_Edz2" << "发货" << "发货对账单" << 12
                                                  << ",2,2";
}

void TestStatisticsWindows::anotherItemSwitchesTheOpenWindow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, word);
    QFETCH(QString, caption);
    QFETCH(int, col);
    QFETCH(QString, values);
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, first);
    QVERIFY(w);
    const QString before = w->CmbS2->itemText(0);
    QVERIFY(OpenWindow(set.app(), second));
    QCOMPARE(OpenedWindow(set.app(), second), w);
    QCOMPARE(w->StatWord, word);
    QVERIFY(w->CmbS2->itemText(0) != before);
    QCOMPARE(w->windowTitle(), caption);
    QVERIFY(w->GD->textMatrix(0, 11).startsWith(word));
    QCOMPARE(column(w->GD, col), values);
    closeWindow(w);
}

namespace {

// Both outbound types in use: the issue R0003 to a department, R0006 a sale.
void departmentsAndCustomers(FreshAccountSet& set, bool withSales = true)
{
    PostMoves(set.app(), {"O G1 1 9 2024-05-20"});
    MenuModel& menus = set.app().Menus;
    menus.setVisible(DocTypeMenuItem(DocType::DepartmentIssue), true);
    menus.setVisible(DocTypeMenuItem(DocType::SalesDelivery), withSales);
    nameTypes(set);
    set.db().execute(QStringLiteral("UPDATE TB1 SET S2 = ? WHERE F1 = 'R0006'"),
                     {menus.caption(DocTypeMenuItem(DocType::SalesDelivery)).mid(3)});
}

void chooseType(StatisticsReportForm* w, int index)
{
    w->CmbS2->setCurrentIndex(index);
    Q_EMIT w->CmbS2->activated(index);
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
}

}  // namespace

// Prices follow the type a build is for also when it finds nothing: after a list of every
// type (amounts hidden from an operator without the cost right), an empty list of the
// customers' type shows its price and amount columns.
void TestStatisticsWindows::pricesShowAfterABuildThatFindsNothing()
{
    FreshAccountSet set;
    book(set);
    departmentsAndCustomers(set, true);
    set.app().CanSeeCost = 0;
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_DD6"));
    QVERIFY(w);
    const QList<int> amounts = StatShapeOf(StatMember::Lst).hiddenWithAmounts;
    QVERIFY(!amounts.isEmpty());
    chooseType(w, 2);
    QVERIFY(w->GD->rows() > 2);
    QVERIFY(!w->ShowPrices);
    for (int c : amounts)
        QCOMPARE(w->GD->colWidth(c), 0);
    w->findChild<QDateEdit*>(QStringLiteral("DTP0"))->setDate(QDate(2023, 5, 1));
    w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->setDate(QDate(2023, 5, 31));
    chooseType(w, 1);
    QCOMPARE(w->GD->textMatrix(1, 0), QString());
    QVERIFY(w->ShowPrices);
    for (int c : amounts)
        QVERIFY2(w->GD->colWidth(c) > 0, qPrintable(QString::number(c)));
    closeWindow(w);
}

void TestStatisticsWindows::columnsKeepTheirThirteenths_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("columns");  // each the grid's width / 13
    QTest::newRow("stocktaking") << "Menu_C3" << QList<int>{0, 1, 2, 3, 4, 5, 6, 8};
    QTest::newRow("inbound, the extra item beside the name") << "Menu_BB6" << QList<int>{0, 1, 2};
    QTest::newRow("gross profit, the extra item beside the number") << "Menu_Eml" << QList<int>{0, 2};
}

// The columns a statistics window lays out as a thirteenth of its grid's width are each
// that wide, the extra item's column too, although together they take more than the
// grid: the grid ends at the window's edge and scrolls.
void TestStatisticsWindows::columnsKeepTheirThirteenths()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, columns);
    FreshAccountSet set;
    bookFor(set, item);
    for (DocType type : {DocType::Stocktaking, DocType::PurchaseReceipt, DocType::PurchaseReturn,
                         DocType::ProductionReceipt, DocType::ReworkReturn, DocType::DepartmentIssue,
                         DocType::DepartmentReturn, DocType::SalesDelivery, DocType::CustomerReturn}) {
        const int setting = DocTypeOf(type).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, '仓库')"), {setting});
    }
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QVERIFY(w->GD->rows() > 2);
    QVERIFY(!w->LabOD->text().isEmpty());
    const int W = Twips(w->GD->width());
    for (int c : columns)
        QVERIFY2(w->GD->columnWidth(c) == Px(W / 13),
                 qPrintable(QStringLiteral("column %1: %2 px, not %3").arg(c).arg(w->GD->columnWidth(c)).arg(Px(W / 13))));
    int total = 0;
    for (int c = 0; c < w->GD->cols(); ++c)
        total += w->GD->isColumnHidden(c) ? 0 : w->GD->columnWidth(c);
    QVERIFY(total > w->GD->viewport()->width());
    closeWindow(w);
}

void TestStatisticsWindows::documentListSharesRoundToTheTwip_data()
{
    QTest::addColumn<int>("outer");  // the frame's width in pixels
    QTest::addColumn<int>("grid");   // the grid's width in pixels it leaves
    // 1239 pixels are 18585 twips: a 14th is 1327.5, 89 pixels to the
    // nearest twip where cutting it to 1327 would give 88.
    QTest::newRow("a 14th half a twip over") << 1252 << 1239;
    QTest::newRow("a 14th below the half") << 1200 << 1187;
}

// The document lists give the text columns a 13th and the number columns a
// 14th of the grid's width, each to the nearest twip.
void TestStatisticsWindows::documentListSharesRoundToTheTwip()
{
    QFETCH(int, outer);
    QFETCH(int, grid);
    FreshAccountSet set;
    book(set);
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, QStringLiteral("Menu_BB6"), area, {outer, 700});
    QVERIFY(w);
    auto cleanup = qScopeGuard([w] { closeWindow(w); });
    QCOMPARE(w->GD->width(), grid);
    const double W = Twips(grid);
    for (int c : {0, 1, 3})
        QCOMPARE(w->GD->columnWidth(c), Px(qRound(W / 13)));
    for (int c : {11, 12, 13, 14})
        QCOMPARE(w->GD->columnWidth(c), Px(qRound(W / 14)));
}

// The outbound cost statistics give the unit of measure half a text column,
// to the nearest twip: at a grid of 1183 pixels a 13th is 1365 twips, its
// half 682.5, which shows 46 pixels where cutting it to 682 would show 45.
void TestStatisticsWindows::measureTakesHalfAColumnToTheTwip()
{
    FreshAccountSet set;
    book(set);
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, QStringLiteral("menu_Ecb"), area, {1196, 700});
    QVERIFY(w);
    auto cleanup = qScopeGuard([w] { closeWindow(w); });
    QCOMPARE(w->GD->width(), 1183);
    QCOMPARE(w->GD->columnWidth(0), Px(1365));
    QCOMPARE(w->GD->columnWidth(10), 46);
}

void TestStatisticsWindows::hiddenAmountsWidenByTheirTwips_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("outer");   // the frame's width in pixels
    QTest::addColumn<int>("column");  // the column that takes a hidden amount's room
    QTest::addColumn<int>("shown");   // its pixels
    // A grid of 1100 pixels (16500 twips): a 13th is 1269 twips (84.6 pixels),
    // a 14th 1179 (78.6). Their sum, 2448 twips, is 163 pixels; the two
    // columns as shown, 85 and 79, would add up to 164.
    QTest::newRow("inbound, the unit takes the price") << "Menu_BB6" << 1113 << 3 << 163;
    QTest::newRow("inbound, the name takes the amount") << "Menu_BB6" << 1113 << 6 << 163;
    // At 1109 pixels 1280 and 1188 twips (85.3 and 79.2) make 2468, 165
    // pixels, where 85 and 79 would make 164.
    QTest::newRow("outbound, a pixel more") << "Menu_DD6" << 1122 << 3 << 165;
    // The statements, the outbound cost and the gross profit give the name
    // the amount's 13th: twice 1269 twips are 169 pixels, not 2 x 85.
    QTest::newRow("statement of goods received") << "menu_Edz1" << 1113 << 6 << 169;
    QTest::newRow("statement of goods shipped") << "menu_Edz2" << 1122 << 6 << 171;
    QTest::newRow("outbound cost") << "menu_Ecb" << 1113 << 6 << 169;
    QTest::newRow("gross profit") << "Menu_Eml" << 1122 << 6 << 171;
}

// In a set kept in quantities only, the columns that take the hidden price's
// and amount's room widen by those columns' twips, the sum turned into
// pixels once.
void TestStatisticsWindows::hiddenAmountsWidenByTheirTwips()
{
    QFETCH(QString, item);
    QFETCH(int, outer);
    QFETCH(int, column);
    QFETCH(int, shown);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().WithPrices = 0;
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, item, area, {outer, 700});
    QVERIFY(w);
    auto cleanup = qScopeGuard([w] { closeWindow(w); });
    QCOMPARE(w->GD->width(), outer - 13);
    QVERIFY(w->GD->rows() > 2);
    QCOMPARE(w->GD->colWidth(13), 0);
    QCOMPARE(w->GD->columnWidth(column), shown);
}

// The unit picker offers the chosen type's counter-parties and hands its
// choice to the unit box; closed without a choice it leaves the box alone.
void TestStatisticsWindows::unitPicker()
{
    FreshAccountSet set;
    book(set);
    departmentsAndCustomers(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_DD6"));
    QVERIFY(w);
    QCOMPARE(w->CmbS2->count(), 3);
    auto* button = w->findChild<QPushButton*>(QStringLiteral("CmdQGys"));
    QVERIFY(button && button->isVisibleTo(w));
    QString title;
    int kind = -1;
    WhenModal([&](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        QVERIFY(p);
        title = p->windowTitle();
        kind = p->pubLB;
        for (int r = 1; r < p->GD->rows(); ++r)
            if (p->GD->textMatrix(r, 0) == QLatin1String("B001"))
                p->GD->setCurrent(r, 0);
        p->CmdOK->click();
    });
    button->click();
    QCOMPARE(title, QStringLiteral("相关单位列表"));
    QCOMPARE(kind, 81);  // customers and departments for all outbound types
    QCOMPARE(w->CmbF3->currentText(), QStringLiteral("B001.客户乙"));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(column(w->GD, 0), QStringLiteral("R0003,R0006,"));

    chooseType(w, 1);  // the sales type: customers alone
    WhenModal([&](QWidget* d) {
        kind = qobject_cast<QueryGys*>(d)->pubLB;
        qobject_cast<QDialog*>(d)->reject();
    });
    w->CmbF3->setEditText(QStringLiteral("B001"));
    button->click();
    QCOMPARE(kind, 1);
    QCOMPARE(w->CmbF3->currentText(), QStringLiteral("B001"));
    closeWindow(w);
}

// Issues to departments are valued at cost: an operator who may not see cost
// prices sees no prices or amounts in a list of them, neither in the grid nor
// in the prints.
void TestStatisticsWindows::pricesFollowTheListedType_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("withSales");
    QTest::addColumn<int>("type");  // index in CmbS2
    QTest::addColumn<bool>("hidden");
    QTest::newRow("departments") << "Menu_DD6" << true << 0 << true;
    QTest::newRow("customers") << "Menu_DD6" << true << 1 << false;
    QTest::newRow("all outbound types") << "Menu_DD6" << true << 2 << true;
    QTest::newRow("departments the only type in use") << "Menu_DD6" << false << 0 << true;
    QTest::newRow("statement of goods shipped to departments") << "menu_Edz2" << true << 0 << true;
    QTest::newRow("statement of goods shipped to customers") << "menu_Edz2" << true << 1 << false;
}

void TestStatisticsWindows::pricesFollowTheListedType()
{
    QFETCH(QString, item);
    QFETCH(bool, withSales);
    QFETCH(int, type);
    QFETCH(bool, hidden);
    FreshAccountSet set;
    book(set);
    departmentsAndCustomers(set, withSales);
    set.app().CanSeeCost = 0;
    FakePrinters::Installation printers(set.folder());
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("plst.vxp"),
                                                    QStringLiteral("psum.vxp"), QStringLiteral("pdzmx.vxp"),
                                                    QStringLiteral("pdzhz.vxp")}));
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QCOMPARE(w->CmbS2->count(), withSales ? 3 : 1);
    chooseType(w, type);
    QVERIFY(w->GD->rows() > 2);
    QCOMPARE(w->ShowPrices, !hidden);
    const bool statement = item.startsWith(QLatin1String("menu_Edz"));
    for (int c : StatShapeOf(statement ? StatMember::DZLst : StatMember::Lst).hiddenWithAmounts)
        QCOMPARE(w->GD->colWidth(c) == 0, hidden);

    // The detail prints price and amount as fields 12 and 13; the summary
    // ends in the amount.
    const auto trigger = [w](const char* name) {
        return [w, name] { w->findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
    };
    const StagedPrint detail = CapturePrint(set, trigger("Menu_print1"));
    QVERIFY(detail.shown);
    QCOMPARE(detail.values.value(QStringLiteral("SumJe")).isEmpty(), hidden);
    for (const QString& row : detail.rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        QCOMPARE(f.value(12) == QLatin1String(" "), hidden);
        QCOMPARE(f.value(13) == QLatin1String(" "), hidden);
    }
    const StagedPrint sum = CapturePrint(set, trigger("Menu_print2"));
    QVERIFY(sum.shown);
    QCOMPARE(sum.values.value(QStringLiteral("SumJe")).isEmpty(), hidden);
    for (const QString& row : sum.rows)
        QCOMPARE(row.section(QLatin1Char('|'), -1) == QLatin1String("0"), hidden);
    closeWindow(w);
}

// Each print of each member, staged from the window's print menu: layout,
// template, named values and the rows the print statement reads back. The
// printed totals are the sums of the printed rows.
void TestStatisticsWindows::printsThroughTheMenus_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QStringList>("values");  // name=value
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");  // the named value that totals ...
    QTest::addColumn<int>("field");      // ... this printed field
    // Receipts G1 20 at 5 and G2 4 at 2.50, a return to the supplier of 2 G1
    // at 5; issues of 10 G1 at 7 (cost 5) and 3 G2 at 4 (cost 2.50), a
    // return to stock of 2 G1 at 7; a count of 8 G1 against 10 in the book.
    const QString head = QStringLiteral("DanWeiName=所有单位");
    QTest::newRow("receipts, detail")
        << "Menu_BB6" << "Menu_print1" << "明细统计表" << "plst.vxp"
        << QStringList{head, "DanWeiType=相关单位", "SumSL=24", "SumJe=110.00", "FromDate=2024-5-1"}
        << QStringList{"R0001|2024-5-1||供应商甲||G1|G1名称||000|无类别||20 个|5.00|100.00|",
                       "R0006|2024-5-3||供应商甲||G2|G2名称||000|无类别||4 个|2.50|10.00|"}
        << "SumJe" << 13;
    QTest::newRow("receipts, summary")
        << "Menu_BB6" << "Menu_print2" << "汇总统计表" << "psum.vxp" << QStringList{head, "SumSL=24", "SumJe=110.00"}
        << QStringList{"G1|G1名称||000|无类别||20|@/|100", "G2|G2名称||000|无类别||4|@/|10"} << "SumJe" << 8;
    QTest::newRow("issues, detail")
        << "Menu_DD6" << "Menu_print1" << "明细统计表" << "plst.vxp" << QStringList{head, "SumSL=13", "SumJe=82.00"}
        << QStringList{"R0003|2024-5-13||客户乙||G1|G1名称||000|无类别||10 个|7.00|70.00|",
                       "R0007|2024-5-16||客户乙||G2|G2名称||000|无类别||3 个|4.00|12.00|"}
        << "SumJe" << 13;
    QTest::newRow("returns to stock, summary")
        << "Menu_DD7" << "Menu_print2" << "汇总统计表" << "psum.vxp" << QStringList{head, "SumSL=2", "SumJe=14.00"}
        << QStringList{"G1|G1名称||000|无类别||2|@/|14"} << "SumJe" << 8;
    // Net quantity, unit price and amount per line; the unit price in the price pattern.
    QTest::newRow("received, detail")
        << "menu_Edz1" << "Menu_print1" << "对账单明细" << "pdzmx.vxp"
        << QStringList{"Caption=收货对账单", head, "SumSL1=24", "SumSL2=2", "SumSL=22", "SumJe=100",
                       "SumJeDX=壹佰元整"}
        << QStringList{"R0001|2024-5-1||供应商甲||G1|G1名称||000|无类别|个|20|5.00|100.00|",
                       "R0002|2024-5-2||供应商甲||G1|G1名称||000|无类别|个|-2|5.00|-10.00|",
                       "R0006|2024-5-3||供应商甲||G2|G2名称||000|无类别|个|4|2.50|10.00|"}
        << "SumJe" << 13;
    // Net quantity, returned quantity, amount per goods.
    QTest::newRow("received, summary")
        << "menu_Edz1" << "Menu_print2" << "对账单汇总" << "pdzhz.vxp"
        << QStringList{"SumSL=22", "SumSL1=24", "SumSL2=2", "SumJe=100", "SumJeDX=壹佰元整"}
        << QStringList{"G1|G1名称||000|无类别|个|18|2|90", "G2|G2名称||000|无类别|个|4|0|10"} << "SumJe" << 8;
    QTest::newRow("received, amounts")
        << "menu_Edz1" << "Menu_print3" << "对账单金额汇总" << "pdzjehz.vxp"
        << QStringList{"Caption=金额汇总表", "DanWeiName=", "SumJe=100", "SumJeDX=壹佰元整"}
        << QStringList{"供应商甲|100"} << "SumJe" << 1;
    QTest::newRow("shipped, summary")
        << "menu_Edz2" << "Menu_print2" << "对账单汇总" << "pdzhz.vxp"
        << QStringList{"Caption=发货对账单", "SumSL=11", "SumSL1=13", "SumSL2=2", "SumJe=68", "SumJeDX=陆拾捌元整"}
        << QStringList{"G1|G1名称||000|无类别|个|8|2|56", "G2|G2名称||000|无类别|个|3|0|12"} << "SumJe" << 8;
    QTest::newRow("outbound cost, detail")
        << "menu_Ecb" << "Menu_print1" << "成本统计明细" << "Plstcb.vxp"
        << QStringList{"Caption=出库成本统计", "DanWeiType=出库单位", head, "SumSl=11", "SumJe=47.50"}
        << QStringList{"R0003|2024-5-13||客户乙||G1|G1名称||000|无类别|个|10|5.00|50.00|",
                       "R0004|2024-5-14||客户乙||G1|G1名称||000|无类别|个|-2|5.00|-10.00|",
                       "R0007|2024-5-16||客户乙||G2|G2名称||000|无类别|个|3|2.50|7.50|"}
        << "SumJe" << 13;
    QTest::newRow("outbound cost, summary")
        << "menu_Ecb" << "Menu_print2" << "成本统计汇总" << "Psumcb.vxp" << QStringList{"SumSl=11", "SumJe=47.50"}
        << QStringList{"G1|G1名称||000|无类别|个|8|@/|40", "G2|G2名称||000|无类别|个|3|@/|7.5"} << "SumJe" << 8;
    // Quantity, cost price and amount, sale price and amount, profit.
    QTest::newRow("gross profit, detail")
        << "Menu_Eml" << "Menu_print1" << "毛利统计明细" << "plstml.vxp"
        << QStringList{"Caption=销售毛利统计", "DanWeiType=客户名称", head, "SumSl=11", "SumJe1=47.50",
                       "SumJe2=68.00", "SumJe3=20.50"}
        << QStringList{"R0003|2024-5-13||客户乙||G1|G1名称||000|无类别|个|10|5|50|7|70|20",
                       "R0004|2024-5-14||客户乙||G1|G1名称||000|无类别|个|-2|5|-10|7|-14|-4",
                       "R0007|2024-5-16||客户乙||G2|G2名称||000|无类别|个|3|2.5|7.5|4|12|4.5"}
        << "SumJe3" << 16;
    // Quantity, cost price, cost amount, sale price, sale amount, the cost
    // amount again (JineFmt3 repeats SUM(V3)) and the profit; each price is
    // the group's amount over its quantity.
    QTest::newRow("gross profit, summary")
        << "Menu_Eml" << "Menu_print2" << "毛利统计汇总" << "psumml.vxp"
        << QStringList{"SumSl=11", "SumJe1=47.50", "SumJe2=68.00", "SumJe3=20.50"}
        << QStringList{"G1|G1名称||000|无类别|个|8|5|40|7|56|40|16", "G2|G2名称||000|无类别|个|3|2.5|7.5|4|12|7.5|4.5"}
        << "SumJe1" << 11;
    // Book, counted and difference quantities with their unit, price, difference amount;
    // the stocktaking statistics have templates of their own.
    QTest::newRow("stocktaking, detail")
        << "Menu_C3" << "Menu_print1" << "明细统计表" << "plstpd.vxp"
        << QStringList{"Caption=库存盘点统计", "DanWeiType=单据附注", "SumSL=8", "SumJe=-10.00"}
        << QStringList{"R0005|2024-5-15|||G1|G1名称||000|无类别||10 个|8 个|-2 个|5.00|-10.00"} << "SumJe" << 14;
    // By goods name, the code last; counted quantity, "@/" where the price
    // stands, the difference amount.
    QTest::newRow("stocktaking, summary")
        << "Menu_C3" << "Menu_print2" << "汇总统计表" << "psumpd.vxp" << QStringList{"SumSL=8", "SumJe=-10.00"}
        << QStringList{"G1名称||000|无类别||G1|8|@/|-10"} << "SumSL" << 6;
}

void TestStatisticsWindows::printsThroughTheMenus()
{
    QFETCH(QString, item);
    QFETCH(QString, print);
    QFETCH(QString, pid);
    QFETCH(QString, templateFile);
    QFETCH(QStringList, values);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    QFETCH(int, field);
    FreshAccountSet set;
    book(set);
    PostMoves(set.app(), {"I G2 4 2.5 2024-05-03", "O G2 3 4 2024-05-16"});
    nameTypes(set);
    if (item == QLatin1String("Menu_Eml"))
        nameSales(set);
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    QAction* action = openForPrint(set, item, templateFile, print, w);
    QVERIFY(action);
    const StagedPrint p = CapturePrint(set, [action] { action->trigger(); });
    QVERIFY(p.shown);
    QCOMPARE(p.pid, pid);
    QCOMPARE(p.templateFile, templateFile);
    if (values.filter(QRegularExpression(QStringLiteral("^Caption="))).isEmpty())
        QCOMPARE(p.values.value(QStringLiteral("Caption")), w->windowTitle());
    for (const QString& v : values) {
        const QString name = v.section(QLatin1Char('='), 0, 0);
        QCOMPARE(name + QLatin1Char('=') + p.values.value(name), v);
    }
    QCOMPARE(p.rows, rows);
    // The lines print in list order (by F0); the summaries' grouped
    // statements end in the blank their templates were written against.
    if (print == QLatin1String("Menu_print1"))
        QVERIFY2(p.prnSql.endsWith(QLatin1String("from plist order by F0")), qPrintable(p.prnSql));
    else if (item != QLatin1String("Menu_Eml"))
        QVERIFY2(p.prnSql.endsWith(QLatin1String(" order by F1 ")) ||
                     p.prnSql.endsWith(QLatin1String(" order by F1,F2 ")),
                 qPrintable(p.prnSql));
    double sum = 0;
    for (const QString& r : p.rows)
        sum += LeadValue(r.section(QLatin1Char('|'), field, field));
    QCOMPARE(LeadValue(p.values.value(total)), sum);
    closeWindow(w);
}

// An account set that keeps no prices hides the amount column of a list
// (document lists and stocktaking: the price and the amount), whose cells
// still hold the amounts. The document lists' and the stocktaking's lines
// print without them; the statements, the outbound cost and the gross profit
// print their lines as the list holds them, a summary's amounts per goods as
// 0 or none; every print carries the totals.
void TestStatisticsWindows::printsInASetWithoutPrices_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<int>("hidden");  // the amount column, hidden
    QTest::addColumn<QList<int>>("shown");  // price and sale columns still shown
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("values");  // name=value
    // The document lists print their lines without price and amount, and the amount total.
    QTest::newRow("receipts, detail") << "Menu_BB6" << "Menu_print1" << "plst.vxp" << 13 << QList<int>{}
                                      << QStringList{"R0001|2024-5-1||供应商甲||G1|G1名称||000|无类别||20 个| | |"}
                                      << QStringList{"SumSL=20", "SumJe=100.00"};
    QTest::newRow("receipts, summary") << "Menu_BB6" << "Menu_print2" << "psum.vxp" << 13 << QList<int>{}
                                       << QStringList{"G1|G1名称||000|无类别||20|@/|0"}
                                       << QStringList{"SumSL=20", "SumJe=100.00"};
    QTest::newRow("stocktaking, detail")
        << "Menu_C3" << "Menu_print1" << "plstpd.vxp" << 14 << QList<int>{}
        << QStringList{"R0005|2024-5-15|||G1|G1名称||000|无类别||10 个|8 个|-2 个| | "}
        << QStringList{"SumSL=8", "SumJe=-10.00"};
    QTest::newRow("stocktaking, summary") << "Menu_C3" << "Menu_print2" << "psumpd.vxp" << 14 << QList<int>{}
                                          << QStringList{"G1名称||000|无类别||G1|8|@/|0"}
                                          << QStringList{"SumSL=8", "SumJe=-10.00"};
    QTest::newRow("statement, detail")
        << "menu_Edz1" << "Menu_print1" << "pdzmx.vxp" << 13 << QList<int>{}
        << QStringList{"R0001|2024-5-1||供应商甲||G1|G1名称||000|无类别|个|20|5.00|100.00|",
                       "R0002|2024-5-2||供应商甲||G1|G1名称||000|无类别|个|-2|5.00|-10.00|"}
        << QStringList{"SumJe=90", "SumJeDX=玖拾元整"};
    QTest::newRow("statement, summary") << "menu_Edz1" << "Menu_print2" << "pdzhz.vxp" << 13 << QList<int>{}
                                        << QStringList{"G1|G1名称||000|无类别|个|18|2|0"}
                                        << QStringList{"SumJe=90", "SumJeDX=玖拾元整"};
    QTest::newRow("statement, amounts") << "menu_Edz1" << "Menu_print3" << "pdzjehz.vxp" << 13 << QList<int>{}
                                        << QStringList{"供应商甲|90"} << QStringList{"SumJe=90", "SumJeDX=玖拾元整"};
    QTest::newRow("outbound cost, detail")
        << "menu_Ecb" << "Menu_print1" << "Plstcb.vxp" << 13 << QList<int>{12}
        << QStringList{"R0003|2024-5-13||客户乙||G1|G1名称||000|无类别|个|10|5.00|50.00|",
                       "R0004|2024-5-14||客户乙||G1|G1名称||000|无类别|个|-2|5.00|-10.00|"}
        << QStringList{"SumSl=8", "SumJe=40.00"};
    QTest::newRow("outbound cost, summary") << "menu_Ecb" << "Menu_print2" << "Psumcb.vxp" << 13 << QList<int>{12}
                                            << QStringList{"G1|G1名称||000|无类别|个|8|@/|0"}
                                            << QStringList{"SumSl=8", "SumJe=40.00"};
    const QStringList profitTotals{"SumSl=8", "SumJe1=40.00", "SumJe2=56.00", "SumJe3=16.00"};
    QTest::newRow("gross profit, detail")
        << "Menu_Eml" << "Menu_print1" << "plstml.vxp" << 13 << QList<int>{12, 15}
        << QStringList{"R0003|2024-5-13||客户乙||G1|G1名称||000|无类别|个|10|5|50|7|70|20",
                       "R0004|2024-5-14||客户乙||G1|G1名称||000|无类别|个|-2|5|-10|7|-14|-4"}
        << profitTotals;
    QTest::newRow("gross profit, summary") << "Menu_Eml" << "Menu_print2" << "psumml.vxp" << 13 << QList<int>{12, 15}
                                           << QStringList{"G1|G1名称||000|无类别|个|8|5|40|7|56|40|16"}
                                           << profitTotals;
}

void TestStatisticsWindows::printsInASetWithoutPrices()
{
    QFETCH(QString, item);
    QFETCH(QString, print);
    QFETCH(QString, templateFile);
    QFETCH(int, hidden);
    QFETCH(QList<int>, shown);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, values);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().WithPrices = 0;
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    QAction* action = openForPrint(set, item, templateFile, print, w);
    QVERIFY(action);
    QCOMPARE(w->GD->colWidth(hidden), 0);
    for (int c : shown)
        QVERIFY(w->GD->colWidth(c) > 0);
    const StagedPrint p = CapturePrint(set, [action] { action->trigger(); });
    QVERIFY(p.shown);
    QCOMPARE(p.rows, rows);
    for (const QString& v : values) {
        const QString name = v.section(QLatin1Char('='), 0, 0);
        QCOMPARE(name + QLatin1Char('=') + p.values.value(name), v);
    }
    closeWindow(w);
}

// A double click shows the picture of the goods of the current row (here a
// missing file, which the picture step names); on the totals row that is the
// row before it, where the click moved the current row.
void TestStatisticsWindows::doubleClickShowsTheGoodsPicture_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("receipts") << "Menu_BB6";
    QTest::newRow("reconciliation") << "menu_Edz1";
    QTest::newRow("outbound cost") << "menu_Ecb";
    QTest::newRow("gross profit") << "Menu_Eml";
    QTest::newRow("stocktaking") << "Menu_C3";
}

void TestStatisticsWindows::doubleClickShowsTheGoodsPicture()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    bookFor(set, item);
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9 = '#PicPath#\\G1.jpg' WHERE F1 = 'G1'"));
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    Grid* g = w->GD;
    QVERIFY(g->rows() > 2);
    const int name = item == QLatin1String("Menu_C3") ? 5 : 6;  // a column every member shows
    MessageScript msgs;
    msgs.expect(QStringLiteral("/G1.jpg]！"));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, name).center());
    QCOMPARE(msgs.count(), 1);
    // On the totals row the current row is the row before it: its goods' picture shows.
    QCOMPARE(g->textMatrix(g->rows() - 2, name - 1), QStringLiteral("G1"));
    msgs.expect(QStringLiteral("/G1.jpg]！"));
    // A double click as the mouse gives it: the first click, then the double click.
    const QPoint totals = g->cellRect(g->rows() - 1, name).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, totals);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, totals);
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(g->row(), g->rows() - 2);
    closeWindow(w);
}

// Tab walks from the list to the goods filter and the run button, then the
// period, the kinds and the unit; boxes a member hides are passed over (the
// order number without its caption, the folded boxes, the kinds list of the
// gross profit, whose own list stands in its place).
void TestStatisticsWindows::tabWalksTheWindowAsDesigned_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("walk");
    const QStringList head{"GD", "CmbLB", "Txt", "Cmd", "DTP0", "DTP1"};
    QTest::newRow("receipts") << "Menu_BB6" << head + QStringList{"CmbS2", "CmbF3", "CmdQuery", "CmdQGys", "TxtSX", "GD"};
    QTest::newRow("gross profit") << "Menu_Eml" << head + QStringList{"CmbDan", "CmbF3", "CmdQuery", "CmdQGys", "GD"};
}

void TestStatisticsWindows::tabWalksTheWindowAsDesigned()
{
    QFETCH(QString, item);
    QFETCH(QStringList, walk);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().ShowUnitPicker = 1;
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
    // The focus of a date box is in its inner line edit.
    const auto focused = [] {
        QWidget* f = QApplication::focusWidget();
        return qobject_cast<QDateEdit*>(f->parentWidget()) ? f->parentWidget()->objectName() : f->objectName();
    };
    w->GD->setFocus();
    QStringList seen{focused()};
    // One Tab each: a date box is left at once, whichever of its parts is being edited.
    while (seen.size() < walk.size()) {
        if (seen.last() == QLatin1String("DTP1"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focused();
    }
    QCOMPARE(seen, walk);
    // Shift+Tab walks back the same way.
    w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("DTP0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("Cmd"));
    closeWindow(w);
}

// The shipped templates printed from the window to a printer and read back
// with pdftotext: the columns are headed by the templates' own headings (the
// unit or the attribute value under "单位/属性", the extra item under
// "附加项目", the delivered quantity's total as "交货数："), a customer's name
// of eight characters prints whole and the period reads as the date boxes
// show it, without leading zeros. The summaries print "@/" where the price
// stands.
void TestStatisticsWindows::printedWithTheTemplatesHeadings_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    QTest::newRow("receipts with batches, detail")
        << "Menu_BB6" << "Menu_print1" << "plst.vxp" << QStringList{"单位/属性", "附加项目", "L2405A", "2024-5-1"}
        << QStringList{"批号"};
    QTest::newRow("receipts with batches, summary")
        << "Menu_BB6" << "Menu_print2" << "psum.vxp" << QStringList{"单位/属性", "L2405A", "@/"} << QStringList{"批号"};
    QTest::newRow("stocktaking with batches, detail")
        << "Menu_C3" << "Menu_print1" << "plstpd.vxp" << QStringList{"单位/属性", "附加项目", "L2405A"}
        << QStringList{"批号"};
    QTest::newRow("stocktaking with batches, summary")
        << "Menu_C3" << "Menu_print2" << "psumpd.vxp" << QStringList{"单位/属性", "L2405A", "@/"} << QStringList{"批号"};
    QTest::newRow("outbound cost, summary")
        << "menu_Ecb" << "Menu_print2" << "Psumcb.vxp" << QStringList{"成本单价", "@/"} << QStringList{};
    QTest::newRow("received, detail")
        << "menu_Edz1" << "Menu_print1" << "pdzmx.vxp" << QStringList{"交货数：", "附加项目"}
        << QStringList{"收货数", "发货数"};
    QTest::newRow("received, summary")
        << "menu_Edz1" << "Menu_print2" << "pdzhz.vxp" << QStringList{"交货数："} << QStringList{"收货数", "发货数"};
    QTest::newRow("shipped, detail")
        << "menu_Edz2" << "Menu_print1" << "pdzmx.vxp" << QStringList{"交货数：", "南方电子有限公司"}
        << QStringList{"收货数", "发货数"};
    QTest::newRow("gross profit, detail")
        << "Menu_Eml" << "Menu_print1" << "plstml.vxp"
        << QStringList{"南方电子有限公司", "期间：2024-5-1", "附加项目"} << QStringList{"2024-05-01"};
}

void TestStatisticsWindows::printedWithTheTemplatesHeadings()
{
    QFETCH(QString, item);
    QFETCH(QString, print);
    QFETCH(QString, templateFile);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    FreshAccountSet set;
    book(set);
    const bool batches = item == QLatin1String("Menu_BB6") || item == QLatin1String("Menu_C3");
    if (batches) {
        set.app().HpsxName = QStringLiteral("批号");
        PostMoves(set.app(), {"I G2 4 2.5 2024-05-03 @L2405A", "T G2 3 4 2024-05-20 @L2405A"});
        nameTypes(set);
    }
    if (item == QLatin1String("Menu_Eml"))
        nameSales(set);
    set.db().execute(QStringLiteral("UPDATE TA1 SET F2 = '南方电子有限公司' WHERE F1 = 'B001'"));
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    const PreviewPrint printedPdf = printToPrinter(set, printers, item, templateFile, print, w);
    QVERIFY2(printedPdf.failure.isEmpty(), qPrintable(printedPdf.failure));
    const QString& raw = printedPdf.text;
    const QString text = PrintedText(raw);
    QStringList wrong;
    for (const QString& t : printed)
        if (!text.contains(PrintedText(t)))
            wrong << QStringLiteral("missing ") + t;
    for (const QString& t : notPrinted)
        if (text.contains(PrintedText(t)))
            wrong << QStringLiteral("printed ") + t;
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", ")) + QStringLiteral(" in:\n") + raw));
    closeWindow(w);
}

// The gross-profit detail printed from the window: the extra item's column
// is printed with what the documents hold, whether the window shows it (an
// extra item set up) or hides it (none set up): the same ruled columns.
void TestStatisticsWindows::grossProfitPrintKeepsTheExtraItemColumn()
{
    QList<int> rules[2];
    const QString captions[2] = {QString(), QStringLiteral("合同号")};
    for (int i = 0; i < 2; ++i) {
        const QString& caption = captions[i];
        FreshAccountSet set;
        book(set);
        nameSales(set);
        const int setting = DocTypeOf(DocType::SalesDelivery).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        if (!caption.isEmpty())
            set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                             {setting, caption});
        set.db().execute(QStringLiteral("UPDATE TA1 SET F2 = '南方电子有限公司' WHERE F1 = 'B001'"));
        set.db().execute(QStringLiteral("UPDATE TB1 SET OD = 'PO-7788'"));
        FakePrinters::Installation printers(set.folder());
        StatisticsReportForm* w = nullptr;
        const PreviewPrint printed = printToPrinter(set, printers, QStringLiteral("Menu_Eml"),
                                                   QStringLiteral("plstml.vxp"), QStringLiteral("Menu_print1"), w);
        QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
        QCOMPARE(w->findChild<Grid*>(QStringLiteral("GD"))->textMatrix(0, 2), caption);
        const QString& pdf = printed.pdf;
        const QString& raw = printed.text;
        const QString text = PrintedText(raw);
        for (const QString& t : {QStringLiteral("南方电子有限公司"), QStringLiteral("附加项目"), QStringLiteral("PO-7788")})
            QVERIFY2(text.contains(PrintedText(t)), qPrintable(t + QStringLiteral(" in:\n") + raw));
        const QImage page = RasterisePdfPage(pdf, 1, 60, set.folder());
        QVERIFY(!page.isNull());
        rules[i] = VerticalRules(page);
        closeWindow(w);
    }
    // Seventeen columns in twelve places (the date, the note, the categories
    // and the measure print under others).
    QCOMPARE(rules[0].size(), 13);
    QCOMPARE(rules[1], rules[0]);
}

// The gross-profit prints hand over the list's totals row as it shows it:
// a list built with two amount decimals and printed after the setting went
// to three hands over its totals with two, and they print so. The lines
// print in the engine's patterns as before.
void TestStatisticsWindows::grossProfitPrintsTheTotalsRowAsShown_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("templateFile");
    QTest::newRow("detail") << "Menu_print1" << "plstml.vxp";
    QTest::newRow("summary") << "Menu_print2" << "psumml.vxp";
}

void TestStatisticsWindows::grossProfitPrintsTheTotalsRowAsShown()
{
    QFETCH(QString, print);
    QFETCH(QString, templateFile);
    FreshAccountSet set;
    book(set);
    PostMoves(set.app(), {"I G2 4 2.5 2024-05-03", "O G2 3 4 2024-05-16"});
    nameTypes(set);
    nameSales(set);
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    QAction* action = openForPrint(set, QStringLiteral("Menu_Eml"), templateFile, print, w);
    QVERIFY(action);
    const auto closing = qScopeGuard([&] { closeWindow(w); });
    const int last = w->GD->rows() - 1;
    QCOMPARE(w->GD->textMatrix(last, 6), QStringLiteral("合计："));
    QStringList shown;
    for (int col : {11, 13, 15, 16})
        shown << w->GD->textMatrix(last, col);
    QCOMPARE(shown, QStringList({"11", "47.50", "68.00", "20.50"}));

    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {int(SetAmountDecimals)});
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (?, 3)"), {int(SetAmountDecimals)});
    LoadSettings(set.app());
    QCOMPARE(set.app().AmountFormat, QStringLiteral("#0.000"));

    const StagedPrint p = CapturePrint(set, [action] { action->trigger(); });
    QVERIFY(p.shown);
    QStringList handed;
    for (const char* name : {"SumSl", "SumJe1", "SumJe2", "SumJe3"})
        handed << p.values.value(QString::fromLatin1(name));
    QCOMPARE(handed, shown);

    // Printed from the preview to the printer and read back.
    const PreviewPrint printed = PrintFromPreview(*printers.printers, [action] { action->trigger(); });
    QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
    const QString& raw = printed.text;
    const QString text = PrintedText(raw);
    const QStringList foot{"合计数量：11", "成本额：47.50", "销售额：68.00", "毛利：20.50"};
    for (const QString& t : foot) {
        const QRegularExpression whole(QRegularExpression::escape(PrintedText(t)) + QStringLiteral("(?![0-9])"));
        QVERIFY2(text.contains(whole), qPrintable(t + QStringLiteral(" in:\n") + raw));
    }
}

// Who may open each member, and who may print it: the operator must see the
// prices of the window's side.
void TestStatisticsWindows::openingAndPrintingByRights_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("salesInUse");
    QTest::addColumn<int>("canSeeCost");
    QTest::addColumn<int>("canSeeProfit");
    QTest::addColumn<QString>("refusal");  // "" = the window opens
    QTest::addColumn<bool>("printable");
    const QString noRight = QStringLiteral("对不起，您无此权限！");
    QTest::newRow("receipts without cost prices") << "Menu_BB6" << false << 0 << -1 << "" << false;
    QTest::newRow("receipts") << "Menu_BB6" << false << -1 << 0 << "" << true;
    QTest::newRow("issues without sale prices") << "Menu_DD6" << false << -1 << 0 << "" << false;
    QTest::newRow("issues without cost prices") << "Menu_DD6" << false << 0 << -1 << "" << true;
    QTest::newRow("statement of goods received without cost prices") << "menu_Edz1" << false << 0 << -1 << "" << false;
    QTest::newRow("outbound cost without cost prices") << "menu_Ecb" << false << 0 << -1 << noRight << false;
    QTest::newRow("gross profit without sale prices") << "Menu_Eml" << true << -1 << 0 << noRight << false;
    QTest::newRow("gross profit, sales out of use") << "Menu_Eml" << false << -1 << -1 << "该功能已经被屏蔽！" << false;
    QTest::newRow("gross profit") << "Menu_Eml" << true << -1 << -1 << "" << true;
    QTest::newRow("stocktaking without cost prices") << "Menu_C3" << false << 0 << -1 << "" << false;
}

void TestStatisticsWindows::openingAndPrintingByRights()
{
    QFETCH(QString, item);
    QFETCH(bool, salesInUse);
    QFETCH(int, canSeeCost);
    QFETCH(int, canSeeProfit);
    QFETCH(QString, refusal);
    QFETCH(bool, printable);
    FreshAccountSet set;
    book(set);
    set.app().Menus.setVisible(DocTypeMenuItem(DocType::SalesDelivery), salesInUse);
    set.app().CanSeeCost = canSeeCost;
    set.app().CanSeeProfit = canSeeProfit;
    MessageScript msgs;
    if (!refusal.isEmpty())
        msgs.expect(refusal);
    const bool opened = OpenWindow(set.app(), item) && OpenedWindow(set.app(), item);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(opened, refusal.isEmpty());
    if (!opened)
        return;
    auto* w = qobject_cast<StatisticsReportForm*>(OpenedWindow(set.app(), item));
    QVERIFY(w);
    QCOMPARE(w->Menu_print->isEnabled(), printable);
    closeWindow(w);
}

// No printer, no print right and an empty list: each print names first what
// it asks first. The detail prints ask for the printer first, the summaries
// for the rows first, the outbound cost summary for its right first and the
// gross-profit summary for the printer first.
void TestStatisticsWindows::printGuardsInTheirOrder_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("print");
    QTest::addColumn<bool>("withRight");
    QTest::addColumn<QString>("told");
    const QString noPrinter = QStringLiteral("对不起,这台电脑没有安装打印机");
    const QString noRight = QStringLiteral("对不起，您无此权限！");
    const QString empty = QStringLiteral("无数据可打印！");
    QTest::newRow("receipts, detail") << "Menu_BB6" << "Menu_print1" << false << noPrinter;
    QTest::newRow("receipts, detail, with the right") << "Menu_BB6" << "Menu_print1" << true << noPrinter;
    QTest::newRow("receipts, summary") << "Menu_BB6" << "Menu_print2" << false << empty;
    QTest::newRow("issues, detail") << "Menu_DD6" << "Menu_print1" << false << noPrinter;
    QTest::newRow("received, detail") << "menu_Edz1" << "Menu_print1" << false << noPrinter;
    QTest::newRow("received, summary") << "menu_Edz1" << "Menu_print2" << false << empty;
    QTest::newRow("received, amounts") << "menu_Edz1" << "Menu_print3" << false << empty;
    QTest::newRow("outbound cost, detail") << "menu_Ecb" << "Menu_print1" << false << noPrinter;
    QTest::newRow("outbound cost, summary") << "menu_Ecb" << "Menu_print2" << false << noRight;
    QTest::newRow("outbound cost, summary, with the right") << "menu_Ecb" << "Menu_print2" << true << empty;
    QTest::newRow("gross profit, detail") << "Menu_Eml" << "Menu_print1" << false << noPrinter;
    QTest::newRow("gross profit, summary") << "Menu_Eml" << "Menu_print2" << false << noPrinter;
    QTest::newRow("stocktaking, detail") << "Menu_C3" << "Menu_print1" << false << noPrinter;
    QTest::newRow("stocktaking, summary") << "Menu_C3" << "Menu_print2" << false << empty;
}

void TestStatisticsWindows::printGuardsInTheirOrder()
{
    QFETCH(QString, item);
    QFETCH(QString, print);
    QFETCH(bool, withRight);
    QFETCH(QString, told);
    FreshAccountSet set;
    book(set);
    nameSales(set);
    QTemporaryDir folder;
    FakePrinters::Installation printers(folder.path(), false);
    QVERIFY(OpenWindow(set.app(), item));
    auto* w = qobject_cast<StatisticsReportForm*>(OpenedWindow(set.app(), item));
    QVERIFY(w);
    w->findChild<QDateEdit*>(QStringLiteral("DTP0"))->setDate(QDate(2020, 1, 1));
    w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->setDate(QDate(2020, 1, 31));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QVERIFY(w->GD->textMatrix(1, 0).isEmpty());
    if (!withRight)
        set.db().execute(QStringLiteral("UPDATE Te1 SET F62 = '0000', F64 = '0000' WHERE F1 = '001'"));
    MessageScript msgs;
    msgs.expect(told);
    w->findChild<QAction*>(print)->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    closeWindow(w);
}

void TestStatisticsWindows::totalsRowIsNeverCurrent_data()
{
    QTest::addColumn<QString>("item");
    for (const char* item : {"Menu_BB6", "menu_Edz1", "menu_Ecb", "Menu_Eml", "Menu_C3"})
        QTest::newRow(item) << item;
}

// A click on the totals row makes the row before it current, and the status
// line counts from there.
void TestStatisticsWindows::totalsRowIsNeverCurrent()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    book(set);
    nameSales(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    const int last = w->GD->rows() - 1;
    QVERIFY(last >= 2);
    QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(last, 0).center());
    QCOMPARE(w->GD->row(), last - 1);
    QCOMPARE(frame.panels.value(4), QStringLiteral("共 %1 条记录 当前为第 %1 条").arg(last - 1));
    closeWindow(w);
    set.app().MainWindow = nullptr;
}

void TestStatisticsWindows::blankRowOfAnEmptyList_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("row");  // the current row after a click on the blank row
    QTest::newRow("outbound cost") << "menu_Ecb" << 0;
    QTest::newRow("document statistics") << "Menu_DD6" << 1;
}

// A click on the blank row of an empty list: the outbound cost statistics
// move the current row to the header row, the other members keep it; the
// status line reads "无信息".
void TestStatisticsWindows::blankRowOfAnEmptyList()
{
    QFETCH(QString, item);
    QFETCH(int, row);
    FreshAccountSet set;
    book(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    w->DTP0->setDate(QDate(2023, 1, 1));
    w->DTP1->setDate(QDate(2023, 1, 31));
    w->RunButton->click();
    Grid* g = w->GD;
    QCOMPARE(g->rows(), 2);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 3).center());
    QCOMPARE(g->row(), row);
    QCOMPARE(frame.panels.value(4), QStringLiteral("无信息"));
    closeWindow(w);
    set.app().MainWindow = nullptr;
}

// Releasing the left button after a drag down one whole column (from the
// first line to the totals row) offers "按<header>排序" from three lines on;
// the totals row stays last.
void TestStatisticsWindows::sortOfferedByDraggingDownAColumn()
{
    FreshAccountSet set;
    book(set);
    PostMoves(set.app(), {"I G1 3 5 2024-05-03", "I G1 1 5 2024-05-04"});
    nameTypes(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    Grid* g = w->GD;
    QCOMPARE(g->rows(), 5);
    QString caption;
    WhenPopup([&caption](QMenu* menu) {
        caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    QWidget* vp = g->viewport();
    const QPoint first = g->cellRect(1, 11).center(), last = g->cellRect(4, 11).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, first);
    QMouseEvent move(QEvent::MouseMove, QPointF(last), QPointF(vp->mapToGlobal(last)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, last);
    QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("按") + g->textMatrix(0, 11) + QStringLiteral("排序"), TestWaitMs());
    QList<double> quantities;
    for (int r = 1; r < g->rows(); ++r)
        quantities << LeadValue(g->textMatrix(r, 11));
    QCOMPARE(quantities, (QList<double>{1, 3, 20, 24}));
    QCOMPARE(g->textMatrix(4, 6), QStringLiteral("合计："));
    closeWindow(w);
}

void TestStatisticsWindows::periodReadsFromTo_data()
{
    QTest::addColumn<QString>("item");
    for (const char* item : {"Menu_BB6", "Menu_DD6", "menu_Edz1", "menu_Ecb", "Menu_Eml", "Menu_C3"})
        QTest::newRow(item) << item;
}

// Every member's period reads "从" ... "至".
void TestStatisticsWindows::periodReadsFromTo()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    book(set);
    nameSales(set);
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QStringList captions;
    for (const QLabel* l : w->findChildren<QLabel*>())
        captions << l->text();
    QVERIFY2(captions.contains(QStringLiteral("从")), qPrintable(captions.join(QLatin1Char('|'))));
    QVERIFY(captions.contains(QStringLiteral("至")));
    QVERIFY(!captions.contains(QStringLiteral("统计日期：由")));
    closeWindow(w);
}

// Every member shows its columns wide enough to read their headings, as
// opened and after a run, with an attribute configured and without: the
// grab of the window is what the clerk sees.
void TestStatisticsWindows::columnsShowTheirHeadings_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("attribute");
    for (const char* item :
         {"Menu_BB6", "Menu_BB7", "Menu_DD6", "Menu_DD7", "menu_Edz1", "menu_Edz2", "menu_Ecb", "Menu_Eml", "Menu_C3"}) {
        QTest::newRow(item) << item << QString();
        QTest::addRow("%s with batches", item) << item << QStringLiteral("批号");
    }
}

void TestStatisticsWindows::columnsShowTheirHeadings()
{
    QFETCH(QString, item);
    QFETCH(QString, attribute);
    FreshAccountSet set;
    book(set);
    nameSales(set);
    set.app().HpsxName = attribute;
    QVERIFY(OpenWindow(set.app(), item));
    auto* w = qobject_cast<StatisticsReportForm*>(OpenedWindow(set.app(), item));
    QVERIFY(w);
    const QString name = item + (attribute.isEmpty() ? "" : "-attribute");
    QVERIFY(!GrabWindow(w, name + QStringLiteral("-opened")).isNull());
    QCOMPARE(CutHeadings(w->GD), QStringList());
    w->findChild<QDateEdit*>(QStringLiteral("DTP0"))->setDate(QDate(2024, 5, 1));
    w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->setDate(QDate(2024, 5, 31));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QVERIFY(w->GD->rows() > 2);
    const QImage grab = GrabWindow(w, name + QStringLiteral("-run"));
    QCOMPARE(grab.size() / grab.devicePixelRatio(), w->size());
    QCOMPARE(CutHeadings(w->GD), QStringList());
    // The shown columns share the grid: none is a sliver.
    int shown = 0;
    for (int c = 0; c < w->GD->cols(); ++c)
        if (w->GD->columnWidth(c) > 0) {
            ++shown;
            QVERIFY2(w->GD->columnWidth(c) >= 30, qPrintable(w->GD->textMatrix(0, c)));
        }
    QVERIFY(shown >= 10);
    // Wider window, wider columns.
    const int before = w->GD->columnWidth(0);
    w->resize(w->width() + 400, w->height());
    QCoreApplication::processEvents();
    QVERIFY(w->GD->columnWidth(0) > before);
    closeWindow(w);
}

// The unit box takes a typed code: Enter keeps it as typed, moves on, shows
// it as the tool tip and does not add it to the list of units; a chosen unit
// is the tool tip too, chosen by the window (its first item as it opens), by
// the keys or by the mouse.
void TestStatisticsWindows::unitBoxTakesTypedText()
{
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
    const int units = w->CmbF3->count();
    QVERIFY(units >= 2);
    QCOMPARE(w->CmbF3->toolTip(), QStringLiteral("所有单位"));
    w->CmbF3->setFocus();
    w->CmbF3->clearEditText();
    QTest::keyClicks(w->CmbF3, QStringLiteral("A00*"));
    QCOMPARE(w->CmbF3->toolTip(), QString());
    QTest::keyClick(w->CmbF3, Qt::Key_Return);
    QCOMPARE(w->CmbF3->count(), units);
    QCOMPARE(w->CmbF3->currentText(), QStringLiteral("A00*"));
    QCOMPARE(w->CmbF3->toolTip(), QStringLiteral("A00*"));
    QVERIFY(!w->CmbF3->hasFocus());
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(column(w->GD, 11), QStringLiteral("20 个,20"));
    QCOMPARE(w->CmbF3->count(), units);
    w->CmbF3->setCurrentIndex(units - 1);
    QCOMPARE(w->CmbF3->toolTip(), w->CmbF3->itemText(units - 1));
    QTest::keyClick(w->CmbF3, Qt::Key_Up);
    QCOMPARE(w->CmbF3->currentIndex(), units - 2);
    QCOMPARE(w->CmbF3->toolTip(), w->CmbF3->itemText(units - 2));
    Q_EMIT w->CmbF3->activated(1);
    QCOMPARE(w->CmbF3->toolTip(), w->CmbF3->itemText(1));
    closeWindow(w);
}

void TestStatisticsWindows::choosingATypeAndTheUnitBox_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typeBox");
    QTest::addColumn<QString>("typed");  // "" = the first unit of the list picked
    QTest::addColumn<bool>("kept");
    QTest::newRow("gross profit, a customer picked") << "Menu_Eml" << "CmbDan" << "" << true;
    QTest::newRow("gross profit, a code typed") << "Menu_Eml" << "CmbDan" << "Z*" << true;
    QTest::newRow("receipts, a unit picked") << "Menu_BB6" << "CmbS2" << "" << false;
    QTest::newRow("outbound cost, a code typed") << "menu_Ecb" << "CmbS2" << "B00*" << false;
}

// The gross profit's document type changes only the extra item: the customer box keeps
// what was picked or typed, and the next run lists by it. The kinds box
// of the other statistics lists the chosen kind's units again, from "所有单位".
void TestStatisticsWindows::choosingATypeAndTheUnitBox()
{
    QFETCH(QString, item);
    QFETCH(QString, typeBox);
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    FreshAccountSet set;
    bookFor(set, item);
    if (item == QLatin1String("menu_Ecb"))
        nameSales(set);  // both pairs: the all-types item lists customers and departments
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    const int units = w->CmbF3->count();
    QVERIFY(units >= 2);
    if (typed.isEmpty())
        w->CmbF3->setCurrentIndex(1);
    else
        w->CmbF3->setEditText(typed);
    const QString unit = w->CmbF3->currentText();
    auto* types = w->findChild<QComboBox*>(typeBox);
    QVERIFY(types && types->isVisible());
    types->setCurrentIndex(0);
    Q_EMIT types->activated(0);
    QCOMPARE(w->CmbF3->currentText(), kept ? unit : QStringLiteral("所有单位"));
    if (kept) {
        QCOMPARE(w->CmbF3->count(), units);
        w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
        QCOMPARE(w->CmbF3->currentText(), unit);
        // The picked customer's lines; no customer's code begins with "Z".
        const QStringList listed = column(w->GD, 3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QCOMPARE(listed.isEmpty(), !typed.isEmpty());
        for (const QString& unitName : listed)
            QCOMPARE(unitName, QStringLiteral("客户乙"));
    }
    closeWindow(w);
}

void TestStatisticsWindows::goodsPickerLeavesTheRunToTheOperator_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("chosen");
    for (const char* item : {"Menu_BB6", "Menu_C3"}) {
        QTest::newRow(QByteArray(item) + ", chosen") << item << true;
        QTest::newRow(QByteArray(item) + ", returned") << item << false;
    }
}

// The goods picker of the filter fills the code box and leaves the focus on
// "生成报表↓"; the list is not built again until the operator presses it.
void TestStatisticsWindows::goodsPickerLeavesTheRunToTheOperator()
{
    QFETCH(QString, item);
    QFETCH(bool, chosen);
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
    const QString listed = column(w->GD, 0);
    w->Txt->setText(QStringLiteral("G"));
    bool quickAdd = true;
    WhenModal([&](QWidget* d) {
        quickAdd = d->findChild<QPushButton*>(QStringLiteral("Cmd0"))->isVisible();
        auto* gd = d->findChild<Grid*>(QStringLiteral("GD"));
        for (int r = 1; r < gd->rows(); ++r)
            if (gd->textMatrix(r, 0) == QLatin1String("G1"))
                gd->setCurrent(r, 0);
        QTest::mouseClick(d->findChild<QPushButton*>(chosen ? QStringLiteral("CmdOK") : QStringLiteral("Cmd2")),
                          Qt::LeftButton);
    });
    w->findChild<QPushButton*>(QStringLiteral("CmdQuery"))->click();
    QVERIFY(!quickAdd);
    QCOMPARE(w->Txt->text(), chosen ? QStringLiteral("G1") : QStringLiteral("G"));
    QCOMPARE(w->focusWidget(), w->findChild<QPushButton*>(QStringLiteral("Cmd")));
    QCOMPARE(column(w->GD, 0), listed);
    closeWindow(w);
}

void TestStatisticsWindows::stocktakingExportsItsFiguresAsNumbers_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("number");
    QTest::newRow("unit") << 9 << false;
    QTest::newRow("book quantity") << 10 << true;
    QTest::newRow("counted quantity") << 11 << true;
    QTest::newRow("difference") << 12 << true;
    QTest::newRow("price") << 13 << true;
    QTest::newRow("difference amount") << 14 << true;
    QTest::newRow("remark") << 15 << false;
}

// The export of the stocktaking statistics writes the book, counted and
// difference quantities, the price and the amount as numbers.
void TestStatisticsWindows::stocktakingExportsItsFiguresAsNumbers()
{
    QFETCH(int, col);
    QFETCH(bool, number);
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_C3"));
    QVERIFY(w);
    QVector<qint16> kinds;
    WhenModal([&](QWidget* d) {
        kinds = set.app().ExportColKinds;
        d->close();
    });
    w->findChild<QAction*>(QStringLiteral("Menu_TE"))->trigger();
    QVERIFY(kinds.size() > col);
    QCOMPARE(kinds[col] == 1, number);
    closeWindow(w);
}

void TestStatisticsWindows::currentRowShowsFromItsCellToOneEnd_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("reachesTo");
    for (const char* item : {"Menu_BB6", "Menu_C3"}) {
        QTest::newRow(QByteArray(item) + ", after the run") << item << -1 << 14;
        QTest::newRow(QByteArray(item) + ", column 7") << item << 7 << 14;
        QTest::newRow(QByteArray(item) + ", column 8") << item << 8 << 0;
        QTest::newRow(QByteArray(item) + ", column 12") << item << 12 << 0;
    }
    // The gross profit reaches to its profit column.
    QTest::newRow("Menu_Eml, after the run") << "Menu_Eml" << -1 << 16;
    QTest::newRow("Menu_Eml, column 7") << "Menu_Eml" << 7 << 16;
    QTest::newRow("Menu_Eml, column 8") << "Menu_Eml" << 8 << 0;
}

// The current line shows highlighted from its current cell to column 14 when
// the cell lies left of column 8, else back to column 0: after a run (the
// first cell current) and after a click on another cell of it.
void TestStatisticsWindows::currentRowShowsFromItsCellToOneEnd()
{
    QFETCH(QString, item);
    QFETCH(int, col);
    QFETCH(int, reachesTo);
    FreshAccountSet set;
    book(set);
    nameSales(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    QVERIFY(w->GD->rows() >= 3);
    if (col >= 0) {
        w->GD->setColWidth(col, 1200);
        w->GD->scrollTo(w->GD->model()->index(0, col));
        QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(1, col).center());
    }
    QCOMPARE(w->GD->row(), 1);
    QCOMPARE(w->GD->col(), qMax(col, 0));
    QCOMPARE(w->GD->rowSel(), 1);
    QCOMPARE(w->GD->colSel(), reachesTo);
    closeWindow(w);
    set.app().MainWindow = nullptr;
}

// The extra-item label of the members that list types in pairs: a lone pair
// of a reconciliation statement names its delivery type's item alone, the
// outbound cost statistics both types' items; a chosen pair of two names its
// own types' items.
void TestStatisticsWindows::extraItemLabelOfThePairs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("bothPairs");
    QTest::addColumn<int>("chosen");  // -1: as opened
    QTest::addColumn<QString>("label");
    QTest::newRow("receipts, lone pair") << "menu_Edz1" << false << -1 << "合同号";
    QTest::newRow("receipts, first of two pairs") << "menu_Edz1" << true << 0 << "合同号/退货原因";
    QTest::newRow("receipts, all types") << "menu_Edz1" << true << -1 << "合同号/生产批次";
    QTest::newRow("shipments, lone pair") << "menu_Edz2" << false << -1 << "领用单号";
    QTest::newRow("outbound cost, lone pair") << "menu_Ecb" << false << -1 << "领用单号/退回原因";
}

void TestStatisticsWindows::extraItemLabelOfThePairs()
{
    QFETCH(QString, item);
    QFETCH(bool, bothPairs);
    QFETCH(int, chosen);
    QFETCH(QString, label);
    FreshAccountSet set;
    book(set);
    MenuModel& menus = set.app().Menus;
    menus.setVisible(DocTypeMenuItem(DocType::ProductionReceipt), bothPairs);
    menus.setVisible(DocTypeMenuItem(DocType::SalesDelivery), false);
    const std::pair<DocType, const char*> captions[] = {{DocType::PurchaseReceipt, "合同号"},
                                                        {DocType::PurchaseReturn, "退货原因"},
                                                        {DocType::ProductionReceipt, "生产批次"},
                                                        {DocType::DepartmentIssue, "领用单号"},
                                                        {DocType::DepartmentReturn, "退回原因"}};
    for (const auto& [type, caption] : captions) {
        const int setting = DocTypeOf(type).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                         {setting, QString::fromUtf8(caption)});
    }
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QCOMPARE(w->CmbS2->count(), bothPairs ? 3 : 1);
    if (chosen >= 0) {
        w->CmbS2->setCurrentIndex(chosen);
        emit w->CmbS2->activated(chosen);
    }
    QCOMPARE(w->LabOD->text(), label);
    QVERIFY(w->LabOD->isVisible());
    QCOMPARE(w->GD->textMatrix(0, 2), label);
    closeWindow(w);
}

// A window opened as wide as its columns does not stretch its filter boxes
// across the spare width: the date and goods code boxes stay as wide as a
// narrow window shows them.
void TestStatisticsWindows::filterBoxesKeepTheirWidthInAWideWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("stocktaking") << "Menu_C3";
    QTest::newRow("receipts") << "Menu_BB6";
}

void TestStatisticsWindows::filterBoxesKeepTheirWidthInAWideWindow()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->resize(900, 600);
    QCoreApplication::processEvents();
    const int narrowCode = w->Txt->width();
    const int narrowTo = w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->width();
    w->resize(1600, 600);
    QCoreApplication::processEvents();
    QCOMPARE(w->Txt->width(), narrowCode);
    QCOMPARE(w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->width(), narrowTo);
    closeWindow(w);
}

// The frame and the grid stand where the window's layout puts them, the
// controls at their design places in the frame (twips; a label's size is its
// caption's, at least its design size: labelsShowTheirCaptionsAsDesigned). A window of 1200 x 600 pixels is 18000 x 9000 twips; the grid
// ends 600 twips above its outer height less the frame, or at the window's
// bottom edge, whichever comes first.
void TestStatisticsWindows::frameStandsAsDesigned_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");  // an empty size: the place only
    const auto row = [](const char* item, const char* control, QRect twips) {
        QTest::addRow("%s %s", item, control) << item << control << twips;
    };
    for (const char* item : {"Menu_BB6", "menu_Edz1", "Menu_Eml", "Menu_C3"}) {
        row(item, "Frm", {50, 0, 17800, 1095});
        row(item, "GD", {50, 1145, 17800, 7305});
    }
    row("menu_Ecb", "Frm", {50, 0, 17800, 1215});
    row("menu_Ecb", "GD", {50, 1265, 17800, 7185});
    // The document lists: without an attribute the run button stands at the extra item's label.
    row("Menu_BB6", "Labe5", {360, 240, 0, 0});
    row("Menu_BB6", "CmbS2", {1320, 187, 2175, 330});
    row("Menu_BB6", "Labe4", {3720, 240, 0, 0});
    row("Menu_BB6", "DTP0", {4200, 165, 1575, 330});
    row("Menu_BB6", "Labe1", {6225, 240, 0, 0});
    row("Menu_BB6", "DTP1", {6840, 165, 1575, 330});
    row("Menu_BB6", "Labe0", {360, 720, 0, 0});
    row("Menu_BB6", "CmbF3", {1320, 660, 2175, 330});
    row("Menu_BB6", "Labe2", {3615, 720, 0, 0});
    row("Menu_BB6", "CmbLB", {4200, 660, 1575, 330});
    row("Menu_BB6", "Labe3", {5880, 720, 0, 0});
    row("Menu_BB6", "Txt", {6840, 638, 1575, 330});
    row("Menu_BB6", "CmdQuery", {8125, 670, 255, 265});
    row("Menu_BB6", "Cmd", {8490, 616, 2055, 375});
    row("Menu_BB6", "LabDown", {120, 870, 0, 0});
    // The statements and the gross profit keep the run button where it was designed.
    row("menu_Edz1", "CmdQGys", {3220, 690, 255, 255});
    row("menu_Edz1", "Cmd", {10920, 616, 2055, 375});
    row("Menu_Eml", "Labe6", {360, 240, 0, 0});
    row("Menu_Eml", "CmbDan", {1320, 187, 2175, 330});
    row("Menu_Eml", "Labe0", {360, 720, 0, 0});
    row("Menu_Eml", "Cmd", {10920, 616, 2055, 375});
    // The outbound cost's own frame.
    row("menu_Ecb", "Labe5", {120, 240, 0, 0});
    row("menu_Ecb", "CmbS2", {1080, 187, 2415, 330});
    row("menu_Ecb", "DTP0", {4200, 165, 1575, 375});
    row("menu_Ecb", "DTP1", {6840, 165, 1575, 375});
    row("menu_Ecb", "Labe0", {120, 720, 0, 0});
    row("menu_Ecb", "CmbF3", {1080, 660, 2415, 330});
    row("menu_Ecb", "CmdQGys", {3230, 710, 255, 255});
    row("menu_Ecb", "Txt", {6840, 638, 1575, 375});
    row("menu_Ecb", "CmdQuery", {8125, 670, 255, 320});
    row("menu_Ecb", "Cmd", {8640, 638, 2055, 375});
    // The stocktaking's own frame.
    row("Menu_C3", "Labe4", {990, 240, 0, 0});
    row("Menu_C3", "DTP0", {1320, 165, 1575, 330});
    row("Menu_C3", "Labe1", {3465, 240, 0, 0});
    row("Menu_C3", "DTP1", {4200, 165, 1575, 330});
    row("Menu_C3", "Labe2", {780, 720, 0, 0});
    row("Menu_C3", "CmbLB", {1320, 660, 1575, 330});
    row("Menu_C3", "Labe3", {3195, 720, 0, 0});
    row("Menu_C3", "Txt", {4200, 638, 1575, 330});
    row("Menu_C3", "CmdQuery", {5490, 670, 255, 265});
    row("Menu_C3", "Cmd", {6840, 600, 2055, 375});
    row("Menu_C3", "LabDown", {120, 870, 0, 0});
}

void TestStatisticsWindows::frameStandsAsDesigned()
{
    QFETCH(QString, item);
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().ShowUnitPicker = 1;
    set.app().HpsxName.clear();
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, item, area, {1200, 600});
    QVERIFY(w);
    const QRect shown = placeOf(w, control);
    QVERIFY2(shown.isValid(), qPrintable(control));
    const QRect designed = control == QLatin1String("GD")
                               ? gridPlace(w->GD, twips.x(), twips.y(), twips.width(), twips.height())
                               : TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    if (twips.width() > 0)
        QCOMPARE(shown, designed);
    else
        QCOMPARE(shown.topLeft(), designed.topLeft());
    closeWindow(w);
}

// The document lists place the run button on every layout: at the extra
// item's label, or right of the attribute box. A frame too narrow for it
// there narrows it and names it "查询" for good; the window is first laid out
// when shown on its own at its designed width of 11880 twips, in a frame of
// 2 pixels each side (offscreen) that counts in its outer width of 11940,
// which leaves the button 11940 - 200 - 10920 - 100 = 720. The attribute box
// follows its label, or stands under the extra item's box.
void TestStatisticsWindows::runButtonFollowsTheFrame_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("extraItem");
    QTest::addColumn<QRect>("cmd");  // twips, in a window 1200 pixels wide
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("attributeLeft");  // twips; -1: no attribute box
    QTest::newRow("no attribute") << "" << "" << QRect(8490, 616, 2055, 375) << "生成报表↓" << -1;
    QTest::newRow("an extra item") << "" << "合同号" << QRect(8490, 616, 2055, 375) << "生成报表↓" << -1;
    QTest::newRow("an attribute") << "批号" << "" << QRect(10920, 616, 2055, 375) << "生成报表↓" << 9460;
    QTest::newRow("an extra item and an attribute")
        << "批号" << "合同号" << QRect(10920, 616, 2055, 375) << "生成报表↓" << 9480;
}

void TestStatisticsWindows::runButtonFollowsTheFrame()
{
    QFETCH(QString, attribute);
    QFETCH(QString, extraItem);
    QFETCH(QRect, cmd);
    QFETCH(QString, caption);
    QFETCH(int, attributeLeft);
    FreshAccountSet set;
    book(set);
    set.app().HpsxName = attribute;
    if (!extraItem.isEmpty()) {
        const int setting = DocTypeOf(DocType::PurchaseReceipt).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                         {setting, extraItem});
    }
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, QStringLiteral("Menu_BB6"), area, {1200, 600});
    QVERIFY(w);
    QCOMPARE(w->LabOD->isVisible(), !extraItem.isEmpty());
    if (!extraItem.isEmpty())  // right of its label
        QCOMPARE(w->TxtOD->x(), Px(8490 + 840 + 150));
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Cmd"));
    const auto at = [](int left, int top, int width) { return TwipsRect(left, top, width, 375); };
    QCOMPARE(run->geometry(), at(cmd.x(), cmd.y(), cmd.width()));
    QCOMPARE(run->text(), caption);
    QCOMPARE(w->TxtSX != nullptr, attributeLeft >= 0);
    if (!w->TxtSX)
        return closeWindow(w);
    QCOMPARE(w->TxtSX->x(), Px(attributeLeft));
    // Unfolded, the button is whole again at the extra item's label, and
    // stays whole folded in a window wide enough; a narrower one narrows it.
    QTest::mouseClick(w->LabDown, Qt::LeftButton);
    QCOMPARE(run->geometry(), at(8490, 1133, 2055));
    QTest::mouseClick(w->LabUP, Qt::LeftButton);
    QCOMPARE(run->geometry(), at(10920, 616, 2055));
    QCOMPARE(run->text(), caption);
    qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(800, 600);
    QCoreApplication::processEvents();
    // 800 pixels: a frame of 12000 - 200 twips.
    QCOMPARE(run->geometry(), at(10920, 616, 11800 - 10920 - 100));
    QCOMPARE(run->text(), QStringLiteral("查询"));
    closeWindow(w);
}

void TestStatisticsWindows::runButtonStandsWholeAsOpened_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("extraItem");
    QTest::addColumn<QRect>("cmd");  // twips in the frame
    const QRect right(10920, 616, 2055, 375);
    QTest::newRow("receipt statement") << "menu_Edz1" << "" << "" << right;
    QTest::newRow("delivery statement") << "menu_Edz2" << "" << "" << right;
    QTest::newRow("gross profit") << "Menu_Eml" << "" << "" << right;
    QTest::newRow("outbound cost") << "menu_Ecb" << "" << "" << QRect(8640, 638, 2055, 375);
    QTest::newRow("inbound list") << "Menu_BB6" << "" << "" << QRect(8490, 616, 2055, 375);
    QTest::newRow("inbound list, an attribute") << "Menu_BB6" << "批号" << "" << right;
    QTest::newRow("inbound list, an extra item and an attribute") << "Menu_BB6" << "批号" << "合同号" << right;
}

// Opened from the menu, a statistics window is at least as wide as its
// design and as its filter frame's controls: the frame (the outer width less
// 200 twips) shows the run button whole at its design place, 100 twips or
// more inside its right edge.
void TestStatisticsWindows::runButtonStandsWholeAsOpened()
{
    QFETCH(QString, item);
    QFETCH(QString, attribute);
    QFETCH(QString, extraItem);
    QFETCH(QRect, cmd);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().HpsxName = attribute;
    if (!extraItem.isEmpty()) {
        const int setting = DocTypeOf(DocType::PurchaseReceipt).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                         {setting, extraItem});
    }
    MdiMain mdi;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    StatisticsReportForm* w = openInMain(set, mdi, item);
    QVERIFY(w);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(frame);
    QCOMPARE(w->Frm->width(), Px(Twips(frame->width()) - 200));
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Cmd"));
    QCOMPARE(run->geometry(), TwipsRect(cmd.x(), cmd.y(), cmd.width(), cmd.height()));
    QCOMPARE(run->text(), QStringLiteral("生成报表↓"));
    QVERIFY2(run->geometry().right() + 1 + Px(100) <= w->Frm->width(),
             qPrintable(QStringLiteral("%1 in %2").arg(run->geometry().right() + 1).arg(w->Frm->width())));
    const QStringList cut = CutTexts(w->Frm).filter(QStringLiteral("QPushButton Cmd "));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    frame->close();
}

void TestStatisticsWindows::runButtonNarrowsInTheOuterFrame_data()
{
    QTest::addColumn<QString>("extraItem");
    QTest::newRow("an attribute") << "";
    QTest::newRow("an extra item and an attribute") << "合同号";
}

// With an attribute, a frame made narrower than the run button in its MDI
// frame narrows it to end 100 twips inside the frame, read from the frame's
// outer width (borders included); it keeps that width and its caption when
// the window grows again.
void TestStatisticsWindows::runButtonNarrowsInTheOuterFrame()
{
    QFETCH(QString, extraItem);
    FreshAccountSet set;
    book(set);
    set.app().HpsxName = QStringLiteral("批号");
    if (!extraItem.isEmpty()) {
        const int setting = DocTypeOf(DocType::PurchaseReceipt).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                         {setting, extraItem});
    }
    MdiMain mdi;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    StatisticsReportForm* w = openInMain(set, mdi, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    QVERIFY(frame);
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Cmd"));
    QCOMPARE(run->text(), QStringLiteral("生成报表↓"));
    frame->resize(800, 600);
    QCoreApplication::processEvents();
    QVERIFY(frame->width() > w->width());
    QCOMPARE(w->Frm->width(), Px(Twips(frame->width()) - 200));
    const QRect narrowed = TwipsRect(10920, 616, Twips(w->Frm->width()) - 10920 - 100, 375);
    QCOMPARE(run->geometry(), narrowed);
    QCOMPARE(run->text(), QStringLiteral("查询"));
    frame->resize(1200, 600);
    QCoreApplication::processEvents();
    QCOMPARE(w->Frm->width(), Px(Twips(1200) - 200));
    QCOMPARE(run->geometry(), narrowed);
    QCOMPARE(run->text(), QStringLiteral("查询"));
    frame->close();
}

// The statements, the outbound cost and the gross profit move the run
// button when a type with an extra item is chosen: the item's box right of
// its label, the button centred under both (and right of the goods code box).
void TestStatisticsWindows::runButtonCentresUnderTheExtraItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("label");  // the extra item's label, twips
    QTest::addColumn<QPoint>("cmd");
    QTest::newRow("statement") << "menu_Edz1" << 8490 << QPoint((8490 + 840 + 150 + 1215 - 8490 - 2055) / 2 + 8490, 616);
    QTest::newRow("outbound cost") << "menu_Ecb" << 8520 << QPoint((8520 + 840 + 150 + 1215 - 8520 - 2055) / 2 + 8520, 638);
    QTest::newRow("gross profit") << "Menu_Eml" << 8490 << QPoint((8490 + 840 + 150 + 1215 - 8490 - 2055) / 2 + 8490, 616);
}

void TestStatisticsWindows::runButtonCentresUnderTheExtraItem()
{
    QFETCH(QString, item);
    QFETCH(int, label);
    QFETCH(QPoint, cmd);
    FreshAccountSet set;
    bookFor(set, item);
    for (int setting = 181; setting <= 188; ++setting) {
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, '合同号')"), {setting});
    }
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, item, area, {1200, 600});
    QVERIFY(w);
    QCOMPARE(w->LabOD->text(), QStringLiteral("合同号"));
    QVERIFY(w->TxtOD->isVisible());
    QCOMPARE(w->LabOD->x(), Px(label));
    QCOMPARE(w->TxtOD->x(), Px(label + 840 + 150));
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("Cmd"))->pos(), TwipsRect(cmd.x(), cmd.y(), 0, 0).topLeft());
    closeWindow(w);
}

// ">>" unfolds the frame to its four rows and moves the run button to the
// third; "<<" folds it back and the grid follows the frame.
void TestStatisticsWindows::unfoldingMovesTheFrameAndTheRunButton_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QPoint>("unfolded");  // the run button, twips
    QTest::addColumn<QPoint>("folded");
    // Without an attribute the document lists place the button at the extra
    // item's label on every layout.
    QTest::newRow("receipts") << "Menu_BB6" << QPoint(8490, 1133) << QPoint(8490, 616);
    // The stocktaking puts it right of the extra item's box, then back under it.
    QTest::newRow("stocktaking") << "Menu_C3" << QPoint(6840 + 1575 + 300, 1133) << QPoint(6840, 616);
}

void TestStatisticsWindows::unfoldingMovesTheFrameAndTheRunButton()
{
    QFETCH(QString, item);
    QFETCH(QPoint, unfolded);
    QFETCH(QPoint, folded);
    FreshAccountSet set;
    book(set);
    set.app().HpsxName.clear();
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, item, area, {1200, 600});
    QVERIFY(w);
    auto* run = w->findChild<QPushButton*>(QStringLiteral("Cmd"));
    QTest::mouseClick(w->LabDown, Qt::LeftButton);
    QCOMPARE(w->Frm->geometry(), TwipsRect(50, 0, 17800, 2055));
    QCOMPARE(w->GD->geometry(), gridPlace(w->GD, 50, 2105, 17800, 9000 - 2055 - 600));
    QCOMPARE(run->pos(), TwipsRect(unfolded.x(), unfolded.y(), 0, 0).topLeft());
    QCOMPARE(run->width(), Px(2055));
    for (const auto& [name, place] : {std::pair{"TxtF2", QRect(1320, 1133, 2175, 330)},
                                      std::pair{"TxtF5", QRect(4200, 1133, 1575, 330)},
                                      std::pair{"TxtF4", QRect(6840, 1133, 1575, 330)},
                                      std::pair{"TxtF0", QRect(1320, 1607, 2175, 330)},
                                      std::pair{"TxtF10", QRect(4200, 1607, 1575, 330)},
                                      std::pair{"TxtF9", QRect(6840, 1607, 1575, 330)}}) {
        QCOMPARE(placeOf(w, QString::fromLatin1(name)), TwipsRect(place.x(), place.y(), place.width(), place.height()));
        QVERIFY(w->Frm->findChild<QWidget*>(QString::fromLatin1(name))->isVisible());
    }
    QCOMPARE(w->LabUP->pos(), TwipsRect(120, 1800, 0, 0).topLeft());
    QVERIFY(w->LabUP->isVisible());
    QVERIFY(!w->LabDown->isVisible());

    QTest::mouseClick(w->LabUP, Qt::LeftButton);
    QCOMPARE(w->Frm->geometry(), TwipsRect(50, 0, 17800, 1095));
    QCOMPARE(w->GD->geometry(), gridPlace(w->GD, 50, 1145, 17800, 9000 - 1095 - 600));
    QCOMPARE(run->pos(), TwipsRect(folded.x(), folded.y(), 0, 0).topLeft());
    QVERIFY(w->LabDown->isVisible());
    closeWindow(w);
}

// Labels and boxes in 宋体 10.5 point, the picker buttons bold, the fold
// switches 7.5 point bold in blue.
void TestStatisticsWindows::frameFonts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("label") << "Labe3" << 10.5 << false;
    QTest::newRow("extra item label") << "LabOD" << 10.5 << false;
    QTest::newRow("box") << "Txt" << 10.5 << false;
    QTest::newRow("list") << "CmbLB" << 10.5 << false;
    QTest::newRow("date") << "DTP0" << 10.5 << false;
    QTest::newRow("goods picker") << "CmdQuery" << 10.5 << true;
    QTest::newRow("unit picker") << "CmdQGys" << 10.5 << true;
    QTest::newRow("unfold") << "LabDown" << 7.5 << true;
    QTest::newRow("fold") << "LabUP" << 7.5 << true;
}

void TestStatisticsWindows::frameFonts()
{
    QFETCH(QString, control);
    QFETCH(double, points);
    QFETCH(bool, bold);
    FreshAccountSet set;
    book(set);
    StatisticsReportForm* w = open(set, QStringLiteral("Menu_BB6"));
    QVERIFY(w);
    auto* c = w->Frm->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY(c);
    QCOMPARE(c->font().family(), QStringLiteral("宋体"));
    QCOMPARE(c->font().pointSizeF(), points);
    QCOMPARE(c->font().bold(), bold);
    if (control.startsWith(QLatin1String("Lab")) && points < 10)
        QCOMPARE(c->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    closeWindow(w);
}

void TestStatisticsWindows::labelsShowTheirCaptionsAsDesigned_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("extraItem");  // the documents' extra header item
    QTest::addColumn<QSize>("least");        // twips as designed; 0: none designed
    const QString order = QStringLiteral("订单号码");
    const QString longer = QStringLiteral("订单号码/合同号码");
    // The ">>" and "<<" switches are 180 x 150 twips, 12 x 10 pixels, more
    // than their small bold captions need.
    QTest::newRow("document list, unfold") << "Menu_BB6" << "LabDown" << order << QSize(180, 150);
    QTest::newRow("document list, fold") << "Menu_BB6" << "LabUP" << order << QSize(180, 150);
    QTest::newRow("stocktaking, unfold") << "Menu_C3" << "LabDown" << order << QSize(180, 150);
    QTest::newRow("stocktaking, fold") << "Menu_C3" << "LabUP" << order << QSize(180, 150);
    // The extra item's label is 840 twips wide, and wider for a longer caption.
    QTest::newRow("document list, extra item") << "Menu_BB6" << "LabOD" << order << QSize(840, 0);
    QTest::newRow("document list, short extra item") << "Menu_BB6" << "LabOD" << "批号" << QSize(840, 0);
    QTest::newRow("document list, long extra item") << "Menu_BB6" << "LabOD" << longer << QSize(840, 0);
    QTest::newRow("statement, long extra item") << "menu_Edz1" << "LabOD" << longer << QSize(840, 0);
    QTest::newRow("gross profit, long extra item") << "Menu_Eml" << "LabOD" << longer << QSize(840, 0);
    QTest::newRow("outbound cost, extra item") << "menu_Ecb" << "LabOD" << "批号" << QSize(840, 210);
    QTest::newRow("outbound cost, long extra item") << "menu_Ecb" << "LabOD" << longer << QSize(840, 210);
    QTest::newRow("stocktaking, long extra item") << "Menu_C3" << "LabOD" << longer << QSize(840, 210);
    // The attribute's label, named by the set.
    QTest::newRow("document list, attribute") << "Menu_BB6" << "LabSX" << order << QSize(840, 0);
    // The stocktaking's labels are 210 twips high.
    QTest::newRow("stocktaking, period") << "Menu_C3" << "Labe4" << order << QSize(0, 210);
    QTest::newRow("stocktaking, goods code") << "Menu_C3" << "Labe3" << order << QSize(0, 210);
}

// A label of the filter frame shows its whole caption and is never smaller
// than designed.
void TestStatisticsWindows::labelsShowTheirCaptionsAsDesigned()
{
    QFETCH(QString, item);
    QFETCH(QString, label);
    QFETCH(QString, extraItem);
    QFETCH(QSize, least);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().HpsxName = QStringLiteral("颜色");
    for (DocType type : {DocType::Stocktaking, DocType::PurchaseReceipt, DocType::PurchaseReturn,
                         DocType::ProductionReceipt, DocType::ReworkReturn, DocType::DepartmentIssue,
                         DocType::DepartmentReturn, DocType::SalesDelivery, DocType::CustomerReturn}) {
        const int setting = DocTypeOf(type).extraItemSetting();
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                         {setting, extraItem});
    }
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, item, area, {1200, 600});
    QVERIFY(w);
    auto cleanup = qScopeGuard([w] { closeWindow(w); });
    const auto* l = w->Frm->findChild<QLabel*>(label, Qt::FindDirectChildrenOnly);
    QVERIFY(l);
    QVERIFY(!l->text().isEmpty());
    if (label == QLatin1String("LabOD"))
        QCOMPARE(l->text(), extraItem);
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

// Each print hands over exactly its named values, in their order, after the
// company's name; none of them heads a column for the template.
void TestStatisticsWindows::printsHandOverTheirNamedValues_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");
    const QStringList head{"Caption", "DanWeiType", "DanWeiName", "FromDate", "ToDate"};
    const int detail = int(StatPrintKind::Detail), summary = int(StatPrintKind::Summary);
    QTest::newRow("receipts, detail") << "Menu_BB6" << detail << head + QStringList{"SumSL", "SumJe"};
    QTest::newRow("issues, summary") << "Menu_DD6" << summary << head + QStringList{"SumSL", "SumJe"};
    QTest::newRow("statement, detail")
        << "menu_Edz1" << detail << head + QStringList{"SumSL1", "SumSL2", "SumSL", "SumJe", "SumJeDX"};
    QTest::newRow("statement, summary")
        << "menu_Edz2" << summary << head + QStringList{"SumSL", "SumSL1", "SumSL2", "SumJe", "SumJeDX"};
    QTest::newRow("statement, amounts") << "menu_Edz1" << int(StatPrintKind::AmountSummary)
                                        << QStringList{"Caption", "DanWeiType", "FromDate", "ToDate", "SumJe",
                                                       "SumJeDX"};
    QTest::newRow("outbound cost, detail") << "menu_Ecb" << detail << head + QStringList{"SumSl", "SumJe"};
    QTest::newRow("gross profit, detail")
        << "Menu_Eml" << detail << head + QStringList{"SumSl", "SumJe1", "SumJe2", "SumJe3"};
    QTest::newRow("gross profit, summary")
        << "Menu_Eml" << summary << head + QStringList{"SumSl", "SumJe1", "SumJe2", "SumJe3"};
}

void TestStatisticsWindows::printsHandOverTheirNamedValues()
{
    QFETCH(QString, item);
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    FreshAccountSet set;
    bookFor(set, item);
    set.app().HpsxName = QStringLiteral("批号");
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QStringList handed;
    for (const auto& [name, value] : w->printJob(StatPrintKind(kind)).values)
        handed << name;
    QCOMPARE(handed, names);
    closeWindow(w);
}

// A document's extra header item prints as the list holds it, also where
// its type's extra item has since been switched off and the window hides
// the column.
void TestStatisticsWindows::extraItemPrintsAsTheListHoldsIt_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("templateFile");
    QTest::newRow("receipts") << "Menu_BB6" << "plst.vxp";
    QTest::newRow("statement") << "menu_Edz1" << "pdzmx.vxp";
    QTest::newRow("outbound cost") << "menu_Ecb" << "Plstcb.vxp";
    QTest::newRow("gross profit") << "Menu_Eml" << "plstml.vxp";
}

void TestStatisticsWindows::extraItemPrintsAsTheListHoldsIt()
{
    QFETCH(QString, item);
    QFETCH(QString, templateFile);
    FreshAccountSet set;
    bookFor(set, item);
    set.db().execute(QStringLiteral("UPDATE TB1 SET OD = 'PO-7788'"));
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    QAction* action = openForPrint(set, item, templateFile, QStringLiteral("Menu_print1"), w);
    QVERIFY(action);
    QCOMPARE(w->GD->textMatrix(0, 2), QString());
    QCOMPARE(w->GD->colWidth(2), 0);
    QCOMPARE(w->GD->textMatrix(1, 2), QStringLiteral("PO-7788"));
    const StagedPrint p = CapturePrint(set, [action] { action->trigger(); });
    QVERIFY(p.shown);
    QVERIFY(!p.rows.isEmpty());
    for (const QString& row : p.rows)
        QCOMPARE(row.section(QLatin1Char('|'), 2, 2), QStringLiteral("PO-7788"));
    for (const char* name : {"ExtraCaption", "HpsxName", "DeliveredCaption"})
        QVERIFY2(!p.values.contains(QString::fromLatin1(name)), name);
    closeWindow(w);
}

// The amount summary of a statement prints a line per unit in the order of
// the units' names; two units of one name stay two lines.
void TestStatisticsWindows::statementAmountsByUnitName()
{
    FreshAccountSet set;
    book(set);
    AddUnit(set.db(), {QStringLiteral("A000"), QStringLiteral("安达公司"), UnitKind::Supplier});
    AddUnit(set.db(), {QStringLiteral("A002"), QStringLiteral("供应商甲"), UnitKind::Supplier});
    PostMoves(set.app(), {"I G1 1 3 2024-05-20", "I G1 1 4 2024-05-21"});
    set.db().execute(QStringLiteral("UPDATE TB1 SET F3 = 'A000' WHERE F1 = 'R0006'"));
    set.db().execute(QStringLiteral("UPDATE TB1 SET F3 = 'A002' WHERE F1 = 'R0007'"));
    nameTypes(set);
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    QAction* action = openForPrint(set, QStringLiteral("menu_Edz1"), QStringLiteral("pdzjehz.vxp"),
                                   QStringLiteral("Menu_print3"), w);
    QVERIFY(action);
    const StagedPrint p = CapturePrint(set, [action] { action->trigger(); });
    QVERIFY(p.shown);
    // "供" comes before "安" among the names; A000 before A001 among the codes.
    QCOMPARE(p.rows, QStringList({"供应商甲|90", "供应商甲|4", "安达公司|3"}));
    closeWindow(w);
}

// The statement's detail writes each line's unit price in the amount pattern.
void TestStatisticsWindows::statementUnitPriceInTheAmountPattern()
{
    FreshAccountSet set;
    book(set);
    set.app().PriceFormat = QStringLiteral("#0.000");
    set.app().AmountFormat = QStringLiteral("#0.0");
    FakePrinters::Installation printers(set.folder());
    StatisticsReportForm* w = nullptr;
    QAction* action = openForPrint(set, QStringLiteral("menu_Edz1"), QStringLiteral("pdzmx.vxp"),
                                   QStringLiteral("Menu_print1"), w);
    QVERIFY(action);
    const StagedPrint p = CapturePrint(set, [action] { action->trigger(); });
    QVERIFY(p.shown);
    QCOMPARE(p.rows.value(0).section(QLatin1Char('|'), 11, 13), QStringLiteral("20|5.0|100.0"));
    closeWindow(w);
}

// A list longer than its window scrolls down to its totals row, which shows
// whole inside the window's frame, as does the grid's bottom edge.
void TestStatisticsWindows::lastRowsShowInTheFrame_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("receipts") << "Menu_BB6";
    QTest::newRow("outbound cost") << "menu_Ecb";
    QTest::newRow("stocktaking") << "Menu_C3";
}

void TestStatisticsWindows::lastRowsShowInTheFrame()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    bookFor(set, item);
    QStringList moves;
    for (int i = 0; i < 40; ++i)
        moves << QStringLiteral("I G1 1 1 2024-05-20") << QStringLiteral("O G1 1 2 2024-05-21")
              << QStringLiteral("T G1 1 1 2024-05-22");
    PostMoves(set.app(), moves);
    nameTypes(set);
    QMdiArea area;
    StatisticsReportForm* w = openFramed(set, item, area, {800, 500});
    QVERIFY(w);
    const int last = w->GD->rows() - 1;
    QVERIFY(last > 40);
    w->GD->scrollToBottom();
    QCoreApplication::processEvents();
    const QRect totals = w->GD->cellRect(last, 6).translated(w->GD->viewport()->mapTo(w, QPoint(0, 0)));
    QVERIFY2(w->rect().contains(totals), qPrintable(QStringLiteral("%1 below %2").arg(totals.bottom()).arg(w->height())));
    QVERIFY(w->GD->geometry().bottom() <= w->GD->parentWidget()->rect().bottom());
    closeWindow(w);
}

void TestStatisticsWindows::failedBuildKeepsTheLinesRead_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("receipts") << "Menu_BB6";
    QTest::newRow("goods received") << "menu_Edz1";
    QTest::newRow("outbound cost") << "menu_Ecb";
    QTest::newRow("gross profit") << "Menu_Eml";
    QTest::newRow("stocktaking") << "Menu_C3";
}

// A build whose reading fails after the first line tells the engine's words, titled "提示",
// while the window still takes no input under the hourglass; the line read stays listed,
// without a totals row, and the window takes input again.
void TestStatisticsWindows::failedBuildKeepsTheLinesRead()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    bookFor(set, item);
    PostMoves(set.app(), {"I G2 3 1 2024-05-20", "T G2 2 3 2024-05-21"});
    nameTypes(set);
    if (item == QLatin1String("Menu_Eml"))
        nameSales(set);
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    QVERIFY2(w->GD->rows() >= 4, qPrintable(QString::number(w->GD->rows())));  // two lines at least, and the totals
    QStringList first;
    for (int c = 0; c < w->GD->cols(); ++c)
        first << w->GD->textMatrix(1, c);
    MessageScript msgs;
    msgs.watch(w);
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    {
        FailingStatements failing(set.db(), QStringLiteral("g.F1 = l.F1"), 1);
        w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QVERIFY(!msgs.last().watchedEnabled);
    QCOMPARE(msgs.last().pointer, Qt::WaitCursor);
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w->GD->rows(), 2);
    for (int c = 0; c < w->GD->cols(); ++c)
        QCOMPARE(w->GD->textMatrix(1, c), first[c]);
    QVERIFY(w->GD->redraw());
    closeWindow(w);
}

VX_REGISTER_TEST(TestStatisticsWindows)
#include "tst_statisticswindows.moc"

void TestStatisticsWindows::emptyRunLeavesTheStatusLine_data()
{
    QTest::addColumn<QString>("item");
    for (const char* item : {"Menu_BB6", "menu_Ecb", "Menu_C3"})
        QTest::newRow(item) << item;
}

// A run that finds nothing leaves the status line as it was; moving in the empty list
// then tells "无信息". A run with lines counts them.
void TestStatisticsWindows::emptyRunLeavesTheStatusLine()
{
    QFETCH(QString, item);
    FreshAccountSet set;
    book(set);
    nameSales(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    StatisticsReportForm* w = open(set, item);
    QVERIFY(w);
    w->show();
    QVERIFY(frame.panels.value(4).startsWith(QStringLiteral("共 ")));
    frame.panels[4] = QStringLiteral("账套一");
    w->findChild<QDateEdit*>(QStringLiteral("DTP0"))->setDate(QDate(2023, 5, 1));
    w->findChild<QDateEdit*>(QStringLiteral("DTP1"))->setDate(QDate(2023, 5, 31));
    w->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
    QCOMPARE(w->GD->rows(), 2);
    QCOMPARE(frame.panels.value(4), QStringLiteral("账套一"));
    QTest::mouseClick(w->GD->viewport(), Qt::LeftButton, {}, w->GD->cellRect(1, 3).center());
    QCOMPARE(frame.panels.value(4), QStringLiteral("无信息"));
    closeWindow(w);
    set.app().MainWindow = nullptr;
}
