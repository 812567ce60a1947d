#pragma once
// Document numbers: prefix + yy + mm + dd + a four-digit serial that is unique
// per prefix and month, whatever the day. A number handed to a window is
// reserved in DanNo for the rest of the day, so that another workstation
// neither proposes nor reserves it before the document is saved.
//
// Reservations of earlier days carry no weight. A number has at most one
// reservation: reserving it replaces whatever reservation it had, another
// operator's included (DanNo.Other names who reserved it last), and releasing
// it removes its reservation, whoever made it. A reservation of today by
// another operator makes a number taken; the asking operator's own
// reservations never do (a number the operator left reserved by an
// interrupted add earlier in the day is proposed to that operator again).

#include <QDate>
#include <QString>

class Database;
struct App;

// What NextDocNumber answers when no serial of the month is left; the window
// shows it in the number field so the operator types a number.
inline const QString NoFreeDocNumber = QStringLiteral("请录入单据号");

// The proposed number for a document of `prefix` dated `date`: the serial
// after the highest one of the latest day of the month in `table` ("TB1"),
// skipping serials used on any day of the month and numbers that another
// operator than `askingOperator` reserved today. Reads only. A DanNo that cannot be read
// counts as holding no reservation; a `table` that cannot be read throws DbError.
QString NextDocNumber(const Database& db, const QString& prefix, const QString& table, const QDate& date,
                      const QString& askingOperator);

// Proposes a number like NextDocNumber and reserves it for the operator, in
// one write transaction, so two workstations never get the same number.
// When the month is full the answer is NoFreeDocNumber, and that text is
// what is reserved. `flag` goes into DanNo.Flg. Throws DbError when the write
// lock cannot be taken or NextDocNumber throws; once the lock is held, the
// reservation's failures are ignored as ReserveNumber ignores them.
QString ReserveNextDocNumber(App& app, const QString& prefix, const QString& table, const QDate& date, int flag);

// A document number as it is stored: the text without its blanks (" "), line
// feeds and carriage returns; every other character stays as typed.
QString DocNumberText(const QString& text);

// True unless another operator than `askingOperator` reserved the number
// today; trims the caller's text. A failed look-up counts as free.
bool IsDocNumberFree(const Database& db, QString& number, const QString& askingOperator);
bool IsDocNumberFree(const Database& db, const QString& number, const QString& askingOperator);

// Reserves the number for the logged-in operator for today in place of any
// reservation it had; trims the caller's text. An empty number is not
// reserved. Errors are ignored, each statement's on its own: a reservation
// that cannot be deleted does not keep the new one from being written.
void ReserveNumber(App& app, QString& number, int editState);
void ReserveNumber(App& app, const QString& number, int editState);

// Removes every reservation of the number. Errors are ignored.
void ReleaseNumber(App& app, const QString& number);
