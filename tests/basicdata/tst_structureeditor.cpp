/*
 * Drives StructureEditor the way a clerk would, entering the parts of product X into its structure
 * grid gdMx through the cell editor txtEnter. init builds a fresh account set logged in as 001 and
 * adds goods P1 to P3, each with cost 2.5 and stock 7, plus a Bom row that makes X a part of P3.
 * It then shows an editor whose hooks report editing mode and product code X. Each test opens a
 * cell by setting the grid's current cell and calling GdMx_Click, then commits what it types with
 * Enter, Tab, scrolling or the goods picker. Results are checked through the grid texts, lines()
 * and messages or dialogs scripted by MessageScript and WhenModal.
 */
#include "basicdata/StructureEditor.h"
#include "core/App.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// Entering a product structure in the goods window's structure grid.
class TestStructureEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before every test function and every data row, and cleanup after it, so
    // each case starts from an empty structure.
    void init();
    void cleanup();
    void typedPartFillsTheLine();
    void refusals_data();
    void refusals();
    void duplicateMovesToTheExistingLine();
    void enterGoesOnFromTheCommittedCell_data();
    void enterGoesOnFromTheCommittedCell();
    void clearingTheOnlyPartEmptiesTheRow();
    void usageIsAbsoluteWithNoNegativeQty();
    void leavingTheEditorCommits_data();
    void leavingTheEditorCommits();
    void scrollingCommitsTheOpenCell_data();
    void scrollingCommitsTheOpenCell();
    void loadShowsTotalsAndAssemblableCount();
    void pickerBatchAddsParts();
    void pickerButtonStandsInsideTheEditor();
    void pickerOpensOnAnyButton_data();
    void pickerOpensOnAnyButton();
    void pickerKeepsTheCursorInTheGrid_data();
    void pickerKeepsTheCursorInTheGrid();

private:
    // Commits one value into the current cell, opening the cell editor first.
    void type(const QString& text);
    void typeParts(const QStringList& codes);
    // Owns the database and application that the editor is built on, so cleanup resets the editor
    // before it.
    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<StructureEditor> editor;
};

void TestStructureEditor::init()
{
    set = std::make_unique<FreshAccountSet>();
    set->loginAs(QStringLiteral("001"));
    set->app().CanSeeCost = -1;
    // The cost of 2.5 and stock of 7 feed the worked numbers below, such as a usage of 4 giving an
    // amount of 10 and a stock of 7 over a usage of 2. Names come out as "零件" plus the code, and
    // the grid shows them with a trailing "/".
    for (const char* code : {"P1", "P2", "P3"}) {
        GoodsSpec g{QLatin1String(code), QStringLiteral("零件") + QLatin1String(code)};
        g.cost = 2.5;
        g.stock = 7;
        AddGoods(set->db(), g);
    }
    // The refusal row "each a part of the other" depends on this row, because typing P3 into X's
    // structure would make each a part of the other.
    AddBomPart(set->db(), QStringLiteral("P3"), QStringLiteral("X"), 1);  // X is a part of P3
    editor = std::make_unique<StructureEditor>(set->app());
    editor->theHname = QStringLiteral("货品");
    // The hooks are plain lambdas, so the editor always believes it is editing product X, and
    // typing " x " is refused as the product itself.
    editor->editing = [] { return true; };
    editor->productCode = [] { return QStringLiteral("X"); };
    editor->resize(700, 300);
    editor->show();
}

void TestStructureEditor::cleanup()
{
    editor.reset();
    set.reset();
}

// Types into the cell at the grid's current position and presses Enter.
void TestStructureEditor::type(const QString& text)
{
    // GdMx_Click opens txtEnter over the grid's current cell. setText fills it without sending key
    // events, and the Return key commits it.
    editor->GdMx_Click();
    editor->txtEnter()->setText(text);
    QTest::keyClick(editor->txtEnter(), Qt::Key_Return);
}

// The codes typed into the code cells of rows 1, 2 …, each committed with Enter.
void TestStructureEditor::typeParts(const QStringList& codes)
{
    for (int r = 0; r < codes.size(); ++r) {
        // Part lines begin at grid row 1, and column 0 is the code cell.
        editor->gdMx()->setCurrent(r + 1, 0);
        type(codes[r]);
    }
}

