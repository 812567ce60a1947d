/*
 * Chooses outbound sale prices and writes the cost figures of department issues. A customer's
 * quoted price is used when quotations are on; otherwise the goods' own sale price is used. On
 * save, each nonzero line price is kept for the customer. Issue lines get their cost copied into
 * C238, and a revaluation also writes it, negated, into F8.
 */
#include "documents/outbound/OutboundService.h"

#include "basicdata/Quotations.h"
#include "core/App.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "platform/Database.h"


std::optional<double> CustomerPrice(const App& app, const QString& goods, const QString& customer)
{
    // Quotations apply only when the setting is exactly 1 and a customer is given, so an all-blank
    // customer code gets no quotation.
    if (app.OfferCustomerPrice != 1 || customer.trimmed().isEmpty())
        return std::nullopt;
    std::optional<QVariant> quoted;
    try {
        quoted = app.CurrentDatabase.scalarRow(QStringLiteral("SELECT F7 FROM KhPrice WHERE F0 = ? AND F1 = ? LIMIT 1"),
                                               {customer.trimmed(), goods});
    } catch (const DbError&) {
        // A quotation that cannot be read is none: the goods' own sale price is proposed.
        return std::nullopt;
    }
    // No matching row or a Null F7 means no quotation, but a quoted 0 still counts and is the
    // price proposed.
    if (!quoted || quoted->isNull())
        return std::nullopt;
    return quoted->toDouble();
}

double ProposedSalePrice(const App& app, const QString& goods, const QString& customer)
{
    if (const std::optional<double> quoted = CustomerPrice(app, goods, customer))
        return *quoted;
    return GoodsPrice(app.CurrentDatabase, goods, "F71");
}

void KeepLastSalePrices(App& app, const StockDoc& doc)
{
    if (app.OfferCustomerPrice != 1)
        return;
    // Lines priced 0 keep nothing.
    for (const StockDocLine& l : doc.lines)
        if (l.price != 0)
            KeepLastPrice(app.CurrentDatabase, doc.head.unitCode, l.goods, l.price);
}

void FlowIssueAtCost(Database& db, const QString& number)
{
    db.execute(QStringLiteral("UPDATE TB11 SET C238 = ifnull(C8, 0) WHERE F0 = ?"), {number});
}

void RevalueIssueAtCost(Database& db, const QString& amountFormat, const QString& number)
{
    // F8 takes the cost with its sign turned, so C8 12.5 gives -12.5 and a Null C8 gives 0. The
    // retotal runs only after both line updates.
    db.execute(QStringLiteral("UPDATE TB11 SET F8 = -ifnull(C8, 0) WHERE F0 = ?"), {number});
    FlowIssueAtCost(db, number);
    RetotalDocument(db, amountFormat, number);
}
