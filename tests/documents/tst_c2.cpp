#include "core/App.h"
#include "support/TestPaths.h"
#include "core/Posting.h"
#include "core/SavedHintMark.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "documents/Register.h"
#include "documents/StockDocTestSupport.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/B1.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/stocktaking/C2.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "documents/stocktaking/StocktakingService.h"
#include "forms/Query.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "print/Myprn.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Openpyxl.h"
#include "support/PostingReference.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QColor>
#include <QImage>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

// The stocktaking window C2 driven through its named controls on a real
// account set: counts with surplus, loss and write-off, the count against
// the book quantity by role, the same goods on two lines, the rule that a
// count runs alone, audit and unaudit, the date rule and the print.
class TestC2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void committedCodeTakesTheGoodsStock_data();
    void committedCodeTakesTheGoodsStock();
    void countAuditUnaudit();
    void cellsKeepCountAndDifferenceTogether_data();
    void cellsKeepCountAndDifferenceTogether();
    void valueEnteredOnACountedLineRecountsIt();
    void loadedLinesShowTheirStoredFigures_data();
    void loadedLinesShowTheirStoredFigures();
    void saveTakesACountWhileAnotherDocumentWaits();
    void sameGoodsOnTwoLines_data();
    void sameGoodsOnTwoLines();
    void countRunsAlone_data();
    void countRunsAlone();
    void uncountedLineIsRefusedWithItsRow();
    void importedCountGetsTheTypedAnswer_data();
    void importedCountGetsTheTypedAnswer();
    void importedLinesCountAgainstTheirOwnStock_data();
    void importedLinesCountAgainstTheirOwnStock();
    void lineWithoutValueIsRebasedByTheAudit();
    void scannedCodeAddsToItsCount();
    void dateKeepsAfterTheLatestDocument();
    void printStagesBookCountAndDifference();
    void printHandsOverItsValuesInOrder_data();
    void printHandsOverItsValuesInOrder();
    void printShowsTheCountWithoutTheReservedUnit_data();
    void printShowsTheCountWithoutTheReservedUnit();
    void mainMenuOpensTheWindow();
    void listShowsTheExtraItemAndFooterTheSign_data();
    void listShowsTheExtraItemAndFooterTheSign();
    void exportWritesQuantitiesAsNumbers_data();
    void exportWritesQuantitiesAsNumbers();
    void deleteOfACountChangedElsewhereIsRefused_data();
    void deleteOfACountChangedElsewhereIsRefused();
    void searchOffersTheListFields_data();
    void searchOffersTheListFields();
    void enteringACellWidensItsColumn_data();
    void enteringACellWidensItsColumn();
    void clickOnACodeSelectsTheLineToItsPrice();
    void cellEditorStandsOffItsCell_data();
    void cellEditorStandsOffItsCell();
    void saveRefusesADateBeforeTheLatestFirst();
    void saveHoldsTheWindowBehindItsMessages_data();
    void saveHoldsTheWindowBehindItsMessages();
    void nextButtonIsPaleGreen();
    void savedRowListsTheAmountAsANumberText_data();
    void savedRowListsTheAmountAsANumberText();
    void headerBoxesTakeTheirLengths_data();
    void headerBoxesTakeTheirLengths();
    void boxesWriteBlueAndSelectionIsLightCyan();
    void cellEditorTakesTheWholeCell_data();
    void cellEditorTakesTheWholeCell();
    void stripAddsANewGoodsWhateverItsQuantity();
};

namespace {

// The count goods (addCountGoods) and a supplier, as operator 001.
void prepare(FreshAccountSet& set, bool attribute = false)
{
    set.loginAs(QStringLiteral("001"));
    App& app = set.app();
    app.CanSeeCost = -1;
    app.HpsxName = attribute ? QStringLiteral("批号") : QString();
    Database& db = set.db();
    RememberSavedHintOff(db);
    AddUnit(db, {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 0});
    addCountGoods(db);
}

// The stocktakings' extra header item named `caption`, or off when it is "".
void nameExtraItem(Database& db, const QString& caption)
{
    db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 9181"));
    db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (9181, ?, ?)"),
               {caption.isEmpty() ? 0 : 1, caption});
}

// The audit-scope dialog offers only the shown count, by its number, and is confirmed.
void confirmCountAudit(const QString& number)
{
    WhenModal([number](QWidget* box) {
        auto* shown = control<QRadioButton>(box, "Opt0");
        QCOMPARE(shown->text(), QStringLiteral("审核当前选中的盘点单：") + number);
        QVERIFY(control<QRadioButton>(box, "Opt1")->isHidden());
        shown->setChecked(true);
        control<QPushButton>(box, "Cmd0")->click();
    });
}

double stock(const Database& db, const QString& goods, const char* column = "F8")
{
    return db.scalar(QStringLiteral("SELECT %1 FROM TA4 WHERE F1 = ?").arg(QLatin1String(column)), {goods}).toDouble();
}

// A receipt saved unaudited through the builder, as another workstation would leave it.
void addWaitingReceipt(Database& db, const QString& number, const QDate& date)
{
    DocSpec in{number, date, QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 1, 2}};
    AddDocument(db, in);
}

// A stocktaking saved unaudited through the service: G1 counted 5 against its book 3.
void saveCount(FreshAccountSet& set, const QString& number, const QDate& date, const QString& extra = {})
{
    CountDoc doc;
    doc.head.number = number;
    doc.head.date = date;
    doc.head.extra = extra;
    CountLine l;
    l.goods = QStringLiteral("G1");
    l.book = 3;
    l.counted = 5;
    l.price = 3.33;
    doc.lines << l;
    QCOMPARE(SaveStocktaking(set.app(), doc, {}), QString());
}

}  // namespace

// A count of three lines, a surplus, a loss and a loss to zero, saved, audited through
// the scope dialog and unaudited after both warnings.
void TestC2::countAuditUnaudit()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    C2 w(set.app());
    QCOMPARE(w.windowTitle(), QStringLiteral("库存盘点单"));
    QCOMPARE(control<QTabBar>(&w, "TabS")->tabText(0), QStringLiteral("盘点单列表"));
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(0, 5), QStringLiteral("盈亏额"));
    QVERIFY(control<QLabel>(&w, "Lab2")->isHidden());

    trigger(&w, "Menu_Add");
    QCOMPARE(w.Edstu, 1);
    const QString number = control<QLineEdit>(&w, "Txt0")->text();
    QCOMPARE(number, QStringLiteral("PD") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral("0001"));
    QVERIFY(control<QWidget>(&w, "CmbLB")->isHidden());
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 4, QStringLiteral("5"));
    typeIntoCell(w, 2, 0, QStringLiteral("g2"));
    typeIntoCell(w, 2, 4, QStringLiteral("1"));
    typeIntoCell(w, 3, 0, QStringLiteral("G3"));
    typeIntoCell(w, 3, 4, QStringLiteral("0"));
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(0, 3), QStringLiteral("帐面数"));
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("3 个"));
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("2 个"));
    QCOMPARE(lines->textMatrix(1, 7), QStringLiteral("6.66"));
    QCOMPARE(lines->textMatrix(2, 5), QStringLiteral("-2 个"));
    QCOMPARE(lines->textMatrix(3, 5), QStringLiteral("-3 个"));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("-9.99"));

    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    const RecordSet stored = db.query(QStringLiteral("SELECT F1, Z5, F5, F6, R6, C6, F8 FROM TB11 ORDER BY Oid"));
    QCOMPARE(stored.rowCount(), 3);
    QCOMPARE((QList<double>{stored.number(0, 1), stored.number(0, 2), stored.number(0, 3), stored.number(0, 4),
                            stored.number(0, 5)}),
             (QList<double>{3, 5, 2, 2, 0}));
    QCOMPARE((QList<double>{stored.number(2, 2), stored.number(2, 3), stored.number(2, 4), stored.number(2, 5)}),
             (QList<double>{0, -3, 0, 3}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT F9 FROM TB1")).toDouble(), -9.99);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F3 || S2 FROM TB1")).toString(), QStringLiteral("0000库存盘点"));
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 0), number);

    confirmCountAudit(number);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 4), set.app().OperatorName);
    QCOMPARE(stock(db, QStringLiteral("G1")), 5.0);
    QCOMPARE(stock(db, QStringLiteral("G2")), 1.0);
    QCOMPARE(stock(db, QStringLiteral("G3")), 0.0);
    QCOMPARE(stock(db, QStringLiteral("G3"), "Fje"), 0.0);  // the whole amount written off

    msgs.expect(QStringLiteral("如果这批已审核盘点的货品已经出库"), MB::Yes).expect(QStringLiteral("再次警告"), MB::Yes);
    trigger(&w, "Menu_noOk");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 2);  // no closing message
    QVERIFY(control<Grid>(&w, "GD")->textMatrix(1, 4).isEmpty());
    for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")})
        QCOMPARE(stock(db, g), 3.0);
}

