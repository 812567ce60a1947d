/*
 * Reads and writes customer quotations in KhPrice, keyed by customer F0 and goods F1. Single-line
 * calls store, update or delete one row. A QuoteSession marks which rows belong to one add or edit
 * of a customer: rows written after lastRowBefore, plus the rows of the saved code. MoveQuotes and
 * CancelQuotes act on only those rows, each inside its own transaction. KeepLastPrice writes
 * without a transaction of its own.
 */
#include "basicdata/Quotations.h"

#include "forms/RecordList.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

QVector<QuoteLine> LoadQuotes(const Database& db, const QString& customer, const QString& priceFormat)
{
    QVector<QuoteLine> lines;
    // The by-value form fills a fresh vector through the out-parameter form below.
    LoadQuotes(db, customer, priceFormat, lines);
    return lines;
}

void LoadQuotes(const Database& db, const QString& customer, const QString& priceFormat, QVector<QuoteLine>& lines)
{
    // Lines are cleared first and then appended row by row.
    lines.clear();
    // The LEFT JOIN with ifnull keeps a quotation whose goods is missing from TA4. Its name text
    // becomes empty and its unit comes back from a NULL column.
    Statement st(db, QStringLiteral("SELECT KhPrice.F1, ifnull(TA4.F2, '') || ifnull(TA4.F5, ''), TA4.F4, KhPrice.F7, "
                                    "KhPrice.F8, KhPrice.F9, KhPrice.BColor, KhPrice.FColor FROM KhPrice "
                                    "LEFT JOIN TA4 ON KhPrice.F1 = TA4.F1 WHERE KhPrice.F0 = ? ORDER BY KhPrice.F1"));
    st.bind(0, customer);
    while (st.step()) {
        QuoteLine l;
        l.goods = st.text(0);
        l.nameSpec = st.text(1);
        l.unit = st.text(2);
        l.price = FormatNumber(st.column(3).toDouble(), priceFormat);
        l.remark = st.text(4);
        l.date = StoredDateText(st.text(5));  // a date stored zero-padded shows as the others do
        // Colours are read as integers, so a NULL colour ends up as the default 0.
        l.back = st.int64(6);
        l.fore = st.int64(7);
        lines.push_back(l);
    }
}

std::optional<QuoteLine> NewQuoteLine(const Database& db, const QString& goods, const QString& today)
{
    const RecordSet rs = db.query(
        QStringLiteral("SELECT F1, ifnull(F2, '') || '/' || ifnull(F5, ''), F4, F71 FROM TA4 WHERE F1 = ? LIMIT 1"),
        {goods});
    if (rs.isEmpty())
        return std::nullopt;
    QuoteLine l;
    l.goods = rs.text(0, 0);
    l.nameSpec = rs.text(0, 1);
    l.unit = rs.text(0, 2);
    // A NULL reference price gives an empty price text rather than "0". Remark and colours keep
    // their defaults.
    l.price = rs.value(0, 3).isNull() ? QString() : NumText(rs.value(0, 3).toDouble());
    l.date = today;
    return l;
}

void StoreQuote(Database& db, const QString& customer, const QuoteLine& line)
{
    // The parameters are ordered to fit both statements: F7, F8, F9 first, then F0 and F1 for the
    // WHERE clause or the last two columns.
    const QVariantList values{LeadingNumber(line.price.trimmed()), line.remark.left(50), line.date, customer,
                              line.goods};
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE KhPrice SET F7 = ?, F8 = ?, F9 = ? WHERE F0 = ? AND F1 = ?"), values);
    // No row matched the customer and goods, so the same values are inserted. The transaction
    // makes update-or-insert one step.
    if (db.changes() == 0)
        db.execute(QStringLiteral("INSERT INTO KhPrice (F7, F8, F9, F0, F1) VALUES (?, ?, ?, ?, ?)"), values);
    tx.commit();
}

void StoreQuotePrice(Database& db, const QString& customer, const QString& goods, double price)
{
    db.execute(QStringLiteral("UPDATE KhPrice SET F7 = ? WHERE F0 = ? AND F1 = ?"), {price, customer, goods});
}

void StoreQuoteRemark(Database& db, const QString& customer, const QString& goods, const QString& remark,
                      const QString& date)
{
    db.execute(QStringLiteral("UPDATE KhPrice SET F8 = ?, F9 = ? WHERE F0 = ? AND F1 = ?"),
               {remark.left(50), date, customer, goods});
}

