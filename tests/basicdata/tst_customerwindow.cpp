#include "RecordFixture.h"

#include "basicdata/A2.h"
#include "basicdata/QueryGys.h"
#include "basicdata/QueryTA1.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "widgets/DesignPlacement.h"
#include "support/Keyboard.h"
#include "support/DrawnColour.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/StatementTrace.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

// The customer window with its quotation grid and folder link, and the unit pickers.
class TestCustomerWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quotationStoredAsEachCellIsLeft();
    void cancelKeepsTheQuotationsWritten();
    void cancelPutsTheQuotationsUnderASavedCode_data();
    void cancelPutsTheQuotationsUnderASavedCode();
    void eachCellWritesItsOwnChange();
    void quotationCodeRefusals();
    void priceSign_data();
    void priceSign();
    void enterMovesTheEditor_data();
    void enterMovesTheEditor();
    void scrollingCommitsTheOpenCell();
    void quotationColumnsFollowTheWidth();
    void remarkMakesRoomForTheDualRole();
    void goodsPickerAddsInBatches_data();
    void goodsPickerAddsInBatches();
    void searchBar();
    void typedCodeOfAnotherUnit();
    void dualRoleKeptWhenSettingOff();
    void folderPathLimits();
    void folderPopupItems_data();
    void folderPopupItems();
    void folderOpensOnTheLeftDoubleClick_data();
    void folderOpensOnTheLeftDoubleClick();
    void deleteKeepsQuotations();
    void pickerQuickAdd();
    void pickerQuickAddRefusals();
    void pickerEmptyRowIsNoChoice();
    void pickerCellWidensItsColumn();
    void pickerStandsAtItsDesignPlaces_data();
    void pickerStandsAtItsDesignPlaces();
    void pickerCopiesTheCurrentCell();
    void pickerEnterMovesOn_data();
    void pickerEnterMovesOn();
    void keywordSearch();
    void listAndQuotationsShareOneSortOrder();
    void quotationGridTakesTheKeyboard();
    void quotationsLoadUnderTheDisabledWindow_data();
    void quotationsLoadUnderTheDisabledWindow();
    void quotationReadFailingKeepsTheLinesRead();
    void searchBarStandsOnItsButton();
    void editorStandsAtItsOffsetsFromTheCell_data();
    void editorStandsAtItsOffsetsFromTheCell();
    void quotationSortInEveryState_data();
    void quotationSortInEveryState();
    void pickerOffersItsSortOnTheFirstClick();
    void quotationFrameHeightFromTheOuterHeight();
};