// Counted and difference are computed from each other against the book quantity;
// a loss shows red; a count below zero is refused and the cells keep theirs.
void TestC2::cellsKeepCountAndDifferenceTogether_data()
{
    QTest::addColumn<int>("noNegative");  // NoNegativeQty
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    // With NoNegativeQty a count typed below zero loses its sign; a difference keeps its
    // sign, so a loss past the book quantity would make a count below zero, which the
    // posting could only take as its size: refused with either setting.
    QTest::newRow("count below zero, signs dropped") << 1 << 4 << "-2" << "2 个" << "-1 个" << "-3.33" << "";
    QTest::newRow("difference loss, signs dropped") << 1 << 5 << "-1" << "2 个" << "-1 个" << "-3.33" << "";
    QTest::newRow("loss past the book, signs dropped") << 1 << 5 << "-5" << "" << "" << "" << "实盘数不能小于 0！";
    QTest::newRow("counted surplus") << 0 << 4 << "5" << "5 个" << "2 个" << "6.66" << "";
    QTest::newRow("counted loss") << 0 << 4 << "1" << "1 个" << "-2 个" << "-6.66" << "";
    QTest::newRow("counted zero") << 0 << 4 << "0" << "0 个" << "-3 个" << "-9.99" << "";
    QTest::newRow("difference loss") << 0 << 5 << "-1" << "2 个" << "-1 个" << "-3.33" << "";
    QTest::newRow("difference surplus") << 0 << 5 << "4" << "7 个" << "4 个" << "13.32" << "";
    QTest::newRow("count below zero") << 0 << 5 << "-4" << "" << "" << "" << "实盘数不能小于 0！";
    QTest::newRow("negative count") << 0 << 4 << "-2" << "" << "" << "" << "实盘数不能小于 0！";
    QTest::newRow("count not a number") << 0 << 4 << "nan" << "" << "" << "" << "[nan]不是有效的数字，请重新输入！";
    QTest::newRow("count infinite") << 0 << 4 << "inf" << "" << "" << "" << "[inf]不是有效的数字，请重新输入！";
    QTest::newRow("count too large") << 0 << 4 << "1e308" << "" << "" << "" << "[1e308]数值太大，不能超过15位整数！";
    QTest::newRow("difference infinite") << 0 << 5 << "-inf" << "" << "" << "" << "[-inf]不是有效的数字，请重新输入！";
}

void TestC2::cellsKeepCountAndDifferenceTogether()
{
    QFETCH(int, noNegative);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, counted);
    QFETCH(QString, difference);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set);
    set.app().NoNegativeQty = noNegative;
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("3 个"));
    QCOMPARE(lines->textMatrix(1, 6), QStringLiteral("3.33"));
    if (!refusal.isEmpty())
        msgs.expect(refusal);
    typeIntoCell(w, 1, column, typed);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(lines->textMatrix(1, 4), counted);
    QCOMPARE(lines->textMatrix(1, 5), difference);
    QCOMPARE(lines->textMatrix(1, 7), amount);
    const bool loss = difference.startsWith(QLatin1Char('-'));
    QCOMPARE(lines->cellForeColor(1, 5) == QColor(Qt::red), loss);
    QCOMPARE(lines->cellForeColor(1, 7) == QColor(Qt::red), loss);
}

// A value entered on a counted line measures the count against the value's stock at once:
// the difference and its amount follow the new book quantity, as the save stores them,
// instead of standing at the goods' stock until the count is typed again.
void TestC2::valueEnteredOnACountedLineRecountsIt()
{
    FreshAccountSet set;
    prepare(set, true);
    Database& db = set.db();
    DocSpec in{QStringLiteral("RK1"), QDate::currentDate().addDays(-1), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 7, 3, QStringLiteral("A")}};
    AddDocument(db, in);
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("系统管理员"), {}, OutPriceRule::Zero);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    Grid* lines = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 4, QStringLiteral("4"));
    QCOMPARE((QStringList{lines->textMatrix(1, 3), lines->textMatrix(1, 4), lines->textMatrix(1, 5),
                          lines->textMatrix(1, 7)}),
             (QStringList{"10 个", "4 个", "-6 个", "-18.60"}));
    typeIntoCell(w, 1, 2, QStringLiteral("a"));
    QCOMPARE((QStringList{lines->textMatrix(1, 2), lines->textMatrix(1, 3), lines->textMatrix(1, 4),
                          lines->textMatrix(1, 5), lines->textMatrix(1, 7)}),
             (QStringList{"A", "7 个", "4 个", "-3 个", "-9.30"}));
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("-9.30"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    const RecordSet stored = db.query(QStringLiteral("SELECT Z5, F5, F6, F8 FROM TB11 WHERE LB = 7"));
    QCOMPARE((QList<double>{stored.number(0, 0), stored.number(0, 1), stored.number(0, 2), stored.number(0, 3)}),
             (QList<double>{7, 4, -3, -9.3}));
    // The shown document is the stored one.
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("-3 个"));
}

// A stored line shows its book, counted and difference quantities as stored, each with
// the unit; a line stored without a count shows none (it was never counted, and an edit
// must not save it as counted 0).
void TestC2::loadedLinesShowTheirStoredFigures_data()
{
    QTest::addColumn<QVariant>("counted");  // F5
    QTest::addColumn<double>("difference");  // F6
    QTest::addColumn<QStringList>("shown");  // columns 3, 4, 5, 7
    QTest::newRow("counted") << QVariant(8.0) << -2.0 << QStringList{"10 个", "8 个", "-2 个", "-5.00"};
    QTest::newRow("stored below zero") << QVariant(-2.0) << -12.0 << QStringList{"10 个", "-2 个", "-12 个", "-30.00"};
    QTest::newRow("never counted") << QVariant() << 0.0 << QStringList{"10 个", "", "", ""};
}

void TestC2::loadedLinesShowTheirStoredFigures()
{
    QFETCH(QVariant, counted);
    QFETCH(double, difference);
    QFETCH(QStringList, shown);
    FreshAccountSet set;
    prepare(set);
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    set.db().execute(QStringLiteral("UPDATE TB11 SET Z5 = 10, F5 = ?, F6 = ?, F7 = 2.5, F8 = ?"),
                     {counted, difference, difference * 2.5});
    MessageScript msgs;
    C2 w(set.app());
    w.LoadDocList(QString(), {});
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    Grid* lines = w.lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE((QStringList{lines->textMatrix(1, 3), lines->textMatrix(1, 4), lines->textMatrix(1, 5),
                          lines->textMatrix(1, 7)}),
             shown);
    QCOMPARE(msgs.count(), 0);
}

// The save takes a count whatever else was left unposted since it was begun; its audit
// is what waits for the other document.
void TestC2::saveTakesACountWhileAnotherDocumentWaits()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    QCOMPARE(w.Edstu, 1);
    const QString number = control<QLineEdit>(&w, "Txt0")->text();
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 4, QStringLiteral("5"));
    addWaitingReceipt(db, QStringLiteral("RK1"), QDate::currentDate());
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE F0 = ?"), {number}).toInt(), 1);
    msgs.expect(QStringLiteral("发现有新开的未审核的单据（采购入库单），此时不能审核盘点单！"));
    confirmCountAudit(number);
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(db.scalarRow(QStringLiteral("SELECT 1 FROM TB1 WHERE F1 = ? AND SRT = ''"), {number}));
}

// Without an attribute a goods stands on one line only; with one, each attribute value
// is counted against its own posted stock, and the audit posts each.
void TestC2::sameGoodsOnTwoLines_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::newRow("without attribute") << false;
    QTest::newRow("by attribute value") << true;
}

