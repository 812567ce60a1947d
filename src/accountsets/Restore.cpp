/*
 * Restores the open account set from a backup file the user picked. RestoreAccountSet closes the
 * current database, refuses a source that has a non-empty journal beside it, and stages a copy
 * next to the set with StagedCopy. It then runs CheckWholeAccountSet on that copy, replaces the
 * set's file, and reopens the set. Every refusal goes through refuse and arrives as a DbError of
 * kind NotADatabase. On a DbError the set is reopened before the error goes on to the caller.
 */
#include "accountsets/Restore.h"

#include "accountsets/BackupFileWork.h"
#include "core/AccountSetOpen.h"
#include "core/App.h"
#include "core/Kinds.h"
#include "core/Permissions.h"
#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Throws error number -1 of kind NotADatabase; `why` goes into the parentheses of a fixed sentence
// saying the file is not a complete backup.
[[noreturn]] void refuse(const QString& why)
{
    throw DbError(-1, QStringLiteral("所选文件不是完整的账套备份（%1），不能用来恢复数据。").arg(why),
                  DbError::Kind::NotADatabase);
}

}  // namespace

void CheckSourceHasNoJournal(const QString& source)
{
    // QFileInfo gives size 0 for a file that does not exist, so a source with no journal beside it
    // passes; only a journal with content is refused.
    if (QFileInfo(source + QStringLiteral("-journal")).size() > 0)
        refuse(QStringLiteral("文件旁边留有未完成写入的日志文件，复制或备份可能被中断"));
}

void CheckWholeAccountSet(const QString& path, const QString& password)
{
    // The checks run in a fixed order (tables, integrity, operators and settings, document
    // details), and the first one that fails throws.
    Database db;
    db.open(path, password);
    const QString missing = MissingAccountSetTable(db);
    if (!missing.isEmpty())
        refuse(QStringLiteral("缺少数据表 %1").arg(missing));
    // SQLite's integrity_check with limit 1 returns the single row "ok" when no problem is found.
    if (db.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString() != QLatin1String("ok"))
        refuse(QStringLiteral("文件已损坏"));
    // A copy is written table by table in the order the set made them: the
    // operators and settings come after the books, so a copy that stopped
    // part way lacks them.
    if (!db.scalarRow(QStringLiteral("SELECT 1 FROM TE1 WHERE F1 = ?"), {TopAdministrator}) ||
        !db.scalarRow(QStringLiteral("SELECT 1 FROM sysinfo LIMIT 1")))
        refuse(QStringLiteral("缺少操作员或系统设置"));
    const QString stockKinds = QStringLiteral("%1, %2, %3, %4, %5")
                                   .arg(code(DocKind::Inbound))
                                   .arg(code(DocKind::SupplierReturn))
                                   .arg(code(DocKind::Outbound))
                                   .arg(code(DocKind::StockReturn))
                                   .arg(code(DocKind::Stocktaking));
    // Only a file that holds documents of these stock kinds but has no row at all in TB11 is
    // refused; a set with no such documents passes even when TB11 is empty.
    if (db.scalarRow(QStringLiteral("SELECT 1 FROM TB1 WHERE LB IN (%1) LIMIT 1").arg(stockKinds)) &&
        !db.scalarRow(QStringLiteral("SELECT 1 FROM TB11 LIMIT 1")))
        refuse(QStringLiteral("有单据而没有单据明细"));
}

void RestoreAccountSet(App& app, const QString& source)
{
    ExclusiveSetAccess alone(app);
    // The password is read before close(); when no set is open, the copy is checked with
    // Database::DefaultPassword.
    const QString password = app.CurrentDatabase.isOpen() ? app.CurrentDatabase.password() : Database::DefaultPassword;
    // The set's own file is closed before the staged copy is made and before it replaces that
    // file.
    app.CurrentDatabase.close();
    try {
        CheckSourceHasNoJournal(source);
        // Checks run on the staged copy, not on the source, and the set's file is replaced only
        // after every check has passed.
        StagedCopy fresh(source, app.CurrentSetPath);
        try {
            CheckWholeAccountSet(fresh.path(), password);
        } catch (const DbError& e) {
            // The hidden copy stands for the file the user chose: name that one.
            throw DbError(e.number(), QString(e.description()).replace(fresh.path(), source), e.kind(), e.technical());
        }
        fresh.replaceTarget();
    } catch (const DbError&) {
        ReopenAccountSet(app);
        throw;
    }
    // After a successful replace, this opens the restored file at CurrentSetPath.
    ReopenAccountSet(app);
}