namespace {

struct QuoteBooks : RecordBooks {
    QuoteBooks()
    {
        app().OfferCustomerPrice = 1;
        AddGoods(db(), {QStringLiteral("G1"), QStringLiteral("螺丝"), QStringLiteral("000"), QStringLiteral("个"), 0, 2.5});
        AddGoods(db(), {QStringLiteral("G2"), QStringLiteral("垫片"), QStringLiteral("000"), QStringLiteral("片"), 0, 0.8});
    }
    // Customer K1 with one quotation of G1 at 3.
    void quotedCustomer()
    {
        AddUnit(db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
        db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G1', 3)"));
    }
};

// Opens the cell editor on (row, col) of the quotation grid, types and presses Enter.
void enterCell(A2& w, int row, int col, const QString& text)
{
    w.GdMx()->setCurrent(row, col);
    w.GdMx_Click();
    QVERIFY2(!w.TxtEnter()->isHidden(), "editor not open");
    w.TxtEnter()->setText(text);
    QTest::keyClick(w.TxtEnter(), Qt::Key_Return);
}

// Clicks the quotation grid's cell with the mouse, as a clerk does.
void clickCell(A2& w, int row, int col)
{
    QTest::mouseClick(w.GdMx()->viewport(), Qt::LeftButton, {}, w.GdMx()->cellRect(row, col).center());
}

// Adds a customer as a clerk does: types `code` into the code box and `name`
// into the name box, clicks the first quotation line (which leaves the code
// box, so the quotations belong to its code) and types the goods code there.
void addWithQuotation(A2& w, const QString& code, const QString& name, const QString& goods)
{
    Trigger(&w, "Menu_Add");
    QTRY_VERIFY_WITH_TIMEOUT(w.Txt[0]->hasFocus(), TestWaitMs());
    QTest::keyClicks(w.Txt[0], code);
    TypeBox(&w, 1, name);
    clickCell(w, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!w.TxtEnter()->isHidden(), TestWaitMs());
    QTest::keyClicks(w.TxtEnter(), goods);
    QTest::keyClick(w.TxtEnter(), Qt::Key_Return);
}

// Where the cell editor stands over cell (row, col) of the quotation grid, in
// twips of the quotation frame: 115 twips right of and 210 twips below the
// cell's place in the grid's client area (its columns from the left edge, its
// lines under the caption row), at the cell's size. The grid is not scrolled.
QRect editorTwips(A2& w, int row, int col)
{
    Grid* g = w.GdMx();
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += g->columnWidth(c);
    const int top = g->horizontalHeader()->height() + (row - 1) * g->rowHeight();
    const QSize cell = g->cellRect(row, col).size();
    return {Twips(left) + 115, Twips(top) + 210, Twips(cell.width()), Twips(cell.height())};
}

// The same in pixels.
QRect editorPlace(A2& w, int row, int col)
{
    const QRect t = editorTwips(w, row, col);
    return TwipsRect(t.x(), t.y(), t.width(), t.height());
}

// Clicks the caption of column `col` of `g` as a clerk does; answers the
// caption of the sort offered ("" when none) and chooses it.
QString sortByCaption(Grid* g, int col)
{
    QString caption;
    const QPointer<QTimer> wait = WhenPopup([&caption](QMenu* menu) {
        if (QAction* by = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy")))
            caption = by->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    QHeaderView* header = g->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    (void)QTest::qWaitFor([&caption] { return !caption.isEmpty(); }, TestWaitMs());
    delete wait.data();
    return caption;
}

QString quotes(const Database& db)
{
    return db.scalar(QStringLiteral("SELECT group_concat(F0 || ':' || F1 || ':' || F7 || ':' || ifnull(F8, ''), ' ') "
                                    "FROM (SELECT * FROM KhPrice ORDER BY F0, F1)"))
        .toString();
}

}  // namespace

// Each committed cell is written at once, under the code in the code box:
// the customer's save writes nothing more for them.
void TestCustomerWindow::quotationStoredAsEachCellIsLeft()
{
    QuoteBooks set;
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    addWithQuotation(w, QStringLiteral(" k 1"), QStringLiteral("甲客户"), QStringLiteral("g1"));
    QCOMPARE(w.GdMx()->textMatrix(1, 1), QStringLiteral("螺丝/"));
    QCOMPARE(w.GdMx()->textMatrix(1, 3), QStringLiteral("2.5"));
    QCOMPARE(w.QuoteEditCol, 3);  // Enter moved on to the price
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:2.5:"));
    w.TxtEnter()->setText(QStringLiteral("3.2元"));
    QTest::keyClick(w.TxtEnter(), Qt::Key_Return);
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.2:"));
    w.TxtEnter()->setText(QStringLiteral("老客户's 价"));
    QTest::keyClick(w.TxtEnter(), Qt::Key_Return);
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.2:老客户's 价"));
    QCOMPARE(w.curMxR(), 2);  // on to the code of the blank line
    QCOMPARE(w.GdMx()->rows(), 3);
    Trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.2:老客户's 价"));
    // The quote date is today's, without leading zeros, as every date the program shows.
    const QDate today = QDate::currentDate();
    const QString todayText = QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    QCOMPARE(w.GdMx()->textMatrix(1, 5), todayText);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM KhPrice")).toString(), todayText);
    QCOMPARE(w.GdMx()->rows(), 2);  // the blank line goes in browse mode
    QCOMPARE(msgs.count(), 0);
    // A picture of the customer with its quotations: VX_SCREENSHOTS=<folder>.
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty()) {
        QCoreApplication::processEvents();
        w.grab().save(dir + QStringLiteral("/A2.png"));
    }
}

// Cancelling the customer's edit does not undo the quotations written: the
// record is shown again from the database and the grid shows what is stored.
void TestCustomerWindow::cancelKeepsTheQuotationsWritten()
{
    QuoteBooks set;
    set.quotedCustomer();
    AddGoods(set.db(), {QStringLiteral("G3"), QStringLiteral("螺母"), QStringLiteral("000"), QStringLiteral("只"), 0, 1});
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Trigger(&w, "Menu_edit");
    QCOMPARE(w.GdMx()->rows(), 3);  // a blank line for a new quotation
    enterCell(w, 2, 0, QStringLiteral("G2"));
    enterCell(w, 1, 3, QStringLiteral("4"));
    TypeBox(&w, 1, QStringLiteral("改名"));
    Trigger(&w, "Menu_cancel");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(BoxText(&w, 1), QStringLiteral("甲客户"));
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:4.0: K1:G2:0.8:"));
    QCOMPARE(w.GdMx()->rows(), 3);
    QCOMPARE(w.GdMx()->textMatrix(1, 3), QStringLiteral("4.00"));
    QCOMPARE(w.GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(w.GdMx()->textMatrix(2, 3), QStringLiteral("0.80"));

    // Typing over a line's code adds a quotation and keeps the earlier one;
    // leaving the code box with a new code takes the quotations along.
    Trigger(&w, "Menu_edit");
    enterCell(w, 1, 0, QStringLiteral("G3"));
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:4.0: K1:G2:0.8: K1:G3:1.0:"));
    w.Txt[0]->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.Txt[0]->hasFocus(), TestWaitMs());
    TypeBox(&w, 0, QStringLiteral("k 2"));
    w.Txt[1]->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(quotes(set.db()), QStringLiteral("K2:G1:4.0: K2:G2:0.8: K2:G3:1.0:"), TestWaitMs());
    Trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(quotes(set.db()), QStringLiteral("K2:G1:4.0: K2:G2:0.8: K2:G3:1.0:"));
    QCOMPARE(msgs.count(), 0);
}

void TestCustomerWindow::cancelPutsTheQuotationsUnderASavedCode_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("leftover");  // a deleted customer left a quotation under K9
    QTest::addColumn<QString>("typed");  // KhPrice before the cancel
    QTest::addColumn<QString>("after");
    QTest::newRow("edit") << false << false << "K9:G1:3.0: K9:G2:0.8:" << "K1:G1:3.0: K1:G2:0.8:";
    QTest::newRow("edit over a deleted customer's code")
        << false << true << "K9:G1:3.0: K9:G2:0.8: K9:G3:7.0:" << "K1:G1:3.0: K1:G2:0.8: K9:G3:7.0:";
    QTest::newRow("add") << true << false << "K1:G1:3.0: K9:G2:0.8:" << "K1:G1:3.0:";
    QTest::newRow("add over a deleted customer's code")
        << true << true << "K1:G1:3.0: K9:G2:0.8: K9:G3:7.0:" << "K1:G1:3.0: K9:G3:7.0:";
}

// The quotations follow the code box at once, but a cancelled add or edit
// leaves none under a code no customer has: an edit's go back under the
// customer's saved code, a new customer's are deleted. What another customer
// left under the typed code stays where it is.
void TestCustomerWindow::cancelPutsTheQuotationsUnderASavedCode()
{
    QFETCH(bool, adding);
    QFETCH(bool, leftover);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QuoteBooks set;
    set.quotedCustomer();
    if (leftover)
        set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('K9', 'G3', 7)"));
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    if (adding) {
        addWithQuotation(w, QStringLiteral("k9"), QStringLiteral("新客户"), QStringLiteral("g2"));
    } else {
        Trigger(&w, "Menu_edit");
        enterCell(w, 2, 0, QStringLiteral("G2"));
        w.Txt[0]->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w.Txt[0]->hasFocus(), TestWaitMs());
        TypeBox(&w, 0, QStringLiteral("k9"));
        w.Txt[1]->setFocus();
    }
    QTRY_COMPARE_WITH_TIMEOUT(quotes(set.db()), typed, TestWaitMs());
    Trigger(&w, "Menu_cancel");
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(quotes(set.db()), after);
    // The customer shown again lists its quotations.
    QCOMPARE(BoxText(&w, 0), QStringLiteral("K1"));
    QCOMPARE(w.GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(w.GdMx()->rows(), adding ? 2 : 3);
    if (!adding)
        QCOMPARE(w.GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(msgs.count(), 0);
}

// A committed cell writes what it changed and nothing else: the price keeps
// the quote date, a remark dates the quotation today, a cleared code deletes
// its row at once; what a sale wrote meanwhile stays.
void TestCustomerWindow::eachCellWritesItsOwnChange()
{
    QuoteBooks set;
    set.quotedCustomer();
    AddGoods(set.db(), {QStringLiteral("G3"), QStringLiteral("螺母")});
    set.db().execute(QStringLiteral("UPDATE KhPrice SET F7 = 3.456, F9 = '2020-1-2' WHERE F1 = 'G1'"));
    set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F9) VALUES ('K1', 'G3', 9, '2020-1-2')"));
    MessageScript msgs;
    A2 w(set.app());
    w.show();
    Trigger(&w, "Menu_edit");
    QCOMPARE(w.GdMx()->textMatrix(1, 3), QStringLiteral("3.46"));
    enterCell(w, 1, 4, QStringLiteral("加急"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F7 FROM KhPrice WHERE F1 = 'G1'")).toDouble(), 3.456);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM KhPrice WHERE F1 = 'G1'")).toString(), QuoteDateText());
    enterCell(w, 2, 3, QStringLiteral("7"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F9 FROM KhPrice WHERE F1 = 'G3'")).toString(),
             QStringLiteral("2020-1-2"));
    msgs.expect(QStringLiteral("真的要删除货品[螺母]吗？"), MB::No);
    enterCell(w, 2, 0, QString());
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.456:加急 K1:G3:7.0:"));
    msgs.expect(QStringLiteral("真的要删除货品[螺母]吗？"), MB::Yes);
    enterCell(w, 2, 0, QString());
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.456:加急"));
    // Meanwhile a sale records another price of the customer.
    set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F8) VALUES ('K1', 'G4', 5, '最近交易价')"));
    Trigger(&w, "Menu_save");
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.456:加急 K1:G4:5.0:最近交易价"));
    QCOMPARE(msgs.pending(), 0);
}

void TestCustomerWindow::quotationCodeRefusals()
{
    QuoteBooks set;
    set.quotedCustomer();
    MessageScript msgs;
    A2 w(set.app());
    w.show();
    Trigger(&w, "Menu_edit");
    msgs.expect(QStringLiteral("货品资料库中不存在[NOPE]这个货品编码！"));
    enterCell(w, 2, 0, QStringLiteral("nope"));
    QCOMPARE(w.GdMx()->textMatrix(2, 0), QString());
    msgs.expect(QStringLiteral("相同的货品编码已经存在！"));
    enterCell(w, 2, 0, QStringLiteral("g1"));
    QCOMPARE(w.curMxR(), 1);
    msgs.expect(QStringLiteral("真的要删除货品[螺丝]吗？"), MB::Yes);
    enterCell(w, 1, 0, QString());
    Trigger(&w, "Menu_save");
    QCOMPARE(quotes(set.db()), QString());
    QCOMPARE(msgs.pending(), 0);
}

void TestCustomerWindow::priceSign_data()
{
    QTest::addColumn<int>("noNegative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("negative kept") << 0 << "-5" << "K1:G1:-5.0:";
    QTest::newRow("negative made positive") << 1 << "-5" << "K1:G1:5.0:";
    QTest::newRow("no number") << 0 << "abc" << "K1:G1:0.0:";
}

void TestCustomerWindow::priceSign()
{
    QFETCH(int, noNegative);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QuoteBooks set;
    set.app().NoNegativeQty = noNegative;
    set.quotedCustomer();
    A2 w(set.app());
    w.show();
    Trigger(&w, "Menu_edit");
    enterCell(w, 1, 3, typed);
    Trigger(&w, "Menu_save");
    QCOMPARE(quotes(set.db()), stored);
}

void TestCustomerWindow::enterMovesTheEditor_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    QTest::newRow("code of the blank line") << 2 << 0 << "g2" << 2 << 3;
    QTest::newRow("empty code of the blank line") << 2 << 0 << "" << 2 << 0;
    QTest::newRow("emptied code, kept") << 1 << 0 << "" << 1 << 0;
    QTest::newRow("price") << 1 << 3 << "4" << 1 << 4;
    QTest::newRow("remark") << 1 << 4 << "r" << 2 << 0;
}

// Enter commits the cell and opens the editor on the next cell to type: what
// the clerk sees is the editor standing over that cell.
void TestCustomerWindow::enterMovesTheEditor()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    QuoteBooks set;
    set.quotedCustomer();
    MessageScript msgs;
    if (row == 1 && col == 0)
        msgs.expect(QStringLiteral("真的要删除货品[螺丝]吗？"), MB::No);
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Trigger(&w, "Menu_edit");
    enterCell(w, row, col, typed);
    QVERIFY(w.TxtEnter()->isVisible());
    QCOMPARE(w.curMxR(), toRow);
    QCOMPARE(w.TxtEnter()->geometry(), editorPlace(w, toRow, toCol));
    QCOMPARE(w.TxtEnter()->text(), w.GdMx()->textMatrix(toRow, toCol));
    QCOMPARE(msgs.pending(), 0);
}