void TestC2::sameGoodsOnTwoLines()
{
    QFETCH(bool, attribute);
    FreshAccountSet set;
    prepare(set, attribute);
    Database& db = set.db();
    // Posted yesterday: G1 batch A 7 and batch B 2 (with the opening 3, a stock of 12).
    DocSpec in{QStringLiteral("RK1"), QDate::currentDate().addDays(-1), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 7, 3, QStringLiteral("A")}, {QStringLiteral("G1"), 2, 3, QStringLiteral("B")}};
    AddDocument(db, in);
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("系统管理员"), {}, OutPriceRule::Zero);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    Grid* lines = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    // Before its value, a line shows the goods' stock, with or without the attribute kept.
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("12 个"));
    if (!attribute) {
        typeIntoCell(w, 1, 4, QStringLiteral("10"));
        msgs.expect(QStringLiteral("相同的货品编码已经存在！"));
        typeIntoCell(w, 2, 0, QStringLiteral("G1"));
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(w.lines().curMxR(), 1);
        QVERIFY(lines->textMatrix(2, 0).isEmpty());
        trigger(&w, "Menu_save");
        confirmCountAudit(control<QLineEdit>(&w, "Txt0")->text());
        trigger(&w, "Menu_Ok");
        QCOMPARE(stock(db, QStringLiteral("G1")), 10.0);
        return;
    }
    typeIntoCell(w, 1, 2, QStringLiteral("a"));
    QCOMPARE(lines->textMatrix(1, 2), QStringLiteral("A"));
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("7 个"));
    typeIntoCell(w, 1, 4, QStringLiteral("6"));
    typeIntoCell(w, 2, 0, QStringLiteral("G1"));
    typeIntoCell(w, 2, 2, QStringLiteral("B"));
    QCOMPARE(lines->textMatrix(2, 3), QStringLiteral("2 个"));
    typeIntoCell(w, 2, 4, QStringLiteral("4"));
    QCOMPARE(lines->textMatrix(2, 5), QStringLiteral("2 个"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    confirmCountAudit(control<QLineEdit>(&w, "Txt0")->text());
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    // Batch A 7 -> 6, batch B 2 -> 4, the opening 3 without a batch untouched.
    QCOMPARE(stock(db, QStringLiteral("G1")), 13.0);
    const RecordSet posted = db.query(QStringLiteral("SELECT XS6, XK6 FROM TB11 WHERE LB = 7 ORDER BY Oid"));
    QCOMPARE((QList<double>{posted.number(0, 0), posted.number(0, 1), posted.number(1, 0), posted.number(1, 1)}),
             (QList<double>{7, 6, 2, 4}));
}

// A count runs alone: each command refuses, naming what waits, and writes nothing. The
// audit and the unaudit refuse over the window they hold (after their questions); the
// window takes input again after the refusal.
void TestC2::countRunsAlone_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("held");  // the refusal stands over the disabled window
    QTest::newRow("count while a receipt waits")
        << "add" << "系统内存在未审核的单据（采购入库单），此时不能进行新的库存盘点！" << "" << false;
    // The busy account set is named before the operator's missing right.
    QTest::newRow("count while a receipt waits, without the right")
        << "add without right" << "系统内存在未审核的单据（采购入库单），此时不能进行新的库存盘点！" << "" << false;
    QTest::newRow("receipt while a count waits")
        << "receipt" << "系统内发现未审核的盘点单，在盘点期间，请不要做任何入库出库操作！" << "" << false;
    QTest::newRow("audit while a receipt waits")
        << "audit" << "发现有新开的未审核的单据（采购入库单），此时不能审核盘点单！" << "" << true;
    QTest::newRow("unaudit while a receipt waits")
        << "unaudit" << "发现系统内存在的未审核的单据（采购入库单），此时不能撤销审核盘点单！" << "" << true;
}

void TestC2::countRunsAlone()
{
    QFETCH(QString, situation);
    QFETCH(QString, refusal);
    QFETCH(QString, title);
    QFETCH(bool, held);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QDate today = QDate::currentDate();
    const bool adding = situation.startsWith(QLatin1String("add"));
    if (adding) {
        addWaitingReceipt(db, QStringLiteral("RK1"), today);
        if (situation == QLatin1String("add without right"))
            db.execute(QStringLiteral("UPDATE Te1 SET F6%1 = '0000' WHERE F1 = '001'")
                           .arg(StocktakingPolicy().docType().rightGroup));
    } else {
        saveCount(set, QStringLiteral("PD1"), today);
        if (situation == QLatin1String("unaudit"))
            QCOMPARE(AuditStocktaking(set.app(), QStringLiteral("PD1")), QString());
        if (situation != QLatin1String("receipt"))
            addWaitingReceipt(db, QStringLiteral("RK1"), today);
    }
    const QString before = QString::fromLatin1(StoredDocStamp(db, QStringLiteral("PD1")).toHex());
    MessageScript msgs;
    // The unaudit warns twice before it looks for waiting documents.
    const int warnings = situation == QLatin1String("unaudit") ? 2 : 0;
    if (warnings > 0) {
        msgs.expect(QStringLiteral("真的要继续吗？"), MB::Yes);
        msgs.expect(QStringLiteral("再次警告:"), MB::Yes);
    }
    msgs.expect(refusal);
    if (situation == QLatin1String("receipt")) {
        B1 receipts(set.app(), false);
        msgs.watch(&receipts);
        trigger(&receipts, "Menu_Add");
        QCOMPARE(receipts.Edstu, 0);
        QVERIFY(receipts.isEnabled());
    } else {
        C2 w(set.app());
        w.LoadDocList(QString(), {});
        msgs.watch(&w);
        if (adding) {
            trigger(&w, "Menu_Add");
            QCOMPARE(w.Edstu, 0);
        } else if (situation == QLatin1String("audit")) {
            confirmCountAudit(QStringLiteral("PD1"));
            trigger(&w, "Menu_Ok");
        } else {
            trigger(&w, "Menu_noOk");
        }
        QVERIFY(w.isEnabled());
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1 + warnings);
    QCOMPARE(msgs.last().title, title);
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    for (int i = 0; i < warnings; ++i)
        QVERIFY(msgs.recorded()[i].watchedEnabled);
    QCOMPARE(msgs.last().watchedEnabled, !held);
    QCOMPARE(QString::fromLatin1(StoredDocStamp(db, QStringLiteral("PD1")).toHex()), before);
}

