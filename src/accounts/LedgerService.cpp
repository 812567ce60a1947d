#include "accounts/LedgerService.h"

#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"

namespace {

// The condition on the units `u` (TA1) of a ledger: the side's, with the
// unit filter on their codes.
QString unitCondition(UnitKind unitKind, const QString& codeFilter, QVariantList& params)
{
    QString sql = QStringLiteral("u.LB = ?");
    params << code(unitKind);
    if (!codeFilter.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND u.F1 LIKE ? ESCAPE '\\'");
        params << LikePattern(codeFilter.trimmed());
    }
    return sql;
}

// Columns every ledger statement begins with.
enum UnitCol { uCode, uName, uRowid, uFirstOwn };

// The units of the side (with the unit filter) in code order, each joined to
// its audited rows of the period from its own range of the TB1(F3, SRT)
// index, in key order, rows with equal keys by rowid. The unit's rowid after
// its code makes the unit loop distinct, so SQLite reads each range in index
// order and sorts nothing, and reads no row of another unit or side (an
// inner join is written CROSS JOIN, which keeps the units outside: else
// SQLite may read the period's rows of every side by key and sort them).
// Posting keys begin with the date: the period's rows are the keys from its
// first day's prefix up to the prefix of the day after it. `columns` follow
// the unit's code, name and rowid.
QString ledgerSql(const QString& columns, UnitKind unitKind, const QString& codeFilter, const QDate& from,
                  const QDate& to, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT u.F1, u.F2, u.rowid, %1 FROM TA1 u CROSS JOIN TB1 t ON t.F3 = u.F1 "
                                 "AND t.SRT >= ? AND t.SRT < ? AND t.F6 <> '' WHERE ")
                      .arg(columns);
    params << PostingKeyPrefix(from) << PostingKeyPrefix(to.addDays(1));
    return sql + unitCondition(unitKind, codeFilter, params) +
           QStringLiteral(" ORDER BY u.F1, u.rowid, t.SRT, t.rowid");
}

}  // namespace

std::vector<GeneralLedgerRow> GeneralLedger(Database& db, UnitKind unitKind, const QString& codeFilter,
                                            const QDate& from, const QDate& to)
{
    SizeWalkCache(db);
    // The units of the side in code order, then per unit its rows of the
    // period summed from its own range of the TB1(F3, SRT) index in key
    // order. A row of the general ledger needs only the unit's four figures:
    // one statement joining the units to their rows carried the unit's
    // columns on every row (1.2 times the instructions at 1 000 000 lines).
    QVariantList unitParams;
    Statement units(db, QStringLiteral("SELECT u.F1, u.F2, u.NK FROM TA1 u WHERE ") +
                            unitCondition(unitKind, codeFilter, unitParams) +
                            QStringLiteral(" ORDER BY u.F1, u.rowid"));
    units.bindAll(unitParams);
    // The period's key prefixes are digits made here, written into the
    // statements: a unit binds only its code.
    const QString first = PostingKeyPrefix(from), after = PostingKeyPrefix(to.addDays(1));
    Statement period(db, QStringLiteral("SELECT QC, YF, FK, QM FROM TB1 WHERE F3 = ? AND SRT >= '%1' AND SRT < '%2' "
                                        "AND F6 <> '' ORDER BY SRT, rowid")
                             .arg(first, after));
    // A unit without rows in the period opens at the balance after its last
    // row before the period that went to the account (settlement mode 0; a
    // row without a mode is not such a row), else at TA1.NK: read backwards
    // over the same index range.
    Statement before(db, QStringLiteral("SELECT QM FROM TB1 WHERE F3 = ? AND SRT <> '' AND SRT < '%1' AND F6 <> '' "
                                        "AND K = 0 ORDER BY SRT DESC, rowid DESC LIMIT 1")
                             .arg(first));
    std::vector<GeneralLedgerRow> rows;
    while (units.step()) {
        GeneralLedgerRow row;
        row.code = units.text(0);
        row.name = units.isNull(1) ? row.code : units.text(1);
        // A unit without a code has no rows: nothing equals a null code.
        const bool coded = !units.isNull(0);
        if (coded) {
            period.reset();
            period.bind(0, row.code);
        }
        bool any = false;
        while (coded && period.step()) {
            // With rows in the period: the QC of the first, whatever its mode.
            if (!any)
                row.opening = period.real(0);
            any = true;
            row.increase += period.real(1);
            row.decrease += period.real(2);
            row.closing = period.real(3);
        }
        if (!any) {
            if (coded) {
                before.reset();
                before.bind(0, row.code);
            }
            // Such a row whose balance after it was never written opens at 0, not at TA1.NK.
            row.opening = coded && before.step() ? (before.isNull(0) ? 0.0 : before.real(0)) : units.real(2);
            row.closing = row.opening;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void DetailLedger(Database& db, UnitKind unitKind, const QString& codeFilter, const QDate& from, const QDate& to,
                  const QString& amountFormat, std::vector<DetailLedgerLine>& lines)
{
    lines.clear();
    SizeWalkCache(db);
    enum { cUnit = uFirstOwn, cNumber, cBusiness, cQC, cYF, cFK, cQM };
    QVariantList params;
    Statement st(db, ledgerSql(QStringLiteral("t.F3, t.F1, t.S2, t.QC, t.YF, t.FK, t.QM"), unitKind,
                               codeFilter, from, to, params));
    st.bindAll(params);
    const int decimals = PatternDecimals(amountFormat);
    DetailLedgerLine subtotal;
    const auto closeUnit = [&] {
        if (!subtotal.code.isEmpty())
            lines.push_back(std::move(subtotal));
    };
    // The unit's name is read once per unit; a row of the same unit (its
    // rowid) matches its code without case, so it starts no new unit.
    qint64 unit = 0;
    QString name;
    bool unnamed = false;  // the unit's name is Null: each row shows its code
    while (st.step()) {
        DetailLedgerLine line;
        line.code = st.text(cUnit);
        const bool sameUnit = !lines.empty() && st.int64(uRowid) == unit;
        if (!sameUnit) {
            unit = st.int64(uRowid);
            unnamed = st.isNull(uName);
            name = st.text(uName);
        }
        line.name = unnamed ? line.code : name;
        line.number = st.text(cNumber);
        line.business = st.text(cBusiness);
        line.before = st.real(cQC);
        line.increase = st.real(cYF);
        line.decrease = st.real(cFK);
        line.after = st.real(cQM);
        if (subtotal.code.isEmpty() || (!sameUnit && line.code.compare(subtotal.code, Qt::CaseInsensitive) != 0)) {
            closeUnit();
            line.firstOfUnit = true;
            subtotal = DetailLedgerLine{};
            subtotal.code = line.code;
            subtotal.name = line.name;
            subtotal.business = DetailSubtotalText;
            subtotal.subtotal = true;
            subtotal.before = RoundToDecimals(line.before, decimals);
        }
        subtotal.increase += RoundToDecimals(line.increase, decimals);
        subtotal.decrease += RoundToDecimals(line.decrease, decimals);
        subtotal.after = line.after;
        lines.push_back(std::move(line));
    }
    closeUnit();
}
