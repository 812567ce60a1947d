/*
 * Writes and checks the TA1 units. SaveUnit runs in a fixed order: clean the texts, reject empty
 * fields, normalise the code, and reject a point or a code held by another unit. Then, inside one
 * transaction, it compares the stored row with what the window loaded, updates or inserts, carries
 * a changed code into the referring tables, optionally re-chains the balance and commits.
 * DeleteUnit repeats the same loaded-row check inside its own transaction, and UnitListStatement
 * builds the windows' list query.
 */
#include "basicdata/Units.h"

#include "core/Posting.h"
#include "core/SqlText.h"
#include "platform/Database.h"

#include <QRegularExpression>

QString NormaliseCode(const QString& typed)
{
    QString code = SqlSafe(typed.toUpper());
    // Only the ordinary blank and U+3000 are removed; tabs and other white space stay.
    code.remove(QLatin1Char(' '));
    code.remove(QChar(0x3000));  // the full-width blank is a blank too
    return SqlSafe(code);
}

namespace {

void cleanTexts(UnitRecord& r)
{
    r.code = r.code.toUpper();
    for (QString* t : {&r.code, &r.name, &r.address, &r.phone, &r.fax, &r.contact, &r.remark})
        SqlSafe(*t);
    if (r.mobile)
        SqlSafe(*r.mobile);
}

// The name of the unit holding `code`; nullopt when no unit holds it. A unit
// without a name still holds its code.
std::optional<QString> holderOf(const Database& db, const QString& table, const QString& code)
{
    const std::optional<QVariant> row =
        db.scalarRow(QStringLiteral("SELECT F2 FROM %1 WHERE F1 = ? LIMIT 1").arg(table), {code});
    if (!row)
        return std::nullopt;
    return row->toString();
}

void insertUnit(Database& db, const UnitRecord& r, int kind)
{
    // NK is written as the BoxValue of the typed opening, and an absent mobile or folder is
    // written as NULL. SCSF is 1 only when a dual role is given and true, so an absent one stores
    // 0 on insert rather than keeping anything.
    db.execute(QStringLiteral("INSERT INTO TA1 (F1, F2, F3, F4, F5, F6, F7, NK, LB, MT, SCSF, DocDir) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {r.code, r.name, r.address, r.phone, r.fax, r.contact, r.remark, BoxValue(r.opening), kind,
                r.mobile ? QVariant(*r.mobile) : QVariant(), r.dualRole && *r.dualRole ? 1 : 0,
                r.docDir ? QVariant(*r.docDir) : QVariant()});
}

// Updates the stored row in place; false when it is gone (deleted meanwhile elsewhere).
bool updateUnit(Database& db, const UnitRecord& r, int kind, const QString& listedCode)
{
    QString sql = QStringLiteral("UPDATE TA1 SET F1 = ?, F2 = ?, F3 = ?, F4 = ?, F5 = ?, F6 = ?, F7 = ?, NK = ?");
    QVariantList params{r.code, r.name, r.address, r.phone, r.fax, r.contact, r.remark, BoxValue(r.opening)};
    // Optional columns join the SET list only when present, so an absent field keeps its stored
    // value.
    if (r.mobile) {
        sql += QStringLiteral(", MT = ?");
        params << *r.mobile;
    }
    if (r.dualRole) {
        sql += QStringLiteral(", SCSF = ?");
        params << (*r.dualRole ? 1 : 0);
    }
    if (r.docDir) {
        sql += QStringLiteral(", DocDir = ?");
        params << *r.docDir;
    }
    // Matches the listed code within the request's kind only.
    sql += QStringLiteral(" WHERE F1 = ? AND LB = ?");
    params << listedCode << kind;
    db.execute(sql, params);
    return db.changes() > 0;
}

void renameUnit(Database& db, const QString& from, const QString& to)
{
    // These run inside SaveUnit's transaction, so the three tables are renamed together with the
    // unit.
    db.execute(QStringLiteral("UPDATE TB1 SET F3 = ? WHERE F3 = ?"), {to, from});
    db.execute(QStringLiteral("UPDATE TA4 SET Gys = ? WHERE Gys = ?"), {to, from});
    db.execute(QStringLiteral("UPDATE KhPrice SET F0 = ? WHERE F0 = ?"), {to, from});
}

}  // namespace

