/*
 * Tests the goods save, delete, code-in-use, serial-code and free-code routines, each against a
 * new account-set database. Each test opens a FreshAccountSet and seeds rows with the builders
 * (AddGoods, AddBomPart, AddDocument) or with raw SQL. It then calls the routine under test and
 * reads TA4 and the related tables back with single-value queries. SaveGoods takes a
 * GoodsSaveContext and a GoodsInput holding the box texts. The context carries the mode, rights,
 * settings and what the window showed when it opened. SaveGoods returns a GoodsSaveOutcome whose
 * status, message, notices and figures the tests compare. Table-driven cases pair each slot with a
 * _data function that QTest runs first.
 */
#include "basicdata/GoodsSave.h"
#include "core/Posting.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "support/PostingReference.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// The goods save, delete, code-in-use test, serial and suggested codes.
class TestGoodsSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addStartsFromOpeningFigures();
    void addWithoutOpeningQuantityKeepsTheCost();
    void codeCleaning_data();
    void codeCleaning();
    void refusals_data();
    void refusals();
    void duplicateCode_data();
    void duplicateCode();
    void sameNameAndSpecAsksFirst();
    void editRenameCarriesIntoEveryReference();
    void editKeepingItsCodeIsNoDuplicate();
    void failedEditChangesNothing();
    void quotesInLocationPictureAndRemarkSaveVerbatim();
    void editNeverWritesRunningFiguresFromBoxes();
    void editedOpeningFiguresRecostTheGoods();
    void openingFiguresNeedTheRight();
    void openingChangesOnlyWithQuantityOrAmount_data();
    void openingChangesOnlyWithQuantityOrAmount();
    void referencePriceHistory_data();
    void referencePriceHistory();
    void costPlusFeeRollsUpTheStructure();
    void structureIsSavedWithTheGoods();
    void untickedStructureIsRemoved();
    void classFollowsTheWindow();
    void deleteRemovesTheGoodsAndItsStructureLines();
    void codeInUse_data();
    void codeInUse();
    void serialCode_data();
    void serialCode();
    void suggestionSkipsTakenCodes();
    void classConversion();
    void figureThatIsNoNumberIsRefused_data();
    void figureThatIsNoNumberIsRefused();
};

namespace {

// Builds the smallest input that a fresh set accepts: a code, a name, and a category and unit that
// pass validation. The refusals test shows that an empty or unknown category and a numeric unit
// are refused. Every other box keeps its default, which is empty text.
GoodsInput input(const QString& code, const QString& name)
{
    GoodsInput in;
    in.code = code;
    in.name = name;
    in.category = QStringLiteral("000.无类别");
    in.unit = QStringLiteral("个");
    return in;
}

// Builds an edit-mode context. editStartCode is the code the goods had when the window opened;
// SaveGoods finds the row by it, and a save that keeps that code counts as no duplicate. admin
// defaults to true, so opening figures may change unless a test passes false.
GoodsSaveContext editing(const QString& code, bool admin = true)
{
    GoodsSaveContext ctx;
    ctx.mode = GoodsSaveContext::Mode::Edit;
    ctx.editStartCode = code;
    ctx.mayEditOpening = admin;
    return ctx;
}

QVariant cell(Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params);
}

// The column name can't be a bound parameter, so it is spliced in with arg; the code is bound.
// Callers pass only literal column names.
double num(Database& db, const QString& column, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM TA4 WHERE F1 = ?").arg(column), {code}).toDouble();
}

}  // namespace

// The opening quantity 10 and amount 125 override the typed cost 12. 125 / 10 = 12.5 becomes both
// the current cost F7 and the opening price V4. Stock F8 and amount Fje start at the opening
// figures, and one notice reports the corrected cost to two decimals.
void TestGoodsSave::addStartsFromOpeningFigures()
{
    FreshAccountSet set;
    GoodsInput in = input(QStringLiteral("G1"), QStringLiteral("螺丝"));
    in.openingQty = QStringLiteral("10");
    in.openingAmount = QStringLiteral("125");
    in.cost = QStringLiteral("12");
    // A default-constructed context adds a new goods.
    const GoodsSaveOutcome out = SaveGoods(set.db(), GoodsSaveContext{}, in);
    QVERIFY(out.saved());
    QCOMPARE(out.notices.size(), 1);
    QVERIFY(out.notices[0].contains(QStringLiteral("当前成本单价应为: 12.50 !")));
    QCOMPARE(num(set.db(), "F7", "G1"), 12.5);
    QCOMPARE(num(set.db(), "F8", "G1"), 10.0);
    QCOMPARE(num(set.db(), "Fje", "G1"), 125.0);
    QCOMPARE(num(set.db(), "V3", "G1"), 10.0);
    QCOMPARE(num(set.db(), "V4", "G1"), 12.5);
    QCOMPARE(num(set.db(), "V5", "G1"), 125.0);
    // No structure box was offered, so the new goods is saved with Fcplj 0, the same class
    // classFollowsTheWindow expects from a window without the box.
    QCOMPARE(cell(set.db(), "SELECT Fcplj FROM TA4").toInt(), 0);
}

