/*
 * Times each paired job, the program's way and the least work for it, each in a child process of
 * the same bench executable, and checks that both made the same cells. TimePairedJobs runs rounds
 * in which runSide restarts the executable with the side flag. The child, in RunPairedSide, opens
 * the book, runs one side once cold and then warm, and prints one tagged report line; in the first
 * round it also writes its cells to a file. The parent keeps each side's best times and largest
 * memory in SideFigures, compares the cells or their count and digest, and prints one row per job.
 * Any mismatch sets anyDifferent, which PairedExitCode answers.
 */
#include "PairedTiming.h"

#include "BookGenerator.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "platform/sqlcipher.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <malloc.h>

namespace {

// Only ever set to true, by any mismatch found while comparing.
bool anyDifferent = false;
// A job whose first cold program run is shorter than this gets at least 9 rounds and 9 warm runs.
constexpr double ShortJobSeconds = 0.05;
// An output of more cells than this is compared by its count and digest
// only (the lists of a book of 10 000 000 lines are a few GB of cells).
constexpr size_t KeptCellLimit = 2000000;
// After this flag come six values: the job index, least or program, the cache name, the warm runs,
// the book, and the cells file or "-".
const char* const SideFlag = "--paired-side";
const char* const TryCachesFlag = "--try-caches";
const char* const OnlyFlag = "--only=";
const char* const ReportTag = "paired-side:";

const char* cacheName(LeastCache c)
{
    // RunPairedSide treats only the exact text "walk" as the walk cache.
    return c == LeastCache::Walk ? "walk" : "default";
}

quint64 digestOf(const Cells& cells)
{
    // FNV-1a style over each cell's qHash with the fixed seed 0, so both processes digest equal
    // cells alike; the digest depends on cell order.
    quint64 h = 1469598103934665603ULL;
    for (const QString& cell : cells)
        h = (h ^ quint64(qHash(cell, 0))) * 1099511628211ULL;
    return h;
}

// What a side's process reports.
struct SideReport {
    JobTimes times;
    JobTimes cpu;
    double peakMiB = 0;
    // The number of cells the side's last run made.
    qulonglong count = 0;
    quint64 digest = 0;
};

// Starts the bench again for one side of job `job` and waits for its report;
// with `cellsFile` the side also writes its cells there (a small output).
SideReport runSide(int job, bool least, LeastCache cache, int warmRuns, const QString& book, const QString& cellsFile)
{
    QStringList args;
    // The parent's plain arguments are passed on so the child builds the same book spec; every
    // "--" argument, the side flag, --try-caches and --only= included, is dropped.
    for (const QString& a : QCoreApplication::arguments().mid(1))
        if (!a.startsWith(QLatin1String("--")))
            args << a;
    args << QString::fromLatin1(SideFlag) << QString::number(job)
         << QString::fromLatin1(least ? "least" : "program") << QString::fromLatin1(cacheName(cache))
         << QString::number(warmRuns) << book << (cellsFile.isEmpty() ? QStringLiteral("-") : cellsFile);
    QProcess p;
    // The child's errors go straight to the parent's stderr, while its stdout is captured for the
    // report.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    // Waits with no time limit; a crash or nonzero exit throws.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(-1, QStringLiteral("a side's process failed (job %1, %2)")
                              .arg(job)
                              .arg(QLatin1String(least ? "least work" : "program")));
    // Only the first tagged line counts. Its fields follow the child's printf: cold, warm, peak
    // MiB, cell count, digest, CPU cold, CPU warm. A missing field reads as 0.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith(ReportTag))
            continue;
        const QList<QByteArray> f = line.mid(int(qstrlen(ReportTag))).trimmed().split(' ');
        SideReport r;
        r.times.cold = f.value(0).toDouble();
        r.times.warm = f.value(1).toDouble();
        r.peakMiB = f.value(2).toDouble();
        r.count = f.value(3).toULongLong();
        r.digest = f.value(4).toULongLong();
        r.cpu.cold = f.value(5).toDouble();
        r.cpu.warm = f.value(6).toDouble();
        return r;
    }
    throw DbError(-1, QStringLiteral("a side's process reported nothing (job %1)").arg(job));
}

