/*
 * Sets up and queries the policy that shapes one stock-document kind: the line-storage columns
 * found by role, the list's column order, settlement captions, and presets that relabel texts and
 * switch balance, audit and pricing rules. Each preset writes into the policy in place, so a later
 * preset overwrites any field an earlier one set. The free functions propose prices for goods,
 * give a price's text, or return a refusal message while stocktaking is pending.
 */
#include "documents/common/StockDocPolicy.h"

#include "core/App.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "documents/common/CostPrice.h"
#include "documents/common/StockDocService.h"
#include "platform/Database.h"

// Searches from the front, so the first column with the role wins; -1 means no column has it.
int StockDocStorage::columnOf(LineRole role) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].role == role)
            return i;
    return -1;
}

QVector<ListField> StandardListColumns()
{
    return {ListField::Number,   ListField::Date, ListField::UnitName, ListField::EnteredBy,
            ListField::Auditor,  ListField::Amount, ListField::Note,   ListField::UnitCode,
            ListField::Paid,     ListField::Settlement, ListField::SettlementText, ListField::Extra};
}

// Searches from the last column back, so a field listed twice resolves to its later column; -1
// means the list lacks it, which callers test for before use.
int StockDocPolicy::listColumnOf(ListField field) const
{
    for (int c = int(texts.listColumns.size()) - 1; c >= 0; --c)
        if (texts.listColumns[c] == field)
            return c;
    return -1;
}

// Only columns whose completed share reports itself shown take the new share; the others keep
// their own.
void UseLineShares(StockDocStorage& storage, const LineShare& share)
{
    for (LineColumn& c : storage.columns)
        if (CompletedLineColumn(c).share->shown())
            c.share = share;
}

QString BalanceRule::settlementText(double paid, int index) const
{
    // Any nonzero paid amount, negative included, picks the paid captions; paid 0 with index 1
    // gives the second unpaid caption.
    const QStringList& items = paid != 0 ? paidSettlement : unpaidSettlement;
    // An index outside the list, such as -1 when no item is chosen, gives an empty text.
    return index >= 0 && index < items.size() ? items[index] : QString();
}

void StockDocPolicy::useDepartments()
{
    texts.unitLabel = QStringLiteral("相关部门");
    texts.amountLabel = QStringLiteral("总金额");
    texts.unitPickerCaption = QStringLiteral("部门列表");
    // Department kinds count as always settled and offer no settlement choice.
    balance.alwaysSettled = true;
    balance.settlementOffered = false;
}

void StockDocPolicy::useSupplierAccount()
{
    texts.unitLabel = QStringLiteral("供货单位");
    texts.amountLabel = QStringLiteral("应付款");
    texts.paidLabel = QStringLiteral("实付款");
    texts.unitCodeHeader = QStringLiteral("供应商编码");
    texts.unitPickerCaption = QStringLiteral("供应商档案");
    balance.negateFor = UnitKind::Customer;
    balance.unpaidSettlement = {QStringLiteral("记入应付账"), QStringLiteral("零付款结算")};
    balance.paidSettlement = {QStringLiteral("余款记入应付账"), QStringLiteral("按实付款结算")};
}

void StockDocPolicy::useCustomerAccount()
{
    texts.unitPickerCaption = QStringLiteral("客户档案");
    balance.negateFor = UnitKind::Supplier;
    balance.negateUnknownUnit = true;
    balance.unpaidSettlement = {QStringLiteral("记入应收账"), QStringLiteral("零付款结算")};
    balance.paidSettlement = {QStringLiteral("余款记入应收账"), QStringLiteral("按实付款结算")};
    balance.paidOnIssue = true;
}

void StockDocPolicy::useCarefulUnaudit()
{
    audit.unauditWarning = QStringLiteral("在特定情况下，撤销审核操作可能会造成%1进出存单价金额方面出现误差！");
    audit.unauditQuestion = QStringLiteral("请仔细确认，真的要继续吗？");
    audit.unauditWarnsTwice = false;
    audit.unauditDoneMessage = false;
}

void StockDocPolicy::useCostPrices()
{
    // Needs storage to hold a column with the Price role already.
    storage.columns[columnOf(LineRole::Price)].header = QStringLiteral("成本单价");
    pricing.priceRight = PriceRight::Cost;
    pricing.pricesEditable = false;
    pricing.proposePrice = [](const App& app, const QString& goods, const QString&, const QDate& date) {
        return ProposedCostPrice(app, goods, date);
    };
    pricing.typedPriceText = [](const App& app, const QString& goods, const QString&, const QDate& date,
                                double price) {
        // A goods with a nonzero cost price on the date shows the price in the app's price format;
        // otherwise it shows the plain number text.
        return CostPriceAtDate(app.CurrentDatabase, goods, date) != 0 ? FormatNumber(price, app.PriceFormat)
                                                                        : NumText(price);
    };
}

// An empty string means nothing is refused; otherwise it is the message to show.
QString RefuseWhileStocktaking(const Database& db)
{
    return StocktakingPending(db) ? QStringLiteral("系统内发现未审核的盘点单，在盘点期间，请不要做任何入库出库操作！")
                                  : QString();
}

QString RefuseUnauditWhileStocktaking(const Database& db)
{
    return StocktakingPending(db) ? QStringLiteral("系统内发现未审核的盘点单，在盘点期间，请不要做任何撤销审核操作！")
                                  : QString();
}

double ProposeCostPrice(const App& app, const QString& goods, const QString&, const QDate&)
{
    return GoodsPrice(app.CurrentDatabase, goods, "F7");
}

double ProposeReferenceOrCost(const App& app, const QString& goods, const QString&, const QDate&)
{
    // An InboundRefPrice setting of 1 reads the goods' RkF7 price instead of F7.
    return GoodsPrice(app.CurrentDatabase, goods, app.InboundRefPrice == 1 ? "RkF7" : "F7");
}

// The app, goods, second text and date are ignored: only the price makes the text.
QString GoodsPriceText(const App&, const QString&, const QString&, const QDate&, double price)
{
    return NumText(price);
}
