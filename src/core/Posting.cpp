/*
 * Posts a stock document and takes a posting back. Posting gives the document a key made from its
 * date and a daily serial, then stamps that key on the header and on each line, with the line
 * number added. After that it walks forward to work out again every later running figure the
 * change touches. There are three walkers, each reading posted rows (those with a non-empty key)
 * in key order with rowid breaking ties. One walks a trading unit's balance over headers, one
 * walks a goods' stock, price and amount over lines, and one walks a goods' quantity for each
 * attribute value. Each entry point joins a transaction and commits only after every walk has run.
 */
#include "core/Posting.h"

#include "core/App.h"
#include "core/PostingSteps.h"
#include "core/Kinds.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace posting;

namespace {

bool isEmptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// An empty field reads as 0, so a NULL quantity or amount adds nothing to a sum.
double numberOf(const QVariant& v)
{
    return isEmptyValue(v) ? 0.0 : v.toDouble();
}

QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The running stock and cost walk of one goods from a key on. Holds its
// prepared statements so that a poster can walk many goods with one preparation.
class GoodsRecoster {
public:
    // The three statements are prepared once here and bound again for each goods walked. m_lines
    // reads posted lines of one goods from the starting key on. The cost walk is told whether
    // outPrice is LastOutLine.
    GoodsRecoster(Database& db, const PostingRules& rules, OutPriceRule outPrice = OutPriceRule::LastOutLine)
        : m_walk(rules, outPrice == OutPriceRule::LastOutLine), m_totals(rules), m_db(db),
          m_lines(db, QStringLiteral("SELECT %1 FROM TB11 WHERE F1 = ? AND SRT >= ? AND SRT <> '' "
                                     "ORDER BY SRT, rowid").arg(LineColumns)),
          m_update(db, QStringLiteral("UPDATE TB11 SET S6 = ?, S7 = ?, S8 = ?, K6 = ?, K7 = ?, K8 = ?, R7 = ?, "
                                      "R8 = ?, C7 = ?, C8 = ?, F7 = ?, F8 = ? WHERE rowid = ?")),
          m_goods(db, StoreGoodsSql)
    {
    }

    // The lines of the document being posted keep their amounts in `held` (CostedTotals::hold).
    void hold(HeldAmounts* held) { m_totals.hold(held); }

    // Walks `goods` from `fromSRT`. At a line whose key is in `restartKeys` the
    // figures are taken afresh from the line before, as a walk starting there would.
    QString walk(const QString& goods, double& qty, double& price, double& amount, const QString& fromSRT,
                 double& outPrice, const QSet<QString>& restartKeys)
    {
        // The caller passes the figures that stand just before fromSRT. outPrice is handed back as
        // the walk's starting out price, not its closing one.
        m_walk.start(qty, price, amount, outPrice);
        outPrice = m_walk.startOutPrice;
        QString previousKey;
        m_lines.bind(0, goods);
        m_lines.bind(1, fromSRT);
        while (m_lines.step()) {
            Line l = readLine(m_lines);
            // A restart happens only when the key changes to one in the list. It never happens on
            // the first line, whose figures start() has already taken, and lines that share a key
            // restart only once.
            if (!restartKeys.isEmpty()) {
                const QString key = m_lines.text(ColSrt);
                if (!previousKey.isEmpty() && key != previousKey && restartKeys.contains(key))
                    m_walk.restart();
                previousKey = key;
            }
            const Line before = l;
            const bool changed = m_walk.step(l);
            // Both closing figures are checked on every line, changed or not, so an out-of-range
            // figure already stored after the start is refused as well.
            refuseUnkept(goods, QStringLiteral("结存数量"), numberOf(l.k6));
            refuseUnkept(goods, QStringLiteral("结存金额"), numberOf(l.k8));
            // A line whose figures did not change is neither written nor noted in the totals.
            if (changed) {
                writeLine(m_update, {l.s6, l.s7, l.s8, l.k6, l.k7, l.k8, l.r7, l.r8, l.c7, l.c8, l.f7, l.f8},
                          l.rowid);
                m_totals.note(before, l, m_lines);
            }
        }
        // The statement is reset so the next goods can bind it again. The totals noted are stored,
        // the closing figures go back through the reference parameters, and storeGoodsFigures with
        // m_goods gives the text that is returned.
        m_lines.reset();
        m_totals.store(m_db);
        qty = m_walk.qty;
        price = m_walk.price;
        amount = m_walk.amount;
        return storeGoodsFigures(m_goods, goods, m_walk);
    }

private:
    static void refuseUnkept(const QString& goods, const QString& figure, double value)
    {
        // The text is empty for a value a number can keep. Otherwise it ends the refusal, after
        // the trimmed goods code and the figure's label.
        const QString unkept = UnkeptNumberText(value);
        if (!unkept.isEmpty())
            throw UnkeptRunningFigure(0, goods.trimmed() + QStringLiteral(" 的") + figure + unkept);
    }