Cells readCells(const QString& file)
{
    Cells cells;
    QFile f(file);
    // With no file, because it was not written or was removed, the list is empty.
    if (!f.open(QIODevice::ReadOnly))
        return cells;
    QDataStream in(&f);
    quint64 n = 0;
    in >> n;
    cells.resize(size_t(n));
    for (QString& c : cells)
        in >> c;
    return cells;
}

// A side's figures over the rounds: the least times, the most memory.
struct SideFigures {
    JobTimes times;
    JobTimes cpu;
    double peakMiB = 0;
    SideReport last;
    // Times keep the lowest of the rounds and memory the highest; `last` keeps the final round's
    // count and digest for the output check.
    void add(const SideReport& r)
    {
        times.keep(r.times.cold, true);
        times.keep(r.times.warm, false);
        cpu.keep(r.cpu.cold, true);
        cpu.keep(r.cpu.warm, false);
        peakMiB = std::max(peakMiB, r.peakMiB);
        last = r;
    }
};

}  // namespace

RawStatement::RawStatement(Database& db, const char* sql)
{
    // A length of -1 reads the SQL up to its terminating NUL; a failure is raised with the SQL
    // text.
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_st, nullptr) != SQLITE_OK)
        db.raise(sqlite3_errcode(db.handle()), QString::fromUtf8(sql));
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_st);
}

bool RawStatement::step()
{
    // SQLITE_DONE and errors alike end a step loop as false.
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
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QString overload's temporary buffer may
    // be freed right after the call.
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
    // The pointer stays valid only until the next step, reset or conversion of this column.
    return reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
}

int RawStatement::bytes(int col) const
{
    return sqlite3_column_bytes(m_st, col);
}

QString RawStatement::text(int col) const
{
    const char* t = raw(col);
    // Text is taken before bytes, as SQLite requires; a null column gives a null pointer and so an
    // empty string.
    return QString::fromUtf8(t, t ? bytes(col) : 0);
}

void JobTimes::keep(double seconds, bool isCold)
{
    double& best = isCold ? cold : warm;
    // Keeps the lower of the kept and the new time in the cold or the warm slot.
    best = std::min(best, seconds);
}

JobTimes& JobTimes::operator+=(const JobTimes& other)
{
    // Adds times up for totals over several jobs.
    cold += other.cold;
    warm += other.warm;
    return *this;
}

PairedSide CellsSide(std::function<Cells(Database&)> job)
{
    // The cells are moved out of the side's result, not copied.
    return SideOf<Cells>(std::move(job), [](Cells& cells) { return std::move(cells); });
}

