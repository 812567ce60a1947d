#pragma once
// Vouchers: TB1 rows without lines that change a business unit's account at
// once. Four kinds, two windows: added payables (100) and receivables (-100)
// raise the balance through YF, payments (10) and receipts (-10) lower it
// through FK. A voucher is stored audited and posted: it takes the next
// posting key of its date (NextPostingKey, which counts the keys of stock
// documents and vouchers alike, so no voucher ever shares a key with another
// row) and its unit's chain is re-chained from that key (RepostUnitBalance).
//
// Whole or nothing: a save (delete of the stored row, insert, re-chaining of
// the former and the new unit) and a delete (delete, re-chaining) are one
// BEGIN IMMEDIATE transaction that first checks the stored voucher is still
// the one the window loaded (same kind, key and values): a voucher changed
// or deleted at another workstation meanwhile is refused and nothing is
// written. Values are bound; nothing here shows anything. Database failures
// are thrown as DbError.

#include "core/Kinds.h"
#include "forms/QueryConditions.h"
#include "forms/RecordList.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
struct App;

// What a voucher kind is: everything the two windows differ in.
struct VoucherSide {
    DocKind kind = DocKind::AddedPayable;
    UnitKind unitKind = UnitKind::Supplier;
    QString amountColumn;    // "YF" (added) or "FK" (payment, receipt)
    QString prefix;          // number prefix: YF, YS, FK, SK
    bool dailyNumbers = false;  // numbers by day of entry (NextVoucherNo), else by month (NextDocNumber)
    bool todayOnAdd = false;    // a new voucher's date starts as today, else empty until the date field takes the focus
    QString defaultSummary;  // S2 when the summary is empty
    int rightDigit = 0;      // digit of RightAccounts that add, edit and delete need
    QStringList headers;     // the ten list headers (column 9 without the operator rule)
    QString windowName;      // the window showing the kind: YingLst or PayLst
    QString caption;         // its caption on this side
    QString listTab;         // the caption of its list tab
    QString voucherTab;      // the caption of its voucher tab
};

// The side of a voucher kind (one of the four above).
VoucherSide VoucherSideOf(DocKind kind);

// The columns of a voucher list: ten shown (number, date, unit "code.name",
// two always empty, amount, handler, maker, summary, posting time) and two
// hidden, the row's version (see LoadedVoucher) and its amount as stored.
constexpr int VoucherAmountColumn = 5;
constexpr int VoucherTimeColumn = 9;
constexpr int VoucherVersionColumn = 10;
constexpr int VoucherStoredAmountColumn = 11;
constexpr int VoucherListColumns = 12;

// The list headers an operator sees, one per list column: the posting-time
// column is the top administrator's only; the hidden columns have none.
QStringList VoucherHeaders(const VoucherSide& side, bool topAdministrator);

// The seven orders of the list: number, date, unit, amount (largest first),
// handler, maker, posting time (latest first). The caption of an item names
// the header it sorts by; the clause is the list's ORDER BY.
constexpr int VoucherSortItems = 7;
constexpr int VoucherSortByDate = 1;
constexpr int VoucherSortByTime = 6;
QString VoucherSortCaption(const VoucherSide& side, int item);
QString VoucherSortClause(const VoucherSide& side, int item);

// What the unit box offers: "code.name" of every named unit of the side, by code.
QStringList VoucherUnitChoices(const Database& db, const VoucherSide& side);

// The fields the query dialog offers over the side's list, and the one it starts on.
QVector<QueryField> VoucherQueryFields(const VoucherSide& side);
constexpr int VoucherQueryDefaultField = 3;

// The list's select head, handed to the query dialog too: the ten shown
// columns and the row's version last.
QString VoucherListHead(const VoucherSide& side);
// `statement` (the head with or without a " Where " condition) restricted to
// the side's kind: a condition is put in parentheses before the kind filter,
// so an "or" typed in the query dialog cannot reach other rows.
QString VoucherListStatement(const QString& statement, const VoucherSide& side);
// The opening list: vouchers dated on or after the first day of `today`'s month.
QString VoucherOpeningStatement(const VoucherSide& side, const QDate& today);

// Runs a statement of VoucherListStatement in `order` (an ORDER BY clause of
// the list; SN and rowid break ties) and answers its rows in the list's
// columns, as the grid shows them: dates without leading zeros, the amount as
// stored (12.5, not 12.50), null as "", the posting time only
// `withPostingTime`; the hidden columns hold what a save or delete of the row
// checks and the stored amount in full, what an edit starts from.
// Throws DbError.
RecordList ListVouchers(const Database& db, const QString& statement, const QString& order,
                        bool withPostingTime);

