/*
 * Exercises the category, quotation and unit-picker services directly against the database of a
 * FreshAccountSet. Each test builds its own set, so no state carries from one to the next.
 * Categories are saved with SaveCategory and checked by reading TA3 and the goods table TA4.
 * Quotations go through NewQuoteLine, StoreQuote and the other quote calls and are read back from
 * KhPrice. The unit picker's list, items and quick add run over the units that someUnits puts into
 * TA1, and each _data method feeds its rows to the slot of the same name.
 */
#include "basicdata/Categories.h"
#include "basicdata/Quotations.h"
#include "basicdata/UnitPicker.h"
#include "core/Kinds.h"
#include "platform/Database.h"
#include "support/Builders.h"
#include "RecordFixture.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// Categories, quotations and the unit picker's list and quick add, without a window.
class TestOtherServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void categoryRenameCarriesIntoGoods();
    void categoryRefusalsAndInUse();
    void quotationStoredOncePerCustomerAndGoods();
    void quotationsLoadInGoodsOrder();
    void pickerLists_data();
    void pickerLists();
    void unitItems_data();
    void unitItems();
    void quickAdd_data();
    void quickAdd();
};

namespace {

// Puts supplier S1, customers C1 and C2 and department D1 into TA1, then sets SCSF = 1 on C2. The
// picker rows that list C2 among the suppliers show that this flag makes C2 the dual-role unit.
void someUnits(Database& db)
{
    AddUnit(db, {QStringLiteral("S1"), QStringLiteral("甲供应"), UnitKind::Supplier});
    AddUnit(db, {QStringLiteral("C1"), QStringLiteral("乙客户"), UnitKind::Customer});
    AddUnit(db, {QStringLiteral("C2"), QStringLiteral("丙两用"), UnitKind::Customer});
    AddUnit(db, {QStringLiteral("D1"), QStringLiteral("丁部门"), UnitKind::Department});
    db.execute(QStringLiteral("UPDATE TA1 SET SCSF = 1, F5 = 'fax-ab' WHERE F1 = 'C2'"));
}

}  // namespace

void TestOtherServices::categoryRenameCarriesIntoGoods()
{
    FreshAccountSet set;
    Database& db = set.db();
    // The code is given with blanks and in lower case, and the name with a quote. The checks below
    // show that the save writes the cleaned code back into the record, ' a 1' becoming 'A1', and
    // keeps the quote in the name.
    CategoryRecord r{QStringLiteral(" a 1"), QStringLiteral("五金's")};
    QCOMPARE(SaveCategory(db, r, true, {}, {}).status, RecordSaveStatus::Saved);
    QCOMPARE(r.code, QStringLiteral("A1"));
    QCOMPARE(r.name, QStringLiteral("五金's"));
    AddGoods(db, {QStringLiteral("G1"), QStringLiteral("螺丝"), QStringLiteral("A1")});
    CategoryRecord same{QStringLiteral("A1"), QStringLiteral("五金")};
    // Saving with the old code passed as both originals and the code unchanged only alters the
    // name, and it must still answer Saved.
    QCOMPARE(SaveCategory(db, same, false, QStringLiteral("A1"), QStringLiteral("A1")).status, RecordSaveStatus::Saved);
    CategoryRecord renamed{QStringLiteral("B1"), QStringLiteral("五金")};
    // Changing the code from A1 to B1 is a rename that the goods must follow: G1's category in F3
    // of TA4 reads B1 afterwards.
    QCOMPARE(SaveCategory(db, renamed, false, QStringLiteral("A1"), QStringLiteral("A1")).status,
             RecordSaveStatus::Saved);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F3 FROM TA4")).toString(), QStringLiteral("B1"));
    // A count of two shows the rename replaced the A1 row instead of adding one beside it.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TA3")).toInt(), 2);  // 000 and B1
}

