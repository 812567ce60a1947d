/*
 * Builds backup file names, finds the automatic-backup folder, makes a backup copy by hand, and
 * reads, checks and stores the automatic-backup settings in the sysinfo table. Row
 * SetAutoBackupDays keeps the interval in setval and the last-backup text in setstr; row
 * SetAutoBackupFolder keeps the folder in setstr. The backup window reads through
 * LoadAutoBackupSettings and writes through SaveAutoBackupSettings.
 */
#include "accountsets/Backup.h"

#include "accountsets/AccountSetList.h"
#include "accountsets/BackupFileWork.h"
#include "core/App.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

#include <cmath>

QString BackupFileName(const App& app, const QDate& day)
{
    // OpenedFromCommandLine of -1 leaves the set name out, so a set named 仓库 gives "备份仓库" plus
    // eight date digits plus ".vxs", and a set opened from the command line gives "备份" plus the
    // digits.
    const QString name = app.OpenedFromCommandLine == -1 ? QString() : app.CurrentSetName;
    return QStringLiteral("备份") + name + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".vxs");
}

QString AutoBackupFolder(App& app)
{
    QString folder = SqlScalar(app.CurrentDatabase, QStringLiteral("SELECT setstr FROM sysinfo WHERE ID = ?"), {SetAutoBackupFolder});
    // A stored folder for which FolderUsable returns a text is dropped, so the default backup
    // folder takes its place.
    if (!folder.isEmpty() && FolderUsable(folder).isEmpty())
        folder.clear();
    if (folder.isEmpty())
        folder = DefaultFolder(app, 1);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void BackupAccountSet(App& app, const QString& target)
{
    // The destructor of `alone` goes back to a shared lock while the set is open; another instance
    // holding the set makes this throw Busy.
    ExclusiveSetAccess alone(app);
    app.CurrentDatabase.exportTo(target, app.CurrentDatabase.password(), RestrictToAdmin);
}

AutoBackupSettings LoadAutoBackupSettings(App& app)
{
    AutoBackupSettings s;
    s.lastBackup = NoBackupYetText;
    if (app.OpenedFromCommandLine == -1)
        return s;
    const Database& db = app.CurrentDatabase;
    s.days = NumText(SettingValue(db, SetAutoBackupDays));
    const QString last = SqlScalar(db, QStringLiteral("SELECT setstr FROM sysinfo WHERE ID = ?"), {SetAutoBackupDays});
    // Without a last-backup text the interval box stays empty, even when setval holds a number.
    if (last.isEmpty())
        s.days.clear();
    else
        s.lastBackup = last;
    return s;
}

std::optional<int> BackupIntervalDays(const QString& text)
{
    if (!TypedNumber(text) && !WrittenAsNumber(text))
        return std::nullopt;
    // The default rounding mode rounds halves to even: 2.5 gives 2, 3.5 gives 4.
    const double value = std::nearbyint(LeadingNumber(text.trimmed()));
    if (value < 0)
        return 0;
    // Written as a negated test so that NaN also gives nullopt; 10000 gives nullopt.
    if (!(value <= MaxBackupIntervalDays))
        return std::nullopt;
    return int(value);
}

int StoredIntervalDays(double setval)
{
    // Example: -3.6 rounds to -4 and becomes 4; 12000 becomes 9999.
    const double days = std::fabs(std::nearbyint(setval));
    return days > MaxBackupIntervalDays ? MaxBackupIntervalDays : int(days);
}

void SaveAutoBackupSettings(Database& db, int days, const QString& lastBackup, const QString& folder)
{
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {SetAutoBackupDays});
    db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"), {SetAutoBackupDays, days, lastBackup});
    // An existing folder row keeps its setval; only a missing row is inserted with setval 1.
    if (db.scalarRow(QStringLiteral("SELECT 1 FROM sysinfo WHERE ID = ?"), {SetAutoBackupFolder}))
        db.execute(QStringLiteral("UPDATE sysinfo SET setstr = ? WHERE ID = ?"), {folder, SetAutoBackupFolder});
    else
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"), {SetAutoBackupFolder, folder});
    tx.commit();
}
