#include "reports/StockStatistics.h"

#include "core/CodeOfItem.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "core/StatementFilter.h"
#include "platform/Database.h"

#include <QHash>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

double num(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// A typed filter text: trimmed, and bound as it stands, so a text saved
// with an apostrophe or a quote is found by typing it.
QString cleaned(const QString& typed)
{
    return typed.trimmed();
}


QString compareOp(const QString& op)
{
    if (op == QLatin1String(">=") || op == QLatin1String("<=") || op == QLatin1String("="))
        return op;
    return QString();
}

}  // namespace

namespace {

// The statement of the list: the goods the filter takes, in code order,
// each with its category; the accounting price only when it is wanted.
// With `joinCategories` its fourth column is the category's name, else the
// goods' category code.
QString stockListSql(const StockListFilter& f, PriceBasis basis, bool withRefPrice, bool joinCategories,
                     QVariantList& params)
{
    const QString price = basis == PriceBasis::Cost ? QStringLiteral("g.F7") : QStringLiteral("g.F71");
    QString sql = QStringLiteral(
                      "SELECT g.F1, g.F2, g.F5, %3, g.F4, g.V1, g.V2, g.F8, %1, g.Fje, g.F6,"
                      " g.BColor, g.FColor, %2, g.HW, g.Gys FROM TA4 g%4 WHERE 1 = 1")
                      .arg(price, withRefPrice ? QStringLiteral("g.RKF7") : QStringLiteral("NULL"),
                           joinCategories ? QStringLiteral("c.F2") : QStringLiteral("g.F3"),
                           joinCategories ? QStringLiteral(" LEFT JOIN TA3 c ON c.F1 = g.F3") : QString());
    switch (f.alarm) {
    case StockListFilter::Alarm::BelowMin:
        sql += QStringLiteral(" AND g.F8 < g.V1");
        break;
    case StockListFilter::Alarm::AboveMax:
        sql += QStringLiteral(" AND g.F8 > g.V2 AND g.V2 <> 0");
        break;
    case StockListFilter::Alarm::None:
        if (f.filterRun)
            sql += QStringLiteral(" AND g.F2 IS NOT NULL");
        StatementFilter(sql, params)
            .like(QStringLiteral("g.F3"), CodeOfItem(f.category, {.trimmed = true, .leadingPointIsCode = true}))
            .like(QStringLiteral("g.F1"), f.code)
            .like(QStringLiteral("g.F2"), f.name, StatementFilter::Anywhere)
            .like(QStringLiteral("g.F5"), f.spec)
            .like(QStringLiteral("g.F6"), f.remark)
            .like(QStringLiteral("g.HW"), f.location)
            .like(QStringLiteral("g.Gys"), CodeOfItem(f.supplier, {.trimmed = true, .leadingPointIsCode = true}));
        if (f.qty == StockListFilter::Qty::Compare && !compareOp(f.qtyOp).isEmpty()) {
            sql += QStringLiteral(" AND g.F8 %1 ?").arg(compareOp(f.qtyOp));
            params << f.qtyValue;
        } else if (f.qty == StockListFilter::Qty::BelowMin) {
            sql += QStringLiteral(" AND g.F8 < g.V1");
        } else if (f.qty == StockListFilter::Qty::AboveMax) {
            sql += QStringLiteral(" AND g.F8 > g.V2");
        }
        if (const QString op = compareOp(f.priceOp); !op.isEmpty()) {
            sql += QStringLiteral(" AND %1 %2 ?").arg(price, op);
            params << f.priceValue;
        }
        if (const QString op = compareOp(f.totalOp); !op.isEmpty()) {
            sql += QStringLiteral(" AND g.F8 * %1 %2 ?").arg(price, op);
            params << f.totalValue;
        }
        break;
    }
    sql += QStringLiteral(" ORDER BY g.F1");
    return sql;
}

// The category names by code, read once: what the list's join of the
// categories gives each goods, found by the goods' category code as the
// join compares it. None when two categories share a code, which the join
// would list each of their goods under once per category.
std::optional<std::unordered_map<std::string, QString>> categoryNames(Database& db)
{
    std::unordered_map<std::string, QString> names;
    Statement st(db, QStringLiteral("SELECT F1, F2 FROM TA3 WHERE F1 IS NOT NULL"));
    while (st.step())
        if (!names.try_emplace(CodeKey(st.utf8(0)), st.text(1)).second)
            return std::nullopt;
    return names;
}

// Reads the goods of the list once, in code order, on the connection's own
// page cache (a walk cache would only take fresh memory for every page), and
// hands each row to `take`, which may take its texts. First tells `reserve`
// how many goods the file holds: room for every row the filter can take.
// The category names are read once before the goods rather than looked up
// per goods, unless two categories share a code.
template <typename Reserve, typename Take>
void readStockList(Database& db, const StockListFilter& f, PriceBasis basis, bool withRefPrice, Reserve reserve,
                   Take take)
{
    const std::optional<std::unordered_map<std::string, QString>> names = categoryNames(db);
    QVariantList params;
    const QString sql = stockListSql(f, basis, withRefPrice, !names, params);
    reserve(size_t(db.scalar(QStringLiteral("SELECT count(*) FROM TA4")).toLongLong()));
    Statement st(db, sql);
    st.bindAll(params);
    auto figure = [&st](int col) { return st.isNull(col) ? std::optional<double>() : st.real(col); };
    // The goods' text columns take text only (a number written to one is
    // stored as its text), so each is read as its stored bytes, without
    // asking for its type first.
    auto stored = [&st](int col) { return QString::fromUtf8(st.utf8(col)); };
    auto category = [&st, &names, &stored]() {
        if (!names)
            return stored(3);
        if (st.isNull(3))
            return QString();
        const auto it = names->find(CodeKey(st.utf8(3)));
        return it == names->end() ? QString() : it->second;
    };
    StockListRow r;
    while (st.step()) {
        r.code = stored(0);
        r.name = stored(1);
        r.spec = stored(2);
        r.categoryName = category();
        r.unit = stored(4);
        r.minStock = figure(5);
        r.maxStock = figure(6);
        r.qty = st.real(7);
        r.price = st.real(8);
        r.amount = st.real(9);
        r.remark = stored(10);
        r.backColor = st.int64(11);
        r.textColor = st.int64(12);
        if (withRefPrice)
            r.refPrice = figure(13);
        r.location = stored(14);
        r.supplier = stored(15);
        take(r);
    }
}

}  // namespace