// A line whose count was never entered is refused at save with its row named; the
// window stays in the edit and nothing is written.
void TestC2::uncountedLineIsRefusedWithItsRow()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 4, QStringLiteral("3"));
    typeIntoCell(w, 2, 0, QStringLiteral("G2"));
    QVERIFY(w.lines().GdMx()->textMatrix(2, 4).isEmpty());
    msgs.expect(QStringLiteral("第 2 行 G2 的实盘数还没有录入！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w.Edstu, 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
    // Counted, it saves.
    typeIntoCell(w, 2, 4, QStringLiteral("0"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(w.Edstu, 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F5 FROM TB11 WHERE F1 = 'G2'")).toDouble(), 0.0);
}

namespace {

// A text file of count lines ("code,counted[,value]" a line) in `dir`.
QString countFile(const QTemporaryDir& dir, const QString& lines)
{
    const QString path = dir.filePath(QStringLiteral("count.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(lines.toUtf8()) < 0)
        qFatal("cannot write the count file");
    return path;
}

// The figure a quantity cell holds ("" for an empty cell).
QString figureOf(const QString& cell)
{
    return cell.trimmed().isEmpty() ? QString() : NumText(LeadValue(cell));
}

const QList<std::pair<int, QString>> CountMapping{{LCode, QStringLiteral("A")}, {LQty, QStringLiteral("B")}};
const QList<std::pair<int, QString>> CountByValueMapping{
    {LCode, QStringLiteral("A")}, {LQty, QStringLiteral("B")}, {LAttr, QStringLiteral("C")}};

}  // namespace

// A count read from a file gets the answer the counted cell gives the same figure typed:
// below zero refused, or with NoNegativeQty its sign dropped.
void TestC2::importedCountGetsTheTypedAnswer_data()
{
    QTest::addColumn<int>("noNegative");
    QTest::addColumn<QString>("counted");  // the count of -5, typed or imported; "" = refused
    QTest::addColumn<QString>("told");     // the import's message
    QTest::newRow("refused") << 0 << "" << "成功写入 1 行数据！\r\r以下 1 行数据的数字无效，没有写入单据：\r第 1 行：数量：实盘数不能小于 0！";
    QTest::newRow("sign dropped") << 1 << "5" << "成功写入 2 行数据！";
}

void TestC2::importedCountGetsTheTypedAnswer()
{
    QFETCH(int, noNegative);
    QFETCH(QString, counted);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    set.app().ExcelLineImport = 1;
    set.app().NoNegativeQty = noNegative;
    QTemporaryDir dir;
    const QString file = countFile(dir, QStringLiteral("G1,-5\nG2,4\n"));
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    Grid* lines = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G3"));
    if (counted.isEmpty())
        msgs.expect(NegativeCountText());
    typeIntoCell(w, 1, 4, QStringLiteral("-5"));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(figureOf(lines->textMatrix(1, 4)), counted);
    typeIntoCell(w, 1, 4, QStringLiteral("5"));

    lines->setCurrent(2, 0);
    w.lines().GdMx_Click();
    importWorkbookLines(&w, file, msgs, told, CountMapping);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(lines->textMatrix(2, 0), counted.isEmpty() ? QStringLiteral("G2") : QStringLiteral("G1"));
    if (!counted.isEmpty())
        QCOMPARE(figureOf(lines->textMatrix(2, 4)), counted);
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
    const RecordSet stored = set.db().query(QStringLiteral("SELECT F1, F5 FROM TB11 ORDER BY Oid"));
    QCOMPARE(stored.rowCount(), counted.isEmpty() ? 2 : 3);
    for (int r = 0; r < stored.rowCount(); ++r)
        QVERIFY(stored.number(r, 1) >= 0);
}

// With the attribute kept, imported count lines are measured against the stock their
// audit posts to: a line without a value for goods posted by value only, and one goods
// and value on two lines, are refused at save naming the row; the stock stays.
void TestC2::importedLinesCountAgainstTheirOwnStock_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byValue");  // the value column is mapped
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("stockAfter");  // G1 after the audit
    QTest::newRow("no values") << "G1,10\n" << false << "第 1 行[G1]的批号不能为空！" << 12.0;
    QTest::newRow("one value empty") << "G1,6,A\nG1,4\n" << true << "第 2 行[G1]的批号不能为空！" << 12.0;
    QTest::newRow("one value twice") << "G1,6,A\nG1,4,A\n" << true
                                     << "第 2 行[G1]批号[A]与第 1 行重复，请把同一货品的实盘数合并为一行！" << 12.0;
    // Batch A 7 -> 6, batch B 2 -> 4, the opening 3 outside the batches.
    QTest::newRow("each value once") << "G1,6,A\nG1,4,B\n" << true << "" << 13.0;
}

void TestC2::importedLinesCountAgainstTheirOwnStock()
{
    QFETCH(QString, file);
    QFETCH(bool, byValue);
    QFETCH(QString, refusal);
    QFETCH(double, stockAfter);
    FreshAccountSet set;
    prepare(set, true);
    set.app().ExcelLineImport = 1;
    Database& db = set.db();
    DocSpec in{QStringLiteral("RK1"), QDate::currentDate().addDays(-1), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 7, 3, QStringLiteral("A")}, {QStringLiteral("G1"), 2, 3, QStringLiteral("B")}};
    AddDocument(db, in);
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("系统管理员"), {}, OutPriceRule::Zero);
    QTemporaryDir dir;
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    const int written = int(file.count(QLatin1Char('\n')));
    importWorkbookLines(&w, countFile(dir, file), msgs, QStringLiteral("成功写入 %1 行数据！").arg(written),
                        byValue ? CountByValueMapping : CountMapping);
    QCOMPARE(msgs.pending(), 0);
    if (!refusal.isEmpty())
        msgs.expect(refusal);
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    if (!refusal.isEmpty()) {
        QCOMPARE(w.Edstu, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE LB = 7")).toInt(), 0);
        QCOMPARE(stock(db, QStringLiteral("G1")), stockAfter);
        return;
    }
    const int told = msgs.count();
    confirmCountAudit(control<QLineEdit>(&w, "Txt0")->text());
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), told);
    QCOMPARE(stock(db, QStringLiteral("G1")), stockAfter);
    // What the save showed is what the audit booked.
    QCOMPARE(db.scalar(QStringLiteral("SELECT sum(F6) FROM TB11 WHERE LB = 7")).toDouble(), 1.0);
}

// With the attribute kept, goods posted both with and without values: a typed line without
// a value shows the goods' stock as its book quantity, and the audit re-bases it on the
// stock of the goods without a value.
void TestC2::lineWithoutValueIsRebasedByTheAudit()
{
    FreshAccountSet set;
    prepare(set, true);
    Database& db = set.db();
    DocSpec in{QStringLiteral("RK1"), QDate::currentDate().addDays(-1), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 7, 3, QStringLiteral("A")}, {QStringLiteral("G1"), 5, 3}};
    AddDocument(db, in);
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("系统管理员"), {}, OutPriceRule::Zero);
    QCOMPARE(stock(db, QStringLiteral("G1")), 15.0);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    Grid* lines = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    QCOMPARE(LeadValue(lines->textMatrix(1, 3)), 15.0);
    typeIntoCell(w, 1, 4, QStringLiteral("4"));
    QCOMPARE(LeadValue(lines->textMatrix(1, 5)), -11.0);
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    confirmCountAudit(control<QLineEdit>(&w, "Txt0")->text());
    trigger(&w, "Menu_Ok");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Z5 FROM TB11 WHERE LB = 7")).toDouble(), 5.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F6 FROM TB11 WHERE LB = 7")).toDouble(), -1.0);
    QCOMPARE(stock(db, QStringLiteral("G1")), 14.0);
}

void TestC2::committedCodeTakesTheGoodsStock_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::newRow("without attribute") << false;
    QTest::newRow("with attribute") << true;
}

// A code committed into a line gives it the goods' stock (TA4.F8), a blank and the unit
// as its book quantity, with or without an attribute kept. Imported with a batch, a line
// counted below its batch's stock shows its loss red.
void TestC2::committedCodeTakesTheGoodsStock()
{
    QFETCH(bool, attribute);
    FreshAccountSet set;
    prepare(set, attribute);
    set.app().ExcelLineImport = 1;
    Database& db = set.db();
    DocSpec in{QStringLiteral("RK1"), QDate::currentDate().addDays(-1), QStringLiteral("A001")};
    in.lines = {{QStringLiteral("G1"), 3, 3, attribute ? QStringLiteral("A") : QString()},
                {QStringLiteral("G1"), 2, 3}};
    AddDocument(db, in);
    PostDocument(db, PostingRules::of(set.app()), in.number, QStringLiteral("系统管理员"), {}, OutPriceRule::Zero);
    QCOMPARE(stock(db, QStringLiteral("G1")), 8.0);
    MessageScript msgs;
    C2 w(set.app());
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    Grid* lines = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    QCOMPARE(lines->textMatrix(1, 3), QStringLiteral("8 个"));
    if (!attribute)
        return;
    trigger(&w, "Menu_cancel");
    trigger(&w, "Menu_Add");
    QTemporaryDir dir;
    importWorkbookLines(&w, countFile(dir, QStringLiteral("G1,1,A\n")), msgs, QStringLiteral("成功写入 1 行数据！"),
                        CountByValueMapping);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(lines->textMatrix(1, 2), QStringLiteral("A"));
    QVERIFY(LeadValue(lines->textMatrix(1, 5)) < 0);
    QCOMPARE(lines->cellForeColor(1, 5), QColor(Qt::red));
}

// The strip counts: a new goods starts counted at the scanned quantity, the same code
// again adds to that line's count (case-sensitive, blanks trimmed), an unknown code adds
// nothing.
void TestC2::scannedCodeAddsToItsCount()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    auto* code = control<QLineEdit>(&w, "TxtHPBM");
    auto* qty = control<QLineEdit>(&w, "TxtSL");
    auto* add = control<QPushButton>(&w, "CmdEnter");
    Grid* lines = w.lines().GdMx();
    // A new goods stands on its line uncounted, as a code typed into the grid does.
    code->setText(QStringLiteral("G1"));
    qty->setText(QStringLiteral("5"));
    add->click();
    QCOMPARE((QStringList{lines->textMatrix(1, 0), lines->textMatrix(1, 3), lines->textMatrix(1, 4),
                          lines->textMatrix(1, 5), lines->textMatrix(1, 7)}),
             (QStringList{"G1", "3 个", "", "", ""}));
    QCOMPARE(w.lines().curMxR(), 1);
    QVERIFY(lines->textMatrix(2, 0).isEmpty());
    // The next addition counts from nothing.
    code->setText(QStringLiteral("G1"));
    qty->setText(QStringLiteral("1"));
    add->click();
    QCOMPARE((QStringList{lines->textMatrix(1, 4), lines->textMatrix(1, 5)}), (QStringList{"1 个", "-2 个"}));
    QCOMPARE(lines->cellForeColor(1, 5), QColor(Qt::red));
    code->setText(QStringLiteral(" G1 "));
    qty->setText(QStringLiteral("4"));
    add->click();
    QCOMPARE(lines->textMatrix(1, 4), QStringLiteral("5 个"));
    QCOMPARE(lines->textMatrix(1, 5), QStringLiteral("2 个"));
    QCOMPARE(lines->textMatrix(1, 7), QStringLiteral("6.66"));
    QVERIFY(lines->cellForeColor(1, 5) != QColor(Qt::red));
    QVERIFY(lines->textMatrix(2, 0).isEmpty());
    // A clicked line shows its counted-quantity cell in the strip as it reads.
    lines->setCurrent(1, 0);
    w.lines().GdMx_Click();
    w.lines().commitEditor();
    QCOMPARE(qty->text(), QStringLiteral("5 个"));
    qty->setText(QStringLiteral("4"));
    msgs.expect(QStringLiteral("货品资料库中不存在“X9”这个货品编码！"));
    code->setText(QStringLiteral("X9"));
    add->click();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(control<QLineEdit>(&w, "Txt5")->text(), QStringLiteral("6.66"));
    trigger(&w, "Menu_save");
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F5 FROM TB11 WHERE F1 = 'G1'")).toDouble(), 5.0);
}

