/*
 * Turns goods records into count lines, loads a stored count, and checks and saves it. The save
 * normalises the number, checks every line with goods (counted, kept figures, not negative, no
 * duplicates, values where stock is kept by value) and totals the rounded difference amounts. Only
 * then does it check the number and date against the database. Within one transaction it replaces
 * the header in TB1 and the lines in TB11, and after the commit it releases the numbers. The add,
 * audit and unaudit refusals all turn on whether some other document is still unposted, that is,
 * has an empty or null SRT.
 */
#include "documents/stocktaking/StocktakingService.h"

#include "core/App.h"
#include "core/DocNumbers.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace {

// Local time as text; the save writes it into the header's H8.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A stored header as the save needs it: its kind (LB), auditor (F6) and key (SRT). It counts as
// audited when either the auditor has text beyond spaces or the key is not empty.
struct StoredState {
    int kind = 0;
    QString auditor;
    QString key;
    bool audited() const { return !auditor.trimmed().isEmpty() || !key.isEmpty(); }
};

// Reads the first header row with this number; nothing when no row matches.
std::optional<StoredState> storedState(const Database& db, const QString& number)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT LB, F6, SRT FROM TB1 WHERE F1 = ? LIMIT 1"), {number});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredState{int(rs.number(0, 0)), rs.text(0, 1), rs.text(0, 2)};
}

// The type name of some unposted document other than `except`; "" when there is none or
// the search cannot be read.
QString unpostedOther(const Database& db, const QString& except)
{
    // Two searches of the key index; ifnull() around SRT would read every header.
    // A search that cannot be read finds no unposted document.
    const ScalarAnswer name = SqlScalarChecked(
        db, QStringLiteral("SELECT ifnull(S2, '') FROM TB1 WHERE (SRT = '' OR SRT IS NULL) AND F1 <> ? LIMIT 1"),
        {except.trimmed()});
    // Neither a search that found no row nor one that could not be read makes the callers refuse.
    if (!name.found())
        return {};
    // A waiting document whose type name is empty still yields "?", so the callers refuse instead
    // of taking it for none.
    return name.text.isEmpty() ? QStringLiteral("?") : name.text;
}

// "" when every figure a line stores is one the program keeps; else the refusal naming
// the row and the first figure that is not. The save checks them whatever its caller did.
QString unkeptFigure(const App& app, int row, const CountLine& l)
{
    // Reads the count through *l.counted, so the line must already be counted; SaveStocktaking
    // checks that first.
    return UnkeptLineFigure(row, l.goods,
                            {{QStringLiteral("实盘数"), *l.counted},
                             {QStringLiteral("帐面数"), l.book},
                             {QStringLiteral("单价"), l.price},
                             {QStringLiteral("盈亏数"), l.difference()},
                             {QStringLiteral("盈亏额"), CountLineAmount(app, l)}});
}

}  // namespace

QString NegativeCountText()
{
    return QStringLiteral("实盘数不能小于 0！");
}

QString StocktakingTypeName()
{
    return QStringLiteral("库存盘点");
}

QString StocktakingUnit()
{
    return QStringLiteral("0000");
}

// Both the save's total and each stored line amount come from this. For example, a difference of
// -2 at price 3.25 gives -6.5, which a two-decimal pattern keeps as -6.50.
double CountLineAmount(const App& app, const CountLine& line)
{
    return RoundToPattern(line.difference() * line.price, app.AmountFormat);
}

namespace {

// Code, name, spec, unit, cost (F7) and stock (F8); a missing cost or stock reads as 0.
const QString GoodsLineSql =
    QStringLiteral("SELECT F1, F2, F5, F4, ifnull(F7, 0), ifnull(F8, 0) FROM TA4 WHERE F1 = ? LIMIT 1");

// `stock` is the goods' TA4.F8, the line's book quantity until a value is entered on it.
CountLine goodsLine(int priceDecimals, const QString& goods, const QString& name, const QString& spec,
                    const QString& unit, double cost, double stock)
{
    CountLine l;
    l.goods = goods;
    // Name and spec joined by '/', so "Bolt" and "M6" become "Bolt/M6".
    l.name = name + QLatin1Char('/') + spec;
    l.unit = unit;
    // The cost is rounded to as many decimals as the price pattern has.
    l.price = RoundToDecimals(cost, priceDecimals);
    l.book = stock;
    return l;
}

}  // namespace