std::vector<StockListRow> ListStock(Database& db, const StockListFilter& f, PriceBasis basis)
{
    // Room for every goods at once: grown by doubling, the rows (about 300
    // bytes each) would be moved into fresh memory several times on each run.
    std::vector<StockListRow> rows;
    readStockList(
        db, f, basis, true, [&rows](size_t goods) { rows.reserve(goods); },
        [&rows](StockListRow& r) { rows.push_back(std::move(r)); });
    return rows;
}

namespace {

constexpr int StockListColumns = 15;

// Rounding of figures to the decimals of the list's patterns, read once.
struct StockListPlaces {
    explicit StockListPlaces(const StockListView& v)
        : price(PatternDecimals(v.priceFormat)), amount(PatternDecimals(v.amountFormat))
    {
    }
    int price;
    int amount;
};

// The value a cell of FormatDecimals(x, decimals) shows.
double shownFigure(double x, int decimals)
{
    return std::isfinite(x) ? RoundToDecimals(x, decimals) : 0.0;
}

// Writes the cells of a goods row into c[0..14]; adds the quantity and
// amount the row shows to the totals. A row handed over as an rvalue gives
// its texts to the cells (each is taken once), so a list made straight from
// the statement copies no text.
template <typename Row>
void writeStockListRow(QString* c, Row&& r, const StockListView& v, const StockListPlaces& places, double& qtyTotal,
                       double& amountTotal)
{
    c[0] = std::forward<Row>(r).code;
    c[1] = std::forward<Row>(r).name;
    c[2] = std::forward<Row>(r).spec;
    c[3] = std::forward<Row>(r).categoryName;
    c[4] = std::forward<Row>(r).unit;
    c[5] = r.minStock ? GeneralNumberText(*r.minStock) : QString();
    c[6] = r.maxStock ? GeneralNumberText(*r.maxStock) : QString();
    c[7] = NumText(r.qty);
    qtyTotal += NumTextValue(r.qty);
    c[10] = std::forward<Row>(r).remark;
    if (v.inboundRefPrice) {
        // The accounting price falls back to the listed price when none was recorded.
        const double ref = r.refPrice.value_or(r.price);
        c[11] = FormatDecimals(ref, places.price);
        c[12] = FormatDecimals(r.qty * shownFigure(ref, places.price), places.amount);
    }
    if (v.canSeeCost || v.canSeeProfit) {
        c[8] = FormatDecimals(r.price, places.price);
        if (v.canSeeCost) {
            if (r.qty != 0) {
                c[9] = FormatDecimals(r.amount, places.amount);
                amountTotal += shownFigure(r.amount, places.amount);
            } else {
                c[9] = QStringLiteral("0");
            }
        } else {
            const double amount = r.qty * shownFigure(r.price, places.price);
            c[9] = FormatDecimals(amount, places.amount);
            amountTotal += shownFigure(amount, places.amount);
        }
    }
    c[13] = std::forward<Row>(r).location;
    c[14] = std::forward<Row>(r).supplier;
}

}  // namespace

