// Payables and receivables on the generated book (1M lines in documents of
// ten by default) with its supplier documents spread over 2 000 suppliers and
// its customer documents over 300 customers: a voucher saved back-dated to
// the book's second month, which re-chains the unit's later rows, and the
// general and the detail ledger of each side over the book's year, each
// beside the least work for it on the same file in the same run:
//  - save: one transaction, one INSERT of the row, the unit's chain read in
//    key order and its changed rows written by rowid (LeastWorkUnitChains);
//  - ledgers: the raw SQLite API, the units of the side in code order and
//    each unit's rows of the period read from its own index range in key
//    order (for a unit without rows its opening read backwards from there),
//    making the same rows and subtotals; cold and warm, the two sides
//    alternating (PairedTiming.h). The bench fails when they differ.
// Targets: at most 1.3 x.
//
//   bench_accounts [lines [goods [runs]]] [--try-caches] [--only=TEXT,...]

#include "DocumentBench.h"
#include "accounts/LedgerService.h"
#include "accounts/VoucherService.h"
#include "core/App.h"
#include "core/Kinds.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int Units = 2000;
constexpr int Customers = 300;

QString unitCode(int i)
{
    return QStringLiteral("U%1").arg(i, 4, 10, QLatin1Char('0'));
}

QString customerCode(int i)
{
    return QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
}

