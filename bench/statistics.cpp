// Times the document statistics on a generated book of four years: each
// member's list of a year (and of a month, and the gross profit over every
// year) beside the least work for it, on the same file in the same run, cold
// and warm, the sides alternating (PairedTiming.h). The least work is the raw SQLite API: one statement that
// starts from the headers of the member's kinds in the period (by their key
// index) and reads only their lines, in the member's order (stocktaking: its
// lines of the period by their key index, in key order), and the cells and
// totals made straight from its columns, each figure formatted once, into
// room reserved as the program reserves it. The
// cells of both sides are compared; the bench fails when they differ. Each
// side runs in a process of its own and its peak memory is printed beside
// its times.
//
//   bench_statistics [lines [goods [runs]]] [--try-caches] [--only=TEXT,...]
//       default 100 000 lines, 2 000 goods; 1000000 and 10000000 for the large
//       books (VX_BENCH_BOOK=file keeps the book for the next run, see
//       GenerateOrReuseBook)

#include "BookGenerator.h"
#include "PairedTiming.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "reports/DocStatistics.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// What the window loads into its grid: the cells row by row, then the totals.
Cells program(Database& db, const StatFilter& f)
{
    return ListStatGrid(db, f, StatView()).cells;
}

// Columns of the least work's statement.
enum { cDocNo, cDate, cOrder, cUnit, cUnitName, cNote, cGoods, cName, cSpec, cCatCode, cCatName, cMeasure,
       cRemark, cKey, cKind, cQty, cPrice, cAmount, cCostPrice, cCostAmount, cBook, cCounted, cColumns };
const char* const Columns[cColumns] = {"d.F1", "d.F2", "d.OD", "d.F3", "u.F2", "d.F10", "l.F1", "g.F2",
                                       "g.F5", "g.F3", "c.F2", "g.F4", "l.F9", "l.SRT", "d.LB", "l.F6",
                                       "l.F7", "l.F8", "l.C7", "l.C8", "l.Z5", "l.F5"};

// The columns a member's cells are made of; the others are selected as NULL.
std::vector<bool> columnsOf(StatMember m)
{
    std::vector<bool> read(cColumns, false);
    for (int c : {cDocNo, cDate, cOrder, cNote, cGoods, cName, cSpec, cCatCode, cCatName, cMeasure, cKey, cQty})
        read[size_t(c)] = true;
    read[cUnitName] = m != StatMember::C3;
    read[cRemark] = m != StatMember::MLLst;
    switch (m) {
    case StatMember::Lst: read[cPrice] = read[cAmount] = true; break;
    case StatMember::DZLst: read[cUnit] = read[cKind] = read[cAmount] = true; break;
    case StatMember::CBLst: read[cCostPrice] = read[cCostAmount] = true; break;
    case StatMember::MLLst: read[cCostPrice] = read[cCostAmount] = read[cPrice] = read[cAmount] = true; break;
    case StatMember::C3: read[cPrice] = read[cAmount] = read[cBook] = read[cCounted] = true; break;
    }
    return read;
}