    CostWalk m_walk;
    CostedTotals m_totals;
    Database& m_db;
    Statement m_lines;
    Statement m_update;
    Statement m_goods;
};

// The running stock walk of one goods and attribute value from a key on.
class BatchReposter {
public:
    explicit BatchReposter(Database& db)
        : m_before(db, QStringLiteral("SELECT total(F6) FROM TB11 WHERE F1 = ? AND HPSX = ? AND SRT <> '' "
                                      "AND SRT < ?")),
          m_lines(db, QStringLiteral("SELECT %1 FROM TB11 WHERE F1 = ? AND HPSX = ? AND SRT >= ? AND SRT <> '' "
                                     "ORDER BY SRT, rowid").arg(LineColumns)),
          m_update(db, QStringLiteral("UPDATE TB11 SET XS6 = ?, XK6 = ?, R6 = ?, R8 = ?, C6 = ?, F5 = ?, Z5 = ?, "
                                      "F6 = ? WHERE rowid = ?"))
    {
    }

    void walk(const QString& goods, const QString& batch, const QString& fromSRT)
    {
        // With no starting key, the walk covers every posted line of the goods and attribute pair
        // and starts from 0. Otherwise it starts from the total of F6 over the pair's posted lines
        // before the key, which SQLite's total() gives as 0.0 when there are none.
        double s = 0;
        if (!fromSRT.isEmpty()) {
            m_before.bindAll({goods, batch, fromSRT});
            if (m_before.step())
                s = numberOf(m_before.column(0));
            m_before.reset();
        }
        m_lines.bindAll({goods, batch, fromSRT});
        while (m_lines.step()) {
            Line l = readLine(m_lines);
            // If batchStep gives no answer, the whole walk is refused. true means the line changed
            // and must be written back.
            const std::optional<bool> changed = batchStep(l, s);
            if (!changed)
                throw missingQuantity(m_lines);
            if (*changed)
                writeLine(m_update, {l.xs6, l.xk6, l.r6, l.r8, l.c6, l.f5, l.z5, l.f6}, l.rowid);
        }
        m_lines.reset();
    }

private:
    Statement m_before;
    Statement m_lines;
    Statement m_update;
};

// The figures a walk from a key starts with (RunningFiguresBefore), its two
// look-ups prepared once for all the goods of a document: preparing them per
// goods cost a third of a large document's audit.
class FiguresBefore {
public:
    explicit FiguresBefore(const Database& db)
        : m_last(db, QStringLiteral("SELECT K6, K7, K8, C6, C7 FROM TB11 WHERE F1 = ? AND SRT <> '' AND SRT < ? "
                                    "ORDER BY SRT DESC, rowid DESC LIMIT 1")),
          m_opening(db, QStringLiteral("SELECT V3, V4, V5 FROM TA4 WHERE F1 = ? LIMIT 1"))
    {
    }

