/*
 * Builds the standard rule set of each built-in line role and completes a kind's partly filled
 * column from it. StandardLineColumn starts every role from shared defaults and overrides them per
 * role in one switch. The defaults are: always shown, stores and shows nothing, editable on a
 * goods line, commit writes the text unchanged, Enter goes to Remark, and the default width share.
 * Any other role, such as one from KindOwn up, keeps the defaults. CompletedLineColumn fills only
 * the rules a kind left empty. The commit rules reach the grid only through LineCells, so price,
 * discount, quantity and amount recompute one another by rewriting cells of the same row.
 */
#include "documents/common/LineRoles.h"

#include "core/App.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "documents/common/StockDocPolicy.h"
#include "documents/common/StockDocService.h"
#include "platform/Messages.h"

#include <cmath>

namespace {

bool always(const LineCells&)
{
    return true;
}

// The price cells open unless prices are locked for documents (LockDocPrice) or the kind fixes them.
bool pricesOpen(const LineCells& cells, bool hasGoods)
{
    // Shared by the price and amount columns: open only on a goods line, when LockDocPrice is
    // anything but 1 and the kind lets prices be edited.
    return hasGoods && cells.lineApp().LockDocPrice != 1 && cells.linePolicy().pricing.pricesEditable;
}

bool discountsOpen(const LineCells& cells, bool hasGoods)
{
    // The discount columns obey the same price lock and also need the discount columns to be in
    // use.
    return hasGoods && cells.lineApp().LockDocPrice != 1 && cells.discountsOn();
}

QString price(const App& app, double v)
{
    return FormatNumber(v, app.PriceFormat);
}

QString amount(const App& app, double v)
{
    return FormatNumber(v, app.AmountFormat);
}

// The amount of the row from its quantity and price.
void amountFromQtyPrice(LineCells& cells, int row)
{
    // The amount follows what the cells show: a quantity cell "3 pcs" and a price cell "2.50" give
    // 7.5, written in the amount pattern.
    cells.setCell(row, LineRole::Amount, amount(cells.lineApp(), ShownQuantityTimesPrice(cells, row)));
}

// The price of the row from its price before discount and its discount.
void priceFromDiscount(LineCells& cells, int row)
{
    const double original = cells.cell(row, LineRole::OriginalPrice).toDouble();
    const double discount = cells.cell(row, LineRole::Discount).toDouble();
    // A price before discount of 20 and a discount of 0.9 give 18, written in the price pattern.
    // The amount is then recomputed from that shown price, so it uses the price as rounded.
    cells.setCell(row, LineRole::Price, price(cells.lineApp(), original * discount));
    amountFromQtyPrice(cells, row);
}

NextCell to(LineRole role, int step = 0)
{
    // A step of 0 keeps Enter on the same row.
    return {role, step};
}

}  // namespace

bool AttributeInUse(const LineCells& cells)
{
    // The attribute counts as in use whenever HpsxName is non-empty, whatever the kind.
    return !cells.lineApp().HpsxName.isEmpty();
}

FigureRule FigureWithSign(SignDropped sign)
{
    // With Always, every typed figure loses its sign: -5 becomes 5.
    if (sign == SignDropped::Always)
        return [](const App&, double v) { return TypedFigure{std::abs(v), {}}; };
    // Otherwise the sign goes only while NoNegativeQty is 1, and any other value keeps -5 as -5.
    // The setting is read at each call, not when the rule is made.
    return [](const App& app, double v) { return TypedFigure{app.NoNegativeQty == 1 ? std::abs(v) : v, {}}; };
}

double ShownQuantityTimesPrice(const LineCells& cells, int row)
{
    // LeadValue takes the figure before the unit. The price text is read whole, so a price cell
    // that is no number counts as 0.
    return LeadValue(cells.cell(row, LineRole::Quantity)) * cells.cell(row, LineRole::Price).toDouble();
}

