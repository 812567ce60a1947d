#include "reports/DocStatistics.h"

#include "core/CapitalAmount.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "reports/StatisticsMembers.h"
#include "platform/Database.h"
#include "print/PlistPrint.h"

#include <array>
#include <memory>
#include <new>
#include <optional>

namespace {

// Result columns of the statement: the document and goods columns every
// member reads, then the member's figures in the order of StatFigures.
enum Col {
    cDocNo, cDate, cOrder, cUnit, cUnitName, cNote, cGoods, cName, cSpec, cCatCode, cCatName, cMeasure,
    cRemark, cAttr, cKey, cKind, cBack, cFore, cFigures
};

const char* const Columns[cFigures] = {"d.F1", "d.F2",  "d.OD",   "d.F3", "u.F2", "d.F10", "l.F1",
                                      "g.F2", "g.F5",  "g.F3",   "c.F2", "g.F4", "l.F9",  "l.HPSX",
                                      "l.SRT", "d.LB", "l.BColor", "l.FColor"};
// Which of those a run reads; the others are selected as NULL, so neither
// the sort nor the rows carry them, and a lookup nothing reads is left out.
using ColumnSet = std::array<bool, cFigures>;
constexpr ColumnSet EveryColumn = [] {
    ColumnSet all{};
    all.fill(true);
    return all;
}();
// The lines of the period in key order, by the TB11(SRT) index: the order
// stocktaking is listed in, read without sorting.
const char* const FromLines = " FROM TB11 l JOIN TB1 d ON d.F1 = l.F0";
// The headers of the period by the TB1(SRT) index, then only their lines by
// TB11(F0): the members listed in document order read the headers of every
// kind but the lines of theirs alone, about half the pages of every line of
// the period. A line's key is its document's key and its line number, so
// the lines of the documents keyed in the period are the lines keyed in it;
// the line condition ("+" keeps it off the index) states it all the same.
const char* const FromHeaders = " FROM TB1 d CROSS JOIN TB11 l ON l.F0 = d.F1";

// The figures of a line, in the order the statement reads them.
struct Figures {
    const StatFigure* figure;
    double StatLine::*field;
};
std::vector<Figures> figuresOf(const StatStatement& s)
{
    std::vector<Figures> all{{&s.qty, &StatLine::qty},
                             {&s.price, &StatLine::price},
                             {&s.amount, &StatLine::amount},
                             {&s.salePrice, &StatLine::salePrice},
                             {&s.saleAmount, &StatLine::saleAmount},
                             {&s.book, &StatLine::book},
                             {&s.counted, &StatLine::counted}};
    std::vector<Figures> read;
    for (const Figures& f : all)
        if (f.figure->column)
            read.push_back(f);
    return read;
}

// A typed text as a pattern on a column: whole value, "*" and "?" wildcards.
void addPattern(QString& sql, QVariantList& params, const char* column, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return;
    sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(column));
    params << LikePattern(t);
}