// With no opening quantity there is nothing to divide by. The typed 3.25 is kept as both the
// current and the opening price, stock stays 0 and no notice is raised.
void TestGoodsSave::addWithoutOpeningQuantityKeepsTheCost()
{
    FreshAccountSet set;
    GoodsInput in = input(QStringLiteral("G1"), QStringLiteral("螺丝"));
    in.cost = QStringLiteral("3.25");
    const GoodsSaveOutcome out = SaveGoods(set.db(), GoodsSaveContext{}, in);
    QVERIFY(out.saved());
    QVERIFY(out.notices.isEmpty());
    QCOMPARE(num(set.db(), "F7", "G1"), 3.25);
    QCOMPARE(num(set.db(), "V4", "G1"), 3.25);
    QCOMPARE(num(set.db(), "F8", "G1"), 0.0);
}

// Codes are upper-cased and every blank is removed; a star becomes a lower-case x after
// upper-casing, so " ab c*" gives "ABCx". Apostrophes, question marks and double quotes are stored
// as typed. The code stays text, so leading zeros survive.
void TestGoodsSave::codeCleaning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("upper case, blanks out, star to x") << " ab c*" << "ABCx";
    QTest::newRow("apostrophe as typed") << "a'b" << "A'B";
    QTest::newRow("question mark and quote as typed") << "x?\"" << "X?\"";
    QTest::newRow("leading zeros kept") << "0012" << "0012";
}

// Checks both the cleaned code in the outcome and the stored F1, so the two agree.
void TestGoodsSave::codeCleaning()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    FreshAccountSet set;
    const GoodsSaveOutcome out = SaveGoods(set.db(), GoodsSaveContext{}, input(typed, QStringLiteral("名")));
    QVERIFY(out.saved());
    QCOMPARE(out.cleaned.code, stored);
    QCOMPARE(cell(set.db(), "SELECT F1 FROM TA4").toString(), stored);
}

// Each row breaks exactly one field and expects that exact message. A code of only blanks counts
// as empty once cleaned. In the last row C1 exists but as a customer, so using it as a supplier is
// refused, and the message names only the part before the dot.
void TestGoodsSave::refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty code") << "code" << "  " << "编码不能为空！";
    QTest::newRow("empty name") << "name" << "" << "品名不能为空！";
    QTest::newRow("hash in code") << "code" << "A#1" << "编码中不能包含[#]这个符号！";
    QTest::newRow("unit that is a number") << "unit" << "5kg" << "计量单位不能是数字!";
    QTest::newRow("empty category") << "category" << "" << "所属类别不能为空！";
    QTest::newRow("unknown category") << "category" << "999.别的" << "所属类别编码输入错误！";
    QTest::newRow("customer as supplier") << "supplier" << "C1.客户" << "[C1]不是有效的供应商编码！";
}

void TestGoodsSave::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    FreshAccountSet set;
    AddUnit(set.db(), {QStringLiteral("C1"), QStringLiteral("客户"), UnitKind::Customer});
    GoodsInput in = input(QStringLiteral("G1"), QStringLiteral("螺丝"));
    // Marks the supplier box as shown so the supplier value takes part in the save; the
    // customer-as-supplier row depends on it.
    in.supplierShown = true;
    // Only the field named by the row is overwritten; the rest stay valid from input().
    if (field == "code") in.code = value;
    if (field == "name") in.name = value;
    if (field == "unit") in.unit = value;
    if (field == "category") in.category = value;
    if (field == "supplier") in.supplier = value;
    const GoodsSaveOutcome out = SaveGoods(set.db(), GoodsSaveContext{}, in);
    QCOMPARE(int(out.status), int(GoodsSaveOutcome::Status::Refused));
    QCOMPARE(out.message, message);
    // A refused save writes no goods row.
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM TA4").toInt(), 0);
}

// LS and LS001 already exist, and the typed "ls" cleans to the taken LS. Without pinyin codes the
// refusal carries no suggestion; with them it suggests LS002, skipping the taken LS001.
void TestGoodsSave::duplicateCode_data()
{
    QTest::addColumn<bool>("pinyin");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("plain refusal") << false << "";
    QTest::newRow("pinyin codes get the next free code") << true << "LS002";
}

