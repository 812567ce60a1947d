// One answer for a figure, whichever road it comes by: the same bad values typed
// into a count cell, the quick-entry strip's quantity box, a voucher's amount box and a
// record window's number box, read by the line and goods imports, and handed to the
// services. Each road
// refuses them with the same reason and writes nothing; a figure below zero is
// taken where the road takes one (a voucher lowers the balance, an opening
// quantity may be negative) and refused where it never stands (a count). A
// voucher's amount without a leading number is an amount not filled in: its
// windows ask for it instead.
#include "accounts/VoucherService.h"
#include "app/Wiring.h"
#include "core/App.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "platform/SqlFunctions.h"
#include "documents/common/LineEditor.h"
#include "documents/common/StockDocForm.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/B1.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/D1.h"
#include "documents/stocktaking/StocktakingService.h"
#include "exchange/ImportRuns.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/ImportGrid.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/NumberBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <limits>
#include <memory>

class TestNumberRoads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneAnswerOnEveryRoad_data();
    void oneAnswerOnEveryRoad();
    void signOfAFigureTypedOrImported_data();
    void signOfAFigureTypedOrImported();
};

namespace {

const QString TooLarge = QStringLiteral("数值太大，不能超过15位整数！");
const QString NoNumber = QStringLiteral("不是有效的数字，请重新输入！");

void trigger(QWidget* w, const char* name)
{
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(a, name);
    a->trigger();
}

QLineEdit* box(QWidget* w, const char* name)
{
    auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!b)
        qFatal("no box %s", name);
    return b;
}

// Types `typed` into the line cell (row, col) through the cell editor and commits it.
void typeInto(LineEditor& lines, int row, int col, const QString& typed)
{
    lines.GdMx()->setCurrent(row, col);
    lines.GdMx_Click();
    QVERIFY(!lines.TxtEnter()->isHidden());
    lines.TxtEnter()->setText(typed);
    lines.TxtEnter_LostFocus();
}

// Enters `qty` of goods `code` through the quick-entry strip.
void stripInto(QWidget* w, const QString& code, const QString& qty)
{
    box(w, "TxtHPBM")->setText(code);
    box(w, "TxtSL")->setText(qty);
    auto* enter = w->findChild<QPushButton*>(QStringLiteral("CmdEnter"));
    QVERIFY(enter);
    enter->click();
}

// The first line of goods `code`, -1 when none holds it.
int lineOf(Grid* g, const QString& code)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 0) == code)
            return r;
    return -1;
}

int count(const Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

}  // namespace

void TestNumberRoads::oneAnswerOnEveryRoad_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("handed");      // the figure a service is handed; none when no double stands for the text
    QTest::addColumn<QString>("answer");       // why every road refuses it; "" = taken
    QTest::addColumn<QString>("countAnswer");  // the same for the roads of a count
    QTest::newRow("1e308") << "1e308" << QVariant(1e308) << TooLarge << TooLarge;
    QTest::newRow("309 digits") << QString(309, QLatin1Char('9')) << QVariant() << TooLarge << TooLarge;
    QTest::newRow("NaN") << "NaN" << QVariant(nan) << NoNumber << NoNumber;
    QTest::newRow("infinity") << "inf" << QVariant(inf) << NoNumber << NoNumber;
    QTest::newRow("below zero") << "-5" << QVariant(-5.0) << "" << NegativeCountText();
    QTest::newRow("text") << "数量" << QVariant() << NoNumber << NoNumber;
    QTest::newRow("12abc") << "12abc" << QVariant() << NoNumber << NoNumber;
    QTest::newRow("1,000") << "1,000" << QVariant() << NoNumber << NoNumber;
}

