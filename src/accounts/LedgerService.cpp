#include "accounts/LedgerService.h"

#include "core/Posting.h"
#include "core/SqlText.h"
#include "platform/Database.h"

namespace {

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
// the unit's code, name and rowid; `keepBare` keeps a unit without rows (one
// row whose joined columns are null).
QString ledgerSql(const QString& columns, bool keepBare, UnitKind unitKind, const QString& codeFilter,
                  const QDate& from, const QDate& to, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT u.F1, u.F2, u.rowid, %1 FROM TA1 u %2JOIN TB1 t ON t.F3 = u.F1 "
                                 "AND t.SRT >= ? AND t.SRT < ? AND t.F6 <> '' WHERE u.LB = ?")
                      .arg(columns, keepBare ? QStringLiteral("LEFT ") : QStringLiteral("CROSS "));
    params << PostingKeyPrefix(from) << PostingKeyPrefix(to.addDays(1)) << code(unitKind);
    if (!codeFilter.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND u.F1 LIKE ? ESCAPE '\\'");
        params << LikePattern(codeFilter.trimmed());
    }
    return sql + QStringLiteral(" ORDER BY u.F1, u.rowid, t.SRT, t.rowid");
}

// A unit without a name shows its code.
QString unitName(const Statement& st)
{
    return st.utf8(uName).isEmpty() ? st.text(uCode) : st.text(uName);
}

}  // namespace

std::vector<GeneralLedgerRow> GeneralLedger(Database& db, UnitKind unitKind, const QString& codeFilter,
                                            const QDate& from, const QDate& to)
{
    SizeWalkCache(db);
    // A unit without rows in the period opens at the balance after its last
    // row before the period that went to the account (settlement mode 0; a
    // row without a mode counts as mode 0: a settled row is not one), else at
    // TA1.NK. The CASE runs that read only for such a unit, backwards over
    // the same index range.
    enum { cNK = uFirstOwn, cBare, cQC, cYF, cFK, cQM, cBefore };
    QVariantList params{PostingKeyPrefix(from)};
    const QString columns = QStringLiteral(
        "u.NK, t.rowid IS NULL, t.QC, t.YF, t.FK, t.QM, CASE WHEN t.rowid IS NULL THEN (SELECT b.QM FROM TB1 b "
        "WHERE b.F3 = u.F1 AND b.SRT <> '' AND b.SRT < ? AND b.F6 <> '' AND IFNULL(b.K, 0) = 0 "
        "ORDER BY b.SRT DESC, b.rowid DESC LIMIT 1) END");
    Statement st(db, ledgerSql(columns, true, unitKind, codeFilter, from, to, params));
    st.bindAll(params);
    std::vector<GeneralLedgerRow> rows;
    qint64 unit = 0;
    while (st.step()) {
        if (rows.empty() || st.int64(uRowid) != unit) {
            unit = st.int64(uRowid);
            GeneralLedgerRow row;
            row.code = st.text(uCode);
            row.name = unitName(st);
            if (st.int64(cBare) != 0) {
                row.opening = st.isNull(cBefore) ? st.real(cNK) : st.real(cBefore);
                row.closing = row.opening;
                rows.push_back(std::move(row));
                continue;
            }
            // With rows in the period: the QC of the first, whatever its mode.
            row.opening = st.real(cQC);
            rows.push_back(std::move(row));
        }
        GeneralLedgerRow& row = rows.back();
        row.increase += st.real(cYF);
        row.decrease += st.real(cFK);
        row.closing = st.real(cQM);
    }
    return rows;
}

std::vector<DetailLedgerLine> DetailLedger(Database& db, UnitKind unitKind, const QString& codeFilter,
                                           const QDate& from, const QDate& to)
{
    SizeWalkCache(db);
    enum { cUnit = uFirstOwn, cNumber, cBusiness, cQC, cYF, cFK, cQM };
    QVariantList params;
    Statement st(db, ledgerSql(QStringLiteral("t.F3, t.F1, t.S2, t.QC, t.YF, t.FK, t.QM"), false, unitKind,
                               codeFilter, from, to, params));
    st.bindAll(params);
    std::vector<DetailLedgerLine> lines;
    DetailLedgerLine subtotal;
    const auto closeUnit = [&] {
        if (!subtotal.code.isEmpty())
            lines.push_back(std::move(subtotal));
    };
    // The unit's name is read once per unit; a row of the same unit (its
    // rowid) matches its code without case, so it starts no new unit.
    qint64 unit = 0;
    QString name;  // empty: the unit has none, each row shows its code
    while (st.step()) {
        DetailLedgerLine line;
        line.code = st.text(cUnit);
        const bool sameUnit = !lines.empty() && st.int64(uRowid) == unit;
        if (!sameUnit) {
            unit = st.int64(uRowid);
            name = st.utf8(uName).isEmpty() ? QString() : st.text(uName);
        }
        line.name = name.isEmpty() ? line.code : name;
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
            subtotal.before = line.before;
        }
        subtotal.increase += line.increase;
        subtotal.decrease += line.decrease;
        subtotal.after = line.after;
        lines.push_back(std::move(line));
    }
    closeUnit();
    return lines;
}