void TestGoodsSave::duplicateCode()
{
    QFETCH(bool, pinyin);
    QFETCH(QString, suggestion);
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("LS"), QStringLiteral("螺丝")});
    AddGoods(set.db(), {QStringLiteral("LS001"), QStringLiteral("螺栓")});
    GoodsSaveContext ctx;
    ctx.pinyinCodes = pinyin;
    const GoodsSaveOutcome out = SaveGoods(set.db(), ctx, input(QStringLiteral("ls"), QStringLiteral("螺丝钉")));
    QCOMPARE(int(out.status), int(GoodsSaveOutcome::Status::DuplicateCode));
    QVERIFY(out.message.startsWith(QStringLiteral("[螺丝]已经使用了LS这个编码")));
    QCOMPARE(out.suggestion, suggestion);
    // The duplicate is only reported; both existing rows stay and nothing is added.
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM TA4").toInt(), 2);
}

// A new code with the same name as A1, and the same empty spec, is not saved at once. The outcome
// asks for confirmation, names A1 and writes nothing. Saving again with sameNameConfirmed set
// stores the second goods.
void TestGoodsSave::sameNameAndSpecAsksFirst()
{
    FreshAccountSet set;
    GoodsSpec g{QStringLiteral("A1"), QStringLiteral("螺丝")};
    AddGoods(set.db(), g);
    GoodsSaveContext ctx;
    GoodsSaveOutcome out = SaveGoods(set.db(), ctx, input(QStringLiteral("A2"), QStringLiteral("螺丝")));
    QCOMPARE(int(out.status), int(GoodsSaveOutcome::Status::AskSameName));
    QVERIFY(out.message.contains(QStringLiteral("的货品编码为[A1]")));
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM TA4").toInt(), 1);
    ctx.sameNameConfirmed = true;
    out = SaveGoods(set.db(), ctx, input(QStringLiteral("A2"), QStringLiteral("螺丝")));
    QVERIFY(out.saved());
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM TA4").toInt(), 2);
}

// Renaming X to Y must reach document lines (TB11), both sides of the structure (Bom F0 as product
// and F1 as part), KhPrice, RkPrice, and the TB1 headers whose zzcp is exactly X. The header with
// XX shows the match is exact, not a prefix.
void TestGoodsSave::editRenameCarriesIntoEveryReference()
{
    FreshAccountSet set;
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("X"), QStringLiteral("成品")});
    AddGoods(db, {QStringLiteral("P"), QStringLiteral("零件")});
    AddBomPart(db, QStringLiteral("X"), QStringLiteral("P"), 2);  // X as product
    // Z has no TA4 row; a Bom line may name a product that is not in the goods table.
    AddBomPart(db, QStringLiteral("Z"), QStringLiteral("X"), 1);  // X as a part of Z
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound, QStringLiteral("采购入库单"), false,
                     {{QStringLiteral("X"), 3, 2}}});
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('C1', 'X', 9)"));
    db.execute(QStringLiteral("INSERT INTO RkPrice (F1, F7) VALUES ('X', 4)"));
    db.execute(QStringLiteral("UPDATE TA4 SET F701 = 0.25 WHERE F1 = 'X'"));
    // An outbound header that assembled X, and one that assembled another product.
    db.execute(QStringLiteral("INSERT INTO TB1 (F1, F2, LB, zzcp, zzsl) VALUES ('CK1', '2024-05-14', 3, 'X', 2), "
                              "('CK2', '2024-05-14', 3, 'XX', 1)"));
    // The rowid is kept so the test can show the TA4 row is updated in place, not deleted and
    // inserted again.
    const qint64 rowid = db.scalar(QStringLiteral("SELECT rowid FROM TA4 WHERE F1 = 'X'")).toLongLong();

    GoodsInput in = input(QStringLiteral("Y"), QStringLiteral("成品"));
    in.feeRate = QStringLiteral("0.25");
    QVERIFY(SaveGoods(db, editing(QStringLiteral("X")), in).saved());

    QCOMPARE(db.scalar(QStringLiteral("SELECT rowid FROM TA4 WHERE F1 = 'Y'")).toLongLong(), rowid);
    // Each query must count exactly one row; QVERIFY2 prints the failing SQL.
    for (const char* sql : {"SELECT COUNT(*) FROM TB11 WHERE F1 = 'Y'", "SELECT COUNT(*) FROM Bom WHERE F0 = 'Y'",
                            "SELECT COUNT(*) FROM Bom WHERE F1 = 'Y'", "SELECT COUNT(*) FROM KhPrice WHERE F1 = 'Y'",
                            "SELECT COUNT(*) FROM RkPrice WHERE F1 = 'Y'", "SELECT COUNT(*) FROM TB1 WHERE zzcp = 'Y'",
                            "SELECT COUNT(*) FROM TB1 WHERE zzcp = 'XX'"})
        QVERIFY2(cell(db, QString::fromLatin1(sql)).toInt() == 1, sql);
    // No goods row or document line keeps the old code.
    QCOMPARE(cell(db, "SELECT COUNT(*) FROM TA4 WHERE F1 = 'X'").toInt(), 0);
    QCOMPARE(cell(db, "SELECT COUNT(*) FROM TB11 WHERE F1 = 'X'").toInt(), 0);
}

