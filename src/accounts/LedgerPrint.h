#pragma once
// The prints of the account ledgers, staged from the rows the window shows:
// what prints is what the grid holds, in its order (a sorted general ledger
// prints sorted), each row keyed by its grid row number in four digits or
// more, so text order stays row order at any count. Nothing is read from the
// database and nothing is shown here.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class PlistPrint;

// What a ledger print reads of its window besides the rows.
struct LedgerPrintContext {
    QString caption;           // the window caption
    QString fromDate, toDate;  // the period as DateText shows it
    QString unitWord;          // the unit label: "供应商" or "客户"
    QString unitText;          // the unit box: "所有…" or code.name
};

// One staged row: its grid row number (its key), its texts (F1..) and numbers (V1..).
struct LedgerPrintRow {
    int gridRow = 0;
    QStringList texts;
    QList<double> numbers;
};

// One print as handed to PlistPrint: layout id, default template file name
// (in the program folder), the SQL that reads the staged rows back, the
// named values (after "RegName") and the rows.
struct LedgerPrintJob {
    QString pid;
    QString templateFile;
    QString prnSql;
    std::vector<std::pair<QString, QString>> values;
    std::vector<LedgerPrintRow> rows;
};

// The general ledger's print of a side (payable: suppliers). `rows` are the
// grid's rows under its header as shown, ten cells each: the unit rows and
// the totals row print (code, name, the four amounts and the row number); a
// row without a name cell does not.
LedgerPrintJob GeneralLedgerPrint(bool payable, const std::vector<QStringList>& rows,
                                  const LedgerPrintContext& context);
// The detail ledger's print of a side: every filled row as it stands (the
// ten cells, subtotals included, with their unit's code and name) and its
// grid row number; the spare row that ends the grid is left out.
LedgerPrintJob DetailLedgerPrint(bool payable, const std::vector<QStringList>& rows,
                                 const LedgerPrintContext& context);

// Fills the hand-over with the job; the caller shows it.
void HandOver(const LedgerPrintJob& job, PlistPrint& print, const QString& appFolder);