RecordSaveResult SaveUnit(Database& db, UnitRecord& r, const UnitSaveRequest& req)
{
    // Cleaning comes first, so the checks below see the texts in the form they are stored in.
    cleanTexts(r);
    if (r.code.isEmpty())
        return {RecordSaveStatus::EmptyCode, {}};
    if (r.name.isEmpty())
        return {RecordSaveStatus::EmptyName, {}};
    r.code = NormaliseCode(r.code);
    if (r.code.contains(QLatin1Char('.')))
        return {RecordSaveStatus::CodeHasPoint, {}};
    const std::optional<QString> holder = holderOf(db, QStringLiteral("TA1"), r.code);
    // A held code is refused when adding, or when an edit's code differs case-insensitively from
    // the listed code. Editing K1 and typing k1 passes, since k1 normalises to K1, while renaming
    // K1 to an already held K2 returns K2's holder name.
    if (holder && (req.adding || r.code.compare(req.listedCode.trimmed(), Qt::CaseInsensitive) != 0))
        return {RecordSaveStatus::CodeTaken, *holder};

    Transaction tx(db);
    // The check sits inside the transaction, so the row compared is the row then written; a
    // Changed result returns before commit.
    if (!req.adding && req.loaded && !StoredUnitIsLoaded(db, req.kind, *req.loaded))
        return {RecordSaveStatus::Changed, {}};
    // It also inserts when no listed code is given or when the update found no row, so an edit of
    // a unit deleted elsewhere stores it again.
    if (req.adding || req.listedCode.trimmed().isEmpty() || !updateUnit(db, r, req.kind, req.listedCode.trimmed()))
        insertUnit(db, r, req.kind);
    const QString before = req.codeBeforeEdit.trimmed();
    // Compared exactly after trimming, so only a real change of code renames the references;
    // adding never renames.
    if (!req.adding && !before.isEmpty() && before != r.code)
        renameUnit(db, before, r.code);
    // Called with an empty first argument and the new code, and only on edits that ask for it.
    if (!req.adding && req.rechainBalance)
        RepostUnitBalance(db, QString(), r.code);
    tx.commit();
    return {};
}

UnitExtras LoadUnitExtras(const Database& db, const QString& code)
{
    UnitExtras e;
    const RecordSet rs = db.query(QStringLiteral("SELECT MT, SCSF, DocDir FROM TA1 WHERE F1 = ? LIMIT 1"), {code});
    // With no row, the defaults stay: empty texts and no dual role.
    if (rs.isEmpty())
        return e;
    e.mobile = rs.text(0, 0);
    // SCSF counts as set only when it reads as the number 1.
    e.dualRole = rs.value(0, 1).toDouble() == 1;
    e.docDir = rs.text(0, 2);
    return e;
}

bool UnitCodeInUse(const Database& db, const QString& code)
{
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TB1 WHERE F3 = ? LIMIT 1"), {code.trimmed()}).has_value();
}

bool OtherUnitExists(const Database& db, const QString& code)
{
    // The code is trimmed first, and a unit of any kind counts.
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TA1 WHERE F1 <> ? LIMIT 1"), {code.trimmed()}).has_value();
}

bool StoredUnitIsLoaded(const Database& db, int kind, const LoadedUnit& loaded)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT F1, F2, F3, F4, F5, F6, F7, NK, MT, SCSF, DocDir FROM TA1 "
                                                 "WHERE F1 = ? AND LB = ? LIMIT 1"),
                                  {loaded.listed.value(0).trimmed(), kind});
    if (rs.isEmpty())
        return false;
    // Columns F1 to F7 must equal list cells 0 to 6 exactly.
    for (int c = 0; c < 7; ++c)
        if (rs.text(0, c) != loaded.listed.value(c))
            return false;
    // The opening balance is compared as a number: the stored NK against the BoxValue of cell 7.
    if (rs.value(0, 7).toDouble() != BoxValue(loaded.listed.value(7)))
        return false;
    // Each extra is compared only when the window loaded it; a nullopt extra is skipped.
    if (loaded.mobile && rs.text(0, 8) != *loaded.mobile)
        return false;
    if (loaded.dualRole && (rs.value(0, 9).toDouble() == 1) != *loaded.dualRole)
        return false;
    return !loaded.docDir || rs.text(0, 10) == *loaded.docDir;
}

bool DeleteUnit(Database& db, const QString& code, int kind, const LoadedUnit* loaded)
{
    Transaction tx(db);
    // Checked inside the transaction before the delete; without `loaded` the delete always runs.
    if (loaded && !StoredUnitIsLoaded(db, kind, *loaded))
        return false;
    db.execute(QStringLiteral("DELETE FROM TA1 WHERE F1 = ? AND LB = ?"), {code.trimmed(), kind});
    tx.commit();
    return true;
}

QString UnitListStatement(const QString& select, int unitKind)
{
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The search starts at offset 1, so a "where" at the very start of select is not taken, and \b
    // keeps words such as "nowhere" from matching.
    const QRegularExpressionMatch m = where.match(select, 1);
    const QString kind = QString::number(unitKind);
    if (!m.hasMatch())
        return select + QStringLiteral(" Where LB=") + kind + QStringLiteral(" order by F1");
    // Everything after the first "where" is the condition. With kind 2, "select * from TA1 where
    // F2 like 'a%' or F1 = 'b'" becomes "select * from TA1  Where (F2 like 'a%' or F1 = 'b') And
    // LB=2 order by F1".
    const QString condition = select.mid(m.capturedEnd()).trimmed();
    if (condition.isEmpty())
        return select.left(m.capturedStart()) + QStringLiteral(" Where LB=") + kind + QStringLiteral(" order by F1");
    return select.left(m.capturedStart()) + QStringLiteral(" Where (") + condition + QStringLiteral(") And LB=")
           + kind + QStringLiteral(" order by F1");
}