// A new count proposes the latest document's date when that is later than today; the
// date picker refuses a day before it and puts the shown date back.
void TestC2::dateKeepsAfterTheLatestDocument()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QDate today = QDate::currentDate();
    const QDate later = today.addDays(3);
    addWaitingReceipt(db, QStringLiteral("RK1"), later);
    PostDocument(db, PostingRules::of(set.app()), QStringLiteral("RK1"), QStringLiteral("系统管理员"), {},
                 OutPriceRule::Zero);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    auto* date = control<QLineEdit>(&w, "Txt1");
    QCOMPARE(date->text(), DateText(later));
    QVERIFY(control<QLineEdit>(&w, "Txt0")->text().contains(today.toString(QStringLiteral("yyMMdd"))));
    auto* picker = control<QDateEdit>(&w, "DTP1");
    picker->setDate(later.addDays(-1));
    QCOMPARE(picker->date(), later);
    QCOMPARE(date->text(), DateText(later));
    picker->setDate(later.addDays(1));
    QCOMPARE(date->text(), DateText(later.addDays(1)));
    QCOMPARE(msgs.count(), 0);
}

// The print stages book, counted and difference quantities and the price per line;
// SumSl is the printed book quantities, SumJe the difference amounts.
void TestC2::printStagesBookCountAndDifference()
{
    FreshAccountSet set;
    prepare(set);
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/ppd1.vxp"), set.programFolder() + QStringLiteral("ppd1.vxp")));
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    C2 w(set.app());
    bool shown = false;
    WhenModal([&](QWidget* d) {
        auto* window = qobject_cast<Myprn*>(d);
        QVERIFY(window);
        shown = true;
        const PrintEngine& engine = window->engine();
        QCOMPARE(engine.Pid, QStringLiteral("采购盘点一"));
        QVERIFY(engine.RptFile.endsWith(QStringLiteral("/ppd1.vxp")));
        QCOMPARE(engine.PrnSQL, QStringLiteral("select F1,F2,F3,F4,F6,F7,F8,F9,F11,F10 from plist order by F0"));
        QMap<QString, QString> values;
        for (const ItemRow& row : engine.GdM)
            if (!values.contains(row.owner))
                values.insert(row.owner, row.value);
        QCOMPARE(values.value(QStringLiteral("DanNo")), QStringLiteral("PD1"));
        QCOMPARE(values.value(QStringLiteral("KH")), QStringLiteral("0000"));
        QCOMPARE(values.value(QStringLiteral("SumSl")), QStringLiteral("3"));
        QCOMPARE(values.value(QStringLiteral("SumJe")), QStringLiteral("6.66"));
        QCOMPARE(values.value(QStringLiteral("Caption")), QStringLiteral("库存盘点单"));
        const RecordSet rs = set.db().query(QStringLiteral("SELECT F1, F6, F7, F8, F9, F11 FROM temp.Plist ORDER BY F0"));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE((QStringList{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3), rs.text(0, 4),
                              rs.text(0, 5)}),
                 (QStringList{"G1", "3 个", "5 个", "2 个", "3.33", "1"}));
        window->close();
    });
    trigger(&w, "Menu_prn0");
    QVERIFY(shown);
    QCOMPARE(msgs.count(), 0);
}

void TestC2::printHandsOverItsValuesInOrder_data()
{
    QTest::addColumn<QString>("extra");  // the extra header item's text ("" = none)
    QTest::newRow("no extra item") << "";
    QTest::newRow("extra item") << " 批 7 ";
}

// A count's print hands the template its values in their order: the reserved unit's code and
// record right after the counter-party, no counter-party label, the extra header item last as
// the document holds it.
void TestC2::printHandsOverItsValuesInOrder()
{
    QFETCH(QString, extra);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    nameExtraItem(db, QStringLiteral("盘点批次"));
    db.execute(QStringLiteral("UPDATE TA1 SET F3 = '仓库路1号', F4 = NULL WHERE F1 = '0000'"));
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate(), extra);
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/ppd1.vxp"), set.programFolder() + QStringLiteral("ppd1.vxp")));
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    C2 w(set.app());
    w.resize(1000, 650);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    QStringList names;
    QString address, phone, extraValue;
    WhenModal([&](QWidget* preview) {
        const PrintEngine& engine = qobject_cast<Myprn*>(preview)->engine();
        names = handedValueNames(engine);
        address = namedValue(engine, QStringLiteral("单位地址"));
        phone = namedValue(engine, QStringLiteral("单位电话"));
        extraValue = namedValue(engine, QStringLiteral("盘点批次"));
        preview->close();
    });
    trigger(&w, "Menu_prn0");
    QCOMPARE(msgs.count(), 0);
    QStringList expected{"RegName", "DanNo", "rq", "KH", "单位编码", "单位地址", "单位电话", "单位传真", "联系人", "手机号",
                         "Zhidan", "Shenhe", "SumJe", "SumJeDX", "SumSl", "FuZhu", "Caption"};
    if (!extra.isEmpty())
        expected << QStringLiteral("盘点批次");
    QCOMPARE(names, expected);
    QCOMPARE(address, QStringLiteral("仓库路1号"));
    QCOMPARE(phone, QString());
    QCOMPARE(extraValue, extra.isEmpty() ? QStringLiteral("<none>") : QStringLiteral("盘点批次：") + extra);
}

void TestC2::printShowsTheCountWithoutTheReservedUnit_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::newRow("plan one") << "Menu_prn0" << "ppd1.vxp";
    QTest::newRow("plan two") << "Menu_prn1" << "ppd2.vxp";
}

// A count is the warehouse's own: its paper names the document, its date and
// its lines, and none of the reserved unit "0000" it is kept against, though
// the print hands over the unit's code and record.
void TestC2::printShowsTheCountWithoutTheReservedUnit()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    if (RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
    FreshAccountSet set;
    prepare(set);
    QVERIFY(QFile::copy(QStringLiteral(VX_BIN_DIR "/") + file, set.programFolder() + file));
    set.db().execute(QStringLiteral("UPDATE TA1 SET F3 = '仓库路1号', F4 = '021-5550199', F6 = '王库管' WHERE F1 = '0000'"));
    const QDate date = QDate::currentDate();
    saveCount(set, QStringLiteral("PD1"), date);
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    C2 w(set.app());
    QString unit, address;
    const PreviewPrint printed = PrintFromPreview(
        *printers.printers, [&] { trigger(&w, item.toLatin1().constData()); },
        [&](Myprn* window) {
            unit = namedValue(window->engine(), QStringLiteral("KH"));
            address = namedValue(window->engine(), QStringLiteral("单位地址"));
        });
    QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
    QCOMPARE(unit, QStringLiteral("0000"));
    QCOMPARE(address, QStringLiteral("仓库路1号"));
    QCOMPARE(msgs.count(), 0);
    const QString& raw = printed.text;
    const QString text = PrintedText(raw);
    for (const QString& shownText : {QStringLiteral("库存盘点单"), QStringLiteral("单据号码：PD1"),
                                     QStringLiteral("日期：") + DateText(date), QStringLiteral("货品G1")})
        QVERIFY2(text.contains(PrintedText(shownText)), qPrintable(shownText + QStringLiteral(" in:\n") + raw));
    for (const QString& unitText : {QStringLiteral("0000"), QStringLiteral("相关单位"), QStringLiteral("仓库路1号"),
                                    QStringLiteral("021-5550199"), QStringLiteral("王库管"), QStringLiteral("地址："),
                                    QStringLiteral("联系人：")})
        QVERIFY2(!text.contains(PrintedText(unitText)), qPrintable(unitText + QStringLiteral(" in:\n") + raw));
}