// The number a new voucher is offered: the side's prefix, today as yymmdd and
// a serial. Monthly sides: NextDocNumber over TB1 (NoFreeDocNumber when the
// month is full). Daily sides: the first serial of today not in TB1 and not
// reserved in DanNo today by another operator than `askingOperator`; "" when
// none up to 9999 is left.
QString ProposeVoucherNumber(const Database& db, const VoucherSide& side, const QDate& today,
                             const QString& askingOperator);

// The value of an amount field under the rule of every typed figure
// (TypedNumber): sign allowed, blanks ignored; nullopt for an empty field and
// for what no box takes ("12abc", "1,000", 1E+15 and more, "nan").
std::optional<double> VoucherAmountValue(const QString& text);

// The date of a date field: an invalid date when its text is no date as it
// stands (IsDateText: "", "abc", "12", "2026-2-30").
QDate VoucherDateValue(const QString& text);

// The most characters the texts of a voucher keep: the number (TB1.F1, the
// key of every document), the handler (S1) and the summary (F10, the note
// column the stock documents keep to the same length).
constexpr int VoucherNumberLength = 25;
constexpr int VoucherHandlerLength = 49;
constexpr int VoucherSummaryLength = 200;

// What the number and date fields of an entry lack before it can be saved:
// the refusal in the side's words and its field (0 number, 1 date), or, for a
// date three or more years from `today`, the question that confirms it.
struct VoucherEntryCheck {
    QString refusal;
    int field = -1;
    QString question;
    QDate date;  // the date field's value when it is one
};
VoucherEntryCheck CheckVoucherEntry(const VoucherSide& side, const QString& number, const QString& dateText,
                                    const QDate& today);

// A voucher as the entry fields hold it once cleaned.
struct VoucherInput {
    QString number;   // upper-cased by the save
    QDate date;
    QString unitText; // "code" or "code.name"
    QString amountText;
    QString handler;  // S1
    QString summary;  // F10 (and S2 when not empty)
};

// The voucher under edit as the window loaded it: its number and its version
// (posting key, posting time and stored values as the list read them).
struct LoadedVoucher {
    QString number;
    QString version;
};
// The version of the stored voucher of the side with that number ("" = none).
QString StoredVoucherVersion(const Database& db, const VoucherSide& side, const QString& number);

enum class VoucherSaveStatus { Saved, TooLong, UnitUnknown, BadAmount, NumberTaken, Stale };
struct VoucherSaveResult {
    VoucherSaveStatus status = VoucherSaveStatus::Saved;
    int longField = -1;  // TooLong: the list column of the text (0 number, 6 handler, 8 summary)
    QString unitCode;
    QString unitText;  // "code.name" once the unit was found
    double amount = 0;
    QString key;       // the posting key given
    QString postedAt;  // H8
    QString version;   // of the row written
};

// Checks and stores a voucher of the side for the operator (maker and
// auditor OperatorName): refused when a text is longer than its column
// keeps, the unit is not one of the side's kind
// (or has no name), the amount is 0 or not a number, the number is used by
// another TB1 row, or (editing) the stored voucher is not `original`. Adding
// when `original` is null. Raises the change counter (setting 100) on success.
VoucherSaveResult SaveVoucher(App& app, const VoucherSide& side, VoucherInput& input,
                              const LoadedVoucher* original);
// The list row of a voucher just saved from `input`, with `maker` as the
// maker field shows it, in the list's columns (ListVouchers): the fields as
// they were saved from, the amount as typed, until the list is read again.
QStringList SavedVoucherRow(const VoucherInput& input, const VoucherSaveResult& result, const QString& maker,
                            bool withPostingTime);
// What the operator is told of a refused save (status not Saved), in the
// side's words.
QString VoucherRefusalText(const VoucherSide& side, const VoucherSaveResult& result, const VoucherInput& input);
// The list column a refused save's message is about, where the entry goes back to (-1: none; the
// focus stays on the number field, where every save starts).
int VoucherRefusalField(const VoucherSaveResult& result);

enum class VoucherDeleteStatus { Deleted, NoKey, Stale };
// Deletes the voucher of the side and re-chains its unit from its key.
// NoKey: no such voucher of the side, or never posted; Stale: the stored
// voucher is not the one loaded.
VoucherDeleteStatus DeleteVoucher(Database& db, const VoucherSide& side, const LoadedVoucher& loaded);