// Scrolling the quotations by hand ends an open cell edit: what was typed is
// in the line, and no editor stays open over a cell scrolled away.
void TestCustomerWindow::scrollingCommitsTheOpenCell()
{
    QuoteBooks set;
    set.quotedCustomer();
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Trigger(&w, "Menu_edit");
    w.GdMx()->setCurrent(1, 4);
    w.GdMx_Click();
    w.TxtEnter()->setText(QStringLiteral("加急"));
    w.GdMx()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(w.TxtEnter()->isHidden());
    QCOMPARE(w.GdMx()->textMatrix(1, 4), QStringLiteral("加急"));
}

// The quotations stand below the detail frame (9375 x 3180 twips, centred in
// the window's outer width), 30 twips under it, at its width; their height is
// the window's outer height less their top in the window's client area less
// 500 twips, and their grid is 350 twips less high: right from the first
// show, on a real frame too, and after every resize. Their columns are shares
// of the grid's whole width: a seventh each, the name twice column 0, the
// unit half of it.
void TestCustomerWindow::quotationColumnsFollowTheWidth()
{
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QuoteBooks set;
    set.quotedCustomer();
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    if (manager)
        QTRY_VERIFY_WITH_TIMEOUT(w.frameGeometry() != w.geometry(), TestWaitMs());
    w.TabS->setCurrentIndex(1);
    const auto placed = [&w]() -> QString {
        const int top = Grid::pixelsToTwips(w.Frm->y()) + 3180 + 30;
        const QRect want((w.frameGeometry().width() - 625) / 2, Grid::twipsToPixels(top), 625,
                         Grid::twipsToPixels(Grid::pixelsToTwips(w.frameGeometry().height()) - top - 500));
        if (w.Frmbj->geometry() != want)
            return QStringLiteral("frame at %1,%2 %3x%4 for %5,%6 %7x%8")
                .arg(w.Frmbj->x()).arg(w.Frmbj->y()).arg(w.Frmbj->width()).arg(w.Frmbj->height())
                .arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height());
        const int grid = Grid::twipsToPixels(Grid::pixelsToTwips(w.Frmbj->height()) - 350);
        if (w.GdMx()->height() != grid || !w.Frmbj->rect().contains(w.GdMx()->geometry()))
            return QStringLiteral("grid %1 high for %2").arg(w.GdMx()->height()).arg(grid);
        const int seventh = qRound(Grid::pixelsToTwips(w.GdMx()->width()) / 7.0);
        const int twips[6] = {seventh, 2 * seventh, qRound(seventh / 2.0), seventh, seventh, seventh};
        QStringList offBy;
        for (int c = 0; c < 6; ++c)
            if (std::abs(w.GdMx()->columnWidth(c) - Grid::twipsToPixels(twips[c])) > 1)
                offBy << QStringLiteral("%1: %2 of %3")
                             .arg(c)
                             .arg(w.GdMx()->columnWidth(c))
                             .arg(Grid::twipsToPixels(twips[c]));
        return offBy.join(QStringLiteral(", "));
    };
    QTRY_COMPARE_WITH_TIMEOUT(placed(), QString(), TestWaitMs());
    const int before = w.Frmbj->height();
    w.resize(1200, 700);
    QTRY_COMPARE_WITH_TIMEOUT(w.Frmbj->height(), before + 100, TestWaitMs());
    QCOMPARE(placed(), QString());
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestCustomerWindow");
}

// The remark is 985 twips high, 675 while the dual-role box shows beneath
// it: for a unit that has the role, and while editing; browsing, a unit
// without the role shows neither.
void TestCustomerWindow::remarkMakesRoomForTheDualRole()
{
    RecordBooks set;
    set.setSetting(1616, 1);
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    AddUnit(set.db(), {QStringLiteral("K2"), QStringLiteral("乙客户"), UnitKind::Customer});
    set.db().execute(QStringLiteral("UPDATE TA1 SET SCSF = 1 WHERE F1 = 'K2'"));
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    w.TabS->setCurrentIndex(1);
    QWidget* remark = w.Txt[6];
    const auto shows = [&](bool dualRole) {
        QCOMPARE(w.ChkSCSF->isVisible(), dualRole);
        QCOMPARE(w.LabSCSF->isVisible(), dualRole);
        QCOMPARE(remark->geometry(), QRect(84, 137, 523, dualRole ? 45 : 66));
    };
    shows(false);
    Trigger(&w, "Menu_edit");
    shows(true);
    Trigger(&w, "Menu_cancel");
    shows(false);
    w.CmDan1->click();
    shows(true);
    QVERIFY(w.ChkSCSF->isChecked());
    Trigger(&w, "Menu_edit");
    w.ChkSCSF->setChecked(false);
    Trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    shows(false);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT SCSF FROM TA1 WHERE F1 = 'K2'")).toInt(), 0);
}

void TestCustomerWindow::goodsPickerAddsInBatches_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left button") << int(Qt::LeftButton);
    QTest::newRow("right button") << int(Qt::RightButton);
    QTest::newRow("middle button") << int(Qt::MiddleButton);
}