void TestC2::mainMenuOpensTheWindow()
{
    FreshAccountSet set;
    prepare(set);
    RegisterDocumentWindows(set.app().Windows);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("Menu_C2")));
    auto* count = qobject_cast<C2*>(OpenedWindow(set.app(), QStringLiteral("Menu_C2")));
    QVERIFY(count);
    QVERIFY(!count->F3isBm());
    count->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestC2::listShowsTheExtraItemAndFooterTheSign_data()
{
    QTest::addColumn<QString>("caption");  // the extra header item's caption, "" = switched off
    QTest::addColumn<double>("counted");   // of G1, book 3 at 3.33
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("surplus, extra item on") << QStringLiteral("盘点批次") << 5.0 << QStringLiteral("6.66") << QColor(0, 0, 255);
    QTest::newRow("loss, extra item off") << QString() << 1.0 << QStringLiteral("-6.66") << QColor(255, 0, 0);
    QTest::newRow("no difference") << QStringLiteral("盘点批次") << 3.0 << QStringLiteral("0.00") << QColor(0, 0, 255);
}

// The list's column 2 holds the extra header item under its caption (no column while the
// item is off); the footer amount is blue for a surplus or none, red for a loss.
void TestC2::listShowsTheExtraItemAndFooterTheSign()
{
    QFETCH(QString, caption);
    QFETCH(double, counted);
    QFETCH(QString, amount);
    QFETCH(QColor, colour);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    nameExtraItem(db, caption);
    CountDoc doc;
    doc.head.number = QStringLiteral("PD1");
    doc.head.date = QDate::currentDate();
    doc.head.extra = QStringLiteral("第三批");
    CountLine l;
    l.goods = QStringLiteral("G1");
    l.book = 3;
    l.counted = counted;
    l.price = 3.33;
    doc.lines << l;
    QCOMPARE(SaveStocktaking(set.app(), doc, {}), QString());

    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 600);
    w.show();
    Grid* list = control<Grid>(&w, "GD");
    QCOMPARE(list->textMatrix(0, 2), caption);
    QCOMPARE(list->textMatrix(1, 2), QStringLiteral("第三批"));
    QCOMPARE(list->colWidth(2) > 0, !caption.isEmpty());
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    auto* footer = control<QLineEdit>(&w, "Txt5");
    QCOMPARE(footer->text(), amount);
    QCOMPARE(footer->palette().color(QPalette::Text), colour);
    QCOMPARE(control<QLineEdit>(&w, "Txt8")->text(), QStringLiteral("第三批"));
    QCOMPARE(msgs.count(), 0);
}

void TestC2::searchOffersTheListFields_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("fields");
    const QStringList common{QStringLiteral("盘点单号"), QStringLiteral("盘点日期"), QString(),
                             QStringLiteral("录入员"), QStringLiteral("审核人"), QStringLiteral("盈亏额"),
                             QStringLiteral("附注")};
    QTest::newRow("without the extra item") << QString() << common;
    QTest::newRow("with the extra item") << QStringLiteral("盘点批次") << (common + QStringList{QStringLiteral("盘点批次")});
}

// The search offers the list's fields (the third, the counter-party, without a
// caption); a search without conditions lists every count, also an audited one
// of an earlier month, with its extra item in the list's third column; it ends
// on the list tab.
void TestC2::searchOffersTheListFields()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, fields);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    nameExtraItem(db, caption);
    const QDate old = QDate::currentDate().addMonths(-2);
    saveCount(set, QStringLiteral("PD1"), old);
    db.execute(QStringLiteral("UPDATE TB1 SET OD = 'B7' WHERE F1 = 'PD1'"));
    QCOMPARE(AuditStocktaking(set.app(), QStringLiteral("PD1")), QString());
    MessageScript msgs;
    C2 w(set.app());
    Grid* list = control<Grid>(&w, "GD");
    QVERIFY(list->textMatrix(1, 0).isEmpty());  // the opening list: this month and the unaudited
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QStringList offered;
    WhenModal([&offered](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        for (int i = 0; i < q->CmbF->count(); ++i)
            offered << q->CmbF->itemText(i);
        q->CmdQuery->click();
    });
    trigger(&w, "Menu_query");
    QCOMPARE(offered, fields);
    QCOMPARE(control<QTabBar>(&w, "TabS")->currentIndex(), 0);
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("PD1"));
    QCOMPARE(list->textMatrix(1, 2), QStringLiteral("B7"));
    QCOMPARE(list->colWidth(2) > 0, !caption.isEmpty());
    QCOMPARE(msgs.count(), 0);
}

void TestC2::enteringACellWidensItsColumn_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("col");
    QTest::newRow("the list's note") << 0 << 6;
    QTest::newRow("a line's remark") << 1 << 8;
}

// A click on a cell whose text is wider than its column widens the column to
// the text; the other columns keep their widths.
void TestC2::enteringACellWidensItsColumn()
{
    QFETCH(int, tab);
    QFETCH(int, col);
    FreshAccountSet set;
    prepare(set);
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    const QString text = QStringLiteral("Packing found torn at the count, kept apart and reported to the warehouse head");
    set.db().execute(QStringLiteral("UPDATE TB1 SET F10 = ?"), {text});
    set.db().execute(QStringLiteral("UPDATE TB11 SET F9 = ?"), {text});
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    control<QTabBar>(&w, "TabS")->setCurrentIndex(tab);
    Grid* g = tab == 0 ? control<Grid>(&w, "GD") : w.lines().GdMx();
    QCOMPARE(g->textMatrix(1, col), text);
    const int before = g->colWidth(col);
    const int other = g->colWidth(0);
    const int wanted = int(QFontMetricsF(QApplication::font()).horizontalAdvance(text) * Grid::TwipsPerPixel);
    QVERIFY2(before < wanted, qPrintable(QStringLiteral("%1 %2").arg(before).arg(wanted)));
    g->scrollTo(g->model()->index(0, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, col).center());
    QCOMPARE(g->col(), col);
    QTRY_VERIFY_WITH_TIMEOUT(g->colWidth(col) >= wanted, TestWaitMs());
    QCOMPARE(g->colWidth(0), other);
    QCOMPARE(msgs.count(), 0);
}

// A click on a line's code cell selects the line from the code to the price.
void TestC2::clickOnACodeSelectsTheLineToItsPrice()
{
    FreshAccountSet set;
    prepare(set);
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    Grid* g = w.lines().GdMx();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 3).center());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 0).center());
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->col(), 0);
    QCOMPARE(g->rowSel(), 1);
    QCOMPARE(g->colSel(), 6);
    QCOMPARE(msgs.count(), 0);
}

void TestC2::cellEditorStandsOffItsCell_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("picker");  // the picker button inside the editor's right end ("" = none)
    QTest::newRow("code") << 0 << "CmdQuery";
    QTest::newRow("attribute value") << 2 << "CmdSX";
    QTest::newRow("counted") << 4 << "";
    QTest::newRow("remark") << 8 << "";
}

// The cell editor stands on the detail frame at the cell's place in the line grid moved 65
// twips right and 700 twips down (the grid itself stands 80 twips in and 730 down), with the
// cell's size; a picker button stands inside its right end from 25 twips below its top to 5
// above its bottom.
void TestC2::cellEditorStandsOffItsCell()
{
    QFETCH(int, col);
    QFETCH(QString, picker);
    FreshAccountSet set;
    prepare(set, true);
    MessageScript msgs;
    C2 w(set.app());
    w.resize(1100, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    auto* frm = control<QWidget>(&w, "Frm");
    const auto onFrm = [frm](QWidget* box) { return QRect(box->mapTo(frm, QPoint(0, 0)), box->size()); };
    trigger(&w, "Menu_Add");
    Grid* g = w.lines().GdMx();
    QCOMPARE(g->pos(), QPoint(Px(80), Px(480 + 250)));
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    QLineEdit* editor = w.lines().TxtEnter();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, col).center());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isHidden(), TestWaitMs());
    QCOMPARE(w.lines().curMxC(), col);
    const QRect cell = g->cellRect(1, col);
    const QRect place = onFrm(editor);
    QCOMPARE(place, QRect(g->viewport()->mapTo(g, cell.topLeft()) + QPoint(Px(65), Px(700)), cell.size()));
    // So it covers the cell as shown, a pixel left of it and two above.
    const QPoint cellOnFrm = g->viewport()->mapTo(frm, cell.topLeft());
    QVERIFY2(place.left() < cellOnFrm.x() && place.left() >= cellOnFrm.x() - 2 && place.top() < cellOnFrm.y() &&
                 place.top() >= cellOnFrm.y() - 3,
             qPrintable(QStringLiteral("editor at %1,%2, cell at %3,%4")
                            .arg(place.left()).arg(place.top()).arg(cellOnFrm.x()).arg(cellOnFrm.y())));
    for (const char* name : {"CmdQuery", "CmdSX"}) {
        auto* button = control<QPushButton>(&w, name);
        QCOMPARE(button->isVisible(), picker == QLatin1String(name));
        if (picker != QLatin1String(name))
            continue;
        const QRect shown = onFrm(button);
        QCOMPARE(shown.right(), place.right());
        QCOMPARE(shown.top(), place.top() + Px(25));
        QCOMPARE(shown.height(), place.height() - Px(30));
    }
    w.lines().TxtEnter_LostFocus();
    trigger(&w, "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
}

