/*
 * Fails one chosen SQL statement part way through, using the connection's trace hook. The
 * constructor installs a callback that matches each starting statement's prepared text against the
 * fragment and remembers it. The callback counts that statement's rows and interrupts the
 * connection at the row limit. m_failed counts these interruptions, and the destructor removes the
 * hook.
 */
#include "support/FailingStatements.h"

#include "platform/Database.h"
#include "platform/sqlcipher.h"

#include <QByteArray>

FailingStatements::FailingStatements(Database& db, const QString& fragment, int rows, bool every)
    : m_db(db), m_fragment(fragment.toUtf8()), m_rows(rows), m_every(every)
{
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW,
        [](unsigned type, void* ctx, void* stmt, void* x) {
            auto* f = static_cast<FailingStatements*>(ctx);
            // Once one statement has failed and every is unset, later statements run untouched.
            if (!f->m_every && f->m_failed > 0)
                return 0;
            if (type == SQLITE_TRACE_STMT) {
                // The text as prepared (the trace hands the expanded one, and a
                // trigger's statements too: those are not the statement itself).
                const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
                const char* traced = static_cast<const char*>(x);
                if (traced && traced[0] == '-' && traced[1] == '-')
                    return 0;
                if (!sql || !QByteArray(sql).contains(f->m_fragment))
                    return 0;
                f->m_current = stmt;
                f->m_handedOut = 0;
                if (f->m_rows == 0) {
                    ++f->m_failed;
                    f->m_current = nullptr;
                    sqlite3_interrupt(f->m_db.handle());
                }
            } else if (type == SQLITE_TRACE_ROW && stmt == f->m_current) {
                // With rows set to 3, the third row triggers the interrupt, so exactly three rows
                // reach the caller before its next step fails.
                if (++f->m_handedOut >= f->m_rows) {
                    ++f->m_failed;
                    f->m_current = nullptr;
                    // The engine stops the statement at its next step.
                    sqlite3_interrupt(f->m_db.handle());
                }
            }
            return 0;
        },
        this);
}

FailingStatements::~FailingStatements()
{
    sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
}