std::optional<int> RunPairedSide(int argc, char** argv, const std::vector<PairedJob>& jobs)
{
    int at = 1;
    // The flag may stand anywhere; without it, or with fewer than six values after it, the caller
    // runs as the parent.
    while (at < argc && std::strcmp(argv[at], SideFlag) != 0)
        ++at;
    if (at + 6 >= argc)
        return std::nullopt;
    const int job = std::atoi(argv[at + 1]);
    const bool least = std::strcmp(argv[at + 2], "least") == 0;
    const bool walkCache = std::strcmp(argv[at + 3], "walk") == 0;
    const int warmRuns = std::atoi(argv[at + 4]);
    const QString book = QString::fromLocal8Bit(argv[at + 5]);
    const QString cellsFile = QString::fromLocal8Bit(argv[at + 6]);
    // An index outside `jobs` makes the child exit with 1.
    if (job < 0 || size_t(job) >= jobs.size())
        return 1;
    const PairedSide& side = least ? jobs[size_t(job)].least : jobs[size_t(job)].program;
    // The memory a run hands back stays with the process for the next run,
    // on both sides alike: by default glibc gives the top of its heap back to
    // the system once that is larger than a threshold it moves with the
    // blocks freed before, so whether a warm run took its memory back page by
    // page hung on a few KB more or less on one side (the same work measured
    // 1.8 times the warm time of the other).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    try {
        Database db;
        db.open(book);
        // Only the least side on the walk cache sizes it.
        if (least && walkCache)
            SizeWalkCache(db);
        JobTimes times, cpu;
        // Run 0 is the cold one, followed by `warmRuns` warm ones; clear drops the previous run's
        // result first.
        for (int i = 0; i <= warmRuns; ++i) {
            side.clear();
            const double cpuBefore = CpuSeconds();
            QElapsedTimer t;
            t.start();
            side.run(db);
            // nsecsElapsed resolves jobs shorter than a millisecond.
            times.keep(double(t.nsecsElapsed()) / 1e9, i == 0);
            cpu.keep(CpuSeconds() - cpuBefore, i == 0);
        }
        // Peak since the process started, so it covers the cold and all the warm runs.
        const double peak = PeakMemoryMiB();
        const Cells cells = side.cells();
        // Output over the limit is reported by count and digest only, with no file.
        if (cellsFile != QLatin1String("-") && cells.size() <= KeptCellLimit) {
            QFile f(cellsFile);
            if (f.open(QIODevice::WriteOnly)) {
                QDataStream out(&f);
                out << quint64(cells.size());
                for (const QString& c : cells)
                    out << c;
            }
        }
        std::printf("%s %.9f %.9f %.3f %llu %llu %.6f %.6f\n", ReportTag, times.cold, times.warm, peak,
                    static_cast<unsigned long long>(cells.size()), static_cast<unsigned long long>(digestOf(cells)),
                    cpu.cold, cpu.warm);
        std::fflush(stdout);
    } catch (const DbError& e) {
        // The exit code 1 makes the parent's runSide throw.
        std::fprintf(stderr, "%s: %s\n", jobs[size_t(job)].name, qPrintable(e.description()));
        return 1;
    }
    return 0;
}

PairedOptions PairedOptionsFromArguments(int argc, char** argv)
{
    PairedOptions o;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // --try-caches also times the least work on the other cache; --only= takes comma-separated
        // parts of job names.
        if (a == QLatin1String(TryCachesFlag))
            o.tryCaches = true;
        else if (a.startsWith(QLatin1String(OnlyFlag)))
            o.only = a.mid(int(std::strlen(OnlyFlag))).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return o;
}