// The code is trimmed; nothing comes back when no goods record matches it.
std::optional<CountLine> CountLineFor(const App& app, const QString& code)
{
    const RecordSet rs = app.CurrentDatabase.query(GoodsLineSql, {code.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    return goodsLine(PatternDecimals(app.PriceFormat), rs.text(0, 0), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3),
                     rs.number(0, 4), rs.number(0, 5));
}

// One prepared statement is bound, stepped and reset for each code. A code without a record is
// skipped, so the result can be shorter than codes and its positions need not match them.
QVector<CountLine> CountLinesFor(App& app, const QStringList& codes)
{
    QVector<CountLine> lines;
    lines.reserve(codes.size());
    const int priceDecimals = PatternDecimals(app.PriceFormat);
    Statement look(app.CurrentDatabase, GoodsLineSql);
    for (const QString& code : codes) {
        look.bindAll({code.trimmed()});
        if (look.step())
            lines << goodsLine(priceDecimals, look.text(0), look.text(1), look.text(2), look.text(3),
                               look.real(4), look.real(5));
        look.reset();
    }
    return lines;
}

QString StocktakingAddRefusal(const Database& db, const QString& except)
{
    const QString waiting = unpostedOther(db, except);
    if (waiting.isEmpty())
        return {};
    return QStringLiteral("系统内存在未审核的单据（") + waiting + QStringLiteral("），此时不能进行新的库存盘点！");
}

QString StocktakingAuditRefusal(const Database& db, const QString& number)
{
    const QString waiting = unpostedOther(db, number);
    if (waiting.isEmpty())
        return {};
    return QStringLiteral("发现有新开的未审核的单据（") + waiting +
           QStringLiteral("），此时不能审核盘点单！\r请删除未审核的单据，然后再进行盘点审核操作！");
}

QString StocktakingUnauditRefusal(const Database& db, const QString& number)
{
    const QString waiting = unpostedOther(db, number);
    if (waiting.isEmpty())
        return {};
    return QStringLiteral("发现系统内存在的未审核的单据（") + waiting +
           QStringLiteral("），此时不能撤销审核盘点单！\r请删除或审核未审核的单据，然后再进行盘点审核操作！");
}

// An invalid date is refused. With no latest document date, or a date on or after it, the date
// passes. The message names the day before the latest date D, so D itself is accepted.
QString StocktakingDateRefusal(const Database& db, const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("盘点日期无效！");
    const std::optional<QDate> last = LatestDocDate(db);
    if (!last || date >= *last)
        return {};
    return QStringLiteral("盘点日期必须在[") + DateText(last->addDays(-1)) +
           QStringLiteral("]之后！");
}

std::optional<CountDoc> LoadStocktaking(const Database& db, const QString& number)
{
    const std::optional<StockDoc> stored = LoadStockDoc(db, number);
    if (!stored)
        return std::nullopt;
    CountDoc doc;
    doc.head = stored->head;
    doc.loadedStamp = stored->loadedStamp;
    // A stocktaking's amount is stored with its sign; LoadStockDoc leaves other kinds' signs
    // to their type, which a stocktaking has none of.
    doc.head.amount = db.scalarRow(QStringLiteral("SELECT ifnull(F9, 0) FROM TB1 WHERE F1 = ?"), {doc.head.number})
                          .value_or(QVariant(0.0))
                          .toDouble();
    // The inner join with TA4 leaves out any line whose goods has no record; lines come in Oid
    // order, then by code.
    const RecordSet rs = db.query(
        QStringLiteral("SELECT TB11.F1, TB11.HPSX, TB11.Z5, TB11.F5, TB11.F7, TB11.F9, TA4.F2, TA4.F5, TA4.F4, "
                       "TB11.BColor, TB11.FColor, TB11.Oid FROM TB11 JOIN TA4 ON TB11.F1 = TA4.F1 WHERE TB11.F0 = ? "
                       "ORDER BY TB11.Oid, TB11.F1"),
        {doc.head.number});
    for (int r = 0; r < rs.rowCount(); ++r) {
        CountLine l;
        l.goods = rs.text(r, 0);
        l.attr = rs.text(r, 1);
        l.book = rs.number(r, 2);
        // A null F5 leaves counted empty, so the line shows as not yet counted.
        if (!rs.value(r, 3).isNull())
            l.counted = rs.number(r, 3);
        l.price = rs.number(r, 4);
        l.remark = rs.text(r, 5);
        l.name = rs.text(r, 6) + QLatin1Char('/') + rs.text(r, 7);
        l.unit = rs.text(r, 8);
        l.backColour = rs.value(r, 9).toLongLong();
        l.foreColour = rs.value(r, 10).toLongLong();
        l.lineNo = rs.value(r, 11).toInt();
        doc.lines << l;
    }
    return doc;
}

QString SaveStocktaking(App& app, CountDoc& doc, const QString& oldNumber)
{
    Database& db = app.CurrentDatabase;
    StockDocHeader& h = doc.head;
    // Every count is stored under the fixed unit code, and the number is normalised before it is
    // checked for emptiness.
    h.number = DocNumberText(h.number);
    h.unitCode = StocktakingUnit();
    if (h.number.isEmpty())
        return QStringLiteral("盘点单号不能为空！");

    // Rows keep their grid numbers as Oid; a row without goods leaves its number free.
    struct Row {
        int oid;
        CountLine line;
    };
    QVector<Row> rows;
    // The checks run in grid order and the first failure is returned. Lines are copies, so
    // doc.lines keep their case and attributes.
    for (int i = 0; i < doc.lines.size(); ++i) {
        CountLine l = doc.lines[i];
        l.goods = l.goods.trimmed().toUpper();
        if (l.goods.isEmpty())
            continue;
        if (app.HpsxName.isEmpty())
            l.attr.clear();
        if (!l.counted)
            return QStringLiteral("第 %1 行 %2 的实盘数还没有录入！\r\r请录入实盘数（盘亏为零时请录入 0）。")
                .arg(i + 1)
                .arg(l.goods);
        const QString unkept = unkeptFigure(app, i + 1, l);
        if (!unkept.isEmpty())
            return unkept;
        // A count is never negative; the cells and the import refuse it (or drop the sign
        // with NoNegativeQty) before it comes here.
        if (*l.counted < 0)
            return QStringLiteral("第 %1 行 %2 的").arg(i + 1).arg(l.goods) + NegativeCountText();
        rows << Row{i + 1, l};
    }
    if (rows.isEmpty())
        return QStringLiteral("不能保存空的单据！请录入盘点") + app.GoodsTerm + QStringLiteral("！");
    // The limit tests the highest grid row holding goods, not the number of lines: a single line
    // typed on row 1000 is refused.
    if (rows.last().oid > 999)
        return QStringLiteral("一张单据最多 999 行，请分成几张单据录入！");
    // A goods (and value) counted on two lines would be measured twice against one stock.
    QHash<QPair<QString, QString>, int> counted;
    // Lines are keyed by StockKey of goods and value. The message names the later row and the row
    // first seen with that key.
    for (const Row& r : rows) {
        const QPair<QString, QString> key = StockKey(app, r.line.goods, r.line.attr);
        const auto first = counted.constFind(key);
        if (first == counted.constEnd()) {
            counted.insert(key, r.oid);
            continue;
        }
        const QString value = app.HpsxName.isEmpty() ? QString() : app.HpsxName + QLatin1Char('[') + key.second + QLatin1Char(']');
        return QStringLiteral("第 %1 行[%2]%3与第 %4 行重复，请把同一%5的实盘数合并为一行！")
            .arg(r.oid)
            .arg(r.line.goods, value)
            .arg(*first)
            .arg(app.GoodsTerm);
    }
    // A line without a value is counted against the empty value's stock: refused where the
    // goods' stock is kept under values only, as an issue of it would be.
    QVector<AttributeLine> byValue;
    for (const Row& r : rows)
        byValue.push_back({r.oid, r.line.goods, r.line.attr});
    const QString missing = MissingAttributeRefusal(app, byValue);
    if (!missing.isEmpty())
        return missing;

    // The header amount is the sum of the already rounded line amounts, rounded once more.
    double total = 0;
    for (const Row& r : rows)
        total += CountLineAmount(app, r.line);
    h.amount = RoundToPattern(total, app.AmountFormat);

    // Every check below and all the writes run inside this transaction; only a save that reaches
    // the commit keeps its writes.
    Transaction tx(db);
    const QString old = oldNumber.trimmed();
    const bool adding = old.isEmpty();
    const std::optional<StoredState> taken = storedState(db, h.number);
    if (adding) {
        // Another document left unposted meanwhile does not stop the save: the count's
        // audit is refused while one waits.
        if (taken)
            return QStringLiteral("已经存在[") + h.number + QStringLiteral("[这个编码，请重新设置编码!");
    } else {
        // An edit needs the old number to exist as an unaudited stocktaking, and, when a stamp was
        // loaded, unchanged since. Renaming is refused only to a number stored under another name:
        // the same number in another case passes.
        const std::optional<StoredState> stored = storedState(db, old);
        if (!stored || stored->kind != code(DocKind::Stocktaking))
            return QStringLiteral("找不到单据：") + old;
        if (stored->audited())
            return QStringLiteral("此单据已经审核，不可修改！");
        if (!doc.loadedStamp.isEmpty() && StoredDocStamp(db, old) != doc.loadedStamp)
            return ChangedSinceLoadedText();
        if (taken && h.number.compare(old, Qt::CaseInsensitive) != 0)
            return QStringLiteral("已经存在[") + h.number + QStringLiteral("]这个编码，请重新设置编码!");
    }
    // The date is checked only after the number checks, so a clash of numbers is told first.
    const QString late = StocktakingDateRefusal(db, h.date);
    if (!late.isEmpty())
        return late;
    // An edit carries the stored colours of the header and lines over to the new rows. It then
    // deletes the old lines and header before both are inserted again under the possibly new
    // number.
    if (!adding) {
        const StoredRowColours colours = ReadStoredRowColours(db, old);
        h.backColour = colours.back;
        h.foreColour = colours.fore;
        for (Row& r : rows)
            colours.line(r.line.lineNo, r.line.goods, r.line.backColour, r.line.foreColour);
        db.execute(QStringLiteral("DELETE FROM TB11 WHERE F0 = ?"), {old});
        db.execute(QStringLiteral("DELETE FROM TB1 WHERE F1 = ?"), {old});
    }

    // The header goes in with an empty SRT and an empty F6, so it is unposted and unaudited, with
    // zero balances; F9 keeps the amount with its sign.
    db.execute(QStringLiteral("INSERT INTO TB1 (SRT, OD, S2, SN, LB, H8, F1, F2, F3, F5, F6, F9, F10, K9, K, Kstr, "
                              "V1, QC, YF, FK, QM, BColor, FColor) VALUES ('', ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, "
                              "0, 0, '', 0, 0, 0, 0, 0, ?, ?)"),
               {h.extra, StocktakingTypeName(), h.sn, code(DocKind::Stocktaking), now(), h.number,
                SqlDate(h.date), h.unitCode, h.enteredBy.trimmed(), h.amount, h.note.trimmed(), StoredColour(h.backColour),
                StoredColour(h.foreColour)});
    // One prepared line insert is rebound for each row.
    Statement insert(db, QStringLiteral("INSERT INTO TB11 (SRT, SH, HPSX, Oid, V1, SN, LB, F0, F1, Z5, F5, F6, F7, "
                                        "F8, R146, R147, R148, R6, R7, R8, C236, C237, C238, C6, C7, C8, F9, "
                                        "BColor, FColor) VALUES ('', '', ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Row& r : rows) {
        const CountLine& l = r.line;
        const double q = l.difference();
        const double a = CountLineAmount(app, l);
        // A difference of zero or more fills both receipt triples (R146–R148 and R6–R8), and a
        // loss fills both issue triples (C236–C238 and C6–C8) with positive figures. For example,
        // -3 at price 2 (amount -6) stores 3, 2 and 6 in each issue triple and zeros in the
        // receipt ones.
        const bool surplus = q >= 0;
        const double rq = surplus ? q : 0, rp = surplus ? l.price : 0, ra = surplus ? a : 0;
        const double cq = surplus ? 0 : -q, cp = surplus ? 0 : l.price, ca = surplus ? 0 : std::abs(a);
        // The count's value trimmed, as every document line stores it: the stock it posts to
        // is the one its book quantity was read from.
        insert.bindAll({l.attr.trimmed(), r.oid, h.sn, code(DocKind::Stocktaking), h.number, l.goods, l.book,
                        *l.counted, q, l.price, a, rq, rp, ra, rq, rp, ra, cq, cp, ca, cq, cp, ca, l.remark,
                        StoredColour(l.backColour), StoredColour(l.foreColour)});
        insert.exec();
    }
    // The numbers are released only after the commit; the old number is released too when a rename
    // changed it beyond case.
    tx.commit();
    ReleaseNumber(app, h.number);
    if (!adding && old.compare(h.number, Qt::CaseInsensitive) != 0)
        ReleaseNumber(app, old);
    return {};
}

// The audit goes through the stock-document service with a fresh stocktaking policy.
QString AuditStocktaking(App& app, const QString& number)
{
    return AuditStockDoc(app, StocktakingPolicy(), number);
}

// The unaudit likewise goes through the stock-document service under the stocktaking policy.
QString UnauditStocktaking(App& app, const QString& number)
{
    return UnauditStockDoc(app, StocktakingPolicy(), number);
}
