#pragma once
// A read job timed beside the least work for it: both sides on the same
// book file with the same cache policy, in the same run, alternating, each
// cold and warm, and their outputs compared.
//
// Cold is the first run on a fresh connection (an empty page cache: every
// page the job reads is decrypted again, what a clerk waits for on opening a
// report); warm the best of further runs on that connection. Each round opens
// one connection per side, the program first in even rounds and the least
// work first in odd ones, so neither side always finds the other's file
// pages or freed memory; each figure is the least over the rounds.

#include <QString>
#include <functional>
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

struct PairedTimes {
    JobTimes program;
    JobTimes least;
};

// How often a paired job runs: `rounds` connections per side, and on each
// `warmRuns` runs after the cold one.
struct PairedRuns {
    int rounds = 3;
    int warmRuns = 2;
};

// Times `program` and `least` on connections of their own to `book`.
// A job under 50 ms is timed over at least 9 rounds of 9 warm runs.
// `clear`, when given, runs untimed before every run (it drops the outputs
// the jobs keep, so no run pays for freeing the one before).
PairedTimes TimePaired(const QString& book, const PairedRuns& runs, const std::function<void(Database&)>& program,
                       const std::function<void(Database&)>& least, const std::function<void()>& clear = {});

// Prints a table row: label, cold program, least and ratio, warm program, least and ratio.
void PrintPairedHeader(const char* firstColumn);
void PrintPaired(const char* label, const PairedTimes& t, const char* check);

// Compares the program's cells with the least work's; on a difference prints
// the first differing cell of `job` to stderr and remembers the failure.
// Answers "same" or "DIFFERENT".
const char* CheckSameCells(const char* job, const std::vector<QString>& program, const std::vector<QString>& least);
// The output of one side kept for the check: the cells of its last run while
// they are few, past KeptCellLimit only their count and a 64-bit digest (the
// lists of a book of 10 000 000 lines would not fit in memory three times).
struct KeptCells {
    static constexpr size_t KeptCellLimit = 2000000;
    bool any = false;
    size_t count = 0;
    quint64 digest = 0;
    std::vector<QString> cells;  // empty past the limit
    // Takes the cells of a run, leaving `cells` empty; an empty output is not kept.
    void keep(std::vector<QString>& cells);
};
// The same check on kept outputs; past the limit a difference is told by its count and digest.
const char* CheckSameCells(const char* job, const KeptCells& program, const KeptCells& least);

// The exit code of a bench: 1 once any check failed.
int PairedExitCode();