void TestStructureEditor::typedPartFillsTheLine()
{
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    // The code is trimmed and uppercased before lookup. Column 1 gets the name, column 3 a default
    // usage of 1 with the unit "个", and column 4 the cost.
    type(QStringLiteral(" p1 "));
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("P1"));
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("零件P1/"));
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("1 个"));
    QCOMPARE(g->textMatrix(1, 4), QStringLiteral("2.5"));
    QCOMPARE(g->col(), 3);  // Enter moved on to the usage
    type(QStringLiteral("4"));
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("4 个"));
    // The amount is 4 × 2.5 = 10, and the totals row appended under the single line shows it with
    // two decimals.
    QCOMPARE(g->textMatrix(1, 5), QStringLiteral("10"));
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->textMatrix(2, 4), QStringLiteral("合计"));
    QCOMPARE(g->textMatrix(2, 5), QStringLiteral("10.00"));
    QCOMPARE(editor->lines().size(), 1);
    QCOMPARE(editor->lines()[0].usage, 4.0);
    // The typed line lives only in lines(). Nothing is written to the Bom table for X.
    QCOMPARE(set->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Bom WHERE F0 = 'X'")).toInt(), 0);
}

void TestStructureEditor::refusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("the product itself") << " x " << "产品构成表中不能包含产品本身！";
    QTest::newRow("each a part of the other") << "P3" << "在系统中已经设置了[X]是组成[P3]的零件之一！两者所属关系不能混乱！";
    // A quote inside the code must come back verbatim in the message, not doubled or cut.
    QTest::newRow("unknown goods") << "Q'9" << "货品资料库中不存在[Q'9]这个零件编码！";
}

void TestStructureEditor::refusals()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    // MessageScript records every message shown while it lives. count and last prove that exactly
    // this message was shown once.
    MessageScript msgs;
    msgs.expect(message);
    editor->gdMx()->setCurrent(1, 0);
    type(code);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, message);
    // A refused code leaves the cell empty and adds no line.
    QCOMPARE(editor->gdMx()->textMatrix(1, 0), QString());
    QVERIFY(editor->lines().isEmpty());
}

void TestStructureEditor::duplicateMovesToTheExistingLine()
{
    Grid* g = editor->gdMx();
    typeParts({QStringLiteral("P1"), QStringLiteral("P2")});
    MessageScript msgs;
    msgs.expect(QStringLiteral("相同的零件编码已经存在！"));
    // Row 3 lies past both lines. The duplicate check compares against every existing code, and
    // the editor's current row jumps to row 1, which already holds P1.
    g->setCurrent(3, 0);
    type(QStringLiteral("P1"));
    QCOMPARE(editor->curMxR(), 1);
    QCOMPARE(editor->lines().size(), 2);
}

// Enter opens the next cell from where the commit left the grid: a duplicate code
// goes on to the usage of the row that already holds it; a cleared code cell (a
// removal or not) keeps the grid's current cell.
void TestStructureEditor::enterGoesOnFromTheCommittedCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<int>("colAfter");
    // The lowercase p1 still counts as a duplicate after uppercasing, and the cursor lands on
    // column 3, the usage of the matching row.
    QTest::newRow("duplicate of row 1") << 3 << "p1" << "相同的零件编码已经存在！" << MB::OK << 1 << 3;
    QTest::newRow("duplicate of row 2") << 1 << "P2" << "相同的零件编码已经存在！" << MB::OK << 2 << 3;
    // The answer No keeps P2 in row 2. Yes removes P1, after which row 1 holds what followed it,
    // and the cursor stays at column 0 of the same row.
    QTest::newRow("cleared, kept") << 2 << "" << "真的要删除货品[零件P2/]吗？" << MB::No << 2 << 0;
    QTest::newRow("cleared, removed") << 1 << "" << "真的要删除货品[零件P1/]吗？" << MB::Yes << 1 << 0;
}

void TestStructureEditor::enterGoesOnFromTheCommittedCell()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, answer);
    QFETCH(int, rowAfter);
    QFETCH(int, colAfter);
    Grid* g = editor->gdMx();
    typeParts({QStringLiteral("P1"), QStringLiteral("P2")});
    MessageScript msgs;
    msgs.expect(message, answer);
    g->setCurrent(row, 0);
    type(typed);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(g->row(), rowAfter);
    QCOMPARE(g->col(), colAfter);
    QCOMPARE(editor->curMxR(), rowAfter);
    // After the commit the editor reopens on the target cell, carrying that cell's current text.
    QVERIFY(editor->txtEnter()->isVisible());
    QCOMPARE(editor->txtEnter()->text(), g->textMatrix(rowAfter, colAfter));
}

void TestStructureEditor::clearingTheOnlyPartEmptiesTheRow()
{
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    type(QStringLiteral("P1"));
    QCOMPARE(g->rows(), 3);
    MessageScript msgs;
    msgs.expect(QStringLiteral("真的要删除货品[零件P1/]吗？"), MB::Yes);
    g->setCurrent(1, 0);
    // With Yes, the only line and the totals row under it go, shrinking the grid from 3 rows to 2.
    type(QString());
    QCOMPARE(g->rows(), 2);
    QVERIFY(!editor->hasParts());
}