void TestOtherServices::categoryRefusalsAndInUse()
{
    FreshAccountSet set;
    Database& db = set.db();
    CategoryRecord taken{QStringLiteral("000"), QStringLiteral("x")};
    // A fresh set already holds 000, so a new category with that code is refused, and the result
    // names the category holding it.
    const RecordSaveResult r = SaveCategory(db, taken, true, {}, {});
    QCOMPARE(r.status, RecordSaveStatus::CodeTaken);
    QCOMPARE(r.holderName, QStringLiteral("无类别"));
    CategoryRecord point{QStringLiteral("a.b"), QStringLiteral("x")};
    // A point anywhere in the code is refused.
    QCOMPARE(SaveCategory(db, point, true, {}, {}).status, RecordSaveStatus::CodeHasPoint);
    // In a fresh set no category other than 000 exists, and no goods use 000 yet.
    QVERIFY(!OtherCategoryExists(db, QStringLiteral("000")));
    QVERIFY(!CategoryCodeInUse(db, QStringLiteral("000")));
    // G1 is added without a category, and from then on 000 counts as in use.
    AddGoods(db, {QStringLiteral("G1"), QStringLiteral("螺丝")});
    QVERIFY(CategoryCodeInUse(db, QStringLiteral("000")));
}

// A quotation stored again for the same customer and goods takes the new
// values: one row per customer and goods.
void TestOtherServices::quotationStoredOncePerCustomerAndGoods()
{
    FreshAccountSet set;
    Database& db = set.db();
    // The sixth builder field gives G1 the price 2.5, which NewQuoteLine copies into the new line
    // as the text "2.5".
    AddGoods(db, {QStringLiteral("G1"), QStringLiteral("螺丝"), QStringLiteral("000"), QStringLiteral("个"), 0, 2.5});
    std::optional<QuoteLine> line = NewQuoteLine(db, QStringLiteral("G1"), QStringLiteral("2024-5-13"));
    QVERIFY(line);
    QCOMPARE(line->price, QStringLiteral("2.5"));
    // Goods with an unknown code give no line at all.
    QVERIFY(!NewQuoteLine(db, QStringLiteral("NONE"), {}));
    // Joins every KhPrice row as customer:goods:price:remark:date, with a blank between rows.
    // ifnull keeps a NULL remark from nulling the whole row, and with no rows group_concat yields
    // NULL, which reads as an empty QString.
    const auto stored = [&db] {
        return db.scalar(QStringLiteral("SELECT group_concat(F0 || ':' || F1 || ':' || F7 || ':' || ifnull(F8, '') "
                                        "|| ':' || F9, ' ') FROM KhPrice"))
            .toString();
    };
    StoreQuote(db, QStringLiteral("K1"), *line);
    QCOMPARE(stored(), QStringLiteral("K1:G1:2.5::2024-5-13"));
    // The price text '4元' is stored as the number 4.0, with the trailing character dropped.
    // Storing again for K1 and G1 overwrites the one row instead of adding a second.
    line->price = QStringLiteral("4元");
    line->remark = QStringLiteral("旧");
    StoreQuote(db, QStringLiteral("K1"), *line);
    QCOMPARE(stored(), QStringLiteral("K1:G1:4.0:旧:2024-5-13"));
    // Price and remark can also be stored one at a time, and the remark call also replaces the
    // date, here with 2024-6-1.
    StoreQuotePrice(db, QStringLiteral("K1"), QStringLiteral("G1"), 5);
    StoreQuoteRemark(db, QStringLiteral("K1"), QStringLiteral("G1"), QStringLiteral("新"), QStringLiteral("2024-6-1"));
    QCOMPARE(stored(), QStringLiteral("K1:G1:5.0:新:2024-6-1"));
    // MoveQuotes hands K1's rows to K2 within the session that BeginQuoteSession opens for K1.
    MoveQuotes(db, BeginQuoteSession(db, QStringLiteral("K1")), QStringLiteral("K1"), QStringLiteral("K2"));
    QCOMPARE(stored(), QStringLiteral("K2:G1:5.0:新:2024-6-1"));
    // Deleting the only row leaves KhPrice empty, so the joined text is empty.
    DeleteQuote(db, QStringLiteral("K2"), QStringLiteral("G1"));
    QCOMPARE(stored(), QString());
}

