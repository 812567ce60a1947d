/*
 * Records, through SQLite's statement trace hook, each statement that starts on a connection while
 * a callback runs, with the override pointer and the watched window's enabled state at that
 * moment. TraceStatements hooks the connection with a stack record as context, runs the callback,
 * then unhooks it; StatementTexts keeps only the SQL.
 */
#include "support/StatementTrace.h"

#include "platform/Database.h"
#include "platform/sqlcipher.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

QList<TracedStatement> TraceStatements(Database& db, const std::function<void()>& run, const QWidget* watched,
                                       const std::function<void(const QString& sql)>& onStatement)
{
    struct Trace {
        QList<TracedStatement> statements;
        const QWidget* watched;
        const std::function<void(const QString&)>* onStatement;
    } trace{{}, watched, &onStatement};
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* sql) {
            auto* t = static_cast<Trace*>(ctx);
            const QCursor* pointer = QGuiApplication::overrideCursor();
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            t->statements.append(
                {text, pointer ? pointer->shape() : Qt::ArrowCursor, !t->watched || t->watched->isEnabled()});
            if (*t->onStatement)
                (*t->onStatement)(text);
            return 0;
        },
        &trace);
    run();
    // Unhooked before returning, since the hook's context points at this stack frame.
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    return trace.statements;
}

QStringList StatementTexts(const QList<TracedStatement>& traced)
{
    QStringList texts;
    texts.reserve(traced.size());
    for (const TracedStatement& t : traced)
        texts << t.sql;
    return texts;
}