// Any button going down on the "?" of the code cell opens the goods picker
// with its batch mode and its quick add: each goods chosen in batch mode
// becomes a quotation line, and the editor waits on the new blank line.
void TestCustomerWindow::goodsPickerAddsInBatches()
{
    QFETCH(int, button);
    QuoteBooks set;
    set.quotedCustomer();
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Trigger(&w, "Menu_edit");
    w.GdMx()->setCurrent(2, 0);
    w.GdMx_Click();
    QVERIFY(w.CmdQuery->isVisible());
    w.TxtEnter()->setText(QStringLiteral("g"));  // the picker's search, never a line's code
    msgs.expect(QStringLiteral("相同的货品编码已经存在！"));
    bool offered = false;
    WhenModal([&offered](QWidget* d) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("Chkstyle"));
        offered = box->isVisible() && d->findChild<QPushButton*>(QStringLiteral("Cmd0"))->isVisible()
                  && d->findChild<QLabel*>(QStringLiteral("LabChk"))->text()
                         == QStringLiteral("采用批量增加模式(可以一次选定多个编码)");
        box->setChecked(true);
        Grid* gd = d->findChild<Grid*>(QStringLiteral("GD"));
        for (int r = 1; r < gd->rows(); ++r) {
            gd->setRow(r);
            QTest::keyClick(gd, Qt::Key_Return);
        }
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
    });
    QTest::mousePress(w.CmdQuery, Qt::MouseButton(button));
    QVERIFY(offered);
    // G1 was quoted already: the duplicate is refused, G2 is added.
    QCOMPARE(GridCodes(&w, "GdMx"), (QStringList{QStringLiteral("G1"), QStringLiteral("G2"), QString()}));
    QVERIFY(w.TxtEnter()->isVisible());
    QCOMPARE(w.TxtEnter()->geometry(), editorPlace(w, 3, 0));
    Trigger(&w, "Menu_save");
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.0: K1:G2:0.8:"));
    QCOMPARE(msgs.pending(), 0);
}

void TestCustomerWindow::searchBar()
{
    QuoteBooks set;
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    set.db().executeScript(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F8) VALUES ('K1', 'G1', 3, 'q');"
                                          "INSERT INTO KhPrice (F0, F1, F7, F8) VALUES ('K1', 'G2', 3, 'XABY')"));
    MessageScript msgs;
    A2 w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    w.TabS->setCurrentIndex(1);
    w.TabS->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.TabS->hasFocus(), TestWaitMs());
    Trigger(&w, "Menu_query");  // on the detail tab: the search bar, the focus staying where it was
    QVERIFY(w.FrmQ->isVisible());
    QVERIFY(w.CmdQ->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.TabS);
    w.CmbC->setCurrentIndex(2);
    w.TxtBJ->setText(QStringLiteral("ab"));
    w.CmdBJ0->click();
    QCOMPARE(w.GdMx()->row(), 2);
    QVERIFY(w.FrmQ->isHidden());
    Trigger(&w, "Menu_query");
    w.cmbGx->setCurrentIndex(0);
    w.TxtBJ->setText(QStringLiteral("ab"));
    msgs.expect(QStringLiteral("没找到符合条件的记录！"));
    w.CmdBJ0->click();
    Trigger(&w, "Menu_query");
    Trigger(&w, "Menu_query");
    QVERIFY(w.FrmQ->isHidden());
    QCOMPARE(msgs.pending(), 0);
}

void TestCustomerWindow::typedCodeOfAnotherUnit()
{
    QuoteBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    MessageScript msgs;
    A2 w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Trigger(&w, "Menu_Add");
    QTRY_VERIFY_WITH_TIMEOUT(w.Txt[0]->hasFocus(), TestWaitMs());
    TypeBox(&w, 0, QStringLiteral("s1"));
    msgs.expect(QStringLiteral("系统中已经存在 s1' 这个编码！（甲供应）"));
    w.Txt[1]->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(msgs.count(), 1, TestWaitMs());
    QCOMPARE(BoxText(&w, 0), QString());
    TypeBox(&w, 1, QStringLiteral("名"));
    TypeBox(&w, 0, QStringLiteral("s1"));
    msgs.expect(QStringLiteral("[甲供应]已经使用了S1这个编码"));
    Trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
}

void TestCustomerWindow::dualRoleKeptWhenSettingOff()
{
    QuoteBooks set;
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    set.db().execute(QStringLiteral("UPDATE TA1 SET SCSF = 1 WHERE F1 = 'K1'"));
    {
        A2 w(set.app());
        QVERIFY(!w.DualRoleEnabled);
        Trigger(&w, "Menu_edit");
        TypeBox(&w, 1, QStringLiteral("改名"));
        Trigger(&w, "Menu_save");
    }
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT SCSF FROM TA1 WHERE F1 = 'K1'")).toInt(), 1);
    set.setSetting(1616, 1);
    A2 w(set.app());
    w.show();
    w.TabS->setCurrentIndex(1);
    QVERIFY(w.ChkSCSF->isVisible());
    QVERIFY(w.ChkSCSF->isChecked());
    QCOMPARE(w.LabSCSF->text(), QStringLiteral("该单位具有“客户”及“供应商”双重身份"));
    Trigger(&w, "Menu_edit");
    w.ChkSCSF->setChecked(false);
    Trigger(&w, "Menu_save");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT SCSF FROM TA1 WHERE F1 = 'K1'")).toInt(), 0);
}

void TestCustomerWindow::folderPathLimits()
{
    QuoteBooks set;
    set.setSetting(1617, 1);
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    MessageScript msgs;
    DialogScript dialogs;
    A2 w(set.app());
    w.show();
    w.TabS->setCurrentIndex(1);
    QVERIFY(w.ImgDir->isHidden());  // no folder yet
    Trigger(&w, "Menu_edit");
    QVERIFY(w.ImgDir->isVisible());
    const QString exact = QStringLiteral("/srv/客户's/") + QString(150 - 10, QLatin1Char('x'));
    QCOMPARE(exact.size(), 150);
    dialogs.pickFolder(exact + QLatin1Char('y'));
    msgs.expect(QStringLiteral("您设置的文件夹路径字串过长，系统不能保存！"));
    w.menu_Set_Click();
    QCOMPARE(w.folderPath(), QString());
    dialogs.pickFolder(exact);
    w.menu_Set_Click();
    QCOMPARE(w.folderPath(), exact);
    Trigger(&w, "Menu_save");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT DocDir FROM TA1 WHERE F1 = 'K1'")).toString(), exact);
    QVERIFY(w.ImgDir->isVisible());
    msgs.expect(QStringLiteral("找不到文件夹 ") + exact);
    w.ImgDir_DblClick();
    Trigger(&w, "Menu_edit");
    dialogs.pickFolder(QString());
    msgs.expect(QStringLiteral("您要保留这个设置吗？"), MB::Cancel);
    w.menu_Set_Click();
    QCOMPARE(msgs.last().text, QStringLiteral("该客户相关文档文件所在的文件夹为  ") + exact +
                                   QStringLiteral("\r\r您要保留这个设置吗？ \r\r点击<确定>保留该设置，点击<取消>清除该设置。"));
    Trigger(&w, "Menu_save");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT DocDir FROM TA1 WHERE F1 = 'K1'")).toString(), QString());
    QCOMPARE(msgs.pending(), 0);
}

void TestCustomerWindow::folderPopupItems_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("items");  // the items offered; empty = no popup
    const QStringList openOnly{QStringLiteral("Menu_open")};
    QTest::newRow("browsing, left button") << false << true << int(Qt::LeftButton) << openOnly;
    QTest::newRow("browsing, right button") << false << true << int(Qt::RightButton) << openOnly;
    QTest::newRow("editing as 001")
        << true << true << int(Qt::LeftButton)
        << QStringList{QStringLiteral("Menu_open"), QStringLiteral("menu_Set"), QStringLiteral("Menu_line"),
                       QStringLiteral("Menu_Quxiao")};
    QTest::newRow("editing as another operator")
        << true << false << int(Qt::LeftButton) << QStringList{QStringLiteral("Menu_open"), QStringLiteral("menu_Set")};
    QTest::newRow("editing, right button") << true << true << int(Qt::RightButton) << QStringList();
    // Either button is the left or the right one.
    QTest::newRow("browsing, middle button") << false << true << int(Qt::MiddleButton) << QStringList();
}