// The stored code is lower-case "ab" while the typed "AB" is cleaned to upper case. Editing from
// "ab" updates that row's name instead of reporting a duplicate or adding a second goods.
void TestGoodsSave::editKeepingItsCodeIsNoDuplicate()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("ab"), QStringLiteral("旧")});
    GoodsInput in = input(QStringLiteral("AB"), QStringLiteral("新"));
    QVERIFY(SaveGoods(set.db(), editing(QStringLiteral("ab")), in).saved());
    QCOMPARE(cell(set.db(), "SELECT F2 FROM TA4").toString(), QStringLiteral("新"));
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM TA4").toInt(), 1);
}

// The trigger aborts every update of KhPrice, so the rename fails partway. The DbError must reach
// the caller, the goods name and document line must still read as before, and no transaction may
// be left open. The whole rename rolls back as one unit.
void TestGoodsSave::failedEditChangesNothing()
{
    FreshAccountSet set;
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("X"), QStringLiteral("旧名")});
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound, QStringLiteral("采购入库单"), false,
                     {{QStringLiteral("X"), 3, 2}}});
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('C1', 'X', 9)"));
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON KhPrice BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    bool thrown = false;
    try {
        SaveGoods(db, editing(QStringLiteral("X")), input(QStringLiteral("Y"), QStringLiteral("新名")));
    } catch (const DbError&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(cell(db, "SELECT F2 FROM TA4 WHERE F1 = 'X'").toString(), QStringLiteral("旧名"));
    QCOMPARE(cell(db, "SELECT COUNT(*) FROM TB11 WHERE F1 = 'X'").toInt(), 1);
    QVERIFY(!db.inTransaction());
}

// Quotes, apostrophes, a question mark and a backslash in location and picture are stored exactly
// as typed. The remark loses its newline: "don't\nstack" is stored as "don'tstack", apostrophe
// kept.
void TestGoodsSave::quotesInLocationPictureAndRemarkSaveVerbatim()
{
    FreshAccountSet set;
    GoodsInput in = input(QStringLiteral("G1"), QStringLiteral("螺丝"));
    in.location = QStringLiteral("O'Brien's \"shelf\" 3?");
    in.picture = QStringLiteral("#PicPath#\\it's.jpg");
    in.remark = QStringLiteral("don't\nstack");
    QVERIFY(SaveGoods(set.db(), GoodsSaveContext{}, in).saved());
    QCOMPARE(cell(set.db(), "SELECT HW FROM TA4").toString(), in.location);
    QCOMPARE(cell(set.db(), "SELECT F9 FROM TA4").toString(), in.picture);
    QCOMPARE(cell(set.db(), "SELECT F6 FROM TA4").toString(), QStringLiteral("don'tstack"));
    // Saving again keeps them.
    in.code = QStringLiteral("G1");
    // An edit save of the same input must not change the stored location.
    QVERIFY(SaveGoods(set.db(), editing(QStringLiteral("G1")), in).saved());
    QCOMPARE(cell(set.db(), "SELECT HW FROM TA4").toString(), in.location);
}

// The window still shows stock 0 and cost 0 when a receipt of 5 at 2 is posted behind it. An edit
// without the opening right and with the cost box read-only must keep F8 5, F7 2 and Fje 10 (5 ×
// 2). It returns stockQty 5 from the database, yet still applies the new name.
void TestGoodsSave::editNeverWritesRunningFiguresFromBoxes()
{
    FreshAccountSet set;
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("X"), QStringLiteral("螺丝")});
    // The window shows the goods with stock 0 and cost 0 ...
    GoodsInput shown = input(QStringLiteral("X"), QStringLiteral("螺丝钉"));
    shown.cost = QStringLiteral("0.00");
    shown.costEditable = false;
    // ... while another workstation audits a receipt of 5 at 2.
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound, QStringLiteral("采购入库单"), false,
                     {{QStringLiteral("X"), 5, 2}}});
    // Posts RK1 so that stock already reads 5 before the save.
    PostDocument(db, PostingRules{}, QStringLiteral("RK1"), QStringLiteral("系统管理员"), {}, StoredKindRule(db, QStringLiteral("RK1")));
    QCOMPARE(num(db, "F8", "X"), 5.0);

    const GoodsSaveOutcome out = SaveGoods(db, editing(QStringLiteral("X"), false), shown);
    QVERIFY(out.saved());
    QCOMPARE(num(db, "F8", "X"), 5.0);
    QCOMPARE(num(db, "F7", "X"), 2.0);
    QCOMPARE(num(db, "Fje", "X"), 10.0);
    QCOMPARE(out.stockQty, 5.0);
    QCOMPARE(cell(db, "SELECT F2 FROM TA4").toString(), QStringLiteral("螺丝钉"));
}