QStringList StockListCells(const StockListRow& r, const StockListView& v)
{
    QString c[StockListColumns];
    double qty = 0, amount = 0;
    writeStockListRow(c, r, v, StockListPlaces(v), qty, amount);
    return QStringList(std::begin(c), std::end(c));
}

StockListGrid ListStockGrid(Database& db, const StockListFilter& f, PriceBasis basis, const StockListView& v)
{
    StockListGrid grid;
    ListStockGrid(db, f, basis, v, grid);
    return grid;
}

void ListStockGrid(Database& db, const StockListFilter& f, PriceBasis basis, const StockListView& v,
                   StockListGrid& grid)
{
    grid = StockListGrid();
    const StockListPlaces places(v);
    double qty = 0, amount = 0;
    const auto nextRow = [&grid] {
        grid.cells.resize(grid.cells.size() + StockListColumns);
        return &*(grid.cells.end() - StockListColumns);
    };
    // Room for every goods and the totals row at once: grown by doubling,
    // the cells would be moved into fresh memory several times on each run.
    readStockList(
        db, f, basis, v.inboundRefPrice,
        [&grid](size_t goods) { grid.cells.reserve((goods + 1) * StockListColumns); },
        [&](StockListRow& r) {
            if (r.backColor != 0 || r.textColor != 0)
                grid.colours.push_back({grid.rows, r.backColor, r.textColor});
            writeStockListRow(nextRow(), std::move(r), v, places, qty, amount);
            ++grid.rows;
        });
    // The totals are summed from the values the cells show, not read back from their texts.
    QString* t = nextRow();
    t[1] = QStringLiteral("合计：");
    t[7] = GeneralNumberText(qty);
    t[9] = FormatDecimals(amount, places.amount);
}

bool AnyGoodsAboveMax(Database& db)
{
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TA4 WHERE F8 > V2 AND V2 <> 0 LIMIT 1")).has_value();
}

bool AnyGoodsBelowMin(Database& db)
{
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TA4 WHERE F8 < V1 LIMIT 1")).has_value();
}