void TestNumberRoads::oneAnswerOnEveryRoad()
{
    QFETCH(QString, text);
    QFETCH(QVariant, handed);
    QFETCH(QString, answer);
    QFETCH(QString, countAnswer);
    FreshAccountSet set;
    App& app = set.app();
    set.loginAs(QStringLiteral("001"));
    WireWindows(app.Windows);
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("S1"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")})
        AddGoods(db, {g, QStringLiteral("货品") + g});
    MessageScript msgs;
    const auto refusedWith = [&](const QString& reason) {
        if (!reason.isEmpty())
            msgs.expect(reason);
    };

    // The count window's counted cell, typed.
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_C2")));
    auto* countWindow = qobject_cast<StockDocForm*>(OpenedWindow(app, QStringLiteral("Menu_C2")));
    QVERIFY(countWindow);
    trigger(countWindow, "Menu_Add");
    LineEditor& lines = countWindow->lines();
    typeInto(lines, 1, 0, QStringLiteral("G1"));
    refusedWith(countAnswer);
    typeInto(lines, 1, 4, text);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(lines.GdMx()->textMatrix(1, 4).isEmpty(), !countAnswer.isEmpty());

    // The count window's line import.
    lines.GdMx()->setCurrent(2, 0);
    lines.GdMx_Click();
    GridModel g;
    FillImportGrid(g, {{QStringLiteral("G2"), text}});
    const LineImportOutcome imported =
        RunLineImport(app, lines, LineImportLayout::stocktakingLayout(), g,
                      Mapping(LineFieldCount, {{LCode, QStringLiteral("A")}, {LQty, QStringLiteral("B")}}));
    QCOMPARE(imported.written, countAnswer.isEmpty() ? 1 : 0);
    if (!countAnswer.isEmpty()) {
        QCOMPARE(imported.problems.size(), 1);
        QVERIFY2(imported.problems[0].endsWith(countAnswer), qPrintable(imported.problems[0]));
    }

    // The count window's quick-entry strip: what it adds to a line's count is a count too.
    const QString g1Counted = lines.GdMx()->textMatrix(1, 4);
    refusedWith(countAnswer);
    stripInto(countWindow, QStringLiteral("G1"), text);
    QCOMPARE(msgs.pending(), 0);
    if (!countAnswer.isEmpty())
        QCOMPARE(lines.GdMx()->textMatrix(1, 4), g1Counted);
    // A goods not yet counted comes in uncounted: only a figure that is no number is refused.
    refusedWith(answer);
    stripInto(countWindow, QStringLiteral("G3"), text);
    QCOMPARE(msgs.pending(), 0);
    const int g3 = lineOf(lines.GdMx(), QStringLiteral("G3"));
    QCOMPARE(g3 > 0, answer.isEmpty());
    if (g3 > 0)
        QCOMPARE(lines.GdMx()->textMatrix(g3, 4), QString());

    // A receipt's quick-entry strip.
    {
        PurchaseReceiptWindow receipt(app);
        trigger(&receipt, "Menu_Add");
        refusedWith(answer);
        stripInto(&receipt, QStringLiteral("G3"), text);
        QCOMPARE(msgs.pending(), 0);
        Grid* receiptLines = receipt.lines().GdMx();
        const int row = lineOf(receiptLines, QStringLiteral("G3"));
        QCOMPARE(row > 0, answer.isEmpty());
        if (row > 0)
            QCOMPARE(LeadValue(receiptLines->textMatrix(row, LineImportLayout::standard().qty)), handed.toDouble());
    }

    // The stocktaking service, handed the figure.
    if (handed.isValid()) {
        CountDoc doc;
        doc.head.number = QStringLiteral("PD1");
        doc.head.date = QDate::currentDate();
        CountLine l;
        l.goods = QStringLiteral("G3");
        l.counted = handed.toDouble();
        doc.lines << l;
        const QString refused = SaveStocktaking(app, doc, {});
        QVERIFY2(refused.startsWith(QStringLiteral("第 1 行 G3 的实盘数")) && refused.endsWith(countAnswer),
                 qPrintable(refused));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM TB1 WHERE LB = 7")), 0);
    }

    // The service of the other document kinds, handed the figure as a receipt's quantity.
    if (handed.isValid()) {
        StockDoc doc;
        doc.head.number = QStringLiteral("RK1");
        doc.head.date = QDate::currentDate();
        doc.head.unitCode = QStringLiteral("S1");
        StockDocLine l;
        l.goods = QStringLiteral("G3");
        l.qty = handed.toDouble();
        l.price = 1;
        l.amount = l.qty;
        doc.lines << l;
        const QString refused = SaveStockDoc(app, PurchaseReceiptPolicy(), QStringLiteral("采购入库单"), doc, {});
        if (answer.isEmpty())
            QCOMPARE(refused, QString());
        else
            QVERIFY2(refused.startsWith(QStringLiteral("第 1 行 G3 的入库数量")) && refused.endsWith(answer),
                     qPrintable(refused));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM TB1 WHERE F1 = 'RK1'")), answer.isEmpty() ? 1 : 0);
    }

    // The voucher window's amount box.
    QVERIFY(OpenWindow(app, QStringLiteral("Menu_E00")));
    QWidget* voucher = OpenedWindow(app, QStringLiteral("Menu_E00"));
    QVERIFY(voucher);
    trigger(voucher, "Menu_Add");
    box(voucher, "Txt1")->setText(DateText(QDate::currentDate()));
    box(voucher, "Txt2")->setText(QStringLiteral("S1"));
    box(voucher, "Txt5")->setText(text);
    refusedWith(LeadingNumber(text) == 0 && !answer.isEmpty() ? QStringLiteral("请填写应付金额!") : answer);
    trigger(voucher, "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM TB1 WHERE LB = 100")), answer.isEmpty() ? 1 : 0);

    // The voucher service.
    const VoucherSide payment = VoucherSideOf(DocKind::Payment);
    VoucherInput input{QStringLiteral("FK1"), QDate::currentDate(), QStringLiteral("S1"), text, {}, {}};
    const VoucherSaveResult saved = SaveVoucher(app, payment, input, nullptr);
    if (answer.isEmpty()) {
        QCOMPARE(saved.status, VoucherSaveStatus::Saved);
        QCOMPARE(saved.amount, -5.0);
    } else {
        QCOMPARE(saved.status, VoucherSaveStatus::BadAmount);
        QVERIFY(VoucherRefusalText(payment, saved, input)
                    .endsWith(LeadingNumber(text) == 0 ? QStringLiteral("请填写付款金额!") : answer));
    }

    // The goods import's opening quantity.
    GridModel goods;
    FillImportGrid(goods, {{QStringLiteral("N1"), QStringLiteral("新货品"), text}});
    GoodsImportInput in;
    in.grid = &goods;
    in.mapping = Mapping(GoodsFieldCount, {{GCode, QStringLiteral("A")}, {GName, QStringLiteral("B")},
                                           {GOpeningQty, QStringLiteral("C")}});
    in.defaultCategoryCode = QStringLiteral("000");
    in.defaultCategoryName = QStringLiteral("无类别");
    const ImportOutcome goodsRun = RunGoodsImport(db, in, [](const QString&) { return int(MB::No); });
    QCOMPARE(goodsRun.ok(), answer.isEmpty());
    if (!answer.isEmpty())
        QVERIFY2(goodsRun.message.contains(answer), qPrintable(goodsRun.message));
    QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM TA4 WHERE F1 = 'N1'")), answer.isEmpty() ? 1 : 0);

    // A record window's number box, left.
    QLineEdit numberBox;
    numberBox.setText(QStringLiteral("7"));
    new NumberBox(&numberBox);
    numberBox.setText(text);
    refusedWith(answer);
    emit numberBox.editingFinished();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(numberBox.text(), answer.isEmpty() ? text : QStringLiteral("7"));
}

