#pragma once
// Posting: how audited document lines become running stock, moving-average
// cost and running account balances.
//
// Order. Every running figure follows the posting keys: a document's key is
// "S" + its date (yyyyMMdd) + a four-digit serial of that date, a line's key
// is the document key + its line number (Oid) in three digits. Lines are
// walked in key order, rows with equal keys by rowid. A line or header with an
// empty key is not posted and is left out of every walk and stock sum.
//
// What must always hold after a posting, an unposting or a full walk:
//  - per goods, over its posted lines: S6/S7/S8 of a line are K6/K7/K8 of the
//    line before it (the first line starts from TA4.V3/V4/V5), K6 = S6 + R6 - C6
//    on eight decimals, and TA4.F8/F7/Fje equal K6/K7/K8 of the last line;
//  - per goods and attribute value (HPSX): XS6 is the sum of F6 of the lines
//    before, restarted at each stocktaking line at its counted quantity, and
//    XK6 the same after the line;
//  - per business unit, over its posted TB1 rows: the first QC is TA1.NK,
//    QM = QC + YF - FK, and each QC is the QM of the row before.
//
// A poster walks each goods and attribute value first (RepostBatch may change
// the in and out quantities of stocktaking lines) and each goods after
// (RecostGoods values those quantities). Posting a document walks every goods
// once from its first line in the document, restarting the running figures at
// each further line of that goods exactly as a walk per line would, so the
// figures equal those of posting line by line. A walk of a goods' whole
// history (the data refresh) does both in one pass over its lines in key
// order, each line's attribute step before its cost step: a line's attribute
// figures depend only on the lines before it of the same value, so this gives
// the figures of the two walks run one after the other, writing each line once.
//
// Whole or nothing: PostDocument and UnpostDocument take the write lock
// before the serial search and hold it to their last write, so a failure
// leaves the books as they were and two workstations never share a serial.
// Inside a caller's transaction they join it, and a failure leaves the
// caller to roll back.
// The walks join the caller's transaction, or open their own when there is
// none; a walk that fails leaves the caller to roll back. Codes and attribute
// values reach every query as bound parameters.

#include "core/DocTypes.h"
#include "core/Kinds.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct App;
class Database;

// What the walks need of the settings: the two number patterns and whether a
// goods attribute is tracked (HpsxName not empty).
struct PostingRules {
    QString priceFormat = QStringLiteral("#0.00");
    QString amountFormat = QStringLiteral("#0.00");
    bool attributeOn = false;
    static PostingRules of(const App& app);
};

// Page cache of a connection that walks lines (audit, refresh, year-end, unit
// chains) or reads many (every report, statistics, ledger and stocktaking
// run calls SizeWalkCache before its first read): the whole file and a
// quarter more for the pages a walk dirties, within the memory budget. A
// cache smaller than the pages a full walk touches spills dirty pages and
// reads and writes each page several times (on a 300 MB book a fixed 128 MiB
// made the refresh twice as slow); the 2 MB default makes a full walk 2.5 to
// 4 times slower (bench_posting), and on an encrypted file turns a report
// that reads lines in goods order into page decryption (a year's summary
// 2.7 times the least work on its first run).
constexpr int WalkCacheMinimumKiB = 16 * 1024;
constexpr int WalkCacheBudgetKiB = 512 * 1024;
// The cache for a file of `fileBytes`, between the minimum and the budget.
int WalkCacheKiBFor(qint64 fileBytes);
// Sizes the connection's page cache for a walk or a long read over its file.
void SizeWalkCache(Database& db);

// "S" + year, month and day of the date: the first nine characters of every key of that date.
QString PostingKeyPrefix(const QDate& date);
// The key the next document of that date gets: one above the date's highest posting key of
// a header or a line, serial "0001" when there is none. Stays free only inside the poster's transaction.
// Throws DbError past serial 9999.
QString NextPostingKey(const Database& db, const QDate& date);
// The line key of line `lineNo` of a document posted under `postingKey`.
QString LineKey(const QString& postingKey, int lineNo);

// A goods' running quantity, price and amount, and the out price carried on.
struct RunningFigures {
    double qty = 0;
    double price = 0;
    double amount = 0;
    double outPrice = 0;
};
// The figures a walk from `key` starts with: K6/K7/K8 of the goods' last posted line below
// the key (out price its C7 when its C6 is not 0), else the opening V3/V4/V5, else zeros.
RunningFigures RunningFiguresBefore(const Database& db, const QString& goods, const QString& key);

