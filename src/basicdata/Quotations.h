#pragma once
// Customer quotations (KhPrice): one price per customer and goods. The
// customer window edits them as lines of its quotation grid and writes each
// change the moment its cell is committed, under the code the customer's code
// box holds; the customer's own save writes nothing more, and its cancel puts
// them back under a saved customer's code (QuoteSession).

#include <QString>
#include <QVector>
#include <optional>

class Database;

struct QuoteLine {
    QString goods;     // F1
    QString nameSpec;  // name and specification of the goods
    QString unit;
    QString price;     // as shown; stored as its leading number
    QString remark;    // F8, at most 50 characters
    QString date;      // F9, the quote date
    qint64 back = 0;   // row colours (BColor, FColor), 0 = default
    qint64 fore = 0;
};

// The customer's quotations ordered by goods code, joined with the goods
// (a quotation whose goods is gone keeps an empty name and unit); prices in
// the price pattern. Throws DbError.
QVector<QuoteLine> LoadQuotes(const Database& db, const QString& customer, const QString& priceFormat);
// The same into `lines`: a read that fails part way leaves the lines read before it there.
void LoadQuotes(const Database& db, const QString& customer, const QString& priceFormat, QVector<QuoteLine>& lines);

// A new quotation line for a goods: its name + "/" + spec, unit and sale
// reference price; nullopt when TA4 has no such goods.
std::optional<QuoteLine> NewQuoteLine(const Database& db, const QString& goods, const QString& today);

// Stores the quotation of `goods` for `customer` as a line just added shows
// it: the line's price (its leading number), remark and date. A quotation
// the customer already has for that goods takes these values, so there is
// never more than one row per customer and goods. Throws DbError.
void StoreQuote(Database& db, const QString& customer, const QuoteLine& line);
// The quoted price of a stored quotation; its date stays. Throws DbError.
void StoreQuotePrice(Database& db, const QString& customer, const QString& goods, double price);
// The remark of a stored quotation, dated `date`. Throws DbError.
void StoreQuoteRemark(Database& db, const QString& customer, const QString& goods, const QString& remark,
                      const QString& date);
void DeleteQuote(Database& db, const QString& customer, const QString& goods);

// The quotations a customer's add or edit carries along while its code box
// changes: the rows stored under the customer's saved code when the add or
// edit began, and every row written since. Rows that were already stored
// under a code typed on the way (a deleted customer's) are not among them.
struct QuoteSession {
    QString savedCode;        // "" while adding
    qint64 lastRowBefore = 0; // rows above it were written during the session
    QVector<qint64> savedRows;
};
// Begins the session of an add (savedCode "") or of an edit. Throws DbError.
QuoteSession BeginQuoteSession(const Database& db, const QString& savedCode);
// The session's quotations stored under `from` now belong to `to`. Throws DbError.
void MoveQuotes(Database& db, const QuoteSession& session, const QString& from, const QString& to);
// Ends a cancelled add or edit whose quotations stand under `owner`: an
// edit's go back under the saved code; an add's are deleted, unless `owner`
// has meanwhile become a unit's code. All or nothing. Throws DbError.
void CancelQuotes(Database& db, const QuoteSession& session, const QString& owner);

// Index of the first line whose column text equals (or, with `contains`,
// holds) `text`, case ignored; -1 when none. Columns: 0 code, 1 name, 4 remark.
int FindQuoteLine(const QVector<QuoteLine>& lines, int column, const QString& text, bool contains);

// The quote date written for today.
QString QuoteDateText();

// Records `price` as the customer's last transaction price of the goods: a new row, or the
// stored price (quoted or last) replaced when it differs, with the remark "最近交易价" and
// today's date; an equal stored price is left as it is. Call inside the caller's transaction.
void KeepLastPrice(Database& db, const QString& customer, const QString& goods, double price);