void TestNumberRoads::signOfAFigureTypedOrImported_data()
{
    QTest::addColumn<bool>("delivery");  // a sales delivery, else a purchase receipt
    QTest::addColumn<int>("field");      // the import's field the figure is mapped to
    QTest::addColumn<int>("noNegative");
    QTest::addColumn<double>("held");  // what the cell holds of a -5 typed or imported
    QTest::newRow("receipt quantity") << false << int(LQty) << 0 << -5.0;
    QTest::newRow("receipt quantity, no negatives") << false << int(LQty) << 1 << 5.0;
    QTest::newRow("receipt price") << false << int(LPrice) << 0 << 5.0;
    QTest::newRow("receipt price, no negatives") << false << int(LPrice) << 1 << 5.0;
    QTest::newRow("receipt amount") << false << int(LAmount) << 0 << -5.0;
    QTest::newRow("receipt amount, no negatives") << false << int(LAmount) << 1 << 5.0;
    QTest::newRow("delivery quantity") << true << int(LQty) << 0 << -5.0;
    QTest::newRow("delivery quantity, no negatives") << true << int(LQty) << 1 << 5.0;
    QTest::newRow("delivery price") << true << int(LPrice) << 0 << -5.0;
    QTest::newRow("delivery price, no negatives") << true << int(LPrice) << 1 << 5.0;
    QTest::newRow("delivery amount") << true << int(LAmount) << 0 << -5.0;
    QTest::newRow("delivery amount, no negatives") << true << int(LAmount) << 1 << 5.0;
}