// The folder icon's popup offers what the state and the operator allow.
void TestCustomerWindow::folderPopupItems()
{
    QFETCH(bool, editing);
    QFETCH(bool, administrator);
    QFETCH(int, button);
    QFETCH(QStringList, items);
    QuoteBooks set;
    set.setSetting(1617, 1);
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    set.db().execute(QStringLiteral("UPDATE TA1 SET DocDir = '/srv/k1' WHERE F1 = 'K1'"));
    if (!administrator)
        LoginWithBasicWord(set, 1111);
    MessageScript msgs;
    A2 w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    w.TabS->setCurrentIndex(1);
    if (editing)
        Trigger(&w, "Menu_edit");
    QVERIFY(w.ImgDir->isVisible());
    QTest::mouseClick(w.ImgDir, Qt::MouseButton(button));
    QCoreApplication::processEvents();
    QStringList shown;
    if (w.Menu_DocDir->isVisible()) {
        for (QAction* a : w.Menu_DocDir->actions())
            if (a->isVisible())
                shown << a->objectName();
        w.Menu_DocDir->close();
    }
    QCOMPARE(shown, items);
}

void TestCustomerWindow::folderOpensOnTheLeftDoubleClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("opened");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
}

// A double click on the folder icon, the left button's, opens the customer's folder
// (here one that is missing, which is told); another button's opens nothing.
void TestCustomerWindow::folderOpensOnTheLeftDoubleClick()
{
    QFETCH(int, button);
    QFETCH(int, opened);
    QuoteBooks set;
    set.setSetting(1617, 1);
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    set.db().execute(QStringLiteral("UPDATE TA1 SET DocDir = '/no/such/folder/k1' WHERE F1 = 'K1'"));
    MessageScript msgs;
    if (opened)
        msgs.expect(QStringLiteral("找不到文件夹 /no/such/folder/k1"));
    A2 w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    w.TabS->setCurrentIndex(1);
    QVERIFY(w.ImgDir->isVisible());
    // The double click itself: the clicks before it offer the popup, which folderPopupItems covers.
    const QPoint at = w.ImgDir->rect().center();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, w.ImgDir->mapToGlobal(at), Qt::MouseButton(button),
                      Qt::MouseButton(button), Qt::NoModifier);
    QApplication::sendEvent(w.ImgDir, &twice);
    QCOMPARE(msgs.count(), opened);
}

// A deleted customer's quotation rows stay: only its unit row goes, also
// when quotations are all that name its code.
void TestCustomerWindow::deleteKeepsQuotations()
{
    QuoteBooks set;
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    AddUnit(set.db(), {QStringLiteral("K2"), QStringLiteral("乙客户"), UnitKind::Customer});
    set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G1', 3)"));
    MessageScript msgs;
    A2 w(set.app());
    msgs.expect(QStringLiteral("真的要删除甲客户的资料吗？"), MB::Yes);
    Trigger(&w, "Menu_del");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("K2")});
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TA1 WHERE F1 = 'K1'")).toInt(), 0);
    QCOMPARE(quotes(set.db()), QStringLiteral("K1:G1:3.0:"));
}

void TestCustomerWindow::pickerQuickAdd()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    MessageScript msgs;
    QWidget caller;
    WhenModal([&msgs](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        QCOMPARE(p->GD->rows(), 2);
        QCOMPARE(p->LabStu->text(), QStringLiteral("共有 1 条记录，当前是第 1 条。"));
        p->Txt[0]->setText(QStringLiteral("n 1"));
        p->Txt[1]->setText(QStringLiteral("新单位"));
        msgs.expect(QStringLiteral("确实要增加新的档案吗?"), MB::Yes);
        p->Cmd0->click();
        QCOMPARE(p->Txt[0]->text(), QStringLiteral("N1"));
        QCOMPARE(p->GD->textMatrix(2, 0), QStringLiteral("N1"));
        p->GD->setCurrent(2, 0);
        p->CmdOK->click();
    });
    QCOMPARE(PickUnit(set.app(), &caller, 80, QStringLiteral("供应商档案"), false), QStringLiteral("N1.新单位"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT LB FROM TA1 WHERE F1 = 'N1'")).toInt(), 0);
    // The answer came back as the return value; the picker is gone.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestCustomerWindow::pickerQuickAddRefusals()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("C1"), QStringLiteral("乙客户"), UnitKind::Customer});
    LoginWithBasicWord(set, 1111, 1101);  // no add digit in the accounts word
    MessageScript msgs;
    QWidget caller;
    WhenModal([&msgs](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        QCOMPARE(p->LabStu->text(), QStringLiteral("对不起，没有符合条件的记录！"));
        p->Txt[0]->setText(QStringLiteral("c1"));
        p->Txt[1]->setText(QStringLiteral("x"));
        msgs.expect(QStringLiteral("确实要增加"), MB::Yes).expect(QStringLiteral("对不起，您无此权限！"));
        p->Cmd0->click();
        p->Cmd2->click();
    });
    QCOMPARE(PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false), QString());
    set.loginAs(QStringLiteral("001"));
    WhenModal([&msgs](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        p->Txt[0]->setText(QStringLiteral("c1"));
        p->Txt[1]->setText(QStringLiteral("x"));
        msgs.expect(QStringLiteral("确实要增加"), MB::Yes).expect(QStringLiteral("[乙客户]已经占用[C1]这个编码！"));
        p->Cmd0->click();
        p->Cmd2->click();
    });
    QCOMPARE(PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false), QString());
    QCOMPARE(msgs.pending(), 0);
}

// Double-clicking the empty row of a list that finds no unit answers "."
// (the row's empty code and name), which names no unit: the callers keep
// what their box holds.
void TestCustomerWindow::pickerEmptyRowIsNoChoice()
{
    RecordBooks set;
    QWidget caller;
    QString row;
    WhenModal([&row](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        QCOMPARE(p->LabStu->text(), QStringLiteral("对不起，没有符合条件的记录！"));
        row = p->GD->textMatrix(1, 0) + p->GD->textMatrix(1, 1);
        QTest::mouseDClick(p->GD->viewport(), Qt::LeftButton, {}, p->GD->cellRect(1, 0).center());
    });
    const QString answer = PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false);
    QCOMPARE(answer, QStringLiteral("."));
    QVERIFY(!UnitChosen(answer));
    QCOMPARE(row, QString());
}

// A cell entered in the unit picker widens its column to the cell's text.
void TestCustomerWindow::pickerCellWidensItsColumn()
{
    RecordBooks set;
    const QString address = QStringLiteral("某某省某某市某某区某某街道某某路一千二百三十四号某某大厦十八楼").repeated(2);
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    set.db().execute(QStringLiteral("UPDATE TA1 SET F3 = ? WHERE F1 = 'S1'"), {address});
    QWidget caller;
    int before = 0;
    int after = 0;
    int needed = 0;
    WhenModal([&](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        before = p->GD->colWidth(2);
        needed = QFontMetrics(QApplication::font()).horizontalAdvance(address) * Grid::TwipsPerPixel;
        p->GD->setCurrent(1, 2);
        after = p->GD->colWidth(2);
        p->Cmd2->click();
    });
    PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false);
    QVERIFY2(before < needed, qPrintable(QStringLiteral("fits already: %1 of %2").arg(before).arg(needed)));
    QVERIFY(after >= needed);
}

void TestCustomerWindow::pickerStandsAtItsDesignPlaces_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("shift");  // twips the choose button stands left of the grid's edge
    QTest::newRow("12 units") << 12 << 0;
    QTest::newRow("13 units") << 13 << 280;
    QTest::newRow("20 units") << 20 << 280;
}

