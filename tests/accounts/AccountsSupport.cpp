/*
 * Test helpers that fill an account set: two suppliers, two customers and goods G1; vouchers saved
 * through SaveVoucher; and stock documents with a single line that are added and then posted.
 */
#include "AccountsSupport.h"

#include "core/App.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "support/Builders.h"

#include <QLocale>
#include <QTest>

void AddAccountUnits(Database& db)
{
    AddUnit(db, {QStringLiteral("S1"), QStringLiteral("供应商一"), UnitKind::Supplier, 100});
    AddUnit(db, {QStringLiteral("S2"), QStringLiteral("供应商二"), UnitKind::Supplier, 0});
    AddUnit(db, {QStringLiteral("C1"), QStringLiteral("客户一"), UnitKind::Customer, 50});
    AddUnit(db, {QStringLiteral("C2"), QStringLiteral("客户二"), UnitKind::Customer, 0});
    AddGoods(db, {QStringLiteral("G1"), QStringLiteral("货品一")});
}

VoucherSaveResult AddVoucher(App& app, DocKind kind, const QString& number, const QDate& date, const QString& unit,
                             double amount)
{
    // The amount goes in as text in the shortest form that reads back as the same double: 12.5
    // becomes "12.5" and 100 becomes "100".
    VoucherInput input{number, date, unit, QString::number(amount, 'f', QLocale::FloatingPointShortest),
                       QStringLiteral("经手"), QString()};
    const VoucherSaveResult r = SaveVoucher(app, VoucherSideOf(kind), input, nullptr);
    // qFail only records the failure, so the result is still returned to the caller.
    if (r.status != VoucherSaveStatus::Saved)
        QTest::qFail(qPrintable(QStringLiteral("voucher %1 not saved").arg(number)), __FILE__, __LINE__);
    return r;
}

QString PostStockDocument(App& app, const QString& number, const QDate& date, const QString& unit, double amount)
{
    DocSpec doc;
    doc.number = number;
    doc.date = date;
    doc.unit = unit;
    // The line names G1, the goods AddAccountUnits adds.
    doc.lines = {{QStringLiteral("G1"), 1, amount}};
    AddDocument(app.CurrentDatabase, doc);
    // doc.kind stays at DocSpec's default, and that same kind chooses the out-price rule.
    return PostDocument(app.CurrentDatabase, PostingRules::of(app), number, app.OperatorName, {amount, 0}, OutPriceRuleOf(doc.kind));
}
