#pragma once
// A read that fails part way, for tests of what a window keeps and tells when
// the engine stops in the middle of a list: while one of these lives, the next
// statement on `db` whose text contains `fragment` fails (the engine answers
// "interrupted") once it has handed out `rows` rows; with 0 it fails before the
// first. Only the first matching statement fails, unless `every` is set.
//
//   FailingStatements failing(db, QStringLiteral("FROM TB1"), 3);
//   ... open the list: three documents stand in it, then the failure is told ...
//
// It uses the connection's trace hook, so it cannot be combined with
// TraceStatements on the same connection.

#include <QString>

class Database;

class FailingStatements {
public:
    FailingStatements(Database& db, const QString& fragment, int rows = 0, bool every = false);
    ~FailingStatements();
    FailingStatements(const FailingStatements&) = delete;
    FailingStatements& operator=(const FailingStatements&) = delete;

    // How many statements it made fail so far.
    int failed() const { return m_failed; }

private:
    Database& m_db;
    QByteArray m_fragment;
    int m_rows;
    bool m_every;
    int m_failed = 0;
    void* m_current = nullptr;  // the matching statement now running
    int m_handedOut = 0;        // its rows so far
};
