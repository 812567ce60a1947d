#include "core/DocNumbers.h"

#include "core/App.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxSerial = 9999;

// The key range holding every text that begins with `stem`: the stem always
// ends in a digit of the month, so raising that character closes the range.
// Searched this way, the index on the number column is used (LIKE would scan).
QVariantList rangeOf(const QString& stem)
{
    QString upper = stem;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return {stem, upper};
}

// Reservations count on the day they were made: DTTM is "yyyy-MM-dd HH:mm:ss".
QVariantList today()
{
    const QDate d = QDate::currentDate();
    return {SqlDate(d), SqlDate(d.addDays(1))};
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Replaces every reservation of the number by the operator's. A reservation only keeps
// other workstations from proposing the number, so a failure of either statement is
// ignored, each on its own: a delete that fails does not keep the insert from running.
void writeReservation(Database& db, const QString& number, int editState, const QString& operatorName)
{
    try {
        db.execute(QStringLiteral("delete from DanNo where DanF1=?"), {number});
    } catch (const DbError&) {
    }
    try {
        db.execute(QStringLiteral("insert into DanNo (DanF1,Flg,Other,DTTM) values (?,?,?,?)"),
                   {number, editState, operatorName, nowText()});
    } catch (const DbError&) {
    }
}

// The stem's numbers that another operator than `askingOperator` reserved today, upper-cased.
// A DanNo that cannot be read holds no reservation: every number counts as free.
QSet<QString> reservedToday(const Database& db, const QString& stem, const QString& askingOperator)
{
    QSet<QString> reserved;
    try {
        const RecordSet rows =
            db.query(QStringLiteral("select DanF1 from DanNo where DanF1>=? and DanF1<? and DTTM>=? and DTTM<? "
                                    "and ifnull(Other,'')<>?"),
                     rangeOf(stem) + today() + QVariantList{askingOperator});
        for (int r = 0; r < rows.rowCount(); ++r)
            reserved.insert(rows.text(r, 0).trimmed().toUpper());
    } catch (const DbError&) {
        return {};
    }
    return reserved;
}

}  // namespace

QString NextDocNumber(const Database& db, const QString& prefix, const QString& table, const QDate& date,
                      const QString& askingOperator)
{
    const QString stem = prefix + QString::number(date.year()).right(2)
                         + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString dayText = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const int length = int(stem.size()) + 6;

    // Every number of the month with this stem, highest first.
    const RecordSet month = db.query(
        QStringLiteral("select F1 from %1 where F1>=? and F1<? and length(F1)=? order by F1 desc").arg(table),
        rangeOf(stem) + QVariantList{length});
    QSet<QString> usedSerials;
    for (int r = 0; r < month.rowCount(); ++r)
        usedSerials.insert(month.text(r, 0).mid(stem.size() + 2, 4));

    // The day stands before the serial, so the highest number is the latest
    // day's highest serial; the search goes on after it.
    int serial = 0;
    if (!month.isEmpty()) {
        const double lead = std::floor(LeadingNumber(month.text(0, 0).right(4)));
        serial = lead > 0 ? int(std::min(lead, double(MaxSerial))) : 0;
    }

    const QSet<QString> reserved = reservedToday(db, stem, askingOperator);
    for (++serial; serial <= MaxSerial; ++serial) {
        const QString serialText = QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
        if (usedSerials.contains(serialText))
            continue;
        const QString candidate = stem + dayText + serialText;
        if (!reserved.contains(candidate.toUpper()))
            return candidate;
    }
    return NoFreeDocNumber;
}

QString ReserveNextDocNumber(App& app, const QString& prefix, const QString& table, const QDate& date, int flag)
{
    Database& db = app.CurrentDatabase;
    // The write lock keeps another workstation from proposing the same number meanwhile.
    // Once it is held, the reservation's failures are ignored: the number is proposed.
    Transaction tx(db);
    const QString number = NextDocNumber(db, prefix, table, date, app.OperatorName);
    writeReservation(db, number, flag, app.OperatorName);
    try {
        tx.commit();
    } catch (const DbError&) {
    }
    return number;
}

QString DocNumberText(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return t;
}

bool IsDocNumberFree(const Database& db, QString& number, const QString& askingOperator)
{
    number = number.trimmed();
    try {
        return !db.scalarRow(QStringLiteral("select 1 from DanNo where DanF1=? and DTTM>=? and DTTM<? "
                                            "and ifnull(Other,'')<>? limit 1"),
                             QVariantList{number} + today() + QVariantList{askingOperator})
                    .has_value();
    } catch (...) {
        return true;
    }
}

bool IsDocNumberFree(const Database& db, const QString& number, const QString& askingOperator)
{
    QString copy = number;
    return IsDocNumberFree(db, copy, askingOperator);
}

void ReserveNumber(App& app, QString& number, int editState)
{
    number = number.trimmed();
    if (number.isEmpty())
        return;
    try {
        Database& db = app.CurrentDatabase;
        Transaction tx(db);
        writeReservation(db, number, editState, app.OperatorName);
        tx.commit();
    } catch (...) {
    }
}

void ReserveNumber(App& app, const QString& number, int editState)
{
    QString copy = number;
    ReserveNumber(app, copy, editState);
}

void ReleaseNumber(App& app, const QString& number)
{
    try {
        app.CurrentDatabase.execute(QStringLiteral("delete from DanNo where DanF1=?"), {number.trimmed()});
    } catch (...) {
    }
}