// Stock already holds the posted receipt of 5 at 2, amount 10. An admin edit sets the opening
// figures to 10 for 40, so V4 = 40 / 10 = 4, stock = 10 + 5 = 15 and amount = 40 + 10 = 50. The
// cost becomes 50 / 15 = 3.333, and because the box shows 2.00 a notice gives 3.33.
void TestGoodsSave::editedOpeningFiguresRecostTheGoods()
{
    FreshAccountSet set;
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("X"), QStringLiteral("螺丝")});
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound, QStringLiteral("采购入库单"), false,
                     {{QStringLiteral("X"), 5, 2}}});
    PostDocument(db, PostingRules{}, QStringLiteral("RK1"), QStringLiteral("系统管理员"), {}, StoredKindRule(db, QStringLiteral("RK1")));
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("螺丝"));
    in.openingQty = QStringLiteral("10");
    in.openingAmount = QStringLiteral("40");
    in.cost = QStringLiteral("2.00");
    in.costEditable = false;
    const GoodsSaveOutcome out = SaveGoods(db, editing(QStringLiteral("X")), in);
    QVERIFY(out.saved());
    QCOMPARE(num(db, "V3", "X"), 10.0);
    QCOMPARE(num(db, "V4", "X"), 4.0);
    QCOMPARE(num(db, "F8", "X"), 15.0);
    QCOMPARE(num(db, "Fje", "X"), 50.0);
    QCOMPARE(out.stockQty, 15.0);
    QCOMPARE(out.notices.size(), 1);
    QVERIFY(out.notices[0].contains(QStringLiteral("当前成本单价应为: 3.33")));
}

// The goods was seeded with opening 2 at 3, total 6. A non-admin edit typing opening 100 for 1
// still saves, but the opening figures and stock stay as seeded.
void TestGoodsSave::openingFiguresNeedTheRight()
{
    FreshAccountSet set;
    Database& db = set.db();
    GoodsSpec g{QStringLiteral("X"), QStringLiteral("螺丝")};
    g.openingQty = 2;
    g.openingPrice = 3;
    g.openingAmount = 6;
    g.stock = 2;
    g.cost = 3;
    g.amount = 6;
    AddGoods(db, g);
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("螺丝"));
    in.openingQty = QStringLiteral("100");
    in.openingAmount = QStringLiteral("1");
    in.costEditable = false;
    QVERIFY(SaveGoods(db, editing(QStringLiteral("X"), false), in).saved());
    QCOMPARE(num(db, "V3", "X"), 2.0);
    QCOMPARE(num(db, "V5", "X"), 6.0);
    QCOMPARE(num(db, "F8", "X"), 2.0);
}

void TestGoodsSave::openingChangesOnlyWithQuantityOrAmount_data()
{
    // What the list showed (columns 12 and 13) and what the boxes hold at the save.
    QTest::addColumn<QString>("shownQty");
    // Opening figures are recomputed only when the quantity or amount box differs from what the
    // list showed. A typed cost alone does not count. The seeded amount 1.234 is shown as 1.23, so
    // a box left at 1.23 is no change. Typing quantity 2 with amount 6, or amount 5, recosts.
    QTest::addColumn<QString>("shownAmount");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("recosted");
    QTest::newRow("cost typed without opening quantity") << "0" << "" << "0" << "" << "7" << false;
    QTest::newRow("amount shown rounded, left as shown") << "0" << "1.23" << "0" << "1.23" << "" << false;
    QTest::newRow("quantity typed") << "0" << "" << "2" << "6" << "" << true;
    QTest::newRow("amount typed") << "0" << "1.23" << "0" << "5" << "" << true;
}