// The member's lines read from its headers, the cells made as the window
// shows them (no attribute column) and the totals row summed from the values
// the cells show. The statement reads only the columns the cells are made of.
Cells least(Database& db, const StatFilter& f)
{
    const bool c3 = f.member == StatMember::C3;
    const bool pair = f.member != StatMember::Lst && !c3;
    const std::vector<bool> read = columnsOf(f.member);
    QByteArray sql("SELECT ");
    for (int c = 0; c < cColumns; ++c)
        sql += QByteArray(c ? ", " : "") + (read[size_t(c)] ? Columns[c] : "NULL");
    sql += " FROM TB1 d JOIN TB11 l ON l.F0 = d.F1";
    if (read[cUnitName])
        sql += " LEFT JOIN TA1 u ON u.F1 = d.F3";
    sql += " LEFT JOIN TA4 g ON g.F1 = l.F1 LEFT JOIN TA3 c ON c.F1 = g.F3";
    // Stocktaking is listed in key order: its lines read by their key index
    // need no sort, where its headers' lines would.
    sql += c3 ? " WHERE l.SRT >= ?1 AND l.SRT < ?2 AND d.LB IN (?3, ?4) AND d.F6 <> '' ORDER BY l.SRT, l.rowid"
              : " WHERE d.SRT >= ?1 AND d.SRT < ?2 AND d.LB IN (?3, ?4) AND d.F6 <> '' AND +l.SRT >= ?1 AND +l.SRT < ?2"
                " ORDER BY d.SN, d.F1, l.Oid, l.rowid";
    RawStatement st(db, sql.constData());
    st.bindText(1, PostingKeyPrefix(f.from));
    st.bindText(2, PostingKeyPrefix(f.to.addDays(1)));
    const int kind = c3 ? code(DocKind::Stocktaking) : code(f.kind);
    st.bindInt(3, kind);
    st.bindInt(4, pair ? kind + 1 : kind);
    const double s = StatSignOf(f.member, f.kind);
    const StatView v;
    const int pricePlaces = PatternDecimals(v.priceFormat);
    const int places = PatternDecimals(v.amountFormat);
    const int columns = StatColumnCount(f.member);
    // Room for the cells of the period's lines of every kind, as the
    // program reserves it: the rowids from the period's first line to its
    // last by key, two seeks in the key index.
    Cells cells;
    {
        RawStatement first(db, "SELECT rowid FROM TB11 WHERE SRT >= ?1 AND SRT < ?2 ORDER BY SRT, rowid LIMIT 1");
        RawStatement last(db, "SELECT rowid FROM TB11 WHERE SRT >= ?1 AND SRT < ?2"
                              " ORDER BY SRT DESC, rowid DESC LIMIT 1");
        for (RawStatement* end : {&first, &last}) {
            end->bindText(1, PostingKeyPrefix(f.from));
            end->bindText(2, PostingKeyPrefix(f.to.addDays(1)));
        }
        if (first.step() && last.step() && last.int64(0) >= first.int64(0))
            cells.reserve(size_t(last.int64(0) - first.int64(0) + 2) * size_t(columns));
    }
    double q = 0, q2 = 0, a = 0, a2 = 0, p = 0;
    int rows = 0;
    while (st.step()) {
        ++rows;
        const QString measure = st.text(cMeasure);
        if (c3) {
            for (int col : {cDocNo, cDate, cOrder, cNote, cGoods, cName, cSpec, cCatCode, cCatName})
                cells.push_back(col == cDate ? StoredDateText(st.text(col)) : st.text(col));
            cells.push_back(measure);
            const QString unit = QLatin1Char(' ') + measure;
            const double qty = st.real(cQty);
            const double amount = st.real(cAmount);
            cells.push_back(NumText(st.real(cBook)) + unit);
            cells.push_back(NumText(st.real(cCounted)) + unit);
            cells.push_back(NumText(qty) + unit);
            cells.push_back(FormatDecimals(st.real(cPrice), pricePlaces));
            cells.push_back(FormatDecimals(amount, places));
            cells.push_back(st.text(cRemark));
            cells.push_back(st.text(cKey));
            q += NumTextValue(qty);
            a += RoundToDecimals(amount, places);
            continue;
        }
        for (int col : {cDocNo, cDate, cOrder, cUnitName, cNote, cGoods, cName, cSpec, cCatCode, cCatName})
            cells.push_back(col == cDate ? StoredDateText(st.text(col)) : st.text(col));
        cells.push_back(measure);
        const double qty = s * st.real(cQty);
        switch (f.member) {
        case StatMember::DZLst: {
            const bool delivery = st.int64(cKind) % 2 == 1;
            const double amount = s * st.real(cAmount);
            cells.push_back(delivery ? NumText(qty) : QString());
            cells.push_back(delivery ? QString() : NumText(-qty));
            cells.push_back(FormatDecimals(amount, places));
            cells.push_back(st.text(cRemark));
            cells.push_back(st.text(cKey));
            cells.push_back(st.text(cUnit));
            (delivery ? q : q2) += NumTextValue(delivery ? qty : -qty);
            a += RoundToDecimals(amount, places);
            break;
        }
        case StatMember::MLLst: {
            const double cost = RoundToDecimals(-s * st.real(cCostAmount), places);
            const double sale = RoundToDecimals(s * st.real(cAmount), places);
            cells.push_back(NumText(qty));
            cells.push_back(FormatDecimals(st.real(cCostPrice), pricePlaces));
            cells.push_back(FormatDecimals(cost, places));
            cells.push_back(FormatDecimals(st.real(cPrice), pricePlaces));
            cells.push_back(FormatDecimals(sale, places));
            cells.push_back(FormatDecimals(sale - cost, places));
            cells.push_back(st.text(cKey));
            q += NumTextValue(qty);
            a += cost;
            a2 += sale;
            p += RoundToDecimals(sale - cost, places);
            break;
        }
        default: {
            const bool cost = f.member == StatMember::CBLst;
            const double amount = cost ? st.real(cCostAmount) : s * st.real(cAmount);
            cells.push_back(NumText(qty));
            cells.push_back(FormatDecimals(st.real(cost ? cCostPrice : cPrice), pricePlaces));
            cells.push_back(FormatDecimals(amount, places));
            cells.push_back(st.text(cRemark));
            cells.push_back(st.text(cKey));
            q += NumTextValue(qty);
            a += RoundToDecimals(amount, places);
            break;
        }
        }
    }
    if (rows == 0)
        return cells;
    Cells totals(static_cast<size_t>(columns));
    totals[6] = QStringLiteral("合计：");
    switch (f.member) {
    case StatMember::C3:
        totals[12] = NumText(q);
        totals[14] = FormatDecimals(a, places);
        break;
    case StatMember::DZLst:
        totals[11] = NumText(q);
        totals[12] = NumText(q2);
        totals[13] = FormatDecimals(a, places);
        break;
    case StatMember::MLLst:
        totals[11] = NumText(q);
        totals[13] = FormatDecimals(a, places);
        totals[15] = FormatDecimals(a2, places);
        totals[16] = FormatDecimals(p, places);
        break;
    default:
        totals[11] = NumText(q);
        totals[13] = FormatDecimals(a, places);
        break;
    }
    cells.insert(cells.end(), totals.begin(), totals.end());
    return cells;
}


