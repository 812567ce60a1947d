/*
 * Drives the goods picker, the attribute-value picker, the unit picker and the price-history
 * window through their named child controls, the way a document window opens them. Each test arms
 * a WhenModal handler and then calls a blocking entry point: PickGoods, PickAttributeValue,
 * PickUnit or ShowRkPriceHistory. The handler works the modal window, records what it sees in
 * captured locals and leaves the window; the test then checks the returned answer and those
 * locals. init gives every test a fresh account set logged in as 001 with goods A1, A2, B1 and C1,
 * and cleanup drops it, so no test sees another's data. MessageScript lists the message boxes a
 * test expects and how each is answered.
 */
#include "StandInLineHost.h"
#include "basicdata/QueryGoods.h"
#include "basicdata/QueryGys.h"
#include "basicdata/QueryHPSX.h"
#include "basicdata/RkPrice.h"
#include "core/App.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/DesignPlacement.h"
#include "support/Popups.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>

// The goods picker, the attribute picker and the price history, driven
// through their controls the way a document window opens them.
class TestQueryGoods : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void singleChoiceAnswersTheCode();
    void firstListAndPresetSearch();
    void leftWithoutAChoice_data();
    void leftWithoutAChoice();
    void escKeepsThePickerOpen_data();
    void escKeepsThePickerOpen();
    void enterInABoxMovesOnAsTab_data();
    void enterInABoxMovesOnAsTab();
    void enteredCellWidensItsColumn();
    void selectButtonStandsAtTheRowsRightEnd_data();
    void selectButtonStandsAtTheRowsRightEnd();
    void batchAddTypesIntoTheHost();
    void hiddenBatchBoxAnswersSingly();
    void quickAddNeedsTheRightAndFillsTheList();
    void quickAddShowsTheCleanedBoxes_data();
    void quickAddShowsTheCleanedBoxes();
    void structureModeListsProductsOnce();
    void sortTakesEveryListedGoods();
    void attributePickerChoosesAValue();
    void columnsAreSharesOfTheGridsWidth();
    void statusIsBlankWhenTheFirstGoodsHasNoName();
    void priceHistoryClearAsksFirst();
    void pickersHighlightTheWholeRow_data();
    void pickersHighlightTheWholeRow();

private:
    // Rebuilt by init and destroyed by cleanup around each test slot.
    std::unique_ptr<FreshAccountSet> set;
};

namespace {

// Finds a control by its object name. A missing one stops the run with qFatal instead of failing
// later on a null pointer.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Chooses the grid row holding `code` with Enter, as an operator does.
void chooseRow(QWidget* picker, const QString& code)
{
    // Row 0 is the header, so the search starts at row 1. Setting the row first makes the Enter
    // press choose that row.
    Grid* gd = child<Grid>(picker, "GD");
    for (int r = 1; r < gd->rows(); ++r) {
        if (gd->textMatrix(r, 0) == code) {
            gd->setRow(r);
            QTest::keyClick(gd, Qt::Key_Return);
            return;
        }
    }
    // The scripted choice cannot be made when the code is not listed, so the run stops.
    qFatal("code not listed");
}

}  // namespace

void TestQueryGoods::init()
{
    set = std::make_unique<FreshAccountSet>();
    set->loginAs(QStringLiteral("001"));
    for (const char* code : {"A1", "A2", "B1", "C1"})
        AddGoods(set->db(), {QLatin1String(code), QStringLiteral("货品") + QLatin1String(code)});
    // Batch add starts off in every test; batchAddTypesIntoTheHost checks that it is stored as 1
    // afterwards.
    set->app().BatchAddMode = 0;
}

void TestQueryGoods::cleanup()
{
    set.reset();
}

