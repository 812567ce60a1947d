#pragma once
// What ran on a connection while a piece of a test ran: each statement as it
// started, with the mouse pointer the user saw at that moment.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>
#include <functional>

class Database;
class QWidget;

struct TracedStatement {
    QString sql;  // as prepared, parameters unexpanded
    Qt::CursorShape pointer = Qt::ArrowCursor;  // the application's override pointer, the arrow when none
    bool watchedEnabled = true;  // the watched window took input (true when none is watched)
};

// The statements run on `db` while `run` runs, in order; with `watched`, each
// notes whether that window was enabled. `onStatement`, when given, runs as
// each statement starts: a test reads there what the window shows at that
// moment.
QList<TracedStatement> TraceStatements(Database& db, const std::function<void()>& run, const QWidget* watched = nullptr,
                                       const std::function<void(const QString& sql)>& onStatement = {});
// Their texts alone.
QStringList StatementTexts(const QList<TracedStatement>& traced);