void TestStructureEditor::usageIsAbsoluteWithNoNegativeQty()
{
    // With this setting on, a negative usage is stored as its absolute value, so -2 becomes 2.
    set->app().NoNegativeQty = 1;
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    type(QStringLiteral("P1"));
    type(QStringLiteral("-2"));
    QCOMPARE(g->textMatrix(1, 3), QStringLiteral("2 个"));
}

// The cell editor commits whenever the focus leaves it: by the keyboard as
// by the mouse, the typed part fills its line and the editor closes.
void TestStructureEditor::leavingTheEditorCommits_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
}

void TestStructureEditor::leavingTheEditorCommits()
{
    QFETCH(int, key);
    // Focus-driven commits need an active window. qWaitForWindowActive fails the test if
    // activation does not come within TestWaitMs.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get(), TestWaitMs()));
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    editor->GdMx_Click();
    // Focus moves through queued events, so the test retries until txtEnter holds it.
    QTRY_VERIFY_WITH_TIMEOUT(editor->txtEnter()->hasFocus(), TestWaitMs());
    QTest::keyClicks(editor->txtEnter(), QStringLiteral("p2"));
    // Tab and Backtab both take the focus out of txtEnter, and that alone must commit p2 as P2 and
    // hide the editor.
    QTest::keyClick(editor->txtEnter(), Qt::Key(key));
    QTRY_VERIFY_WITH_TIMEOUT(editor->txtEnter()->isHidden(), TestWaitMs());
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("P2"));
    QCOMPARE(g->textMatrix(1, 1), QStringLiteral("零件P2/"));
    QCOMPARE(editor->lines().size(), 1);
}

// Scrolling the structure by hand ends an open cell edit: what was typed is
// in the line, and no editor stays open over a cell scrolled away.
void TestStructureEditor::scrollingCommitsTheOpenCell_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("down") << true;
    QTest::newRow("sideways") << false;
}

void TestStructureEditor::scrollingCommitsTheOpenCell()
{
    QFETCH(bool, vertical);
    // Forty Bom rows alternate P2 (even i) and P1 (odd i) with usages 1 to 40. Together with the
    // 300x200 size, they give both scroll bars a range, which the test asserts through maximum() >
    // 0.
    for (int i = 0; i < 40; ++i)
        AddBomPart(set->db(), QStringLiteral("X"), i % 2 ? QStringLiteral("P1") : QStringLiteral("P2"), i + 1);
    editor->LoadBomGrid(QStringLiteral("X"), PriceBasis::Cost, QStringLiteral("台"));
    editor->resize(300, 200);
    QApplication::processEvents();
    Grid* g = editor->gdMx();
    // Column 6 is a free-text cell, so the typed text needs no goods lookup.
    g->setCurrent(1, 6);
    editor->GdMx_Click();
    QVERIFY(editor->txtEnter()->isVisible());
    editor->txtEnter()->setText(QStringLiteral("加急"));
    QScrollBar* bar = vertical ? g->verticalScrollBar() : g->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // A single step of either bar must commit and hide the editor synchronously, since no wait
    // follows.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(editor->txtEnter()->isHidden());
    QCOMPARE(g->textMatrix(1, 6), QStringLiteral("加急"));
}

void TestStructureEditor::loadShowsTotalsAndAssemblableCount()
{
    AddBomPart(set->db(), QStringLiteral("X"), QStringLiteral("P1"), 2);
    AddBomPart(set->db(), QStringLiteral("X"), QStringLiteral("P2"), 1);
    // LoadBomGrid returns the total, 2 × 2.5 + 1 × 2.5 = 7.5, priced on cost with "台" as the
    // product's unit.
    const double total = editor->LoadBomGrid(QStringLiteral("X"), PriceBasis::Cost, QStringLiteral("台"));
    Grid* g = editor->gdMx();
    QCOMPARE(total, 7.5);
    // The four rows are row 0, the two parts and the summary row 3 that holds the assemblable
    // count and the total.
    QCOMPARE(g->rows(), 4);
    QCOMPARE(g->textMatrix(3, 1), QStringLiteral(" 现存零件可组装成品数量："));
    QCOMPARE(g->textMatrix(3, 2), QStringLiteral("4 台"));  // 7 / 2 = 3.5 -> 4
    QCOMPARE(g->textMatrix(3, 5), QStringLiteral("7.50"));
    // Column 2 of a part line shows its stock, here 7, with the unit "个".
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("7 个"));
}