// The unit picker's controls stand at their design places in its frame; the
// choose button stands at the grid's right edge beside the current row, clear
// of the scroll bar that a list of 13 units or more shows.
void TestCustomerWindow::pickerStandsAtItsDesignPlaces()
{
    QFETCH(int, units);
    QFETCH(int, shift);
    RecordBooks set;
    for (int i = 1; i <= units; ++i)
        AddUnit(set.db(), {QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("供应%1").arg(i),
                           UnitKind::Supplier});
    QWidget caller;
    QMap<QString, QRect> at;
    QRect ok;
    QRect okSecond;
    int cellTop = 0;
    int secondTop = 0;
    WhenModal([&](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        QVERIFY(QTest::qWaitForWindowExposed(p, TestWaitMs()));
        for (QWidget* w : std::initializer_list<QWidget*>{p->Txt[0], p->Txt[4], p->Cmd0, p->Cmd1, p->Cmd2, p->GD, p->LabStu})
            at[w->objectName()] = w->geometry();
        at[QStringLiteral("Lab3")] = QRect(p->Lab[3]->pos(), QSize());
        ok = p->CmdOK->geometry();
        cellTop = p->GD->y() + p->GD->viewport()->y() + p->GD->cellRect(1, 0).top();
        p->GD->setCurrent(2, 1);
        okSecond = p->CmdOK->geometry();
        secondTop = p->GD->y() + p->GD->viewport()->y() + p->GD->cellRect(2, 0).top();
        if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
            p->grab().save(dir + QStringLiteral("/QueryGys-%1.png").arg(units));
        p->Cmd2->click();
    });
    PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false);
    QCOMPARE(at.value(QStringLiteral("Txt0")), TwipsRect(600, 240, 2055, 330));
    QCOMPARE(at.value(QStringLiteral("Txt4")), TwipsRect(3285, 720, 2055, 330));
    QCOMPARE(at.value(QStringLiteral("Lab3")).topLeft(), TwipsRect(120, 795, 0, 0).topLeft());
    QCOMPARE(at.value(QStringLiteral("Cmd0")), TwipsRect(405, 1185, 2055, 375));
    QCOMPARE(at.value(QStringLiteral("Cmd1")), TwipsRect(3045, 1185, 2055, 375));
    QCOMPARE(at.value(QStringLiteral("Cmd2")), TwipsRect(5685, 1185, 2055, 375));
    QCOMPARE(at.value(QStringLiteral("GD")), TwipsRect(120, 1665, 7905, 3375));
    QCOMPARE(at.value(QStringLiteral("LabStu")).topLeft(), TwipsRect(4800, 5155, 0, 0).topLeft());
    QCOMPARE(ok.size(), TwipsRect(0, 0, 855, 260).size());
    QCOMPARE(ok.x(), Px(120 + 7905) - Px(855) - Px(shift));
    QCOMPARE(ok.y(), cellTop - Px(35));
    QCOMPARE(okSecond.x(), ok.x());
    QCOMPARE(okSecond.y(), secondTop - Px(35));
}

// A right click on the picker's list copies the current cell, wherever the
// click lands, when the button is released, and moves nothing.
void TestCustomerWindow::pickerCopiesTheCurrentCell()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    AddUnit(set.db(), {QStringLiteral("S2"), QStringLiteral("乙供应"), UnitKind::Supplier});
    QWidget caller;
    QString caption;
    bool shownAtPress = true;
    int row = 0;
    int col = 0;
    WhenModal([&](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        // A row change makes the row's first cell current.
        p->GD->setCurrent(1, 1);
        WhenPopup([&](QMenu* m) {
            caption = m->findChild<QAction*>(QStringLiteral("Menu_ClipCopy"))->text();
            m->close();
        });
        // The popup waits for the release.
        const QPoint at = p->GD->cellRect(2, 1).center();
        PressRightButton(p->GD->viewport(), at);
        QCoreApplication::processEvents();
        shownAtPress = !caption.isEmpty();
        ReleaseRightButton(p->GD->viewport(), at);
        row = p->GD->row();
        col = p->GD->col();
        p->Cmd2->click();
    });
    PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false);
    QVERIFY(!shownAtPress);
    QCOMPARE(caption, QStringLiteral("&C.复制“S1”"));
    QCOMPARE(row, 1);
    QCOMPARE(col, 0);
}

void TestCustomerWindow::pickerEnterMovesOn_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("next");
    QTest::newRow("code") << true << 0 << QStringLiteral("Txt1");
    QTest::newRow("name") << true << 1 << QStringLiteral("Txt2");
    QTest::newRow("address") << true << 2 << QStringLiteral("Txt3");
    QTest::newRow("phone") << true << 3 << QStringLiteral("Txt4");
    QTest::newRow("fax") << true << 4 << QStringLiteral("Txt5");
    QTest::newRow("remark") << true << 5 << QStringLiteral("Cmd0");
    QTest::newRow("remark, empty list") << false << 5 << QStringLiteral("Cmd0");
}

// Enter in a box of the unit picker moves on as Tab does: through the six
// boxes in reading order, from the last one on to the quick-add button. It
// neither searches nor chooses the current row, nor does a second Enter in
// the box it moved to; a second Enter on the quick-add button, which then has
// the focus, clicks it as Space does (its question answered No adds nothing).
void TestCustomerWindow::pickerEnterMovesOn()
{
    QFETCH(bool, listed);
    QFETCH(int, box);
    QFETCH(QString, next);
    RecordBooks set;
    if (listed)
        AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    const QString status = listed ? QStringLiteral("共有 1 条记录，当前是第 1 条。")
                                  : QStringLiteral("对不起，没有符合条件的记录！");
    QWidget caller;
    bool active = false;
    bool open = false;
    bool openAfterSecond = false;
    QString focused;
    QString typed;
    QString shown;
    QString picked;
    const int units = set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt();
    MessageScript msgs;
    if (next == QLatin1String("Cmd0"))
        msgs.expect(QStringLiteral("确实要增加新的档案吗?"), MB::No);
    WhenModal([&](QWidget* d) {
        auto* p = qobject_cast<QueryGys*>(d);
        active = QTest::qWaitForWindowActive(p, TestWaitMs());
        p->Txt[box]->setFocus();
        QTest::keyClicks(p->Txt[box], QStringLiteral("zz"));
        QTest::keyClick(p->Txt[box], Qt::Key_Return);
        QApplication::processEvents();
        open = p->isVisible();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        typed = p->Txt[box]->text();
        shown = p->LabStu->text();
        if (QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        openAfterSecond = p->isVisible();
        picked = p->Picked;
        p->Cmd2->click();
    });
    QCOMPARE(PickUnit(set.app(), &caller, 0, QStringLiteral("供应商档案"), false), QString());
    QVERIFY(active);
    QVERIFY(open);
    QCOMPARE(focused, next);
    QCOMPARE(typed, QStringLiteral("zz"));
    QCOMPARE(shown, status);
    QVERIFY(openAfterSecond);
    QCOMPARE(picked, QString());
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt(), units);
}

void TestCustomerWindow::keywordSearch()
{
    RecordBooks set;
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    AddUnit(set.db(), {QStringLiteral("K2"), QStringLiteral("乙客户"), UnitKind::Customer});
    AddUnit(set.db(), {QStringLiteral("S1"), QStringLiteral("ab供应"), UnitKind::Supplier});
    set.db().execute(QStringLiteral("UPDATE TA1 SET F5 = 'fax-AB' WHERE F1 = 'K2'"));
    MessageScript msgs;
    A2 w(set.app());
    QueryTA1 search(set.app(), QStringLiteral("Select TA1.* from TA1 "), &w);
    QVERIFY(search.Cmd2->isVisibleTo(&search));
    search.Txt->setText(QStringLiteral("   "));
    msgs.expect(QStringLiteral("请输入关键字！"));
    search.Cmd0->click();
    search.Txt->setText(QStringLiteral("ab"));
    QVERIFY(!search.answer());
    search.Cmd0->click();
    QVERIFY(search.answer());
    w.FillList(*search.answer());
    QCOMPARE(GridCodes(&w), QStringList{QStringLiteral("K2")});
    QCOMPARE(msgs.pending(), 0);
}

