#pragma once
// The stock-document service: list, load, save, delete, audit and unaudit of
// a document by its number, for every kind through its StockDocPolicy.
//
// Each function reads the document from the database, never from a window,
// so a test or a benchmark drives it exactly as the window does. Every write
// is one BEGIN IMMEDIATE transaction that re-reads the document's audit state
// inside it: a document audited meanwhile at another workstation is refused,
// and so is a save or delete of a stored document that is no longer what the
// window loaded; a failure leaves the books as they were. Values are bound, never
// spliced into SQL. Refusals come back as the message to show ("" = done);
// database failures are thrown as DbError. Nothing here shows anything.

#include "documents/common/StockDocPolicy.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <vector>

struct App;
class Database;

struct StockDocLine {
    QString goods;   // TB11.F1
    QString attr;    // HPSX
    double qty = 0;  // as the grid shows it: the stored quantity times the kind's sign
    double price = 0;
    double amount = 0;  // as qty
    QString remark;
    std::optional<double> proposed;  // the price proposed when the goods was put on the line
    double originalPrice = 0;  // YJ: the price before discount
    double discount = 0;       // ZK: the discount factor (1 = none, 0 = not used)
    // A count (stocktaking): the book quantity Z5 it is measured against and the counted
    // quantity F5, none while no count was entered; qty is then the difference.
    double book = 0;
    std::optional<double> counted;
    // Shown only (filled by LoadStockDoc and GoodsForLine).
    QString name;  // TA4.F2 + "/" + TA4.F5
    QString unit;  // TA4.F4
    qint64 backColour = 0;  // BColor, FColor: the row's stored colours (0 = none)
    qint64 foreColour = 0;
    // The stored line as LoadStockDoc read it, for posting (the save numbers lines afresh).
    // A window's line keeps the lineNo of the stored line it shows (0 for a line added), so
    // that a save gives it the colours stored for that line.
    qint64 rowid = 0;
    int lineNo = 0;      // Oid
    QString postingKey;  // SRT
};

struct StockDocHeader {
    QString number;   // F1
    QDate date;       // F2
    QString unitCode; // F3
    QString unitName; // TA1.F2
    QString enteredBy;  // F5
    QString auditor;    // F6
    double amount = 0;  // F9
    QString note;       // F10
    double paid = 0;    // K9
    int settlement = 0; // K: 0 to the unit's account, 1 settled
    QString settlementText;  // Kstr
    QString extra;      // OD
    double sn = 0;      // SN
    QString postingKey; // SRT
    QString assemblyProduct;  // zzcp: the product whose structure filled the lines
    double assemblyQty = 0;   // zzsl
    QString assemblyName;     // mcgg
    qint64 backColour = 0;    // BColor, FColor: the list row's stored colours (0 = none)
    qint64 foreColour = 0;
    int kind = 0;             // LB as stored (0 for a document not yet saved)
    bool department = false;  // V1 = 0 as stored
};

struct StockDoc {
    StockDocHeader head;
    QVector<StockDocLine> lines;
    // Every stored column of the header and its lines as LoadStockDoc read them; a save
    // or delete of the stored document goes ahead only while the store still holds them.
    QByteArray loadedStamp;
};

// The columns of a document list (the kind's listColumns), row-major, with the rows'
// stored colours.
struct StockDocList {
    int rows = 0;
    int cols = 0;
    std::vector<QString> cells;  // rows x cols
    std::vector<std::pair<qint64, qint64>> colours;  // (back, fore) per row; 0 = none
};

// The document type's name (the window caption) and number prefix of the policy's type:
// the type's fixed ones, else those of its settings row.
QString StockDocTypeName(const Database& db, const StockDocPolicy& policy);
QString StockDocNumberPrefix(const Database& db, const QString& typeName);
QString StockDocNumberPrefix(const Database& db, const StockDocPolicy& policy, const QString& typeName);

// A goods' name and spec as a line shows them, "name/spec"; empty when either is Null, as
// the database joins them.
QString GoodsNameSpec(const QVariant& name, const QVariant& spec);

// The name of a business unit (TA1.F2) and of a goods (TA4.F2); "" when the code is unknown.
QString CounterPartyName(const Database& db, const QString& code);
QString GoodsName(const Database& db, const QString& code);
// A stored price column of a goods (TA4.F7, F71, RkF7 ...); 0 when the code is unknown.
double GoodsPrice(const Database& db, const QString& goods, const char* column);

// The counter-party combo's items, "code.name" by code: the units of the policy's kind
// (with the dual-role units when the kind takes them and setting 1616 is on).
QStringList CounterPartyItems(const Database& db, const StockDocPolicy& policy);
// The same into `items`: a read that fails part way leaves the items read before it there,
// and throws DbError.
void CounterPartyItems(const Database& db, const StockDocPolicy& policy, QStringList& items);
// The extra header item's caption of the policy, "" when the item is not configured.
QString StockDocExtraItemCaption(const Database& db, const StockDocPolicy& policy);
// The list cells of a saved or loaded header: the row ListStockDocs reads back for it,
// made by the same rule (date, amount pattern, stored signs undone).
QStringList StockDocListCells(const StockDocPolicy& policy, const StockDocHeader& head, const QString& amountFormat);
// True when `shown`, a list cell of the field, shows the value `stored` (a cell of the
// same field as StockDocListCells makes it): the same text, a code in another case, or a
// figure in another form ("10" and "10.00").
bool SameListValue(ListField field, const QString& shown, const QString& stored);

