#pragma once
// A read job timed beside the least work for it: both sides on the same
// book file, in the same run, alternating, each cold and warm, each in a
// process of its own, and their outputs compared.
//
// Every side of every round runs in a fresh process: the bench started again
// with `--paired-side` (RunPairedSide), which opens the book, runs the side
// once cold and `warmRuns` times warm on that connection, and reports its
// times, its output's count and digest and its peak memory. The peak is the
// child's own VmHWM (/proc/self/status) read right after its last run: a
// process started by exec begins a new address space, so the figure holds no
// page of the bench that started it (getrusage of a forked child would count
// the parent's pages the child inherited). Both sides pay the same start of
// a process (the libraries, about 17 MB). Beside the time each side reports
// the CPU seconds its process spent on the runs: on a machine shared with
// other work, waiting for a processor lengthens the time of whichever side
// waits, not its CPU seconds.
//
// Cold is the first run on the fresh connection (an empty page cache: every
// page the job reads is decrypted again, what a clerk waits for on opening a
// report); warm the best of further runs on that connection, in the same
// process (the memory the run before handed back is handed out again, as in
// the program: the side's process keeps what a run frees instead of giving
// the top of its heap back to the system, which glibc does or not by a
// threshold of its own). Each round starts one process per side, the program first in
// even rounds and the least work first in odd ones, so neither side always
// finds the other's file pages; each time is the least over the rounds, each
// peak the most.
//
// The least work runs on the page cache that makes it fastest (LeastCache):
// a read that passes over its pages once on the engine's default, one that
// comes back to its pages on the walk cache (PairedOptions).

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
struct sqlite3_stmt;

// The raw SQLite API for a least work: one prepared statement, bound and
// read by position (parameters from 1, columns from 0), nothing converted
// that the caller does not ask for. Throws DbError when it does not prepare.
class RawStatement {
public:
    RawStatement(Database& db, const char* sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    bool step();   // true while a row is available
    void reset();  // keeps the bindings
    void bindInt(int index, qint64 value);
    void bindText(int index, const char* utf8, int bytes);  // copied
    void bindText(int index, const QString& text);
    bool isNull(int col) const;
    double real(int col) const;
    qint64 int64(int col) const;
    const char* raw(int col) const;  // UTF-8, valid until the next step
    int bytes(int col) const;
    QString text(int col) const;     // the stored text (numbers as SQLite writes them)

private:
    sqlite3_stmt* m_st = nullptr;
};

// A job's best time, cold and warm, in seconds; a sum starts from {0, 0}.
struct JobTimes {
    double cold = 1e300;
    double warm = 1e300;
    // Keeps the lesser of each.
    void keep(double seconds, bool isCold);
    // Adds another job's times (the parts of a job done as several documents).
    JobTimes& operator+=(const JobTimes& other);
};

using Cells = std::vector<QString>;

// One side of a paired job: `run` is timed; `clear` (untimed) drops the
// output of the run before; `cells` (untimed, after the last run) answers
// that run's output as the cells the check compares.
struct PairedSide {
    std::function<void(Database&)> run;
    std::function<void()> clear;
    std::function<Cells()> cells;
};

// A side whose job answers its output, and the cells made of that output.
template <class Output>
PairedSide SideOf(std::function<Output(Database&)> job, std::function<Cells(Output&)> cellsOf)
{
    auto out = std::make_shared<Output>();
    return {[out, job](Database& db) { *out = job(db); }, [out] { *out = Output(); },
            [out, cellsOf] { return cellsOf(*out); }};
}
// A side whose job answers its cells.
PairedSide CellsSide(std::function<Cells(Database&)> job);

// The page cache a least work is fastest on.
enum class LeastCache {
    Default,  // the engine's default: a read that passes over its pages once
    Walk,     // SizeWalkCache: a read that comes back to its pages
};

struct PairedJob {
    const char* name;
    PairedSide program;
    PairedSide least;
    LeastCache leastCache;
};

// How often a paired job runs: `rounds` processes per side, and in each
// `warmRuns` runs after the cold one.
struct PairedRuns {
    int rounds = 3;
    int warmRuns = 2;
};

// In a side's process (its command line holds --paired-side): runs that side
// of its job and answers the process's exit code; otherwise nothing. Call it
// first in main, with the same jobs the bench times.
std::optional<int> RunPairedSide(int argc, char** argv, const std::vector<PairedJob>& jobs);

// What the command line asks for after the bench's numbers: `--try-caches`
// times each least work on the other cache too; `--only=TEXT[,TEXT...]`
// times only the jobs whose names hold one of the texts (a book of
// 10 000 000 lines takes long for every job).
struct PairedOptions {
    bool tryCaches = false;
    QStringList only;
};
PairedOptions PairedOptionsFromArguments(int argc, char** argv);

// Times every job on `book` and prints a row for each: cold and warm times
// of both sides and their ratio, both sides' peak memory and its ratio, and
// whether their outputs are the same. A job under 50 ms is timed over at
// least 9 rounds of 9 warm runs. With `tryCaches` each job's least work also
// runs on the other cache, printed below its row.
void TimePairedJobs(const QString& book, const PairedRuns& runs, const std::vector<PairedJob>& jobs,
                    const char* firstColumn, const PairedOptions& options);

// Compares the program's cells with the least work's; on a difference prints
// the first differing cell of `job` to stderr and remembers the failure.
// Answers "same" or "DIFFERENT".
const char* CheckSameCells(const char* job, const std::vector<QString>& program, const std::vector<QString>& least);

// The exit code of a bench: 1 once any check failed.
int PairedExitCode();
