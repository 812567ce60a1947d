#include "PairedTiming.h"

#include "platform/Database.h"
#include "platform/sqlcipher.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <cstdio>

namespace {

bool anyDifferent = false;
constexpr double ShortJobSeconds = 0.05;

void timeSide(const QString& book, const PairedRuns& runs, const std::function<void(Database&)>& job,
              const std::function<void()>& clear, JobTimes& times)
{
    Database db;
    db.open(book);
    for (int i = 0; i <= runs.warmRuns; ++i) {
        if (clear)
            clear();
        QElapsedTimer t;
        t.start();
        job(db);
        times.keep(double(t.nsecsElapsed()) / 1e9, i == 0);
    }
}

}  // namespace

RawStatement::RawStatement(Database& db, const char* sql)
{
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_st, nullptr) != SQLITE_OK)
        db.raise(sqlite3_errcode(db.handle()), QString::fromUtf8(sql));
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_st);
}

bool RawStatement::step()
{
    return sqlite3_step(m_st) == SQLITE_ROW;
}

void RawStatement::reset()
{
    sqlite3_reset(m_st);
}

void RawStatement::bindInt(int index, qint64 value)
{
    sqlite3_bind_int64(m_st, index, value);
}

void RawStatement::bindText(int index, const char* utf8, int bytes)
{
    sqlite3_bind_text(m_st, index, utf8, bytes, SQLITE_TRANSIENT);
}

void RawStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    bindText(index, utf8.constData(), int(utf8.size()));
}

bool RawStatement::isNull(int col) const
{
    return sqlite3_column_type(m_st, col) == SQLITE_NULL;
}

double RawStatement::real(int col) const
{
    return sqlite3_column_double(m_st, col);
}

qint64 RawStatement::int64(int col) const
{
    return sqlite3_column_int64(m_st, col);
}

const char* RawStatement::raw(int col) const
{
    return reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
}

int RawStatement::bytes(int col) const
{
    return sqlite3_column_bytes(m_st, col);
}

QString RawStatement::text(int col) const
{
    const char* t = raw(col);
    return QString::fromUtf8(t, t ? bytes(col) : 0);
}

void JobTimes::keep(double seconds, bool isCold)
{
    double& best = isCold ? cold : warm;
    best = std::min(best, seconds);
}

JobTimes& JobTimes::operator+=(const JobTimes& other)
{
    cold += other.cold;
    warm += other.warm;
    return *this;
}

PairedTimes TimePaired(const QString& book, const PairedRuns& runs, const std::function<void(Database&)>& program,
                       const std::function<void(Database&)>& least, const std::function<void()>& clear)
{
    PairedTimes t;
    // A job of a few milliseconds is timed more often: the load of the
    // machine varies more than the job.
    int rounds = runs.rounds;
    PairedRuns each = runs;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            timeSide(book, each, program, clear, t.program);
            timeSide(book, each, least, clear, t.least);
        } else {
            timeSide(book, each, least, clear, t.least);
            timeSide(book, each, program, clear, t.program);
        }
        if (round == 0 && t.program.cold < ShortJobSeconds) {
            rounds = std::max(rounds, 9);
            each.warmRuns = std::max(each.warmRuns, 9);
        }
    }
    if (clear)
        clear();
    return t;
}

void PrintPairedHeader(const char* firstColumn)
{
    std::printf("%-40s %8s %8s %6s   %8s %8s %6s   %s\n", firstColumn, "cold", "least", "ratio", "warm", "least",
                "ratio", "output");
}

void PrintPaired(const char* label, const PairedTimes& t, const char* check)
{
    std::printf("%-40s %8.3f %8.3f %6.2f   %8.3f %8.3f %6.2f   %s\n", label, t.program.cold, t.least.cold,
                t.program.cold / t.least.cold, t.program.warm, t.least.warm, t.program.warm / t.least.warm, check);
    std::fflush(stdout);
}

const char* CheckSameCells(const char* job, const std::vector<QString>& program, const std::vector<QString>& least)
{
    if (program == least)
        return "same";
    anyDifferent = true;
    const size_t n = std::min(program.size(), least.size());
    size_t i = 0;
    while (i < n && program[i] == least[i])
        ++i;
    std::fprintf(stderr, "%s: the least work made other cells: %zu cells against %zu, first difference at %zu: "
                         "\"%s\" against \"%s\"\n",
                 job, program.size(), least.size(), i, i < program.size() ? qPrintable(program[i]) : "",
                 i < least.size() ? qPrintable(least[i]) : "");
    return "DIFFERENT";
}

void KeptCells::keep(std::vector<QString>& run)
{
    if (run.empty())
        return;
    any = true;
    count = run.size();
    if (count <= KeptCellLimit) {
        cells.swap(run);
        digest = 0;
    } else {
        quint64 h = 1469598103934665603ULL;
        for (const QString& cell : run)
            h = (h ^ quint64(qHash(cell, 0))) * 1099511628211ULL;
        digest = h;
        cells.clear();
        cells.shrink_to_fit();
    }
    run.clear();
    run.shrink_to_fit();
}

const char* CheckSameCells(const char* job, const KeptCells& program, const KeptCells& least)
{
    if (program.count <= KeptCells::KeptCellLimit && least.count <= KeptCells::KeptCellLimit)
        return CheckSameCells(job, program.cells, least.cells);
    if (program.count == least.count && program.digest == least.digest)
        return "same";
    anyDifferent = true;
    std::fprintf(stderr, "%s: the least work made other cells: %zu cells against %zu, digest %016llx against %016llx\n",
                 job, program.count, least.count, static_cast<unsigned long long>(program.digest),
                 static_cast<unsigned long long>(least.digest));
    return "DIFFERENT";
}

int PairedExitCode()
{
    return anyDifferent ? 1 : 0;
}