// The opening list's condition: documents dated on or after `from`, and every unaudited one.
QString OpeningListCondition();
QVariantList OpeningListParams(const QDate& from);

// The documents of the policy's kind and `typeName` that `condition` (an SQL condition on
// TB1/TA1 with its parameters, "" = all) selects, by date and number. A condition typed by
// the user is parenthesised before the kind and type filter.
// With `orphansToo` a document whose unit is no longer in TA1 is listed as well, with an
// empty unit name (the search); the opening list leaves it out.
StockDocList ListStockDocs(const Database& db, const StockDocPolicy& policy, const QString& typeName,
                           const QString& condition, const QVariantList& params, const QString& amountFormat,
                           bool orphansToo = false);
// The same into `list`: a read that fails part way leaves the documents read before it
// there, and throws DbError.
void ListStockDocs(const Database& db, const StockDocPolicy& policy, const QString& typeName,
                   const QString& condition, const QVariantList& params, const QString& amountFormat,
                   bool orphansToo, StockDocList& list);

// The stored document with its lines in line order (a line whose goods left the goods file
// is kept, with an empty name and unit), the quantities and amounts signed as its type's
// window shows them, so that saving it unchanged stores what was stored; nullopt when no
// header has the number. One read of the header and one of the lines, the stamp
// (loadedStamp) taken from the same rows.
std::optional<StockDoc> LoadStockDoc(const Database& db, const QString& number);
// The same into `doc`: false when no such document. A read that fails part way leaves the
// header and the lines read before it in `doc` (no whole document: no stamp), and throws DbError.
bool LoadStockDoc(const Database& db, const QString& number, StockDoc& doc);

// Writes the document unaudited in one transaction: header and lines numbered 1..n
// (lines without goods dropped), the policy's signs and sides, its save extras. Adding
// when `oldNumber` is "", else replacing the stored document `oldNumber`, which must be
// the one loaded (doc.loadedStamp). Refused when the number is taken, the stored document
// was changed, deleted or audited meanwhile, no line is left, or a figure of a line (or
// their total, or the paid amount) is one the program cannot keep (KeptNumber; the row
// and the column are named).
// Fills doc.head.amount with the lines' total and the settlement from the policy.
// A kind with a service of its own (StockDocRoutes) is saved, audited and unaudited by it.
QString SaveStockDoc(App& app, const StockDocPolicy& policy, const QString& typeName, StockDoc& doc,
                     const QString& oldNumber);

// Every stored column of the header and the lines of a document but the row colours,
// hashed (the stamp of StockDoc::loadedStamp); empty when no header has the number.
QByteArray StoredDocStamp(Database& db, const QString& number);
// "" while document `number` is stored as it was loaded (`loadedStamp`), else what the user
// is told when a line's colour is set on it: a save elsewhere may have moved its lines.
QString LineColourRefusal(Database& db, const QString& number, const QByteArray& loadedStamp);

// The date of the latest document of any kind (GetLastDate); nullopt when there is none,
// and when it cannot be read.
std::optional<QDate> LatestDocDate(const Database& db);

// A row colour as stored: 0 (none) as NULL, as a row never coloured holds it.
QVariant StoredColour(qint64 c);

// The row colours of a stored document as they are now. The grids' popup menus write
// them at once, outside any save, so a save that replaces the document writes these,
// not the ones its window loaded: a row coloured at another workstation since the
// load keeps its colour.
struct StoredRowColours {
    qint64 back = 0;  // the header's: its list row
    qint64 fore = 0;
    // Sets back and fore to the colours stored now for the line loaded as line `lineNo`
    // (Oid) of `goods`; false, changing nothing, for a line not loaded from the store.
    bool line(int lineNo, const QString& goods, qint64& lineBack, qint64& lineFore) const;

    struct Line {
        QString goods;
        qint64 back = 0;
        qint64 fore = 0;
    };
    QHash<int, Line> lines;  // by Oid
};
StoredRowColours ReadStoredRowColours(const Database& db, const QString& number);

// The refusal of a save whose stored document is no longer the one the window loaded.
QString ChangedSinceLoadedText();

// Deletes an unaudited document and releases its number; refused when it is audited or
// no longer what was loaded (`loadedStamp`, see StockDoc).
QString DeleteStockDoc(App& app, const QString& number, const QByteArray& loadedStamp);

// Where the kind refuses a line without quantity, the refusal of the first such line ("" = none).
QString ZeroQuantityRefusal(const StockDocPolicy& policy, const QVector<StockDocLine>& lines);