    // The figures come from the goods' last posted line before the key, by key and then rowid: its
    // closing quantity, price and amount. The out price C7 is taken only when C6 is not 0. If
    // there is no such line, the figures come from the opening values in the goods record. If
    // there is neither, f keeps its defaults.
    RunningFigures at(const QString& goods, const QString& key)
    {
        RunningFigures f;
        m_last.bindAll({goods, key});
        if (m_last.step()) {
            f.qty = m_last.real(0);
            f.price = m_last.real(1);
            f.amount = m_last.real(2);
            f.outPrice = m_last.real(3) != 0 ? m_last.real(4) : 0.0;
        } else {
            m_opening.bindAll({goods});
            if (m_opening.step()) {
                f.qty = m_opening.real(0);
                f.price = m_opening.real(1);
                f.amount = m_opening.real(2);
            }
            m_opening.reset();
        }
        m_last.reset();
        return f;
    }

private:
    Statement m_last;
    Statement m_opening;
};

// One line of a document being posted or taken back, with the key it gets or had.
struct DocLine {
    qint64 rowid = 0;
    QString goods;
    QString batch;
    QString key;
};

// The lines in line-number order. When posting, each gets the line key of its
// number; when taking back, the key it holds (or would have held).
std::vector<DocLine> documentLines(const PostingDocument& doc, const QString& docKey, bool posting)
{
    std::vector<DocLine> lines;
    lines.reserve(doc.lines.size());
    for (const PostingLine& pl : doc.lines) {
        // Only posting checks the line number, because posting builds the key from it. LineKey
        // pads the number to three digits, so 1000 would make a longer key.
        if (posting && (pl.lineNo < 0 || pl.lineNo > 999))
            throw DbError(-1, QStringLiteral("单据 %1 的行号超出 1-999，不能审核！").arg(doc.number));
        DocLine l;
        l.rowid = pl.rowid;
        l.goods = pl.goods;
        l.batch = pl.batch;
        // When a line is taken back and its stored key is empty, it gets the key its number gives
        // under the document's key, so the walks still start at its place.
        l.key = posting || pl.key.isEmpty() ? LineKey(docKey, pl.lineNo) : pl.key;
        lines.push_back(l);
    }
    return lines;
}

PostingDocument documentOf(const Database& db, const QString& docNo)
{
    std::optional<PostingDocument> doc = ReadPostingDocument(db, docNo);
    if (!doc)
        throw DbError(-1, QStringLiteral("找不到单据：%1").arg(docNo));
    return std::move(*doc);
}

// Walks every goods and attribute value of the lines once, from its first line
// key. With `restartAtLines` the goods' figures restart at each of its lines as
// the per-line posting cycle would restart them. The amounts of the lines of a document
// being posted change in `held` instead of re-totalling it from a read of its lines.
void walkDocumentGoods(Database& db, const PostingRules& rules, const std::vector<DocLine>& lines,
                       bool restartAtLines, OutPriceRule outPrice, HeldAmounts* held = nullptr)
{
    struct Goods {
        QString code;
        QString firstKey;
        QSet<QString> keys;
    };
    struct Batch {
        QString goods;
        QString batch;
        QString firstKey;
    };
    std::vector<Goods> goods;
    std::vector<Batch> batches;
    QHash<QString, size_t> goodsIndex;
    QHash<QString, size_t> batchIndex;
    // Lines with no goods code are left out of every walk. Each goods, and each goods and
    // attribute pair, is walked once however many lines name it, starting from the smallest key
    // among those lines. The spelling kept is the one on the first line.
    for (const DocLine& l : lines) {
        if (l.goods.isEmpty())
            continue;
        // Codes compare without regard to case, as the queries do.
        const QString g = l.goods.toCaseFolded();
        auto gi = goodsIndex.find(g);
        if (gi == goodsIndex.end()) {
            gi = goodsIndex.insert(g, goods.size());
            goods.push_back({l.goods, l.key, {}});
        }
        Goods& entry = goods[*gi];
        entry.keys.insert(l.key);
        entry.firstKey = std::min(entry.firstKey, l.key);

        // The NUL between the two folded codes keeps apart pairs that would join into the same
        // text, such as goods "AB" with attribute "C" and goods "A" with attribute "BC".
        const QString b = g + QChar(0) + l.batch.toCaseFolded();
        auto bi = batchIndex.find(b);
        if (bi == batchIndex.end()) {
            bi = batchIndex.insert(b, batches.size());
            batches.push_back({l.goods, l.batch, l.key});
        }
        batches[*bi].firstKey = std::min(batches[*bi].firstKey, l.key);
    }

    // Attribute quantities are walked only when the attribute is named, and they are walked before
    // the cost walks.
    if (rules.attributeOn) {
        BatchReposter reposter(db);
        for (const Batch& b : batches)
            reposter.walk(b.goods, b.batch, b.firstKey);
    }
    GoodsRecoster recoster(db, rules, outPrice);
    recoster.hold(held);
    FiguresBefore before(db);
    const QSet<QString> none;
    for (const Goods& g : goods) {
        // Each goods starts from the figures that stand before its first key. Under the Zero rule,
        // its out price starts at 0 whatever the earlier line held.
        RunningFigures f = before.at(g.code, g.firstKey);
        if (outPrice == OutPriceRule::Zero)
            f.outPrice = 0;
        recoster.walk(g.code, f.qty, f.price, f.amount, g.firstKey, f.outPrice, restartAtLines ? g.keys : none);
    }
}

}  // namespace