// Each row edits a goods seeded with opening amount 1.234 and price 1.5, after a posted receipt of
// 5 at 2.
void TestGoodsSave::openingChangesOnlyWithQuantityOrAmount()
{
    QFETCH(QString, shownQty);
    QFETCH(QString, shownAmount);
    QFETCH(QString, qty);
    QFETCH(QString, amount);
    QFETCH(QString, cost);
    QFETCH(bool, recosted);
    FreshAccountSet set;
    Database& db = set.db();
    GoodsSpec g{QStringLiteral("X"), QStringLiteral("螺丝")};
    g.openingAmount = 1.234;
    g.openingPrice = 1.5;
    AddGoods(db, g);
    AddDocument(db, {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound, QStringLiteral("采购入库单"), false,
                     {{QStringLiteral("X"), 5, 2}}});
    PostDocument(db, PostingRules{}, QStringLiteral("RK1"), QStringLiteral("系统管理员"), {}, StoredKindRule(db, QStringLiteral("RK1")));
    // Joins all six running and opening columns into one string, so a single comparison proves
    // none of them moved.
    const QString running = QStringLiteral("SELECT F7 || '/' || F8 || '/' || Fje || '/' || V3 || '/' || V4 || '/' || V5 FROM TA4");
    const QString before = cell(db, running).toString();
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("螺丝"));
    in.openingQty = qty;
    in.openingAmount = amount;
    in.cost = cost;
    GoodsSaveContext ctx = editing(QStringLiteral("X"));
    // The shown values stand for what the list displayed, and are compared with the box texts at
    // save time.
    ctx.shownOpeningQty = shownQty;
    ctx.shownOpeningAmount = shownAmount;
    QVERIFY(SaveGoods(db, ctx, in).saved());
    if (recosted) {
        // BoxValue turns the box text into the number the save is expected to store; row "amount
        // typed" leaves quantity "0", so V3 becomes 0.
        QCOMPARE(num(db, "V3", "X"), BoxValue(qty));
        QCOMPARE(num(db, "V5", "X"), BoxValue(amount));
    } else {
        // The goods keeps its opening figures and the cost its receipts gave it.
        QCOMPARE(cell(db, running).toString(), before);
    }
}

// With the inbound reference-price setting off, no history rows are written. With it on, adding at
// 5 writes one row; an edit that keeps 5 adds none, and one that changes to 6 adds a second. A
// price of 0 writes no row on either save.
void TestGoodsSave::referencePriceHistory_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<QString>("newPrice");
    QTest::addColumn<QString>("editPrice");
    QTest::addColumn<int>("rows");
    QTest::newRow("setting off") << false << "5" << "6" << 0;
    QTest::newRow("new goods, then unchanged") << true << "5" << "5" << 1;
    QTest::newRow("new goods, then changed") << true << "5" << "6" << 2;
    QTest::newRow("price 0 writes none") << true << "0" << "0" << 0;
}

// Each row first adds the goods, then edits it; the RkPrice count covers both saves.
void TestGoodsSave::referencePriceHistory()
{
    QFETCH(bool, setting);
    QFETCH(QString, newPrice);
    QFETCH(QString, editPrice);
    QFETCH(int, rows);
    FreshAccountSet set;
    GoodsSaveContext ctx;
    ctx.inboundRefPrice = setting;
    ctx.operatorName = QStringLiteral("张三");
    GoodsInput in = input(QStringLiteral("G1"), QStringLiteral("螺丝"));
    in.refPrice = newPrice;
    QVERIFY(SaveGoods(set.db(), ctx, in).saved());
    GoodsSaveContext edit = editing(QStringLiteral("G1"));
    edit.inboundRefPrice = setting;
    // The price when the edit window opened; the save compares the box with it to tell whether the
    // price changed.
    edit.editStartRefPrice = BoxValue(newPrice);
    edit.operatorName = ctx.operatorName;
    in.refPrice = editPrice;
    QVERIFY(SaveGoods(set.db(), edit, in).saved());
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM RkPrice").toInt(), rows);
    // Each history row records the operator name from the context in F9.
    if (rows)
        QCOMPARE(cell(set.db(), "SELECT F9 FROM RkPrice").toString(), QStringLiteral("张三"));
}

// The part P costs 50, and the structure uses 2 of it at 50, so the structure cost is 2 × 50 =
// 100. A fee rate of 0.1 adds 10, giving a reference price of 110. That price is returned, stored
// in TA4 RkF7 and written to the RkPrice history.
void TestGoodsSave::costPlusFeeRollsUpTheStructure()
{
    FreshAccountSet set;
    GoodsSpec p{QStringLiteral("P"), QStringLiteral("零件")};
    p.cost = 50;
    AddGoods(set.db(), p);
    GoodsSaveContext ctx;
    ctx.inboundRefPrice = true;
    ctx.costPlusFeePrice = true;
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("成品"));
    // structureOffered means the window shows the structure box, and composite means it is ticked;
    // the structure is used only with both set.
    in.structureOffered = in.composite = true;
    in.feeRate = QStringLiteral("0.1");
    StructureLine l;
    l.part = QStringLiteral("P");
    l.usage = 2;
    l.price = 50;
    in.structure = {l};
    const GoodsSaveOutcome out = SaveGoods(set.db(), ctx, in);
    QVERIFY(out.saved());
    QCOMPARE(out.refPrice, 110.0);
    QCOMPARE(num(set.db(), "RkF7", "X"), 110.0);
    QCOMPARE(cell(set.db(), "SELECT F7 FROM RkPrice").toDouble(), 110.0);
}