int LineShare::of(int gridTwips) const
{
    // A divisor of 0 or less gives no width and keeps the division below from dividing by zero.
    if (divisor <= 0)
        return 0;
    // The value is rounded before multiplying. With the default {8, 50, 1} and a grid of 9600
    // twips, 9600 / 8 - 50 = 1150, and the name column's {8, 50, 2} gets 2300.
    return times * int(std::nearbyint(double(gridTwips) / divisor - less));
}

LineColumn StandardLineColumn(LineRole role, const QString& header)
{
    LineColumn c;
    c.role = role;
    c.header = header;
    c.shown = always;
    c.store = [](StockDocLine&, const QString&) {};
    c.show = [](const App&, const StockDocLine&) { return QString(); };
    c.editable = [](const LineCells&, bool hasGoods) { return hasGoods; };
    // The role is captured by value, so this default commit writes the typed text back into the
    // cell of the column's own role.
    c.commit = [role](LineCells& cells, int row, const QString& text) { cells.setCell(row, role, text); };
    c.next = [](const LineCells&, int) { return to(LineRole::Remark); };
    c.share = LineShare{};
    // Only these five roles need a number to commit; any other role is not numeric unless its
    // column says so.
    c.numeric = role == LineRole::Quantity || role == LineRole::OriginalPrice || role == LineRole::Discount ||
                role == LineRole::Price || role == LineRole::Amount;
    switch (role) {
    case LineRole::Code:
        c.defaultHeader = [](const App& app) { return app.GoodsTerm + QStringLiteral("编码"); };
        c.show = [](const App&, const StockDocLine& l) { return l.goods; };
        c.store = [](StockDocLine& l, const QString& t) { l.goods = t.trimmed(); };
        // The code cell opens even on an empty line, which is how a new line is started.
        c.editable = [](const LineCells&, bool) { return true; };
        c.commit = [](LineCells& cells, int row, const QString& text) { cells.commitGoodsCode(row, text); };
        // An emptied code keeps Enter on the code cell. Otherwise Enter goes to the attribute when
        // HpsxName is set, else straight to the quantity.
        c.next = [](const LineCells& cells, int row) {
            if (cells.cell(row, LineRole::Code).trimmed().isEmpty())
                return to(LineRole::Code);
            return to(cells.lineApp().HpsxName.isEmpty() ? LineRole::Quantity : LineRole::Attribute);
        };
        break;
    case LineRole::Name:
        // The name and specification take two columns' room.
        c.share = LineShare{8, 50, 2};
        c.defaultHeader = [](const App& app) { return app.GoodsTerm + QStringLiteral("名称/规格"); };
        c.show = [](const App&, const StockDocLine& l) { return l.name; };
        c.store = [](StockDocLine& l, const QString& t) { l.name = t; };
        c.editable = [](const LineCells&, bool) { return false; };
        // The editor never opens here: a commit leaves the column here only after it emptied
        // a code cell, and Enter then opens the editor on that code cell again.
        c.next = [](const LineCells&, int) { return to(LineRole::Code); };
        break;
    case LineRole::Attribute:
        c.defaultHeader = [](const App& app) { return app.HpsxName; };
        c.show = [](const App&, const StockDocLine& l) { return l.attr; };
        c.store = [](StockDocLine& l, const QString& t) { l.attr = t; };
        c.editable = [](const LineCells& cells, bool hasGoods) { return hasGoods && AttributeInUse(cells); };
        c.commit = [](LineCells& cells, int row, const QString& text) {
            // Where the value must come from the picker, only a value that already stands on
            // some document line, of any goods, is taken.
            const QString value = text.trimmed().toUpper();
            if (!cells.linePolicy().storage.attributeFromPicker ||
                AttributeValueKnown(cells.lineApp().CurrentDatabase, value))
                cells.setCell(row, LineRole::Attribute, value);
        };
        c.next = [](const LineCells&, int) { return to(LineRole::Quantity); };
        break;
    case LineRole::Quantity:
        // A quantity of 3 with unit "pcs" shows as "3 pcs"; store splits the same text back into
        // its figure and the text after the space.
        c.show = [](const App&, const StockDocLine& l) { return NumText(l.qty) + QLatin1Char(' ') + l.unit; };
        c.store = [](StockDocLine& l, const QString& t) {
            l.qty = LeadValue(t);
            l.unit = AfterSpace(t);
        };
        // The editor shows the bare figure, so the unit cannot be typed over; the commit carries
        // the unit over from the cell.
        c.editText = [](const QString& cell) { return NumText(LeadValue(cell)); };
        c.figure = FigureWithSign(SignDropped::WithNoNegativeQty);
        c.commit = [](LineCells& cells, int row, const QString& text) {
            double q = text.toDouble();
            // When stock does not cover the quantity, the kind either keeps the quantity the cell
            // held or puts 0. The unit stays either way, and the amount follows the quantity
            // written.
            if (!cells.stockCovers(row, q))
                q = cells.linePolicy().storage.refusedQuantityKept ? LeadValue(cells.cell(row, LineRole::Quantity)) : 0;
            cells.setCell(row, LineRole::Quantity,
                          NumText(q) + QLatin1Char(' ') + AfterSpace(cells.cell(row, LineRole::Quantity)));
            amountFromQtyPrice(cells, row);
        };
        c.next = [](const LineCells& cells, int) {
            const App& app = cells.lineApp();
            // Prices are offered only when WithPrices is 1, LockDocPrice is exactly 0, amounts are
            // shown and the kind lets prices be edited; otherwise Enter skips to the remark.
            const bool prices = app.WithPrices == 1 && app.LockDocPrice == 0 && !cells.amountsHidden() &&
                                cells.linePolicy().pricing.pricesEditable;
            if (!prices)
                return to(LineRole::Remark);
            return to(cells.discountsOn() ? LineRole::OriginalPrice : LineRole::Price);
        };
        break;
    case LineRole::OriginalPrice:
        c.shown = [](const LineCells& cells) { return cells.discountsOn(); };
        c.show = [](const App& app, const StockDocLine& l) { return price(app, l.originalPrice); };
        c.store = [](StockDocLine& l, const QString& t) { l.originalPrice = t.toDouble(); };
        c.editable = discountsOpen;
        c.commit = [](LineCells& cells, int row, const QString& text) {
            cells.setCell(row, LineRole::OriginalPrice, price(cells.lineApp(), text.toDouble()));
            // The price is recomputed only when a discount is set, since a discount of 0 would
            // make the price 0; a line without discount keeps its typed price.
            if (cells.cell(row, LineRole::Discount).toDouble() != 0)
                priceFromDiscount(cells, row);
        };
        c.next = [](const LineCells&, int) { return to(LineRole::Discount); };
        break;
    case LineRole::Discount:
        c.shown = [](const LineCells& cells) { return cells.discountsOn(); };
        // A zero discount shows as an empty cell.
        c.show = [](const App&, const StockDocLine& l) { return l.discount == 0 ? QString() : NumText(l.discount); };
        c.store = [](StockDocLine& l, const QString& t) { l.discount = t.toDouble(); };
        c.editable = discountsOpen;
        c.commit = [](LineCells& cells, int row, const QString& text) {
            const double discount = text.toDouble();
            // A discount above 1 is refused with a message and the cell keeps its old value, while
            // 0.9 is taken.
            if (discount > 1) {
                MsgBox(QStringLiteral("请输入小于或等于1的数！"), MB::OKOnly | MB::Information, QString());
                return;
            }
            cells.setCell(row, LineRole::Discount, NumText(discount));
            // As with the price before discount, the price follows only when the other factor is
            // non-zero.
            if (cells.cell(row, LineRole::OriginalPrice).toDouble() != 0)
                priceFromDiscount(cells, row);
        };
        c.next = [](const LineCells&, int) { return to(LineRole::Price); };
        break;
    case LineRole::Price:
        c.shown = [](const LineCells& cells) { return !cells.amountsHidden(); };
        c.show = [](const App& app, const StockDocLine& l) { return price(app, l.price); };
        c.store = [](StockDocLine& l, const QString& t) { l.price = t.toDouble(); };
        c.editable = pricesOpen;
        // A typed price loses its sign (a kind may drop it only with NoNegativeQty instead).
        c.figure = FigureWithSign(SignDropped::Always);
        c.commit = [](LineCells& cells, int row, const QString& text) {
            // The price is written in the price pattern and the amount is recomputed from it.
            cells.setCell(row, LineRole::Price, price(cells.lineApp(), text.toDouble()));
            amountFromQtyPrice(cells, row);
        };
        c.next = [](const LineCells&, int) { return to(LineRole::Amount); };
        break;
    case LineRole::Amount:
        c.shown = [](const LineCells& cells) { return !cells.amountsHidden(); };
        c.show = [](const App& app, const StockDocLine& l) { return amount(app, l.amount); };
        c.store = [](StockDocLine& l, const QString& t) { l.amount = t.toDouble(); };
        c.editable = pricesOpen;
        c.figure = FigureWithSign(SignDropped::WithNoNegativeQty);
        // The price follows from the amount as the cell shows it, in the amount's pattern.
        c.commit = [](LineCells& cells, int row, const QString& text) {
            cells.setCell(row, LineRole::Amount, amount(cells.lineApp(), text.toDouble()));
            const double q = LeadValue(cells.cell(row, LineRole::Quantity));
            // An amount of 25 on a quantity of 4 gives a price of 6.25, taken from the amount as
            // formatted. With a quantity of 0 the price is left as it was, and nothing is divided.
            if (q != 0)
                cells.setCell(row, LineRole::Price,
                              price(cells.lineApp(), cells.cell(row, LineRole::Amount).toDouble() / q));
        };
        // Enter from the amount goes to the remark, by the default next rule.
        break;
    case LineRole::Remark:
        c.show = [](const App&, const StockDocLine& l) { return l.remark; };
        c.store = [](StockDocLine& l, const QString& t) { l.remark = t; };
        // The remark ends a line: Enter goes to the code cell of the next row.
        c.next = [](const LineCells&, int) { return to(LineRole::Code, 1); };
        break;
    case LineRole::Proposed:
        // The price proposed when the goods was put on the line: kept, never shown.
        c.share = LineShare{0, 0, 1};
        c.shown = [](const LineCells&) { return false; };
        c.show = [](const App&, const StockDocLine& l) { return l.proposed ? NumText(*l.proposed) : QString(); };
        c.store = [](StockDocLine& l, const QString& t) {
            // An empty cell leaves the proposed price unset rather than 0, so show gives back an
            // empty cell for it.
            if (!t.isEmpty())
                l.proposed = t.toDouble();
        };
        c.editable = [](const LineCells&, bool) { return false; };
        break;
    // Any role not listed here, including a kind's own, keeps only the shared defaults, with no
    // default header, figure rule, edit text or alarm.
    default:
        break;
    }
    return c;
}

LineColumn CompletedLineColumn(const LineColumn& column)
{
    // The standard column is built only to lend its rules; the kind's header is kept from the
    // copy.
    const LineColumn standard = StandardLineColumn(column.role, column.header);
    LineColumn c = column;
    // Each rule the kind left empty is taken from the standard one; a rule the kind set is never
    // replaced.
    if (!c.defaultHeader)
        c.defaultHeader = standard.defaultHeader;
    if (!c.share)
        c.share = standard.share;
    if (!c.shown)
        c.shown = standard.shown;
    if (!c.show)
        c.show = standard.show;
    if (!c.store)
        c.store = standard.store;
    if (!c.editable)
        c.editable = standard.editable;
    // numeric is tested for being unset, so a kind's explicit false stays false.
    if (!c.numeric)
        c.numeric = standard.numeric;
    if (!c.figure)
        c.figure = standard.figure;
    if (!c.editText)
        c.editText = standard.editText;
    if (!c.commit)
        c.commit = standard.commit;
    if (!c.next)
        c.next = standard.next;
    if (!c.alarm)
        c.alarm = standard.alarm;
    // discountShare is not among the filled rules and stays as the kind gave it.
    return c;
}