// Without the mouse: Tab reaches the quotation grid from the customer's
// boxes, the arrow keys move its current cell, and Enter opens the editor on
// it as a click does; Enter in the editor goes on as before.
void TestCustomerWindow::quotationGridTakesTheKeyboard()
{
    QuoteBooks set;
    MessageScript msgs;
    A2 w(set.app());
    w.resize(1000, 700);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    Trigger(&w, "Menu_Add");
    TypeBox(&w, 0, QStringLiteral("K1"));
    TypeBox(&w, 1, QStringLiteral("甲客户"));
    QWidget* last = w.findChild<QWidget*>(QStringLiteral("Txt6"));
    QVERIFY(last);
    QCOMPARE(TabWalk(last, 2), (QStringList{QStringLiteral("Txt6"), QStringLiteral("GdMx"), QStringLiteral("Txt0")}));
    Grid* grid = w.GdMx();
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrent(1, 1);
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(grid->col(), 0);
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!w.TxtEnter()->isHidden());
    QVERIFY(w.TxtEnter()->hasFocus());
    QTest::keyClicks(w.TxtEnter(), QStringLiteral("g1"));
    QTest::keyClick(w.TxtEnter(), Qt::Key_Return);
    QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(w.QuoteEditCol, 3);
    QVERIFY(w.TxtEnter()->hasFocus());
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestCustomerWindow)
#include "tst_customerwindow.moc"

// The customer list and the quotation grid keep one sort order: a text sort
// of the list makes the next text sort of the quotations descending.
void TestCustomerWindow::listAndQuotationsShareOneSortOrder()
{
    QuoteBooks set;
    AddGoods(set.db(), {QStringLiteral("G3"), QStringLiteral("螺母")});
    for (const char* code : {"K3", "K1", "K2"})
        AddUnit(set.db(), {QString::fromLatin1(code), QStringLiteral("客户") + QString::fromLatin1(code), UnitKind::Customer});
    for (const char* goods : {"G1", "G2", "G3"})
        set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', ?, 1)"), {QString::fromLatin1(goods)});
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    auto sortByHeader = [](Grid* g, int col) {
        WhenPopup([](QMenu* menu) { ChoosePopupItem(menu, QStringLiteral("Menu_sortBy")); });
        QHeaderView* header = g->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    auto column0 = [](Grid* g) {
        QStringList codes;
        for (int r = 1; r < g->rows(); ++r)
            codes << g->textMatrix(r, 0);
        return codes;
    };
    QCOMPARE(column0(w.GD), (QStringList{"K1", "K2", "K3"}));
    sortByHeader(w.GD, 0);  // ascending
    QCOMPARE(column0(w.GD), (QStringList{"K1", "K2", "K3"}));
    SelectCode(&w, QStringLiteral("K1"));
    w.TabS->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(w.GdMx()->isVisible(), TestWaitMs());
    QCOMPARE(column0(w.GdMx()), (QStringList{"G1", "G2", "G3"}));
    sortByHeader(w.GdMx(), 0);  // descending: the list's sort was ascending
    QCOMPARE(column0(w.GdMx()), (QStringList{"G3", "G2", "G1"}));
    w.TabS->setCurrentIndex(0);
    sortByHeader(w.GD, 0);  // ascending again after the quotations' descending sort
    QCOMPARE(column0(w.GD), (QStringList{"K1", "K2", "K3"}));
    sortByHeader(w.GD, 0);
    QCOMPARE(column0(w.GD), (QStringList{"K3", "K2", "K1"}));
    QCOMPARE(msgs.count(), 0);
}

void TestCustomerWindow::quotationsLoadUnderTheDisabledWindow_data()
{
    QTest::addColumn<bool>("readFails");
    QTest::newRow("quotations read") << false;
    QTest::newRow("the read fails") << true;
}

// While the quotation grid loads, the window takes no input and the pointer
// is the hourglass; then the window takes input again with the arrow, also
// after a read that failed, whose message comes first.
void TestCustomerWindow::quotationsLoadUnderTheDisabledWindow()
{
    QFETCH(bool, readFails);
    QuoteBooks set;
    set.quotedCustomer();
    // A price the engine cannot compute: the read starts, then fails.
    if (readFails)
        set.db().executeScript(QStringLiteral(
            "ALTER TABLE KhPrice RENAME TO KhPriceKept;"
            "CREATE VIEW KhPrice AS SELECT F0, F1, abs(-9223372036854775807 - 1) AS F7, F8, F9, BColor, FColor "
            "FROM KhPriceKept"));
    MessageScript msgs;
    if (readFails)
        msgs.expect(QString());
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QList<TracedStatement> reads;
    for (const TracedStatement& t : TraceStatements(set.db(), [&] { w.TabS->setCurrentIndex(1); }, &w))
        if (t.sql.contains(QLatin1String("FROM KhPrice")))
            reads << t;
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads[0].pointer, Qt::WaitCursor);
    QVERIFY(!reads[0].watchedEnabled);
    QVERIFY(w.isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(msgs.count(), readFails ? 1 : 0);
    QCOMPARE(w.GdMx()->textMatrix(1, 0), readFails ? QString() : QStringLiteral("G1"));
}

// A read of the quotations that fails after the first keeps that line in the grid; the
// failure is told with the engine's words, empty title, while the window still takes no
// input, and the window takes input again afterwards.
void TestCustomerWindow::quotationReadFailingKeepsTheLinesRead()
{
    QuoteBooks set;
    set.quotedCustomer();
    set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G2', 1)"));
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    msgs.watch(&w);
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    {
        FailingStatements failing(set.db(), QStringLiteral("FROM KhPrice"), 1);
        w.TabS->setCurrentIndex(1);
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QVERIFY(!msgs.last().watchedEnabled);
    QCOMPARE(msgs.last().pointer, Qt::WaitCursor);
    QVERIFY(w.isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(w.GdMx()->rows(), 2);
    QCOMPARE(w.GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
    QVERIFY(w.GdMx()->redraw());
}

// The search bar lies on a caption-less button a little larger than itself,
// in the bar's green, whose edge shows all round it; the two show and hide
// together.
void TestCustomerWindow::searchBarStandsOnItsButton()
{
    QuoteBooks set;
    set.quotedCustomer();
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    w.TabS->setCurrentIndex(1);
    QVERIFY(w.CmdQ->isHidden());
    Trigger(&w, "Menu_query");
    QVERIFY(w.FrmQ->isVisible());
    QVERIFY(w.CmdQ->isVisible());
    QCOMPARE(w.CmdQ->text(), QString());
    // Both in the green as drawn: the button's face, and the bar round its controls.
    QCOMPARE(DrawnBackColour(w.CmdQ), QColor(0xC0, 0xFF, 0xC0));
    const QImage barPicture = w.FrmQ->grab().toImage();
    QCOMPARE(barPicture.pixelColor(2, barPicture.height() / 2), QColor(0xC0, 0xFF, 0xC0));
    const QRect bar = w.FrmQ->geometry();
    const QRect button = w.CmdQ->geometry();
    const int out[4] = {bar.left() - button.left(), bar.top() - button.top(), button.right() - bar.right(),
                        button.bottom() - bar.bottom()};
    for (const int edge : out)
        QVERIFY2(edge >= 1 && edge <= 3, qPrintable(QStringLiteral("bar %1,%2 %3x%4 on button %5,%6 %7x%8")
                                                        .arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())
                                                        .arg(button.x()).arg(button.y()).arg(button.width())
                                                        .arg(button.height())));
    // Round the bar the clerk sees the button, in front of the grid; the bar lies over it.
    for (const QPoint& edge : {QPoint(bar.center().x(), button.top()), QPoint(bar.center().x(), button.bottom()),
                               QPoint(button.left(), bar.center().y()), QPoint(button.right(), bar.center().y())})
        QCOMPARE(w.Frmbj->childAt(edge), static_cast<QWidget*>(w.CmdQ));
    QWidget* onBar = w.Frmbj->childAt(bar.center());
    QVERIFY(onBar == w.FrmQ || w.FrmQ->isAncestorOf(onBar));
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/A2-search.png"));
    Trigger(&w, "Menu_query");
    QVERIFY(w.FrmQ->isHidden());
    QVERIFY(w.CmdQ->isHidden());
    Trigger(&w, "Menu_query");
    w.CmdBJ1->click();
    QVERIFY(w.FrmQ->isHidden());
    QVERIFY(w.CmdQ->isHidden());
    QCOMPARE(msgs.count(), 0);
}

void TestCustomerWindow::editorStandsAtItsOffsetsFromTheCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("code of the first line") << 1 << 0;
    QTest::newRow("code of the blank line") << 2 << 0;
    QTest::newRow("price") << 1 << 3;
    QTest::newRow("remark") << 1 << 4;
}

// The cell editor stands in the quotation frame 115 twips right of and 210
// twips below the cell's place in the grid (its left and top inside the
// grid's border, the caption row included), at the cell's size, in front;
// on a code cell its "?" stands inside the editor's right end, 25 twips
// below its top and 30 twips less high.
void TestCustomerWindow::editorStandsAtItsOffsetsFromTheCell()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QuoteBooks set;
    set.quotedCustomer();
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Trigger(&w, "Menu_edit");
    w.GdMx()->setCurrent(row, col);
    w.GdMx_Click();
    QVERIFY(w.TxtEnter()->isVisible());
    QCOMPARE(w.TxtEnter()->parentWidget(), static_cast<QWidget*>(w.Frmbj));
    // The grid stands 120 twips into the frame: at the first line's code the
    // editor's left is 115 twips into the grid's area, one pixel left of the cell.
    const QRect editor = w.TxtEnter()->geometry();
    QCOMPARE(editor, editorPlace(w, row, col));
    if (row == 1 && col == 0)
        QCOMPARE(editor.left(), Px(115));
    QCOMPARE(w.Frmbj->childAt(editor.center() - QPoint(editor.width() / 4, 0)), static_cast<QWidget*>(w.TxtEnter()));
    QCOMPARE(w.CmdQuery->isVisible(), col == 0);
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        w.Frmbj->grab().save(dir + QStringLiteral("/A2-editor-%1-%2.png").arg(row).arg(col));
    if (col == 0) {
        const QRect twips = editorTwips(w, row, col);
        const QRect button = w.CmdQuery->geometry();
        QCOMPARE(button.right(), editor.right());
        QCOMPARE(button.top(), Px(twips.y() + 25));
        QCOMPARE(button.top() - editor.top(), 2);
        QCOMPARE(button.height(), Px(twips.height() - 30));
        QCOMPARE(w.Frmbj->childAt(button.center()), static_cast<QWidget*>(w.CmdQuery));
    }
    Trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
}

void TestCustomerWindow::quotationSortInEveryState_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("browsing") << false;
    QTest::newRow("editing") << true;
}