void TestStructureEditor::pickerBatchAddsParts()
{
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    editor->GdMx_Click();
    QVERIFY(editor->CmdQuery->isVisible());
    // WhenModal runs its callback on the next modal dialog. Here it ticks Chkstyle, presses Return
    // on GD rows 1 and 2 and closes the dialog with Cmd2, so the press below returns.
    WhenModal([](QWidget* w) {
        w->findChild<QCheckBox*>(QStringLiteral("Chkstyle"))->setChecked(true);
        Grid* gd = w->findChild<Grid*>(QStringLiteral("GD"));
        for (int r = 1; r <= 2; ++r) {
            gd->setRow(r);
            QTest::keyClick(gd, Qt::Key_Return);
        }
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
    });
    // The picker opens on the press itself, so no release is sent.
    QTest::mousePress(editor->CmdQuery, Qt::LeftButton);
    QCOMPARE(editor->lines().size(), 2);
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("P1"));
    QCOMPARE(g->textMatrix(2, 0), QStringLiteral("P2"));
    QCOMPARE(g->textMatrix(3, 0), QString());
}

// The "?" button stands inside the code editor's right edge, 25 twips (1.67
// pixels, rounded once: 2) below its top and 30 twips (2 pixels) shorter.
void TestStructureEditor::pickerButtonStandsInsideTheEditor()
{
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    editor->GdMx_Click();
    QVERIFY(editor->CmdQuery->isVisible());
    const QRect box = editor->txtEnter()->geometry();
    const QRect button = editor->CmdQuery->geometry();
    QCOMPARE(button.top(), box.top() + 2);
    QCOMPARE(button.height(), box.height() - 2);
    // The right edges coincide, so the button covers the editor's right end.
    QCOMPARE(button.right(), box.right());
}

void TestStructureEditor::pickerOpensOnAnyButton_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

// The "?" of a part cell opens the goods picker as soon as any button goes down on it.
void TestStructureEditor::pickerOpensOnAnyButton()
{
    QFETCH(int, button);
    editor->gdMx()->setCurrent(1, 0);
    editor->GdMx_Click();
    QVERIFY(editor->CmdQuery->isVisible());
    bool opened = false;
    WhenModal([&opened](QWidget* w) {
        // The flag is set only when the modal dialog is named QueryGoods. Clicking Cmd2 closes it,
        // so the blocked press returns.
        opened = w->objectName() == QLatin1String("QueryGoods");
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
    });
    QTest::mousePress(editor->CmdQuery, Qt::MouseButton(button));
    QTest::mouseRelease(editor->CmdQuery, Qt::MouseButton(button));
    QVERIFY(opened);
}

void TestStructureEditor::pickerKeepsTheCursorInTheGrid_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("one part") << false;
    QTest::newRow("several parts") << true;
}

// Ctrl+/ in a part cell opens the goods picker; once a part is picked the
// clerk types on in the structure grid, not in whatever had the focus before.
void TestStructureEditor::pickerKeepsTheCursorInTheGrid()
{
    QFETCH(bool, batch);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get(), TestWaitMs()));
    Grid* g = editor->gdMx();
    g->setCurrent(1, 0);
    editor->GdMx_Click();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editor->txtEnter(), TestWaitMs());
    WhenModal([batch](QWidget* w) {
        w->findChild<QCheckBox*>(QStringLiteral("Chkstyle"))->setChecked(batch);
        Grid* gd = w->findChild<Grid*>(QStringLiteral("GD"));
        // With Chkstyle off, Return on a single row picks it. With it on, two rows are marked and
        // Cmd2 ends the batch.
        for (int r = 1; r <= (batch ? 2 : 1); ++r) {
            gd->setRow(r);
            QTest::keyClick(gd, Qt::Key_Return);
        }
        if (batch)
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Cmd2")), Qt::LeftButton);
    });
    // Ctrl+/ opens the goods picker from the code cell, blocking until the WhenModal callback
    // closes it.
    QTest::keyClick(editor->txtEnter(), Qt::Key_Slash, Qt::ControlModifier);
    // One part waits in the cell for Enter; several are lines already.
    QCOMPARE(batch ? g->textMatrix(1, 0) : editor->txtEnter()->text(), QStringLiteral("P1"));
    QCOMPARE(editor->lines().size(), batch ? 2 : 0);
    // The window's focus widget: where the keys go once the window is active again.
    QWidget* focus = editor->window()->focusWidget();
    // The failure message names the focused widget's objectName and class, or "no focus", so a
    // failing run shows where the focus went.
    QVERIFY2(focus && (focus == g || focus == editor->txtEnter()),
             qPrintable(focus ? focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()
                              : QStringLiteral("no focus")));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
VX_REGISTER_TEST(TestStructureEditor)
#include "tst_structureeditor.moc"
