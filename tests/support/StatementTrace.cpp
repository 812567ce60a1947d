#include "support/StatementTrace.h"

#include "platform/Database.h"
#include "platform/sqlcipher.h"

#include <QCursor>
#include <QGuiApplication>

QList<TracedStatement> TraceStatements(Database& db, const std::function<void()>& run)
{
    QList<TracedStatement> traced;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* sql) {
            const QCursor* pointer = QGuiApplication::overrideCursor();
            static_cast<QList<TracedStatement>*>(ctx)->append(
                {QString::fromUtf8(static_cast<const char*>(sql)), pointer ? pointer->shape() : Qt::ArrowCursor});
            return 0;
        },
        &traced);
    run();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return traced;
}

QStringList StatementTexts(const QList<TracedStatement>& traced)
{
    QStringList texts;
    texts.reserve(traced.size());
    for (const TracedStatement& t : traced)
        texts << t.sql;
    return texts;
}
