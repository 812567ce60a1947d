#pragma once
// The prints of the account ledgers, staged from the rows the window shows:
// what prints is what the grid holds, in its order (a sorted general ledger
// prints sorted), each row keyed by its grid row number in four digits or
// more, so text order stays row order at any count. Nothing is read from the
// database and nothing is shown here.

#include "print/PlistPrint.h"

#include <QString>
#include <QStringList>
#include <vector>

// What a ledger print reads of its window besides the rows.
struct LedgerPrintContext {
    QString caption;           // the window caption
    QString fromDate, toDate;  // the period as DateText shows it
    QString unitWord;          // the unit label: "供应商" or "客户"
    QString unitText;          // the unit box: "所有…" or code.name
};

// The general ledger's print of a side (payable: suppliers). `rows` are the
// grid's rows under its header as shown, ten cells each: the unit rows and
// the totals row print (code, name, the four amounts and the row number); a
// row without a name cell does not.
PrintJob GeneralLedgerPrint(bool payable, const std::vector<QStringList>& rows, const LedgerPrintContext& context);
// The detail ledger's print of a side: every filled row as it stands (the
// ten cells, subtotals included, with their unit's code and name) and its
// grid row number; the spare row that ends the grid is left out.
PrintJob DetailLedgerPrint(bool payable, const std::vector<QStringList>& rows, const LedgerPrintContext& context);