// A click on the price column's caption offers its sort whether the customer
// is browsed or edited; only the right-button popup waits for browsing. A
// price being typed is committed as the caption is pressed, so it stays with
// its goods as the lines move.
void TestCustomerWindow::quotationSortInEveryState()
{
    QFETCH(bool, editing);
    QuoteBooks set;
    AddGoods(set.db(), {QStringLiteral("G3"), QStringLiteral("螺母")});
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("甲客户"), UnitKind::Customer});
    set.db().executeScript(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G1', 3);"
                                          "INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G2', 1);"
                                          "INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G3', 2)"));
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    w.TabS->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(w.GdMx()->isVisible(), TestWaitMs());
    if (editing) {
        Trigger(&w, "Menu_edit");
        w.GdMx()->setCurrent(1, 3);
        w.GdMx_Click();
        QVERIFY(w.TxtEnter()->isVisible());
        w.TxtEnter()->setText(QStringLiteral("9"));
    }
    QCOMPARE(sortByCaption(w.GdMx(), 3), QStringLiteral("按报价排序"));
    QVERIFY(w.TxtEnter()->isHidden());
    QStringList order;
    for (int r = 1; r < w.GdMx()->rows(); ++r)
        if (!w.GdMx()->textMatrix(r, 0).isEmpty())
            order << w.GdMx()->textMatrix(r, 0) + QLatin1Char(':') + w.GdMx()->textMatrix(r, 3);
    QCOMPARE(order, editing ? (QStringList{"G2:1.00", "G3:2.00", "G1:9"}) : (QStringList{"G2:1.00", "G3:2.00", "G1:3.00"}));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F7 FROM KhPrice WHERE F1 = 'G1'")).toDouble(), editing ? 9.0 : 3.0);
    // The right button's popup: browsing only.
    bool popup = false;
    const QPointer<QTimer> wait = WhenPopup([&popup](QMenu* menu) {
        popup = true;
        menu->close();
    });
    RightClick(w.GdMx()->viewport(), w.GdMx()->cellRect(1, 1).center());
    if (!editing)
        QTRY_VERIFY_WITH_TIMEOUT(popup, TestWaitMs());
    QCoreApplication::processEvents();
    delete wait.data();
    QCOMPARE(popup, !editing);
    if (editing)
        Trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
}

// The goods picker opened from the quotations being edited offers its sort on
// the first click on a column's caption: its row highlight leaves the column's
// selection alone, and the customer's edit state is not the picker's.
void TestCustomerWindow::pickerOffersItsSortOnTheFirstClick()
{
    QuoteBooks set;
    set.quotedCustomer();
    AddGoods(set.db(), {QStringLiteral("G3"), QStringLiteral("螺母")});
    MessageScript msgs;
    A2 w(set.app());
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    Trigger(&w, "Menu_edit");
    w.GdMx()->setCurrent(2, 0);
    w.GdMx_Click();
    QVERIFY(w.CmdQuery->isVisible());
    QStringList captions;
    QString wanted;
    WhenModal([&](QWidget* d) {
        Grid* gd = d->findChild<Grid*>(QStringLiteral("GD"));
        QTRY_VERIFY_WITH_TIMEOUT(gd->rows() > 3, TestWaitMs());
        // Each caption's first click, away from the current column.
        for (const int col : {3, 1}) {
            QVERIFY(gd->col() != col);
            wanted += QStringLiteral("按") + gd->textMatrix(0, col) + QStringLiteral("排序");
            captions << sortByCaption(gd, col);
        }
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
    });
    QTest::mousePress(w.CmdQuery, Qt::LeftButton);
    QCOMPARE(captions.join(QString()), wanted);
    Trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
}

// The quotations' frame, step by step as the window's layout derives it. H is
// the window's outer height in twips. The detail frame Frm stands at the tab
// strip's client top; the quotations' frame Frmbj stands 30 twips under it,
// at Frm.Top + 3 180 + 30, its place in the window's client area; its height
// is H - Frmbj.Top - 500. At the design's outer height of 8 400 twips, with
// the tab strip's client top at 360 twips: Frmbj.Top = 360 + 3 180 + 30 =
// 3 570, and the height 8 400 - 3 570 - 500 = 4 330 twips.
void TestCustomerWindow::quotationFrameHeightFromTheOuterHeight()
{
    QuoteBooks set;
    set.quotedCustomer();
    A2 w(set.app());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // The window at the design's outer size, its frame included.
    const QSize frame = OuterSize(&w) - w.size();
    w.resize(QSize(Px(9600), Px(8400)) - frame);
    w.TabS->setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(Twips(OuterSize(&w).height()), 8400, TestWaitMs());
    const int H = Twips(OuterSize(&w).height());
    const int frmTop = Twips(w.Frm->y());
    QCOMPARE(frmTop, Twips(w.TabS->height()));  // the tab strip's client top
    const int frmbjTop = frmTop + 3180 + 30;
    QCOMPARE(w.Frmbj->y(), Px(frmbjTop));
    QCOMPARE(w.Frmbj->height(), Px(H - frmbjTop - 500));
    if (frmTop == 360) {
        QCOMPARE(frmbjTop, 3570);
        QCOMPARE(H - frmbjTop - 500, 4330);
    }
    QCOMPARE(w.GdMx()->height(), Px(Twips(w.Frmbj->height()) - 350));
}