// Saving a ticked structure stores F11 as "1" and class Fcplj 1. F711 = usage 3 × price 2.5 = 7.5,
// and one Bom line carries usage 3 in F6 and the remark, apostrophe kept, in F8.
void TestGoodsSave::structureIsSavedWithTheGoods()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("P1"), QStringLiteral("零件一")});
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("成品"));
    in.structureOffered = in.composite = true;
    StructureLine l;
    l.part = QStringLiteral("P1");
    l.usage = 3;
    l.price = 2.5;
    l.remark = QStringLiteral("it's");
    in.structure = {l};
    QVERIFY(SaveGoods(set.db(), GoodsSaveContext{}, in).saved());
    QCOMPARE(cell(set.db(), "SELECT F11 FROM TA4 WHERE F1 = 'X'").toString(), QStringLiteral("1"));
    QCOMPARE(cell(set.db(), "SELECT Fcplj FROM TA4 WHERE F1 = 'X'").toInt(), 1);
    QCOMPARE(cell(set.db(), "SELECT F711 FROM TA4 WHERE F1 = 'X'").toDouble(), 7.5);
    QCOMPARE(cell(set.db(), "SELECT F6 FROM Bom WHERE F0 = 'X' AND F1 = 'P1'").toDouble(), 3.0);
    QCOMPARE(cell(set.db(), "SELECT F8 FROM Bom").toString(), QStringLiteral("it's"));
}

// Existing Bom lines survive a save from a window without the structure box. They are deleted only
// when the box is offered and unticked, and F11 then becomes "0".
void TestGoodsSave::untickedStructureIsRemoved()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("X"), QStringLiteral("成品")});
    AddBomPart(set.db(), QStringLiteral("X"), QStringLiteral("P1"), 1);
    // A window that does not offer the structure leaves it alone ...
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("成品"));
    QVERIFY(SaveGoods(set.db(), editing(QStringLiteral("X")), in).saved());
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM Bom").toInt(), 1);
    // ... one that offers it and has the box unticked removes it.
    in.structureOffered = true;
    in.composite = false;
    QVERIFY(SaveGoods(set.db(), editing(QStringLiteral("X")), in).saved());
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM Bom").toInt(), 0);
    QCOMPARE(cell(set.db(), "SELECT F11 FROM TA4").toString(), QStringLiteral("0"));
}

// The class is set by the window, not by the ticked box. A window offering the box saves a product
// (Fcplj 1) even when unticked; an edit from a window without the box turns it back into a part
// (0).
void TestGoodsSave::classFollowsTheWindow()
{
    FreshAccountSet set;
    GoodsInput in = input(QStringLiteral("X"), QStringLiteral("零件"));
    in.structureOffered = true;  // offered but not ticked: still a finished product
    QVERIFY(SaveGoods(set.db(), GoodsSaveContext{}, in).saved());
    QCOMPARE(cell(set.db(), "SELECT Fcplj FROM TA4").toInt(), 1);
    in.structureOffered = false;  // a window without the box saves a part
    QVERIFY(SaveGoods(set.db(), editing(QStringLiteral("X")), in).saved());
    QCOMPARE(cell(set.db(), "SELECT Fcplj FROM TA4").toInt(), 0);
}

// DeleteGoods trims the code, so " P " deletes P. It removes the TA4 row and every Bom line naming
// P as product (P→Q) or as part (X→P), leaving X→R. The KhPrice row for P is kept.
void TestGoodsSave::deleteRemovesTheGoodsAndItsStructureLines()
{
    FreshAccountSet set;
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("P"), QStringLiteral("零件")});
    AddBomPart(db, QStringLiteral("X"), QStringLiteral("P"), 2);
    AddBomPart(db, QStringLiteral("P"), QStringLiteral("Q"), 1);
    AddBomPart(db, QStringLiteral("X"), QStringLiteral("R"), 1);
    db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7) VALUES ('C1', 'P', 9)"));
    DeleteGoods(db, QStringLiteral(" P "));
    QCOMPARE(cell(db, "SELECT COUNT(*) FROM TA4").toInt(), 0);
    QCOMPARE(cell(db, "SELECT COUNT(*) FROM Bom").toInt(), 1);
    QCOMPARE(cell(db, "SELECT F1 FROM Bom").toString(), QStringLiteral("R"));
    QCOMPARE(cell(db, "SELECT COUNT(*) FROM KhPrice").toInt(), 1);
}

// A code on a document line is in use even with blanks around it. A code found only in a structure
// is not. An empty code is reported as in use.
void TestGoodsSave::codeInUse_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("inUse");
    QTest::newRow("on a document line") << "X" << true;
    QTest::newRow("blanks around") << " X " << true;
    QTest::newRow("only in a structure") << "P" << false;
    QTest::newRow("empty code") << "" << true;
}