PostingRules PostingRules::of(const App& app)
{
    PostingRules r;
    r.priceFormat = app.PriceFormat;
    r.amountFormat = app.AmountFormat;
    r.attributeOn = !app.HpsxName.isEmpty();
    return r;
}

// For example, 6 May 2024 gives "S20240506". The serial and the line number are appended after
// this prefix.
QString PostingKeyPrefix(const QDate& date)
{
    return QStringLiteral("S%1%2%3")
        .arg(date.year(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString NextPostingKey(const Database& db, const QDate& date)
{
    const QString prefix = PostingKeyPrefix(date);
    // Headers count too: a document posted without lines holds its serial as well.
    const QString next = PostingKeyPrefix(date.addDays(1));
    // This finds the highest key among both lines and headers that falls from this day's prefix up
    // to, but not including, the next day's prefix. In text order that range holds exactly this
    // day's keys. For example, "S202405060012003" loses its prefix and becomes "0012003", whose
    // first four digits give 12, so the new key is "S202405060013".
    const QString highest =
        db.scalar(QStringLiteral("SELECT max(k) FROM (SELECT max(SRT) AS k FROM TB11 WHERE SRT >= ? AND SRT < ? "
                                 "UNION ALL SELECT max(SRT) FROM TB1 WHERE SRT >= ? AND SRT < ?)"),
                  {prefix, next, prefix, next})
            .toString();
    int serial = 1;
    if (!highest.isEmpty()) {
        QString rest = highest;
        rest.remove(prefix);
        serial = int(LeadingNumber(rest.left(4))) + 1;
    }
    if (serial > 9999)
        throw DbError(-1, QStringLiteral("%1 这一天已审核 9999 张单据，不能再审核该日期的单据！")
                              .arg(DateText(date)));
    return prefix + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

QString LineKey(const QString& postingKey, int lineNo)
{
    return postingKey + QStringLiteral("%1").arg(lineNo, 3, 10, QLatin1Char('0'));
}

RunningFigures RunningFiguresBefore(const Database& db, const QString& goods, const QString& key)
{
    return FiguresBefore(db).at(goods, key);
}

int WalkCacheKiBFor(qint64 fileBytes)
{
    // The size is counted in KiB: the file's size plus a quarter of it, plus the minimum, then
    // held between the minimum and the budget. A 40960 KiB file asks for 51200 KiB plus the
    // minimum. Integer division drops any part of a KiB.
    const qint64 wanted = fileBytes / 1024 + fileBytes / 1024 / 4 + WalkCacheMinimumKiB;
    return int(std::clamp<qint64>(wanted, WalkCacheMinimumKiB, WalkCacheBudgetKiB));
}

void SizeWalkCache(Database& db)
{
    db.setCacheSizeKiB(WalkCacheKiBFor(db.fileSize()));
}

QString RecostGoods(Database& db, const PostingRules& rules, const QString& goods, double& qty, double& price,
                    double& amount, const QString& fromSRT, double& outPrice)
{
    // This joins any transaction the caller already has open. The recoster lives in an inner
    // block, so it and its statements are destroyed before the commit.
    JoinedTransaction tx(db);
    QString answer;
    {
        GoodsRecoster recoster(db, rules);
        answer = recoster.walk(goods, qty, price, amount, fromSRT, outPrice, {});
    }
    tx.commit();
    return answer;
}

void RepostBatch(Database& db, const QString& goods, const QString& batch, const QString& fromSRT)
{
    JoinedTransaction tx(db);
    {
        BatchReposter reposter(db);
        reposter.walk(goods, batch, fromSRT);
    }
    tx.commit();
}

struct UnitBalanceWalker::Impl {
    // before reads the closing balance QM of the unit's last posted, audited header before the
    // key. rows reads every posted header of the unit from the key on, in key and then rowid
    // order.
    explicit Impl(Database& db)
        : db(db),
          before(db, QStringLiteral("SELECT QM FROM TB1 WHERE F3 = ? AND SRT <> '' AND SRT < ? AND F6 <> '' "
                                    "AND F6 IS NOT NULL ORDER BY SRT DESC, rowid DESC LIMIT 1")),
          opening(db, QStringLiteral("SELECT NK FROM TA1 WHERE F1 = ? LIMIT 1")),
          rows(db, QStringLiteral("SELECT rowid, QC, YF, FK, QM, F1 FROM TB1 WHERE F3 = ? AND SRT <> '' "
                                  "AND SRT >= ? ORDER BY SRT, rowid")),
          update(db, QStringLiteral("UPDATE TB1 SET QC = ?, QM = ? WHERE rowid = ?"))
    {
    }
    // The refusal of a balance past what a number keeps, naming the unit by code and name.
    [[noreturn]] void refuseUnkept(const QString& unitCode, const QString& docNo, double balance) const
    {
        const QString name = SqlScalar(db, QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ? LIMIT 1"), {unitCode});
        const QString unit = unitCode.trimmed() + (name.isEmpty() ? QString() : QLatin1Char('.') + name);
        throw UnkeptRunningFigure(0, QStringLiteral("往来单位[%1]在单据 %2 之后的往来余额").arg(unit, docNo.trimmed()) +
                                         UnkeptNumberText(balance));
    }
    Database& db;
    Statement before;
    Statement opening;
    Statement rows;
    Statement update;
};

UnitBalanceWalker::UnitBalanceWalker(Database& db) : d(std::make_unique<Impl>(db)) {}

UnitBalanceWalker::~UnitBalanceWalker() = default;

void UnitBalanceWalker::walk(const QString& fromSRT, const QString& unitCode, EmptyBalanceStart emptyStart)
{
    double balance = 0;
    d->before.bindAll({unitCode, fromSRT});
    const bool found = d->before.step();
    // The walk starts from the balance found before the key. If there is no earlier header, it
    // starts from the unit's opening NK. If there is an earlier header but its QM is NULL, it uses
    // NK only under UnitOpening, and otherwise starts from 0.
    if (found && !d->before.isNull(0)) {
        balance = d->before.real(0);
    } else if (!found || emptyStart == EmptyBalanceStart::UnitOpening) {
        d->opening.bindAll({unitCode});
        if (d->opening.step() && !d->opening.isNull(0))
            balance = d->opening.real(0);
        d->opening.reset();
    }
    d->before.reset();

    Statement& rows = d->rows;
    rows.bindAll({unitCode, fromSRT});
    while (rows.step()) {
        // A header missing either move refuses the walk, and the refusal names its document
        // number.
        if (rows.isNull(2) || rows.isNull(3))
            throw DbError(-1, QStringLiteral("单据 %1 没有往来金额，无法计算余额！").arg(rows.text(5)));
        const double qc = balance;
        // For example, a start of 100 with YF 30 and FK 50 gives QC 100 and QM 80, and 80 then
        // starts the next header.
        balance = balance + rows.real(2) - rows.real(3);
        // Every later balance of the unit is held to what a number keeps, whether it
        // changes or not: the caller's transaction rolls back with nothing written.
        if (!KeptNumber(balance))
            d->refuseUnkept(unitCode, rows.text(5), balance);
        if (differs(figAt(rows, 1), qc) || differs(figAt(rows, 4), balance))
            writeLine(d->update, {qc, balance}, rows.int64(0));
    }
    rows.reset();
}

void RepostUnitBalance(Database& db, const QString& fromSRT, const QString& unitCode, EmptyBalanceStart emptyStart)
{
    JoinedTransaction tx(db);
    {
        UnitBalanceWalker walker(db);
        walker.walk(fromSRT, unitCode, emptyStart);
    }
    tx.commit();
}

std::optional<StockShortage> CheckStockOnDate(const App& app, const QString& goods, double qty, const QDate& docDate,
                                              QString& batch)
{
    // No check is made when the quantity is 0 or NoOverIssue is 0. When attributes are off, the
    // caller's batch comes back cleared.
    if (qty == 0 || app.NoOverIssue == 0)
        return std::nullopt;
    const bool attributeOn = !app.HpsxName.isEmpty();
    if (!attributeOn)
        batch.clear();
    // Stock is the sum over posted lines whose document date F2 falls before the day after
    // docDate, which means on or before it. The dates are compared as yyyy-MM-dd text. With
    // attributes on, only lines of the given attribute value count.
    QString sql = QStringLiteral("SELECT total(TB11.F6) FROM TB11 JOIN TB1 ON TB1.F1 = TB11.F0 "
                                 "WHERE TB11.F1 = ? AND TB11.SRT <> '' AND TB1.F2 < ?");
    QVariantList params{goods, docDate.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
    if (attributeOn) {
        sql += QStringLiteral(" AND TB11.HPSX = ?");
        params << batch;
    }
    const double stock = numberOf(app.CurrentDatabase.scalar(sql, params));
    // A shortage is reported only when stock is below qty, for example 5 against 8. Equal stock
    // passes.
    if (stock >= qty)
        return std::nullopt;
    return StockShortage{goods, docDate, stock};
}

QString StockShortageText(const StockShortage& shortage)
{
    // The place between the ideographic space and the colon holds no label.
    return QStringLiteral("日期：") + DateText(shortage.date) + QStringLiteral("　") + QStringLiteral("：") +
           shortage.goods + QStringLiteral("  库存数量不足！") + QStringLiteral("\r\r") +
           QStringLiteral("当天库存量：") + GeneralNumberText(shortage.stock);
}

double BomCostSum(const Database& db, const QString& goods)
{
    const QString sum = SqlScalar(db,
                                  QStringLiteral("SELECT sum(Bom.F6 * TA4.F7) FROM Bom JOIN TA4 ON TA4.F1 = Bom.F1 "
                                                 "WHERE Bom.F0 = ?"),
                                  {goods});
    return sum.toDouble();
}

double DocumentTotal(const std::vector<double>& shownAmounts, const QString& amountFormat)
{
    // Each line is rounded by the pattern before it is added, and the sum is rounded again. The
    // total therefore matches the rounded lines the user sees, not the raw amounts.
    double total = 0;
    for (double a : shownAmounts)
        total += RoundToPattern(a, amountFormat);
    return RoundToPattern(total, amountFormat);
}

double StoredDocumentTotal(const std::vector<double>& storedAmounts, StoredSigns signs, const QString& amountFormat)
{
    std::vector<double> shown;
    shown.reserve(storedAmounts.size());
    // Stored amounts carry the line sign, so multiplying by it gives the shown amounts. The header
    // sign then turns the shown total back into the stored one.
    for (double a : storedAmounts)
        shown.push_back(signs.line * a);
    return plain(signs.header * DocumentTotal(shown, amountFormat));
}

void RetotalDocument(Database& db, const QString& amountFormat, const QString& number)
{
    const RecordSet head = db.query(QStringLiteral("SELECT LB, V1 FROM TB1 WHERE F1 = ? LIMIT 1"), {number});
    // A number with no header is left alone. department is set only when V1 holds 0, not when it
    // is NULL.
    if (head.isEmpty())
        return;
    const bool department = !head.value(0, 1).isNull() && head.value(0, 1).toInt() == 0;
    DocumentTotaler(db, amountFormat).retotal(number, StoredSignsOf(DocKind(head.value(0, 0).toInt()), department));
}

OutPriceRule OutPriceRuleOf(DocKind kind)
{
    // Any other kind makes walkDocumentGoods start each goods' out price at 0.
    return kind == DocKind::Outbound || kind == DocKind::StockReturn ? OutPriceRule::LastOutLine : OutPriceRule::Zero;
}

std::optional<PostingDocument> ReadPostingDocument(const Database& db, const QString& docNo)
{
    const RecordSet head =
        db.query(QStringLiteral("SELECT F1, F2, F3, F6, SRT, LB, V1, F9 FROM TB1 WHERE F1 = ? LIMIT 1"), {docNo});
    if (head.isEmpty())
        return std::nullopt;
    PostingDocument doc;
    doc.number = head.text(0, 0);
    // A date that does not parse becomes an invalid QDate, which PostDocument refuses.
    doc.date = ParseSqlDate(head.text(0, 1)).value_or(QDate());
    doc.unit = head.text(0, 2);
    doc.auditor = head.text(0, 3);
    doc.key = head.text(0, 4);
    doc.signs = StoredSignsOf(DocKind(head.value(0, 5).toInt()), !head.value(0, 6).isNull() && head.value(0, 6).toInt() == 0);
    doc.total = numberOf(head.value(0, 7));
    // The line number is taken from Oid, and LineKey builds the line keys from it.
    const RecordSet rs = db.query(QStringLiteral("SELECT rowid, Oid, F1, HPSX, SRT, F8 FROM TB11 WHERE F0 = ? "
                                                 "ORDER BY Oid, rowid"),
                                  {doc.number});
    doc.lines.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        doc.lines.push_back({rs.value(r, 0).toLongLong(), rs.value(r, 1).toInt(), rs.text(r, 2), rs.text(r, 3),
                             rs.text(r, 4), numberOf(rs.value(r, 5))});
    return doc;
}

PostedDocument PostDocument(Database& db, const PostingRules& rules, const PostingDocument& doc,
                            const QString& auditor, const BalanceMove& move, OutPriceRule outPrice)
{
    // The write lock is taken here (or by the caller, who read the document under it),
    // before the serial search, and held to the end. Joining the caller's transaction
    // instead of a savepoint inside it keeps the journal from copying every touched page twice.
    JoinedTransaction tx(db);
    SizeWalkCache(db);
    if (!doc.auditor.trimmed().isEmpty() || !doc.key.isEmpty())
        throw DbError(-1, QStringLiteral("该单据已审核，不需要再次审核！"));
    if (!doc.date.isValid())
        throw DbError(-1, QStringLiteral("单据 %1 的日期无效，不能审核！").arg(doc.number));

    const QString key = NextPostingKey(db, doc.date);
    const std::vector<DocLine> lines = documentLines(doc, key, true);
    // The header takes its key before the unit walk, because the rows query reads only headers
    // with a key. The walk reads the balance before from smaller keys, so this document's YF and
    // FK count from here on.
    db.execute(QStringLiteral("UPDATE TB1 SET SRT = ?, F6 = ?, H8 = ?, YF = ?, FK = ? WHERE F1 = ?"),
               {key, auditor, timeStamp(), move.yf, move.fk, doc.number});
    RepostUnitBalance(db, key, doc.unit, EmptyBalanceStart::UnitOpening);
    {
        // Key and auditor in one write of each line (the document's lines are all listed).
        Statement stamp(db, QStringLiteral("UPDATE TB11 SET SRT = ?, SH = ? WHERE rowid = ?"));
        // Every line must carry its key before the goods walks run, since those walks read only
        // posted lines from each goods' first key on.
        for (const DocLine& l : lines) {
            stamp.bindAll({l.key, auditor, l.rowid});
            stamp.exec();
        }
    }
    HeldAmounts held(doc);
    walkDocumentGoods(db, rules, lines, true, outPrice, &held);
    PostedDocument posted{key, doc.total};
    // The total is worked out again from the held amounts only when the document asks for it or
    // the walk changed an amount. Otherwise the stored total is returned.
    if (doc.retotal || held.changed()) {
        posted.total = StoredDocumentTotal(held.amounts(), doc.signs, rules.amountFormat);
        db.execute(QStringLiteral("UPDATE TB1 SET F9 = ? WHERE F1 = ?"), {posted.total, doc.number});
    }
    tx.commit();
    return posted;
}

QString PostDocument(Database& db, const PostingRules& rules, const QString& docNo, const QString& auditor,
                     const BalanceMove& move, OutPriceRule outPrice)
{
    JoinedTransaction tx(db);
    // The document is read inside the transaction, so the read and the posting happen under the
    // same lock.
    const PostedDocument posted = PostDocument(db, rules, documentOf(db, docNo), auditor, move, outPrice);
    tx.commit();
    return posted.key;
}

void UnpostDocument(Database& db, const PostingRules& rules, const PostingDocument& doc, OutPriceRule outPrice,
                    bool keepLineAuditor)
{
    JoinedTransaction tx(db);
    SizeWalkCache(db);
    if (doc.key.isEmpty())
        throw DbError(-1, QStringLiteral("该单据未审核，不能执行撤销审核！"));

    const std::vector<DocLine> lines = documentLines(doc, doc.key, false);
    // Clearing the keys takes the header and the lines out of every walk. The walks then start at
    // the old key and work out what follows as if the document had never been posted.
    db.execute(QStringLiteral("UPDATE TB1 SET SRT = '', F6 = '', H8 = ? WHERE F1 = ?"), {timeStamp(), doc.number});
    db.execute(keepLineAuditor ? QStringLiteral("UPDATE TB11 SET SRT = '' WHERE F0 = ?")
                               : QStringLiteral("UPDATE TB11 SET SH = '', SRT = '' WHERE F0 = ?"),
               {doc.number});
    RepostUnitBalance(db, doc.key, doc.unit, EmptyBalanceStart::UnitOpening);
    // There are no restarts here: each goods is walked once from its first old key, taking its
    // figures from the last posted line before that key.
    walkDocumentGoods(db, rules, lines, false, outPrice);
    tx.commit();
}

void UnpostDocument(Database& db, const PostingRules& rules, const QString& docNo, OutPriceRule outPrice,
                    bool keepLineAuditor)
{
    JoinedTransaction tx(db);
    UnpostDocument(db, rules, documentOf(db, docNo), outPrice, keepLineAuditor);
    tx.commit();
}