QString statement(const StatFilter& f, const StatStatement& parts, const ColumnSet& read, QVariantList& params)
{
    const QString from = PostingKeyPrefix(f.from), after = PostingKeyPrefix(f.to.addDays(1));
    QString sql = QStringLiteral("SELECT ");
    for (int c = 0; c < cFigures; ++c)
        sql += QLatin1String(c ? ", " : "") + QLatin1String(read[size_t(c)] ? Columns[c] : "NULL");
    for (const Figures& fig : figuresOf(parts))
        sql += QStringLiteral(", l.%1").arg(QLatin1String(fig.figure->column));
    QString lookups;
    if (read[cUnitName])
        lookups += QStringLiteral(" LEFT JOIN TA1 u ON u.F1 = d.F3");
    lookups += QStringLiteral(" LEFT JOIN TA4 g ON g.F1 = l.F1");
    if (read[cCatName])
        lookups += QStringLiteral(" LEFT JOIN TA3 c ON c.F1 = g.F3");
    if (parts.kinds == StatKinds::Stocktaking) {
        sql += QLatin1String(FromLines) + lookups + QStringLiteral(" WHERE l.SRT >= ? AND l.SRT < ? AND d.F6 <> ''");
        params << from << after;
    } else {
        sql += QLatin1String(FromHeaders) + lookups +
               QStringLiteral(" WHERE d.SRT >= ? AND d.SRT < ? AND d.F6 <> '' AND +l.SRT >= ? AND +l.SRT < ?");
        params << from << after << from << after;
    }
    QStringList marks;
    for (int kind : StatKindCodes(parts, f.kind)) {
        marks << QStringLiteral("?");
        params << kind;
    }
    sql += marks.size() == 1 ? QStringLiteral(" AND d.LB = ?")
                             : QStringLiteral(" AND d.LB IN (%1)").arg(marks.join(QStringLiteral(", ")));
    if (!f.docTypes.isEmpty()) {
        QStringList types;
        for (const QString& type : f.docTypes) {
            types << QStringLiteral("?");
            params << type;
        }
        sql += QStringLiteral(" AND d.S2 IN (%1)").arg(types.join(QLatin1Char(',')));
    }
    addPattern(sql, params, "d.F3", f.unit);
    if (!f.category.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND g.F3 = ?");
        params << f.category.trimmed();
    }
    addPattern(sql, params, "l.F1", f.goods);
    addPattern(sql, params, "d.OD", f.orderNo);
    addPattern(sql, params, "g.F2", f.name);
    addPattern(sql, params, "g.F5", f.spec);
    addPattern(sql, params, "g.F4", f.measure);
    addPattern(sql, params, "d.F1", f.docNo);
    addPattern(sql, params, "d.F10", f.note);
    addPattern(sql, params, "l.F9", f.remark);
    addPattern(sql, params, "l.HPSX", f.attribute);
    sql += QStringLiteral(" ORDER BY %1").arg(QLatin1String(parts.order));
    return sql;
}

double signOf(StatSign sign, double memberSign)
{
    return sign == StatSign::AsStored ? 1.0 : sign == StatSign::Member ? memberSign : -memberSign;
}

}  // namespace

namespace {

// The member's sign of a kind's figures: issues and supplier returns turn
// negative where the member signs by kind.
double memberSign(const StatMemberRow& row, DocKind kind)
{
    if (!row.statement.signedByKind)
        return 1;
    return (kind == DocKind::SupplierReturn || kind == DocKind::Outbound) ? -1 : 1;
}

}  // namespace

double StatSignOf(StatMember member, DocKind kind)
{
    return memberSign(StatMemberOf(member), kind);
}

namespace {

// The figures of a line as the member shows them, from the statement's row.
void readFigures(const Statement& st, const std::vector<Figures>& figures, double memberSign, StatLine& l)
{
    l.kind = int(st.int64(cKind));
    for (size_t i = 0; i < figures.size(); ++i)
        l.*figures[i].field = signOf(figures[i].figure->sign, memberSign) * st.real(cFigures + int(i));
}

// The text of a statement column as a line keeps it.
const QString& lineText(const StatLine& l, Col col)
{
    switch (col) {
    case cDocNo: return l.docNo;
    case cDate: return l.date;
    case cOrder: return l.orderNo;
    case cUnit: return l.unitCode;
    case cUnitName: return l.unitName;
    case cNote: return l.docNote;
    case cGoods: return l.goods;
    case cName: return l.name;
    case cSpec: return l.spec;
    case cCatCode: return l.categoryCode;
    case cCatName: return l.categoryName;
    case cMeasure: return l.measure;
    case cRemark: return l.remark;
    case cAttr: return l.attribute;
    default: return l.key;
    }
}

// The statement column a text cell shows, -1 for a figure.
int textColumn(StatCell cell, bool attribute)
{
    switch (cell) {
    case StatCell::DocNo: return cDocNo;
    case StatCell::Date: return cDate;
    case StatCell::OrderNo: return cOrder;
    case StatCell::UnitName: return cUnitName;
    case StatCell::DocNote: return cNote;
    case StatCell::Goods: return cGoods;
    case StatCell::Name: return cName;
    case StatCell::Spec: return cSpec;
    case StatCell::CategoryCode: return cCatCode;
    case StatCell::CategoryName: return cCatName;
    case StatCell::Measure: return attribute ? cAttr : cMeasure;
    case StatCell::Remark: return cRemark;
    case StatCell::Key: return cKey;
    case StatCell::UnitCode: return cUnit;
    default: return -1;
    }
}

bool isQuantity(StatCell cell)
{
    return cell == StatCell::Quantity || cell == StatCell::Delivered || cell == StatCell::Returned ||
           cell == StatCell::Book || cell == StatCell::Counted;
}

// Writes the cells of a member's grid, one line at a time, and sums the
// totals from the values the cells show. What each column shows and the
// decimals of the patterns are worked out once per run.
class CellWriter {
public:
    CellWriter(const StatMemberRow& row, const StatView& v)
        : m_row(row),
          m_pricePlaces(PatternDecimals(v.priceFormat)),
          m_amountPlaces(PatternDecimals(v.amountFormat)),
          m_sums(row.columns.size(), 0.0)
    {
        const bool attribute = row.showsAttribute && !v.hpsxName.isEmpty();
        m_withUnit = row.qtyUnit == StatQtyUnit::Always || (row.qtyUnit == StatQtyUnit::WithAttribute && attribute);
        for (const StatColumn& c : row.columns)
            m_text.push_back(textColumn(c.cell, attribute));
    }