void TestOtherServices::quotationsLoadInGoodsOrder()
{
    FreshAccountSet set;
    Database& db = set.db();
    // Only G2 exists as goods, so G1 is quoted without a TA4 row. The UPDATE gives every goods the
    // spec M6.
    AddGoods(db, {QStringLiteral("G2"), QStringLiteral("垫片")});
    db.execute(QStringLiteral("UPDATE TA4 SET F5 = 'M6'"));
    // K1 quotes two goods; the G2 row carries the text XABY in F8 and FColor 255. The K2 row must
    // not be loaded for K1.
    db.executeScript(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F8, FColor) VALUES ('K1', 'G2', 3, 'XABY', 255);"
                                    "INSERT INTO KhPrice (F0, F1, F7) VALUES ('K1', 'G1', 1.5);"
                                    "INSERT INTO KhPrice (F0, F1, F7) VALUES ('K2', 'G1', 9)"));
    // The lines come back in goods-code order, G1 before G2, with prices formatted by '#0.00', so
    // 1.5 reads 1.50.
    const QVector<QuoteLine> lines = LoadQuotes(db, QStringLiteral("K1"), QStringLiteral("#0.00"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].goods, QStringLiteral("G1"));  // goods gone: no name
    QCOMPARE(lines[0].nameSpec, QString());
    QCOMPARE(lines[0].price, QStringLiteral("1.50"));
    // Name and spec are joined with nothing between them, and FColor arrives as the line's fore
    // value.
    QCOMPARE(lines[1].nameSpec, QStringLiteral("垫片M6"));
    QCOMPARE(lines[1].fore, 255);
    QCOMPARE(FindQuoteLine(lines, 4, QStringLiteral("ab"), true), 1);
    QCOMPARE(FindQuoteLine(lines, 4, QStringLiteral("ab"), false), -1);
}

void TestOtherServices::pickerLists_data()
{
    // By the rows below, kind 0 lists suppliers, 1 customers, 8 departments, 80 departments with
    // suppliers, and 81 departments with customers. dualRoleSetting is the stored setting,
    // noDualRole the caller's own refusal, and name the text in the name box. expected lists the
    // codes in the order the picker gives them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dualRoleSetting");
    QTest::addColumn<bool>("noDualRole");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("suppliers") << 0 << false << false << "" << QStringList{"S1"};
    QTest::newRow("suppliers with dual role") << 0 << true << false << "" << QStringList{"C2", "S1"};
    QTest::newRow("caller refuses dual role") << 0 << true << true << "" << QStringList{"S1"};
    // Departments never take in dual-role units, even with the setting on.
    QTest::newRow("departments never") << 8 << true << false << "" << QStringList{"D1"};
    QTest::newRow("inbound side") << 80 << false << false << "" << QStringList{"D1", "S1"};
    QTest::newRow("outbound side") << 81 << false << false << "" << QStringList{"C1", "C2", "D1"};
    QTest::newRow("name filter") << 81 << false << false << "客户" << QStringList{"C1"};
    // A '%' in the name box is taken literally and matches no customer's name.
    QTest::newRow("percent is literal") << 1 << false << false << "%" << QStringList{};
}

void TestOtherServices::pickerLists()
{
    QFETCH(int, kind);
    QFETCH(bool, dualRoleSetting);
    QFETCH(bool, noDualRole);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    FreshAccountSet set;
    someUnits(set.db());
    // Deleting before inserting leaves exactly one row 1616 in sysinfo, and it holds this row's
    // dualRoleSetting.
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 1616"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (1616, ?)"), {dualRoleSetting ? 1 : 0});
    UnitPickerBoxes boxes;
    // Box 1 carries the name filter.
    boxes[1] = name;
    // Whether dual-role units join the list is decided first, from the stored setting, the kind
    // and the caller's refusal. That decision is then handed to ListPickerUnits.
    const bool dual = PickerOffersDualRole(set.db(), kind, noDualRole);
    QCOMPARE(ListCodes(ListPickerUnits(set.db(), kind, dual, boxes)), expected);
}

void TestOtherServices::unitItems_data()
{
    // Each item reads code.name. dualRole adds dual-role units of other kinds, blanksToo also
    // lists units with a NULL name and trims names, and kindBeforeCode sorts by kind before code
    // instead of by code alone.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dualRole");
    QTest::addColumn<bool>("blanksToo");
    QTest::addColumn<bool>("kindBeforeCode");
    QTest::addColumn<QStringList>("expected");
    // S0's name has blanks around it, S2 has none (NULL), S3 an empty one.
    QTest::newRow("as stored, no name left out") << 0 << false << false << false
                                                 << QStringList{"S0. 戊供应 ", "S1.甲供应", "S3."};
    QTest::newRow("dual-role units of any kind") << 0 << true << false << false
                                                 << QStringList{"C2.丙两用", "S0. 戊供应 ", "S1.甲供应", "S3."};
    QTest::newRow("blanks too, trimmed") << 0 << true << true << false
                                         << QStringList{"C2.丙两用", "S0.戊供应", "S1.甲供应", "S2.", "S3."};
    QTest::newRow("customers") << 1 << false << false << false << QStringList{"C1.乙客户", "C2.丙两用"};
    // With kindBeforeCode set, the suppliers come first, then the dual-role customer C2, then the
    // department.
    QTest::newRow("inbound side in kind order") << 80 << true << false << true
                                                << QStringList{"S0. 戊供应 ", "S1.甲供应", "S3.", "C2.丙两用", "D1.丁部门"};
    QTest::newRow("inbound side in code order") << 80 << false << false << false
                                                << QStringList{"D1.丁部门", "S0. 戊供应 ", "S1.甲供应", "S3."};
    QTest::newRow("outbound side in kind order") << 81 << false << false << true
                                                 << QStringList{"C1.乙客户", "C2.丙两用", "D1.丁部门"};
    // A department list shows D1 alone, whatever blanksToo says.
    QTest::newRow("departments") << 8 << false << true << false << QStringList{"D1.丁部门"};
}

