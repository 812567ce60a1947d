/*
 * Stores, checks and deletes goods categories (TA3). It also answers whether any goods (TA4.F3)
 * use a category and whether another category exists. SaveCategory cleans and checks the record
 * before it opens a transaction. Inside that transaction it rechecks the loaded row, updates or
 * inserts, and carries a changed code into the goods. DeleteCategory makes the same recheck inside
 * its own transaction before it deletes.
 */
#include "basicdata/Categories.h"

#include "core/SqlText.h"
#include "platform/Database.h"

namespace {

// The stored category under the loaded code is still the loaded one.
bool StoredCategoryIsLoaded(const Database& db, const CategoryRecord& loaded)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT F1, F2 FROM TA3 WHERE F1 = ? LIMIT 1"), {loaded.code.trimmed()});
    return !rs.isEmpty() && rs.text(0, 0) == loaded.code && rs.text(0, 1) == loaded.name;
}

}  // namespace

RecordSaveResult SaveCategory(Database& db, CategoryRecord& r, bool adding, const QString& listedCode,
                              const QString& codeBeforeEdit, const std::optional<CategoryRecord>& loaded)
{
    r.code = r.code.toUpper();
    if (SqlSafe(r.code).isEmpty())
        return {RecordSaveStatus::EmptyCode, {}};
    if (SqlSafe(r.name).isEmpty())
        return {RecordSaveStatus::EmptyName, {}};
    r.code = NormaliseCode(r.code);
    if (r.code.contains(QLatin1Char('.')))
        return {RecordSaveStatus::CodeHasPoint, {}};
    const std::optional<QVariant> holder =
        db.scalarRow(QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = ? LIMIT 1"), {r.code});
    // Another row holding the code blocks the save when adding, or when editing under a code that
    // differs, ignoring case, from the listed row's. Listed "A1" with "a1" typed becomes "A1",
    // which matches, so the save goes on.
    if (holder && (adding || r.code.compare(listedCode.trimmed(), Qt::CaseInsensitive) != 0))
        return {RecordSaveStatus::CodeTaken, holder->toString()};

    Transaction tx(db);
    // The recheck runs inside the transaction, so check and write see the same stored row.
    // Returning here skips the commit.
    if (!adding && loaded && !StoredCategoryIsLoaded(db, *loaded))
        return {RecordSaveStatus::Changed, {}};
    bool updated = false;
    // An edit rewrites the row under the listed code; when that code no longer matches a row, the
    // change count is 0 and the category is inserted instead.
    if (!adding && !listedCode.trimmed().isEmpty()) {
        db.execute(QStringLiteral("UPDATE TA3 SET F1 = ?, F2 = ? WHERE F1 = ?"), {r.code, r.name, listedCode.trimmed()});
        updated = db.changes() > 0;
    }
    if (!updated)
        db.execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES (?, ?)"), {r.code, r.name});
    const QString before = codeBeforeEdit.trimmed();
    // Only an edit that really changed the code touches the goods, and this runs before the
    // commit, in the same transaction.
    if (!adding && !before.isEmpty() && before != r.code)
        db.execute(QStringLiteral("UPDATE TA4 SET F3 = ? WHERE F3 = ?"), {r.code, before});
    tx.commit();
    return {};
}

bool CategoryCodeInUse(const Database& db, const QString& code)
{
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TA4 WHERE F3 = ? LIMIT 1"), {code.trimmed()}).has_value();
}

bool OtherCategoryExists(const Database& db, const QString& code)
{
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TA3 WHERE F1 <> ? LIMIT 1"), {code.trimmed()}).has_value();
}

bool DeleteCategory(Database& db, const QString& code, const CategoryRecord* loaded)
{
    Transaction tx(db);
    if (loaded && !StoredCategoryIsLoaded(db, *loaded))
        return false;
    db.execute(QStringLiteral("DELETE FROM TA3 WHERE F1 = ?"), {code.trimmed()});
    tx.commit();
    return true;
}