    int columns() const { return int(m_text.size()); }

    // The statement columns the cells are made of, with the kind (deliveries
    // and returns) and the row colours.
    ColumnSet reads() const
    {
        ColumnSet read{};
        for (int c : m_text)
            if (c >= 0)
                read[size_t(c)] = true;
        read[cMeasure] = read[cMeasure] || m_withUnit;
        read[cKind] = true;
        read[cBack] = read[cFore] = true;
        return read;
    }

    // Appends the line's cells to `out`: its texts through `text` (a
    // statement column's text; the date as DateText shows it), its figures from `l`.
    template <class Text>
    void add(const StatLine& l, const Text& text, std::vector<QString>& out)
    {
        QString unit;
        if (m_withUnit)
            unit = QLatin1Char(' ') + text(cMeasure);
        for (size_t i = 0; i < m_text.size(); ++i) {
            if (m_text[i] == cDate)
                out.push_back(StoredDateText(text(cDate)));
            else if (m_text[i] >= 0)
                out.push_back(text(Col(m_text[i])));
            else
                out.push_back(figure(m_row.columns[i].cell, l, unit, m_sums[i]));
        }
    }

    // The totals row ("合计：" in column 6).
    QStringList totals() const
    {
        QStringList t(columns(), QString());
        t[6] = QStringLiteral("合计：");
        for (size_t i = 0; i < m_sums.size(); ++i) {
            const StatColumn& column = m_row.columns[i];
            if (column.totalled)
                t[int(i)] = isQuantity(column.cell) ? NumText(m_sums[i]) : FormatDecimals(m_sums[i], m_amountPlaces);
        }
        return t;
    }

private:
    // A figure's cell; adds the value it shows to `sum`.
    QString figure(StatCell cell, const StatLine& l, const QString& unit, double& sum) const
    {
        const auto quantity = [&](double q) {
            sum += NumTextValue(q);
            return NumText(q) + unit;
        };
        const auto amount = [&](double a) {
            const double shown = RoundToDecimals(a, m_amountPlaces);
            sum += shown;
            return FormatDecimals(shown, m_amountPlaces);
        };
        const bool delivery = l.kind % 2 == 1;
        switch (cell) {
        case StatCell::Quantity: return quantity(l.qty);
        case StatCell::Delivered:
            if (!delivery)
                return QString();
            sum += NumTextValue(l.qty);
            return NumText(l.qty);
        case StatCell::Returned:
            if (delivery)
                return QString();
            sum += NumTextValue(-l.qty);
            return NumText(-l.qty);
        case StatCell::Book: return quantity(l.book);
        case StatCell::Counted: return quantity(l.counted);
        case StatCell::Price: return FormatDecimals(l.price, m_pricePlaces);
        case StatCell::Amount: return amount(l.amount);
        case StatCell::SalePrice: return FormatDecimals(l.salePrice, m_pricePlaces);
        case StatCell::SaleAmount: return amount(l.saleAmount);
        case StatCell::Profit:
            return amount(RoundToDecimals(l.saleAmount, m_amountPlaces) - RoundToDecimals(l.amount, m_amountPlaces));
        default: return QString();
        }
    }