void TestOtherServices::unitItems()
{
    QFETCH(int, kind);
    QFETCH(bool, dualRole);
    QFETCH(bool, blanksToo);
    QFETCH(bool, kindBeforeCode);
    QFETCH(QStringList, expected);
    FreshAccountSet set;
    someUnits(set.db());
    // The extra rows are written straight into TA1 with LB 0, the value that quickAdd shows a
    // supplier is stored with.
    set.db().execute(QStringLiteral("INSERT INTO TA1 (F1, F2, LB) VALUES ('S0', ' 戊供应 ', 0), ('S2', NULL, 0), "
                                    "('S3', '', 0)"));
    QCOMPARE(UnitItems(set.db(), kind, {.dualRole = dualRole, .blanksToo = blanksToo, .kindBeforeCode = kindBeforeCode}),
             expected);
}

void TestOtherServices::quickAdd_data()
{
    // pickKind is the picker's kind, and storedKind is the LB the new row gets, or -1 when no row
    // is stored. shown is the code box after the add: the code comes back without blanks and in
    // upper case even when it is refused, so 'n 1' gives 'N1' and 'a.b' gives 'A.B'.
    QTest::addColumn<int>("pickKind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("storedKind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("supplier") << 0 << "n 1" << int(RecordSaveStatus::Saved) << 0 << "N1";
    // The inbound side (80) stores a supplier and the outbound side (81) a customer.
    QTest::newRow("inbound side adds a supplier") << 80 << "n2" << int(RecordSaveStatus::Saved) << 0 << "N2";
    QTest::newRow("outbound side adds a customer") << 81 << "n3" << int(RecordSaveStatus::Saved) << 1 << "N3";
    QTest::newRow("department") << 8 << "n4" << int(RecordSaveStatus::Saved) << 8 << "N4";
    // When picking suppliers, customer C1's code is still refused, because codes are shared across
    // kinds.
    QTest::newRow("customer's code") << 0 << "c1" << int(RecordSaveStatus::CodeTaken) << -1 << "C1";
    QTest::newRow("point") << 0 << "a.b" << int(RecordSaveStatus::CodeHasPoint) << -1 << "A.B";
    QTest::newRow("empty") << 0 << " " << int(RecordSaveStatus::EmptyCode) << -1 << "";
}

void TestOtherServices::quickAdd()
{
    QFETCH(int, pickKind);
    QFETCH(QString, code);
    QFETCH(int, status);
    QFETCH(int, storedKind);
    QFETCH(QString, shown);
    FreshAccountSet set;
    someUnits(set.db());
    // Box 0 is the code, box 1 a name with a quote in it, and box 5 a remark.
    UnitPickerBoxes boxes{code, QStringLiteral("新单位'"), {}, {}, {}, QStringLiteral("备注")};
    QCOMPARE(int(QuickAddUnit(set.db(), pickKind, boxes).status), status);
    QCOMPARE(boxes[0], shown);
    // The lookup matches code and name together, so after a refusal it finds no row (C1 holds
    // another name), and the kind reads -1.
    const std::optional<QVariant> kind =
        set.db().scalarRow(QStringLiteral("SELECT LB FROM TA1 WHERE F1 = ? AND F2 = ?"), {shown, QStringLiteral("新单位'")});
    QCOMPARE(kind ? kind->toInt() : -1, storedKind);
}

VX_REGISTER_TEST(TestOtherServices)
#include "tst_otherservices.moc"