// 2 000 suppliers and 300 customers; the supplier and customer documents
// spread over them; every unit re-chained.
void spreadOverUnits(Database& db)
{
    Transaction tx(db);
    Statement unit(db, QStringLiteral("INSERT INTO TA1 (F1, F2, LB, NK) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < Units; ++i) {
        unit.bindAll({unitCode(i), QStringLiteral("供应商%1").arg(i), code(UnitKind::Supplier), i % 100});
        unit.exec();
    }
    for (int i = 0; i < Customers; ++i) {
        unit.bindAll({customerCode(i), QStringLiteral("客户%1").arg(i), code(UnitKind::Customer), i % 50});
        unit.exec();
    }
    db.execute(QStringLiteral("UPDATE TB1 SET F3 = 'U' || substr('0000' || (rowid % ?), -4) WHERE F3 = 'A001'"),
               {Units});
    db.execute(QStringLiteral("UPDATE TB1 SET F3 = 'C' || substr('0000' || (rowid % ?), -4) WHERE F3 = 'B001'"),
               {Customers});
    UnitBalanceWalker walker(db);
    for (int i = 0; i < Units; ++i)
        walker.walk(QString(), unitCode(i));
    for (int i = 0; i < Customers; ++i)
        walker.walk(QString(), customerCode(i));
    tx.commit();
}

// The least work for the general ledger: the raw SQLite API; the units of
// the side in code order, then per unit its rows of the period from its
// range of the TB1(F3, SRT) index in key order, and for a unit without rows
// its last row before the period that went to the account, read backwards
// from the same range.
std::vector<GeneralLedgerRow> leastGeneralLedger(Database& db, UnitKind side, const QDate& from, const QDate& to)
{
    RawStatement units(db, "SELECT F1, F2, NK FROM TA1 WHERE LB = ? ORDER BY F1, rowid");
    RawStatement period(db, "SELECT QC, YF, FK, QM FROM TB1 WHERE F3 = ? AND SRT >= ? AND SRT < ? AND F6 <> ''"
                            " ORDER BY SRT, rowid");
    RawStatement before(db, "SELECT QM FROM TB1 WHERE F3 = ? AND SRT <> '' AND SRT < ? AND F6 <> ''"
                            " AND K = 0 ORDER BY SRT DESC, rowid DESC LIMIT 1");
    const QByteArray first = PostingKeyPrefix(from).toUtf8();
    const QByteArray after = PostingKeyPrefix(to.addDays(1)).toUtf8();
    units.bindInt(1, code(side));
    std::vector<GeneralLedgerRow> rows;
    while (units.step()) {
        GeneralLedgerRow row;
        row.code = units.text(0);
        row.name = units.isNull(1) ? row.code : units.text(1);
        period.reset();
        period.bindText(1, units.raw(0), units.bytes(0));
        period.bindText(2, first.constData(), int(first.size()));
        period.bindText(3, after.constData(), int(after.size()));
        bool any = false;
        while (period.step()) {
            if (!any)
                row.opening = period.real(0);
            any = true;
            row.increase += period.real(1);
            row.decrease += period.real(2);
            row.closing = period.real(3);
        }
        if (!any) {
            before.reset();
            before.bindText(1, units.raw(0), units.bytes(0));
            before.bindText(2, first.constData(), int(first.size()));
            row.opening = before.step() ? before.real(0) : units.real(2);
            row.closing = row.opening;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The least work for the detail ledger: the units of the side in code order,
// then per unit its rows of the period from its index range in key order,
// each unit closed by its subtotal of the figures rounded to two decimals.
std::vector<DetailLedgerLine> leastDetailLedger(Database& db, UnitKind side, const QDate& from, const QDate& to)
{
    RawStatement units(db, "SELECT F1, F2 FROM TA1 WHERE LB = ? ORDER BY F1, rowid");
    RawStatement period(db, "SELECT F3, F1, S2, QC, YF, FK, QM FROM TB1 WHERE F3 = ? AND SRT >= ? AND SRT < ?"
                            " AND F6 <> '' ORDER BY SRT, rowid");
    const QByteArray first = PostingKeyPrefix(from).toUtf8();
    const QByteArray after = PostingKeyPrefix(to.addDays(1)).toUtf8();
    units.bindInt(1, code(side));
    std::vector<DetailLedgerLine> lines;
    while (units.step()) {
        period.reset();
        period.bindText(1, units.raw(0), units.bytes(0));
        period.bindText(2, first.constData(), int(first.size()));
        period.bindText(3, after.constData(), int(after.size()));
        DetailLedgerLine subtotal;
        while (period.step()) {
            DetailLedgerLine line;
            line.code = period.text(0);
            line.name = units.isNull(1) ? line.code : units.text(1);
            line.number = period.text(1);
            line.business = period.text(2);
            line.before = period.real(3);
            line.increase = period.real(4);
            line.decrease = period.real(5);
            line.after = period.real(6);
            if (subtotal.code.isEmpty()) {
                line.firstOfUnit = true;
                subtotal.code = line.code;
                subtotal.name = line.name;
                subtotal.business = DetailSubtotalText;
                subtotal.subtotal = true;
                subtotal.before = RoundToDecimals(line.before, 2);
            }
            subtotal.increase += RoundToDecimals(line.increase, 2);
            subtotal.decrease += RoundToDecimals(line.decrease, 2);
            subtotal.after = line.after;
            lines.push_back(std::move(line));
        }
        if (!subtotal.code.isEmpty())
            lines.push_back(std::move(subtotal));
    }
    return lines;
}

QString figure(double x)
{
    return QString::number(x, 'g', 17);
}

Cells cellsOf(std::vector<GeneralLedgerRow>& rows)
{
    std::vector<QString> cells;
    for (const GeneralLedgerRow& r : rows)
        cells.insert(cells.end(), {r.code, r.name, figure(r.opening), figure(r.increase), figure(r.decrease),
                                   figure(r.closing)});
    return cells;
}

Cells cellsOf(std::vector<DetailLedgerLine>& lines)
{
    std::vector<QString> cells;
    for (const DetailLedgerLine& l : lines)
        cells.insert(cells.end(), {l.code, l.name, l.number, l.business, QString::number(int(l.subtotal)),
                                   QString::number(int(l.firstOfUnit)), figure(l.before), figure(l.increase),
                                   figure(l.decrease), figure(l.after)});
    return cells;
}

// The ledgers of the book's year. Each unit's rows are read from its own
// index range, and the rows of a unit lie spread over the pages of the
// headers, each page holding rows of many units: the ledger comes back to its
// pages, and its least work is fastest on the walk cache.
std::vector<PairedJob> ledgerJobs(const BookSpec& spec)
{
    const QDate from = spec.firstDate;
    const QDate to = spec.firstDate.addDays(spec.days - 1);
    const auto general = [&](UnitKind side, bool least) {
        return SideOf<std::vector<GeneralLedgerRow>>(
            [side, least, from, to](Database& db) {
                return least ? leastGeneralLedger(db, side, from, to) : GeneralLedger(db, side, QString(), from, to);
            },
            [](std::vector<GeneralLedgerRow>& rows) { return cellsOf(rows); });
    };
    const auto detail = [&](UnitKind side, bool least) {
        return SideOf<std::vector<DetailLedgerLine>>(
            [side, least, from, to](Database& db) {
                if (least)
                    return leastDetailLedger(db, side, from, to);
                std::vector<DetailLedgerLine> lines;
                DetailLedger(db, side, QString(), from, to, QStringLiteral("#0.00"), lines);
                return lines;
            },
            [](std::vector<DetailLedgerLine>& lines) { return cellsOf(lines); });
    };
    return {
        {"general ledger, suppliers, the year", general(UnitKind::Supplier, false), general(UnitKind::Supplier, true),
         LeastCache::Walk},
        {"general ledger, customers, the year", general(UnitKind::Customer, false), general(UnitKind::Customer, true),
         LeastCache::Walk},
        {"detail ledger, suppliers, the year", detail(UnitKind::Supplier, false), detail(UnitKind::Supplier, true),
         LeastCache::Walk},
        {"detail ledger, customers, the year", detail(UnitKind::Customer, false), detail(UnitKind::Customer, true),
         LeastCache::Walk},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<PairedJob> ledgers = ledgerJobs(BookSpec{});
    if (const std::optional<int> side = RunPairedSide(argc, argv, ledgers))
        return *side;
    return RunDocumentBench(argc, argv, "bench_accounts", 1000000, [&](App& app, const DocumentBench& bench) {
        const BookSpec& spec = bench.spec;
        const int runs = bench.runs;
        Database& db = app.CurrentDatabase;
        spreadOverUnits(db);
        SizeWalkCache(db);
        const QString unit = unitCode(7);
        const QDate back = spec.firstDate.addMonths(1);
        const VoucherSide side = VoucherSideOf(DocKind::AddedPayable);
        const int unitRows = db.scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F3 = ?"), {unit}).toInt();

        // Each save is taken back by an untimed delete, so every run finds the same book.
        double save = 1e300;
        for (int i = 0; i < runs; ++i) {
            VoucherInput input{QStringLiteral("YFBENCH"), back, unit, QStringLiteral("123.45"), {}, {}};
            QElapsedTimer t;
            t.start();
            if (SaveVoucher(app, side, input, nullptr).status != VoucherSaveStatus::Saved)
                throw DbError(-1, QStringLiteral("voucher not saved"));
            save = std::min(save, t.nsecsElapsed() / 1e6);
            DeleteVoucher(db, side, {QStringLiteral("YFBENCH"), StoredVoucherVersion(db, side, QStringLiteral("YFBENCH"))});
        }
        double leastSave = 1e300;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            Transaction tx(db);
            db.execute(QStringLiteral("INSERT INTO TB1 (F1, F2, F3, LB, SRT, YF, FK, F6) VALUES ('YFLEAST', ?, ?, 100, ?, "
                                      "123.45, 0, '系统管理员')"),
                       {SqlDate(back), unit, PostingKeyPrefix(back) + QStringLiteral("9999")});
            int rows = 0;
            LeastWorkUnitChains(db, QStringLiteral("F3 = ? AND SRT <> ''"), {unit}, &rows);
            tx.commit();
            leastSave = std::min(leastSave, t.nsecsElapsed() / 1e6);
            db.execute(QStringLiteral("DELETE FROM TB1 WHERE F1 = 'YFLEAST'"));
            RepostUnitBalance(db, QString(), unit);
        }

        std::printf("back-dated voucher save (unit of %d rows): %.1f ms = %.2f x least work (%.1f ms)\n", unitRows,
                    save, save / leastSave, leastSave);
        std::printf("units: %d suppliers, %d customers\n",
                    db.scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE LB = 0")).toInt(),
                    db.scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE LB = 1")).toInt());
        std::fflush(stdout);
        TimePairedJobs(bench.book, {bench.runs + 1, bench.runs}, ledgers, "ledger",
                       PairedOptionsFromArguments(argc, argv));
    });
}