// A running figure a walk would carry past what a number keeps (KeptNumber): a
// goods' running quantity or amount in a cost walk, or a unit's account balance
// in its chain. The walk stops before writing it, and its caller rolls back.
// description() names the goods and the figure, or the unit (code and name) and
// the document, with the number rule's message.
class UnkeptRunningFigure : public DbError {
public:
    using DbError::DbError;
};

// Re-costs one goods over its posted lines from `fromSRT` on ("" = all) and stores the final
// figures in TA4.F7/F8/Fje. qty, price and amount enter as the figures before the walk and
// leave as the final ones; outPrice is rounded to the price pattern. Answers "qty&amount".
QString RecostGoods(Database& db, const PostingRules& rules, const QString& goods, double& qty,
                    double& price, double& amount, const QString& fromSRT, double& outPrice);

// Re-posts the running stock (XS6/XK6) of one goods and attribute value from `fromSRT` on
// ("" = all), bringing the in and out quantities in line with F6 and rebasing stocktaking
// lines on the stock at their place. Throws DbError on a line without quantity.
void RepostBatch(Database& db, const QString& goods, const QString& batch, const QString& fromSRT);

// The whole posted history of goods, one goods at a time: its lines are read
// once in key order; the running stock of each attribute value (when an
// attribute is tracked, as RepostBatch from "") and the running cost (as
// RecostGoods from "" with the opening figures) are computed together in
// memory, and each changed line is written once. The figures equal those of
// RepostBatch for every attribute value followed by RecostGoods. Statements
// are prepared once for all the goods walked. Joins the caller's transaction.
// (WalkWholeGoods in core/WholeGoodsWalk.h walks many goods at once.)
//
// A walk re-posts both in one pass, or one of them: the data refresh walks
// the stock of every goods first and the cost after, as two passes.
enum class WholeWalkPart {
    StockAndCost,  // the stock of the attribute values and, for a goods with opening figures, its cost
    Stock,         // only the stock of the attribute values (nothing without an attribute)
    Cost,          // only the cost, of the goods with opening figures
};