// A figure below zero gets one answer whether typed into its cell, read by the line
// import or, for a quantity, entered through the quick-entry strip: the sign is kept, or
// dropped where the cell drops it (NoNegativeQty; a receipt's price always, a delivery's
// with NoNegativeQty). The lines end alike, figure for figure, except for a price: the
// import writes it with its sign whatever the typing rule of the cell.
void TestNumberRoads::signOfAFigureTypedOrImported()
{
    QFETCH(bool, delivery);
    QFETCH(int, field);
    QFETCH(int, noNegative);
    QFETCH(double, held);
    FreshAccountSet set;
    App& app = set.app();
    set.loginAs(QStringLiteral("001"));
    app.NoNegativeQty = noNegative;
    app.NoOverIssue = 0;
    app.CanSeeCost = -1;
    app.CanSeeProfit = -1;
    for (const QString& g : {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")})
        AddGoods(set.db(), {g, QStringLiteral("货品") + g});
    // The delivery's add checks the unit its combo offers: a customer is there to offer.
    AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("客户一"), UnitKind::Customer, 0});
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w;
    if (delivery)
        w = std::make_unique<SalesDeliveryWindow>(app);
    else
        w = std::make_unique<PurchaseReceiptWindow>(app);
    trigger(w.get(), "Menu_Add");
    LineEditor& lines = w->lines();
    Grid* gd = lines.GdMx();
    const LineImportLayout layout = delivery ? LineImportLayout::outbound() : LineImportLayout::standard();
    const int col = field == LQty ? layout.qty : field == LPrice ? layout.price : layout.amount;
    typeInto(lines, 1, 0, QStringLiteral("G1"));
    typeInto(lines, 1, col, QStringLiteral("-5"));

    gd->setCurrent(2, 0);
    lines.GdMx_Click();
    GridModel g;
    FillImportGrid(g, {{QStringLiteral("G2"), QStringLiteral("-5")}});
    const LineImportOutcome imported =
        RunLineImport(app, lines, layout, g, Mapping(LineFieldCount, {{LCode, QStringLiteral("A")}, {field, QStringLiteral("B")}}));
    QCOMPARE(imported.written, 1);
    QList<int> rows{2};
    if (field == LQty) {
        stripInto(w.get(), QStringLiteral("G3"), QStringLiteral("-5"));
        rows << 3;
    }
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(gd->textMatrix(2, 0), QStringLiteral("G2"));
    QCOMPARE(LeadValue(gd->textMatrix(1, col)), held);
    if (field == LPrice) {
        // An imported price is written as the source has it, sign and all (the
        // typing rule is the cell's, for typed prices), and the amount follows it.
        QCOMPARE(LeadValue(gd->textMatrix(2, layout.price)), -5.0);
        QCOMPARE(LeadValue(gd->textMatrix(2, layout.amount)), -5.0 * LeadValue(gd->textMatrix(2, layout.qty)));
        return;
    }
    for (int r : rows)
        for (int c : {layout.qty, layout.price, layout.amount})
            QCOMPARE(LeadValue(gd->textMatrix(r, c)), LeadValue(gd->textMatrix(1, c)));
}

VX_REGISTER_TEST(TestNumberRoads)
#include "tst_numberroads.moc"