BatchStockReport ListBatchStock(Database& db, const BatchStockFilter& f, const BatchStockProgress& progress)
{
    QString sql = QStringLiteral(
        "SELECT l.F1, g.F2, g.F5, g.F3, l.HPSX, TOTAL(l.F6), TOTAL(l.R8) - TOTAL(l.C8), g.F6, g.F4,"
        " g.F8, g.V3 FROM TB11 l LEFT JOIN TA4 g ON g.F1 = l.F1 WHERE l.SRT <> ''");
    QVariantList params;
    StatementFilter filter(sql, params);
    filter.equals(QStringLiteral("g.F3"), CodeOfItem(f.category, {.trimmed = true, .leadingPointIsCode = true}))
        .like(QStringLiteral("l.F1"), f.code)
        .like(QStringLiteral("g.F2"), f.name, StatementFilter::Anywhere)
        .like(QStringLiteral("g.F5"), f.spec, StatementFilter::Anywhere);
    if (!f.inboundRemarks)
        filter.like(QStringLiteral("g.F6"), f.remark, StatementFilter::Anywhere);
    filter.like(QStringLiteral("l.HPSX"), f.attribute);
    sql += QStringLiteral(" GROUP BY l.F1, l.HPSX ORDER BY l.F1, l.HPSX");

    BatchStockReport report;
    auto& rows = report.rows;
    SizeWalkCache(db);
    Statement st(db, sql);
    st.bindAll(params);

    // A goods' stock must equal its opening quantity plus its posted lines,
    // as posting counts them; the rows of one goods are checked together.
    QString goods;
    double running = 0, expected = 0;
    int band = 1;
    auto checkGoods = [&] {
        if (!rows.empty() && std::fabs(expected - running) > 1e-6)
            rows.back().mismatch = true;
    };
    while (st.step()) {
        const double qty = st.column(5).toDouble();
        if (qty == 0)
            continue;
        BatchStockRow r;
        r.code = st.column(0).toString();
        r.name = st.column(1).toString();
        r.spec = st.column(2).toString();
        r.categoryCode = st.column(3).toString();
        r.attribute = st.column(4);
        r.qty = qty;
        r.amount = st.column(6).toDouble();
        r.remark = st.column(7).toString();
        r.unit = st.column(8);
        report.totalQty += qty;
        report.totalAmount += r.amount;
        if (rows.empty() || r.code != goods) {
            checkGoods();
            band = 1 - band;
            goods = r.code;
            running = num(st.column(10));
            expected = num(st.column(9));
        }
        running += qty;
        r.band = band;
        rows.push_back(std::move(r));
    }
    checkGoods();
    report.listedRows = int(rows.size());

    if (f.inboundRemarks) {
        // The remarks of the latest lines that brought in each row's stock, newest first.
        Statement in(db, QStringLiteral("SELECT F6, F9 FROM TB11 WHERE F6 > 0 AND F1 = ? AND HPSX = ? AND SRT <> ''"
                                        " ORDER BY SRT DESC LIMIT 10"));
        for (size_t i = 0; i < rows.size(); ++i) {
            BatchStockRow& r = rows[i];
            if (r.qty <= 0)
                continue;
            if (progress)
                progress(BatchStockStep::ReadingRemarks, int(i) + 1);
            in.reset();
            in.bindAll({r.code, r.attribute.toString()});
            QString text;
            double covered = 0;
            while (covered < r.qty && in.step()) {
                const double q = in.column(0).toDouble();
                covered += q;
                const QString remark = in.column(1).toString();
                if (!remark.isEmpty())
                    text += QStringLiteral(" ") + remark + QStringLiteral("(") + GeneralNumberText(q) + QStringLiteral(")");
            }
            r.remark = text;
        }
        // The remark filter keeps the rows whose inbound remarks hold the text.
        const QString wanted = cleaned(f.remark);
        if (!wanted.isEmpty()) {
            std::vector<BatchStockRow> kept;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (progress)
                    progress(BatchStockStep::FilteringRemarks, int(i) + 1);
                if (rows[i].remark.contains(wanted))
                    kept.push_back(std::move(rows[i]));
            }
            rows = std::move(kept);
        }
    }
    return report;
}

QStringList BatchStockCells(const BatchStockRow& r, const QString& priceFormat)
{
    QStringList c(9);
    c[0] = r.code;
    c[1] = r.name;
    c[2] = r.spec;
    c[3] = r.categoryCode;
    c[4] = r.attribute.toString();
    c[5] = GeneralNumberText(r.qty) + QStringLiteral(" ") + (r.unit.isNull() ? QStringLiteral("  ") : r.unit.toString());
    c[6] = r.qty != 0 ? FormatNumber(r.amount / r.qty, priceFormat) : QStringLiteral("0");
    c[7] = GeneralNumberText(r.amount);
    c[8] = r.remark;
    return c;
}

QStringList BatchStockTotalCells(const BatchStockReport& report, const QString& amountFormat)
{
    QStringList t(9);
    t[5] = NumText(report.totalQty);
    t[7] = FormatNumber(report.totalAmount, amountFormat);
    return t;
}

SummaryStockComparison CompareSummaryWithStock(const std::vector<CodeQty>& summary, const std::vector<CodeQty>& stock)
{
    SummaryStockComparison out;
    for (size_t i = 0; i < summary.size(); ++i) {
        const CodeQty listed = i < stock.size() ? stock[i] : CodeQty{};
        if (summary[i].code != listed.code) {
            out.result = SummaryStockComparison::Result::CodeDiffers;
        } else if (summary[i].qty != listed.qty) {
            out.result = SummaryStockComparison::Result::QtyDiffers;
            out.stockQty = listed.qty;
        } else {
            continue;
        }
        out.summaryIndex = int(i);
        out.summaryQty = summary[i].qty;
        return out;
    }
    return out;
}