void TimePairedJobs(const QString& book, const PairedRuns& runs, const std::vector<PairedJob>& jobs,
                    const char* firstColumn, const PairedOptions& options)
{
    const bool tryCaches = options.tryCaches;
    std::printf("%-38s %8s %8s %5s  %8s %8s %5s  %5s %5s  %6s %6s %5s  %s\n", firstColumn, "cold", "least", "ratio",
                "warm", "least", "ratio", "cpu c", "cpu w", "MB", "least", "ratio", "output");
    QTemporaryDir dir;
    const QString programFile = dir.filePath(QStringLiteral("program.cells"));
    const QString leastFile = dir.filePath(QStringLiteral("least.cells"));
    for (size_t j = 0; j < jobs.size(); ++j) {
        const PairedJob& job = jobs[j];
        // A job runs when no --only is given or its name contains any of the listed texts.
        if (!options.only.isEmpty() &&
            std::none_of(options.only.begin(), options.only.end(),
                         [&](const QString& text) { return QString::fromUtf8(job.name).contains(text); }))
            continue;
        const LeastCache other = job.leastCache == LeastCache::Walk ? LeastCache::Default : LeastCache::Walk;
        SideFigures program, least, leastOther;
        int rounds = runs.rounds;
        int warmRuns = runs.warmRuns;
        for (int round = 0; round < rounds; ++round) {
            // Only round 0 writes the cells files that are compared.
            const QString pf = round == 0 ? programFile : QString();
            const QString lf = round == 0 ? leastFile : QString();
            // Even rounds run the program first and odd rounds the least work, so drift in the
            // machine's load falls on both sides.
            if (round % 2 == 0) {
                program.add(runSide(int(j), false, job.leastCache, warmRuns, book, pf));
                least.add(runSide(int(j), true, job.leastCache, warmRuns, book, lf));
            } else {
                least.add(runSide(int(j), true, job.leastCache, warmRuns, book, lf));
                program.add(runSide(int(j), false, job.leastCache, warmRuns, book, pf));
            }
            if (tryCaches)
                leastOther.add(runSide(int(j), true, other, warmRuns, book, QString()));
            // A job of a few milliseconds is timed more often: the load of
            // the machine varies more than the job.
            if (round == 0 && program.times.cold < ShortJobSeconds) {
                // Raised inside the loop, so the remaining rounds use the new counts; round 0 has
                // already run with the old warm count.
                rounds = std::max(rounds, 9);
                warmRuns = std::max(warmRuns, 9);
            }
        }
        const char* check = "same";
        // Both outputs within the limit are compared cell by cell from round 0's files; otherwise
        // the last round's count and digest are compared.
        if (program.last.count <= KeptCellLimit && least.last.count <= KeptCellLimit) {
            check = CheckSameCells(job.name, readCells(programFile), readCells(leastFile));
        } else if (program.last.count != least.last.count || program.last.digest != least.last.digest) {
            anyDifferent = true;
            check = "DIFFERENT";
            std::fprintf(stderr, "%s: the least work made other cells: %llu cells against %llu, digest %016llx "
                                 "against %016llx\n",
                         job.name, program.last.count, least.last.count,
                         static_cast<unsigned long long>(program.last.digest),
                         static_cast<unsigned long long>(least.last.digest));
        }
        const JobTimes& p = program.times;
        const JobTimes& l = least.times;
        std::printf("%-38s %8.3f %8.3f %5.2f  %8.3f %8.3f %5.2f  %5.2f %5.2f  %6.0f %6.0f %5.2f  %s\n", job.name,
                    p.cold, l.cold, p.cold / l.cold, p.warm, l.warm, p.warm / l.warm,
                    program.cpu.cold / least.cpu.cold, program.cpu.warm / least.cpu.warm, program.peakMiB,
                    least.peakMiB, program.peakMiB / least.peakMiB, check);
        if (tryCaches)
            std::printf("%-38s %8s %8.3f %5s  %8s %8.3f %5s  %5s %5s  %6s %6.0f   (least work on the %s cache; "
                        "above on the %s)\n",
                        "", "", leastOther.times.cold, "", "", leastOther.times.warm, "", "", "", "",
                        leastOther.peakMiB, cacheName(other), cacheName(job.leastCache));
        std::fflush(stdout);
        // Removed so the next job cannot read this job's cells when its sides write none.
        QFile::remove(programFile);
        QFile::remove(leastFile);
    }
    std::printf("(ratio = program / least work; seconds and peak MB (VmHWM) of each side in a process of its own; "
                "cpu c, cpu w: the ratio of the CPU seconds the sides' processes spent on the runs, which waiting "
                "for a busy machine does not lengthen; cold: the first run on a fresh connection, warm: the best of "
                "%d more on it; %d rounds, 9 of 9 for a job under 50 ms; the sides alternating; least work on the "
                "cache it is fastest on)\n",
                runs.warmRuns, runs.rounds);
}

const char* CheckSameCells(const char* job, const std::vector<QString>& program, const std::vector<QString>& least)
{
    if (program == least)
        return "same";
    anyDifferent = true;
    const size_t n = std::min(program.size(), least.size());
    size_t i = 0;
    // The first differing index; when one list is a prefix of the other it ends at the shorter
    // size, and the missing side prints "".
    while (i < n && program[i] == least[i])
        ++i;
    std::fprintf(stderr, "%s: the least work made other cells: %zu cells against %zu, first difference at %zu: "
                         "\"%s\" against \"%s\"\n",
                 job, program.size(), least.size(), i, i < program.size() ? qPrintable(program[i]) : "",
                 i < least.size() ? qPrintable(least[i]) : "");
    return "DIFFERENT";
}

int PairedExitCode()
{
    // 1 when any job's least work made other cells, else 0.
    return anyDifferent ? 1 : 0;
}