std::vector<PairedJob> statisticsJobs()
{
    auto filter = [](StatMember m, DocKind k, const QDate& from, const QDate& to) {
        StatFilter f;
        f.member = m;
        f.kind = k;
        f.from = from;
        f.to = to;
        return f;
    };
    const QDate yearFrom(2022, 1, 1), yearTo(2022, 12, 31);
    const QDate monthFrom(2022, 6, 1), monthTo(2022, 6, 30);
    const QDate allFrom(2000, 1, 1), allTo(2099, 12, 31);
    const std::pair<const char*, StatFilter> filters[] = {
        {"receipts of a year", filter(StatMember::Lst, DocKind::Inbound, yearFrom, yearTo)},
        {"issues of a year", filter(StatMember::Lst, DocKind::Outbound, yearFrom, yearTo)},
        {"issues of a month", filter(StatMember::Lst, DocKind::Outbound, monthFrom, monthTo)},
        {"shipping statement of a year", filter(StatMember::DZLst, DocKind::Outbound, yearFrom, yearTo)},
        {"outbound cost of a year", filter(StatMember::CBLst, DocKind::Outbound, yearFrom, yearTo)},
        {"gross profit of a year", filter(StatMember::MLLst, DocKind::Outbound, yearFrom, yearTo)},
        {"gross profit of every year", filter(StatMember::MLLst, DocKind::Outbound, allFrom, allTo)},
        {"stocktaking of a year", filter(StatMember::C3, DocKind::Stocktaking, yearFrom, yearTo)},
    };
    // Each list reads its lines once, in the order it shows them: the least
    // work is fastest on the engine's default cache (the walk cache took it
    // 1.27 times as long at 1 000 000 lines, paying for fresh memory).
    std::vector<PairedJob> jobs;
    for (const auto& [name, f] : filters)
        jobs.push_back({name, CellsSide([f](Database& db) { return program(db, f); }),
                        CellsSide([f](Database& db) { return least(db, f); }), LeastCache::Default});
    return jobs;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<PairedJob> jobs = statisticsJobs();
    if (const std::optional<int> side = RunPairedSide(argc, argv, jobs))
        return *side;
    BookSpec defaults;
    defaults.lines = 100000;
    defaults.goods = 2000;
    BookSpec spec = BookSpecFromArguments(argc, argv, defaults);
    spec.firstDate = QDate(2020, 1, 1);
    spec.days = 365 * 4;
    const int runCount = RunsFromArguments(argc, argv);
    const PairedRuns runs{runCount + 1, runCount};
    const QString templatePath = QCoreApplication::applicationDirPath() + QStringLiteral("/nousit.dat");
    QTemporaryDir dir;
    QString book = dir.filePath(QStringLiteral("book.vxs"));
    try {
        const BookInfo info = GenerateOrReuseBook(templatePath, book, spec, true);
        std::printf("book: %d goods, %d posted lines in %d documents over 4 years (%.0f MB)\n", spec.goods,
                    info.lines, info.documents, double(QFile(book).size()) / 1e6);
        std::fflush(stdout);
        TimePairedJobs(book, runs, jobs, "statistics", PairedOptionsFromArguments(argc, argv));
    } catch (const DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.description()));
        return 1;
    }
    return PairedExitCode();
}