void DeleteQuote(Database& db, const QString& customer, const QString& goods)
{
    db.execute(QStringLiteral("DELETE FROM KhPrice WHERE F0 = ? AND F1 = ?"), {customer, goods});
}

QuoteSession BeginQuoteSession(const Database& db, const QString& savedCode)
{
    QuoteSession session;
    session.savedCode = savedCode;
    // For an empty table ifnull gives 0, so every row written later counts as belonging to the
    // session.
    session.lastRowBefore = db.scalar(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM KhPrice")).toLongLong();
    if (!savedCode.isEmpty()) {
        const RecordSet rs = db.query(QStringLiteral("SELECT rowid FROM KhPrice WHERE F0 = ?"), {savedCode});
        session.savedRows.reserve(rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r)
            session.savedRows.push_back(rs.value(r, 0).toLongLong());
    }
    return session;
}

namespace {

// Runs `statement` (its first parameter the row's new code or nothing, the
// last two F0 and rowid) for each of the session's rows under `owner`.
void forSessionRows(Database& db, const QuoteSession& session, const QString& owner, const QString& statement,
                    const QVariantList& values)
{
    Transaction tx(db);
    QVariantList written = values;
    written << owner << session.lastRowBefore;
    // Covers rows written since the session began. The loop below adds the saved rows one rowid at
    // a time. For example, with lastRowBefore 40 and savedRows {12, 17}, rows 41 and up and rows
    // 12 and 17 are affected, and only while their F0 is `owner`.
    db.execute(statement + QStringLiteral(" WHERE F0 = ? AND rowid > ?"), written);
    for (qint64 row : session.savedRows) {
        QVariantList one = values;
        one << owner << row;
        db.execute(statement + QStringLiteral(" WHERE F0 = ? AND rowid = ?"), one);
    }
    tx.commit();
}

}  // namespace

void MoveQuotes(Database& db, const QuoteSession& session, const QString& from, const QString& to)
{
    forSessionRows(db, session, from, QStringLiteral("UPDATE KhPrice SET F0 = ?"), {to});
}

void CancelQuotes(Database& db, const QuoteSession& session, const QString& owner)
{
    if (!session.savedCode.isEmpty()) {
        // For an edit, rows already under the saved code need nothing. Otherwise they move back
        // from the code the box holds now.
        if (owner != session.savedCode)
            MoveQuotes(db, session, owner, session.savedCode);
        return;
    }
    // For an add, a TA1 unit with the owner's code keeps its quotations untouched.
    if (db.scalarRow(QStringLiteral("SELECT 1 FROM TA1 WHERE F1 = ?"), {owner}).has_value())
        return;
    forSessionRows(db, session, owner, QStringLiteral("DELETE FROM KhPrice"), {});
}

int FindQuoteLine(const QVector<QuoteLine>& lines, int column, const QString& text, bool contains)
{
    const QString wanted = text.toUpper();
    for (int i = 0; i < lines.size(); ++i) {
        const QuoteLine& l = lines[i];
        // Column 0 searches goods and column 1 searches name and spec; any other column searches
        // the remark. Both sides are uppercased. With `contains`, an empty text matches the first
        // line.
        const QString cell = (column == 0 ? l.goods : column == 1 ? l.nameSpec : l.remark).toUpper();
        if (contains ? cell.contains(wanted) : cell == wanted)
            return i;
    }
    return -1;
}

QString QuoteDateText()
{
    return DateText(QDate::currentDate());
}

void KeepLastPrice(Database& db, const QString& customer, const QString& goods, double price)
{
    const QString remark = QStringLiteral("最近交易价");
    const std::optional<QVariant> stored =
        db.scalarRow(QStringLiteral("SELECT F7 FROM KhPrice WHERE F0 = ? AND F1 = ? LIMIT 1"), {customer, goods});
    // No row yet, so one is inserted with the remark 最近交易价 and today's quote date.
    if (!stored) {
        db.execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F8, F9) VALUES (?, ?, ?, ?, ?)"),
                   {customer, goods, price, remark, QuoteDateText()});
    } else if (stored->isNull() || stored->toDouble() != price) {
        db.execute(QStringLiteral("UPDATE KhPrice SET F7 = ?, F8 = ?, F9 = ? WHERE F0 = ? AND F1 = ?"),
                   {price, remark, QuoteDateText(), customer, goods});
    }
}