// A later document saved at another workstation while a count is entered: the
// save refuses the count's date first, with an empty title, before it asks
// about a date in the future.
void TestC2::saveRefusesADateBeforeTheLatestFirst()
{
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QDate today = QDate::currentDate();
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    control<QDateEdit>(&w, "DTP1")->setDate(today.addDays(1));
    QCOMPARE(control<QLineEdit>(&w, "Txt1")->text(), DateText(today.addDays(1)));
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 4, QStringLiteral("5"));
    addWaitingReceipt(db, QStringLiteral("RK1"), today.addDays(3));
    PostDocument(db, PostingRules::of(set.app()), QStringLiteral("RK1"), QStringLiteral("系统管理员"), {},
                 OutPriceRule::Zero);
    msgs.expect(QStringLiteral("盘点日期必须在[") + DateText(today.addDays(2)) + QStringLiteral("]之后！"));
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(w.Edstu, 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TB1 WHERE LB = 7")).toInt(), 0);
}

// From its checks to the saved hint the save holds the whole window: each refusal, each
// date question answered No and the hint stand over the disabled window, which takes input
// again however the save ends. A refused save leaves the cursor in the number box, a saved
// one on the tab strip.
void TestC2::saveHoldsTheWindowBehindItsMessages_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("told");  // "" = saved: the hint shows
    const QDate today = QDate::currentDate();
    QTest::newRow("empty number") << "empty number" << "盘点单号不能为空！";
    QTest::newRow("before the latest document")
        << "before the latest" << QStringLiteral("盘点日期必须在[") + DateText(today.addDays(2)) + QStringLiteral("]之后！");
    QTest::newRow("future date answered No") << "future" << "是未来的日期，您确认录入正确吗？";
    QTest::newRow("distant year answered No") << "distant" << "年发生的吗？";
    QTest::newRow("no lines") << "no lines" << "不能保存空的单据！请录入盘点";
    QTest::newRow("saved") << "saved" << "";
}

void TestC2::saveHoldsTheWindowBehindItsMessages()
{
    QFETCH(QString, situation);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = 0 WHERE ID = ?"), {SetSavedHintOff});
    const QDate today = QDate::currentDate();
    MessageScript msgs;
    C2 w(set.app());
    w.resize(1000, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    msgs.watch(&w);
    trigger(&w, "Menu_Add");
    auto* dtp = control<QDateEdit>(&w, "DTP1");
    if (situation == QLatin1String("future"))
        dtp->setDate(today.addDays(1));
    else if (situation == QLatin1String("distant"))
        dtp->setDate(today.addYears(-3));
    if (situation != QLatin1String("no lines")) {
        typeIntoCell(w, 1, 0, QStringLiteral("G1"));
        typeIntoCell(w, 1, 4, QStringLiteral("5"));
    }
    if (situation == QLatin1String("empty number"))
        control<QLineEdit>(&w, "Txt0")->clear();
    if (situation == QLatin1String("before the latest")) {
        addWaitingReceipt(db, QStringLiteral("RK1"), today.addDays(3));
        PostDocument(db, PostingRules::of(set.app()), QStringLiteral("RK1"), QStringLiteral("系统管理员"), {},
                     OutPriceRule::Zero);
    }
    if (!told.isEmpty())
        msgs.expect(told, MB::No);
    int hints = 0;
    bool heldBehindTheHint = false;
    if (told.isEmpty())
        WhenModal([&](QWidget* hint) {
            ++hints;
            heldBehindTheHint = !w.isEnabled();
            QCOMPARE(hint->objectName(), QStringLiteral("MsgBoxOK"));
            control<QPushButton>(hint, "Command1")->click();
        });
    trigger(&w, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), told.isEmpty() ? 0 : 1);
    for (const RecordedMessage& m : msgs.recorded())
        QVERIFY2(!m.watchedEnabled, qPrintable(m.text));
    QVERIFY(w.isEnabled());
    if (told.isEmpty()) {
        QCOMPARE(hints, 1);
        QVERIFY(heldBehindTheHint);
        QCOMPARE(w.Edstu, 0);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(control<QTabBar>(&w, "TabS")));
    } else {
        QCOMPARE(w.Edstu, 1);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(control<QLineEdit>(&w, "Txt0")));
    }
}

// The previous and next buttons are pale green (&HC0FFC0); on the first of two
// counts only "下一单↓" shows.
void TestC2::nextButtonIsPaleGreen()
{
    FreshAccountSet set;
    prepare(set);
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    QCOMPARE(AuditStocktaking(set.app(), QStringLiteral("PD1")), QString());
    saveCount(set, QStringLiteral("PD2"), QDate::currentDate());
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    auto* next = control<QPushButton>(&w, "CmDan1");
    QVERIFY(next->isVisible());
    QVERIFY(control<QPushButton>(&w, "CmDan0")->isHidden());
    QCOMPARE(next->text(), QStringLiteral("下一单↓"));
    const QImage face = next->grab().toImage();
    QCOMPARE(face.pixelColor(6, face.height() / 2), QColor(0xC0, 0xFF, 0xC0));
    QCOMPARE(msgs.count(), 0);
    // A picture of the window for a person to look at: VX_SCREENSHOTS=<folder>.
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/C2.png"));
}

void TestC2::cellEditorTakesTheWholeCell_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");  // "" = committed as it opened
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("difference");
    // G1 counted 2.5 against its book 3 个: the difference -0.5 个.
    QTest::newRow("counted as it opened") << 4 << "" << "2.5 个" << "-0.5 个";
    QTest::newRow("difference as it opened") << 5 << "" << "2.5 个" << "-0.5 个";
    QTest::newRow("counted with its unit") << 4 << "4 个" << "4 个" << "1 个";
    QTest::newRow("difference with its unit") << 5 << "-1 个" << "2 个" << "-1 个";
    QTest::newRow("counted without the unit") << 4 << "1" << "1 个" << "-2 个";
}

// The counted and difference cells open with their whole text, unit and all, selected; the
// commit reads the figure before the unit.
void TestC2::cellEditorTakesTheWholeCell()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    trigger(&w, "Menu_Add");
    Grid* g = w.lines().GdMx();
    typeIntoCell(w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(w, 1, 4, QStringLiteral("2.5"));
    QCOMPARE(g->textMatrix(1, 5), QStringLiteral("-0.5 个"));
    const QString cell = g->textMatrix(1, column);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, column).center());
    QLineEdit* editor = w.lines().TxtEnter();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), cell);
    QCOMPARE(editor->selectedText(), cell);
    if (!typed.isEmpty())
        editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(msgs.count(), 0);
    QTEST(g->textMatrix(1, 4), "counted");
    QTEST(g->textMatrix(1, 5), "difference");
    trigger(&w, "Menu_cancel");
}

// A goods not yet on a line comes in from the strip whatever its quantity: its line starts
// uncounted. A count the strip would take below zero is refused.
void TestC2::stripAddsANewGoodsWhateverItsQuantity()
{
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    C2 w(set.app());
    trigger(&w, "Menu_Add");
    auto* code = control<QLineEdit>(&w, "TxtHPBM");
    auto* qty = control<QLineEdit>(&w, "TxtSL");
    Grid* g = w.lines().GdMx();
    const auto enter = [&](const QString& quantity) {
        code->setText(QStringLiteral("G1"));
        qty->setText(quantity);
        QTest::keyClick(qty, Qt::Key_Return);
    };
    const auto line = [g] {
        return QStringList{g->textMatrix(1, 0), g->textMatrix(1, 3), g->textMatrix(1, 4), g->textMatrix(1, 5),
                           g->textMatrix(1, 7)};
    };
    enter(QStringLiteral("-2"));
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(line(), (QStringList{"G1", "3 个", "", "", ""}));
    QCOMPARE(g->rows(), 3);
    QVERIFY(g->textMatrix(2, 0).isEmpty());
    // The line stands uncounted: its count would start from nothing below zero.
    msgs.expect(NegativeCountText());
    enter(QStringLiteral("-2"));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(line(), (QStringList{"G1", "3 个", "", "", ""}));
    enter(QStringLiteral("5"));
    enter(QStringLiteral("-2"));
    QCOMPARE(line(), (QStringList{"G1", "3 个", "3 个", "0 个", "0.00"}));
    msgs.expect(NegativeCountText());
    enter(QStringLiteral("-4"));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(line(), (QStringList{"G1", "3 个", "3 个", "0 个", "0.00"}));
    QCOMPARE(g->rows(), 3);
    trigger(&w, "Menu_cancel");
}

