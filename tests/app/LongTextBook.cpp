/*
 * Fills a fresh account set with one supplier, one customer, one department and one goods, then
 * adds and posts one stock document of each of five kinds and saves four vouchers, all dated
 * today. The main menu and settings are loaded and operator 001 logged in first, because the type
 * names come from the menu captions and the posting rules are read from the app. Each document is
 * added to the database before it is posted, since its kind rule is read back from the stored row.
 * A failed voucher save fails the calling test.
 */
#include "app/LongTextBook.h"

#include "accounts/VoucherService.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/MenuModel.h"
#include "core/Posting.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/PostingReference.h"

#include <QTest>

void longTextBook(FreshAccountSet& set, bool shortUnitNames)
{
    App& app = set.app();
    Database& db = set.db();
    BuildMainMenu(app.Menus);
    LoadSettings(app);
    set.loginAs(QStringLiteral("001"));
    app.CanSeeCost = -1;
    app.CanSeeProfit = -1;
    // Sales shown beside the issues, so that every statistics member opens.
    for (const DocType type : {DocType::SalesDelivery, DocType::CustomerReturn})
        app.Menus.setVisible(DocTypeMenuItem(type), true);
    // With shortUnitNames the supplier is named in four characters instead of sixteen, and the
    // customer and department are shortened the same way.
    AddUnit(db, {QStringLiteral("S000000001"),
                 shortUnitNames ? QStringLiteral("长江贸易") : QStringLiteral("上海浦东新区长江国际贸易有限公司"),
                 UnitKind::Supplier, 123456.78});
    AddUnit(db, {QStringLiteral("C000000001"),
                 shortUnitNames ? QStringLiteral("华夏电子") : QStringLiteral("北京市海淀区华夏电子科技发展有限公司"),
                 UnitKind::Customer, 234567.89});
    AddUnit(db, {QStringLiteral("D000000001"), shortUnitNames ? QStringLiteral("总装车间") : QStringLiteral("第一生产制造部总装车间"),
                 UnitKind::Department});
    GoodsSpec goods;
    goods.code = QStringLiteral("G000000001");
    goods.name = QStringLiteral("不锈钢六角头螺栓全螺纹M8×40");
    goods.unit = QStringLiteral("件");
    goods.cost = 1234.56;
    goods.salePrice = 1500;
    goods.minStock = 500000;
    AddGoods(db, goods);
    const QDate today = QDate::currentDate();
    const QString menuName[] = {DocTypeMenuItem(DocType::PurchaseReceipt), DocTypeMenuItem(DocType::PurchaseReturn),
                                DocTypeMenuItem(DocType::SalesDelivery), DocTypeMenuItem(DocType::CustomerReturn)};
    struct Move {
        const char* number;
        DocKind kind;
        const char* unit;
        int type;  // index into menuName, -1 for stocktaking
        double qty;
        double price;
    };
    // The quantities chain into a consistent book: 300 received, 20 returned to the supplier, 200
    // delivered and 5 taken back give 300 - 20 - 200 + 5 = 85, which is the book figure the
    // stocktaking line carries beside its counted 305.5.
    const Move moves[] = {
        {"RK26121201", DocKind::Inbound, "S000000001", 0, 300, 1234.56},
        {"TH26121201", DocKind::SupplierReturn, "S000000001", 1, 20, 1234.56},
        {"CK26121201", DocKind::Outbound, "C000000001", 2, 200, 1500},
        {"TK26121201", DocKind::StockReturn, "C000000001", 3, 5, 1500},
        {"PD26121201", DocKind::Stocktaking, "", -1, 305.5, 85},
    };
    // The rules are read once, after the settings are loaded, and shared by every posting below.
    const PostingRules rules = PostingRules::of(app);
    for (const Move& m : moves) {
        DocSpec doc;
        doc.number = QString::fromLatin1(m.number);
        doc.date = today;
        doc.unit = QString::fromLatin1(m.unit);
        doc.kind = m.kind;
        if (m.type >= 0)
            doc.typeName = app.Menus.caption(menuName[m.type]).mid(3);
        else
            doc.typeName = QStringLiteral("盘点单");
        LineSpec line;
        line.goods = goods.code;
        // A stocktaking line stores counted and book figures in place of quantity and price, so
        // the same Move fields feed different line fields.
        if (m.kind == DocKind::Stocktaking) {
            line.counted = m.qty;
            line.book = m.price;
        } else {
            line.qty = m.qty;
            line.price = m.price;
        }
        doc.lines = {line};
        AddDocument(db, doc);
        // StoredKindRule reads the document just added, so AddDocument must come first.
        PostDocument(db, rules, doc.number, app.OperatorName, {}, StoredKindRule(db, doc.number));
    }
    const std::pair<DocKind, const char*> vouchers[] = {{DocKind::AddedPayable, "YF26121201"},
                                                        {DocKind::Payment, "FK26121201"},
                                                        {DocKind::AddedReceivable, "YS26121201"},
                                                        {DocKind::Receipt, "SK26121201"}};
    for (const auto& [kind, number] : vouchers) {
        // Payables and payments go against the supplier, receivables and receipts against the
        // customer, each for 300000.00.
        const bool payable = kind == DocKind::AddedPayable || kind == DocKind::Payment;
        VoucherInput input{QString::fromLatin1(number), today,
                           payable ? QStringLiteral("S000000001") : QStringLiteral("C000000001"),
                           QStringLiteral("300000.00"), QStringLiteral("经手人"), QStringLiteral("往来款项")};
        // QCOMPARE returns from this function on failure, so any vouchers after a failed one are
        // never saved.
        QCOMPARE(SaveVoucher(app, VoucherSideOf(kind), input, nullptr).status, VoucherSaveStatus::Saved);
    }
}