// Posts a saved document of the policy's kind as app.OperatorName, with the balance move of
// its stored amounts and settlement and the policy's out price, then the policy's
// after-posting step. The document is read once, inside the transaction, and handed to
// the poster; a document of another kind is not found.
QString AuditStockDoc(App& app, const StockDocPolicy& policy, const QString& number);

// AuditStockDoc for each of `numbers` in turn, each in a transaction of its own: a refusal
// or a database failure of one leaves the others to go on. Per number, what to show ("" =
// posted) and the header amount as the window shows it after the posting.
struct AuditedDoc {
    QString number;
    QString refusal;
    double amount = 0;
    QString title = QStringLiteral("提示");  // the refusal's title: the kind's for its own refusals
    QString notice;  // a check's own message, shown before the refusal in a box of its own
    // Refused because the stored date is no date: the window passes such a document over
    // without a message.
    bool undated = false;
};
QVector<AuditedDoc> AuditStockDocs(App& app, const StockDocPolicy& policy, const QStringList& numbers);
// AuditStockDoc with the refusal's title: one transaction, or a part of the caller's when one is open.
AuditedDoc AuditStockDocAnswer(App& app, const StockDocPolicy& policy, const QString& number);

// Takes an audited document back; refused while a stocktaking is unaudited.
QString UnauditStockDoc(App& app, const StockDocPolicy& policy, const QString& number);

// True while a stocktaking document is saved but not audited: adding and unauditing wait.
// False when it cannot be read: a lock that cannot be read holds nothing back.
bool StocktakingPending(const Database& db);

// A figure a line stores, named by the caption of its column.
struct LineFigure {
    QString caption;
    double value = 0;
};
// "" when every figure is one the program keeps (KeptNumber); else the refusal naming the
// row, the goods and the first figure that is not, with the reason a typed one gets.
QString UnkeptLineFigure(int row, const QString& goods, const QVector<LineFigure>& figures);

// The stock a count line of `goods` and `attr` is measured against, as its audit measures
// it: while the attribute is kept, the posted stock of exactly that goods and value over
// all dates (the empty value is a value of its own); else the goods' stock TA4.F8.
double BookQuantity(const App& app, const QString& goods, const QString& attr = QString());

// The goods of a code for a new line, as the quick-entry strip takes it: name/spec, unit,
// the BookQuantity of the goods without a value and the proposed price (rounded to the
// price pattern), which a kind with a discount setting (sales) also takes as the price
// before discount at discount 1, whether or not the columns are shown; a department's
// line has no price before discount and no discount (both 0); nullopt for an unknown code.
// `unit` and `date` are the document's counter-party and date, which a policy's proposal may use.
std::optional<StockDocLine> GoodsForLine(const App& app, const StockDocPolicy& policy, const QString& code,
                                         const QString& unit = QString(), const QDate& date = QDate());
// Which stock a line draws on: its goods code (any case) and, while the attribute
// is kept, its attribute value. Lines with equal keys are checked together.
QPair<QString, QString> StockKey(const App& app, const QString& goods, const QString& attr);

// A line as the attribute check sees it: the row its refusal names, its goods and value.
struct AttributeLine {
    int row = 0;
    QString goods;
    QString attr;
};
// "" unless, while the attribute is kept, a line has no value although every posted line
// of its goods carries one: such a line could only draw on (or be counted against) the
// empty value, which holds nothing. Then the refusal naming the first such line's row.
QString MissingAttributeRefusal(const App& app, const QVector<AttributeLine>& lines);

// The answer to a goods code of the quick-entry strip that is not in TA4;
// `codeHeader` is the line grid's header of the code column.
QString UnknownStripGoodsText(const QString& goodsTerm, const QString& code, const QString& codeHeader);

// True when the attribute value already stands on some document line, of any goods.
bool AttributeValueKnown(const Database& db, const QString& value);

// The balance move posting writes for the document's stored amounts and settlement.
BalanceMove StockDocBalanceMove(const Database& db, const StockDocPolicy& policy, const StockDocHeader& head);

// Re-prices the inbound reference price RkF7 of every product built of the goods,
// when both the reference price and the cost-plus-fee price settings are on.
void RollUpBomCost(App& app, const QStringList& goods);
// RollUpBomCost for the goods of the document's lines (a kind's after-posting step).
void RollUpLineBomCosts(App& app, const StockDoc& doc);

// The first line whose goods (and attribute value) the posted stock on the document's date
// does not cover, all lines of that goods and value on the document added up; with the
// stock of that day. None when NoOverIssue is off or every line is covered.
struct DocumentShortage {
    int line = 0;  // 1-based
    QString goods;
    QString attr;
    double needed = 0;
    double stock = 0;
};
std::optional<DocumentShortage> CheckDocumentStock(const App& app, const StockDoc& doc);
// The refusal the audit answers for a shortage (none when every line is covered): the
// stock check's own message, then the document's.
AuditRefusal DocumentStockRefusal(App& app, const StockDoc& doc);

// The print rule of setting 7716: the refusal for a document that is (or is not yet)
// audited, "" when it may print.
QString StockDocPrintRuleRefusal(const Database& db, bool audited);
