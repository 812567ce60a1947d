/*
 * Builds synthetic SQLite books from a template file for benchmarks, and times several ways of
 * recomputing their running figures. GenerateBook fills units, goods, document headers and lines
 * from a seeded generator, so the same spec and seed give the same book. GenerateOrReuseBook can
 * keep a book between runs by checking a note file stored beside it. The least-work functions read
 * lines in goods-then-key order and pass them through one shared moving-average walk,
 * leastWorkWalk, which either updates each line by rowid or collects its figures for a later write
 * in stored order. Audit and unaudit give a document a new key or clear it, then rewalk only its
 * goods and its unit from that key; the remaining helpers measure time, CPU, memory and query
 * plans.
 */
#include "BookGenerator.h"

#include "core/App.h"
#include "core/Kinds.h"
#include "core/Posting.h"
#include "core/WholeGoodsWalk.h"
#include "core/Rounding.h"
#include "platform/Database.h"
#include "platform/sqlcipher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

QString BookGoodsCode(int i)
{
    // Codes are one-based and zero-padded to five digits, so goods 0 becomes G00001; the padding
    // keeps text order equal to number order up to 99999 goods.
    return QStringLiteral("G%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

QString BookAttributeValue(int i)
{
    // Same scheme with two digits: value 0 is B01, and past 99 values the codes grow longer and
    // stop sorting as numbers.
    return QStringLiteral("B%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

namespace {

double cents(double x)
{
    // Rounds to two decimals with std::round, which takes halves away from zero; 1.234 gives 1.23.
    return std::round(x * 100) / 100;
}

// One document kind the generator can draw: its DocKind, whether it goes to the department, and
// the unit code written to the header's F3, which is one of the three units inserted into TA1.
struct Kind {
    DocKind lb;
    bool department;
    const char* unit;
};

// The mix of a warehouse's documents: mostly receipts and issues.
const Kind& drawKind(QRandomGenerator& rng)
{
    static const Kind kinds[] = {{DocKind::Inbound, false, "A001"},        {DocKind::Outbound, false, "B001"},
                                 {DocKind::Outbound, true, "P001"},        {DocKind::SupplierReturn, false, "A001"},
                                 {DocKind::StockReturn, false, "B001"},    {DocKind::StockReturn, true, "P001"},
                                 {DocKind::Stocktaking, false, "0000"}};
    // The weights sum to 100 and pick is drawn from 0 to 99, so the cumulative walk always lands
    // in the table; pick 50 passes Inbound's 45, leaves 5 and stops at the first Outbound entry.
    static const int weights[] = {45, 25, 12, 5, 4, 3, 6};
    int pick = int(rng.bounded(100));
    for (int i = 0; i < 7; ++i) {
        if (pick < weights[i])
            return kinds[i];
        pick -= weights[i];
    }
    return kinds[0];
}

}  // namespace

// Copies the template over `path`, fills it in one transaction, and optionally runs the whole-book
// walk, returning the counts of documents and lines written. Throws DbError when the template
// can't be copied. spec.linesPerDocument must be positive, since it divides the line count.
BookInfo GenerateBook(const QString& templatePath, const QString& path, const BookSpec& spec, bool walk)
{
    // An existing book is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        throw DbError(-1, QStringLiteral("无法复制模板：%1").arg(templatePath));
    // The copy keeps the template's permissions, so owner read and write are set for the inserts
    // that follow.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    Database db;
    db.open(path);
    db.setCacheSizeKiB(WalkCacheBudgetKiB);
    // A fixed seed makes the drawn goods, kinds, quantities and prices repeat, which
    // GenerateOrReuseBook relies on when it matches a kept book by its spec.
    QRandomGenerator rng(spec.seed);
    BookInfo info;
    {
        Transaction tx(db);
        // The unit codes A001, B001 and P001 are the ones the Kind table writes as each document's
        // unit.
        db.execute(QStringLiteral("INSERT INTO TA1 (F1, F2, LB, NK) VALUES ('A001', '默认供应商', ?, 1000), "
                                  "('B001', '默认客户', ?, 500), ('P001', '部门一', ?, 0)"),
                   {code(UnitKind::Supplier), code(UnitKind::Customer), code(UnitKind::Department)});
        {
            Statement goods(db, QStringLiteral("INSERT INTO TA4 (F1, F2, F3, F4, V3, V4, V5, F11, Fcplj) "
                                               "VALUES (?, ?, '000', '个', ?, ?, ?, '0', 0)"));
            // Each goods gets a quantity from 0 to 49, a price from 1.00 to 100.99 and the amount
            // of both, in V3, V4 and V5; the walks later read these as its opening figures.
            for (int g = 0; g < spec.goods; ++g) {
                const double qty = rng.bounded(50);
                const double price = cents(1 + rng.bounded(10000) / 100.0);
                goods.bindAll({BookGoodsCode(g), QStringLiteral("货品%1").arg(g + 1), qty, price, cents(qty * price)});
                goods.exec();
            }
        }

        Statement header(db, QStringLiteral(
            "INSERT INTO TB1 (F1, F2, F3, F5, F6, F9, LB, S2, SN, SRT, H8, YF, FK, V1) "
            "VALUES (?, ?, ?, '系统管理员', '系统管理员', ?, ?, ?, 0, ?, ?, ?, 0, ?)"));
        Statement line(db, QStringLiteral(
            "INSERT INTO TB11 (F0, Oid, F1, HPSX, F5, Z5, F6, F7, F8, YJ, ZK, V1, SN, LB, SRT, SH, "
            "R146, R147, R148, C236, C237, C238, R6, R7, R8, C6) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0, ?, ?, '系统管理员', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Ceiling division: 25 lines at 10 per document give 3 documents, the last holding the 5
        // left over, as count works out below.
        const int documents = (spec.lines + spec.linesPerDocument - 1) / spec.linesPerDocument;
        int serial = 0;
        QDate lastDate;
        for (int d = 0; d < documents; ++d) {
            // Documents are spread evenly over spec.days; with 30 days and 3 documents they fall
            // on days 0, 10 and 20. The product is taken in 64 bits so large counts don't
            // overflow.
            const QDate date = spec.firstDate.addDays(qint64(d) * spec.days / documents);
            // The serial restarts at 1 on each new date and counts up while documents share a
            // date, which happens whenever there are more documents than days; it forms the key's
            // last four digits.
            serial = date == lastDate ? serial + 1 : 1;
            lastDate = date;
            const QString key = PostingKeyPrefix(date) + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
            const QString number = QStringLiteral("GB%1").arg(d + 1, 7, 10, QLatin1Char('0'));
            const Kind& kind = drawKind(rng);
            // Department and stocktaking documents carry 0 in the lines' V1 and all others carry
            // -1; the header repeats the value only for outbound documents.
            const int v1 = (kind.department || kind.lb == DocKind::Stocktaking) ? 0 : -1;
            // Every document takes linesPerDocument lines except the last, which takes what
            // remains; info.lines counts the lines written so far.
            const int count = std::min(spec.linesPerDocument, spec.lines - info.lines);
            double total = 0;
            for (int i = 1; i <= count; ++i) {
                const QString goods = BookGoodsCode(int(rng.bounded(spec.goods)));
                const QString attr = BookAttributeValue(int(rng.bounded(spec.attributeValues)));
                const double q = 1 + rng.bounded(20);
                const double price = cents(1 + rng.bounded(10000) / 100.0);
                double f5 = 0, z5 = 0, f6 = 0, r6 = 0, r8 = 0, c6 = 0;
                double inQ = 0, inA = 0, outQ = 0, outA = 0;
                // Each kind sets the quantity change F6, its receipt side (R6, R8) or issue side
                // (C6), and the in or out quantity and amount. A supplier return is written as a
                // negative receipt, and a stock return as a negative issue.
                switch (kind.lb) {
                case DocKind::Inbound: f6 = q; r6 = q; r8 = cents(q * price); inQ = q; inA = r8; break;
                case DocKind::SupplierReturn: f6 = -q; r6 = -q; r8 = -cents(q * price); outQ = q; outA = -r8; break;
                case DocKind::Outbound: f6 = -q; c6 = q; outQ = q; outA = cents(q * price); break;
                case DocKind::StockReturn: f6 = q; c6 = -q; inQ = q; inA = cents(q * price); break;
                // Stocktaking is the only other kind in the table. It draws F5 and Z5, each from 0
                // to 39, and books their difference F6 as a receipt when positive and as an issue
                // otherwise; 12 and 30 give F6 = -18 and C6 = 18.
                default:
                    f5 = rng.bounded(40);
                    z5 = rng.bounded(40);
                    f6 = f5 - z5;
                    if (f6 > 0) {
                        r6 = f6;
                        inQ = f6;
                    } else {
                        c6 = -f6;
                        outQ = -f6;
                    }
                    break;
                }
                // F8 is the line amount signed like F6, or 0 for stocktaking; the document's F8
                // values sum to the header total.
                const double f8 = kind.lb == DocKind::Stocktaking ? 0 : (f6 > 0 ? 1 : -1) * cents(q * price);
                total += f8;
                // The values follow the INSERT's column list, with literals filling ZK, SN and SH;
                // each line's key is LineKey of the document key and the one-based line number.
                line.bindAll({number, i, goods, attr, f5, z5, f6, price, f8, price, v1, code(kind.lb),
                              LineKey(key, i), inQ, price, inA, outQ, price, outA, r6, price, r8, c6});
                line.exec();
                ++info.lines;
            }
            // The header is written after its lines because its F9 total needs their sum; YF holds
            // the absolute total, or 0 for stocktaking.
            header.bindAll({number, date.toString(QStringLiteral("yyyy-MM-dd")), QString::fromLatin1(kind.unit),
                            cents(total), code(kind.lb), kind.lb == DocKind::Stocktaking ? QStringLiteral("库存盘点") : QStringLiteral("单据"),
                            key, date.toString(QStringLiteral("yyyy-MM-dd 08:00:00")), kind.lb == DocKind::Stocktaking ? 0.0 : std::abs(cents(total)),
                            kind.lb == DocKind::Outbound ? v1 : 0});
            header.exec();
            ++info.documents;
        }
        tx.commit();
    }
    // The walk runs after the commit, in its own transaction, with attribute values counted.
    if (walk) {
        PostingRules rules;
        rules.attributeOn = true;
        WalkWholeBook(db, rules);
    }
    return info;
}

// With VX_BENCH_BOOK unset this is just GenerateBook. When it is set, the book lives at that path,
// which is written back into `path`. The book is reused when the note file beside it matches the
// spec; otherwise it is regenerated and the note rewritten.
BookInfo GenerateOrReuseBook(const QString& templatePath, QString& path, const BookSpec& spec, bool walk)
{
    const QString kept = qEnvironmentVariable("VX_BENCH_BOOK");
    if (kept.isEmpty())
        return GenerateBook(templatePath, path, spec, walk);
    path = kept;
    // The spec and the walk flag form one line of text, so any change in them, the seed included,
    // forces a new book.
    const QString made = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                             .arg(spec.goods)
                             .arg(spec.attributeValues)
                             .arg(spec.lines)
                             .arg(spec.linesPerDocument)
                             .arg(spec.firstDate.toString(Qt::ISODate))
                             .arg(spec.days)
                             .arg(spec.seed)
                             .arg(walk ? 1 : 0);
    QFile note(kept + QStringLiteral(".spec"));
    if (QFile::exists(kept) && note.open(QIODevice::ReadOnly)) {
        const QStringList f = QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'));
        // The note holds this line, then the document count and the line count, which are returned
        // in the order they were written.
        if (f.value(0) == made) {
            std::printf("book kept at %s\n", qPrintable(kept));
            return {f.value(1).toInt(), f.value(2).toInt()};
        }
        note.close();
    }
    // The old note is removed before generating, so a run that fails partway leaves no note
    // vouching for the half-written book.
    QFile::remove(note.fileName());
    const BookInfo info = GenerateBook(templatePath, path, spec, walk);
    // If the note can't be written, the next run simply regenerates the book.
    if (note.open(QIODevice::WriteOnly))
        note.write(QStringLiteral("%1\n%2\n%3\n").arg(made).arg(info.documents).arg(info.lines).toUtf8());
    return info;
}

// Recomputes every goods' running figures from its TA4 openings, in code order, then walks each
// unit in TA1 through one UnitBalanceWalker, all in a single transaction that joins no outer one.
void WalkWholeBook(Database& db, const PostingRules& rules)
{
    SizeWalkCache(db);
    Transaction tx(db);
    const RecordSet goods = db.query(QStringLiteral("SELECT F1, V3, V4, V5 FROM TA4 ORDER BY F1"));
    {
        std::vector<GoodsToWalk> walk;
        for (int r = 0; r < goods.rowCount(); ++r) {
            RunningFigures opening;
            opening.qty = goods.number(r, QStringLiteral("V3"));
            opening.price = goods.number(r, QStringLiteral("V4"));
            opening.amount = goods.number(r, QStringLiteral("V5"));
            walk.push_back({goods.text(r, 0), opening});
        }
        WalkWholeGoods(db, rules, walk);
    }
    const RecordSet units = db.query(QStringLiteral("SELECT F1 FROM TA1 ORDER BY F1"));
    {
        UnitBalanceWalker walker(db);
        for (int r = 0; r < units.rowCount(); ++r)
            walker.walk(QStringLiteral("0"), units.text(r, 0));
    }
    tx.commit();
}

double Seconds(const QElapsedTimer& t)
{
    // Wall time from the timer's nanosecond count, in seconds.
    return double(t.nsecsElapsed()) / 1e9;
}

// Replaces target with a copy of source, readable and writable by the owner, and returns target.
QString CopyBook(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile copy(target);
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On disk before any job starts, so that no job's commit waits for the copy.
    if (copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
    return target;
}

void KeepFreedMemory()
{
    // Raises glibc's trim and mmap thresholds to 1 GiB, so freed blocks stay with the process and
    // allocations below that size come from the heap instead of fresh mappings.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

// The first argument sets the line count and the second the goods count; anything that doesn't
// parse as a number reads as 0 and is raised to 1. Fields without an argument keep the spec passed
// in.
BookSpec BookSpecFromArguments(int argc, char** argv, BookSpec spec)
{
    if (argc > 1)
        spec.lines = std::max(1, QByteArray(argv[1]).toInt());
    if (argc > 2)
        spec.goods = std::max(1, QByteArray(argv[2]).toInt());
    return spec;
}

int RunsFromArguments(int argc, char** argv)
{
    // The third argument sets the run count, at least 1; without it there are 2 runs.
    return argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 2;
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User plus system CPU time of this process; whole seconds and microseconds are summed
    // separately, then combined.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void ResetPeakMemory()
{
    // Writing 5 to clear_refs makes Linux reset the peak resident size, so the next VmHWM reading
    // covers only what follows; a failed open leaves the peak as it was.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double PeakMemoryMiB()
{
    // VmHWM is the peak resident size in kB, so "VmHWM:  2048 kB" gives 2.0 MiB. Returns 0 when
    // the file can't be read or has no such line.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

namespace {

// A code as the queries compare it: ASCII letters without regard to case.
void fold(std::string& out, QByteArrayView v)
{
    // The result goes into out, so callers reuse one string across rows. Bytes outside A to Z,
    // including multibyte UTF-8, pass through unchanged.
    out.assign(v.data(), size_t(v.size()));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
}

// The columns the least-work walk reads, in this order.
enum { LwRowId, LwGoods, LwBatch, LwKind, LwF5, LwF6, LwR6, LwR8, LwC6, LwV1, LwXs6, LwXk6 };

// Builds the walk's read for a caller's condition. The selected columns must stay in the order of
// the Lw enum, because rows are read by those indexes. Rows come ordered by goods, then key, then
// rowid.
QString leastWorkRead(const QString& where)
{
    return QStringLiteral("SELECT rowid, F1, HPSX, LB, F5, F6, R6, R8, C6, V1, XS6, XK6 FROM TB11 WHERE %1 "
                          "ORDER BY F1, SRT, rowid").arg(where);
}

}  // namespace

QString LeastWorkPlan(Database& db)
{
    // The plan is taken for the read over every keyed line. The last column of each plan row is
    // its detail text, and those texts are joined with "; ".
    const RecordSet rs = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + leastWorkRead(QStringLiteral("SRT <> ''")));
    QStringList details;
    for (int r = 0; r < rs.rowCount(); ++r)
        details << rs.text(r, rs.columnCount() - 1);
    return details.join(QStringLiteral("; "));
}

namespace {

// Per goods (folded code): quantity, price, amount and the out price carried in.
using Openings = std::unordered_map<std::string, std::array<double, 4>>;

// Amounts and prices of the generated books: two decimals, rounded as the program rounds.
double twoDecimals(double x)
{
    // Delegates to RoundToDecimals, so the walks round as the program does rather than with cents.
    return RoundToDecimals(x, 2);
}

// The walk of the least work over the lines `read` yields in goods-then-key
// order, each goods starting from its entry in `openings` (zeros without
// one): every line's running columns written by one prepared UPDATE by rowid
// and the goods' final figures stored. With `attributeOn` the running stock
// of each attribute value is counted, from `starts` (folded goods, NUL,
// folded value) for the values it holds, leaving the others as stored, or
// from 0 for every value without it; a stocktaking line of a counted value
// takes its difference afresh, every other keeps its difference. The goods
// walked are added to `walked`.
// `read` is a statement or any source of such rows (step, utf8, int64, real,
// reset). With `later` the lines' figures are kept there instead of written.
using ValueStarts = std::unordered_map<std::string, double>;
using LaterWrites = std::vector<std::pair<qint64, std::array<double, 19>>>;
// Running figures carry only across consecutive rows of the same folded goods, so the rows must
// come grouped by goods; a goods that reappears after another restarts from its opening. `lines`
// must not be null.
template <class Rows>
void leastWorkWalk(Database& db, Rows& read, const Openings& openings, bool attributeOn, int* lines,
                   std::unordered_set<std::string>* walked = nullptr, const ValueStarts* starts = nullptr,
                   LaterWrites* later = nullptr)
{
    // The 19 bound values follow this column order, which the per-line fig array repeats; the
    // rowid is value 19.
    Statement write(db, QStringLiteral("UPDATE TB11 SET S6 = ?, S7 = ?, S8 = ?, K6 = ?, K7 = ?, K8 = ?, R6 = ?, "
                                       "R7 = ?, R8 = ?, C6 = ?, C7 = ?, C8 = ?, F5 = ?, F6 = ?, F7 = ?, F8 = ?, "
                                       "Z5 = ?, XS6 = ?, XK6 = ? WHERE rowid = ?"));
    // Stores a goods' closing price in F7, quantity in F8 and amount in Fje, matched by the folded
    // code.
    Statement store(db, QStringLiteral("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ? WHERE F1 = ?"));
    std::string goods;
    std::string code;
    std::string batch;
    std::unordered_map<std::string, double> stock;
    double qty = 0, price = 0, amount = 0, carried = 0;
    // Called whenever the goods changes and once at the end; it does nothing before the first row,
    // while goods is still empty.
    auto storeGoods = [&] {
        if (goods.empty())
            return;
        store.bindReal(0, price);
        store.bindReal(1, qty);
        store.bindReal(2, amount);
        store.bind(3, QString::fromStdString(goods));
        store.exec();
    };
    while (read.step()) {
        fold(code, read.utf8(LwGoods));
        // On a new goods, the previous one's figures are stored, the value stocks cleared, and the
        // running figures reloaded from openings, or from zeros for a goods without an entry.
        if (code != goods) {
            storeGoods();
            goods = code;
            if (walked)
                walked->insert(goods);
            stock.clear();
            const auto o = openings.find(goods);
            const std::array<double, 4> f = o == openings.end() ? std::array<double, 4>{} : o->second;
            qty = f[0];
            amount = twoDecimals(f[2]);
            // Price is amount over quantity while there is stock, and the stored price otherwise:
            // an opening of 10 at amount 50 gives 5.00.
            price = twoDecimals(qty != 0 ? amount / qty : f[1]);
            carried = twoDecimals(f[3]);
        }
        const int kind = int(read.int64(LwKind));
        fold(batch, read.utf8(LwBatch));
        double* value = nullptr;  // the running stock of the line's value, when it is counted
        if (attributeOn) {
            auto v = stock.find(batch);
            // Each value's running stock is set up once per goods. Without starts every value
            // begins at 0. With starts, a value missing from it is marked NaN, so its stored XS6
            // and XK6 are kept and a stocktaking line keeps its stored difference.
            if (v == stock.end()) {
                double start = 0;
                if (starts) {
                    const auto from = starts->find(goods + '\0' + batch);
                    start = from == starts->end() ? NAN : from->second;
                }
                v = stock.emplace(batch, start).first;
            }
            if (!std::isnan(v->second))
                value = &v->second;
        }
        // The figures are read before the kind 7 branch can change f5, f6, r6 and c6; Z5 below
        // reads F5 again for the stored value.
        double f5 = read.real(LwF5), f6 = read.real(LwF6), r6 = read.real(LwR6), r8 = read.real(LwR8);
        double c6 = read.real(LwC6);
        double xs6 = read.real(LwXs6), xk6 = read.real(LwXk6);
        if (value) {
            // XS6 takes the value's stock before the line, and XK6 the stock after it.
            xs6 = *value;
            // For a kind 7 line of a counted value, the count replaces the stock: stock 10 with F5
            // 7 gives F6 -3, C6 3 and a new stock of 7.
            if (kind == 7) {
                f5 = std::fabs(f5);
                f6 = f5 - *value;
                r6 = f6 > 0 ? f6 : 0;
                c6 = f6 > 0 ? 0 : -f6;
                *value = f5;
            } else {
                *value += f6;
            }
            xk6 = *value;
        }
        // The moving average: receipts at their amount, a stocktaking surplus at the
        // running price, every other line out at the out price held since the last
        // receipt (the running price when none is held), the whole amount when the
        // stock reaches 0.
        const double s6 = qty, s7 = price, s8 = amount;
        double minusR = -r6;
        // ExactDifference with the negated receipt adds R6 to the stock, and the second call takes
        // C6 off; q is the stock after the line.
        double afterIn = ExactDifference(qty, minusR);
        const double q = ExactDifference(afterIn, c6);
        double in = 0, out = 0;
        // Receipts of kinds 1 and 2 add R8, and a kind 7 surplus adds r6 at the running price.
        // Stock 10 at amount 50.00, with R6 4 and R8 24, gives amount 74 and price 74/14 = 5.29.
        if (kind == 1 || kind == 2 || (kind == 7 && r6 > 0)) {
            in = kind == 7 ? r6 * price : r8;
            amount = twoDecimals(amount) + twoDecimals(in);
            price = q != 0 ? twoDecimals(amount / q) : price;
            // A kind 7 surplus leaves any held out price in place; the other receipts clear it.
            if (kind != 7)
                carried = 0;
        } else if (q != 0) {
            if (carried == 0)
                carried = price;
            out = twoDecimals(c6 * carried);
            amount -= out;
            price = twoDecimals(amount / q);
        } else {
            carried = price;
            out = amount;
            amount = 0;
        }
        qty = q;
        // In UPDATE order: the figures before and after the line, the receipt side and issue side
        // each at the before price, then F5, F6 and that price. F8 is in minus out for kind 7 and
        // F6 at the before price otherwise, Z5 is the stored F5 minus F6, and XS6 and XK6 close
        // the list.
        const double fig[] = {s6, s7, s8, qty, price, amount, r6, s7, in, c6, s7, out, f5, f6, s7,
                              kind == 7 ? in - out : f6 * s7, read.real(LwF5) - f6, xs6, xk6};
        // With later set nothing is written here; the caller writes the collected figures.
        if (later) {
            later->emplace_back(read.int64(LwRowId), std::array<double, 19>{});
            std::copy(std::begin(fig), std::end(fig), later->back().second.begin());
        } else {
            for (int i = 0; i < 19; ++i)
                write.bindReal(i, fig[i]);
            write.bindInt64(19, read.int64(LwRowId));
            write.exec();
        }
        ++*lines;
    }
    // reset lets the caller rebind the statement and step it again; the last goods is stored after
    // the loop, since no row follows it.
    read.reset();
    storeGoods();
}

// The opening figures of every goods, for the first line of each.
Openings readOpenings(Database& db)
{
    Openings openings;
    Statement goods(db, QStringLiteral("SELECT F1, V3, V4, V5 FROM TA4"));
    std::string code;
    while (goods.step()) {
        fold(code, goods.utf8(0));
        // Each goods is keyed by its folded code, with no held out price; codes that fold alike
        // keep the last row read.
        openings[code] = {goods.real(1), goods.real(2), goods.real(3), 0};
    }
    return openings;
}

// The lines of a book held in memory in stored order, read back in
// goods-then-key order as leastWorkWalk reads a statement's rows.
class SortedLines {
public:
    // Reads every keyed line in one table scan, with NOT INDEXED keeping SQLite off any index,
    // then sorts the lines in memory. Goods and value codes are folded and interned as small ids,
    // so each line holds numbers instead of strings.
    explicit SortedLines(Database& db)
    {
        Statement read(db, QStringLiteral("SELECT rowid, F1, HPSX, LB, F5, F6, R6, R8, C6, V1, XS6, XK6, SRT "
                                          "FROM TB11 NOT INDEXED WHERE SRT <> ''"));
        std::string code;
        while (read.step()) {
            Line l{read.int64(LwRowId), 0, 0, int(read.int64(LwKind)), {}, {}};
            // Columns F5 to XK6 are consecutive in both the enum and the SELECT, so figures holds
            // column c at index c minus LwF5.
            for (int c = LwF5; c <= LwXk6; ++c)
                l.figures[size_t(c - LwF5)] = read.real(c);
            fold(code, read.utf8(LwGoods));
            l.goods = number(m_goodsIds, m_goods, code);
            fold(code, read.utf8(LwBatch));
            l.batch = number(m_batchIds, m_batches, code);
            const QByteArrayView key = read.utf8(12);
            // The key is copied into 24 bytes: cut when longer, and zero-filled when shorter
            // because the array was value-initialized. Keys equal in their first 24 bytes then
            // fall back to rowid order.
            std::copy_n(key.data(), std::min<qsizetype>(key.size(), qsizetype(l.key.size())), l.key.begin());
            m_lines.push_back(l);
        }
        // Goods ids follow first appearance, so rank maps each id to its place among the folded
        // codes in byte order, and the sort uses that rank.
        std::vector<int> rank(m_goods.size());
        std::vector<int> byCode(m_goods.size());
        for (size_t g = 0; g < byCode.size(); ++g)
            byCode[g] = int(g);
        std::sort(byCode.begin(), byCode.end(), [&](int a, int b) { return m_goods[size_t(a)] < m_goods[size_t(b)]; });
        for (size_t r = 0; r < byCode.size(); ++r)
            rank[size_t(byCode[r])] = int(r);
        // Lines sort by goods rank, then by key bytes, then by rowid, the same order of fields
        // leastWorkRead asks of SQLite.
        std::sort(m_lines.begin(), m_lines.end(), [&](const Line& x, const Line& y) {
            if (x.goods != y.goods)
                return rank[size_t(x.goods)] < rank[size_t(y.goods)];
            const int c = std::memcmp(x.key.data(), y.key.data(), x.key.size());
            return c != 0 ? c < 0 : x.rowid < y.rowid;
        });
    }
    int size() const { return int(m_lines.size()); }
    // m_at starts at the largest size_t, so the first step wraps it to 0; reset returns to that
    // state so the lines can be read again.
    bool step() { return ++m_at < m_lines.size(); }
    void reset() { m_at = size_t(-1); }
    QByteArrayView utf8(int c) const
    {
        // Only goods and value are text: LwGoods returns the goods code, and any other index
        // returns the value code.
        const std::string& s = c == LwGoods ? m_goods[size_t(line().goods)] : m_batches[size_t(line().batch)];
        return QByteArrayView(s.data(), qsizetype(s.size()));
    }
    // LwRowId returns the rowid; any other index returns the kind.
    qint64 int64(int c) const { return c == LwRowId ? line().rowid : line().kind; }
    // Valid only for LwF5 through LwXk6.
    double real(int c) const { return line().figures[size_t(c - LwF5)]; }

private:
    // figures holds F5, F6, R6, R8, C6, V1, XS6 and XK6 as read; key holds SRT.
    struct Line {
        qint64 rowid;
        int goods;
        int batch;
        int kind;
        std::array<double, LwXk6 - LwF5 + 1> figures;
        std::array<char, 24> key;
    };
    // Returns the id of name, giving it the next free id when it is new; names[id] gives the code
    // back.
    static int number(std::unordered_map<std::string, int>& ids, std::vector<std::string>& names,
                      const std::string& name)
    {
        const auto [it, added] = ids.emplace(name, int(names.size()));
        if (added)
            names.push_back(name);
        return it->second;
    }
    const Line& line() const { return m_lines[m_at]; }

    std::vector<Line> m_lines;
    std::vector<std::string> m_goods;
    std::vector<std::string> m_batches;
    std::unordered_map<std::string, int> m_goodsIds;
    std::unordered_map<std::string, int> m_batchIds;
    size_t m_at = size_t(-1);
};

}  // namespace

// Walks every line matched by `where`, with params bound, counting attribute values from 0. Adds
// one to *lines per line and returns the elapsed seconds.
double LeastWorkGoodsWalk(Database& db, const QString& where, const QVariantList& params, int* lines)
{
    QElapsedTimer t;
    t.start();
    // Joins the caller's transaction when there is one.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    const Openings openings = readOpenings(db);
    Statement read(db, leastWorkRead(where));
    read.bindAll(params);
    leastWorkWalk(db, read, openings, true, lines);
    if (tx)
        tx->commit();
    return Seconds(t);
}

// Runs the same walk as LeastWorkGoodsWalk over every keyed line, but reads the lines from memory
// in walk order and writes all figures afterwards. Returns the elapsed seconds.
double LeastWorkStoredOrderPass(Database& db, int* lines)
{
    QElapsedTimer t;
    t.start();
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    const Openings openings = readOpenings(db);
    SortedLines sorted(db);
    LaterWrites later;
    later.reserve(size_t(sorted.size()));
    leastWorkWalk(db, sorted, openings, true, lines, nullptr, nullptr, &later);
    // Written back in stored order.
    std::sort(later.begin(), later.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Same column order as leastWorkWalk's own UPDATE and its fig array.
    Statement write(db, QStringLiteral("UPDATE TB11 SET S6 = ?, S7 = ?, S8 = ?, K6 = ?, K7 = ?, K8 = ?, R6 = ?, "
                                       "R7 = ?, R8 = ?, C6 = ?, C7 = ?, C8 = ?, F5 = ?, F6 = ?, F7 = ?, F8 = ?, "
                                       "Z5 = ?, XS6 = ?, XK6 = ? WHERE rowid = ?"));
    for (const auto& [rowid, fig] : later) {
        for (int i = 0; i < 19; ++i)
            write.bindReal(i, fig[size_t(i)]);
        write.bindInt64(19, rowid);
        write.exec();
    }
    if (tx)
        tx->commit();
    return Seconds(t);
}

// Rewalks only the given goods and the unit's header chain from `key`, counting attribute stock
// only for `values`. Audit and unaudit call it after changing a document's key; it joins the
// caller's transaction when there is one.
double LeastWorkDocumentPass(Database& db, const QStringList& goods, const QString& key, const QString& unit,
                             const std::optional<QDate>& stockDate, const QVector<QPair<QString, QString>>& values,
                             OutPriceRule outPrice, int* lines)
{
    QElapsedTimer t;
    t.start();
    // Joins the caller's transaction when there is one.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    // The goods in code order, in lists short enough to bind (SQLite binds at most 999 values).
    QStringList sorted = goods;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QVector<QPair<QString, QVariantList>> lists;
    // Lists of 900 stay under the limit even with the key added: 2000 goods give lists of 900, 900
    // and 200.
    for (int first = 0; first < sorted.size(); first += 900) {
        QString marks;
        QVariantList codes;
        for (const QString& g : sorted.mid(first, 900)) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            codes << g;
        }
        lists.append({marks, codes});
    }
    // With a stock date, each goods' and value's F6 is totalled up to the end of that day, over
    // keys below the next day's prefix.
    if (stockDate) {
        // The stock of every goods and value on the day.
        double sink = 0;
        for (const auto& [marks, codes] : std::as_const(lists)) {
            Statement stock(db, QStringLiteral("SELECT F1, HPSX, TOTAL(F6) FROM TB11 WHERE F1 IN (%1) AND SRT > '' "
                                               "AND SRT < ? GROUP BY F1, HPSX").arg(marks));
            stock.bindAll(codes + QVariantList{PostingKeyPrefix(stockDate->addDays(1))});
            while (stock.step())
                sink += stock.real(2);
        }
        *lines += sink == 0.123 ? 1 : 0;
    }
    // The unit's chain from the key, from the balance before it.
    {
        Statement before(db, QStringLiteral("SELECT QM FROM TB1 WHERE F3 = ? AND SRT <> '' AND SRT < ? "
                                            "ORDER BY SRT DESC, rowid DESC LIMIT 1"));
        before.bindAll({unit, key});
        // The balance starts from the QM of the unit's last header before the key, or 0 without
        // one. Each header from the key gets QC as the balance before it and QM after adding YF
        // and taking FK: 100 with YF 30 and FK 10 gives QC 100 and QM 120.
        double balance = before.step() ? before.real(0) : 0.0;
        Statement rows(db, QStringLiteral("SELECT rowid, YF, FK FROM TB1 WHERE F3 = ? AND SRT >= ? "
                                          "ORDER BY SRT, rowid"));
        Statement write(db, QStringLiteral("UPDATE TB1 SET QC = ?, QM = ? WHERE rowid = ?"));
        rows.bindAll({unit, key});
        while (rows.step()) {
            write.bindReal(0, balance);
            balance += rows.real(1) - rows.real(2);
            write.bindReal(1, balance);
            write.bindInt64(2, rows.int64(0));
            write.exec();
        }
    }
    // Each goods' running figures before the key, then all their lines from it.
    Openings openings;
    {
        // A goods opens from the after-figures K6, K7 and K8 of its last line before the key, or
        // from its TA4 V3 to V5 when there is none.
        Statement last(db, QStringLiteral("SELECT K6, K7, K8, C6, C7 FROM TB11 WHERE F1 = ? AND SRT <> '' "
                                          "AND SRT < ? ORDER BY SRT DESC, rowid DESC LIMIT 1"));
        Statement opening(db, QStringLiteral("SELECT V3, V4, V5, 0, 0 FROM TA4 WHERE F1 = ?"));
        // The held out price carries over only under LastOutLine, and only when that last line
        // issued something, in which case its C7 is taken; an opening from TA4 always holds 0.
        const bool carry = outPrice == OutPriceRule::LastOutLine;
        std::string code;
        for (const QString& g : std::as_const(sorted)) {
            fold(code, QByteArrayView(g.toUtf8()));
            last.bindAll({g, key});
            // The step runs here, so last already stands on its row when it is chosen.
            Statement& from = last.step() ? last : opening;
            if (&from == &opening) {
                opening.bindAll({g});
                opening.step();
            }
            openings[code] = {from.real(0), from.real(1), from.real(2),
                              carry && from.real(3) != 0 ? from.real(4) : 0.0};
            // Both statements are reset so they can be rebound for the next goods.
            last.reset();
            opening.reset();
        }
    }
    // The stock of each counted goods and value before the key.
    ValueStarts starts;
    {
        // total() gives 0.0 when no line matches, so a value with no earlier lines starts from 0.
        // Only the listed values get starts; the walk leaves the others as stored.
        Statement before(db, QStringLiteral("SELECT total(F6) FROM TB11 WHERE F1 = ? AND HPSX = ? AND SRT <> '' "
                                            "AND SRT < ?"));
        std::string code, value;
        for (const auto& [g, v] : values) {
            before.bindAll({g, v, key});
            before.step();
            fold(code, QByteArrayView(g.toUtf8()));
            fold(value, QByteArrayView(v.toUtf8()));
            starts[code + '\0' + value] = before.real(0);
            before.reset();
        }
    }
    std::unordered_set<std::string> walked;
    for (const auto& [marks, codes] : std::as_const(lists)) {
        Statement read(db, leastWorkRead(QStringLiteral("F1 IN (%1) AND SRT >= ?").arg(marks)));
        read.bindAll(codes + QVariantList{key});
        // Attribute stock is counted only when the document has values; walked gathers the goods
        // met across all lists.
        leastWorkWalk(db, read, openings, !values.isEmpty(), lines, &walked, &starts);
    }
    // A goods without lines from the key still stores its figures before it.
    {
        Statement store(db, QStringLiteral("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ? WHERE F1 = ?"));
        std::string code;
        for (const QString& g : std::as_const(sorted)) {
            fold(code, QByteArrayView(g.toUtf8()));
            if (walked.count(code))
                continue;
            // The stored figures are the openings found above, with the price derived as in the
            // walk.
            const std::array<double, 4>& f = openings[code];
            const double amount = twoDecimals(f[2]);
            store.bindReal(0, twoDecimals(f[0] != 0 ? amount / f[0] : f[1]));
            store.bindReal(1, f[0]);
            store.bindReal(2, amount);
            store.bind(3, g);
            store.exec();
        }
    }
    if (tx)
        tx->commit();
    return Seconds(t);
}

namespace {

// What the least audit and unaudit read of a document: its header and the goods of its lines.
struct DocumentHead {
    QDate date;
    QString key;
    QString unit;
    // Stays Zero until documentHead reads the header's kind.
    OutPriceRule outPrice = OutPriceRule::Zero;
    QStringList goods;
    QVector<QPair<QString, QString>> values;  // the goods and attribute values, with an attribute kept
};

// Reads the document's date, key, unit and out price rule from TB1, and the distinct goods of its
// lines, plus the goods and value pairs when attributes are on. Throws DbError when no header has
// the number.
DocumentHead documentHead(Database& db, const QString& number, bool attributeOn)
{
    Statement head(db, QStringLiteral("SELECT F2, SRT, F3, LB FROM TB1 WHERE F1 = ?"));
    head.bindAll({number});
    if (!head.step())
        throw DbError(-1, QStringLiteral("no document %1").arg(number));
    DocumentHead d;
    // Only the first ten characters of F2 are parsed as yyyy-MM-dd.
    d.date = QDate::fromString(head.text(0).left(10), QStringLiteral("yyyy-MM-dd"));
    d.key = head.text(1);
    d.unit = head.text(2);
    d.outPrice = OutPriceRuleOf(DocKind(head.int64(3)));
    Statement goods(db, QStringLiteral("SELECT DISTINCT F1 FROM TB11 WHERE F0 = ?"));
    goods.bindAll({number});
    while (goods.step())
        d.goods << goods.text(0);
    if (attributeOn) {
        Statement values(db, QStringLiteral("SELECT DISTINCT F1, HPSX FROM TB11 WHERE F0 = ?"));
        values.bindAll({number});
        while (values.step())
            d.values.append({values.text(0), values.text(1)});
    }
    return d;
}

QString timeStamp()
{
    // Local time, in the same text form the generator writes to H8.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

// Gives the document the next key of its date, marks its header and lines with `auditor`, and
// rewalks its goods and unit from that key, all in one transaction. Returns the elapsed seconds.
double LeastWorkAudit(Database& db, const QString& number, const QString& auditor,
                      const std::optional<QDate>& stockDate, bool attributeOn, int* lines)
{
    QElapsedTimer t;
    t.start();
    SizeWalkCache(db);
    Transaction tx(db);
    const DocumentHead d = documentHead(db, number, attributeOn);
    const QString prefix = PostingKeyPrefix(d.date);
    const QString next = PostingKeyPrefix(d.date.addDays(1));
    // The day's highest key is taken across lines and headers, so the new key follows every key of
    // that date. max over no rows is NULL, which reads here as an empty string.
    const QString highest =
        db.scalar(QStringLiteral("SELECT max(k) FROM (SELECT max(SRT) AS k FROM TB11 WHERE SRT >= ? AND SRT < ? "
                                 "UNION ALL SELECT max(SRT) FROM TB1 WHERE SRT >= ? AND SRT < ?)"),
                  {prefix, next, prefix, next})
            .toString();
    // The four characters from position 9 of that key are taken as the serial and incremented: a
    // serial of 0007 gives 0008, and an empty key gives 0001.
    const QString key = prefix + QStringLiteral("%1").arg(highest.mid(9, 4).toInt() + 1, 4, 10, QLatin1Char('0'));
    db.execute(QStringLiteral("UPDATE TB1 SET SRT = ?, F6 = ?, H8 = ? WHERE F1 = ?"), {key, auditor, timeStamp(), number});
    {
        Statement read(db, QStringLiteral("SELECT rowid, Oid FROM TB11 WHERE F0 = ?"));
        Statement write(db, QStringLiteral("UPDATE TB11 SET SRT = ?, SH = ? WHERE rowid = ?"));
        read.bindAll({number});
        while (read.step()) {
            // Each line's key is built from the document key and the line's Oid.
            write.bindAll({LineKey(key, int(read.int64(1))), auditor, read.int64(0)});
            write.exec();
        }
    }
    // The pass joins this transaction, so the key change and the rewalk commit together.
    LeastWorkDocumentPass(db, d.goods, key, d.unit, stockDate, d.values, d.outPrice, lines);
    tx.commit();
    return Seconds(t);
}

// Clears the document's keys and auditor marks, then rewalks its goods and unit from the key it
// had, read before clearing. The document's own lines, now keyed '', fall outside SRT >= key.
double LeastWorkUnaudit(Database& db, const QString& number, bool attributeOn, int* lines)
{
    QElapsedTimer t;
    t.start();
    SizeWalkCache(db);
    Transaction tx(db);
    const DocumentHead d = documentHead(db, number, attributeOn);
    db.execute(QStringLiteral("UPDATE TB1 SET SRT = '', F6 = '', H8 = ? WHERE F1 = ?"), {timeStamp(), number});
    db.execute(QStringLiteral("UPDATE TB11 SET SRT = '', SH = '' WHERE F0 = ?"), {number});
    LeastWorkDocumentPass(db, d.goods, d.key, d.unit, std::nullopt, d.values, d.outPrice, lines);
    tx.commit();
    return Seconds(t);
}

// Recomputes each unit's QC and QM over the headers matched by `where`. Each unit starts from
// TA1's NK looked up by folded code, or from 0 without one. Only rows whose stored figures differ
// are written, while *rows counts every row read.
double LeastWorkUnitChains(Database& db, const QString& where, const QVariantList& params, int* rows)
{
    QElapsedTimer t;
    t.start();
    // Joins the caller's transaction when there is one.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    std::unordered_map<std::string, double> openings;
    {
        Statement units(db, QStringLiteral("SELECT F1, NK FROM TA1"));
        std::string code;
        while (units.step()) {
            fold(code, units.utf8(0));
            openings[code] = units.real(1);
        }
    }
    Statement read(db, QStringLiteral("SELECT rowid, F3, YF, FK, QC, QM FROM TB1 WHERE %1 "
                                      "ORDER BY F3, SRT, rowid").arg(where));
    read.bindAll(params);
    Statement write(db, QStringLiteral("UPDATE TB1 SET QC = ?, QM = ? WHERE rowid = ?"));
    std::string unit;
    std::string code;
    double balance = 0;
    while (read.step()) {
        fold(code, read.utf8(1));
        if (code != unit) {
            unit = code;
            const auto o = openings.find(unit);
            // NK 1000 followed by a header with YF 200 and FK 50 gives QC 1000 and QM 1150.
            balance = o == openings.end() ? 0 : o->second;
        }
        const double qc = balance;
        balance += read.real(2) - read.real(3);
        if (read.real(4) != qc || read.real(5) != balance) {
            write.bindReal(0, qc);
            write.bindReal(1, balance);
            write.bindInt64(2, read.int64(0));
            write.exec();
        }
        ++*rows;
    }
    read.reset();
    if (tx)
        tx->commit();
    return Seconds(t);
}

// Runs sql through the SQLite C interface, binding every parameter as text. Each row's cells are
// appended in column order after any already in `cells`, and the row count is returned.
int RawTextRead(Database& db, const QString& sql, const QVariantList& params, std::vector<QString>& cells)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        db.raise(sqlite3_errcode(db.handle()), sql);
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray value = params[i].toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the value before the QByteArray goes out of scope.
        sqlite3_bind_text(st, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    const int cols = sqlite3_column_count(st);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                cells.emplace_back();
                break;
            case SQLITE_INTEGER:
                cells.push_back(QString::number(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                // Floats are written in their shortest round-trip form, integers in full, and NULL
                // as a null QString.
                cells.push_back(QString::number(sqlite3_column_double(st, c), 'g', QLocale::FloatingPointShortest));
                break;
            default:
                cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                  sqlite3_column_bytes(st, c)));
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// Builds a book from the nousit.dat template beside the executable, with 10 lines per document,
// and prints its counts and generation time. Then opens it as the app's current database and sets
// the operator and attribute name fields.
BookInfo OpenDocumentBenchBook(App& app, const QString& book, BookSpec spec)
{
    spec.linesPerDocument = 10;
    QElapsedTimer t;
    t.start();
    const BookInfo info =
        GenerateBook(QCoreApplication::applicationDirPath() + QStringLiteral("/nousit.dat"), book, spec);
    std::printf("book: %d goods, %d posted lines in %d documents (written in %.1f s)\n", spec.goods, info.lines,
                info.documents, Seconds(t));
    app.CurrentDatabase.open(book);
    app.OperatorCode = QStringLiteral("001");
    app.OperatorName = QStringLiteral("系统管理员");
    app.HpsxName = QStringLiteral("批号");
    return info;
}
