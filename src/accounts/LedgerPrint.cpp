/*
 * Stages the ledger prints from the grid's text alone. headed fills in the template, the
 * statement, the key width and the five header values. Each ledger function then appends one keyed
 * row for each grid row it prints.
 */
#include "accounts/LedgerPrint.h"

#include "print/PlistPrint.h"

namespace {

// Grid rows are counted from the header row, the first row under it is 1.
constexpr int FirstRow = 1;

PrintJob headed(const QString& pid, const QString& templateFile, const QString& prnSql, const LedgerPrintContext& c)
{
    PrintJob job;
    job.pid = pid;
    job.templateFile = templateFile;
    job.prnSql = prnSql;
    // Keys are written with at least four digits, so their text order stays their numeric order.
    job.keyDigits = 4;
    job.values = {{QStringLiteral("Caption"), c.caption},
                  {QStringLiteral("FromDate"), c.fromDate},
                  {QStringLiteral("ToDate"), c.toDate},
                  {QStringLiteral("DanWeiLeiXing"), c.unitWord},
                  {QStringLiteral("DanWeiName"), c.unitText}};
    return job;
}

}  // namespace

PrintJob GeneralLedgerPrint(bool payable, const std::vector<QStringList>& rows, const LedgerPrintContext& context)
{
    PrintJob job = headed(payable ? QStringLiteral("应付总账") : QStringLiteral("应收总账"),
                          payable ? QStringLiteral("pkhzF.vxp") : QStringLiteral("pkhzS.vxp"),
                          QStringLiteral("select F1,F2,F3,F4,F5,F6,F7 from plist order by F0"), context);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        // Rows with an empty name cell are skipped; their key numbers are not reused.
        if (r.value(1).isEmpty())
            continue;
        // The row number matches the grid row: index 0 gives 1.
        const int row = FirstRow + int(i);
        job.rows.push_back({{r.value(0), r.value(1), r.value(6), r.value(7), r.value(8), r.value(9),
                             QString::number(row)},
                            {},
                            qulonglong(row)});
    }
    return job;
}

PrintJob DetailLedgerPrint(bool payable, const std::vector<QStringList>& rows, const LedgerPrintContext& context)
{
    PrintJob job = headed(payable ? QStringLiteral("应付明细账") : QStringLiteral("应收明细账"),
                          payable ? QStringLiteral("pkmxF.vxp") : QStringLiteral("pkmxS.vxp"),
                          QStringLiteral("select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,V1 from plist order by F0"), context);
    // The last row, the spare one, is dropped; with no rows at all the loop does not run.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const int row = FirstRow + int(i);
        // The first ten cells, with the grid row number passed again as a number.
        job.rows.push_back({rows[i].mid(0, 10), {double(row)}, qulonglong(row)});
    }
    return job;
}