void TestQueryGoods::singleChoiceAnswersTheCode()
{
    WhenModal([](QWidget* w) {
        // Without a structure filter, the title names the goods picker.
        QCOMPARE(w->windowTitle(), QStringLiteral("货品资料库"));
        chooseRow(w, QStringLiteral("B1"));
    });
    QCOMPARE(PickGoods(set->app(), GoodsPickRequest{}), QStringLiteral("B1"));
    // The answer came back as the return value; the picker is gone.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestQueryGoods::firstListAndPresetSearch()
{
    int listed = 0;
    QString codeBox = QStringLiteral("?");
    WhenModal([&](QWidget* w) {
        // rows() counts the header, hence the minus one. With the preset 'a', two goods are
        // listed, A1 and A2.
        listed = child<Grid>(w, "GD")->rows() - 1;
        codeBox = child<QLineEdit>(w, "Txt0")->text();
        chooseRow(w, QStringLiteral("A2"));
    });
    GoodsPickRequest req;
    req.preset = QStringLiteral("a");
    QCOMPARE(PickGoods(set->app(), req), QStringLiteral("A2"));
    QCOMPARE(listed, 2);
    // The preset filters the first list but is not written into the code box.
    QCOMPARE(codeBox, QString());
}

void TestQueryGoods::leftWithoutAChoice_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("answer");
    // The back button answers nothing; the close box leaves the caller's preset as the answer.
    QTest::newRow("back") << false << QStringLiteral(" a1") << QString();
    QTest::newRow("close box") << true << QStringLiteral(" a1") << QStringLiteral(" a1");
    QTest::newRow("close box, no preset") << true << QString() << QString();
}