void TestGoodsSave::codeInUse()
{
    QFETCH(QString, code);
    QFETCH(bool, inUse);
    FreshAccountSet set;
    AddDocument(set.db(), {QStringLiteral("RK1"), QDate(2024, 5, 13), QString(), DocKind::Inbound, QStringLiteral("采购入库单"), false,
                           {{QStringLiteral("X"), 1, 1}}});
    AddBomPart(set.db(), QStringLiteral("X"), QStringLiteral("P"), 1);
    QCOMPARE(GoodsCodeInUse(set.db(), code), inUse);
}

// The trailing run of digits is incremented and its width kept, so HP-0099 gives HP-0100. A run of
// all nines widens, so A99 gives A100. A code with no trailing digits gets a 1 appended, so X9Y
// gives X9Y1. A 13-digit run gives an empty result.
void TestGoodsSave::serialCode_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("next");
    QTest::newRow("padded run") << "HP-0099" << "HP-0100";
    QTest::newRow("keeps zeros") << "A0012" << "A0013";
    QTest::newRow("grows") << "A99" << "A100";
    QTest::newRow("digits only grow") << "999" << "1000";
    QTest::newRow("year") << "2024" << "2025";
    QTest::newRow("no digits") << "ABC" << "ABC1";
    QTest::newRow("digit inside") << "X9Y" << "X9Y1";
    QTest::newRow("zeros") << "0009" << "0010";
    QTest::newRow("past 32 bits") << "6901234567890" << "";
}

void TestGoodsSave::serialCode()
{
    QFETCH(QString, last);
    QFETCH(QString, next);
    QCOMPARE(NextSerialCode(last), next);
}

// The prefix takes a three-digit counter starting at 001 and skips codes already in TA4: A001 is
// taken, so A gives A002, while B gives B001.
void TestGoodsSave::suggestionSkipsTakenCodes()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("A001"), QStringLiteral("甲")});
    QCOMPARE(SuggestFreeCode(set.db(), QStringLiteral("A")), QStringLiteral("A002"));
    QCOMPARE(SuggestFreeCode(set.db(), QStringLiteral("B")), QStringLiteral("B001"));
}

// Converting to Product sets Fcplj 1 and converting back to Part sets 0.
void TestGoodsSave::classConversion()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("X"), QStringLiteral("甲")});
    ConvertGoodsClass(set.db(), QStringLiteral("X"), GoodsClass::Product);
    QCOMPARE(cell(set.db(), "SELECT Fcplj FROM TA4").toInt(), 1);
    ConvertGoodsClass(set.db(), QStringLiteral("X"), GoodsClass::Part);
    QCOMPARE(cell(set.db(), "SELECT Fcplj FROM TA4").toInt(), 0);
}


// Each row puts text that is refused as a number into one box: letters, two dots, a thousands
// comma, the exponent form 1e308 and a percent sign. The field column is the box label the message
// must contain.
void TestGoodsSave::figureThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("opening quantity") << "初始数量" << "abc";
    QTest::newRow("opening amount") << "初始金额" << "12..5";
    QTest::newRow("sale price") << "销售参考价" << "1,000";
    QTest::newRow("minimum stock") << "库存底限" << "1e308";
    QTest::newRow("fee rate") << "费用率" << "5%";
}

// A figure that is no number is refused, naming the field; nothing is stored
// (it never becomes 0).
void TestGoodsSave::figureThatIsNoNumberIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    FreshAccountSet set;
    GoodsInput in = input(QStringLiteral("N1"), QStringLiteral("数字"));
    // Maps the label to its box; any label not listed falls through to the fee rate.
    QString* target = field == QStringLiteral("初始数量")     ? &in.openingQty
                      : field == QStringLiteral("初始金额")   ? &in.openingAmount
                      : field == QStringLiteral("销售参考价") ? &in.salePrice
                      : field == QStringLiteral("库存底限")   ? &in.minStock
                                                              : &in.feeRate;
    *target = text;
    GoodsSaveContext ctx;
    const GoodsSaveOutcome out = SaveGoods(set.db(), ctx, in);
    QVERIFY(!out.saved());
    // The message must name both the box and the offending text; qPrintable shows the message if
    // the check fails.
    QVERIFY2(out.message.contains(field) && out.message.contains(text), qPrintable(out.message));
    // A refused figure stores nothing rather than saving the goods with 0.
    QCOMPARE(cell(set.db(), "SELECT COUNT(*) FROM TA4 WHERE F1 = 'N1'").toInt(), 0);
}

VX_REGISTER_TEST(TestGoodsSave)
#include "tst_goodssave.moc"