    const StatMemberRow& m_row;
    int m_pricePlaces, m_amountPlaces;
    bool m_withUnit = false;
    std::vector<int> m_text;  // per column: the statement column of a text cell, -1 for a figure
    std::vector<double> m_sums;
};

// The statement of a run, bound; none for a period that is no period. The
// run reads each page of its headers and lines once, in the order it lists
// them, so it keeps the connection's page cache as it is: a cache sized for
// the walks would only take fresh memory for every page read (a year's list
// took 1.27 times as long on it at 1 000 000 lines).
bool isPeriod(const StatFilter& f)
{
    return f.from.isValid() && f.to.isValid() && f.from <= f.to;
}

std::unique_ptr<Statement> openRun(Database& db, const StatFilter& f, const StatStatement& parts,
                                   const ColumnSet& read)
{
    if (!isPeriod(f))
        return nullptr;
    QVariantList params;
    auto st = std::make_unique<Statement>(db, statement(f, parts, read, params));
    st->bindAll(params);
    return st;
}

// Whether the run lists only some of its kinds' lines of the period.
bool narrowed(const StatFilter& f)
{
    if (!f.docTypes.isEmpty())
        return true;
    for (const QString* typed : {&f.unit, &f.category, &f.goods, &f.orderNo, &f.name, &f.spec, &f.measure, &f.docNo,
                                 &f.note, &f.remark, &f.attribute})
        if (!typed->trimmed().isEmpty())
            return true;
    return false;
}

// Room for the cells of a run that lists every line of its kinds in the
// period, reserved before the first row: grown row by row, the cells of a
// year's list were moved into fresh memory again at each doubling (a sixth
// to a third of the run, and half as much memory again at its peak).
//
// The room is for the period's lines of every kind: the rowids from its
// first line to its last line by key, two seeks in the key index. Lines are
// stored as they are written, in about key order, so that is about the
// number of lines of the period, of which the run lists its kinds'. Room
// that is never written takes no memory, only addresses. A count would read
// every key of the period (every year: the whole index), and the lines'
// kinds are known only from their headers. A stretch upside down (back-dated
// documents at its ends) or a run narrowed by a filter reserves nothing and
// grows; so does a reservation the system refuses.
void reserveCells(Database& db, const StatFilter& f, int columns, std::vector<QString>& cells)
{
    if (narrowed(f))
        return;
    const QVariantList period{PostingKeyPrefix(f.from), PostingKeyPrefix(f.to.addDays(1))};
    const std::optional<QVariant> first = db.scalarRow(
        QStringLiteral("SELECT rowid FROM TB11 WHERE SRT >= ? AND SRT < ? ORDER BY SRT, rowid LIMIT 1"), period);
    const std::optional<QVariant> last = db.scalarRow(
        QStringLiteral("SELECT rowid FROM TB11 WHERE SRT >= ? AND SRT < ? ORDER BY SRT DESC, rowid DESC LIMIT 1"),
        period);
    if (!first || !last)
        return;
    const qint64 lines = last->toLongLong() - first->toLongLong() + 1;
    if (lines <= 0)
        return;
    try {
        cells.reserve(size_t(lines + 1) * size_t(columns));
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

StatResult ListStatLines(Database& db, const StatFilter& f)
{
    StatResult result;
    const StatMemberRow& row = StatMemberOf(f.member);
    const std::vector<Figures> figures = figuresOf(row.statement);
    const std::unique_ptr<Statement> st = openRun(db, f, row.statement, EveryColumn);
    if (!st)
        return result;
    const double s = memberSign(row, f.kind);
    while (st->step()) {
        StatLine l;
        l.docNo = st->text(cDocNo);
        l.date = st->text(cDate);
        l.orderNo = st->text(cOrder);
        l.unitCode = st->text(cUnit);
        l.unitName = st->text(cUnitName);
        l.docNote = st->text(cNote);
        l.goods = st->text(cGoods);
        l.name = st->text(cName);
        l.spec = st->text(cSpec);
        l.categoryCode = st->text(cCatCode);
        l.categoryName = st->text(cCatName);
        l.measure = st->text(cMeasure);
        l.remark = st->text(cRemark);
        l.attribute = st->text(cAttr);
        l.key = st->text(cKey);
        l.backColor = st->int64(cBack);
        l.textColor = st->int64(cFore);
        readFigures(*st, figures, s, l);
        result.lines.push_back(std::move(l));
    }
    return result;
}

StatGrid ListStatGrid(Database& db, const StatFilter& f, const StatView& view)
{
    StatGrid grid;
    ListStatGrid(db, f, view, grid);
    return grid;
}

void ListStatGrid(Database& db, const StatFilter& f, const StatView& view, StatGrid& grid)
{
    grid = StatGrid();
    const StatMemberRow& row = StatMemberOf(f.member);
    const std::vector<Figures> figures = figuresOf(row.statement);
    CellWriter writer(row, view);
    const std::unique_ptr<Statement> st = openRun(db, f, row.statement, writer.reads());
    if (!st)
        return;
    reserveCells(db, f, writer.columns(), grid.cells);
    const double s = memberSign(row, f.kind);
    const auto text = [&st](Col col) { return st->text(col); };
    StatLine l;  // its figures only: the texts go from the statement into the cells
    while (st->step()) {
        readFigures(*st, figures, s, l);
        writer.add(l, text, grid.cells);
        const qint64 back = st->int64(cBack), fore = st->int64(cFore);
        if (back != 0 || fore != 0)
            grid.colours.push_back({grid.rows, back, fore});
        ++grid.rows;
    }
    if (grid.rows > 0) {
        grid.totals = writer.totals();
        grid.cells.insert(grid.cells.end(), grid.totals.begin(), grid.totals.end());
    }
}

int StatColumnCount(StatMember member)
{
    return int(StatMemberOf(member).columns.size());
}

int StatKeyColumn(StatMember member)
{
    return StatColumnOf(StatMemberOf(member), StatCell::Key);
}

StatTable StatCells(StatMember member, const std::vector<StatLine>& lines, const StatView& v)
{
    StatTable t;
    CellWriter writer(StatMemberOf(member), v);
    const int cols = writer.columns();
    std::vector<QString> cells;
    cells.reserve(size_t(cols));
    t.rows.reserve(lines.size());
    for (const StatLine& l : lines) {
        cells.clear();
        writer.add(l, [&l](Col col) { return lineText(l, col); }, cells);
        t.rows.emplace_back(cells.begin(), cells.end());
    }
    if (!lines.empty())
        t.totals = writer.totals();
    return t;
}

// ------------------------------------------------------------------- prints

namespace {

const char* const DetailSql = "select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15 from plist order by F0";

// The summary's price: the group's amount over the quantity it is the
// amount of, on the price pattern's decimals; none for a group that nets to
// no quantity.
QString groupPrice(const char* amount, const QString& priceFormat)
{
    return QStringLiteral("CASE WHEN SUM(V1) <> 0 THEN ROUND(SUM(%1) / SUM(V1), %2) END")
        .arg(QLatin1String(amount))
        .arg(PatternDecimals(priceFormat));
}

// One line per goods: the summed quantity, the constant "@/" under the
// price's name, and the summed amount. A group's lines may hold several
// prices, so the summary hands over none; the template prints the constant
// where the price column stands.
const char* const SummarySql = "select F1,F6,F7,F8,F9,F10,SUM(V1) AS SL1,'@/' as PriceFmt,SUM(V2) AS JineFmt "
                               "from plist group by F1,F6,F7,F8,F9,F10 order by F1 ";

// Goods columns of a summary row: F1 code, F6 name, F7 spec, F8 category
// code, F9 category name, F10 unit or attribute value; by name, F1 name, F6
// spec, F7 category code, F8 category name, F9 unit or attribute value, F10
// code. The summary statement groups and orders by F1.
QStringList summaryTexts(const QStringList& r, int first, bool byName = false)
{
    if (byName)
        return {r.value(first + 1), QString(),          QString(),          QString(),          QString(),
                r.value(first + 2), r.value(first + 3), r.value(first + 4), r.value(first + 5), r.value(first)};
    return {r.value(first), QString(), QString(), QString(), QString(), r.value(first + 1), r.value(first + 2),
            r.value(first + 3), r.value(first + 4), r.value(first + 5)};
}

void headValues(PrintJob& job, const StatPrintContext& c, bool unitName = true)
{
    job.values.emplace_back(QStringLiteral("Caption"), c.caption);
    job.values.emplace_back(QStringLiteral("DanWeiType"), c.unitHeader);
    if (unitName)
        job.values.emplace_back(QStringLiteral("DanWeiName"), c.unitName);
    job.values.emplace_back(QStringLiteral("FromDate"), c.fromDate);
    job.values.emplace_back(QStringLiteral("ToDate"), c.toDate);
}

void layoutOf(const StatMemberRow& row, StatPrintKind kind, PrintJob& job)
{
    const StatLayout& layout = row.prints.layouts[size_t(kind)];
    job.pid = QString::fromUtf8(layout.pid);
    job.templateFile = QString::fromUtf8(layout.templateFile);
}

}  // namespace

// One quantity and one amount (stocktaking: the counted quantity and the
// difference amount).
void StagePlainPrint(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                     const QStringList& /*totals*/, const StatPrintContext& c, PrintJob& job)
{
    const int qtyCol = StatColumnOf(row, row.prints.quantity);
    const int amountCol = StatColumnOf(row, StatCell::Amount);
    const int priceCol = StatColumnOf(row, StatCell::Price);
    const int goodsCol = StatColumnOf(row, StatCell::Goods);
    const bool detail = kind == StatPrintKind::Detail;
    const bool stagesHidden = row.prints.detailPrintsHiddenAmounts;
    const bool blankAmounts = c.amountsHidden && !(detail && stagesHidden);
    double sumQty = 0, sumAmount = 0;
    for (const QStringList& r : rows) {
        const double qty = LeadValue(r.value(qtyCol));
        const double amount = LeadValue(r.value(amountCol));
        sumQty += qty;
        sumAmount += amount;
        PrintJob::Row p;
        if (detail) {
            p.texts = r.mid(0, 15);
            if (blankAmounts) {
                p.texts[priceCol] = QStringLiteral(" ");
                p.texts[amountCol] = QStringLiteral(" ");
            }
        } else {
            p.texts = summaryTexts(r, goodsCol, row.prints.summaryByName);
        }
        p.numbers = {qty, blankAmounts ? 0.0 : amount};
        job.rows.push_back(p);
    }
    layoutOf(row, kind, job);
    job.prnSql = QLatin1String(detail ? DetailSql : SummarySql);
    headValues(job, c, StatColumnOf(row, StatCell::UnitName) >= 0);
    job.values.emplace_back(QString::fromLatin1(row.prints.quantityTotal), GeneralNumberText(sumQty));
    // The amount total is handed over while the list hides its amounts for a
    // set that keeps no prices, never to an operator who may not see them.
    job.values.emplace_back(QStringLiteral("SumJe"),
                            c.amountsForbidden ? QString() : FormatNumber(sumAmount, c.amountFormat));
}

// Delivered and returned quantities: the detail prints the net quantity and
// its unit price, the summary the net and the returned quantity, the amount
// summary one amount per unit.
void StageReconciliationPrint(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                              const QStringList& /*totals*/, const StatPrintContext& c, PrintJob& job)
{
    const int delivered = StatColumnOf(row, StatCell::Delivered), returned = StatColumnOf(row, StatCell::Returned);
    const int amountCol = StatColumnOf(row, StatCell::Amount), remark = StatColumnOf(row, StatCell::Remark);
    const int goods = StatColumnOf(row, StatCell::Goods), measure = StatColumnOf(row, StatCell::Measure);
    const int unitCode = StatColumnOf(row, StatCell::UnitCode), unitName = StatColumnOf(row, StatCell::UnitName);
    double sumQ = 0, sumR = 0, sumA = 0;
    for (const QStringList& r : rows) {
        const double q = LeadValue(r.value(delivered)), ret = LeadValue(r.value(returned));
        const double a = LeadValue(r.value(amountCol));
        const double n = q - ret;
        sumQ += q;
        sumR += ret;
        sumA += a;
        // Amounts the operator may not see are never printed. A set that
        // keeps no prices only hides the amount's column: the detail and the
        // amount summary print the amounts its cells hold, the summary 0.
        const double printedA = c.amountsForbidden ? 0.0 : a;
        PrintJob::Row p;
        switch (kind) {
        case StatPrintKind::Detail:
            p.texts = r.mid(0, measure + 1);
            p.texts << NumText(n)
                    << (n == 0 || c.amountsForbidden ? QStringLiteral(" ") : FormatNumber(a / n, c.amountFormat))
                    << (c.amountsForbidden ? QStringLiteral(" ") : r.value(amountCol)) << r.value(remark);
            p.numbers = {q, printedA};
            break;
        case StatPrintKind::Summary:
            p.texts = summaryTexts(r, goods);
            p.numbers = {n, ret, c.amountsHidden ? 0.0 : a};
            break;
        case StatPrintKind::AmountSummary:
            // By unit name, the code beside it: two units of one name stay two lines.
            p.texts = {r.value(unitName), r.value(unitCode)};
            p.numbers = {printedA};
            break;
        }
        job.rows.push_back(p);
    }
    layoutOf(row, kind, job);
    const QString je = c.amountsForbidden ? QString() : NumText(sumA);
    const QString capital = c.amountsForbidden ? QString() : CapitalAmount(sumA);
    switch (kind) {
    case StatPrintKind::Detail:
        job.prnSql = QLatin1String(DetailSql);
        headValues(job, c);
        job.values.emplace_back(QStringLiteral("SumSL1"), NumText(sumQ));
        job.values.emplace_back(QStringLiteral("SumSL2"), NumText(sumR));
        job.values.emplace_back(QStringLiteral("SumSL"), NumText(sumQ - sumR));
        break;
    case StatPrintKind::Summary:
        job.prnSql = QStringLiteral("select F1,F6,F7,F8,F9,F10,SUM(V1) AS SL1,SUM(V2) AS SL2,SUM(V3) AS JineFmt from "
                                    "plist group by F1,F6,F7,F8,F9,F10 order by F1 ");
        headValues(job, c);
        job.values.emplace_back(QStringLiteral("SumSL"), NumText(sumQ - sumR));
        job.values.emplace_back(QStringLiteral("SumSL1"), NumText(sumQ));
        job.values.emplace_back(QStringLiteral("SumSL2"), NumText(sumR));
        break;
    case StatPrintKind::AmountSummary:
        job.prnSql = QStringLiteral("select F1,SUM(V1) AS JE from plist group by F1,F2 order by F1,F2 ");
        {
            StatPrintContext amounts = c;
            amounts.caption = QStringLiteral("金额汇总表");
            headValues(job, amounts, false);
        }
        break;
    }
    job.values.emplace_back(QStringLiteral("SumJe"), je);
    job.values.emplace_back(QStringLiteral("SumJeDX"), capital);
}

// Quantity, cost price and amount, sale price and amount, profit. Whoever
// opens this list sees its prices; a set that keeps none only narrows the cost
// amount's column, whose figures stay in the grid. So the prints stage every
// figure as the list holds it, and hand over the list's own totals: the texts
// of its totals row as shown, not sums formatted anew (the amount decimals
// may have changed since the list was built).
void StageGrossProfitPrint(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                           const QStringList& totals, const StatPrintContext& c, PrintJob& job)
{
    const int first = StatColumnOf(row, StatCell::Quantity);
    const int goods = StatColumnOf(row, StatCell::Goods);
    for (const QStringList& r : rows) {
        PrintJob::Row p;
        p.texts = kind == StatPrintKind::Detail ? r.mid(0, first) : summaryTexts(r, goods);
        for (int i = 0; i < 6; ++i)
            p.numbers << LeadValue(r.value(first + i));
        job.rows.push_back(p);
    }
    layoutOf(row, kind, job);
    if (kind == StatPrintKind::Detail) {
        job.prnSql = QStringLiteral("select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,V1,V2,V3,V4,V5,V6 from plist order by F0");
    } else {
        // Record columns by position: quantity, cost price, cost amount, sale
        // price, sale amount, cost amount, gross profit. Prices are each
        // group's amount over its quantity.
        job.prnSql = QStringLiteral("select F1,F6,F7,F8,F9,F10,SUM(V1) AS SL1,%1 AS PriceFmt1,SUM(V3) AS PriceFmt2,"
                                    "%2 AS JineFmt1,SUM(V5) AS JineFmt2,SUM(V3) AS JineFmt3,SUM(V6) AS JineFmt4 "
                                    "from plist group by F1,F6,F7,F8,F9,F10 order by F1")
                         .arg(groupPrice("V3", c.priceFormat), groupPrice("V5", c.priceFormat));
    }
    headValues(job, c);
    job.values.emplace_back(QString::fromLatin1(row.prints.quantityTotal), totals.value(first));
    job.values.emplace_back(QStringLiteral("SumJe1"), totals.value(first + 2));
    job.values.emplace_back(QStringLiteral("SumJe2"), totals.value(first + 4));
    job.values.emplace_back(QStringLiteral("SumJe3"), totals.value(first + 5));
}

PrintJob StatPrint(StatMember member, StatPrintKind kind, const std::vector<QStringList>& rows,
                   const QStringList& totals, const StatPrintContext& context)
{
    PrintJob job;
    const StatMemberRow& row = StatMemberOf(member);
    row.prints.stage(row, kind, rows, totals, context, job);
    return job;
}