void TestQueryGoods::leftWithoutAChoice()
{
    QFETCH(bool, closeBox);
    QFETCH(QString, preset);
    int listed = 0;
    WhenModal([&](QWidget* w) {
        listed = child<Grid>(w, "GD")->rows() - 1;
        if (closeBox)
            w->close();
        else
            QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    GoodsPickRequest req;
    req.preset = preset;
    QTEST(PickGoods(set->app(), req), "answer");
    // A list was shown before leaving, so an empty answer does not come from an empty picker.
    QVERIFY(listed > 0);
    QVERIFY(!QApplication::activeModalWidget());
}

// The picker names no cancel: Esc, wherever the focus stands, leaves it
// open, and the close box afterwards still answers the caller's preset.
void TestQueryGoods::escKeepsThePickerOpen_data()
{
    QTest::addColumn<QString>("focus");
    for (const char* box : {"Txt0", "CmbLB", "GD", "Cmd2"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

void TestQueryGoods::escKeepsThePickerOpen()
{
    QFETCH(QString, focus);
    bool stayed = false;
    WhenModal([&](QWidget* w) {
        // Waiting for activation makes the focus set below land in the picker.
        QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
        auto* control = child<QWidget>(w, qPrintable(focus));
        control->setFocus();
        // Esc goes first to the focused control and then to the window itself, and neither press
        // may close it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
        stayed = w->isVisible() && QApplication::activeModalWidget() == w;
        w->close();
    });
    GoodsPickRequest req;
    req.preset = QStringLiteral("A");
    // After both Escapes, the close box still answers the preset 'A'.
    QCOMPARE(PickGoods(set->app(), req), QStringLiteral("A"));
    QVERIFY(stayed);
}

void TestQueryGoods::enterInABoxMovesOnAsTab_data()
{
    QTest::addColumn<QString>("box");
    for (const char* box : {"CmbLB", "Txt0", "Txt1", "Txt2", "CmbDW", "Txt3"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

// Enter in a search box is swallowed and the focus moves on as the Tab key
// moves it; the picker stays open, its box keeps its text and nothing is
// chosen.
void TestQueryGoods::enterInABoxMovesOnAsTab()
{
    QFETCH(QString, box);
    QString byTab, byEnter, textAfter;
    bool stillOpen = false;
    WhenModal([&](QWidget* w) {
        // The focus is the active window's: the picker shows before it is activated.
        QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
        QWidget* b = w->findChild<QWidget*>(box);
        QVERIFY(b);
        // Focuses the box afresh each time, sends one key and names the control holding the focus
        // afterwards. Tab and Enter are therefore compared from the same starting point.
        const auto typeInto = [b](Qt::Key key) {
            b->setFocus();
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target, key);
            QWidget* now = QApplication::focusWidget();
            // An editable combo's own line edit stands for the combo.
            return now && now->parentWidget() && qobject_cast<QComboBox*>(now->parentWidget())
                       ? now->parentWidget()->objectName()
                       : (now ? now->objectName() : QString());
        };
        // Line edits get text first so Enter can be seen to keep it; combos are left as they are.
        if (auto* e = qobject_cast<QLineEdit*>(b))
            e->setText(QStringLiteral("A"));
        byTab = typeInto(Qt::Key_Tab);
        byEnter = typeInto(Qt::Key_Return);
        if (auto* e = qobject_cast<QLineEdit*>(b))
            textAfter = e->text();
        stillOpen = w->isVisible();
        w->close();
    });
    // Nothing was chosen and the picker was closed, so it answers an empty string.
    QCOMPARE(PickGoods(set->app(), GoodsPickRequest{}), QString());
    QVERIFY(stillOpen);
    QVERIFY(!byTab.isEmpty());
    QCOMPARE(byEnter, byTab);
    if (box.startsWith(QLatin1String("Txt")))
        QCOMPARE(textAfter, QStringLiteral("A"));
}

// A cell entered widens its column to the cell's text.
void TestQueryGoods::enteredCellWidensItsColumn()
{
    // The name is repeated so it is wider than the column as it opens, which QVERIFY2 checks as a
    // premise.
    const QString name = QStringLiteral("一段相当长的货品名称与规格型号说明文字，再长一些也无妨").repeated(2);
    AddGoods(set->db(), {QStringLiteral("D1"), name});
    int before = 0;
    int after = 0;
    int needed = 0;
    WhenModal([&](QWidget* w) {
        Grid* gd = child<Grid>(w, "GD");
        before = gd->colWidth(1);
        // The name's pixel width in the application font, converted to twips, the unit colWidth
        // reports.
        needed = QFontMetrics(QApplication::font()).horizontalAdvance(name) * Grid::TwipsPerPixel;
        // Making column 1 of the D1 row current is the step that should widen the column.
        for (int r = 1; r < gd->rows(); ++r)
            if (gd->textMatrix(r, 0) == QLatin1String("D1"))
                gd->setCurrent(r, 1);
        after = gd->colWidth(1);
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QVERIFY2(before < needed, qPrintable(QStringLiteral("fits already: %1 of %2").arg(before).arg(needed)));
    QVERIFY(after >= needed);
}

void TestQueryGoods::selectButtonStandsAtTheRowsRightEnd_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("as opened") << 0;
    QTest::newRow("narrow") << 560;
    QTest::newRow("wide") << 1100;
}

// The floating "←选定" button stands at the right end of the current row,
// 280 twips left of the grid's edge in a list that scrolls, at every width of
// the window.
void TestQueryGoods::selectButtonStandsAtTheRowsRightEnd()
{
    QFETCH(int, width);
    // Forty more goods make the list long enough to scroll.
    for (int i = 0; i < 40; ++i)
        AddGoods(set->db(), {QStringLiteral("M%1").arg(i), QStringLiteral("多")});
    QList<QRect> button, row;
    WhenModal([&](QWidget* w) {
        // Width 0 keeps the size the picker opens with. Other widths resize the window, flush the
        // layout request and press Cmd1 to list again at the new size.
        if (width > 0) {
            w->resize(width, w->height());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
            QTest::mouseClick(child<QPushButton>(w, "Cmd1"), Qt::LeftButton);
        }
        Grid* gd = child<Grid>(w, "GD");
        auto* ok = child<QPushButton>(w, "CmdOK");
        // Rows 1 and 2 are both checked, so the button is seen to follow the current row.
        for (int r : {1, 2}) {
            gd->setRow(r);
            QApplication::processEvents();
            QVERIFY(ok->isVisible());
            // The button's rectangle is mapped into the grid's viewport, the coordinates that
            // cellRect uses.
            button << QRect(gd->viewport()->mapFrom(w, ok->mapTo(w, QPoint(0, 0))), ok->size());
            // qRound(280 / 15.0) is 19, so the row is taken to end 19 pixels inside the grid's
            // right edge.
            const QPoint gridRight = gd->viewport()->mapFrom(gd, QPoint(gd->width() - 1 - qRound(280 / 15.0), 0));
            row << QRect(QPoint(0, gd->cellRect(r, 0).top()), QPoint(gridRight.x(), gd->cellRect(r, 0).bottom()));
        }
        w->close();
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QCOMPARE(button.size(), 2);
    // 50 twips above the row's top.
    for (int i = 0; i < button.size(); ++i) {
        QCOMPARE(button[i].right(), row[i].right());
        QCOMPARE(button[i].top(), row[i].top() - Px(50));
    }
}

void TestQueryGoods::batchAddTypesIntoTheHost()
{
    // The host receives the codes the picker types in batch mode, and codes() reads them back.
    StandInLineHost host;
    host.show();
    bool stillOpen = false;
    WhenModal([&](QWidget* w) {
        auto* box = child<QCheckBox>(w, "Chkstyle");
        QVERIFY(box->isVisible());
        // Checking Chkstyle turns on batch mode: each choice is typed into the host and the picker
        // stays open.
        box->setChecked(true);
        // A1 is chosen twice, but the host keeps it once.
        for (const char* code : {"A1", "B1", "C1", "A1"})
            chooseRow(w, QLatin1String(code));
        stillOpen = w->isVisible();
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    GoodsPickRequest req;
    req.host = &host;
    QCOMPARE(PickGoods(set->app(), req), QString());
    QVERIFY(stillOpen);
    QCOMPARE(host.codes(), (QStringList{"A1", "B1", "C1"}));
    QCOMPARE(host.grid->rows(), 5);  // header, three lines, the blank last row
    // The checked box is remembered in the app as BatchAddMode 1.
    QCOMPARE(set->app().BatchAddMode, 1);
    QVERIFY(host.editor->isVisible());
}

void TestQueryGoods::hiddenBatchBoxAnswersSingly()
{
    // With batch mode already on and quick add off, the batch box, its label and Cmd0 are hidden,
    // yet a choice still answers a single code.
    set->app().BatchAddMode = 1;
    WhenModal([](QWidget* w) {
        QVERIFY(child<QCheckBox>(w, "Chkstyle")->isHidden());
        QCOMPARE(child<QLabel>(w, "LabChk")->text(), QString());
        QVERIFY(child<QPushButton>(w, "Cmd0")->isHidden());
        // The timer that restores batch mode has run.
        QTRY_VERIFY_WITH_TIMEOUT(child<QCheckBox>(w, "Chkstyle")->isChecked(), TestWaitMs());
        chooseRow(w, QStringLiteral("C1"));
    });
    GoodsPickRequest req;
    req.quickAdd = false;
    QCOMPARE(PickGoods(set->app(), req), QStringLiteral("C1"));
}

void TestQueryGoods::quickAddNeedsTheRightAndFillsTheList()
{
    // User 002 is added to TE1. Logged in as 002, a quick add through Cmd0 is refused with the
    // no-right message and nothing more.
    set->db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F61) VALUES ('002', '李四', 1)"));
    set->loginAs(QStringLiteral("002"));
    MessageScript msgs;
    {
        msgs.expect(QStringLiteral("对不起，您无此权限！"));
        WhenModal([](QWidget* w) {
            child<QLineEdit>(w, "Txt0")->setText(QStringLiteral("n9"));
            child<QLineEdit>(w, "Txt1")->setText(QStringLiteral("新品"));
            QTest::mouseClick(child<QPushButton>(w, "Cmd0"), Qt::LeftButton);
            w->close();
        });
        PickGoods(set->app(), GoodsPickRequest{});
        QCOMPARE(msgs.count(), 1);
    }
    set->loginAs(QStringLiteral("001"));
    QStringList lastRow;
    WhenModal([&](QWidget* w) {
        // Typing 000 into the category combo names the category that the quick add needs.
        // Afterwards the combo shows it as 000.无类别.
        child<QComboBox>(w, "CmbLB")->setEditText(QStringLiteral("000"));
        child<QLineEdit>(w, "Txt0")->setText(QStringLiteral("n9"));
        child<QLineEdit>(w, "Txt1")->setText(QStringLiteral("新品"));
        QTest::mouseClick(child<QPushButton>(w, "Cmd0"), Qt::LeftButton);
        // The new goods is appended as the grid's last row with its cleaned code, N9.
        Grid* gd = child<Grid>(w, "GD");
        for (int c = 0; c < 2; ++c)
            lastRow << gd->textMatrix(gd->rows() - 1, c);
        QCOMPARE(child<QComboBox>(w, "CmbLB")->currentText(), QStringLiteral("000.无类别"));
        w->close();
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QCOMPARE(lastRow, (QStringList{"N9", "新品"}));
    // The quick-added goods is stored with Fcplj 0.
    QCOMPARE(set->db().scalar(QStringLiteral("SELECT Fcplj FROM TA4 WHERE F1 = 'N9'")).toInt(), 0);
}

void TestQueryGoods::quickAddShowsTheCleanedBoxes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // "" = added
    QTest::addColumn<QString>("codeShown");
    QTest::addColumn<QString>("nameShown");
    // Code and name are trimmed, the code is put in upper case, and the quote in each is kept.
    QTest::newRow("added") << " n'9 " << " 新'品 " << "" << "N'9" << "新'品";
    // A refused add empties the code box, while the name box keeps its text as typed, blanks
    // included.
    QTest::newRow("no code") << "  " << " 新'品 " << "请输入编码！" << "" << " 新'品 ";
    // With a code but no name, the code box shows the cleaned N'9 and the name box is emptied.
    QTest::newRow("no name") << "n'9" << " " << "请输入名称！" << "N'9" << "";
}

// Once the category names one, the boxes show what the quick add cleaned,
// also when it refuses the goods.
void TestQueryGoods::quickAddShowsTheCleanedBoxes()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, codeShown);
    QFETCH(QString, nameShown);
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    QStringList shown;
    WhenModal([&](QWidget* w) {
        child<QComboBox>(w, "CmbLB")->setEditText(QStringLiteral("000"));
        child<QLineEdit>(w, "Txt0")->setText(code);
        child<QLineEdit>(w, "Txt1")->setText(name);
        QTest::mouseClick(child<QPushButton>(w, "Cmd0"), Qt::LeftButton);
        shown << child<QComboBox>(w, "CmbLB")->currentText() << child<QLineEdit>(w, "Txt0")->text()
              << child<QLineEdit>(w, "Txt1")->text();
        w->close();
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QCOMPARE(shown, (QStringList{QStringLiteral("000.无类别"), codeShown, nameShown}));
    // A pending count of 0 shows that every expected message appeared.
    QCOMPARE(msgs.pending(), 0);
}

// The picker's column sort orders every listed goods, also a last one whose
// remark begins like a totals label: the list has no totals row.
void TestQueryGoods::sortTakesEveryListedGoods()
{
    set->db().execute(QStringLiteral("UPDATE TA4 SET F6 = '合计用' WHERE F1 = 'C1'"));
    QStringList orders;
    WhenModal([&](QWidget* w) {
        Grid* gd = child<Grid>(w, "GD");
        for (int i = 0; i < 2; ++i) {
            // The popup handler is armed before each header click. Choosing Menu_sortBy sorts on
            // column 0, ascending the first time and descending the second.
            WhenPopup([](QMenu* menu) { ChoosePopupItem(menu, QStringLiteral("Menu_sortBy")); });
            QHeaderView* header = gd->horizontalHeader();
            // The click lands in the middle of header section 0, in the header viewport's
            // coordinates.
            const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            QStringList codes;
            for (int r = 1; r < gd->rows(); ++r)
                codes << gd->textMatrix(r, 0);
            orders << codes.join(QLatin1Char(' '));
        }
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QCOMPARE(orders, (QStringList{"A1 A2 B1 C1", "C1 B1 A2 A1"}));
}

void TestQueryGoods::structureModeListsProductsOnce()
{
    // C1 is given two parts, A1 and A2; the structure-only list must show C1 once, not once per
    // part.
    AddBomPart(set->db(), QStringLiteral("C1"), QStringLiteral("A1"), 1);
    AddBomPart(set->db(), QStringLiteral("C1"), QStringLiteral("A2"), 1);
    QStringList listed;
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("成品资料库"));
        Grid* gd = child<Grid>(w, "GD");
        for (int r = 1; r < gd->rows(); ++r)
            listed << gd->textMatrix(r, 0);
        chooseRow(w, QStringLiteral("C1"));
    });
    GoodsPickRequest req;
    // Asking only for goods with a structure changes the title to 成品资料库.
    req.onlyWithStructure = true;
    QCOMPARE(PickGoods(set->app(), req), QStringLiteral("C1"));
    QCOMPARE(listed, QStringList{"C1"});
}

void TestQueryGoods::attributePickerChoosesAValue()
{
    // HpsxName names the attribute, and the picker's title is that name followed by 选择.
    set->app().HpsxName = QStringLiteral("批号");
    Database& db = set->db();
    // A1 gets two values: L1 with 5 in F6 and L2 with 0. The grid ends up with two rows, the
    // header and L1, so L2 is not listed.
    db.execute(QStringLiteral("INSERT INTO TB11 (F0, F1, HPSX, F6, SRT) VALUES ('D', 'A1', 'L1', 5, 'S202405130001001'), "
                              "('D', 'A1', 'L2', 0, 'S202405130001002')"));
    int rows = 0;
    int okTop = 0;
    int okRight = 0;
    QPoint highlightEnd;
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("批号选择"));
        Grid* gd = child<Grid>(w, "GD");
        rows = gd->rows();
        // Read before setRow, the selection end shows how the list opened.
        highlightEnd = QPoint(gd->colSel(), gd->rowSel());
        gd->setRow(1);
        // The select button stands 20 twips above the current cell's top, at the grid's right end.
        auto* ok = child<QPushButton>(w, "CmdOK");
        const QRect cell = gd->cellRect(1, 0);
        // Offset from the current cell's top to the button's top, both taken in window
        // coordinates.
        okTop = ok->mapTo(w, QPoint(0, 0)).y() - gd->viewport()->mapTo(w, cell.topLeft()).y();
        // Difference between the right edges of the button and the grid; 0 means they line up.
        okRight = ok->mapTo(w, QPoint(ok->width(), 0)).x() - gd->mapTo(w, QPoint(gd->width(), 0)).x();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    AttributePickRequest req{QString(), QStringLiteral("A1"), QDate(2024, 5, 13), StockDirection::Out, QString()};
    QCOMPARE(PickAttributeValue(set->app(), req), QStringLiteral("L1"));
    QCOMPARE(rows, 2);
    // The list opens with its first value highlighted across the whole row.
    QCOMPARE(highlightEnd, QPoint(1, 1));
    QCOMPARE(okTop, -Px(20));
    QCOMPARE(okRight, 0);
    // Left by its back button or its close box, the picker answers the caller's own text.
    WhenModal([](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton); });
    req.preset = QStringLiteral("L9");
    // After the back button the picker answers the preset L9, and after the close box it answers
    // L9 as well.
    QCOMPARE(PickAttributeValue(set->app(), req), QStringLiteral("L9"));
    WhenModal([](QWidget* w) { w->close(); });
    QCOMPARE(PickAttributeValue(set->app(), req), QStringLiteral("L9"));
}

// Both pickers share their grid's whole width among the columns, at the
// size they open with and after a resize.
void TestQueryGoods::columnsAreSharesOfTheGridsWidth()
{
    set->app().HpsxName = QStringLiteral("批号");
    set->db().execute(QStringLiteral("INSERT INTO TB11 (F0, F1, HPSX, F6, SRT) VALUES ('D', 'A1', 'L1', 5, 'S202405130001001')"));
    // Column widths in twips, as colWidth reports them.
    auto widths = [](Grid* gd) {
        QList<int> w;
        for (int c = 0; c < gd->cols(); ++c)
            w << gd->colWidth(c);
        return w;
    };
    // A share is rounded to whole twips, and a column is as wide as whole pixels.
    auto shares = [](Grid* gd, const QList<int>& parts) {
        const double g = gd->width() * Grid::TwipsPerPixel;
        QList<int> w;
        for (int p : parts)
            w << Grid::twipsToPixels(qRound(g / p)) * Grid::TwipsPerPixel;
        return w;
    };
    QList<int> goods, goodsWanted, wider, widerWanted, values, valuesWanted;
    WhenModal([&](QWidget* w) {
        Grid* gd = child<Grid>(w, "GD");
        goods = widths(gd);
        // The goods picker gives its five columns a fifth, a fifth, a fifth, a sixth and a sixth
        // of the grid.
        goodsWanted = shares(gd, {5, 5, 5, 6, 6});
        const int before = gd->width();
        w->resize(w->width() + 150, w->height());
        // The grid only grows once the layout has run, hence the wait for its width to change.
        QTRY_VERIFY_WITH_TIMEOUT(gd->width() > before, TestWaitMs());
        wider = widths(gd);
        widerWanted = shares(gd, {5, 5, 5, 6, 6});
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QCOMPARE(goods, goodsWanted);
    QCOMPARE(wider, widerWanted);
    // The wider window must give the first column more.
    QVERIFY(widerWanted[0] > goodsWanted[0]);
    WhenModal([&](QWidget* w) {
        Grid* gd = child<Grid>(w, "GD");
        values = widths(gd);
        // The attribute picker's two columns get a half and a third of its grid.
        valuesWanted = shares(gd, {2, 3});
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    PickAttributeValue(set->app(), {QString(), QStringLiteral("A1"), QDate(2024, 5, 13), StockDirection::Out, QString()});
    QCOMPARE(values, valuesWanted);
    // A first column over 3000 twips shows that the shares are taken from a grid of real size.
    QVERIFY(valuesWanted[0] > 3000);
}

void TestQueryGoods::statusIsBlankWhenTheFirstGoodsHasNoName()
{
    QString status = QStringLiteral("?");
    WhenModal([&](QWidget* w) {
        status = child<QLabel>(w, "LabStu")->text();
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    PickGoods(set->app(), GoodsPickRequest{});
    // With four goods listed, the first one, A1, is current.
    QCOMPARE(status, QStringLiteral("共有 4 条记录，当前是第 1 条。"));
    // 0A sorts before A1 and has no name, so it becomes the first row, and with it the status
    // stays blank.
    AddGoods(set->db(), {QStringLiteral("0A"), QString()});
    WhenModal([&](QWidget* w) {
        status = child<QLabel>(w, "LabStu")->text();
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    PickGoods(set->app(), GoodsPickRequest{});
    QCOMPARE(status, QString());
}

void TestQueryGoods::priceHistoryClearAsksFirst()
{
    // One price row for A1 at 12.5 and one for A2.
    set->db().execute(QStringLiteral("INSERT INTO RkPrice (F1, F7, F9, F10) VALUES ('A1', 12.5, '甲', 't1'), ('A2', 1, '乙', 't2')"));
    MessageScript msgs;
    // The first confirmation is answered No and the second Yes.
    msgs.expect(QStringLiteral("真的要清除这些记录吗?"), MB::No).expect(QStringLiteral("真的要清除这些记录吗?"), MB::Yes);
    QString price;
    bool openAfterNo = false;
    WhenModal([&](QWidget* w) {
        price = child<Grid>(w, "GD")->textMatrix(1, 1);
        auto* clear = w->findChild<QAction*>(QStringLiteral("Menu_clear"));
        clear->trigger();
        // After No, the window is still open.
        openAfterNo = w->isVisible();
        clear->trigger();
    });
    ShowRkPriceHistory(set->app(), QStringLiteral("A1"), true);
    // The price is shown with two decimals.
    QCOMPARE(price, QStringLiteral("12.50"));
    QVERIFY(openAfterNo);
    // Only A1's row is cleared, leaving A2's.
    QCOMPARE(set->db().scalar(QStringLiteral("SELECT COUNT(*) FROM RkPrice")).toInt(), 1);

    bool enabled = true;
    WhenModal([&](QWidget* w) {
        enabled = w->findChild<QAction*>(QStringLiteral("Menu_clear"))->isEnabled();
        w->close();
    });
    // Opened with false, the window offers no clearing.
    ShowRkPriceHistory(set->app(), QStringLiteral("A2"), false);
    QVERIFY(!enabled);
}

void TestQueryGoods::pickersHighlightTheWholeRow_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");        // the current row, highlighted from column 0 to the last
    QTest::addColumn<QString>("status");  // "-" for the attribute picker, which has none
    QTest::addColumn<bool>("button");    // the select button stands beside the row
    const QString none = QStringLiteral("对不起，没有符合条件的记录！");
    // Four goods show on opening. The preset B leaves only B1, a search for A leaves A1 and A2,
    // and 无此名 finds nothing.
    QTest::newRow("goods: first list") << "goods" << "open" << 1 << "共有 4 条记录，当前是第 1 条。" << true;
    QTest::newRow("goods: one goods by the preset") << "goods" << "preset" << 1 << "共有 1 条记录，当前是第 1 条。"
                                                    << true;
    QTest::newRow("goods: search from another cell") << "goods" << "search" << 1 << "共有 2 条记录，当前是第 1 条。"
                                                     << true;
    QTest::newRow("goods: search finds nothing") << "goods" << "nothing" << 1 << none << false;
    QTest::newRow("goods: a cell of another column") << "goods" << "move" << 4 << "共有 4 条记录，当前是第 4 条。"
                                                     << true;
    // The unit picker lists its only supplier, S1.
    QTest::newRow("units: one unit") << "units" << "open" << 1 << "共有 1 条记录，当前是第 1 条。" << true;
    QTest::newRow("units: search from another cell") << "units" << "search" << 1 << "共有 1 条记录，当前是第 1 条。"
                                                     << true;
    QTest::newRow("units: search finds nothing") << "units" << "nothing" << 1 << none << false;
    // L1 and L2 both have a nonzero F6, so both are listed, and moving to the last row makes row 2
    // current.
    QTest::newRow("values: search from another cell") << "values" << "search" << 1 << "-" << true;
    QTest::newRow("values: a cell of another column") << "values" << "move" << 2 << "-" << true;
}

// Whatever fills the list of a picker (its opening, a preset, a search, also
// one that finds nothing) and wherever the clerk moves, the current row shows
// highlighted whole, from column 0 to the last, the select button beside it;
// a search that finds nothing says so in the status.
void TestQueryGoods::pickersHighlightTheWholeRow()
{
    QFETCH(QString, picker);
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(QString, status);
    QFETCH(bool, button);
    AddUnit(set->db(), {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    set->app().HpsxName = QStringLiteral("批号");
    set->db().execute(QStringLiteral("INSERT INTO TB11 (F0, F1, HPSX, F6, SRT) VALUES "
                                     "('D', 'A1', 'L1', 5, 'S202405130001001'), ('D', 'A1', 'L2', 3, 'S202405130001002')"));
    // The defaults fail the checks (-1 for positions, otherDrawn true), so a handler that never
    // runs cannot pass.
    struct Seen {
        int row = -1, col = -1, rowSel = -1, colSel = -1, last = -1;
        QString status = QStringLiteral("-");
        bool button = false;
        bool firstDrawn = false, lastDrawn = false, otherDrawn = true;
    } seen;
    WhenModal([&](QWidget* w) {
        Grid* gd = child<Grid>(w, "GD");
        auto* search = child<QPushButton>(w, "Cmd1");
        // Each picker names its search box differently; the unit picker's box is the second of
        // QueryGys's Txt boxes.
        QLineEdit* box = picker == QLatin1String("values") ? child<QLineEdit>(w, "Txt")
                         : picker == QLatin1String("units") ? qobject_cast<QueryGys*>(w)->Txt[1]
                                                            : child<QLineEdit>(w, "Txt0");
        // Search and move start from column 1 of the last row, so the checks see the current cell
        // return to column 0.
        if (action == QLatin1String("search") || action == QLatin1String("move"))
            gd->setCurrent(gd->rows() - 1, 1);
        if (action == QLatin1String("search")) {
            // Only the goods picker's search narrows the list, to A. The other pickers search with
            // an empty box and list everything again.
            box->setText(picker == QLatin1String("goods") ? QStringLiteral("A") : QString());
            QTest::mouseClick(search, Qt::LeftButton);
        } else if (action == QLatin1String("nothing")) {
            box->setText(QStringLiteral("无此名"));
            QTest::mouseClick(search, Qt::LeftButton);
        }
        // Lets queued repaints and moves of the select button finish before anything is read.
        QApplication::processEvents();
        seen.row = gd->row();
        seen.col = gd->col();
        seen.rowSel = gd->rowSel();
        seen.colSel = gd->colSel();
        seen.last = gd->cols() - 1;
        if (QLabel* label = w->findChild<QLabel*>(QStringLiteral("LabStu")))
            seen.status = label->text();
        seen.button = child<QPushButton>(w, "CmdOK")->isVisible();
        seen.firstDrawn = CellDrawnSelected(gd, gd->row(), 0);
        seen.lastDrawn = CellDrawnSelected(gd, gd->row(), gd->cols() - 1);
        // Another row of the list shows plain.
        if (gd->rows() > 2)
            seen.otherDrawn = CellDrawnSelected(gd, gd->row() == 1 ? 2 : 1, 0);
        else
            seen.otherDrawn = false;
        QTest::mouseClick(child<QPushButton>(w, "Cmd2"), Qt::LeftButton);
    });
    if (picker == QLatin1String("goods")) {
        GoodsPickRequest req;
        if (action == QLatin1String("preset"))
            req.preset = QStringLiteral("B");
        PickGoods(set->app(), req);
    } else if (picker == QLatin1String("units")) {
        QWidget caller;
        // Kind 0 picks among suppliers, where S1 is the only one.
        PickUnit(set->app(), &caller, 0, QStringLiteral("供应商档案"), false);
    } else {
        PickAttributeValue(set->app(), {QString(), QStringLiteral("A1"), QDate(2024, 5, 13), StockDirection::Out, QString()});
    }
    QCOMPARE(seen.row, row);
    QCOMPARE(seen.rowSel, row);
    QCOMPARE(seen.col, 0);
    // The selection runs from column 0 to the last column.
    QCOMPARE(seen.colSel, seen.last);
    QVERIFY(seen.firstDrawn);
    QVERIFY(seen.lastDrawn);
    QVERIFY(!seen.otherDrawn);
    QCOMPARE(seen.status, status);
    QCOMPARE(seen.button, button);
}

VX_REGISTER_TEST(TestQueryGoods)
#include "tst_querygoods.moc"