class WholeGoodsWalker {
public:
    WholeGoodsWalker(Database& db, const PostingRules& rules, WholeWalkPart part = WholeWalkPart::StockAndCost);
    ~WholeGoodsWalker();
    // Walks one goods; with `opening` (its figures before the first line) also
    // its cost, storing the final figures in TA4. `valueMet` is called with
    // each attribute value (as its first line stores it) before the stock
    // of that value is walked. Throws DbError on a line without quantity.
    void walk(const QString& goods, const RunningFigures* opening,
              const std::function<void(const QString& value)>& valueMet = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Where a chain starts when the unit's last audited row before the key holds no QM: at 0
// (the re-chaining of the vouchers, the import and the data refresh), or at the unit's
// opening balance TA1.NK, as when no such row exists (the audit and unaudit of a document).
enum class EmptyBalanceStart { Zero, UnitOpening };

// RepostUnitBalance for many units with one preparation of its statements.
class UnitBalanceWalker {
public:
    explicit UnitBalanceWalker(Database& db);
    ~UnitBalanceWalker();
    void walk(const QString& fromSRT, const QString& unitCode, EmptyBalanceStart emptyStart = EmptyBalanceStart::Zero);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Re-chains the unit's account balance (QC/QM) over its posted rows from `fromSRT` on, from
// the QM of its last audited row below the key, or from TA1.NK. Throws DbError on a row
// without YF or FK, and UnkeptRunningFigure at the first balance from the key on that is
// no KeptNumber (every road that posts, unposts or re-chains a unit is refused there).
void RepostUnitBalance(Database& db, const QString& fromSRT, const QString& unitCode,
                       EmptyBalanceStart emptyStart = EmptyBalanceStart::Zero);

// What a line would overdraw: its goods, the document's date and the stock of that day.
struct StockShortage {
    QString goods;
    QDate date;
    double stock = 0;
};

// None when `qty` of the goods (and attribute value) may be issued on `docDate`: always when
// NoOverIssue is off or qty is 0; else the stock of posted lines dated up to that day must
// cover it, or the shortage is answered. Shows nothing. Clears `batch` when no attribute is
// tracked.
std::optional<StockShortage> CheckStockOnDate(const App& app, const QString& goods, double qty, const QDate& docDate,
                                              QString& batch);
// The message the window shows for a shortage.
QString StockShortageText(const StockShortage& shortage);

// The header total of a document of every kind: its line amounts as its window shows
// them, each in the amount pattern, added up and put in the pattern. The save stores it
// with the type's header sign (TB1.F9) and every re-total after posting follows it.
double DocumentTotal(const std::vector<double>& shownAmounts, const QString& amountFormat);

// The stored total TB1.F9 of stored line amounts (TB11.F8, in line order) by the one rule
// of DocumentTotal, the type's signs undone and put back.
double StoredDocumentTotal(const std::vector<double>& storedAmounts, StoredSigns signs, const QString& amountFormat);

// Sets the stored total TB1.F9 of a document from its stored line amounts by
// StoredDocumentTotal. The walks re-total every document valued at cost (a department
// issue or return) whose line amounts they changed.
void RetotalDocument(Database& db, const QString& amountFormat, const QString& number);

// Material cost of a product: its parts' usage times their moving-average cost; 0 without parts.
double BomCostSum(const Database& db, const QString& goods);

// The out price the walks of a document's goods start with, and restart with at each
// further line of a goods: the cost price C7 of the goods' last out line before the line
// (outbound documents and returns to stock), or 0, so the first out line the walk meets is
// taken out at the running price (receipts, returns to suppliers and stocktaking).
enum class OutPriceRule { LastOutLine, Zero };
// The rule of a document kind; every caller of PostDocument and UnpostDocument passes its
// kind's rule, since no one rule is right for every kind.
OutPriceRule OutPriceRuleOf(DocKind kind);

// What a posted document adds to and takes off its unit's balance.
struct BalanceMove {
    double yf = 0;
    double fk = 0;
};

// A stock document as posting needs it. Its caller reads it once, inside the transaction
// the posting joins (the document service with the rest of the document), and hands it on.
struct PostingLine {
    qint64 rowid = 0;
    int lineNo = 0;      // Oid
    QString goods;       // F1
    QString batch;       // HPSX
    QString key;         // SRT as stored ("" = not posted)
    double amount = 0;   // F8 as stored
};
struct PostingDocument {
    QString number;      // F1
    QDate date;          // F2 (invalid when the stored text is no date)
    QString unit;        // F3
    QString auditor;     // F6
    QString key;         // SRT
    StoredSigns signs;   // of its type (LB, V1)
    double total = 0;    // F9 as stored
    // The header total follows the lines as the posting leaves them even when no walk
    // changed their amounts (a document valued at cost is re-totalled whenever one did).
    bool retotal = false;
    std::vector<PostingLine> lines;  // in line-number order
};
// The stored document of the number (lines in Oid, rowid order); nullopt when no header has it.
std::optional<PostingDocument> ReadPostingDocument(const Database& db, const QString& docNo);

// What posting a document handed in leaves: its key and its stored header total.
struct PostedDocument {
    QString key;
    double total = 0;  // TB1.F9 after the posting
};

// Posts an unaudited stock document: key, auditor and time stamp on the header, auditor and
// line key on every line, the unit's balance chain, and the walks of every goods (and goods
// and attribute value) of its lines, started with the out price of `outPrice`. One
// transaction. The document's own total is kept from its lines in memory (it is not read
// again). Throws DbError when the document is already audited, when its date is no date,
// when a line number is out of 1-999, or when a walk fails.
PostedDocument PostDocument(Database& db, const PostingRules& rules, const PostingDocument& doc,
                            const QString& auditor, const BalanceMove& move, OutPriceRule outPrice);
// The same for the document read by its number; also throws when it is missing. Answers
// the posting key.
QString PostDocument(Database& db, const PostingRules& rules, const QString& docNo, const QString& auditor,
                     const BalanceMove& move, OutPriceRule outPrice);

// Takes an audited stock document back: clears its keys and auditor, re-chains its unit
// without it and re-walks its goods from where its lines stood, started with the out price
// of `outPrice`. One transaction. Throws DbError when the document is not audited.
// With `keepLineAuditor` the lines keep their auditor mark SH (their empty key alone says
// they are no longer posted).
void UnpostDocument(Database& db, const PostingRules& rules, const PostingDocument& doc, OutPriceRule outPrice,
                    bool keepLineAuditor = false);
// The same for the document read by its number; also throws when it is missing.
void UnpostDocument(Database& db, const PostingRules& rules, const QString& docNo, OutPriceRule outPrice,
                    bool keepLineAuditor = false);