VX_REGISTER_TEST(TestC2)
#include "tst_c2.moc"

void TestC2::exportWritesQuantitiesAsNumbers_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("book") << "帐面数" << "n" << QVariant(3.0);
    QTest::newRow("counted") << "实盘数" << "n" << QVariant(5.0);
    QTest::newRow("difference") << "盈亏数" << "n" << QVariant(2.0);
    QTest::newRow("code stays text") << "货品编码" << "s" << QVariant(QStringLiteral("G1"));
    QTest::newRow("price stays text") << "单价" << "s" << QVariant(QStringLiteral("3.33"));
}

// The shown count's lines exported to a workbook and read back by openpyxl: the
// quantity columns hold numbers (without their unit), the others text.
void TestC2::exportWritesQuantitiesAsNumbers()
{
    SKIP_WITHOUT_OPENPYXL();
    QFETCH(QString, heading);
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    FreshAccountSet set;
    prepare(set);
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    MessageScript msgs;
    C2 w(set.app());
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("count.xlsx"));
    exportShown(&w, file, msgs);
    const QVector<QVector<PeerCell>> rows = OpenpyxlRead(file);
    QVERIFY(rows.size() >= 2);
    int col = -1;
    for (int c = 0; c < rows[0].size(); ++c)
        if (rows[0][c].value.toString() == heading)
            col = c;
    QVERIFY2(col >= 0, qPrintable(heading));
    QCOMPARE(rows[1][col].type, type);
    if (type == QLatin1String("n"))
        QCOMPARE(rows[1][col].value.toDouble(), value.toDouble());
    else
        QCOMPARE(rows[1][col].value.toString(), value.toString());
}

void TestC2::deleteOfACountChangedElsewhereIsRefused_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("refusal");
    // From the list the row is taken as listed, without showing the count: the question
    // comes first, then the delete refuses the count audited since.
    QTest::newRow("audited, deleted from the list") << "audit" << 0 << true << "该单据已审核，不能删除！";
    QTest::newRow("audited, deleted from the document") << "audit" << 1 << true << "该单据已审核，不能删除！";
    QTest::newRow("recounted, deleted from the document") << "recount" << 1 << true << "没有删除！";
}

// Two workstations on one file: this window lists an unaudited count, the other
// audits or recounts it; the delete must refuse and leave the count as stored.
void TestC2::deleteOfACountChangedElsewhereIsRefused()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, tab);
    QFETCH(bool, asked);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set);
    const QString no = QStringLiteral("PD1");
    saveCount(set, no, QDate::currentDate());
    MessageScript msgs;
    C2 w(set.app());
    QCOMPARE(control<Grid>(&w, "GD")->textMatrix(1, 0).trimmed(), no);
    control<QTabBar>(&w, "TabS")->setCurrentIndex(tab);
    {
        App other;
        other.CurrentDatabase.open(set.setPath());
        other.OperatorName = QStringLiteral("李四");
        if (meanwhile == QLatin1String("audit")) {
            QCOMPARE(AuditStocktaking(other, no), QString());
        } else {
            CountDoc theirs = *LoadStocktaking(other.CurrentDatabase, no);
            theirs.lines[0].counted = 4;
            QCOMPARE(SaveStocktaking(other, theirs, no), QString());
        }
    }
    const QStringList before = PostingSnapshot(set.db());
    if (asked)
        msgs.expect(QStringLiteral("真的要删除编码为PD1的单据吗？"), MB::Yes);
    msgs.expect(refusal);
    trigger(&w, "Menu_del");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(PostingSnapshot(set.db()), before);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TB11 WHERE F0 = ?"), {no}).toInt(), 1);
}

void TestC2::savedRowListsTheAmountAsANumberText_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("new count") << false;
    QTest::newRow("edited count") << true;
}

// A saved count's list row and amount box hold the difference amount as a number text
// (a loss of 3 at 5 shows -15, not -15.00) until the list is read again.
void TestC2::savedRowListsTheAmountAsANumberText()
{
    QFETCH(bool, edited);
    FreshAccountSet set;
    prepare(set);
    GoodsSpec g5{QStringLiteral("G5"), QStringLiteral("货品G5")};
    g5.stock = 3;
    g5.cost = 5;
    g5.amount = 15;
    AddGoods(set.db(), g5);
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 600);
    w.show();
    trigger(&w, "Menu_Add");
    typeIntoCell(w, 1, 0, QStringLiteral("G5"));
    typeIntoCell(w, 1, 4, QStringLiteral("0"));
    auto* amount = control<QLineEdit>(&w, "Txt5");
    QCOMPARE(amount->text(), QStringLiteral("-15.00"));
    trigger(&w, "Menu_save");
    if (edited) {
        trigger(&w, "Menu_edit");
        QCOMPARE(w.Edstu, 2);
        trigger(&w, "Menu_save");
    }
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.Edstu, 0);
    Grid* list = control<Grid>(&w, "GD");
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 5), QStringLiteral("-15"));
    QCOMPARE(amount->text(), QStringLiteral("-15"));
    QCOMPARE(amount->palette().color(QPalette::Text), QColor(255, 0, 0));

    // Back on the list and on the document again: the row keeps its form.
    auto* tabs = control<QTabBar>(&w, "TabS");
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCOMPARE(list->textMatrix(1, 5), QStringLiteral("-15"));
    QCOMPARE(amount->text(), QStringLiteral("-15"));

    // The list read from the books shows the amount pattern.
    C2 again(set.app());
    again.resize(900, 600);
    again.show();
    QCOMPARE(control<Grid>(&again, "GD")->textMatrix(1, 5), QStringLiteral("-15.00"));
    control<QTabBar>(&again, "TabS")->setCurrentIndex(1);
    QCOMPARE(control<QLineEdit>(&again, "Txt5")->text(), QStringLiteral("-15.00"));
    QCOMPARE(msgs.count(), 0);
}

void TestC2::headerBoxesTakeTheirLengths_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("length");
    QTest::newRow("number") << "Txt0" << 25;
    QTest::newRow("extra item") << "Txt8" << 49;
    QTest::newRow("note") << "Txt6" << 200;
}

// While a count is added, the boxes the clerk types into stop at their lengths.
void TestC2::headerBoxesTakeTheirLengths()
{
    QFETCH(QString, box);
    QFETCH(int, length);
    FreshAccountSet set;
    prepare(set);
    nameExtraItem(set.db(), QStringLiteral("盘点批次"));
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 600);
    w.show();
    trigger(&w, "Menu_Add");
    auto* typed = control<QLineEdit>(&w, box.toLatin1().constData());
    QVERIFY(typed->isVisible());
    typed->setFocus();
    typed->selectAll();
    QTest::keyClicks(typed, QString(250, QLatin1Char('7')));
    QCOMPARE(typed->text(), QString(length, QLatin1Char('7')));
    QCOMPARE(msgs.count(), 0);
}

// The count's header and footer boxes write in blue; a selected row of the list and of
// the lines is painted light cyan.
void TestC2::boxesWriteBlueAndSelectionIsLightCyan()
{
    FreshAccountSet set;
    prepare(set);
    nameExtraItem(set.db(), QStringLiteral("盘点批次"));
    saveCount(set, QStringLiteral("PD1"), QDate::currentDate());
    MessageScript msgs;
    C2 w(set.app());
    w.resize(900, 600);
    w.show();
    const auto paintsLightCyan = [](QWidget* grid) {
        const QImage shot = grid->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == QColor(0xC0, 0xFF, 0xFF))
                    return true;
        return false;
    };
    Grid* list = control<Grid>(&w, "GD");
    list->setCurrent(1, 0);
    QVERIFY(paintsLightCyan(list));
    control<QTabBar>(&w, "TabS")->setCurrentIndex(1);
    for (const char* box : {"Txt0", "Txt1", "Txt3", "Txt6", "Txt8"})
        QCOMPARE(control<QLineEdit>(&w, box)->palette().color(QPalette::Text), QColor(0, 0, 255));
    Grid* lines = w.lines().GdMx();
    lines->setCurrent(1, 3);
    QVERIFY(paintsLightCyan(lines));
    QCOMPARE(msgs.count(), 0);
}
